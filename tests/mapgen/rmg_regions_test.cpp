#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "map/cell.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "mapgen/map_region.h"
#include "mapgen/rmg_settings.h"
#include "world/test_world.h"

namespace {

std::string Rows(int32_t count, const std::string& row)
{
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        text += row + "\n";
    }
    return text;
}

// A drawn world with a generator grid bound to its cells, every record
// unassigned (as the region step finds them).
class RegionWorld {
public:
    RegionWorld(const std::string& picture, const std::string& levels)
        : World(TestWorld::From_Text("world regions\npicture\n" + picture + "levels\n" + levels))
    {
        if (World.Loaded() && RMG_Grid_Alloc_For_Map()) {
            RMG_Reset_Regions();
        }
    }
    ~RegionWorld()
    {
        RMG_Remove_All_Regions();
        RMG_Grid_Free();
    }
    bool Ready() const { return RMG_Grid != nullptr; }
    int32_t Region(int32_t col, int32_t row) const { return RMGCell_Get_Value(World.At(col, row)); }

    TestWorld World;
};

// A patch of ordinary land one level up: 74 cells are merged into the
// region west of it and flattened to its level, 75 make a region of their
// own.
TEST(RMGRegions, SmallLandPatchesAreFlattenedIntoTheirNeighbour)
{
    const struct {
        int32_t Rows, Cols;
        bool Region;
    } cases[] = {{2, 37, false}, {3, 25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rows * c.Cols);
        std::string levels;
        for (int32_t r = 0; r < 6; ++r) {
            std::string row(40, '0');
            for (int32_t x = 1; r >= 1 && r <= c.Rows && x <= c.Cols; ++x) {
                row[size_t(x)] = '1';
            }
            levels += row + "\n";
        }
        RegionWorld w(Rows(6, std::string(40, '.')), levels);
        ASSERT_TRUE(w.Ready()) << w.World.Error();
        MapRegionClass* const ground = RMG_Region_Flood(&w.World.Cell(0, 0));
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->ID, 0);
        EXPECT_FALSE(ground->IsWater);
        MapRegionClass* const patch = RMG_Region_Flood(&w.World.Cell(1, 1));
        EXPECT_EQ(patch != nullptr, c.Region);
        EXPECT_EQ(w.Region(c.Cols, c.Rows), c.Region ? 1 : 0);
        EXPECT_EQ(w.World.Cell(c.Cols, c.Rows).Level, c.Region ? 1 : 0);
        if (patch != nullptr) {
            EXPECT_EQ(patch->Size, 75);
            EXPECT_EQ(patch->Level, 1);
        }
    }
}

// One cell of water or green ground is a region however small.
TEST(RMGRegions, AnyWaterOrGreenPatchIsARegion)
{
    for (const char* ground : {"~", "\""}) {
        RegionWorld w(Rows(2, "....") + ".." + ground + ".\n" + Rows(2, "...."), Rows(5, "0000"));
        ASSERT_TRUE(w.Ready()) << w.World.Error();
        RMG_Init_Regions();
        ASSERT_EQ(RMG_Regions.Count(), 1) << ground;
        EXPECT_TRUE(RMG_Regions[0]->IsWater);
        EXPECT_EQ(RMG_Regions[0]->Size, 1);
        EXPECT_EQ(w.Region(2, 2), RMG_Regions[0]->ID);
    }
}

// A lake grows ring by ring into clear land of its level, ignores other
// levels, and stops with false at a tile of another kind, keeping what it
// took.
TEST(RMGRegions, ShapingGrowsRingsUntilAnObstacle)
{
    {
        RegionWorld w(Rows(4, ".........") + "....~....\n" + Rows(4, "........."),
                      Rows(4, "000000000") + "000000000\n" + Rows(4, "000000001"));
        ASSERT_TRUE(w.Ready()) << w.World.Error();
        RMG_Init_Regions();
        ASSERT_EQ(RMG_Regions.Count(), 1);
        MapRegionClass* const lake = RMG_Regions[0];
        DynamicVectorClass<Cell>* const edge = lake->Edge_Cells();
        EXPECT_EQ(edge->Count(), 0) << "Cells is empty for a flooded region";
        delete edge;
        DynamicVectorClass<Cell>* const border = lake->Border_Cells();
        EXPECT_EQ(border->Count(), 1);
        delete border;
        EXPECT_TRUE(RMG_Shape_Region(lake, 2));
        EXPECT_EQ(w.Region(6, 6), lake->ID);
        EXPECT_EQ(w.Region(7, 4), -1);
        EXPECT_EQ(w.Region(2, 4), lake->ID);
        EXPECT_EQ(w.Region(1, 4), -1);
    }
    {
        RegionWorld w(Rows(3, ".......") + "...~,..\n" + Rows(3, "......."), Rows(7, "0000000"));
        ASSERT_TRUE(w.Ready()) << w.World.Error();
        RMG_Init_Regions();
        MapRegionClass* const lake = RMG_Find_Region(0);
        ASSERT_NE(lake, nullptr);
        EXPECT_TRUE(lake->IsWater);
        EXPECT_FALSE(RMG_Shape_Region(lake, 3));
        // North and north-east were taken before the rough cell east.
        EXPECT_EQ(w.Region(3, 2), lake->ID);
        EXPECT_EQ(w.Region(4, 2), lake->ID);
        EXPECT_EQ(w.Region(2, 2), -1);
    }
}

// After the region step's init every record of a cell holds a listed
// region's ID.
TEST(RMGRegions, EveryCellEndsInARegion)
{
    RegionWorld w(Rows(3, "..........") + "..~~..\"\"..\n" + Rows(3, ".........."), Rows(7, "0000011111"));
    ASSERT_TRUE(w.Ready()) << w.World.Error();
    RMG_Init_Regions();
    for (int32_t i = 0; i < RMG_Regions.Count(); ++i) {
        if (RMG_Regions[i]->IsWater) {
            RMG_Shape_Region(RMG_Regions[i], 2);
            RMG_Finish_Region(RMG_Regions[i]);
        }
    }
    RMG_Assign_Leftover_Regions(false);
    for (int64_t i = 0; i < int64_t(RMG_Grid_Width) * RMG_Grid_Width; ++i) {
        const RMGCell& record = RMG_Grid[i];
        if (record.X != 0 || record.Y != 0) {
            ASSERT_NE(RMG_Find_Region(record.Region), nullptr) << record.X << "," << record.Y;
        }
    }
    // Removing a region keeps the order of the others; emptying the list
    // zeroes the counter.
    ASSERT_GE(RMG_Regions.Count(), 3);
    const int32_t third = RMG_Regions[2]->ID;
    delete RMG_Regions[1];
    EXPECT_EQ(RMG_Regions[1]->ID, third);
    RMG_Remove_All_Regions();
    EXPECT_EQ(RMG_Region_Counter, 0);
}

// The searches give (0, 0) when nothing fits instead of drawing for ever.
TEST(RMGRegions, RandomPicksGiveUp)
{
    RegionWorld w(Rows(4, "~~~~"), Rows(4, "0000"));
    ASSERT_TRUE(w.Ready()) << w.World.Error();
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        cell->IsoTileTypeIndex = WaterSet;
    }
    EXPECT_EQ(RMG_Random_Clear_Cell(), Cell());
    MapRegionClass region{Cell()};
    region.ID = 12345;
    EXPECT_EQ(region.Random_Cell(), Cell());
    EXPECT_EQ(region.Random_Clear_Cell(), Cell());
    EXPECT_NE(RMG_Random_Cell(), Cell());
}

// The growth key of a cell straight above or below takes the angle pi / 2
// both ways.
TEST(RMGRegions, GrowthKeyStraightUpOrDown)
{
    const double pi = std::acos(-1.0);
    for (const int32_t dy : {-3, 3}) {
        RMG_Random_Reseed(9);
        const double u = RMG_Random_Unit();
        RMG_Random_Reseed(9);
        EXPECT_NEAR(RMG_Growth_Key(Cell(10, 10), Cell(10, int16_t(10 + dy)), pi / 2), 2.5 * u + 0.45, 1e-3) << dy;
    }
}

}  // namespace
