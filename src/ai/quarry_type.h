#pragma once
#include <cstdint>

// The sort of enemy object a computer team goes after.
enum QuarryType : int32_t {
    QUARRY_NONE = 0,
    QUARRY_ANYTHING = 1,
    QUARRY_BUILDINGS = 2,
    QUARRY_HARVESTERS = 3,
    QUARRY_INFANTRY = 4,
    QUARRY_VEHICLES = 5,
    QUARRY_FACTORIES = 6,
    QUARRY_BASE_DEFENSES = 7,
    QUARRY_BASE_THREATS = 8,
    QUARRY_POWER_FACILITIES = 9,
    QUARRY_OCCUPIABLE_BUILDINGS = 10,
    QUARRY_TECH_BUILDINGS = 11,
    QUARRY_COUNT = 12,
};

// The target-kind mask of the target search for a quarry kind; 0 (any kind)
// outside 1..11.
int32_t Quarry_To_Threat(int32_t quarry);
// The first kind whose name is the text (case ignored); QUARRY_NONE when
// none is.
QuarryType Quarry_From_Name(const char* name);
// The kind's name; "N/A" outside 0..11.
const char* Name_From_Quarry(int32_t quarry);
