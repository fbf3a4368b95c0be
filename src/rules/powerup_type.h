#pragma once
#include <cstdint>

// What a crate gives the unit that picks it up.
enum PowerupType : int32_t {
    POWERUP_MONEY = 0,
    POWERUP_UNIT = 1,
    POWERUP_HEAL_BASE = 2,
    POWERUP_CLOAK = 3,
    POWERUP_EXPLOSION = 4,
    POWERUP_NAPALM = 5,
    POWERUP_SQUAD = 6,
    POWERUP_DARKNESS = 7,
    POWERUP_REVEAL = 8,
    POWERUP_ARMOR = 9,
    POWERUP_SPEED = 10,
    POWERUP_FIREPOWER = 11,
    POWERUP_ICBM = 12,
    POWERUP_INVULNERABILITY = 13,
    POWERUP_VETERAN = 14,
    POWERUP_ION_STORM = 15,
    POWERUP_GAS = 16,
    POWERUP_XELORITE = 17,
    POWERUP_POD = 18,
    POWERUP_COUNT = 19,
};

// The rules' names of the powerups, indexed by PowerupType.
inline constexpr const char* PowerupNames[POWERUP_COUNT] = {
    "Money",   "Unit",      "HealBase", "Cloak",           "Explosion", "Napalm",  "Squad",
    "Darkness", "Reveal",   "Armor",    "Speed",           "Firepower", "ICBM",    "Invulnerability",
    "Veteran", "IonStorm",  "Gas",      "Xelorite",        "Pod",
};

// What every powerup gives, indexed by PowerupType: its share of a crate's
// random choice, the animation played when it is taken (an AnimTypeRegistry
// index, -1 none), its yes/no option and its value. The crate code decides
// what the option and the value mean. It outlives the rules.
struct PowerupTableRecord {
    int32_t Weight[POWERUP_COUNT];
    int32_t Anim[POWERUP_COUNT];
    uint8_t WaterOK[POWERUP_COUNT];
    double Data[POWERUP_COUNT];
};

// The table as the program starts: the standard shares, no animations,
// options clear, values 0.
PowerupTableRecord Standard_Powerups();

extern PowerupTableRecord PowerupTable;

// The powerup of that name (case ignored); POWERUP_MONEY for a null or
// unknown name.
PowerupType Powerup_From_Name(const char* name);
