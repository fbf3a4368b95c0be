// Bare logic steps on the tiny world: the frame checksum trail is the same
// whatever the wall clock does, from run to run and in another process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/clock.h"
#include "scenario/scenario.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

uint32_t ClockNow = 0;
uint32_t Read_Clock()
{
    return ClockNow;
}

struct Trail {
    int32_t Crc = 0;
    std::vector<uint32_t> Frames;
};

// The milestone's objects, the elapsed timer running, `steps` logic steps
// with the clock moved `step_ms` each.
Trail Run_Steps(int32_t steps, uint32_t start_ms, uint32_t step_ms)
{
    ClockNow = start_ms;
    Set_Clock_Source(Read_Clock);
    Trail trail;
    {
        TestWorld world("tiny");
        EXPECT_TRUE(world.Loaded()) << world.Error();
        ObjectMilestone objects;
        std::string error;
        EXPECT_TRUE(Run_Object_Milestone(world, objects, error)) << error;
        Scen->RandomNumber = R250RandomClass(77);
        Scen->ElapsedTimer.Start();
        for (int32_t i = 0; i < steps; ++i) {
            ClockNow += step_ms;
            world.Logic_Step(1);
        }
        EXPECT_TRUE(Scen->ElapsedTimer.Is_Running());
        trail.Crc = world.Crc();
        trail.Frames = world.Crc_Trail();
    }
    Set_Clock_Source(nullptr);
    return trail;
}

TEST(LogicStep, TheChecksumsHoldNoWallClockTime)
{
    const Trail first = Run_Steps(20, 0, 16);
    ASSERT_EQ(first.Frames.size(), 20u);
    for (const auto& [start, step] : {std::pair{0x40000000u, 16u}, std::pair{0u, 100u}, std::pair{0x40000000u, 100u}}) {
        const Trail other = Run_Steps(20, start, step);
        EXPECT_EQ(other.Crc, first.Crc) << start << " " << step;
        EXPECT_EQ(other.Frames, first.Frames) << start << " " << step;
    }
}

TEST(LogicStep, FiveHundredFramesGiveOneTrailTwiceAndInAnotherProcess)
{
    const Trail first = Run_Steps(500, 0, 16);
    ASSERT_EQ(first.Frames.size(), 500u);
    EXPECT_EQ(Run_Steps(500, 0, 16).Frames, first.Frames);

    const auto theirs = Trail_From_Child([] { return Run_Steps(500, 0x40000000u, 33).Frames; });
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(*theirs, first.Frames);
}

}  // namespace
