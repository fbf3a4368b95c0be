/*
 * Drives one cell of a real map through spot choice, scatter requests and threat notices, and
 * compares each answer with a worked-out value. The fixture rebuilds a 10 by 10 map for each test
 * and keeps a pointer to one cell, whose level, occupancy bits and objects the tests set directly.
 * What the cell must learn about its objects comes through the global MapRows table, so tests
 * install lambdas there before the call and read the results after it. Map and table outlive a
 * test, which is why they are emptied both before and after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_fixture.h"
#include "map/map_rows.h"
#include "scenario/scenario.h"

namespace {

// A 10 x 10 map with houses and a scenario.
class SpotTest : public HouseTest {
protected:
    SpotTest()
    {
        // Clears what an earlier test in the process may have left in the global map before the
        // resize builds new cells.
        MapTest_Clean();
        EXPECT_TRUE(TheMap.Resize_Map(TRect<int32_t>(0, 0, 10, 10), true, 0, false));
        Target = TheMap[Cell(5, 6)];
    }
    ~SpotTest() override
    {
        // This body runs before the HouseTest destructor, so the cells go while the base fixture
        // is still whole. Emptying the rows keeps this test's lambdas out of the next one.
        TheMap.Free_Cells();
        MapRows = MapStepRows{};
    }

    static void MapTest_Clean()
    {
        // The slot table is allocated just when its capacity is below the full grid, so later
        // tests reuse it.
        if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
            TheMap.Alloc_Cells();
        }
        TheMap.Free_Cells();
        MapRows = MapStepRows{};
    }

    Coordinate At(int32_t x, int32_t y) const
    {
        // A cell is 256 units wide, so x and y are offsets from its low corner and 128, 128 is the
        // centre. Z is 0; tests on a raised cell add the height themselves.
        return Coordinate(Target->MapCoords.X * 256 + x, Target->MapCoords.Y * 256 + y, 0);
    }

    CellClass* Target = nullptr;
};

TEST(CellSpots, SpotOfAPoint)
{
    struct Case {
        int32_t X, Y, Spot;
    };
    // The outer cases fit 1 plus 1 for X above 128 plus 2 for Y above 128: offset 10, 200 gives 1
    // + 0 + 2 = 3. The low corner would give 1, which is reported as 0.
    for (const Case& c : {
             Case{128 + 59, 128, 0},       // 59 from the centre
             Case{128 + 60, 128, 2},       // 60 east: high X, low Y
             Case{128, 128 + 60, 3},       // exactly 128 on X counts low
             Case{128 + 60, 128 + 60, 4},  //
             Case{10, 10, 0},              // the low corner is the centre
             Case{200, 10, 2},             //
             Case{10, 200, 3},             //
         }) {
        // Cell 3, 7 and height 999 are there to show that just the offsets inside the cell decide.
        EXPECT_EQ(CellClass::Spot_Index(Coordinate(3 * 256 + c.X, 7 * 256 + c.Y, 999)), c.Spot) << c.X << "," << c.Y;
    }
}

TEST_F(SpotTest, SpotsZeroAndOneAreNeverHandedOut)
{
    // No occupancy bit is set yet, so the refusals come from the spot number alone, on the ground
    // and on the deck.
    for (const bool alt : {false, true}) {
        EXPECT_FALSE(Target->Is_Spot_Free(0, alt));
        EXPECT_FALSE(Target->Is_Spot_Free(1, alt));
        EXPECT_TRUE(Target->Is_Spot_Free(2, alt));
        EXPECT_FALSE(Target->Is_Spot_Free(5, alt));
        EXPECT_FALSE(Target->Is_Spot_Free(-1, alt));
    }
    // 0x08 is 1 << 3. It sits in the deck's own mask, so spot 3 is taken up there and stays free
    // on the ground.
    Target->AltOccupyFlags = 0x08;
    EXPECT_TRUE(Target->Is_Spot_Free(3, false));
    EXPECT_FALSE(Target->Is_Spot_Free(3, true));
}

TEST_F(SpotTest, FreeSpotSearch)
{
    Target->Level = 2;
    // A level is 104 high: the ground lies at 208 and the deck at 208 + 416 = 624.
    const int32_t ground = 2 * 104;
    // Free: the point's own spot, at the ground height whatever Z says.
    EXPECT_EQ(Target->Free_Spot_Coord(At(64, 200) + Coordinate(0, 0, 77), false, false), At(64, 192) + Coordinate(0, 0, ground));
    // Taken: the row of spot 3 (0, 1 skipped, then 4).
    Target->OccupyFlags = 0x08;
    EXPECT_EQ(Target->Free_Spot_Coord(At(64, 200), false, false), At(192, 192) + Coordinate(0, 0, ground));
    // The deck is its own level, 416 higher.
    EXPECT_EQ(Target->Free_Spot_Coord(At(64, 200), false, true), At(64, 192) + Coordinate(0, 0, ground + 416));
    // Keep takes the spot even when it is taken or the cell is closed.
    Target->OccupyFlags = 0x08 | OCCUPY_VEHICLE;
    EXPECT_EQ(Target->Free_Spot_Coord(At(64, 200), true, false), At(64, 192) + Coordinate(0, 0, ground));
    // Without keep the vehicle bit closes the whole cell, and a default coordinate is the answer
    // for no spot.
    EXPECT_EQ(Target->Free_Spot_Coord(At(64, 200), false, false), Coordinate());
    // Spots 2, 3 and 4 taken: none left.
    Target->OccupyFlags = 0x1C;
    EXPECT_EQ(Target->Free_Spot_Coord(At(128, 128), false, false), Coordinate());
}

TEST_F(SpotTest, CentreRowComesFromTheScenarioGenerator)
{
    ASSERT_NE(Scen, nullptr);
    // Expected: the first of 2, 3, 4 in the drawn row.
    constexpr int32_t FIRST_FREE[4] = {2, 2, 3, 4};
    // Offsets of each spot's middle, indexed by spot number: 0 is the centre, 1 to 4 the quarters.
    constexpr Cell SPOT[5] = {{128, 128}, {64, 64}, {192, 64}, {64, 192}, {192, 192}};
    for (int32_t trial = 0; trial < 8; ++trial) {
        // A copy of the generator yields the same next number, so the row is known in advance
        // without moving the real sequence.
        R250RandomClass twin = Scen->RandomNumber;
        const int32_t row = twin(0, 3);
        // 130, 120 lies within 60 of the centre and so has no quarter of its own, which is what
        // makes the search draw a row.
        const Coordinate spot = Target->Free_Spot_Coord(At(130, 120), false, false);
        const Cell expected = SPOT[FIRST_FREE[row]];
        EXPECT_EQ(spot, At(expected.X, expected.Y)) << row;
        // Equal indexes show that the search drew as often as the twin, once. An extra draw would
        // shift every later random result.
        EXPECT_EQ(Scen->RandomNumber.Index, twin.Index);
    }
}

TEST_F(SpotTest, OnlyAnOpenGateLetsInfantryIntoABuildingCell)
{
    GameActive = true;
    MapObject building(RTTI_BUILDING);
    Target->Add_Object(&building, false);
    Target->OccupyFlags = OCCUPY_OBJECT;
    EXPECT_EQ(Target->Free_Spot_Coord(At(200, 200), false, false), Coordinate());
    // Static, so the lambda can read it without a capture and the test can open the gate after
    // installing the row.
    static bool open = false;
    MapRows.Is_Open_Gate = [](const ObjectClass&) { return open; };
    EXPECT_EQ(Target->Free_Spot_Coord(At(200, 200), false, false), Coordinate());
    open = true;
    EXPECT_EQ(Target->Free_Spot_Coord(At(200, 200), false, false), At(192, 192));
    // The building is a local, so it must leave the cell's list before it goes out of scope.
    Target->Remove_Object(&building, false);
    GameActive = false;
}

TEST_F(SpotTest, ScatterAsksByEliteUnconditionalRulesAbilityAndIQ)
{
    static std::vector<const ObjectClass*> asked;
    asked.clear();
    static const ObjectClass* elite = nullptr;
    static const ObjectClass* able = nullptr;
    static HouseClass* owner = nullptr;
    MapRows.Scatter = [](ObjectClass& object, const Coordinate&, bool, bool) { asked.push_back(&object); };
    MapRows.Is_Elite = [](const ObjectClass& object) { return &object == elite; };
    MapRows.Has_Scatter_Ability = [](const ObjectClass& object) { return &object == able; };
    MapRows.Techno_House = [](const ObjectClass&) { return owner; };

    MapObject plain(RTTI_UNIT), skilled(RTTI_UNIT), tree(RTTI_TERRAIN, Coordinate(), false);
    // The cell visits its objects in the reverse of this order, so the list below starts with the
    // last one added.
    for (MapObject* object : {&tree, &skilled, &plain}) {
        Target->Add_Object(object, false);
    }
    const std::vector<const ObjectClass*> all = {&plain, &skilled, &tree};

    // There is no owner and nothing is elite, so ability alone gets an object asked.
    able = &skilled;
    Target->Scatter_Objects(Coordinate(), false, false, false);
    EXPECT_EQ(asked, std::vector<const ObjectClass*>{&skilled});

    asked.clear();
    owner = new HouseClass(Country(nullptr));
    // An IQ equal to the rule's value is enough. Both units are asked now, but the tree is still
    // passed over.
    owner->IQ = TestRules.Scatter;
    Target->Scatter_Objects(Coordinate(), false, false, false);
    EXPECT_EQ(asked, (std::vector<const ObjectClass*>{&plain, &skilled}));

    asked.clear();
    // One below the threshold, the house no longer helps. The elite unit heads the list, and the
    // objects behind it are asked as well, even the tree.
    owner->IQ = TestRules.Scatter - 1;
    elite = &plain;
    Target->Scatter_Objects(Coordinate(), false, false, false);
    EXPECT_EQ(asked, all);

    asked.clear();
    elite = nullptr;
    TestRules.PlayerScatter = true;
    Target->Scatter_Objects(Coordinate(), false, false, false);
    EXPECT_EQ(asked, all);
    TestRules.PlayerScatter = false;

    asked.clear();
    Target->Scatter_Objects(Coordinate(), false, true, false);
    EXPECT_EQ(asked, all);
    asked.clear();
    Target->Scatter_Objects(Coordinate(), false, true, true);  // the deck is empty
    EXPECT_TRUE(asked.empty());
    for (MapObject* object : {&tree, &skilled, &plain}) {
        Target->Remove_Object(object, false);
    }
}

TEST_F(SpotTest, ThreatGoesToEveryHouseButItselfAndHumanAllies)
{
    HouseClass* source = new HouseClass(Country(nullptr));
    HouseClass* computer_ally = new HouseClass(Country(nullptr));
    HouseClass* human_ally = new HouseClass(Country(nullptr));
    HouseClass* human_enemy = new HouseClass(Country(nullptr));
    human_ally->IsHuman = true;
    human_enemy->IsHuman = true;
    // The alliance is a bit at the source's ID in the receiver's own mask; the source's mask is
    // left alone.
    computer_ally->Allies = 1u << source->ID;
    human_ally->Allies = 1u << source->ID;

    Target->Notify_Houses(source->ID, 64);
    // Threat is stored per region rather than per cell, so the test must look up the region that
    // holds the target.
    const int32_t region = MapClass::Region_Index(Target->MapCoords);
    EXPECT_EQ(source->RegionValues[region], 0);
    EXPECT_EQ(human_ally->RegionValues[region], 0);
    EXPECT_GT(computer_ally->RegionValues[region], 0);
    // A computer ally gets the same amount as a human enemy: being allied spares a house only if
    // it is human.
    EXPECT_EQ(human_enemy->RegionValues[region], computer_ally->RegionValues[region]);
}

}  // namespace
