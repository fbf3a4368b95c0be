// An infantry's missions and orders: the walk-in to a building, the idle
// mission it picks, when a queued mission may start, the cursor it offers
// and what a click makes of it.
#include "objects/units/infantry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "display/action_type.h"
#include "game/event.h"
#include "game/queue.h"
#include "map/cell.h"
#include "objects/core/game_flags.h"
#include "objects/units/infantry_action_rows.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// The tests set fields of a type, a house and a soldier by hand, call one mission or cursor method
// on the soldier, and read the answer back from its mission, sequence or destination. SetUp
// prepares a fresh small world, Make puts a single rifleman into it, and Drop takes him off again.
// Rules, the outgoing event list, the selection and the action rows are shared beyond one fixture,
// so a test that changes them puts them back before it ends.
class InfantryOrdersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with a world that never got as far as a soldier.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Rifle && Power && Azure && Crimson);
        World.Clear_Vehicles();
        Register_Class_Factories();
        World.Set_Player(Azure);
        for (int32_t i = 0; i < InfantryTypeClass::SEQUENCE_COUNT; ++i) {
            // The records are told apart by their first number: sequence 0 gets 100, sequence 1
            // gets 164, sequence 2 gets 228. None of them is left empty, so a test does not depend
            // on the art the world's data happens to give the type.
            Rifle->Sequence[size_t(i)] = {100 + 64 * i, 8, 8, -1};
        }
    }
    void TearDown() override
    {
        // The soldier goes first, while the world and the class factories he was made under are
        // still in place.
        Drop();
        GameActive = false;
        Revoke_Class_Factories();
    }
    // There is one soldier at a time. A second Make destroys the first, so a reference from an
    // earlier call must not be used afterwards. The old soldier is dropped before the new one is
    // built, which leaves the default cell free for him.
    InfantryClass& Make(HouseClass* house, int32_t col = 4, int32_t row = 6)
    {
        Drop();
        Soldier.reset(new InfantryClass(Rifle, house));
        EXPECT_TRUE(World.Place(*Soldier, col, row));
        return *Soldier;
    }

    // The soldier of the last Make leaves the map before it goes.
    void Drop()
    {
        // A soldier who was never placed, or has already left the map, is in limbo and is not
        // removed a second time. With no soldier at all the call does nothing, so Make and
        // TearDown may both use it freely.
        if (Soldier != nullptr && !Soldier->InLimbo) {
            Soldier->Remove_From_Map();
        }
        Soldier.reset();
    }

    // World must stay the first member: the pointers below are looked up through it as they are
    // initialised, and members are destroyed in reverse, so Soldier would still go before the
    // world he stands in.
    TestWorld World{"tiny"};
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    std::unique_ptr<InfantryClass> Soldier;
};

// ---- Missions ----

TEST_F(InfantryOrdersTest, AttackOnABuildingTurnsIntoAWalkIn)
{
    auto plant = World.Make(Power, Crimson, 8, 8);
    // Each row switches on the abilities that matter and names the mission expected afterwards.
    // Rows whose mission stays MISSION_ATTACK are the counterparts that show which flag makes the
    // difference, such as the same infiltrator under a human and under a computer.
    const struct {
        const char* Name;
        bool C4;
        bool CanC4;
        bool Infiltrate;
        bool Occupier;
        bool Occupiable;
        bool Human;
        MissionType Then;
    } cases[] = {
        {"C4 on a building that takes it", true, true, false, false, false, true, MISSION_SABOTAGE},
        {"C4 on a building that does not", true, false, false, false, false, true, MISSION_ATTACK},
        {"a computer's infiltrator", false, false, true, false, false, false, MISSION_CAPTURE},
        {"a human's infiltrator attacks", false, false, true, false, false, true, MISSION_ATTACK},
        {"a computer's occupier, room inside", false, false, false, true, true, false, MISSION_CAPTURE},
        {"a computer's occupier, no garrison", false, false, false, true, false, false, MISSION_ATTACK},
    };
    // There is room for three throughout, so between the two occupier rows CanBeOccupied alone
    // decides.
    Power->MaxNumberOccupants = 3;
    for (const auto& c : cases) {
        Rifle->C4 = c.C4;
        Power->CanC4 = c.CanC4;
        Rifle->Infiltrate = c.Infiltrate;
        Rifle->Occupier = c.Occupier;
        Power->CanBeOccupied = c.Occupiable;
        InfantryClass& man = Make(Azure);
        // Both house flags move together, so a row is either fully a human's or fully a
        // computer's. Azure is the player's house from SetUp and would otherwise count as human in
        // the computer rows.
        Azure->IsHuman = c.Human;
        Azure->IsPlayerControl = c.Human;
        man.Mission = MISSION_ATTACK;
        man.Target = plant.get();
        const int32_t delay = man.Mission_Attack();
        // The new mission may be waiting in the queue or already in force, so a queued one is
        // preferred. With MISSION_SABOTAGE queued over MISSION_ATTACK this reads sabotage; with an
        // empty queue it reads the mission he has.
        const MissionType now = man.MissionQueue != MISSION_NONE ? man.MissionQueue : man.Mission;
        EXPECT_EQ(now, c.Then) << c.Name;
        // A changed mission must come with a delay of 1, so that it is taken up at the next
        // chance, and with the building as the place to walk to. The delay of an ordinary attack
        // is left open here.
        if (c.Then != MISSION_ATTACK) {
            EXPECT_EQ(delay, 1) << c.Name;
            EXPECT_EQ(man.Destination, plant.get()) << c.Name;
        }
        // The last soldier lives until TearDown, but the building is destroyed when this body
        // ends, so he must not still point at it.
        man.Target = nullptr;
    }
}

TEST_F(InfantryOrdersTest, DeployedInfantryOrderedToMove)
{
    Rifle->Deployer = true;
    // The length is set to a value unlike the 8 from SetUp, so that the 12 returned further down
    // can be recognised as the length of the undeploy sequence.
    Rifle->Sequence[SEQUENCE_UNDEPLOY].FrameCount = 12;
    // A human's keeps its place.
    InfantryClass& mine = Make(Azure);
    mine.Sequence = SEQUENCE_DEPLOYED;
    mine.Mission = MISSION_MOVE;
    mine.Destination = &World.Cell(8, 6);
    // The human's order is given up rather than postponed: the destination is cleared and the
    // mission asks to be called again after 1 frame.
    EXPECT_EQ(mine.Mission_Move(), 1);
    EXPECT_EQ(mine.Destination, nullptr);
    // A computer's undeploys first when its type has no undeploy delay.
    Azure->IsHuman = false;
    Azure->IsPlayerControl = false;
    Rifle->UndeployDelay = -1;
    mine.Sequence = SEQUENCE_DEPLOYED;
    // The wait equals the 12 frames set above, so the mission is not run again until he has had
    // time to stand up. Destination is already null from the first half, which shows that standing
    // up does not depend on having somewhere to go.
    EXPECT_EQ(mine.Mission_Move(), 12);
    EXPECT_EQ(mine.Sequence, SEQUENCE_UNDEPLOY);
}

TEST_F(InfantryOrdersTest, ReadyToCommence)
{
    InfantryClass& man = Make(Azure);
    // Two things can hold back a queued mission: the present mission, as with sticky and rescue
    // while he merely stands, and what the body is doing, as with firing, lying down and
    // undeploying under plain guard.
    const struct {
        const char* Name;
        MissionType Mission;
        int32_t Sequence;
        bool Firing;
        bool Ready;
    } cases[] = {
        {"standing", MISSION_GUARD, SEQUENCE_READY, false, true},
        {"no sequence", MISSION_GUARD, SEQUENCE_NONE, false, true},
        {"sticky", MISSION_STICKY, SEQUENCE_READY, false, false},
        {"rescue", MISSION_RESCUE, SEQUENCE_READY, false, false},
        {"firing", MISSION_GUARD, SEQUENCE_FIRE_UP, true, false},
        {"lying down", MISSION_GUARD, SEQUENCE_DOWN, false, false},
        {"undeploying", MISSION_GUARD, SEQUENCE_UNDEPLOY, false, false},
    };
    for (const auto& c : cases) {
        man.Mission = c.Mission;
        man.Sequence = c.Sequence;
        // VehicleFlagC carries the firing state for a soldier. The firing row sets it together
        // with SEQUENCE_FIRE_UP, so the row shows that the pair refuses, not which of the two
        // does.
        man.VehicleFlagC = c.Firing;
        EXPECT_EQ(man.Ready_To_Commence(), c.Ready) << c.Name;
    }
    man.VehicleFlagC = false;
}

TEST_F(InfantryOrdersTest, IdleMissionChoice)
{
    auto enemy = World.Make(Rifle, Crimson, 10, 10);
    const int32_t guard_iq = Rules->GuardArea;
    // GuardArea is the house IQ from which a computer's soldiers guard an area. With 3 as the
    // threshold, the rows with IQ 1 fall below it and those with IQ 5 above it, whatever the
    // loaded rules say.
    Rules->GuardArea = 3;
    WeaponTypeClass* const gun = Rifle->Weapons[0].Weapon;
    ASSERT_NE(gun, nullptr);
    const struct {
        const char* Name;
        bool Human;
        int32_t IQ;
        bool DefaultArea;
        bool Engineer;
        MissionType Before;
        bool Target;
        MissionType After;
        // Rows that leave out the last value are armed. The engineer row is deliberately unarmed:
        // it still gets area guard, while an unarmed soldier who is no engineer falls back to
        // plain guard.
        bool Armed = true;
    } cases[] = {
        {"a computer below the guard-area IQ", false, 1, false, true, MISSION_SLEEP, false, MISSION_GUARD},
        {"an engineer computer above it", false, 5, false, true, MISSION_SLEEP, false, MISSION_AREA_GUARD, false},
        {"an armed computer above it", false, 5, false, false, MISSION_SLEEP, false, MISSION_AREA_GUARD},
        {"an unarmed computer above it", false, 5, false, false, MISSION_SLEEP, false, MISSION_GUARD, false},
        {"a human's", true, 0, false, false, MISSION_SLEEP, false, MISSION_GUARD},
        {"a human's that defaults to guard area", true, 0, true, false, MISSION_SLEEP, false, MISSION_AREA_GUARD},
        {"with a target", true, 0, false, false, MISSION_SLEEP, true, MISSION_ATTACK},
        {"capturing with a target", true, 0, false, false, MISSION_CAPTURE, true, MISSION_CAPTURE},
        {"already guarding", false, 5, false, true, MISSION_GUARD, false, MISSION_GUARD},
        {"waiting", false, 5, false, true, MISSION_WAIT, true, MISSION_WAIT},
    };
    for (const auto& c : cases) {
        InfantryClass& man = Make(Azure);
        Azure->IsHuman = c.Human;
        Azure->IsPlayerControl = c.Human;
        Azure->IQ = c.IQ;
        Rifle->DefaultToGuardArea = c.DefaultArea;
        Rifle->Engineer = c.Engineer;
        // The weapon slot belongs to the type, so clearing it disarms each rifleman of the world,
        // the enemy included. The pointer kept in gun is what brings it back, for the next armed
        // row and after the loop.
        Rifle->Weapons[0].Weapon = c.Armed ? gun : nullptr;
        man.Mission = c.Before;
        // An empty queue and a cleared idle flag make sure that whatever is read afterwards was
        // chosen by this call and is not left from before.
        man.MissionQueue = MISSION_NONE;
        man.Target = c.Target ? enemy.get() : nullptr;
        man.IsInIdleMode = false;
        man.Enter_Idle_Mode(false, true);
        const MissionType now = man.MissionQueue != MISSION_NONE ? man.MissionQueue : man.Mission;
        EXPECT_EQ(now, c.After) << c.Name;
        man.Target = nullptr;
    }
    Rifle->Weapons[0].Weapon = gun;
    Rules->GuardArea = guard_iq;
}

TEST_F(InfantryOrdersTest, TakingADestination)
{
    CellClass& far = World.Cell(10, 6);
    // Taken says whether the order is accepted, and Then which sequence he is in afterwards. A
    // refused order must leave the sequence alone; an accepted one changes it only for the prone
    // soldier who is not a coward, who gets up.
    const struct {
        const char* Name;
        int32_t Sequence;
        bool Prone;
        bool Fraidycat;
        bool JumpJet;
        bool Own_Cell;
        bool Taken;
        int32_t Then;
    } cases[] = {
        {"standing", SEQUENCE_READY, false, false, false, false, true, SEQUENCE_READY},
        {"a human's deployed", SEQUENCE_DEPLOYED, false, false, false, false, false, SEQUENCE_DEPLOYED},
        {"prone, told again", SEQUENCE_PRONE, true, false, false, false, true, SEQUENCE_UP},
        {"a prone coward", SEQUENCE_PRONE, true, true, false, false, true, SEQUENCE_PRONE},
        {"a jump-jet to its own cell", SEQUENCE_READY, false, false, true, true, false, SEQUENCE_READY},
    };
    for (const auto& c : cases) {
        Rifle->Fraidycat = c.Fraidycat;
        Rifle->JumpJet = c.JumpJet;
        InfantryClass& man = Make(Azure);
        AbstractClass* const goal = c.Own_Cell ? static_cast<AbstractClass*>(man.Get_Cell_Ptr()) : &far;
        man.Sequence = c.Sequence;
        man.IsProne = c.Prone;
        // The prone rows start out already heading for the goal, so the order repeats the one he
        // has. This is the case in which he rises to his feet.
        man.Destination = c.Prone ? goal : nullptr;
        // The 5 is a marker: an accepted order resets the word to -1, a refused one leaves the 5
        // standing.
        man.ReservedWord = 5;
        man.Assign_Destination(goal, true);
        // For the prone rows the destination matches before the call as well, so this line proves
        // little there; the marker check two lines down is what shows that the order went through.
        EXPECT_EQ(man.Destination == goal, c.Taken || c.Prone) << c.Name;
        EXPECT_EQ(man.Sequence, c.Then) << c.Name;
        EXPECT_EQ(man.ReservedWord, c.Taken ? -1 : 5) << c.Name;
    }
}

// ---- Cursor and clicks ----

TEST_F(InfantryOrdersTest, EngineerCursorOverBuildings)
{
    Rifle->Engineer = true;
    Power->Repairable = true;
    Power->Capturable = true;
    auto theirs = World.Make(Power, Crimson, 8, 8);
    auto ours = World.Make(Power, Azure, 12, 8);
    InfantryClass& engineer = Make(Azure);
    const float level = Rules->EngineerCaptureLevel;
    // One half has an exact binary form, so the row with health 0.5 meets the level exactly and
    // shows that it counts as capturable. At 0.8 the engineer can only do damage.
    Rules->EngineerCaptureLevel = 0.5f;
    const struct {
        const char* Name;
        TechnoClass* Building;
        double Health;
        ActionType Action;
    } cases[] = {
        {"an enemy's above the capture level", theirs.get(), 0.8, ActionType::Damage},
        {"an enemy's at the capture level", theirs.get(), 0.5, ActionType::Capture},
        {"our damaged one", ours.get(), 0.6, ActionType::GRepair},
        {"our sound one", ours.get(), 1.0, ActionType::NoGRepair},
    };
    for (const auto& c : cases) {
        c.Building->Set_Health_Ratio(c.Health);
        EXPECT_EQ(engineer.What_Action_Object(c.Building, true), c.Action) << c.Name;
    }
    // A repair hut answers by the bridge next to it.
    Power->BridgeRepairHut = true;
    // The loop left our building at full health, so its own state gives no reason to repair. The
    // answer changes from NoGRepair to GRepair below solely because the row reports a broken
    // bridge.
    EXPECT_EQ(engineer.What_Action_Object(ours.get(), true), ActionType::NoGRepair);
    InfantryActionRows.Bridge_Down_Near = [](Cell) { return true; };
    EXPECT_EQ(engineer.What_Action_Object(ours.get(), true), ActionType::GRepair);
    // The row is shared by all infantry of the program, so the real lookup goes back in before
    // another test can ask it.
    InfantryActionRows.Bridge_Down_Near = Map_Bridge_Down_Near;
    Power->BridgeRepairHut = false;
    Rules->EngineerCaptureLevel = level;
}

TEST_F(InfantryOrdersTest, HealerCursor)
{
    WeaponTypeClass* const weapon = Rifle->Weapons[0].Weapon;
    ASSERT_NE(weapon, nullptr);
    const int32_t damage = weapon->Damage;
    // A weapon with negative damage heals, which is what turns a rifleman into a medic. The value
    // sits in the shared weapon type and is put back at the end.
    weapon->Damage = -50;
    auto friend_man = World.Make(Rifle, Azure, 6, 6);
    auto enemy = World.Make(Rifle, Crimson, 10, 10);
    InfantryClass& medic = Make(Azure);
    friend_man->Set_Health_Ratio(0.5);
    EXPECT_EQ(medic.What_Action_Object(&medic, true), ActionType::GuardArea);
    EXPECT_EQ(medic.What_Action_Object(friend_man.get(), true), ActionType::Heal);
    EXPECT_EQ(medic.What_Action_Object(enemy.get(), true), ActionType::AttackSupport);
    // With nothing left to heal, a comrade is an ordinary object again and the cursor offers to
    // select him.
    friend_man->Set_Health_Ratio(1.0);
    EXPECT_EQ(medic.What_Action_Object(friend_man.get(), true), ActionType::Select);
    weapon->Damage = damage;
}

TEST_F(InfantryOrdersTest, OccupierCursor)
{
    Rifle->Occupier = true;
    Power->CanBeOccupied = true;
    Power->MaxNumberOccupants = 2;
    auto house = World.Make(Power, Crimson, 8, 8);
    InfantryClass& man = Make(Azure);
    EXPECT_EQ(man.What_Action_Object(house.get(), true), ActionType::Capture);
    // A limit of 0 leaves no room even in an empty building. The check below excludes capture
    // alone, since the cursor shown instead depends on other rules.
    Power->MaxNumberOccupants = 0;
    EXPECT_NE(man.What_Action_Object(house.get(), true), ActionType::Capture) << "no room";
}

TEST_F(InfantryOrdersTest, ThiefCursorOverVehicles)
{
    UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* const harv = World.Type<UnitTypeClass>("HARV");
    ASSERT_TRUE(tank && harv);
    Rifle->VehicleThief = true;
    auto enemy_tank = World.Make_Unit(tank, Crimson, 8, 7);
    auto enemy_harv = World.Make_Unit(harv, Crimson, 12, 7);
    auto own_tank = World.Make_Unit(tank, Azure, 7, 12);
    InfantryClass& thief = Make(Azure);
    // The harvester rows mean something only if the rules name a harvester at all, so an empty
    // list stops the test here.
    ASSERT_GT(Rules->HarvesterUnit.Count(), 0);
    const bool immune = Scen->Special.IsHarvesterImmune;
    const struct {
        const char* Name;
        TechnoClass* Vehicle;
        bool Train;
        bool Immune;
        ActionType Action;
    } cases[] = {
        {"an enemy tank", enemy_tank.get(), false, false, ActionType::Capture},
        {"an enemy train", enemy_tank.get(), true, false, ActionType::Select},
        {"a harvester", enemy_harv.get(), false, false, ActionType::Capture},
        {"a harvester where they are immune", enemy_harv.get(), false, true, ActionType::Select},
    };
    for (const auto& c : cases) {
        // The flag is set on the type, so during the train row our own tank is a train too. It is
        // cleared after the loop and before the own tank is asked about, so that being a train
        // cannot be the reason for that refusal.
        tank->IsTrain = c.Train;
        Scen->Special.IsHarvesterImmune = c.Immune;
        EXPECT_EQ(thief.What_Action_Object(c.Vehicle, true), c.Action) << c.Name;
    }
    tank->IsTrain = false;
    Scen->Special.IsHarvesterImmune = immune;
    EXPECT_NE(thief.What_Action_Object(own_tank.get(), true), ActionType::Capture) << "its own side's";
}

TEST_F(InfantryOrdersTest, ClicksOnObjects)
{
    // An engineer's Damage is carried out as a capture.
    Rifle->Engineer = true;
    Power->Repairable = true;
    Power->Capturable = true;
    auto theirs = World.Make(Power, Crimson, 8, 8);
    InfantryClass& engineer = Make(Azure);
    // The cursor says Damage because the new building is above the capture level. The click below
    // passes Attack, and the event must still carry the capture mission.
    ASSERT_EQ(engineer.What_Action_Object(theirs.get(), true), ActionType::Damage);
    // An order leaves as an event in the outgoing list and is not applied to the engineer on the
    // spot. The list is emptied first so that a count of 1 can come from this click alone.
    OutList.Clear();
    EXPECT_TRUE(engineer.Active_Click_With_Object(ActionType::Attack, theirs.get(), 1, 0));
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Type(), EventType::MEGAMISSION);
    EXPECT_EQ(OutList[0].Mission(), MISSION_CAPTURE);
    OutList.Clear();
}

TEST_F(InfantryOrdersTest, DeployedDeployerKeepsItsPlace)
{
    Rifle->Deployer = true;
    InfantryClass& man = Make(Azure);
    man.Sequence = SEQUENCE_DEPLOYED;
    const ::Cell open = World.Cell(8, 6).MapCoords;
    // The same deployed soldier is first asked with the type's flag off. Move is offered then, so
    // the cell itself is open and the later NoMove comes from the flag.
    Rifle->Deployer = false;
    ASSERT_EQ(man.What_Action_Cell(open, false, true), ActionType::Move);
    Rifle->Deployer = true;
    EXPECT_EQ(man.What_Action_Cell(open, false, true), ActionType::NoMove);
    OutList.Clear();
    // The click is handed Move although the cursor would not offer it. It has to refuse by itself,
    // and no event may go out.
    EXPECT_FALSE(man.Active_Click_With_Cell(ActionType::Move, open, true));
    EXPECT_EQ(OutList.Count, 0);
    // Selected alone, it is offered to stand up again unless the planning
    // mode is on.
    CurrentObjects.Clear();
    // The selection holds a plain pointer to the soldier, so it is cleared before he is destroyed
    // in TearDown.
    CurrentObjects.Add(&man);
    EXPECT_EQ(man.What_Action_Object(&man, true), ActionType::Self);
    InfantryActionRows.Planning_Mode = [] { return true; };
    EXPECT_EQ(man.What_Action_Object(&man, true), ActionType::NoDeploy);
    // Null is the state in which the row counts as not yet filled, and the list checked in the
    // next test expects to find it there.
    InfantryActionRows.Planning_Mode = nullptr;
    CurrentObjects.Clear();
}

TEST(InfantryActionRows, LaterStepsAreListed)
{
    std::string rows;
    for (const RowOwner& row : Infantry_Action_Missing_Rows()) {
        rows += std::string(row.Row) + " -> " + row.Owner + "\n";
    }
    // The whole text is compared, order included. Filling one of these rows, adding another or
    // renaming an owner therefore has to be matched here.
    EXPECT_EQ(rows, "Jump_Jet_Switch -> Hover, jump-jet and mech locomotors\n"
                    "Planning_Mode -> Command bar, credits counter, planning model and building plans\n");
}

}  // namespace
