#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/countdown.h"
#include "foundation/random.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_fixture.h"
#include "map/map_search.h"
#include "rules/movement_zone_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Picture 9 x 9: clear ground, the centre (4, 4), water where the case puts
// it.
std::string Field(const std::vector<std::pair<int32_t, int32_t>>& water, int32_t side = 9, int32_t height = 0)
{
    std::vector<std::string> rows(size_t(height > 0 ? height : side), std::string(size_t(side), '.'));
    for (const auto& [col, row] : water) {
        rows[size_t(row)][size_t(col)] = '~';
    }
    std::string text = "world search\npicture\n";
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

Cell Off(const Cell& base, int32_t dx, int32_t dy)
{
    return Cell(base.X + dx, base.Y + dy);
}

Cell Nearby(const Cell& centre, SpeedType speed, const Cell& closer_to = Cell(), bool half_ring = false,
            int32_t width = 1, int32_t height = 1)
{
    return TheMap.Find_Nearby_Cell(centre, speed, -1, MZONE_NORMAL, false, width, height, false, false, false, true,
                                   closer_to, half_ring);
}

// The frame counter set for one case and put back after it.
struct FrameAt {
    explicit FrameAt(int32_t frame)
        : Saved(GameFrame)
    {
        GameFrame = frame;
    }
    ~FrameAt() { GameFrame = Saved; }
    int32_t Saved;
};

TEST(NearbyCell, RingsVisibilityAndThePick)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<int32_t, int32_t>> Water;
        SpeedType Speed;
        bool HalfRing;
        int32_t Frame;
        Cell CloserTo;  // offset from the centre; (0, 0) for none
        bool Raise;     // the centre one level up, hiding (-1, -1) behind it
        Cell Expected;  // offset from the centre
        bool None;      // (0, 0) expected
    };
    const Case cases[] = {
        // The centre is offered twice by ring 0 and the search ends there.
        {"free centre", {}, SPEED_TRACK, false, 0, Cell(), false, Cell(0, 0), false},
        {"free centre, frame 2", {}, SPEED_TRACK, false, 2, Cell(), false, Cell(0, 0), false},
        // Half ring 1: (0, 1), (1, 1), (1, 0); the frame picks among them.
        {"half ring, frame 0", {}, SPEED_TRACK, true, 0, Cell(), false, Cell(0, 1), false},
        {"half ring, frame 1", {}, SPEED_TRACK, true, 1, Cell(), false, Cell(1, 1), false},
        {"half ring, frame 2", {}, SPEED_TRACK, true, 2, Cell(), false, Cell(1, 0), false},
        {"half ring, frame 3", {}, SPEED_TRACK, true, 3, Cell(), false, Cell(0, 1), false},
        {"half ring skips a free centre", {{5, 4}, {5, 5}}, SPEED_TRACK, true, 0, Cell(), false, Cell(0, 1), false},
        // Ring 1 in order: (-1,-1) (-1,1) (0,-1) (0,1) (1,-1) (1,1) (-1,0) (1,0).
        {"blocked centre, frame 0", {{4, 4}}, SPEED_TRACK, false, 0, Cell(), false, Cell(-1, -1), false},
        {"blocked centre, frame 7", {{4, 4}}, SPEED_TRACK, false, 7, Cell(), false, Cell(1, 0), false},
        // (0,-1) and (-1,0) lie equally near (-3,-3); (0,-1) is tested first.
        // The nearer (-1,-1) is hidden behind the raised centre.
        {"nearest shown, first of equals", {{4, 4}}, SPEED_TRACK, false, 0, Cell(-3, -3), true, Cell(0, -1), false},
        {"nearest when all shown", {{4, 4}}, SPEED_TRACK, false, 0, Cell(-3, -3), false, Cell(-1, -1), false},
        {"nothing floats on land", {}, SPEED_FLOAT, false, 0, Cell(), false, Cell(), true},
        {"the one water cell", {{7, 2}}, SPEED_FLOAT, false, 5, Cell(), false, Cell(3, -2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestWorld w = TestWorld::From_Text(Field(c.Water));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        const Cell centre = w.At(4, 4);
        if (c.Raise) {
            w.Cell(4, 4).Level = 1;
        }
        const FrameAt frame(c.Frame);
        const Cell closer = c.CloserTo == Cell() ? Cell() : Off(centre, c.CloserTo.X, c.CloserTo.Y);
        const Cell found = Nearby(centre, c.Speed, closer, c.HalfRing);
        EXPECT_EQ(found, c.None ? Cell() : Off(centre, c.Expected.X, c.Expected.Y));
    }
}

// The caller's optional tests, on the first cell of ring 1 around a centre
// in water: a bridge deck there, or ground two levels up.
TEST(NearbyCell, OptionalTestsTurnAwayTheFirstCell)
{
    struct Case {
        const char* Name;
        uint32_t Flags2;
        int8_t Level;
        int32_t Zone;
        bool SameLevel, AllowBridge;
        Cell Expected;  // offset from the centre
    };
    const Case cases[] = {
        {"deck allowed", CELL2_BRIDGE_DECK, 0, -1, false, true, Cell(-1, -1)},
        {"deck refused", CELL2_BRIDGE_DECK, 0, -1, false, false, Cell(-1, 1)},
        {"two levels up", 0, 2, -1, false, true, Cell(-1, -1)},
        {"two levels up, same level asked", 0, 2, -1, true, true, Cell(-1, 1)},
        {"one level up, same level asked", 0, 1, -1, true, true, Cell(-1, -1)},
        {"zone word 0xFFFF is any zone", 0, 0, 0xFFFF, false, true, Cell(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestWorld w = TestWorld::From_Text(Field({{4, 4}}));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        CellClass& first = w.Cell(3, 3);
        first.Flags2 |= c.Flags2;
        first.Level = c.Level;
        const FrameAt frame(0);
        const Cell centre = w.At(4, 4);
        EXPECT_EQ(TheMap.Find_Nearby_Cell(centre, SPEED_TRACK, c.Zone, MZONE_NORMAL, false, 1, 1, false, c.SameLevel,
                                          false, c.AllowBridge, Cell(), false),
                  Off(centre, c.Expected.X, c.Expected.Y));
    }
}

// The search reaches ring 31 but never ring 32, however large the map. The
// ground around a picture continues its edge rows, so the one water cell
// lies on the middle row.
TEST(NearbyCell, SearchesAtMost32Rings)
{
    for (const int32_t ring : {31, 32}) {
        SCOPED_TRACE(ring);
        TestWorld w = TestWorld::From_Text(Field({{ring, 1}}, 33, 3));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        ASSERT_GE(TheMap.MapRect.Width + TheMap.MapRect.Height, 33);
        const Cell found = Nearby(w.At(0, 1), SPEED_FLOAT);
        EXPECT_EQ(found, ring == 31 ? w.At(ring, 1) : Cell());
    }
}

// A footprint is clear only when all its cells are, whichever holds the
// water; its origin is the corner of lowest X and Y.
TEST(NearbyCell, AreaClearCoversTheFootprint)
{
    struct Case {
        int32_t WaterCol, WaterRow;  // picture cell
        int32_t Width, Height;
        bool Clear;
    };
    const Case cases[] = {
        {2, 2, 2, 2, false}, {3, 2, 2, 2, false}, {2, 3, 2, 2, false}, {3, 3, 2, 2, false},
        {4, 2, 2, 2, true},  {2, 4, 2, 2, true},  {1, 2, 2, 2, true},  {2, 3, 3, 1, true},
        {2, 2, 0, 2, true},  {2, 2, 2, -1, true}, {4, 2, 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.WaterCol << "," << c.WaterRow << " " << c.Width << "x" << c.Height);
        TestWorld w = TestWorld::From_Text(Field({{c.WaterCol, c.WaterRow}}, 6));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        EXPECT_EQ(TheMap.Is_Area_Clear(w.At(2, 2), c.Width, c.Height, SPEED_TRACK, -1, MZONE_NORMAL, -1, false, false),
                  c.Clear);
    }
    // An overlay fails the footprint only when the caller asks.
    TestWorld w = TestWorld::From_Text(Field({}, 6));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    w.Cell(3, 3).OverlayTypeIndex = 9999;
    EXPECT_TRUE(TheMap.Is_Area_Clear(w.At(2, 2), 2, 2, SPEED_TRACK, -1, MZONE_NORMAL, -1, false, false));
    EXPECT_FALSE(TheMap.Is_Area_Clear(w.At(2, 2), 2, 2, SPEED_TRACK, -1, MZONE_NORMAL, -1, false, true));
}

// A 2 x 2 mover whose square at the centre holds water stands on the first
// cell of ring 1 whose square is dry: (-1, -1), its corner.
TEST(NearbyCell, AFootprintIsPlacedByItsCorner)
{
    TestWorld w = TestWorld::From_Text(Field({{5, 5}}));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const FrameAt frame(0);
    EXPECT_EQ(Nearby(w.At(4, 4), SPEED_TRACK, Cell(), false, 2, 2), w.At(3, 3));
    EXPECT_EQ(Nearby(w.At(4, 4), SPEED_TRACK, w.At(6, 6), false, 2, 2), w.At(3, 5));
}

TEST(NearbyCell, RandomShroudedCellDrawsOnceFromTheScenario)
{
    TestWorld w = TestWorld::From_Text(Field({}));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_NE(Scen, nullptr);
    const Cell centre = w.At(4, 4);
    MapObject object(RTTI_UNIT, Coordinate(centre.X * 256 + 128, centre.Y * 256 + 128, 0));
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        cell->Flags |= CELL_MAPPED;
    }

    // Revealed all round: the object's own cell, no draw.
    R250RandomClass before = Scen->RandomNumber;
    EXPECT_EQ(TheMap.Random_Shrouded_Cell(&object), TheMap[centre]);
    EXPECT_EQ(Scen->RandomNumber(), before());

    // Shrouded cells in ring order: (1, 0) ends ring 1; (-2, -2) opens ring
    // 2 and (2, 2) ends its rows.
    const std::vector<Cell> shrouded = {Off(centre, 1, 0), Off(centre, -2, -2), Off(centre, 2, 2)};
    for (const Cell& cell : shrouded) {
        TheMap[cell]->Flags &= ~CELL_MAPPED;
    }
    for (int32_t round = 0; round < 4; ++round) {
        before = Scen->RandomNumber;
        const int32_t pick = before(0, int32_t(shrouded.size()) - 1);
        EXPECT_EQ(TheMap.Random_Shrouded_Cell(&object), TheMap[shrouded[size_t(pick)]]);
        EXPECT_EQ(Scen->RandomNumber(), before());
    }
}

// A mover that notes each cell it is asked about and accepts one.
class Asked : public MapObject {
public:
    int32_t Can_Enter_Cell(CellClass* cell, int32_t direction, int32_t, int32_t, int32_t) override
    {
        Cells.push_back(cell->MapCoords);
        Directions.push_back(direction);
        return cell->MapCoords == Accept ? 0 : 7;
    }
    std::vector<Cell> Cells;
    std::vector<int32_t> Directions;
    Cell Accept;
};

TEST(FacingRing, TriesAQuarterRingClockwiseFromBeyondTheGoal)
{
    struct Case {
        const char* Name;
        Cell From;  // offset from `to`
        int32_t First, End;
        std::vector<Cell> Tried;  // offsets from `to`
        std::vector<int32_t> Directions;
        int32_t Accepted;  // index into Tried, -1 for none
    };
    const Case cases[] = {
        {"no radius", Cell(-3, 0), 3, 3, {}, {}, -1},
        {"first past end", Cell(-3, 0), 4, 2, {}, {}, -1},
        {"radius 0 tries nothing", Cell(-3, 0), 0, 1, {}, {}, -1},
        {"east, radius 2", Cell(-3, 0), 2, 3, {{2, 1}, {2, 2}, {1, 2}, {0, 2}}, {4, 4, 6, 6}, -1},
        {"east, radius 2, second taken", Cell(-3, 0), 2, 3, {{2, 1}, {2, 2}}, {4, 4}, 1},
        {"north-east, radius 1", Cell(-1, 1), 1, 2, {{1, 0}, {1, 1}}, {4, 4}, -1},
        {"west, radius 1", Cell(3, 0), 1, 2, {{-1, -1}, {0, -1}}, {0, 2}, -1},
        {"north, radii 2 and 3",
         Cell(0, 3),
         2,
         4,
         {{1, -2}, {2, -2}, {2, -1}, {2, 0}, {1, -3}, {2, -3}, {3, -3}, {3, -2}, {3, -1}},
         {2, 2, 4, 4, 2, 2, 2, 4, 4},
         8},
    };
    TestWorld w = TestWorld::From_Text(Field({}));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const Cell to = w.At(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Asked mover;
        std::vector<Cell> tried;
        for (const Cell& offset : c.Tried) {
            tried.push_back(Off(to, offset.X, offset.Y));
        }
        mover.Accept = c.Accepted >= 0 ? tried[size_t(c.Accepted)] : Cell(-1, -1);
        const Cell from = Off(to, c.From.X, c.From.Y);
        const Cell found = Find_Cell_Along_Facing(&mover, &from, &to, c.First, c.End);
        EXPECT_EQ(found, c.Accepted >= 0 ? tried[size_t(c.Accepted)] : Cell());
        EXPECT_EQ(mover.Cells, tried);
        EXPECT_EQ(mover.Directions, c.Directions);
    }
}

}  // namespace
