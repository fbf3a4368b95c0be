// What a computer house chooses: its state from review to review, the
// harvesters its refineries call for, the vehicle its teams lack, the plan's
// next building, and the money it raises from its base when the economy
// cannot be afforded.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "ai/house.h"
#include "ai/team_fixture.h"
#include "app/globals.h"
#include "net/session/session.h"
#include "objects/core/mission_type.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// The plain world of the team fixture with Crimson as the computer house,
// a refinery type ("SILO") and harvesters ("HARV") in the economy lists.
class HouseChoicesTest : public TeamFixture {
protected:
    void SetUp() override
    {
        TeamFixture::SetUp();
        Refinery = World.Type<BuildingTypeClass>("SILO");
        Power = World.Type<BuildingTypeClass>("POWER");
        Barracks = World.Type<BuildingTypeClass>("BARRACKS");
        Yard = World.Type<BuildingTypeClass>("YARD");
        ASSERT_TRUE(Refinery && Power && Barracks && Yard);
        Kept = Session.Type;
        Session.Type = GAME_NORMAL;
        Rules->BuildRefinery.Clear();
        Rules->BuildRefinery.Add(Refinery);
        Rules->HarvesterUnit.Clear();
        Rules->HarvesterUnit.Add(Harv);
        Rules->BuildWeapons.Clear();
        Harv->Owner = ~0u;
        Refinery->Owner = ~0u;
        Crimson->Enemy = -1;
    }
    void TearDown() override
    {
        for (auto& object : Made_Objects) {
            if (!object->InLimbo) {
                object->Remove_From_Map();
            }
        }
        Made_Objects.clear();
        Crimson->Base.Nodes.Clear();
        Session.Type = Kept;
        GameFrame = 0;
        TeamFixture::TearDown();
    }

    BuildingClass* Make(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        Made_Objects.push_back(World.Make(type, house, col, row));
        return static_cast<BuildingClass*>(Made_Objects.back().get());
    }
    static BaseNodeClass Node(const BuildingTypeClass* type, Cell where = Cell())
    {
        BaseNodeClass node;
        node.Type = type != nullptr ? type->Get_Heap_ID() : -1;
        node.Where = where;
        return node;
    }
    static void Fill(TypeList<int32_t>& list, int32_t value)
    {
        list.Clear();
        for (int32_t d = 0; d < 3; ++d) {
            list.Add(value);
        }
    }
    // A team type whose force is `count` of the vehicle type.
    TeamTypeClass* Wanting(const char* id, UnitTypeClass* type, int32_t count)
    {
        Forces.push_back(std::make_unique<TaskForceClass>(id));
        TaskForceClass* const force = Forces.back().get();
        force->Members[0] = {count, type};
        force->MemberCount = 1;
        TeamTypeClass* const team_type = New_Type(id, 5);
        team_type->TaskForce = force;
        return team_type;
    }

    BuildingTypeClass* Refinery = nullptr;
    BuildingTypeClass* Power = nullptr;
    BuildingTypeClass* Barracks = nullptr;
    BuildingTypeClass* Yard = nullptr;
    GameType Kept = GAME_NORMAL;
    std::vector<std::unique_ptr<TechnoClass>> Made_Objects;
    std::vector<std::unique_ptr<TaskForceClass>> Forces;
};

// Short of money below 25 and back at 25; an attack within 900 frames puts
// the house under attack and its end lets it go. The review comes back in
// 106 to 112 frames.
TEST_F(HouseChoicesTest, TheReviewMovesTheStateAndComesBackSoon)
{
    Crimson->CurrentIQ = 0;
    Rules->SuperWeapons = 100;
    Crimson->LastAttackFrame = 0;
    GameFrame = 5000;
    struct Case {
        int32_t State;
        int32_t Credits;
        int32_t LastAttack;
        int32_t Expected;
    };
    const Case cases[] = {
        {0, 24, 0, 1},        {0, 25, 0, 0},     {1, 25, 0, 0},   {1, 24, 0, 1}, {0, 1000, 4500, 3},
        {3, 1000, 4099, 0},   {3, 1000, 4100, 3}, {1, 10, 4500, 3}, {3, 10, 4500, 3},
    };
    std::set<int32_t> delays;
    for (const Case& c : cases) {
        Crimson->AIState = c.State;
        Crimson->Credits = c.Credits;
        Crimson->LastAttackFrame = c.LastAttack;
        const int32_t delay = Crimson->Strategy_AI();
        EXPECT_EQ(Crimson->AIState, c.Expected) << c.State << " " << c.Credits << " " << c.LastAttack;
        EXPECT_GE(delay, 106);
        EXPECT_LE(delay, 112);
    }
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t delay = Crimson->Strategy_AI();
        ASSERT_GE(delay, 106);
        ASSERT_LE(delay, 112);
        delays.insert(delay);
    }
    EXPECT_EQ(delays.size(), 7u) << "every delay from 106 to 112 comes up";

    Crimson->AIState = 4;
    Crimson->Credits = 0;
    Crimson->Strategy_AI();
    EXPECT_EQ(Crimson->AIState, 4) << "the final state stays";
}

// The nearest base becomes the enemy of a multiplayer house that has none.
// Azure is 65,536 leptons away, whose square is 2^32: counted in 32 bits
// it would look nearer than the third house 1,000 leptons away.
TEST_F(HouseChoicesTest, TheNearestBaseBecomesTheEnemy)
{
    Session.Type = GAME_SKIRMISH;
    auto third = std::make_unique<HouseClass>(Azure->Type);
    Crimson->BaseCenter = Coordinate(1000, 0, 0);
    Azure->BaseCenter = Coordinate(1000 + 65536, 0, 0);
    third->BaseCenter = Coordinate(2000, 0, 0);
    Crimson->EnemyTimer = FrameCountdown();
    Crimson->Enemy = -1;
    Crimson->Credits = 1000;
    Crimson->Strategy_AI();
    EXPECT_EQ(Crimson->Enemy, third->ID);

    third->IsDefeated = true;
    Crimson->Strategy_AI();
    EXPECT_EQ(Crimson->Enemy, -1) << "a defeated enemy is forgotten";
    third.reset();
    Crimson->Strategy_AI();
    EXPECT_EQ(Crimson->Enemy, Azure->ID) << "then the nearest one left";
}

// Two refineries at two harvesters each: three harvesters call for one
// more, four do not. A house short of IQ or blocked builds none.
TEST_F(HouseChoicesTest, RefineriesCallForHarvesters)
{
    Rules->HarvestersPerRefinery = 2;
    Rules->Harvester = 1;
    Crimson->CurrentIQ = 1;
    Crimson->TechLevel = 10;
    Harv->TechLevel = 1;
    Crimson->BuildingsActive.Increment(Refinery->Get_Heap_ID());
    Crimson->BuildingsActive.Increment(Refinery->Get_Heap_ID());
    for (int32_t i = 0; i < 3; ++i) {
        Crimson->UnitsActive.Increment(Harv->Get_Heap_ID());
    }
    Crimson->BuildUnit = -1;
    Crimson->AI_Unit();
    EXPECT_EQ(Crimson->BuildUnit, Harv->Get_Heap_ID()) << "three harvesters";

    Crimson->UnitsActive.Increment(Harv->Get_Heap_ID());
    Crimson->BuildUnit = -1;
    Crimson->AI_Unit();
    EXPECT_EQ(Crimson->BuildUnit, -1) << "four harvesters, and no team asks for anything";

    Crimson->UnitsActive.Decrement(Harv->Get_Heap_ID());
    Crimson->HarvesterBlock = true;
    Crimson->BuildUnit = -1;
    Crimson->AI_Unit();
    EXPECT_EQ(Crimson->BuildUnit, -1) << "blocked";
    Crimson->HarvesterBlock = false;
    Crimson->CurrentIQ = 0;
    Crimson->AI_Unit();
    EXPECT_EQ(Crimson->BuildUnit, -1) << "below the IQ";

    Crimson->BuildUnit = Tank->Get_Heap_ID();
    Crimson->CurrentIQ = 1;
    Crimson->AI_Unit();
    EXPECT_EQ(Crimson->BuildUnit, Tank->Get_Heap_ID()) << "a choice stays";
}

// The oldest recruiting team needs one tank, a younger one three of the
// later type: at probability 100 the oldest team's type always wins, at 0
// the most needed. A larger need later empties the list; a smaller one
// joins it.
TEST_F(HouseChoicesTest, TheEarliestTeamIsFilledFirst)
{
    Rules->HarvesterUnit.Clear();
    Crimson->Credits = 1000000;
    Crimson->TechLevel = 10;
    ASSERT_LT(Tank->Get_Heap_ID(), Apc->Get_Heap_ID());
    ASSERT_EQ(Crimson->Can_Build(Apc, false, false), 1);
    ASSERT_EQ(Crimson->Can_Build(Tank, false, false), 1);
    GameFrame = 10;
    Make_Team(Wanting("OLDTEAM", Tank, 1), Crimson);
    GameFrame = 20;
    Make_Team(Wanting("NEWTEAM", Apc, 3), Crimson);

    const auto choices = [&] {
        std::set<int32_t> chosen;
        for (int32_t i = 0; i < 40; ++i) {
            Crimson->BuildUnit = -1;
            Crimson->AI_Unit();
            chosen.insert(Crimson->BuildUnit);
        }
        return chosen;
    };
    Fill(Rules->FillEarliestTeamProbability, 100);
    EXPECT_EQ(choices(), std::set<int32_t>{Tank->Get_Heap_ID()});
    Fill(Rules->FillEarliestTeamProbability, 0);
    EXPECT_EQ(choices(), std::set<int32_t>{Apc->Get_Heap_ID()});

    Clear();
    Make_Team(Wanting("THREETANKS", Tank, 3), Crimson);
    Make_Team(Wanting("TWOAPCS", Apc, 2), Crimson);
    EXPECT_EQ(choices(), (std::set<int32_t>{Tank->Get_Heap_ID(), Apc->Get_Heap_ID()}));
}

// Without the money for a refinery the house sells from the end of its
// plan until the sales cover one, then plans the refinery next.
TEST_F(HouseChoicesTest, MoneyUrgencySellsFromThePlansEnd)
{
    Crimson->Credits = 0;
    Refinery->Cost = 100;
    Power->Cost = 1000;
    Barracks->Cost = 1000;
    BuildingClass* const first = Make(Power, Crimson, 2, 2);
    BuildingClass* const last = Make(Barracks, Crimson, 10, 10);
    Crimson->Base.Nodes.Clear();
    Crimson->Base.Nodes.Add(Node(Power, first->Top_Left_Cell()));
    Crimson->Base.Nodes.Add(Node(Barracks, last->Top_Left_Cell()));
    Crimson->Base.Nodes.Add(Node(Yard));
    ASSERT_FALSE(Crimson->Can_Afford_Economy());
    ASSERT_EQ(Crimson->Money_Urgency(), 1);

    Crimson->BuildUnit = Tank->Get_Heap_ID();
    EXPECT_FALSE(Crimson->Act_On_Money_Urgency(1));
    EXPECT_EQ(last->MissionQueue, MISSION_SELLING) << "the last built node is sold";
    EXPECT_NE(first->MissionQueue, MISSION_SELLING) << "its sale was enough";
    EXPECT_EQ(Crimson->BuildUnit, -1);
    EXPECT_EQ(Crimson->AIMode, 1);
    ASSERT_EQ(Crimson->Base.Nodes.Count(), 4);
    EXPECT_EQ(Crimson->Base.Nodes[2].Type, Refinery->Get_Heap_ID()) << "the refinery is next";
    EXPECT_EQ(Crimson->Base.Nodes[3].Type, Yard->Get_Heap_ID());
}

// Without a buildable refinery or a harvester type the economy cannot be
// afforded and the urgency does nothing.
TEST_F(HouseChoicesTest, NoEconomyTypesMeansNoAction)
{
    Crimson->Credits = 1000000;
    BuildingClass* const built = Make(Power, Crimson, 2, 2);
    Crimson->Base.Nodes.Clear();
    Crimson->Base.Nodes.Add(Node(Power, built->Top_Left_Cell()));
    for (int32_t missing = 0; missing < 2; ++missing) {
        Rules->BuildRefinery.Clear();
        Rules->HarvesterUnit.Clear();
        if (missing == 0) {
            Rules->HarvesterUnit.Add(Harv);
        } else {
            Rules->BuildRefinery.Add(Refinery);
        }
        EXPECT_FALSE(Crimson->Can_Afford_Economy()) << missing;
        Crimson->Credits = 0;
        EXPECT_FALSE(Crimson->Act_On_Money_Urgency(1));
        EXPECT_NE(built->MissionQueue, MISSION_SELLING) << missing;
        EXPECT_EQ(Crimson->Base.Nodes.Count(), 1);
        Crimson->Credits = 1000000;
    }
}

// A "WallTower" node whose defence cannot be chosen goes alone: the node
// after it stays.
TEST_F(HouseChoicesTest, AFailedWallTowerGoesAlone)
{
    Rules->WallTower = Barracks;
    Fill(Rules->AIPickWallDefensePercent, 0);
    // No defence type is within the tech level: the choice fails.
    Crimson->TechLevel = -100;
    Make(Yard, Crimson, 2, 2);
    ASSERT_GT(Crimson->BuildingLists[HouseClass::ConstructionYards].Count(), 0);
    Crimson->Base.Nodes.Clear();
    Crimson->Base.Nodes.Add(Node(Barracks));
    Crimson->Base.Nodes.Add(Node(Power));
    Crimson->BuildStructure = -1;
    Crimson->AI_Building();
    ASSERT_EQ(Crimson->Base.Nodes.Count(), 1);
    EXPECT_EQ(Crimson->Base.Nodes[0].Type, Power->Get_Heap_ID());
    EXPECT_EQ(Crimson->BuildStructure, -1);
}

// The next plan node becomes the choice; a drain the power cannot carry
// puts a power plant before it; a wait node gives nothing.
TEST_F(HouseChoicesTest, TheNextBuildingComesFromThePlan)
{
    Make(Yard, Crimson, 2, 2);
    Rules->ULAPowerPlant = Power;
    Crimson->SideIndex = 0;
    Barracks->PowerDrain = 50;
    Barracks->PowerOutput = 0;
    Crimson->Power = 100;
    Crimson->Drain = 60;
    Crimson->Base.Nodes.Clear();
    Crimson->Base.Nodes.Add(Node(Barracks));
    Crimson->BuildStructure = -1;
    Crimson->AI_Building();
    EXPECT_EQ(Crimson->BuildStructure, -1);
    ASSERT_EQ(Crimson->Base.Nodes.Count(), 2);
    EXPECT_EQ(Crimson->Base.Nodes[0].Type, Power->Get_Heap_ID()) << "power first";

    Crimson->Drain = 0;
    Crimson->Base.Nodes.Delete(0);
    Crimson->AI_Building();
    EXPECT_EQ(Crimson->BuildStructure, Barracks->Get_Heap_ID());
    EXPECT_EQ(Crimson->Suggested_Building(), Barracks);

    Crimson->BuildStructure = -1;
    Crimson->Base.Nodes.Clear();
    BaseNodeClass wait;
    wait.Type = -2;
    Crimson->Base.Nodes.Add(wait);
    Crimson->AI_Building();
    EXPECT_EQ(Crimson->BuildStructure, -1);
    EXPECT_EQ(Crimson->Suggested_Building(), nullptr);
}

}  // namespace
