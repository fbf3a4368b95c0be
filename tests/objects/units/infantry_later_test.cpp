// The infantry's steps that later work fills in through rows, sabotage with
// C4, making room in a full cell, the warning of a slow shot and the one
// bomb an object may carry.
#include "objects/units/infantry_step_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "ai/team.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/fire_error.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/move_type.h"
#include "objects/core/parasite.h"
#include "objects/effects/bomb.h"
#include "objects/effects/combat.h"
#include "objects/effects/temporal.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "objects/units/placed_infantry.h"
#include "world/test_world.h"

namespace {

// Replaces entries of the InfantryStepRows table with small recorders, then runs a soldier's
// frame, movement, arrival or threat search and checks which entry was asked and what the soldier
// did. Asked holds the record and is shared by the tests, so it is reset before a count. Other
// tests leave the table alone and change Rules, type or weapon values, which they put back
// themselves. TearDown restores only the table.
class InfantryLaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Rifle && Commando && Engineer && Power && Tank && Azure && Crimson);
        World.Set_Player(Azure);
        Register_Class_Factories();
        Rifle->Weapon_Record(1)->Weapon = Rifle->Weapon_Record(0)->Weapon;
    }
    void TearDown() override
    {
        // A freshly built table drops whatever entries the test installed, so no recorder stays
        // behind for the next test.
        InfantryStepRows = InfantryStepRowTable();
        Revoke_Class_Factories();
    }

    using Placed = PlacedInfantry;
    Placed Make(InfantryTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        return Place_Infantry(World, type, house, col, row);
    }
    // The cast is unchecked: pass only objects made from a BuildingTypeClass.
    BuildingClass& As_Building(TechnoClass& techno) { return static_cast<BuildingClass&>(techno); }

    TestWorld World{"tiny"};
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    InfantryTypeClass* Commando = World.Type<InfantryTypeClass>("COMMANDO");
    InfantryTypeClass* Engineer = World.Type<InfantryTypeClass>("ENGINEER");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// Compares the whole text, order and line ends included, so adding, filling in or renaming an
// entry fails here until the expected list is changed with it.
TEST(InfantryStepRows, LaterStepsAreListed)
{
    std::string rows;
    for (const RowOwner& row : Infantry_Step_Missing_Rows()) {
        rows += std::string(row.Row) + " -> " + row.Owner + "\n";
    }
    EXPECT_EQ(rows, "Warp_Moves -> Radiation sites, temporal effects, bombs, EMP, lightning storm\n"
                    "Jump_Jet_Recheck -> Hover, jump-jet and mech locomotors\n"
                    "Parasite_Victim -> Ion blasts, alpha-light shapes, building lights, parasites and grapple\n");
}

// A stand-in of a class whose persistence is not made yet.
template <class T>
struct Unsaved : T {
    // Both refuse with E_NOTIMPL; the tests here neither save nor load these objects.
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

// What the rows were asked, by whom.
struct Asked {
    // Static because the lambdas put into the table capture nothing and so have no place of their
    // own to keep a count.
    static inline int32_t Count = 0;
    static inline const AbstractClass* Who = nullptr;
    static void Note(const AbstractClass* who)
    {
        ++Count;
        // Only the last caller is kept; Count tells whether there were more.
        Who = who;
    }
    static void Reset()
    {
        Count = 0;
        Who = nullptr;
    }
};

// Runs whole frames through AI() and changes one pointer or flag at a time. Rows installed earlier
// stay in the table, so each pointer is cleared again to keep its row out of the later counts.
TEST_F(InfantryLaterTest, TheFrameAsksTheTemporalTeamAndWarpRows)
{
    Placed man = Make(Rifle, Azure, 4, 6);
    Unsaved<TemporalClass> temporal;
    man->TemporalTargetingMe = &temporal;
    InfantryStepRows.Temporal_AI = [](TemporalClass& t) { Asked::Note(&t); };
    Asked::Reset();
    man->AI();
    EXPECT_EQ(Asked::Count, 1);
    EXPECT_EQ(Asked::Who, &temporal);
    // Cleared before the next AI() call, and because the local temporal is destroyed before the
    // man is.
    man->TemporalTargetingMe = nullptr;

    // Only a member of a team tells it.
    InfantryStepRows.Team_Attention = [](FootClass& member) { Asked::Note(&member); };
    Asked::Reset();
    man->AI();
    EXPECT_EQ(Asked::Count, 0);
    Unsaved<TeamClass> team;
    man->Team = &team;
    man->AI();
    EXPECT_EQ(Asked::Who, man.get());
    man->Team = nullptr;

    // A warped infantry drops its target and ends its frame whether it
    // moves on or not; the row is asked only while it is warped.
    InfantryStepRows.Warp_Moves = [](const TechnoClass& techno) {
        Asked::Note(&techno);
        // Answers that it moves on, the answer under which a kept target would be most likely; the
        // target is dropped all the same.
        return true;
    };
    Asked::Reset();
    man->AI();
    // Team_Attention is still installed, but Team is null again, so a count of 0 speaks for both
    // rows.
    EXPECT_EQ(Asked::Count, 0);
    Placed enemy = Make(Rifle, Crimson, 8, 6);
    man->Target = enemy.get();
    man->IsBeingWarped = true;
    man->AI();
    EXPECT_EQ(Asked::Who, man.get());
    EXPECT_EQ(man->Target, nullptr);
    man->IsBeingWarped = false;
}

// Movement_AI asks the row only for a jump-jet type close to its destination. The man stands in
// column 4, so column 7 is three cells away and column 9 is five.
TEST_F(InfantryLaterTest, AJumpJetNearItsGoalRechecksItsLocomotor)
{
    Placed man = Make(Rifle, Azure, 4, 6);
    InfantryStepRows.Jump_Jet_Recheck = [](InfantryClass& infantry) { Asked::Note(&infantry); };
    const bool jumpjet = Rifle->JumpJet;
    struct Case {
        const char* What;
        bool JumpJet;
        int32_t Col;  // of the navigation target
        int32_t Asked;
    };
    const Case cases[] = {
        {"a jump-jet three cells off", true, 7, 1},
        {"a jump-jet five cells off", true, 9, 0},
        {"a walker three cells off", false, 7, 0},
    };
    for (const Case& c : cases) {
        // The flag belongs to the type, not the man, so it takes effect on the soldier already
        // placed and has to be put back after the loop.
        Rifle->JumpJet = c.JumpJet;
        man->Destination = &World.Cell(c.Col, 6);
        Asked::Reset();
        man->Movement_AI();
        EXPECT_EQ(Asked::Count, c.Asked) << c.What;
    }
    Rifle->JumpJet = jumpjet;
    man->Destination = nullptr;
}

// Takes the verdict for a cell blocked by a tank as the yardstick, then changes the parasite and
// its victim in turn. Only a parasite of the man's own that holds this very tank opens the cell.
TEST_F(InfantryLaterTest, TheParasitesVictimNeverBlocks)
{
    Placed man = Make(Rifle, Azure, 4, 6);
    auto tank = World.Make_Unit(Tank, Crimson, 5, 6);
    CellClass* const cell = &World.Cell(5, 6);
    const int32_t blocked = man->Can_Enter_Cell(cell, 2, -1, 0, 0);
    // If the tank did not block to begin with, the checks below would prove nothing.
    ASSERT_NE(blocked, MOVE_OK);

    static ObjectClass* victim = nullptr;
    // Assigned apart from the declaration: a static is initialised once per process, and a
    // repeated run of the test needs the new tank. It is static so that a lambda without captures
    // can read it.
    victim = tank.get();
    InfantryStepRows.Parasite_Victim = [](const ParasiteClass&) { return victim; };
    EXPECT_EQ(man->Can_Enter_Cell(cell, 2, -1, 0, 0), blocked) << "no parasite of its own";
    Unsaved<ParasiteClass> parasite;
    man->Parasite = &parasite;
    EXPECT_EQ(man->Can_Enter_Cell(cell, 2, -1, 0, 0), MOVE_OK);
    victim = nullptr;
    EXPECT_EQ(man->Can_Enter_Cell(cell, 2, -1, 0, 0), blocked) << "it holds nobody";
    // The parasite is a local made after the man and goes first, so the man must not keep a
    // pointer to it.
    man->Parasite = nullptr;
    tank->Remove_From_Map();
}

TEST_F(InfantryLaterTest, AnEngineerAtABridgeHutRepairsTheBridge)
{
    const bool hut = Power->BridgeRepairHut;
    Power->BridgeRepairHut = true;
    auto building = World.Make(Power, Azure, 12, 12);
    BuildingClass& repair_hut = As_Building(*building);
    // A raw pointer, since a successful repair uses the engineer up and a smart pointer here would
    // be a second owner.
    auto* const engineer = new InfantryClass(Engineer, Azure);
    ASSERT_TRUE(World.Place(*engineer, 10, 10));
    // A second engineer on his way to the same hut, there to show that the repair also clears the
    // destination of others.
    Placed other = Make(Engineer, Azure, 7, 10);
    other->Destination = &repair_hut;

    // Without the bridges' repair it goes on as at any other building.
    const auto repair = InfantryStepRows.Repair_Bridge;
    InfantryStepRows.Repair_Bridge = nullptr;
    // False means that the arrival was not dealt with here, and the engineer is not spent.
    EXPECT_FALSE(engineer->Arrive_At_Building(repair_hut));
    EXPECT_TRUE(engineer->IsActive);

    InfantryStepRows.Repair_Bridge = [](InfantryClass& man, BuildingClass& at) {
        Asked::Note(&at);
        // Checked inside the row because the order matters: the repair is handed the engineer, so
        // he may be used up only after it returns.
        EXPECT_TRUE(man.IsActive) << "the engineer repairs before it is used up";
    };
    Asked::Reset();
    EXPECT_TRUE(engineer->Arrive_At_Building(repair_hut));
    EXPECT_EQ(Asked::Who, &repair_hut);
    EXPECT_FALSE(engineer->IsActive);
    EXPECT_EQ(other->Destination, nullptr) << "every infantry forgets the hut";
    InfantryStepRows.Repair_Bridge = repair;
    Power->BridgeRepairHut = hut;
    building->Remove_From_Map();
}

// Each case makes a new building and a new saboteur and sets one obstacle at most. Whether or not
// the charge is planted, the saboteur lives and leaves the building as his destination.
TEST_F(InfantryLaterTest, ASaboteurPlantsC4OnlyOnAFreeBuilding)
{
    struct Case {
        const char* What;
        bool Selling;
        bool Counting;
        bool Carrying;
        bool Plants;
    };
    const Case cases[] = {
        {"a building free of all", false, false, false, true},
        {"one being sold", true, false, false, false},
        {"one with a countdown running", false, true, false, false},
        {"one that carries C4 already", false, false, true, false},
    };
    for (const Case& c : cases) {
        auto target = World.Make(Power, Crimson, 12, 12);
        BuildingClass& building = As_Building(*target);
        building.Mission = c.Selling ? MISSION_SELLING : MISSION_GUARD;
        if (c.Counting) {
            building.CountdownB.Start(100);
        }
        building.IsC4Attached = c.Carrying;
        // It comes to rest in the building's cell.
        Placed man(std::make_unique<InfantryClass>(Commando, Azure));
        {
            // The building fills the cell, so an ordinary placement could be refused; during
            // scenario reading, placement asks no move verdict.
            ScenarioInitScope scenario;
            ASSERT_TRUE(World.Place(*man.Man, 12, 12));
        }
        man->Assign_Mission(MISSION_SABOTAGE, true);
        man->Destination = &building;

        man->Per_Cell_Process(FootClass::CELL_SETTLED);
        // Compares with this man rather than with null, so the case that carries C4 already must
        // not take him as its planter.
        EXPECT_EQ(building.C4Planter == man.get(), c.Plants) << c.What;
        EXPECT_EQ(building.C4Timer.Remaining() > 0, c.Plants) << c.What;
        if (c.Plants) {
            // The product is cut to whole frames and the flash count is half of that, rounded
            // down: a C4Delay of 0.25 gives 225 frames and a FlashCount of 112.
            const int32_t frames = static_cast<int32_t>(Rules->C4Delay * 900.0);
            EXPECT_TRUE(building.IsC4Attached);
            EXPECT_EQ(building.C4Timer.Duration, frames);
            EXPECT_EQ(building.FlashCount, frames / 2);
        }
        EXPECT_NE(man->Destination, &building) << c.What << ": it steps away";
        EXPECT_TRUE(man->IsActive) << c.What;
        building.Mission = MISSION_GUARD;
        // The saboteur is gone at the end of this round, so the building lets go of him first.
        building.C4Planter = nullptr;
        building.Remove_From_Map();
    }
}

// Measures what one blast does to a bystander, heals him, then lets the saboteur arrive and
// expects three times that loss. The comparison holds only while the bystander survives, as a dead
// man's loss stops at his strength.
TEST_F(InfantryLaterTest, ASaboteurAtItsCellBlastsItThreeTimes)
{
    const int32_t strength = Rules->BridgeStrength;
    // Small blasts that leave the bystander standing.
    Rules->BridgeStrength = 4;
    Placed man = Make(Commando, Azure, 6, 6);
    Placed bystander = Make(Rifle, Azure, 6, 6);
    man->Assign_Mission(MISSION_SABOTAGE, true);
    // Another cell than the one it was sent to is nothing to it.
    man->Destination = &World.Cell(7, 6);
    // He stands in 6,6 but was sent to 7,6, so the arrival is turned down and nothing explodes.
    EXPECT_FALSE(man->Sabotage_On_Arrival(World.Cell(6, 6), nullptr));

    const int32_t full = bystander->Strength;
    // Same centre, strength, source and warhead as the sabotage is expected to use, so that the
    // two losses can be compared.
    Combat_Damage_Area(man->Coord, Rules->BridgeStrength, man.get(), Rules->C4Warhead, false);
    const int32_t one_blast = full - bystander->Strength;
    ASSERT_GT(one_blast, 0);
    // Healed so that the second measurement starts from full strength again.
    bystander->Strength = full;

    man->Destination = &World.Cell(6, 6);
    man->Per_Cell_Process(FootClass::CELL_SETTLED);
    // If the single blast took 2 points, the arrival must take 6.
    EXPECT_EQ(full - bystander->Strength, 3 * one_blast);
    ASSERT_TRUE(man->IsActive);
    EXPECT_EQ(man->MissionQueue, MISSION_MOVE);
    EXPECT_NE(man->Destination, &World.Cell(6, 6)) << "it steps off the cell it blasts";
    Rules->BridgeStrength = strength;
}

// When a man settles in a cell whose corners are all taken, the others there are given a
// destination. Only the third man's arrival is processed, so the other two can have theirs from
// nowhere else.
TEST_F(InfantryLaterTest, FullCornersMakeTheOthersMoveOn)
{
    const bool scatter = Rules->PlayerScatter;
    // The men belong to Azure, the player's house here, so the setting is turned on rather than
    // left to the loaded rules.
    Rules->PlayerScatter = true;
    Placed first = Make(Rifle, Azure, 6, 6);
    Placed second = Make(Rifle, Azure, 6, 6);
    Placed third = Make(Rifle, Azure, 6, 6);
    CellClass& cell = World.Cell(6, 6);
    // 0x1C is bits 2, 3 and 4, one for each corner spot that placement hands out; three men fill
    // them all.
    ASSERT_EQ(cell.OccupyFlags & 0x1C, 0x1C);
    for (InfantryClass* man : {first.get(), second.get(), third.get()}) {
        man->Assign_Mission(MISSION_GUARD, true);
    }
    third->Per_Cell_Process(FootClass::CELL_SETTLED);
    EXPECT_NE(first->Destination, nullptr);
    EXPECT_NE(second->Destination, nullptr);

    // With a corner free nobody is pushed.
    Placed lone = Make(Rifle, Azure, 9, 6);
    // Two men leave one of the three corners free.
    Placed pair = Make(Rifle, Azure, 9, 6);
    lone->Assign_Mission(MISSION_GUARD, true);
    pair->Per_Cell_Process(FootClass::CELL_SETTLED);
    EXPECT_EQ(lone->Destination, nullptr);
    Rules->PlayerScatter = scatter;
}

// Fire_AI makes the target's cell scatter when the weapon's speed is below Rules->Incoming. The
// test is strict: with a speed of 40, an Incoming of 41 warns and one of 40 does not.
TEST_F(InfantryLaterTest, ASlowShotWarnsTheTargetsCell)
{
    const bool scatter = Rules->PlayerScatter;
    const int32_t incoming = Rules->Incoming;
    Rules->PlayerScatter = true;
    WeaponTypeClass* const weapon = Rifle->Weapon_Record(0)->Weapon;
    // Only the timid step aside of their own will.
    InfantryTypeClass* const civilian = World.Type<InfantryTypeClass>("CIVILIAN");
    ASSERT_TRUE(weapon && civilian && civilian->Fraidycat);
    struct Case {
        const char* What;
        int32_t Incoming;
        bool Warned;
    };
    const Case cases[] = {
        {"a shot slower than the rules' Incoming", weapon->Speed + 1, true},
        {"one as fast", weapon->Speed, false},
    };
    for (const Case& c : cases) {
        Rules->Incoming = c.Incoming;
        // Both men are made anew for each case, so neither a reload nor a destination from the
        // first shot carries over to the second.
        Placed shooter = Make(Rifle, Azure, 4, 6);
        Placed target = Make(civilian, Crimson, 8, 6);
        // Standing ready on guard, the target has no destination of its own; one that appears
        // after the shot comes from the warning.
        target->Assign_Mission(MISSION_GUARD, true);
        target->Do_Action(SEQUENCE_READY, true);
        shooter->Target = target.get();
        shooter->Fire_AI();
        EXPECT_EQ(target->Destination != nullptr, c.Warned) << c.What;
    }
    Rules->Incoming = incoming;
    Rules->PlayerScatter = scatter;
}

// Can_Fire refuses only when both hold: the warhead plants bombs and the target carries one.
// Either alone must not give FIRE_ILLEGAL.
TEST_F(InfantryLaterTest, OneBombToAnObject)
{
    WarheadTypeClass* const warhead = Rifle->Weapon_Record(0)->Weapon->Warhead;
    ASSERT_NE(warhead, nullptr);
    const bool tavo = warhead->TavoBomb;
    Placed man = Make(Rifle, Azure, 4, 6);
    Placed enemy = Make(Rifle, Crimson, 5, 6);
    Unsaved<BombClass> bomb;
    struct Case {
        const char* What;
        bool TavoBomb;
        bool Carries;
        bool Refused;
    };
    const Case cases[] = {
        {"a bomb on a bombed object", true, true, true},
        {"a bomb on a clean one", true, false, false},
        {"a plain shot on a bombed one", false, true, false},
    };
    for (const Case& c : cases) {
        warhead->TavoBomb = c.TavoBomb;
        enemy->AttachedBomb = c.Carries ? &bomb : nullptr;
        // Compares with FIRE_ILLEGAL alone, so in the cases not refused any other verdict passes.
        EXPECT_EQ(man->Can_Fire(enemy.get(), 0, false) == FIRE_ILLEGAL, c.Refused) << c.What;
    }
    // The bomb is a local made after the enemy and is destroyed before him, so the pointer is
    // cleared first.
    enemy->AttachedBomb = nullptr;
    warhead->TavoBomb = tavo;
}

// Runs the same guard frame with and without a building on the cell. The second run is the
// control: it shows that the building, not the guard mission, gives him a destination.
TEST_F(InfantryLaterTest, AGuardOnABuildingCellStepsAside)
{
    for (const bool built : {true, false}) {
        auto building = built ? World.Make(Power, Azure, 12, 12) : nullptr;
        auto* const man = new InfantryClass(Rifle, Azure);
        {
            // Lets him be placed on a cell that the building holds; the scope ends before his
            // frame runs, so AI() sees ordinary play.
            ScenarioInitScope scenario;
            ASSERT_TRUE(World.Place(*man, 12, 12));
        }
        man->Assign_Mission(MISSION_GUARD, true);
        man->AI();
        EXPECT_EQ(man->Destination != nullptr, built);
        man->Remove_From_Map();
        if (building) {
            building->Remove_From_Map();
        }
    }
}

// Greatest_Threat is asked with the same arguments in each case; only the type, the weapons and
// the destination differ. The man stands at 6,6, so the near tank is 2 cells away and the far one
// 24, on either side of the fifteen-cell limit.
TEST_F(InfantryLaterTest, ThreatsByAbility)
{
    InfantryTypeClass* const thief = World.Type<InfantryTypeClass>("THIEF");
    ASSERT_TRUE(thief && thief->VehicleThief);
    // A car thief only: the Thief flag adds threat bits of its own.
    const bool thief_flag = thief->Thief;
    thief->Thief = false;
    auto near_tank = World.Make_Unit(Tank, Crimson, 8, 6);
    auto far_tank = World.Make_Unit(Tank, Crimson, 30, 6);
    Placed enemy = Make(Rifle, Crimson, 6, 8);
    // References into the RIFLE type's own slots: emptying them disarms every RIFLE, the enemy
    // included, but not the thief.
    WeaponStruct& slot0 = *Rifle->Weapon_Record(0);
    WeaponStruct& slot1 = *Rifle->Weapon_Record(1);
    WeaponTypeClass* const weapon = slot0.Weapon;
    struct Case {
        const char* What;
        InfantryTypeClass* Type;
        bool Armed;
        UnitClass* Goal;        // the navigation target
        AbstractClass* Picked;  // null: none; the enemy rifle: any threat
    };
    const Case cases[] = {
        {"a thief takes the car it heads for", thief, false, near_tank.get(), near_tank.get()},
        {"but not one beyond fifteen cells", thief, false, far_tank.get(), enemy.get()},
        {"an unarmed soldier sees no threat", Rifle, false, nullptr, nullptr},
        {"an armed one does", Rifle, true, nullptr, enemy.get()},
    };
    for (const Case& c : cases) {
        // Both slots change together, because SetUp put the weapon in the second one too and a
        // single full slot would leave the soldier armed.
        slot0.Weapon = c.Armed ? weapon : nullptr;
        slot1.Weapon = c.Armed ? weapon : nullptr;
        Placed man = Make(c.Type, Azure, 6, 6);
        man->Destination = c.Goal;
        AbstractClass* const threat = man->Greatest_Threat(0, man->Center_Coord(), false);
        // The enemy rifle in Picked stands for any threat except the goal, as a tank may be chosen
        // as well as the soldier. For the far tank this shows that the thief does not take the car
        // he heads for.
        if (c.Picked == enemy.get()) {
            EXPECT_NE(threat, nullptr) << c.What;
            EXPECT_NE(threat, c.Goal) << c.What;
        } else {
            EXPECT_EQ(threat, c.Picked) << c.What;
        }
        man->Destination = nullptr;
    }
    slot0.Weapon = weapon;
    slot1.Weapon = weapon;
    thief->Thief = thief_flag;
    near_tank->Remove_From_Map();
    far_tank->Remove_From_Map();
}

// Settling in a cell must refresh the point he looks from, even when he has moved only inside that
// cell.
TEST_F(InfantryLaterTest, ItsSightFollowsItToRest)
{
    Placed man = Make(Rifle, Azure, 6, 6);
    man->Assign_Mission(MISSION_GUARD, true);
    ASSERT_TRUE(man->SightPending);
    // It stepped within the cell since it last looked around.
    const Coordinate looked = man->SightCoord;
    man->Coord.X += 40;
    man->Per_Cell_Process(FootClass::CELL_SETTLED);
    EXPECT_NE(man->SightCoord, looked);
    EXPECT_EQ(man->SightCoord, man->Center_Coord());
    EXPECT_TRUE(man->SightPending);
    // Moved back so that he ends at the spot where he was placed.
    man->Coord.X -= 40;
}

} // namespace
