/*
 * Drives TickTimer and Delay_Ticks from a fake millisecond clock, so elapsed time is exact. The
 * clock source is shared by the whole program, so the fixture installs the fake one before each
 * test and takes it out afterwards.
 */
#include "foundation/tick_timer.h"

#include <gtest/gtest.h>

#include "foundation/clock.h"

namespace {

uint32_t FakeMsec = 0;
uint32_t StepMsec = 0;  // added on every read
int Reads = 0;
uint32_t Fake_Clock()
{
    ++Reads;
    uint32_t now = FakeMsec;
    FakeMsec += StepMsec;
    return now;
}

class TickTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeMsec = 0;
        StepMsec = 0;
        Reads = 0;
        Set_Clock_Source(&Fake_Clock);
    }
    void TearDown() override { Set_Clock_Source(nullptr); }
    // One tick is 16 ms, so At_Tick(100) sets the clock to 1600.
    static void At_Tick(uint32_t tick) { FakeMsec = tick * 16; }
};

TEST_F(TickTimerTest, AccumulatesAcrossRuns)
{
    TickTimer t;
    EXPECT_FALSE(t.Is_Running());
    EXPECT_EQ(t.Value(), 0);

    At_Tick(100);
    t.Start();
    At_Tick(107);
    EXPECT_EQ(t.Value(), 7);
    t.Start();  // already running: the start stays
    At_Tick(110);
    t.Stop();
    EXPECT_EQ(t.Accumulated, 10);
    EXPECT_EQ(t.Started, -1);

    At_Tick(500);  // time while stopped does not count
    EXPECT_EQ(t.Value(), 10);
    t.Stop();
    EXPECT_EQ(t.Value(), 10);

    t.Start();
    At_Tick(505);
    // The 10 ticks kept from the first run plus 505 - 500 from the second.
    EXPECT_EQ(t.Value(), 15);
}

TEST_F(TickTimerTest, ProgramStopwatchRuns)
{
    EXPECT_TRUE(TickCount.Is_Running());
}

TEST_F(TickTimerTest, DelayTicksEndsOnAnAdvancingClock)
{
    At_Tick(40);
    // The clock has to move on each read, or the wait would never end.
    StepMsec = 5;
    Delay_Ticks(53);
    // The wait may end no earlier than tick 93, or 1488 ms, and no later than 1504 ms plus two
    // reads of 5 ms.
    EXPECT_GE(FakeMsec, (40u + 53u) * 16u);
    EXPECT_LE(FakeMsec, (40u + 54u) * 16u + 10u);

    Reads = 0;
    Delay_Ticks(0);
    Delay_Ticks(-5);
    EXPECT_LE(Reads, 4);
}

}  // namespace
