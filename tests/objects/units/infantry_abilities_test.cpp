// An infantry's abilities: disguise, the display name, vehicle theft, deploying,
// the team scripts' hooks and the notices it answers.
#include <gtest/gtest.h>

#include <memory>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "net/session/session.h"
#include "objects/core/mission_type.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own World. Rules,
// Session and the type objects are reached through pointers or globals, so a test that changes one
// of them puts the old value back, either at its end or in TearDown.
class InfantryAbilitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // Checked before any test body runs, because the tests dereference these pointers freely.
        // A fatal failure in SetUp makes GoogleTest skip the body.
        ASSERT_TRUE(Rifle && Spy && Thief && Gunner && Tank && Azure && Crimson);
        World.Set_Player(Azure);
        Register_Class_Factories();
        Saved_Allied = Rules->AlliedDisguise;
        Saved_Soviet = Rules->SovietDisguise;
        // The two defaults differ on purpose. With Azure on side 0 and Crimson on side 1, a
        // default look of Rifle or Spy shows which side's default was taken.
        Rules->AlliedDisguise = Rifle;
        Rules->SovietDisguise = Spy;
        Azure->SideIndex = 0;
        Crimson->SideIndex = 1;
    }
    void TearDown() override
    {
        Rules->AlliedDisguise = Saved_Allied;
        Rules->SovietDisguise = Saved_Soviet;
        // ThiefTakesAnEnemyVehicle switches this flag on. Resetting it here also covers a test
        // that an ASSERT ends early.
        Thief->Thief = false;
        Revoke_Class_Factories();
    }
    // The caller owns the man and takes him off the map before the pointer goes out of scope. The
    // placing is checked with EXPECT because ASSERT returns without a value and would not compile
    // in a function that returns one.
    std::unique_ptr<InfantryClass> Make(InfantryTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        auto man = std::make_unique<InfantryClass>(type, house);
        EXPECT_TRUE(World.Place(*man, col, row));
        return man;
    }

    // World has to stay the first member: the pointers below are initialised in the order of
    // declaration and call into it.
    TestWorld World{"tiny"};
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    InfantryTypeClass* Spy = World.Type<InfantryTypeClass>("SPY");
    InfantryTypeClass* Thief = World.Type<InfantryTypeClass>("THIEF");
    InfantryTypeClass* Gunner = World.Type<InfantryTypeClass>("GUNNER");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    InfantryTypeClass* Saved_Allied = nullptr;
    InfantryTypeClass* Saved_Soviet = nullptr;
};

TEST_F(InfantryAbilitiesTest, TakesTheLookOfAnotherInfantry)
{
    auto spy = Make(Rifle, Crimson, 4, 4);
    auto plain = Make(Rifle, Azure, 6, 4);
    auto posing = Make(Rifle, Crimson, 8, 4);

    // Only an infantry lends its look.
    auto tank = World.Make_Unit(Tank, Azure, 10, 4);
    // The tank is refused even though the spy has no disguise yet, so the flag stays clear.
    spy->Take_Disguise(tank.get());
    EXPECT_FALSE(spy->IsDisguised);

    // The plain man wears no disguise, so his real type and house are copied: Rifle and Azure.
    spy->Take_Disguise(plain.get());
    EXPECT_TRUE(spy->IsDisguised);
    EXPECT_EQ(spy->DisguiseType, Rifle);
    EXPECT_EQ(spy->DisguiseHouse, Azure);

    // A disguised one lends its disguise, not itself.
    posing->IsDisguised = true;
    // The man posing is a Rifle of Crimson underneath. Finding Gunner and Azure on the copier
    // shows that the disguise was read and not his real type and owner.
    posing->DisguiseType = Gunner;
    posing->DisguiseHouse = Azure;
    auto other = Make(Thief, Crimson, 4, 6);
    other->Take_Disguise(posing.get());
    EXPECT_EQ(other->DisguiseType, Gunner);
    EXPECT_EQ(other->DisguiseHouse, Azure);

    // The player (Azure) is fooled by the spy; its own side sees it as it is.
    EXPECT_TRUE(spy->Is_Disguised_To(Azure));
    EXPECT_FALSE(spy->Is_Disguised_To(Crimson));
    EXPECT_EQ(spy->Get_Disguise(false), Rifle);
    EXPECT_EQ(spy->Full_Name(), Rifle->UIText);
    // The look depends on who is watching. With Crimson as the player the spy shows its real
    // house, although DisguiseHouse still holds Azure.
    World.Set_Player(Crimson);
    EXPECT_EQ(spy->Get_Disguise_House(false), Crimson) << "its own side";
    // Until here the disguise and the spy's own type were both Rifle. Gunner sets them apart, so
    // Rifle in the next checks has to be the real type.
    spy->DisguiseType = Gunner;
    EXPECT_EQ(spy->Get_Disguise(false), Rifle);
    EXPECT_EQ(spy->Full_Name(), Rifle->UIText);
    // A disguise posing as a third house that is not the viewer's is no disguise to it.
    World.Set_Player(Azure);
    spy->DisguiseHouse = Crimson;
    EXPECT_FALSE(spy->Is_Disguised_To(Azure));
    for (auto* man : {spy.get(), plain.get(), posing.get(), other.get()}) {
        man->Remove_From_Map();
    }
    tank->Remove_From_Map();
}

TEST_F(InfantryAbilitiesTest, LosingADisguise)
{
    // Without a disguise type the default look is the viewer's side's.
    auto enemy = Make(Rifle, Crimson, 4, 4);
    enemy->IsDisguised = true;
    EXPECT_EQ(enemy->Get_Disguise(false), Rifle) << "the player's side 0 default";
    // With no disguise set beyond the flag, the house also falls back to the viewer's, Azure, and
    // not to the owner, Crimson.
    EXPECT_EQ(enemy->Get_Disguise_House(false), Azure);
    enemy->Clear_Disguised_Flag();
    EXPECT_FALSE(enemy->IsDisguised);

    // One that is always disguised takes its own side's default at once.
    ASSERT_TRUE(Spy->PermaDisguise);
    auto spy = Make(Spy, Crimson, 6, 4);
    spy->IsDisguised = true;
    // Gunner is neither side's default, so the check for Spy below proves that the clearing
    // replaced the type as well as keeping the flag.
    spy->DisguiseType = Gunner;
    spy->Clear_Disguised_Flag();
    EXPECT_TRUE(spy->IsDisguised);
    EXPECT_EQ(spy->DisguiseType, Spy) << "side 1 default";
    EXPECT_EQ(spy->DisguiseHouse, Crimson);
    enemy->Remove_From_Map();
    spy->Remove_From_Map();
}

TEST_F(InfantryAbilitiesTest, TechnicianName)
{
    auto man = Make(Rifle, Azure, 4, 4);
    EXPECT_EQ(man->Full_Name(), Rifle->UIText);
    man->IsTechnician = true;
    // The wording is left open; it just has to differ from the type's own text.
    EXPECT_NE(man->Full_Name(), Rifle->UIText);
    man->Remove_From_Map();
}

TEST_F(InfantryAbilitiesTest, ThiefTakesAnEnemyVehicle)
{
    Thief->Thief = true;
    // An allied vehicle next to it: nothing happens.
    auto own = World.Make_Unit(Tank, Azure, 5, 4);
    // Held by a raw pointer instead of through Make, because a successful theft uses the thief up
    // and leaves him inactive.
    auto* const thief = new InfantryClass(Thief, Azure);
    ASSERT_TRUE(World.Place(*thief, 6, 4));
    // The tank stands at column 5 and the thief at column 6, so distance cannot be what stops him
    // here; the owner is.
    thief->Destination = own.get();
    EXPECT_FALSE(thief->Thief_AI());
    EXPECT_EQ(own->Owner, Azure);
    EXPECT_TRUE(thief->IsActive);
    own->Remove_From_Map();

    // An enemy one far away is walked to; once at it, it changes hands.
    auto car = World.Make_Unit(Tank, Crimson, 12, 4);
    // The car is six columns away, so this call returns false and leaves the owner alone. Thief_AI
    // returns true once the theft has taken place.
    thief->Destination = car.get();
    EXPECT_FALSE(thief->Thief_AI());
    EXPECT_EQ(car->Owner, Crimson);
    // Puts the thief on the car's own spot at once, so the test need not run the walk there.
    thief->Set_Coord(car->Center_Coord());
    EXPECT_TRUE(thief->Thief_AI());
    EXPECT_EQ(car->Owner, Azure);
    // What the car keeps is the heap number of the thief's type, not a pointer to the man, who is
    // inactive by now.
    EXPECT_EQ(car->WordL, Thief->HeapID) << "it leaves again as the thief";
    EXPECT_FALSE(thief->IsActive);
    car->Remove_From_Map();
}

TEST_F(InfantryAbilitiesTest, IronCurtainKills)
{
    auto* const man = new InfantryClass(Rifle, Crimson);
    ASSERT_TRUE(World.Place(*man, 4, 4));
    man->Iron_Curtain(100);
    EXPECT_LE(man->Strength, 1) << man->Sequence << " " << man->IsActive;
    // He may still be playing a death sequence or be inactive already; either counts as killed.
    EXPECT_TRUE(InfantryClass::Is_Death_Sequence(man->Sequence) || !man->IsActive);
}

TEST_F(InfantryAbilitiesTest, TeamHooks)
{
    // Panic picks the hook: true calls Team_Hook_B, false calls Team_Hook_C. Before and After are
    // the man's Fear around that call.
    struct Case {
        const char* What;
        bool Fearless;
        int32_t Before;
        bool Panic;
        int32_t After;
    };
    // Team_Hook_B lifts Fear from 0 to 300 and Team_Hook_C drops it from 120 to 0. A fearless type
    // keeps its value under both.
    const Case cases[] = {
        {"panic", false, 0, true, 300},
        {"fearless does not panic", true, 0, true, 0},
        {"calm", false, 120, false, 0},
        {"fearless stays as it is", true, 120, false, 120},
    };
    // Fearless belongs to the type, not to the man, so it is saved here and restored after the
    // loop.
    const bool fearless = Rifle->Fearless;
    auto man = Make(Rifle, Azure, 4, 4);
    for (const Case& c : cases) {
        Rifle->Fearless = c.Fearless;
        man->Fear = c.Before;
        c.Panic ? man->Team_Hook_B() : man->Team_Hook_C();
        EXPECT_EQ(man->Fear, c.After) << c.What;
    }
    Rifle->Fearless = fearless;
    man->Team_Hook_A();
    EXPECT_TRUE(man->ScriptFlag);
    man->Team_Hook_D(1);
    EXPECT_EQ(man->Sequence, Rifle->Sequence[SEQUENCE_IDLE2].FrameCount > 0 ? SEQUENCE_IDLE2 : man->Sequence);
    man->Remove_From_Map();
}

TEST_F(InfantryAbilitiesTest, DeployAndUndeployByUnload)
{
    ASSERT_TRUE(Gunner->Deployer);
    auto man = Make(Gunner, Azure, 4, 4);
    man->Assign_Mission(MISSION_UNLOAD, true);
    // Called directly, so one pass of the mission runs without the game loop. That pass starts the
    // deploying and queues guard to follow it.
    man->Mission_Unload();
    EXPECT_EQ(man->Sequence, SEQUENCE_DEPLOY);
    EXPECT_EQ(man->MissionQueue, MISSION_GUARD);
    // Deployed with an undeploy delay: the delay is waited, no sequence forced.
    man->Do_Action(SEQUENCE_DEPLOYED, true);
    EXPECT_EQ(man->Mission_Unload(), Gunner->UndeployDelay);
    EXPECT_EQ(man->Sequence, SEQUENCE_DEPLOYED);
    man->Remove_From_Map();
}

TEST_F(InfantryAbilitiesTest, ComputerDeployerWaitsItsDelay)
{
    ASSERT_TRUE(Gunner->DeployFire);
    const int32_t undeploy = Gunner->UndeployDelay;
    // A copy of the whole list, since Clear empties the one in Rules.
    const TypeList<int32_t> delays = Rules->AIAutoDeployFrameDelay;
    // With -1 there is no undeploy delay, which keeps getting up again out of the first half of
    // the test.
    Gunner->UndeployDelay = -1;
    Rules->AIAutoDeployFrameDelay.Clear();
    // All three entries are the same, so the wait is 100 frames whichever of them is read.
    for (int32_t i = 0; i < 3; ++i) {
        Rules->AIAutoDeployFrameDelay.Add(100);
    }
    auto man = Make(Gunner, Crimson, 4, 4);
    ASSERT_FALSE(Crimson->Is_Human_Control());
    // No frames have passed out of the 100 required. A result of -1 means that nothing was
    // started.
    man->MissionStartFrame = GameFrame;
    EXPECT_EQ(man->Guard_Deploy_AI(), -1) << "too soon";
    EXPECT_NE(man->Sequence, SEQUENCE_DEPLOY);
    // Exactly 100 frames have now passed, which is enough. The destination is then the one thing
    // holding the man back, as clearing it shows.
    man->MissionStartFrame = GameFrame - 100;
    man->Destination = &World.Cell(6, 6);
    EXPECT_EQ(man->Guard_Deploy_AI(), -1) << "on its way";
    man->Destination = nullptr;
    // The value returned is the length in frames of the sequence just started; the undeploying
    // below answers in the same way.
    EXPECT_EQ(man->Guard_Deploy_AI(), Gunner->Sequence[SEQUENCE_DEPLOY].FrameCount);
    EXPECT_EQ(man->Sequence, SEQUENCE_DEPLOY);

    // A human's deployer never deploys by itself; one with an undeploy delay
    // gets up from a deployed sequence.
    auto own = Make(Gunner, Azure, 6, 4);
    // He has waited the same 100 frames as the computer's man, so the difference in the result
    // comes from his house.
    own->MissionStartFrame = GameFrame - 100;
    EXPECT_EQ(own->Guard_Deploy_AI(), -1);
    Gunner->UndeployDelay = 30;
    own->Do_Action(SEQUENCE_DEPLOYED, true);
    EXPECT_EQ(own->Guard_Deploy_AI(), Gunner->Sequence[SEQUENCE_UNDEPLOY].FrameCount);
    EXPECT_EQ(own->Sequence, SEQUENCE_UNDEPLOY);

    Gunner->UndeployDelay = undeploy;
    Rules->AIAutoDeployFrameDelay = delays;
    man->Remove_From_Map();
    own->Remove_From_Map();
}

TEST_F(InfantryAbilitiesTest, EngineerAtABuilding)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    InfantryTypeClass* const engineer = World.Type<InfantryTypeClass>("ENGINEER");
    ASSERT_TRUE(power && engineer);
    const bool capturable = power->Capturable;
    // Each row sets up one building and sends one engineer of Azure to it. UsedUp tells whether
    // the engineer is gone afterwards.
    struct Case {
        const char* What;
        HouseClass* Holder;
        bool Capturable;
        bool Selling;
        double Health;         // of the building before
        bool EngineerDamage;   // a network game with the session's engineer option
        HouseClass* Owner;     // the building's afterwards
        bool UsedUp;
        int32_t Strength;      // afterwards: 1 whole, 0 as it was, -1 less
    };
    // Read from the rules, so that the last row sits exactly on the limit: at that ratio the
    // building is taken, while at 1.0 it is damaged.
    const double red = Rules->ConditionRed;
    const Case cases[] = {
        {"an enemy's capturable building is taken", Crimson, true, false, 1.0, false, Azure, true, 0},
        {"one that is not capturable only uses it up", Crimson, false, false, 1.0, false, Crimson, true, 0},
        {"one being sold sends it away", Crimson, true, true, 1.0, false, Crimson, false, 0},
        {"an ally's at full strength sends it away", Azure, true, false, 1.0, false, Azure, false, 1},
        {"an ally's damaged one is made whole", Azure, true, false, 0.5, false, Azure, true, 1},
        {"with engineer damage an enemy's is damaged", Crimson, true, false, 1.0, true, Crimson, true, -1},
        {"with engineer damage one at red is taken", Crimson, true, false, red, true, Azure, true, 0},
    };
    const GameType game = Session.Type;
    for (const Case& c : cases) {
        power->Capturable = c.Capturable;
        // The game type and the option are switched together, as the damage rows need a network
        // game with the option on.
        Session.Type = c.EngineerDamage ? GAME_INTERNET : GAME_NORMAL;
        Session.Options.MultiEngineer = c.EngineerDamage;
        auto building = World.Make(power, c.Holder, 12, 12);
        building->Set_Health_Ratio(c.Health);
        // Taken after the health is set, so a row starting at 0.5 is compared with its damaged
        // strength and not with the full one.
        const int32_t before = building->Strength;
        if (c.Selling) {
            building->Mission = MISSION_SELLING;
        }
        auto* const man = new InfantryClass(engineer, Azure);
        ASSERT_TRUE(World.Place(*man, 10, 10));
        man->Destination = building.get();
        // True means the arrival was dealt with, and that includes being sent away. The plain
        // soldier at the end gets false.
        EXPECT_TRUE(man->Arrive_At_Building(static_cast<BuildingClass&>(*building))) << c.What;
        EXPECT_EQ(building->Owner, c.Owner) << c.What;
        EXPECT_EQ(!man->IsActive, c.UsedUp) << c.What;
        if (c.Strength > 0) {
            EXPECT_EQ(building->Strength, power->Strength) << c.What;
        } else if (c.Strength == 0) {
            EXPECT_EQ(building->Strength, before) << c.What;
        } else {
            EXPECT_LT(building->Strength, before) << c.What;
            // The damage has to leave the building standing; an engineer does not destroy it.
            EXPECT_GT(building->Strength, 0) << c.What;
        }
        if (man->IsActive) {
            EXPECT_NE(man->Destination, building.get()) << c.What << ": it steps away";
            man->Remove_From_Map();
        }
        // Ends the selling set above, so the building is not taken off the map in the middle of a
        // sale.
        building->Mission = MISSION_GUARD;
        building->Remove_From_Map();
    }
    Session.Type = game;
    Session.Options.MultiEngineer = false;
    power->Capturable = capturable;

    // A plain soldier does nothing at a building.
    auto building = World.Make(power, Crimson, 12, 12);
    auto* const rifle = new InfantryClass(Rifle, Azure);
    ASSERT_TRUE(World.Place(*rifle, 10, 10));
    EXPECT_FALSE(rifle->Arrive_At_Building(static_cast<BuildingClass&>(*building)));
    rifle->Remove_From_Map();
    building->Remove_From_Map();
}

TEST_F(InfantryAbilitiesTest, ComingToRestOnWaterOrRock)
{
    InfantryTypeClass* const commando = World.Type<InfantryTypeClass>("COMMANDO");
    // The last row relies on this flag to tell the commando from the Rifle, who dies in the same
    // water.
    ASSERT_TRUE(commando && commando->C4);
    struct Case {
        const char* What;
        InfantryTypeClass* Type;
        LandType Land;
        bool Dies;
    };
    const Case cases[] = {
        {"water", Rifle, LAND_WATER, true},
        {"rock", Rifle, LAND_ROCK, true},
        {"clear ground", Rifle, LAND_CLEAR, false},
        {"a C4 type in water", commando, LAND_WATER, false},
    };
    CellClass& cell = World.Cell(6, 6);
    const LandType land = cell.LandType;
    for (const Case& c : cases) {
        auto* const man = new InfantryClass(c.Type, Azure);
        ASSERT_TRUE(World.Place(*man, 6, 6)) << c.What;
        man->Assign_Mission(MISSION_GUARD, true);
        // Changed after the man is placed, so that the placing itself meets the cell's original
        // ground and cannot be refused for water or rock.
        cell.LandType = c.Land;
        const int32_t strength = man->Strength;
        man->Per_Cell_Process(FootClass::CELL_SETTLED);
        // A man who has lost strength counts as dying even if he is still active, for instance
        // while his death plays out.
        const bool dead = !man->IsActive || man->Strength < strength;
        EXPECT_EQ(dead, c.Dies) << c.What;
        // Put back inside the loop, because the next row places its man on this same cell.
        cell.LandType = land;
        if (man->IsActive && !c.Dies) {
            man->Remove_From_Map();
        }
    }
}

TEST_F(InfantryAbilitiesTest, EnteringAVehicleWithoutRoom)
{
    // Zero or fewer passengers means the tank has no room, which is what the whole test rests on.
    ASSERT_LE(Tank->Passengers, 0);
    auto tank = World.Make_Unit(Tank, Azure, 8, 4);
    auto man = Make(Rifle, Azure, 6, 4);
    // Man and tank now share one spot, so the arrival is judged on room and not on distance.
    man->Set_Coord(tank->Center_Coord());
    man->Mission = MISSION_ENTER;
    man->Destination = tank.get();
    man->Enter_On_Arrival(World.Cell(8, 4));
    EXPECT_TRUE(man->IsActive);
    EXPECT_FALSE(man->InLimbo) << "left outside";
    EXPECT_EQ(tank->Cargo.Count, 0);
    // Dropping the tank as destination, with guard queued, keeps him from trying the full vehicle
    // again.
    EXPECT_NE(man->Destination, tank.get());
    EXPECT_EQ(man->MissionQueue, MISSION_GUARD);
    man->Remove_From_Map();
    tank->Remove_From_Map();
}

TEST_F(InfantryAbilitiesTest, Notices)
{
    auto man = Make(Rifle, Azure, 4, 4);
    const bool crashable = Rifle->Crashable;
    // The same notice is sent with the type's flag off and then on, so the two answers differ
    // through Crashable alone.
    Rifle->Crashable = false;
    EXPECT_FALSE(man->Receive_Notice(FootClass::NOTICE_CRASHED, 0));
    EXPECT_FALSE(man->Receive_Notice(FootClass::NOTICE_LEAVE_DOCK, 0)) << "not a flyer";
    Rifle->Crashable = true;
    EXPECT_TRUE(man->Receive_Notice(FootClass::NOTICE_CRASHED, 0));
    EXPECT_EQ(man->Get_Height(), 0);
    Rifle->Crashable = crashable;
    man->Remove_From_Map();
}

}  // namespace
