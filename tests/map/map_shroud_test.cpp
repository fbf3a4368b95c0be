/*
 * Checks how the map hides and shows its cells: the black shroud, the fog, the counts kept by
 * covering discs, and the calls that change the whole map at once. Most tests write a cell's
 * Flags, Flags2 and counts directly, call one map method and then count the cells in the expected
 * state. ShroudTest does this on an empty 40x40 map, while WholeMapTest loads a small world
 * because its calls also depend on the player's house. Helpers walk the cells with the iterator
 * kept by TheMap, so one walk must end before another begins. Session, Scen, ObserverMode and
 * MapRows are shared by all tests, and a test that changes one puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "display/tactical.h"
#include "foundation/random.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_fixture.h"
#include "map/map_rows.h"
#include "net/session/session.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Both masks hold two flags. Comparing with 0 asks that both are gone, comparing with the mask
// that both are set, and a cell with just one of them fails either way.
constexpr uint32_t SEEN = CELL_MAPPED | CELL_SEEN;
constexpr uint32_t FOG_GONE = CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS;

Coordinate Centre_Of(Cell cell, int32_t z = 0)
{
    // A cell is 256 units wide, so cell (40, 30) has its centre at 10368, 7808.
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, z);
}

// Counts what the map tells it.
class Watcher : public MapObject {
public:
    explicit Watcher(Cell cell)
        : MapObject(RTTI_UNIT, Centre_Of(cell))
    {
    }
    // The call is counted and then passed on, so the object is still revealed as usual and the
    // caller gets the usual answer.
    bool Revealed(HouseClass* house) override
    {
        ++Reveals;
        return MapObject::Revealed(house);
    }
    int32_t Reveals = 0;
};

template <typename Action>
void Each_Cell(Action action)
{
    // The iterator belongs to TheMap. An action that starts a walk of its own, Count_Cells
    // included, would reset it and make this loop lose its place.
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        action(*cell);
    }
}

// The test is a plain function pointer, so a lambda passed here cannot capture anything.
int32_t Count_Cells(bool (*test)(const CellClass&))
{
    int32_t count = 0;
    Each_Cell([&](CellClass& cell) { count += test(cell) ? 1 : 0; });
    return count;
}

class ShroudTest : public MapTest {
protected:
    ShroudTest() { Make_Map(40, 40); }
};

TEST_F(ShroudTest, APointIsTestedAtTheCellItIsDrawnOver)
{
    const Cell base(40, 30);
    struct Case {
        int32_t Z;
        std::vector<Cell> Counted;  // offsets from the point's own cell
        bool Answer;
    };
    // Height counts in levels of 104. Two levels move the point one cell up the diagonal, so 208
    // asks (-1, -1) and 416 asks (-2, -2). An odd level falls between two cells, and the point
    // counts as hidden only when both are: 104 asks (0, 0) and (-1, -1), 312 asks (-1, -1) and
    // (-2, -2).
    const std::vector<Case> cases = {
        {0, {Cell(0, 0)}, true},
        {0, {Cell(-1, -1)}, false},
        {103, {Cell(0, 0)}, true},  // still level 0
        {104, {Cell(-1, -1), Cell(0, 0)}, true},
        {104, {Cell(0, 0)}, false},
        {104, {Cell(-1, -1)}, false},
        {208, {Cell(-1, -1)}, true},
        {208, {Cell(0, 0)}, false},
        {312, {Cell(-2, -2), Cell(-1, -1)}, true},
        {312, {Cell(-1, -1)}, false},
        {416, {Cell(-2, -2)}, true},
    };
    for (const Case& c : cases) {
        // Shroud, fog and the count each answer from their own field only.
        Each_Cell([](CellClass& cell) {
            cell.Flags |= CELL_MAPPED;
            cell.Flags2 |= CELL2_FOG_CLEAR;
            cell.ShroudCount = 0;
        });
        for (const Cell& offset : c.Counted) {
            CellClass& cell = *TheMap[Cell(base.X + offset.X, base.Y + offset.Y)];
            cell.Flags &= ~CELL_MAPPED;
        }
        EXPECT_EQ(TheMap.Is_Shrouded(Centre_Of(base, c.Z)), c.Answer) << "Z " << c.Z;
        EXPECT_FALSE(TheMap.Is_Fogged(Centre_Of(base, c.Z))) << "Z " << c.Z;
        // The roles are swapped: the cells are mapped again and get fog and a count instead.
        // Is_Shrouded has to turn false while the other two questions now give the expected
        // answer.
        for (const Cell& offset : c.Counted) {
            CellClass& cell = *TheMap[Cell(base.X + offset.X, base.Y + offset.Y)];
            cell.Flags |= CELL_MAPPED;
            cell.Flags2 &= ~CELL2_FOG_CLEAR;
            cell.ShroudCount = 1;
        }
        EXPECT_FALSE(TheMap.Is_Shrouded(Centre_Of(base, c.Z))) << "Z " << c.Z;
        EXPECT_EQ(TheMap.Is_Fogged(Centre_Of(base, c.Z)), c.Answer) << "Z " << c.Z;
        EXPECT_EQ(TheMap.Is_Covered(Centre_Of(base, c.Z)), c.Answer) << "Z " << c.Z;
    }
}

TEST_F(ShroudTest, TheCellAnswersThroughTheMapRowsAndObjectsAreSeenOnOpenGround)
{
    CellClass& cell = *TheMap[Cell(40, 30)];
    EXPECT_TRUE(cell.Is_Shrouded());
    EXPECT_TRUE(cell.Is_Fogged());
    Watcher black(Cell(40, 30));
    cell.Add_Object(&black, false);
    EXPECT_EQ(black.Reveals, 0);
    // The watchers are locals, so each is taken out of the cell before its scope ends. Otherwise
    // the cell would keep a pointer to an object that is gone.
    cell.Remove_Object(&black, false);

    // Mapped ground under fog is still not enough for an object to be revealed. That takes the fog
    // flag set further down.
    cell.Flags |= CELL_MAPPED;
    EXPECT_FALSE(cell.Is_Shrouded());
    Watcher fogged(Cell(40, 30));
    cell.Add_Object(&fogged, false);
    EXPECT_EQ(fogged.Reveals, 0);
    cell.Remove_Object(&fogged, false);

    cell.Flags2 |= CELL2_FOG_CLEAR;
    EXPECT_FALSE(cell.Is_Fogged());
    Watcher open(Cell(40, 30));
    cell.Add_Object(&open, false);
    EXPECT_EQ(open.Reveals, 1);
    cell.Remove_Object(&open, false);

    // Outside a campaign every object is seen.
    CellClass& dark = *TheMap[Cell(41, 30)];
    Session.Type = GAME_SKIRMISH;
    Watcher anywhere(Cell(41, 30));
    dark.Add_Object(&anywhere, false);
    // The game type is set back before the result is checked, as it matters only while the object
    // is being added.
    Session.Type = GAME_NORMAL;
    EXPECT_EQ(anywhere.Reveals, 1);
    dark.Remove_Object(&anywhere, false);
}

TEST_F(ShroudTest, DiscsCoverOrUncoverTheCellsWithinTheRadius)
{
    const Cell centre(40, 30);
    struct Case {
        int32_t Radius, Cells;
    };
    // The counts agree with a distance cut down to a whole number, that is dx * dx + dy * dy <
    // (radius + 1) squared. With radius 1 the diagonal neighbours have 2 < 4 and belong to the
    // disc, which makes 9 cells. With radius 5 the sum must stay below 36, which makes 109.
    for (const Case& c : {Case{5, 109}, Case{0, 1}, Case{1, 9}}) {
        Each_Cell([](CellClass& cell) {
            cell.ShroudCount = 0;
            cell.Flags |= SEEN;
        });
        TheMap.Shroud_Disc(Centre_Of(centre), c.Radius);
        EXPECT_EQ(Count_Cells([](const CellClass& cell) { return cell.ShroudCount == 1; }), c.Cells) << c.Radius;
        EXPECT_EQ(Count_Cells([](const CellClass& cell) { return (cell.Flags & SEEN) == 0; }), c.Cells) << c.Radius;
        EXPECT_EQ(TheMap[centre]->ShroudCount, 1);
    }

    // A cell with any other count is left alone; the uncovering clears all.
    Each_Cell([](CellClass& cell) {
        cell.ShroudCount = 0;
        cell.Flags |= SEEN;
    });
    // This cell is 2 and 1 away from the centre, well inside the disc. Its count of 3 is what
    // keeps it from being covered, so it also keeps its flags.
    CellClass& counted = *TheMap[Cell(42, 31)];
    counted.ShroudCount = 3;
    TheMap.Shroud_Disc(Centre_Of(centre), 5);
    EXPECT_EQ(counted.ShroudCount, 3);
    EXPECT_EQ(counted.Flags & SEEN, SEEN);
    // Uncovering does not count down by one: a shroud count of 3 and a gap count of 4 both go
    // straight to 0.
    counted.GapCount = 4;
    TheMap.Unshroud_Disc(Centre_Of(centre), 5);
    EXPECT_EQ(Count_Cells([](const CellClass& cell) { return cell.ShroudCount != 0; }), 0);
    EXPECT_EQ(counted.GapCount, 0);
    EXPECT_EQ(Count_Cells([](const CellClass& cell) { return (cell.Flags & SEEN) != SEEN; }), 0);
}

TEST_F(ShroudTest, DiscsLeaveTheNullCellAlone)
{
    // The map's top corner: most of the disc has no cell.
    Cell corner;
    TheMap.Reset_Cell_Iterator();
    corner = TheMap.Next_Cell()->MapCoords;
    // The null cell is shared by the whole program, so it is first put into a known state. Lookups
    // off the map end at it, and a mapped flag left there would make everything outside the map
    // look open.
    MapClass::NullCell.ShroudCount = 0;
    MapClass::NullCell.Flags &= ~SEEN;

    TheMap.Shroud_Disc(Centre_Of(corner), 5);
    EXPECT_EQ(MapClass::NullCell.ShroudCount, 0);
    TheMap.Unshroud_Disc(Centre_Of(corner), 5);
    EXPECT_EQ(MapClass::NullCell.Flags & SEEN, 0u);
    EXPECT_EQ(TheMap[corner]->Flags & SEEN, SEEN);
    // Off the map the answer stays "black".
    EXPECT_TRUE(TheMap.Is_Shrouded(Coordinate(-5 * 256, -5 * 256, 0)));
}

TEST_F(ShroudTest, PendingCellsGoBlackAndEveryEdgeIsRecomputed)
{
    Each_Cell([](CellClass& cell) {
        cell.Flags |= SEEN;
        cell.Flags2 |= FOG_GONE;
        // The value 99 is a marker. One that is left after the recalculation shows a cell whose
        // edge was not worked out again.
        cell.ShroudFrame = 99;
    });
    CellClass& covered = *TheMap[Cell(40, 30)];
    covered.ShroudCount = 1;
    covered.Flags &= ~SEEN;
    // Marking a covered cell as seen leaves it with CELL2_GAP_SHROUDED, the pending state. The
    // check below makes sure the recalculation really has such a cell to turn black.
    covered.Mark_Seen();
    ASSERT_NE(covered.Flags2 & CELL2_GAP_SHROUDED, 0u);

    TheMap.Recalc_Shroud_All();
    EXPECT_EQ(covered.Flags & SEEN, 0u);
    EXPECT_EQ(covered.Flags2 & (FOG_GONE | CELL2_GAP_SHROUDED), 0u);
    EXPECT_EQ(covered.NeedsRedraw, 1);
    // A black cell has frame -2 and an open cell without any black neighbour has -1, as the cell
    // at (45, 30) shows further down.
    EXPECT_EQ(covered.ShroudFrame, -2);
    // Its neighbour at (0, -1) sees the black cell below it.
    EXPECT_EQ(TheMap[Cell(40, 29)]->ShroudFrame, Tactical::Cell_Shroud_Frame(Cell(40, 29), false));
    EXPECT_NE(TheMap[Cell(40, 29)]->ShroudFrame, -1);
    EXPECT_EQ(Count_Cells([](const CellClass& cell) { return cell.ShroudFrame == 99; }), 0);
    EXPECT_EQ(TheMap[Cell(45, 30)]->ShroudFrame, -1);
}

TEST_F(ShroudTest, TheCellsDrawnOverACellAreTold)
{
    // Cell k of the column is drawn over the first when its level lies in
    // 2k - 1 .. 2k + 1.
    const Cell base(40, 30);
    struct Case {
        int32_t K, Level;
        bool Told;
    };
    // For k = 1 the levels 1 to 3 are told and 0 is not. For k = 6 level 12 lies in 11 to 13 and
    // 10 does not. Level 14 would fit k = 7, but the column does not reach that far.
    for (const Case& c : {Case{0, 0, true}, Case{0, 2, false}, Case{1, 1, true}, Case{1, 3, true},
                          Case{1, 0, false}, Case{6, 12, true}, Case{6, 10, false}, Case{7, 14, false}}) {
        const Cell at(base.X + c.K, base.Y + c.K);
        CellClass& cell = *TheMap[at];
        cell.Level = int8_t(c.Level);
        Watcher watcher(at);
        cell.Add_Object(&watcher, false);
        // Adding the object may already have revealed it, so the count starts again from zero for
        // the call under test.
        watcher.Reveals = 0;
        // The list is static because the row below captures nothing and can use only such a
        // variable. It therefore keeps its contents from case to case and has to be cleared by
        // hand.
        static std::vector<Cell> plotted;
        plotted.clear();
        MapRows.Radar_Plot_Cell = [](const Cell& cell) { plotted.push_back(cell); };
        TheMap.Update_Drawn_Over(TheMap[base], nullptr, true);
        EXPECT_EQ(watcher.Reveals, c.Told ? 1 : 0) << c.K << " at level " << c.Level;
        // The radar hears of the same cells.
        EXPECT_EQ(std::count(plotted.begin(), plotted.end(), at), c.Told ? 1 : 0) << c.K;
        plotted.clear();
        // The last argument decides whether the radar is told, so with false the same cells must
        // not be plotted.
        TheMap.Update_Drawn_Over(TheMap[base], nullptr, false);
        EXPECT_TRUE(plotted.empty());
        MapRows.Radar_Plot_Cell = nullptr;
        cell.Remove_Object(&watcher, false);
        // The next case uses the same map, and a raised cell left in the column could be told as
        // well.
        cell.Level = 0;
    }
}

TEST_F(ShroudTest, FogFallsOnEveryCellWhoseFogIsNotCleared)
{
    ScenarioClass scenario;
    Scen = &scenario;
    scenario.Special.IsFogOfWar = true;
    CellClass& clear = *TheMap[Cell(40, 30)];
    clear.Flags2 |= CELL2_FOG_CLEAR;
    TheMap.Fog_Map();
    EXPECT_EQ(clear.Flags2 & CELL2_FOGGED_OBJECTS, 0u);
    EXPECT_NE(TheMap[Cell(41, 30)]->Flags2 & CELL2_FOGGED_OBJECTS, 0u);
    Scen = nullptr;
}

TEST_F(ShroudTest, ARandomCellDrawsXFirst)
{
    ScenarioClass scenario;
    Scen = &scenario;
    scenario.RandomNumber = R250RandomClass(1234);
    for (int32_t i = 0; i < 5; ++i) {
        // The copy draws the expected numbers without advancing the scenario's own generator.
        // Random_Cell then makes the same two draws for real, so each round starts from a new
        // state. Both coordinates come from one sequence, so drawing Y first would give another
        // cell.
        R250RandomClass copy = scenario.RandomNumber;
        const int32_t x = TheMap.CellBounds.X + copy(0, TheMap.CellBounds.Width - 1);
        const int32_t y = TheMap.CellBounds.Y + copy(0, TheMap.CellBounds.Height - 1);
        Cell out;
        TheMap.Random_Cell(out);
        EXPECT_EQ(out, Cell(x, y));
    }
    Scen = nullptr;
}

// ---- The whole map, for the player of a world ----

class WholeMapTest : public ::testing::Test {
protected:
    WholeMapTest()
    {
        // The world is a member and is loaded before this body runs, so the walk already meets its
        // cells. They are made black and fogged, and the player's mark is cleared because a map
        // marked as revealed is not revealed again.
        World.Clear_Vehicles();
        Each_Cell([](CellClass& cell) {
            cell.Flags &= ~SEEN;
            cell.Flags2 &= ~FOG_GONE;
        });
        PlayerPtr->IsMapRevealed = false;
    }
    TestWorld World{"tiny"};
};

TEST_F(WholeMapTest, RevealingIsOnceUntilTheMapIsShroudedAgain)
{
    // A constructor cannot hold a fatal assertion, so each test first checks for itself that the
    // world was loaded.
    ASSERT_TRUE(World.Loaded()) << World.Error();
    const auto black = [] { return Count_Cells([](const CellClass& c) { return (c.Flags & CELL_MAPPED) == 0; }); };
    const int32_t all = Count_Cells([](const CellClass&) { return true; });
    CellClass& one = World.Cell(5, 5);

    TheMap.Reveal_Map();
    EXPECT_EQ(black(), 0);
    EXPECT_TRUE(PlayerPtr->IsMapRevealed);
    // The display's reveal leaves the fog.
    EXPECT_EQ(one.Flags2 & CELL2_FOG_CLEAR, 0u);
    // One cell is blackened by hand. It has to stay black through the second call, which shows
    // that the call stops at IsMapRevealed and does not go over the cells again.
    one.Flags &= ~SEEN;
    TheMap.Reveal_Map();
    EXPECT_EQ(black(), 1);

    TheMap.Reshroud_Map();
    EXPECT_EQ(black(), all);
    EXPECT_FALSE(PlayerPtr->IsMapRevealed);
    TheMap.Reveal_Map();
    EXPECT_EQ(black(), 0);

    TheMap.Reshroud_Map();
    TheMap.Reveal_Map_Quick();
    // Unlike Reveal_Map, the quick form also clears the fog and both counts, and it keeps to the
    // same rule of working once until the next reshroud.
    EXPECT_EQ(Count_Cells([](const CellClass& c) {
                  return (c.Flags & SEEN) == SEEN && (c.Flags2 & FOG_GONE) == FOG_GONE && c.ShroudCount == 0 &&
                         c.GapCount == 0;
              }),
              all);
    one.Flags &= ~SEEN;
    TheMap.Reveal_Map_Quick();
    EXPECT_EQ(black(), 1);

    TheMap.Shroud_Whole_Map();
    EXPECT_FALSE(PlayerPtr->IsMapRevealed);
    EXPECT_EQ(Count_Cells([](const CellClass& c) {
                  // Each cell ends with a shroud count of 1, the same state a covering disc
                  // leaves, and not just without its flags.
                  return (c.Flags & SEEN) == 0 && (c.Flags2 & FOG_GONE) == 0 && c.ShroudCount == 1 && c.GapCount == 0;
              }),
              all);
}

TEST_F(WholeMapTest, TheCountedReshroudBlackensCellsWhoseCountIsNotNegative)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Each_Cell([](CellClass& cell) {
        cell.Flags |= SEEN;
        cell.ShroudCount = 0;
        cell.GapCount = 5;
    });
    CellClass& below = World.Cell(5, 5);
    below.ShroudCount = -3;
    TheMap.Reshroud_Map_Counted();
    // The count goes up by one whatever it was, but the cell turns black only if it was not
    // negative before: -3 becomes -2 and stays seen, while 0 becomes 1 and goes black.
    EXPECT_EQ(below.ShroudCount, -2);
    EXPECT_EQ(below.Flags & SEEN, SEEN);
    EXPECT_EQ(World.Cell(6, 5).ShroudCount, 1);
    EXPECT_EQ(World.Cell(6, 5).Flags & SEEN, 0u);
}

TEST_F(WholeMapTest, AnObserverOfAMultiplayerGameSeesThroughTheFog)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    const Coordinate point = Centre_Of(World.At(5, 5));
    struct Case {
        GameType Type;
        bool Defeated, Observer, Fogged;
    };
    // The first case meets all three conditions. Each of the others drops one of them, and the fog
    // is back. The shroud is not affected in any of them.
    for (const Case& c : {Case{GAME_SKIRMISH, true, true, false}, Case{GAME_NORMAL, true, true, true},
                          Case{GAME_SKIRMISH, false, true, true}, Case{GAME_SKIRMISH, true, false, true}}) {
        Session.Type = c.Type;
        PlayerPtr->IsDefeated = c.Defeated;
        ObserverMode = c.Observer;
        EXPECT_EQ(TheMap.Is_Fogged(point), c.Fogged) << c.Type << c.Defeated << c.Observer;
        EXPECT_TRUE(TheMap.Is_Shrouded(point));
    }
    Session.Type = GAME_NORMAL;
    PlayerPtr->IsDefeated = false;
    ObserverMode = false;
}

TEST(WorldDump, ShowsTheShroudAndFogAndStillLoads)
{
    std::string dump;
    {
        // The first world lives in a scope of its own, so it is gone before the second one is
        // built from the dump.
        TestWorld w("tiny");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        w.Cell(0, 0).Flags |= SEEN;
        w.Cell(1, 0).Flags |= CELL_MAPPED;
        w.Cell(1, 0).Flags2 |= CELL2_FOG_CLEAR;
        w.Cell(1, 0).ShroudFrame = 33;
        w.Cell(1, 0).FogFrame = -1;
        dump = w.Dump();
    }
    // Row 0: fogged, open, then black; frames 33 (x) and none beside solid.
    EXPECT_NE(dump.find("\n// shroud +.##"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n// frames #x##"), std::string::npos) << dump;
    // This row is for the fog: the frame of -1 set on the second cell shows as a dot. The first
    // cell was given flags but no frames, so it still shows as solid here and in the row of shroud
    // frames.
    EXPECT_NE(dump.find(" #.##"), std::string::npos) << dump;
    TestWorld again = TestWorld::From_Text(dump);
    EXPECT_TRUE(again.Loaded()) << again.Error();
}

}  // namespace
