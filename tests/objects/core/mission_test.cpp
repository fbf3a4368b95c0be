// Missions: the state rules of assigning, overriding and restoring, the
// dispatcher, the control records read from rules, and the saved record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/crc.h"
#include "objects/core/mission.h"
#include "platform/memory_stream_ref.h"
#include "rules/rules_types.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// The control table as a test found it, put back afterwards.
struct ControlsGuard {
    // Copy of the whole global table, taken on construction and written back on destruction. Saved
    // has MISSION_COUNT entries and the copy runs to the end of MissionControl, so the table must
    // not be longer than that.
    MissionControlClass Saved[MISSION_COUNT];
    ControlsGuard() { std::copy(std::begin(MissionControl), std::end(MissionControl), Saved); }
    // Runs on leaving the scope, also when a fatal assertion returns early, so changed rates don't
    // leak into tests that run later in the same process.
    ~ControlsGuard() { std::copy(std::begin(Saved), std::end(Saved), MissionControl); }
};

// Parses into a fresh GameINIClass on each call. What carries over between two calls is therefore
// only what MissionControl itself kept, which the layering checks further down build on.
void Read_Controls(const std::string& text)
{
    GameINIClass ini;
    Load_Text(ini, text);
    Read_Mission_Controls(ini);
}

enum class Op { SET, ASSIGN, ASSIGN_NOW, OVERRIDE, RESTORE, COMMENCE };

// Each row gives a start state, one call and the state wanted after it. In "override suspends the
// queued one" the techno guards with MOVE queued; overriding with ATTACK makes ATTACK current and
// suspends MOVE, not GUARD, while MOVE also stays in the queue. With an empty queue the current
// GUARD is what gets suspended.
TEST(MissionState, FollowsTheQueueOverrideAndRefusalRules)
{
    const struct {
        const char* Case;
        MissionType Mission, Queue, Suspended;
        Op Call;
        MissionType Argument;
        MissionType WantMission, WantQueue, WantSuspended;
        bool WantAnswer;
    } cases[] = {
        {"waiting ignores guard (set)", MISSION_WAIT, MISSION_NONE, MISSION_NONE, Op::SET, MISSION_GUARD,
         MISSION_WAIT, MISSION_NONE, MISSION_NONE, false},
        {"waiting ignores guard (assign)", MISSION_WAIT, MISSION_NONE, MISSION_NONE, Op::ASSIGN_NOW, MISSION_GUARD,
         MISSION_WAIT, MISSION_NONE, MISSION_NONE, false},
        {"selling refuses assign", MISSION_SELLING, MISSION_NONE, MISSION_NONE, Op::ASSIGN_NOW, MISSION_ATTACK,
         MISSION_SELLING, MISSION_NONE, MISSION_NONE, false},
        {"selling refuses override", MISSION_SELLING, MISSION_NONE, MISSION_NONE, Op::OVERRIDE, MISSION_ATTACK,
         MISSION_SELLING, MISSION_NONE, MISSION_NONE, false},
        {"selling still takes set", MISSION_SELLING, MISSION_HUNT, MISSION_MOVE, Op::SET, MISSION_ATTACK,
         MISSION_ATTACK, MISSION_NONE, MISSION_MOVE, false},
        {"current mission, empty queue", MISSION_GUARD, MISSION_NONE, MISSION_NONE, Op::ASSIGN, MISSION_GUARD,
         MISSION_GUARD, MISSION_NONE, MISSION_NONE, false},
        {"current mission replaces another queued", MISSION_GUARD, MISSION_MOVE, MISSION_NONE, Op::ASSIGN,
         MISSION_GUARD, MISSION_GUARD, MISSION_GUARD, MISSION_NONE, false},
        {"another mission queues", MISSION_GUARD, MISSION_NONE, MISSION_NONE, Op::ASSIGN, MISSION_MOVE,
         MISSION_GUARD, MISSION_MOVE, MISSION_NONE, false},
        {"override suspends the queued one", MISSION_GUARD, MISSION_MOVE, MISSION_NONE, Op::OVERRIDE,
         MISSION_ATTACK, MISSION_ATTACK, MISSION_MOVE, MISSION_MOVE, false},
        {"override suspends the current one", MISSION_GUARD, MISSION_NONE, MISSION_NONE, Op::OVERRIDE,
         MISSION_ATTACK, MISSION_ATTACK, MISSION_NONE, MISSION_GUARD, false},
        {"restore without a suspended one", MISSION_GUARD, MISSION_NONE, MISSION_NONE, Op::RESTORE, MISSION_NONE,
         MISSION_GUARD, MISSION_NONE, MISSION_NONE, false},
        {"restore", MISSION_ATTACK, MISSION_NONE, MISSION_HUNT, Op::RESTORE, MISSION_NONE, MISSION_HUNT,
         MISSION_NONE, MISSION_NONE, true},
        {"assign none starts the queue", MISSION_SLEEP, MISSION_HUNT, MISSION_NONE, Op::ASSIGN_NOW, MISSION_NONE,
         MISSION_HUNT, MISSION_NONE, MISSION_NONE, false},
        {"commence with nothing queued", MISSION_SLEEP, MISSION_NONE, MISSION_NONE, Op::COMMENCE, MISSION_NONE,
         MISSION_SLEEP, MISSION_NONE, MISSION_NONE, false},
    };
    for (const auto& c : cases) {
        TestTechno techno(nullptr, nullptr);
        // Written straight into the fields, since going through Set_Mission or Assign_Mission
        // would apply the rules under test to the start state.
        techno.Mission = c.Mission;
        techno.MissionQueue = c.Queue;
        techno.SuspendedMission = c.Suspended;
        techno.Status = 5;
        bool answer = false;
        switch (c.Call) {
        case Op::SET: techno.Set_Mission(c.Argument); break;
        case Op::ASSIGN: techno.Assign_Mission(c.Argument, false); break;
        case Op::ASSIGN_NOW: techno.Assign_Mission(c.Argument, true); break;
        case Op::OVERRIDE: techno.Override_Mission(c.Argument, nullptr, nullptr); break;
        case Op::RESTORE: answer = techno.Restore_Mission(); break;
        case Op::COMMENCE: answer = techno.Commence(); break;
        }
        EXPECT_EQ(techno.Mission, c.WantMission) << c.Case;
        EXPECT_EQ(techno.MissionQueue, c.WantQueue) << c.Case;
        EXPECT_EQ(techno.SuspendedMission, c.WantSuspended) << c.Case;
        EXPECT_EQ(answer, c.WantAnswer) << c.Case;
    }
}

TEST(MissionState, SetAndCommenceRestartTheHandlerAtOnce)
{
    // GameFrame is global, so its value is kept here and put back on the last line. The checks
    // between are EXPECTs, which carry on after a failure, so that line is reached.
    const int32_t frame = GameFrame;
    GameFrame = 40;
    TestTechno techno(nullptr, nullptr);
    // The handler state is made dirty first: a nonzero status, the flag set and 100 frames on the
    // timer. Otherwise the resets below could pass without Set_Mission doing anything.
    techno.Status = 3;
    techno.CommenceAllowed = true;
    techno.Timer.Start(100);
    techno.Set_Mission(MISSION_HUNT);
    EXPECT_EQ(techno.Status, 0);
    EXPECT_FALSE(techno.CommenceAllowed);
    EXPECT_EQ(techno.MissionStartFrame, 40);
    EXPECT_EQ(techno.Timer.Remaining(), 0);

    GameFrame = 50;
    techno.Assign_Mission(MISSION_GUARD, false);
    techno.Status = 2;
    techno.Timer.Start(100);
    EXPECT_EQ(techno.Get_Mission(), MISSION_HUNT);
    EXPECT_TRUE(techno.Commence());
    EXPECT_EQ(techno.Mission, MISSION_GUARD);
    EXPECT_EQ(techno.Status, 0);
    EXPECT_EQ(techno.MissionStartFrame, 50);
    EXPECT_EQ(techno.Timer.Remaining(), 0);

    techno.Mission = MISSION_NONE;
    techno.MissionQueue = MISSION_AMBUSH;
    EXPECT_EQ(techno.Get_Mission(), MISSION_AMBUSH);
    GameFrame = frame;
}

// Records which handler the dispatcher runs; each answers its own delay.
class Recorder : public TestTechno {
public:
    using TestTechno::TestTechno;
    // The four overrides return different delays, so a timer value also tells which one ran. The 7
    // of Sleep is the one the delay test counts on.
    int32_t Mission_Sleep() override { return Ran("Sleep", 7); }
    int32_t Mission_Guard() override { return Ran("Guard", 8); }
    int32_t Mission_Capture() override { return Ran("Capture", 9); }
    int32_t Mission_Wait() override { return Ran("Wait", 10); }

    int32_t Ran(const char* name, int32_t delay)
    {
        Log.push_back(name);
        return delay;
    }
    std::vector<std::string> Log;
};

class MissionWorldTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in declaration order and the two lookups
    // below use it. The framework builds a new fixture, and so a new world, for each test.
    TestWorld World{"tiny"};
    TechnoTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
};

// NONE, QMOVE, ATTACK_MOVE and the out-of-range number 77 all end up in the Sleep handler. STICKY
// shares Guard's handler and SABOTAGE shares Capture's.
TEST_F(MissionWorldTest, TheDispatcherRunsTheHandlerOfTheMission)
{
    const struct {
        MissionType Mission;
        const char* Handler;
    } cases[] = {
        {MISSION_NONE, "Sleep"},      {MISSION_SLEEP, "Sleep"},      {MISSION_QMOVE, "Sleep"},
        {MISSION_ATTACK_MOVE, "Sleep"}, {static_cast<MissionType>(77), "Sleep"}, {MISSION_STICKY, "Guard"},
        {MISSION_GUARD, "Guard"},     {MISSION_SABOTAGE, "Capture"}, {MISSION_WAIT, "Wait"},
    };
    for (const auto& c : cases) {
        Recorder techno(Tank, Azure);
        techno.Mission = c.Mission;
        techno.AI();
        // Comparing the whole log proves that one handler ran exactly once, not just that the
        // wanted one was among them.
        EXPECT_EQ(techno.Log, std::vector<std::string>{c.Handler}) << c.Mission;
    }
}

// Sleep returns 7, so after the first run at frame F the further calls at F and F + 6 run nothing,
// and the call at F + 7 runs it again.
TEST_F(MissionWorldTest, TheHandlersDelayDecidesTheNextCall)
{
    const int32_t frame = GameFrame;
    Recorder techno(Tank, Azure);
    techno.Set_Mission(MISSION_SLEEP);
    techno.AI();
    EXPECT_EQ(techno.Timer.Started, GameFrame);
    EXPECT_EQ(techno.Timer.Duration, 7);
    techno.AI();
    GameFrame += 6;
    techno.AI();
    EXPECT_EQ(techno.Log.size(), 1u);
    GameFrame += 1;
    techno.AI();
    EXPECT_EQ(techno.Log.size(), 2u);

    // Dead or inactive: no handler, and the timer stays as it was.
    for (const bool dead : {true, false}) {
        Recorder idle(Tank, Azure);
        idle.Set_Mission(MISSION_SLEEP);
        // Started 5 frames ago for 3 frames, so it ran out 2 frames ago. An expired timer would
        // let the handler run, which leaves the dead or inactive state as the reason it doesn't.
        idle.Timer.Started = GameFrame - 5;
        idle.Timer.Duration = 3;
        if (dead) {
            idle.Strength = 0;
        } else {
            idle.IsActive = false;
        }
        idle.AI();
        EXPECT_TRUE(idle.Log.empty()) << dead;
        EXPECT_EQ(idle.Timer.Started, GameFrame - 5) << dead;
        EXPECT_EQ(idle.Timer.Duration, 3) << dead;
    }
    GameFrame = frame;
}

TEST_F(MissionWorldTest, TheRulesControlsAreReadAfterTheTypes)
{
    // The generated rules: Guard with its rate alone, Harvest with both
    // rates, Area Guard with every flag turned over.
    EXPECT_FLOAT_EQ(MissionControl[MISSION_GUARD].Rate, 0.05f);
    // Guard gives no AARate, so the second rate takes the value of the first, 0.05; Harvest gives
    // both and keeps them apart.
    EXPECT_FLOAT_EQ(MissionControl[MISSION_GUARD].AARate, 0.05f);
    EXPECT_FLOAT_EQ(MissionControl[MISSION_HARVEST].Rate, 0.02f);
    EXPECT_FLOAT_EQ(MissionControl[MISSION_HARVEST].AARate, 0.04f);
    const MissionControlClass& area = MissionControl[MISSION_AREA_GUARD];
    EXPECT_TRUE(area.NoThreat && area.Zombie && area.Paralyzed);
    EXPECT_FALSE(area.Recruitable || area.Retaliate || area.Scatter);
    EXPECT_FLOAT_EQ(MissionControl[MISSION_ATTACK_MOVE].Rate, 0.03f);
    EXPECT_DOUBLE_EQ(MissionControl[MISSION_SLEEP].Rate, 0.016);
    for (int32_t i = 0; i < MISSION_COUNT; ++i) {
        EXPECT_EQ(MissionControl[i].Mission, i);
    }
    EXPECT_FALSE(Is_Mission_Recruitable(MISSION_AREA_GUARD));
    EXPECT_TRUE(Is_Mission_Recruitable(MISSION_NONE));
    EXPECT_TRUE(Is_Mission_Recruitable(MISSION_GUARD));
}

TEST(MissionControls, ReadTheirSectionsOverWhatEarlierTextsSet)
{
    ControlsGuard guard;
    MissionControlClass& control = MissionControl[MISSION_GUARD];
    // Begins from a default record, so the outcome doesn't depend on tests that ran before.
    // NoThreat is then set by hand to see that a text without that key leaves it alone.
    control = MissionControlClass();
    control.NoThreat = true;
    Read_Controls("[Guard]\nRate=0.05\n");
    EXPECT_FLOAT_EQ(control.Rate, 0.05f);
    EXPECT_FLOAT_EQ(control.AARate, 0.05f);
    EXPECT_TRUE(control.NoThreat);
    EXPECT_TRUE(control.Scatter);

    Read_Controls("[Guard]\nAARate=0.5\n");
    EXPECT_FLOAT_EQ(control.AARate, 0.5f);
    // The section has no AARate this time, so the 0.5 is dropped and the rate is copied again,
    // 0.05 from the first text. The flags behave the other way: a missing key keeps the old value.
    Read_Controls("[Guard]\nScatter=no\n");
    EXPECT_FLOAT_EQ(control.AARate, 0.05f);  // back to the rate
    EXPECT_FALSE(control.Scatter);

    // No section: the record stays.
    control.Mission = MISSION_GUARD;
    GameINIClass ini;
    EXPECT_FALSE(control.Read_INI(ini));
    EXPECT_FLOAT_EQ(control.Rate, 0.05f);

    // Rates from outside texts stay within what a delay can hold.
    const struct {
        const char* Text;
        double Rate;
    } rates[] = {{"-3", 0.0}, {"1e30", MissionControlClass::MAXIMUM_RATE}, {"1e60", 7.0}, {"nan", 7.0}};
    for (const auto& r : rates) {
        // The 7.0 is a marker that tells a kept value from a limited one: -3 becomes 0 and 1e30
        // the maximum, while 1e60 and nan leave the 7.0 in place.
        control.Rate = 7.0;
        Read_Controls(std::string("[Guard]\nRate=") + r.Text + "\nAARate=" + r.Text + "\n");
        EXPECT_DOUBLE_EQ(control.Rate, r.Rate) << r.Text;
        EXPECT_GE(control.AARate, 0.0) << r.Text;
        EXPECT_LE(control.AARate, MissionControlClass::MAXIMUM_RATE) << r.Text;
    }
}

TEST(MissionControls, NamesAndRecordsOfEveryNumber)
{
    // Case doesn't matter but the rest must match fully: "Guard " with its trailing space finds
    // nothing.
    EXPECT_EQ(Mission_From_Name("area guard"), MISSION_AREA_GUARD);
    EXPECT_EQ(Mission_From_Name("ATTACK MOVE"), MISSION_ATTACK_MOVE);
    EXPECT_EQ(Mission_From_Name("Sleep"), MISSION_SLEEP);
    EXPECT_EQ(Mission_From_Name("Guard "), MISSION_NONE);
    EXPECT_EQ(Mission_From_Name(nullptr), MISSION_NONE);
    // Going from number to name and back must return the same number, which also means no two
    // missions may share a name.
    for (int32_t i = 0; i < MISSION_COUNT; ++i) {
        EXPECT_EQ(Mission_From_Name(Name_From_Mission(static_cast<MissionType>(i))), i);
    }
    for (const int32_t outside : {-1, -2, 30, 1000}) {
        EXPECT_STREQ(Name_From_Mission(static_cast<MissionType>(outside)), "<none>") << outside;
    }

    // A mission number that is none (a saved value) answers the Sleep record.
    ControlsGuard guard;
    MissionControl[MISSION_SLEEP].Rate = 1.5;
    MissionControl[MISSION_ATTACK_MOVE].Rate = 2.5;
    TestTechno techno(nullptr, nullptr);
    for (const int32_t mission : {-1, 30, -1000}) {
        techno.Mission = static_cast<MissionType>(mission);
        EXPECT_EQ(&techno.Get_Mission_Control(), &MissionControl[MISSION_SLEEP]) << mission;
    }
    techno.Mission = MISSION_ATTACK_MOVE;
    EXPECT_DOUBLE_EQ(techno.Get_Mission_Control().Rate, 2.5);
}

// The derived handlers' delay, reached through a handler of the tests.
class Delayed : public TestTechno {
public:
    using TestTechno::TestTechno;
    static int32_t Delay(double minutes) { return Mission_Delay(minutes); }
};

// One minute is 900 frames, and the draw may add up to 2. So 0.016 gives 14.4, cut to 14, and 14
// to 16 is accepted. A negative rate counts as 0, and 1e30 is capped at 90,000,000 frames, which
// is 100,000 minutes.
TEST_F(MissionWorldTest, AHandlersDelayIsTheRateInFramesAndASynchronisedDraw)
{
    for (const auto& [rate, frames] : std::vector<std::pair<double, int32_t>>{
             {0.016, 14}, {0.05, 45}, {1.0, 900}, {-2.0, 0}, {1e30, 90'000'000}}) {
        const int32_t delay = Delayed::Delay(rate);
        EXPECT_GE(delay, frames) << rate;
        EXPECT_LE(delay, frames + 2) << rate;
    }
}

TEST(MissionRecord, SavesItsFieldsAndFoldsAllButCommenceAllowed)
{
    const int32_t frame = GameFrame;
    GameFrame = 100;
    TestTechno techno(nullptr, nullptr);
    techno.Mission = MISSION_HUNT;
    techno.SuspendedMission = MISSION_GUARD;
    techno.MissionQueue = MISSION_MOVE;
    techno.CommenceAllowed = true;
    techno.Status = 4;
    techno.MissionStartFrame = 90;
    // At frame 100 a timer started at 95 for 20 frames has 15 left; the checksum below takes that
    // remainder, not the raw fields.
    techno.Timer.Started = 95;
    techno.Timer.Reserved = 12;
    techno.Timer.Duration = 20;

    SwizzleManager.Start_Save();
    StreamRef saved;
    ASSERT_EQ(techno.Save(saved, 0), S_OK);
    StreamRef stream(saved->Bytes());
    TestTechno loaded(nullptr, nullptr);
    ASSERT_EQ(loaded.Load(stream), S_OK);
    EXPECT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(loaded.Mission, MISSION_HUNT);
    EXPECT_EQ(loaded.SuspendedMission, MISSION_GUARD);
    EXPECT_EQ(loaded.MissionQueue, MISSION_MOVE);
    EXPECT_TRUE(loaded.CommenceAllowed);
    EXPECT_EQ(loaded.Status, 4);
    EXPECT_EQ(loaded.MissionStartFrame, 90);
    EXPECT_EQ(loaded.Timer.Started, 95);
    EXPECT_EQ(loaded.Timer.Reserved, 12);
    EXPECT_EQ(loaded.Timer.Duration, 20);

    // The mission part of the checksum, fed by hand after the object part.
    CRCAccumulator object_part;
    techno.ObjectClass::Compute_CRC(object_part);
    // The copy continues from the object part, because MissionClass::Compute_CRC covers that part
    // first. Order matters: mission, suspended, queue, status 4, 15 timer frames left, start frame
    // 90.
    CRCAccumulator by_hand = object_part;
    for (const int32_t value : {int32_t(MISSION_HUNT), int32_t(MISSION_GUARD), int32_t(MISSION_MOVE), 4, 15, 90}) {
        by_hand.Add_Long(value);
    }
    CRCAccumulator mission;
    techno.MissionClass::Compute_CRC(mission);
    EXPECT_EQ(mission.Value(), by_hand.Value());
    // The flag is saved and loaded but not folded in, so flipping it must give the same checksum.
    techno.CommenceAllowed = false;
    CRCAccumulator again;
    techno.MissionClass::Compute_CRC(again);
    EXPECT_EQ(again.Value(), mission.Value());
    GameFrame = frame;
}

}  // namespace
