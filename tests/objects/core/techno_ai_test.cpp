// The per-frame update of a techno: one frame at a time through AI, on the
// tiny world's tanks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "map/cell.h"
#include "objects/core/techno.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/effects/anim.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "techno_weapon_fixture.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// The lambda that SetUp installs captures nothing, so the names it collects live at namespace
// scope. SetUp empties the list, or one test's announcements would count in the next.
std::vector<std::string> Spoken;

// Runs technos through AI with global rows, rules and the frame counter set to known values.
// Whatever a test changes in HouseRows, TechnoAIRows or the tank type's charge turret fields is
// undone in TearDown, since these outlast the fixture object or are shared by the technos in it.
class TechnoAITest : public TechnoWeaponTest {
public:
    void SetUp() override
    {
        TechnoWeaponTest::SetUp();
        Spoken.clear();
        HouseRows.Speak_Name = [](const char* name, int32_t, int32_t) { Spoken.push_back(name); };
        SavedFlashTimer = Rules->EliteFlashTimer;
        // With 6, the promotion frame sets the count and uses one flash at once, which leaves 5,
        // and five more frames bring it to 0.
        Rules->EliteFlashTimer = 6;
        // Frame 1 has bit 2 clear and is no multiple of 16, so a test that runs a frame or two
        // sees neither the strength catch-up nor the fire check unless it moves the counter
        // itself.
        GameFrame = 1;
    }
    void TearDown() override
    {
        HouseRows = SavedHouseRows;
        TechnoAIRows = SavedAIRows;
        Rules->EliteFlashTimer = SavedFlashTimer;
        Tank->IsChargeTurret = false;
        Tank->TurretCount = 0;
        GameFrame = 0;
        // Comes last because the lines above still write through Tank and Rules.
        TechnoWeaponTest::TearDown();
    }

    // `frames` updates, the frame counter moving on after each.
    static void Run(TechnoClass& techno, int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i) {
            // AI sees the frame number the test has set, and the counter moves only afterwards.
            // From 17, fifteen updates cover frames 17 to 31 and leave the counter at 32.
            techno.AI();
            ++GameFrame;
        }
    }

    // This copy and the next are taken when the fixture is built, before SetUp or a test replaces
    // a row, so they hold the real rows.
    HouseRowTable SavedHouseRows = HouseRows;
    TechnoAIStepRows SavedAIRows = TechnoAIRows;
    int32_t SavedFlashTimer = 0;
};

TEST_F(TechnoAITest, PromotionAnnouncedToThePlayerOnly)
{
    // Made elite: the first frame only learns the rank.
    auto made_elite = Make_Tank(Azure, 4, 4);
    made_elite->Veterancy.Value = 2.0;
    Run(*made_elite);
    EXPECT_TRUE(Spoken.empty());
    EXPECT_EQ(made_elite->FlashCount, 0);
    // A Veterancy.Value of 2.0 is remembered as rank 0, so 0 here is a learned rank and not an
    // empty field.
    EXPECT_EQ(made_elite->LastVeterancyRank, 0);

    auto player = Make_Tank(Azure, 4, 6);
    // This first frame records the starting rank. Without it the change below would be learned
    // silently, as for the tank above.
    Run(*player);
    player->Veterancy.Value = 1.0;
    Run(*player);
    EXPECT_EQ(Spoken, std::vector<std::string>{"EVA_UnitPromoted"});
    EXPECT_EQ(player->FlashCount, 0);  // veterans do not flash
    player->Veterancy.Value = 2.0;
    Run(*player);
    // The list was not cleared, so the second promotion brings it from one entry to two.
    EXPECT_EQ(Spoken.size(), 2u);
    EXPECT_EQ(player->FlashCount, 5);  // the promotion frame flashed once

    // A computer elite flashes EliteFlashTimer frames, ending unlit.
    Spoken.clear();
    auto computer = Make_Tank(Crimson, 8, 8);
    Run(*computer);
    computer->Veterancy.Value = 2.0;
    Run(*computer);
    EXPECT_TRUE(Spoken.empty());
    EXPECT_EQ(computer->FlashCount, 5);
    Run(*computer, 5);
    EXPECT_EQ(computer->FlashCount, 0);
    EXPECT_FALSE(computer->FlashPhase);
}

TEST_F(TechnoAITest, PredictedStrengthCatchesUpOnEveryOtherFourFrames)
{
    auto tank = Make_Tank(Azure, 4, 4);
    tank->Strength = 100;
    // The estimate starts far below the real strength, so both the jump to the floor and the slow
    // climb of one a frame can be told apart.
    tank->EstimatedStrength = -100;
    GameFrame = 3;  // bit 2 clear
    Run(*tank);
    EXPECT_EQ(tank->EstimatedStrength, -100);
    Run(*tank);  // frame 4: raised to -30, then one more
    EXPECT_EQ(tank->EstimatedStrength, -29);
    // Bit 2 is set in 5, 6 and 7, so each frame adds one: -29 becomes -26. It is clear again in 8,
    // and the value rests.
    Run(*tank, 3);  // frames 5 to 7
    EXPECT_EQ(tank->EstimatedStrength, -26);
    Run(*tank);  // frame 8
    EXPECT_EQ(tank->EstimatedStrength, -26);

    // This update runs on frame 9, where bit 2 is clear, so an estimate above the real strength is
    // cut down even in the frames that do not raise it.
    tank->EstimatedStrength = 150;
    Run(*tank);
    EXPECT_EQ(tank->EstimatedStrength, 100);
}

TEST_F(TechnoAITest, ChargeTurretFollowsTheRearmCountdown)
{
    // These two checks make sure that the false and 0 written back by TearDown are the values the
    // type came with.
    ASSERT_FALSE(Tank->IsChargeTurret);
    ASSERT_EQ(Tank->TurretCount, 0);
    Tank->IsChargeTurret = true;
    Tank->TurretCount = 4;
    auto tank = Make_Tank(Azure, 4, 4);
    struct Case {
        int32_t LastDelay;
        int32_t Left;
        int32_t Turret;
    };
    // The turret is the share of the delay still left, times the turret count, rounded down and
    // held to the last index: 60 of 100 with four turrets is 2.4, so 2, while 100 of 100 would be
    // 4 and becomes 3. A last delay of 0 or less gives turret 0 and is never divided by.
    const Case cases[] = {{0, 50, 0}, {-5, 50, 0}, {100, 0, 0}, {100, 60, 2}, {100, 100, 3}, {100, 400, 3}, {100, 1, 0}};
    for (const Case& c : cases) {
        tank->LastRearmDelay = c.LastDelay;
        tank->RearmTimer.Start(c.Left);
        // AI is called directly and not through Run, so the frame counter does not move between
        // the cases.
        tank->AI();
        EXPECT_EQ(tank->CurrentTurretNumber, c.Turret) << c.LastDelay << ", " << c.Left;
    }
}

TEST_F(TechnoAITest, TargetsDroppedByMissionAllianceAndFireCheck)
{
    auto tank = Make_Tank(Azure, 4, 4);
    auto enemy = Make_Tank(Crimson, 6, 4);

    // An automatic target goes in an idle mission; an ordered one stays.
    struct Case {
        MissionType Mission;
        bool Auto;
        bool Kept;
    };
    const Case cases[] = {{MISSION_STOP, true, false},   {MISSION_SLEEP, true, false}, {MISSION_WAIT, true, false},
                          {MISSION_STOP, false, true},   {MISSION_GUARD, true, true},  {MISSION_ATTACK, true, true}};
    for (const Case& c : cases) {
        // Assigned anew for each case, because the case before may have dropped the target.
        tank->Assign_Target(enemy.get());
        tank->AutoTargetFlag = c.Auto;
        tank->Mission = c.Mission;
        // The counter stays at frame 1 through the whole table, so the fire check on multiples of
        // 16 cannot be what drops a target.
        tank->AI();
        EXPECT_EQ(tank->Target != nullptr, c.Kept) << c.Mission << ", " << c.Auto;
    }

    // A computer techno lets go of an allied target it has no work at; a
    // player's keeps it.
    auto computer = Make_Tank(Crimson, 8, 8);
    auto friend_tank = Make_Tank(Crimson, 9, 8);
    // The table above shows that guarding keeps a target, so the drop below comes from the
    // alliance and not from the mission.
    computer->Mission = MISSION_GUARD;
    computer->Assign_Target(friend_tank.get());
    computer->AI();
    EXPECT_EQ(computer->Target, nullptr);
    auto own = Make_Tank(Azure, 4, 6);
    // The table left this tank in MISSION_ATTACK. Guarding puts it in the same position as the
    // computer's tank, with only the owner different.
    tank->Mission = MISSION_GUARD;
    tank->Assign_Target(own.get());
    tank->AI();
    EXPECT_EQ(tank->Target, own.get());

    // The fire check runs only on multiples of 16 frames.
    tank->Assign_Target(enemy.get());
    enemy->IsUntargetable = true;  // FIRE_ILLEGAL
    GameFrame = 17;
    Run(*tank, 15);
    EXPECT_EQ(tank->Target, enemy.get());
    Run(*tank);  // frame 32
    EXPECT_EQ(tank->Target, nullptr);
}

TEST_F(TechnoAITest, StageAndTransitionMoveOnForMobileTechnos)
{
    auto tank = Make_Tank(Azure, 4, 4);
    tank->StageRate = 2;
    tank->StageStep = 3;
    tank->TransitionA.Start(4.0);
    // One tick is used up in the first of the four frames; the count then stays at 0 and does not
    // go negative.
    tank->CountdownTicks = 1;
    Run(*tank, 4);
    EXPECT_EQ(tank->Stage, 6);  // frames 1 and 3
    EXPECT_TRUE(tank->TransitionA.Is_Done());
    EXPECT_EQ(tank->CountdownTicks, 0);

    auto power = Make(World.Type<BuildingTypeClass>("POWER"), Azure, 14, 14);
    power->StageRate = 1;
    Run(*power, 3);
    EXPECT_EQ(power->Stage, 0);
}

// The marker follows the tall buildings that cover the cell: once, for as
// long as the cover lasts; a building needs two covers, an aircraft none.
TEST_F(TechnoAITest, BehindMarkerFollowsTheCover)
{
    AnimTypeClass* const saved_behind = Rules->Behind;
    Rules->Behind = AnimTypeClass::Find_Or_Make("MARKER");
    // Counts how often a techno stands in AnimTrackers, so that a second entry for the same techno
    // shows up as 2 and is not mistaken for success.
    const auto trackings = [](const TechnoClass* techno) {
        int32_t count = 0;
        for (int32_t i = 0; i < AnimTrackers.Count(); ++i) {
            count += AnimTrackers[i] == techno;
        }
        return count;
    };

    auto tank = Make_Tank(Azure, 4, 4);
    CellClass& cell = *tank->Get_Cell_Ptr();
    cell.AdjacentCount = 1;
    // Two frames under the same cover: a second marker or a second tracking entry would appear in
    // the second one.
    Run(*tank, 2);
    AnimClass* const marker = tank->AttachedEffect;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(trackings(tank.get()), 1);
    cell.AdjacentCount = 0;
    Run(*tank);
    EXPECT_EQ(tank->AttachedEffect, nullptr);
    EXPECT_EQ(trackings(tank.get()), 0);
    // The removed marker waits in DeadObjects, and an index of 0 or more means it was found there.
    // Only its address is used from here on.
    EXPECT_GE(DeadObjects.ID(marker), 0);

    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    const bool saved_hidden = power->CanBeHidden;
    power->CanBeHidden = true;
    auto building = Make(power, Azure, 14, 14);
    CellClass& under = *building->Get_Cell_Ptr();
    // The type is still the tank's; the RTTI kind alone makes this an aircraft to the code under
    // test.
    TestTechno plane(Tank, Azure, RTTI_AIRCRAFT);
    plane.Init();
    ASSERT_TRUE(World.Place(plane, 14, 14));
    const uint8_t saved_cover = under.AdjacentCount;
    under.AdjacentCount = 1;
    Run(*building);
    Run(plane);
    EXPECT_EQ(building->AttachedEffect, nullptr);
    EXPECT_EQ(plane.AttachedEffect, nullptr);
    under.AdjacentCount = 2;
    Run(*building);
    Run(plane);
    EXPECT_NE(building->AttachedEffect, nullptr);
    EXPECT_EQ(trackings(building.get()), 1);  // as every building, and no more for the marker
    EXPECT_EQ(plane.AttachedEffect, nullptr);
    under.AdjacentCount = saved_cover;
    // The plane is a local variable, so it leaves the map before it goes out of scope.
    plane.Remove_From_Map();
    power->CanBeHidden = saved_hidden;
    Rules->Behind = saved_behind;
}

TEST_F(TechnoAITest, TurretSoundAndCloakField)
{
    ASSERT_TRUE(Tank->Turret);
    auto tank = Make_Tank(Azure, 4, 4);
    tank->IsTurretTurning = 1;
    Run(*tank);
    EXPECT_EQ(tank->TurretSoundIdle, 0);
    tank->IsTurretTurning = 0;
    Run(*tank);
    EXPECT_EQ(tank->TurretSoundIdle, 1);

    CellClass& cell = *tank->Get_Cell_Ptr();
    // The field belongs to the tank's own house, and one update inside it is enough to start the
    // cloak.
    cell.Set_Cloaked_By(Azure->ID);
    Run(*tank);
    EXPECT_EQ(tank->CloakState, 1);  // cloaking
    cell.Clear_Cloaked_By(Azure->ID);
}

// Healers drop what they cannot mend: a computer's enemy target, and an
// aircraft in the air for a repair vehicle.
TEST_F(TechnoAITest, HealersDropTargetsTheyCannotMend)
{
    const int32_t saved_damage = Cannon->Damage;
    // A negative damage turns the tanks' cannon into a repair weapon. The type is shared, so every
    // tank here becomes a healer, which the check on Combat_Damage below confirms.
    Cannon->Damage = -50;
    auto healer = Make_Tank(Crimson, 4, 4);
    auto mender = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Azure, 6, 4);
    TestTechno plane(Tank, Azure, RTTI_AIRCRAFT);
    plane.Init();
    ASSERT_TRUE(World.Place(plane, 8, 8));
    ASSERT_LT(healer->Combat_Damage(-1), 0);

    healer->Assign_Target(enemy.get());
    healer->AI();
    EXPECT_EQ(healer->Target, nullptr);
    mender->Assign_Target(enemy.get());
    mender->AI();
    EXPECT_EQ(mender->Target, enemy.get());  // a player's healer keeps it

    mender->Assign_Target(&plane);
    mender->AI();
    EXPECT_EQ(mender->Target, &plane);  // landed on open ground
    // The same plane and the same target order as before: only the height has changed, so the drop
    // below is due to that alone.
    plane.Set_Z(plane.Get_Z() + 4 * ObjectClass::AIR_HEIGHT);
    mender->AI();
    EXPECT_EQ(mender->Target, nullptr);
    plane.Remove_From_Map();
    Cannon->Damage = saved_damage;
}

// Who is told when paralysis ends.
TEST_F(TechnoAITest, ParalysisEnds)
{
    // Static, so that the lambdas below can reach it without a capture, and cleared because it
    // would keep its entries if the test ran twice in one process.
    static std::vector<std::string> told;
    told.clear();
    TechnoAIRows.Power_Up_Building = [](TechnoClass&) { told.push_back("building"); };
    TechnoAIRows.Recheck_Radar = [](HouseClass&) { told.push_back("radar"); };
    TechnoAIRows.Power_On = [](TechnoClass&) { told.push_back("locomotor"); };
    TechnoAIRows.Stop_EMP_Sparkles = [](TechnoClass&) { told.push_back("sparkles"); };

    TestFoot foot(Tank, Azure);
    foot.Init();
    // The first frame takes this to 1, still locked, and the second to 0, which is the one frame
    // that tells anybody.
    foot.EMPLockRemaining = 2;
    Run(foot);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(foot.Is_EMP_Locked());
    Run(foot);
    EXPECT_FALSE(foot.Is_EMP_Locked());
    EXPECT_EQ(told, (std::vector<std::string>{"locomotor", "sparkles"}));

    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    // Both flags must start false, because the end of the test writes false back.
    ASSERT_FALSE(power->Radar || power->InvisibleInGame);
    struct Case {
        bool Radar;
        bool Invisible;
        std::vector<std::string> Told;
    };
    // A building powers up first, a radar building has the radar checked next, and the sparkles
    // stop last. One that is invisible in the game tells nobody, not even for its radar.
    const Case cases[] = {
        {false, false, {"building", "sparkles"}},
        {true, false, {"building", "radar", "sparkles"}},
        {true, true, {}},
    };
    for (const Case& c : cases) {
        power->Radar = c.Radar;
        power->InvisibleInGame = c.Invisible;
        auto building = Make(power, Azure, 14, 14);
        building->EMPLockRemaining = 1;
        told.clear();
        Run(*building);
        EXPECT_EQ(told, c.Told) << c.Radar << c.Invisible;
    }
    power->Radar = false;
    power->InvisibleInGame = false;
}

TEST(TechnoAIRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    // The list is compared whole, so filling a row or adding an empty one fails this test until
    // the expected text is changed too. It reads the rows as they stand, which is why the fixture
    // above must restore them.
    for (const RowOwner& row : Techno_AI_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing,
              (std::vector<std::string>{
                  "Spawn_Update: Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
              }));
}

}  // namespace
