// The two object chains of a cell and the queries over them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/mouse.h"
#include "map_fixture.h"

namespace {

std::vector<const ObjectClass*> Chain(const ObjectClass* head)
{
    std::vector<const ObjectClass*> chain;
    for (const ObjectClass* at = head; at != nullptr && chain.size() < 20; at = at->Next) {
        chain.push_back(at);
    }
    return chain;
}

class CellObjectsTest : public MapTest {
protected:
    CellObjectsTest() { cell.MapCoords = Cell(10, 20); }

    CellClass cell;
    MapObject building1{RTTI_BUILDING};
    MapObject building2{RTTI_BUILDING};
    MapObject vehicle{RTTI_UNIT};
    MapObject soldier{RTTI_INFANTRY};
};

TEST_F(CellObjectsTest, BuildingsKeepToTheTail)
{
    cell.Add_Object(&building1, false);
    cell.Add_Object(&building2, false);
    cell.Add_Object(&vehicle, false);
    EXPECT_EQ(Chain(cell.FirstObject), (std::vector<const ObjectClass*>{&vehicle, &building1, &building2}));
    EXPECT_EQ(cell.AltObject, nullptr);

    cell.Add_Object(&soldier, true);
    cell.Add_Object(nullptr, true);
    EXPECT_EQ(Chain(cell.AltObject), std::vector<const ObjectClass*>{&soldier});
}

// An object already in the chain stays where it is, and one that is not
// there cannot be removed; neither changes a link.
TEST_F(CellObjectsTest, ReAddingOrRemovingAnAbsentObjectChangesNothing)
{
    cell.Add_Object(&building1, false);
    cell.Add_Object(&building2, false);
    cell.Add_Object(&vehicle, false);
    const std::vector<const ObjectClass*> chain{&vehicle, &building1, &building2};
    for (MapObject* again : {&vehicle, &building1, &building2}) {
        EXPECT_DEBUG_DEATH(cell.Add_Object(again, false), "already in");
        EXPECT_EQ(Chain(cell.FirstObject), chain);
    }
    MapObject elsewhere{RTTI_UNIT};
    MapObject after{RTTI_UNIT};
    elsewhere.Next = &after;
    cell.Remove_Object(&elsewhere, false);
    cell.Remove_Object(&vehicle, true);
    cell.Remove_Object(nullptr, false);
    EXPECT_EQ(Chain(cell.FirstObject), chain);
    EXPECT_EQ(elsewhere.Next, &after);

    cell.Remove_Object(&building1, false);
    EXPECT_EQ(Chain(cell.FirstObject), (std::vector<const ObjectClass*>{&vehicle, &building2}));
    EXPECT_EQ(building1.Next, nullptr);
    cell.Remove_Object(&vehicle, false);
    EXPECT_EQ(Chain(cell.FirstObject), std::vector<const ObjectClass*>{&building2});
    cell.Remove_Object(&building2, false);
    EXPECT_EQ(cell.FirstObject, nullptr);
}

// The rows of the sight and object code are asked for every object but
// infantry's occupation, which infantry keeps itself.
TEST_F(CellObjectsTest, SeenAndOccupationRows)
{
    static std::vector<std::string> calls;
    calls.clear();
    MapRows.Object_Seen = [](ObjectClass& object, CellClass&) {
        calls.push_back("seen " + std::to_string(object.Get_RTTI()));
    };
    MapRows.Occupy_Bit = [](ObjectClass& object, CellClass&, bool set) {
        calls.push_back((set ? "occupy " : "vacate ") + std::to_string(object.Get_RTTI()));
    };
    cell.Add_Object(&vehicle, false);
    cell.Add_Object(&soldier, false);
    cell.Remove_Object(&soldier, false);
    cell.Remove_Object(&vehicle, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"seen 1", "occupy 1", "seen 15", "vacate 1"}));
}

TEST_F(CellObjectsTest, KindQueriesNeedAGame)
{
    MapObject aircraft{RTTI_AIRCRAFT};
    MapObject tree{RTTI_TERRAIN, Coordinate(), false};
    MapObject tank{RTTI_UNIT};
    for (MapObject* object : {&building1, &vehicle, &soldier, &aircraft, &tree}) {
        cell.Add_Object(object, false);
    }
    cell.Add_Object(&tank, true);

    GameActive = false;
    EXPECT_EQ(cell.Cell_Building(), nullptr);
    EXPECT_EQ(cell.Cell_Unit(false), nullptr);
    EXPECT_EQ(cell.Find_Object(RTTI_INFANTRY, false), nullptr);

    GameActive = true;
    EXPECT_EQ(cell.Cell_Building(), &building1);
    EXPECT_EQ(cell.Cell_Unit(false), &vehicle);
    EXPECT_EQ(cell.Cell_Unit(true), &tank);
    EXPECT_EQ(cell.Cell_Infantry(false), &soldier);
    EXPECT_EQ(cell.Cell_Infantry(true), nullptr);
    EXPECT_EQ(cell.Cell_Aircraft(false), &aircraft);
    EXPECT_EQ(cell.Cell_Terrain(false), &tree);
    EXPECT_EQ(cell.Find_Object(RTTI_ANIM, false), nullptr);
}

// The nearest techno to the cell's north corner; the first of equals; not
// the excluded one, never a non-techno; with or without a game.
TEST_F(CellObjectsTest, NearestTechnoToThePickPoint)
{
    const Coordinate corner(10 * 256, 20 * 256, 0);
    MapObject far{RTTI_UNIT, corner + Coordinate(200, 0, 0)};
    MapObject first{RTTI_UNIT, corner + Coordinate(30, 40, 0)};
    MapObject equal{RTTI_UNIT, corner + Coordinate(40, 30, 0)};
    MapObject tree{RTTI_TERRAIN, corner + Coordinate(1, 1, 0), false};
    EXPECT_EQ(cell.Nearest_Object(Point2D(), false, nullptr), nullptr);
    cell.Add_Object(&far, false);
    cell.Add_Object(&tree, false);
    EXPECT_EQ(cell.Nearest_Object(Point2D(), false, nullptr), &far);
    cell.Add_Object(&equal, false);
    cell.Add_Object(&first, false);
    EXPECT_EQ(cell.Nearest_Object(Point2D(), false, nullptr), &first);
    EXPECT_EQ(cell.Nearest_Object(Point2D(), false, &first), &equal);
    // The offset counts 7 leptons a unit.
    EXPECT_EQ(cell.Nearest_Object(Point2D(28, 0), false, nullptr), &far);
    EXPECT_EQ(cell.Nearest_Object(Point2D(), true, nullptr), nullptr);
}

// A resting aircraft first, from the ground even when the deck is asked
// for; then the nearest techno of the chain asked for; then a terrain object
// of the ground.
TEST_F(CellObjectsTest, PickingTakesAnAircraftThenATechnoThenTerrain)
{
    Make_Map(30, 30);
    GameActive = true;
    CellClass* at = TheMap[Cell(15, 20)];
    MapObject aircraft{RTTI_AIRCRAFT};
    MapObject tree{RTTI_TERRAIN, Coordinate(), false};
    MapObject deck_unit{RTTI_UNIT};
    EXPECT_EQ(at->Cell_Find_Object(Point2D(), false), nullptr);
    at->Add_Object(&tree, false);
    EXPECT_EQ(at->Cell_Find_Object(Point2D(), true), &tree);
    at->Add_Object(&deck_unit, true);
    EXPECT_EQ(at->Cell_Find_Object(Point2D(), true), &deck_unit);
    EXPECT_EQ(at->Cell_Find_Object(Point2D(), false), &tree);
    at->Add_Object(&vehicle, false);
    EXPECT_EQ(at->Cell_Find_Object(Point2D(), false), &vehicle);
    at->Add_Object(&aircraft, false);
    EXPECT_EQ(at->Cell_Find_Object(Point2D(), true), &aircraft);

    // The display asks on the ground.
    EXPECT_EQ(GameMap.Cell_Find_Object(Cell(15, 20), Point2D()), &aircraft);
    at->Remove_Object(&aircraft, false);
    EXPECT_EQ(GameMap.Cell_Find_Object(Cell(15, 20), Point2D()), &vehicle);
    EXPECT_EQ(GameMap.Cell_Find_Object(Cell(0, 0), Point2D()), nullptr);
}

}  // namespace
