/*
 * Checks countdowns that store a start time and a duration and work out the time left whenever
 * asked. The three kinds differ in the clock they read: game frames, 16 ms ticks or milliseconds.
 * A start of -1 marks a countdown that is not running and reports its whole duration.
 */
#include "foundation/countdown.h"

#include <gtest/gtest.h>

namespace {

uint32_t FakeMsec = 0;
uint32_t Fake_Clock()
{
    return FakeMsec;
}

class CountdownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame counter and the clock source are global, so each test begins from zero and
        // TearDown restores both.
        GameFrame = 0;
        FakeMsec = 0;
        Set_Clock_Source(&Fake_Clock);
    }
    void TearDown() override
    {
        Set_Clock_Source(nullptr);
        GameFrame = 0;
    }
};

TEST_F(CountdownTest, NotStartedReportsItsDuration)
{
    FrameCountdown idle;
    EXPECT_EQ(idle.Started, -1);
    EXPECT_EQ(idle.Remaining(), 0);
    EXPECT_TRUE(idle.Expired());

    idle.Duration = 40;  // as a saved record may hold it
    GameFrame = 1000;
    EXPECT_EQ(idle.Remaining(), 40);
    EXPECT_FALSE(idle.Expired());
}

TEST_F(CountdownTest, FrameCountdownCountsGameFrames)
{
    GameFrame = 100;
    FrameCountdown c(30);
    EXPECT_EQ(c.Started, 100);

    const struct {
        int32_t frame, remaining;
    } steps[] = {{100, 30}, {101, 29}, {129, 1}, {130, 0}, {131, 0}, {5000, 0}};
    for (const auto& s : steps) {
        GameFrame = s.frame;
        EXPECT_EQ(c.Remaining(), s.remaining) << s.frame;
        EXPECT_EQ(c.Expired(), s.remaining == 0) << s.frame;
    }

    c.Start(10);  // restart from the current frame
    // The loop above left the frame counter at 5000, so that is the new start.
    EXPECT_EQ(c.Started, 5000);
    GameFrame = 5004;
    EXPECT_EQ(c.Remaining(), 6);
}

TEST_F(CountdownTest, StopKeepsTheTimeLeft)
{
    GameFrame = 10;
    FrameCountdown c(50);
    GameFrame = 30;
    c.Stop();
    EXPECT_EQ(c.Started, -1);
    // 20 of the 50 frames have passed; the remaining 30 become the duration, which later frames no
    // longer reduce.
    EXPECT_EQ(c.Duration, 30);
    GameFrame = 500;
    EXPECT_EQ(c.Remaining(), 30);
}

TEST_F(CountdownTest, TickAndMillisecondCountdownsReadTheirOwnClock)
{
    FakeMsec = 160;  // tick 10
    TickCountdown ticks(5);
    MsecCountdown msec(100);
    EXPECT_EQ(ticks.Started, 10);
    EXPECT_EQ(msec.Started, 160);

    GameFrame = 1000;  // frames do not move either of them
    EXPECT_EQ(Countdown_Remaining(ticks), 5);
    EXPECT_EQ(msec.Remaining(), 100);

    FakeMsec = 160 + 48;  // three ticks later
    // 208 / 16 is tick 13, three past the start, while the millisecond countdown has used 48 of
    // its 100.
    EXPECT_EQ(Countdown_Remaining(ticks), 2);
    EXPECT_EQ(msec.Remaining(), 52);
    FakeMsec = 160 + 100;
    EXPECT_EQ(Countdown_Remaining(ticks), 0);
    EXPECT_TRUE(msec.Expired());
}

TEST_F(CountdownTest, SurvivesTheMillisecondClockWrapping)
{
    FakeMsec = 0xFFFFFFF0u;
    MsecCountdown c(100);
    FakeMsec = 0x10;  // 32 ms later, past the wrap
    // Unsigned subtraction gives 0x10 - 0xFFFFFFF0 = 32, so 68 remain.
    EXPECT_EQ(c.Remaining(), 68);
}

}  // namespace
