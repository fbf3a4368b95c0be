// Two bases on the demo world, each with a refinery and its harvester by a
// resource field: for 3,000 frames both gather and unload, the same way
// from run to run and in another process.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "content/content_gen.h"
#include "objects/effects/anim.h"
#include "objects/units/unit.h"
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

struct Run {
    std::vector<uint32_t> Trail;
    std::vector<int32_t> Credits;
    int32_t Azure = 0;
    int32_t Crimson = 0;
};

Run Run_Harvest()
{
    std::string text = content::Standard_World("demo2");
    const size_t picture = text.find("picture\n");
    text.insert(picture, BASES);
    Run run;
    TestWorld world = TestWorld::From_Text(text);
    EXPECT_TRUE(world.Loaded()) << world.Error();
    if (!world.Loaded()) {
        return run;
    }
    Scen->RandomNumber = R250RandomClass(64);
    HouseClass* const azure = world.House("Azure");
    HouseClass* const crimson = world.House("Crimson");
    for (int32_t i = 0; i < Units.Count(); ++i) {
        Units[i]->Assign_Mission(MISSION_HARVEST, true);
    }
    for (int32_t frame = 0; frame < FRAMES; ++frame) {
        world.Frame(1);
        run.Credits.push_back(azure->Credits);
        run.Credits.push_back(crimson->Credits);
    }
    run.Azure = azure->HarvestedTally;
    run.Crimson = crimson->HarvestedTally;
    run.Trail = world.Crc_Trail();
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    return run;
}

TEST(UnitHarvestRun, BothBasesHarvestTheSameWayTwiceAndInAnotherProcess)
{
    const Run first = Run_Harvest();
    EXPECT_GT(first.Azure, 0);
    EXPECT_GT(first.Crimson, 0);
    ASSERT_EQ(first.Trail.size(), static_cast<size_t>(FRAMES));
    const Run second = Run_Harvest();
    EXPECT_EQ(second.Credits, first.Credits);
    EXPECT_EQ(second.Trail, first.Trail);

    const auto theirs = Trail_From_Child([] { return Run_Harvest().Trail; });
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(*theirs, first.Trail);
}

}  // namespace
