/*
 * Checks level ramps and level groups against a clock moved by hand, so the expected values follow
 * from the units a millisecond and the time between updates. Setting or fading a level changes its
 * target; the update after it moves the current value. Groups combine volume, rate and pan in
 * integer arithmetic, with 16384, 100 and 8192 as the values that change nothing. The last test
 * updates a group on a second thread while the main thread sets and fades it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/audio_level.h"
#include "audio/audio_timing.h"
#include "audio_fixture.h"

namespace {

class AudioLevelTest : public ::testing::Test {
protected:
    // The hand-moved clock goes in before Audio_Clock_Init, so the audio clock starts from 1000 ms
    // of test time and not from real time.
    void SetUp() override
    {
        TestClock::Install(1000);
        Audio_Clock_Init();
        AudioLevel_Init(&Level, 0);
    }
    void TearDown() override { TestClock::Remove(); }
    // One unit a millisecond.
    void Slow_Ramp() { AudioLevel_Set_Rate(&Level, 1000, 1000); }
    // Moves the clock, then updates once. The update also counts any time that had already passed
    // since the level's last stamp.
    int32_t Update_After(uint32_t ms)
    {
        TestClock::Advance(ms);
        AudioLevel_Update(&Level);
        return AudioLevel_Current(&Level);
    }
    AudioLevel Level;
};

TEST_F(AudioLevelTest, InitAndSetArriveAtOnce)
{
    AudioLevel fresh;
    AudioLevel_Init(&fresh, 100);
    EXPECT_EQ(AudioLevel_Current(&fresh), 100);
    EXPECT_TRUE(AudioLevel_Changed(&fresh));

    // At one unit a millisecond this step would take 5000 ms, yet the clock never moves here, so
    // arriving shows that Set bypasses the ramp.
    Slow_Ramp();
    AudioLevel_Set(&Level, 5000);
    EXPECT_EQ(AudioLevel_Get(&Level), 5000) << "the target, before any update";
    EXPECT_EQ(AudioLevel_Current(&Level), 0);
    EXPECT_TRUE(AudioLevel_Is_Changing(&Level));
    EXPECT_TRUE(AudioLevel_Update(&Level));
    EXPECT_EQ(AudioLevel_Current(&Level), 5000) << "whatever its rate";
    EXPECT_FALSE(AudioLevel_Update(&Level)) << "at rest";
}

TEST_F(AudioLevelTest, FadesRampByTheClock)
{
    Slow_Ramp();
    TestClock::Advance(500);
    AudioLevel_Fade_To(&Level, 1000);
    // At rest, the ramp counts from the call.
    EXPECT_EQ(Update_After(100), 100);
    TestClock::Advance(50);
    // Still moving: the new fade keeps the stamp of the last update.
    AudioLevel_Fade_To(&Level, 500);
    // The stamp is 100 ms old by now, 50 from before the second fade and 50 from after it, so the
    // level goes from 100 to 200. A fade that stamped again would give 150.
    EXPECT_EQ(Update_After(50), 200);
    EXPECT_EQ(Update_After(1000), 500) << "an update arrives and stops at the target";
    AudioLevel_Fade_Out(&Level);
    EXPECT_EQ(Update_After(5000), 0) << "one update accounts for one duration at most";

    AudioLevel_Fade_To(&Level, 10000);
    EXPECT_EQ(Update_After(10000), 1000) << "at most one duration's worth after a long pause";
    AudioLevel_Snap(&Level);
    EXPECT_EQ(Update_After(0), 10000);
}

TEST_F(AudioLevelTest, InitialRampMovesAtMostAWholeRangeAfterAPause)
{
    AudioLevel_Fade_To(&Level, 30000);
    // No rate was set, so the one from Init applies. The range allows one unit of rounding, and
    // the target of 30000 stays out of reach.
    EXPECT_LE(Update_After(60000), 16384);
    EXPECT_GE(AudioLevel_Current(&Level), 16383);
}

TEST_F(AudioLevelTest, RateOverNoTimeJumps)
{
    // All three durations have only zeros in their low 32 bits, so Duration holds 0. No ramp can
    // be worked out over 0 ms, hence the jump flag.
    for (const uint64_t ms : {uint64_t{0}, uint64_t{1} << 32, uint64_t{3} << 32}) {
        AudioLevel_Init(&Level, 0);
        AudioLevel_Set_Rate(&Level, 100, ms);
        EXPECT_EQ(Level.Duration.load(), 0u) << ms;
        EXPECT_NE(Level.Flags.load() & AUDIO_LEVEL_JUMP, 0u) << ms;
        AudioLevel_Fade_To(&Level, 7000);
        EXPECT_EQ(Update_After(1), 7000) << ms;
    }
}

TEST_F(AudioLevelTest, LargeRateOverALongTime)
{
    // 40,000 units a second: a second's product passes 2^31.
    AudioLevel_Set_Rate(&Level, 40000, 1000);
    // 100 ms at 40 units a millisecond is exactly 4000. The two fades below have time for 40000
    // units and must stop at 16384 and at 0.
    AudioLevel_Fade_To(&Level, 4000);
    EXPECT_EQ(Update_After(100), 4000);
    AudioLevel_Fade_To(&Level, 16384);
    EXPECT_EQ(Update_After(1000), 16384);
    AudioLevel_Fade_Out(&Level);
    EXPECT_EQ(Update_After(1000), 0);
}

// Whole-unit values of a group.
AudioLevelGroup* Make_Group(AudioLevelGroup& group, int32_t volume, int32_t rate, int32_t pan)
{
    // Set moves only the target, so the update at the end is what makes these values current.
    AudioLevelGroup_Init(&group);
    AudioLevel_Set(&group.Volume, volume);
    AudioLevel_Set(&group.Rate, rate);
    AudioLevel_Set(&group.Pan, pan);
    AudioLevelGroup_Update(&group);
    return &group;
}

TEST_F(AudioLevelTest, CombineTable)
{
    struct Row {
        int32_t dest[3];
        int32_t src[3];
        int32_t expected[3];
    };
    // Second row: volume 8192 × 8192 / 16384 = 4096, rate 150 × 50 / 100 = 75, pan 16000 + 12000 −
    // 8192 = 19808, held to 16384. Third row: 1.83 becomes 1, 10.89 becomes 10, and the negative
    // pan is held to 0.
    const Row rows[] = {
        {{16384, 100, 8192}, {16384, 100, 8192}, {16384, 100, 8192}},
        {{8192, 150, 16000}, {8192, 50, 12000}, {4096, 75, 16384}},
        {{10000, 33, 100}, {3, 33, 0}, {1, 10, 0}},
        {{12000, 100, 3000}, {16384, 100, 8192}, {12000, 100, 3000}},
        {{16384, 100, 8192}, {0, 0, 16384}, {0, 0, 16384}},
    };
    for (const Row& row : rows) {
        AudioLevelGroup dest, src;
        Make_Group(dest, row.dest[0], row.dest[1], row.dest[2]);
        Make_Group(src, row.src[0], row.src[1], row.src[2]);
        AudioLevelGroup_Combine(&dest, &src);
        EXPECT_EQ(AudioLevel_Current(&dest.Volume), row.expected[0]) << row.dest[0] << " x " << row.src[0];
        EXPECT_EQ(AudioLevel_Current(&dest.Rate), row.expected[1]) << row.dest[1] << " x " << row.src[1];
        EXPECT_EQ(AudioLevel_Current(&dest.Pan), row.expected[2]) << row.dest[2] << " + " << row.src[2];
    }
}

TEST_F(AudioLevelTest, ChainsTruncateAtEachStep)
{
    AudioLevelGroup combined, step;
    AudioLevelGroup_Init(&combined);
    for (int i = 0; i < 3; ++i) {
        AudioLevelGroup_Combine(&combined, Make_Group(step, 10000, 150, 9192));
    }
    // 10000 → 6103 → 3724 (not the exact 3725); 150 → 225 → 337; pan 8192 + 3 × 1000.
    EXPECT_EQ(AudioLevel_Current(&combined.Volume), 3724);
    EXPECT_EQ(AudioLevel_Current(&combined.Rate), 337);
    EXPECT_EQ(AudioLevel_Current(&combined.Pan), 11192);
    // 22050 × 337 / 100 is 74308.5 and 22050 × 33 / 100 is 7276.5; both lose the half.
    EXPECT_EQ(AudioLevelGroup_Scale_Rate(&combined, 22050), 74308);
    EXPECT_EQ(AudioLevelGroup_Scale_Rate(Make_Group(step, 0, 33, 0), 22050), 7276);
    EXPECT_TRUE(AudioLevelGroup_Changed(&combined));
    AudioLevelGroup_Clear_Changed(&combined);
    EXPECT_FALSE(AudioLevelGroup_Changed(&combined));
}

// The main thread sets and fades levels while another thread updates them
// and both read the clock: run under ThreadSanitizer, this shows that the
// fields they share are atomic.
TEST_F(AudioLevelTest, MainThreadAgainstAudioThread)
{
    AudioLevelGroup group;
    AudioLevelGroup_Init(&group);
    std::atomic<bool> done{false};
    std::atomic<bool> clock_went_back{false};
    std::thread audio([&] {
        uint64_t last = 0;
        while (!done.load()) {
            AudioLevelGroup_Update(&group);
            if (AudioLevelGroup_Changed(&group)) {
                AudioLevelGroup_Clear_Changed(&group);
            }
            const uint64_t now = Audio_Clock();
            // Once true it stays true, so a single step back is still seen after the join. Only
            // this thread writes it.
            clock_went_back.store(clock_went_back.load() || now < last);
            last = now;
        }
    });
    // 16384 ms before the 32-bit clock wraps. At 3 ms a turn the wrap comes in the 5462nd of 20000
    // turns, with both threads running.
    TestClock::Set(0xFFFFC000u);
    for (int i = 0; i < 20000; ++i) {
        TestClock::Advance(3);
        switch (i % 4) {
        case 0:
            AudioLevel_Fade_To(&group.Volume, i % 16384);
            break;
        case 1:
            // The 1 + keeps the duration above 0, so the pan ramps and does not jump.
            AudioLevel_Set_Rate(&group.Pan, 16384, 1 + i % 500);
            AudioLevel_Fade_To(&group.Pan, (i * 7) % 16384);
            break;
        case 2:
            AudioLevel_Set(&group.Rate, i % 200);
            break;
        default:
            (void)AudioLevel_Get(&group.Volume);
            (void)AudioLevel_Is_Changing(&group.Pan);
            break;
        }
    }
    done.store(true);
    audio.join();
    EXPECT_FALSE(clock_went_back.load()) << "the clock read on the other thread across a wrap";
    AudioLevel_Set(&group.Volume, 1234);
    AudioLevelGroup_Update(&group);
    EXPECT_EQ(AudioLevel_Current(&group.Volume), 1234);
}

}  // namespace
