#pragma once
#include <cstdint>

// The one keyboard layout of the window layer, US English: each physical key
// (its USB HID usage, which is SDL's scan code) with its set-1 scan code,
// virtual key and characters.
struct KeyLayoutEntry {
    uint16_t Usage;
    // Set-1 scan code; 0xE0xx for an extended key.
    uint16_t Scan;
    uint8_t VirtualKey;
    char Normal;
    char Shifted;
};

// The key of a usage, a virtual key (the first key giving it; the generic
// Shift, Ctrl and Alt keys find their left key) or a scan code (the
// extended flag must match); null when there is none.
const KeyLayoutEntry* Key_By_Usage(uint16_t usage);
const KeyLayoutEntry* Key_By_Virtual_Key(uint32_t virtual_key);
const KeyLayoutEntry* Key_By_Scan(uint32_t scan);
// VK_SHIFT for either Shift key, and so on; other keys are their own.
uint8_t Generic_Virtual_Key(uint8_t virtual_key);
