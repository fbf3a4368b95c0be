#pragma once
#include <cstdint>

// The armour of an object; it picks the share of a warhead's damage that the
// object takes.
enum ArmorType : int32_t {
    ARMOR_NONE = 0,
    ARMOR_FLAK = 1,
    ARMOR_PLATE = 2,
    ARMOR_LIGHT = 3,
    ARMOR_MEDIUM = 4,
    ARMOR_HEAVY = 5,
    ARMOR_WOOD = 6,
    ARMOR_STEEL = 7,
    ARMOR_CONCRETE = 8,
    ARMOR_SPECIAL_1 = 9,
    ARMOR_SPECIAL_2 = 10,
    ARMOR_COUNT = 11,
};
