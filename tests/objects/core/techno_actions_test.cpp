// What a selected combat object would do where the player points, with the
// force-move, force-fire and selection keys pressed through the window
// layer's input; deploy readiness; the nearby free cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/map_constants.h"
#include "game/key_roles.h"
#include "game/keyboard.h"
#include "game/selection.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/move_type.h"
#include "objects/core/techno.h"
#include "objects/core/techno_action_rows.h"
#include "platform/win32/win32.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "scenario/waypoint_path.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// HID usages of the keys behind the roles.
constexpr uint16_t LEFT_CTRL = 0xE0;
constexpr uint16_t LEFT_SHIFT = 0xE1;
constexpr uint16_t LEFT_ALT = 0xE2;
constexpr uint16_t RIGHT_CTRL = 0xE4;

LRESULT Plain_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// A vehicle whose move verdict refuses water cells, until the vehicles'
// own verdict is there; the check without the locomotor lets a burrower
// pass.
class WaterShyTank : public TestFoot {
public:
    using TestFoot::TestFoot;
    int32_t Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t, int32_t locomotor_check) override
    {
        EXPECT_EQ(facing, -1);
        EXPECT_EQ(level, -1);
        return cell->LandType == LAND_WATER && locomotor_check != 0 ? MOVE_NO : MOVE_OK;
    }
};

class TechnoActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Reset_Window_Layer();
        Open_Window();
        Keyboard = &Keys;
        CurrentObjects.Clear();
        Azure->Allies |= 1u << Neutral->ID;
        Neutral->Allies |= 1u << Azure->ID;
        // The cursor asks the default slot, the second: the tank carries its
        // cannon there too.
        WeaponStruct* slot = Tank->Weapon_Record(1);
        ASSERT_NE(slot, nullptr);
        slot->Weapon = Tank->Weapon_Record(0)->Weapon;
        ASSERT_TRUE(Azure->Is_Ally(Neutral));
        ASSERT_FALSE(Azure->Is_Ally(Crimson));
        ASSERT_EQ(PlayerPtr, Azure);
    }
    void TearDown() override
    {
        CurrentObjects.Clear();
        Keyboard = nullptr;
        TechnoActionRows = TechnoActionStepRows();
        Reset_Window_Layer();
    }

    static void Open_Window()
    {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = Plain_Proc;
        window_class.lpszClassName = "ActionsTest";
        RegisterClassA(&window_class);
        HWND window = CreateWindowExA(0, "ActionsTest", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr,
                                      nullptr);
        ShowWindow(window, SW_SHOW);
        SetFocus(window);
    }

    // Exactly these keys down from now.
    static void Hold(std::initializer_list<uint16_t> usages)
    {
        Reset_Window_Layer();
        Open_Window();
        for (uint16_t usage : usages) Inject_Input(Key_Record(usage, true));
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    void Select_Only(TechnoClass& techno)
    {
        CurrentObjects.Clear();
        CurrentObjects.Add(&techno);
        techno.IsSelected = true;
    }

    TestWorld World{"tiny"};
    KeyboardClass Keys;
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    HouseClass* Neutral = World.House("Neutral");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Mcv = World.Type<UnitTypeClass>("MCV");
    UnitTypeClass* Apc = World.Type<UnitTypeClass>("APC");
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
};

TEST_F(TechnoActionsTest, KeyRolesReadThroughTheWindowLayer)
{
    Hold({});
    EXPECT_FALSE(Key_Role_Held(KeyForceFire));
    Hold({RIGHT_CTRL});
    EXPECT_TRUE(Key_Role_Held(KeyForceFire));
    EXPECT_FALSE(Key_Role_Held(KeySelection));
    Hold({LEFT_SHIFT, LEFT_ALT});
    EXPECT_TRUE(Key_Role_Held(KeySelection));
    EXPECT_TRUE(Key_Role_Held(KeyForceMove));
    Keyboard = nullptr;
    EXPECT_FALSE(Key_Role_Held(KeyForceMove));
}

// Force fire with selection is the attack-move chord, when every selected
// object can attack-move.
TEST_F(TechnoActionsTest, AttackMoveChord)
{
    auto tank = World.Make(Tank, Azure, 4, 5);
    auto mcv = World.Make(Mcv, Azure, 4, 7);
    struct Case {
        const char* What;
        std::initializer_list<uint16_t> Held;
        std::vector<TechnoClass*> Selected;
        bool Active;
    };
    const Case cases[] = {
        {"chord, tank", {LEFT_CTRL, LEFT_SHIFT}, {tank.get()}, true},
        {"chord, tank and unarmed", {LEFT_CTRL, LEFT_SHIFT}, {tank.get(), mcv.get()}, false},
        {"chord, nothing selected", {LEFT_CTRL, LEFT_SHIFT}, {}, false},
        {"force fire only", {LEFT_CTRL}, {tank.get()}, false},
        {"selection only", {LEFT_SHIFT}, {tank.get()}, false},
    };
    for (const Case& c : cases) {
        Hold(c.Held);
        CurrentObjects.Clear();
        for (TechnoClass* techno : c.Selected) CurrentObjects.Add(techno);
        EXPECT_EQ(Is_Attack_Move_Active(), c.Active) << c.What;
    }
}

// Each key combination against the player's own, an allied and an enemy
// vehicle, from an armed and an unarmed vehicle of the player.
TEST_F(TechnoActionsTest, ObjectActionsByKeysOwnerAndArmament)
{
    auto armed = World.Make(Tank, Azure, 4, 5);
    auto unarmed = World.Make(Mcv, Azure, 4, 7);
    auto own = World.Make(Tank, Azure, 6, 5);
    auto allied = World.Make(Tank, Neutral, 7, 5);
    auto enemy = World.Make(Tank, Crimson, 8, 5);
    ASSERT_TRUE(armed->Has_Weapon());
    ASSERT_FALSE(unarmed->Has_Weapon());

    using A = ActionType;
    struct Case {
        const char* Keys;
        std::initializer_list<uint16_t> Held;
        // Own, allied, enemy target; armed then unarmed.
        A Armed[3];
        A Unarmed[3];
    };
    const Case cases[] = {
        {"none", {}, {A::Select, A::None, A::Attack}, {A::Select, A::Select, A::Select}},
        {"force move", {LEFT_ALT}, {A::Move, A::Move, A::Move}, {A::Move, A::Move, A::Move}},
        {"force fire", {LEFT_CTRL}, {A::Attack, A::Attack, A::Attack}, {A::Select, A::Select, A::Select}},
        {"selection", {LEFT_SHIFT}, {A::ToggleSelect, A::ToggleSelect, A::ToggleSelect},
         {A::ToggleSelect, A::ToggleSelect, A::ToggleSelect}},
        {"force fire and move", {LEFT_CTRL, LEFT_ALT}, {A::GuardArea, A::GuardArea, A::Move},
         {A::GuardArea, A::GuardArea, A::Move}},
        // Selection cancels force fire: as with no key.
        {"force fire and selection", {LEFT_CTRL, LEFT_SHIFT}, {A::Select, A::None, A::Attack},
         {A::Select, A::Select, A::Select}},
    };
    TechnoClass* targets[] = {own.get(), allied.get(), enemy.get()};
    const char* names[] = {"own", "allied", "enemy"};
    for (const Case& c : cases) {
        Hold(c.Held);
        for (int32_t t = 0; t < 3; ++t) {
            EXPECT_EQ(armed->What_Action_Object(targets[t], false), c.Armed[t]) << c.Keys << ", armed, " << names[t];
            EXPECT_EQ(unarmed->What_Action_Object(targets[t], false), c.Unarmed[t])
                << c.Keys << ", unarmed, " << names[t];
        }
    }
    // Ignored keys: as with none.
    Hold({LEFT_ALT});
    EXPECT_EQ(armed->What_Action_Object(enemy.get(), true), A::Attack);

    // A computer's vehicle neither moves nor toggles for the player's keys;
    // it may only select an allied-unselected object.
    auto computer = World.Make(Tank, Crimson, 10, 5);
    Hold({LEFT_SHIFT});
    EXPECT_EQ(computer->What_Action_Object(enemy.get(), false), A::Select);
    Hold({LEFT_ALT});
    EXPECT_EQ(computer->What_Action_Object(enemy.get(), false), A::Select);
    EXPECT_EQ(armed->What_Action_Object(nullptr, false), A::None);
}

TEST_F(TechnoActionsTest, ObjectActionEdgeCases)
{
    auto tank = World.Make(Tank, Azure, 4, 5);
    auto other = World.Make(Tank, Azure, 5, 7);
    auto enemy = World.Make(Tank, Crimson, 8, 5);
    auto power = World.Make(Power, Azure, 2, 10);
    Hold({});

    // Itself: Self alone, nothing with two selected.
    Select_Only(*tank);
    EXPECT_EQ(tank->What_Action_Object(tank.get(), false), ActionType::Self);
    CurrentObjects.Add(other.get());
    other->IsSelected = true;
    EXPECT_EQ(tank->What_Action_Object(tank.get(), false), ActionType::None);

    // The selection key over an enemy toggles, not attacks.
    Hold({LEFT_SHIFT});
    EXPECT_EQ(tank->What_Action_Object(enemy.get(), false), ActionType::ToggleSelect);
    // Not while the techno may not be selected by the player.
    tank->NoPlayerSelection = true;
    EXPECT_EQ(tank->What_Action_Object(enemy.get(), false), ActionType::Attack);
    tank->NoPlayerSelection = false;

    // Force fire on the player's own building.
    Hold({LEFT_CTRL});
    EXPECT_EQ(tank->What_Action_Object(power.get(), false), ActionType::Attack);

    // A bomb the player may set off, on itself alone.
    Hold({});
    Select_Only(*tank);
    TechnoActionRows.Has_Detonatable_Bomb = [](const TechnoClass&) { return true; };
    EXPECT_EQ(tank->What_Action_Object(tank.get(), false), ActionType::Detonate);
    EXPECT_EQ(tank->What_Action_Object(enemy.get(), false), ActionType::Attack);

    // A computer's transport allied to the player answers Self only with
    // cargo aboard.
    TechnoActionRows = TechnoActionStepRows();
    auto transport = World.Make(Apc, Neutral, 10, 10);
    Select_Only(*transport);
    EXPECT_NE(transport->What_Action_Object(transport.get(), false), ActionType::Self);
    transport->Cargo.Count = 1;
    EXPECT_EQ(transport->What_Action_Object(transport.get(), false), ActionType::Self);
    transport->Cargo.Count = 0;
}

// The combat object's own answers, before a foot object's shroud rule.
TEST_F(TechnoActionsTest, CellActions)
{
    WaterShyTank tank(Tank, Azure);
    tank.Init();
    ASSERT_TRUE(World.Place(tank, 4, 5));
    WaterShyTank mcv(Mcv, Azure);
    mcv.Init();
    ASSERT_TRUE(World.Place(mcv, 4, 8));
    WaterShyTank computer(Tank, Crimson);
    computer.Init();
    ASSERT_TRUE(World.Place(computer, 4, 11));
    const Cell clear = World.At(3, 16);
    const Cell water = World.At(20, 5);

    using A = ActionType;
    struct Case {
        const char* What;
        TechnoClass* Techno;
        std::initializer_list<uint16_t> Held;
        Cell Where;
        bool Hidden;
        A Expected;
    };
    const Case cases[] = {
        {"clear", &tank, {}, clear, false, A::Move},
        {"water", &tank, {}, water, false, A::NoMove},
        // Under shroud a cell is offered even when it cannot be entered.
        {"shrouded water", &tank, {}, water, true, A::Move},
        {"force fire", &tank, {LEFT_CTRL}, clear, false, A::Attack},
        {"unarmed force fire", &mcv, {LEFT_CTRL}, clear, false, A::Move},
        {"force fire and move", &tank, {LEFT_CTRL, LEFT_ALT}, clear, false, A::GuardArea},
        // Without a weapon there is no guard order: a plain move.
        {"unarmed force fire and move", &mcv, {LEFT_CTRL, LEFT_ALT}, clear, false, A::Move},
        // Force fire and selection cancel each other.
        {"force fire and selection on water", &tank, {LEFT_CTRL, LEFT_SHIFT}, water, false, A::NoMove},
        {"selection on water", &tank, {LEFT_SHIFT}, water, false, A::Move},
        {"computer's", &computer, {}, clear, false, A::None},
    };
    for (const Case& c : cases) {
        Hold(c.Held);
        EXPECT_EQ(c.Techno->TechnoClass::What_Action_Cell(c.Where, c.Hidden, false), c.Expected) << c.What;
    }

    // A burrower asks again without the locomotor.
    Hold({});
    const MovementZoneType zone = Tank->MovementZone;
    Tank->MovementZone = MZONE_SUBTERRANEAN;
    EXPECT_EQ(tank.TechnoClass::What_Action_Cell(water, false, false), A::Move);
    Tank->MovementZone = zone;

    // Patrol: PatrolWaypoint over a waypoint of the player's, and always in
    // patrol mode.
    Hold({LEFT_CTRL, LEFT_ALT});
    const Cell marked = World.At(6, 16);
    auto path = std::make_unique<WaypointPathClass>(0);
    path->Add_Waypoint(Coordinate(marked.X * 256 + 128, marked.Y * 256 + 128, 0));
    Azure->WaypointPaths[0] = path.get();
    EXPECT_EQ(tank.TechnoClass::What_Action_Cell(marked, false, false), A::PatrolWaypoint);
    EXPECT_EQ(tank.TechnoClass::What_Action_Cell(clear, false, false), A::GuardArea);
    Azure->WaypointPaths[0] = nullptr;
    tank.WaypointPatrolMode = true;
    EXPECT_EQ(tank.TechnoClass::What_Action_Cell(clear, false, false), A::PatrolWaypoint);
    tank.WaypointPatrolMode = false;

    // Paralysed by EMP: no move, no fire.
    Hold({});
    tank.EMPLockRemaining = 10;
    EXPECT_EQ(tank.TechnoClass::What_Action_Cell(clear, false, false), A::None);
    tank.EMPLockRemaining = 0;
}

// A wall is shot at only when it is not an ally's and the warhead breaks
// walls (or wood, for a wall of armor 6); otherwise the cell is a move.
TEST_F(TechnoActionsTest, WallCellsByOwnerAndWarhead)
{
    WaterShyTank tank(Tank, Azure);
    tank.Init();
    ASSERT_TRUE(World.Place(tank, 9, 20));
    CellClass& cell = World.Cell(9, 23);
    ASSERT_GE(cell.OverlayTypeIndex, 0);
    OverlayTypeClass* wall = OverlayTypeRegistry[cell.OverlayTypeIndex];
    ASSERT_TRUE(wall->Wall && wall->LegalTarget);
    WarheadTypeClass* warhead = Tank->Weapon_Record(1)->Weapon->Warhead;
    const ArmorType armor = wall->Armor;
    struct Case {
        int32_t Owner;
        bool Wall;
        bool Wood;
        ArmorType Armor;
        ActionType Expected;
    };
    const Case cases[] = {
        {-1, false, false, armor, ActionType::Move},
        {-1, true, false, armor, ActionType::Attack},
        {Crimson->ID, true, false, armor, ActionType::Attack},
        {Neutral->ID, true, false, armor, ActionType::Move},
        {Azure->ID, true, false, armor, ActionType::Move},
        {Crimson->ID, false, true, ArmorType(6), ActionType::Attack},
        {Crimson->ID, false, true, armor, ActionType::Move},
    };
    Hold({});
    for (const Case& c : cases) {
        cell.OverlayOwnerIndex = c.Owner;
        warhead->Wall = c.Wall;
        warhead->Wood = c.Wood;
        wall->Armor = c.Armor;
        EXPECT_EQ(tank.TechnoClass::What_Action_Cell(cell.MapCoords, false, false), c.Expected)
            << c.Owner << ", " << c.Wall << ", " << c.Wood << ", " << int(c.Armor);
    }
    warhead->Wall = false;
    warhead->Wood = false;
    wall->Armor = armor;
}

TEST_F(TechnoActionsTest, ReadyToDeploy)
{
    auto tank = World.Make(Tank, Azure, 4, 5);
    auto rifle = World.Make(Rifle, Azure, 6, 5);
    struct Case {
        int32_t State;  // -2: no deploy rows yet
        bool Test;
        int32_t Emp;
        bool Ready;
    };
    const Case cases[] = {
        {-2, false, 0, true}, {-2, false, 5, false}, {-1, true, 0, true},
        {0, false, 0, true},  {0, true, 0, false},   {3, true, 0, false},
    };
    static int32_t state = 0;
    static bool test = false;
    for (const Case& c : cases) {
        state = c.State;
        test = c.Test;
        TechnoActionRows = TechnoActionStepRows();
        if (c.State != -2) {
            TechnoActionRows.Unit_Deploy_State = [](const TechnoClass&) { return state; };
            TechnoActionRows.Unit_Deploy_Test = [](const TechnoClass&) { return test; };
        }
        tank->EMPLockRemaining = c.Emp;
        EXPECT_EQ(tank->Is_Ready_To_Deploy(), c.Ready) << c.State << ", " << c.Test << ", " << c.Emp;
        rifle->EMPLockRemaining = c.Emp;
        EXPECT_TRUE(rifle->Is_Ready_To_Deploy());
    }
}

TEST_F(TechnoActionsTest, DeployHere)
{
    auto tank = World.Make(Tank, Azure, 4, 5);
    auto apc = World.Make(Apc, Azure, 8, 16);
    auto rifle = World.Make(Rifle, Azure, 6, 5);
    auto power = World.Make(Power, Azure, 2, 10);

    // A plain tank has nothing to deploy; a simple deployer does.
    EXPECT_FALSE(tank->Can_Deploy_Here());
    Tank->IsSimpleDeployer = true;
    EXPECT_TRUE(tank->Can_Deploy_Here());
    tank->EMPLockRemaining = 1;
    EXPECT_FALSE(tank->Can_Deploy_Here());
    tank->EMPLockRemaining = 0;
    TechnoActionRows.Unit_Deploy_State = [](const TechnoClass&) { return 0; };
    EXPECT_FALSE(tank->Can_Deploy_Here());
    TechnoActionRows = TechnoActionStepRows();
    Tank->IsSimpleDeployer = false;

    EXPECT_EQ(rifle->Can_Deploy_Here(), Rifle->Deployer);
    Rifle->Deployer = !Rifle->Deployer;
    EXPECT_EQ(rifle->Can_Deploy_Here(), Rifle->Deployer);
    Rifle->Deployer = !Rifle->Deployer;
    EXPECT_FALSE(power->Can_Deploy_Here());

    // A transport unloads on open ground only: not next to a bridge deck
    // along the four straight sides, not on a bridge, not on water for a
    // human's unit.
    EXPECT_TRUE(apc->Can_Deploy_Here());
    CellClass& cell = World.Cell(8, 16);
    const Cell here = apc->Get_Cell();
    for (int32_t direction = 0; direction < 8; ++direction) {
        Cell next = here;
        next += AdjacentCellOffsets[direction];
        CellClass* neighbour = TheMap[next];
        ASSERT_NE(neighbour, nullptr);
        neighbour->Flags2 |= CELL2_BRIDGE_DECK;
        EXPECT_EQ(apc->Can_Deploy_Here(), direction % 2 == 1) << direction;
        neighbour->Flags2 &= ~CELL2_BRIDGE_DECK;
    }
    apc->OnBridge = true;
    EXPECT_FALSE(apc->Can_Deploy_Here());
    apc->OnBridge = false;
    const LandType land = cell.LandType;
    cell.LandType = LAND_WATER;
    EXPECT_FALSE(apc->Can_Deploy_Here());
    cell.LandType = land;
    EXPECT_TRUE(apc->Can_Deploy_Here());
}

TEST_F(TechnoActionsTest, NearbyLocationAroundItselfOrAnother)
{
    auto tank = World.Make(Tank, Azure, 4, 5);
    auto far = World.Make(Tank, Azure, 4, 16);
    Cell out(1, 1);
    const Cell near_self = tank->Nearby_Location(out, nullptr);
    EXPECT_EQ(&tank->Nearby_Location(out, nullptr), &out);
    ASSERT_NE(near_self, Cell());
    EXPECT_LE(std::abs(near_self.X - tank->Get_Cell().X), 1);
    EXPECT_LE(std::abs(near_self.Y - tank->Get_Cell().Y), 1);
    const Cell near_far = tank->Nearby_Location(out, far.get());
    ASSERT_NE(near_far, Cell());
    EXPECT_LE(std::abs(near_far.X - far->Get_Cell().X), 1);
    EXPECT_LE(std::abs(near_far.Y - far->Get_Cell().Y), 1);
}

TEST(TechnoActionRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Techno_Action_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Aircraft_Is_Carrier: Aircraft I and the fly locomotor",
                       }));
}

}  // namespace
