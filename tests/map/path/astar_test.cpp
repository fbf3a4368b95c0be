// The cell search on picture worlds: where paths go, what they cost, when
// the finder refuses, and what a search leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "path_world.h"
#include "scenario/scenario_rows.h"
#include "world/test_world.h"

namespace {

using Directions = std::vector<int32_t>;

class AStarTest : public PathWorldTest {};

TEST_F(AStarTest, TheGridBuildSizesTheFinder)
{
    Load(Field(12, 10));
    // Sized with the map's rectangle before the subzones were built, and
    // for the subzones after.
    EXPECT_EQ(PathFinder.GridStride, TheMap.MapRect.Width + TheMap.MapRect.Height + 1);
    for (int32_t layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(PathFinder.SubzoneEntries[layer], TheMap.SubzoneLayers[layer].Count()) << layer;
    }
    // A load sizes it again for the loaded map.
    PathFinder.Set_Map_Size(TRect<int32_t>(0, 0, 3, 3));
    PathFinder.Clear_Cache();
    TheMap.SubzoneLayers[0].Add(SubzoneTrackingStruct());
    Post_Load_Refresh();
    EXPECT_EQ(PathFinder.GridStride, TheMap.MapRect.Width + TheMap.MapRect.Height + 1);
    EXPECT_EQ(PathFinder.SubzoneEntries[0], TheMap.SubzoneLayers[0].Count());
    ASSERT_NE(Find(1, 1, 10, 8), nullptr);
}

// Around a pond ('~'): the equal routes by east and by south differ only
// in their bias, and the smaller wins (east 0.002 before south 0.003, south
// before west 0.004).
TEST_F(AStarTest, PathsOnPictures)
{
    struct Case {
        const char* Name;
        std::string Picture;
        int32_t FromCol, FromRow, ToCol, ToRow;
        int32_t Length;    // 0: only reaching the goal is checked
        Directions First;  // the first directions
    };
    const Case cases[] = {
        {"open field", Field(12, 10), 2, 4, 8, 4, 7, {2, 2, 2, 2, 2, 2}},
        {"east before south", "......\n......\n..~...\n......\n......\n", 1, 1, 3, 3, 4, {2, 3, 4}},
        {"south before west", "......\n......\n...~..\n......\n......\n", 4, 1, 2, 3, 4, {4, 5, 6}},
        {"wall detour",
         "..........\n....~.....\n....~.....\n....~.....\n....~.....\n....~.....\n..........\n", 2, 3, 7, 3, 0,
         {}},
        {"maze",
         "..........\n.~~~~~~~~.\n.~......~.\n.~.~~~~.~.\n.~.~..~.~.\n.~.~.~~.~.\n.~...~..~.\n.~~~~~.~~.\n"
         "..........\n",
         4, 4, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(c.Picture);
        const PathRecord* path = Find(c.FromCol, c.FromRow, c.ToCol, c.ToRow);
        ASSERT_NE(path, nullptr) << World->Dump_Regions();
        EXPECT_EQ(path->Start, At(c.FromCol, c.FromRow));
        EXPECT_EQ(Follow_Path(path->Start, path->Length - 1, Moves), At(c.ToCol, c.ToRow));
        EXPECT_EQ(Moves[path->Length - 1], DIRECTION_END);
        EXPECT_GE(path->Cost, 1);
        if (c.Length != 0) {
            EXPECT_EQ(path->Length, c.Length);
        }
        const Directions got = Steps_Of(*path);
        EXPECT_TRUE(std::equal(c.First.begin(), c.First.end(), got.begin())) << testing::PrintToString(got);
        for (const Cell& cell : Cells_Of(*path)) {
            EXPECT_NE(TheMap[cell]->LandType, LAND_WATER) << cell.X << "," << cell.Y;
        }
    }
}

// The standard world's plateau, one level up inside its ring of cliff
// pieces: reached, and no step climbs more than a level.
TEST_F(AStarTest, OntoThePlateau)
{
    Load_Standard("tiny");
    const PathRecord* path = Find(ObjectMilestone::PLAIN_COL, ObjectMilestone::PLAIN_ROW,
                                  ObjectMilestone::PLATEAU_COL, ObjectMilestone::PLATEAU_ROW);
    ASSERT_NE(path, nullptr);
    const std::vector<Cell> cells = Cells_Of(*path);
    EXPECT_EQ(cells.back(), At(ObjectMilestone::PLATEAU_COL, ObjectMilestone::PLATEAU_ROW));
    EXPECT_EQ(TheMap[cells.back()]->Level, 1);
    for (size_t i = 1; i < cells.size(); ++i) {
        EXPECT_LE(std::abs(TheMap[cells[i]]->Level - TheMap[cells[i - 1]]->Level), 1);
    }
}

TEST_F(AStarTest, RefusalsBeforeAnySearch)
{
    Load("......\n......\n~~~~~~\n......\n");
    // Start and goal one cell at one level.
    EXPECT_EQ(Find(1, 1, 1, 1), nullptr);
    // Across the water: the zones part them, and nobody is asked.
    Mover->Asked = 0;
    EXPECT_EQ(Find(1, 1, 1, 3), nullptr);
    EXPECT_EQ(Mover->Asked, 0);
    // A train keeps to no corridor: its cell search runs and fails.
    UnitTypeClass* tank = Tank();
    tank->IsTrain = true;
    EXPECT_EQ(Find(1, 1, 1, 3), nullptr);
    tank->IsTrain = false;
    EXPECT_GT(Mover->Asked, 0);
    // A null buffer.
    const Cell from = At(1, 1), to = At(4, 1);
    EXPECT_EQ(PathFinder.Find_Path(&from, &to, Mover.get(), nullptr, -1, -1, 0), nullptr);
}

TEST_F(AStarTest, TheExpansionLimit)
{
    Load(Field(16, 6));
    // Ten steps east need ten expansions.
    EXPECT_EQ(Find(2, 2, 12, 2, 0, 3), nullptr);
    EXPECT_EQ(Find(2, 2, 12, 2, 0, 0), nullptr);
    ASSERT_NE(Find(2, 2, 12, 2, 0, -5), nullptr);
    EXPECT_EQ(PathFinder.Path.Length, 11);
}

// A goal on a deck counts at the deck's level: a mover on the ground never
// gets there, one on the deck walks along it.
TEST_F(AStarTest, ABridgeGoalIsReachedOnTheBridgeLevelOnly)
{
    Load(".........\n.........\n.~~~~~~~.\n.~~~~~~~.\n.........\n");
    for (int32_t col = 2; col <= 6; ++col) {
        World->Cell(col, 2).Flags2 |= CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS;
        World->Cell(col, 4).Flags2 |= CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS;
    }
    // From the ground beside a deck over land: never at the deck level.
    EXPECT_EQ(Find(1, 4, 4, 4), nullptr);
    Mover->OnBridge = true;
    const PathRecord* path = Find(2, 2, 6, 2);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Steps_Of(*path), (Directions{2, 2, 2, 2}));
}

TEST_F(AStarTest, ATubeIsAShortcut)
{
    // A wall of water with one gap at the far end; a tube under it.
    Load("...~......\n...~......\n...~......\n...~......\n...~......\n...~......\n..........\n");
    const PathRecord* around = Find(2, 0, 4, 0);
    ASSERT_NE(around, nullptr);
    const int32_t long_way = around->Length;
    Dig_Tube(At(2, 1), At(4, 1));
    const PathRecord* path = Find(2, 0, 4, 0);
    ASSERT_NE(path, nullptr);
    EXPECT_LT(path->Length, long_way);
    const Directions got = Steps_Of(*path);
    EXPECT_NE(std::find(got.begin(), got.end(), DIRECTION_TUBE), got.end()) << testing::PrintToString(got);
    EXPECT_EQ(Follow_Path(path->Start, path->Length - 1, Moves), At(4, 0));

    // A tube index that names no tube is no tube.
    TheMap[At(2, 1)]->TubeIndex = 40;
    ASSERT_NE(Find(2, 0, 4, 0), nullptr);
    EXPECT_EQ(PathFinder.Path.Length, long_way);
}

// In a long channel, facing north, with the goal two cells south: the
// train goes out northward and comes back in from the south (the channel
// is too long for the straightening to join the two ends).
TEST_F(AStarTest, ATrainFacingNorthNeverLeavesSouthward)
{
    std::string picture = ".......\n";
    for (int32_t row = 1; row < 29; ++row) {
        picture += "..~.~..\n";
    }
    Load(picture + ".......\n");
    UnitTypeClass* tank = Tank();
    const bool was_train = tank->IsTrain;
    tank->IsTrain = true;
    Mover->BodyFacing.Set_Immediate(DirStruct(0));
    const PathRecord* path = Find(3, 14, 3, 16);
    tank->IsTrain = was_train;
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Moves[0], 0);
    EXPECT_GT(path->Length, 30);
    EXPECT_EQ(Follow_Path(path->Start, path->Length - 1, Moves), At(3, 16));
    // Not a train: straight south.
    ASSERT_NE(Find(3, 14, 3, 16), nullptr);
    EXPECT_EQ(Steps_Of(PathFinder.Path), (Directions{4, 4}));
}

// On open ground, with the goal three cells behind it: the search goes
// round the three closed cells, and the smoothing, which could cut straight
// back through them, keeps the train's first direction.
TEST_F(AStarTest, SmoothingKeepsATrainsFirstDirection)
{
    Load(Field(13, 13));
    UnitTypeClass* tank = Tank();
    const bool was_train = tank->IsTrain;
    tank->IsTrain = true;
    for (int32_t facing = 0; facing < 8; ++facing) {
        SCOPED_TRACE(facing);
        Mover->BodyFacing.Set_Immediate(DirStruct(uint16_t(facing << 13)));
        const int32_t back = (facing + 4) & 7;
        const int32_t col = 6 + 3 * AdjacentCellOffsets[back].X;
        const int32_t row = 6 + 3 * AdjacentCellOffsets[back].Y;
        const PathRecord* path = Find(6, 6, col, row);
        ASSERT_NE(path, nullptr);
        EXPECT_LE(((Moves[0] - facing) & 7) % 6, 2) << "first direction " << Moves[0];
        EXPECT_EQ(Follow_Path(path->Start, path->Length - 1, Moves), At(col, row));
    }
    tank->IsTrain = was_train;
}

// Cells past the grid's side (made by hand; a map's diamond never reaches
// there) have no grid entry: their index would wrap onto the next row.
TEST_F(AStarTest, ACellPastTheGridSideIsNeverEntered)
{
    Load(Field(8, 6));
    const int32_t side = PathFinder.GridStride;
    const int32_t y = TheMap.MapRect.Height;
    const Cell last(side - 2, y);
    ASSERT_TRUE(TheMap.Cell_Exists(last));
    CellClass beyond[2];
    for (int32_t i = 0; i < 2; ++i) {
        beyond[i].Set_Cell(Cell(side - 1 + i, y));
        TheMap.Cells[(y << 9) + side - 1 + i] = &beyond[i];
    }
    Mover->Coord = Coordinate(last.X * 256 + 128, last.Y * 256 + 128, 0);
    const Cell inside(side - 1, y), outside(side, y);
    EXPECT_NE(PathFinder.Find_Path(&last, &inside, Mover.get(), Moves, -1, -1, 0), nullptr);
    EXPECT_EQ(PathFinder.Find_Path(&last, &outside, Mover.get(), Moves, -1, -1, 0), nullptr);
    for (int32_t i = 0; i < 2; ++i) {
        TheMap.Cells[(y << 9) + side - 1 + i] = nullptr;
    }
}

TEST_F(AStarTest, ReservationMarksComeBackAsTheyWere)
{
    Load(Field(12, 8));
    // Another tank two cells east of the mover, on the straight line
    // (chained by hand: the tank's own marking is not here yet).
    std::unique_ptr<PathFoot> other = Make_Foot();
    ASSERT_TRUE(World->Place(*other, 4, 3));
    World->Cell(4, 3).Add_Object(other.get(), false);
    World->Cell(4, 3).OccupyFlags = 0;
    // Its path leads on north-east.
    other->Path[0] = 1;
    Stand(2, 3);
    PathFinder.Mark_Reservations(Mover.get());
    EXPECT_NE(World->Cell(4, 3).Flags2 & CELL2_PATH_RESERVED, 0u);
    EXPECT_NE(World->Cell(5, 2).Flags2 & CELL2_PATH_RESERVED, 0u);
    PathFinder.Mark_Reservations(Mover.get());
    EXPECT_EQ(World->Cell(5, 2).Flags2 & CELL2_PATH_RESERVED, 0u);
    // One mark left by someone else stays.
    World->Cell(9, 6).Flags2 |= CELL2_PATH_RESERVED;
    auto flags = [&] {
        std::vector<uint32_t> now;
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t col = 0; col < 12; ++col) {
                now.push_back(World->Cell(col, row).Flags2);
            }
        }
        return now;
    };
    const std::vector<uint32_t> before = flags();
    struct Case {
        int32_t Mode;
        bool Straight;  // through the other tank's cell
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(c.Mode);
        const PathRecord* path = Find(2, 3, 7, 3, c.Mode);
        ASSERT_NE(path, nullptr);
        const std::vector<Cell> cells = Cells_Of(*path);
        EXPECT_EQ(std::find(cells.begin(), cells.end(), At(4, 3)) != cells.end(), c.Straight);
        EXPECT_EQ(flags(), before);
        // A failed search (goal in the water-free field, limit 1) too.
        EXPECT_EQ(Find(2, 3, 9, 6, c.Mode, 1), nullptr);
        EXPECT_EQ(flags(), before);
    }
    World->Cell(4, 3).Remove_Object(other.get(), false);
    other->Remove_From_Map();
}

TEST_F(AStarTest, TheStampWrapClearsTheMarksOnce)
{
    Load(Field(10, 8));
    ASSERT_NE(Find(1, 1, 8, 6), nullptr);
    const int32_t index = TheMap.Zone_Grid_Index(At(8, 6));
    // A mark that would look current after the wrap.
    PathFinder.Stamp = 0xFFFFFFFF;
    PathFinder.GroundMark[index] = 1;
    PathFinder.SubzoneMark[0][1] = 1;
    PathFinder.Reset_Search();
    EXPECT_EQ(PathFinder.Stamp, 1u);
    EXPECT_FALSE(PathFinder.Is_Reached(index, true));
    EXPECT_EQ(PathFinder.SubzoneMark[0][1], 0u);
    // The next search runs as usual.
    PathFinder.Stamp = 0xFFFFFFFE;
    ASSERT_NE(Find(1, 1, 8, 6), nullptr);
    EXPECT_EQ(Follow_Path(PathFinder.Path.Start, PathFinder.Path.Length - 1, Moves), At(8, 6));
    EXPECT_EQ(PathFinder.Stamp, 0xFFFFFFFFu);
    ASSERT_NE(Find(1, 1, 8, 6), nullptr);
    EXPECT_EQ(PathFinder.Stamp, 1u);
}

// Move results 1 to 6 at their table costs; result 2 weighs 1,000 in
// reservation mode 2; a reserved cell four times as much.
TEST_F(AStarTest, StepCosts)
{
    Load(Field(6, 4));
    CellClass& cell = World->Cell(2, 2);
    struct Case {
        int32_t Mode, Result;
        bool Reserved;
        float Cost;
    };
    const Case cases[] = {{0, 0, false, 1.0f},  {0, 1, false, 1000.0f}, {0, 2, false, 1.0f},  {1, 2, false, 1.0f},
                          {2, 2, false, 1000.0f}, {2, 4, false, 60.0f}, {2, 5, true, 80.0f},  {0, 6, true, 32.0f},
                          {2, 2, true, 4000.0f}, {1, 3, true, 4.0f}};
    for (const Case& c : cases) {
        PathFinder.ReservationMode = c.Mode;
        cell.Flags2 = c.Reserved ? cell.Flags2 | CELL2_PATH_RESERVED : cell.Flags2 & ~CELL2_PATH_RESERVED;
        EXPECT_EQ(PathFinder.Step_Cost(cell, c.Result), c.Cost) << c.Mode << " " << c.Result << " " << c.Reserved;
    }
    cell.Flags2 &= ~CELL2_PATH_RESERVED;
    PathFinder.ReservationMode = 0;
}

// The pools hold 65,536 records: a search that would need more fails.
TEST_F(AStarTest, ASearchPastThePoolsFails)
{
    Load(Field(12, 8));
    const Cell from = At(1, 1), to = At(10, 6);
    Stand(1, 1);
    for (const int32_t left : {200, 12}) {
        PathFinder.Reset_Search();
        PathFinder.OpenNodeCount = PathFinder.CellNodeCount = AStarPathFinderClass::NODE_POOL - left;
        EXPECT_EQ(PathFinder.Find_Cell_Path(&from, &to, Mover.get(), Moves, -1, true) != nullptr, left == 200);
        EXPECT_LE(PathFinder.OpenNodeCount, AStarPathFinderClass::NODE_POOL);
    }
}

TEST_F(AStarTest, APathLongerThanTheBufferFails)
{
    // More than 2,000 cells from end to end.
    Load(Serpent(36));
    EXPECT_NE(Find(1, 0, 1, 8), nullptr);
    EXPECT_EQ(Find(1, 0, 1, 72), nullptr);
    EXPECT_NE(Find(1, 0, 1, 60), nullptr);
}

// Random pictures, random ends: every path found walks to its goal over
// cells the mover may enter, and a second run gives the same record.
TEST_F(AStarTest, RandomPicturesReachTheirGoals)
{
    std::mt19937 engine(4711);
    auto random = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(engine); };
    for (int32_t round = 0; round < 6; ++round) {
        std::string picture;
        for (int32_t row = 0; row < 14; ++row) {
            for (int32_t col = 0; col < 16; ++col) {
                picture += random(0, 99) < 22 ? '~' : '.';
            }
            picture += "\n";
        }
        Load(picture);
        int32_t found = 0;
        for (int32_t pair = 0; pair < 12; ++pair) {
            const int32_t fc = random(0, 15), fr = random(0, 13), tc = random(0, 15), tr = random(0, 13);
            PathRecord* path = Find(fc, fr, tc, tr);
            if (path == nullptr) {
                continue;
            }
            ++found;
            const PathRecord first = *path;
            const Directions directions = Steps_Of(first);
            EXPECT_EQ(Follow_Path(first.Start, first.Length - 1, Moves), At(tc, tr));
            for (const Cell& cell : Cells_Of(first)) {
                EXPECT_NE(TheMap[cell]->LandType, LAND_WATER);
            }
            path = Find(fc, fr, tc, tr);
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->Length, first.Length);
            EXPECT_EQ(path->Cost, first.Cost);
            EXPECT_EQ(Steps_Of(*path), directions);
        }
        EXPECT_GT(found, 0) << picture;
    }
}

}  // namespace
