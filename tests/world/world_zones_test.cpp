// The zones of a generated world, read through the real readers: the
// plateau's ramp joins it to the plain, the water strip is the ships'.
#include <gtest/gtest.h>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "rules/house_type.h"
#include "world/test_world.h"

namespace {

constexpr int32_t NORMAL = 0;
constexpr int32_t WATER = 10;

TEST(WorldZones, ThePlateauRampAndTheWaterStrip)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const Cell plain = w.At(0, 0);
    const Cell plateau = w.At(11, 11);
    const Cell ramp = w.At(11, 8);
    const Cell water = w.At(20, 5);
    EXPECT_EQ(w.Cell(11, 11).Level, 1) << w.Dump();
    EXPECT_NE(w.Cell(11, 8).SlopeType, 0) << w.Dump();
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(plain, plateau, NORMAL, false, false, false)) << w.Dump_Regions();
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(ramp, plateau, NORMAL, false, false, false));
    EXPECT_EQ(TheMap.Zone_At(water, NORMAL, false), 1);
    EXPECT_GE(TheMap.Zone_At(water, WATER, false), 2);
    EXPECT_EQ(TheMap.Zone_At(plain, WATER, false), 1);
    EXPECT_FALSE(TheMap.ZonesOverflowed);
    EXPECT_GT(TheMap.SubzoneCount[0], TheMap.SubzoneCount[1]) << w.Dump_Regions(0);
    EXPECT_GT(TheMap.SubzoneCount[1], TheMap.SubzoneCount[2]);
}

HouseClass* Answering = nullptr;

TEST(WorldZones, ACellsBaseSectorComesFromTheFirstHouseWithOne)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const auto saved = MapRows.Base_Sector;
    int32_t value = -7;
    int32_t sector = -7;
    const Cell cell = w.At(5, 5);
    // Nobody answers while the row is empty.
    EXPECT_FALSE(TheMap.Cell_Base_Sector(cell, value, sector));

    MapRows.Base_Sector = [](HouseClass& house, const Cell&) { return &house == Answering ? 3 : -1; };
    HouseClass& azure = *w.House("Azure");
    HouseClass& crimson = *w.House("Crimson");
    Answering = &crimson;
    azure.BaseCenter = Coordinate(256, 256, 0);
    // A house without a base is not asked.
    crimson.BaseCenter = Coordinate();
    EXPECT_FALSE(TheMap.Cell_Base_Sector(cell, value, sector));
    EXPECT_EQ(sector, -1);
    crimson.BaseCenter = Coordinate(512, 512, 0);
    EXPECT_TRUE(TheMap.Cell_Base_Sector(cell, value, sector));
    EXPECT_EQ(sector, 3);
    EXPECT_EQ(value, crimson.Type->CountryIndex);
    EXPECT_FALSE(TheMap.Cell_Base_Sector(Cell(), value, sector));
    crimson.IsDefeated = true;
    EXPECT_FALSE(TheMap.Cell_Base_Sector(cell, value, sector));
    crimson.IsDefeated = false;
    MapRows.Base_Sector = saved;
    Answering = nullptr;
}

}  // namespace
