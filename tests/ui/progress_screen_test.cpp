/*
 * Drives the progress functions through recording sinks and checks stored progress, redraw counts
 * and the before and after values of each notice. The fixture gives each test a fresh screen of
 * four players with a total of 200, and the sinks write to variables shared by the tests.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ui/progress_screen.h"

namespace {

std::vector<std::pair<int32_t, int32_t>> Notices;
int32_t Draws = 0;

class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        Notices.clear();
        Draws = 0;
        // Lambdas without captures can only reach the file-level recorders, which is why those are
        // cleared before each test.
        ProgressRows.Draw = [](int32_t, int32_t) { ++Draws; };
        ProgressRows.Notice = [](int32_t before, int32_t after) { Notices.emplace_back(before, after); };
        ProgressScreen = ProgressScreenClass();
        ProgressScreen_Init(200.0, 4, nullptr);
    }
    void TearDown() override
    {
        // Drops the recording sinks so that they do not stay installed after the test.
        ProgressRows = ProgressRowTable{};
        ProgressScreen = ProgressScreenClass();
    }
};

TEST_F(Progress, UpdatesSetAddAndClampEachPlayersShare)
{
    // Notices carry the average over all four players in whole percent, rounded down: after the
    // first step 100 of 4 x 200 is 12.5, told as 12. Rows build on each other, so their order
    // matters.
    const struct {
        int32_t Player, Percent;
        bool Add;
        double Value;  // the player's progress afterwards
        int32_t Before, After;
    } steps[] = {
        {1, 50, false, 100.0, 0, 12},
        {1, 30, true, 160.0, 12, 20},
        // Past complete: the total.
        {1, 90, true, 200.0, 20, 25},
        {2, 250, false, 200.0, 25, 50},
        // From the network: below 0 is 0.
        {2, -40, false, 0.0, 50, 25},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(int(&s - steps));
        if (s.Add) {
            ProgressScreen_Add(s.Player, s.Percent);
        } else {
            ProgressScreen_Update(s.Player, s.Percent);
        }
        EXPECT_EQ(ProgressScreen.Progress[s.Player], s.Value);
        ASSERT_FALSE(Notices.empty());
        EXPECT_EQ(Notices.back(), std::make_pair(s.Before, s.After));
    }
    EXPECT_EQ(Draws, 5);
    // Unchanged: no redraw, yet the notice with equal values.
    ProgressScreen_Update(2, 0);
    EXPECT_EQ(Draws, 5);
    EXPECT_EQ(Notices.back(), std::make_pair(25, 25));
    EXPECT_DOUBLE_EQ(ProgressScreen_Average(), 0.25);
}

TEST_F(Progress, APlayerOutsideTheRowsIsIgnored)
{
    // Four players make 0 to 3 the valid rows; -1 and 4 are the nearest values outside.
    for (const int32_t player : {-1, 4, 7, 8, 1 << 30}) {
        ProgressScreen_Update(player, 100);
        ProgressScreen_Add(player, 100);
    }
    EXPECT_TRUE(Notices.empty());
    EXPECT_EQ(Draws, 0);
    for (double value : ProgressScreen.Progress) {
        EXPECT_EQ(value, 0.0);
    }
}

TEST_F(Progress, NoPlayersCountAsOneAndAnInactiveScreenTellsNoSinkOfUpdates)
{
    ProgressScreen_Init(1.0, 0, nullptr);
    EXPECT_EQ(ProgressScreen.PlayerCount, 1);
    ProgressScreen_Update(0, 100);
    EXPECT_DOUBLE_EQ(ProgressScreen_Average(), 1.0);
    ProgressScreen_Deactivate();
    // Discards the notice of the update made while active, so the checks below see only what
    // follows deactivation: none from Update, one from Add.
    Notices.clear();
    ProgressScreen_Update(0, 40);
    EXPECT_TRUE(Notices.empty());
    ProgressScreen_Add(0, 10);
    EXPECT_EQ(Notices.size(), 1u);
}

}  // namespace
