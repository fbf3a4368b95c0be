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
