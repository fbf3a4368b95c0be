#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/random.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/xelorite.h"
#include "rules/overlay_type.h"
#include "rules/type_fixture.h"
#include "scenario/scenario.h"
#include "scenario/scenario_rows.h"
#include "map/field_world.h"
#include "world/test_world.h"

namespace {

constexpr int32_t WALL = 2;

class XeloriteGrowthTest : public FieldWorldTest {
protected:
    XeloriteGrowthTest()
    {
        Ore = Xelorites.Count() > 0 ? Xelorites[0] : nullptr;
        Scen->XeloriteGrowthEnabled = true;
        Scen->Special.IsXSpread = true;
        Scen->Special.IsXGrowth = false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_NE(Ore, nullptr);
    }

    // A wall: no field may be put there.
    void Block(int32_t x, int32_t y)
    {
        At(x, y).OverlayTypeIndex = WALL;
        At(x, y).Recalc_Attributes(-1);
    }

    // The eight neighbours of (x, y) blocked but for `open` directions.
    void Enclose(int32_t x, int32_t y, std::vector<int32_t> open)
    {
        for (int32_t direction = 0; direction < 8; ++direction) {
            if (std::find(open.begin(), open.end(), direction) == open.end()) {
                const Cell next = Adjacent_Cell(Cell(Origin.X + x, Origin.Y + y), direction);
                Block(next.X - Origin.X, next.Y - Origin.Y);
            }
        }
    }

    void Init_Queues()
    {
        XeloriteClass::Init_Growth_All();
        XeloriteClass::Init_Spread_All();
    }

    // Every raw draw 0 from now on: a pass takes one cell, keys are the
    // current frame, the new field's picture is the first.
    static void Draw_Zeros()
    {
        std::fill(std::begin(Scen->RandomNumber.Buffer), std::end(Scen->RandomNumber.Buffer), 0u);
    }

    static std::vector<Cell> Queued(const BinaryHeapClass<CellQueueRecord>& heap)
    {
        std::vector<Cell> cells;
        for (int32_t i = 1; i <= heap.Count; ++i) {
            cells.push_back(heap.Heap[i]->Where);
        }
        std::sort(cells.begin(), cells.end(),
                  [](const Cell& a, const Cell& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
        return cells;
    }

    static bool Marked(const uint8_t* marks, const CellClass& cell) { return marks[Map_Grid_Index(cell.MapCoords)] != 0; }

    int32_t Stage_Sum(const std::vector<CellClass*>& cells) const
    {
        int32_t sum = 0;
        for (const CellClass* cell : cells) {
            sum += cell->OverlayData;
        }
        return sum;
    }

    XeloriteClass* Ore = nullptr;
};

std::vector<Cell> Sorted(std::vector<Cell> cells)
{
    std::sort(cells.begin(), cells.end(),
              [](const Cell& a, const Cell& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
    return cells;
}

// Growth queues the fields below the top stage, spread those with a free
// neighbour; both with key 0 and marked. Clearing the map's work lists
// frees them, and without queues nothing is queued or grown.
TEST_F(XeloriteGrowthTest, QueuesAreMadeFromTheMapAndFreed)
{
    CellClass& young = Field(1, 1, 3);
    CellClass& full = Field(2, 1, 11);
    CellClass& shut = Field(5, 5, 0);
    Enclose(5, 5, {});
    Init_Queues();

    ASSERT_NE(Ore->GrowthHeap, nullptr);
    EXPECT_EQ(Ore->GrowthHeap->Capacity, Map_Grid_Size());
    EXPECT_EQ(Queued(*Ore->GrowthHeap), Sorted({young.MapCoords, shut.MapCoords}));
    EXPECT_EQ(Queued(*Ore->SpreadHeap), Sorted({young.MapCoords, full.MapCoords}));
    EXPECT_EQ(Ore->GrowthCount, 2);
    EXPECT_EQ(Ore->SpreadCount, 2);
    for (int32_t i = 1; i <= Ore->GrowthHeap->Count; ++i) {
        EXPECT_EQ(Ore->GrowthHeap->Heap[i]->Key, 0.0f);
    }
    EXPECT_TRUE(Marked(Ore->GrowthMarks, young));
    EXPECT_FALSE(Marked(Ore->GrowthMarks, full));
    EXPECT_FALSE(Marked(Ore->SpreadMarks, shut));

    MapRows.Clear_Work_Lists();
    EXPECT_EQ(Ore->GrowthHeap, nullptr);
    EXPECT_EQ(Ore->SpreadPool, nullptr);
    EXPECT_EQ(Ore->GrowthCount, 0);
    Ore->Add_Growth_Cell(young.MapCoords);
    Ore->Growth_Pass();
    Ore->Spread_Pass();
    EXPECT_EQ(young.OverlayData, 3);
    EXPECT_EQ(Ore->GrowthHeap, nullptr);
}

// The timers: nothing at all while the scenario has growth off; else each
// pass runs when its timer is out and restarts it, growth scaled by 0.3
// with fast growth, spread never.
TEST_F(XeloriteGrowthTest, TimersRestartWithTheirDelays)
{
    CellClass& cell = Field(1, 1, 0);
    // One field and nothing else to grow.
    Scen->Special.IsXSpread = false;
    Init_Queues();
    Ore->Growth = 301;
    Ore->Spread = 200;

    Scen->XeloriteGrowthEnabled = false;
    XeloriteClass::Growth_AI();
    XeloriteClass::Spread_AI();
    EXPECT_EQ(cell.OverlayData, 0);
    EXPECT_EQ(Ore->GrowthTimer.Duration, 0);
    EXPECT_EQ(Ore->SpreadTimer.Duration, 0);

    struct Case {
        bool Fast;
        int32_t GrowthDelay;
    };
    for (const Case c : {Case{false, 301}, Case{true, 90}}) {
        Scen->XeloriteGrowthEnabled = true;
        Scen->Special.IsXGrowth = c.Fast;
        Ore->GrowthTimer.Start(0);
        Ore->SpreadTimer.Start(0);
        const int32_t before = cell.OverlayData;
        XeloriteClass::Growth_AI();
        XeloriteClass::Spread_AI();
        EXPECT_GT(cell.OverlayData, before);
        EXPECT_EQ(Ore->GrowthTimer.Duration, c.GrowthDelay);
        EXPECT_EQ(Ore->SpreadTimer.Duration, 200);
        // Not out yet: no pass.
        const int32_t grown = cell.OverlayData;
        XeloriteClass::Growth_AI();
        EXPECT_EQ(cell.OverlayData, grown);
    }
}

// A pass draws 1..n with n at least 5: three queued fields take r growth
// steps between them, a field popped again once it is back in the queue.
// A share of 0 never grows.
TEST_F(XeloriteGrowthTest, GrowthPassTakesOneToFiveRecordsEvenFromThree)
{
    std::vector<CellClass*> cells = {&Field(0, 0, 0), &Field(3, 0, 0), &Field(0, 3, 0)};
    Init_Queues();
    std::vector<int32_t> sizes;
    for (int pass = 0; pass < 12; ++pass) {
        R250RandomClass copy = Scen->RandomNumber;
        const int32_t expected = Random_Abs(copy, 5) + 1;
        const int32_t before = Stage_Sum(cells);
        Ore->Growth_Pass();
        EXPECT_EQ(Stage_Sum(cells) - before, expected) << "pass " << pass;
        EXPECT_EQ(Ore->GrowthHeap->Count, 3);
        sizes.push_back(expected);
        for (CellClass* cell : cells) {
            cell->OverlayData = 0;
        }
    }
    EXPECT_GT(*std::max_element(sizes.begin(), sizes.end()), 3) << "some pass took more cells than are queued";

    Ore->GrowthPercentage = 0.0;
    Ore->Growth_Pass();
    EXPECT_EQ(Stage_Sum(cells), 0);
}

// A field reaching the top stage leaves the queue unmarked; harvesting it
// queues it again behind the waiting cells.
TEST_F(XeloriteGrowthTest, TopStageLeavesTheQueueAndHarvestReturnsIt)
{
    CellClass& cell = Field(1, 1, 10);
    Init_Queues();
    Draw_Zeros();
    GameFrame = 40;
    Ore->Growth_Pass();
    EXPECT_EQ(cell.OverlayData, 11);
    EXPECT_EQ(Ore->GrowthHeap->Count, 0);
    EXPECT_FALSE(Marked(Ore->GrowthMarks, cell));

    EXPECT_EQ(cell.Reduce_Xelorite(1), 1);
    ASSERT_EQ(Ore->GrowthHeap->Count, 1);
    EXPECT_EQ(Ore->GrowthHeap->Heap[1]->Where, cell.MapCoords);
    EXPECT_EQ(Ore->GrowthHeap->Heap[1]->Key, 40.0f);
    EXPECT_TRUE(Marked(Ore->GrowthMarks, cell));

    // A queued cell that no longer holds this resource is dropped; its
    // mark stays.
    cell.OverlayTypeIndex = WALL;
    Ore->Growth_Pass();
    EXPECT_EQ(Ore->GrowthHeap->Count, 0);
    EXPECT_TRUE(Marked(Ore->GrowthMarks, cell));
}

// A field with two free neighbours spreads and comes back first (key 0);
// with one it spreads and stays out, marked, so adding it is refused until
// the mark goes; with none it leaves unmarked.
TEST_F(XeloriteGrowthTest, SpreadPutsBackOnlyFieldsWithRoomLeft)
{
    CellClass& cell = Field(3, 3, 5);
    Enclose(3, 3, {2, 4});
    Init_Queues();
    Draw_Zeros();
    GameFrame = 30;
    const CellClass& east = *cell.Adjacent_Cell(2);
    const CellClass& south = *cell.Adjacent_Cell(4);

    Ore->Spread_Pass();
    ASSERT_EQ(Ore->SpreadHeap->Count, 1);
    EXPECT_EQ(Ore->SpreadHeap->Heap[1]->Key, 0.0f);
    EXPECT_EQ(east.Get_Xelorite_Type(), 0) << "the first free direction from 0";
    EXPECT_EQ(east.OverlayData, 0);
    EXPECT_EQ(south.Get_Xelorite_Type(), -1);
    // The new field waits to grow.
    EXPECT_TRUE(Marked(Ore->GrowthMarks, east));

    Ore->Spread_Pass();
    EXPECT_EQ(south.Get_Xelorite_Type(), 0);
    EXPECT_EQ(Ore->SpreadHeap->Count, 0);
    EXPECT_TRUE(Marked(Ore->SpreadMarks, cell));

    // Room again: still refused while marked.
    const Cell freed = south.MapCoords;
    TheMap[freed]->OverlayTypeIndex = -1;
    TheMap[freed]->Recalc_Attributes(-1);
    ASSERT_TRUE(cell.Can_Xelorite_Spread());
    Ore->Add_Spread_Cell(cell.MapCoords);
    EXPECT_EQ(Ore->SpreadHeap->Count, 0);
    XeloriteClass::Clear_Spread_Marks(cell.MapCoords);
    Ore->Add_Spread_Cell(cell.MapCoords);
    ASSERT_EQ(Ore->SpreadHeap->Count, 1);
    EXPECT_EQ(Ore->SpreadHeap->Heap[1]->Key, 30.0f);

    // Filled up before its turn: out, unmarked.
    Block(freed.X - Origin.X, freed.Y - Origin.Y);
    Ore->Spread_Pass();
    EXPECT_EQ(Ore->SpreadHeap->Count, 0);
    EXPECT_FALSE(Marked(Ore->SpreadMarks, cell));

    // A share of 0 never spreads.
    TheMap[freed]->OverlayTypeIndex = -1;
    TheMap[freed]->Recalc_Attributes(-1);
    Ore->Rebuild_Spread_Queue();
    const int32_t queued = Ore->SpreadHeap->Count;
    ASSERT_GT(queued, 0);
    Ore->SpreadPercentage = 0.0;
    Ore->Spread_Pass();
    EXPECT_EQ(Ore->SpreadHeap->Count, queued);
    EXPECT_EQ(TheMap[freed]->Get_Xelorite_Type(), -1);
}

// The passes put cells back from a pool only a rebuild reclaims: long
// growing takes every record, and the queue is rebuilt before the last one
// goes rather than losing cells or writing past the pool.
TEST_F(XeloriteGrowthTest, PoolIsRebuiltBeforeItRunsOut)
{
    std::vector<CellClass*> cells;
    for (int32_t i = 0; i < 4; ++i) {
        cells.push_back(&Field(i * 2, 1, 0));
    }
    Init_Queues();
    const int32_t size = Ore->GrowthHeap->Capacity;
    bool rebuilt = false;
    int32_t last = 0;
    for (int32_t pass = 0; pass < size && !rebuilt; ++pass) {
        Ore->Growth_Pass();
        ASSERT_LE(Ore->GrowthCount, size);
        ASSERT_EQ(Ore->GrowthHeap->Count, 4) << "pass " << pass;
        rebuilt = Ore->GrowthCount < last;
        last = Ore->GrowthCount;
        for (CellClass* cell : cells) {
            cell->OverlayData = 0;
        }
    }
    EXPECT_TRUE(rebuilt);
}

// Queues are not saved: a loaded type has none, and the refresh after a
// load makes them from the map.
TEST_F(XeloriteGrowthTest, LoadLeavesQueuesToThePostLoadRefresh)
{
    CellClass& cell = Field(1, 1, 4);
    Init_Queues();
    ASSERT_EQ(Ore->Debris.Count(), 0);
    OverlayTypeClass* const image = Ore->Image;
    const Bytes saved = Saved(*Ore);
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(Load_Bytes(*Ore, saved), S_OK);
    Announce(image, image);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    ASSERT_EQ(Ore->Image, image);
    EXPECT_EQ(Ore->GrowthHeap, nullptr);
    EXPECT_EQ(Ore->SpreadHeap, nullptr);

    Post_Load_Refresh();
    ASSERT_NE(Ore->GrowthHeap, nullptr);
    EXPECT_EQ(Queued(*Ore->GrowthHeap), std::vector<Cell>{cell.MapCoords});
    EXPECT_EQ(Queued(*Ore->SpreadHeap), std::vector<Cell>{cell.MapCoords});
}

// The cell's own steps: a stage rises to the top and no further; spreading
// needs the scenario's option unless forced, and a neighbour that may take
// a field; a resource tree's bare cell seeds the first resource.
TEST_F(XeloriteGrowthTest, CellGrowsAndSpreads)
{
    struct GrowCase {
        int32_t Stage;
        bool Grows;
    };
    for (const GrowCase c : {GrowCase{0, true}, GrowCase{10, true}, GrowCase{11, false}}) {
        CellClass& cell = Field(1, 1, c.Stage);
        EXPECT_EQ(cell.Can_Xelorite_Grow(), c.Grows) << c.Stage;
        EXPECT_EQ(cell.Grow_Xelorite(), c.Grows) << c.Stage;
        EXPECT_EQ(cell.OverlayData, c.Grows ? c.Stage + 1 : c.Stage);
    }
    EXPECT_FALSE(At(4, 4).Can_Xelorite_Grow());
    EXPECT_FALSE(At(4, 4).Grow_Xelorite());

    CellClass& cell = Field(3, 3, 5);
    Enclose(3, 3, {6});
    CellClass& west = *cell.Adjacent_Cell(6);
    EXPECT_TRUE(west.Can_Receive_Xelorite(false));
    EXPECT_FALSE(cell.Adjacent_Cell(2)->Can_Receive_Xelorite(true)) << "a wall";
    EXPECT_FALSE(cell.Can_Receive_Xelorite(false)) << "a field";
    EXPECT_TRUE(cell.Can_Xelorite_Spread());

    Scen->Special.IsXSpread = false;
    EXPECT_FALSE(cell.Can_Xelorite_Spread());
    EXPECT_FALSE(cell.Spread_Xelorite(false));
    EXPECT_EQ(west.OverlayTypeIndex, -1);
    Draw_Zeros();
    EXPECT_TRUE(cell.Spread_Xelorite(true));
    EXPECT_EQ(west.OverlayTypeIndex, ORE_IMAGE);
    EXPECT_EQ(west.OverlayData, 0);

    Scen->Special.IsXSpread = true;
    EXPECT_FALSE(cell.Can_Xelorite_Spread()) << "no room left";
    EXPECT_FALSE(cell.Spread_Xelorite(false));

    // A bare cell (a resource tree's) seeds the first resource.
    CellClass& bare = At(8, 1);
    EXPECT_FALSE(bare.Can_Xelorite_Spread());
    EXPECT_TRUE(bare.Spread_Xelorite(true));
    int32_t seeded = 0;
    for (int32_t direction = 0; direction < 8; ++direction) {
        seeded += bare.Adjacent_Cell(direction)->Get_Xelorite_Type() == 0 ? 1 : 0;
    }
    EXPECT_EQ(seeded, 1);
}

}  // namespace

namespace {

// A world's fields grow frame by frame from the logic pass: the queues are
// made when the world loads, and the first resource's growth timer is 0.
TEST(XeloriteWorldTest, FieldsGrowFrameByFrame)
{
    TestWorld world = TestWorld::From_Text("world growing\npicture\n"
                                           "........\n"
                                           ".$$.....\n"
                                           ".$$.....\n"
                                           "........\n");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_NE(Xelorites[0]->GrowthHeap, nullptr);
    const auto stages = [&world] {
        int32_t sum = 0;
        for (int32_t col = 1; col <= 2; ++col) {
            for (int32_t row = 1; row <= 2; ++row) {
                sum += world.Cell(col, row).OverlayData;
            }
        }
        return sum;
    };
    const int32_t before = stages();
    ASSERT_LT(before, 4 * 11);
    world.Logic_Step(3);
    EXPECT_GT(stages(), before);
}

}  // namespace
