/*
 * Translates between quarry kinds, their names and target search masks through one table indexed
 * by kind.
 */
#include "ai/quarry_type.h"

#include "foundation/text_ops.h"

namespace {

struct QuarryRow {
    const char* Name;
    int32_t Threat;
};

// The rows must keep the order of QuarryType: kind 3 reads "Harvesters" and 0x40.
constexpr QuarryRow Quarries[QUARRY_COUNT] = {
    {"N/A", 0},
    {"Anything", 0},
    {"Buildings - any", 0x20},
    {"Harvesters", 0x40},
    {"Infantry", 0x8},
    {"Vehicles - any", 0x10},
    {"Factories", 0x1000},
    {"Base Defenses", 0x2000},
    {"Base Threats", 0},
    {"Power Facilities", 0x800},
    {"Occupiable Buildings Only", 0x8000},
    {"Tech Buildings Only", 0x10000},
};

}  // namespace

int32_t Quarry_To_Threat(int32_t quarry)
{
    // The range test guards the index, so -1 and 12 both give 0.
    return quarry >= QUARRY_ANYTHING && quarry < QUARRY_COUNT ? Quarries[quarry].Threat : 0;
}

QuarryType Quarry_From_Name(const char* name)
{
    if (name == nullptr) {
        return QUARRY_NONE;
    }
    // Starts at row 0, so "n/a" matches QUARRY_NONE itself.
    for (int32_t i = 0; i < QUARRY_COUNT; ++i) {
        if (text_ops::Equal(Quarries[i].Name, name, true)) {
            return static_cast<QuarryType>(i);
        }
    }
    return QUARRY_NONE;
}

const char* Name_From_Quarry(int32_t quarry)
{
    return quarry >= 0 && quarry < QUARRY_COUNT ? Quarries[quarry].Name : Quarries[QUARRY_NONE].Name;
}
