// Cloaking: how faded a techno looks to whom, the transitions, the machine
// that runs them once a frame, and what a cloaked techno means to the map,
// to damage and to the fire check.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/random.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/techno.h"
#include "objects/core/techno_order_rows.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "techno_orders_fixture.h"
#include "world/test_world.h"

namespace {

class TechnoCloak : public TechnoDuel {
protected:
    void SetUp() override
    {
        TechnoDuel::SetUp();
        Rules->CloakingStages = 9;
        Rules->CloakDelay = 0.0;
        Rules->ConditionRed = 0.25;
        Tank->CloakingSpeed = 2;
        Scen->RandomNumber = R250RandomClass(53);
    }
    void TearDown() override
    {
        Session.Type = GAME_NORMAL;
        TechnoDuel::TearDown();
    }

    // One frame of the machine.
    static void Frame(TechnoClass& techno)
    {
        techno.Update_Cloak(false);
        ++GameFrame;
    }
    // Frames until the techno reaches the state; -1 when it does not
    // within `limit`.
    static int32_t Frames_To(TechnoClass& techno, int32_t state, int32_t limit)
    {
        for (int32_t n = 0; n < limit; ++n) {
            if (techno.CloakState == state) {
                return n;
            }
            Frame(techno);
        }
        return techno.CloakState == state ? limit : -1;
    }

};

// Nine stages fade a techno in four steps, as others see it; the player's
// own stays at 3. Once cloaked, only sensors and allies see it.
TEST_F(TechnoCloak, VisibilityByStageAndWatcher)
{
    const int32_t levels[9] = {0, 1, 1, 2, 2, 3, 3, 4, 4};
    for (TechnoClass* techno : {Ours, Theirs}) {
        techno->CloakState = 1;
        for (int32_t stage = 0; stage < 9; ++stage) {
            techno->CloakStage = stage;
            EXPECT_EQ(techno->Cloak_Visibility(true, Azure), levels[stage]) << stage;
            const int32_t seen = techno == Ours && levels[stage] == 4 ? 3 : levels[stage];
            EXPECT_EQ(techno->Cloak_Visibility(false, nullptr), seen) << stage;
        }
    }

    Theirs->CloakState = 2;
    EXPECT_EQ(Theirs->Cloak_Visibility(true, Azure), 5);
    EXPECT_EQ(Theirs->Cloak_Visibility(true, nullptr), 5);
    EXPECT_EQ(Theirs->Cloak_Visibility(false, nullptr), 5);
    Theirs->Get_Cell_Ptr()->Sensor_Add(Azure->ID);
    EXPECT_EQ(Theirs->Cloak_Visibility(true, Azure), 3);
    EXPECT_EQ(Theirs->Cloak_Visibility(false, nullptr), 3);
    Theirs->Get_Cell_Ptr()->Sensor_Remove(Azure->ID);
    // Allies both ways see each other's cloaked units, in games with others.
    Session.Type = GAME_SKIRMISH;
    {
        // Two houses alone may ally only while the scenario sets up.
        ScenarioInitScope setup;
        Azure->Make_Ally(Crimson, false);
        Crimson->Make_Ally(Azure, false);
    }
    ASSERT_TRUE(Azure->Is_Ally(Crimson) && Crimson->Is_Ally(Azure));
    EXPECT_EQ(Theirs->Cloak_Visibility(false, nullptr), 3);
    Session.Type = GAME_NORMAL;
    EXPECT_EQ(Theirs->Cloak_Visibility(false, nullptr), 5);
    Session.Type = GAME_SKIRMISH;
    Crimson->Make_Enemy(Azure, false);
    EXPECT_EQ(Theirs->Cloak_Visibility(false, nullptr), 5);
    Ours->CloakState = 2;
    EXPECT_EQ(Ours->Cloak_Visibility(false, nullptr), 3);

    // An invisible type shows only to its owner, unless objects are being
    // placed.
    Tank->Invisible = true;
    Theirs->CloakState = 0;
    EXPECT_EQ(Theirs->Cloak_Visibility(false, nullptr), 5);
    EXPECT_EQ(Ours->Cloak_Visibility(false, nullptr), 0);
    ObjectPlacementActive = true;
    EXPECT_EQ(Theirs->Cloak_Visibility(false, nullptr), 0);
    ObjectPlacementActive = false;
    Tank->Invisible = false;
}

// Cloaking and uncloaking start only from the states they leave;
// uncloaking starts at the last stage wherever cloaking had got to.
TEST_F(TechnoCloak, TransitionsStartFromTheirStates)
{
    Ours->Do_Uncloak(true);
    EXPECT_EQ(Ours->CloakState, 0);
    Ours->Do_Cloak(true);
    EXPECT_EQ(Ours->CloakState, 1);
    EXPECT_EQ(Ours->CloakStage, 0);
    EXPECT_EQ(Ours->CloakStep, 1);
    EXPECT_EQ(Ours->CloakRate, 2);
    Ours->CloakStage = 4;
    Ours->Do_Cloak(true);
    EXPECT_EQ(Ours->CloakStage, 4);
    Ours->Do_Uncloak(true);
    EXPECT_EQ(Ours->CloakState, 3);
    EXPECT_EQ(Ours->CloakStage, 8);
    EXPECT_EQ(Ours->CloakStep, -1);
    Ours->Do_Uncloak(true);
    EXPECT_EQ(Ours->CloakStage, 8);

    // Fewer than one stage counts as one: no stage -1, no division by 0.
    for (int32_t stages : {0, -3}) {
        Rules->CloakingStages = stages;
        Theirs->CloakState = 2;
        Theirs->Do_Uncloak(true);
        EXPECT_EQ(Theirs->CloakStage, 0) << stages;
        Theirs->CloakState = 1;
        Theirs->CloakStage = 1;
        EXPECT_EQ(Theirs->Cloak_Visibility(true, Azure), 5) << stages;
    }
}

// A cloakable tank cloaks at once, fades stage by stage, is cloaked at
// the middle stage, and once it may no longer cloak fades back in; then it
// waits CloakDelay minutes before it cloaks again.
TEST_F(TechnoCloak, TheMachineRunsACloakThereAndBack)
{
    Ours->CanCloak = true;
    Frame(*Ours);
    ASSERT_EQ(Ours->CloakState, 1);
    // Stage 5 of 9 is the first at level 3: five stages of two frames.
    EXPECT_EQ(Frames_To(*Ours, 2, 40), 10);
    EXPECT_EQ(Ours->CloakStage, 0);

    Ours->CanCloak = false;
    Frame(*Ours);
    ASSERT_EQ(Ours->CloakState, 3);
    EXPECT_EQ(Frames_To(*Ours, 0, 40), 16);

    struct Case {
        double Minutes;
        int32_t Frames;
    };
    for (const Case& c : {Case{0.0, 1}, Case{0.5, 450}}) {
        Rules->CloakDelay = c.Minutes;
        Ours->CanCloak = true;
        Ours->CloakState = 3;
        Ours->CloakStage = 0;
        Frame(*Ours);
        ASSERT_EQ(Ours->CloakState, 0);
        EXPECT_EQ(Frames_To(*Ours, 1, 1000), c.Frames) << c.Minutes;
        Ours->CloakState = 0;
    }
}

// A target in range keeps a cloakable tank in sight; one out of range
// does not.
TEST_F(TechnoCloak, ATargetInRangeHoldsTheCloakBack)
{
    Ours->CanCloak = true;
    Ours->Assign_Target(Theirs);
    ASSERT_TRUE(Ours->In_Range_Of_Target(Theirs));
    EXPECT_EQ(Frames_To(*Ours, 1, 200), -1);
    TechnoClass* const far = Make(Crimson, 40, 24);
    Ours->Assign_Target(far);
    EXPECT_EQ(Frames_To(*Ours, 1, 2), 1);
}

// Badly hurt, a tank starts to cloak on a draw of 0..3 in 100, and half-way
// gives up on a draw of 0..9; the draws are the scenario's.
TEST_F(TechnoCloak, HurtTanksCloakByChance)
{
    Ours->CanCloak = true;
    Ours->Strength = Tank->Strength / 5;
    R250RandomClass draws = Scen->RandomNumber;
    int32_t expected = 1;
    while (draws(0, 99) >= 4) {
        ++expected;
    }
    ASSERT_GT(expected, 1);
    EXPECT_EQ(Frames_To(*Ours, 1, 10000), expected);
    EXPECT_EQ(Scen->RandomNumber.Index, draws.Index);

    // At level 2 (stages 3 and 4) each frame draws against 10.
    Ours->CloakStage = 3;
    Ours->CloakTimer.Start(100);
    draws = Scen->RandomNumber;
    int32_t gives_up = 1;
    while (draws(0, 99) >= 10) {
        ++gives_up;
    }
    ASSERT_LT(gives_up, 100);
    EXPECT_EQ(Frames_To(*Ours, 3, 100), gives_up);
}

// Cloaking in the field makes every watcher lose the techno, except those
// whose house senses its cell and those of its own house.
TEST_F(TechnoCloak, SensorsKeepTheirAimWhenTheFieldCloaks)
{
    TechnoClass* const mate = Make(Azure, 10, 26);
    CellClass* const cell = Ours->Get_Cell_Ptr();
    cell->Set_Cloaked_By(Azure->ID);
    for (const bool sensed : {true, false}) {
        Ours->CloakState = 0;
        Theirs->Assign_Target(Ours);
        mate->Assign_Target(Ours);
        if (sensed) {
            cell->Sensor_Add(Crimson->ID);
        }
        Ours->Enter_Cloak_Field();
        EXPECT_EQ(Ours->CloakState, 1);
        EXPECT_EQ(Theirs->Target, sensed ? Ours : nullptr) << sensed;
        EXPECT_EQ(mate->Target, Ours) << sensed;
        if (sensed) {
            cell->Sensor_Remove(Crimson->ID);
        }
    }

    // Outside the field nothing happens.
    cell->Clear_Cloaked_By(Azure->ID);
    Ours->CloakState = 0;
    Theirs->Assign_Target(Ours);
    Ours->Enter_Cloak_Field();
    EXPECT_EQ(Ours->CloakState, 0);
    EXPECT_EQ(Theirs->Target, Ours);
}

// The rows the cloak fills elsewhere: a cell uncloaks its technos, the
// pick passes over a stranger's cloaked techno, a hit uncloaks, and the
// fire check will not aim at what it cannot see.
TEST_F(TechnoCloak, CloakedTechnosOnTheMapInFightsAndPicks)
{
    CellClass* const cell = Theirs->Get_Cell_Ptr();
    TechnoClass* const second = Make(Crimson, 14, 24);
    cell->Add_Object(Theirs, false);
    cell->Add_Object(second, false);
    Theirs->CloakState = 2;
    second->CloakState = 2;
    EXPECT_EQ(TheMap.Nearest_Object(Theirs->Center_Coord()), nullptr);
    Ours->Assign_Target(nullptr);
    EXPECT_EQ(Ours->Can_Fire(Theirs, 0, true), FIRE_CANT);
    cell->Uncloak_Objects();
    EXPECT_EQ(Theirs->CloakState, 3);
    EXPECT_EQ(second->CloakState, 3);
    EXPECT_NE(TheMap.Nearest_Object(Theirs->Center_Coord()), nullptr);
    cell->Remove_Object(Theirs, false);
    cell->Remove_Object(second, false);

    second->CloakState = 2;
    int32_t damage = 10;
    second->Take_Damage(damage, 0, World.Type<WeaponTypeClass>("Cannon")->Warhead, nullptr, false, false);
    EXPECT_EQ(second->CloakState, 3);
}

}  // namespace
