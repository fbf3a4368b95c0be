/*
 * Checks sound events from the keywords and settings of a definition to the samples that an
 * instance plays. A definition holds samples, counts, delays and control flags; an instance made
 * from it changes state as World.Step moves time on; a handle refers to an instance and keeps an
 * endless loop alive. Some tests step the whole system and look at states, while the play-list
 * tests mostly ask an instance directly for its next sample. Records are reused, so a changed
 * Generation, not the pointer, shows that an instance has gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "audio/audio_channel.h"
#include "audio/audio_event.h"
#include "audio/audio_event_def.h"
#include "audio/audio_event_state.h"
#include "audio/audio_handle.h"
#include "audio/audio_level.h"
#include "event_fixture.h"

namespace {

TEST(AudioEventKeywords, ParsersFollowTheirTables)
{
    // Words are applied in turn to the starting flags. LOCAL replaces 0x20 by 0x40, while GLOBAL
    // keeps 0x20 and adds 0x10. SHROUD followed by UNSHROUD leaves one added bit, 0x400, and not
    // one for each word. The lower-case "screen" shows that case does not matter, and an unknown
    // word changes nothing.
    const struct {
        uint32_t Start;
        std::vector<const char*> Words;
        uint32_t Flags;
    } types[] = {
        {0x20, {"LOCAL"}, 0x40},
        {0x20, {"GLOBAL"}, 0x30},
        {0x20, {"SHROUD", "UNSHROUD"}, 0x420},
        {0x40, {"screen"}, 0x20},
        {0x20, {"NOPE"}, 0x20},
    };
    for (const auto& c : types) {
        uint32_t flags = c.Start;
        for (const char* word : c.Words) {
            AudioEvent_Parse_Type(flags, word);
        }
        EXPECT_EQ(flags, c.Flags) << c.Words[0];
    }
    uint32_t control = 0;
    EXPECT_TRUE(AudioEvent_Parse_Control(control, "loop"));
    EXPECT_TRUE(AudioEvent_Parse_Control(control, "DECAY"));
    EXPECT_FALSE(AudioEvent_Parse_Control(control, "LOUD"));
    // The two known words add one bit each, 0x41 together, and the refused word leaves them alone.
    EXPECT_EQ(control, 0x41u);
    int32_t priority = 0;
    EXPECT_TRUE(AudioEvent_Parse_Priority("critical", priority));
    EXPECT_EQ(priority, 4);
    EXPECT_FALSE(AudioEvent_Parse_Priority("URGENT", priority));
    // An unknown word returns false but still writes 2 over the 4 from before, so a caller that
    // ignores the result does not keep the old priority.
    EXPECT_EQ(priority, 2);
}

// The names are the samples that the test bank offers; a definition that asks for another name has
// a missing sample.
class Definitions : public ::testing::Test {
protected:
    Definitions() : World({"a1", "b1", "b2", "b3", "d1"}) {}
    EventWorld World;
};

TEST_F(Definitions, SamplesAreFoundByNameAndCountsFollowTheControl)
{
    ASSERT_TRUE(World.Ready);
    AudioEventDef* def = AudioEventDef_Find_Or_Create("Gun");
    // Names are compared without regard to case, so both spellings lead to one definition.
    EXPECT_EQ(AudioEventDef_Find_Or_Create("GUN"), def);
    // The characters in front of the name are skipped, and the sample found is plain b2.
    EXPECT_TRUE(AudioEventDef_Add_Sample(def, "$$#b2"));
    EXPECT_EQ(def->Samples[0], SampleBank_Find(World.Bank, "b2"));
    // A missing sample is no error for the caller: the add returns true and logs the name. It does
    // disable the definition, and a disabled definition yields no instance, so callers of
    // AudioEvent_Create must expect null.
    EXPECT_TRUE(AudioEventDef_Add_Sample(def, "nothere"));
    EXPECT_TRUE(DSWorld::Logged("Missing sample nothere"));
    EXPECT_EQ(def->Enabled, 0);
    EXPECT_EQ(AudioEvent_Create(def), nullptr);
    // Fills up from the present count, so the loop holds whether or not the missing sample took a
    // place. One more add is then refused and leaves the count at the maximum.
    for (int32_t i = def->SampleCount; i < AUDIO_EVENT_MAX_SAMPLES; ++i) {
        EXPECT_TRUE(AudioEventDef_Add_Sample(def, "b1"));
    }
    EXPECT_FALSE(AudioEventDef_Add_Sample(def, "b1"));
    EXPECT_EQ(def->SampleCount, AUDIO_EVENT_MAX_SAMPLES);

    // The control flag and the count are kept in step. Setting the flag raises a count of 0 to 1,
    // and clearing it brings a count of 3 down to 0, so the flag has the last word when it is set
    // after the count.
    AudioEventDef_Set_Attack(def, 0);
    AudioEventDef_Set_Control(def, AUDIO_CONTROL_ATTACK);
    EXPECT_EQ(def->AttackCount, 1);
    AudioEventDef_Set_Attack(def, 3);
    AudioEventDef_Set_Control(def, 0);
    EXPECT_EQ(def->AttackCount, 0);
}

// The counts, delays and pitch pairs that SOUND.INI gives are made safe
// after a section's setters, so no play list reaches outside its samples.
TEST_F(Definitions, ValidationKeepsCountsWithinTheSamples)
{
    // The first seven numbers go in, the next six must come out. The attack is served first: with
    // 3 samples an attack of 40 becomes 3 and leaves 0 for the decay, while an attack of 2 leaves
    // 1 of a decay of 5. Negative counts and delays become 0, pairs in the wrong order are swapped
    // (500, 100 becomes 100, 500), and a pitch of -300 stops at -99. Changed is the return value,
    // true if anything had to be corrected.
    const struct {
        int32_t Samples, Attack, Decay, DelayMin, DelayMax, PitchMin, PitchMax;
        int32_t WantAttack, WantDecay, WantDelayMin, WantDelayMax, WantPitchMin, WantPitchMax;
        bool Changed;
    } cases[] = {
        {3, 1, 1, 0, 40, -5, 5, 1, 1, 0, 40, -5, 5, false},
        {3, 40, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, true},
        {3, 2, 5, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0, true},
        {2, -4, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
        {1, 0, 0, 500, 100, 10, -10, 0, 0, 100, 500, -10, 10, true},
        {1, 0, 0, -20, -5, -300, 0, 0, 0, 0, 0, -99, 0, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case needs a name of its own, as a repeated one would return the earlier definition
        // with its samples still in it. The number has already gone up when a message prints it,
        // so a failure marked 1 belongs to V0.
        AudioEventDef* def = AudioEventDef_Find_Or_Create(("V" + std::to_string(n++)).c_str());
        for (int32_t i = 0; i < c.Samples; ++i) {
            AudioEventDef_Add_Sample(def, "b1");
        }
        AudioEventDef_Set_Attack(def, c.Attack);
        AudioEventDef_Set_Decay(def, c.Decay);
        AudioEventDef_Set_Delay(def, c.DelayMin, c.DelayMax);
        AudioEventDef_Set_Frequency_Shift(def, c.PitchMin, c.PitchMax);
        EXPECT_EQ(AudioEventDef_Validate(def), c.Changed) << n;
        EXPECT_EQ(def->AttackCount, c.WantAttack) << n;
        EXPECT_EQ(def->DecayCount, c.WantDecay) << n;
        EXPECT_EQ(def->DelayMin, c.WantDelayMin) << n;
        EXPECT_EQ(def->DelayMax, c.WantDelayMax) << n;
        EXPECT_EQ(def->PitchShiftMin, c.WantPitchMin) << n;
        EXPECT_EQ(def->PitchShiftMax, c.WantPitchMax) << n;
    }
}

class Events : public ::testing::Test {
protected:
    Events() : World({"a1", "b1", "b2", "b3", "d1"}) {}

    // Finished instances can still be in the list, so they are left out by their flag and the
    // list's length is not used.
    static int32_t Live()
    {
        int32_t count = 0;
        for (AudioNode* node = AudioList_First(&AudioEvents.Instances); node != nullptr; node = AudioList_Next(node)) {
            if ((Audio_Record<AudioEvent>(node)->Flags & AUDIO_EVENT_FINISHED) == 0) {
                ++count;
            }
        }
        return count;
    }

    EventWorld World;
};

TEST_F(Events, AnEndlessLoopWithoutAHandleEndsAtItsFirstPlayingStep)
{
    ASSERT_TRUE(World.Ready);
    AudioEventDef* def = EventWorld::Define("Hum", {"b1"}, AUDIO_CONTROL_LOOP);
    AudioEvent* event = AudioEvent_Create(def);
    ASSERT_NE(event, nullptr);
    // The first step starts the sound. The second finds an endless loop that no handle holds,
    // which nothing could stop later, and ends it.
    World.Step(40);
    EXPECT_EQ(event->State, AUDIO_EVENT_PLAYING);
    World.Step(40);
    EXPECT_EQ(Live(), 0);

    AudioHandle handle;
    AudioHandle_Init(handle);
    AudioHandle_Attach(handle, AudioEvent_Create(def), nullptr);
    // With a handle attached, the same definition plays on through five steps and ends only after
    // the stop.
    for (int i = 0; i < 5; ++i) {
        World.Step(40);
    }
    EXPECT_TRUE(AudioHandle_Is_Playing(handle));
    AudioHandle_Stop(handle);
    World.Step(40);
    World.Step(40);
    EXPECT_EQ(Live(), 0);
}

TEST_F(Events, AnEndlessLoopEndsWhenItsHandleGoesOutOfScope)
{
    ASSERT_TRUE(World.Ready);
    AudioEventDef* def = EventWorld::Define("Drone", {"b1"}, AUDIO_CONTROL_LOOP);
    // The handle's bytes outlive it, as a returned function's stack slot does:
    // the sound must not be kept alive by what they still say.
    alignas(AudioHandle) unsigned char storage[sizeof(AudioHandle)];
    auto* handle = new (storage) AudioHandle;
    AudioHandle_Init(*handle);
    AudioHandle_Attach(*handle, AudioEvent_Create(def), nullptr);
    World.Step(40);
    ASSERT_TRUE(AudioHandle_Is_Playing(*handle));
    // No stop is called: the destructor alone has to let go of the instance, which then ends like
    // a loop that never had a handle.
    handle->~AudioHandle();
    World.Step(40);
    World.Step(40);
    EXPECT_EQ(Live(), 0);
}

TEST_F(Events, TheLimitDropsTheNewestOrWithInterruptTheOldest)
{
    // Both rounds are alike except for the INTERRUPT flag, and each has its own definition so that
    // limit and flags do not carry over.
    for (const bool interrupt : {false, true}) {
        AudioEventDef* def = EventWorld::Define(interrupt ? "Loud" : "Calm", {"b1"},
                                                interrupt ? uint32_t(AUDIO_CONTROL_INTERRUPT) : 0u);
        AudioEventDef_Set_Limit(def, 2);
        AudioEvent* first = AudioEvent_Create(def);
        AudioEvent* second = AudioEvent_Create(def);
        World.Step(40);
        ASSERT_EQ(first->State, AUDIO_EVENT_PLAYING);
        ASSERT_EQ(second->State, AUDIO_EVENT_PLAYING);
        // Taken while the instance is alive. Once it has been dropped its record may serve
        // another, so comparing generations is the way to tell.
        const uint32_t first_generation = first->Generation;
        AudioEvent* third = AudioEvent_Create(def);
        const uint32_t third_generation = third->Generation;
        // The limit is applied in a step and not at creation: the third instance exists until
        // here, and then either it or the first one goes.
        World.Step(1);
        if (interrupt) {
            EXPECT_NE(first->Generation, first_generation);
            EXPECT_EQ(third->Generation, third_generation);
        } else {
            EXPECT_EQ(first->Generation, first_generation);
            EXPECT_NE(third->Generation, third_generation);
        }
        // Leaves no instance playing for the next round.
        AudioEvent_Stop_All();
    }
}

TEST_F(Events, AmbientGapsAndPausesInADelay)
{
    AudioEventDef* short_gap = EventWorld::Define("Wind", {"b1"}, AUDIO_CONTROL_AMBIENT);
    // Whatever gap is drawn from 0 to 20, the instance must be playing after a single step of 40.
    AudioEventDef_Set_Delay(short_gap, 0, 20);
    AudioEvent* event = AudioEvent_Create(short_gap);
    World.Step(40);
    EXPECT_EQ(event->State, AUDIO_EVENT_PLAYING);
    AudioEvent_Stop_All();

    AudioEventDef* spaced = EventWorld::Define("Birds", {"b1"}, AUDIO_CONTROL_PREDELAY);
    // Equal bounds take chance out of the delay, so the steps below can be counted against exactly
    // 1000.
    AudioEventDef_Set_Delay(spaced, 1000, 1000);
    event = AudioEvent_Create(spaced);
    World.Step(40);
    ASSERT_EQ(event->State, AUDIO_EVENT_DELAY);
    AudioEvent_Pause(event);
    // Ten times the delay passes while paused, and none of it may count.
    World.Step(10000);
    EXPECT_EQ(event->State, AUDIO_EVENT_DELAY);
    AudioEvent_Resume(event);
    // After the resume 900 is still short of 1000, even with the 40 from before the pause. Another
    // 200 makes 1100, which is past it either way.
    World.Step(900);
    EXPECT_EQ(event->State, AUDIO_EVENT_DELAY);
    World.Step(200);
    EXPECT_EQ(event->State, AUDIO_EVENT_PLAYING);
}

TEST_F(Events, SixFullInstancesLowerTheMasterLevel)
{
    // The handles keep the six loops alive; without them the loops would end before the level is
    // read.
    std::vector<AudioHandle> handles(6);
    for (int i = 0; i < 6; ++i) {
        AudioHandle_Init(handles[i]);
        AudioEventDef* def = EventWorld::Define("Full" + std::to_string(i), {"b1"}, AUDIO_CONTROL_LOOP);
        AudioHandle_Attach(handles[i], AudioEvent_Create(def), nullptr);
    }
    World.Step(40);
    World.Step(40);
    // In whole numbers this is 13653. With one of the six paused the master returns to 16384, so a
    // paused instance does not count towards the load and five are not enough to lower it.
    EXPECT_EQ(AudioLevel_Get(&AudioEvents.Master.Volume), 16384 * 100 / 120);
    AudioEvent_Pause(AudioHandle_Get_Event(handles[0]));
    World.Step(40);
    EXPECT_EQ(AudioLevel_Get(&AudioEvents.Master.Volume), 16384);
}

// A stale handle reads a record that stays allocated and fails its
// generation test: it stops nothing, also once the first slab is used up
// and records come from a grown one.
TEST_F(Events, StaleHandlesStopNothingAndRecordsStayAllocated)
{
    AudioEventDef* def = EventWorld::Define("Click", {"b1"});
    AudioHandle handle;
    AudioHandle_Init(handle);
    AudioEvent* event = AudioEvent_Create(def);
    AudioHandle_Attach(handle, event, nullptr);
    // Stop and purge give the record back, and the next create must return the very same one. The
    // handle then points at a live instance that is not its own, and only the generation tells
    // them apart.
    AudioEvent_Stop_Now(event);
    AudioEvent_Purge();
    AudioEvent* other = AudioEvent_Create(def);
    ASSERT_EQ(other, event);
    AudioHandle_Stop(handle);
    // The failed stop also empties the handle, so it does not go on pointing at a record that
    // belongs to another sound.
    EXPECT_EQ(handle.Event, nullptr);
    EXPECT_EQ(handle.Definition, nullptr);
    EXPECT_EQ(other->Flags & AUDIO_EVENT_STOPPING, 0u);

    std::vector<AudioEvent*> many;
    // One slab cannot hold this many, so the last records must come from a grown one, which their
    // GROWN flag confirms.
    for (int i = 0; i < AUDIO_EVENT_SLAB + 5; ++i) {
        many.push_back(AudioEvent_Create(def));
        ASSERT_NE(many.back(), nullptr);
    }
    EXPECT_NE(many.back()->Flags & AUDIO_EVENT_GROWN, 0u);
    AudioHandle grown;
    AudioHandle_Init(grown);
    AudioHandle_Attach(grown, many.back(), nullptr);
    AudioEvent_Stop_All();
    EXPECT_EQ(AudioHandle_Get_Event(grown), nullptr);

    // After shut-down every handle is inert.
    AudioHandle_Attach(grown, AudioEvent_Create(def), nullptr);
    // The handle is attached to a live instance at this moment, so the stop that follows has to
    // cope with an instance that the shut-down took away.
    AudioEvent_Shutdown();
    AudioHandle_Stop_Now(grown);
    EXPECT_EQ(AudioHandle_Get_Event(grown), nullptr);
}

TEST_F(Events, AHigherPriorityTakesTheChannelOfALowerOne)
{
    std::vector<AudioEvent*> low;
    AudioEventDef* quiet = EventWorld::Define("Low", {"b1"}, AUDIO_CONTROL_LOOP);
    AudioEventDef_Set_Priority(quiet, 1);
    // 16 loops of priority 1 fill the channels. Each needs a handle, or it would end by itself in
    // the second step and free a channel without any contest.
    std::vector<AudioHandle> handles(16);
    for (AudioHandle& h : handles) {
        AudioHandle_Init(h);
        AudioHandle_Attach(h, AudioEvent_Create(quiet), nullptr);
    }
    World.Step(40);
    EXPECT_EQ(Live(), 16);
    AudioEventDef* loud = EventWorld::Define("High", {"b2"});
    AudioEventDef_Set_Priority(loud, 3);
    AudioEvent* high = AudioEvent_Create(loud);
    AudioEventDef* same = EventWorld::Define("Same", {"b2"});
    AudioEventDef_Set_Priority(same, 0);
    AudioEvent* lowest = AudioEvent_Create(same);
    const uint32_t lowest_generation = lowest->Generation;
    // Both newcomers find the channels full. Priority 3 beats 1 and takes a channel over, while
    // priority 0 has nobody below it and is dropped, which its changed generation shows.
    World.Step(40);
    EXPECT_EQ(high->State, AUDIO_EVENT_PLAYING);
    EXPECT_NE(lowest->Generation, lowest_generation);
    // 16 less the one that lost its channel. Which loop had to give way is left open, so they are
    // counted and not named.
    EXPECT_EQ(std::count_if(handles.begin(), handles.end(), [](AudioHandle& h) { return AudioHandle_Is_Playing(h); }),
              15);
}

// The play lists, drawn from the event system's own generator.
class PlayLists : public Events {
protected:
    // The samples an instance hands out over a whole play (at most 20).
    std::vector<std::string> Sequence(AudioEventDef* def, bool stop_after_first = false)
    {
        AudioEvent* event = AudioEvent_Create(def);
        AudioEvent_Load_Samples(event);
        std::vector<std::string> names;
        AudioBuffer* sample = AudioEvent_First_Sample(event);
        // The cap of 20 ends the walk for a list that would never run out.
        while (sample != nullptr && names.size() < 20) {
            names.push_back(World.Name_Of(event, sample));
            // No channel plays here, so the flags that playing and stopping would set are set by
            // hand before the next sample is asked for.
            event->Flags |= AUDIO_EVENT_STARTED;
            if (stop_after_first) {
                event->Flags |= AUDIO_EVENT_STOPPING;
            }
            sample = AudioEvent_Next_Sample(event);
        }
        // Releases the instance, so that one sequence leaves nothing behind for the next.
        AudioEvent_Stop_Now(event);
        return names;
    }
};

TEST_F(PlayLists, GaplessPassesWithAttackBodyAndDecay)
{
    AudioEventDef* def = EventWorld::Define(
        "Full", {"a1", "b1", "b2", "b3", "d1"},
        AUDIO_CONTROL_ATTACK | AUDIO_CONTROL_RANDOM | AUDIO_CONTROL_ALL | AUDIO_CONTROL_DECAY);
    const std::vector<std::string> names = Sequence(def);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names.front(), "a1");
    EXPECT_EQ(names.back(), "d1");
    // RANDOM with ALL plays each body sample once in any order. Only the ends are fixed, so the
    // middle is sorted before it is compared.
    std::vector<std::string> body(names.begin() + 1, names.end() - 1);
    std::sort(body.begin(), body.end());
    EXPECT_EQ(body, (std::vector<std::string>{"b1", "b2", "b3"}));

    AudioEventDef* twice = EventWorld::Define("Twice", {"b1", "b2", "b3", "d1"},
                                              AUDIO_CONTROL_LOOP | AUDIO_CONTROL_ALL | AUDIO_CONTROL_DECAY);
    // Two loops repeat the body and not the decay: 3 + 3 + 1 samples. The next definition, without
    // ALL, hands out just one sample in each pass, so two loops give b1 twice.
    AudioEventDef_Set_Loop(twice, 2);
    EXPECT_EQ(Sequence(twice), (std::vector<std::string>{"b1", "b2", "b3", "b1", "b2", "b3", "d1"}));
    AudioEventDef* single = EventWorld::Define("Single", {"b1", "b2", "b3"}, AUDIO_CONTROL_LOOP);
    AudioEventDef_Set_Loop(single, 2);
    EXPECT_EQ(Sequence(single), (std::vector<std::string>{"b1", "b1"}));

    // A graceful stop skips the rest of the pass for the decay.
    EXPECT_EQ(Sequence(twice, true), (std::vector<std::string>{"b1", "d1"}));

    // Attack and decay take both samples and leave no body. Such a definition plays nothing and is
    // disabled on the first try.
    AudioEventDef* hollow = EventWorld::Define("Hollow", {"a1", "d1"}, AUDIO_CONTROL_ATTACK | AUDIO_CONTROL_DECAY);
    EXPECT_TRUE(Sequence(hollow).empty());
    EXPECT_EQ(hollow->Enabled, 0);
}

TEST_F(PlayLists, SpacedRandomLoopsKeepOneBodyAndAttacksPlayOnce)
{
    AudioEventDef* def = EventWorld::Define("Spaced", {"b1", "b2", "b3"}, AUDIO_CONTROL_LOOP | AUDIO_CONTROL_RANDOM);
    // A delay of 100 to 200 makes the list a spaced one, so this test asks for one index at a
    // time; a negative index ends the list.
    AudioEventDef_Set_Delay(def, 100, 200);
    AudioEventDef_Set_Loop(def, 4);
    AudioEvent* event = AudioEvent_Create(def);
    std::vector<int32_t> picks;
    for (int32_t index = AudioEvent_Next_Index(event); index >= 0; index = AudioEvent_Next_Index(event)) {
        picks.push_back(index);
    }
    ASSERT_EQ(picks.size(), 4u);
    // Which body is drawn is left to chance, so the four picks are compared with the first and not
    // with a fixed index.
    EXPECT_TRUE(std::all_of(picks.begin(), picks.end(), [&](int32_t p) { return p == picks[0]; }));

    // Spaced, RANDOM and ALL with an attack: the attack leads and is never
    // drawn again among the body.
    AudioEventDef* all = EventWorld::Define("SpacedAll", {"a1", "b1", "b2", "b3"},
                                            AUDIO_CONTROL_RANDOM | AUDIO_CONTROL_ALL | AUDIO_CONTROL_ATTACK);
    AudioEventDef_Set_Delay(all, 100, 200);
    // The order is random, so a single round could pass by luck; twenty make a repeated attack
    // very likely to show.
    for (int round = 0; round < 20; ++round) {
        AudioEvent* e = AudioEvent_Create(all);
        std::vector<int32_t> order;
        for (int32_t index = AudioEvent_Next_Index(e); index >= 0; index = AudioEvent_Next_Index(e)) {
            order.push_back(index);
            e->Flags |= AUDIO_EVENT_STARTED;
        }
        ASSERT_EQ(order.size(), 4u);
        // Index 0 is a1, the attack. The other three may come in any order, but each exactly once.
        EXPECT_EQ(order[0], 0);
        std::sort(order.begin() + 1, order.end());
        EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3}));
        AudioEvent_Stop_Now(e);
    }
}

// Delay 0..500 keeps the gapless list but puts a gap after each sample;
// without PREDELAY the pass begins again after its last gap.
TEST_F(PlayLists, GaplessListsWithGapsRepeatUntilStopped)
{
    AudioEventDef* def = EventWorld::Define("Drip", {"b1", "b2"}, AUDIO_CONTROL_ALL);
    AudioEventDef_Set_Delay(def, 0, 500);
    AudioEvent* event = AudioEvent_Create(def);
    int32_t delays = 0;
    int32_t previous = -1;
    // At most 400 steps of 25, that is 10000 in time, so a sound that never reaches six gaps fails
    // the check below and does not hang the test.
    for (int i = 0; i < 400 && delays < 6; ++i) {
        World.Step(25);
        // Counts entries into the delay and not steps spent in it, since a gap of 500 lasts about
        // 20 steps.
        if (event->State == AUDIO_EVENT_DELAY && previous != AUDIO_EVENT_DELAY) {
            ++delays;
        }
        previous = event->State;
        ASSERT_NE(event->Generation, 0u) << i;
    }
    // Two samples give two gaps in a pass, so a third gap proves that the pass began again. The
    // bound stays below the six aimed for, as a very short gap can fall between two steps unseen.
    EXPECT_GE(delays, 3);
    AudioEvent_Stop(event);
    // 40 steps of 25 make 1000, twice the longest gap, so the sound has time to end even if the
    // stop came in the middle of one.
    for (int i = 0; i < 40; ++i) {
        World.Step(25);
    }
    EXPECT_EQ(Live(), 0);
}

}  // namespace
