// Where a computer house puts its buildings: the scorers, the influence
// grid, the cell search, the wall runs, the choice of a defence kind and
// weight, and the naval yard's water test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/base_layout_rows.h"
#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/movement_zone_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

using namespace base_layout;

// Open ground of the tiny rules, side x side, with a square lake of the
// given side from the fourth column and third row.
std::string Lake_World(int32_t side, int32_t lake)
{
    std::string text = "world lake\nrules tiny\nplayer Azure\n"
                       "house Azure country=Azure credits=100 control=player\n"
                       "house Crimson country=Crimson credits=100 control=computer\npicture\n";
    for (int32_t row = 0; row < side; ++row) {
        std::string line(side, '.');
        if (row >= 2 && row < 2 + lake) {
            line.replace(3, lake, std::string(lake, '~'));
        }
        text += line + "\n";
    }
    return text;
}

class BaseLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Azure && Power);
    }
    void TearDown() override
    {
        Azure->ThreatGrid = nullptr;
        Session.Type = GAME_NORMAL;
        BaseLayoutRows = BaseLayoutRowTable();
    }

    // The plan's rows as the plan answers them in these worlds: the first
    // type of a list, every prerequisite met.
    static void Plan_Rows()
    {
        BaseLayoutRows.First_Buildable_Type = [](HouseClass&, const TypeList<BuildingTypeClass*>& list) {
            return list.Count() > 0 ? list[0] : nullptr;
        };
        BaseLayoutRows.Prerequisites_Met_By = [](HouseClass&, const BuildingTypeClass*,
                                                 const TypeList<BuildingTypeClass*>&, int32_t) { return true; };
    }

    static BaseNodeClass Node(int32_t type, const Cell& where = Cell())
    {
        BaseNodeClass node;
        node.Type = type;
        node.Where = where;
        return node;
    }

    static std::vector<std::pair<int32_t, Cell>> Nodes(const HouseClass* house)
    {
        std::vector<std::pair<int32_t, Cell>> out;
        for (int32_t i = 0; i < house->Base.Nodes.Count(); ++i) {
            out.push_back({house->Base.Nodes[i].Type, house->Base.Nodes[i].Where});
        }
        return out;
    }

    Cell At(int32_t col, int32_t row) const { return World.At(col, row); }

    TestWorld World = TestWorld::From_Text(Lake_World(40, 0));
    HouseClass* Azure = World.House("Azure");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
};

// Distance is the larger axis in thousands; the threat scorer reads the
// grid of the base rectangle (0 off it) and weighs the turn from the asked
// direction, folded past half a circle.
TEST_F(BaseLayoutTest, ScorersRankByDistanceAndThreat)
{
    const Cell centre = At(20, 20);
    Azure->Base.CenterCell = centre;
    EXPECT_EQ(HouseClass::Score_Cell_By_Distance(Azure, At(23, 15), 7, 0), 5007);
    EXPECT_EQ(HouseClass::Score_Cell_By_Distance(Azure, centre, 0, 0), 0);

    Azure->BaseRect = TRect<int32_t>(centre.X - 5, centre.Y - 5, 10, 10);
    std::vector<int32_t> grid(100, 0);
    grid[5 * 10 + 8] = 3;  // the cell 3 east of the centre
    Azure->ThreatGrid = grid.data();
    const Cell east = Cell(centre.X + 3, centre.Y);
    const struct {
        const char* Name;
        Cell Where;
        int32_t Extra;
        int32_t Score;
    } cases[] = {
        {"no direction", east, -1, 1000 * 128 * 3 + 4},
        {"off the grid", Cell(centre.X + 7, centre.Y), -1, 4},
        {"facing it", east, 2, 1000 * 128 * 3 + 4},
        {"a quarter turn away", east, 0, 1000 * (128 * 3 + 64) + 4},
        {"half a turn away folds", east, 6, 1000 * (128 * 3 + 127) + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(HouseClass::Score_Cell_By_Threat(Azure, c.Where, 4, c.Extra), c.Score);
    }
}

// Full weight within a cell, w / 1.4 at 5 cells, nothing from 6; a weight
// below 1 counts 1; the window is cut to the rectangle.
TEST_F(BaseLayoutTest, InfluenceFallsOffToSixCells)
{
    auto building = World.Make(Power, Azure, 20, 20);
    const Cell at = building->Get_Cell();
    const TRect<int32_t> rect(at.X - 8, at.Y - 8, 16, 16);
    const auto value = [&](const std::vector<int32_t>& grid, int32_t dx, int32_t dy) {
        return grid[(at.Y + dy - rect.Y) * rect.Width + (at.X + dx - rect.X)];
    };
    std::vector<int32_t> grid(16 * 16, 0);
    Azure->Add_Influence(building.get(), 140, grid.data(), rect);
    EXPECT_EQ(value(grid, 0, 0), 140);
    EXPECT_EQ(value(grid, 1, 0), 140);
    EXPECT_EQ(value(grid, -5, 0), 100);
    EXPECT_EQ(value(grid, 3, 4), 100);
    EXPECT_EQ(value(grid, -6, 0), 0);
    EXPECT_EQ(value(grid, 0, -6), 0);
    EXPECT_EQ(value(grid, 5, 5), 0);

    std::vector<int32_t> small(16 * 16, 0);
    Azure->Add_Influence(building.get(), 0, small.data(), rect);
    EXPECT_EQ(value(small, 0, 0), 1);

    const TRect<int32_t> beside(at.X + 2, at.Y, 4, 1);
    std::vector<int32_t> strip(4, 0);
    Azure->Add_Influence(building.get(), 140, strip.data(), beside);
    EXPECT_EQ(strip, (std::vector<int32_t>{127, 116, 107, 100}));
}

// The search looks away from the house's own cells, best score first.
TEST_F(BaseLayoutTest, BuildLocationLooksAwayFromOwnCells)
{
    Azure->BaseCenter = Coordinate(30 * 256 + 128, 7 * 256 + 128, 0);
    EXPECT_EQ(Azure->Find_Build_Location(Power, &HouseClass::Score_Cell_By_Distance, 0), Cell(30, 7))
        << "no base yet: the base centre's cell";

    Rules->AIBaseSpacing = 1;
    const Cell centre = At(16, 16);
    Azure->Base.CenterCell = centre;
    const Cell near = At(18, 16);
    const Cell far = At(16, 8);
    Azure->Base.CandidateCells.Clear();
    Azure->Base.CandidateCells.Add(far);
    Azure->Base.CandidateCells.Add(near);
    EXPECT_EQ(Azure->Find_Build_Location(Power, &HouseClass::Score_Cell_By_Distance, 0), Cell())
        << "no own cell beside either candidate";

    const uint32_t bit = uint32_t(1) << Azure->ID;
    for (const Cell& m : {near, far}) {
        TheMap[Cell(m.X - 1, m.Y)]->HouseMarks = bit;  // own cells west: look east
    }
    // East of the candidate by the spacing, one row up, the first of three.
    const int32_t g = 1 + (Power->ProtectWithWall || Power->WantsExtraSpace ? 1 : 0);
    const Cell expected(int16_t(near.X + g), int16_t(near.Y - 1));
    EXPECT_EQ(Azure->Find_Build_Location(Power, &HouseClass::Score_Cell_By_Distance, 0), expected);
    for (const Cell& m : {near, far}) {
        TheMap[Cell(m.X - 1, m.Y)]->HouseMarks = 0;
    }
}

// A cloak generator goes nearest the base centre in leptons, whatever the
// scorer; a distance whose square passes 31 bits still ranks as far.
TEST_F(BaseLayoutTest, CloakGeneratorRanksByLeptonDistance)
{
    Rules->AIBaseSpacing = 1;
    Power->CloakGenerator = true;
    const Cell nearer = At(24, 16);
    const Cell farther(int16_t(nearer.X - 16), nearer.Y);
    ASSERT_TRUE(TheMap.In_Map(farther));
    Azure->Base.CenterCell = At(16, 16);
    Azure->BaseCenter = Coordinate(nearer.X * 256 + 128 + 46000, nearer.Y * 256 + 128, 0);
    Azure->Base.CandidateCells.Clear();
    Azure->Base.CandidateCells.Add(farther);  // 50,096 leptons away
    Azure->Base.CandidateCells.Add(nearer);   // 46,000
    const uint32_t bit = uint32_t(1) << Azure->ID;
    for (const Cell& m : {nearer, farther}) {
        TheMap[Cell(m.X - 1, m.Y)]->HouseMarks = bit;
    }
    const int32_t g = 1 + (Power->ProtectWithWall || Power->WantsExtraSpace ? 1 : 0);
    EXPECT_EQ(Azure->Find_Build_Location(Power, &HouseClass::Score_Cell_By_Distance, 0),
              Cell(int16_t(nearer.X + g), int16_t(nearer.Y - 1)));
    for (const Cell& m : {nearer, farther}) {
        TheMap[Cell(m.X - 1, m.Y)]->HouseMarks = 0;
    }
    Power->CloakGenerator = false;
}

// A base with no rated building: the quarters tie (the first with a cell
// wins), the deficits tie, and the one type rated in kind 2 is taken.
TEST_F(BaseLayoutTest, DefenceGoesToTheGivenCellOfTheWeakestQuarter)
{
    BuildingTypeClass* const turret = World.Type<BuildingTypeClass>("TURRET");
    BuildingTypeClass* const wall = World.Type<BuildingTypeClass>("WALL");
    ASSERT_TRUE(turret && wall);
    for (int32_t i = 0; i < BuildingTypeRegistry.Count(); ++i) {
        BuildingTypeClass* const type = BuildingTypeRegistry[i];
        type->AntiAirValue = type->AntiArmorValue = type->AntiInfantryValue = 0;
    }
    turret->AntiInfantryValue = 7;
    turret->Owner = ~0u;
    turret->TechLevel = 1;
    Azure->TechLevel = 10;
    const int32_t turret_index = BuildingTypeRegistry.Index_Of(turret);
    const int32_t wall_index = BuildingTypeRegistry.Index_Of(wall);
    Rules->ConcreteWalls.Clear();
    Rules->ConcreteWalls.Add(wall);

    const Cell centre = At(16, 16);
    Azure->Base.CenterCell = centre;
    Azure->BaseRect = TRect<int32_t>(centre.X - 6, centre.Y - 6, 12, 12);
    const Cell north(centre.X, centre.Y - 4);
    const Cell east(centre.X + 4, centre.Y);
    const Cell other(centre.X + 1, centre.Y + 5);
    DynamicVectorClass<Cell> cells;
    cells.Add(east);
    cells.Add(north);

    // Nothing to build before the plan's rows land: nothing changes.
    Azure->Base.Nodes.Clear();
    Azure->Base.Nodes.Add(Node(0));
    Azure->Base.Nodes.Add(Node(-1));
    EXPECT_FALSE(Azure->Choose_Base_Defense(1, &cells));
    EXPECT_EQ(Nodes(Azure), (std::vector<std::pair<int32_t, Cell>>{{0, Cell()}, {-1, Cell()}}));
    EXPECT_EQ(cells.Count(), 2);

    Plan_Rows();
    Azure->TargetShares[2] = 0.5f;
    EXPECT_TRUE(Azure->Choose_Base_Defense(1, &cells));
    EXPECT_EQ(Nodes(Azure), (std::vector<std::pair<int32_t, Cell>>{{0, Cell()}, {turret_index, north}}));
    ASSERT_EQ(cells.Count(), 1);
    EXPECT_EQ(cells[0], east);
    EXPECT_FLOAT_EQ(Azure->TargetShares[2], 0.33f);
    EXPECT_EQ(Azure->ThreatGrid, nullptr);

    // A node of its own type takes the cell, the placeholder after it the
    // drawn type there, and the wall planned last on that cell goes.
    Azure->Base.Nodes.Clear();
    Azure->Base.Nodes.Add(Node(turret_index));
    Azure->Base.Nodes.Add(Node(-1));
    Azure->Base.Nodes.Add(Node(wall_index, east));
    Azure->Base.Nodes.Add(Node(wall_index, other));
    Azure->Base.Nodes.Add(Node(wall_index, east));
    EXPECT_TRUE(Azure->Choose_Base_Defense(0, &cells));
    EXPECT_EQ(Nodes(Azure), (std::vector<std::pair<int32_t, Cell>>{
                                {turret_index, east}, {turret_index, east}, {wall_index, east}, {wall_index, other}}));
    EXPECT_EQ(cells.Count(), 0);
}

// Around a 7 x 3 base on open ground: the 9-cell sides walked east get an
// east-west gate in their middle, the 5-cell sides walked south a
// north-south one; walls first, then gates.
TEST_F(BaseLayoutTest, WallRingAroundTheBase)
{
    Plan_Rows();
    BuildingTypeClass* const wall = World.Type<BuildingTypeClass>("WALL");
    BuildingTypeClass* const ew = World.Type<BuildingTypeClass>("GATE");
    BuildingTypeClass* const ns = World.Type<BuildingTypeClass>("SILO");
    ASSERT_TRUE(wall && ew && ns);
    Rules->ConcreteWalls.Clear();
    Rules->ConcreteWalls.Add(wall);
    Rules->EWGates.Clear();
    Rules->EWGates.Add(ew);
    Rules->NSGates.Clear();
    Rules->NSGates.Add(ns);
    const Cell c = At(16, 16);
    Azure->BaseRect = TRect<int32_t>(c.X - 3, c.Y - 1, 7, 3);
    Azure->Base.Nodes.Clear();
    Azure->Plan_Base_Walls();

    const TRect<int32_t>& r = Azure->ExpandedBaseRect;
    EXPECT_EQ(r.X, c.X - 4);
    EXPECT_EQ(r.Y, c.Y - 2);
    EXPECT_EQ(r.Width, 9);
    EXPECT_EQ(r.Height, 5);
    const auto at = [&](int32_t dx, int32_t dy) { return Cell(int16_t(r.X + dx), int16_t(r.Y + dy)); };
    const int32_t w = BuildingTypeRegistry.Index_Of(wall);
    const int32_t g = BuildingTypeRegistry.Index_Of(ew);
    const int32_t n = BuildingTypeRegistry.Index_Of(ns);
    std::vector<std::pair<int32_t, Cell>> expected;
    for (const int32_t row : {0, 4}) {
        for (const int32_t p : {0, 1, 2, 6, 7, 8}) {
            expected.push_back({w, at(p, row)});
        }
    }
    for (const int32_t col : {0, 8}) {
        for (const int32_t p : {0, 4}) {
            expected.push_back({w, at(col, p)});
        }
    }
    expected.push_back({g, at(3, 0)});
    expected.push_back({g, at(3, 4)});
    expected.push_back({n, at(0, 1)});
    expected.push_back({n, at(8, 1)});
    EXPECT_EQ(Nodes(Azure), expected);
}

TEST(BaseLayoutFacing, PointsAwayFromTheSum)
{
    const struct {
        int32_t X, Y, Facing;
    } cases[] = {{-1, 0, 2}, {0, -1, 4}, {1, 0, 6}, {0, 1, 0}, {-1, -1, 3}, {1, 1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        EXPECT_EQ(Facing_Away(c.X, c.Y), c.Facing);
    }
}

// S suitable, o an overlay or slope (soft), X anything else (hard).
TEST(BaseLayoutWalls, RunsTakeGatesOrWallsByTheirEnding)
{
    const auto fits = [](const std::string& text) {
        std::vector<WallFit> out;
        for (const char c : text) {
            out.push_back(c == 'S' ? FIT_SUITABLE : c == 'o' ? FIT_SOFT : FIT_HARD);
        }
        return out;
    };
    const struct {
        const char* Side;
        std::vector<int32_t> Walls;
        std::vector<int32_t> Gates;
    } cases[] = {
        {"SSSSSSSSS", {0, 1, 2, 6, 7, 8}, {3}},
        {"SSSSSSSSSX", {0, 1, 2, 6, 7, 8}, {3}},
        {"SSSSS", {0, 4}, {1}},
        {"SSSS", {}, {}},
        {"SSSo", {0, 1, 2}, {}},
        {"SSSX", {}, {}},
        // A soft cell is remembered until a hard one, which uses it.
        {"oSSSX", {1, 2, 3}, {}},
        {"oXSSSX", {}, {}},
        {"oSSSSSSX", {1, 2, 3, 4, 5, 6}, {}},
        {"XSSSSSoSS", {1, 2, 3, 4, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Side);
        std::vector<int32_t> walls;
        std::vector<int32_t> gates;
        Lay_Wall_Side(fits(c.Side), walls, gates);
        EXPECT_EQ(walls, c.Walls);
        EXPECT_EQ(gates, c.Gates);
    }
}

// Equal deficits (an unrated quarter) go to kind 2, an empty kind gives way
// to kind 1, then 2, then 0.
TEST(BaseLayoutDefence, KindFollowsTheDeficitsThenTheLists)
{
    const struct {
        const char* Name;
        double Deficits[3];
        bool Has[3];
        int32_t Kind;
    } cases[] = {
        {"equal", {0.33, 0.33, 0.33}, {true, true, true}, 2},
        {"equal, no kind 2", {0.33, 0.33, 0.33}, {true, true, false}, 1},
        {"equal, only kind 0", {0.33, 0.33, 0.33}, {true, false, false}, 0},
        {"nothing to build", {0.33, 0.33, 0.33}, {false, false, false}, -1},
        {"kind 0 short", {0.33, -0.1, 0.0}, {true, true, true}, 0},
        {"kind 0 ties kind 1", {0.2, 0.2, 0.0}, {true, true, true}, 1},
        {"kind 1 short", {-0.5, 0.1, 0.0}, {true, true, true}, 1},
        {"kind 0 short, none of it", {0.33, -0.1, 0.0}, {false, true, true}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Choose_Defence_Kind(c.Deficits, c.Has), c.Kind);
    }
}

// A type that costs nothing weighs as if it cost 1 credit's share of 10,000.
TEST(BaseLayoutDefence, WeightOfAFreeTypeIsBounded)
{
    EXPECT_EQ(Defence_Weight(600, 40), 16 + 40);
    EXPECT_EQ(Defence_Weight(20000, 3), 3);
    EXPECT_EQ(Defence_Weight(0, 40), 10000 + 40);
}

// The layout takes the plan's answers by default.
TEST(BaseLayoutRows, ThePlanAnswersTheLayout)
{
    BaseLayoutRows = BaseLayoutRowTable();
    EXPECT_TRUE(Base_Layout_Missing_Rows().empty());
}

// Node k goes, the nodes after it move down, and the house stops planning
// naval buildings.
void Expect_Yard_Dropped(HouseClass* house, int32_t yard_type)
{
    ASSERT_EQ(house->Base.Nodes.Count(), 2);
    EXPECT_EQ(house->Base.Nodes[0].Type, 0);
    EXPECT_EQ(house->Base.Nodes[1].Type, 2);
    EXPECT_NE(house->Base.Nodes[1].Type, yard_type);
    EXPECT_FALSE(house->IsNavalAllowed);
}

void Plan_Three(HouseClass* house, int32_t yard_type, const Cell& centre)
{
    house->Base.Nodes.Clear();
    for (const int32_t type : {0, yard_type, 2}) {
        BaseNodeClass node;
        node.Type = type;
        house->Base.Nodes.Add(node);
    }
    house->Base.CenterCell = centre;
    house->BaseCenter = Coordinate(centre.X * 256 + 128, centre.Y * 256 + 128, 0);
    house->IsNavalAllowed = true;
}

TEST(BaseLayoutNaval, SmallLakeDropsTheYard)
{
    TestWorld world = TestWorld::From_Text(Lake_World(24, 12));
    ASSERT_TRUE(world.Loaded()) << world.Error();
    HouseClass* const azure = world.House("Azure");
    Plan_Three(azure, 5, world.At(1, 8));
    azure->Plan_Naval_Yard(1);
    Expect_Yard_Dropped(azure, 5);
}

// A lake big enough beside the base: the yard stays, on a water spot the
// map offers near the base centre.
TEST(BaseLayoutNaval, BigLakeKeepsTheYardOnAWaterSpot)
{
    TestWorld world = TestWorld::From_Text(Lake_World(62, 56));
    ASSERT_TRUE(world.Loaded()) << world.Error();
    HouseClass* const azure = world.House("Azure");
    BuildingTypeClass* const yard = world.Type<BuildingTypeClass>("DEPOT");
    ASSERT_TRUE(yard);
    Rules->BuildNavalYard.Clear();
    Rules->BuildNavalYard.Add(yard);
    yard->AIBasePlanningSide = -1;
    const int32_t yard_index = BuildingTypeRegistry.Index_Of(yard);
    const Cell centre = world.At(1, 30);
    Plan_Three(azure, yard_index, centre);
    // The shore test makes a harvester.
    Register_Class_Factories();
    azure->Plan_Naval_Yard(1);
    Revoke_Class_Factories();

    ASSERT_EQ(azure->Base.Nodes.Count(), 3);
    EXPECT_TRUE(azure->IsNavalAllowed);
    int32_t zone = -1;
    TheMap.Largest_Water_Zone(zone);
    DynamicVectorClass<Cell> spots;
    TheMap.Find_Water_Spots(centre, 25, 30, MZONE_WATER, zone, spots, yard->Width() + 1, yard->Height() + 1);
    EXPECT_GE(spots.ID(azure->Base.Nodes[1].Where), 0);
}

// A lake big enough, a naval yard type, but no harvester to test the shore.
TEST(BaseLayoutNaval, NoHarvesterTypeDropsTheYard)
{
    TestWorld world = TestWorld::From_Text(Lake_World(62, 56));
    ASSERT_TRUE(world.Loaded()) << world.Error();
    HouseClass* const azure = world.House("Azure");
    BuildingTypeClass* const yard = world.Type<BuildingTypeClass>("DEPOT");
    UnitTypeClass* const harvester = world.Type<UnitTypeClass>("HARV");
    ASSERT_TRUE(yard && harvester);
    int32_t zone = -1;
    ASSERT_GE(TheMap.Largest_Water_Zone(zone), 3000);
    Rules->BuildNavalYard.Clear();
    Rules->BuildNavalYard.Add(yard);
    yard->AIBasePlanningSide = -1;
    std::strcpy(harvester->IniName, "NOHARV");
    type_registry::IDs_Changed();
    const int32_t yard_index = BuildingTypeRegistry.Index_Of(yard);
    Plan_Three(azure, yard_index, world.At(1, 30));
    azure->Plan_Naval_Yard(1);
    std::strcpy(harvester->IniName, "HARV");
    type_registry::IDs_Changed();
    Expect_Yard_Dropped(azure, yard_index);
}

}  // namespace
