#pragma once
#include <cstdint>
#include <span>

#include "map/land_type.h"
#include "rules/speed_type.h"

// How fast each kind of movement crosses one kind of ground (0 cannot
// cross), and whether buildings may stand on it. Saved with the game.
struct LandCharacteristicsStruct {
    float Speeds[SPEED_COUNT];
    bool Buildable;
};

// Indexed by LandType; all zero until the rules read the land sections.
extern LandCharacteristicsStruct LandCharacteristics[LAND_COUNT];

// The land sections, by LandType.
std::span<const char* const> Land_Names();

// A speed factor key of a land section, in reading order. Winged has no key:
// it is always 1.
struct LandSpeedKey {
    const char* Key;
    ::SpeedType Speed;
};
std::span<const LandSpeedKey> Land_Speed_Keys();
inline constexpr const char* LAND_BUILDABLE_KEY = "Buildable";
// A factor above this is stored as this.
inline constexpr double LAND_SPEED_MAX = 1.0;

// The sections and keys of the other small readers.
inline constexpr const char* JUMPJET_SECTION = "JumpjetControls";
inline constexpr const char* MOVIES_SECTION = "Movies";
inline constexpr const char* COMMAND_BAR_SECTION = "AdvancedCommandBar";
inline constexpr const char* MULTIPLAYER_COMMAND_BAR_SECTION = "MultiplayerAdvancedCommandBar";
inline constexpr const char* COMMAND_BAR_KEY = "ButtonList";
inline constexpr const char* COLORS_SECTION = "Colors";
// The shade counts of the two schemes made for each colour.
inline constexpr int32_t COLOR_SHADES[2] = {1, 53};
// The most colour names the readings of [Colors] add up to. Each name costs
// two schemes and a search of every scheme made before it: real content
// names a few dozen, and a map's own rules past this are refused instead of
// taking minutes and much memory.
inline constexpr int32_t MAX_COLOR_NAMES = 1024;
