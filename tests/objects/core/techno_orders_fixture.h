#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/house.h"
#include "objects/core/target.h"
#include "objects/core/techno.h"
#include "rules/unit_type.h"
#include "techno_battle_fixture.h"
#include "world/test_techno.h"
#include "world/test_world.h"

// The battle world with a tank of each side, Ours (Azure, the player's) at
// picture cell (10, 24) and Theirs (Crimson) four cells east, in range of
// each other. Every tank made is listed by ID, as orders name it, and
// leaves the map when the test ends.
class TechnoDuel : public TechnoBattleTest {
protected:
    void SetUp() override
    {
        TechnoBattleTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Ours = Make(Azure, 10, 24);
        Theirs = Make(Crimson, 14, 24);
    }
    void TearDown() override
    {
        for (auto& techno : Placed) {
            techno->Remove_From_Map();
        }
        Placed.clear();
        TechnoBattleTest::TearDown();
    }

    TechnoClass* Make(HouseClass* house, int32_t col, int32_t row)
    {
        Placed.push_back(World.Make(Tank, house, col, row));
        TechnoClass* const techno = Placed.back().get();
        TargetIndex.Add_Index(techno->Create_ID(), techno);
        return techno;
    }

    std::vector<std::unique_ptr<TechnoClass>> Placed;
    TechnoClass* Ours = nullptr;
    TechnoClass* Theirs = nullptr;
};
