#pragma once
// An infantry a test places on a world's map.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "objects/units/infantry.h"
#include "world/test_world.h"

// The infantry leaves the map before it goes.
struct PlacedInfantry {
    std::unique_ptr<InfantryClass> Man;
    explicit PlacedInfantry(std::unique_ptr<InfantryClass> man) : Man(std::move(man)) {}
    PlacedInfantry(PlacedInfantry&&) = default;
    ~PlacedInfantry()
    {
        if (Man && !Man->InLimbo) {
            Man->Remove_From_Map();
        }
    }
    InfantryClass* operator->() const { return Man.get(); }
    InfantryClass* get() const { return Man.get(); }
};

// A new infantry of the type and house placed in picture cell (col, row).
inline PlacedInfantry Place_Infantry(const TestWorld& world, InfantryTypeClass* type, HouseClass* house,
                                     int32_t col, int32_t row)
{
    PlacedInfantry placed(std::make_unique<InfantryClass>(type, house));
    EXPECT_TRUE(world.Place(*placed.Man, col, row)) << col << "," << row;
    return placed;
}
