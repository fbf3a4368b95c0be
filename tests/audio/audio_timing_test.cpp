/*
 * Checks the engine's 64-bit clock, built from a 32-bit millisecond reading, and the interval
 * statistics kept on top of it. The fixture installs a hand-set clock at 1000 and a Timing with a
 * period of 33 ms. The statistics tests pass their own times to AudioTiming_Update and don't read
 * that clock, so every interval is exact.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_timing.h"
#include "audio_fixture.h"

namespace {

// One full turn of the 32-bit millisecond clock. The wide clock starts with one turn already
// counted, so a reading of 1000 gives HIGH + 1000.
constexpr uint64_t HIGH = uint64_t{1} << 32;

class AudioTimingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestClock::Install(1000);
        Audio_Clock_Init();
        // Init has to come before Set_Period, because it clears the period to 0.
        AudioTiming_Init(&Timing);
        AudioTiming_Set_Period(&Timing, 33);
    }
    void TearDown() override { TestClock::Remove(); }
    std::string Format()
    {
        char text[128];
        AudioTiming_Format(&Timing, text, sizeof(text));
        return text;
    }
    AudioTiming Timing;
};

TEST_F(AudioTimingTest, ClockWidensTheMillisecondClock)
{
    EXPECT_EQ(Audio_Clock(), HIGH + 1000);
    TestClock::Set(0xFFFFFFF0u);
    EXPECT_EQ(Audio_Clock(), HIGH + 0xFFFFFFF0u);
    TestClock::Set(5);
    EXPECT_EQ(Audio_Clock(), 2 * HIGH + 5) << "a lower reading is a wrap";
    // An equal reading is no wrap, so asking twice adds no second turn.
    EXPECT_EQ(Audio_Clock(), 2 * HIGH + 5);
}

TEST_F(AudioTimingTest, PeriodSetsTheLimits)
{
    EXPECT_EQ(Timing.Period, 33u);
    EXPECT_EQ(Timing.LateLimit, 33u);
    EXPECT_EQ(Timing.ResetLimit, 3u);
    EXPECT_EQ(Timing.ReportInterval, 5000u);
    // Init keeps the reset limit and clears the rest.
    AudioTiming_Init(&Timing);
    EXPECT_EQ(Timing.Period, 0u);
    EXPECT_EQ(Timing.ResetLimit, 3u);
}

TEST_F(AudioTimingTest, UpdatesKeepIntervalsMaximaAndLateCount)
{
    AudioTiming_Set_Reset_Limit(&Timing, 50);
    struct Step {
        uint64_t now;
        uint64_t interval, recent, max;
        uint32_t late;
        bool due_before;
    };
    // The first interval is 1000 because Init left the last update at 0. An update is due from 33
    // ms on, but late only above 33, so the step at 1033 is due and not counted late. The recent
    // maximum starts afresh once it is above the limit of 50: 40 survives the 17 ms step, while 60
    // gives way to 10.
    const Step steps[] = {
        {1000, 1000, 1000, 1000, 1, true},
        {1033, 33, 33, 1000, 1, true},    // the recent maximum was over the reset limit
        {1073, 40, 40, 1000, 2, true},
        {1090, 17, 40, 1000, 2, false},
        {1150, 60, 60, 1000, 3, true},
        {1160, 10, 10, 1000, 3, false},   // 60 is over the reset limit again
    };
    for (const Step& step : steps) {
        EXPECT_EQ(AudioTiming_Is_Due(&Timing, step.now), step.due_before) << step.now;
        AudioTiming_Update(&Timing, step.now);
        EXPECT_EQ(Timing.LastInterval, step.interval) << step.now;
        EXPECT_EQ(Timing.RecentMax, step.recent) << step.now;
        EXPECT_EQ(Timing.Max, step.max) << step.now;
        EXPECT_EQ(Timing.LateCount, step.late) << step.now;
    }
    EXPECT_EQ(Timing.UpdateCount, 6u);
}

TEST_F(AudioTimingTest, ReportLine)
{
    Timing.LastUpdate = 2000;
    // A limit above every interval used here, so an update doesn't drop the recent maximum and
    // 0060 still stands after the 1 ms steps.
    AudioTiming_Set_Reset_Limit(&Timing, 1000);
    AudioTiming_Update(&Timing, 2040);
    // The first report after the stamp's interval sets the maximum back to
    // the period.
    EXPECT_EQ(Format(), "00033ms (0040,0033,0040,~ 1) / \n");
    EXPECT_EQ(Format(), "00033ms (0040,0033,0040,~ 1) / \n") << "no update, no turn of the spinner";
    AudioTiming_Update(&Timing, 2100);
    EXPECT_EQ(Format(), "00033ms (0060,0060,0060,~ 2) - \n");
    AudioTiming_Update(&Timing, 2101);
    // The text is dropped; the call stands for the third report, so that the next one shows the
    // spinner's fourth turn.
    Format();
    AudioTiming_Update(&Timing, 2102);
    EXPECT_EQ(Format(), "00033ms (0001,0060,0060,~ 2) | \n") << "the spinner wraps after four turns";
}

}  // namespace
