// The house's helpers for trigger actions, teams and objects: placement
// near its buildings, points around its base, the nearest target, a lost
// factory, the base restart and the recall.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/house_helper_rows.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

class HouseHelpersTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Azure && Crimson && Tank && Power && Yard && FactoryType);
        World.Clear_Vehicles();
    }
    void TearDown() override
    {
        HouseRows = HouseRowTable();
        HouseHelperRows = HouseHelperRowTable();
        Session.Type = GAME_NORMAL;
        Standing.clear();
        while (Factories.Count() > 0) {
            delete Factories[Factories.Count() - 1];
        }
    }

    UnitClass* Vehicle(HouseClass* house, int32_t col, int32_t row, UnitTypeClass* type = nullptr)
    {
        Standing.push_back(World.Make_Unit(type != nullptr ? type : Tank, house, col, row));
        return static_cast<UnitClass*>(Standing.back().get());
    }

    BuildingClass* Building(BuildingTypeClass* type, int32_t col, int32_t row, bool ready = true)
    {
        Standing.push_back(World.Make(type, Azure, col, row));
        auto* building = static_cast<BuildingClass*>(Standing.back().get());
        building->InLimbo = false;
        building->IsFactoryReady = ready;
        return building;
    }

    Coordinate Centre(int32_t col, int32_t row) const { return World.Cell(col, row).Center_Coord(); }

    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* FactoryType = World.Type<BuildingTypeClass>("FACTORY");
    std::vector<std::unique_ptr<TechnoClass>> Standing;
};

// The area reaches s + 1 cells left and up of the footprint and 2s + 1
// right and down; a campaign needs no building, and a house numbered 32 or
// more has no mark bit (its ID's low five bits must not stand in for it).
TEST_F(HouseHelpersTest, NearOwnBuildingReachesFurtherRightThanLeft)
{
    Rules->AIBaseSpacing = 1;
    const Cell corner = World.At(8, 4);
    const int32_t w = Power->Width();
    const struct {
        const char* Name;
        GameType Game;
        int32_t Id;
        int32_t Dx;  // the marked cell, from the corner
        bool Near;
    } cases[] = {
        {"3 right of the footprint", GAME_SKIRMISH, -1, w - 1 + 3, true},
        {"4 right of the footprint", GAME_SKIRMISH, -1, w - 1 + 4, false},
        {"2 left of the footprint", GAME_SKIRMISH, -1, -2, true},
        {"3 left of the footprint", GAME_SKIRMISH, -1, -3, false},
        {"campaign", GAME_NORMAL, -1, -3, true},
        {"house 33", GAME_SKIRMISH, 33, 0, false},
    };
    const int32_t id = Azure->ID;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Session.Type = c.Game;
        Azure->ID = c.Id >= 0 ? c.Id : id;
        CellClass& marked = *TheMap[Cell(corner.X + c.Dx, corner.Y)];
        marked.HouseMarks = uint32_t(1) << (Azure->ID & 31);
        EXPECT_EQ(Azure->Near_Own_Building(Power, corner), c.Near);
        marked.HouseMarks = 0;
    }
    Azure->ID = id;
}

TEST_F(HouseHelpersTest, BaseSideCellsLieThreeRadiiOut)
{
    Azure->BaseCenter = Centre(10, 10);
    Azure->BaseRadius = 512;
    const Cell c = World.At(10, 10);
    const struct {
        int32_t Side;
        Cell Expected;
    } cases[] = {
        {0, c},
        {1, Cell(c.X, c.Y - 6)},
        {2, Cell(c.X + 6, c.Y)},
        {3, Cell(c.X, c.Y + 6)},
        {4, Cell(c.X - 6, c.Y)},
        {5, c},
        {-1, c},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Azure->Base_Side_Cell(k.Side), k.Expected) << "side " << k.Side;
    }
}

// Mode 0 within the radius; modes 1 to 4 on the ring out to twice it, in
// the north, east, south and west quarters; the same seed, the same cells.
TEST_F(HouseHelpersTest, PointsAroundTheBaseFallInTheirQuarters)
{
    Azure->BaseCenter = Centre(10, 10);
    Azure->BaseRadius = 0;  // raised to 768 leptons: 3 cells
    const Cell c = World.At(10, 10);
    for (int32_t mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        Scen->RandomNumber = R250RandomClass(7);
        std::vector<Cell> first;
        for (int32_t draw = 0; draw < 40; ++draw) {
            const Cell p = Azure->Point_Around_Base(mode);
            first.push_back(p);
            const int32_t dx = p.X - c.X;
            const int32_t dy = p.Y - c.Y;
            const int32_t far = std::max(std::abs(dx), std::abs(dy));
            if (mode == 0 || mode == 5) {
                EXPECT_LE(far, 3) << dx << "," << dy;
                continue;
            }
            EXPECT_GE(far, 2) << dx << "," << dy;
            EXPECT_LE(far, 6) << dx << "," << dy;
            const int32_t along[] = {-dy, dx, dy, -dx};
            const int32_t across[] = {dx, dy, dx, dy};
            EXPECT_GE(along[mode - 1] + 1, std::abs(across[mode - 1])) << dx << "," << dy;
        }
        Scen->RandomNumber = R250RandomClass(7);
        for (const Cell& p : first) {
            EXPECT_EQ(Azure->Point_Around_Base(mode == 5 ? 0 : mode), p);
        }
    }
}

// The vehicle's type shoots at aircraft too (with its one weapon in both
// slots), or no longer.
void Anti_Aircraft(UnitClass& vehicle, bool aa)
{
    TechnoTypeClass& type = *vehicle.Techno_Type_Class();
    type.Weapons[1] = aa ? type.Weapons[0] : WeaponStruct();
    type.Weapons[0].Weapon->Projectile->AA = aa;
    ASSERT_EQ(vehicle.Anti_Air_Rating() > 0, aa);
}

// The enemy vehicles Azure would attack from cell (4, 4): a tank 2 cells
// east, a carrier of another house 3 cells south; each case changes the
// nearer one.
TEST_F(HouseHelpersTest, NearestTargetPassesOverAlliesBasesAndCloakedVehicles)
{
    HouseClass* const neutral = World.House("Neutral");
    ASSERT_NE(neutral, nullptr);
    ASSERT_FALSE(Azure->Is_Ally(neutral));
    UnitClass* const near = Vehicle(Crimson, 6, 4);
    UnitClass* const far = Vehicle(neutral, 4, 7, World.Type<UnitTypeClass>("APC"));
    const struct {
        const char* Name;
        void (*Change)(UnitClass& near, HouseClass& azure);
        bool Far;
    } cases[] = {
        {"nearest", [](UnitClass&, HouseClass&) {}, false},
        {"ally", [](UnitClass& u, HouseClass& a) { a.Allies |= 1u << u.Owner->ID; }, true},
        {"own", [](UnitClass& u, HouseClass& a) { u.Owner = &a; }, true},
        {"in its base",
         [](UnitClass& u, HouseClass&) {
             u.Owner->BaseCenter = u.Center_Coord();
             u.Owner->BaseRadius = 512;
         },
         true},
        {"cloaked", [](UnitClass& u, HouseClass&) { u.CloakState = 2; }, true},
        {"in limbo", [](UnitClass& u, HouseClass&) { u.InLimbo = true; }, true},
        {"anti-aircraft: twice as far", [](UnitClass& u, HouseClass&) { Anti_Aircraft(u, true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const uint32_t allies = Azure->Allies;
        c.Change(*near, *Azure);
        EXPECT_EQ(Azure->Find_Nearest_Target(Centre(4, 4)), c.Far ? far : near);
        Azure->Allies = allies;
        near->Owner = Crimson;
        Crimson->BaseCenter = Coordinate();
        Crimson->BaseRadius = 0;
        near->CloakState = 0;
        near->InLimbo = false;
        Anti_Aircraft(*near, false);
    }
    // Two at the same distance: the first on the rings wins, and ring 2
    // runs from the lowest X of each row.
    UnitClass* const west = Vehicle(Crimson, 2, 4);
    EXPECT_EQ(Azure->Find_Nearest_Target(Centre(4, 4)), west);
}

// A factory whose last builder went: its queue loses what nobody can build,
// and its object is given up, held or restarted by what builders remain.
TEST_F(HouseHelpersTest, FactoryLostFollowsTheBuildersLeft)
{
    Tank->BuildLimit = 0x7FFFFFFF;
    Tank->TechLevel = 1;
    Tank->Prerequisite.Clear();
    Azure->TechLevel = 10;
    Azure->Credits = 100000;
    const struct {
        const char* Name;
        bool Builder;  // a builder remains
        bool Ready;
        bool HeldByHouse;
        bool Factory;  // the factory stays
        bool Held;
    } cases[] = {
        {"no builder left", false, false, false, false, false},
        {"a builder that is not ready", true, false, false, true, true},
        {"a ready builder restarts a hold", true, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BuildingClass* const lost = Building(FactoryType, 6, 10);
        ASSERT_EQ(Azure->Begin_Production(RTTI_UNITTYPE, Tank->Get_Heap_ID(), false, false),
                  HouseClass::PRODUCTION_ACCEPTED);
        ASSERT_EQ(Azure->Begin_Production(RTTI_UNITTYPE, Tank->Get_Heap_ID(), false, false),
                  HouseClass::PRODUCTION_ACCEPTED);
        FactoryClass* const factory = Azure->UnitFactory;
        ASSERT_NE(factory, nullptr);
        ASSERT_EQ(factory->QueuedObjects.Count(), 1);
        if (c.HeldByHouse) {
            factory->Suspend(false);
        }
        lost->InLimbo = true;
        if (c.Builder) {
            Building(FactoryType, 2, 10, c.Ready);
        }
        Azure->Factory_Lost(RTTI_UNIT, false, 0);
        if (!c.Factory) {
            EXPECT_EQ(Azure->UnitFactory, nullptr);
            EXPECT_EQ(Factories.Count(), 0);
        } else {
            ASSERT_EQ(Azure->UnitFactory, factory);
            EXPECT_NE(factory->Get_Object(), nullptr);
            EXPECT_EQ(factory->QueuedObjects.Count(), 1);
            EXPECT_EQ(factory->IsSuspended, c.Held);
        }
        // Back on the map, so that its removal clears its cells.
        lost->InLimbo = false;
        Standing.clear();
        while (Factories.Count() > 0) {
            delete Factories[Factories.Count() - 1];
        }
        Azure->UnitFactory = nullptr;
    }
    Azure->Factory_Lost(RTTI_UNIT, false, 0);  // no factory: nothing
}

int32_t PlanningInit = -1;

TEST_F(HouseHelpersTest, RestartBaseTakesTheLastYard)
{
    HouseHelperRows.Base_Planning = [](HouseClass& house) {
        PlanningInit = ScenarioInit;
        house.Base.Nodes.Add(BaseNodeClass());
        house.Base.Nodes.Add(BaseNodeClass());
    };
    Azure->Restart_Base();
    EXPECT_EQ(Azure->Base.Nodes.Count(), 0) << "no yard, no plan";

    Building(Yard, 4, 4);
    BuildingClass* const last = Building(Yard, 4, 12);
    const int32_t init = ScenarioInit;
    ScenarioInit = 3;
    Azure->Restart_Base();
    ScenarioInit = init;
    EXPECT_EQ(PlanningInit, 0);
    EXPECT_EQ(Azure->BaseCenter, TheMap[last->Get_Cell()]->Center_Coord());
    ASSERT_EQ(Azure->Base.Nodes.Count(), 2);
    EXPECT_EQ(Azure->Base.Nodes[0].Where, last->Get_Cell());
    EXPECT_EQ(Azure->Base.Nodes[1].Where, Cell());
    EXPECT_EQ(Azure->Base.CenterCell, last->Get_Cell());
}

// The vehicles come home to the cell inside a free 4 x 4 place; a vehicle
// that would found a new base stays where it is.
TEST_F(HouseHelpersTest, RecallUnitsSendsAllButBaseFounders)
{
    UnitTypeClass* const mcv = World.Type<UnitTypeClass>("MCV");
    ASSERT_NE(mcv, nullptr);
    mcv->DeploysInto = Yard;
    Azure->BaseCenter = Centre(4, 16);
    UnitClass* const tank = Vehicle(Azure, 16, 5);
    UnitClass* const founder = Vehicle(Azure, 17, 6, mcv);
    UnitClass* const enemy = Vehicle(Crimson, 18, 6);
    Azure->Recall_Units();
    EXPECT_EQ(tank->MissionQueue, MISSION_MOVE);
    ASSERT_NE(tank->Destination, nullptr);
    const Cell goal = Cell_Of(tank->Destination->Center_Coord());
    EXPECT_LE(std::abs(goal.X - World.At(4, 16).X), 6);
    EXPECT_LE(std::abs(goal.Y - World.At(4, 16).Y), 6);
    EXPECT_NE(founder->MissionQueue, MISSION_MOVE);
    EXPECT_EQ(founder->Destination, nullptr);
    EXPECT_NE(enemy->MissionQueue, MISSION_MOVE);
}

// Three POWER plants of Azure with upgrade levels, one of Crimson's: an
// upgrade of any level goes where there are fewest (the first of equals),
// an upgrade to a level to the last plant without one.
TEST_F(HouseHelpersTest, UpgradesFindTheirBuilding)
{
    BuildingTypeClass* const upgrade = World.Type<BuildingTypeClass>("TURRET");
    ASSERT_NE(upgrade, nullptr);
    Power->Upgrades = 3;
    const struct {
        const char* Name;
        const char* Powers;
        int32_t ToLevel;
        int8_t Levels[3];
        int32_t Found;  // -1: none
    } cases[] = {
        {"any level: the fewest", "POWER", -1, {2, 1, 1}, 1},
        {"any level: all full", "POWER", -1, {3, 3, 3}, -1},
        {"to a level: the last without", "POWER", 1, {0, 2, 0}, 2},
        {"to a level: none without", "POWER", 1, {1, 2, 1}, -1},
        {"no such building", "NOSUCH", -1, {0, 0, 0}, -1},
    };
    BuildingClass* const plants[] = {Building(Power, 2, 2), Building(Power, 6, 2), Building(Power, 2, 10)};
    Standing.push_back(World.Make(Power, Crimson, 6, 10));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::snprintf(upgrade->PowersUpBuilding, sizeof(upgrade->PowersUpBuilding), "%s", c.Powers);
        upgrade->PowersUpToLevel = c.ToLevel;
        for (int32_t i = 0; i < 3; ++i) {
            plants[i]->UpgradeLevel = c.Levels[i];
        }
        const Cell expected = c.Found >= 0 ? Cell_Of(plants[c.Found]->Center_Coord()) : Cell(0, 0);
        EXPECT_EQ(Azure->Find_Upgradable_Building(upgrade), expected);
    }
}

TEST_F(HouseHelpersTest, RowsLeftForLaterWork)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : House_Helper_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, std::vector<std::string>());
}

}  // namespace
