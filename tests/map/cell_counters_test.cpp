/*
 * Checks what a map cell records for each house and how its queries read those records. Sensor and
 * disguise detection are counts, cloaking and house marks are bit masks, and radiation is a
 * floating-point level read back as a capped integer. The cloak query joins two of them with the
 * global player: a cloaked house stays hidden until the player's own sensors cover the cell. Tests
 * that set Rules or PlayerPtr point them at locals and clear them before returning.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "ai/house.h"
#include "map/cell.h"
#include "map/map_fixture.h"
#include "rules/rules.h"

namespace {

TEST(CellCounters, SensorsDisguiseDetectionAndCloakBits)
{
    CellClass cell;
    cell.Sensor_Add(3);
    cell.Sensor_Add(3);
    cell.Sensor_Remove(3);
    EXPECT_TRUE(cell.Count_Is_Positive(3));
    cell.Sensor_Remove(3);
    EXPECT_FALSE(cell.Count_Is_Positive(3));
    // The count has no floor: two adds and three removes leave -1, which still reads as not
    // positive.
    cell.Sensor_Remove(3);
    EXPECT_EQ(cell.SensorCounts[3], -1);
    EXPECT_FALSE(cell.Count_Is_Positive(4));

    cell.Disguise_Detect_Add(23);
    EXPECT_TRUE(cell.Cell_Counter_B(23));
    cell.Disguise_Detect_Remove(23);
    EXPECT_FALSE(cell.Cell_Counter_B(23));

    cell.Set_Cloaked_By(5);
    cell.Set_Cloaked_By(5);
    cell.Set_Cloaked_By(31);
    // A mask keeps no count, so setting house 5 twice leaves one bit and a single clear removes
    // it.
    EXPECT_EQ(cell.CloakedByHouses, (1u << 5) | (1u << 31));
    cell.Clear_Cloaked_By(5);
    EXPECT_FALSE(cell.Cloaked_By(5));
    EXPECT_TRUE(cell.Cloaked_By(31));
}

// A house index past the fields must not reach a neighbouring field.
TEST(CellCounters, HouseIndexesOutsideTheFieldsChangeNothing)
{
    CellClass cell;
    const CellClass before;
    EXPECT_DEBUG_DEATH(cell.Sensor_Add(24), "outside");
    EXPECT_DEBUG_DEATH(cell.Disguise_Detect_Add(-1), "outside");
    EXPECT_DEBUG_DEATH(cell.Set_Cloaked_By(32), "outside");
#ifdef NDEBUG
    // EXPECT_DEBUG_DEATH runs its statement normally in an NDEBUG build, so the checks below also
    // cover the three calls above.
    cell.Sensor_Remove(24);
    cell.Disguise_Detect_Remove(24);
    cell.Clear_Cloaked_By(-1);
    EXPECT_EQ(cell.DisguiseDetectCounts[0], 0);
    EXPECT_EQ(cell.HouseMarks, 0u);
    EXPECT_EQ(cell.CloakedByHouses, 0u);
    EXPECT_FALSE(cell.Count_Is_Positive(-1));
    EXPECT_FALSE(cell.Cell_Counter_B(24));
    EXPECT_FALSE(cell.Cloaked_By(40));
    EXPECT_EQ(cell.House_Mark_Neighbours(32), -1);
#endif
}

TEST(CellCounters, RadiationLevel)
{
    RulesClass rules;
    Rules = &rules;
    rules.RadLevelMax = 500;
    CellClass cell;
    struct Case {
        double Level;
        bool Irradiated;
        int32_t Read;
    };
    // Irradiated means strictly above 1.0, while the read level drops the fraction and stops at
    // RadLevelMax: 37.9 reads 37 and 732.9 reads 500.
    for (const Case& c : {Case{0.5, false, 0}, Case{1.0, false, 1}, Case{1.01, true, 1}, Case{37.9, true, 37},
                          Case{732.9, true, 500}}) {
        cell.Radiation = c.Level;
        EXPECT_EQ(cell.Is_Irradiated(), c.Irradiated) << c.Level;
        EXPECT_EQ(cell.Radiation_Level(), c.Read) << c.Level;
    }
    cell.Radiation = 0.0;
    cell.Add_Radiation(4.0);
    cell.Reduce_Radiation(10.0);
    EXPECT_EQ(cell.Radiation, 0.0);
    Rules = nullptr;
}

class CellMarkTest : public MapTest {};

TEST_F(CellMarkTest, HouseMarksOfTheNeighbours)
{
    Make_Map(8, 8);
    CellClass* centre = TheMap[Cell(5, 5)];
    for (int32_t d = 0; d < 8; ++d) {
        centre->Adjacent_Cell(d)->HouseMarks = 1u << 2;
    }
    // All eight neighbours carry the mark, yet the answer is -1 because the centre cell itself
    // lacks it.
    EXPECT_EQ(centre->House_Mark_Neighbours(2), -1);
    centre->HouseMarks = 1u << 2;
    EXPECT_EQ(centre->House_Mark_Neighbours(2), 255);
    centre->Adjacent_Cell(3)->HouseMarks = 0;
    // Bit d stands for direction d, so losing neighbour 3 turns 255 into 247.
    EXPECT_EQ(centre->House_Mark_Neighbours(2), 255 & ~(1 << 3));
    EXPECT_EQ(centre->House_Mark_Neighbours(1), -1);
}

TEST_F(CellMarkTest, CloakedForThePlayer)
{
    CellClass cell;
    HouseClass player(nullptr);
    cell.Set_Cloaked_By(player.ID + 1);
    EXPECT_FALSE(cell.Is_Cloaked_For_Player(player.ID + 1));  // no player
    PlayerPtr = &player;
    EXPECT_TRUE(cell.Is_Cloaked_For_Player(player.ID + 1));
    cell.Sensor_Add(player.ID);
    EXPECT_FALSE(cell.Is_Cloaked_For_Player(player.ID + 1));
    EXPECT_FALSE(cell.Is_Cloaked_For_Player(player.ID + 2));
    // The player's sensor count is still 1 here, but it does not uncover the player's own
    // cloaking.
    cell.Set_Cloaked_By(player.ID);
    EXPECT_TRUE(cell.Is_Cloaked_For_Player(player.ID));
    PlayerPtr = nullptr;
}

}  // namespace
