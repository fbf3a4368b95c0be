/*
 * Checks which map cells block a 3x3 building foundation, where Is_Foundation_Clear answers 0 for
 * free ground and 2 for a blocked cell. The fixture builds a small map, finds a spot that fits and
 * publishes its own rules object through the global Rules. Tests then place objects or overlays
 * near that spot and ask again.
 */
#include <gtest/gtest.h>

#include "app/globals.h"
#include "map/map_fixture.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"

namespace {

// A 3x3 type on a small map; At is a cell whose foundation lies inside
// the map.
class FoundationClearTest : public MapTest {
protected:
    FoundationClearTest()
    {
        Rules = &Object;
        Make_Map(20, 20);
        Yard.Foundation = 6;
        Yard.OccupyList = Foundation_Occupy_List(6);
        // Stops at the first corner that fits. The zero cell doubles as "not found", which the
        // first test catches with its ASSERT_NE.
        for (int32_t i = 0; i < MapClass::GRID_SIDE * MapClass::GRID_SIDE && At == Cell(); ++i) {
            const Cell corner(i % MapClass::GRID_SIDE, i / MapClass::GRID_SIDE);
            if (TheMap.In_Map(corner) && TheMap.In_Map(Near(corner, 3, 3)) && TheMap.In_Map(Near(corner, 3, -1))
                && TheMap.In_Map(Near(corner, -1, 3))) {
                At = Near(corner, 1, 1);
            }
        }
    }
    static Cell Near(Cell cell, int x, int y) { return Cell(cell.X + x, cell.Y + y); }
    ~FoundationClearTest() override
    {
        // The objects are locals of the test body and are gone by now, so the map must drop its
        // pointers to them.
        for (const Cell& cell : Used) {
            TheMap[cell]->FirstObject = nullptr;
        }
        Rules = nullptr;
    }
    void Put(Cell cell, ObjectClass* object)
    {
        TheMap[cell]->FirstObject = object;
        Used.push_back(cell);
    }

    RulesClass Object;
    BuildingTypeClass Yard{"YARD"};
    std::vector<Cell> Used;
    Cell At;
};

TEST_F(FoundationClearTest, ClearOverEmptyCellsAndAtTheZeroCell)
{
    ASSERT_NE(At, Cell());
    EXPECT_EQ(Yard.Is_Foundation_Clear(At, nullptr), 0);
    // The zero cell looks at no cell, not even a blocked one.
    TheMap[Cell(1, 1)]->OverlayTypeIndex = 0;
    EXPECT_EQ(Yard.Is_Foundation_Clear(Cell(), nullptr), 0);
}

TEST_F(FoundationClearTest, WhatBlocksACell)
{
    MapObject terrain(RTTI_TERRAIN, Coordinate(), false);
    MapObject smudge(RTTI_SMUDGE, Coordinate(), false);
    MapObject ownerless(RTTI_UNIT);
    MapObject building(RTTI_BUILDING);
    const struct {
        const char* Name;
        ObjectClass* Object;
        int32_t Expected;
    } cases[] = {
        {"terrain", &terrain, 2},
        {"not a techno", &smudge, 0},
        {"a unit of no ally", &ownerless, 2},
        {"a building", &building, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case overwrites the same cell, so no object of an earlier case lingers.
        Put(Near(At, 2, 1), c.Object);
        EXPECT_EQ(Yard.Is_Foundation_Clear(At, nullptr), c.Expected);
    }
    // Only the first object of the chain counts.
    smudge.Next = &terrain;
    Put(Near(At, 2, 1), &smudge);
    EXPECT_EQ(Yard.Is_Foundation_Clear(At, nullptr), 0);
    smudge.Next = nullptr;
}

TEST_F(FoundationClearTest, OverlaysBlockButAWallTowerStandsOnWalls)
{
    TheMap[Near(At, 1, 2)]->OverlayTypeIndex = 2;
    EXPECT_EQ(Yard.Is_Foundation_Clear(At, nullptr), 2);
    // Being the wall tower excuses overlay 2 but not overlay 3, so the exemption depends on the
    // overlay as well as the type.
    Object.WallTower = &Yard;
    EXPECT_EQ(Yard.Is_Foundation_Clear(At, nullptr), 0);
    TheMap[Near(At, 1, 2)]->OverlayTypeIndex = 3;
    EXPECT_EQ(Yard.Is_Foundation_Clear(At, nullptr), 2);
    // Outside the foundation it does not count.
    TheMap[Near(At, 1, 2)]->OverlayTypeIndex = -1;
    // Offsets of a 3x3 foundation run from 0 to 2, so (3,3) is just past its corner.
    TheMap[Near(At, 3, 3)]->OverlayTypeIndex = 3;
    EXPECT_EQ(Yard.Is_Foundation_Clear(At, nullptr), 0);
}

}  // namespace
