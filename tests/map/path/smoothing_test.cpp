// The two smoothing passes on hand-made direction lists: corners cut into
// diagonals, stretches straightened, every new step asked of the mover.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "path_world.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

using List = std::vector<int32_t>;

// A vehicle whose move results the case sets cell by cell (0 elsewhere).
class ScriptedMover : public TestFoot {
public:
    using TestFoot::TestFoot;
    // Level and direction are ignored here: the answer hangs on the map cell alone, so a test of
    // levels must set them up through the bridge flags of the cells and the mover.
    int32_t Can_Enter_Cell(CellClass* cell, int32_t, int32_t, int32_t, int32_t) override
    {
        const auto found = Answers.find({cell->MapCoords.X, cell->MapCoords.Y});
        return found == Answers.end() ? 0 : found->second;
    }
    std::map<std::pair<int32_t, int32_t>, int32_t> Answers;
};

// A test writes a direction list with Record, scripts single cells around Start with Answer and
// Reserve, then runs one pass of the shared PathFinder directly, with no search before it.
class SmoothingTest : public testing::Test {
protected:
    // An open field of 24 x 24 cells.
    static std::string Field()
    {
        std::string text = "world smooth\nplayer Azure\nhouse Azure country=Azure credits=0 control=player\npicture\n";
        for (int32_t row = 0; row < 24; ++row) {
            text += std::string(24, '.') + "\n";
        }
        return text;
    }
    SmoothingTest()
    {
        // An ASSERT cannot stand in a constructor, so a failed load is reported here and the lines
        // below still run.
        EXPECT_TRUE(World.Loaded()) << World.Error();
        Mover = std::make_unique<ScriptedMover>(World.Type<UnitTypeClass>("TANK"), World.House("Azure"));
        Start = World.At(8, 8);
        // PathFinder is not part of the fixture and keeps its state from one test to the next, so
        // the level is set again for each.
        PathFinder.CurrentLevel = 0;
    }
    ~SmoothingTest() override
    {
        // The marks sit in the cells of TheMap, not in this object. This body runs before the
        // members are destroyed, so World still exists while they are cleared.
        for (const Cell& cell : Reserved) {
            TheMap[cell]->Flags2 &= ~CELL2_PATH_RESERVED;
        }
    }

    // Offsets are in map cells from Start: x grows along direction 2 and y along direction 4, so
    // {2, 4} ends at (1, 1).
    Cell Off(int32_t dx, int32_t dy) const { return Cell(Start.X + dx, Start.Y + dy); }
    void Answer(int32_t dx, int32_t dy, int32_t result) { Mover->Answers[{Start.X + dx, Start.Y + dy}] = result; }
    void Reserve(int32_t dx, int32_t dy)
    {
        Reserved.push_back(Off(dx, dy));
        TheMap[Off(dx, dy)]->Flags2 |= CELL2_PATH_RESERVED;
    }

    // A record over the finder's own list as a search leaves it; Moves
    // points to a buffer of leftovers.
    PathRecord Record(const List& directions)
    {
        // The fillers are no directions: 77 after the end mark shows a pass reading on past it,
        // and 99 shows which entries of Buffer a pass has written.
        std::fill(std::begin(Own), std::end(Own), 77);
        std::fill(std::begin(Buffer), std::end(Buffer), 99);
        std::copy(directions.begin(), directions.end(), Own);
        Own[directions.size()] = DIRECTION_END;
        PathRecord path;
        path.Start = Start;
        // Length counts the end mark: {2, 4} gives 3 and an empty list gives 1. The number of
        // steps is therefore Length - 1 throughout these tests.
        path.Length = static_cast<int32_t>(directions.size()) + 1;
        // The record only points at the fixture's arrays. A second call to Record overwrites the
        // list of the first, so only the latest record may be used.
        path.Facings = Own;
        path.Moves = Buffer;
        return path;
    }
    static List Directions(const int32_t* list, int32_t length)
    {
        return List(list, list + length - 1);
    }

    // Declared before Mover so that it is destroyed after it: the mover is built on a type and a
    // house taken from this world.
    TestWorld World = TestWorld::From_Text(Field());
    std::unique_ptr<ScriptedMover> Mover;
    Cell Start;
    std::vector<Cell> Reserved;
    int32_t Own[AStarPathFinderClass::PATH_BUFFER_SIZE];
    int32_t Buffer[AStarPathFinderClass::PATH_BUFFER_SIZE];
};

TEST_F(SmoothingTest, CornersBecomeDiagonalsWhereTheMoverMayStep)
{
    struct Case {
        const char* Name;
        List Before;
        List After;
        // The corner's far cell, (1, 1) from the start for 2/4: its move
        // result, reserved, and the mover's speed factor.
        int32_t Result = 0;
        bool ReservedMark = false;
        float Speed = 1.0f;
    };
    // Only two straight legs at a right angle make a corner: 2 then 4 becomes 3, while 1 then 3
    // also turns by 90 degrees but stays. In {2, 4, 2, 4} both pairs are cut, and Length falls
    // from 5 to 3. Entry 8 is a tube step, which is neither a leg nor part of a cut. A result of 2
    // at the far cell refuses the cut.
    const Case cases[] = {
        {"no right angle", {2, 2, 3, 3, 2, 1}, {2, 2, 3, 3, 2, 1}},
        {"2 then 4", {2, 4}, {3}},
        {"4 then 2", {4, 2}, {3}},
        {"0 then 6", {0, 6}, {7}},
        {"6 then 0", {6, 0}, {7}},
        {"0 then 2", {0, 2}, {1}},
        {"only the corner pair", {2, 2, 4, 4}, {2, 3, 4}},
        {"a staircase", {2, 4, 2, 4}, {3, 3}},
        {"legs of diagonals", {1, 3}, {1, 3}},
        {"a tube step between the legs", {2, 8, 4}, {2, 8, 4}},
        {"a tube step before the corner", {8, 2, 4}, {8, 3}},
        {"a moving friend in the way", {2, 4}, {2, 4}, 2},
        {"a reserved cell", {2, 4}, {2, 4}, 0, true},
        {"a mover that hardly moves", {2, 4}, {2, 4}, 0, false, 0.00001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Mover->Answers.clear();
        Mover->SpeedFactor = c.Speed;
        // The corner's far cell: after the first two entries (no tube here).
        Cell far = Follow_Path(Start, 2, c.Before.data());
        // The far cell is counted from the start through the first two entries, which means little
        // when the first is a tube step. That case leaves Result at 0, the mover's answer for
        // unscripted cells anyway.
        if (c.Before[0] != DIRECTION_TUBE) {
            Answer(far.X - Start.X, far.Y - Start.Y, c.Result);
            if (c.ReservedMark) {
                Reserve(far.X - Start.X, far.Y - Start.Y);
            }
        }
        PathRecord path = Record(c.Before);
        // Taken before the pass, because Smooth_Corners rewrites Own in place. The shorter list
        // must still lead to this cell.
        const Cell end = Follow_Path(Start, path.Length - 1, Own);
        PathFinder.Smooth_Corners(path, Mover.get());
        EXPECT_EQ(Directions(Own, path.Length), c.After);
        EXPECT_EQ(Own[path.Length - 1], DIRECTION_END);
        EXPECT_EQ(Follow_Path(Start, path.Length - 1, Own), end);
    }
}

// A mover leaving a bridge deck: the corner pair came down to the ground
// at the corner, so the diagonal would stay up on the deck beyond it.
TEST_F(SmoothingTest, ACutArrivesAtTheLevelThePathArrivedAt)
{
    Mover->OnBridge = true;
    TheMap[Start]->Flags2 |= CELL2_BRIDGE_DECK;
    // The cell (1, 1) can be reached at two heights. By 2 and 4 the mover drops to the ground at
    // (1, 0), which has no deck, and arrives below; by 3 it would step from deck to deck. The end
    // cell alone does not show the difference.
    TheMap[Off(1, 1)]->Flags2 |= CELL2_BRIDGE_DECK;
    PathRecord path = Record({2, 4});
    PathFinder.Smooth_Corners(path, Mover.get());
    EXPECT_EQ(Directions(Own, path.Length), List({2, 4}));

    // With the corner on the deck too, the path stays up all along.
    TheMap[Off(1, 0)]->Flags2 |= CELL2_BRIDGE_DECK;
    path = Record({2, 4});
    PathFinder.Smooth_Corners(path, Mover.get());
    EXPECT_EQ(Directions(Own, path.Length), List({3}));
}

// A train left its start the way its facing allowed: neither pass changes
// that first direction, though both change it for another mover.
TEST_F(SmoothingTest, ATrainKeepsItsFirstDirection)
{
    UnitTypeClass* type = World.Type<UnitTypeClass>("TANK");
    // The other mover goes first, to show that both lists do change when the flag is off.
    for (const bool train : {false, true}) {
        SCOPED_TRACE(train);
        type->IsTrain = train;
        PathRecord corner = Record({2, 4, 4});
        PathFinder.CurrentLevel = 0;
        PathFinder.Smooth_Corners(corner, Mover.get());
        EXPECT_EQ(Directions(Own, corner.Length), train ? (List{2, 4, 4}) : (List{3, 4}));
        // For the other mover, 3 and 4 reach (1, 2) in two steps instead of three, and the last 5
        // then leads to (0, 3), which takes three steps at the least. For the train, what follows
        // its first step is 4, 4, 5, an offset of (-1, 3) that already takes the fewest steps.
        PathRecord line = Record({2, 4, 4, 5});
        PathFinder.Straighten_Path(line, Mover.get());
        EXPECT_EQ(Directions(Buffer, line.Length), train ? (List{2, 4, 4, 5}) : (List{3, 4, 5}));
    }
    // The flag belongs to the type, not to this mover, so it is put back.
    type->IsTrain = false;
}

TEST_F(SmoothingTest, StraightLineRuns)
{
    struct Case {
        const char* Name;
        Cell Offset;
        List Stretch;
        bool Lenient;
        // A run cell, from the start, with its move result and mark.
        Cell Probe;
        int32_t Result;
        bool ReservedMark;
        bool Taken;
        List After;
    };
    // A straight run takes max(|dx|, |dy|) steps, diagonals first. The stretch of seven leads to
    // (5, -2), so two steps of 1 and three of 2 are enough. The two spare entries become -2, which
    // keeps the list's size and the indices of whatever follows the stretch.
    const List seven = {0, 0, 2, 2, 2, 2, 2};
    const List run = {1, 1, 2, 2, 2, -2, -2};
    // The run passes (1, -1), (2, -2), (3, -2), (4, -2) and (5, -2), so the probes hit its first
    // or third cell. Lenient, a cell may answer up to 3, or 0 when reserved, but not 3 and
    // reserved together. Strict, an answer of 1 or a mark is enough to refuse. A run of equal
    // length, as for (3, 0), is refused too.
    const Case cases[] = {
        {"(5, -2): two diagonals, three straight", Cell(5, -2), seven, true, Cell(), 0, false, true, run},
        {"no fewer steps", Cell(3, 0), {2, 2, 2}, true, Cell(), 0, false, false, {2, 2, 2}},
        {"a result of 3 passes", Cell(5, -2), seven, true, Cell(3, -2), 3, false, true, run},
        {"but not on a reserved cell", Cell(5, -2), seven, true, Cell(3, -2), 3, true, false, seven},
        {"a result of 4 never", Cell(5, -2), seven, true, Cell(3, -2), 4, false, false, seven},
        {"0 on a reserved cell passes", Cell(5, -2), seven, true, Cell(3, -2), 0, true, true, run},
        {"strict: 1 fails", Cell(5, -2), seven, false, Cell(1, -1), 1, false, false, seven},
        {"strict: reserved fails", Cell(5, -2), seven, false, Cell(1, -1), 0, true, false, seven},
        {"(-3, 0) over a detour", Cell(-3, 0), {0, 6, 6, 6, 4}, true, Cell(), 0, false, true, {6, 6, 6, -2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Mover->Answers.clear();
        // A default Cell means the case scripts nothing.
        if (c.Probe != Cell()) {
            Answer(c.Probe.X, c.Probe.Y, c.Result);
            if (c.ReservedMark) {
                Reserve(c.Probe.X, c.Probe.Y);
            }
        }
        // A copy, since the call writes into the list. A refused run must leave it exactly as it
        // was.
        List list = c.Stretch;
        const bool taken = PathFinder.Try_Straight_Line(Start, c.Offset.X, c.Offset.Y, list.data(),
                                                        static_cast<int32_t>(list.size()), Mover.get(), c.Lenient);
        EXPECT_EQ(taken, c.Taken);
        EXPECT_EQ(list, c.After);
        // Cases share the same cells, so a mark left on (3, -2) would weigh on later runs that
        // pass there.
        for (const Cell& cell : Reserved) {
            TheMap[cell]->Flags2 &= ~CELL2_PATH_RESERVED;
        }
        Reserved.clear();
    }
}

TEST_F(SmoothingTest, LookbackStopsAtItsLimitItsWindowAndATube)
{
    struct Case {
        const char* Name;
        List Entries;
        int32_t Lowest;
        int32_t Limit;
        int32_t Index;
        Cell Back;  // from the cell after the last entry
    };
    // The index is the first entry of the stretch walked back, and Back is the cell in front of
    // that entry. With twelve entries and a limit of 10, entries 2 to 11 are undone, giving index
    // 2 and (-10, 0). List(12, 2) needs its round brackets: braces would make the two entries 12
    // and 2. A tube step has no fixed offset to undo, so the walk ends just after it.
    const Case cases[] = {
        {"ten cells at most", List(12, 2), 0, 10, 2, Cell(-10, 0)},
        {"the whole list within the limit", {2, 3, 4}, 0, 10, 0, Cell(-2, -2)},
        {"replaced entries are passed over", {2, -2, -2, 2}, 0, 10, 0, Cell(-2, 0)},
        {"not below the lowest index", {2, 2, 2, 2}, 2, 10, 2, Cell(-2, 0)},
        {"a tube step is not walked back", {2, 8, 2, 2}, 0, 10, 2, Cell(-2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Any cell will do, as the result is checked relative to it.
        const Cell end = Off(20, 20);
        Cell back;
        const int32_t last = static_cast<int32_t>(c.Entries.size()) - 1;
        EXPECT_EQ(PathFinder.Find_Lookback(c.Entries.data(), last, end, c.Lowest, c.Limit, back), c.Index);
        EXPECT_EQ(back, Cell(end.X + c.Back.X, end.Y + c.Back.Y));
    }
}

TEST_F(SmoothingTest, StraightenLeavesTheFinalListInTheCallersBuffer)
{
    struct Case {
        const char* Name;
        List Before;
        List After;
    };
    const Case cases[] = {
        // (4, 1) at entry 4 then (4, 2) from the start.
        {"a bent run", {2, 2, 2, 2, 4, 4}, {3, 3, 2, 2}},
        {"a straight path", {2, 2, 2, 2}, {2, 2, 2, 2}},
        {"a detour", {0, 6, 6, 6, 4}, {6, 6, 6}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PathRecord path = Record(c.Before);
        const Cell end = Follow_Path(Start, path.Length - 1, Own);
        PathFinder.Straighten_Path(path, Mover.get());
        EXPECT_EQ(Directions(Buffer, path.Length), c.After);
        EXPECT_EQ(Directions(Own, path.Length), c.After);
        // A shortened list is filled with end marks up to its old end. For the bent run, six steps
        // become four, so entries 4 to 6 hold the mark and entry 7 must still be 99.
        for (int32_t i = path.Length - 1; i <= static_cast<int32_t>(c.Before.size()); ++i) {
            EXPECT_EQ(Buffer[i], DIRECTION_END) << i;
        }
        EXPECT_EQ(Buffer[c.Before.size() + 1], 99) << "written past the old end";
        EXPECT_EQ(Follow_Path(Start, path.Length - 1, Buffer), end);
    }

    // Blocked cells turn away every longer line: only the first corner goes.
    Answer(1, 0, 7);
    Answer(1, 1, 7);
    Answer(2, 1, 7);
    Answer(3, 1, 7);
    Answer(2, 2, 7);
    PathRecord path = Record({0, 2, 2, 2, 2, 4, 4, 4});
    PathFinder.Straighten_Path(path, Mover.get());
    const List kept = {1, 2, 2, 2, 4, 4, 4};
    EXPECT_EQ(Directions(Buffer, path.Length), kept);
}

// A long staircase: whatever the passes do, the list stays a path from the
// start to the same end, clean of replaced entries, counted by Length.
TEST_F(SmoothingTest, ALongStaircaseStaysAPathToItsEnd)
{
    List before;
    for (int32_t i = 0; i < 7; ++i) {
        before.insert(before.end(), {2, 2, 4});
    }
    // The staircase itself goes round this cell by (5, 2), (6, 2) and (6, 3), so only a new step
    // could lead through it.
    Answer(5, 3, 7);
    PathRecord path = Record(before);
    const Cell end = Follow_Path(Start, path.Length - 1, Own);
    PathFinder.Smooth_Corners(path, Mover.get());
    EXPECT_EQ(Follow_Path(Start, path.Length - 1, Own), end);
    // Takes the record as the first pass left it: the shortened Own is the input, and the result
    // is read from Buffer.
    PathFinder.Straighten_Path(path, Mover.get());
    EXPECT_LT(path.Length - 1, static_cast<int32_t>(before.size()));
    EXPECT_EQ(Follow_Path(Start, path.Length - 1, Buffer), end);
    for (int32_t i = 0; i < path.Length - 1; ++i) {
        // The list has no tube steps, so a value outside 0 to 7 would be a replaced entry or an
        // end mark left inside the path.
        EXPECT_TRUE(Buffer[i] >= 0 && Buffer[i] < 8) << i;
        EXPECT_NE(Follow_Path(Start, i + 1, Buffer), Off(5, 3)) << "through the blocked cell at " << i;
    }
    EXPECT_EQ(Buffer[path.Length - 1], DIRECTION_END);
}

}  // namespace

namespace {

// Random pictures of ground, rough ground and water, and random pairs of
// land cells: every path found reaches its goal through cells the mover may
// enter, smoothed or not (a mover that hardly moves is not smoothed), and a
// second search gives the same record.
class SmoothedPathsTest : public PathWorldTest {};

TEST_F(SmoothedPathsTest, ReachTheGoalBeforeAndAfterSmoothing)
{
    // The seed is fixed and the numbers are reduced with % instead of a library distribution, so
    // the same pictures and pairs come up on each platform.
    std::mt19937 random(7125);
    int32_t found = 0;
    for (int32_t picture = 0; picture < 4; ++picture) {
        std::string text;
        for (int32_t row = 0; row < 20; ++row) {
            for (int32_t col = 0; col < 20; ++col) {
                // Of twenty values, three give water, two rough ground and fifteen clear ground.
                const uint32_t roll = random() % 20;
                text += roll < 3 ? '~' : roll < 5 ? ',' : '.';
            }
            text += "\n";
        }
        Load(text);
        for (int32_t pair = 0; pair < 10; ++pair) {
            const int32_t c1 = int32_t(random() % 20), r1 = int32_t(random() % 20);
            const int32_t c2 = int32_t(random() % 20), r2 = int32_t(random() % 20);
            SCOPED_TRACE(testing::Message() << "picture " << picture << ": (" << c1 << "," << r1 << ") to (" << c2
                                            << "," << r2 << ")\n"
                                            << text);
            const auto walk = [&](const PathRecord& path) {
                EXPECT_EQ(path.Start, At(c1, r1));
                EXPECT_EQ(Moves[path.Length - 1], DIRECTION_END);
                Cell at = path.Start;
                for (int32_t i = 0; i < path.Length - 1; ++i) {
                    // An ASSERT in here leaves only the lambda, and the test goes on with its next
                    // search.
                    ASSERT_TRUE(Moves[i] >= 0 && Moves[i] <= 8) << i;
                    at = Follow_Path(at, 1, Moves + i);
                    // Level -1 lies below the ground cells, so the mover answers for the ground
                    // and not for a deck.
                    EXPECT_NE(Mover->Can_Enter_Cell(TheMap[at], Moves[i], -1, 0, 1), 7) << i;
                }
                EXPECT_EQ(at, At(c2, r2));
            };
            Mover->SpeedFactor = 1.0f;
            PathRecord* path = Find(c1, r1, c2, r2);
            // No path is a fair outcome, as a random cell may be water or cut off by it.
            if (path == nullptr) {
                continue;
            }
            ++found;
            // Each Find writes its directions into the same Moves, so the record and the
            // directions are both copied out before the next search.
            const PathRecord smoothed = *path;
            const std::vector<int32_t> directions = Steps_Of(smoothed);
            walk(smoothed);

            path = Find(c1, r1, c2, r2);
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->Length, smoothed.Length);
            EXPECT_EQ(path->Cost, smoothed.Cost);
            EXPECT_EQ(Steps_Of(*path), directions);

            Mover->SpeedFactor = 0.0f;
            path = Find(c1, r1, c2, r2);
            // Speed decides only about smoothing, so a pair that had a path must have one here
            // too.
            ASSERT_NE(path, nullptr);
            walk(*path);
            EXPECT_LE(smoothed.Length, path->Length);
        }
    }
    // Pairs without a path are skipped, so this makes sure that more than half of the forty were
    // really walked.
    EXPECT_GT(found, 20);
}

}  // namespace
