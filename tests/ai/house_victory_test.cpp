/*
 * Checks how a house comes to win, lose or die, how long that is delayed, and when a defeat ends
 * the whole game. The tests make houses, call the flagging methods or MPlayer_Defeated directly,
 * and then read the pending flags, the BorrowedTime delay and the speech recorded in Trace().
 * Rules, Session, GameFrame, PlayerPtr and the HouseEndRows table are shared state that steers
 * these calls, so it has to be set before a house is flagged or defeated. One last test pins the
 * list of rows still reported as missing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_end_rows.h"
#include "ai/house_fixture.h"
#include "net/session/session.h"

namespace {

using Strings = std::vector<std::string>;

// Houses with a short end delay; the first is the local player's.
class HouseEndTest : public HouseTest {
protected:
    HouseEndTest()
    {
        // In the checks below 0.1 comes out as 90 frames, so a delay of 1.0 stands for 900.
        TestRules.SavourDelay = 0.1;
        TestRules.MessageDelay = 0.0;
        TestRules.MaxIQLevels = 5;
        TestRules.Paranoid = false;
        Session.MaxAhead = 10;
        GameOverByDefeat = false;
        // The tests begin from a default table and fill in only the row they need, such as
        // Is_Cooperative_Win.
        HouseEndRows = HouseEndRowTable();
    }
    ~HouseEndTest() override
    {
        GameOverByDefeat = false;
        HouseEndRows = Kept;
    }

    // Member initializers run before the constructor body, so this copy holds the table as it was
    // before the body resets it; the destructor puts it back.
    const HouseEndRowTable Kept = HouseEndRows;

    // Returns a raw pointer that nothing here deletes for the caller. Tests that loop over cases
    // delete their houses after each one, so that houses left from one case do not count in the
    // next.
    HouseClass* Make(bool human)
    {
        auto* house = new HouseClass(Country(nullptr));
        house->IsHuman = human;
        return house;
    }

    // Flags that are set together would show as several letters, such as "WL". Comparing with a
    // single letter therefore also proves that the other two flags are clear.
    static std::string Pending(const HouseClass& house)
    {
        return std::string(house.IsToWin ? "W" : "") + (house.IsToLose ? "L" : "") + (house.IsToDie ? "D" : "");
    }
};

// Calls W (win), L (lose) and D (die) in order on the player's campaign
// house: what is pending after them and what was announced.
TEST_F(HouseEndTest, PendingEndsFollowTheirPrecedence)
{
    // A loss replaces a pending win, but a win does not replace a loss. Death replaces neither,
    // and once it is pending it cannot be replaced. Only calls that are accepted speak, and death
    // is silent.
    const struct {
        const char* Calls;
        const char* Pending;
        Strings Speech;
        int32_t Started;  // the call whose delay runs
    } cases[] = {
        {"W", "W", {"EVA_MissionAccomplished"}, 1},
        {"WW", "W", {"EVA_MissionAccomplished"}, 1},
        {"WL", "L", {"EVA_MissionAccomplished", "EVA_MissionFailed"}, 2},
        {"LW", "L", {"EVA_MissionFailed"}, 1},
        {"LL", "L", {"EVA_MissionFailed"}, 1},
        {"WD", "W", {"EVA_MissionAccomplished"}, 1},
        {"LD", "L", {"EVA_MissionFailed"}, 1},
        {"DW", "D", {}, 1},
        {"DL", "D", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Calls);
        Trace() = HouseTrace();
        HouseClass* const house = Make(true);
        for (const char* call = c.Calls; *call != 0; ++call) {
            // Each call gets a frame of its own, so the start of the delay tells which call set
            // it.
            ++GameFrame;
            if (*call == 'W') {
                house->Flag_To_Win(false);
            } else if (*call == 'L') {
                house->Flag_To_Lose(false);
            } else {
                house->Flag_To_Die();
            }
        }
        EXPECT_EQ(Pending(*house), c.Pending);
        EXPECT_EQ(Trace().Speech, c.Speech);
        // A refused or repeated call never restarts the delay.
        const int32_t started = GameFrame - static_cast<int32_t>(std::string(c.Calls).size()) + c.Started;
        // For "WL" the second call counts: GameFrame - 2 + 2 is the current frame. For "LW" the
        // first does: GameFrame - 2 + 1 is the frame before.
        EXPECT_EQ(house->BorrowedTime.Started, started);
        EXPECT_EQ(house->BorrowedTime.Duration, c.Pending[0] == 'D' ? 0 : 90);
        delete house;
    }
}

TEST_F(HouseEndTest, AtOnceKeepsTheDelayAndUndecidedWinsOrResumes)
{
    HouseClass* const house = Make(false);
    house->BorrowedTime.Started = 400;
    house->BorrowedTime.Duration = 30;
    EXPECT_TRUE(house->Flag_To_Win(true));
    EXPECT_EQ(house->BorrowedTime.Started, 400) << "at once: the delay stays as it was, run out here";
    EXPECT_TRUE(house->BorrowedTime.Expired());
    EXPECT_TRUE(Trace().Speech.empty()) << "a computer house announces nothing";

    // A pending win with a stopped delay: it resumes with what it had left.
    house->BorrowedTime.Stop();
    // Set after Stop, so 12 is what the stopped timer has left. The win is still pending from the
    // call above, and the delay goes on with these 12 frames instead of a new 90.
    house->BorrowedTime.Duration = 12;
    house->Win_If_Undecided();
    EXPECT_EQ(house->BorrowedTime.Started, GameFrame);
    EXPECT_EQ(house->BorrowedTime.Duration, 12);

    HouseClass* const other = Make(false);
    // Nothing is pending on this house, so the same call flags an ordinary win with the full
    // delay.
    other->Win_If_Undecided();
    EXPECT_EQ(Pending(*other), "W");
    EXPECT_EQ(other->BorrowedTime.Duration, 90);
}

// Every peer ends on the same frame: at least MaxAhead away, on a multiple
// of ten, outside campaigns and skirmishes.
TEST_F(HouseEndTest, NetworkEndsLandOnARoundFrame)
{
    // The delay is the longer of the savour time and MaxAhead, and the end is rounded up to a ten:
    // 1003 + 15 = 1018 gives 1020, and 1001 + 45 = 1046 gives 1050. The last two rows use neither
    // MaxAhead nor rounding.
    const struct {
        GameType Game;
        double Savour;
        int32_t Frame;
        int32_t EndFrame;
    } cases[] = {
        {GAME_IPX, 0.0, 1003, 1020},
        {GAME_IPX, 0.0, 1010, 1030},
        {GAME_IPX, 0.1, 1003, 1100},
        {GAME_INTERNET, 0.05, 1001, 1050},
        {GAME_SKIRMISH, 0.0, 1003, 1003},
        {GAME_NORMAL, 0.1, 1003, 1093},
    };
    // With the fixture's 10, frame 1010 would land on 1020 without any rounding; 15 gives 1025,
    // which has to go up to 1030.
    Session.MaxAhead = 15;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.EndFrame);
        Session.Type = c.Game;
        TestRules.SavourDelay = c.Savour;
        GameFrame = c.Frame;
        HouseClass* const house = Make(false);
        house->Flag_To_Lose(false);
        // Only the sum is checked, since it is the end frame that matters and not how it is split
        // into start and length.
        EXPECT_EQ(house->BorrowedTime.Started + house->BorrowedTime.Duration, c.EndFrame);
        delete house;
    }
}

// Three houses; the one named loses; who is left, allied how, decides.
TEST_F(HouseEndTest, DefeatEndsTheGameWhenTheHousesLeftSaySo)
{
    // The game is over in just those rows where the two houses left are allied; enemies keep it
    // going even when no human is left. Apart from that, the defeated player's house is set to
    // lose, except when the mode wins together and a human is among those left: then it wins.
    const struct {
        const char* Name;
        int32_t Defeated;
        bool Human[3];
        bool Allied;  // the two not defeated are allied both ways
        bool Local;   // house 0 is the local player's
        bool Together;  // the game mode is co-operative and wins together
        const char* Player;
        bool Over;
    } cases[] = {
        {"enemies with a human left", 2, {true, false, false}, false, true, false, "", false},
        {"two allies left", 2, {true, false, false}, true, true, false, "W", true},
        {"the last human falls", 0, {true, false, false}, false, true, false, "L", false},
        {"the player falls to allies", 0, {true, false, false}, true, true, false, "L", true},
        {"a human ally left, not together", 0, {true, true, false}, true, true, false, "L", true},
        {"a human ally left, together", 0, {true, true, false}, true, true, true, "W", true},
        {"computer allies left, together", 0, {true, false, false}, true, true, true, "L", true},
        {"no local house", 0, {true, false, false}, true, false, false, "", true},
        {"computers only, enemies", 0, {false, false, false}, false, false, false, "", false},
    };
    Session.Type = GAME_IPX;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        GameOverByDefeat = false;
        ObserverMode = false;
        // The unary plus turns the lambda into a plain function pointer, which the conditional
        // needs to share a type with nullptr.
        HouseEndRows.Is_Cooperative_Win = c.Together ? +[] { return true; } : nullptr;
        HouseClass* houses[3];
        for (int32_t i = 0; i < 3; ++i) {
            houses[i] = Make(c.Human[i]);
        }
        PlayerPtr = c.Local ? houses[0] : nullptr;
        HouseClass* left[2];
        int32_t count = 0;
        for (int32_t i = 0; i < 3; ++i) {
            if (i != c.Defeated) {
                left[count++] = houses[i];
            }
        }
        if (c.Allied) {
            // Allies is a bit mask indexed by house ID. Each house holds only its own side of an
            // alliance, so both masks are set.
            left[0]->Allies |= 1u << left[1]->ID;
            left[1]->Allies |= 1u << left[0]->ID;
        }
        houses[c.Defeated]->MPlayer_Defeated();
        EXPECT_TRUE(houses[c.Defeated]->IsDefeated);
        EXPECT_EQ(Pending(*houses[0]), c.Player);
        EXPECT_EQ(GameOverByDefeat, c.Over);
        // Only the defeat of the local player's own house turns the player into an observer.
        EXPECT_EQ(ObserverMode, c.Local && c.Defeated == 0);
        for (HouseClass* house : houses) {
            delete house;
        }
    }
    PlayerPtr = nullptr;
}

// A computer house at the top IQ makes the computers gang up on the
// humans when paranoid; a lower IQ does not.
TEST_F(HouseEndTest, ATopIqDefeatAlliesTheComputers)
{
    Session.Type = GAME_IPX;
    TestRules.Paranoid = true;
    // The fixture sets MaxIQLevels to 5, so 5 is the top and 4 lies just below it.
    for (const int32_t iq : {4, 5}) {
        SCOPED_TRACE(iq);
        HouseClass* const human = Make(true);
        HouseClass* const first = Make(false);
        HouseClass* const second = Make(false);
        HouseClass* const third = Make(false);
        PlayerPtr = human;
        first->CurrentIQ = iq;
        first->MPlayer_Defeated();
        EXPECT_EQ(second->Is_Ally(third), iq == 5);
        // Cleared first, so the global does not point at a house that is being deleted.
        PlayerPtr = nullptr;
        for (HouseClass* house : {human, first, second, third}) {
            delete house;
        }
    }
}

// The whole list is compared, so this fails when another row turns up as missing and also when
// Radar_Map_Available is supplied; the expected text must then change too.
TEST(HouseEndRows, StillMissing)
{
    Strings missing;
    for (const RowOwner& row : House_End_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, (Strings{
                           "Radar_Map_Available: Radar",
                       }));
}

}  // namespace
