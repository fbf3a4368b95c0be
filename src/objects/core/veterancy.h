#pragma once
#include <array>
#include <cstdint>

// What a rank may add to a combat object. Types list them by name in their
// "VeteranAbilities" and "EliteAbilities" keys.
enum AbilityType : int32_t {
    ABILITY_NONE = -1,
    ABILITY_FASTER = 0,
    ABILITY_STRONGER = 1,
    ABILITY_FIREPOWER = 2,
    ABILITY_SCATTER = 3,
    ABILITY_ROF = 4,
    ABILITY_SIGHT = 5,
    ABILITY_CLOAK = 6,
    ABILITY_XELORITE_PROOF = 7,
    ABILITY_VEIN_PROOF = 8,
    ABILITY_SELF_HEAL = 9,
    ABILITY_EXPLODES = 10,
    ABILITY_RADAR_INVISIBLE = 11,
    ABILITY_SENSORS = 12,
    ABILITY_FEARLESS = 13,
    ABILITY_C4 = 14,
    ABILITY_XELORITE_HEAL = 15,
    ABILITY_GUARD_AREA = 16,
    ABILITY_CRUSHER = 17,
    ABILITY_COUNT = 18,
};

// One flag per ability, indexed by AbilityType.
using AbilityFlags = std::array<bool, ABILITY_COUNT>;

// The first ability whose name equals the whole text, ASCII letters folded;
// ABILITY_NONE for none (a blank around the name makes it no name).
AbilityType Ability_From_Name(const char* name);
