// The services of the techno types that later work supplies, and what the
// types do with them once they are there.
#include "rules/techno_type_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/map_fixture.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"

namespace {

// A plain TEST and not TechnoRowsTest, whose constructor empties the rows and would make all of
// them show up as missing.
TEST(TechnoTypeRows, StillMissing)
{
    std::vector<std::string> missing;
    for (const TechnoRowOwner& row : Techno_Type_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const std::string buildings =
        "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
    // The comparison is exact, order included, so filling one of these rows or leaving a new one
    // empty means changing this list too.
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Create_Aircraft: Aircraft I and the fly locomotor",
                           "Place_Aircraft: Aircraft I and the fly locomotor",
                       }));
}

// Puts rows in for one test and takes them out again.
class TechnoRowsTest : public MapTest {
protected:
    // Filled is a member with an initializer, so it has copied the rows before this body empties
    // them. Saving them in the body after the reset would keep nothing.
    TechnoRowsTest() { TechnoRows = TechnoTypeRows(); }
    ~TechnoRowsTest() override
    {
        // The destructor runs after the locals of the test body are gone. The cells that Put
        // filled would otherwise go on pointing at dead objects, so their links are cleared before
        // the base class takes the map down.
        TechnoRows = Filled;
        for (const Cell& cell : Used) {
            TheMap[cell]->FirstObject = nullptr;
        }
    }
    void Put(Cell cell, ObjectClass* object)
    {
        TheMap[cell]->FirstObject = object;
        // Each cell is remembered so that the destructor can clear it; setting FirstObject
        // directly in a test would skip that.
        Used.push_back(cell);
    }
    std::vector<Cell> Used;
    const TechnoTypeRows Filled = TechnoRows;
};

// What the fake row makes; objects live only while a test runs.
ObjectClass* Made = nullptr;
// At file level, like Made, so that lambdas without captures can reach it.
Cell Placed;

TEST_F(TechnoRowsTest, EachClassCreatesAndPlacesThroughItsOwnRow)
{
    UnitTypeClass unit("ROWUNIT");
    BuildingTypeClass building("ROWBLDG");
    InfantryTypeClass infantry("ROWINF");
    AircraftTypeClass aircraft("ROWAIR");
    ObjectTypeClass* const types[] = {&unit, &building, &infantry, &aircraft};
    for (ObjectTypeClass* type : types) {
        // With its row empty, a class makes nothing and reports failure; it does not call through
        // the empty row.
        EXPECT_EQ(type->Create_One_Of(nullptr), nullptr);
        EXPECT_FALSE(type->Create_And_Place(Cell(3, 4), nullptr));
    }
    MapObject made(RTTI_UNIT);
    Made = &made;
    TechnoRows.Create_Infantry = [](InfantryTypeClass&, HouseClass*) { return Made; };
    TechnoRows.Place_Infantry = [](InfantryTypeClass&, Cell cell, HouseClass*) {
        Placed = cell;
        return true;
    };
    EXPECT_EQ(infantry.Create_One_Of(nullptr), &made);
    EXPECT_TRUE(infantry.Create_And_Place(Cell(3, 4), nullptr));
    EXPECT_EQ(Placed, Cell(3, 4));
    // The other classes keep their own rows.
    for (ObjectTypeClass* type : {static_cast<ObjectTypeClass*>(&unit), static_cast<ObjectTypeClass*>(&building),
                                  static_cast<ObjectTypeClass*>(&aircraft)}) {
        EXPECT_EQ(type->Create_One_Of(nullptr), nullptr);
        EXPECT_FALSE(type->Create_And_Place(Cell(3, 4), nullptr));
    }
}

TEST_F(TechnoRowsTest, RubbleFramesComeFromTheBuildingRows)
{
    BuildingTypeClass type("ROWBLDG");
    MapObject building(RTTI_BUILDING);
    int32_t frame = -1;
    EXPECT_FALSE(type.Rubble_Frame(building, frame));
    EXPECT_FALSE(type.Rubble_Shadow_Frame(building, frame));
    TechnoRows.Rubble_Frame = [](const BuildingTypeClass&, const ObjectClass&, int32_t& out) {
        out = 3;
        return true;
    };
    // The picture and shadow frames have separate rows, so filling this one leaves the shadow call
    // below still answering false.
    EXPECT_TRUE(type.Rubble_Frame(building, frame));
    EXPECT_EQ(frame, 3);
    EXPECT_FALSE(type.Rubble_Shadow_Frame(building, frame));
}

TEST_F(TechnoRowsTest, ABuildingThatTakesThePowerUpLetsItsCellPass)
{
    Make_Map(20, 20);
    BuildingTypeClass type("ROWBLDG");
    Cell at;
    // Walks the grid row by row and stops at the first cell inside the map: index GRID_SIDE + 3,
    // for example, is cell (3, 1). A default Cell stands for "none found yet", which the assertion
    // after the loop rules out.
    for (int32_t i = 0; i < MapClass::GRID_SIDE * MapClass::GRID_SIDE && at == Cell(); ++i) {
        const Cell cell(i % MapClass::GRID_SIDE, i / MapClass::GRID_SIDE);
        if (TheMap.In_Map(cell)) {
            at = cell;
        }
    }
    ASSERT_NE(at, Cell());
    MapObject building(RTTI_BUILDING);
    Put(at, &building);
    // With no row to ask, the building in the cell blocks the foundation and the answer is 2. A
    // row that says true turns it into 0, and one that says false gives 2 again, the same as an
    // empty row.
    EXPECT_EQ(type.Is_Foundation_Clear(at, nullptr), 2);
    TechnoRows.Takes_Power_Up = [](const ObjectClass&, const BuildingTypeClass&, const HouseClass*) { return true; };
    EXPECT_EQ(type.Is_Foundation_Clear(at, nullptr), 0);
    TechnoRows.Takes_Power_Up = [](const ObjectClass&, const BuildingTypeClass&, const HouseClass*) { return false; };
    EXPECT_EQ(type.Is_Foundation_Clear(at, nullptr), 2);
}

}  // namespace
