#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "net/session/session.h"
#include "objects/core/capture_manager.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"
#include "objects/units/unit.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// The bare tiny world with its two houses.
class HouseFlagTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Azure && Crimson);
        World.Clear_Vehicles();
        Register_Class_Factories();
    }
    void TearDown() override
    {
        Session.Type = GAME_NORMAL;
        Scen->Special.IsCaptureTheFlag = 0;
        while (Units.Count() > 0) {
            UnitClass* const unit = Units[Units.Count() - 1];
            if (!unit->InLimbo) {
                unit->Remove_From_Map();
            }
            delete unit;
        }
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        Revoke_Class_Factories();
    }

    bool Flag_In(int32_t col, int32_t row) const { return (World.Cell(col, row).Flags2 & CELL2_FLAG_STANDS) != 0; }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// The flag moves from a cell to a vehicle and, when the vehicle leaves the
// map, down where it stood; off the map or in limbo nothing moves.
TEST_F(HouseFlagTest, TheFlagMovesBetweenCellsAndVehicles)
{
    const int32_t country = Azure->Type->CountryIndex;
    EXPECT_FALSE(Azure->Flag_Attach(Cell(-3, -3), false));
    EXPECT_EQ(Azure->FlagHolder, nullptr);

    ASSERT_TRUE(Azure->Flag_Attach(World.At(2, 2), false));
    EXPECT_TRUE(Flag_In(2, 2));
    EXPECT_EQ(World.Cell(2, 2).OverlayOwnerIndex, country);
    EXPECT_EQ(Azure->FlagHolder, &World.Cell(2, 2));

    UnitClass* const tank = World.Make_Unit(Tank, Crimson, 5, 5).release();
    UnitClass* const parked = new UnitClass(Tank, Crimson);
    EXPECT_FALSE(Azure->Flag_Attach(parked, false)) << "in limbo";
    EXPECT_FALSE(Azure->Flag_Attach(static_cast<UnitClass*>(nullptr), false));
    EXPECT_TRUE(Flag_In(2, 2));

    ASSERT_TRUE(Azure->Flag_Attach(tank, false));
    EXPECT_FALSE(Flag_In(2, 2));
    EXPECT_EQ(tank->FlagHouse, country);
    EXPECT_EQ(Azure->FlagHolder, tank);

    // A cell that cannot take it (the tank stands there) passes it on.
    ASSERT_TRUE(Azure->Flag_Attach(World.At(5, 5), false));
    EXPECT_EQ(tank->FlagHouse, -1);
    EXPECT_NE(Azure->FlagHolder, &World.Cell(5, 5));
    ASSERT_NE(Azure->FlagHolder, nullptr);

    ASSERT_TRUE(Azure->Flag_Attach(tank, false));
    ASSERT_TRUE(tank->Remove_From_Map());
    EXPECT_TRUE(Flag_In(5, 5));
    EXPECT_EQ(Azure->FlagHolder, &World.Cell(5, 5));
    EXPECT_EQ(tank->FlagHouse, -1);

    // A carrier that goes out of the game leaves the flag where it stood.
    ASSERT_TRUE(World.Place(*tank, 6, 6));
    ASSERT_TRUE(Azure->Flag_Attach(tank, false));
    tank->Un_Init();
    EXPECT_EQ(Azure->FlagHolder, &World.Cell(6, 6));
    EXPECT_TRUE(Flag_In(6, 6));
}

// A defeated house gives up its flag and its home in a capture-the-flag
// game; the flag stays in others.
TEST_F(HouseFlagTest, ADefeatTakesTheFlagInCaptureTheFlag)
{
    Session.Type = GAME_IPX;
    for (const bool capture : {false, true}) {
        SCOPED_TRACE(capture);
        Scen->Special.IsCaptureTheFlag = capture;
        Crimson->IsDefeated = false;
        Crimson->FlagLocation = World.At(3, 3);
        ASSERT_TRUE(Crimson->Flag_Attach(World.At(3, 3), false));
        HouseClass* const player = PlayerPtr;
        PlayerPtr = nullptr;
        Crimson->MPlayer_Defeated();
        PlayerPtr = player;
        EXPECT_EQ(Flag_In(3, 3), !capture);
        EXPECT_EQ(Crimson->FlagHolder == nullptr, capture);
        EXPECT_EQ(Crimson->FlagLocation == Cell(), capture);
        Crimson->Flag_Remove(Crimson->FlagHolder, true);
    }
    Crimson->IsDefeated = false;
}

// A vehicle that leaves Technos as soon as it is hit, as one deleted at
// once would.
struct VanishingUnit : UnitClass {
    using UnitClass::UnitClass;
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool flag) override
    {
        const DamageResultType result = UnitClass::Take_Damage(damage, distance, warhead, source, forced, flag);
        Technos.Delete(this);
        return result;
    }
};

// Every techno of the house goes, also the one that moves into the place of
// a techno that left the vector; the other house's stay.
TEST_F(HouseFlagTest, BlowupAllDestroysEveryTechnoOfTheHouse)
{
    std::vector<UnitClass*> azure;
    for (const int32_t col : {2, 4}) {
        auto* unit = new VanishingUnit(Tank, Azure);
        ASSERT_TRUE(World.Place(*unit, col, 2));
        azure.push_back(unit);
    }
    azure.push_back(World.Make_Unit(Tank, Azure, 6, 2).release());
    UnitClass* const crimson = World.Make_Unit(Tank, Crimson, 3, 6).release();
    azure.push_back(World.Make_Unit(Tank, Azure, 6, 6).release());
    Azure->Blowup_All();
    for (UnitClass* unit : azure) {
        EXPECT_EQ(unit->Strength, 0);
    }
    EXPECT_EQ(crimson->Strength, Tank->Strength);
}

// A taken-over vehicle still counts for the house it was taken from.
TEST_F(HouseFlagTest, BlowupAllGoesByTheHouseATechnoWasTakenFrom)
{
    // Ahead of its controller in Technos: met while still taken.
    UnitClass* const taken = World.Make_Unit(Tank, Azure, 4, 4).release();
    UnitClass* const controller = World.Make_Unit(Tank, Crimson, 2, 2).release();
    controller->CaptureManager = new CaptureManagerClass(controller);
    controller->CaptureManager->Controlled = taken;
    controller->CaptureManager->FormerOwner = Azure;
    taken->MindControlledBy = controller;
    taken->Owner = Crimson;

    Crimson->Blowup_All();
    EXPECT_EQ(controller->Strength, 0);
    EXPECT_EQ(taken->Strength, Tank->Strength);
    Azure->Blowup_All();
    EXPECT_EQ(taken->Strength, 0);
}

// The house's units on the map are sent hunting; one in limbo and the
// other house's are left alone.
TEST_F(HouseFlagTest, AllToHuntSendsTheUnitsOnTheMap)
{
    UnitClass* const placed = World.Make_Unit(Tank, Azure, 2, 2).release();
    UnitClass* const parked = new UnitClass(Tank, Azure);
    UnitClass* const other = World.Make_Unit(Tank, Crimson, 5, 5).release();
    EXPECT_EQ(Azure->All_To_Hunt(), 0);
    EXPECT_EQ(placed->MissionQueue, MISSION_HUNT);
    EXPECT_NE(parked->MissionQueue, MISSION_HUNT);
    EXPECT_NE(other->MissionQueue, MISSION_HUNT);
}

}  // namespace
