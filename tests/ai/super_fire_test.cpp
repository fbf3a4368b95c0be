// Firing a house's super weapons on the battle world, by kind: the missile
// from the sky or a silo, the iron curtain's block, the storm, the two halves
// of a chrono warp and the paradrops; the SPECIAL_PLACE order's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "ai/super_fire_rows.h"
#include "ai/super_rows.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/countdown.h"
#include "game/event.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/units/building.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "world/test_world.h"

namespace {

// What the rows were asked to do, one line a call.
std::vector<std::string>& Calls()
{
    // One list serves the whole process, because the lambdas put into the row tables capture
    // nothing and need somewhere shared to write. It outlives each test, so SetUp empties it.
    static std::vector<std::string> calls;
    return calls;
}

// Gives "30,20" for a cell at column 30, row 20. Recorded calls and expected texts both go through
// it, so their formats cannot drift apart.
std::string Cell_Text(Cell cell)
{
    return std::to_string(cell.X) + "," + std::to_string(cell.Y);
}

// Answer given by the stubbed LightningStorm_In_Progress row. It stands outside the fixture
// because that lambda captures nothing.
bool StormRaging = false;

// Fixture with a loaded battle world and two houses. The row tables and the map's targeting state
// are globals, so they are saved or reset around each test; a row stubbed inside a single test is
// undone by the same restore.
class SuperFireTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Azure && Crimson);
        // The tests index Supers directly by kind. That only works while the list holds one type
        // of each kind in kind order, so the count is checked first and Ready checks each type it
        // hands out.
        ASSERT_EQ(Azure->Supers.Count(), SUPER_KIND_COUNT) << "one type of each kind, in kind order";
        Calls().clear();
        StormRaging = false;
        // Both tables are copied whole before any row is replaced; copying later would save the
        // stubs and leak them into other tests.
        SavedFire = SuperFireRows;
        SavedSupers = SuperRows;
        SuperRows.Speak = [](const char* name) { Calls().push_back(std::string("speak ") + name); };
        SuperFireRows.Speech_Remove = [](const char* name) { Calls().push_back(std::string("unqueue ") + name); };
        SuperFireRows.LightningStorm_In_Progress = []() { return StormRaging; };
        SuperFireRows.LightningStorm_Print_Active = []() { Calls().push_back("storm active"); };
        // Records the storm's numbers, cell and owner instead of starting one, for example "storm
        // D F 30,20 Azure" with the duration first and the deferment second.
        SuperFireRows.LightningStorm_Start = [](int32_t duration, int32_t deferment, Cell cell, HouseClass* owner) {
            Calls().push_back("storm " + std::to_string(duration) + " " + std::to_string(deferment) + " " +
                              Cell_Text(cell) + " " + owner->IniName);
        };
        GameMap.TargetingWeapon = -1;
    }
    void TearDown() override
    {
        SuperFireRows = SavedFire;
        SuperRows = SavedSupers;
        GameMap.TargetingWeapon = -1;
    }

    // The house's super of the kind, present and fully charged.
    SuperClass& Ready(HouseClass* house, SuperWeaponKind kind, bool one_time = false)
    {
        // Indexing by kind relies on the list order that SetUp checks; the next line catches a
        // type sitting in the wrong slot.
        SuperClass& super = *house->Supers[kind];
        EXPECT_EQ(super.Type->Type, kind);
        // Neither this grant nor the forced charge below announces that the super is ready, so
        // Calls stays empty and a test can compare the whole list after firing.
        super.Enable(one_time, false, false);
        super.Force_Charged(false);
        return super;
    }
    // The real objects the world put in the cell's ground chain.
    std::vector<TechnoClass*> Technos_At(int32_t col, int32_t row) const
    {
        std::vector<TechnoClass*> found;
        // Objects in a cell are linked through Next. The IsTechno check must come before the cast,
        // since the chain is one of plain ObjectClass pointers.
        for (ObjectClass* object = World.Cell(col, row).FirstObject; object != nullptr; object = object->Next) {
            if (object->IsTechno) {
                found.push_back(static_cast<TechnoClass*>(object));
            }
        }
        return found;
    }

    // A member of the fixture, so each test builds a new world and the objects one test damages
    // are not met by the next.
    TestWorld World{"battle"};
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    SuperFireRowTable SavedFire;
    SuperRowTable SavedSupers;
};

TEST_F(SuperFireTest, AOneTimeMissileFallsFromHighAboveWithoutASiloAndIsSpent)
{
    // The player's house matters here: firing also takes the ready line off the speech queue and
    // clears the targeting, which the silo test, with no player, does not record.
    World.Set_Player(Azure);
    SuperClass& strike = Ready(Azure, SUPER_MULTI_MISSILE, true);
    GameMap.TargetingWeapon = 0;
    // The count before the shot is also the index of the bullet the shot adds.
    const int32_t bullets = Bullets.Count();
    // Cleared first, so that finding it set afterwards proves the shot asked for the
    // recalculation.
    Azure->RecalcNeeded = false;
    ASSERT_TRUE(Azure->Fire_Super_Weapon(0, World.At(30, 20)));

    ASSERT_EQ(Bullets.Count(), bullets + 1);
    const BulletClass& missile = *Bullets[bullets];
    const Coordinate ground = World.Cell(30, 20).Center_Coord();
    EXPECT_EQ(missile.Owner, nullptr);
    EXPECT_STREQ(missile.Get_Weapon()->IniName, "NukePayload");
    EXPECT_EQ(missile.Coord.X, ground.X);
    EXPECT_EQ(missile.Coord.Y, ground.Y);
    // The height is measured from the ground at the cell's centre, not from zero, so the check
    // holds on raised ground too.
    EXPECT_EQ(missile.Coord.Z, ground.Z + 20000);
    EXPECT_NEAR(missile.Velocity.Z, -100.0, 1e-6);
    EXPECT_LT(std::abs(missile.Velocity.X) + std::abs(missile.Velocity.Y), 0.01) << "straight down";
    // Firing takes a one-time super away altogether, where an ordinary one would stay present and
    // recharge.
    EXPECT_FALSE(strike.IsPresent);
    EXPECT_FALSE(strike.IsOneTime);
    EXPECT_FALSE(strike.IsReady);
    EXPECT_TRUE(Azure->RecalcNeeded);
    EXPECT_EQ(GameMap.TargetingWeapon, -1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"speak EVA_NuclearMissileLaunched", "unqueue EVA_NuclearMissileReady"}));
}

// Without a silo nothing goes up, though the super is spent; with one the
// silo takes the Missile mission aimed at the cell.
TEST_F(SuperFireTest, ASiloLaunchesTheMissileAtTheTarget)
{
    World.Set_Player(nullptr);
    SuperClass& strike = Ready(Azure, SUPER_MULTI_MISSILE);
    // The call returns true even though no silo exists, so its result does not tell whether a
    // missile went up; the empty call list does.
    ASSERT_TRUE(Azure->Fire_Super_Weapon(0, World.At(30, 20)));
    EXPECT_FALSE(strike.IsReady);
    EXPECT_EQ(strike.RechargeTimer.Remaining(), strike.Type->RechargeTime) << "recharging";
    EXPECT_TRUE(Calls().empty()) << "nothing launched";

    // The pointer owns the silo and must live to the end of the test, since the house's shot below
    // has to find it.
    std::unique_ptr<TechnoClass> made = World.Make(World.Type<BuildingTypeClass>("SILO"), Azure, 3, 33);
    auto* const silo = dynamic_cast<BuildingClass*>(made.get());
    ASSERT_NE(silo, nullptr);
    // The first shot spent the charge, so it is filled again rather than waiting out the recharge
    // time.
    strike.Force_Charged(false);
    ASSERT_TRUE(Azure->Fire_Super_Weapon(0, World.At(30, 20)));
    EXPECT_EQ(silo->Mission, MISSION_MISSILE);
    EXPECT_EQ(silo->Target, static_cast<AbstractClass*>(&World.Cell(30, 20)));
    // The list was still empty after the first shot, so this one line belongs to the second. No
    // ready line is unqueued because no house is the player.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"speak EVA_NuclearMissileLaunched"}));
    EXPECT_FALSE(strike.IsReady);
}

TEST_F(SuperFireTest, TheIronCurtainCoversTheGroundObjectsOfTheNineCells)
{
    Ready(Azure, SUPER_IRON_CURTAIN);
    // Centred on the APC at 19,12: tanks and APCs from 18,11 to 19,12 and the
    // riflemen at 20,11 and 20,12; the gunner at 21,11 is outside. Soldiers
    // do not survive the curtain.
    std::vector<TechnoClass*> riflemen = Technos_At(20, 11);
    const std::vector<TechnoClass*> second = Technos_At(20, 12);
    // The riflemen are collected before the shot. Afterwards the loop below expects every techno
    // left in the block to be curtained, which they are not, so they must be gone from the cells
    // by then.
    riflemen.insert(riflemen.end(), second.begin(), second.end());
    ASSERT_EQ(riflemen.size(), 2u);
    ASSERT_TRUE(Azure->Fire_Super_Weapon(SUPER_IRON_CURTAIN, World.At(19, 12)));
    for (const TechnoClass* rifleman : riflemen) {
        EXPECT_LT(rifleman->Strength, rifleman->Techno_Type_Class()->Strength);
        EXPECT_FALSE(rifleman->Is_Iron_Curtained());
    }
    int32_t covered = 0;
    // Rows 11 to 13 and columns 18 to 20 are the nine cells around 19,12.
    for (int32_t row = 11; row <= 13; ++row) {
        for (int32_t col = 18; col <= 20; ++col) {
            for (TechnoClass* techno : Technos_At(col, row)) {
                EXPECT_TRUE(techno->Is_Iron_Curtained()) << col << "," << row;
                EXPECT_EQ(techno->IronCurtainTimer.Remaining(), Rules->IronCurtainDuration);
                ++covered;
            }
        }
    }
    // Without this count the loop would also pass on a block with nothing in it.
    EXPECT_EQ(covered, 4);
    // Column 21 is two cells from the centre at column 19, just past the block's edge.
    ASSERT_FALSE(Technos_At(21, 11).empty());
    EXPECT_FALSE(Technos_At(21, 11)[0]->Is_Iron_Curtained());
    EXPECT_EQ(Rules->IronCurtainDuration, 750);
}

TEST_F(SuperFireTest, TheChronoSphereMarksTheBlockAndWaitsForItsDestination)
{
    World.Set_Player(Azure);
    SuperClass& player = Ready(Azure, SUPER_CHRONO_SPHERE);
    ASSERT_TRUE(Azure->Fire_Super_Weapon(SUPER_CHRONO_SPHERE, World.At(19, 12)));
    EXPECT_EQ(player.ChronoMapCell, World.At(19, 12));
    // The targeting moves straight on to the other half of the pair, so the player's next click
    // names where the block goes.
    EXPECT_EQ(GameMap.TargetingWeapon, SUPER_CHRONO_WARP) << "the player picks the destination";
    ASSERT_NE(player.Anim, nullptr);
    EXPECT_FALSE(player.Anim->IsPaused);
    EXPECT_FALSE(player.IsReady);
    // The sphere is neither ready nor counting down; its recharge starts only when the warp fires.
    EXPECT_EQ(player.RechargeTimer.Remaining(), 0) << "a pre-click half waits for its partner";

    // Reset by hand, so that the -1 checked further down shows Crimson's sphere did not start any
    // targeting for the player.
    GameMap.TargetingWeapon = -1;
    SuperClass& computer = Ready(Crimson, SUPER_CHRONO_SPHERE);
    ASSERT_TRUE(Crimson->Fire_Super_Weapon(SUPER_CHRONO_SPHERE, World.At(32, 7)));
    EXPECT_EQ(computer.ChronoMapCell, World.At(32, 7));
    ASSERT_NE(computer.Anim, nullptr);
    // Crimson is not the player and no warp is being aimed on the map, so its placement animation
    // is held.
    EXPECT_TRUE(computer.Anim->IsPaused);
    EXPECT_EQ(GameMap.TargetingWeapon, -1);
    EXPECT_TRUE(Calls().empty());
}

// The warp takes its partner's marked cell; an organic object there dies,
// a vehicle is handed to the teleport, and the partner recharges.
TEST_F(SuperFireTest, TheChronoWarpKillsOrganicObjectsAndMovesTheRest)
{
    // Only records the request, so vehicles stay where they are and the test sees the destination
    // worked out for each of them.
    SuperFireRows.Chrono_Teleport = [](FootClass& object, const Coordinate& destination, Cell cell) {
        Calls().push_back(std::string("teleport ") + object.Techno_Type_Class()->IniName + " " +
                          std::to_string(destination.X) + "," + std::to_string(destination.Y) + " " + Cell_Text(cell));
    };
    // A warhead that hits soldiers in full.
    Rules->C4Warhead = World.Type<WarheadTypeClass>("AP");
    ASSERT_NE(Rules->C4Warhead, nullptr);
    SuperClass& sphere = Ready(Crimson, SUPER_CHRONO_SPHERE);
    ASSERT_TRUE(Crimson->Fire_Super_Weapon(SUPER_CHRONO_SPHERE, World.At(20, 12)));
    ASSERT_NE(sphere.Anim, nullptr);
    SuperClass& warp = *Crimson->Supers[SUPER_CHRONO_WARP];
    // The warp is granted but not charged, and the shot below still goes through: its go-ahead
    // comes from the sphere fired before it.
    warp.Enable(false, false, false);
    ASSERT_FALSE(warp.IsReady);

    // Fetched before the warp, because the rifleman is expected to die and could no longer be
    // looked up through his cell.
    const std::vector<TechnoClass*> rifle = Technos_At(20, 11);
    ASSERT_EQ(rifle.size(), 1u);
    // The tiny rules' soldiers are not organic; this one is.
    rifle[0]->Techno_Type_Class()->Organic = true;
    // The block's centre moves from 20,12 to 30,30, an offset of 10 columns and 18 rows; that
    // takes 19,12 to 29,30.
    ASSERT_TRUE(Crimson->Fire_Super_Weapon(SUPER_CHRONO_WARP, World.At(30, 30)));
    // The warp keeps the cell its partner marked, the source of the move, and not the destination
    // just given.
    EXPECT_EQ(warp.ChronoMapCell, World.At(20, 12));
    EXPECT_LE(rifle[0]->Strength, 0) << "the rifleman dies";
    EXPECT_EQ(sphere.Anim, nullptr);
    EXPECT_FALSE(sphere.IsReady);
    EXPECT_EQ(sphere.RechargeTimer.Remaining(), sphere.Type->RechargeTime) << "the partner recharges";

    // The APC at 19,12 lies one cell west of the block's centre: it lands one
    // cell west of 30,30.
    const Coordinate landing = World.Cell(29, 30).Center_Coord();
    const std::string apc = "teleport APC " + std::to_string(landing.X) + "," + std::to_string(landing.Y) + " " +
                            Cell_Text(World.At(29, 30));
    // Searched for rather than compared by position, because other objects in the block may be
    // handed over too and their order is not part of this test.
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), apc), Calls().end()) << testing::PrintToString(Calls());
    // The announcement comes after all the teleport requests.
    EXPECT_EQ(Calls().back(), "speak EVA_ChronosphereActivated");
}

TEST_F(SuperFireTest, NoStormIsCalledWhileOneIsInProgress)
{
    World.Set_Player(Azure);
    SuperClass& storm = Ready(Azure, SUPER_LIGHTNING_STORM);
    StormRaging = true;
    // The order counts as handled, but the super keeps its charge. This differs from a missile
    // without a silo, which is spent though nothing launches.
    ASSERT_TRUE(Azure->Fire_Super_Weapon(SUPER_LIGHTNING_STORM, World.At(30, 20)));
    EXPECT_TRUE(storm.IsReady);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"storm active"}));

    Calls().clear();
    StormRaging = false;
    ASSERT_TRUE(Azure->Fire_Super_Weapon(SUPER_LIGHTNING_STORM, World.At(30, 20)));
    EXPECT_FALSE(storm.IsReady);
    // The storm starts before it is announced, and the ready line is dropped last; the exact
    // comparison fixes that order.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"storm " + std::to_string(Rules->LightningStormDuration) + " " +
                                                     std::to_string(Rules->LightningDeferment) + " " +
                                                     Cell_Text(World.At(30, 20)) + " Azure",
                                                 "speak EVA_LightningStormCreated",
                                                 "unqueue EVA_LightningStormReady"}));
}

TEST_F(SuperFireTest, ParadropsNeedListsOfEqualLength)
{
    // Records each plane's request in place of sending one. The unnamed cell argument is left out
    // of the text.
    SuperFireRows.Send_Paradrop_Plane = [](HouseClass* house, int32_t plane, int32_t planes, int32_t mission,
                                           CellClass* target, CellClass*, int32_t infantry, int32_t number) {
        Calls().push_back(std::string("plane ") + house->IniName + " " + std::to_string(plane) + " " +
                          std::to_string(planes) + " " + std::to_string(mission) + " " +
                          Cell_Text(target->MapCoords) + " " + InfantryTypeRegistry[infantry]->IniName + " x" +
                          std::to_string(number));
        return 1;
    };
    // The type is made for this test only and deleted at its end; its index depends on what is
    // already registered, so it is looked up and not written as a number.
    AircraftTypeClass* const plane = AircraftTypeClass::Find_Or_Make("PDPLANE");
    const int32_t plane_index = AircraftTypeClass::From_Name("PDPLANE");
    // ExtraNumbers is how many entries are added to the loaded number list. With 0 the lists match
    // and one plane carries one RIFLE; with 1 the number list is longer than the infantry list and
    // no plane is sent.
    const struct {
        SuperWeaponKind Kind;
        int32_t ExtraNumbers;
        std::vector<std::string> Calls;
    } cases[] = {
        {SUPER_PARA_DROP, 0, {"plane Azure " + std::to_string(plane_index) + " 1 26 " +
                              Cell_Text(World.At(30, 20)) + " RIFLE x1"}},
        {SUPER_AMER_PARA_DROP, 0, {"plane Azure " + std::to_string(plane_index) + " 1 26 " +
                                   Cell_Text(World.At(30, 20)) + " RIFLE x1"}},
        {SUPER_PARA_DROP, 1, {}},
        {SUPER_AMER_PARA_DROP, 1, {}},
    };
    World.Set_Player(nullptr);
    for (const auto& c : cases) {
        Calls().clear();
        // Each kind of drop reads its own number list. This must be a reference, since the entry
        // added below has to reach the rules themselves.
        TypeList<int32_t>& numbers = c.Kind == SUPER_AMER_PARA_DROP ? Rules->AmerParaDropNum : Rules->AllyParaDropNum;
        const TypeList<int32_t> saved = numbers;
        for (int32_t i = 0; i < c.ExtraNumbers; ++i) {
            // Only the extra length matters; the value 3 never reaches a plane.
            numbers.Add(3);
        }
        SuperClass& drop = Ready(Azure, c.Kind);
        ASSERT_TRUE(Azure->Fire_Super_Weapon(c.Kind, World.At(30, 20)));
        EXPECT_EQ(Calls(), c.Calls) << c.Kind << " with " << c.ExtraNumbers << " more numbers";
        // Holds for all four cases: the super is spent even when the unequal lists keep any plane
        // from going.
        EXPECT_FALSE(drop.IsReady);
        // Puts the list back before the next case, which would otherwise start with unequal
        // lengths.
        numbers = saved;
    }
    delete plane;
}

// A charge-drain super under a human's control: a click starts the drain
// and fires, the next stops it and leaves the drained part to recharge; a
// ratio of 0 counts as 1. A computer house fires it only while its walls are
// down.
TEST_F(SuperFireTest, AChargeDrainSuperStartsAndStopsItsDrainByClicks)
{
    SuperClass& wall = *Azure->Supers[SUPER_IRON_CURTAIN];
    // Set before the super is granted, because granting gives a charge-drain type its drain state.
    // The type is shared, so Crimson's super below becomes a charge-drain one as well.
    wall.Type->UseChargeDrain = true;
    Rules->ChargeToDrainRatio = 0.0;
    World.Set_Player(nullptr);
    // No house is the player here, so the click behaviour follows from the house being human and
    // not from its being the local player.
    Azure->IsHuman = true;
    Ready(Azure, SUPER_IRON_CURTAIN);
    ASSERT_EQ(wall.DrainState, SuperClass::DRAIN_READY);
    const int32_t full = wall.Type->RechargeTime;
    Azure->Fire_Super_Weapon(SUPER_IRON_CURTAIN, World.At(30, 20));
    EXPECT_EQ(wall.DrainState, SuperClass::DRAIN_ACTIVE);
    // With the ratio counted as 1, a full charge drains for exactly as long as it took to charge.
    EXPECT_EQ(wall.RechargeTimer.Remaining(), full);
    EXPECT_TRUE(Azure->IsFirestormActive);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"speak EVA_IronCurtainActivated"}));
    // After 600 frames of draining at a ratio of 1, 600 frames of charge are gone, and that is the
    // time left to recharge once the second click stops the drain.
    GameFrame += 600;
    Azure->Fire_Super_Weapon(SUPER_IRON_CURTAIN, World.At(30, 20));
    EXPECT_EQ(wall.DrainState, SuperClass::DRAIN_READY);
    EXPECT_EQ(wall.RechargeTimer.Remaining(), 600) << "the drained part recharges";
    EXPECT_FALSE(Azure->IsFirestormActive);
    // Still only the line from the first click: stopping the drain announces nothing.
    EXPECT_EQ(Calls().size(), 1u);

    Calls().clear();
    SuperClass& computer = Ready(Crimson, SUPER_IRON_CURTAIN);
    // Set by hand to stand for walls that are already up, without any super draining.
    Crimson->IsFirestormActive = true;
    Crimson->Fire_Super_Weapon(SUPER_IRON_CURTAIN, World.At(30, 20));
    EXPECT_TRUE(Calls().empty()) << "the walls are up";
    Crimson->IsFirestormActive = false;
    Crimson->Fire_Super_Weapon(SUPER_IRON_CURTAIN, World.At(30, 20));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"speak EVA_IronCurtainActivated"}));
    EXPECT_EQ(computer.DrainState, SuperClass::DRAIN_READY) << "the computer's fire leaves the drain alone";
}

// SPECIAL_PLACE comes from a peer: only a present super of the sending house
// that may fire does; any other index or state is ignored.
TEST_F(SuperFireTest, ASpecialPlaceOrderFiresOnlyTheSendersFireableSuper)
{
    World.Set_Player(Azure);
    const Cell target = World.At(30, 20);
    // Runs the order at once with the given house as its sender, without passing through any event
    // queue.
    auto send = [&](HouseClass* house, uint32_t index) {
        EventClass(house->ID, EventType::SPECIAL_PLACE, index, target).Execute();
    };
    SuperClass& azure = *Azure->Supers[SUPER_IRON_CURTAIN];
    SuperClass& crimson = Ready(Crimson, SUPER_IRON_CURTAIN);
    // One past the last index, then two values that turn negative when read as signed 32-bit
    // numbers, -1 and the lowest one. A check of the upper bound alone on a signed index would let
    // those two through.
    for (const uint32_t index : {uint32_t(SUPER_KIND_COUNT), 0xFFFFFFFFu, 0x80000000u}) {
        send(Crimson, index);
    }
    // Azure's own super has not been granted yet, so this order must do nothing, and must not
    // reach Crimson's charged one either.
    send(Azure, SUPER_IRON_CURTAIN);
    EXPECT_TRUE(crimson.IsReady) << "another house's order fires only its own";
    azure.Enable(false, false, false);
    send(Azure, SUPER_IRON_CURTAIN);
    // No frame has passed since the grant, so the full time is left.
    EXPECT_EQ(azure.RechargeTimer.Remaining(), azure.Type->RechargeTime) << "charging: not fired";
    azure.Force_Charged(false);
    // The super is now charged but on hold, which shows that readiness alone is not enough to
    // fire.
    azure.Suspend(true);
    send(Azure, SUPER_IRON_CURTAIN);
    EXPECT_TRUE(azure.IsReady) << "held";
    // Covers every refused order so far in one check.
    EXPECT_TRUE(Calls().empty());

    // The same kind of order from the house that holds a charged super does fire, so the refusals
    // above are not caused by the way the order is sent.
    send(Crimson, SUPER_IRON_CURTAIN);
    EXPECT_FALSE(crimson.IsReady);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"speak EVA_IronCurtainActivated"}));
    // A super listed under a house that is not its own is not fired.
    SuperClass* const borrowed = Azure->Supers[SUPER_PARA_DROP];
    Ready(Crimson, SUPER_PARA_DROP);
    // Azure's slot now points to a super that is present and charged but belongs to Crimson, so
    // only the check of its house can refuse it.
    Azure->Supers[SUPER_PARA_DROP] = Crimson->Supers[SUPER_PARA_DROP];
    Azure->Place_Special(SUPER_PARA_DROP, target);
    EXPECT_TRUE(Crimson->Supers[SUPER_PARA_DROP]->IsReady);
    // Put back so that each super is listed under its own house again before the world is torn
    // down.
    Azure->Supers[SUPER_PARA_DROP] = borrowed;
}

// Rules that list the kinds out of order: the warp's half sits where the
// curtain was. The sphere hands the player the first warp of the list, and
// the warp finds its sphere by kind.
TEST(SuperFireOrder, HalvesOfAWarpFindEachOtherByKind)
{
    // The ini lines swap two types: CURTAIN becomes the warp half, depending on the sphere, and
    // WARP becomes the curtain. The slots keep their places, so a super's index no longer equals
    // its kind.
    TestWorld world = TestWorld::From_Text(
        "world local\nplayer Azure\nhouse Azure country=Azure control=player\n"
        "ini CURTAIN Type=ChronoWarp\nini CURTAIN PostClick=yes\nini CURTAIN PreDependent=ChronoSphere\n"
        "ini WARP Type=IronCurtain\nini WARP PostClick=no\n"
        "picture\n....\n....\n....\n....\n");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    HouseClass* const azure = world.House("Azure");
    ASSERT_NE(azure, nullptr);
    // Confirms that the swap took effect; without it the checks below would pass for code that
    // mixes up index and kind.
    ASSERT_EQ(azure->Supers[1]->Type->Type, SUPER_CHRONO_WARP);
    ASSERT_EQ(azure->Supers[SUPER_CHRONO_WARP]->Type->Type, SUPER_IRON_CURTAIN);
    SuperClass& sphere = *azure->Supers[SUPER_CHRONO_SPHERE];
    SuperClass& warp = *azure->Supers[1];
    sphere.Enable(false, false, false);
    sphere.Force_Charged(false);
    // Only granted, not charged: the order for it below is accepted after the sphere has fired.
    warp.Enable(false, false, false);
    GameMap.TargetingWeapon = -1;

    EventClass(azure->ID, EventType::SPECIAL_PLACE, uint32_t(SUPER_CHRONO_SPHERE), world.At(1, 1)).Execute();
    // The value is the warp's place in the list, 1, and not the number of its kind.
    EXPECT_EQ(GameMap.TargetingWeapon, 1);
    EXPECT_EQ(sphere.ChronoMapCell, world.At(1, 1));
    // The order carries the list index too, so 1 names the warp here, although the curtain
    // normally sits there.
    EventClass(azure->ID, EventType::SPECIAL_PLACE, 1u, world.At(2, 2)).Execute();
    EXPECT_EQ(warp.ChronoMapCell, world.At(1, 1));
    // Once the destination is given, the player is no longer aiming anything.
    EXPECT_EQ(GameMap.TargetingWeapon, -1);
    EXPECT_FALSE(sphere.IsReady);
    EXPECT_EQ(sphere.RechargeTimer.Remaining(), sphere.Type->RechargeTime);
}

TEST(SuperFireRows, StepsStillMissingWithTheirOwners)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Super_Fire_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // Compared whole and in order, so a row that gains an implementation or changes its owner must
    // be updated here as well.
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Chrono_Teleport: Tunnel, drop-pod and teleport locomotors",
                           "Send_Paradrop_Plane: Reinforcements, remaining trigger actions, mission end, carry-over, "
                           "neurons",
                           "Speech_Remove: Speech, music themes, audio content"}));
}

}  // namespace
