#pragma once
// Setting a building down on a test world and running its frames alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "world/test_world.h"

// Placed with its top-left cell at picture cell (col, row): in play it
// builds up, during set-up it stands finished.
inline BuildingClass* Put_Building(const TestWorld& world, BuildingTypeClass* type, HouseClass* house, int32_t col,
                                   int32_t row, bool in_play)
{
    auto* building = new BuildingClass(type, house);
    const Cell cell = world.At(col, row);
    const Coordinate at(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    if (in_play) {
        EXPECT_TRUE(building->Place_On_Map(at, 0));
    } else {
        ScenarioInitScope setting_up;
        EXPECT_TRUE(building->Place_On_Map(at, 0));
    }
    return building;
}

// `n` frames of the building alone, fewer when it leaves the game.
inline void Building_Frames(BuildingClass& building, int32_t n = 1)
{
    for (int32_t i = 0; i < n && building.IsActive; ++i) {
        building.AI();
        ++GameFrame;
    }
}

inline void Delete_All_Buildings()
{
    while (Buildings.Count() > 0) {
        delete Buildings[Buildings.Count() - 1];
    }
}

// The test's vehicles leave the map and the game, then every building and
// every dead object.
inline void Clear_Buildings_And(std::vector<std::unique_ptr<UnitClass>>& units)
{
    for (auto& unit : units) {
        if (!unit->InLimbo) {
            unit->Remove_From_Map();
        }
    }
    units.clear();
    Delete_All_Buildings();
    Delete_Dead_Objects();
}
