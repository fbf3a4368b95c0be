// Two bases on the demo world, each with a refinery and its harvester by a
// resource field: for 3,000 frames both gather, fill up, dock at their
// refinery and unload for money, the same way from run to run and in
// another process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "content/content_gen.h"
#include "objects/effects/anim.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

constexpr int32_t FRAMES = 3000;

// Azure by the north-west field with a purifier, Crimson by the south-east
// one; each harvester starts beside its field.
const char* const BASES = R"(player Azure
house Azure country=Azure credits=0 control=player edge=West
house Crimson country=Crimson credits=0 control=computer edge=East
objects
Azure YARD 1,12
Azure POWER 5,12
Azure POWER 1,16
Azure REFINERY 8,10
Azure PURIFIER 12,12
Azure HARV 12,6
Crimson YARD 58,48
Crimson POWER 54,48
Crimson POWER 58,52
Crimson REFINERY 50,52
Crimson HARV 51,57
)";

struct Harvest {
    std::vector<uint32_t> Trail;
    std::vector<int32_t> Credits;
    // The most each harvester carried.
    float Azure = 0.0f;
    float Crimson = 0.0f;
    int32_t Storage = 0;
};

std::string Bases_Text()
{
    std::string text = content::Standard_World("demo2");
    const size_t picture = text.find("picture\n");
    text.insert(picture, BASES);
    // A world of its own name: the standard one is taken as generated.
    text.replace(0, text.find('\n'), "world harvest");
    return text;
}

Harvest Run_Harvest()
{
    Harvest run;
    TestWorld world = TestWorld::From_Text(Bases_Text());
    EXPECT_TRUE(world.Loaded()) << world.Error();
    if (!world.Loaded()) {
        return run;
    }
    Scen->RandomNumber = R250RandomClass(64);
    run.Storage = world.Type<UnitTypeClass>("HARV")->Storage;
    HouseClass* const azure = world.House("Azure");
    HouseClass* const crimson = world.House("Crimson");
    for (int32_t i = 0; i < Units.Count(); ++i) {
        Units[i]->Assign_Mission(MISSION_HARVEST, true);
    }
    for (int32_t frame = 0; frame < FRAMES; ++frame) {
        world.Frame(1);
        run.Credits.push_back(azure->Credits);
        run.Credits.push_back(crimson->Credits);
        for (int32_t i = 0; i < Units.Count(); ++i) {
            float& most = Units[i]->Owner == azure ? run.Azure : run.Crimson;
            most = std::max(most, Units[i]->ResourceLoad.Get_Total_Amount());
        }
    }
    run.Trail = world.Crc_Trail();
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    return run;
}

TEST(UnitHarvestRun, BothBasesHarvestTheSameWayTwiceAndInAnotherProcess)
{
    const Harvest first = Run_Harvest();
    EXPECT_FLOAT_EQ(first.Azure, float(first.Storage));
    EXPECT_FLOAT_EQ(first.Crimson, float(first.Storage));
    // Each house was paid for loads its harvester brought in.
    ASSERT_GE(first.Credits.size(), 2u);
    EXPECT_GT(first.Credits[first.Credits.size() - 2], 0);
    EXPECT_GT(first.Credits.back(), 0);
    ASSERT_EQ(first.Trail.size(), static_cast<size_t>(FRAMES));
    const Harvest second = Run_Harvest();
    EXPECT_EQ(second.Credits, first.Credits);
    EXPECT_EQ(second.Trail, first.Trail);

    const auto theirs = Trail_From_Child([] { return Run_Harvest().Trail; });
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(*theirs, first.Trail);
}

// The computer's harvester, its fields gone, stands by; once a field grows
// beside it, it goes back to work.
TEST(UnitHarvestRun, AnIdleHarvesterGoesBackWhenAFieldRegrows)
{
    TestWorld world = TestWorld::From_Text(Bases_Text());
    ASSERT_TRUE(world.Loaded()) << world.Error();
    Scen->RandomNumber = R250RandomClass(64);
    HouseClass* const crimson = world.House("Crimson");
    UnitClass* harvester = nullptr;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        if (Units[i]->Owner == crimson) {
            harvester = Units[i];
        }
    }
    ASSERT_NE(harvester, nullptr);
    const content::WorldGeometry& picture = world.Picture().Geometry;
    for (int32_t row = 0; row < picture.Rows; ++row) {
        for (int32_t col = 0; col < picture.Columns; ++col) {
            world.Cell(col, row).Reduce_Xelorite(1000);
        }
    }
    harvester->Assign_Mission(MISSION_HARVEST, true);
    world.Frame(600);
    ASSERT_EQ(harvester->Mission, MISSION_GUARD);
    ASSERT_TRUE(crimson->HarvesterBlock);

    int32_t col = 0, row = 0;
    world.Picture_Of(harvester->Get_Cell(), col, row);
    int32_t grown = 0;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = 3; dx <= 5; ++dx) {
            grown += world.Cell(col + dx, row + dy).Place_Xelorite(0, 3) ? 1 : 0;
        }
    }
    ASSERT_GT(grown, 0);
    float most = 0.0f;
    for (int32_t frame = 0; frame < 1000; ++frame) {
        world.Frame(1);
        most = std::max(most, harvester->ResourceLoad.Get_Total_Amount());
    }
    EXPECT_GT(most, 0.0f);
    EXPECT_FALSE(crimson->HarvesterBlock);
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
}

}  // namespace
