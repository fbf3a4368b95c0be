// Animations on the battle world: how long they play (loops, reverse,
// ping-pong, chains, delays), what they burn, how they are drawn, glued to
// objects, moved with the map, made by events, saved and loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "app/class_factories.h"
#include "content/content_gen.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/cell_step.h"
#include "map/map_rows.h"
#include "map/objects/overlay.h"
#include "map/objects/xelorite.h"
#include "objects/core/object_rows.h"
#include "objects/core/swizzle.h"
#include "objects/effects/anim.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"
#include "rules/anim_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"
#include "scenario/scenario_rows.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Extra types over the battle world's 8-frame pictures; a Rate of 900 moves
// one stage a frame. The world's rules make the types; their own keys are
// art keys, read from the same lines by each type's reader.
const char* const EXTRA_TYPES = R"(
ini Animations 101=PLAIN
ini PLAIN Image=EXPSMALL
ini PLAIN Rate=900
ini PLAIN LoopCount=1
ini Animations 102=LOOPY
ini LOOPY Image=EXPSMALL
ini LOOPY Rate=900
ini LOOPY LoopCount=255
ini Animations 103=BACKWARD
ini BACKWARD Image=EXPSMALL
ini BACKWARD Rate=900
ini BACKWARD Reverse=yes
ini Animations 104=PINGER
ini PINGER Image=EXPSMALL
ini PINGER Rate=900
ini PINGER PingPong=yes
ini Animations 105=FIRST
ini FIRST Image=EXPSMALL
ini FIRST Rate=900
ini FIRST LoopCount=1
ini FIRST Next=SECOND
ini Animations 106=SECOND
ini SECOND Image=EXPMED
ini SECOND Rate=900
ini Animations 107=BURNER
ini BURNER Image=EXPSMALL
ini BURNER Rate=900
ini BURNER Damage=0.3
ini Animations 108=INVISO
ini INVISO Image=EXPSMALL
ini INVISO Rate=900
ini INVISO Damage=1
ini Animations 109=FADER
ini FADER Image=EXPSMALL
ini FADER Translucent=yes
ini Animations 110=MARKER
ini MARKER Image=EXPSMALL
ini MARKER Scorch=yes
ini Animations 111=TRAILER
ini TRAILER Image=EXPSMALL
ini TRAILER Rate=900
ini TRAILER TrailerAnim=PLAIN
ini Animations 112=CHAINER
ini CHAINER Image=EXPSMALL
ini CHAINER Rate=900
ini CHAINER XeloriteChainReaction=yes
ini Animations 113=GLINT
ini GLINT Image=EXPSMALL
ini GLINT Rate=900
ini GLINT LoopCount=255
ini GLINT IsAnimatedXelorite=yes
ini Animations 114=HIDER
ini HIDER Image=EXPSMALL
ini HIDER Rate=900
ini HIDER LoopCount=255
ini HIDER HideIfNoOre=yes
ini Animations 115=SEEDER
ini SEEDER Image=EXPSMALL
ini SEEDER Bouncer=yes
ini SEEDER XeloriteSpawnType=XEL01
ini SEEDER XeloriteSpreadRadius=2
)";

// A resource cell of the battle world's western field.
constexpr int32_t FIELD_COL = 3, FIELD_ROW = 13;

// Each hit a target takes: how much and with which warhead.
struct Hit {
    // The amount as it reaches the target, after the warhead and distance have been reckoned in,
    // so a test sees the result of the whole damage path and not just the number the animation
    // asked for.
    int32_t Damage;
    WarheadTypeClass* Warhead;
    // Lets a test compare a whole vector of hits with an expected one, order and number included.
    // The warhead compares by address, so two warheads with the same values are still different
    // hits.
    bool operator==(const Hit&) const = default;
};
// Shared by all targets of a test, in the order the hits land. SetUp empties it, and a test with
// several phases clears it between them.
std::vector<Hit> Hits;
int32_t AnimsEnded = 0;

// A unit that writes down what happens to it instead of suffering it. Take_Damage does not call
// the base class, so a target outlasts any number of blasts and one can be hit thirty times in a
// row.
class Target : public TestFoot {
public:
    using TestFoot::TestFoot;
    DamageResultType Take_Damage(int32_t& damage, int32_t, WarheadTypeClass* warhead, TechnoClass*, bool,
                                 bool) override
    {
        Hits.push_back({damage, warhead});
        return RESULT_LIGHT;
    }
    bool Attached_Anim_Ended() override
    {
        // Counts the notices an object gets when the last animation glued to it goes.
        // GluedToAnObject uses it to tell "one of two left" from "none left".
        ++AnimsEnded;
        return false;
    }
};

// The fixture loads a battle world with the extra types, gives the damage rules flat values and
// owns the targets. The animations belong to the game's own lists: they end through Logic_Step, or
// TearDown deletes those still there.
class Anims : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // The animations here are the test's own: the buildings that play
        // theirs go.
        World.Clear_Buildings();
        // Tests count AnimList and take its last entry as the animation just made, so nothing else
        // may be in it at the start.
        ASSERT_EQ(AnimList.Count(), 0);
        Tank = World.Type<UnitTypeClass>("TANK");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Tank && Azure && Crimson);
        // The types already exist from the world's rules. Their art keys are now gathered in a
        // second INI from the same text, as each type's reader takes them from there.
        GameINIClass art;
        std::istringstream lines(EXTRA_TYPES);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string ini, section, pair;
            words >> ini >> section >> pair;
            const size_t eq = pair.find('=');
            // Lines under Animations only register names, such as "101=PLAIN", and are left out.
            // "ini PLAIN Rate=900" becomes section PLAIN, key Rate, value 900. The words split at
            // blanks, so a value in EXTRA_TYPES cannot hold a space.
            if (ini == "ini" && section != "Animations" && eq != std::string::npos) {
                art.Put_String(section.c_str(), pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str());
            }
        }
        for (int32_t i = 0; i < AnimTypeRegistry.Count(); ++i) {
            // Types without a section in this text keep what the world gave them, since reading
            // them from an INI that lacks them is skipped.
            if (art.Find_Section(AnimTypeRegistry[i]->IniName) != nullptr) {
                AnimTypeRegistry[i]->Read_INI(art);
            }
        }
        Warhead = WarheadTypeClass::Find_Or_Make("AnimTestFlame");
        // With every armour share, and the share at the edge of the spread, set to 1.0, armour and
        // distance take nothing off. A test can then expect the plain amount: 1 point burnt
        // arrives as 1. Two separate warheads show which rule supplied a hit.
        Rules->MaxDamage = 1000;
        Rules->FlameDamage2 = Warhead;
        Rules->C4Warhead = WarheadTypeClass::Find_Or_Make("AnimTestC4");
        for (WarheadTypeClass* warhead : {Warhead, Rules->C4Warhead}) {
            for (double& share : warhead->Verses) {
                share = 1.0;
            }
            warhead->CellSpread = 1.0f;
            warhead->PercentAtMax = 1.0f;
        }
        Hits.clear();
        AnimsEnded = 0;
    }
    void TearDown() override
    {
        // Each delete takes the animation off AnimList, so the front entry is a new one every time
        // and the loop ends. Animations go before the targets, because one may still be glued to a
        // target and would otherwise point to a destroyed object.
        while (AnimList.Count() > 0) {
            delete AnimList[0];
        }
        for (auto& target : Targets) {
            // Undoes the Add_Object made in Put. A target that has no cell has nothing to be taken
            // out of, but still leaves the map below.
            if (CellClass* cell = target->Get_Cell_Ptr()) {
                cell->Remove_Object(target.get(), false);
            }
            target->Remove_From_Map();
        }
        Targets.clear();
        // AnimRows is global. Tests that swap in their own Scorch or Bounce_AI would otherwise
        // leave it in place for the tests after them.
        AnimRows = AnimStepRows();
    }

    // An unknown name fails the test but does not stop it, and null comes back. The type is shared
    // by all animations of that name, so a key changed through this pointer changes them all.
    AnimTypeClass* Type(const char* id)
    {
        AnimTypeClass* const type = World.Type<AnimTypeClass>(id);
        EXPECT_NE(type, nullptr) << id;
        return type;
    }
    Coordinate Centre(int32_t col, int32_t row) { return World.Cell(col, row).Center_Coord(); }
    // Plays at cell 10,10. Damage tests put their target in the same cell, so the two places have
    // to stay together.
    AnimClass* Make(const char* id, int32_t delay = 0, int32_t loops = 1)
    {
        return Make_At(id, Centre(10, 10), delay, loops);
    }
    AnimClass* Make_At(const char* id, const Coordinate& at, int32_t delay = 0, int32_t loops = 1)
    {
        // The constructor itself enters the animation in AnimList, so the raw pointer is not a
        // leak: the game's logic or TearDown deletes it. The caller must not use it after a step
        // that may have ended it; Alive tells.
        return new AnimClass(Type(id), at, delay, loops, AnimClass::DEFAULT_FLAGS, 0);
    }
    // Makes a target, places it on the map and adds it to its cell's object list. The reference
    // stays good when more targets follow: the vector may move its pointers, but the targets
    // themselves stay where they are.
    Target& Put(int32_t col, int32_t row)
    {
        auto target = std::make_unique<Target>(Tank, Azure, RTTI_UNIT);
        target->Init();
        EXPECT_TRUE(World.Place(*target, col, row));
        target->Get_Cell_Ptr()->Add_Object(target.get(), false);
        Targets.push_back(std::move(target));
        return *Targets.back();
    }
    // The pointer is compared with the list before anything is read through it, so an animation
    // already deleted can be asked about. One that has ended but waits for deletion is still
    // listed with IsActive false, and counts as gone.
    bool Alive(const AnimClass* anim) const
    {
        for (int32_t i = 0; i < AnimList.Count(); ++i) {
            if (AnimList[i] == anim && AnimList[i]->IsActive) {
                return true;
            }
        }
        return false;
    }
    // Logic frames until the animation is gone, at most `limit`.
    int32_t Frames_To_End(const AnimClass* anim, int32_t limit = 200)
    {
        // Counts from 1, so the result is the number of logic steps run, the one that ended it
        // included. If the limit runs out the answer is -1, which is how an endless animation is
        // recognised.
        for (int32_t frame = 1; frame <= limit; ++frame) {
            World.Logic_Step();
            if (!Alive(anim)) {
                return frame;
            }
        }
        return -1;
    }

    // Built before SetUp runs, with the extra types appended to the battle world's own text so
    // that the rules create them along with the rest.
    TestWorld World = TestWorld::From_Text(content::Standard_World("battle") + EXTRA_TYPES);
    UnitTypeClass* Tank = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    WarheadTypeClass* Warhead = nullptr;
    std::vector<std::unique_ptr<Target>> Targets;
};

TEST_F(Anims, MadeOnTheMapInAnimListAndObjects)
{
    AnimClass* anim = Make("PLAIN");
    EXPECT_FALSE(anim->InLimbo);
    EXPECT_TRUE(anim->IsInLogic);
    EXPECT_EQ(anim->Center_Coord(), Centre(10, 10));
    // The stage count comes from the 8-frame picture, not from a key. With no loop end given in
    // the type, the end of the loop is that same 8.
    EXPECT_EQ(anim->Type->Stages, 8);
    EXPECT_EQ(anim->Type->LoopEnd, 8);
    EXPECT_EQ(AnimList.Count(), 1);
    bool in_objects = false;
    for (int32_t i = 0; i < Objects.Count(); ++i) {
        in_objects = in_objects || Objects[i] == anim;
    }
    EXPECT_TRUE(in_objects);
    EXPECT_NE(World.Dump().find("Anim"), std::string::npos);
    // The checksum covers what has to agree between two runs of a game. Two steps are taken
    // because with a rate of 900 the first change of stage comes on the second.
    const int32_t before = World.Crc();
    World.Logic_Step(2);
    EXPECT_NE(World.Crc(), before) << "the stage is in the game state";

    // An ID of -2 (the secondary list's mark) read from a save: it still
    // leaves AnimList.
    AnimClass* marked = Make("PLAIN");
    marked->ID = -2;
    delete marked;
    EXPECT_EQ(AnimList.Count(), 1);

    // Ended twice (its pass, then its object going): deleted once.
    anim->Un_Init();
    // Un_Init leaves the object in memory until the logic step, which is why it can be called a
    // second time here. If both calls queued it, the step would delete it twice.
    anim->Un_Init();
    World.Logic_Step();
    EXPECT_EQ(AnimList.Count(), 0);
}

TEST_F(Anims, LoopCountsFromTheArgumentAndTheType)
{
    struct Case {
        int32_t LoopCount;
        int32_t Loops;
        int32_t Expected;
    };
    // The count is the argument times the type's LoopCount, and a product below one gives one
    // pass: 0 x 5 and 1 x -3 both end as 1. The result is kept in one byte, so 255 x 2 = 510 wraps
    // to 510 - 256 = 254, which counts down, whereas 255 x 1 stays 255 and is endless.
    const Case cases[] = {{1, 0, 1}, {1, 1, 1}, {1, -3, 1}, {0, 1, 1}, {0, 5, 1}, {3, 2, 6}, {255, 2, 254}, {255, 1, 255}};
    AnimTypeClass* type = Type("PLAIN");
    for (const Case& c : cases) {
        type->LoopCount = c.LoopCount;
        // A local object, so its destructor takes it off AnimList before the next case begins.
        AnimClass anim(type, Centre(10, 10), 0, c.Loops, AnimClass::DEFAULT_FLAGS, 0);
        EXPECT_EQ(anim.Loops, c.Expected) << c.LoopCount << " x " << c.Loops;
    }
}

TEST_F(Anims, PassesLoopsReverseAndPingPong)
{
    // Eight stages, one a frame: the stage moves on the second frame.
    EXPECT_EQ(Frames_To_End(Make("PLAIN")), 9);
    // Only the first pass has the extra frame before its first stage: 9 frames, then 8 for each
    // further pass, 25 together.
    EXPECT_EQ(Frames_To_End(Make("PLAIN", 0, 3)), 9 + 8 + 8);

    AnimClass* backward = Make("BACKWARD");
    // Reverse play starts at the loop's end and steps down by one. It takes as long as forward
    // play, 9 frames for one pass.
    EXPECT_EQ(backward->Stage, 8);
    EXPECT_EQ(backward->StageStep, -1);
    EXPECT_EQ(Frames_To_End(backward), 9);

    AnimClass* endless = Make("LOOPY");
    EXPECT_EQ(endless->Loops, 255);
    EXPECT_EQ(Frames_To_End(endless, 100), -1);
    EXPECT_EQ(endless->Loops, 255) << "255 never counts down";

    AnimClass* pinger = Make("PINGER");
    // Both bounds start outside the range of stages, so the first stage seen replaces them. After
    // 100 frames they must be exactly 0 and 8: it turns at both ends, never runs past either and
    // never ends.
    int32_t low = 99, high = -99;
    for (int32_t frame = 0; frame < 100; ++frame) {
        World.Logic_Step();
        ASSERT_TRUE(Alive(pinger));
        low = std::min(low, pinger->Stage);
        high = std::max(high, pinger->Stage);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 8);

    // Stopped: each glued one ends after its pass.
    Target& tank = Put(12, 12);
    endless->Attach_To(&tank);
    // Stopping sets the loop count to 0 instead of deleting, so the pass under way is played out.
    // That takes at most a few frames more than one pass, well within the limit of 20.
    AnimClass::Stop_Loops_On(&tank);
    EXPECT_EQ(endless->Loops, 0);
    EXPECT_GT(Frames_To_End(endless, 20), 0);
}

TEST_F(Anims, NextPlaysOnePassOfTheNextType)
{
    AnimClass* anim = Make("FIRST", 0, 2);
    // Two passes of FIRST take 9 + 8 = 17 frames. On the last of them the animation is not
    // deleted: the same object changes its type to SECOND, so the old pointer is still the one to
    // ask.
    for (int32_t frame = 0; frame < 17; ++frame) {
        World.Logic_Step();
    }
    ASSERT_TRUE(Alive(anim));
    EXPECT_EQ(anim->Type, Type("SECOND"));
    EXPECT_EQ(anim->Loops, 0);
    // Eight frames and not nine, because the stage timer is already running when the type changes.
    // The loop count of 0 makes this the last pass.
    EXPECT_EQ(Frames_To_End(anim), 8);
}

TEST_F(Anims, RandomRateOnlyForAnOrderedRange)
{
    AnimTypeClass* type = Type("PLAIN");
    struct Case {
        Point2D Range;
        bool Drawn;
    };
    // An empty, a negative and a reversed range all mean that the type's own Rate is used. Only 4
    // to 9 is a proper range, with both ends allowed.
    const Case cases[] = {{{0, 0}, false}, {{-1, -1}, false}, {{9, 4}, false}, {{4, 9}, true}};
    for (const Case& c : cases) {
        type->RandomRate = c.Range;
        // The scenario's random numbers form one sequence that other game code draws from. An
        // animation that needs no random rate must leave the index alone, or the draws after it
        // would all come out different.
        const int32_t draws_before = Scen->RandomNumber.Index;
        AnimClass anim(type, Centre(10, 10), 0, 1, AnimClass::DEFAULT_FLAGS, 0);
        if (c.Drawn) {
            EXPECT_GE(anim.StageRate, 4);
            EXPECT_LE(anim.StageRate, 9);
        } else {
            EXPECT_EQ(anim.StageRate, type->Rate) << c.Range.X << ".." << c.Range.Y;
            EXPECT_EQ(Scen->RandomNumber.Index, draws_before);
        }
    }
}

TEST_F(Anims, DelayedAnimationWaitsWithoutStageOrDamage)
{
    Put(10, 10);
    AnimClass* anim = Make("BURNER", 5);
    // The delay runs down by one a step and the fifth step brings it to 0. Through all of that the
    // stage stays 0 and the target below takes nothing.
    for (int32_t frame = 0; frame < 5; ++frame) {
        EXPECT_GT(anim->Delay, 0);
        World.Logic_Step();
        EXPECT_EQ(anim->Stage, 0);
    }
    EXPECT_EQ(anim->Delay, 0);
    EXPECT_TRUE(Hits.empty());
    // After the delay it behaves like a new animation: the stage moves on the second step, and the
    // 1.0 it starts with plus 0.3 gives a single hit of 1.
    World.Logic_Step(2);
    EXPECT_EQ(Hits, (std::vector<Hit>{{1, Warhead}}));
}

TEST_F(Anims, StageDamageAccumulates)
{
    Put(10, 10);
    Make("BURNER");
    // What is left after a whole point is carried on: 1.3 burns 1 and keeps 0.3, then 0.6, 0.9 and
    // 1.2 burns the next at stage 4, leaving 0.2, and 1.1 burns the third at stage 7. Nine frames
    // cover all of it.
    World.Logic_Step(9);
    // 1.0 to start, 0.3 a stage: whole points at stages 1, 4 and 7.
    EXPECT_EQ(Hits, (std::vector<Hit>{{1, Warhead}, {1, Warhead}, {1, Warhead}}));

    Hits.clear();
    AnimClass* inviso = Make("INVISO");
    World.Logic_Step(2);
    ASSERT_FALSE(Hits.empty());
    // A damage of 1 added to the 1.0 carried from the start burns 2 in a single hit. The warhead
    // here is C4Warhead, while BURNER's hits carry the one from FlameDamage2.
    EXPECT_EQ(Hits[0], (Hit{2, Rules->C4Warhead})) << "an invisible burn: 1.0 carried + 1";
    // With the two steps before, ten frames have passed, one more than a pass needs. It has to be
    // gone before the next phase, as it burns the same cell.
    World.Logic_Step(8);
    ASSERT_FALSE(Alive(inviso));

    Hits.clear();
    AnimClass* quiet = Make("BURNER");
    // The flag is set after construction and before the first step, which is early enough: not
    // even the point carried from the start is burnt.
    quiet->IsSilent = true;
    World.Logic_Step(9);
    EXPECT_TRUE(Hits.empty());
}

TEST_F(Anims, TranslucentFadesByStage)
{
    AnimClass* anim = Make("FADER");
    const uint32_t base = AnimClass::DEFAULT_FLAGS | 0x800;
    // Indexed by stage, for a picture of 8 stages: 0 and 1 add nothing, 2 and 3 add 2, stage 4
    // adds 4, and 5 up to the end add 6. The stage is set by hand, so no logic step takes part.
    const uint32_t expected[] = {0, 0, 2, 2, 4, 6, 6, 6, 6};
    for (int32_t stage = 0; stage <= 8; ++stage) {
        anim->Stage = stage;
        EXPECT_EQ(anim->Drawing_Flags(), base | expected[stage]) << stage;
    }
    anim->Type->Translucent = false;
    // With Translucent off, the type's fixed level decides instead of the stage. 25, 50 and 75 are
    // the levels that count here, and 60, which lies between two of them, adds nothing.
    const std::pair<int32_t, uint32_t> levels[] = {{25, 2}, {50, 4}, {75, 6}, {60, 0}};
    for (const auto& [level, flags] : levels) {
        anim->Type->Translucency = level;
        EXPECT_EQ(anim->Drawing_Flags(), base | flags) << level;
    }
    // The level is still 60 from the loop above and adds nothing, so the 4 comes from the boost
    // alone.
    anim->IsTranslucentBoost = true;
    EXPECT_EQ(anim->Drawing_Flags(), base | 4);
    anim->DrawFlags = 1;
    EXPECT_EQ(anim->Drawing_Flags(), 1u | 4u) << "bit 0 keeps 0x800 off";
}

TEST_F(Anims, GroundMarkOnlyBelowThirtyStages)
{
    // Static, because the lambda put into the row captures nothing and can reach the list only
    // this way. It outlives the test, hence the clear before use.
    static std::vector<int32_t> scorches;
    scorches.clear();
    AnimRows.Scorch = [](const Coordinate&, int32_t size) { scorches.push_back(size); };
    AnimClass* anim = Make("MARKER");
    anim->Ground_Mark();
    ASSERT_EQ(scorches.size(), 1u);
    EXPECT_GT(scorches[0], 0);
    // The limit itself is already too long: at exactly MARK_STAGE_LIMIT stages no second scorch is
    // added.
    anim->Type->Stages = AnimClass::MARK_STAGE_LIMIT;
    anim->Ground_Mark();
    EXPECT_EQ(scorches.size(), 1u);
}

TEST_F(Anims, TrailerEveryFrameWithoutSeparation)
{
    AnimClass* trail = Make("TRAILER");
    // A trailing animation that ended midway would stop making trailers and spoil the counts, so
    // its loops are set to endless.
    trail->Loops = 255;
    // Trailers that stay: their type never moves a stage.
    Type("PLAIN")->Rate = 0;
    for (const auto& [separation, made] : std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {1, 4}, {2, 2}}) {
        trail->Type->TrailerSeperation = separation;
        const int32_t before = AnimList.Count();
        // The frame number decides when a trailer is due, so every case starts from the same one.
        // In four consecutive frames a separation of 2 falls due twice and 1 four times, while 0
        // is treated as every frame.
        GameFrame = 100;
        World.Logic_Step(4);
        EXPECT_EQ(AnimList.Count() - before, made) << separation;
    }
}

TEST_F(Anims, GluedToAnObject)
{
    Target& tank = Put(12, 12);
    AnimClass* first = Make_At("LOOPY", tank.Center_Coord());
    AnimClass* second = Make_At("LOOPY", tank.Center_Coord());
    first->Attach_To(&tank);
    second->Attach_To(&tank);
    EXPECT_TRUE(tank.HasAttachedAnim);
    // While glued, the animation keeps its Coord as an offset from the object, and Center_Coord
    // adds the object's place. That is why it follows Set_Coord without being moved itself.
    EXPECT_EQ(first->Center_Coord(), tank.Center_Coord());
    tank.Set_Coord(Centre(13, 12));
    EXPECT_EQ(first->Center_Coord(), Centre(13, 12)) << "it moves with the object";

    delete first;
    EXPECT_EQ(AnimsEnded, 0) << "another is still glued";
    EXPECT_TRUE(tank.HasAttachedAnim);
    // Letting go turns the offset back into a place on the map, so the animation stays where the
    // object was last, at 13,12. As the last one glued, it also causes the notice and clears the
    // object's flag.
    second->Attach_To(nullptr);
    EXPECT_EQ(AnimsEnded, 1);
    EXPECT_FALSE(tank.HasAttachedAnim);
    EXPECT_EQ(second->Center_Coord(), Centre(13, 12));

    second->Attach_To(&tank);
    // Detach is the call for an object that is going away. Unlike Attach_To with null, it also
    // finishes the animation, so the next step ends it.
    second->Detach(&tank, true);
    EXPECT_EQ(second->AttachedTo, nullptr);
    EXPECT_EQ(Frames_To_End(second, 2), 1) << "its object gone, it ends at its next pass";
}

TEST_F(Anims, RowsOfOtherTables)
{
    // Other modules call animations through these function tables. The test fails if a slot no
    // longer holds the function meant for it.
    EXPECT_EQ(ObjectRows.Attached_Anims_Landed, &Anims_Landed);
    EXPECT_EQ(MapRows.Shift_Animations, &Shift_Animations);
    EXPECT_EQ(EventRows.Animation, &Event_Animation);

    // Parachute: glued to the object, airborne until it lands.
    Rules->Parachute = Type("PLAIN");
    Target& tank = Put(12, 12);
    Attach_Parachute(tank, tank.Center_Coord());
    AnimClass* chute = AnimList[AnimList.Count() - 1];
    EXPECT_EQ(chute->AttachedTo, &tank);
    // The height is an offset like X and Y, so the parachute hangs 75 above the unit wherever that
    // one is.
    EXPECT_EQ(chute->Coord.Z, 75);
    EXPECT_TRUE(chute->IsAirborne);
    Anims_Landed(tank);
    EXPECT_FALSE(chute->IsAirborne);

    // A map shift moves the free animations only.
    AnimClass* free = Make("LOOPY");
    // A cell is 256 wide, so this shift is one column and two rows: the free animation goes from
    // 10,10 to 11,12. The glued one keeps its offset of 0; shifting that as well would move it
    // twice, once by itself and once with its object.
    Shift_Animations(Coordinate(256, 512, 0));
    EXPECT_EQ(free->Coord, Centre(11, 12));
    EXPECT_EQ(chute->Coord.X, 0);

    // The event: on the ground of the cell, foreign for the computer.
    const Coordinate at = Centre(20, 20);
    // The event carries X and Y but no height, so comparing the full coordinate below also checks
    // the height found for the cell.
    EventClass(Azure->ID_Number(), AnimTypeClass::From_Name("PLAIN"), Crimson->ID_Number(), Point2D(at.X, at.Y))
        .Execute();
    AnimClass* made = AnimList[AnimList.Count() - 1];
    EXPECT_EQ(made->Type, Type("PLAIN"));
    EXPECT_EQ(made->Coord, at);
    EXPECT_TRUE(made->IsForeign);
}

TEST_F(Anims, ReloadCutsRingsOfGluedAnimations)
{
    // As a damaged save can leave them: one glued to itself, two to each
    // other; every centre would ask the next for ever.
    AnimClass* self = Make("LOOPY");
    AnimClass* first = Make("LOOPY");
    AnimClass* second = Make("LOOPY");
    // The field is set directly, as a load would set it. Attach_To would also change coordinates
    // and flags, which is not the state being tested.
    self->AttachedTo = self;
    first->AttachedTo = second;
    second->AttachedTo = first;
    Anims_Post_Load();
    EXPECT_EQ(self->AttachedTo, nullptr);
    EXPECT_TRUE(self->IsFinished);
    // The ring of two is broken at one link only. The first loses its owner and the second stays
    // glued to it, so the centre of the second is again a finite sum of two coordinates.
    EXPECT_EQ(first->AttachedTo, nullptr);
    EXPECT_EQ(second->AttachedTo, first) << "what is left is no ring";
    EXPECT_EQ(second->Center_Coord(), first->Coord + second->Coord);
    // The one it is glued to goes: it lets go and ends at its next pass.
    delete first;
    EXPECT_EQ(second->AttachedTo, nullptr);
    EXPECT_TRUE(second->IsFinished);
}

TEST_F(Anims, ChainReactionInAResourceField)
{
    CellClass& field = World.Cell(FIELD_COL, FIELD_ROW);
    ASSERT_NE(field.Get_Xelorite_Type(), -1);
    Put(FIELD_COL, FIELD_ROW);
    const Hit blast{Rules->XeloriteExplosionDamage, Rules->C4Warhead};
    ASSERT_GE(blast.Damage, 100) << "each blast eats 10 stages or more";

    // Each start hits the cell; the follow-ups, one in three, go up the
    // same column later and react in their turn.
    const int32_t starts = 30;
    std::vector<AnimClass*> made;
    for (int32_t i = 0; i < starts; ++i) {
        // The reaction happens in the constructor: the hits are checked below with no logic step
        // between, one blast for each start. The follow-ups have a delay of at least 1, so none
        // has reacted yet.
        made.push_back(Make_At("CHAINER", Centre(FIELD_COL, FIELD_ROW)));
    }
    EXPECT_EQ(Hits, std::vector<Hit>(size_t(starts), blast));
    const Coordinate base = made[0]->Center_Coord();
    int32_t follow_ups = 0;
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        const AnimClass& anim = *AnimList[i];
        // Everything in the list that was not made by this loop is a follow-up.
        if (std::find(made.begin(), made.end(), &anim) != made.end()) {
            continue;
        }
        ++follow_ups;
        EXPECT_EQ(anim.Type, Type("CHAINER"));
        EXPECT_EQ(anim.Center_Coord(), Coordinate(base.X, base.Y, base.Z + 10));
        EXPECT_GE(anim.Delay, 1);
        EXPECT_LE(anim.Delay, 10);
    }
    // One in three of 30 starts gives about 10. The bounds of more than 5 and fewer than 15 leave
    // room for chance but would catch a reaction that always or never spreads.
    EXPECT_GT(follow_ups, starts / 6);
    EXPECT_LT(follow_ups, starts / 2);

    // A field the blast eats: 11 stages lose 10, then the last one; with
    // the field gone the cell is plain and nothing reacts or draws.
    OverlayTypeRegistry[field.OverlayTypeIndex]->ChainReaction = true;
    Rules->C4Warhead->Xelorite = true;
    // Eleven is chosen so that a blast of ten stages leaves 1 and the field still stands; the
    // second blast then takes the rest and the overlay with it.
    field.OverlayData = 11;
    Hits.clear();
    Make_At("CHAINER", Centre(FIELD_COL, FIELD_ROW));
    EXPECT_EQ(field.OverlayData, 1);
    Make_At("CHAINER", Centre(FIELD_COL, FIELD_ROW));
    EXPECT_EQ(field.Get_Xelorite_Type(), -1);
    EXPECT_EQ(field.LandType, World.Cell(FIELD_COL + 4, FIELD_ROW).LandType) << "plain ground again";
    // Both counts are taken after the field is gone. The third animation may add nothing but
    // itself: no hit, no random draw and no follow-up.
    const int32_t draws = Scen->RandomNumber.Index;
    const int32_t anims = AnimList.Count();
    Make_At("CHAINER", Centre(FIELD_COL, FIELD_ROW));
    EXPECT_EQ(Hits, std::vector<Hit>(2, blast));
    EXPECT_EQ(Scen->RandomNumber.Index, draws);
    EXPECT_EQ(AnimList.Count(), anims + 1);
}

TEST_F(Anims, GlintsFollowTheResourceOfTheirCell)
{
    CellClass& field = World.Cell(FIELD_COL, FIELD_ROW);
    const int32_t resource = field.Get_Xelorite_Type();
    ASSERT_NE(resource, -1);
    AnimClass* hider = Make_At("HIDER", Centre(FIELD_COL, FIELD_ROW));
    AnimClass* glint = Make_At("GLINT", Centre(FIELD_COL, FIELD_ROW));
    // Runs one frame before it looks, since the animations notice a change of their cell in their
    // own step. The glint's pointer may be stale by then, so it is only passed to Alive.
    const auto shows = [&](bool hidden, bool glinting, const char* when) {
        World.Logic_Step();
        EXPECT_TRUE(Alive(hider)) << when;
        EXPECT_EQ(hider->IsHidden, hidden) << when;
        EXPECT_EQ(Alive(glint), glinting) << when;
    };
    shows(false, true, "full");
    // OverlayData counts from 0, so a field with the value n holds n + 1 stages. Taking n leaves
    // data 0, which is still a resource; the single stage taken next empties the cell.
    field.Reduce_Xelorite(field.OverlayData);
    shows(false, true, "one stage left");
    field.Reduce_Xelorite(1);
    ASSERT_EQ(field.Get_Xelorite_Type(), -1);
    // The two types differ here: the hider stays alive and only stops showing, while the glint
    // ends for good. So after the regrowth just the hider is checked.
    shows(true, false, "harvested empty");
    ASSERT_TRUE(field.Place_Xelorite(resource, 1));
    World.Logic_Step();
    EXPECT_FALSE(hider->IsHidden) << "grown back";
}

TEST_F(Anims, LandedBouncerSeedsWithinItsRadius)
{
    // One contact with the ground, and the flight is over.
    AnimRows.Bounce_AI = [](AnimClass& anim) {
        anim.Un_Init();
        return int32_t(1);
    };
    AnimTypeClass* seeder = Type("SEEDER");
    OverlayTypeClass* const ore = seeder->XeloriteSpawnType;
    ASSERT_NE(ore, nullptr);
    XeloriteClass* const resource = Xelorites[OverlayClass::To_Xelorite_Type(ore->ArrayIndex)];
    ASSERT_NE(resource->GrowthMarks, nullptr);
    struct Case {
        int32_t Radius;
        OverlayTypeClass* Spawn;
        bool Seeds;
    };
    // A radius of 0 seeds nothing, not even the landing cell, and neither does a spawn type that
    // is no resource, however wide the radius.
    const Case cases[] = {{2, ore, true}, {1, ore, true}, {0, ore, false}, {3, OverlayTypeRegistry[0], false}};
    // Open ground east of the river, clear of the bridge.
    const Point2D landings[] = {{31, 2}, {36, 2}, {42, 2}, {31, 7}, {36, 7}, {42, 7}};
    for (const Case& c : cases) {
        seeder->XeloriteSpreadRadius = c.Radius;
        seeder->XeloriteSpawnType = c.Spawn;
        int32_t seeded = 0;
        int32_t farthest = -1;
        for (const Point2D& landing : landings) {
            const Cell at = World.At(landing.X, landing.Y);
            Make_At("SEEDER", Centre(landing.X, landing.Y));
            World.Logic_Step();
            // The search goes two cells beyond the radius, so a seed that strayed outside is found
            // and reported instead of being missed.
            const int32_t reach = c.Radius + 2;
            for (int32_t y = at.Y - reach; y <= at.Y + reach; ++y) {
                for (int32_t x = at.X - reach; x <= at.X + reach; ++x) {
                    CellClass& cell = *TheMap[Cell(x, y)];
                    if (cell.OverlayTypeIndex == -1) {
                        continue;
                    }
                    ++seeded;
                    // The larger of the two axis distances, so a radius covers a square: 2 columns
                    // and 2 rows away still counts as 2.
                    const int32_t distance = std::max(std::abs(x - at.X), std::abs(y - at.Y));
                    farthest = std::max(farthest, distance);
                    EXPECT_LE(distance, c.Radius) << x << "," << y;
                    EXPECT_EQ(cell.OverlayTypeIndex, ore->ArrayIndex);
                    EXPECT_EQ(cell.OverlayData, 0) << "a new field";
                    EXPECT_EQ(cell.Get_Xelorite_Type(), resource->HeapID);
                    EXPECT_EQ(resource->GrowthMarks[Map_Grid_Index(Cell(x, y))], 1) << "it waits to grow";
                    // Cleared for the next landing.
                    cell.OverlayTypeIndex = -1;
                    // The index alone is not enough, as the cell's attributes derive from its
                    // overlay. Without the clearing, the next case would count these fields again,
                    // since it lands on the same six cells.
                    cell.Recalc_Attributes(-1);
                }
            }
        }
        EXPECT_EQ(seeded > 0, c.Seeds) << "radius " << c.Radius;
        if (c.Seeds) {
            // Taken over the six landings together and not for each, because a single one need not
            // get as far as the radius allows.
            EXPECT_EQ(farthest, c.Radius) << "the walk reaches its radius";
        }
    }
}

TEST_F(Anims, RecolourGivesGlintsTheirResourceColour)
{
    CellClass& field = World.Cell(FIELD_COL, FIELD_ROW);
    XeloriteClass* const resource = Xelorites[field.Get_Xelorite_Type()];
    ASSERT_GT(ColorSchemes.Count(), 3);
    // If both schemes shared a converter, the second recolouring below would pass without having
    // done anything.
    ASSERT_NE(ColorSchemes[2]->Converter, ColorSchemes[3]->Converter);
    AnimClass* on_field = Make_At("GLINT", Centre(FIELD_COL, FIELD_ROW));
    // Two controls beside the glint on the field: a glint with no resource under it, and another
    // type on the very same cell. Neither may get a converter.
    AnimClass* plain_ground = Make_At("GLINT", Centre(10, 10));
    AnimClass* not_a_glint = Make_At("PLAIN", Centre(FIELD_COL, FIELD_ROW));
    resource->Color = 2;
    AnimClass::Recolour_Xelorite_Anims();
    EXPECT_EQ(on_field->Converter, ColorSchemes[2]->Converter);
    EXPECT_EQ(plain_ground->Converter, nullptr);
    EXPECT_EQ(not_a_glint->Converter, nullptr);

    // Another colour repaints it; one the table lacks leaves it.
    resource->Color = 3;
    AnimClass::Recolour_Xelorite_Anims();
    EXPECT_EQ(on_field->Converter, ColorSchemes[3]->Converter);
    // The nearest indexes outside the table on either side. The glint keeps the converter it had
    // rather than losing it or reading past the table.
    for (const int32_t missing : {-1, ColorSchemes.Count()}) {
        resource->Color = missing;
        AnimClass::Recolour_Xelorite_Anims();
        EXPECT_EQ(on_field->Converter, ColorSchemes[3]->Converter) << missing;
    }
}

TEST_F(Anims, RowsLeftForLaterWork)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Anim_Missing_Rows()) {
        // Each entry is joined into one readable line, so when the comparison with the empty list
        // fails, the output names the row and who has to fill it.
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
    // Calls into animations that wait for their caller: the scenario start
    // recolours the resource glints.
    const char* const callers_left =
        "AnimClass::Recolour_Xelorite_Anims at the scenario start: Team types, AI trigger types, the scenario "
        "file, start and clear, multiplayer set-up";
    std::cout << "Animation calls left for their owners: " << callers_left << "\n";
    RecordProperty("callers_left", callers_left);
}

// The saved record after the object part, by hand: the fields in order.
std::vector<uint8_t> Hand_Tail(int32_t type_key, int32_t converter)
{
    std::vector<uint8_t> bytes;
    // Writes the low byte first and drops what lies above the width: 0x600 in four bytes becomes
    // 00 06 00 00. Signed keys and indexes come through correctly because the cut keeps their low
    // 32 bits.
    const auto put = [&bytes](uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    };
    put(3, 4);                   // stage
    put(40, 4);                  // timer start
    put(0, 4);                   // timer word
    put(1, 4);                   // timer delay
    put(1, 4);                   // rate
    put(0xFFFFFFFF, 4);          // step -1
    // Six fields of four bytes come before this one, so the type key lies 24 bytes into the tail.
    // The test below relies on that offset to blank it.
    put(type_key, 4);            // type
    put(0, 4);                   // glued to nothing
    put(0xFFFFFFFF, 4);          // word -1
    put(converter, 4);           // converter index
    put(0, 1);                   // flag
    put(1000, 4);                // brightness
    put(7, 4);                   // z adjust
    put(0, 4);                   // y sort adjust
    put(0, 4), put(0, 4), put(0, 4);  // destination
    put(0, 4);                   // word
    put(1, 1);                   // foreign
    put(0, 1), put(0, 1), put(0, 1);  // boost, flags
    put(0, 4);                   // word
    put(0x3FE0000000000000ull, 8);  // bounce: elasticity 0.5
    put(0, 8), put(0, 8);        // gravity, reserved
    put(0x40000000, 4);          // position x 2.0
    for (int i = 0; i < 5; ++i) {
        put(0, 4);               // position y, z, velocity
    }
    for (int q = 0; q < 2; ++q) {
        // Each rotation is four floats, three zeros and then 1.0, which turns nothing. All zeros
        // would be a different record.
        put(0, 4), put(0, 4), put(0, 4), put(0x3F800000, 4);  // orientation, spin: none
    }
    put(2, 4);                   // delay
    put(0x3FF8000000000000ull, 8);  // accumulator 1.5
    put(0x600, 4);               // draw flags
    put(0, 1);                   // bouncing
    put(4, 1);                   // loops
    for (const int flag : {0, 0, 0, 0, 0, 0, 1, 0, 1}) {
        put(flag, 1);            // airborne .. paused: first pass, paused
    }
    // The fields add up to 184 bytes with no padding between them. Changing the order or width of
    // one shifts all that follow and breaks the comparison with the saved stream.
    return bytes;
}

TEST_F(Anims, SavesFieldByFieldAndLoadsTypedFixUps)
{
    ASSERT_GT(ColorSchemes.Count(), 1);
    AnimClass* anim = Make("BACKWARD");
    // These values match the ones written out in Hand_Tail; a change on one side needs the same
    // change on the other. Stage -1 steps come from the BACKWARD type itself.
    anim->Stage = 3;
    anim->StageTimer.Started = 40;
    anim->StageTimer.Duration = 1;
    anim->ZAdjust = 7;
    anim->IsForeign = true;
    anim->Delay = 2;
    anim->Accum = 1.5;
    anim->Loops = 4;
    anim->IsPaused = true;
    anim->Converter = ColorSchemes[1]->Converter;
    anim->Bounce.Elasticity = 0.5;
    anim->Bounce.Position.X = 2.0f;

    // Starts a fresh set of keys for pointers. The same object gives the same key for the rest of
    // the session, so Save_Key can be asked again below for the key already written.
    SwizzleManager.Start_Save();
    MemoryStream* out = MemoryStream::Create();
    ASSERT_EQ(OleSaveToStream(anim, out), S_OK);
    const std::vector<uint8_t> bytes = out->Bytes();
    out->Release();
    const std::vector<uint8_t> tail = Hand_Tail(SwizzleManager.Save_Key(anim->Type), 1);
    ASSERT_GT(bytes.size(), tail.size());
    // Only the end of the stream is compared. What comes before it, the class id and the part
    // written for any object, is not this record's layout.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);

    Register_Class_Factories();
    const CLSID allowed[] = {AnimClass::ClassID};
    // Loads one record and hands back the result with the object, or null in `made` when none was
    // created. Loading works by class id, so the factories registered above must be in place and
    // the id must be in the list given.
    const auto load = [&](const std::vector<uint8_t>& record, std::span<const CLSID> allow, AnimClass*& made) {
        MemoryStream* in = MemoryStream::Create(record);
        IPersistStream* object = nullptr;
        const HRESULT result = OleLoadFromStream(in, IID_IPersistStream, reinterpret_cast<void**>(&object), allow);
        in->Release();
        made = object != nullptr ? static_cast<AnimClass*>(object) : nullptr;
        return result;
    };
    AnimClass* loaded = nullptr;
    ASSERT_EQ(load(bytes, allowed, loaded), S_OK);
    // A loaded pointer is at first just a key. Here_I_Am says which object the key stands for and
    // Resolve then fills in the pointers, so the type may not be read before that. The total
    // counts faults, none expected.
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(anim->Type), anim->Type);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded->Type, anim->Type);
    EXPECT_EQ(loaded->Converter, anim->Converter) << "the converter comes back by its index";
    EXPECT_EQ(loaded->Stage, 3);
    EXPECT_EQ(loaded->StageStep, -1);
    EXPECT_EQ(loaded->Loops, 4);
    EXPECT_TRUE(loaded->IsPaused && loaded->IsForeign);
    EXPECT_EQ(loaded->Bounce.Position.X, 2.0f) << "a flight in progress is kept";

    // Another class id is refused; a record without a type fails; a type
    // key naming an object of another kind is a fault.
    const CLSID others[] = {AnimTypeClass::ClassID};
    AnimClass* refused = nullptr;
    EXPECT_EQ(load(bytes, others, refused), E_ACCESSDENIED);
    EXPECT_EQ(refused, nullptr);

    std::vector<uint8_t> untyped = bytes;
    const size_t type_at = bytes.size() - tail.size() + 24;
    for (size_t i = 0; i < 4; ++i) {
        // Key 0 stands for no object. For the type this makes the load itself fail, while the same
        // 0 is normal for the object it is glued to.
        untyped[type_at + i] = 0;
    }
    AnimClass* broken = nullptr;
    EXPECT_TRUE(FAILED(load(untyped, allowed, broken)));
    EXPECT_EQ(broken, nullptr);

    AnimClass* wrong = nullptr;
    ASSERT_EQ(load(bytes, allowed, wrong), S_OK);
    // The same good record, but the type's key now announces a warhead. The load succeeds, as keys
    // are not yet checked then; Resolve finds the wrong kind, counts it and leaves the type null
    // rather than pointing at a warhead.
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(anim->Type), Warhead);
    EXPECT_EQ(SwizzleManager.Resolve().WrongClass, 1);
    EXPECT_EQ(wrong->Type, nullptr);
    Revoke_Class_Factories();
}

}  // namespace
