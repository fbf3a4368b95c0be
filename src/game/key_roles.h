#pragma once
#include <cstdint>

// The keys that change what a click means: each role is held while either of
// its two virtual keys is down. Force-fire and selection together are the
// attack-move chord.
struct KeyRole {
    uint16_t First;
    uint16_t Second;
};

extern KeyRole KeyForceMove;
extern KeyRole KeyForceFire;
extern KeyRole KeySelection;

// Read through the keyboard queue; never held before start-up made it.
bool Key_Role_Held(const KeyRole& role);
