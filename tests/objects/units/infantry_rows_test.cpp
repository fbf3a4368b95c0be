// What the infantry answers the foot missions, target choice, tilt,
// overlays, the burning-soldier animation, the cheer event and the walk.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "ai/house_helper_rows.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/coord_distance.h"
#include "foundation/random.h"
#include "game/event.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "locomotion/tube.h"
#include "locomotion/walk_locomotion.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/foot_mission_rows.h"
#include "objects/core/techno_misc_rows.h"
#include "objects/core/techno_overlay_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "objects/units/infantry_ptr.h"
#include "world/test_world.h"

namespace {

// Soldiers of several types are built on a small map and sent through the row tables and events by
// which other parts of the game ask infantry for an answer; the tests then read the missions,
// targets, tilt, lines and positions that result. Azure is the player's house and Crimson the
// computer's, and many cases rest on that difference. SetUp shortens the animation sequences of
// the types used, Make adds soldiers that live until the end of the test, and TearDown restores
// the types.
class InfantryRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        World.Set_Player(Azure);
        World.Clear_Vehicles();
        Register_Class_Factories();
        for (const char* id : {"RIFLE", "ENGINEER", "COMMANDO", "THIEF", "CIVILIAN", "SPY", "GUNNER"}) {
            InfantryTypeClass* const type = World.Type<InfantryTypeClass>(id);
            ASSERT_NE(type, nullptr) << id;
            // The whole table is copied before the loop below overwrites it, since the types are
            // shared and TearDown has to give back exactly what was there.
            Kept.emplace_back(type, type->Sequence);
            // One frame for every sequence, so that each may start.
            for (SequenceRecord& record : type->Sequence) {
                record = {0, 1, 1, -1};
            }
        }
    }
    void TearDown() override
    {
        // The soldiers go before their types get the old sequences back, and their deleter takes
        // those still on the map off it, which needs the world alive.
        Soldiers.clear();
        for (auto& [type, records] : Kept) {
            type->Sequence = records;
        }
        Revoke_Class_Factories();
    }
    // Unlike a single slot, the list keeps each soldier, so several can stand on the map at once.
    // The references stay valid as it grows, because only the owning pointers move. A test that
    // reuses a cell removes the previous soldier from the map but does not delete him.
    InfantryClass& Make(const char* id, HouseClass* house, int32_t col, int32_t row)
    {
        Soldiers.emplace_back(new InfantryClass(World.Type<InfantryTypeClass>(id), house));
        EXPECT_TRUE(World.Place(*Soldiers.back(), col, row)) << id;
        return *Soldiers.back();
    }
    // The cast is unchecked, so this may be called only for a soldier whose locomotor really is
    // the walk.
    WalkLocomotionClass& Walk(InfantryClass& man)
    {
        return static_cast<WalkLocomotionClass&>(*man.Locomotor.Get());
    }

    // The world comes first because the lookups below need it, and because it must outlive the
    // soldiers declared last.
    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    std::vector<std::pair<InfantryTypeClass*, std::array<SequenceRecord, InfantryTypeClass::SEQUENCE_COUNT>>> Kept;
    std::vector<InfantryPtr> Soldiers;
};

// A cell is 256 leptons wide, so cell (10, 10) has its centre at 10 * 256 + 128 = 2688 on both
// axes. The height is left at 0; a caller that needs the ground's height must look it up.
Coordinate Centre(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// ---- Foot missions ----

// A computer's soldier that found a target while hunting: who heads for it
// under which mission, and who fights it where it stands.
TEST_F(InfantryRowsTest, WhatAHunterDoesWithItsTarget)
{
    auto building = World.Make(Power, Azure, 10, 10);
    auto tank = World.Make_Unit(Tank, Azure, 6, 7);
    struct Case {
        const char* Type;
        bool AtBuilding;
        MissionType Then;
        bool HeadsForIt;
    } const cases[] = {
        {"ENGINEER", true, MISSION_CAPTURE, true},  {"COMMANDO", true, MISSION_SABOTAGE, true},
        {"COMMANDO", false, MISSION_HUNT, false},   {"THIEF", false, MISSION_CAPTURE, true},
        {"RIFLE", false, MISSION_HUNT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + (c.AtBuilding ? " at a building" : " at a tank"));
        InfantryClass& man = Make(c.Type, Crimson, 6, 6);
        man.Mission = MISSION_HUNT;
        // The cast gives both branches of the choice a common type, as a building pointer and a
        // unit pointer have none of their own.
        AbstractClass* const target = c.AtBuilding ? static_cast<AbstractClass*>(building.get()) : tank.get();
        man.Target = target;
        CellClass* const old = man.Get_Cell_Ptr();
        // He starts with his own cell as destination, so that a stale destination can be seen to
        // go. Had it been null from the start, the check for soldiers who stay and fight would
        // prove nothing.
        man.Destination = old;
        FootMissionRows.Infantry_Hunt(man);
        // The mission itself is read and not the queue: the hunter must have changed over at once.
        EXPECT_EQ(man.Mission, c.Then);
        if (c.HeadsForIt) {
            EXPECT_EQ(man.Destination, target);
        } else {
            // The old destination is dropped; the approach may choose one.
            EXPECT_NE(man.Destination, old);
        }
        EXPECT_EQ(man.Target, target);
        // The next case places its soldier on the same cell, so this one has to leave it.
        man.Remove_From_Map();
    }
}

// Capture and Eaten send a soldier to the building it aims at by its kind;
// a computer's soldier without a target hunts, unless it is an occupier.
TEST_F(InfantryRowsTest, CaptureAndEatenHeadForTheBuildingByKind)
{
    auto building = World.Make(Power, Azure, 10, 10);
    // The same kind may answer differently by mission: a civilian or a spy heads for the building
    // when capturing but not when eaten. The engineer and the commando are tried with Eaten, and a
    // rifleman does not go even when told to capture.
    struct Case {
        const char* Type;
        bool Capture;
        bool HeadsForIt;
    } const cases[] = {
        {"RIFLE", true, false},     {"ENGINEER", false, true}, {"COMMANDO", false, true}, {"CIVILIAN", true, true},
        {"CIVILIAN", false, false}, {"SPY", true, true},       {"SPY", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + (c.Capture ? " capturing" : " eaten"));
        InfantryClass& man = Make(c.Type, Crimson, 6, 6);
        man.Mission = c.Capture ? MISSION_CAPTURE : MISSION_EATEN;
        man.Target = building.get();
        c.Capture ? man.Mission_Capture() : man.Mission_Eaten();
        EXPECT_EQ(man.Destination, c.HeadsForIt ? building.get() : nullptr);
        man.Remove_From_Map();
    }

    // Neither soldier has a target here. They stand on separate cells because both remain on the
    // map together.
    InfantryClass& civilian = Make("CIVILIAN", Crimson, 6, 6);
    InfantryClass& rifle = Make("RIFLE", Crimson, 7, 6);
    for (InfantryClass* man : {&civilian, &rifle}) {
        man->Mission = MISSION_CAPTURE;
        man->Mission_Capture();
    }
    EXPECT_NE(civilian.MissionQueue, MISSION_HUNT) << "an occupier waits for its building";
    EXPECT_EQ(rifle.MissionQueue, MISSION_HUNT);
    EXPECT_TRUE(FootMissionRows.Is_Occupier(civilian));
    EXPECT_FALSE(FootMissionRows.Is_Occupier(rifle));
}

// A computer's C4 soldier guarding while it aims at a building takes up
// sabotage; a human's does not, nor one aiming at a vehicle.
TEST_F(InfantryRowsTest, GuardingC4SoldiersTakeUpSabotage)
{
    auto building = World.Make(Power, Azure, 10, 10);
    auto tank = World.Make_Unit(Tank, Azure, 4, 7);
    struct Case {
        HouseClass* Owner;
        bool AtBuilding;
        MissionType Queued;
    } const cases[] = {
        {Crimson, true, MISSION_SABOTAGE},
        {Azure, true, MISSION_NONE},
        {Crimson, false, MISSION_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Owner == Crimson ? "computer" : "human") << " " << c.AtBuilding);
        // Both guard missions must agree, so each case is run twice, with a new soldier each time;
        // a mission queued in the first run cannot leak into the second.
        for (const MissionType mission : {MISSION_GUARD, MISSION_AREA_GUARD}) {
            InfantryClass& man = Make("COMMANDO", c.Owner, 6, 6);
            man.Mission = mission;
            man.ArchiveTarget = man.Get_Cell_Ptr();
            man.Target = c.AtBuilding ? static_cast<AbstractClass*>(building.get()) : tank.get();
            const int32_t delay = mission == MISSION_GUARD ? man.Mission_Guard() : man.Mission_Area_Guard();
            EXPECT_EQ(man.MissionQueue, c.Queued) << int(mission);
            // Area guard gives way after 1 frame once sabotage is queued. For plain guard the
            // delay is not pinned down.
            if (mission == MISSION_AREA_GUARD && c.Queued == MISSION_SABOTAGE) {
                EXPECT_EQ(delay, 1);
            }
            man.Remove_From_Map();
        }
    }
}

// The guard missions' idle hook is the soldier's idle check: once its
// idle countdown ran out it plays an idle and waits again.
TEST_F(InfantryRowsTest, AGuardPlaysItsIdleThroughTheFootsHook)
{
    InfantryClass& man = Make("RIFLE", Azure, 6, 6);
    man.Mission = MISSION_GUARD;
    ASSERT_TRUE(man.Do_Action(SEQUENCE_READY, true));
    // A countdown started with 0 has run out at once, so the first guard step already finds it
    // expired. A remaining time above 0 afterwards shows that the idle check ran and wound it up
    // again.
    man.CountdownB.Start(0);
    ASSERT_TRUE(man.Is_Countdown_B_Expired());
    man.Mission_Guard();
    EXPECT_GT(man.CountdownB.Remaining(), 0);
    EXPECT_FALSE(man.Is_Countdown_B_Expired());
}

// ---- Targets, tilt and overlays ----

TEST_F(InfantryRowsTest, AllowedFriendlyTargetsTakeAllies)
{
    InfantryClass& commando = Make("COMMANDO", Azure, 6, 6);
    InfantryClass& friend_ = Make("RIFLE", Azure, 7, 6);
    // At half strength the comrade is wounded. The two evaluations below take identical arguments,
    // so the permission given between them is what changes the answer.
    friend_.Strength = friend_.Type->Strength / 2;
    int32_t value = 0;
    EXPECT_FALSE(commando.Evaluate_Object(0, -1, 0, &friend_, value, -1, Coordinate()));
    commando.Allow_Friendly_Targets();
    EXPECT_TRUE(commando.Evaluate_Object(0, -1, 0, &friend_, value, -1, Coordinate()));
    EXPECT_GE(value, 1);
    // The permission belongs to the soldier who was given it; his comrade, who was not, still
    // spares allies.
    EXPECT_FALSE(TechnoTargetRows.Attacks_Allies(friend_));
}

// Nobody takes aim at a soldier that is already dying.
TEST_F(InfantryRowsTest, ADyingSoldierIsNoTarget)
{
    InfantryClass& man = Make("RIFLE", Crimson, 6, 6);
    auto tank = World.Make_Unit(Tank, Azure, 8, 7);
    tank->Assign_Target(&man);
    // The living soldier is accepted first, so the refusal further down can be put down to his
    // dying and not to range, house or weapon.
    EXPECT_EQ(tank->Target, &man);
    // The earlier target is cleared, otherwise a refused order could leave it standing and look
    // like an accepted one.
    tank->Assign_Target(nullptr);
    ASSERT_TRUE(man.Do_Action(SEQUENCE_DIE1, true));
    tank->Assign_Target(&man);
    EXPECT_EQ(tank->Target, nullptr);
}

// The drawing asks the soldier which house it poses for: an enemy sees
// the colours of the one it copied.
TEST_F(InfantryRowsTest, ADisguisedSoldierIsDrawnInTheColoursItCopied)
{
    InfantryClass& spy = Make("SPY", Crimson, 6, 6);
    InfantryClass& rifle = Make("RIFLE", Azure, 8, 7);
    spy.Take_Disguise(&rifle);
    const auto scheme = [](const HouseClass* house) -> ConvertClass* {
        return ColorSchemes[house->ColorSchemeIndex]->Converter;
    };
    // If both houses had the same converter, the checks below would pass without telling whose
    // colours were used.
    ASSERT_NE(scheme(Azure), scheme(Crimson));
    EXPECT_EQ(spy.Get_Draw_Converter(), scheme(Azure));
    // The colours depend on who is looking. Once the spy's own house is the player's, he is drawn
    // in its colours again although the disguise is still on.
    World.Set_Player(Crimson);
    EXPECT_EQ(spy.Get_Draw_Converter(), scheme(Crimson));
    World.Set_Player(Azure);
}

// Walkers and ships roll gently; the drive locomotor swings to the full
// limit.
TEST_F(InfantryRowsTest, AWalkersRollIsKeptGentle)
{
    InfantryClass& man = Make("RIFLE", Azure, 6, 6);
    auto tank = World.Make_Unit(Tank, Azure, 8, 7);
    EXPECT_TRUE(TechnoMiscRows.Roll_Limited(man));
    EXPECT_FALSE(TechnoMiscRows.Roll_Limited(*tank));
    for (TechnoClass* techno : {static_cast<TechnoClass*>(&man), static_cast<TechnoClass*>(tank.get())}) {
        // Both start at the same roll and rate. A single update at 0.2 takes 0.3 beyond the
        // walker's limit of a tenth of pi, about 0.314, where he is held, while the tank swings on
        // past 0.4.
        techno->TiltRoll = 0.3f;
        techno->TiltRollRate = 0.2f;
        techno->Update_Tilt();
    }
    EXPECT_FLOAT_EQ(man.TiltRoll, 0.31415927f);
    EXPECT_GT(tank->TiltRoll, 0.4f);
}

// A view that keeps the lines it is asked to draw.
class LineSpy : public Tactical {
public:
    // Nothing is drawn: the end points are kept in the order of the calls, and colour and flag are
    // ignored. Returning true reports the line as drawn.
    bool Draw_Coord_Line(const Coordinate& from, const Coordinate& to, unsigned, bool) override
    {
        Lines.emplace_back(from, to);
        return true;
    }
    std::vector<std::pair<Coordinate, Coordinate>> Lines;
};

TEST_F(InfantryRowsTest, ASelectedSoldiersMarkIsACrossOfItsBox)
{
    InfantryClass& man = Make("RIFLE", Azure, 6, 6);
    LineSpy view;
    Tactical* const kept = TacticalMap;
    // The global view points at a local object for the length of one call and must be set back
    // before that object goes out of scope.
    TacticalMap = &view;
    TechnoOverlayRows.Draw_Infantry_Mark(man, Point2D(0, 0), TRect<int32_t>(0, 0, 640, 400));
    TacticalMap = kept;
    const Coordinate c = man.Center_Coord();
    // Each arm reaches 42 leptons from the centre, so both lines are 84 long and lie at the
    // soldier's height. The order counts as well: the line along X is drawn before the one along
    // Y.
    const std::vector<std::pair<Coordinate, Coordinate>> expected = {
        {Coordinate(c.X - 42, c.Y, c.Z), Coordinate(c.X + 42, c.Y, c.Z)},
        {Coordinate(c.X, c.Y - 42, c.Z), Coordinate(c.X, c.Y + 42, c.Z)},
    };
    EXPECT_EQ(view.Lines, expected);
}

// ---- The burning soldier ----

TEST_F(InfantryRowsTest, ABurningSoldierRunsToAScatteredPointOverTheGround)
{
    // Any animation type will do, since the flag set below is what makes it run. The old value is
    // kept because the type is shared.
    AnimTypeClass* const type = AnimTypeRegistry.Count() > 0 ? AnimTypeRegistry[0] : nullptr;
    ASSERT_NE(type, nullptr);
    const bool kept_flag = type->IsFlamingGuy;
    type->IsFlamingGuy = true;
    const Coordinate start = Centre(World.At(10, 10));
    auto* const anim = new AnimClass(type, Coordinate(start.X, start.Y, TheMap.Get_Height_At(start)), 0, 255,
                                     AnimClass::DEFAULT_FLAGS, 0);

    // One draw decides where it runs.
    R250RandomClass expected_draws = Scen->RandomNumber;
    // A copy of the generator is moved on by one draw. If its state then equals the real one byte
    // for byte, the run took exactly one number; a further draw would shift what the rest of the
    // game gets from the generator.
    expected_draws();
    AnimRows.Flaming_Guy(*anim);
    EXPECT_TRUE(anim->IsFlamingStarted);
    EXPECT_EQ(std::memcmp(&expected_draws, &Scen->RandomNumber, sizeof(expected_draws)), 0);
    const Coordinate goal = anim->Destination;
    const int32_t dx = goal.X - start.X;
    const int32_t dy = goal.Y - start.Y;
    const int32_t away = int32_t(std::sqrt(double(dx) * dx + double(dy) * dy));
    // The goal lies between one and two cells away, 256 to 512 leptons, with one lepton allowed at
    // either end for rounding.
    EXPECT_GE(away, 255);
    EXPECT_LE(away, 513);
    EXPECT_EQ(goal.Z, TheMap.Get_Height_At(goal));

    int32_t frames = 0;
    Coordinate at = anim->Center_Coord();
    // A zeroed destination marks the arrival. The limit of 100 frames keeps the loop from hanging
    // if it never comes.
    while (anim->Destination != Coordinate(0, 0, 0) && frames < 100) {
        AnimRows.Flaming_Guy(*anim);
        const Coordinate now = anim->Center_Coord();
        // Only the ground distance is held to the pace, so both heights are set to 0; climbing a
        // slope must not count as running too fast. The extra lepton allows for rounding.
        EXPECT_LE(Coord_Distance_3D(Coordinate(at.X, at.Y, 0), Coordinate(now.X, now.Y, 0)), FLAMING_GUY_SPEED + 1);
        EXPECT_EQ(now.Z, TheMap.Get_Height_At(now));
        at = now;
        ++frames;
    }
    EXPECT_EQ(anim->Center_Coord(), goal);
    // Each step falls short of the pace by at most a lepton a side.
    EXPECT_GE(frames, away / FLAMING_GUY_SPEED - 1);
    EXPECT_LE(frames, away / (FLAMING_GUY_SPEED - 2) + 1);
    // Arrived, it burns where it stands.
    AnimRows.Flaming_Guy(*anim);
    EXPECT_EQ(anim->Center_Coord(), goal);

    delete anim;
    type->IsFlamingGuy = kept_flag;
}

// ---- The cheer ----

TEST_F(InfantryRowsTest, TheCheerEventMakesTheHousesGuardsCheer)
{
    const auto kept = HouseHelperRows.Cheer;
    // An empty row is filled for the length of this test, while one already filled is used as it
    // is. Either way the kept value goes back at the end.
    if (HouseHelperRows.Cheer == nullptr) {
        // The house asks each of its technos to cheer.
        HouseHelperRows.Cheer = [](TechnoClass& techno) { techno.Infantry_Hook_A(); };
    }
    InfantryClass& ours = Make("RIFLE", Azure, 6, 6);
    InfantryClass& moving = Make("RIFLE", Azure, 7, 6);
    InfantryClass& theirs = Make("RIFLE", Crimson, 8, 6);
    for (InfantryClass* man : {&ours, &moving, &theirs}) {
        man->Mission = MISSION_GUARD;
        ASSERT_TRUE(man->Do_Action(SEQUENCE_READY, true));
    }
    // The mission changes after the standing sequence has begun, so all three look alike when the
    // event arrives. The mover is passed over for his mission and the Crimson soldier for his
    // house.
    moving.Mission = MISSION_MOVE;
    // The event is executed directly, without going through the queue, and carries the house whose
    // soldiers are to cheer.
    EventClass(Azure->ID, EventType::ALLCHEER).Execute();
    EXPECT_EQ(ours.Sequence, SEQUENCE_CHEER);
    EXPECT_EQ(moving.Sequence, SEQUENCE_READY);
    EXPECT_EQ(theirs.Sequence, SEQUENCE_READY);
    HouseHelperRows.Cheer = kept;
}

// ---- The walk ----

// A step refused by the soldier's own verdict: a tube mouth it would enter
// against the tube's way.
TEST_F(InfantryRowsTest, TheWalkAsksTheSoldiersVerdict)
{
    struct Case {
        int32_t TubeFacing;
        // Facing 2 is the way he walks, from column 4 to column 5. A tube running the same way
        // lets him in; one with facing 6, four of eight facings further round, runs against him
        // and the step is refused.
        bool StepsIn;
    } const cases[] = {{2, true}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TubeFacing);
        const Cell mouth = World.At(5, 5);
        auto tube = std::make_unique<TubeClass>(mouth, c.TubeFacing);
        InfantryClass& man = Make("RIFLE", Azure, 4, 5);
        Walk(man).Move_To(Centre(World.At(6, 5)));
        // The value -1 marks an unused step. With two steps of 2 the path leads from (4, 5)
        // through the mouth at (5, 5) to (6, 5), so no path search has a say in the result.
        for (int32_t& step : man.Path) {
            step = -1;
        }
        man.Path[0] = 2;
        man.Path[1] = 2;
        Walk(man).Process_Movement();
        // The walk sets its immediate destination to the next cell when it accepts a step, so a
        // single call is enough to see the verdict.
        EXPECT_EQ(Cell_Of(Walk(man).ImmediateDestination) == mouth, c.StepsIn);
        man.Remove_From_Map();
        // The cell would otherwise go on naming a tube that is destroyed at the end of this round,
        // and the next round puts its own tube on the same cell.
        TheMap[mouth]->TubeIndex = -1;
    }
}

TEST_F(InfantryRowsTest, TheWalkEndsTheStepSequenceAndStartsAPendingDeploy)
{
    // A path delay ends the walking sequence.
    InfantryClass& rifle = Make("RIFLE", Azure, 4, 5);
    ASSERT_TRUE(rifle.Do_Action(SEQUENCE_WALK, true));
    // The delay is still running when the movement is processed, so he cannot set off; he must not
    // be left walking on the spot.
    rifle.PathDelayTimer.Start(10);
    Walk(rifle).Move_To(Centre(World.At(6, 5)));
    Walk(rifle).Process_Movement();
    EXPECT_EQ(rifle.Sequence, SEQUENCE_NONE);

    // A deploy ordered on the way starts when the walk stops.
    InfantryClass& gunner = Make("GUNNER", Azure, 4, 7);
    World.Order(gunner, MISSION_MOVE, nullptr, TheMap[World.At(5, 7)]);
    World.Logic_Step();
    // He has to be under way before the deploy is marked as pending, or the test would not show
    // that stopping is what starts it.
    ASSERT_TRUE(gunner.Locomotor->Is_Moving());
    gunner.IsDeployPending = true;
    // The frame limit ends the loop if he never stops, and the check after it then reports the
    // failure.
    for (int32_t frame = 0; frame < 300 && gunner.Locomotor->Is_Moving(); ++frame) {
        World.Logic_Step();
    }
    EXPECT_FALSE(gunner.Locomotor->Is_Moving());
    EXPECT_EQ(gunner.Get_Cell(), World.At(5, 7));
    EXPECT_FALSE(gunner.IsDeployPending);
    EXPECT_TRUE(gunner.In_Deploy_Set());
}

// The walk hands a soldier at a tube mouth to the tube; its own per-frame
// step carries it through to the exit.
TEST_F(InfantryRowsTest, ATubeCarriesTheWalkingSoldierToItsExit)
{
    const Cell mouth = World.At(4, 5);
    auto tube = std::make_unique<TubeClass>(mouth, 2);
    // Three steps of facing 2 lead from the mouth at (4, 5) to the exit at (7, 5), which is also
    // the cell he is told to walk to.
    for (int32_t i = 0; i < 3; ++i) {
        tube->Add_Direction(2);
    }
    InfantryClass& man = Make("RIFLE", Azure, 4, 5);
    Walk(man).Move_To(Centre(World.At(7, 5)));
    for (int32_t& step : man.Path) {
        step = -1;
    }
    // The ordinary facings run from 0 to 7; the 8 is the step that leads into the tube instead of
    // to a neighbouring cell.
    man.Path[0] = 8;
    Walk(man).Process_Movement();
    // An index of 0 or more means he is inside a tube, and -1 that he is out. If he never entered,
    // the loop below would end at once, so the test stops here in that case.
    ASSERT_GE(man.TubeIndex, 0);
    for (int32_t frame = 0; frame < 2000 && man.TubeIndex != -1; ++frame) {
        // Only the soldier's own step is run, not the world's, so the passage through the tube
        // depends on nothing else.
        man.AI();
    }
    EXPECT_EQ(man.TubeIndex, -1);
    EXPECT_EQ(man.Get_Cell(), World.At(7, 5));
    TheMap[mouth]->TubeIndex = -1;
}

}  // namespace
