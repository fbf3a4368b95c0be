// The map view rendered into a headless screen: whole frames by checksum,
// the dirty rules against a forced redraw, and the passes by their order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/super.h"
#include "app/globals.h"
#include "display/dirty_area.h"
#include "display/display.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/clock.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"
#include "ui/options.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

// The frame of demo2 after 60 frames of a two-player skirmish, the view on
// the player's forces, at the lowest detail (no glints). When the picture changes on purpose, take the value
// the failure prints (XE_FRAME_PNG=folder shows the frame).
constexpr uint32_t DEMO2_FRAME_CRC = 0x78dd4bc1;

std::string Hex(uint32_t value)
{
    std::ostringstream out;
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << value;
    return out.str();
}

// Records the renderer's passes and regions while it lives.
struct PassTrace {
    struct Entry {
        std::string Pass;
        TRect<int32_t> Rect;
        bool operator==(const Entry&) const = default;
    };
    PassTrace()
    {
        Active = this;
        Tactical::Region_Trace = [](const char* pass, const TRect<int32_t>& rect) {
            Active->Entries.push_back({pass, rect});
        };
    }
    ~PassTrace()
    {
        Tactical::Region_Trace = nullptr;
        Active = nullptr;
    }
    PassTrace(const PassTrace&) = delete;
    PassTrace& operator=(const PassTrace&) = delete;

    std::vector<TRect<int32_t>> Of(const std::string& pass) const
    {
        std::vector<TRect<int32_t>> rects;
        for (const Entry& e : Entries) {
            if (e.Pass == pass) rects.push_back(e.Rect);
        }
        return rects;
    }
    std::vector<std::string> Passes() const
    {
        std::vector<std::string> names;
        for (const Entry& e : Entries) {
            if (e.Pass != "timer" && (names.empty() || names.back() != e.Pass)) names.push_back(e.Pass);
        }
        return names;
    }

    std::vector<Entry> Entries;
    static inline PassTrace* Active = nullptr;
};


// How many pixels two frames differ in, with the first one.
std::string Frame_Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t width)
{
    if (a.size() != b.size()) return "sizes differ";
    size_t count = 0;
    size_t first = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            if (count++ == 0) first = i;
        }
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % size_t(width)) + ", " +
           std::to_string(first / size_t(width)) + ")";
}

void Move_View(int32_t dx, int32_t dy)
{
    const Point2D centre = TacticalMap->Get_Tactical_Centre();
    TacticalMap->Set_Tactical_Centre(Point2D(centre.X + dx, centre.Y + dy));
}

TEST(WorldRender, Demo2FrameMatchesItsChecksumInAnyProcess)
{
    const auto render = [] {
        TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
        if (!world.Loaded()) return uint32_t(0);
        // The screen brings the view; it goes to the player's forces.
        world.Render();
        GameMap.Center_On_Owned();
        world.Frame(60);
        return world.Render();
    };
    const int32_t detail = Options.DetailLevel;
    Options.DetailLevel = 0;
    const uint32_t here = render();
    EXPECT_EQ(here, DEMO2_FRAME_CRC) << "demo2's frame is now " << Hex(here);
    const std::optional<std::vector<uint32_t>> child = Trail_From_Child([&render] {
        return std::vector<uint32_t>{render()};
    });
    Options.DetailLevel = detail;
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(*child, std::vector<uint32_t>{here});
}

// Rendering is the screen's business: the game runs the same with and
// without it.
TEST(WorldRender, RenderingChangesNoGameState)
{
    std::vector<uint32_t> plain;
    {
        TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
        ASSERT_TRUE(world.Loaded());
        world.Frame(300);
        plain = world.Crc_Trail();
        ASSERT_EQ(plain.size(), 300u);
    }
    TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
    ASSERT_TRUE(world.Loaded());
    world.Render(800, 600);
    const int32_t shown = world.Shown_Frames();
    world.Frame(300);
    EXPECT_EQ(world.Crc_Trail(), plain);
    // Every frame was drawn and shown (the display takes at most one a
    // few milliseconds of the game's clock).
    EXPECT_GT(world.Shown_Frames(), shown);
}

class BattleRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        First = World.Render(800, 600);
        ASSERT_NE(TacticalMap, nullptr);
    }
    std::vector<uint32_t> Frame() const
    {
        int32_t w = 0;
        int32_t h = 0;
        return World.Shown_Frame(w, h);
    }

    TestWorld World{"battle"};
    uint32_t First = 0;
};

// An unchanged frame copies the kept terrain image and draws no cell.
TEST_F(BattleRender, StillFrameDrawsNoCellAndLooksTheSame)
{
    DrawSpy spy;
    PassTrace trace;
    EXPECT_EQ(World.Render(800, 600), First);
    EXPECT_EQ(spy.Count(), 0u);
    EXPECT_TRUE(trace.Of("tile").empty());
}

TEST_F(BattleRender, SmallScrollShiftsTheImageAndDrawsOnlyTheStrip)
{
    const std::vector<uint32_t> before = Frame();
    PassTrace trace;
    Move_View(10, 0);
    World.Render(800, 600);
    EXPECT_EQ(trace.Of("tile"), (std::vector<TRect<int32_t>>{{790, 0, 10, 600}}));
    const std::vector<uint32_t> after = Frame();
    int32_t moved = 0;
    for (int32_t y = 0; y < 600; y += 7) {
        for (int32_t x = 0; x < 790; x += 5) {
            const bool same = after[size_t(y * 800 + x)] == before[size_t(y * 800 + x + 10)];
            moved += same ? 0 : 1;
        }
    }
    EXPECT_EQ(moved, 0);
}

TEST_F(BattleRender, ScrollOfAWholeWidthRedrawsEverything)
{
    PassTrace trace;
    // Dirt in the buffers shows whether they were refilled.
    ZBuffer->Clear(5);
    ABuffer->Clear(5);
    Move_View(800, 0);
    World.Render(800, 600);
    EXPECT_EQ(trace.Of("tile"), (std::vector<TRect<int32_t>>{{0, 0, 800, 600}}));
    EXPECT_EQ(trace.Of("building"), (std::vector<TRect<int32_t>>{{0, 0, 800, 600}}));
    EXPECT_NE(*Ring_Cursor(ZBuffer, 400, 300), 5);
    EXPECT_NE(*Ring_Cursor(ABuffer, 0, 599), 5);
}

// The eight passes in their order, each over the same regions: the strips,
// the dirty cells and the dirty areas (last first), terrain and buildings
// with the strips last.
TEST_F(BattleRender, PassesTakeTheirRegionsInOrder)
{
    {
        PassTrace trace;
        GameMap.Flag_To_Redraw(2);
        World.Render(800, 600);
        EXPECT_EQ(trace.Passes(), (std::vector<std::string>{"prepare", "shroud", "tile", "fogged", "overlay",
                                                            "terrain", "tile extra", "building"}));
        for (const char* pass : {"tile", "fogged", "overlay", "terrain", "tile extra", "building"}) {
            EXPECT_EQ(trace.Of(pass), (std::vector<TRect<int32_t>>{{0, 0, 800, 600}})) << pass;
        }
    }
    PassTrace trace;
    Move_View(0, 10);
    const TRect<int32_t> a(100, 100, 40, 40);
    const TRect<int32_t> b(300, 200, 30, 30);
    Register_Dirty_Area(a, false);
    Register_Dirty_Area(b, true);
    CellClass& cell = World.Cell(10, 10);
    TacticalMap->DirtyCells[TacticalMap->DirtyCellCount++] = &cell;
    World.Render(800, 600);
    ASSERT_FALSE(trace.Of("tile").empty());
    const TRect<int32_t> box = trace.Of("tile")[1];
    const TRect<int32_t> strip(0, 590, 800, 10);
    // The areas scrolled with the view.
    const TRect<int32_t> a2(a.X, a.Y - 10, a.Width, a.Height);
    const TRect<int32_t> b2(b.X, b.Y - 10, b.Width, b.Height);
    EXPECT_EQ(trace.Of("tile"), (std::vector<TRect<int32_t>>{strip, box, b2, a2}));
    EXPECT_EQ(trace.Of("overlay"), trace.Of("tile"));
    EXPECT_EQ(trace.Of("terrain"), (std::vector<TRect<int32_t>>{box, b2, a2, strip}));
    EXPECT_EQ(trace.Of("building"), trace.Of("terrain"));
    // Only the area that asks for its shroud gets it, inside the old image.
    const std::vector<TRect<int32_t>> shroud = trace.Of("shroud");
    EXPECT_EQ(shroud.back(), b2);
    EXPECT_EQ(std::count(shroud.begin(), shroud.end(), a2), 0);
    EXPECT_EQ(DirtyAreas.Count(), 0);
    EXPECT_EQ(TacticalMap->DirtyCellCount, 0);
}

// A dirty area that scrolls out of the view goes in the prepare pass.
TEST_F(BattleRender, AreaScrolledAwayIsDrawnByNoPass)
{
    PassTrace trace;
    Register_Dirty_Area(TRect<int32_t>(0, 0, 20, 20), false);
    Move_View(30, 0);
    World.Render(800, 600);
    EXPECT_EQ(trace.Of("tile"), (std::vector<TRect<int32_t>>{{770, 0, 30, 600}}));
}

// The strongest check of the dirty rules: whatever changes, drawn bit by
// bit, the picture is that of a whole redraw of the end state.
TEST_F(BattleRender, IncrementalFramesEqualAForcedRedraw)
{
    std::mt19937 random(98);
    HouseClass* const player = PlayerPtr;
    ASSERT_NE(player, nullptr);
    // Glints live in the frame only: off, as at the lowest detail.
    const int32_t detail = Options.DetailLevel;
    Options.DetailLevel = 0;
    std::vector<std::pair<BuildingClass*, Coordinate>> lifted;
    const auto change_something = [&] {
        switch (random() % 4) {
        case 0:
            Move_View(int32_t(random() % 81) - 40, int32_t(random() % 81) - 40);
            break;
        case 1:
            GameMap.Map_Cell(World.At(int32_t(random() % 24), int32_t(random() % 24)), player);
            break;
        case 2: {
            // An overlay put down or taken away, as the map's overlay code
            // asks for the cell to be drawn again before and after.
            CellClass& cell = World.Cell(int32_t(random() % 24), int32_t(random() % 24));
            cell.Redraw_Cell();
            const int32_t kinds = OverlayTypeRegistry.Count();
            cell.OverlayTypeIndex = cell.OverlayTypeIndex == -1 && kinds > 0 ? int32_t(random() % kinds) : -1;
            cell.OverlayData = 0;
            cell.Redraw_Cell();
            break;
        }
        default:
            // A building taken off the map, or put back where it stood.
            if (!lifted.empty() && random() % 2 == 0) {
                lifted.back().first->Place_On_Map(lifted.back().second, 0);
                lifted.pop_back();
            } else if (Buildings.Count() > int32_t(lifted.size())) {
                BuildingClass* const building = Buildings[int32_t(lifted.size())];
                if (!building->InLimbo) {
                    lifted.push_back({building, building->Coord});
                    building->Remove_From_Map();
                }
            }
            break;
        }
    };
    for (int32_t round = 0; round < 3; ++round) {
        for (int32_t step = 0; step < 50; ++step) {
            change_something();
            World.Render(800, 600);
            // One render a game frame, as in the game: a cell is queued
            // once a frame.
            ++GameFrame;
        }
        const std::vector<uint32_t> incremental = Frame();
        GameMap.Flag_To_Redraw(2);
        World.Render(800, 600);
        EXPECT_EQ(Frame_Difference(incremental, Frame(), 800), "") << "round " << round;
        ++GameFrame;
    }
    for (auto& [building, coord] : lifted) building->Place_On_Map(coord, 0);
    Options.DetailLevel = detail;
}

// The timer lines: the mission timer takes the bottom row when it runs, the
// supers the rows above it.
TEST_F(BattleRender, TimersTakeRowsFromTheBottom)
{
    ASSERT_NE(Scen, nullptr);
    ASSERT_GE(SuperWeaponTypeHeap.Count(), 1);
    const auto rows = [&] {
        PassTrace trace;
        World.Render(800, 600);
        return trace.Of("timer");
    };
    // Only the timer list shows: a super that was never enabled has no line.
    const size_t listed = rows().size();
    std::vector<SuperClass*> made;
    for (int32_t i = 0; i < 3; ++i) {
        made.push_back(new SuperClass(SuperWeaponTypeHeap[0], PlayerPtr));
        made.back()->RechargeTimer.Start(1500 * (i + 1));
    }
    EXPECT_EQ(rows().size(), listed);
    EnabledSupers.Add(made[0]);
    EnabledSupers.Add(made[1]);
    const std::vector<TRect<int32_t>> without = rows();
    ASSERT_EQ(without.size(), listed + 2);
    Scen->MissionTimer.Start(900);
    const std::vector<TRect<int32_t>> with = rows();
    ASSERT_EQ(with.size(), without.size() + 1);
    ASSERT_GE(without.size(), 2u);
    const int32_t line = 600 - without[0].Y;
    EXPECT_GT(line, 0);
    for (size_t r = 0; r < with.size(); ++r) {
        EXPECT_EQ(with[r].Y, 600 - line * int32_t(r + 1)) << r;
        EXPECT_EQ(with[r].X, 797);
    }
    EXPECT_EQ(with[0].Width, 60);
    for (size_t r = 0; r < without.size(); ++r) {
        EXPECT_EQ(with[r + 1].Width, without[r].Width) << r;
    }
    Scen->MissionTimer = FrameCountdown();
    for (SuperClass* super : made) {
        EnabledSupers.Delete(super);
        delete super;
    }
}

uint32_t TimerClock = 0;

// At 0 seconds a timer with a flash time blinks: the flag turns each time
// the clock passes the flash time, which moves a second on; while the flag
// is set the line is in scheme 0.
TEST_F(BattleRender, TimerAtZeroFlashesOnTheClock)
{
    Set_Clock_Source([] { return TimerClock; });
    uint64_t flash_time = 0;
    bool flag = false;
    const struct {
        uint32_t Now;
        bool Flag;
        uint64_t FlashTime;
        int32_t Scheme;
    } steps[] = {
        {5000, true, 6000, 0},
        {5500, true, 6000, 0},
        {6000, true, 6000, 0},
        {6001, false, 7001, 5},
        {8000, true, 9000, 0},
    };
    for (const auto& step : steps) {
        TimerClock = step.Now;
        PassTrace trace;
        TacticalMap->Draw_Timer_Text(0, 5, 0, u"label", &flash_time, &flag);
        EXPECT_EQ(flag, step.Flag) << step.Now;
        EXPECT_EQ(flash_time, step.FlashTime) << step.Now;
        ASSERT_EQ(trace.Of("timer").size(), 1u);
        EXPECT_EQ(trace.Of("timer")[0].Height, step.Scheme) << step.Now;
    }
    // Above 0 seconds nothing blinks.
    PassTrace trace;
    TacticalMap->Draw_Timer_Text(0, 5, 1, u"label", &flash_time, &flag);
    EXPECT_EQ(flash_time, 9000u);
    EXPECT_EQ(trace.Of("timer")[0].Height, 5);
    Set_Clock_Source(nullptr);
}

// A dirty cell's box, then what stands in front of it high enough to cover
// it, drawn again on top: (dx, dy) from the cell, its level and slope, and
// whether it is drawn again after the box.
TEST(TacticalDirtyCell, RaisedCellsInFrontAreDrawnAfterIt)
{
    const struct {
        const char* What;
        int32_t Dx, Dy;
        int32_t Level;
        uint8_t Slope;
        bool Drawn;
    } cases[] = {
        {"nothing raised", 1, 1, 0, 0, false},
        {"three levels right in front", 1, 1, 3, 0, true},
        {"four levels right in front", 1, 1, 4, 0, false},
        {"one level beside", 1, 0, 1, 0, true},
        {"two levels beside", 0, 1, 2, 0, false},
        {"a ramp up to the next threshold", 2, 2, 1, 1, true},
        {"flat below the next threshold", 2, 2, 1, 0, false},
        {"five levels two steps in front", 2, 2, 5, 0, true},
    };
    for (const auto& c : cases) {
        TestWorld world("tiny");
        ASSERT_TRUE(world.Loaded()) << world.Error();
        world.Render(640, 480);
        ASSERT_NE(TacticalMap, nullptr);
        CellClass& cell = world.Cell(4, 6);
        const Cell at = cell.MapCoords;
        CellClass& front = *TheMap[Cell(at.X + c.Dx, at.Y + c.Dy)];
        front.Level = int8_t(cell.Level + c.Level);
        front.SlopeType = c.Slope;
        Point2D p;
        TacticalMap->Coord_To_Client(Coordinate(at.X * 256, at.Y * 256, 0), p);
        const TRect<int32_t> box(p.X - 30, p.Y, 60, 30);
        std::vector<DrawSpy::SubTileCall> expected;
        {
            DrawSpy spy;
            TacticalMap->Draw_Tiles_In_Rect(box);
            expected = spy.SubTiles;
        }
        ASSERT_FALSE(expected.empty()) << c.What;
        DrawSpy spy;
        TacticalMap->Draw_Dirty_Cell_Tile(cell, box);
        if (c.Drawn) {
            ASSERT_EQ(spy.SubTiles.size(), expected.size() + 1) << c.What;
            const Point2D q = Tactical::Cell_Offset_To_Pixel(front.MapCoords.X, front.MapCoords.Y);
            const Point2D point(q.X - TacticalMap->TopLeft.X - 30,
                                q.Y - TacticalMap->TopLeft.Y - 15 * front.Level + TacticalRect.Y);
            EXPECT_EQ(spy.SubTiles.back().At, point) << c.What;
            spy.SubTiles.pop_back();
        }
        EXPECT_EQ(spy.SubTiles, expected) << c.What;
    }
}

TEST(TacticalTimers, TextByHours)
{
    const struct {
        int32_t Seconds;
        const char16_t* Text;
    } cases[] = {
        {3725, u"label  1:02:05"},
        {65, u"label  01:05"},
        {0, u"label  00:00"},
        {3600, u"label  1:00:00"},
    };
    for (const auto& c : cases) {
        char16_t text[64];
        Tactical::Timer_Text(text, 64, u"label", c.Seconds);
        EXPECT_EQ(std::u16string(text), std::u16string(c.Text)) << c.Seconds;
    }
}

}  // namespace
