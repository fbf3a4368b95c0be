// An infantry's sequences: which requests start one, the frame drawn for a
// facing, what follows a finished sequence, walking and idling.
#include "objects/units/infantry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "objects/core/techno_draw_rows.h"
#include "map/land_type.h"
#include "objects/core/game_flags.h"
#include "objects/effects/anim.h"
#include "objects/units/infantry_draw_rows.h"
#include "rules/anim_type.h"
#include "rules/infantry_type.h"
#include "rules/movement_zone_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "objects/units/infantry_ptr.h"
#include "world/test_world.h"

namespace {

// Drives a single rifle soldier on the "tiny" test map and checks how its animation sequences
// behave, then how it is drawn and lit. The fixture rewrites the shared type's sequence records
// with a regular layout, so expected frames can be worked out by arithmetic. Tests set state such
// as Stage, Fear, Coord or a countdown directly instead of running the game for many frames, then
// call one method and look at the outcome. Because the rifle type is shared, a change a test makes
// to it also affects soldiers it has already made. Where chance is involved, a copy of the
// scenario generator predicts the draws.
class InfantrySeqTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Rifle && Azure);
        World.Clear_Vehicles();
        Register_Class_Factories();
        // Eight frames a facing, the facings 8 frames apart, for every
        // sequence from frame 100 on.
        for (int32_t i = 0; i < InfantryTypeClass::SEQUENCE_COUNT; ++i) {
            // The values are start frame, frame count, frames between facing groups and fixed
            // facing, with -1 for none. Eight facings of 8 frames fill 64, so no two sequences
            // share a frame: index 2 owns 228 to 291.
            Rifle->Sequence[size_t(i)] = {100 + 64 * i, 8, 8, -1};
        }
    }
    void TearDown() override
    {
        // The soldier goes while the class factories are still registered, the reverse of the
        // order in which they were set up.
        Soldier.reset();
        Revoke_Class_Factories();
    }
    // Holds one soldier at a time: a second call replaces the first, so references from earlier
    // calls must not be used again. The placement is checked with EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value.
    InfantryClass& Make(int32_t col = 4, int32_t row = 6)
    {
        Soldier.reset(new InfantryClass(Rifle, Azure));
        EXPECT_TRUE(World.Place(*Soldier, col, row));
        return *Soldier;
    }

    // World has to stay the first member: members are initialised in declaration order, and Rifle
    // and Azure are looked up in it. Soldier comes last, so it is also destroyed before the world.
    TestWorld World{"tiny"};
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    HouseClass* Azure = World.House("Azure");
    InfantryPtr Soldier;
};

// One request on a soldier in a given state: what it starts, if anything.
TEST_F(InfantrySeqTest, WhichRequestsStartASequence)
{
    const struct Case {
        const char* What;
        int32_t Playing;
        int32_t Fear;
        int32_t Asked;
        bool Forced;
        bool Started;
        int32_t Then;
    } cases[] = {
        {"a sequence without frames", SEQUENCE_READY, 0, SEQUENCE_TUMBLE, true, false, SEQUENCE_READY},
        {"no sequence", SEQUENCE_READY, 0, SEQUENCE_NONE, true, false, SEQUENCE_READY},
        {"the one playing", SEQUENCE_GUARD, 0, SEQUENCE_GUARD, true, false, SEQUENCE_GUARD},
        {"unforced over Down", SEQUENCE_DOWN, 0, SEQUENCE_READY, false, false, SEQUENCE_DOWN},
        {"forced over Down", SEQUENCE_DOWN, 0, SEQUENCE_READY, true, true, SEQUENCE_READY},
        {"unforced over Guard", SEQUENCE_GUARD, 0, SEQUENCE_IDLE1, false, true, SEQUENCE_IDLE1},
        {"walking calm", SEQUENCE_READY, 199, SEQUENCE_WALK, false, true, SEQUENCE_WALK},
        {"walking in terror", SEQUENCE_READY, 200, SEQUENCE_WALK, false, true, SEQUENCE_PANIC},
    };
    // Tumble loses its frames for the first row. The other rows keep the 8 frames from SetUp, so
    // they are decided by the playing sequence, the force flag or fear.
    Rifle->Sequence[SEQUENCE_TUMBLE].FrameCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        InfantryClass& soldier = Make();
        // Asking for the sequence already playing returns false even when forced, so this holds
        // only because a new soldier is not yet playing Ready, Guard or Down. Fear is set
        // afterwards so that it can affect only the request under test.
        ASSERT_TRUE(soldier.Do_Action(c.Playing, true));
        soldier.Fear = c.Fear;
        EXPECT_EQ(soldier.Do_Action(c.Asked, c.Forced), c.Started);
        EXPECT_EQ(soldier.Sequence, c.Then);
    }
}

TEST_F(InfantrySeqTest, AStartedSequenceSetsItsRateStageAndProneState)
{
    InfantryClass& soldier = Make();
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_DOWN));
    EXPECT_TRUE(soldier.IsProne);
    EXPECT_EQ(soldier.StageRate, InfantryClass::Sequence_Rate(SEQUENCE_DOWN));
    EXPECT_EQ(soldier.Stage, 0);
    // Force is needed here because Down refuses unforced requests. Crawl keeps the prone flag that
    // Down set, and Up clears it as soon as it starts, not when it finishes.
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_CRAWL, true));
    EXPECT_TRUE(soldier.IsProne);
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_UP, true));
    EXPECT_FALSE(soldier.IsProne);
    EXPECT_EQ(soldier.StageTimer.Remaining(), 1);

    // A random start is the scenario generator's next draw below the count.
    R250RandomClass copy = Scen->RandomNumber;
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_WALK, true, true));
    EXPECT_EQ(soldier.Stage, copy(0, 7));
    EXPECT_EQ(soldier.StageRate, 3);
}

TEST_F(InfantrySeqTest, ReadyInTheAirHovers)
{
    InfantryClass& soldier = Make();
    soldier.Coord.Z += 2000;
    ASSERT_TRUE(soldier.In_Air());
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_READY));
    EXPECT_EQ(soldier.Sequence, SEQUENCE_HOVER);
    // Without hover frames past frame 0 it stands.
    Rifle->Sequence[SEQUENCE_HOVER].StartFrame = 0;
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_READY, true));
    EXPECT_EQ(soldier.Sequence, SEQUENCE_READY);
}

// An amphibious soldier swims in water; the water state it keeps decides
// the enter and leave sounds, which the first look never plays.
TEST_F(InfantrySeqTest, AnAmphibiousSoldierSwimsInWater)
{
    InfantryClass& soldier = Make();
    Rifle->MovementZone = MZONE_AMPHIBIOUS_DESTROYER;
    const Cell water = World.At(20, 6);
    ASSERT_EQ(World.Cell(20, 6).LandType, LAND_WATER);
    EXPECT_EQ(soldier.WaterState, InfantryClass::WATER_UNKNOWN);
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_READY, true));
    EXPECT_EQ(soldier.WaterState, InfantryClass::ON_LAND);
    // A cell is 256 units wide and 128 is its middle. Only the coordinate is written, so the water
    // state is still ON_LAND until the next Do_Action looks at the ground.
    soldier.Coord = Coordinate(water.X * 256 + 128, water.Y * 256 + 128, soldier.Coord.Z);
    const struct {
        int32_t Asked;
        int32_t Played;
    } remap[] = {{SEQUENCE_WALK, SEQUENCE_SWIM},         {SEQUENCE_PRONE, SEQUENCE_TREAD},
                 {SEQUENCE_IDLE1, SEQUENCE_WET_IDLE1},   {SEQUENCE_IDLE2, SEQUENCE_WET_IDLE2},
                 {SEQUENCE_FIRE_UP, SEQUENCE_WET_ATTACK}, {SEQUENCE_DIE2, SEQUENCE_WET_DIE2}};
    for (const auto& r : remap) {
        SCOPED_TRACE(r.Asked);
        ASSERT_TRUE(soldier.Do_Action(r.Asked, true));
        EXPECT_EQ(soldier.Sequence, r.Played);
        EXPECT_EQ(soldier.WaterState, InfantryClass::IN_WATER);
    }
    // A soldier of another zone keeps its state and its sequences.
    Rifle->MovementZone = MZONE_NORMAL;
    // The soldier is still over water. Clearing the state to unknown shows that Do_Action leaves
    // it alone for this movement zone, since an update would have changed it.
    soldier.WaterState = InfantryClass::WATER_UNKNOWN;
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_WALK, true));
    EXPECT_EQ(soldier.Sequence, SEQUENCE_WALK);
    EXPECT_EQ(soldier.WaterState, InfantryClass::WATER_UNKNOWN);
}

// The frame is the record's first, plus the stage within the count, plus
// the facing group's frames.
TEST_F(InfantrySeqTest, TheFrameFollowsStageAndFacingGroup)
{
    InfantryClass& soldier = Make();
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_WALK));
    const int32_t first = Rifle->Sequence[SEQUENCE_WALK].StartFrame;
    const struct {
        int32_t Facing;  // 0..7, north clockwise
        int32_t Stage;
        int32_t Frame;
    } cases[] = {{0, 0, first + 8 * 7}, {1, 0, first + 8 * 6}, {2, 0, first + 8 * 5}, {4, 3, first + 3 + 8 * 3},
                 {6, 9, first + 1 + 8 * 1}, {7, 0, first}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Facing);
        // A full turn is 65536 raw units, so one of the eight facings is 8192; facing 2 is 16384.
        soldier.BodyFacing.Set_Immediate(DirStruct(c.Facing * 8192));
        soldier.Stage = c.Stage;
        EXPECT_EQ(soldier.Shape_Number(), c.Frame);
    }
    // A sequence without facings counts the stage alone; a count of 1 or
    // less shows the first frame.
    Rifle->Sequence[SEQUENCE_WALK].FacingStep = 0;
    soldier.Stage = 5;
    EXPECT_EQ(soldier.Shape_Number(), first + 5);
    // The stage is still 5, but a single-frame record ignores it.
    Rifle->Sequence[SEQUENCE_WALK].FrameCount = 1;
    EXPECT_EQ(soldier.Shape_Number(), first);
    // No sequence draws Ready.
    soldier.Sequence = SEQUENCE_NONE;
    soldier.Stage = 0;
    soldier.BodyFacing.Set_Immediate(DirStruct(7 * 8192));
    EXPECT_EQ(soldier.Shape_Number(), Rifle->Sequence[SEQUENCE_READY].StartFrame);
}

TEST_F(InfantrySeqTest, FinishedSequencesGoOn)
{
    const struct {
        int32_t Finished;
        int32_t Then;
    } cases[] = {{SEQUENCE_DEPLOY, SEQUENCE_DEPLOYED},
                 {SEQUENCE_UNDEPLOY, SEQUENCE_READY},
                 {SEQUENCE_AIR_DEATH_START, SEQUENCE_AIR_DEATH_FALLING},
                 {SEQUENCE_FIRE_UP, SEQUENCE_READY},
                 {SEQUENCE_DOWN, SEQUENCE_PRONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Finished);
        InfantryClass& soldier = Make();
        ASSERT_TRUE(soldier.Do_Action(c.Finished, true));
        // Stages count from 0, so 7 is the last of the 8 frames and must still be shown. Only a
        // stage equal to the count, 8, ends the sequence and lets Doing_AI pick the next.
        soldier.Stage = 7;
        soldier.Doing_AI();
        EXPECT_EQ(soldier.Sequence, c.Finished) << "still playing";
        soldier.Stage = 8;
        soldier.Doing_AI();
        EXPECT_EQ(soldier.Sequence, c.Then);
    }
    // A finished sequence with a fixed facing turns the body to it.
    InfantryClass& soldier = Make();
    // The fixed facing counts in eighths of a turn, so 3 becomes 3 * 8192 = 24576. It is applied
    // when the sequence finishes, along with the change to Ready.
    Rifle->Sequence[SEQUENCE_CHEER].Facing = 3;
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_CHEER, true));
    soldier.Stage = 8;
    soldier.Doing_AI();
    EXPECT_EQ(soldier.BodyFacing.Current().Get_Raw(), 3 * 8192);
    EXPECT_EQ(soldier.Sequence, SEQUENCE_READY);
}

// A finished death leaves one of the type's bodies and ends the soldier.
TEST_F(InfantrySeqTest, AFinishedDeathLeavesABody)
{
    AnimTypeClass* const body = World.Type<AnimTypeClass>("SMOKE");
    ASSERT_NE(body, nullptr);
    Rifle->DeadBodies.Add(body);
    InfantryClass& soldier = Make();
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_DIE1, true));
    soldier.Stage = 8;
    // The count and the centre are taken before Doing_AI ends the soldier. The old count is then
    // the index of the newly appended animation.
    const int32_t anims = AnimList.Count();
    const Coordinate centre = soldier.Center_Coord();
    soldier.Doing_AI();
    ASSERT_EQ(AnimList.Count(), anims + 1);
    EXPECT_EQ(AnimList[anims]->Type, body);
    EXPECT_EQ(AnimList[anims]->Coord.X, centre.X);
    EXPECT_FALSE(soldier.IsActive);
    // The fixture gives up its pointer because the ended soldier is left to Delete_Dead_Objects.
    // TearDown's reset then has nothing to delete, which avoids destroying the soldier twice.
    Soldier.release();
    Delete_Dead_Objects();
}

TEST_F(InfantrySeqTest, CheeringAndTheResetHooks)
{
    InfantryClass& soldier = Make();
    soldier.Mission = MISSION_GUARD;
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_IDLE2));
    EXPECT_TRUE(soldier.Infantry_Query_A());
    soldier.Infantry_Hook_A();
    EXPECT_EQ(soldier.Sequence, SEQUENCE_CHEER);
    soldier.Mission = MISSION_HUNT;
    EXPECT_FALSE(soldier.Infantry_Query_A());

    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_SWIM, true));
    // Stopping the step animation leaves no sequence at all, not Ready or Tread. The pending
    // deploy below therefore starts from an empty state, and Movement_Stopped uses up the flag as
    // it starts Deploy.
    soldier.Stop_Step_Animation();
    EXPECT_EQ(soldier.Sequence, SEQUENCE_NONE);
    soldier.IsDeployPending = true;
    soldier.Movement_Stopped();
    EXPECT_FALSE(soldier.IsDeployPending);
    EXPECT_EQ(soldier.Sequence, SEQUENCE_DEPLOY);
}

TEST_F(InfantrySeqTest, StandingStillEndsTheWalk)
{
    const struct {
        int32_t Playing;
        // Each moving sequence falls back to the resting one of the same posture: a crawler stays
        // down and a swimmer treads water. Idle1 is not a moving sequence, so Movement_Animation
        // leaves it playing.
        int32_t Then;
    } cases[] = {{SEQUENCE_WALK, SEQUENCE_READY},
                 {SEQUENCE_FLY, SEQUENCE_READY},
                 {SEQUENCE_HOVER, SEQUENCE_READY},
                 {SEQUENCE_CRAWL, SEQUENCE_PRONE},
                 {SEQUENCE_SWIM, SEQUENCE_TREAD},
                 {SEQUENCE_IDLE1, SEQUENCE_IDLE1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Playing);
        InfantryClass& soldier = Make();
        ASSERT_TRUE(soldier.Do_Action(c.Playing, true));
        soldier.Movement_Animation();
        EXPECT_EQ(soldier.Sequence, c.Then);
    }
}

// An idle soldier plays the idle the scenario generator picks and waits
// 1/2 to 2 minutes of IdleActionFrequency for the next.
TEST_F(InfantrySeqTest, AnIdleSoldierPicksItsIdleFromTheGenerator)
{
    Rules->IdleActionFrequency = 1.0;
    InfantryClass& soldier = Make();
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_GUARD, true));
    // Two conditions are tried separately: first a running countdown, then an expired one with the
    // soldier prone. Either is enough to refuse an idle.
    soldier.CountdownB.Start(10);
    EXPECT_FALSE(soldier.Is_Countdown_B_Expired());
    EXPECT_FALSE(soldier.Check_Idle_Animation());
    soldier.IsProne = true;
    soldier.CountdownB.Start(0);
    EXPECT_FALSE(soldier.Check_Idle_Animation()) << "prone";
    soldier.IsProne = false;
    for (int32_t round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // The result is not checked, because it is false when Guard is still playing from the
        // previous round. The assert on the sequence covers both cases.
        soldier.Do_Action(SEQUENCE_GUARD, true);
        ASSERT_EQ(soldier.Sequence, SEQUENCE_GUARD);
        soldier.CountdownB.Start(0);
        const DirStruct facing = soldier.BodyFacing.Current();
        // The copy must draw in the same order as the soldier: the wait, then the roll, and a
        // facing only for some rolls. At 900 frames a minute and a frequency of 1.0, 1/2 to 2
        // minutes is 450 to 1800 frames.
        R250RandomClass copy = Scen->RandomNumber;
        const int32_t wait = copy(450, 1800);
        const int32_t r = copy(0, 10);
        ASSERT_TRUE(soldier.Check_Idle_Animation());
        EXPECT_EQ(soldier.CountdownB.Remaining(), wait);
        // Of the eleven rolls, 1, 2 and 7 play Idle2 and 3 to 5 play Idle1. Rolls 6, 8, 9 and 10
        // turn the body to a third drawn facing, so a draw of 5 gives 40960. Roll 0 leaves both
        // sequence and facing alone.
        if (r == 1 || r == 2 || r == 7) {
            EXPECT_EQ(soldier.Sequence, SEQUENCE_IDLE2);
        } else if (r >= 3 && r <= 5) {
            EXPECT_EQ(soldier.Sequence, SEQUENCE_IDLE1);
        } else {
            EXPECT_EQ(soldier.Sequence, SEQUENCE_GUARD);
            if (r != 0) {
                EXPECT_EQ(soldier.BodyFacing.Current().Get_Raw(), copy(0, 7) * 8192);
            } else {
                EXPECT_EQ(soldier.BodyFacing.Current(), facing);
            }
        }
    }
}

std::vector<int32_t> Frames;
// Replaces the shape drawing call and keeps only the frame number. The list lives outside the
// fixture because a free function has no access to its members; the test clears it before each
// draw.
void Record_Frame(Surface*, ConvertClass*, const ShapeFile*, int32_t frame, const Point2D*, const TRect<int>*,
                  ShapeFlags, const uint8_t*, int32_t, int32_t, int32_t, const ShapeFile*, int32_t, int32_t, int32_t)
{
    Frames.push_back(frame);
}

// Art data can name frames the shape lacks: such a frame draws nothing.
TEST_F(InfantrySeqTest, AFrameTheShapeLacksDrawsNothing)
{
    InfantryClass& soldier = Make();
    const ShapeFile* const image = soldier.Get_Image();
    ASSERT_NE(image, nullptr);
    TechnoDraws.Shape = Record_Frame;
    const int32_t count = image->Get_Frame_Count();
    // With one frame and no facing step, neither stage nor facing adds anything, so the frame
    // drawn is the start frame itself. The loop can then change it under a playing sequence, as
    // the record is read at each draw.
    Rifle->Sequence[SEQUENCE_READY] = {0, 1, 0, -1};
    ASSERT_TRUE(soldier.Do_Action(SEQUENCE_READY, true));
    for (const int32_t start : {0, count - 1, count, count + 5}) {
        SCOPED_TRACE(start);
        Frames.clear();
        Rifle->Sequence[SEQUENCE_READY].StartFrame = start;
        soldier.Draw_It(Point2D(80, 60), TRect<int32_t>(0, 0, 160, 120));
        // Valid frames run from 0 to count - 1, so count is the first one refused. Only the first
        // recorded draw is compared; further draws for the same soldier do not matter.
        if (start < count) {
            ASSERT_FALSE(Frames.empty());
            EXPECT_EQ(Frames.front(), start);
        } else {
            EXPECT_TRUE(Frames.empty());
        }
    }
    TechnoDraws = TechnoDrawCalls();
}

TEST_F(InfantrySeqTest, LightFollowsTheCellTheDeckAndTheHeight)
{
    InfantryClass& soldier = Make();
    CellClass& cell = World.Cell(4, 6);
    cell.Intensity = 800;
    Rules->ExtraInfantryLight = 20;
    Scen->AmbientCurrent = 300;
    const int32_t ground = soldier.Coord.Z;
    // The cell's 800 plus the infantry extra of 20.
    EXPECT_EQ(soldier.Light_Level(), 820);
    // Off bridges its height changes nothing.
    soldier.Coord.Z = ground + 2 * LevelHeight;
    EXPECT_EQ(soldier.Light_Level(), 820);
    // Below a bridge deck it is in the shade; above half the deck's height,
    // and on the deck, the ambient light falls on it as it rises.
    cell.Flags2 |= CELL2_BRIDGE_DECK;
    soldier.Coord.Z = ground;
    EXPECT_EQ(soldier.Light_Level(), 320);
    soldier.Coord.Z = ground + ObjectClass::BRIDGE_HEIGHT / 2 + 2 * LevelHeight;
    // Each two levels of height add the full ambient 300, so a rise of 2 * LevelHeight alone would
    // give 820 + 300 = 1120. Height is counted from the ground, not from the deck.
    EXPECT_EQ(soldier.Light_Level(), 820 + 300 * (ObjectClass::BRIDGE_HEIGHT / 2 + 2 * LevelHeight) / (2 * LevelHeight));
    soldier.OnBridge = true;
    soldier.Coord.Z = ground + ObjectClass::BRIDGE_HEIGHT;
    EXPECT_EQ(soldier.Light_Level(), 820 + 300 * ObjectClass::BRIDGE_HEIGHT / (2 * LevelHeight));
}

TEST(InfantryDrawRows, StillMissing)
{
    std::vector<std::string> rows;
    for (const RowOwner& row : Infantry_Draw_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // The comparison covers text, number and order of the rows. Once Draw_Drop_Pod is supplied and
    // leaves the missing list, its line here has to go too.
    const std::vector<std::string> expected = {
        "Draw_Drop_Pod: Tunnel, drop-pod and teleport locomotors",
    };
    EXPECT_EQ(rows, expected);
}

}  // namespace
