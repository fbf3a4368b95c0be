// The logic pass on the tiny world: its order, the scenario's timers and
// flags, the tags it offers events, what it leaves to later work, and the
// detail threshold beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/team.h"
#include "app/globals.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "objects/effects/anim.h"
#include "objects/effects/rad_site.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "scenario/tag.h"
#include "slot_check.h"
#include "world/test_object.h"
#include "world/test_world.h"

namespace {

std::vector<std::string> Journal;

void Note(const std::string& line)
{
    Journal.push_back(line);
}

// The abstract kinds made concrete; each notes its AI under its name.
template <class Base>
class Recorder : public Base {
public:
    explicit Recorder(std::string name)
        : Name(std::move(name))
    {
    }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    void AI() override { Note(Name); }
    std::string Name;
};
using RecTeam = Recorder<TeamClass>;
using RecRadSite = Recorder<RadSiteClass>;
using RecFactory = Recorder<FactoryClass>;
using RecAnim = Recorder<AnimClass>;

class RecHouse : public HouseClass {
public:
    void AI() override { Note("house"); }
};

class RecObject : public TestObject {
public:
    explicit RecObject(std::string name)
        : TestObject(nullptr, nullptr)
        , Name(std::move(name))
    {
    }
    void AI() override { Note(Name); }
    std::string Name;
};

class TestTag : public TagClass {
public:
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

class LogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        World.Clear_Vehicles();
        World.Clear_Buildings();
        Journal.clear();
        Rows = LogicRows;
    }
    void TearDown() override
    {
        LogicRows = Rows;
        Session.Type = GAME_NORMAL;
    }

    TestWorld World{"tiny"};
    LogicStepRows Rows;
};

TEST_F(LogicTest, PassRunsEveryPartInItsOrder)
{
    LogicRows.Xelorite_Growth_AI = [] { Note("growth"); };
    LogicRows.Xelorite_Spread_AI = [] { Note("spread"); };
    LogicRows.Bomb_List_AI = [] { Note("bombs"); };
    LogicRows.Kamikaze_AI = [] { Note("kamikaze"); };
    LogicRows.Spot_Light_AI = [] { Note("spotlights"); };
    LogicRows.Laser_Draw_AI = [] { Note("lasers"); };
    LogicRows.Lightning_Storm_AI = [] { Note("storm"); };
    LogicRows.EM_Pulse_AI = [] { Note("pulses"); };
    LogicRows.Ion_Blast_AI = [] { Note("ion blasts"); };
    LogicRows.Alpha_Shape_AI = [] { Note("alpha shapes"); };
    LogicRows.Crate_AI = [] { Note("crates"); };

    // The first team makes a team while it runs: that one waits a frame.
    // Teams list themselves as they are made.
    static RecTeam* late;
    late = nullptr;
    class MakingTeam : public RecTeam {
    public:
        using RecTeam::RecTeam;
        void AI() override
        {
            RecTeam::AI();
            if (late == nullptr) {
                late = new RecTeam("late team");
            }
        }
    } team_a("team a");
    RecTeam team_b("team b");
    RecRadSite site_1("site 1");
    RecRadSite site_2("site 2");
    RecFactory factory("factory");
    RecObject first("object 1");
    RecObject second("object 2");
    RecAnim flash("local anim");
    ASSERT_TRUE(Logic.Submit(&first));
    ASSERT_TRUE(Logic.Submit(&second));
    SecondaryAnims.Add(&flash);
    auto* house = new RecHouse;
    Houses.Add(nullptr);
    Session.Type = GAME_IPX;
    const int32_t frames = FramesThisPeriod;

    Logic.AI();

    EXPECT_EQ(Journal, (std::vector<std::string>{"growth", "spread", "bombs", "kamikaze", "team a", "team b",
                                                 "spotlights", "lasers", "storm", "site 2", "site 1", "pulses",
                                                 "object 1", "object 2", "local anim", "ion blasts",
                                                 "alpha shapes", "crates", "factory", "house"}));
    EXPECT_EQ(FramesThisPeriod, frames + 1);

    // Outside network games the local animations are not run.
    Journal.clear();
    LogicRows = Rows;
    Session.Type = GAME_SKIRMISH;
    Logic.AI();
    EXPECT_EQ(Journal, (std::vector<std::string>{"team a", "team b", "late team", "site 2", "site 1", "object 1",
                                                 "object 2", "factory", "house"}));

    Houses.Delete(nullptr);
    delete house;
    SecondaryAnims.Delete(&flash);
    Logic.Remove(&first);
    Logic.Remove(&second);
    Factories.Delete(&factory);
    delete late;
}

// Tag A springs on the elapsed-time event 13 and takes itself out of the game
// while it springs; B never springs.
TEST_F(LogicTest, TagsHearTheFrameEventsUntilOneSprings)
{
    static TestTag* a;
    static TestTag* b;
    TestTag tag_a;
    TestTag tag_b;
    a = &tag_a;
    b = &tag_b;
    LogicRows.Tag_Spring = [](TagClass& tag, int32_t event, ObjectClass* object, Cell cell) {
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(cell, (Cell{0, 0}));
        Note(std::string(&tag == a ? "a" : "b") + " " + std::to_string(event));
        if (&tag == a && event == 13) {
            Detach_This_From_All(&tag, true);
            return true;
        }
        return false;
    };
    TagListB.Add(a);
    TagListB.Add(b);
    ScenarioClass& scen = *Scen;
    scen.CellEventPending = true;
    scen.VariablesChanged = true;
    scen.AmbientChanged = true;
    scen.ReservedFlag = true;
    scen.MissionTimer.Start(0);

    Logic.AI();

    EXPECT_EQ(Journal, (std::vector<std::string>{"a 50", "a 27", "a 28", "a 36", "a 37", "a 45", "a 46", "a 13",
                                                 "b 50", "b 27", "b 28", "b 36", "b 37", "b 45", "b 46", "b 13",
                                                 "b 51", "b 14"}));
    EXPECT_EQ(TagListB.Count(), 1);
    EXPECT_FALSE(scen.CellEventPending);
    EXPECT_FALSE(scen.VariablesChanged);
    EXPECT_FALSE(scen.AmbientChanged);
    EXPECT_FALSE(scen.ReservedFlag);
    // The run-out mission timer stopped with nothing left.
    EXPECT_EQ(scen.MissionTimer.Started, -1);
    EXPECT_EQ(scen.MissionTimer.Duration, 0);

    // A stopped timer has not run out: 14 is not offered again.
    Journal.clear();
    Logic.AI();
    EXPECT_EQ(Journal, (std::vector<std::string>{"b 13", "b 51"}));
    TagListB.Delete(b);
}

TEST_F(LogicTest, DetachTakesOnlyTagsOffTheFrameLists)
{
    TestTag tag;
    TestTag other;
    TagListB.Add(&tag);
    TagListB.Add(&other);
    TagListB.Add(&tag);
    RecObject dying("dying");
    ASSERT_TRUE(Logic.Submit(&dying));

    Detach_This_From_All(&tag, true);
    Detach_This_From_All(&dying, true);

    ASSERT_EQ(TagListB.Count(), 1);
    EXPECT_EQ(TagListB[0], &other);
    TagListB.Delete(&other);
    // A destroyed object runs its AI until it leaves the map.
    EXPECT_EQ(Logic.ID(&dying), 0);
    EXPECT_TRUE(dying.IsInLogic);
    Logic.Remove(&dying);
}

// The ambient light steps toward its target once the ambient timer has run
// out ("AmbientChangeStep" 0.1: 10 a step), never past it; a target below 0
// counts as 0.
TEST_F(LogicTest, AmbientLightStepsTowardItsTarget)
{
    struct Case {
        int32_t Current;
        int32_t Target;
        int32_t Next;
    };
    const Case cases[] = {{100, 50, 90}, {50, 100, 60}, {100, 95, 95}, {5, -20, 0}};
    Rules->AmbientChangeRate = 0.2;
    Rules->AmbientChangeStep = 0.1;
    for (const Case& c : cases) {
        Scen->AmbientCurrent = c.Current;
        Scen->AmbientTarget = c.Target;
        Scen->AmbientTimer.Start(0);
        Logic.AI();
        EXPECT_EQ(Scen->AmbientCurrent, c.Next) << c.Current << " to " << c.Target;
        EXPECT_EQ(Scen->AmbientTarget, std::max(c.Target, 0));
        // Restarted for 0.2 minutes; the changed flag stands until the next
        // pass's tags have heard it.
        EXPECT_EQ(Scen->AmbientTimer.Remaining(), 180);
        EXPECT_TRUE(Scen->AmbientChanged);
    }
    // Not yet run out: nothing moves.
    Scen->AmbientTarget = 200;
    const int32_t current = Scen->AmbientCurrent;
    Logic.AI();
    EXPECT_EQ(Scen->AmbientCurrent, current);
    EXPECT_FALSE(Scen->AmbientChanged);
}

constexpr const char* EFFECTS = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
constexpr const char* KAMIKAZE = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
constexpr const char* WAVES = "Waves and screen effect lines";
constexpr const char* ION_BLASTS = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";

TEST(LogicRowsTest, StepsLeftToLaterWork)
{
    std::vector<std::string> missing;
    for (const LogicRowOwner& row : Logic_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    const auto row = [](const char* name, const char* owner) { return std::string(name) + " <- " + owner; };
    EXPECT_EQ(missing, (std::vector<std::string>{
                           row("Storm_Ambient_Duration", EFFECTS),
                           row("Kamikaze_AI", KAMIKAZE),
                           row("Laser_Draw_AI", WAVES),
                           row("Lightning_Storm_AI", EFFECTS),
                           row("EM_Pulse_AI", EFFECTS),
                           row("Ion_Blast_AI", ION_BLASTS),
                           row("Alpha_Shape_AI", ION_BLASTS),
                       }));
    const slot_check::Slot slots[] = {
        BUILT(TeamClass, AI),
        BUILT(RadSiteClass, AI),
    };
    slot_check::Expect_Slots(slots);
}

// Minimum 15, buffer 5: the threshold rises to 20 under 15 frames a second
// and comes back only at 20.
TEST(DetailThreshold, BufferZoneGivesHysteresis)
{
    Set_Detail_Min_Rate(15);
    Set_Detail_Buffer_Zone(5);
    const int32_t rates[] = {16, 14, 18, 20, 19};
    const int32_t thresholds[] = {15, 20, 20, 15, 15};
    for (size_t i = 0; i < std::size(rates); ++i) {
        LastFramesPerSecond = rates[i];
        EXPECT_EQ(Detail_Rate_Threshold(), thresholds[i]) << "at " << rates[i];
    }
    LastFramesPerSecond = 0;
}

}  // namespace
