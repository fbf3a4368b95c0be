/*
 * Sends mouse messages to a running test world and checks what the game makes of them: selection,
 * band, modes, cursor rows, queued orders, tips and frame CRCs. A button message reaches the map
 * at once, while the hover and the band advance with the world's frames, so the tests place frames
 * between messages on purpose. One fixture holds three tanks in the tiny world, the other a demo
 * skirmish. Both work on globals such as GameMap, CurrentObjects and OutList, which outlive a test
 * and therefore have to be put back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/action_type.h"
#include "display/map_mouse_rows.h"
#include "display/mouse.h"
#include "display/mouse_type.h"
#include "display/tactical.h"
#include "game/event.h"
#include "game/queue.h"
#include "foundation/wide_string.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "objects/core/game_flags.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "app/class_factories.h"
#include "platform/win32/message.h"
#include "rules/unit_type.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"
#include "ui/options.h"
#include "test_world.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The tiny world without its own forces: two tanks of the player (Azure)
// and one of Crimson, on a 640 x 480 screen.
class MapMouseTest : public ::testing::Test {
protected:
    // The member initialisers have already loaded the world and looked up the tank type and the
    // houses. The world's own forces go first, so the three tanks made here are the vehicles a
    // click or a band can meet.
    MapMouseTest()
    {
        World.Clear_Vehicles();
        World.Clear_Infantry();
        World.Set_Player(Azure);
        Mine = World.Make_Unit(Tank, Azure, 5, 5);
        Second = World.Make_Unit(Tank, Azure, 7, 5);
        Theirs = World.Make_Unit(Tank, Crimson, 12, 12);
        // Picture cells 0 to 23 both ways are mapped for Azure, so the cells the tests click on
        // are not under shroud, where actions show other cursors.
        for (int32_t row = 0; row < 24; ++row) {
            for (int32_t col = 0; col < 24; ++col) {
                GameMap.Map_Cell(World.At(col, row), Azure);
            }
        }
        World.Render(640, 480);
        // The view outlives the worlds: the same place for every test.
        TacticalMap->Set_Tactical_Position(World.Cell(9, 9).Center_Coord());
        World.Frame(1);
        // The frame may have queued something; the tests count orders from an empty list.
        OutList.Clear();
    }
    // The globals cleared here can still point at objects of the test, for example PlaceObject at
    // Mine, so they are emptied before the tanks are deleted.
    ~MapMouseTest() override
    {
        OutList.Clear();
        CurrentObjects.Clear();
        GameMap.PlaceObject = nullptr;
        GameMap.PlaceType = nullptr;
        GameMap.PlaceHouse = -1;
        GameMap.Set_Cursor_Shape(nullptr);
        GameMap.Set_Queued_Shape(nullptr);
        GameMap.QueuedObject = nullptr;
        GameMap.QueuedType = nullptr;
        // The loop goes over the addresses because a unique_ptr cannot be copied into the list. A
        // tank still on the map is taken off before it is deleted; one in limbo is just deleted.
        for (auto* unit : {&Mine, &Second, &Theirs}) {
            if (*unit != nullptr && !(*unit)->InLimbo) {
                (*unit)->Remove_From_Map();
            }
            unit->reset();
        }
        Revoke_Class_Factories();
    }

    // A copy in selection order, which lets a test compare the whole selection with a list in one
    // step. The pointers stay owned by whoever made the objects.
    std::vector<ObjectClass*> Selected() const
    {
        std::vector<ObjectClass*> list;
        for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
            list.push_back(CurrentObjects[i]);
        }
        return list;
    }

    // Left down at `from`, a frame, the mouse to `to`, a frame; the button
    // is still down.
    void Hold_Left(const Point2D& from, const Point2D& to)
    {
        // Both points are view pixels. The caller has to send the release, or the map keeps its
        // capture.
        World.Mouse_Message(ScrollClass::MESSAGE_LEFT_DOWN, from.X, from.Y);
        World.Frame();
        World.Mouse_Message(WM_MOUSEMOVE, to.X, to.Y);
        World.Frame();
    }

    // Declared first because the initialisers below call it: members are built in the order of
    // declaration.
    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    std::unique_ptr<UnitClass> Mine;
    std::unique_ptr<UnitClass> Second;
    std::unique_ptr<UnitClass> Theirs;
};

TEST_F(MapMouseTest, AClickSelectsAndABandStartsPastFourPixels)
{
    World.Left_Click(5, 5);
    EXPECT_EQ(Selected(), (std::vector<ObjectClass*>{Mine.get()}));
    World.Left_Click(7, 5);
    EXPECT_EQ(Selected(), (std::vector<ObjectClass*>{Second.get()})) << "a click on another of mine selects it";
    // Nothing may be selected for the band cases, which end by checking that the selection is
    // still empty.
    CurrentObjects.Clear();

    const Point2D open = World.Cell_Pixel(9, 9);
    struct Case {
        int32_t Moved;
        bool Band;
    };
    // The limit is strict: 4 pixels of movement are still a click, 5 start a band. Both cases hold
    // the map's capture until the release.
    for (const Case c : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.Moved);
        Hold_Left(open, open + Point2D(c.Moved, 0));
        EXPECT_EQ(GameMap.MapCaptured, 1);
        EXPECT_EQ(GameMap.BandDragging, c.Band);
        EXPECT_EQ(TacticalMap->Band_Active(), c.Band);
        // The release comes at the moved position, so the distance under test is the same at the
        // end as during the hold.
        World.Mouse_Message(ScrollClass::MESSAGE_LEFT_UP, open.X + c.Moved, open.Y);
        World.Frame();
        EXPECT_EQ(GameMap.MapCaptured, 0);
        EXPECT_FALSE(GameMap.BandDragging);
        EXPECT_FALSE(GameMap.BandPending);
        EXPECT_TRUE(Selected().empty());
    }
}

TEST_F(MapMouseTest, TheBandTakesOnlyThePlayersObjects)
{
    // Picture cells run down the screen: (5, 5) and (7, 5) lie inside, the
    // enemy at (12, 12) below.
    World.Drag(World.Cell_Pixel(3, 3) - Point2D(200, 0), World.Cell_Pixel(8, 8) + Point2D(200, 0));
    std::vector<ObjectClass*> selected = Selected();
    EXPECT_EQ(selected.size(), 2u);
    // Looked up one by one, since the order in which the band adds the tanks is not part of the
    // check.
    EXPECT_NE(std::find(selected.begin(), selected.end(), Mine.get()), selected.end());
    EXPECT_NE(std::find(selected.begin(), selected.end(), Second.get()), selected.end());
    EXPECT_FALSE(Theirs->IsSelected);
    EXPECT_FALSE(TacticalMap->Band_Active());

    // An empty band without Shift falls through to the click at its end:
    // the selection is ordered there and stays.
    const Point2D empty = World.Cell_Pixel(10, 15);
    // A move of (20, 10) is past the four pixel limit, so this is a real band, though no object
    // lies in it.
    Hold_Left(empty, empty + Point2D(20, 10));
    World.Frame();
    ASSERT_TRUE(GameMap.BandDragging);
    // Cleared after the band has started and just before the release, so the two orders counted
    // below come from the release alone.
    OutList.Clear();
    World.Mouse_Message(ScrollClass::MESSAGE_LEFT_UP, empty.X + 20, empty.Y + 10);
    EXPECT_EQ(Selected().size(), 2u);
    EXPECT_EQ(OutList.Count, 2) << "each selected tank's move order";
}

TEST_F(MapMouseTest, ALostCaptureAbortsTheBand)
{
    const Point2D open = World.Cell_Pixel(9, 9);
    Hold_Left(open, open + Point2D(20, 20));
    ASSERT_TRUE(GameMap.BandDragging);
    // The abort takes effect within this message; the checks below need no frame. The coordinates
    // do not matter to the test.
    World.Mouse_Message(ScrollClass::MESSAGE_CAPTURE_CHANGED, 0, 0);
    EXPECT_FALSE(GameMap.BandDragging);
    EXPECT_FALSE(TacticalMap->Band_Active());
    EXPECT_EQ(GameMap.MapCaptured, 0);
    // The button comes up after the capture has gone. MapCaptured is already 0, so the late
    // release must neither select nor finish a band.
    World.Mouse_Message(ScrollClass::MESSAGE_LEFT_UP, open.X + 20, open.Y + 20);
    World.Frame();
    EXPECT_TRUE(Selected().empty()) << "the release after the abort is not taken";
}

// Each right click cancels the first of what is on; a right drag cancels
// nothing.
TEST_F(MapMouseTest, RightClicksCancelOneThingAtATime)
{
    // A house without buildings leaves sell mode by itself.
    auto yard = World.Make(World.Type<BuildingTypeClass>("YARD"), Azure, 15, 15);
    World.Left_Click(5, 5);
    ASSERT_EQ(Selected().size(), 1u);
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    // All eight things a right click can cancel are on at once: placement, repair, sell, power,
    // targeting, waypoint and beacon modes, and the selection made above.
    GameMap.PlaceType = power;
    GameMap.PlaceObject = Mine.get();
    GameMap.PlaceHouse = Azure->ID;
    GameMap.RepairModeOn = true;
    GameMap.SellModeOn = true;
    GameMap.PowerModeOn = true;
    // Weapon 0 counts as targeting; -1 is the value for none.
    GameMap.TargetingWeapon = 0;
    GameMap.WaypointModeOn = true;
    GameMap.BeaconModeOn = true;

    const Point2D open = World.Cell_Pixel(9, 9);
    World.Mouse_Message(ScrollClass::MESSAGE_RIGHT_DOWN, open.X, open.Y);
    World.Frame();
    // The frame after this 60 pixel move sets RightDragged. The release then clears the flag and
    // must leave the placement alone.
    World.Mouse_Message(WM_MOUSEMOVE, open.X + 60, open.Y);
    World.Frame();
    EXPECT_TRUE(GameMap.RightDragged);
    World.Mouse_Message(ScrollClass::MESSAGE_RIGHT_UP, open.X + 60, open.Y);
    World.Frame();
    EXPECT_FALSE(GameMap.RightDragged);
    EXPECT_EQ(GameMap.PlaceType, power) << "a drag's release is no right click";

    // The entries stand in the order in which the clicks cancel them, with the selection last.
    // Changing the order here changes what the loop below demands.
    const auto state = [] {
        return std::vector<bool>{GameMap.PlaceType != nullptr, GameMap.RepairModeOn, GameMap.SellModeOn,
                                 GameMap.PowerModeOn, GameMap.TargetingWeapon != -1, GameMap.WaypointModeOn,
                                 GameMap.BeaconModeOn, CurrentObjects.Count() > 0};
    };
    for (size_t cancelled = 1; cancelled <= 8; ++cancelled) {
        SCOPED_TRACE(cancelled);
        World.Right_Click(9, 9);
        std::vector<bool> expected(8, true);
        // After click 3, for example, the first three entries are false (placement, repair, sell)
        // and the other five are still true. A click that cancelled two things, or the wrong one,
        // fails at its own number.
        std::fill(expected.begin(), expected.begin() + std::ptrdiff_t(cancelled), false);
        EXPECT_EQ(state(), expected);
    }
    // Cancelling the placement also has to drop its house and its footprint, not just PlaceType.
    EXPECT_EQ(GameMap.PlaceHouse, -1);
    EXPECT_EQ(GameMap.CursorList, nullptr);
    yard->Remove_From_Map();
}

// Over a shrouded cell an attack shows the move cursor; the other rows by
// the table.
TEST(MapMouseCursor, ActionsShowTheirRows)
{
    struct Case {
        ActionType Action;
        MouseType Visible;
        MouseType Shrouded;
    };
    // Enter, for instance, shows MOUSE_ENTER over a visible cell and MOUSE_NORMAL over a shrouded
    // one. The last entry is a bare number cast to ActionType, and it gets MOUSE_NORMAL both ways.
    const Case cases[] = {
        {ActionType::None, MOUSE_NORMAL, MOUSE_NORMAL},
        {ActionType::Move, MOUSE_MOVE, MOUSE_MOVE},
        {ActionType::NoMove, MOUSE_NO_MOVE, MOUSE_NO_MOVE},
        {ActionType::Enter, MOUSE_ENTER, MOUSE_NORMAL},
        {ActionType::Attack, MOUSE_ATTACK, MOUSE_MOVE},
        {ActionType::Select, MOUSE_SELECT, MOUSE_NORMAL},
        {ActionType::SelectBeacon, MOUSE_SELECT, MOUSE_SELECT},
        {ActionType::Eaten, MOUSE_EATEN, MOUSE_NO_REPAIR},
        {ActionType::Sell, MOUSE_SELL, MOUSE_NO_SELL},
        {ActionType::SellUnit, MOUSE_SELL_UNIT, MOUSE_NO_SELL},
        {ActionType::EnterWaypoint, MOUSE_WAYPOINT, MOUSE_PLACE_BEACON},
        {ActionType::Damage, MOUSE_COUNT, MOUSE_NORMAL},
        {ActionType::NoEnterTunnel, MOUSE_NORMAL, MOUSE_NO_ENTER},
        {ActionType::AttackMoveTar, MOUSE_ATTACK_MOVE, MOUSE_ATTACK_MOVE},
        {ActionType(66), MOUSE_NORMAL, MOUSE_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int32_t(c.Action));
        EXPECT_EQ(DisplayClass::Action_Mouse(c.Action, false), c.Visible);
        EXPECT_EQ(DisplayClass::Action_Mouse(c.Action, true), c.Shrouded);
    }
}

// The header's type and house, then the payload up to the record's length.
Bytes Event_Bytes(const EventClass& event)
{
    const uint8_t* data = event.Bytes();
    // Byte 1 and whatever else the header holds are left out, so an expected record has to state
    // just the type and the house before its payload.
    Bytes bytes{data[0], data[2]};
    bytes.insert(bytes.end(), data + EventClass::HEADER,
                 data + EventClass::HEADER + Event_Length_Table[int32_t(event.Type())]);
    return bytes;
}

// Appends the value low byte first: 0x12345678 becomes 78 56 34 12.
void Put32(Bytes& b, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) {
        b.push_back(uint8_t(v >> shift));
    }
}

// A building placed by a click: the PLACE record carries the kind, the
// type's index and its Naval flag with the footprint's top-left cell; with
// OutList full the order is lost and the placement stays.
TEST_F(MapMouseTest, APlacementClickQueuesItsRecordOrKeepsThePlacement)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    // The yard gives Azure a building near (12, 9), the cell where CursorAdjacent is asserted
    // below.
    auto yard = World.Make(World.Type<BuildingTypeClass>("YARD"), Azure, 9, 9);
    // A local object that GameMap.PlaceObject will point at, so no global may still refer to it
    // when the test body ends.
    BuildingClass placed(power, Azure);
    // Puts the map in the state of a building waiting to be placed, with the footprint at picture
    // cell (12, 9). It runs twice, because the second attempt starts afresh after the failed one.
    const auto start_placing = [&] {
        GameMap.PlaceType = power;
        GameMap.PlaceObject = &placed;
        GameMap.PlaceHouse = Azure->ID;
        GameMap.Set_Cursor_Shape(power->Occupy_List(true));
        Cell previous;
        GameMap.Set_Cursor_Pos(previous, World.At(12, 9));
    };

    start_placing();
    ASSERT_TRUE(GameMap.CursorAdjacent);
    ASSERT_TRUE(GameMap.CursorUnshrouded);
    World.Mouse_To(12, 9);
    const Point2D at = World.Cell_Pixel(12, 9);
    // The press and the release are sent by hand, not through Press_Release, so that the list can
    // be filled between them, after the last frame.
    World.Mouse_Message(ScrollClass::MESSAGE_LEFT_DOWN, at.X, at.Y);
    World.Frame();
    // 128 entries fill OutList: the count is still 128 after the release, which shows that the
    // order was not added.
    for (int32_t i = 0; i < 128; ++i) {
        OutList.Add(EventClass(Azure->ID, EventType::EMPTY));
    }
    World.Mouse_Message(ScrollClass::MESSAGE_LEFT_UP, at.X, at.Y);
    EXPECT_EQ(OutList.Count, 128);
    EXPECT_EQ(GameMap.PlaceType, power) << "the lost order keeps the placement";
    EXPECT_NE(GameMap.CursorList, nullptr);
    EXPECT_EQ(GameMap.QueuedType, nullptr);

    OutList.Clear();
    // A frame with the list empty again separates the refused click from the one that must
    // succeed.
    World.Frame();
    start_placing();
    World.Press_Release(12, 9);
    // Press_Release runs no frame after the release, so the record is still in the list.
    ASSERT_EQ(OutList.Count, 1);
    // QueuedOffset leads from the clicked cell to the footprint's corner. If the cell were (30,
    // 20) and the offset (-1, -1), the record would have to carry (29, 19).
    const Cell corner(World.At(12, 9).X + GameMap.QueuedOffset.X, World.At(12, 9).Y + GameMap.QueuedOffset.Y);
    Bytes expected{uint8_t(EventType::PLACE), uint8_t(Azure->ID)};
    Put32(expected, uint32_t(RTTI_BUILDINGTYPE));
    Put32(expected, uint32_t(power->Get_Heap_ID()));
    // The Naval flag, 0 for this power plant, takes a full 32 bits in the record.
    Put32(expected, 0);
    // Each coordinate is 16 bits, low byte first, so an X of 300 gives 2C 01. With three 32 bit
    // values before it the payload is 16 bytes, and the comparison covers its length as well.
    expected.insert(expected.end(), {uint8_t(corner.X), uint8_t(corner.X >> 8), uint8_t(corner.Y),
                                     uint8_t(corner.Y >> 8)});
    EXPECT_EQ(Event_Bytes(OutList[0]), expected);
    EXPECT_EQ(GameMap.PlaceType, nullptr);
    EXPECT_EQ(GameMap.QueuedType, power);
    EXPECT_EQ(GameMap.CursorList, nullptr);
    // Cleared here and not left to the fixture's destructor, which runs after the local building
    // has been destroyed.
    GameMap.QueuedObject = nullptr;
    GameMap.QueuedType = nullptr;
    GameMap.Set_Queued_Shape(nullptr);
    yard->Remove_From_Map();
}

// Sell, repair and power orders name their building.
TEST_F(MapMouseTest, ModeClicksQueueBuildingOrders)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    auto plant = World.Make(power, Azure, 9, 9);
    auto* building = static_cast<BuildingClass*>(plant.get());
    // Half strength leaves something to repair; the sell case does not depend on it.
    building->Strength = power->Strength / 2;
    struct Case {
        // A pointer to member lets one loop switch either mode on and off through GameMap.*c.Mode.
        bool DisplayClass::*Mode;
        EventType Order;
    };
    for (const Case c : {Case{&DisplayClass::SellModeOn, EventType::SELL},
                         Case{&DisplayClass::RepairModeOn, EventType::REPAIR}}) {
        SCOPED_TRACE(Event_Name(c.Order));
        OutList.Clear();
        GameMap.*c.Mode = true;
        World.Press_Release(9, 9);
        ASSERT_EQ(OutList.Count, 1);
        EXPECT_EQ(OutList[0].Type(), c.Order);
        // Switched off by hand, so the repair case does not start with sell mode still on.
        GameMap.*c.Mode = false;
    }
    building->Remove_From_Map();
}

// The demo world of two players on a 1024 x 768 screen, the view on the
// player's first vehicle.
class MapMouseDemo : public ::testing::Test {
protected:
    // The checks stand in SetUp because a fatal gtest assertion returns from its function, which a
    // constructor does not allow. If one fails here, the test body is skipped.
    void SetUp() override
    {
        ASSERT_TRUE(world.Loaded()) << world.Error();
        // Takes the first unit of the player that is on the map; the condition on vehicle ends the
        // search.
        for (int32_t i = 0; i < Units.Count() && vehicle == nullptr; ++i) {
            if (Units[i]->Owner == PlayerPtr && !Units[i]->InLimbo) {
                vehicle = Units[i];
            }
        }
        ASSERT_NE(vehicle, nullptr);
        // The lowest detail, as the cursor frames are kept.
        Detail = Options.DetailLevel;
        // Set before the first Render, so the frames whose CRCs are compared are all drawn at this
        // level.
        Options.DetailLevel = 0;
        world.Render(1024, 768);
        TacticalMap->Set_Tactical_Position(vehicle->Center_Coord());
        world.Frame();
    }
    void TearDown() override
    {
        CurrentObjects.Clear();
        InputLocked = false;
        Options.DetailLevel = Detail;
    }

    // The mouse rests over the first open cell along the vehicle's row;
    // false when none is near.
    bool Open_Cell_Beside(Point2D& at)
    {
        // For a vehicle in picture column 10 the columns 12 to 16 are tried. On success the
        // pointer has been moved there and a frame has run, so CurrentMouseShape belongs to the
        // cell returned. After a failure the pixel is just the last one tried.
        int32_t col = 0;
        int32_t row = 0;
        world.Picture_Of(vehicle->Get_Cell(), col, row);
        for (int32_t step = 2; step <= 6; ++step) {
            world.Mouse_To(col + step, row);
            at = world.Cell_Pixel(col + step, row);
            Cell cell;
            Coordinate coord;
            ObjectClass* object = nullptr;
            bool fogged = false;
            bool shrouded = false;
            // Open means that the point hits the map and that neither an object, shroud nor fog is
            // there.
            if (GameMap.Map_Mouse_Input(at, cell, coord, object, fogged, shrouded) && object == nullptr &&
                !shrouded && !fogged) {
                return true;
            }
        }
        return false;
    }

    TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
    UnitClass* vehicle = nullptr;
    int32_t Detail = 0;
};

// A selected vehicle of the player over an open cell of the demo world: the
// hover asks for the move cursor. The cursor layer shows it.
TEST_F(MapMouseDemo, AVehicleSelectedShowsTheMoveRowOverAnOpenCell)
{
    // Selected before the pointer moves, because the hover picks its cursor for the current
    // selection.
    ASSERT_TRUE(vehicle->Select());
    Point2D at;
    ASSERT_TRUE(Open_Cell_Beside(at)) << "an open cell beside the vehicle";
    Cell cell;
    Coordinate coord;
    ObjectClass* object = nullptr;
    bool fogged = false;
    bool shrouded = false;
    ASSERT_TRUE(GameMap.Map_Mouse_Input(at, cell, coord, object, fogged, shrouded));
    // The action is asked for directly and mapped to its row, then compared with the shape the
    // hover itself left in GameMap. The two ways must agree on the move cursor.
    const ActionType action = GameMap.Get_Click_Action(cell, object, true);
    EXPECT_EQ(action, ActionType::Move);
    EXPECT_EQ(DisplayClass::Action_Mouse(action, shrouded), MOUSE_MOVE);
    EXPECT_EQ(GameMap.CurrentMouseShape, MOUSE_MOVE);
}

// The frames with the cursor the hover picked: the move row over open
// ground, and with a tank of the player's selected the attack row over the
// other player's vehicle, out of its reach. When the picture changes on
// purpose, take the values the failures print (XE_FRAME_PNG=folder shows
// the frames).
TEST_F(MapMouseDemo, TheFramesShowTheMoveAndAttackRowsAtThePointer)
{
    // These values hold for this fixture's view, screen size and detail level; changing any of
    // them changes the frames.
    constexpr uint32_t MOVE_FRAME_CRC = 0x3f00a063;
    constexpr uint32_t ATTACK_FRAME_CRC = 0x84480621;
    ASSERT_TRUE(vehicle->Select());
    Point2D at;
    ASSERT_TRUE(Open_Cell_Beside(at)) << "an open cell beside the vehicle";
    ASSERT_EQ(GameMap.CurrentMouseShape, MOUSE_MOVE);
    // The cell's pixel is relative to the view, while the cursor is placed on the screen, hence
    // the added corner.
    world.Show_Cursor_At(at.X + TacticalRect.X, at.Y + TacticalRect.Y);
    const uint32_t move = world.Render();
    EXPECT_EQ(move, MOVE_FRAME_CRC) << "the move frame is now 0x" << std::hex << move;
    // The first vehicle leaves the selection, so the attack cursor below is picked for the new
    // tank alone.
    CurrentObjects.Clear();

    UnitClass* enemy = nullptr;
    for (int32_t i = 0; i < Units.Count() && enemy == nullptr; ++i) {
        if (Units[i]->Owner != PlayerPtr && !Units[i]->InLimbo) {
            enemy = Units[i];
        }
    }
    ASSERT_NE(enemy, nullptr) << "the other player's vehicle";
    int32_t col = 0;
    int32_t row = 0;
    world.Picture_Of(vehicle->Get_Cell(), col, row);
    std::unique_ptr<UnitClass> tank = world.Make_Unit(world.Type<UnitTypeClass>("TANK"), PlayerPtr, col, row + 2);
    ASSERT_TRUE(tank != nullptr && tank->Select());
    // Without this the enemy's cell could be shrouded, and an attack over shroud shows the move
    // row.
    TheMap.Reveal_Map();
    TacticalMap->Set_Tactical_Position(enemy->Center_Coord());
    world.Frame();
    // The view has moved to the enemy, so its cell and pixel are worked out after that; col and
    // row are reused from the tank.
    world.Picture_Of(enemy->Get_Cell(), col, row);
    world.Mouse_To(col, row);
    ASSERT_EQ(GameMap.CurrentMouseShape, MOUSE_ATTACK);
    const Point2D over = world.Cell_Pixel(col, row);
    world.Show_Cursor_At(over.X + TacticalRect.X, over.Y + TacticalRect.Y);
    const uint32_t attack = world.Render();
    EXPECT_NE(attack, move);
    EXPECT_EQ(attack, ATTACK_FRAME_CRC) << "the attack frame is now 0x" << std::hex << attack;
    // The tank is deleted when this body ends, before TearDown runs, so the selection must let go
    // of it here.
    CurrentObjects.Clear();
}

// The view's tip: the name of the player's vehicle under the pointer,
// nothing over open ground or while the view pans, the shadow text over
// shroud.
TEST_F(MapMouseDemo, TheViewsTipNamesWhatLiesUnderThePointer)
{
    int32_t col = 0;
    int32_t row = 0;
    world.Picture_Of(vehicle->Get_Cell(), col, row);
    // The demo rules name no type: the vehicle's type takes a name here.
    ASSERT_NE(vehicle->Type, nullptr);
    // Static, so the text is still there when the returned pointer is compared after UIText has
    // been put back.
    static const WideChar vehicle_name[] = u"Field tank";
    const WideChar* const kept = vehicle->Type->UIText;
    vehicle->Type->UIText = vehicle_name;
    world.Mouse_To(col, row);
    const WideChar* const name = GameMap.Help_Text(500);
    // The pointer has not moved: the flag alone must make the tip go away.
    vehicle->IsActive = false;
    EXPECT_EQ(GameMap.Help_Text(500), nullptr) << "an object that is not active";
    vehicle->IsActive = true;
    vehicle->Type->UIText = kept;
    // Checked after the type's own name is restored, so that a failure, which leaves the test at
    // once, cannot leave the borrowed name behind.
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(WideString(name) == WideString(vehicle_name));
    // 500 is the lowest argument that gives a tip: the same vehicle under the pointer gives none
    // at 499.
    EXPECT_EQ(GameMap.Help_Text(499), nullptr);
    InputLocked = true;
    EXPECT_EQ(GameMap.Help_Text(500), nullptr) << "the view pans";
    InputLocked = false;

    // Along the vehicle's row: open ground first, shroud further out.
    bool open = false;
    bool shroud = false;
    const WideString shadow(StringTable_Fetch("TXT_SHADOW", __FILE__, __LINE__));
    // Goes outwards from two columns beside the vehicle and stops at the first shrouded cell, or
    // after step 39.
    for (int32_t step = 2; step < 40 && !shroud; ++step) {
        const Point2D at = world.Cell_Pixel(col + step, row);
        world.Mouse_Message(WM_MOUSEMOVE, at.X, at.Y);
        Cell cell;
        Coordinate coord;
        ObjectClass* object = nullptr;
        bool fogged = false;
        bool shrouded = false;
        // Points off the map and fogged cells are passed over, since the test makes no claim about
        // their tips.
        if (!GameMap.Map_Mouse_Input(at, cell, coord, object, fogged, shrouded) || fogged) {
            continue;
        }
        const WideChar* const tip = GameMap.Help_Text(500);
        if (shrouded) {
            ASSERT_NE(tip, nullptr);
            EXPECT_TRUE(WideString(tip) == shadow);
            // One shrouded cell with the right text is enough and ends the loop. Open ground is
            // likewise checked once, at the first cell without an object.
            shroud = true;
        } else if (object == nullptr && !open) {
            EXPECT_EQ(tip, nullptr) << "open ground at " << step;
            open = true;
        }
    }
    // The two flags make sure that the loop met both kinds of cell; without them a row with
    // neither would pass unchecked.
    EXPECT_TRUE(open) << "open ground beside the vehicle";
    EXPECT_TRUE(shroud) << "shroud along the vehicle's row";
}

TEST(MapMouseRows, StepsStillMissingWithTheirOwners)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Map_Mouse_Missing_Rows()) {
        missing.push_back(row.Row);
        EXPECT_STREQ(row.Owner, "Running/input/drawing plans, player list, beacons");
    }
    // The names are compared as a whole list, order included, so adding, removing or moving a row
    // in Map_Mouse_Missing_Rows needs the same change here.
    EXPECT_EQ(missing, (std::vector<std::string>{"Planning_Left_Press", "Planning_Left_Release",
                                                 "Planning_Right_Press", "Planning_Right_Release",
                                                 "Planning_Mouse_Track", "Planning_Check_Selection",
                                                 "Planning_Check_Planner_Limit", "Beacon_At", "Select_Beacon",
                                                 "Place_Beacon"}));
}

}  // namespace
