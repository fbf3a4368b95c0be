/*
 * Tests the display layer of the screen: placement footprints, the exclusive click modes, view
 * buffers, centring, path colours, scenario clearing and the saved layers. Tests drive the
 * fixture's Screen and watch it from outside through ScreenRows hooks and the trace of its calls.
 * Footprints are cell lists closed by END, and the screen copies them into fixed buffers. Much of
 * the state is global or static, so tests reset counters before use and put back what they
 * replace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/screen_helpers.h"
#include "foundation/byte_order.h"
#include "graphics/blit/convert.h"
#include "graphics/convert_helpers.h"
#include "graphics/color/palette.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"

namespace {

using Trace = std::vector<std::string>;
using Footprint = std::vector<Cell>;

constexpr Cell END = DisplayClass::LIST_END;

// A w × h building footprint from (0, 0), row by row.
Footprint Rectangle(int w, int h)
{
    Footprint list;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            list.push_back(Cell(x, y));
        }
    }
    list.push_back(END);
    return list;
}

// A list of `count` distinct offsets and the terminator.
Footprint Long_List(int count)
{
    Footprint list;
    for (int i = 0; i < count; ++i) {
        // Fills rows of 20 cells, so 49 offsets take three rows and span a 20 x 3 box.
        list.push_back(Cell(i % 20, i / 20));
    }
    list.push_back(END);
    return list;
}

class DisplayTest : public ScreenTest {};

// The offset is minus half of the size less one, rounded toward zero: width 5 gives -2, width 4
// gives -1 and width 2 gives 0. An even footprint therefore reaches one cell further on its right
// or lower side.
TEST_F(DisplayTest, FootprintOffsetCentresTheCursor)
{
    struct Case {
        int W, H;
        Cell Offset;
    };
    const Case cases[] = {{3, 2, Cell(-1, 0)}, {2, 2, Cell(0, 0)}, {4, 4, Cell(-1, -1)}, {1, 1, Cell(0, 0)},
                          {5, 3, Cell(-2, -1)}};
    for (const Case& c : cases) {
        const Footprint list = Rectangle(c.W, c.H);
        EXPECT_EQ(DisplayClass::Cursor_Size(list.data()), Cell(c.W, c.H));
        Screen.Set_Cursor_Shape(list.data());
        EXPECT_EQ(Screen.CursorOffset, c.Offset) << c.W << "x" << c.H;
        // The list is copied, so the screen points at its own buffer and the caller's footprint
        // may go away.
        EXPECT_EQ(Screen.CursorList, DisplayClass::CursorBuffer);
        Screen.Set_Queued_Shape(list.data());
        EXPECT_EQ(Screen.QueuedOffset, c.Offset) << c.W << "x" << c.H;
        EXPECT_EQ(Screen.QueuedList, DisplayClass::QueuedBuffer);
    }
    const Footprint empty{END};
    EXPECT_EQ(DisplayClass::Cursor_Size(empty.data()), Cell());
    // The size is the box of the offsets, wherever they start.
    const Footprint spread{Cell(-2, 1), Cell(3, -1), END};
    // X runs from -2 to 3, which is 6 cells, and Y from -1 to 1, which is 3.
    EXPECT_EQ(DisplayClass::Cursor_Size(spread.data()), Cell(6, 3));

    Screen.Set_Cursor_Shape(nullptr);
    EXPECT_EQ(Screen.CursorList, nullptr);
    EXPECT_EQ(Screen.CursorOffset, Cell());
}

TEST_F(DisplayTest, FootprintLongerThanItsBufferIsRefused)
{
    struct Case {
        int Count;
        bool Queued;
        bool Taken;
    };
    // The terminator needs a place too. The cursor takes 119 offsets and END, 120 entries in all,
    // and the queued footprint takes 49 and END, 50 in all. One offset more is refused whole, not
    // cut short.
    const Case cases[] = {{119, false, true}, {120, false, false}, {400, false, false},
                          {49, true, true},   {50, true, false}};
    for (const Case& c : cases) {
        // Clears what the case before left, so a refused list shows as null and not as the older
        // footprint.
        Screen.Set_Cursor_Shape(nullptr);
        Screen.Set_Queued_Shape(nullptr);
        const Footprint list = Long_List(c.Count);
        if (c.Queued) {
            Screen.Set_Queued_Shape(list.data());
            EXPECT_EQ(Screen.QueuedList != nullptr, c.Taken) << c.Count;
            // The 20 x 3 box of 49 offsets is centred by -(19 / 2) = -9 and -(2 / 2) = -1. A
            // refused list leaves the offset at zero.
            EXPECT_EQ(Screen.QueuedOffset, c.Taken ? Cell(-9, -1) : Cell()) << c.Count;
        } else {
            Screen.Set_Cursor_Shape(list.data());
            EXPECT_EQ(Screen.CursorList != nullptr, c.Taken) << c.Count;
        }
        if (c.Taken) {
            const Cell* copy = c.Queued ? Screen.QueuedList : Screen.CursorList;
            EXPECT_EQ(copy[c.Count], END);
            EXPECT_EQ(copy[c.Count - 1], list[size_t(c.Count - 1)]);
        }
    }
}

// The footprint marks the map would receive.
std::vector<std::string>& Marks()
{
    static std::vector<std::string> marks;
    return marks;
}

// Notes a mark as sign, flag and top-left cell, such as "+2 4,4". The footprint itself is left
// out, because the tests only follow where it lands and whether it is set or taken off.
void Record_Mark(Cell cell, const Cell*, uint32_t flag, bool set)
{
    Marks().push_back((set ? "+" : "-") + std::to_string(flag) + " " + std::to_string(cell.X) + "," +
                      std::to_string(cell.Y));
}

TEST_F(DisplayTest, CursorMovesAndMarksItsFootprint)
{
    Marks().clear();
    ScreenRows.Mark_Footprint = Record_Mark;
    Cell previous;
    Screen.Set_Cursor_Pos(previous, Cell(5, 5));
    EXPECT_EQ(Screen.CursorCell, Cell(5, 5)) << "without a cursor the cell is only noted";
    EXPECT_TRUE(Marks().empty());

    const Footprint list = Rectangle(3, 3);
    // Marks the footprint at once at the cell noted earlier, which is where the first "+2 4,4"
    // comes from.
    Screen.Set_Cursor_Shape(list.data());
    Screen.Set_Cursor_Pos(previous, Cell(5, 5));
    EXPECT_EQ(previous, Cell(5, 5)) << "the same cell changes nothing";
    Screen.Set_Cursor_Pos(previous, Cell(9, 7));
    EXPECT_EQ(previous, Cell(5, 5));
    EXPECT_EQ(Screen.CursorCell, Cell(9, 7));
    // With the 3 x 3 offset of -1,-1 the cursor at 5,5 marks from 4,4 and at 9,7 from 8,6. The old
    // marks have to go before the new ones are set, or cells covered by both would end up
    // unmarked.
    EXPECT_EQ(Marks(), (std::vector<std::string>{"+2 4,4", "-2 4,4", "+2 8,6"}));
    // Another house's placement passes both tests at once.
    EXPECT_TRUE(Screen.CursorAdjacent);
    EXPECT_TRUE(Screen.CursorUnshrouded);

    Marks().clear();
    // The shape is set before QueuedCell gets its value, and no mark is noted for that. Dropping
    // the shape then takes flag 4 off at 2,3 less 1,1, which is 1,2.
    Screen.Set_Queued_Shape(list.data());
    Screen.QueuedCell = Cell(2, 3);
    Screen.Set_Queued_Shape(nullptr);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"-4 1,2"}));
}

TEST_F(DisplayTest, ModeControls)
{
    // Static so that the hook can read it without a capture. It keeps its value between runs,
    // hence the assignment that follows.
    static int32_t buildings;
    buildings = 1;
    ScreenRows.Player_Building_Count = [] { return buildings; };

    // A control value of 1 turns a mode on, 0 turns it off and -1 toggles it.
    Screen.Sell_Mode_Control(-1);
    EXPECT_TRUE(Screen.SellModeOn);
    Screen.Sell_Mode_Control(-1);
    EXPECT_FALSE(Screen.SellModeOn) << "two toggles";
    EXPECT_EQ(Screen_Trace(), (Trace{"Set_Default_Mouse 0", "Set_Default_Mouse 0", "Revert_Mouse_Shape"}));

    Screen.Repair_Mode_Control(1);
    Screen.Power_Mode_Control(1);
    EXPECT_FALSE(Screen.RepairModeOn) << "one mode at a time";
    EXPECT_TRUE(Screen.PowerModeOn);
    Screen.Power_Mode_Control(7);
    EXPECT_TRUE(Screen.PowerModeOn) << "other values keep the state";

    // A pending PlaceType blocks every change tried here, both switching sell mode on and
    // switching power mode off, so it has to be null again before the next steps.
    PlacedType building;
    Screen.PlaceType = &building;
    Screen.Sell_Mode_Control(1);
    Screen.Power_Mode_Control(0);
    EXPECT_FALSE(Screen.SellModeOn) << "nothing changes while an object waits to be placed";
    EXPECT_TRUE(Screen.PowerModeOn);
    Screen.PlaceType = nullptr;

    buildings = 0;
    Screen_Trace().clear();
    // The request is refused for want of a building, yet it still ends the power mode that was on.
    // The trace shows that mode's mouse being reset.
    Screen.Repair_Mode_Control(1);
    EXPECT_FALSE(Screen.RepairModeOn) << "no building to repair";
    EXPECT_FALSE(Screen.PowerModeOn);
    EXPECT_EQ(Screen_Trace(), (Trace{"Set_Default_Mouse 0", "Revert_Mouse_Shape"}));
    Screen.Beacon_Mode_Control(1);
    EXPECT_FALSE(Screen.BeaconModeOn) << "no beacon to be had";
}

TEST_F(DisplayTest, WaypointModeWritesItsCoordinateBackWhenItEnds)
{
    static int unselected;
    unselected = 0;
    ScreenRows.Take_Waypoint_Path = [] { return true; };
    ScreenRows.Unselect_All = [] { ++unselected; };
    Coordinate kept(1, 2, 3);
    Screen.Waypoint_Mode_Control(1, 0);
    EXPECT_TRUE(Screen.WaypointModeOn);
    EXPECT_EQ(unselected, 1);
    // Set only once the mode is on. Ending it copies WaypointSaveCoord through this pointer and
    // then drops the pointer, so the target must live until then.
    Screen.WaypointSaveTarget = &kept;
    Screen.WaypointSaveCoord = Coordinate(700, 800, 0);
    Screen.Waypoint_Mode_Control(0, 0);
    EXPECT_FALSE(Screen.WaypointModeOn);
    EXPECT_EQ(kept, Coordinate(700, 800, 0));
    EXPECT_EQ(Screen.WaypointSaveTarget, nullptr);
}

TEST_F(DisplayTest, ViewDimensionsRenewTheBuffers)
{
    Tactical view;
    Screen.Set_View_Dimensions(0, 0, 64, 32);
    EXPECT_EQ(TacticalRect, TRect<int32_t>(0, 0, 64, 32));
    // TacticalRect is stored even without a view; the buffers wait for a call made while
    // TacticalMap is set.
    EXPECT_EQ(ZBuffer, nullptr) << "no view, no buffers";
    EXPECT_EQ(Screen_Trace(), (Trace{"Close_Layer_Window"}));

    TacticalMap = &view;
    Screen.Set_View_Dimensions(TRect<int32_t>(8, 16, 320, 200));
    ASSERT_NE(ZBuffer, nullptr);
    ASSERT_NE(ABuffer, nullptr);
    EXPECT_EQ(ZBuffer->Area, TRect<int>(8, 16, 320, 200));
    EXPECT_EQ(ZBuffer->DepthBase, 0x8000);
    EXPECT_EQ(*ZBuffer->Get_Buffer(0, 0), ZBufferClass::NEUTRAL);
    EXPECT_EQ(ABuffer->Area, TRect<int>(8, 16, 320, 200));
    // Buffer positions count from the corner of the area, not of the screen: 319,199 is the last
    // pixel of 320 x 200 although the area starts at 8,16.
    EXPECT_EQ(*ABuffer->Get_Buffer(319, 199), ABufferClass::NEUTRAL);
    EXPECT_EQ(Tactical::ViewRect, TRect<int32_t>(8, 16, 320, 200)) << "the view is told";

    static TRect<int32_t> placed;
    ScreenRows.Click_Gadget_Place = [](const TRect<int32_t>& rect) { placed = rect; };
    // A second call must replace the buffers made for the larger view and move the click gadget
    // along with it.
    Screen.Set_View_Dimensions(0, 0, 100, 50);
    EXPECT_EQ(ZBuffer->Area, TRect<int>(0, 0, 100, 50));
    EXPECT_EQ(ABuffer->Area, TRect<int>(0, 0, 100, 50));
    EXPECT_EQ(placed, TRect<int32_t>(0, 0, 100, 50));
}

TEST_F(DisplayTest, SelectionCentreLeavesOutTheFarthest)
{
    Tactical view;
    TacticalMap = &view;
    MapEditing = true;  // no clamp to a map that is not there
    struct Case {
        std::vector<Coordinate> Selected;
        Coordinate Centre;
    };
    // The object farthest from the average is dropped and the rest averaged again, but one or two
    // objects all count. For 0, 10, 20 and 1000 the average is 257, so 1000 goes and 10 remains.
    // Division rounds toward zero: 301 / 2 is 150, and 0 with -1 gives 0.
    const Case cases[] = {
        {{Coordinate(512, 768, 0)}, Coordinate(512, 768, 0)},
        {{Coordinate(0, 0, 0), Coordinate(301, 100, 7)}, Coordinate(150, 50, 3)},
        {{Coordinate(0, 0, 0), Coordinate(10, 0, 0), Coordinate(20, 0, 0), Coordinate(1000, 0, 0)},
         Coordinate(10, 0, 0)},
        // Equally far: the first goes.
        {{Coordinate(0, 0, 0), Coordinate(200, 0, 0), Coordinate(100, 0, 0)}, Coordinate(150, 0, 0)},
        {{Coordinate(-300, 0, 0), Coordinate(0, 0, 0), Coordinate(-1, 0, 0)}, Coordinate(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // Built in full before any address is taken, since a growing vector would move its
        // elements and leave CurrentObjects with stale pointers.
        std::vector<PlacedObject> objects(c.Selected.begin(), c.Selected.end());
        CurrentObjects.Clear();
        for (PlacedObject& object : objects) {
            CurrentObjects.Add(&object);
        }
        // Starts each case away from the expected centre, so a call that does nothing cannot pass.
        view.Set_Tactical_Centre(Point2D(1, 1));
        Screen.Center_On_Selection();
        EXPECT_EQ(view.Get_Tactical_Centre(), Tactical::Coord_To_Pixel(c.Centre)) << c.Selected.size();
    }
    CurrentObjects.Clear();
    view.Set_Tactical_Centre(Point2D(1, 1));
    Screen.Center_On_Selection();
    EXPECT_EQ(view.Get_Tactical_Centre(), Point2D(1, 1)) << "nothing selected";
}

TEST_F(DisplayTest, PathColorsComeFromTheGamePalette)
{
    const PaletteClass kept = GamePalette;
    for (int i = 0; i < 256; ++i) {
        // Red alone could not tell the eight entries of a block apart: 565 keeps its top five
        // bits, which are the same for 8 to 15. Green and blue change at other rates.
        GamePalette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
    }
    Use_565();
    BSurface page(4, 4, 2);
    ConvertClass converter(GamePalette, GamePalette, page, 1, false);
    // MouseDrawer is global and the converter is local, so the old drawer must be back before the
    // test ends.
    ConvertClass* const kept_drawer = MouseDrawer;
    MouseDrawer = &converter;
    auto* entries = static_cast<uint16_t*>(converter.MidShade);

    struct Case {
        int32_t Path;
        int First;
    };
    // Path -1 uses the first block. The others fit path % 12 * 8: 565 % 12 is 1, which starts at
    // 8, and 11 starts at 88. For -13 the remainder is -1, giving -8, which as a byte is 248.
    const Case cases[] = {{-1, 0}, {0, 0}, {13, 8}, {565, 8}, {11, 88}, {-13, 248}};
    for (const Case& c : cases) {
        // Entries 0 and 9 border the eight that are written, 1 to 8, so a loop running one too far
        // on either side changes a guard value.
        entries[0] = 0x1234;
        entries[9] = 0x4321;
        Screen.Set_Path_Colors(c.Path);
        for (int i = 0; i < 8; ++i) {
            const RGBClass& color = GamePalette[c.First + i];
            EXPECT_EQ(entries[1 + i], DSurface::Pack_RGB(color.Red, color.Green, color.Blue))
                << "path " << c.Path << " entry " << 1 + i;
        }
        EXPECT_EQ(entries[0], 0x1234);
        EXPECT_EQ(entries[9], 0x4321);
    }
    MouseDrawer = kept_drawer;
    GamePalette = kept;
}

TEST_F(DisplayTest, InitClearEmptiesTheLayersAndForgetsThePlacement)
{
    PlacedObject a, b;
    // One object goes into all five layers, so a layer that is skipped shows up by its count.
    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Add(&a);
    }
    Screen.PlaceObject = &b;
    Screen.PlaceHouse = 3;
    Screen.TargetingWeapon = 2;
    Screen.SellModeOn = true;
    Screen.WaypointModeOn = true;
    Screen.BeaconModeOn = true;
    Screen.BandDragging = true;
    const Footprint list = Rectangle(2, 2);
    Screen.Set_Cursor_Shape(list.data());

    Screen.Init_Clear();
    for (const LayerClass& layer : DisplayClass::Layer) {
        EXPECT_EQ(layer.Count(), 0);
    }
    EXPECT_EQ(Screen.PlaceObject, nullptr);
    EXPECT_EQ(Screen.PlaceHouse, -1);
    EXPECT_EQ(Screen.TargetingWeapon, -1);
    EXPECT_EQ(Screen.CursorList, nullptr);
    EXPECT_FALSE(Screen.SellModeOn);
    EXPECT_FALSE(Screen.BandDragging);
    EXPECT_TRUE(Screen.WaypointModeOn) << "kept across scenarios";
    EXPECT_TRUE(Screen.BeaconModeOn);
    EXPECT_EQ(Screen.RedrawLevel, 2);
}

// The display layer's part of the screen's record: the five layers as keys.
TEST_F(DisplayTest, LayersAreSavedAsKeys)
{
    PlacedObject ground, air, top;
    DisplayClass::Layer[LAYER_GROUND].Add(&ground);
    // The same object sits in two layers, so its key has to appear twice in the record.
    DisplayClass::Layer[LAYER_GROUND].Add(&air);
    DisplayClass::Layer[LAYER_AIR].Add(&air);
    DisplayClass::Layer[LAYER_TOP].Add(&top);

    SwizzleManager.Start_Save();
    StreamRef saved;
    // The qualified call runs the display's own part alone, without any override further down the
    // chain.
    ASSERT_EQ(Screen.DisplayClass::Save(saved), S_OK);
    const int32_t g = SwizzleManager.Save_Key(&ground);
    const int32_t a = SwizzleManager.Save_Key(&air);
    const int32_t t = SwizzleManager.Save_Key(&top);
    std::vector<uint8_t> expected;
    // Each layer is a count followed by its keys: two empty layers, ground with two, air with one
    // and top with one.
    for (int32_t word : {0, 0, 2, g, a, 1, a, 1, t}) {
        Append_LE32(expected, uint32_t(word));
    }
    EXPECT_EQ(saved->Bytes(), expected);

    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Clear();
    }
    StreamRef loading(expected);
    ASSERT_EQ(Screen.DisplayClass::Load(loading), S_OK);
    PlacedObject ground2, air2, top2;
    // Loading leaves the old keys to be resolved. Each new object announces itself under its old
    // key, and Reset then points the layer entries at the new addresses.
    SwizzleManager.Here_I_Am(g, &ground2);
    SwizzleManager.Here_I_Am(a, &air2);
    SwizzleManager.Here_I_Am(t, &top2);
    ASSERT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(DisplayClass::Layer[LAYER_UNDERGROUND].Count(), 0);
    ASSERT_EQ(DisplayClass::Layer[LAYER_GROUND].Count(), 2);
    EXPECT_EQ(DisplayClass::Layer[LAYER_GROUND][0], &ground2);
    EXPECT_EQ(DisplayClass::Layer[LAYER_GROUND][1], &air2);
    EXPECT_EQ(DisplayClass::Layer[LAYER_AIR][0], &air2);
    EXPECT_EQ(DisplayClass::Layer[LAYER_TOP][0], &top2);

    // A record that stops inside the third layer fails there, adding
    // nothing to it.
    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Clear();
    }
    // 14 bytes hold two zero counts and the ground layer's count of 2, 12 bytes together, then
    // half of the first key.
    StreamRef cut(std::vector<uint8_t>(expected.begin(), expected.begin() + 14));
    EXPECT_TRUE(FAILED(Screen.DisplayClass::Load(cut)));
    EXPECT_EQ(DisplayClass::Layer[LAYER_GROUND].Count(), 0);
    SwizzleManager.Reset();
}

TEST_F(DisplayTest, FollowDragAndHelp)
{
    PlacedObject leader;
    Screen.Set_Follow_Object(&leader);
    EXPECT_EQ(Screen.Follow_Object(), &leader);
    // The leader is still set here; the flag alone makes Follow_Object answer null.
    Screen.FollowActive = false;
    EXPECT_EQ(Screen.Follow_Object(), nullptr);
    Screen.Set_Follow_Object(nullptr);
    EXPECT_FALSE(Screen.FollowActive);

    static int cleared;
    cleared = 0;
    ScreenRows.Band_Clear = [] { ++cleared; };
    Screen.BandDragging = true;
    Screen.BandPending = true;
    // Without a view the drag flags and the mouse are still reset, and only clearing the band is
    // skipped. The second call, with a view, clears the band although no drag is left.
    Screen.Abort_Drag_Select();
    EXPECT_FALSE(Screen.BandDragging);
    EXPECT_FALSE(Screen.BandPending);
    EXPECT_EQ(cleared, 0) << "no view, no band";
    EXPECT_EQ(Screen_Trace(), (Trace{"Set_Default_Mouse 0"}));
    Tactical view;
    TacticalMap = &view;
    Screen.Abort_Drag_Select();
    EXPECT_EQ(cleared, 1);

    static const char16_t tip[] = u"tip";
    ScreenRows.Help_Text_At = [](int32_t) { return static_cast<const WideChar*>(tip); };
    // Help ids from 500 to 900 reach the hook, both ends included; outside that range the answer
    // is null.
    EXPECT_EQ(Screen.Help_Text(499), nullptr);
    EXPECT_EQ(Screen.Help_Text(500), tip);
    EXPECT_EQ(Screen.Help_Text(900), tip);
    EXPECT_EQ(Screen.Help_Text(901), nullptr);
}

}  // namespace
