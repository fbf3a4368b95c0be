// A computer house putting down what its construction yard finished: on the
// plan node's cell, else on the spot nearest its base centre, or not yet;
// the map marks and candidate cells the spot search reads; the new yard
// anchoring the plan; the cells the house gives its vehicles and infantry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "ai/base.h"
#include "ai/factory.h"
#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/foot_mission_rows.h"
#include "objects/core/foot_move_rows.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/unit.h"
#include "objects/units/unit_ai_rows.h"
#include "objects/units/unit_reaction_rows.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// The demo2 skirmish of two a few frames in, the computer house given a
// construction yard beside its forces as a deployed one would stand.
class Placement : public ::testing::Test {
protected:
    Placement() : World(TestWorld::Start_Skirmish("demo2", 2))
    {
        // Before the computer's construction vehicle would deploy.
        World.Frame(10);
        Player = Houses[0];
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            if (Houses[i] != Player && Houses[i]->AITriggersActive) {
                Computer = Houses[i];
            }
        }
        if (Computer == nullptr) {
            return;
        }
        for (int32_t i = 0; i < Units.Count(); ++i) {
            if (Units[i]->Owner == Computer) {
                Home = Units[i]->Get_Cell();
            }
        }
        Yard = Place(Computer, "YARD");
    }

    ~Placement() override
    {
        for (BuildingClass* product : Products) {
            if (product->InLimbo) {
                delete product;
            }
        }
    }

    BuildingTypeClass* Type(const char* id) { return World.Type<BuildingTypeClass>(id); }

    // A building of the type for the house on the first free place in rings
    // around Home.
    BuildingClass* Place(HouseClass* house, const char* id)
    {
        BuildingTypeClass* const type = Type(id);
        for (int32_t r = 0; r < 24; ++r) {
            for (int32_t dx = -r; dx <= r; ++dx) {
                for (int32_t dy = -r; dy <= r; ++dy) {
                    if (type->Create_And_Place(Cell(Home.X + dx, Home.Y + dy), house)) {
                        const TypeList<BuildingClass*>& owned = house->BuildingLists[HouseClass::OwnedBuildings];
                        return owned[owned.Count() - 1];
                    }
                }
            }
        }
        ADD_FAILURE() << "no room for " << id;
        return nullptr;
    }

    // A finished product of the type, in limbo as its factory holds it.
    BuildingClass* Product(const char* id)
    {
        auto* const product = new BuildingClass(Type(id), Computer);
        Products.push_back(product);
        return product;
    }

    // A plan by hand: the yard on its cell, then the types unplaced.
    void Plan(std::initializer_list<const char*> ids)
    {
        Computer->Base.Nodes.Clear();
        BaseNodeClass yard;
        yard.Type = Type("YARD")->Get_Heap_ID();
        yard.Where = Yard->Top_Left_Cell();
        Computer->Base.Nodes.Add(yard);
        for (const char* id : ids) {
            BaseNodeClass node;
            node.Type = Type(id)->Get_Heap_ID();
            Computer->Base.Nodes.Add(node);
        }
        Computer->Base.CenterCell = Yard->Top_Left_Cell();
    }

    TestWorld World;
    HouseClass* Player = nullptr;
    HouseClass* Computer = nullptr;
    BuildingClass* Yard = nullptr;
    Cell Home;
    int32_t Col = 0;
    int32_t Row = 0;
    std::vector<BuildingClass*> Products;
};

TEST_F(Placement, NewYardAnchorsTheBaseItsHousePlans)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_NE(Computer, nullptr);
    ASSERT_NE(Yard, nullptr);
    Type("YARD")->AIBuildThis = true;  // the yard heads the plan
    Computer->Base.Nodes.Clear();
    Computer->Base.CenterCell = Cell();

    // As a construction vehicle's deploy calls it.
    UnitReactionRows.Begin_Computer_Base(*Computer);

    ASSERT_GT(Computer->Base.Nodes.Count(), 0);
    EXPECT_EQ(Computer->Base.Nodes[0].Type, Type("YARD")->Get_Heap_ID());
    EXPECT_EQ(Computer->Base.Nodes[0].Where, Yard->Top_Left_Cell());
    EXPECT_TRUE(Computer->Base.Is_Node_Built(0));
    EXPECT_EQ(Computer->Base.CenterCell, Yard->Top_Left_Cell());
    EXPECT_NE(Computer->Base.Next_Buildable_Node(-1), 0) << "the yard is not built again";

    // Restart_Base with the real planner gives the same anchor.
    Computer->Base.Nodes.Clear();
    Computer->Restart_Base();
    ASSERT_GT(Computer->Base.Nodes.Count(), 0);
    EXPECT_EQ(Computer->Base.Nodes[0].Type, Type("YARD")->Get_Heap_ID());
    EXPECT_TRUE(Computer->Base.Is_Node_Built(0));
}

TEST_F(Placement, MarksCoverTheFoundationsAndCandidatesRingThem)
{
    ASSERT_NE(Yard, nullptr);
    Computer->Refresh_Base_Cells();
    const uint32_t bit = uint32_t(1) << Computer->ID;
    const Cell corner = Yard->Top_Left_Cell();
    const int32_t w = Yard->Type->Width();
    const int32_t h = Yard->Type->Height();
    for (int32_t y = corner.Y - 1; y <= corner.Y + h; ++y) {
        for (int32_t x = corner.X - 1; x <= corner.X + w; ++x) {
            const bool inside = x >= corner.X && x < corner.X + w && y >= corner.Y && y < corner.Y + h;
            const Cell cell(static_cast<int16_t>(x), static_cast<int16_t>(y));
            EXPECT_EQ((TheMap[cell]->HouseMarks & bit) != 0, inside) << x << "," << y;
            EXPECT_EQ(Computer->Base.CandidateCells.ID(cell) != -1, !inside) << x << "," << y;
        }
    }
    EXPECT_EQ(Computer->Base.CandidateCells.Count(), 2 * (w + h) + 4);
    EXPECT_EQ(Computer->BaseRect, TRect<int32_t>(corner.X, corner.Y, w, h));

    // A mark left by a building gone is taken back.
    const Cell stale(static_cast<int16_t>(corner.X + w + 5), corner.Y);
    TheMap[stale]->HouseMarks |= bit;
    Computer->Refresh_Base_Cells();
    EXPECT_EQ(TheMap[stale]->HouseMarks & bit, 0u);

    // The rectangle grows to take in a second building, and a house with
    // none has none.
    BuildingClass* const plant = Place(Computer, "POWER");
    ASSERT_NE(plant, nullptr);
    Computer->Refresh_Base_Cells();
    const Cell other = plant->Top_Left_Cell();
    const int32_t left = std::min<int32_t>(corner.X, other.X);
    const int32_t top = std::min<int32_t>(corner.Y, other.Y);
    const int32_t right = std::max<int32_t>(corner.X + w, other.X + plant->Type->Width());
    const int32_t bottom = std::max<int32_t>(corner.Y + h, other.Y + plant->Type->Height());
    EXPECT_EQ(Computer->BaseRect, TRect<int32_t>(left, top, right - left, bottom - top));
    Player->Refresh_Base_Cells();
    EXPECT_EQ(Player->BaseRect, TRect<int32_t>());
}

TEST_F(Placement, FinishedBuildingLandsOnItsNodesCell)
{
    ASSERT_NE(Yard, nullptr);
    Plan({"POWER", "BARRACKS"});
    // A free cell a few cells off the yard, as a layout step chose it.
    BuildingClass* const probe = Place(Computer, "POWER");
    ASSERT_NE(probe, nullptr);
    const Cell chosen = probe->Top_Left_Cell();
    probe->Remove_From_Map();
    delete probe;
    Computer->Base.Nodes[1].Where = chosen;

    BuildingClass* const power = Product("POWER");
    EXPECT_EQ(Yard->Exit_Object(power), 2);
    EXPECT_FALSE(power->InLimbo);
    EXPECT_EQ(power->Top_Left_Cell(), chosen);
    EXPECT_TRUE(Computer->Base.Is_Node_Built(1));
    EXPECT_EQ(Computer->Plan_Node_For(Type("POWER")), -1) << "no power plant left to place";
}

// The whole way: the yard's factory finishes the plan's next building and
// lets it out onto the base.
TEST_F(Placement, YardsFactoryPutsItsProductDownAndCountsItBuilt)
{
    ASSERT_NE(Yard, nullptr);
    Plan({"POWER"});
    BuildingTypeClass* const power = Type("POWER");
    const int32_t index = power->Get_Heap_ID();
    power->Prerequisite.Clear();
    Computer->TechLevel = 10;
    Computer->Credits = 10000;
    // The house chooses the node's type and its yard begins it.
    for (int32_t frames = 0; !Computer->Base.Is_Node_Built(1) && frames < 60 * 255; ++frames) {
        World.Logic_Step();
    }
    ASSERT_TRUE(Computer->Base.Is_Node_Built(1));
    EXPECT_EQ(Computer->BuildingsBuilt.Value(index), 1);
    // The factory let it go; it may have begun the house's next choice.
    const FactoryClass* const next = Computer->Fetch_Factory(RTTI_BUILDINGTYPE, false, 0);
    EXPECT_TRUE(next == nullptr || next->Object == nullptr || next->Object->InLimbo);
    EXPECT_TRUE(Computer->Near_Own_Building(power, Computer->Base.Nodes[1].Where));
}

// The node whose building the yard is making is taken: the house's next
// choice is the node after it, so each planned building is made once, a
// type planned twice twice.
TEST_F(Placement, TheNodeUnderWayIsNotChosenAgain)
{
    ASSERT_NE(Yard, nullptr);
    Plan({"POWER", "BARRACKS", "POWER"});
    for (const char* id : {"POWER", "BARRACKS"}) {
        Type(id)->Prerequisite.Clear();
    }
    Type("BARRACKS")->PowerDrain = 0;
    Rules->AIRestrictReplaceTime = 0;
    Computer->TechLevel = 10;
    Computer->Credits = 100000;
    const FactoryClass* making = nullptr;
    for (int32_t frames = 0; making == nullptr && frames < 60 * 255; ++frames) {
        World.Logic_Step();
        making = Computer->Fetch_Factory(RTTI_BUILDINGTYPE, false, 0);
    }
    ASSERT_NE(making, nullptr);
    ASSERT_EQ(making->Get_Object()->Techno_Type_Class(), Type("POWER"));
    ASSERT_FALSE(Computer->Base.Is_Node_Built(1));
    EXPECT_EQ(Computer->Base.Next_Buildable_Node(-1), 2);
    EXPECT_EQ(Computer->Base.Next_Buildable_Node(1), 2);
    Computer->BuildStructure = -1;
    Computer->AI_Building();
    EXPECT_EQ(Computer->Suggested_Building(), Type("BARRACKS"));

    const auto plan_built = [this] {
        return Computer->Base.Is_Node_Built(1) && Computer->Base.Is_Node_Built(2) && Computer->Base.Is_Node_Built(3);
    };
    for (int32_t frames = 0; !plan_built() && frames < 3 * 60 * 255; ++frames) {
        World.Logic_Step();
    }
    ASSERT_TRUE(plan_built());
    // Long enough for a second of each to be made and put down.
    World.Logic_Step(60 * 255);
    EXPECT_EQ(Computer->BuildingsBuilt.Value(Type("POWER")->Get_Heap_ID()), 2);
    EXPECT_EQ(Computer->BuildingsBuilt.Value(Type("BARRACKS")->Get_Heap_ID()), 1);
}

TEST_F(Placement, WithoutANodeCellTheNearestSpotOfTheBaseIsTakenAndKept)
{
    ASSERT_NE(Yard, nullptr);
    Plan({"POWER", "REFINERY"});
    Computer->Refresh_Base_Cells();
    const Cell best = Computer->Find_Build_Location(Type("POWER"), HouseClass::Score_Cell_By_Distance, 0);
    ASSERT_NE(best, Cell()) << "the yard leaves room beside it";

    BuildingClass* const power = Product("POWER");
    EXPECT_EQ(Yard->Exit_Object(power), 2);
    EXPECT_EQ(power->Top_Left_Cell(), best);
    EXPECT_EQ(Computer->Base.Nodes[1].Where, best);
    EXPECT_TRUE(Computer->Base.Is_Node_Built(1));
    EXPECT_TRUE(Computer->Near_Own_Building(Type("POWER"), best));
    // Its own foundation joins the marks: the next spot keeps clear of it.
    const uint32_t bit = uint32_t(1) << Computer->ID;
    EXPECT_NE(TheMap[best]->HouseMarks & bit, 0u);

    BuildingClass* const refinery = Product("REFINERY");
    EXPECT_EQ(Yard->Exit_Object(refinery), 2);
    EXPECT_NE(refinery->Top_Left_Cell(), best);
    EXPECT_TRUE(Computer->Base.Is_Node_Built(2));

    // Not in the plan: placed by distance all the same.
    BuildingClass* const barracks = Product("BARRACKS");
    EXPECT_EQ(Yard->Exit_Object(barracks), 2);
    EXPECT_FALSE(barracks->InLimbo);
}

TEST_F(Placement, BlockedOrMissingSpotWaitsForTheNextTry)
{
    ASSERT_NE(Yard, nullptr);
    Plan({"POWER", "POWER"});
    // The node's cell under the yard itself: it stays taken, so the
    // building goes to the base's best spot and the node with it.
    Computer->Base.Nodes[1].Where = Yard->Top_Left_Cell();
    BuildingClass* const placed = Product("POWER");
    EXPECT_EQ(Yard->Exit_Object(placed), 2);
    EXPECT_FALSE(placed->InLimbo);
    EXPECT_EQ(Computer->Base.Nodes[1].Where, placed->Top_Left_Cell());
    EXPECT_TRUE(Computer->Base.Is_Node_Built(1));

    // No node cell and no base centre: the spot search has nowhere to go.
    BuildingClass* const power = Product("POWER");
    Computer->Base.Nodes[2].Where = Cell();
    Computer->Base.CenterCell = Cell();
    Computer->BaseCenter = Coordinate();
    EXPECT_EQ(Yard->Exit_Object(power), 1);
    EXPECT_TRUE(power->InLimbo);

    // A person's yard waits for the player's placement.
    BuildingClass* const human_yard = Place(Player, "YARD");
    ASSERT_NE(human_yard, nullptr);
    auto* const offered = new BuildingClass(Type("POWER"), Player);
    EXPECT_EQ(human_yard->Exit_Object(offered), 1);
    EXPECT_TRUE(offered->InLimbo);
    delete offered;
}

// A wall put down stands as its overlay, not as a building: its node is
// built once the overlay is on the node's cell, or the house would order
// the same wall for ever.
TEST_F(Placement, AWallNodeIsBuiltByItsOverlay)
{
    ASSERT_NE(Yard, nullptr);
    BuildingTypeClass* const wall = Type("WALL");
    const int32_t index = OverlayTypeClass::From_Name("CYCL");
    ASSERT_GE(index, 0);
    OverlayTypeClass* const saved = wall->ToOverlay;
    wall->ToOverlay = OverlayTypeRegistry[index];
    Plan({"WALL"});
    const Cell at(Yard->Top_Left_Cell().X - 3, Yard->Top_Left_Cell().Y);
    Computer->Base.Nodes[1].Where = at;
    CellClass& cell = *TheMap[at];
    const int32_t before = cell.OverlayTypeIndex;
    EXPECT_FALSE(Computer->Base.Is_Node_Built(1));
    cell.OverlayTypeIndex = index;
    EXPECT_TRUE(Computer->Base.Is_Node_Built(1));
    EXPECT_EQ(Computer->Plan_Node_For(wall), -1);
    cell.OverlayTypeIndex = before;
    wall->ToOverlay = saved;
}

// The vehicle rows: a computer construction vehicle sets off to deploy
// while its house needs a base; the house's guard position sends new and
// idle vehicles round the base.
TEST_F(Placement, VehiclesFollowTheHousesBaseNeedsAndGuardPositions)
{
    ASSERT_NE(Yard, nullptr);
    UnitClass* mcv = nullptr;
    UnitClass* other = nullptr;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        UnitClass* const unit = Units[i];
        if (unit->Owner != Computer || unit->Type == nullptr) {
            continue;
        }
        if (unit->Type->DeploysInto == Type("YARD")) {
            mcv = unit;
        } else {
            other = unit;
        }
    }
    ASSERT_NE(mcv, nullptr) << "the skirmish gives the computer its construction vehicle";
    std::unique_ptr<UnitClass> tank;
    if (other == nullptr) {
        World.Picture_Of(Cell(static_cast<int16_t>(Yard->Top_Left_Cell().X + 6), Yard->Top_Left_Cell().Y), Col, Row);
        tank = World.Make_Unit(World.Type<UnitTypeClass>("TANK"), Computer, Col, Row);
        other = tank.get();
    }
    ASSERT_NE(other, nullptr);
    Computer->IsBaseNeeded = false;
    EXPECT_FALSE(UnitAIRows.Wants_Base_Deploy(*other));
    if (mcv != nullptr) {
        EXPECT_FALSE(UnitAIRows.Wants_Base_Deploy(*mcv));
        Computer->IsBaseNeeded = true;
        EXPECT_TRUE(UnitAIRows.Wants_Base_Deploy(*mcv));
        mcv->Assign_Mission(MISSION_GUARD, false);
        mcv->Commence();
        mcv->AI();
        EXPECT_EQ(mcv->Mission, MISSION_HUNT);
        Computer->IsHuman = true;
        EXPECT_FALSE(UnitAIRows.Wants_Base_Deploy(*mcv)) << "a person's vehicle deploys by order";
        Computer->IsHuman = false;
        Computer->IsBaseNeeded = false;
    }
    EXPECT_FALSE(UnitAIRows.Wants_Base_Deploy(*other));

    Computer->BaseCenter = Coordinate(Yard->Top_Left_Cell().X * 256 + 128, Yard->Top_Left_Cell().Y * 256 + 128, 0);
    Cell destination;
    Cell home;
    ASSERT_TRUE(UnitReactionRows.New_Unit_Cells(*Computer, *other, destination, home));
    EXPECT_EQ(destination, home);
    EXPECT_LE(std::abs(destination.X - Yard->Top_Left_Cell().X), 24);
    EXPECT_LE(std::abs(destination.Y - Yard->Top_Left_Cell().Y), 24);

    // An object giving up its order, and one done rescuing, go to a guard
    // position too.
    for (Cell (*row)(FootClass&) : {FootMoveRows.Give_Up_Cell, FootMissionRows.Rescue_Cell}) {
        ASSERT_NE(row, nullptr);
        const Cell goal = row(*other);
        EXPECT_NE(goal, Cell());
        EXPECT_LE(std::abs(goal.X - Yard->Top_Left_Cell().X), 24);
        EXPECT_LE(std::abs(goal.Y - Yard->Top_Left_Cell().Y), 24);
    }
    const auto game = Session.Type;
    Session.Type = GAME_NORMAL;
    EXPECT_EQ(FootMoveRows.Give_Up_Cell(*other), Cell()) << "in a campaign it stays where it gave up";
    Session.Type = game;
}

}  // namespace
