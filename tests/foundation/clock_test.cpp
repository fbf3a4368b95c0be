/*
 * Checks the millisecond clock and the units derived from it by swapping in a fake source that
 * returns a settable number. The fixture installs the fake before each test and removes it
 * afterwards, so other tests see the real clock.
 */
#include "foundation/clock.h"
#include "foundation/millisecond_timer.h"

#include <gtest/gtest.h>

namespace {

uint32_t FakeMsec = 0;
uint32_t Fake_Clock()
{
    return FakeMsec;
}

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { Set_Clock_Source(&Fake_Clock); }
    void TearDown() override { Set_Clock_Source(nullptr); }
};

TEST_F(ClockTest, TicksAndSixtiethsFollowTheMillisecondSource)
{
    const struct {
        uint32_t msec, ticks, sixtieths;
    } cases[] = {
        {0, 0, 0},
        {15, 0, 0},
        {16, 1, 0},
        {17, 1, 1},  // 17 × 3 / 50 = 1
        {1000, 62, 60},
        {2000000000u, 125000000u, 120000000u},  // × 3 would overflow 32 bits
        {0xFFFFFFFFu, 0x0FFFFFFFu, 257698037u},
    };
    for (const auto& c : cases) {
        // Ticks are 16 ms long, so 1000 / 16 gives 62, while sixtieths give 1000 × 3 / 50 = 60.
        FakeMsec = c.msec;
        EXPECT_EQ(Get_Msec_Count(), c.msec);
        EXPECT_EQ(Get_Tick_Count(), c.ticks) << c.msec;
        EXPECT_EQ(Ticks_Since(), c.sixtieths) << c.msec;
    }
    FakeMsec = 1500;
    // 1500 - 500 leaves 1000 ms, which is 60 sixtieths.
    EXPECT_EQ(Ticks_Since(500), 60u);
}

TEST_F(ClockTest, RealSourceComesBackAndIsMonotonic)
{
    Set_Clock_Source(nullptr);
    uint32_t a = Get_Msec_Count();
    uint32_t b = Get_Msec_Count();
    EXPECT_LE(a, b);
    EXPECT_LT(b, 3600u * 1000u);  // counted from program start
}

TEST_F(ClockTest, MillisecondTimerCountsFromItsConstruction)
{
    FakeMsec = 0xFFFFFF00u;
    MillisecondTimerClass timer;
    EXPECT_EQ(timer.Get_Time(), 0.0);
    FakeMsec = 0x0000000Au;  // across the wrap
    // 256 ms up to the wrap plus 10 after it.
    EXPECT_EQ(timer.Get_Time(), 266.0);
}

}  // namespace
