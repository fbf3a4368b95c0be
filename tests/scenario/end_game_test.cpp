/*
 * Checks what is carried from a finished scenario into the next. Record takes the global
 * variables, the stage and the mission timer from the current scenario, and Apply gives them to
 * whatever scenario is current then, so a reset between the two plays the change of mission. Save
 * and Load are held against a record of 68 bytes written by hand, and the money rule is tested by
 * itself as a plain function.
 */
#include "scenario/end_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/memory_stream_ref.h"
#include "scenario/scenario_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The record of the test below, assembled by hand.
Bytes Hand_Record()
{
    // Fifty flag bytes fill 0 to 49, and three 32-bit values start at 52. The stage takes 64 and
    // 65. Bytes 50, 51, 66 and 67 belong to no field and stay zero.
    Bytes bytes(68, 0);
    bytes[0] = 1;
    bytes[7] = 1;
    bytes[49] = 1;
    const uint8_t tail[] = {
        0xFB, 0xFF, 0xFF, 0xFF,  // 52: money -5
        0x2C, 0x01, 0x00, 0x00,  // 56: 300 frames left
        0x02, 0x00, 0x00, 0x00,  // 60: difficulty 2
        0xFE, 0xFF,              // 64: stage -2
    };
    std::copy(std::begin(tail), std::end(tail), bytes.begin() + 52);
    return bytes;
}

EndGameRecord Hand_Fields()
{
    EndGameRecord record;
    record.GlobalValues[0] = true;
    record.GlobalValues[7] = true;
    record.GlobalValues[49] = true;
    record.Money = -5;
    record.TimeLeft = 300;
    record.Difficulty = 2;
    record.Stage = -2;
    return record;
}

TEST(EndGameRecord, SavesItsSixtyEightBytes)
{
    StreamRef stream;
    EXPECT_EQ(Hand_Fields().Save(stream), S_OK);
    // The whole vector is compared, so the unused bytes must be written as zeros too.
    EXPECT_EQ(stream->Bytes(), Hand_Record());
}

TEST(EndGameRecord, LoadsTheBytesAndRefusesAShortRecord)
{
    StreamRef stream(Hand_Record());
    EndGameRecord loaded;
    ASSERT_EQ(loaded.Load(stream), S_OK);
    const EndGameRecord expected = Hand_Fields();
    EXPECT_TRUE(std::equal(std::begin(loaded.GlobalValues), std::end(loaded.GlobalValues),
                           std::begin(expected.GlobalValues)));
    EXPECT_EQ(loaded.Money, -5);
    EXPECT_EQ(loaded.TimeLeft, 300);
    EXPECT_EQ(loaded.Difficulty, 2);
    EXPECT_EQ(loaded.Stage, -2);

    Bytes short_record = Hand_Record();
    // The byte removed belongs to no field, yet the record must still be refused, and the target
    // must keep its defaults instead of being half filled.
    short_record.pop_back();
    StreamRef cut(short_record);
    EndGameRecord untouched;
    EXPECT_TRUE(FAILED(untouched.Load(cut)));
    EXPECT_EQ(untouched.Money, 0);
    EXPECT_EQ(untouched.Difficulty, 1);
    EXPECT_FALSE(untouched.GlobalValues[0]);
}

TEST(EndGameRecord, CarriedOverMoney)
{
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    // The share is taken first and the cap applied after it: 5000 × 0.5 = 2500, cut to 1000. Only
    // -1 means no cap. The result stays between 0 and the 32-bit maximum.
    const struct {
        int32_t money;
        double share;
        int32_t cap;
        int32_t expected;
    } cases[] = {
        {5000, 0.5, 1000, 1000},
        {5000, 0.5, -1, 2500},
        {2000, 0.5, 1000, 1000},          // at the cap
        {5000, 0.5, 0, 0},                // a scenario without a cap key
        {-5000, 0.5, 1000, 0},            // debt carries nothing
        {-5000, 0.5, -1, 0},
        {1000, 0.3333, -1, 333},          // truncated
        {MAX, 1.0, -1, MAX},
        {MAX, 2.0, -1, MAX},              // past 32 bits
        {1000, std::nan(""), -1, 0},
        {1000, 0.5, -7, 0},               // a cap below -1 still caps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " x " << c.share << " cap " << c.cap);
        EXPECT_EQ(Carry_Over_Amount(c.money, c.share, c.cap), c.expected);
    }
}

class EndGameTest : public ScenarioTest {};

TEST_F(EndGameTest, TheMissionTimerIsInheritedWhenItHasTimeLeft)
{
    const struct {
        const char* name;
        int32_t frames_run;  // before the win; the timer was set to 500
        bool stop;
        bool inherit;
        int32_t expected_left;  // on the next scenario's timer
        bool expected_running;
    } cases[] = {
        {"stopped at 300", 200, true, true, 300, true},
        {"running at 300", 200, false, true, 300, true},
        {"not inherited", 200, true, false, 77, false},
        {"run out", 600, false, true, 77, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scen->MissionTimer.Start(500);
        // Moving the frame counter is how time passes for the timer: 500 - 200 leaves 300, while
        // 600 frames leave nothing.
        GameFrame += c.frames_run;
        if (c.stop) {
            Scen->MissionTimer.Stop();
        }
        EndGameRecord record;
        // Must come before the reset, which wipes the timer being recorded.
        record.Record();

        // The next scenario, with a timer of its own.
        Scen->Reset();
        Scen->TimerInherit = c.inherit;
        // The duration is set without a start, so the timer shows 77 and stands still. An
        // inherited time replaces it and runs, even if the old timer had been stopped.
        Scen->MissionTimer.Duration = 77;
        record.Apply();
        EXPECT_EQ(Scen->MissionTimer.Remaining(), c.expected_left);
        EXPECT_EQ(Scen->MissionTimer.Started != -1, c.expected_running);
    }
}

TEST_F(EndGameTest, VariablesAndStageGoThroughTheScenario)
{
    Scen->Set_Global_Variable(2, true);
    Scen->Set_Global_Variable(49, true);
    Scen->Stage = 3;
    EndGameRecord record;
    record.Record();
    EXPECT_TRUE(record.GlobalValues[2]);
    EXPECT_TRUE(record.GlobalValues[49]);
    EXPECT_FALSE(record.GlobalValues[3]);
    EXPECT_EQ(record.Stage, 3);

    Scen->Reset();
    Scen->Set_Global_Variable(2, false);
    // Recorded as false, so Apply must clear it: all the variables are overwritten, not merged
    // with those already set.
    Scen->Set_Global_Variable(5, true);
    // Lowered so that the check below sees Apply raise it.
    Scen->VariablesChanged = false;
    record.Apply();
    bool value = false;
    for (const int32_t number : {2, 49}) {
        // The call returns whether the number is valid and writes the variable to value, so it has
        // to stand left of the &&.
        EXPECT_TRUE(Scen->Get_Global_Variable(number, value) && value) << number;
    }
    EXPECT_TRUE(Scen->Get_Global_Variable(5, value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(Scen->VariablesChanged);
    EXPECT_EQ(Scen->Stage, 3);

    // Without a scenario nothing is taken or given.
    Scen = nullptr;
    EndGameRecord idle;
    idle.Record();
    idle.Apply();
    EXPECT_EQ(idle.Stage, 0);
}

}  // namespace
