// Quarry kinds: their names and target-kind masks.
#include <gtest/gtest.h>

#include "ai/quarry_type.h"

namespace {

TEST(QuarryKinds, MasksAndNamesOfTheTableAndOutsideIt)
{
    // QUARRY_COUNT and -1 lie just outside the table and give mask 0 and "N/A". A mask of 0 is no
    // sign of an error, as "Anything" has it too.
    const struct {
        int32_t Quarry;
        int32_t Threat;
        const char* Name;
    } cases[] = {
        {QUARRY_NONE, 0, "N/A"},
        {QUARRY_ANYTHING, 0, "Anything"},
        {QUARRY_INFANTRY, 0x8, "Infantry"},
        {QUARRY_BASE_THREATS, 0, "Base Threats"},
        {QUARRY_TECH_BUILDINGS, 0x10000, "Tech Buildings Only"},
        {QUARRY_COUNT, 0, "N/A"},
        {-1, 0, "N/A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Quarry_To_Threat(c.Quarry), c.Threat) << c.Quarry;
        EXPECT_STREQ(Name_From_Quarry(c.Quarry), c.Name) << c.Quarry;
    }
    // The round trip holds only while every kind has a name of its own.
    for (int32_t quarry = 0; quarry < QUARRY_COUNT; ++quarry) {
        EXPECT_EQ(Quarry_From_Name(Name_From_Quarry(quarry)), quarry);
    }
    // Case is ignored; an unknown or null name gives QUARRY_NONE.
    EXPECT_EQ(Quarry_From_Name("infantry"), QUARRY_INFANTRY);
    EXPECT_EQ(Quarry_From_Name("vehicles"), QUARRY_NONE);
    EXPECT_EQ(Quarry_From_Name(nullptr), QUARRY_NONE);
}

}  // namespace
