#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "objects/core/foot.h"
#include "plain_world.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

// `count` test foot objects of TANK, alternately Azure's and Crimson's,
// placed row by row on a side x side plain; taken off the map at the end.
struct FootField {
    FootField(int32_t side, int32_t count)
        : World(TestWorld::From_Text(Plain_World(side)))
    {
        if (!World.Loaded()) {
            return;
        }
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        HouseClass* const houses[] = {World.House("Azure"), World.House("Crimson")};
        for (int32_t i = 0; i < count; ++i) {
            Feet.push_back(std::make_unique<TestFoot>(tank, houses[i % 2]));
            TestFoot& foot = *Feet.back();
            foot.Init();
            World.Place(foot, i % side, i / side);
        }
    }
    ~FootField()
    {
        for (auto& foot : Feet) {
            foot->Remove_From_Map();
        }
    }

    TestWorld World;
    std::vector<std::unique_ptr<TestFoot>> Feet;
};
