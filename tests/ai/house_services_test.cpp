// What a computer house does for itself: the production mode as its money
// runs short, the super weapon targets and their values, the firing of its
// ready supers, and whether a plan node is still worth building.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/quarry_type.h"
#include "ai/super.h"
#include "ai/super_fire_rows.h"
#include "ai/team_fixture.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// The plain world of the team fixture: Crimson is the computer house, Azure
// the player's. The world's objects and the session go after each test.
class HouseServicesTest : public TeamFixture {
protected:
    void SetUp() override
    {
        TeamFixture::SetUp();
        Yard = World.Type<BuildingTypeClass>("YARD");
        Power = World.Type<BuildingTypeClass>("POWER");
        Barracks = World.Type<BuildingTypeClass>("BARRACKS");
        Factory = World.Type<BuildingTypeClass>("FACTORY");
        Wall = World.Type<BuildingTypeClass>("WALL");
        Silo = World.Type<BuildingTypeClass>("SILO");
        ASSERT_TRUE(Yard && Power && Barracks && Factory && Wall && Silo);
        Kept = Session.Type;
        Crimson->Enemy = -1;
        Azure->Enemy = -1;
    }
    void TearDown() override
    {
        for (auto& object : Made_Objects) {
            if (!object->InLimbo) {
                object->Remove_From_Map();
            }
        }
        Made_Objects.clear();
        Session.Type = Kept;
        TeamFixture::TearDown();
    }

    TechnoClass* Make(TechnoTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        Made_Objects.push_back(World.Make(type, house, col, row));
        return Made_Objects.back().get();
    }
    // Each list by difficulty: base, base + 1, base + 2.
    static void Fill(TypeList<int32_t>& list, int32_t base)
    {
        list.Clear();
        for (int32_t d = 0; d < 3; ++d) {
            list.Add(base + d);
        }
    }

    BuildingTypeClass* Yard = nullptr;
    BuildingTypeClass* Power = nullptr;
    BuildingTypeClass* Barracks = nullptr;
    BuildingTypeClass* Factory = nullptr;
    BuildingTypeClass* Wall = nullptr;
    BuildingTypeClass* Silo = nullptr;
    GameType Kept = GAME_NORMAL;
    std::vector<std::unique_ptr<TechnoClass>> Made_Objects;
};

// Below the cutoff a multiplayer computer house turns to mode 1, or 2 after
// a building; at or above it, back to 0. Mode 3 waits for more than the
// cutoff. Campaigns and the player's house keep their mode.
TEST_F(HouseServicesTest, TheProductionModeFollowsTheMoney)
{
    Rules->AIAlternateProductionCreditCutoff = 1000;
    Session.Type = GAME_SKIRMISH;
    struct Case {
        int32_t Mode;
        int32_t Credits;
        RTTIType Kind;
        int32_t Expected;
    };
    const Case cases[] = {
        {0, 999, RTTI_UNIT, 1},      {0, 999, RTTI_BUILDING, 2}, {0, 1000, RTTI_UNIT, 0},
        {1, 1000, RTTI_UNIT, 0},     {1, 500, RTTI_BUILDING, 2}, {1, 500, RTTI_INFANTRY, 1},
        {2, 1000, RTTI_BUILDING, 0}, {2, 500, RTTI_UNIT, 1},     {2, 500, RTTI_BUILDING, 2},
        {3, 1000, RTTI_UNIT, 3},     {3, 1001, RTTI_UNIT, 0},    {3, 10, RTTI_BUILDING, 3},
    };
    for (const Case& c : cases) {
        Crimson->AIMode = c.Mode;
        Crimson->Credits = c.Credits;
        Crimson->Update_AI_Mode(c.Kind);
        EXPECT_EQ(Crimson->AIMode, c.Expected) << c.Mode << " " << c.Credits << " " << c.Kind;
    }

    // Short of money from mode 0, then after a building, then recovered.
    Crimson->AIMode = 0;
    Crimson->Credits = 400;
    Crimson->Update_AI_Mode(RTTI_UNIT);
    Crimson->Update_AI_Mode(RTTI_BUILDING);
    EXPECT_EQ(Crimson->AIMode, 2);
    Crimson->Credits = 5000;
    Crimson->Update_AI_Mode(RTTI_UNIT);
    EXPECT_EQ(Crimson->AIMode, 0);

    Azure->AIMode = 0;
    Azure->Credits = 10;
    Azure->Update_AI_Mode(RTTI_UNIT);
    EXPECT_EQ(Azure->AIMode, 0) << "a person's house";
    Session.Type = GAME_NORMAL;
    Crimson->Credits = 10;
    Crimson->Update_AI_Mode(RTTI_UNIT);
    EXPECT_EQ(Crimson->AIMode, 0) << "a campaign";
}

// Mode 2 with both factories standing and power enough: a coin from the
// scenario's generator keeps it, else it goes to 1. Without power no coin
// is drawn.
TEST_F(HouseServicesTest, ModeTwoWithBothFactoriesTossesACoin)
{
    Rules->AIAlternateProductionCreditCutoff = 1000;
    Session.Type = GAME_SKIRMISH;
    Rules->BuildBarracks.Clear();
    Rules->BuildBarracks.Add(Barracks);
    Rules->BuildWeapons.Clear();
    Rules->BuildWeapons.Add(Factory);
    Crimson->BuildingsActive.Increment(Barracks->Get_Heap_ID());
    Crimson->BuildingsActive.Increment(Factory->Get_Heap_ID());
    Crimson->Credits = 100;
    Crimson->Power = 10;
    Crimson->Drain = 10;
    for (int32_t i = 0; i < 8; ++i) {
        R250RandomClass copy = Scen->RandomNumber;
        const int32_t coin = copy(0, 1);
        Crimson->AIMode = 2;
        Crimson->Update_AI_Mode(RTTI_UNIT);
        EXPECT_EQ(Crimson->AIMode, coin == 1 ? 2 : 1) << i;
    }
    Crimson->Drain = 11;
    R250RandomClass before = Scen->RandomNumber;
    Crimson->AIMode = 2;
    Crimson->Update_AI_Mode(RTTI_UNIT);
    EXPECT_EQ(Crimson->AIMode, 1);
    EXPECT_EQ(before(0, 1000), Scen->RandomNumber(0, 1000)) << "no coin without power";
}

// The first row that fits gives the value for the difficulty; kinds the
// table has no row for are 2 for foot objects, 4 for buildings; a
// difficulty past the list is 0.
TEST_F(HouseServicesTest, TargetValuesFollowTheTable)
{
    RulesClass& r = *Rules;
    Fill(r.AIIonCannonEngineerValue, 10);
    Fill(r.AIIonCannonThiefValue, 20);
    Fill(r.AIIonCannonConYardValue, 30);
    Fill(r.AIIonCannonWarFactoryValue, 40);
    Fill(r.AIIonCannonPowerValue, 50);
    Fill(r.AIIonCannonBaseDefenseValue, 60);
    Fill(r.AIIonCannonPlugValue, 70);
    Fill(r.AIIonCannonTempleValue, 80);
    Fill(r.AIIonCannonHelipadValue, 90);
    Fill(r.AIIonCannonHarvesterValue, 100);
    Fill(r.AIIonCannonMCVValue, 110);
    Fill(r.AIIonCannonAPCValue, 120);
    r.BuildConst.Clear();
    r.BuildConst.Add(Yard);

    InfantryTypeClass& man = *Rifle;
    BuildingTypeClass& house = *Barracks;
    UnitTypeClass& car = *Apc;
    auto plain = [&] {
        man.Engineer = man.VehicleThief = false;
        house.Factory = RTTI_NONE;
        house.PowerOutput = house.PowerDrain = 0;
        house.IsBaseDefense = house.IsPlug = house.IsTemple = house.HoverPad = false;
        car.Harvester = false;
        car.DeploysInto = nullptr;
        car.Passengers = 0;
    };
    struct Case {
        const char* What;
        RTTIType Kind;
        std::function<void()> Set;
        int32_t Expected;
    };
    const Case cases[] = {
        {"engineer", RTTI_INFANTRY, [&] { man.Engineer = man.VehicleThief = true; }, 11},
        {"thief", RTTI_INFANTRY, [&] { man.VehicleThief = true; }, 21},
        {"soldier", RTTI_INFANTRY, [] {}, 2},
        {"yard", RTTI_BUILDING, [&] { house.Factory = RTTI_BUILDINGTYPE; house.PowerOutput = 100; }, 31},
        {"war factory", RTTI_BUILDING, [&] { house.Factory = RTTI_UNITTYPE; }, 41},
        {"barracks", RTTI_BUILDING, [&] { house.Factory = RTTI_INFANTRYTYPE; }, 4},
        {"power", RTTI_BUILDING, [&] { house.PowerOutput = 10; house.IsBaseDefense = true; }, 51},
        {"drains more", RTTI_BUILDING, [&] { house.PowerOutput = 10; house.PowerDrain = 10; house.IsPlug = true; }, 71},
        {"defence", RTTI_BUILDING, [&] { house.IsBaseDefense = house.IsTemple = true; }, 61},
        {"temple", RTTI_BUILDING, [&] { house.IsTemple = house.HoverPad = true; }, 81},
        {"pad", RTTI_BUILDING, [&] { house.HoverPad = true; }, 91},
        {"building", RTTI_BUILDING, [] {}, 4},
        {"harvester", RTTI_UNIT, [&] { car.Harvester = true; car.Passengers = 5; }, 101},
        {"mcv", RTTI_UNIT, [&] { car.DeploysInto = Yard; car.Passengers = 5; }, 111},
        {"not into a yard", RTTI_UNIT, [&] { car.DeploysInto = Power; }, 2},
        {"apc", RTTI_UNIT, [&] { car.Passengers = 1; }, 121},
        {"vehicle", RTTI_UNIT, [] {}, 2},
        {"aircraft", RTTI_AIRCRAFT, [] {}, 1},
    };
    for (const Case& c : cases) {
        plain();
        c.Set();
        TechnoTypeClass* const type = c.Kind == RTTI_INFANTRY   ? static_cast<TechnoTypeClass*>(&man)
                                      : c.Kind == RTTI_BUILDING ? static_cast<TechnoTypeClass*>(&house)
                                                                : static_cast<TechnoTypeClass*>(&car);
        TestTechno object(type, Azure, c.Kind);
        EXPECT_EQ(HouseClass::Super_Target_Value(object, 1), c.Expected) << c.What;
        if (c.Expected > 4) {
            EXPECT_EQ(HouseClass::Super_Target_Value(object, 2), c.Expected + 1) << c.What;
            EXPECT_EQ(HouseClass::Super_Target_Value(object, 3), 0) << c.What << " past the list";
        }
    }
}

// The enemy's most valued object on the ground, not one in limbo nor one of
// the house's own; no enemy or nothing of it gives the invalid cell. At
// difficulty 0 what a running factory makes counts too.
TEST_F(HouseServicesTest, TheValueChooserTakesTheEnemysMostValuedObject)
{
    Fill(Rules->AIIonCannonHarvesterValue, 30);
    Fill(Rules->AIIonCannonAPCValue, 50);
    Harv->Harvester = true;
    Apc->Harvester = false;
    Apc->Passengers = 4;
    Crimson->Difficulty = 1;
    EXPECT_EQ(Crimson->Pick_Super_Target_By_Value(), Cell()) << "no enemy";
    Crimson->Adjust_Anger(1, Azure);
    ASSERT_EQ(Crimson->Enemy, Azure->ID);
    EXPECT_EQ(Crimson->Pick_Super_Target_By_Value(), Cell()) << "nothing of the enemy's";

    Make(Tank, Azure, 3, 3);
    TechnoClass* const harvester = Make(Harv, Azure, 8, 6);
    Make(Apc, Crimson, 12, 12);
    TestTechno waiting(Apc, Azure, RTTI_UNIT);
    waiting.Coord = Centre(World.At(15, 15));
    ASSERT_TRUE(waiting.InLimbo);
    EXPECT_EQ(Crimson->Pick_Super_Target_By_Value(), Cell_Of(harvester->Center_Coord()));

    FactoryClass* const factory = new FactoryClass();
    factory->Object = &waiting;
    factory->Rate = 1;
    EXPECT_EQ(Crimson->Pick_Super_Target_By_Value(), Cell_Of(harvester->Center_Coord())) << "difficulty 1";
    Crimson->Difficulty = 0;
    EXPECT_EQ(Crimson->Pick_Super_Target_By_Value(), World.At(15, 15)) << "in production";
    factory->IsSuspended = true;
    EXPECT_EQ(Crimson->Pick_Super_Target_By_Value(), Cell_Of(harvester->Center_Coord())) << "on hold";
    factory->Object = nullptr;
    delete factory;
}

// The quarry chooser asks the leader of the house's first team: no team or
// no leader gives the invalid cell.
TEST_F(HouseServicesTest, TheQuarryChooserAsksTheFirstTeamsLeader)
{
    Crimson->Adjust_Anger(1, Azure);
    TechnoClass* const power = Make(Power, Azure, 14, 14);
    EXPECT_EQ(Crimson->Pick_Super_Target(QUARRY_BUILDINGS), Cell()) << "no team";
    Make_Team(Type, Azure);
    TeamClass* const team = Make_Team(Type, Crimson);
    EXPECT_EQ(Crimson->Pick_Super_Target(QUARRY_BUILDINGS), Cell()) << "no leader";

    Vehicles.push_back(World.Make_Unit(Tank, Crimson, 4, 4).release());
    ASSERT_TRUE(team->Add(Vehicles.back()));
    ASSERT_NE(team->Find_Leader(), nullptr);
    EXPECT_EQ(Crimson->Pick_Super_Target(QUARRY_BUILDINGS), Cell_Of(power->Center_Coord()));
    Crimson->SuperTargetingMode = QUARRY_BUILDINGS;
    EXPECT_EQ(Crimson->Super_Target(), Cell_Of(power->Center_Coord()));
}

// A computer house fires its ready missile at the chosen target; the
// player's house and a house without an enemy keep theirs.
TEST_F(HouseServicesTest, AComputerHouseFiresItsReadySuperAtTheTarget)
{
    ASSERT_GE(Silo->SuperWeapon, 0);
    const int32_t strike = Silo->SuperWeapon;
    ASSERT_EQ(SuperWeaponTypeHeap[strike]->Type, SUPER_MULTI_MISSILE);
    Silo->NukeSilo = true;
    Fill(Rules->AIIonCannonHarvesterValue, 30);
    Harv->Harvester = true;
    auto* const crimson_silo = static_cast<BuildingClass*>(Make(Silo, Crimson, 2, 2));
    auto* const azure_silo = static_cast<BuildingClass*>(Make(Silo, Azure, 2, 10));
    TechnoClass* const harvester = Make(Harv, Azure, 12, 6);
    Make(Harv, Crimson, 12, 14);
    for (HouseClass* house : {Crimson, Azure}) {
        SuperClass* const super = house->Supers[strike];
        super->Enable(false, false, false);
        super->Set_Ready(true);
    }

    Crimson->Fire_Ready_Supers();
    EXPECT_TRUE(Crimson->Supers[strike]->IsReady) << "no enemy yet";
    Crimson->Adjust_Anger(1, Azure);
    Crimson->Fire_Ready_Supers();
    EXPECT_FALSE(Crimson->Supers[strike]->IsReady);
    EXPECT_EQ(crimson_silo->Target, static_cast<AbstractClass*>(TheMap[Cell_Of(harvester->Center_Coord())]));

    Azure->Adjust_Anger(1, Crimson);
    ASSERT_EQ(Azure->Enemy, Crimson->ID);
    Azure->Fire_Ready_Supers();
    EXPECT_TRUE(Azure->Supers[strike]->IsReady) << "the player fires his own";
    EXPECT_EQ(azure_silo->Target, nullptr);
}

// A storm is called at the chosen target only while none rages; a paradrop
// lands on the enemy's building of the highest threat value.
TEST_F(HouseServicesTest, StormsWaitForTheSkyToClear)
{
    const SuperClass* const storm = Crimson->Super_Of_Kind(SUPER_LIGHTNING_STORM);
    ASSERT_NE(storm, nullptr);
    const int32_t index = Crimson->Supers.ID(const_cast<SuperClass*>(storm));
    const SuperFireRowTable kept = SuperFireRows;
    static bool raging;
    static std::vector<Cell> called;
    raging = true;
    called.clear();
    SuperFireRows.LightningStorm_Is_Active = [] { return raging; };
    SuperFireRows.LightningStorm_Start = [](int32_t, int32_t, Cell cell, HouseClass*) { called.push_back(cell); };
    Fill(Rules->AIIonCannonHarvesterValue, 30);
    Harv->Harvester = true;
    TechnoClass* const harvester = Make(Harv, Azure, 9, 4);
    Crimson->Supers[index]->Enable(false, false, false);
    Crimson->Supers[index]->Set_Ready(true);
    Crimson->Adjust_Anger(1, Azure);
    Crimson->Fire_Ready_Supers();
    EXPECT_TRUE(called.empty());
    EXPECT_TRUE(Crimson->Supers[index]->IsReady);
    raging = false;
    Crimson->Fire_Ready_Supers();
    EXPECT_EQ(called, std::vector<Cell>{Cell_Of(harvester->Center_Coord())});
    SuperFireRows = kept;
}

// A node is worth building in a campaign, as a placeholder, armed, as a
// wall by a building of the house, or as power; anything else waits
// "AIRestrictReplaceTime" after a building of the plan left the map.
TEST_F(HouseServicesTest, ANodeIsWorthBuildingByItsType)
{
    Rules->AIRestrictReplaceTime = 500;
    const auto node = [](const BuildingTypeClass* type, Cell where) {
        BaseNodeClass n;
        n.Type = type != nullptr ? type->Get_Heap_ID() : -1;
        n.Where = where;
        return n;
    };
    Barracks->Weapons[0].Weapon = nullptr;
    Barracks->PowerOutput = 0;
    Power->Weapons[0].Weapon = nullptr;
    Power->PowerOutput = 100;
    Power->PowerDrain = 0;
    Wall->Weapons[0].Weapon = nullptr;
    Wall->Wall = true;
    GameFrame = 1000;
    Crimson->ReplaceFrame = 600;
    Session.Type = GAME_NORMAL;
    EXPECT_TRUE(Crimson->Node_Worth_Building(node(Barracks, World.At(5, 5)))) << "campaign";
    Session.Type = GAME_SKIRMISH;
    EXPECT_FALSE(Crimson->Node_Worth_Building(node(Barracks, World.At(5, 5)))) << "too soon";
    EXPECT_TRUE(Crimson->Node_Worth_Building(node(nullptr, Cell()))) << "placeholder";
    BaseNodeClass unknown = node(nullptr, Cell());
    unknown.Type = BuildingTypeRegistry.Count();
    EXPECT_FALSE(Crimson->Node_Worth_Building(unknown));
    EXPECT_TRUE(Crimson->Node_Worth_Building(node(Power, World.At(5, 5)))) << "power";

    BuildingClass* const own = static_cast<BuildingClass*>(Make(Power, Crimson, 8, 8));
    const Cell corner = own->Top_Left_Cell();
    EXPECT_TRUE(Crimson->Node_Worth_Building(node(Wall, Cell(corner.X - 1, corner.Y - 1)))) << "by a building";
    EXPECT_FALSE(Crimson->Node_Worth_Building(node(Wall, Cell(corner.X - 2, corner.Y))));
    Make(Power, Azure, 14, 14);
    EXPECT_FALSE(Crimson->Node_Worth_Building(node(Wall, Cell(World.At(14, 14).X - 1, World.At(14, 14).Y))))
        << "by another house's";

    GameFrame = 1100;
    EXPECT_TRUE(Crimson->Node_Worth_Building(node(Barracks, World.At(5, 5)))) << "500 frames on";
    // The building of a node leaving the map stamps the frame.
    Crimson->Base.Nodes.Clear();
    Crimson->Base.Nodes.Add(node(Power, own->Top_Left_Cell()));
    GameFrame = 2000;
    Crimson->Release_Base_Node(own);
    EXPECT_EQ(Crimson->ReplaceFrame, 2000);
    EXPECT_FALSE(Crimson->Node_Worth_Building(node(Barracks, World.At(5, 5))));
    GameFrame = 0;
}

// The ring goes round the footprint one cell out, right after the latest
// built "ProtectWithWall" node before the index; a planned ring or a node
// without its building is passed over.
TEST_F(HouseServicesTest, AWallRingGoesRoundTheLatestProtectedBuilding)
{
    Rules->ConcreteWalls.Clear();
    Rules->ConcreteWalls.Add(Wall);
    Wall->AIBasePlanningSide = -1;
    Power->ProtectWithWall = true;
    auto* const built = static_cast<BuildingClass*>(Make(Power, Crimson, 6, 6));
    const Cell corner = built->Top_Left_Cell();
    const int32_t w = Power->Width();
    const int32_t h = Power->Height();
    BaseNodeClass protected_node;
    protected_node.Type = Power->Get_Heap_ID();
    protected_node.Where = corner;
    BaseNodeClass unbuilt = protected_node;
    unbuilt.Where = World.At(15, 15);
    BaseNodeClass tower;
    tower.Type = Barracks->Get_Heap_ID();
    Crimson->Base.Nodes.Clear();
    Crimson->Base.Nodes.Add(protected_node);
    Crimson->Base.Nodes.Add(unbuilt);
    Crimson->Base.Nodes.Add(tower);

    EXPECT_FALSE(Crimson->Plan_Wall_Ring(0)) << "nothing before node 0";
    ASSERT_TRUE(Crimson->Plan_Wall_Ring(2));
    const int32_t ring = 2 * (w + 2) + 2 * h;
    ASSERT_EQ(Crimson->Base.Nodes.Count(), 3 + ring);
    EXPECT_EQ(Crimson->Base.Nodes[0], protected_node);
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t i = 1; i <= ring; ++i) {
        const BaseNodeClass& node = Crimson->Base.Nodes[i];
        EXPECT_EQ(node.Type, Wall->Get_Heap_ID());
        const int32_t dx = node.Where.X - corner.X;
        const int32_t dy = node.Where.Y - corner.Y;
        EXPECT_TRUE(dx == -1 || dx == w || dy == -1 || dy == h) << dx << "," << dy;
        EXPECT_TRUE(dx >= -1 && dx <= w && dy >= -1 && dy <= h) << dx << "," << dy;
        cells.emplace_back(dx, dy);
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end()) << "each ring cell once";
    EXPECT_EQ(Crimson->Base.Nodes[ring + 1], unbuilt);
    EXPECT_FALSE(Crimson->Plan_Wall_Ring(Crimson->Base.Nodes.Count())) << "its ring is planned";

    Wall->AIBasePlanningSide = Crimson->SideIndex + 1;
    Crimson->Base.Nodes.Clear();
    Crimson->Base.Nodes.Add(protected_node);
    EXPECT_FALSE(Crimson->Plan_Wall_Ring(1)) << "no wall of the side";
}

TEST_F(HouseServicesTest, TargetSharesStartAgain)
{
    Crimson->TargetShares[0] = 0.9f;
    Crimson->TargetShares[2] = 0.0f;
    Crimson->Reset_Target_Shares();
    for (const float share : Crimson->TargetShares) {
        EXPECT_FLOAT_EQ(share, 0.33f);
    }
}

}  // namespace
