#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "content/content_gen.h"
#include "foundation/fast_math.h"
#include "game/game_services.h"
#include "map/map.h"
#include "net/modes/game_mode.h"
#include "net/modes/start_force_rows.h"
#include "net/session/session.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

// Three playing houses and two passive ones; Azure is house 0, the two
// computers' houses follow in the registry's order.
constexpr const char* HOUSE_LINES =
    "house Azure country=Azure credits=0 control=player\n"
    "house Crimson country=Crimson credits=0 control=computer\n"
    "house Cobalt country=Cobalt credits=0 control=computer\n"
    "house Neutral country=Neutral credits=0 control=computer\n"
    "house Special country=Special credits=0 control=computer\n";

std::string With_Houses(std::string text)
{
    text.insert(text.find('\n') + 1, HOUSE_LINES);
    return text;
}

// A sea with one cell of land under start waypoint 0: nothing but the
// first object finds room near it.
std::string Islet()
{
    std::string text = "world islet\nrules tiny\npicture\n";
    for (int row = 0; row < 16; ++row) {
        text += row == 8 ? std::string(8, '~') + "0" + std::string(7, '~') + "\n" : std::string(16, '~') + "\n";
    }
    return With_Houses(text);
}

Cell Waypoint(int32_t number)
{
    Cell cell;
    Scen->Get_Waypoint_Location(cell, number);
    return cell;
}

Coordinate Centre(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

Cell Start_Cell(const HouseClass& house)
{
    return Cell(house.BaseCenter.X / 256, house.BaseCenter.Y / 256);
}

// What a house owns on the map.
struct Force {
    std::vector<TechnoClass*> Vehicles;
    std::vector<TechnoClass*> Infantry;
    std::vector<TechnoClass*> Buildings;
    int32_t Cost = 0;
};

template <class T>
void Collect(const DynamicVectorClass<T*>& list, const HouseClass* house, std::vector<TechnoClass*>& out,
             int32_t& cost)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i]->Owner == house) {
            out.push_back(list[i]);
            cost += list[i]->Techno_Type_Class()->Raw_Cost();
        }
    }
}

Force Force_Of(const HouseClass* house)
{
    Force force;
    Collect(Units, house, force.Vehicles, force.Cost);
    Collect(Infantry, house, force.Infantry, force.Cost);
    Collect(Buildings, house, force.Buildings, force.Cost);
    return force;
}

class StartForces : public testing::Test {
protected:
    explicit StartForces(std::string text = With_Houses(content::Standard_World("demo4")))
        : World(TestWorld::From_Text(text))
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_GE(Houses.Count(), 5);
        Azure = Houses[0];
        Second = Houses[1];
        Third = Houses[2];
        ASSERT_EQ(Azure, World.House("Azure"));
        for (HouseClass* house : {Second, Third}) {
            ASSERT_FALSE(house->Type->MultiplayPassive);
        }
        World.Set_Player(Azure);
        World.Session_Setup(GAME_SKIRMISH, 1, 1, 2);
        Session.GameMode = &Battle;
        Session.Options.Bases = false;
        Scen->RandomNumber = R250RandomClass(29);
    }
    void TearDown() override
    {
        StartForceRows = StartForceRowTable();
        // The options word outlives the scenario.
        Scen->Special.IsInitialVeteran = 0;
    }

    struct Start {
        const char* ID;
        int32_t Cost;
        std::vector<HouseClass*> Owners;
    };
    // Only these types start in a game, at these costs, for these houses.
    void Only_Starting(const std::vector<Start>& starts)
    {
        for (int32_t i = 0; i < UnitTypeHeap.Count(); ++i) {
            UnitTypeHeap[i]->AllowedToStartInMultiplayer = false;
        }
        for (int32_t i = 0; i < InfantryTypeRegistry.Count(); ++i) {
            InfantryTypeRegistry[i]->AllowedToStartInMultiplayer = false;
        }
        for (const Start& start : starts) {
            TechnoTypeClass* const type = World.Type<TechnoTypeClass>(start.ID);
            ASSERT_NE(type, nullptr) << start.ID;
            type->AllowedToStartInMultiplayer = true;
            type->Cost = start.Cost;
            type->Owner = 0;
            for (HouseClass* house : start.Owners) {
                type->Owner |= 1u << house->Type->CountryIndex;
            }
        }
    }

    static int32_t Index_Of(const HouseClass* house)
    {
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            if (Houses[i] == house) {
                return i;
            }
        }
        return -1;
    }
    // Player 1 defends from the second house, player 0 attacks from Azure.
    void Siege_Players()
    {
        World.Session_Setup(GAME_SKIRMISH, 4, 2, 1);
        Session.Players[0]->Team = 2;
        Session.Players[1]->Team = 1;
        Session.Players[1]->ID = Index_Of(Second);
    }

    TestWorld World;
    MultiplayerBattle Battle{WideString(), WideString(), "", "standard", true, 1};
    HouseClass* Azure = nullptr;
    HouseClass* Second = nullptr;
    HouseClass* Third = nullptr;
};

// The candidates' summed distances decide; equal sums go to the earlier
// candidate, and only the first 16 candidates take part.
TEST_F(StartForces, PickStartCellTakesTheFarthestFreeCandidate)
{
    DynamicVectorClass<Cell> candidates;
    for (const Cell cell : {Cell(10, 10), Cell(20, 10), Cell(10, 20), Cell(30, 30)}) {
        candidates.Add(cell);
    }
    bool taken[MultiplayerGameMode::TAKEN_FLAGS] = {true};
    EXPECT_EQ(Battle.Pick_Start_Cell(1, candidates, taken), Cell(30, 30));
    // (20, 10) and (10, 20) both lie 10 + 22 away.
    EXPECT_EQ(Battle.Pick_Start_Cell(2, candidates, taken), Cell(20, 10));
    EXPECT_EQ(Battle.Pick_Start_Cell(3, candidates, taken), Cell(10, 20));
    EXPECT_EQ(Battle.Pick_Start_Cell(4, candidates, taken), Cell());

    DynamicVectorClass<Cell> many;
    for (int16_t i = 0; i < 20; ++i) {
        many.Add(Cell(10 + i, 10));
    }
    many[18] = Cell(200, 200);
    bool none[MultiplayerGameMode::TAKEN_FLAGS] = {true};
    EXPECT_EQ(Battle.Pick_Start_Cell(1, many, none), Cell(25, 10));
}

// The first house at a random start waypoint, the next at the farthest
// (the corner across), the third at the earlier of two equal ones, passive
// houses at none.
TEST_F(StartForces, StartPointsFromTheWaypoints)
{
    R250RandomClass copy = Scen->RandomNumber;
    const int32_t first = copy(0, 3);
    ASSERT_TRUE(Battle.Assign_Start_Points(true));
    // Waypoints 0 and 1 lie in opposite corners, so do 2 and 3.
    EXPECT_EQ(Azure->BaseCenter, Centre(Waypoint(first)));
    EXPECT_EQ(Second->BaseCenter, Centre(Waypoint(first ^ 1)));
    // The two left lie equally far from both: the earlier one.
    EXPECT_EQ(Third->BaseCenter, Centre(Waypoint(first < 2 ? 2 : 0)));
    for (int32_t i = 3; i < Houses.Count(); ++i) {
        EXPECT_EQ(Houses[i]->BaseCenter, Coordinate()) << i;
    }
}

// Five playing houses and four start waypoints for three players: the
// last house finds no free candidate and gets neither forces nor money.
TEST_F(StartForces, AHouseWithoutAStartGetsNothing)
{
    HouseClass* const fifth = Houses[4];
    Houses[3]->Type->MultiplayPassive = false;
    fifth->Type->MultiplayPassive = false;
    Only_Starting({{"TANK", 600, {Azure, Second, Third, Houses[3], fifth}}});
    Session.Options.UnitCount = 1;
    Session.Options.Bases = true;
    ASSERT_TRUE(World.Start_Forces());
    EXPECT_EQ(fifth->BaseCenter, Coordinate());
    const Force none = Force_Of(fifth);
    EXPECT_TRUE(none.Vehicles.empty() && none.Infantry.empty());
    EXPECT_EQ(fifth->Credits, 0);
    EXPECT_EQ(Force_Of(Houses[3]).Vehicles.size(), 2u);
}

TEST_F(StartForces, SiegeDefenderStartsAtTheFirstCandidate)
{
    MultiplayerSiege siege(WideString(), WideString(), "", "standard", false, 4);
    Siege_Players();
    Session.GameMode = &siege;
    ASSERT_TRUE(siege.Assign_Start_Points(true));
    EXPECT_EQ(Second->BaseCenter, Centre(Waypoint(0)));
    EXPECT_EQ(Azure->BaseCenter, Centre(Waypoint(1)));

    // No defender, or one whose house is outside the registry: no start
    // points at all.
    for (int32_t id : {-1, 99}) {
        Second->BaseCenter = Azure->BaseCenter = Coordinate();
        Session.Players[1]->Team = id < 0 ? 2 : 1;
        Session.Players[1]->ID = id < 0 ? Index_Of(Second) : id;
        EXPECT_FALSE(siege.Assign_Start_Points(true));
        EXPECT_EQ(Azure->BaseCenter, Coordinate());
        EXPECT_EQ(Second->BaseCenter, Coordinate());
    }
}

// Budget: (701 + 900 + 0 + 1) / 3 = 534 a unit, three units. Azure's free
// riflemen cost 1 each up to the 100 a house may get; the rest is money.
// The computers buy vehicles past the budget and get nothing for it.
TEST_F(StartForces, BudgetFreeTypesAndMissions)
{
    Only_Starting({{"TANK", 701, {Second, Third}}, {"APC", 900, {Second, Third}}, {"RIFLE", 0, {Azure}}});
    Session.Options.UnitCount = 3;
    ASSERT_TRUE(World.Start_Forces());

    const Force azure = Force_Of(Azure);
    EXPECT_EQ(azure.Infantry.size(), 100u);
    EXPECT_TRUE(azure.Vehicles.empty());
    EXPECT_EQ(Azure->Credits, 3 * 534 - 100);
    for (TechnoClass* rifle : azure.Infantry) {
        EXPECT_EQ(rifle->Get_Mission(), MISSION_GUARD);
    }
    for (HouseClass* computer : {Second, Third}) {
        const Force force = Force_Of(computer);
        ASSERT_FALSE(force.Vehicles.empty());
        EXPECT_TRUE(force.Infantry.empty());
        EXPECT_GE(force.Cost, 3 * 534);
        EXPECT_LT(force.Cost - force.Vehicles.back()->Techno_Type_Class()->Raw_Cost(), 3 * 534);
        EXPECT_EQ(computer->Credits, 0);
        for (TechnoClass* vehicle : force.Vehicles) {
            EXPECT_EQ(vehicle->Get_Mission(), MISSION_AREA_GUARD);
        }
        EXPECT_EQ(computer->UnitsBuilt.Total(), 0);
    }
    for (int32_t i = 3; i < Houses.Count(); ++i) {
        const Force force = Force_Of(Houses[i]);
        EXPECT_TRUE(force.Vehicles.empty() && force.Infantry.empty()) << i;
    }
}

// (600 + 100 + 1) / 2 = 350 a unit, six units: 2100. Vehicles while more
// than 700 is left, then infantry; a house without infantry goes on with
// vehicles. Initial veterans start elite.
TEST_F(StartForces, InfantryOnceAThirdIsLeft)
{
    Only_Starting({{"TANK", 600, {Azure, Second, Third}}, {"RIFLE", 100, {Azure, Third}}});
    Session.Options.UnitCount = 6;
    Scen->Special.IsInitialVeteran = 1;
    ASSERT_TRUE(World.Start_Forces());
    const Force azure = Force_Of(Azure);
    EXPECT_EQ(azure.Vehicles.size(), 3u);
    EXPECT_EQ(azure.Infantry.size(), 3u);
    EXPECT_EQ(Azure->Credits, 0);
    const Force second = Force_Of(Second);
    EXPECT_EQ(second.Vehicles.size(), 4u);
    EXPECT_TRUE(second.Infantry.empty());
    for (TechnoClass* object : azure.Vehicles) {
        EXPECT_TRUE(object->Veterancy.Is_Elite());
    }
}

// Units 0: base units only, no money. A base unit that cannot be had ends
// the forces there, before the closing draw.
TEST_F(StartForces, BaseUnitsAndTheClosingDraw)
{
    Only_Starting({{"TANK", 600, {Azure, Second, Third}}});
    Session.Options.Bases = false;
    ASSERT_TRUE(Battle.Assign_Start_Points(true));
    R250RandomClass copy = Scen->RandomNumber;
    copy(0, 65535);
    ASSERT_TRUE(Battle.Generate_Units());
    EXPECT_EQ(Scen->RandomNumber(), copy());

    Session.Options.Bases = true;
    for (HouseClass* house : {Azure, Second, Third}) {
        house->BaseCenter = Coordinate();
    }
    ASSERT_TRUE(World.Start_Forces());
    UnitTypeClass* const mcv = World.Type<UnitTypeClass>("MCV");
    for (HouseClass* house : {Azure, Second, Third}) {
        const Force force = Force_Of(house);
        ASSERT_EQ(force.Vehicles.size(), 1u);
        EXPECT_EQ(force.Vehicles[0]->Techno_Type_Class(), mcv);
        EXPECT_EQ(force.Vehicles[0]->Get_Cell(), Start_Cell(*house));
        EXPECT_EQ(house->Credits, 0);
    }

    mcv->Owner = 0;
    copy = Scen->RandomNumber;
    EXPECT_FALSE(Battle.Generate_Units());
    EXPECT_EQ(Force_Of(Second).Vehicles.size(), 1u);
    EXPECT_EQ(Scen->RandomNumber(), copy());
}

TEST_F(StartForces, SiegeDefenderGetsAYardAndUnownedHousesEndTheForces)
{
    MultiplayerSiege siege(WideString(), WideString(), "", "standard", false, 4);
    Siege_Players();
    Session.GameMode = &siege;
    Session.Options.Bases = true;
    ASSERT_TRUE(siege.Assign_Start_Points(true));
    int32_t budget = 0;
    // While the houses cannot tell what they may build, the defender has none.
    StartForceRows.First_Buildable_Type = nullptr;
    EXPECT_FALSE(siege.Create_Base_Unit(Second, budget));
    StartForceRows.First_Buildable_Type = [](const HouseClass&, const TypeList<BuildingTypeClass*>& list) {
        return list.Count() > 0 ? list[0] : nullptr;
    };
    // The third house belongs to no player: its base unit stands, the answer is no.
    EXPECT_FALSE(World.Start_Forces());
    const Force defender = Force_Of(Second);
    ASSERT_EQ(defender.Buildings.size(), 1u);
    EXPECT_EQ(defender.Buildings[0]->Techno_Type_Class(), Rules->BuildConst[0]);
    EXPECT_EQ(Force_Of(Azure).Vehicles.size(), 1u);
    EXPECT_EQ(Force_Of(Third).Vehicles.size(), 1u);
}

// Two base vehicles: the first three cells on in X and Y, the second near
// the start; a missing second one still leaves the first.
TEST_F(StartForces, AllianceBaseVehicles)
{
    UnholyAlliance alliance(WideString(), WideString(), "", "standard", true, 5);
    Session.GameMode = &alliance;
    ASSERT_TRUE(alliance.Assign_Start_Points(true));
    UnitTypeClass* const apc = World.Type<UnitTypeClass>("APC");
    const int32_t base_units = Rules->BaseUnit.Count();
    ASSERT_EQ(base_units, 1);
    int32_t budget = 0;
    EXPECT_FALSE(alliance.Create_Base_Unit(Azure, budget));
    ASSERT_EQ(Force_Of(Azure).Vehicles.size(), 1u);
    const Cell start = Start_Cell(*Azure);
    EXPECT_EQ(Force_Of(Azure).Vehicles[0]->Get_Cell(), Cell(start.X + 3, start.Y + 3));

    Rules->BaseUnit.Add(apc);
    EXPECT_TRUE(alliance.Create_Base_Unit(Second, budget));
    Rules->BaseUnit.Delete(apc);
    const Force second = Force_Of(Second);
    ASSERT_EQ(second.Vehicles.size(), 2u);
    EXPECT_EQ(second.Vehicles[1]->Techno_Type_Class(), apc);
}

class CrowdedStart : public StartForces {
protected:
    CrowdedStart() : StartForces(Islet()) {}
};

// Every place near the start is taken: 20 failures end the force, and the
// whole budget becomes money.
TEST_F(CrowdedStart, FailuresEndTheForceAndTheBudgetIsPaidOut)
{
    Only_Starting({{"TANK", 700, {Azure}}, {"RIFLE", 100, {Azure}}});
    Session.Options.UnitCount = 4;
    Session.Options.Bases = true;
    Second->Type->MultiplayPassive = true;
    Third->Type->MultiplayPassive = true;
    // One player: waypoint 0 alone.
    World.Session_Setup(GAME_SKIRMISH, 1, 1, 0);
    Session.GameMode = &Battle;
    ASSERT_TRUE(World.Start_Forces());
    const Force azure = Force_Of(Azure);
    EXPECT_EQ(azure.Vehicles.size(), 1u);
    EXPECT_TRUE(azure.Infantry.empty());
    EXPECT_EQ(Azure->Credits, 4 * 400);
}

// The objects of a seeded start, as the world's CRC sees them.
uint32_t Seeded_Start_Crc()
{
    TestWorld world = TestWorld::From_Text(With_Houses(content::Standard_World("demo4")));
    MultiplayerBattle battle(WideString(), WideString(), "", "standard", true, 1);
    world.Set_Player(Houses[0]);
    world.Session_Setup(GAME_SKIRMISH, 1, 1, 2);
    Session.GameMode = &battle;
    Session.Options.UnitCount = 8;
    Scen->RandomNumber = R250RandomClass(77);
    if (!world.Start_Forces()) {
        return 0;
    }
    return uint32_t(world.Crc());
}

TEST(StartForcesRuns, TwoRunsAndAChildAgree)
{
    const uint32_t first = Seeded_Start_Crc();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Seeded_Start_Crc(), first);
    const auto child = Trail_From_Child([] { return std::vector<uint32_t>{Seeded_Start_Crc()}; });
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(*child, std::vector<uint32_t>{first});
}

TEST(StartForcesRows, NoneLeft)
{
    EXPECT_TRUE(Start_Force_Missing_Rows().empty());
}

}  // namespace
