/*
 * Tests periodic timer events and the counting of timer period requests. In manual mode an event
 * fires when the test steps it, so call counts are exact and do not depend on the clock. Callbacks
 * run on another thread and report through a Calls object whose address travels as the user value.
 * Manual mode and refusal are program-wide switches, which is why they are set back after use.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/win32/mm_timer.h"

namespace {

// Must outlive the event that points to it. Thread is a plain field, so the test reads it after
// the steps have returned, not while a call may be running.
struct Calls {
    std::atomic<int> Count{0};
    std::atomic<uint32_t> LastId{0};
    std::thread::id Thread;
    bool KillFromInside = false;
};

void Count_Call(uint32_t id, uint32_t /*message*/, uintptr_t user, uintptr_t, uintptr_t)
{
    auto& calls = *reinterpret_cast<Calls*>(user);
    calls.Thread = std::this_thread::get_id();
    calls.LastId = id;
    ++calls.Count;
    if (calls.KillFromInside) {
        EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    }
}

class ManualTimers : public ::testing::Test {
protected:
    // Set before a test creates its events and cleared after it, even when an ASSERT ends the test
    // early.
    void SetUp() override { Set_Timer_Events_Manual(true); }
    void TearDown() override { Set_Timer_Events_Manual(false); }
};

TEST_F(ManualTimers, EachStepIsOneCallOnTheEventsThread)
{
    Calls calls;
    const uint32_t id = timeSetEvent(16, 1, Count_Call, reinterpret_cast<uintptr_t>(&calls), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Timer_Event_Count(), 1u);
    EXPECT_EQ(calls.Count, 0);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(Step_Timer_Event(id));
        // Read straight after the step, so the step must not return before the callback has
        // finished.
        EXPECT_EQ(calls.Count, i);
    }
    EXPECT_EQ(calls.LastId, id);
    EXPECT_NE(calls.Thread, std::this_thread::get_id());

    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_EQ(Timer_Event_Count(), 0u);
    EXPECT_FALSE(Step_Timer_Event(id));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
    EXPECT_EQ(calls.Count, 3);
}

TEST_F(ManualTimers, AnEventMayKillItselfFromItsCallback)
{
    Calls calls;
    // Set before the event exists, because the callback's thread reads it.
    calls.KillFromInside = true;
    const uint32_t id = timeSetEvent(16, 1, Count_Call, reinterpret_cast<uintptr_t>(&calls), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    // The step still answers true although the event is gone by the time it returns. A kill that
    // waited for the running callback would hang here.
    EXPECT_TRUE(Step_Timer_Event(id));
    EXPECT_EQ(calls.Count, 1);
    EXPECT_EQ(Timer_Event_Count(), 0u);
    EXPECT_FALSE(Step_Timer_Event(id));
}

TEST(Timers, RefusesWhatItDoesNotOffer)
{
    Calls calls;
    const auto user = reinterpret_cast<uintptr_t>(&calls);
    // An id of 0 means refusal. The reasons in turn: no callback, a period of 0, a one-shot event,
    // and the refusal switch.
    EXPECT_EQ(timeSetEvent(16, 1, nullptr, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(0, 1, Count_Call, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(16, 1, Count_Call, user, TIME_ONESHOT), 0u);
    Set_Timer_Events_Refused(true);
    EXPECT_EQ(timeSetEvent(16, 1, Count_Call, user, TIME_PERIODIC), 0u);
    Set_Timer_Events_Refused(false);
    EXPECT_EQ(Timer_Event_Count(), 0u);
}

TEST(Timers, KillingAClockDrivenEventDoesNotWaitForItsPeriod)
{
    Calls calls;
    // The longest period leaves no time for a first call, so a kill that slept until the next tick
    // would stall the test.
    const uint32_t id =
        timeSetEvent(TIMER_PERIOD_MAX, 1, Count_Call, reinterpret_cast<uintptr_t>(&calls), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    // Stepping is for manual events only.
    EXPECT_FALSE(Step_Timer_Event(id));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_EQ(calls.Count, 0);
}

TEST(Timers, PeriodRequestsAreCountedPerPeriod)
{
    // The program's own timer-period holder may already hold period 1.
    const uint32_t before = Timer_Period_Requests();
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(16), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(16), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(16), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(2), TIMERR_NOERROR);
    // Two requests for 16 and one for 2 make three. Each end must match a begin of the same
    // period, so a second end of 2 is refused while 16 is still held.
    EXPECT_EQ(Timer_Period_Requests(), before + 3);
    EXPECT_EQ(timeEndPeriod(2), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(2), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(16), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(16), TIMERR_NOERROR);
    EXPECT_EQ(Timer_Period_Requests(), before);
}

}  // namespace
