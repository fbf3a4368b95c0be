// A factory building lets its house's finished products out: a weapons
// factory drives its vehicles out through the door once the way is clear,
// other factories put them at their exit, and a product that cannot leave
// now tries again after the house's placement delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "foundation/com_error.h"
#include "foundation/debug.h"
#include "foundation/timed_transition.h"
#include "locomotion/locomotion_interface.h"
#include "locomotion/tracks.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

std::vector<std::string>& Printed()
{
    static std::vector<std::string> lines;
    return lines;
}

// Picture cells of Azure's base in the battle world.
constexpr int32_t FACTORY_COL = 4, FACTORY_ROW = 26;
constexpr int32_t BARRACKS_COL = 1, BARRACKS_ROW = 26;

class BuildingFactoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        Azure = World.House("Azure");
        Tank = World.Type<UnitTypeClass>("TANK");
        ASSERT_TRUE(Azure != nullptr && Tank != nullptr);
        Azure->Credits = 100000;
        Azure->TechLevel = 10;
        Tank->BuildLimit = 0x7FFFFFFF;
        Tank->Prerequisite.Clear();
        Factory = Standing("FACTORY");
        Barracks = Standing("BARRACKS");
        ASSERT_TRUE(Factory != nullptr && Barracks != nullptr);
        Printed().clear();
        Set_Mono_Sink([](const char* text) { Printed().emplace_back(text); });
    }
    void TearDown() override { Set_Mono_Sink(nullptr); }

    // Azure's building of the type that the world placed.
    BuildingClass* Standing(const char* id) const
    {
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* const building = Buildings[i];
            if (building->Owner == Azure && building->Type == World.Type<BuildingTypeClass>(id)) {
                return building;
            }
        }
        return nullptr;
    }

    // A tank of Azure's house, in limbo.
    std::unique_ptr<UnitClass> Loose_Tank() { return std::make_unique<UnitClass>(Tank, Azure); }

    TestWorld World{"battle"};
    HouseClass* Azure = nullptr;
    UnitTypeClass* Tank = nullptr;
    BuildingClass* Factory = nullptr;
    BuildingClass* Barracks = nullptr;
};

TEST_F(BuildingFactoryTest, ProducedTankClearsTheBibAndDrivesOutOnTheExitTrack)
{
    // One of Azure's tanks stands in the lane before the door.
    const Cell exit = Factory->Weapons_Factory_Exit_Cell();
    const Cell rally = World.At(FACTORY_COL + 5, FACTORY_ROW - 3);
    Factory->ArchiveTarget = TheMap[rally];
    auto parked = World.Make_Unit(Tank, Azure, FACTORY_COL + 4, FACTORY_ROW + 1);
    const Cell parked_at = parked->Get_Cell();
    ASSERT_EQ(parked_at.Y, exit.Y);

    ASSERT_EQ(Azure->Begin_Production(RTTI_UNITTYPE, Tank->Get_Heap_ID(), false, false),
              HouseClass::PRODUCTION_ACCEPTED);
    FactoryClass* const production = Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0);
    ASSERT_NE(production, nullptr);
    auto* const product = static_cast<UnitClass*>(production->Get_Object());
    int32_t frames = 0;
    while (Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0) != nullptr && frames++ < 60 * 255) {
        World.Logic_Step();
    }
    ASSERT_EQ(Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0), nullptr) << "never left the factory";

    // Inside the factory, in contact with it, waiting on the bib.
    EXPECT_FALSE(product->InLimbo);
    EXPECT_EQ(TheMap[product->Get_Cell()]->Cell_Building(), Factory);
    EXPECT_EQ(Factory->Contact_With(0), product);
    EXPECT_EQ(product->ArchiveTarget, Factory);
    EXPECT_TRUE(Factory->IsUnitWaiting);
    EXPECT_EQ(Azure->UnitsBuilt.Value(Tank->Get_Heap_ID()), 1);

    for (frames = 0; product->Locomotor->Get_Track_Number() != TRACK_FACTORY_EXIT && frames < 900; ++frames) {
        World.Logic_Step();
    }
    ASSERT_EQ(product->Locomotor->Get_Track_Number(), TRACK_FACTORY_EXIT);
    const auto cleared = std::find(Printed().begin(), Printed().end(), "Weapons factory clearing TANK from bib\n");
    const auto kicked = std::find(Printed().begin(), Printed().end(), "Weapons factory bib clear - kicking out unit\n");
    EXPECT_LT(cleared, kicked);
    EXPECT_NE(kicked, Printed().end());
    EXPECT_NE(Factory->TransitionA.State, TimedTransitionClass::IDLE) << "the door stayed shut";
    EXPECT_NE(parked->Get_Cell(), parked_at) << "the parked tank stayed";

    for (frames = 0; Factory->IsUnitWaiting && frames < 900; ++frames) {
        World.Logic_Step();
    }
    EXPECT_FALSE(Factory->IsUnitWaiting);
    EXPECT_EQ(Factory->Get_Mission(), MISSION_GUARD);
    EXPECT_EQ(Factory->Contact_With(0), nullptr);
    EXPECT_NE(TheMap[product->Get_Cell()]->Cell_Building(), Factory);
    EXPECT_NE(Factory->TransitionA.State, TimedTransitionClass::DONE) << "the door stayed open";
    World.Logic_Step(600);
    EXPECT_EQ(product->Get_Cell(), rally);
}

// A computer house's finished building goes through the base plan's row;
// its answer decides: released, retried after "PlacementDelay", refunded.
TEST_F(BuildingFactoryTest, ExitAnswersReleaseRetryOrRefundTheProduct)
{
    static int32_t answer = 0;
    static int32_t calls = 0;
    HouseClass* const crimson = World.House("Crimson");
    auto* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_TRUE(crimson != nullptr && power != nullptr && !crimson->Is_Human_Control());
    power->Prerequisite.Clear();
    power->BuildLimit = 0x7FFFFFFF;
    crimson->TechLevel = 10;
    BuildingClass* yard = nullptr;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        if (Buildings[i]->Owner == crimson && Buildings[i]->Type == World.Type<BuildingTypeClass>("YARD")) {
            yard = Buildings[i];
        }
    }
    ASSERT_NE(yard, nullptr);
    BuildingAIRows.Place_Computer_Building = [](BuildingClass&, TechnoClass&) {
        ++calls;
        return answer;
    };
    const int32_t delay = int32_t(Rules->PlacementDelay * 900);
    ASSERT_GT(delay, 1);

    struct Case {
        int32_t Answer;
        bool Held;     // the factory still holds the product
        bool Built;    // counted as built
        bool Refunded; // what was paid came back
    };
    const Case cases[] = {{2, false, true, false}, {1, true, false, false}, {0, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        answer = c.Answer;
        calls = 0;
        crimson->Credits = 10000;
        const int32_t built = crimson->BuildingsBuilt.Value(power->Get_Heap_ID());
        ASSERT_EQ(crimson->Begin_Production(RTTI_BUILDINGTYPE, power->Get_Heap_ID(), false, false),
                  HouseClass::PRODUCTION_ACCEPTED);
        FactoryClass* const production = crimson->Fetch_Factory(RTTI_BUILDINGTYPE, false, 0);
        for (int32_t frames = 0; calls == 0 && frames < 60 * 255; ++frames) {
            World.Logic_Step();
        }
        ASSERT_EQ(calls, 1);
        FactoryClass* const now = crimson->Fetch_Factory(RTTI_BUILDINGTYPE, false, 0);
        EXPECT_EQ(now != nullptr && now == production && now->Has_Completed(), c.Held);
        EXPECT_EQ(crimson->BuildingsBuilt.Value(power->Get_Heap_ID()) - built, c.Built ? 1 : 0);
        EXPECT_EQ(crimson->Credits == 10000, c.Refunded);
        if (c.Held) {
            // Started on the frame of the answer, which has gone by.
            EXPECT_EQ(yard->AuxTimer.Remaining(), delay - 1);
            World.Logic_Step(delay - 1);
            EXPECT_EQ(calls, 1) << "tried again before the delay ran out";
            World.Logic_Step(2);
            EXPECT_EQ(calls, 2);
            crimson->Abandon_Production(RTTI_BUILDINGTYPE, -1, false);
        }
    }
    BuildingAIRows.Place_Computer_Building = ::House_Place_Computer_Building;
}

// The barracks puts what leaves it beside itself, facing away, sends it on
// to its rally point and calls it off the exit; a stranger that does not
// answer the call stays where it was put.
TEST_F(BuildingFactoryTest, ExitBesideTheBuildingTowardTheRallyPoint)
{
    CellClass& rally = World.Cell(BARRACKS_COL + 6, BARRACKS_ROW - 2);
    Barracks->ArchiveTarget = &rally;
    for (HouseClass* const house : {Azure, World.House("Crimson")}) {
        SCOPED_TRACE(house->IniName);
        auto tank = std::make_unique<UnitClass>(Tank, house);
        ASSERT_EQ(Barracks->Exit_Object(tank.get()), 2);
        ASSERT_FALSE(tank->InLimbo);
        const Cell at = tank->Get_Cell();
        const Cell corner = Barracks->Top_Left_Cell();
        EXPECT_TRUE(at.X == corner.X - 1 || at.X == corner.X + 2 || at.Y == corner.Y - 1 || at.Y == corner.Y + 2)
            << at.X << "," << at.Y;
        DirStruct away;
        Coord_Direction(away, Barracks->Center_Coord(), tank->Center_Coord());
        EXPECT_EQ(tank->BodyFacing.Current().Get_Facing(), away.Get_Facing());
        EXPECT_EQ(tank->ArchiveTarget, Barracks);
        if (house == Azure) {
            EXPECT_EQ(Barracks->Contact_With(0), tank.get());
            EXPECT_EQ(tank->Destination, &rally);
            World.Logic_Step(600);
            EXPECT_EQ(tank->Get_Cell(), World.At(BARRACKS_COL + 6, BARRACKS_ROW - 2));
        } else {
            EXPECT_EQ(Barracks->Contact_With(0), nullptr);
            EXPECT_EQ(tank->Destination, nullptr);
            ASSERT_EQ(tank->DestinationQueue.Count(), 1);
            EXPECT_EQ(tank->DestinationQueue[0], &rally);
        }
        Barracks->Transmit_To(RADIO_GOODBYE, tank.get());
        tank->Remove_From_Map();
    }

    // Nothing to let out, or nothing of a kind that leaves a building.
    EXPECT_EQ(Barracks->Exit_Object(nullptr), 0);
    // A player's building waits for the player's placement.
    auto* const power = World.Type<BuildingTypeClass>("POWER");
    std::unique_ptr<BuildingClass> building(static_cast<BuildingClass*>(power->Create_One_Of(Azure)));
    EXPECT_EQ(Barracks->Exit_Object(building.get()), 1);
    EXPECT_TRUE(building->InLimbo);
}

// While one vehicle drives out of the weapons factory the next waits, and
// the factory step tries again after the placement delay.
TEST_F(BuildingFactoryTest, WeaponsFactoryLetsOneVehicleOutAtATime)
{
    auto first = Loose_Tank();
    ASSERT_EQ(Factory->Exit_Object(first.get()), 2);
    EXPECT_TRUE(Factory->IsUnitWaiting);
    auto second = Loose_Tank();
    EXPECT_EQ(Factory->Exit_Object(second.get()), 1);
    EXPECT_TRUE(second->InLimbo);
    Factory->Transmit_To(RADIO_GOODBYE, first.get());
    first->Remove_From_Map();
}

// A stranger on the exit cell keeps the track from starting and the bib
// clearing does not move it: the factory keeps trying, and the vehicle
// drives out once the cell is free.
TEST_F(BuildingFactoryTest, AnExitCellTakenForAWhileOnlyDelaysTheDriveOut)
{
    HouseClass* const civilian = World.House("Civilian");
    ASSERT_NE(civilian, nullptr);
    ASSERT_EQ(World.At(FACTORY_COL + 5, FACTORY_ROW + 1), Factory->Weapons_Factory_Exit_Cell());
    auto blocker = World.Make_Unit(Tank, civilian, FACTORY_COL + 5, FACTORY_ROW + 1);
    ASSERT_NE(blocker, nullptr);
    blocker->Assign_Mission(MISSION_SLEEP, false);

    auto tank = Loose_Tank();
    ASSERT_EQ(Factory->Exit_Object(tank.get()), 2);
    World.Logic_Step(100);
    ASSERT_FALSE(blocker->InLimbo);
    EXPECT_TRUE(Factory->IsUnitWaiting);
    EXPECT_EQ(TheMap[tank->Get_Cell()]->Cell_Building(), Factory);

    blocker->Remove_From_Map();
    for (int32_t frames = 0; Factory->IsUnitWaiting && frames < 900; ++frames) {
        World.Logic_Step();
    }
    EXPECT_FALSE(Factory->IsUnitWaiting) << "the factory still holds its vehicle";
    EXPECT_NE(TheMap[tank->Get_Cell()]->Cell_Building(), Factory);
    EXPECT_EQ(Factory->Contact_With(0), nullptr);

    // A building on the exit cell stays: the vehicle leaves by the door.
    auto wall = World.Make(World.Type<BuildingTypeClass>("WALL"), Azure, FACTORY_COL + 5, FACTORY_ROW + 1);
    ASSERT_NE(wall, nullptr);
    auto walled = Loose_Tank();
    EXPECT_EQ(Factory->Exit_Object(walled.get()), 2);
    EXPECT_FALSE(walled->InLimbo);
    EXPECT_FALSE(Factory->IsUnitWaiting);
    EXPECT_NE(TheMap[walled->Get_Cell()]->Cell_Building(), Factory);
    Factory->Transmit_To(RADIO_GOODBYE, walled.get());
    walled->Remove_From_Map();
}

// A friend that holds its ground on the exit cell (as a gathered team does)
// ignores the bib clearing: after a while the vehicle leaves by the door.
TEST_F(BuildingFactoryTest, AFriendHoldingTheLaneSendsTheVehicleOutByTheDoor)
{
    auto holder = World.Make_Unit(Tank, Azure, FACTORY_COL + 5, FACTORY_ROW + 1);
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->Get_Cell(), Factory->Weapons_Factory_Exit_Cell());
    holder->Assign_Mission(MISSION_STICKY, false);
    holder->Commence();

    auto tank = Loose_Tank();
    ASSERT_EQ(Factory->Exit_Object(tank.get()), 2);
    int32_t frames = 0;
    while (Factory->IsUnitWaiting && frames < 1800) {
        World.Logic_Step();
        ++frames;
    }
    EXPECT_FALSE(Factory->IsUnitWaiting) << "the factory still holds its vehicle";
    EXPECT_FALSE(tank->InLimbo);
    EXPECT_NE(TheMap[tank->Get_Cell()]->Cell_Building(), Factory);
    EXPECT_EQ(Factory->Contact_With(0), nullptr);
    EXPECT_EQ(holder->Get_Cell(), Factory->Weapons_Factory_Exit_Cell());
    tank->Remove_From_Map();
    holder->Remove_From_Map();
}

// A vehicle without a locomotor to hand over cannot be driven out: the COM
// error carries E_POINTER and the vehicle stays inside.
TEST_F(BuildingFactoryTest, DriveOutWithoutALocomotorRaisesTheComError)
{
    auto tank = Loose_Tank();
    ASSERT_EQ(Factory->Exit_Object(tank.get()), 2);
    ComPtr<ILocomotion> own = tank->Locomotor;
    tank->Locomotor.Reset();
    Factory->Status = 0;
    try {
        Factory->Mission_Unload();
        ADD_FAILURE() << "no COM error";
    } catch (const ComErrorException& error) {
        EXPECT_EQ(error.Code(), int32_t(E_POINTER));
    }
    tank->Locomotor = own;
    EXPECT_EQ(TheMap[tank->Get_Cell()]->Cell_Building(), Factory);
    EXPECT_TRUE(Factory->IsUnitWaiting);
    Factory->Transmit_To(RADIO_GOODBYE, tank.get());
    tank->Remove_From_Map();
}

// A placement order for a finished vehicle sends it out of its factory,
// not to the cell named.
// Nobody gives a new vehicle a mission: once out of the factory it picks its
// own, so a harvester goes harvesting instead of standing at the door.
TEST_F(BuildingFactoryTest, AVehicleOutOfTheFactoryTakesItsOwnMission)
{
    UnitTypeClass* const harvester = World.Type<UnitTypeClass>("HARV");
    ASSERT_NE(harvester, nullptr);
    harvester->BuildLimit = 0x7FFFFFFF;
    harvester->Prerequisite.Clear();
    struct Case {
        UnitTypeClass* Type;
        bool Harvests;
    };
    for (const Case& c : {Case{Tank, false}, Case{harvester, true}}) {
        ASSERT_EQ(Azure->Begin_Production(RTTI_UNITTYPE, c.Type->Get_Heap_ID(), false, false),
                  HouseClass::PRODUCTION_ACCEPTED);
        auto* const product = static_cast<UnitClass*>(Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0)->Get_Object());
        int32_t frames = 0;
        while ((Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0) != nullptr || Factory->IsUnitWaiting) &&
               frames++ < 60 * 255) {
            World.Logic_Step();
        }
        ASSERT_FALSE(Factory->IsUnitWaiting) << c.Type->ID << " never left the factory";
        EXPECT_NE(product->Get_Mission(), MISSION_NONE) << c.Type->ID;
        EXPECT_EQ(product->Get_Mission() == MISSION_HARVEST, c.Harvests) << c.Type->ID;
    }
}

TEST_F(BuildingFactoryTest, PlacingAFinishedVehicleSendsItOutOfItsFactory)
{
    const int32_t tank = Tank->Get_Heap_ID();
    ASSERT_EQ(Azure->Begin_Production(RTTI_UNITTYPE, tank, false, false), HouseClass::PRODUCTION_ACCEPTED);
    FactoryClass* const production = Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0);
    production->BuildStage = FactoryClass::STAGES;
    TechnoClass* const product = production->Get_Object();
    const Cell elsewhere = World.At(20, 20);

    Factory->IsUnitWaiting = true;
    EXPECT_FALSE(Azure->Place_Object(RTTI_UNITTYPE, tank, elsewhere, false));
    EXPECT_EQ(Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0), production);
    Factory->IsUnitWaiting = false;
    ASSERT_TRUE(Azure->Place_Object(RTTI_UNITTYPE, tank, elsewhere, false));
    EXPECT_EQ(Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0), nullptr);
    EXPECT_EQ(TheMap[product->Get_Cell()]->Cell_Building(), Factory);
    EXPECT_EQ(Azure->UnitsBuilt.Value(tank), 1);
    Factory->Transmit_To(RADIO_GOODBYE, product);
}

}  // namespace

TEST_F(BuildingFactoryTest, AFactoryIsCountedWhileItStands)
{
    const int32_t* const factories = Azure->Production_Counter(RTTI_UNIT, false, 0);
    ASSERT_NE(factories, nullptr);
    EXPECT_EQ(*factories, 1);
    std::unique_ptr<TechnoClass> made = World.Make(World.Type<BuildingTypeClass>("FACTORY"), Azure, 28, 28);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*factories, 2);
    ASSERT_TRUE(made->Remove_From_Map());
    EXPECT_EQ(*factories, 1);
    made->Remove_From_Map();
    EXPECT_EQ(*factories, 1);
}
