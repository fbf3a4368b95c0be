#include <gtest/gtest.h>

#include <string>
#include <pthread.h>

#include "map/cell.h"
#include "map/generator/map_passes.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "world/test_world.h"

namespace {

// A world of the picture and levels block; the grid stays absent unless
// the test makes one.
TestWorld Drawn(const std::string& picture, const std::string& levels)
{
    return TestWorld::From_Text("world passes\npicture\n" + picture + "levels\n" + levels);
}

std::string Rows(int32_t count, const std::string& row)
{
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        text += row + "\n";
    }
    return text;
}

// The centre cell (2, 2) of a 5 x 5 levels block: raised or not by the
// region fill, by the shape of its neighbours four levels up.
TEST(MapPasses, RegionFillRaisesTheShapesNoCliffDraws)
{
    const struct {
        const char* Levels;
        bool Raised;
        const char* Why;
    } cases[] = {
        {"00000\n00000\n40004\n00000\n00000\n", false, "nothing next to it"},
        {"00000\n00000\n04040\n00000\n00000\n", true, "W and E (0x22)"},
        {"00000\n00400\n00000\n00400\n00000\n", true, "N and S (0x88)"},
        {"00000\n00440\n04000\n04000\n00000\n", true, "W, N, NE and SW (condition 1)"},
        {"00000\n00000\n04000\n00040\n00000\n", true, "W and SE without S (condition 8)"},
        {"00000\n00000\n04004\n00000\n00000\n", true, "W and, past E, a cell raised on its E side (condition 2)"},
        {"00000\n04400\n04000\n00000\n00000\n", false, "an inner corner W, NW, N"},
        {"00000\n00000\n04000\n00000\n00000\n", false, "a straight side"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        TestWorld w = Drawn(Rows(5, "....."), c.Levels);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        CellClass& centre = w.Cell(2, 2);
        EXPECT_TRUE(TheMap.Region_Fill(&centre, -1));
        EXPECT_EQ(centre.Level, c.Raised ? 4 : 0);
    }
}

// The raise spreads: the cell east of the first is raised by the same
// call, and the higher neighbours of each are what a cliff tile draws.
TEST(MapPasses, RegionFillSpreadsFromOneCall)
{
    TestWorld w = Drawn(Rows(5, "......"), "000000\n000000\n400400\n000000\n000000\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    EXPECT_EQ(TheMap.Higher_Neighbours(&w.Cell(1, 2)), 0x20);
    EXPECT_TRUE(TheMap.Region_Fill(&w.Cell(1, 2), -1));
    EXPECT_EQ(w.Cell(1, 2).Level, 4);
    EXPECT_EQ(w.Cell(2, 2).Level, 4);
}

// A region fill meeting a cell another region claimed stops; -1 (any
// region) never does.
TEST(MapPasses, RegionFillOfARegionStopsAtAnother)
{
    TestWorld w = Drawn(Rows(5, "....."), "00000\n00000\n04040\n00000\n00000\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_TRUE(RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height));
    CellClass& centre = w.Cell(2, 2);
    RMGCell_Set_Value(centre.MapCoords, 7);
    EXPECT_FALSE(TheMap.Region_Fill(&centre, 3));
    EXPECT_EQ(centre.Level, 0);
    EXPECT_TRUE(TheMap.Region_Fill(&centre, 7));
    EXPECT_EQ(centre.Level, 4);
    EXPECT_EQ(RMGCell_Get_Value(centre.MapCoords), 7);
    RMG_Grid_Free();
}

// The water fix turns clear cells that no shore piece can edge to water,
// and the widening spreads through the neighbours.
TEST(MapPasses, FixWaterWidensChannelsNoShoreDraws)
{
    const struct {
        const char* Row;
        int32_t Col;
        const char* Flooded;
        const char* Why;
    } cases[] = {
        {"~~.~~", 2, "~~~~~", "one cell between water W and E (0x22)"},
        {"~~..~~", 2, "~~~~~~", "two cells: each has water two cells away"},
        {"~~...~~", 3, "~~...~~", "three cells: a shore on each side"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        const std::string row = c.Row;
        TestWorld w = Drawn(Rows(5, row), Rows(5, std::string(row.size(), '0')));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        EXPECT_TRUE(TheMap.Fix_Water(&w.Cell(c.Col, 2), 0, false));
        std::string after;
        for (int32_t x = 0; x < int32_t(row.size()); ++x) {
            after += w.Cell(x, 2).Is_Water_Set_Tile() ? '~' : '.';
        }
        EXPECT_EQ(after, c.Flooded);
    }
}

// A water cell sticking out of a straight shore (its water neighbours one
// of eight shapes, 0x1F among them) is cleared; one more neighbour (0x3F)
// keeps it.
TEST(MapPasses, StrayWaterIsCleared)
{
    const struct {
        const char* Picture;
        bool Cleared;
    } cases[] = {
        {".....\n...~.\n..~~.\n.~~~.\n.....\n", true},
        {".....\n...~.\n.~~~.\n.~~~.\n.....\n", false},
    };
    for (const auto& c : cases) {
        TestWorld w = Drawn(c.Picture, Rows(5, "00000"));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        CellClass& centre = w.Cell(2, 2);
        EXPECT_EQ(TheMap.Water_Neighbours(&centre, 2), c.Cleared ? 0x1F : 0x3F);
        TheMap.Remove_Stray_Water(&centre, 0, false);
        EXPECT_EQ(centre.Is_Water_Set_Tile(), !c.Cleared) << c.Picture;
    }
}

// A straight shore with water east: an odd run gets the single piece 12,
// an even run one of the variants 9 to 11; the piece lies at its anchor.
TEST(MapPasses, StraightShoresTakeTheirPieceByRunLength)
{
    const struct {
        const char* Picture;
        int32_t Run;
        bool Single;
    } cases[] = {
        {"...~\n...~\n...~\n....\n", 3, true},
        {"...~\n...~\n....\n....\n", 2, false},
    };
    for (const auto& c : cases) {
        TestWorld w = Drawn(c.Picture, Rows(4, "0000"));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        CellClass& cell = w.Cell(2, 0);
        EXPECT_EQ(TheMap.Shore_Run_Length(&cell, 2), c.Run);
        RMG_Random_Reseed(5);
        EXPECT_TRUE(TheMap.Place_Shore_Tile(&cell, 1, 0, false));
        const int32_t t = c.Single ? 12 : 0;
        const CellClass& laid = w.Cell(2 + ShoreAnchors[12].X, 0 + ShoreAnchors[12].Y);
        if (c.Single) {
            EXPECT_EQ(laid.IsoTileTypeIndex, ShorePieces + t - 1);
        } else {
            EXPECT_GE(laid.IsoTileTypeIndex, ShorePieces + 8);
            EXPECT_LE(laid.IsoTileTypeIndex, ShorePieces + 10);
        }
    }
}

// A shore piece laid over a piece of the same region facing the other way
// (facings 3 to 5 apart) is refused and stops the pass; facings 0 and 7 lie
// next to each other.
TEST(MapPasses, OppositeShoresStopThePass)
{
    const struct {
        int32_t Existing, Laid;
        bool Refused;
    } cases[] = {
        {17, 1, true},    // facing 0 under facing 4
        {17, 23, false},  // facing 0 under facing 7: laid
        {9, 25, true},    // facing 2 under facing 6
    };
    for (const auto& c : cases) {
        TestWorld w = Drawn(Rows(3, "..."), Rows(3, "000"));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        CellClass& cell = w.Cell(1, 1);
        cell.IsoTileTypeIndex = ShorePieces + c.Existing - 1;
        bool keep_going = true;
        const GeneratorBrush brush{ShorePieces + c.Laid - 1, cell.MapCoords};
        const bool laid = TheMap.Place_Brush_Tile(brush, ShorePieces, ShorePieces + 41, 0, -1, &keep_going, false);
        EXPECT_EQ(laid, !c.Refused) << c.Existing << " " << c.Laid;
        EXPECT_EQ(keep_going, !c.Refused);
        EXPECT_EQ(cell.IsoTileTypeIndex, ShorePieces + (c.Refused ? c.Existing : c.Laid) - 1);
    }
}

// A placement refused part way keeps the cells it laid before.
TEST(MapPasses, ARefusedPlacementKeepsItsFirstCells)
{
    TestWorld w = Drawn("....\n....\n.,..\n....\n", Rows(4, "0000"));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    bool keep_going = true;
    const GeneratorBrush block{WaterSet, w.At(1, 1)};
    EXPECT_FALSE(TheMap.Place_Brush_Tile(block, 0, 0, 0, -1, &keep_going, false));
    EXPECT_TRUE(keep_going);
    EXPECT_EQ(w.Cell(1, 1).IsoTileTypeIndex, WaterSet);
    EXPECT_EQ(w.Cell(2, 1).IsoTileTypeIndex, WaterSet);
    EXPECT_EQ(w.Cell(2, 1).IsoTileSubIndex, 1);
    EXPECT_FALSE(w.Cell(1, 2).Is_Water_Set_Tile());
    EXPECT_TRUE(w.Cell(2, 2).Is_Clear_Tile());
}

// A pass without a grid makes one for itself and frees it; a grid that
// exists is used and kept.
TEST(MapPasses, APassKeepsOnlyAGridItFound)
{
    TestWorld w = Drawn(Rows(5, "~~.~~"), Rows(5, "00000"));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    EXPECT_TRUE(TheMap.Generator_Pass(0, false));
    EXPECT_EQ(RMG_Grid, nullptr);
    EXPECT_TRUE(w.Cell(2, 2).Is_Water_Set_Tile());
    EXPECT_TRUE(TheMap.Cliff_Pass(0, -1));
    EXPECT_EQ(RMG_Grid, nullptr);

    ASSERT_TRUE(RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height));
    RMGCell* const grid = RMG_Grid;
    EXPECT_TRUE(TheMap.Generator_Pass(0, false));
    EXPECT_EQ(RMG_Grid, grid);
    EXPECT_TRUE(TheMap.Cliff_Pass(0, -1));
    EXPECT_EQ(RMG_Grid, grid);
    RMG_Grid_Free();
}

// A raise that spreads over a whole large map runs on a small stack: the
// fill takes no call depth per cell.
TEST(MapPasses, ACascadeOverALargeMapNeedsNoDeepStack)
{
    // A checkerboard of levels 0 and 4: every low cell lies between raised
    // ones and is raised, each by the call of a diagonal neighbour.
    constexpr int32_t SIDE = 200;
    std::string picture, levels;
    for (int32_t r = 0; r < SIDE; ++r) {
        picture += std::string(SIDE, '.') + "\n";
        for (int32_t c = 0; c < SIDE; ++c) {
            levels += (r + c) % 2 != 0 ? '4' : '0';
        }
        levels += "\n";
    }
    TestWorld w = Drawn(picture, levels);
    ASSERT_TRUE(w.Loaded()) << w.Error();
    struct Job {
        CellClass* Start;
        bool Ok;
    } job{&w.Cell(SIDE / 2, SIDE / 2), false};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    const auto run = [](void* p) -> void* {
        auto* const j = static_cast<Job*>(p);
        j->Ok = TheMap.Region_Fill(j->Start, -1);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_TRUE(job.Ok);
    int32_t low = 0;
    for (int32_t r = 1; r < SIDE - 1; ++r) {
        for (int32_t c = 1; c < SIDE - 1; ++c) {
            low += w.Cell(c, r).Level != 4 ? 1 : 0;
        }
    }
    EXPECT_EQ(low, 0);
}

// The bounded water pass: only the shores of the start's lake change, and
// every record is eligible afterwards; a start outside the diamond still
// marks its neighbours.
TEST(MapPasses, BoundedPassesKeepToTheStartsArea)
{
    TestWorld w = Drawn(Rows(3, "............") + ".~~......~~.\n.~~......~~.\n" + Rows(3, "............"),
                        Rows(8, "000000000000"));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_TRUE(RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height));
    EXPECT_TRUE(TheMap.Generator_Pass_Near(w.At(1, 3)));
    int32_t left = 0, right = 0;
    for (int32_t r = 0; r < 8; ++r) {
        for (int32_t c = 0; c < 12; ++c) {
            (c < 6 ? left : right) += w.Cell(c, r).Is_Shore_Tile() ? 1 : 0;
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_EQ(right, 0);
    for (int64_t i = 0; i < int64_t(RMG_Grid_Width) * RMG_Grid_Width; ++i) {
        ASSERT_TRUE(RMG_Grid[i].IsEligible) << i;
    }

    RMG_Grid_Free();
}

// Ground mode never takes a neighbour of another level: a ridge one level
// up across the map bounds the start's area with a margin of one cell.
TEST(MapPasses, GroundAreaStopsAtAnotherLevel)
{
    TestWorld w = Drawn(Rows(7, "....."), "00000\n00000\n00000\n11111\n00000\n00000\n00000\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_TRUE(RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height));
    TheMap.Mark_Generator_Area(w.At(2, 0), false);
    EXPECT_TRUE(RMGCell_Or_None(w.At(2, 2)).IsEligible);
    EXPECT_TRUE(RMGCell_Or_None(w.At(2, 3)).IsEligible);
    EXPECT_FALSE(RMGCell_Or_None(w.At(2, 4)).IsEligible);
    EXPECT_FALSE(RMGCell_Or_None(w.At(2, 6)).IsEligible);
    RMG_Grid_Free();
}

// A position outside the grid reads a record of no cell and keeps nothing
// written to it; a start outside the diamond still marks the cells round
// it, and only those.
TEST(MapPasses, PositionsOutsideTheGridOrDiamond)
{
    TestWorld w = Drawn(Rows(5, "....."), Rows(5, "11111"));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_TRUE(RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height));
    for (const Cell outside : {Cell(-1, 4), Cell(4, int16_t(RMG_Grid_Width)), Cell(int16_t(RMG_Grid_Width + 3), 0)}) {
        RMGCell_Or_None(outside).Region = 9;
        RMGCell_Set_Mark(outside, 9);
        EXPECT_EQ(RMGCell_Or_None(outside).Region, -1);
        EXPECT_EQ(RMGCell_Get_Mark(outside), -1);
        EXPECT_FALSE(RMGCell_Or_None(outside).IsEligible);
    }
    // On the diamond's top edge X + Y = W, its east neighbour inside.
    const int16_t half = int16_t(TheMap.MapRect.Width / 2);
    const Cell start(half, int16_t(TheMap.MapRect.Width - half));
    ASSERT_FALSE(TheMap.In_Map(start));
    TheMap.Mark_Generator_Area(start, false);
    EXPECT_FALSE(RMGCell_Or_None(start).IsEligible);
    EXPECT_FALSE(RMGCell_Or_None(start).IsReached);
    EXPECT_TRUE(RMGCell_Or_None(Cell(start.X + 1, start.Y)).IsEligible);
    EXPECT_FALSE(RMGCell_Or_None(Cell(start.X + 2, start.Y)).IsEligible);
    RMG_Grid_Free();
}

}  // namespace
