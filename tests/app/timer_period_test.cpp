#include <gtest/gtest.h>

#include "app/timer_period.h"
#include "foundation/clock.h"
#include "platform/win32/mm_timer.h"

namespace {

uint32_t Now = 0;
uint32_t Hand_Clock()
{
    return Now;
}

class TimerPeriod : public ::testing::Test {
protected:
    void SetUp() override { Set_Clock_Source(&Hand_Clock); }
    void TearDown() override { Set_Clock_Source(nullptr); }
};

// The resolution request lives exactly as long as the object.
TEST_F(TimerPeriod, HoldsOneRequestWhileItLives)
{
    const uint32_t before = Timer_Period_Requests();
    {
        TimerPeriodClass period;
        EXPECT_EQ(Timer_Period_Requests(), before + 1);
        Now = 12345;
        EXPECT_EQ(period.Get_Time(), 12345u);
    }
    EXPECT_EQ(Timer_Period_Requests(), before);
}

// The countdown starts from its clock's time, with nothing to count, and
// holds the request as its clock does.
TEST_F(TimerPeriod, CountdownStartsWhenItsClockIsUp)
{
    const uint32_t before = Timer_Period_Requests();
    Now = 5000;
    {
        TimerPeriodCountdown countdown;
        EXPECT_EQ(countdown.Started, 5000);
        EXPECT_EQ(countdown.Remaining(), 0);
        EXPECT_EQ(Timer_Period_Requests(), before + 1);
        countdown.Start(100);
        Now += 40;
        EXPECT_EQ(countdown.Remaining(), 60);
    }
    EXPECT_EQ(Timer_Period_Requests(), before);
}

}  // namespace
