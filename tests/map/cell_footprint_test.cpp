// Whether a type's footprint fits at a cell of a small map.
#include <gtest/gtest.h>

#include <vector>

#include "cell_world_fixture.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"

namespace {

// Swaps the building placement callback for one that records its questions. The callback is a
// global, so the destructor puts the old one back.
class FootprintTest : public CellWorldTest {
protected:
    FootprintTest()
    {
        Set_Land(LAND_CLEAR, 1.0f);
        // Both are function statics that outlive a test, so each test starts by resetting them.
        // The zero cell serves as "nothing blocked".
        Asked().clear();
        Blocked() = Cell();
        MapRows.Can_Place_Building = nullptr;
    }
    ~FootprintTest() override { MapRows.Can_Place_Building = SavedPlaceBuilding; }

    // The initializer runs before the constructor's body, so it saves the callback before the body
    // sets it to null.
    decltype(MapRows.Can_Place_Building) SavedPlaceBuilding = MapRows.Can_Place_Building;

    struct Question {
        Cell At;
        ::SpeedType Speed;
        const BuildingTypeClass* Type;
        HouseClass* House;
    };
    // Static, so that the lambda below can reach the record without a capture.
    static std::vector<Question>& Asked()
    {
        static std::vector<Question> asked;
        return asked;
    }
    static Cell& Blocked()
    {
        static Cell blocked;
        return blocked;
    }
    // Every cell takes the building but Blocked; the questions are kept.
    static void Install_Test()
    {
        MapRows.Can_Place_Building = [](const CellClass& cell, ::SpeedType speed, const BuildingTypeClass* type,
                                        HouseClass* house) {
            Asked().push_back({cell.MapCoords, speed, type, house});
            return cell.MapCoords != Blocked();
        };
    }
};

TEST_F(FootprintTest, MoverAsksWhetherItsCellIsClear)
{
    UnitTypeClass tank("TANK");
    tank.SpeedType = SPEED_TRACK;
    At(10, 10).LandType = LAND_CLEAR;
    At(11, 10).LandType = LAND_WATER;
    At(12, 10).LandType = LAND_CLEAR;
    // The land here is clear, so only the occupation bits can turn the tank away.
    At(12, 10).OccupyFlags = 0x20;
    const struct {
        const char* Name;
        Cell Where;
        bool Expected;
    } rows[] = {
        {"clear ground", Cell(10, 10), true},
        {"water", Cell(11, 10), false},
        {"a vehicle stands there", Cell(12, 10), false},
        {"the zero cell", Cell(), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(tank.Can_Occupy_Footprint(row.Where, nullptr), row.Expected) << row.Name;
    }
}

TEST_F(FootprintTest, BuildingAsksEveryCellOfItsFoundation)
{
    BuildingTypeClass hall("HALL");
    hall.Foundation = 3;  // 2x2
    hall.OccupyList = Foundation_Occupy_List(hall.Foundation);
    hall.SpeedType = SPEED_FLOAT;
    // Only passed along to the cell's test, never looked at.
    int token = 0;
    // A non-null address of its own, so the check on q.House can tell it from a dropped argument.
    auto* house = reinterpret_cast<HouseClass*>(&token);
    Install_Test();

    EXPECT_TRUE(hall.Can_Occupy_Footprint(Cell(10, 10), house));
    // All four cells accept, so the walk over the 2x2 foundation is not cut short.
    ASSERT_EQ(Asked().size(), 4u);
    std::vector<Cell> cells;
    for (const Question& q : Asked()) {
        cells.push_back(q.At);
        EXPECT_EQ(q.Speed, SPEED_FLOAT);
        EXPECT_EQ(q.Type, &hall);
        EXPECT_EQ(q.House, house);
    }
    EXPECT_EQ(cells, (std::vector<Cell>{Cell(10, 10), Cell(11, 10), Cell(10, 11), Cell(11, 11)}));

    // (11, 11) is the last cell of a foundation at (10, 10), so one refusal at the end is enough
    // to fail. From (12, 12) the foundation reaches (13, 13) and misses it.
    Blocked() = Cell(11, 11);
    EXPECT_FALSE(hall.Can_Occupy_Footprint(Cell(10, 10), house));
    EXPECT_TRUE(hall.Can_Occupy_Footprint(Cell(12, 12), house));

    // Water would stop a mover; the building test alone decides.
    At(12, 12).LandType = LAND_WATER;
    EXPECT_TRUE(hall.Can_Occupy_Footprint(Cell(12, 12), house));

    // A building that turns into a tile needs only one cell that takes it.
    IsometricTileTypeClass tile(0);
    hall.ToTile = &tile;
    EXPECT_TRUE(hall.Can_Occupy_Footprint(Cell(10, 10), house));
    // Now the first cell refuses, so the search has to go on past a refusal to find one that
    // accepts.
    Blocked() = Cell(10, 10);
    EXPECT_TRUE(hall.Can_Occupy_Footprint(Cell(10, 10), house));
    // The same blocked cell fails the building once it no longer turns into a tile.
    hall.ToTile = nullptr;
    EXPECT_FALSE(hall.Can_Occupy_Footprint(Cell(10, 10), house));
}

TEST_F(FootprintTest, BuildingWithoutThePlacementTestNeverFits)
{
    BuildingTypeClass hall("HALL");
    hall.Foundation = 3;
    hall.OccupyList = Foundation_Occupy_List(hall.Foundation);
    // The fixture left the callback null, which counts as a refusal rather than being called.
    EXPECT_FALSE(hall.Can_Occupy_Footprint(Cell(10, 10), nullptr));

    Install_Test();
    // The zero cell is turned down before the callback is reached. It is also the blocked cell
    // here, so the empty record is what proves it.
    EXPECT_FALSE(hall.Can_Occupy_Footprint(Cell(), nullptr));
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FootprintTest, PlaceAnywhereFitsWithoutAsking)
{
    BuildingTypeClass beacon("BEACON");
    beacon.PlaceAnywhere = true;
    Install_Test();
    // The callback would refuse this very cell, so a fit shows that it was not consulted.
    Blocked() = Cell(10, 10);
    EXPECT_TRUE(beacon.Can_Occupy_Footprint(Cell(10, 10), nullptr));
    EXPECT_TRUE(Asked().empty());
}

}  // namespace
