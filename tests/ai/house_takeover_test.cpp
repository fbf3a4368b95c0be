// Handing a house to the computer: name, difficulty and production; the
// construction yard and the base plan around the house's buildings; the
// defences and power plants it had; the computer houses' alliance; a plan
// too short to fit anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/house_takeover_rows.h"
#include "app/globals.h"
#include "foundation/wide_char.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "world/test_world.h"

namespace {

// The demo2 skirmish of two a few frames in: Houses[0] is the human player,
// the other started house the computer.
class TakeOver : public ::testing::Test {
protected:
    explicit TakeOver(int32_t slots = 2) : World(TestWorld::Start_Skirmish("demo2", slots))
    {
        // Before the computers' construction vehicles would deploy.
        World.Frame(10);
        Player = Houses[0];
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            if (Houses[i] != Player && Houses[i]->AITriggersActive) {
                Computer = Houses[i];
            }
        }
        for (int32_t i = 0; i < Units.Count(); ++i) {
            if (Units[i]->Owner == Player) {
                Home = Units[i]->Get_Cell();
            }
        }
    }

    BuildingTypeClass* Type(const char* id) { return World.Type<BuildingTypeClass>(id); }
    int32_t Index(const char* id) { return Type(id)->Get_Heap_ID(); }

    // A building of the type for the player on the first free place in
    // rings around its forces.
    BuildingClass* Place(const char* id)
    {
        BuildingTypeClass* const type = Type(id);
        for (int32_t r = 4; r < 24; ++r) {
            for (int32_t dx = -r; dx <= r; dx += 2) {
                for (int32_t dy = -r; dy <= r; dy += 2) {
                    if (type->Create_And_Place(Cell(Home.X + dx, Home.Y + dy), Player)) {
                        const TypeList<BuildingClass*>& owned = Player->BuildingLists[HouseClass::OwnedBuildings];
                        return owned[owned.Count() - 1];
                    }
                }
            }
        }
        ADD_FAILURE() << "no room for " << id;
        return nullptr;
    }

    // A plan by hand: building types by ID, "-1" a defence placeholder.
    void Plan(const std::vector<const char*>& ids)
    {
        Player->Base.Nodes.Clear();
        for (const char* id : ids) {
            BaseNodeClass node;
            node.Type = std::string(id) == "-1" ? -1 : Index(id);
            Player->Base.Nodes.Add(node);
        }
    }

    // The plan as (type, cell) pairs.
    std::vector<std::pair<int32_t, Cell>> Nodes() const
    {
        std::vector<std::pair<int32_t, Cell>> nodes;
        for (int32_t i = 0; i < Player->Base.Nodes.Count(); ++i) {
            nodes.emplace_back(Player->Base.Nodes[i].Type, Player->Base.Nodes[i].Where);
        }
        return nodes;
    }

    TestWorld World;
    HouseClass* Player = nullptr;
    HouseClass* Computer = nullptr;
    Cell Home;
};

TEST_F(TakeOver, HumanHouseBecomesAComputerOfTheOtherDifficultyWithoutItsProduction)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_NE(Computer, nullptr);
    ASSERT_TRUE(Player->IsHuman);
    Place("YARD");
    Player->Assign_Handicap(0);
    Player->Credits = 10000;
    ASSERT_EQ(Player->Begin_Production(RTTI_BUILDINGTYPE, Index("POWER"), false, true),
              HouseClass::PRODUCTION_ACCEPTED);
    ASSERT_NE(Player->BuildingFactory, nullptr);

    Player->Make_Computer_Player();

    EXPECT_FALSE(Player->IsHuman);
    EXPECT_FALSE(Player->IsPlayerControl);
    EXPECT_EQ(Player->Difficulty, 2);
    EXPECT_EQ(Player->CurrentIQ, Rules->MaxIQLevels);
    EXPECT_STREQ(Player->IniName, "Computer");
    const WideChar* const computer = StringTable_Fetch("TXT_COMPUTER", __FILE__, __LINE__);
    EXPECT_EQ(std::u16string(Player->WideUIName),
              std::u16string(computer).substr(0, HouseClass::WIDE_NAME_LENGTH));
    EXPECT_EQ(Player->BuildingFactory, nullptr);
    for (int32_t i = 0; i < Factories.Count(); ++i) {
        EXPECT_NE(Factories[i]->House, Player);
    }
    EXPECT_TRUE(Player->IsStarted && Player->AITriggersActive && Player->IsAIActive);
    EXPECT_GT(Player->Base.Nodes.Count(), 0);

    // Once a computer house, a second take-over changes nothing.
    Player->Assign_Handicap(1);
    Player->Make_Computer_Player();
    EXPECT_EQ(Player->Difficulty, 1);
}

// Two computer houses besides the player's: once it is one of them, each
// alliance that leaves an opponent is made.
class TakeOverOfThree : public TakeOver {
protected:
    TakeOverOfThree() : TakeOver(3) {}
};

TEST_F(TakeOverOfThree, ComputerHousesBecomeAllies)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    HouseClass* const first = Houses[1];
    HouseClass* const second = Houses[2];
    ASSERT_TRUE(!first->IsHuman && !second->IsHuman);
    Place("YARD");
    ASSERT_FALSE(Player->Is_Ally(first) || first->Is_Ally(Player) || second->Is_Ally(Player));

    Player->Make_Computer_Player();

    EXPECT_TRUE(Player->IsComputerAllied && first->IsComputerAllied && second->IsComputerAllied);
    EXPECT_TRUE(Player->Is_Ally(first));
    EXPECT_TRUE(first->Is_Ally(Player));
    EXPECT_TRUE(second->Is_Ally(Player));
    // The last would leave the player's house no opponent.
    EXPECT_FALSE(Player->Is_Ally(second));
}

// Computers band together only when the rules make them paranoid: without
// it two computers stay enemies as their bases begin, and a house handed to
// the computer allies with neither.
TEST_F(TakeOverOfThree, ComputersAllyAsTheirBasesBeginOnlyWhenParanoid)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    HouseClass* const first = Houses[1];
    HouseClass* const second = Houses[2];
    ASSERT_TRUE(!first->IsHuman && !second->IsHuman);
    ASSERT_FALSE(first->Is_Ally(second) || second->Is_Ally(first));
    for (const bool paranoid : {false, true}) {
        SCOPED_TRACE(paranoid ? "paranoid" : "not paranoid");
        Rules->Paranoid = paranoid;
        first->Begin_Computer_Base();
        second->Begin_Computer_Base();
        EXPECT_EQ(first->Is_Ally(second), paranoid);
        EXPECT_EQ(second->Is_Ally(first), paranoid);
        EXPECT_EQ(first->IsComputerAllied, paranoid);
    }
}

TEST_F(TakeOverOfThree, WithoutParanoiaTheHouseTakenOverAlliesWithNoComputer)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Place("YARD");
    Rules->Paranoid = false;

    Player->Make_Computer_Player();

    EXPECT_TRUE(Player->IsStarted);
    EXPECT_FALSE(Player->IsComputerAllied);
    for (HouseClass* const other : {Houses[1], Houses[2]}) {
        EXPECT_FALSE(Player->Is_Ally(other) || other->Is_Ally(Player));
        EXPECT_FALSE(other->IsComputerAllied);
    }
    EXPECT_FALSE(Houses[1]->Is_Ally(Houses[2]));
}

TEST_F(TakeOver, WithoutAYardOnlyTheNameDifficultyAndIqChange)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Place("POWER");
    Player->Assign_Handicap(0);

    Player->Make_Computer_Player();

    EXPECT_EQ(Player->Difficulty, 2);
    EXPECT_EQ(Player->Base.Nodes.Count(), 0);
    EXPECT_FALSE(Player->IsStarted);
    EXPECT_FALSE(Player->IsComputerAllied);
}

TEST_F(TakeOver, OfTwoYardsTheOneFoundFirstFromTheEndCentresTheBase)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    BuildingClass* const first = Place("YARD");
    BuildingClass* const second = Place("YARD");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const Cell cell = second->Top_Left_Cell();
    // A planned yard node would go onto the earliest yard with the other
    // nodes: node 0 is then the power plant, written with the yard's cell.
    Type("YARD")->AIBuildThis = false;

    Player->Make_Computer_Player();

    EXPECT_EQ(Player->Base.CenterCell, cell);
    EXPECT_EQ(Player->BaseCenter, Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0));
    ASSERT_GT(Player->Base.Nodes.Count(), 0);
    EXPECT_EQ(Player->Base.Nodes[0].Where, cell);
}

TEST_F(TakeOver, ThePlanMadeForTheHouseKeepsItsBuildingsCells)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    std::vector<BuildingClass*> buildings;
    for (const char* id : {"YARD", "POWER", "BARRACKS", "FACTORY", "POWER"}) {
        buildings.push_back(Place(id));
        ASSERT_NE(buildings.back(), nullptr);
    }
    for (const char* id : {"YARD", "POWER", "REFINERY", "BARRACKS", "FACTORY", "TURRET"}) {
        Type(id)->AIBuildThis = true;
    }
    // Single power plants are fitted into the plan apart (below): none here.
    BuildingTypeClass* const plants[] = {Rules->ULAPowerPlant, Rules->VexRegularPower, Rules->VexAdvancedPower};
    Rules->ULAPowerPlant = Rules->VexRegularPower = Rules->VexAdvancedPower = nullptr;

    Player->Make_Computer_Player();
    Rules->ULAPowerPlant = plants[0];
    Rules->VexRegularPower = plants[1];
    Rules->VexAdvancedPower = plants[2];

    // Every node of a type the house has stands on its earliest such building.
    const auto earliest = [&](int32_t type) {
        for (BuildingClass* building : buildings) {
            if (building->Type->Get_Heap_ID() == type) {
                return building->Top_Left_Cell();
            }
        }
        return Cell();
    };
    int32_t kept = 0;
    for (const auto& [type, where] : Nodes()) {
        if (type >= 0 && earliest(type) != Cell()) {
            EXPECT_EQ(where, earliest(type)) << BuildingTypeRegistry[type]->IniName;
            ++kept;
        }
    }
    EXPECT_GE(kept, 4) << [&] {
        std::string text;
        for (const auto& [type, where] : Nodes()) {
            text += std::string(type >= 0 ? BuildingTypeRegistry[type]->IniName : "-") + " " +
                    std::to_string(where.X) + "," + std::to_string(where.Y) + "; ";
        }
        return text;
    }();
    EXPECT_NE(Player->Base.Node_Building(Player->Base.Nodes[0]), nullptr);
}

TEST_F(TakeOver, DefencesFillThePlaceholdersInOrderAndAnUpgradedWallTowerAddsItsUpgrade)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_EQ(Rules->WallTower, Type("TURRET"));
    const Cell yard = Place("YARD")->Top_Left_Cell();
    BuildingClass* const tower = Place("TURRET");
    BuildingClass* const plain = Place("TURRET");
    BuildingClass* const spare = Place("TURRET");
    ASSERT_TRUE(tower != nullptr && plain != nullptr && spare != nullptr);
    // Any building type serves as the fitted upgrade.
    tower->Upgrades[0] = Type("RADAR");
    tower->UpgradeLevel = 1;
    Plan({"YARD", "POWER", "-1", "BARRACKS", "-1"});

    Player->Make_Computer_Player();

    const std::vector<std::pair<int32_t, Cell>> expected = {
        {Index("YARD"), yard},
        {Index("POWER"), Cell()},
        {Index("TURRET"), tower->Top_Left_Cell()},
        {Index("RADAR"), tower->Top_Left_Cell()},
        {Index("BARRACKS"), Cell()},
        {Index("TURRET"), plain->Top_Left_Cell()},
    };
    EXPECT_EQ(Nodes(), expected);
}

// Power plants go in before the first node (from the second on) whose drain
// the planned power does not cover; the one on node 1 is not planned twice.
TEST_F(TakeOver, PowerPlantsFitWherePlannedPowerFallsShort)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    BuildingTypeClass* const single = Rules->VexRegularPower;
    Rules->VexRegularPower = Type("POWER");
    BuildingTypeClass* const plant = Type("POWER");
    const int32_t output = plant->PowerOutput;
    plant->PowerOutput = 100;
    const Cell yard = Place("YARD")->Top_Left_Cell();
    const Cell first = Place("POWER")->Top_Left_Cell();
    struct Case {
        const char* What;
        bool Second;
        int32_t Reserve;
        int32_t At;
    };
    // Drains: barracks 20, factory 50, refinery 50; a plant gives 100 here.
    const Case cases[] = {
        {"only the planned plant", false, 0, -1},
        {"short at the refinery", true, 0, 4},
        {"a reserve of 50 is short at the factory", true, 50, 3},
        {"a reserve of 100 is short at the barracks", true, 100, 2},
    };
    Cell second;
    for (const Case& c : cases) {
        if (c.Second && second == Cell()) {
            second = Place("POWER")->Top_Left_Cell();
        }
        Player->IsHuman = true;
        Player->PowerReserve = c.Reserve;
        Plan({"YARD", "POWER", "BARRACKS", "FACTORY", "REFINERY"});

        Player->Make_Computer_Player();

        std::vector<std::pair<int32_t, Cell>> expected = {
            {Index("YARD"), yard},         {Index("POWER"), first}, {Index("BARRACKS"), Cell()},
            {Index("FACTORY"), Cell()},    {Index("REFINERY"), Cell()},
        };
        if (c.At >= 0) {
            expected.insert(expected.begin() + c.At, {Index("POWER"), second});
        }
        EXPECT_EQ(Nodes(), expected) << c.What;
    }
    Player->PowerReserve = 0;
    Rules->VexRegularPower = single;
    plant->PowerOutput = output;
}

// A plan with fewer than two nodes (here none can be made) gets only the
// base centre cell, and no plant is fitted into it.
TEST_F(TakeOver, APlanTooShortGetsOnlyTheBaseCentre)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    BuildingTypeClass* const single = Rules->VexRegularPower;
    Rules->VexRegularPower = Type("POWER");
    const Cell yard = Place("YARD")->Top_Left_Cell();
    const Cell plant = Place("POWER")->Top_Left_Cell();
    const TypeList<BuildingTypeClass*> power = Rules->BuildPower;
    Rules->BuildPower.Clear();
    std::vector<bool> planned;
    for (int32_t i = 0; i < BuildingTypeRegistry.Count(); ++i) {
        planned.push_back(BuildingTypeRegistry[i]->AIBuildThis);
        BuildingTypeRegistry[i]->AIBuildThis = false;
    }

    Player->Make_Computer_Player();

    EXPECT_EQ(Player->Base.Nodes.Count(), 0);
    EXPECT_EQ(Player->Base.CenterCell, yard);
    EXPECT_TRUE(Player->IsStarted);

    // One node: it stands on the house's plant, and no plant joins it.
    Player->IsHuman = true;
    Plan({"POWER"});
    Player->Make_Computer_Player();
    EXPECT_EQ(Nodes(), (std::vector<std::pair<int32_t, Cell>>{{Index("POWER"), plant}}));

    for (int32_t i = 0; i < BuildingTypeRegistry.Count(); ++i) {
        BuildingTypeRegistry[i]->AIBuildThis = planned[i];
    }
    Rules->BuildPower = power;
    Rules->VexRegularPower = single;
}

TEST_F(TakeOver, TheHousesOwnWallsGoToItsWallBookkeeping)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Place("YARD");
    int32_t wall = -1;
    for (int32_t i = 0; i < OverlayTypeRegistry.Count() && wall < 0; ++i) {
        if (OverlayTypeRegistry[i]->Wall) {
            wall = i;
        }
    }
    ASSERT_GE(wall, 0);
    const Cell own(Home.X + 1, Home.Y - 3);
    const Cell other(Home.X + 2, Home.Y - 3);
    for (const auto& [cell, owner] : {std::pair{own, Player->ID}, std::pair{other, Computer->ID}}) {
        TheMap[cell]->OverlayTypeIndex = wall;
        TheMap[cell]->OverlayOwnerIndex = owner;
    }
    static std::vector<Cell> tracked;
    tracked.clear();
    HouseTakeoverRows.Track_Wall = [](HouseClass&, const Cell& cell) { tracked.push_back(cell); };

    Player->Make_Computer_Player();

    HouseTakeoverRows = HouseTakeoverRowTable();
    EXPECT_EQ(tracked, std::vector<Cell>{own});
}

TEST(HouseTakeoverRows, StillMissing)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Track_Wall", "Computer player: base plan and layout, services, strategy, per-frame house AI, take-over"},
    };
    std::vector<std::pair<std::string, std::string>> missing;
    for (const RowOwner& row : House_Takeover_Missing_Rows()) {
        missing.emplace_back(row.Row, row.Owner);
    }
    EXPECT_EQ(missing, expected);
}

}  // namespace
