// The actions that steer the mission: its end, the mission timer, variables,
// freezes, sounds at waypoints and the control of triggers and tags, run on
// the tiny world's houses (Azure the player, Crimson the computer).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "action_fixture.h"
#include "ai/house.h"
#include "map/cell.h"
#include "net/session/session.h"
#include "rules/rules.h"
#include "objects/core/techno.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "world/test_world.h"

namespace {

// Fixture for actions run directly, without a trigger that fires them. Run builds and runs one
// action, Pending and Undecide read and reset the player's outcome, and Calls collects what the
// replaced services in TActionRows were handed.
class ActionFlow : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        Player = World.House("Azure");
        ASSERT_NE(Player, nullptr);
        // Run hands PlayerPtr to the action while Pending looks at Player, so both have to be the
        // same house.
        World.Set_Player(Player);
        // The list is static and outlives the fixture, so entries of an earlier test would
        // otherwise show up in this one.
        Calls().clear();
    }

    // Runs one action of that number and value on the player's behalf.
    static bool Run(int32_t number, int32_t value = 0, int32_t waypoint = 0, const char* text = nullptr)
    {
        // A fresh action each time, so nothing but these four fields differs from the defaults.
        // Trigger and object are null, and the cell is a default one: the actions run through here
        // must work from their own fields and the house alone.
        TActionClass action;
        action.Action = number;
        action.Value = value;
        action.Waypoint = waypoint;
        action.Set_Text(text);
        Cell cell;
        return action(PlayerPtr, nullptr, nullptr, cell);
    }
    // The end the player waits for: "W", "L" or "".
    std::string Pending() const { return std::string(Player->IsToWin ? "W" : "") + (Player->IsToLose ? "L" : ""); }
    // Back to no outcome. Both flags have to go, since Pending joins them and a leftover loss
    // would turn "W" into "WL"; the fresh countdown is a stopped one, with Started at -1.
    void Undecide() const
    {
        Player->IsToWin = false;
        Player->IsToLose = false;
        Player->BorrowedTime = FrameCountdown();
    }

    // What the recording services were asked, as text.
    static std::vector<std::string>& Calls()
    {
        // Held in a function rather than in the fixture object, because the recorders are lambdas
        // without a capture and can reach only static data.
        static std::vector<std::string> calls;
        return calls;
    }
    // Replaces the two positional sound services with recorders. The owner goes into the text
    // because it differs between the actions: 0 for a random waypoint, 1 for a given one.
    static void Record_Sound_Services()
    {
        TActionRows.Play_Sound_At = [](int32_t sound, const Coordinate& where, uint32_t owner) {
            Calls().push_back("play " + std::to_string(sound) + " at " + std::to_string(where.X) + "," +
                              std::to_string(where.Y) + " owner " + std::to_string(owner));
        };
        TActionRows.Stop_Sounds_At = [](const Coordinate& where) {
            Calls().push_back("stop at " + std::to_string(where.X) + "," + std::to_string(where.Y));
        };
    }
    HouseClass* Player = nullptr;
};

TEST_F(ActionFlow, WinnersAndLosersByCountryAndAtOnce)
{
    // Winner and loser actions name a country by its index, not a house. Another country's win is
    // therefore the player's loss, and its loss the player's win.
    const int32_t own = Player->Type->CountryIndex;
    const int32_t other = World.House("Crimson")->Type->CountryIndex;
    // The country actions and the forced end also start BorrowedTime, while the plain win and loss
    // set only the flag. With nothing pending, the forced end decides for a win.
    const struct {
        int32_t Action;
        int32_t Value;
        const char* Pending;
        bool Delay;  // BorrowedTime started
    } cases[] = {
        {ACTION_WINNER_IS, own, "W", true},     {ACTION_WINNER_IS, other, "L", true},
        {ACTION_LOSER_IS, own, "L", true},      {ACTION_LOSER_IS, other, "W", true},
        {ACTION_PLAYER_WINS, 0, "W", false},    {ACTION_PLAYER_LOSES, 0, "L", false},
        {ACTION_FORCE_END, 0, "W", true},
    };
    for (const auto& c : cases) {
        // Each case starts undecided, or the flag and the countdown of the case before would
        // satisfy or spoil this one.
        Undecide();
        EXPECT_TRUE(Run(c.Action, c.Value));
        EXPECT_EQ(Pending(), c.Pending) << c.Action << " " << c.Value;
        // Started is -1 while a countdown stands still and the starting frame once it runs.
        EXPECT_EQ(Player->BorrowedTime.Started != -1, c.Delay) << c.Action << " " << c.Value;
    }
    // A pending loss with a stopped delay: 69 lets it run out, and wins
    // nothing.
    Undecide();
    Player->IsToLose = true;
    // Only the duration is set, so the countdown holds 40 frames but does not run.
    Player->BorrowedTime.Duration = 40;
    GameFrame += 3;
    EXPECT_TRUE(Run(ACTION_FORCE_END));
    EXPECT_EQ(Pending(), "L");
    // Started takes the current frame and the 40 frames are kept: the forced end begins the wait,
    // it does not shorten it.
    EXPECT_EQ(Player->BorrowedTime.Started, GameFrame);
    EXPECT_EQ(Player->BorrowedTime.Duration, 40);
    Undecide();
}

TEST_F(ActionFlow, TheMissionTimerAndItsCaption)
{
    FrameCountdown& timer = Scen->MissionTimer;
    // Started and duration as one text, "-1/90" for a timer stopped with 90 frames left. The timer
    // is captured by reference, so each call reads the present state.
    const auto state = [&timer] { return std::to_string(timer.Started) + "/" + std::to_string(timer.Duration); };
    timer.Start(100);
    // Ten frames pass so that frames left and duration differ: an action that restarted the timer
    // would change the text.
    GameFrame += 10;
    const std::string running = state();
    Run(ACTION_TIMER_START);
    EXPECT_EQ(state(), running) << "a running timer stays as it is";
    Run(ACTION_TIMER_STOP);
    // Stopping stores what is left as the new duration: 100 - 10 = 90.
    EXPECT_EQ(state(), "-1/90");
    Run(ACTION_TIMER_STOP);
    EXPECT_EQ(state(), "-1/90") << "a stopped timer stays as it is";
    Run(ACTION_TIMER_START);
    // Starting again counts the stored 90 from the current frame, so the time spent stopped costs
    // nothing.
    EXPECT_EQ(state(), std::to_string(GameFrame) + "/90");

    // The value counts units of 15 frames: 90 + 2 * 15 = 120, then 120 - 3 * 15 = 75. GameFrame
    // stands still from here on, so the duration is also what is left.
    Run(ACTION_TIMER_EXTEND, 2);
    EXPECT_EQ(state(), std::to_string(GameFrame) + "/120");
    Run(ACTION_TIMER_SHORTEN, 3);
    EXPECT_EQ(state(), std::to_string(GameFrame) + "/75");
    // 6 * 15 = 90 is more than the 75 left; the duration ends at 0 instead of going negative, and
    // Started keeps its frame.
    Run(ACTION_TIMER_SHORTEN, 6);
    EXPECT_EQ(state(), std::to_string(GameFrame) + "/0") << "more to take than is left: 0, running";
    // Five frames below the top of the range, so adding 1000 * 15 would wrap round to a negative
    // time without the clamp.
    timer.Start(INT32_MAX - 5);
    Run(ACTION_TIMER_EXTEND, 1000);
    EXPECT_EQ(timer.Duration, INT32_MAX) << "saturated";
    timer.Start(10);
    // A negative extension takes time away and is not stopped at 0 as a shortening is; it runs
    // down to the lower limit of the range.
    Run(ACTION_TIMER_EXTEND, INT32_MIN);
    EXPECT_EQ(timer.Duration, INT32_MIN);
    // Taking away INT32_MIN * 15 frames adds far more than an int32_t holds, hence the upper
    // limit. Negating INT32_MIN in 32 bits would overflow already.
    Run(ACTION_TIMER_SHORTEN, INT32_MIN);
    EXPECT_EQ(timer.Duration, INT32_MAX) << "a negative cut adds, saturated";

    Run(ACTION_TIMER_TEXT, 0, 0, "Mission:Timer");
    EXPECT_STREQ(Scen->MissionTimerLabel, "Mission:Timer");
    EXPECT_NE(Scen->MissionTimerText, nullptr);
    Run(ACTION_TIMER_TEXT);
    EXPECT_STREQ(Scen->MissionTimerLabel, "");
    // With no text given, the caption is an empty string and not a null pointer; its first
    // character can be read.
    EXPECT_EQ(Scen->MissionTimerText[0], 0);
    // A caption is put back first, otherwise the clearing done by the set action would not show.
    // The set itself is 4 * 15 = 60 frames, running from the current frame.
    Run(ACTION_TIMER_TEXT, 0, 0, "Mission:Timer");
    Run(ACTION_TIMER_SET, 4);
    EXPECT_EQ(state(), std::to_string(GameFrame) + "/60");
    EXPECT_STREQ(Scen->MissionTimerLabel, "") << "setting the timer clears the caption";
    EXPECT_EQ(Scen->MissionTimerText[0], 0);
}

TEST_F(ActionFlow, SwitchesAndFreezes)
{
    // The flag's starting state belongs to the world, so the toggles are judged against it: one
    // flips it, two bring it back.
    const bool crate = Scen->TrainCrate;
    Run(ACTION_TOGGLE_TRAIN_CRATE);
    EXPECT_NE(Scen->TrainCrate, crate);
    Run(ACTION_TOGGLE_TRAIN_CRATE);
    EXPECT_EQ(Scen->TrainCrate, crate);
    // The low byte decides.
    Run(ACTION_VEIN_GROWTH, 0x100);
    Run(ACTION_XELORITE_GROWTH, 1);
    Run(ACTION_ICE_GROWTH, 0);
    EXPECT_FALSE(Scen->VeinGrowthEnabled);
    EXPECT_TRUE(Scen->XeloriteGrowthEnabled);
    EXPECT_FALSE(Scen->IceGrowthEnabled);

    Run(ACTION_LOCK_INPUT);
    EXPECT_TRUE(Scen->InputLocked);
    Run(ACTION_UNLOCK_INPUT);
    EXPECT_FALSE(Scen->InputLocked);
    const int32_t freezes = Scen->FreezeCount;
    Run(ACTION_FREEZE_COUNTDOWN, 5);
    // One more freeze is counted per action; the 5 passed as the value is not added.
    EXPECT_EQ(Scen->FreezeCount, freezes + 1);
    Scen->Lock_Input_AI();
}

// Setting and clearing variables tells the tags: a trigger waiting for
// the variable springs.
TEST_F(ActionFlow, VariablesReachTheTriggersThatWatchThem)
{
    // The last number of each event is the variable it watches: 3 among the globals for Gset, 2
    // among the locals for Lclr. Each tag leads to its one trigger type.
    Read(Lines({{"Gset", "1,27,0,3"}, {"Lclr", "1,37,0,2"}}, "Gtag=2,G,Gset\nLtag=2,L,Lclr\n"));
    TagClass* const global = Tag("Gtag");
    TagClass* const local = Tag("Ltag");
    // Sprung once before the variable is set, to show that the later success comes from the action
    // and not from the event alone.
    EXPECT_FALSE(global->Spring(EVENT_GLOBAL_SET));
    Run(ACTION_SET_GLOBAL, 3);
    EXPECT_TRUE(global->Spring(EVENT_GLOBAL_SET));
    Run(ACTION_CLEAR_GLOBAL, 3);
    EXPECT_FALSE(global->Spring(EVENT_GLOBAL_SET));

    // Set first, so that the clearing below is a real change and the tag is seen refusing while
    // the variable is set.
    Run(ACTION_SET_LOCAL, 2);
    EXPECT_FALSE(local->Spring(EVENT_LOCAL_CLEAR));
    Run(ACTION_CLEAR_LOCAL, 2);
    EXPECT_TRUE(local->Spring(EVENT_LOCAL_CLEAR));
    // Numbers outside the variables change nothing.
    EXPECT_TRUE(Run(ACTION_SET_GLOBAL, 50));
    EXPECT_TRUE(Run(ACTION_SET_LOCAL, -1));
}

// Three live triggers (tags) of the type side by side, one of another
// type after them: the three go, the other stays.
TEST_F(ActionFlow, TriggersAndTagsOfATypeAreDeletedForcedEnabledAndDisabled)
{
    // Target's one action toggles the train crate flag, which makes each run visible. Its event
    // waits for elapsed time, so only a forced run can toggle the flag here.
    Read(Lines({{"Target", "1,13,0,50"}, {"Other", "1,8,0,0"}}, "Ttag=2,T,Target\nOtag=2,O,Other\n") +
         "[Actions]\nTarget=1,97,0,0,0,0,0,0,A\n");
    TriggerTypeClass* const target = TriggerTypeClass::From_Name("Target");
    TriggerTypeClass* const other = TriggerTypeClass::From_Name("Other");
    // An odd number on purpose: three toggles leave the flag flipped, while two or four would look
    // as if nothing had run. The constructor enters each trigger in Triggers, so no pointer is
    // kept.
    for (int32_t i = 0; i < 3; ++i) {
        new TriggerClass(target);
    }
    TriggerClass* const kept = new TriggerClass(other);

    // The action of that number on the type.
    const auto on = [target](int32_t number) {
        TActionClass action;
        action.Action = number;
        // These actions find their triggers through the type pointer; the value plays no part.
        action.TriggerType = target;
        Cell cell;
        return action(PlayerPtr, nullptr, nullptr, cell);
    };
    const bool crate = Scen->TrainCrate;
    EXPECT_TRUE(on(ACTION_FORCE_TRIGGER));
    EXPECT_NE(Scen->TrainCrate, crate) << "three toggles, their timed event not tested";

    EXPECT_TRUE(on(ACTION_DISABLE_TRIGGER));
    EXPECT_TRUE(on(ACTION_FORCE_TRIGGER));
    // The flag still stands as the first forcing left it. Had the three disabled triggers run, it
    // would be back at its first state.
    EXPECT_NE(Scen->TrainCrate, crate) << "disabled triggers do not run";
    // The type is barred at difficulty 0 alone, so the same action first leaves the trigger
    // disabled and then, at difficulty 1, enables it.
    target->Easy = false;
    Scen->Difficulty = 0;
    on(ACTION_ENABLE_TRIGGER);
    EXPECT_FALSE(Triggers[0]->IsEnabled) << "not allowed at easy";
    Scen->Difficulty = 1;
    on(ACTION_ENABLE_TRIGGER);
    EXPECT_TRUE(Triggers[0]->IsEnabled);

    const int32_t before = Triggers.Count();
    EXPECT_TRUE(on(ACTION_DESTROY_TRIGGER));
    // Deleting shortens the list under the loop that walks it. Stepping on after each removal
    // would skip the neighbour that moved up, and of three in a row the middle one would remain.
    EXPECT_EQ(Triggers.Count(), before - 3);
    EXPECT_GE(Triggers.ID(kept), 0);
    for (int32_t i = 0; i < Triggers.Count(); ++i) {
        EXPECT_NE(Triggers[i]->Type, target);
    }

    TagTypeClass* const tag_type = TagTypeClass::From_Name("Ttag");
    for (int32_t i = 0; i < 3; ++i) {
        // Again three side by side, for the same hazard in the list of tags.
        new TagClass(tag_type);
    }
    TagClass* const other_tag = Tag("Otag");
    Cell cell;
    TActionClass drop;
    drop.Action = ACTION_DESTROY_TAG;
    drop.TagType = tag_type;
    EXPECT_TRUE(drop(PlayerPtr, nullptr, nullptr, cell));
    for (int32_t i = 0; i < Tags.Count(); ++i) {
        EXPECT_NE(Tags[i]->Type, tag_type);
    }
    // A negative ID means not in the list, so this shows that the other type's tag survived.
    EXPECT_GE(Tags.ID(other_tag), 0);
    // A null type does nothing.
    for (const int32_t number : {12, 22, 53, 54, 70}) {
        // Neither TriggerType nor TagType is set. The lists hold objects with real types, so a
        // null must match none of them and must not be followed.
        TActionClass none;
        none.Action = number;
        EXPECT_TRUE(none(PlayerPtr, nullptr, nullptr, cell)) << number;
    }
    EXPECT_GE(Triggers.ID(kept), 0);
}

// A tag that deletes its own type's tags while it springs is queued, and
// its walk ends cleanly.
TEST_F(ActionFlow, ASpringingTagDeletingItselfIsQueued)
{
    // The deletion stands before the toggle in the chain, so a flipped flag proves that the chain
    // went on after the tag had been given up.
    Read(Lines({{"Self", "1,8,0,0"}}, "Selftag=2,S,Self\n") +
         "[Actions]\nSelf=2,70,3,Selftag,0,0,0,0,A,97,0,0,0,0,0,0,A\n");
    TagClass* const tag = Tag("Selftag");
    const bool crate = Scen->TrainCrate;
    EXPECT_TRUE(tag->Spring(EVENT_ANY));
    EXPECT_NE(Scen->TrainCrate, crate);
    // Reading the tag here depends on the queue: it is marked and listed in DeadObjects, but its
    // memory still stands.
    EXPECT_TRUE(tag->IsDestroyed);
    EXPECT_GE(DeadObjects.ID(tag), 0);
}

// The random-waypoint sound: nowhere to play without a waypoint, else one
// draw picks among the valid ones in number order.
TEST_F(ActionFlow, ASoundAtARandomWaypoint)
{
    Record_Sound_Services();
    const struct {
        std::vector<int32_t> Waypoints;
    } cases[] = {{{}}, {{7}}, {{2, 40, 100}}};
    for (const auto& c : cases) {
        Calls().clear();
        // The world's own waypoints would otherwise take part in the draw.
        Scen->Clear_All_Waypoints();
        for (size_t i = 0; i < c.Waypoints.size(); ++i) {
            // The waypoints go to neighbouring cells, (3, 2), (4, 2) and (5, 2), so the recorded
            // coordinate tells which one was picked.
            Scen->Set_Waypoint(c.Waypoints[i], World.At(3 + static_cast<int32_t>(i), 2));
        }
        // The copy makes the same draw the action should make. With no waypoint it makes none, so
        // the action must leave the generator untouched.
        R250RandomClass expected = Scen->RandomNumber;
        int32_t pick = -1;
        if (!c.Waypoints.empty()) {
            pick = expected(0, static_cast<int32_t>(c.Waypoints.size()) - 1);
        }
        EXPECT_TRUE(Run(ACTION_PLAY_SOUND_RANDOM_WAYPOINT, 9));
        // Comparing the generators byte by byte catches a draw too many or too few, even when the
        // sound lands on the right waypoint.
        EXPECT_EQ(std::memcmp(&Scen->RandomNumber, &expected, sizeof(expected)), 0) << c.Waypoints.size();
        if (c.Waypoints.empty()) {
            EXPECT_TRUE(Calls().empty());
            // Must leave here: pick is still -1 and would index before the list.
            continue;
        }
        // pick is a place in the list and not a waypoint number: 1 of {2, 40, 100} means waypoint
        // 40. The sound plays at the centre of its cell.
        const Coordinate centre = Scen->Get_Waypoint_Cell(c.Waypoints[pick])->Center_Coord();
        EXPECT_EQ(Calls(), (std::vector<std::string>{"play 9 at " + std::to_string(centre.X) + "," +
                                                     std::to_string(centre.Y) + " owner 0"}));
    }
    Scen->Clear_All_Waypoints();
}

// A building on the waypoint's cell takes the sound as its own; an empty
// cell plays it, or stops what plays there.
TEST_F(ActionFlow, SoundsAtAWaypointGoToTheBuildingThere)
{
    Record_Sound_Services();
    // Nothing else may stand on the two cells, as a building found there would take the sound.
    World.Clear_Buildings();
    auto power = World.Make(World.Type<BuildingTypeClass>("POWER"), Player, 6, 6);
    ASSERT_NE(power, nullptr);
    Scen->Set_Waypoint(5, power->Get_Cell());
    Scen->Set_Waypoint(6, World.At(1, 1));
    EXPECT_TRUE(Run(ACTION_PLAY_SOUND_AT_WAYPOINT, 4, 5));
    EXPECT_EQ(power->CustomSound, 4);
    EXPECT_TRUE(Run(ACTION_STOP_SOUND_AT_WAYPOINT, 0, 5));
    // -1 is the building's state without a sound of its own.
    EXPECT_EQ(power->CustomSound, -1);
    // While a building stands there, neither service is called; the sound is only noted on the
    // building.
    EXPECT_TRUE(Calls().empty());

    Coordinate open;
    Scen->Get_Waypoint_Coord(open, 6);
    Run(ACTION_PLAY_SOUND_AT_WAYPOINT, 4, 6);
    Run(ACTION_STOP_SOUND_AT_WAYPOINT, 0, 6);
    const std::string where = std::to_string(open.X) + "," + std::to_string(open.Y);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"play 4 at " + where + " owner 1", "stop at " + where}));
    Remove(power);
    Scen->Clear_All_Waypoints();
}

// The services still to come get what their actions hand them: the
// message's colour and lifetime, the movie numbers (radar movies in
// single-player games only), the sounds, and a redraw per timer action.
TEST_F(ActionFlow, ServicesReceiveTheirArguments)
{
    TActionRows.Add_Message = [](const WideChar* text, int32_t color, int32_t style, int32_t ticks) {
        Calls().push_back(std::string("message ") + (text != nullptr ? "text" : "null") + " " + std::to_string(color) +
                          " " + std::to_string(style) + " " + std::to_string(ticks));
    };
    TActionRows.Play_Movie = [](int32_t number, int32_t theme, bool a, bool b, bool c) {
        // The three flags are added up, so the 3 in the expected line means that all of them were
        // true.
        Calls().push_back("movie " + std::to_string(number) + " " + std::to_string(theme) + " " +
                          std::to_string(a + b + c));
    };
    TActionRows.Queue_Radar_Movie = [](int32_t number, bool freeze) {
        Calls().push_back("radar " + std::to_string(number) + (freeze ? " frozen" : ""));
    };
    TActionRows.Play_Sound = [](int32_t sound) { Calls().push_back("sound " + std::to_string(sound)); };
    TActionRows.Queue_Song = [](int32_t theme) { Calls().push_back("song " + std::to_string(theme)); };
    TActionRows.Speak = [](int32_t speech) { Calls().push_back("speak " + std::to_string(speech)); };
    TActionRows.Flag_Tabs_To_Redraw = [] { Calls().push_back("tabs"); };
    // This delay is what gives the messages their lifetime of 2250 ticks below.
    Rules->MessageDelay = 0.6;
    Scen->FirstSideArt = false;
    // Without a text nothing is shown: the expected list holds two messages, both from the runs
    // with a caption.
    EXPECT_TRUE(Run(ACTION_TEXT));
    Run(ACTION_TEXT, 0, 0, "Mission:Hello");
    // The flag selects the colour: 1 while it is false, 2 now that it is true.
    Scen->FirstSideArt = true;
    Run(ACTION_TEXT, 0, 0, "Mission:Hello");
    Run(ACTION_PLAY_MOVIE, 3);
    // The session is global, so its type is kept and put back after the radar movies. Movie 6, run
    // as a skirmish, has no entry in the expected list.
    const auto session = Session.Type;
    Session.Type = GAME_NORMAL;
    Run(ACTION_PLAY_RADAR_MOVIE, 4);
    Run(ACTION_PLAY_RADAR_MOVIE_FREEZE, 5);
    Session.Type = GAME_SKIRMISH;
    Run(ACTION_PLAY_RADAR_MOVIE, 6);
    Session.Type = session;
    Run(ACTION_PLAY_SOUND, 7);
    Run(ACTION_PLAY_MUSIC, 8);
    Run(ACTION_PLAY_SPEECH, 9);
    // The six timer actions by number; each has to leave exactly one "tabs" entry.
    for (const int32_t timer : {23, 24, 25, 26, 27, 103}) {
        Run(timer, 1);
    }
    // Compared as one list, so an extra call or a changed order fails as well as a wrong argument.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "message text 1 16454 2250", "message text 2 16454 2250", "movie 3 -1 3", "radar 4",
                           "radar 5 frozen", "sound 7", "song 8", "speak 9", "tabs", "tabs", "tabs", "tabs", "tabs",
                           "tabs"}));
}

}  // namespace
