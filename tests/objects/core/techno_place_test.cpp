// A combat object put on the battle map and taken off it, its radio
// replies, discovery and selection, the shroud gap, reloading, production
// time and firing points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/house.h"
#include "display/screen_rows.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/target.h"
#include "objects/core/techno.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_sight_rows.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "techno_battle_fixture.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// A gap generator that is always powered.
class Generator : public TestTechno {
public:
    using TestTechno::TestTechno;
    bool Is_Operating() const override { return true; }
};

using TechnoPlace = TechnoBattleTest;

// Settings on the type come before the object is built and placed, since Place is what turns them
// into posted sight, threat and facings. The second half checks that taking the tank off the map
// undoes each posting.
TEST_F(TechnoPlace, PlacingPostsSightThreatAndFacings)
{
    Tank->Sight = 4;
    Tank->FireAngle = 8;
    TestTechno tank(Tank, Azure);
    tank.Init();
    // Set to an invalid side first, so the later match with Azure's side index proves that placing
    // wrote it.
    tank.OriginalSide = -1;
    ASSERT_TRUE(World.Place(tank, 10, 10));
    EXPECT_TRUE(tank.IsSightEnabled);
    EXPECT_TRUE(tank.SightPending);
    EXPECT_EQ(tank.LastSightRange, 4);
    EXPECT_FALSE(TheMap.Is_Shrouded(tank.Center_Coord()));
    EXPECT_EQ(tank.OriginalSide, Azure->SideIndex);
    EXPECT_EQ(tank.ThreatContribution, tank.Threat_Posed());
    // FireAngle counts in steps of 256 raw facing units. The barrel starts from 0x4000 and is
    // raised by 8 * 256 = 2048, which gives 16384 - 2048 = 14336, or 0x3800.
    EXPECT_EQ(tank.BarrelFacing.Desired().Get_Raw(), 0x4000 - 8 * 256);

    // Raised by hand, so that the check after removal sees a real change and not a flag that was
    // false all along.
    tank.IsRadarTracked = true;
    EXPECT_TRUE(tank.Remove_From_Map());
    EXPECT_FALSE(tank.SightPending);
    EXPECT_EQ(tank.ThreatContribution, 0);
    EXPECT_FALSE(tank.IsRadarTracked);
    EXPECT_TRUE(tank.InLimbo);
}

// Outside the local area nothing is seen and a discovery is forgotten.
TEST_F(TechnoPlace, PlacedOutsideTheLocalArea)
{
    // The map is global, so the old rectangle is kept here and put back at the end. The tank is
    // also taken off while the small area is still in force.
    const TRect<int32_t> local = TheMap.LocalRect;
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 1, 1));
    TestTechno tank(Tank, Crimson);
    tank.Init();
    // Starts as discovered, so the false expected after placing can only come from the placing
    // itself.
    tank.IsDiscoveredByPlayer = true;
    ASSERT_TRUE(World.Place(tank, 10, 10));
    EXPECT_FALSE(tank.IsSightEnabled);
    EXPECT_FALSE(tank.IsDiscoveredByPlayer);
    EXPECT_FALSE(tank.SightPending);
    tank.Remove_From_Map();
    TheMap.Set_Map_Dimensions(local);
}

TEST_F(TechnoPlace, RadioReplies)
{
    // Full strength 400 in steps of 100 is 4 steps. The cost of 800 over 4 steps is 200, and the
    // repair share of 0.25 brings a step to 50 credits.
    Tank->Strength = 400;
    Rules->RepairStep = 100;
    Rules->RepairPercent = 0.25;
    Tank->Cost = 800;  // 4 steps: 50 each
    struct Case {
        const char* Name;
        int32_t Message;
        int32_t Ammo, TypeAmmo, Strength, Credits;
        int32_t Reply;
        int32_t AmmoAfter, StrengthAfter, CreditsAfter;
    };
    // A refused row must leave ammo, strength and credits as they were: 40 credits do not cover a
    // step of 50, so nothing is repaired or charged. The last row has 350 + 100 = 450, which is
    // held at 400; the step still costs the full 50, and the reply differs from the plain roger so
    // the sender can tell that the work is done.
    const Case cases[] = {
        {"reload, unlimited", RADIO_READY_TO_ATTACK_QUERY, -1, -1, 400, 100, RADIO_NEGATIVE, -1, 400, 100},
        {"reload, full", RADIO_READY_TO_ATTACK_QUERY, 5, 5, 400, 100, RADIO_NEGATIVE, 5, 400, 100},
        {"reload one", RADIO_READY_TO_ATTACK_QUERY, 2, 5, 400, 100, RADIO_ROGER, 3, 400, 100},
        {"repair, whole", RADIO_REPAIR_STEP, -1, -1, 400, 100, RADIO_NEGATIVE, -1, 400, 100},
        {"repair, no money", RADIO_REPAIR_STEP, -1, -1, 200, 40, RADIO_CANNOT_PAY, -1, 200, 40},
        {"repair a step", RADIO_REPAIR_STEP, -1, -1, 200, 100, RADIO_ROGER, -1, 300, 50},
        {"repair completes", RADIO_REPAIR_STEP, -1, -1, 350, 100, RADIO_FULL_AMMO_QUERY, -1, 400, 50},
    };
    Made tank = Make(Azure, 10, 10);
    Made depot = Make(Azure, 12, 10);
    for (const Case& c : cases) {
        // The type holds the largest load and the object its present one. Both are set for each
        // row, along with strength and credits, so no row depends on what the one before it left
        // behind.
        Tank->Ammo = c.TypeAmmo;
        tank->Ammo = c.Ammo;
        tank->Strength = c.Strength;
        // The estimate starts level with the real strength because a repair must move both
        // together: 200 becomes 300 in each.
        tank->EstimatedStrength = c.Strength;
        Azure->Credits = c.Credits;
        int32_t parameter = 0;
        EXPECT_EQ(tank->Receive_Message(depot.get(), c.Message, parameter), c.Reply) << c.Name;
        EXPECT_EQ(tank->Ammo, c.AmmoAfter) << c.Name;
        EXPECT_EQ(tank->Strength, c.StrengthAfter) << c.Name;
        EXPECT_EQ(tank->EstimatedStrength, c.StrengthAfter) << c.Name;
        EXPECT_EQ(Azure->Credits, c.CreditsAfter) << c.Name;
    }
}

// The docking flags are set and cleared on both sides, each echo once.
TEST_F(TechnoPlace, DockingHandshakes)
{
    Made tank = Make(Azure, 10, 10);
    Made pad = Make(Azure, 12, 10);
    int32_t parameter = 0;
    // No hello has been sent in this test yet, so the echo has to go back to the sender passed in,
    // not to an established contact.
    EXPECT_EQ(tank->Receive_Message(pad.get(), RADIO_DOCKED_A, parameter), RADIO_ROGER);
    EXPECT_TRUE(tank->IsDockedA && pad->IsDockedA);
    EXPECT_EQ(tank->Receive_Message(pad.get(), RADIO_DROPPED_OFF, parameter), RADIO_ROGER);
    EXPECT_FALSE(tank->IsDockedA || pad->IsDockedA);
    EXPECT_EQ(tank->Receive_Message(pad.get(), RADIO_DOCKED_B, parameter), RADIO_ROGER);
    EXPECT_TRUE(tank->IsDockedB && pad->IsDockedB);
    EXPECT_EQ(tank->Receive_Message(pad.get(), RADIO_UNDOCKED_B, parameter), RADIO_ROGER);
    EXPECT_FALSE(tank->IsDockedB || pad->IsDockedB);
    // This message sets the same pair of flags as the first one did. They stay set on purpose, as
    // the redraw check below needs a docked tank.
    EXPECT_EQ(tank->Receive_Message(pad.get(), RADIO_STAND_BY, parameter), RADIO_ROGER);
    EXPECT_TRUE(tank->IsDockedA && pad->IsDockedA);

    // While docked, a redraw mark reaches the first contact.
    ASSERT_EQ(tank->Transmit_To(RADIO_HELLO, pad.get()), RADIO_ROGER);
    EXPECT_TRUE(tank->Mark(MARK_UP));
    EXPECT_EQ(pad->MessageHistory[0], RADIO_REDRAW);

    // Attack this: the object travels by its ID.
    Made enemy = Make(Crimson, 14, 10);
    // A message parameter is only 32 bits wide, so it carries an ID and not a pointer. The
    // receiver can turn it back into an object only while the ID is in the index, so it is added
    // before the call and removed after it.
    parameter = int32_t(TargetClass(enemy.get()).Value);
    TargetIndex.Add_Index(parameter, enemy.get());
    EXPECT_EQ(tank->Receive_Message(pad.get(), RADIO_ATTACK_THIS, parameter), RADIO_ROGER);
    TargetIndex.Remove_Index(parameter);
    EXPECT_EQ(tank->Target, enemy.get());
    // The attack is queued and not yet the current mission, hence the check on MissionQueue.
    EXPECT_EQ(tank->MissionQueue, MISSION_ATTACK);
}

TEST_F(TechnoPlace, ProductionTime)
{
    Tank->Cost = 1000;
    Rules->BuildSpeed = 1.0;
    Rules->LowPowerPenaltyModifier = 1.0f;
    Rules->MinLowPowerProductionSpeed = 0.5f;
    Rules->MaxLowPowerProductionSpeed = 0.7f;
    Rules->MultipleFactory = 0.8f;
    struct Case {
        const char* Name;
        int32_t Factories, Power, Drain;
        float Penalty, Minimum;
        int32_t Frames;
    };
    // A cost of 1000 at build speed 1.0 takes 900 frames. Each factory after the first multiplies
    // by 0.8: 720, then 576. With power 80 of 100 the factor 0.8 is capped at 0.7, giving 1285
    // frames; with 20 of 100 the factor 0.2 is lifted to the floor of 0.5, giving 1800. Half power
    // with a penalty of 4 fits 1 - 4 * 0.5 = -1, and dividing by 0.01 gives 90000. Zero drain
    // counts as full power.
    const Case cases[] = {
        {"one factory", 1, 0, 0, 1.0f, 0.5f, 900},
        {"two factories", 2, 0, 0, 1.0f, 0.5f, 720},
        {"three factories", 3, 0, 0, 1.0f, 0.5f, 576},
        {"low power, capped", 1, 80, 100, 1.0f, 0.5f, int32_t(900 / double(0.7f))},
        {"low power, at the floor", 1, 20, 100, 1.0f, 0.5f, 1800},
        // The floor at 0 lets the factor reach 0 or below: taken as 0.01.
        {"large penalty, floor 0", 1, 50, 100, 4.0f, 0.0f, int32_t(900 / 0.01)},
        {"large penalty, floor below 0", 1, 50, 100, 4.0f, -1.0f, int32_t(900 / 0.01)},
    };
    Made tank = Make(Azure, 10, 10);
    for (const Case& c : cases) {
        Azure->UnitFactories = c.Factories;
        Azure->Power = c.Power;
        Azure->Drain = c.Drain;
        Rules->LowPowerPenaltyModifier = c.Penalty;
        Rules->MinLowPowerProductionSpeed = c.Minimum;
        EXPECT_EQ(tank->Production_Time(), c.Frames) << c.Name;
    }
}

TEST_F(TechnoPlace, ReloadCountdownAndRounds)
{
    Tank->Ammo = 5;
    Tank->Reload = 10;
    Tank->ReloadIncrement = 2;
    Tank->PipWrap = 2;
    Tank->EmptyReload = 40;
    struct Case {
        int32_t Ammo, PipWrap, EmptyReload, Wait;
    };
    // An empty tank waits EmptyReload, or the normal 10 when that is -1. With a wrap of 2, one
    // round adds nothing, three add 2 and four add 8, which fits the increment times the square of
    // the whole wraps: 3 / 2 = 1 and 4 / 2 = 2. A wrap of 0 adds one increment, 12 in all, and
    // must not be divided by.
    const Case cases[] = {
        {0, 2, 40, 40}, {0, 2, -1, 10}, {1, 2, 40, 10}, {3, 2, 40, 12}, {4, 2, 40, 18}, {4, 0, 40, 12},
    };
    Made tank = Make(Azure, 10, 10);
    for (const Case& c : cases) {
        tank->Ammo = c.Ammo;
        Tank->PipWrap = c.PipWrap;
        Tank->EmptyReload = c.EmptyReload;
        tank->Start_Reload_Countdown();
        EXPECT_EQ(tank->ReloadTimer.Remaining(), c.Wait) << c.Ammo << ", " << c.PipWrap << ", " << c.EmptyReload;
    }
    // The last row left the wrap at 0. It has to be 2 again for the wait of 18 expected below.
    Tank->PipWrap = 2;
    tank->Ammo = 3;
    tank->ReloadTimer.Start(5);
    tank->Reload();
    EXPECT_EQ(tank->Ammo, 3);
    // With the countdown run out, one round is added and the countdown starts again from the new
    // count: four rounds, so 18. The unexpired timer above must add nothing, and neither may a
    // full load of 5 below.
    tank->ReloadTimer.Start(0);
    tank->Reload();
    EXPECT_EQ(tank->Ammo, 4);
    EXPECT_EQ(tank->ReloadTimer.Remaining(), 18);
    tank->Ammo = 5;
    tank->ReloadTimer.Start(0);
    tank->Reload();
    EXPECT_EQ(tank->Ammo, 5);

    // Readiness lost to damage sets the countdown again.
    Tank->Strength = 400;
    Tank->DamageReducesReadiness = true;
    Tank->ReadinessReductionMultiplier = 1.0;
    tank->Strength = 400;
    // Cleared just before the hit, so any time remaining afterwards was set by the damage.
    tank->ReloadTimer.Start(0);
    int32_t damage = 200;
    tank->Take_Damage(damage, 0, nullptr, nullptr, true, false);
    EXPECT_LT(tank->Ammo, 5);
    EXPECT_GT(tank->ReloadTimer.Remaining(), 0);
}

TEST_F(TechnoPlace, FirePointAlternatesWithTheBurst)
{
    WeaponStruct& record = Tank->Weapons[0];
    // Forward 100, sideways 50, up 30. The turret offset of 20 also lies forward, so the two add
    // up to 120 along X at facing 0x4000.
    record.FLH = Coordinate(100, 50, 30);
    Tank->TurretOffset = 20;
    Made tank = Make(Azure, 10, 10);
    const Coordinate base = tank->Coord;
    // Facing 0x4000 leaves the offsets along the map's axes.
    tank->BodyFacing.Set_Immediate(DirStruct(0x4000));
    tank->CurrentBurstIndex = 0;
    EXPECT_EQ(tank->Fire_Coord(0), Coordinate(base.X + 120, base.Y + 50, base.Z + 30));
    // An odd burst index mirrors only the sideways part, from +50 to -50; the forward and height
    // parts stay the same.
    tank->CurrentBurstIndex = 1;
    EXPECT_EQ(tank->Fire_Coord(0), Coordinate(base.X + 120, base.Y - 50, base.Z + 30));
    EXPECT_EQ(tank->Turret_Coord(), Coordinate(base.X + 20, base.Y, base.Z));
    // A quarter turn the other way turns the weapon's offset (forward
    // becomes +Y); the turret stays where it sits.
    tank->BodyFacing.Set_Immediate(DirStruct(0));
    tank->CurrentBurstIndex = 0;
    const Coordinate turned = tank->Fire_Coord(0);
    // The turret's 20 stays on X while the weapon's sideways 50 now points to -X, so X moves by 20
    // - 50 = -30. One unit of slack allows for rounding in the rotation.
    EXPECT_NEAR(turned.X, base.X + 20 - 50, 1);
    EXPECT_NEAR(turned.Y, base.Y + 100, 1);
}

// The gap over the player's map: a stranger's covers cells for the player;
// the player's (or an ally's) only counts its own gap. Cells off the map
// are skipped, so the shared null cell stays untouched.
TEST_F(TechnoPlace, GapGenerators)
{
    Tank->GapRadiusInCells = 2;
    Tank->Sight = 0;
    CellClass& centre = World.Cell(20, 20);
    CellClass& outside = World.Cell(20, 24);  // beyond radius 2 in every view
    centre.Flags |= CELL_MAPPED | CELL_SEEN;

    Generator hostile(Tank, Crimson);
    hostile.Coord = centre.Center_Coord();
    // The sight walks work the gap as the type's area effect.
    EXPECT_FALSE(ScreenRows.Techno_Area_Effect(hostile));
    Tank->GapGenerator = true;
    EXPECT_TRUE(ScreenRows.Techno_Area_Effect(hostile));
    ScreenRows.Apply_Area_Effect(hostile);
    EXPECT_TRUE(hostile.IsGapActive);
    EXPECT_EQ(hostile.GapRadius, 2);
    EXPECT_EQ(centre.GapCount, 1);
    EXPECT_EQ(centre.Flags & (CELL_MAPPED | CELL_SEEN), 0u);
    EXPECT_EQ(centre.AlliedGapCount, 0);
    EXPECT_EQ(outside.GapCount, 0);
    // A second call must not count again: retracting lowers the count by one, so a count of 2
    // would leave the cell covered for good.
    hostile.Create_Gap();  // once only
    EXPECT_EQ(centre.GapCount, 1);
    ScreenRows.Retract_Area_Effect(hostile);
    EXPECT_FALSE(hostile.IsGapActive);
    EXPECT_EQ(centre.GapCount, 0);

    Generator own(Tank, Azure);
    own.Coord = centre.Center_Coord();
    own.Create_Gap();
    EXPECT_EQ(centre.AlliedGapCount, 1);
    EXPECT_EQ(centre.GapCount, 0);
    own.Remove_Gap();
    EXPECT_EQ(centre.AlliedGapCount, 0);

    // At the corner of the map a wide disc reaches off it.
    Tank->GapRadiusInCells = 8;
    CellClass& null_cell = MapClass::NullCell;
    // The null cell is shared, so its counts are compared with their values from before and not
    // with zero. Both a stranger's and the player's generator are tried, as each raises a
    // different counter.
    const int32_t gaps = null_cell.GapCount;
    const int32_t own_gaps = null_cell.AlliedGapCount;
    const int32_t shroud = null_cell.ShroudCount;
    Generator edge(Tank, Crimson);
    edge.Coord = World.Cell(0, 0).Center_Coord();
    Generator edge_own(Tank, Azure);
    edge_own.Coord = edge.Coord;
    edge.Create_Gap();
    edge_own.Create_Gap();
    EXPECT_EQ(null_cell.GapCount, gaps);
    EXPECT_EQ(null_cell.AlliedGapCount, own_gaps);
    EXPECT_EQ(null_cell.ShroudCount, shroud);
    // Takes the gaps off the real cells near the corner again before the generators go out of
    // scope.
    edge.Remove_Gap();
    edge_own.Remove_Gap();
}

TEST_F(TechnoPlace, DiscoveryAndSelection)
{
    Made stranger = Make(Crimson, 10, 10);
    stranger->IsDiscoveredByPlayer = false;
    stranger->IsDiscoveredByComputer = false;
    // An ambusher is used because being revealed to the player should wake it and queue a hunt.
    stranger->Mission = MISSION_AMBUSH;
    // True means newly discovered, so a repeat returns false. The player and the computer have
    // separate flags, which is why Crimson's first call still succeeds after Azure's.
    EXPECT_TRUE(stranger->Revealed(Azure));
    EXPECT_TRUE(stranger->IsDiscoveredByPlayer);
    EXPECT_EQ(stranger->MissionQueue, MISSION_HUNT);
    EXPECT_FALSE(stranger->Revealed(Azure));
    EXPECT_TRUE(stranger->Revealed(Crimson));
    EXPECT_TRUE(stranger->IsDiscoveredByComputer);
    EXPECT_FALSE(stranger->Revealed(Crimson));

    // Settling in a cell the player has seen discovers it.
    Made other = Make(Crimson, 12, 12);
    other->IsDiscoveredByPlayer = false;
    other->Get_Cell_Ptr()->Flags |= CELL_SEEN;
    // Argument 1 must not discover the object although its cell is already seen; only 2, for
    // having settled there, does.
    other->Per_Cell_Process(1);
    EXPECT_FALSE(other->IsDiscoveredByPlayer);
    other->Per_Cell_Process(2);
    EXPECT_TRUE(other->IsDiscoveredByPlayer);

    // Restricted selection refuses what the player neither found nor owns.
    TechnoSightRows.Selection_Restricted = [] { return true; };
    Made hidden = Make(Crimson, 14, 14);
    hidden->IsDiscoveredByPlayer = false;
    EXPECT_FALSE(hidden->Select());
    Made own = Make(Azure, 16, 16);
    // Left undiscovered, so that ownership alone is what lets the selection through.
    own->IsDiscoveredByPlayer = false;
    EXPECT_TRUE(own->Select());
    // Selectable by the player's box: not before it is discovered.
    EXPECT_FALSE(own->Is_Selectable());
    own->IsDiscoveredByPlayer = true;
    EXPECT_TRUE(own->Is_Selectable());
    own->Unselect();
}

TEST_F(TechnoPlace, SmallQueries)
{
    Made own = Make(Azure, 10, 10);
    Made stranger = Make(Crimson, 12, 10);

    // A computer's techno must be found again; the player's stays known.
    own->IsDiscoveredByPlayer = true;
    stranger->IsDiscoveredByPlayer = true;
    own->Clear_Discovery_If_Not_Player();
    stranger->Clear_Discovery_If_Not_Player();
    EXPECT_TRUE(own->IsDiscoveredByPlayer);
    EXPECT_FALSE(stranger->IsDiscoveredByPlayer);

    // A disguise that shows no house does not flash.
    own->Flash(7);
    EXPECT_EQ(own->FlashCount, 7);
    own->IsDisguised = true;
    // A count other than 7, so a flash that got past the disguise would show.
    own->Flash(3);
    EXPECT_EQ(own->FlashCount, 7);

    struct Case {
        MissionType Mission;
        bool Train;
        bool Busy;
    };
    // Sleep, sticky and unload leave the object free. Guard counts as busy, except for a train;
    // the two guard rows differ in that flag alone.
    const Case cases[] = {{MISSION_SLEEP, false, false},  {MISSION_STICKY, false, false},
                          {MISSION_UNLOAD, false, false}, {MISSION_GUARD, false, true},
                          {MISSION_GUARD, true, false}};
    for (const Case& c : cases) {
        own->Mission = c.Mission;
        Tank->IsTrain = c.Train;
        EXPECT_EQ(own->Mission_Is_Busy(), c.Busy) << c.Mission << ", " << c.Train;
    }
}

}  // namespace
