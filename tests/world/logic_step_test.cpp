// Bare logic steps on the tiny world: the frame checksum trail is the same
// whatever the wall clock does, from run to run and in another process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "foundation/clock.h"
#include "scenario/scenario.h"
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

    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipe_ends[0]);
        const Trail theirs = Run_Steps(500, 0x40000000u, 33);
        const size_t bytes = theirs.Frames.size() * sizeof(uint32_t);
        const bool sent = write(pipe_ends[1], theirs.Frames.data(), bytes) == static_cast<ssize_t>(bytes);
        _exit(sent ? 0 : 1);
    }
    close(pipe_ends[1]);
    std::vector<uint32_t> theirs(500);
    size_t got = 0;
    const size_t want = theirs.size() * sizeof(uint32_t);
    while (got < want) {
        const ssize_t n = read(pipe_ends[0], reinterpret_cast<char*>(theirs.data()) + got, want - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(got, want);
    EXPECT_EQ(theirs, first.Frames);
}

}  // namespace
