// A building's radio replies and the docking they carry (a damaged tank
// through a repair depot, end to end), the primary-factory choice and the
// player's clicks on a building.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "display/action_type.h"
#include "game/event.h"
#include "game/queue.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/target.h"
#include "objects/units/building.h"
#include "objects/units/building_frames.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// The lines handed to HouseRows.Speak_Name, in the order they were spoken. It sits at namespace
// scope because the hook set in SetUp is a lambda without captures and can reach nothing inside
// the fixture. Tests that compare it clear it first, since it only grows.
std::vector<std::string> Spoken;

// GoogleTest builds a new fixture for each test, so the world and the units start afresh, while
// HouseRows, OutList and PlayerPtr are globals that outlive it. TearDown therefore has to put
// those back, and a test that changes Rules or a type restores the old value itself.
class BuildingDockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so
        // TearDown must cope with a world that did not load and with an empty Units.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Azure && Crimson && Depot && Factory && Barracks && Power);
        World.Set_Player(Azure);
        Spoken.clear();
        HouseRows.Speak_Name = [](const char* name, int32_t, int32_t) { Spoken.push_back(name); };
        OutList.Clear();
    }
    void TearDown() override
    {
        // A default-built table drops the speech hook along with any other changed row.
        HouseRows = HouseRowTable();
        OutList.Clear();
        // This runs before the fixture's members are destroyed, so each unit leaves the map while
        // both it and the world still exist. Units already in limbo are skipped.
        for (auto& unit : Units) {
            if (!unit->InLimbo) {
                unit->Remove_From_Map();
            }
        }
        PlayerPtr = nullptr;
    }

    // The world's own building of that type and house.
    static BuildingClass* Find(const BuildingTypeClass* type, const HouseClass* house)
    {
        // Type and owner are compared as pointers and the first match wins, or null comes back if
        // there is none. After Put has added a second building of the same type and house, the
        // result depends on the order in Buildings, so a test should look up the original first.
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            if (Buildings[i]->Type == type && Buildings[i]->Owner == house) {
                return Buildings[i];
            }
        }
        return nullptr;
    }
    UnitClass* Vehicle(HouseClass* house, int32_t col, int32_t row)
    {
        // Units owns the vehicle and callers get a plain pointer. It stays valid when the vector
        // grows, because only the unique_ptr moves and not the unit.
        Units.push_back(World.Make_Unit(Tank, house, col, row));
        return Units.back().get();
    }
    // Another building standing finished, its top-left cell at (col, row).
    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        return Put_Building(World, type, house, col, row, false);
    }

    // Members are initialised in the order they are declared, and the type and house pointers
    // below are looked up in World, so World has to stay first.
    TestWorld World{"battle"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    BuildingTypeClass* Depot = World.Type<BuildingTypeClass>("DEPOT");
    BuildingTypeClass* Factory = World.Type<BuildingTypeClass>("FACTORY");
    BuildingTypeClass* Barracks = World.Type<BuildingTypeClass>("BARRACKS");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Refinery = World.Type<BuildingTypeClass>("REFINERY");
    BuildingTypeClass* Silo = World.Type<BuildingTypeClass>("SILO");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    // Declared after World, so the units are destroyed before it.
    std::vector<std::unique_ptr<UnitClass>> Units;
};

// ---- Primary factory ----

TEST_F(BuildingDockTest, OnePrimaryPerFactoryKindAndNavalValue)
{
    BuildingClass* barracks = Find(Barracks, Azure);
    BuildingClass* second = Put(Barracks, Azure, 12, 4);
    BuildingClass* theirs = Find(Barracks, Crimson);
    BuildingClass* factory = Find(Factory, Azure);
    // A naval yard: vehicles too, but on water.
    Silo->Factory = RTTI_UNITTYPE;
    // The kind and the naval flag are set on the type before the yard is placed, and both are put
    // back at the end of the test. With them the yard makes the same kind as the weapons factory
    // and differs from it by the naval flag alone.
    Silo->Naval = true;
    BuildingClass* yard = Put(Silo, Azure, 12, 8);
    // The other house's barracks starts as primary and appears in every expected list below:
    // toggles by Azure must not clear it.
    theirs->IsPrimaryFactory = true;

    const struct {
        BuildingClass* Toggled;
        bool Result;
        // The full set of primaries expected after the step, not just the change. The steps build
        // on each other: toggling the second barracks takes the flag from the first, while
        // toggling the yard leaves the weapons factory's flag alone.
        std::vector<BuildingClass*> Primary;
        bool Speaks;
    } steps[] = {
        {barracks, true, {barracks, theirs}, true},
        {second, true, {second, theirs}, true},
        {factory, true, {second, theirs, factory}, true},
        {yard, true, {second, theirs, factory, yard}, true},
        {factory, false, {second, theirs, yard}, false},
        {Find(Power, Azure), false, {second, theirs, yard}, false},
    };
    // The order of the rows matters. The factory's second toggle returns false because its
    // third-row toggle had already made it primary, and the power plant, toggled last, returns
    // false and changes no flag.
    for (const auto& step : steps) {
        Spoken.clear();
        EXPECT_EQ(step.Toggled->Toggle_Primary(), step.Result) << step.Toggled->Type->IniName;
        for (BuildingClass* building : {barracks, second, theirs, factory, yard}) {
            const bool primary = std::find(step.Primary.begin(), step.Primary.end(), building) != step.Primary.end();
            EXPECT_EQ(building->IsPrimaryFactory, primary) << step.Toggled->Type->IniName;
        }
        // Only a toggle that turns the flag on is announced; turning it off is silent.
        EXPECT_EQ(Spoken, step.Speaks ? std::vector<std::string>{"EVA_PrimaryBuildingSelected"}
                                      : std::vector<std::string>{});
    }
    Silo->Factory = RTTI_NONE;
    Silo->Naval = false;
}

// ---- Radio replies ----

TEST_F(BuildingDockTest, RepliesByStateAndService)
{
    BuildingClass* depot = Find(Depot, Azure);
    BuildingClass* factory = Find(Factory, Azure);
    BuildingClass* refinery = Find(Refinery, Azure);
    UnitClass* tank = Vehicle(Azure, 14, 20);
    UnitClass* other = Vehicle(Azure, 14, 22);
    UnitClass* enemy = Vehicle(Crimson, 14, 24);
    const int32_t whole = Tank->Strength;
    const struct {
        const char* Name;
        BuildingClass* To;
        UnitClass* From;
        int32_t Message;
        // Prepares one case after the common reset; null means the reset state is the one under
        // test. These lambdas return void because ASSERT_EQ needs that, and a failed assertion
        // leaves only the lambda, so the message is still sent afterwards.
        void (*Set)(BuildingClass& building, UnitClass& sender, UnitClass& other);
        int32_t Reply;
    } cases[] = {
        {"room, a stranger", depot, enemy, RADIO_ROOM_QUERY, nullptr, RADIO_STATIC},
        {"room, under construction", depot, tank, RADIO_ROOM_QUERY,
         [](BuildingClass& b, UnitClass&, UnitClass&) { b.Set_Mission(MISSION_CONSTRUCTION); }, RADIO_NEGATIVE},
        {"room, a free slot", depot, tank, RADIO_ROOM_QUERY, nullptr, RADIO_ROGER},
        {"room, the slot taken", depot, tank, RADIO_ROOM_QUERY,
         [](BuildingClass& b, UnitClass&, UnitClass& o) { ASSERT_EQ(o.Transmit_To(RADIO_HELLO, &b), RADIO_ROGER); },
         RADIO_NEGATIVE},
        {"boarding, unpowered", depot, tank, RADIO_BOARDING_REQUEST,
         [](BuildingClass& b, UnitClass&, UnitClass&) { b.IsPowered = false; }, RADIO_NEGATIVE},
        {"boarding, nothing to mend", depot, tank, RADIO_BOARDING_REQUEST, nullptr, RADIO_STATIC},
        {"boarding, damaged", depot, tank, RADIO_BOARDING_REQUEST,
         [](BuildingClass&, UnitClass& s, UnitClass&) { s.Strength /= 2; }, RADIO_ROGER},
        {"boarding, far from the refinery's dock", refinery, tank, RADIO_BOARDING_REQUEST, nullptr,
         RADIO_NEED_TO_MOVE},
        {"notice at a weapons factory", factory, tank, RADIO_REDRAW, nullptr, RADIO_ROGER},
        {"leaving, docked", depot, tank, RADIO_BUILDING_NOTICE,
         [](BuildingClass& b, UnitClass& s, UnitClass&) { ASSERT_EQ(s.Transmit_To(RADIO_HELLO, &b), RADIO_ROGER); },
         RADIO_ROGER},
        {"leaving, not docked there", depot, tank, RADIO_BUILDING_NOTICE, nullptr, RADIO_STATIC},
        {"arrived while selling", depot, tank, RADIO_ARRIVED,
         [](BuildingClass& b, UnitClass&, UnitClass&) { b.Set_Mission(MISSION_SELLING); }, RADIO_NEGATIVE},
    };
    for (const auto& c : cases) {
        // Rows share their buildings and units, so what the previous row set is undone first.
        // Otherwise the depot left in MISSION_CONSTRUCTION by the second row, or the slot taken by
        // the other tank in the fourth, would carry over into the following replies.
        c.To->Set_Mission(MISSION_GUARD);
        c.To->IsPowered = true;
        c.From->Strength = whole;
        for (UnitClass* unit : {tank, other, enemy}) {
            if (c.To->Is_Contact(unit)) {
                unit->Transmit_To(RADIO_GOODBYE, c.To);
            }
        }
        if (c.Set != nullptr) {
            c.Set(*c.To, *c.From, *other);
        }
        int32_t parameter = 0;
        EXPECT_EQ(c.To->Receive_Message(c.From, c.Message, parameter), c.Reply) << c.Name;
        // Holds for both leaving rows: the docked tank is let go by the notice, and the other was
        // never in contact.
        if (c.Message == RADIO_BUILDING_NOTICE) {
            EXPECT_FALSE(c.To->Is_Contact(c.From)) << c.Name;
        }
        if (c.Reply == RADIO_NEED_TO_MOVE) {
            // The refinery at (1, 19) docks its harvester at (3, 20).
            ::Cell dock;
            // The reply carries the place to go in the parameter, which is passed by reference and
            // holds a packed cell. Here the dock lies two columns and one row from the refinery's
            // top-left cell: (1 + 2, 19 + 1) = (3, 20).
            ASSERT_TRUE(TargetClass::Unpack_Cell(uint32_t(parameter), dock));
            EXPECT_EQ(dock, World.At(3, 20)) << c.Name;
        }
    }
    // The last row leaves the depot selling.
    depot->Set_Mission(MISSION_GUARD);
    depot->IsPowered = true;
}

TEST_F(BuildingDockTest, ArrivalAtTheDepotStartsItsServiceAndPutsTheUnitToSleep)
{
    BuildingClass* depot = Find(Depot, Azure);
    UnitClass* tank = Vehicle(Azure, 14, 20);
    int32_t parameter = 0;
    ASSERT_EQ(tank->Transmit_To(RADIO_HELLO, depot), RADIO_ROGER);
    // The message is handed straight to the depot while the tank still stands at (14, 20), so what
    // is checked is the depot's reaction to the message, not the drive there.
    EXPECT_EQ(depot->Receive_Message(tank, RADIO_ARRIVED, parameter), RADIO_ROGER);
    EXPECT_EQ(depot->Get_Mission(), MISSION_REPAIR);
    EXPECT_TRUE(depot->IsBusy);
    // Sleep is only queued at this point; it is read from MissionQueue, not from the current
    // mission.
    EXPECT_EQ(tank->MissionQueue, MISSION_SLEEP);

    // Asked to let go from afar, the depot keeps its unit.
    EXPECT_EQ(depot->Receive_Message(tank, RADIO_UNDOCK, parameter), RADIO_ROGER);
    EXPECT_TRUE(depot->Is_Contact(tank));
}

TEST_F(BuildingDockTest, AVehicleStandsByAndTurnsWhenItsBuildingSaysSo)
{
    BuildingClass* depot = Find(Depot, Azure);
    UnitClass* tank = Vehicle(Azure, 14, 20);
    tank->Assign_Mission(MISSION_MOVE, true);
    // The tank is given somewhere to go first, so that the null destination below shows the order
    // to stand by cancelled it.
    tank->Assign_Destination(&World.Cell(18, 20), true);
    int32_t parameter = 0;
    EXPECT_EQ(tank->Receive_Message(depot, RADIO_STAND_BY, parameter), RADIO_ROGER);
    EXPECT_EQ(tank->Destination, nullptr);
    EXPECT_EQ(tank->MissionQueue, MISSION_SLEEP);
    EXPECT_TRUE(tank->Is_Contact(depot)) << "it calls the building in";
    EXPECT_TRUE(depot->Is_Contact(tank));

    tank->BodyFacing.Set_Immediate(DirStruct(0));
    EXPECT_EQ(tank->Receive_Message(depot, RADIO_DOCK_NOTICE, parameter), RADIO_ROGER);
    // The desired facing is read, not the present one, so the turn need not have been carried out
    // yet. A full circle is 65536 raw units, and 65536 / 4 = 16384.
    EXPECT_EQ(tank->BodyFacing.Desired().Get_Raw(), 16384) << "a quarter turn";
}

// A computer tank low on strength drives itself to its depot, docks, pays
// for its repair step by step and drives back where it stood.
TEST_F(BuildingDockTest, ADamagedTankIsRepairedAtTheDepotForMoneyAndLeaves)
{
    // Rules is shared beyond this test, so the old rate is kept and written back at the end.
    const double rate = Rules->URepairRate;
    Rules->URepairRate = 0.016;
    BuildingClass* depot = Find(Depot, Crimson);
    UnitClass* tank = Vehicle(Crimson, 43, 25);
    CellClass* const start = tank->Get_Cell_Ptr();
    // Short by exactly three repair steps, so that the price can be checked as three step costs.
    // With a strength of 300 and a step of 10, for example, the tank would start at 270 and be
    // whole after the third step.
    tank->Strength = Tank->Strength - 3 * Tank->Repair_Step();
    tank->Set_Mission(MISSION_GUARD);
    Crimson->Credits = 5000;
    const int32_t credits = Crimson->Available_Money();

    bool docked = false;
    // The tank begins on its start cell, so being there proves nothing until the depot has been
    // seen repairing; without that flag the loop would end before its first frame. The limit of
    // 2000 frames stops the loop if the tank never docks or never returns, and the checks below
    // then fail.
    for (int32_t frame = 0; frame < 2000 && !(docked && tank->Get_Cell_Ptr() == start); ++frame) {
        World.Logic_Step();
        docked = docked || depot->Get_Mission() == MISSION_REPAIR;
    }
    EXPECT_TRUE(docked);
    EXPECT_EQ(tank->Strength, Tank->Strength);
    EXPECT_EQ(credits - Crimson->Available_Money(), 3 * Tank->Repair_Step_Cost());
    EXPECT_FALSE(depot->In_Radio_Contact());
    EXPECT_FALSE(tank->In_Radio_Contact());
    EXPECT_EQ(tank->Get_Cell_Ptr(), start) << "back where it stood";
    EXPECT_TRUE(tank->Locomotor->Is_Powered());
    Rules->URepairRate = rate;
}

// ---- A vehicle's new destination ----

TEST_F(BuildingDockTest, NewDestinationsMeetTheirDocks)
{
    BuildingClass* factory = Find(Factory, Azure);
    BuildingClass* depot = Find(Depot, Azure);
    BuildingClass* refinery = Find(Refinery, Azure);
    UnitTypeClass* harvester_type = World.Type<UnitTypeClass>("HARV");
    ASSERT_TRUE(harvester_type && refinery);
    harvester_type->Dock.Add(Refinery);
    UnitClass* tank = Vehicle(Azure, 14, 20);
    UnitClass* other = Vehicle(Azure, 14, 22);
    // Vehicle makes only tanks, so the harvester is added to Units by hand, which lets TearDown
    // take it off the map as well.
    Units.push_back(World.Make_Unit(harvester_type, Azure, 14, 24));
    UnitClass* harvester = Units.back().get();
    CellClass* far = &World.Cell(16, 20);

    // A new vehicle leaves its weapons factory by the door first.
    const ::Cell location = factory->Get_Cell();
    // Five columns right and one row down from the factory's own cell: a factory at (10, 10) would
    // have its door at (15, 11).
    CellClass* door = TheMap[::Cell(location.X + 5, location.Y + 1)];
    // Radio contact with the factory is what makes the tank count as still inside. While it lasts,
    // a far destination waits in DestinationQueue and only the door cell is taken at once.
    ASSERT_EQ(tank->Transmit_To(RADIO_HELLO, factory), RADIO_ROGER);
    tank->Assign_Destination(far, true);
    EXPECT_EQ(tank->Destination, nullptr);
    ASSERT_EQ(tank->DestinationQueue.Count(), 1);
    EXPECT_EQ(tank->DestinationQueue[0], far);
    tank->Assign_Destination(door, true);
    EXPECT_EQ(tank->Destination, door);
    tank->Transmit_To(RADIO_GOODBYE, factory);

    // A whole tank is turned away by the depot; a busy depot is kept in
    // mind to come back to.
    tank->Assign_Destination(depot, true);
    EXPECT_EQ(tank->Destination, nullptr);
    EXPECT_FALSE(tank->In_Radio_Contact());
    ASSERT_EQ(other->Transmit_To(RADIO_HELLO, depot), RADIO_ROGER);
    // The damage gives the tank a reason to be serviced, so this time it is the taken slot that
    // keeps it out. The depot is remembered in ArchiveTarget and no contact is made.
    tank->Strength /= 2;
    tank->Assign_Destination(depot, true);
    EXPECT_EQ(tank->ArchiveTarget, depot);
    EXPECT_FALSE(depot->Is_Contact(tank));

    // A harvester docks at a free refinery and waits beside a busy one.
    // (Made idle, it took Harvest: a harvesting one waits beside it too.)
    harvester->Set_Mission(MISSION_GUARD);
    harvester->Assign_Destination(refinery, true);
    EXPECT_EQ(harvester->MissionQueue, MISSION_ENTER);
    EXPECT_TRUE(harvester->Is_Contact(refinery));
    // The contact from the free-refinery check has to end before the busy one is tried, or the
    // harvester would still be docked with it.
    harvester->Transmit_To(RADIO_GOODBYE, refinery);
    harvester->Set_Mission(MISSION_GUARD);
    refinery->IsBusy = true;
    harvester->Assign_Destination(refinery, true);
    ASSERT_NE(harvester->Destination, nullptr);
    // The destination is a cell near the refinery instead of the building itself. The checks below
    // allow up to four cells on either axis, in either direction.
    EXPECT_EQ(harvester->Destination->Get_RTTI(), RTTI_CELL);
    const ::Cell beside = Cell_Of(harvester->Destination->Center_Coord());
    EXPECT_LE(std::abs(beside.X - refinery->Get_Cell().X), 4);
    EXPECT_LE(std::abs(beside.Y - refinery->Get_Cell().Y), 4);
    refinery->IsBusy = false;
    // The dock was added to the type, not to this one harvester, so it is taken out again.
    harvester_type->Dock.Clear();
}

// ---- Clicks ----

TEST_F(BuildingDockTest, ClicksQueueTheirOrders)
{
    BuildingClass* factory = Find(Factory, Azure);
    BuildingClass* power = Find(Power, Azure);
    const ::Cell spot = World.At(14, 26);
    EXPECT_EQ(factory->What_Action_Cell(spot, false, true), ActionType::Move);
    EXPECT_EQ(power->What_Action_Cell(spot, false, true), ActionType::None);
    // On itself, selected alone: a factory toggles primary, a plant that
    // packs up into a tank undeploys, a plain plant offers nothing.
    const struct {
        BuildingClass* Building;
        UnitTypeClass* Undeploys;
        ActionType Action;
        // The mission the queued order must carry; MISSION_NONE means only the offered action is
        // checked and no click is made.
        MissionType Unload;
    } selves[] = {
        {factory, nullptr, ActionType::Self, MISSION_NONE},
        {power, Tank, ActionType::Self, MISSION_UNLOAD},
        {power, nullptr, ActionType::None, MISSION_NONE},
    };
    for (const auto& self : selves) {
        // Set in every pass, also for the factory's row, so that the tank from the second row is
        // gone again when the plain plant is tried in the third.
        Power->UndeploysInto = self.Undeploys;
        OutList.Clear();
        CurrentObjects.Clear();
        CurrentObjects.Add(self.Building);
        EXPECT_EQ(self.Building->What_Action_Object(self.Building, true), self.Action) << self.Building->Type->IniName;
        if (self.Unload != MISSION_NONE) {
            ASSERT_TRUE(self.Building->Active_Click_With_Object(ActionType::Self, self.Building, 0, 0));
            ASSERT_EQ(OutList.Count, 1);
            EXPECT_EQ(OutList[0].Type(), EventType::MEGAMISSION);
            EXPECT_EQ(OutList[0].Mission(), self.Unload);
        }
    }
    Power->UndeploysInto = nullptr;
    CurrentObjects.Clear();

    const struct {
        const char* Name;
        bool Yard;
        ActionType Action;
        bool OnCell;
        EventType Queued;
        std::vector<std::string> Lines;
    } cases[] = {
        {"rally point", false, ActionType::Move, true, EventType::ARCHIVE, {"EVA_NewRallyPointEstablished"}},
        {"a yard's rally point", true, ActionType::Move, true, EventType::ARCHIVE, {}},
        {"primary", false, ActionType::Self, false, EventType::PRIMARY, {}},
        {"detonate", false, ActionType::Detonate, false, EventType::DETONATE, {}},
    };
    for (const auto& c : cases) {
        OutList.Clear();
        Spoken.clear();
        // The same building plays both parts: the flag on its type makes it a construction yard,
        // whose rally point is queued like any other but not announced.
        Factory->ConstructionYard = c.Yard;
        const bool taken = c.OnCell ? factory->Active_Click_With_Cell(c.Action, spot, true)
                                    : factory->Active_Click_With_Object(c.Action, factory, 0, 0);
        EXPECT_TRUE(taken) << c.Name;
        ASSERT_EQ(OutList.Count, 1) << c.Name;
        EXPECT_EQ(OutList[0].Type(), c.Queued) << c.Name;
        // The order names the building it is for, and a rally point carries its cell as the second
        // target.
        EXPECT_EQ(OutList[0].Whom().As_Abstract(), factory) << c.Name;
        if (c.Queued == EventType::ARCHIVE) {
            EXPECT_EQ(OutList[0].Target(EventClass::SECOND_TARGET).As_Abstract(), &World.Cell(14, 26)) << c.Name;
        }
        EXPECT_EQ(Spoken, c.Lines) << c.Name;
    }
    Factory->ConstructionYard = false;

    // A full outgoing list takes no order and says nothing.
    while (OutList.Count < decltype(OutList)::SIZE) {
        // Blank events fill every place, so the click below has no room for its order. It must
        // then report false and stay silent, as the rally point was not set.
        OutList.Add(EventClass());
    }
    Spoken.clear();
    EXPECT_FALSE(factory->Active_Click_With_Cell(ActionType::Move, spot, true));
    EXPECT_TRUE(Spoken.empty());

    // The rally point, executed, is the factory's.
    OutList.Clear();
    ASSERT_TRUE(factory->Active_Click_With_Cell(ActionType::Move, spot, true));
    // A click only queues the order. The building's ArchiveTarget is checked after a logic step
    // has taken the event from the list and carried it out.
    World.Logic_Step();
    EXPECT_EQ(factory->ArchiveTarget, &World.Cell(14, 26));
}

}  // namespace
