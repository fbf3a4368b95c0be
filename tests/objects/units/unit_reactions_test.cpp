// How a vehicle answers damage, radio messages, cells it may enter, the
// cursor and idling; and who answers a computer vehicle's call for help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/random.h"
#include "display/display.h"
#include "game/layer_type.h"
#include "game/logic.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/move_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/techno_target_rows.h"
#include "objects/units/unit.h"
#include "objects/units/unit_reaction_rows.h"
#include "objects/effects/anim.h"
#include "rules/anim_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Subjects vehicles of two houses to one event at a time, such as a blow, a radio message, an
// arrival in a cell, a cursor query or a call for help, and checks the answer together with the
// state left behind. The list search here tells whether an object is still in the map layers and
// the logic list or has gone to the dead objects. Vehicles that may be destroyed are held as raw
// pointers, because the world deletes the dead; the rest stay in owning pointers. Type records,
// rules, land speeds and the scenario's random generator are shared, so tests set them up before
// the call that depends on them.
template <class T>
bool Listed(const DynamicVectorClass<T*>& list, const ObjectClass* object)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        // Both sides are compared as AbstractClass pointers, so lists with different element types
        // can be searched for the same object.
        if (static_cast<const AbstractClass*>(list[i]) == object) {
            return true;
        }
    }
    return false;
}

// A mover that stands on the ground, as the repair rules ask of a patient.
class GroundedFoot : public TestFoot {
public:
    using TestFoot::TestFoot;
    bool Is_Grounded() const override { return true; }
};

class UnitReactionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Apc && Harv && Mcv && Boat && Azure && Crimson);
        World.Set_Player(Azure);
        Register_Class_Factories();
        // Armed as the techno asks it (its default slot holds a weapon),
        // and a hold that takes a tank.
        for (UnitTypeClass* type : {Tank, Apc}) {
            type->Weapon_Record(1)->Weapon = type->Weapon_Record(0)->Weapon;
        }
        // The limit equals the tank's size exactly, so the boarding tests also show that a
        // passenger right at the limit is accepted.
        Apc->SizeLimit = Tank->Size;
    }
    void TearDown() override
    {
        // The row table is global, and the crew test replaces one of its functions; assigning a
        // fresh table brings the standard rows back.
        UnitReactionRows = UnitReactionRowTable();
        LogicCounter = 0;
        Revoke_Class_Factories();
        // The death animations are the test's too.
        while (AnimList.Count() > 0) {
            // The loop ends because deleting an animation also takes it out of AnimList, so the
            // first entry is a different one each time.
            delete AnimList[0];
        }
    }

    // A vehicle that the world deletes: Take_Damage may hand it to
    // DeadObjects.
    UnitClass* Loose(UnitTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        // The caller has to delete the vehicle itself if it survives, after taking it off the map;
        // if it is destroyed, the caller must leave it alone.
        return World.Make_Unit(type, house, col, row).release();
    }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Apc = World.Type<UnitTypeClass>("APC");
    UnitTypeClass* Harv = World.Type<UnitTypeClass>("HARV");
    UnitTypeClass* Mcv = World.Type<UnitTypeClass>("MCV");
    UnitTypeClass* Boat = World.Type<UnitTypeClass>("BOAT");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// ---- Damage ----

TEST_F(UnitReactionsTest, DestroyedVehicleLeavesTheGameUnlessItDiesSlowly)
{
    UnitClass* tank = Loose(Tank, Crimson, 4, 6);
    ASSERT_TRUE(Listed(DisplayClass::Layer[LAYER_GROUND], tank));
    int32_t damage = 10000;
    // The fifth argument forces the blow, and with 10000 points the tank cannot survive it.
    EXPECT_EQ(tank->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false), RESULT_DESTROYED);
    EXPECT_FALSE(tank->IsActive);
    EXPECT_TRUE(tank->InLimbo);
    EXPECT_FALSE(Listed(Logic, tank));
    EXPECT_FALSE(Listed(DisplayClass::Layer[LAYER_GROUND], tank));
    // The tank is out of the game but not yet freed: it waits in DeadObjects, which is why its
    // fields can still be read here.
    EXPECT_TRUE(Listed(DeadObjects, tank));

    // The MCV has death frames: it stays, at strength 1, to play them.
    UnitClass* mcv = Loose(Mcv, Crimson, 6, 6);
    damage = 10000;
    // The result is the same as for the tank although the vehicle stays active and on the map, so
    // a caller must not take RESULT_DESTROYED to mean that the object is gone.
    EXPECT_EQ(mcv->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false), RESULT_DESTROYED);
    EXPECT_TRUE(mcv->IsActive);
    EXPECT_FALSE(mcv->InLimbo);
    EXPECT_EQ(mcv->Strength, 1);
    EXPECT_EQ(mcv->DeathCounter, 0);
    EXPECT_TRUE(Listed(DisplayClass::Layer[LAYER_GROUND], mcv));
    // Dead already: another blow changes nothing.
    damage = 10000;
    // The destruction is reported only once; a vehicle that is already dying answers RESULT_NONE
    // and its death sequence is not restarted.
    EXPECT_EQ(mcv->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false), RESULT_NONE);
    EXPECT_EQ(mcv->Strength, 1);
    EXPECT_EQ(mcv->DeathCounter, 0);
    // It never went to DeadObjects, so the test has to take it off the map and delete it.
    mcv->Remove_From_Map();
    delete mcv;
}

TEST_F(UnitReactionsTest, ExplosionOfAVehicleThatExplodesIsItsLast)
{
    AnimTypeClass* const small = World.Type<AnimTypeClass>("EXPSMALL");
    AnimTypeClass* const large = World.Type<AnimTypeClass>("EXPLARGE");
    ASSERT_TRUE(small && large);
    // Two small explosions come before the large one, so picking the first entry, or a small one
    // by chance, would show up as the wrong type.
    Tank->Explosion.Clear();
    Tank->Explosion.Add(small);
    Tank->Explosion.Add(small);
    Tank->Explosion.Add(large);
    // With no destroy animations left, exactly one new animation is expected per vehicle.
    Tank->DestroyAnim.Clear();
    Tank->Explodes = true;
    // Different seeds show that the choice does not follow the random draw.
    for (int32_t seed = 0; seed < 4; ++seed) {
        Scen->RandomNumber = R250RandomClass(seed);
        const int32_t before = AnimList.Count();
        UnitClass* tank = Loose(Tank, Crimson, 4 + seed, 6);
        // Called directly, without any damage, so the tank is still alive afterwards and must be
        // removed and deleted here.
        tank->Destruction_Effects();
        ASSERT_EQ(AnimList.Count(), before + 1);
        EXPECT_EQ(AnimList[AnimList.Count() - 1]->Type, large) << seed;
        tank->Remove_From_Map();
        delete tank;
    }
}

TEST_F(UnitReactionsTest, HeavyShipOnWaterSinksALightOneGoes)
{
    const double weight = Boat->Weight;
    for (const bool heavy : {true, false}) {
        // Tests the limit from both sides: a weight equal to ShipSinkingWeight sinks, and one less
        // is destroyed at once.
        Boat->Weight = heavy ? Rules->ShipSinkingWeight : Rules->ShipSinkingWeight - 1.0;
        UnitClass* boat = Loose(Boat, Crimson, 20, heavy ? 4 : 8);
        int32_t damage = 10000;
        EXPECT_EQ(boat->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false), RESULT_DESTROYED);
        EXPECT_EQ(boat->IsSinking, heavy);
        EXPECT_EQ(boat->IsActive, heavy);
        // A sinking ship stays active at strength 1 and ignores further blows, so the test must
        // delete it. The light one has gone to the world and must not be touched again.
        if (heavy) {
            EXPECT_EQ(boat->Strength, 1);
            damage = 10000;
            EXPECT_EQ(boat->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false), RESULT_NONE);
            boat->Remove_From_Map();
            delete boat;
        }
    }
    Boat->Weight = weight;
}

TEST_F(UnitReactionsTest, PassengersGetOutUnlessTheBlowWasForced)
{
    for (const bool forced : {false, true}) {
        const int32_t row = forced ? 18 : 16;
        UnitClass* apc = Loose(Apc, Crimson, 4, row);
        UnitClass* rider = Loose(Tank, Crimson, 10, row);
        // A passenger is not on the map while it is carried, so the rider is taken off before it
        // is attached.
        rider->Remove_From_Map();
        apc->Cargo.Attach(rider);
        // Counts both transport and rider. The destroyed transport is still counted after the
        // blow, so the total falls by one only when the rider is deleted.
        const int32_t before = Units.Count();
        int32_t damage = 10000;
        apc->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, forced, false);
        if (forced) {
            // Killed and deleted with it.
            EXPECT_EQ(Units.Count(), before - 1);
        } else {
            EXPECT_EQ(Units.Count(), before);
            EXPECT_FALSE(rider->InLimbo);
            // The rider gets out in the transport's own cell, not beside it.
            EXPECT_EQ(rider->Get_Cell(), World.At(4, row));
            EXPECT_TRUE(Listed(DisplayClass::Layer[LAYER_GROUND], rider));
        }
    }
}

TEST_F(UnitReactionsTest, CrewEscapesByTheRulesChance)
{
    struct Made {
        int32_t Count = 0;
    };
    // Static because the lambda below captures nothing and can reach only objects with static
    // storage.
    static Made made;
    // Counts the request and returns no crewman, so the test measures how often one is asked for
    // without putting any on the map.
    UnitReactionRows.Make_Infantry = [](InfantryTypeClass&, HouseClass*) -> TechnoClass* {
        ++made.Count;
        return nullptr;
    };
    const bool crewed = Tank->Crewed;
    const double chance = Rules->CrewEscape;
    Tank->Crewed = true;
    // If the rules named no crew type at all, a count of 0 would say nothing about the escape
    // chance.
    ASSERT_NE(Rules->AlliedCrew != nullptr || Rules->SovietCrew != nullptr || Rules->Technician != nullptr, false);
    for (const double escape : {0.0, 1.0}) {
        Rules->CrewEscape = escape;
        // The counter outlives the pass, so it starts again at 0 for each chance.
        made.Count = 0;
        UnitClass* tank = Loose(Tank, Crimson, 4, 6);
        int32_t damage = 10000;
        tank->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
        // The two chances leave nothing to luck: 0.0 never asks for a crewman, and 1.0 asks for
        // exactly one.
        EXPECT_EQ(made.Count, escape > 0.0 ? 1 : 0) << "CrewEscape " << escape;
    }
    Tank->Crewed = crewed;
    Rules->CrewEscape = chance;
}

TEST(UnitSurvivor, StrengthRangeNeverRunsBackwards)
{
    // There is no fixture here, so the test builds its own world before it uses the scenario's
    // generator.
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    // A weak type gets exactly half, never more.
    for (int32_t seed = 0; seed < 20; ++seed) {
        for (const int32_t strength : {0, 1, 6, 9}) {
            Scen->RandomNumber = R250RandomClass(seed);
            // The lower bound of 5 lies above half of these strengths, so the range would run
            // backwards; half is returned instead. Integer division makes that 4 for 9, 3 for 6
            // and 0 for 1, whatever the seed.
            EXPECT_EQ(Survivor_Strength(strength), strength / 2) << strength << " seed " << seed;
        }
        Scen->RandomNumber = R250RandomClass(seed);
        // Here the range is a real one: from 5 up to 125 / 2 = 62, both ends allowed.
        const int32_t hp = Survivor_Strength(125);
        EXPECT_GE(hp, 5);
        EXPECT_LE(hp, 62);
    }
}

// ---- Cells ----

TEST_F(UnitReactionsTest, MoveVerdictOfTheGround)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    auto harv = World.Make_Unit(Harv, Azure, 6, 6);
    const int32_t restricted = Tank->MovementRestrictedTo;
    struct Case {
        const char* What;
        UnitClass* Unit;
        int32_t Col, Row;
        int32_t Facing;
        int32_t Expected;
    };
    // Facings count eighths clockwise from north, so 3 is the step south-east from (4, 6) to (5,
    // 7). Facing 8 is no compass direction but means entering a tube, which is refused while the
    // cell has none.
    const Case cases[] = {
        {"clear ground", tank.get(), 5, 7, 3, MOVE_OK},
        {"water", tank.get(), 20, 7, 2, MOVE_NO},
        {"into a cell without a tube", tank.get(), 5, 7, 8, MOVE_NO},
        {"a wall, unarmed", harv.get(), 9, 23, 4, MOVE_NO},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Unit->Can_Enter_Cell(&World.Cell(c.Col, c.Row), c.Facing, -1, 0, 1), c.Expected) << c.What;
    }
    // A tube whose mouth at (5,7) faces east: entered through facing 8; a
    // move 3 to 5 eighths off its direction, into its cell or out of it,
    // is refused.
    auto tube = std::make_unique<TubeClass>(World.At(5, 7), 2);
    struct Tube_Case {
        const char* What;
        int32_t Col;
        int32_t Facing;
        int32_t Expected;
    };
    // The tube faces 2, east. Driving into its cell eastwards is allowed and westwards, four
    // eighths off, is not. Leaving is judged the other way round: column 6 with facing 2 and
    // column 4 with facing 6 are both moves out of (5, 7), and only the westward one is allowed.
    const Tube_Case tube_cases[] = {
        {"into a tube without its exit", 5, 8, MOVE_NO},
        {"into its cell, the way it faces", 5, 2, MOVE_OK},
        {"into its cell, the other way", 5, 6, MOVE_NO},
        {"on from its cell, the way it faces", 6, 2, MOVE_NO},
        {"on from its cell, the other way", 4, 6, MOVE_OK},
    };
    for (const Tube_Case& c : tube_cases) {
        EXPECT_EQ(tank->Can_Enter_Cell(&World.Cell(c.Col, 7), c.Facing, -1, 0, 1), c.Expected) << c.What;
    }
    // Only the exit is added, and the same entry that was refused in the first row is now allowed.
    tube->ExitCell = World.At(9, 7);
    EXPECT_EQ(tank->Can_Enter_Cell(&World.Cell(5, 7), 8, -1, 0, 1), MOVE_OK) << "into the tube";
    // The tube is unhooked from its cell and from the global list before its owning pointer frees
    // it, so that neither still refers to it.
    World.Cell(5, 7).TubeIndex = -1;
    Tubes.Delete_Item(tube.get());

    Tank->MovementRestrictedTo = LAND_ROAD;
    // The same cell with the same facing was open in the first table, so the restriction to road
    // is what closes it now.
    EXPECT_EQ(tank->Can_Enter_Cell(&World.Cell(5, 7), 3, -1, 0, 1), MOVE_NO) << "off its road";
    Tank->MovementRestrictedTo = restricted;
}

TEST_F(UnitReactionsTest, WallsGiveWayToWarheadsThatBreakThem)
{
    auto tank = World.Make_Unit(Tank, Azure, 9, 21);
    CellClass& wall = World.Cell(9, 23);
    ASSERT_GE(wall.OverlayTypeIndex, 0);
    // The warhead is a shared type record; its wall flag and the wall's owner are saved here and
    // restored at the end.
    WarheadTypeClass* const warhead = tank->Get_Weapon(0)->Weapon->Warhead;
    const bool breaks = warhead->Wall;
    const int32_t owner = wall.OverlayOwnerIndex;
    // Wall ground is closed to every mover: the overlay's own rule shows
    // where the ground lets it.
    EXPECT_EQ(tank->Can_Enter_Cell(&wall, 4, -1, 0, 1), MOVE_NO);
    // From here on the ground no longer refuses the tank, so the verdicts below depend on the
    // warhead and on who owns the wall.
    LandCharacteristics[wall.LandType].Speeds[Tank->SpeedType] = 1.0f;

    warhead->Wall = false;
    EXPECT_EQ(tank->Can_Enter_Cell(&wall, 4, -1, 0, 1), MOVE_NO);
    warhead->Wall = true;
    // With a warhead that breaks walls, the owner picks the verdict: an enemy's wall may be shot
    // down, while one of the tank's own house is reported as an allied wall.
    wall.OverlayOwnerIndex = Crimson->ID;
    EXPECT_EQ(tank->Can_Enter_Cell(&wall, 4, -1, 0, 1), MOVE_DESTROYABLE);
    wall.OverlayOwnerIndex = Azure->ID;
    EXPECT_EQ(tank->Can_Enter_Cell(&wall, 4, -1, 0, 1), MOVE_ALLIED_WALL);

    warhead->Wall = breaks;
    wall.OverlayOwnerIndex = owner;
}

TEST_F(UnitReactionsTest, ObjectsInTheCell)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 10);
    auto harv = World.Make_Unit(Harv, Azure, 4, 12);
    // All checks ask about this one cell from two sides: the tank at (4, 10) comes with facing 3,
    // south-east, and the harvester at (4, 12) with facing 1, north-east.
    CellClass& ahead = World.Cell(5, 11);

    // An enemy vehicle: something to shoot for the armed, a wall for the
    // unarmed.
    {
        // Each occupant lives in its own block, so the cell is free again before the next one is
        // placed.
        auto enemy = World.Make_Unit(Tank, Crimson, 5, 11);
        EXPECT_EQ(tank->Can_Enter_Cell(&ahead, 3, -1, 0, 1), MOVE_DESTROYABLE);
        EXPECT_EQ(harv->Can_Enter_Cell(&ahead, 1, -1, 0, 1), MOVE_NO);
    }
    // A standing friend, then one driving off the same way close ahead.
    {
        auto friend_ = World.Make_Unit(Apc, Azure, 5, 11);
        EXPECT_EQ(tank->Can_Enter_Cell(&ahead, 3, -1, 0, 1), MOVE_STANDING_FRIEND);
        // A destination is what turns the friend from a standing one into a moving one.
        friend_->Destination = &World.Cell(10, 16);
        // A full turn is 65536, so one eighth is 1 << 13 = 8192 and 3 << 13 = 24576 is facing 3.
        // With both vehicles turned that way the tank would drive into the friend's back and is
        // refused; once the friend faces north it is merely a moving friend.
        friend_->BodyFacing.Set_Immediate(DirStruct(3 << 13));
        tank->BodyFacing.Set_Immediate(DirStruct(3 << 13));
        EXPECT_EQ(tank->Can_Enter_Cell(&ahead, 3, -1, 0, 1), MOVE_NO);
        friend_->BodyFacing.Set_Immediate(DirStruct(0));
        EXPECT_EQ(tank->Can_Enter_Cell(&ahead, 3, -1, 0, 1), MOVE_MOVING_FRIEND);
        friend_->Destination = nullptr;
    }
    // Enemy infantry: shot at, blocking the unarmed, crushed by a crusher.
    InfantryTypeClass* const rifle = World.Type<InfantryTypeClass>("RIFLE");
    ASSERT_NE(rifle, nullptr);
    {
        // A plain test object that reports itself as infantry stands in the cell, so the verdict
        // depends on its kind and type record.
        auto man = std::make_unique<TestFoot>(rifle, Crimson, RTTI_INFANTRY);
        man->Init();
        ASSERT_TRUE(World.Place(*man, 5, 11));
        EXPECT_EQ(tank->Can_Enter_Cell(&ahead, 3, -1, 0, 1), MOVE_DESTROYABLE);
        EXPECT_EQ(harv->Can_Enter_Cell(&ahead, 1, -1, 0, 1), MOVE_NO);
        const bool crusher = Tank->Crusher;
        const bool crushable = rifle->Crushable;
        Tank->Crusher = true;
        rifle->Crushable = true;
        // The same enemy in the same cell is no obstacle once the tank crushes and the rifleman
        // can be crushed; the cell counts as open, not as a target.
        EXPECT_EQ(tank->Can_Enter_Cell(&ahead, 3, -1, 0, 1), MOVE_OK);
        Tank->Crusher = crusher;
        rifle->Crushable = crushable;
        man->Remove_From_Map();
    }
}

// ---- Radio ----

TEST_F(UnitReactionsTest, TransportAnswersWhoMayBoard)
{
    auto apc = World.Make_Unit(Apc, Azure, 4, 16);
    auto tank = World.Make_Unit(Tank, Azure, 6, 16);
    int32_t parameter = 0;

    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_ROOM_QUERY, parameter), RADIO_ROGER);
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_WANT_RIDE, parameter), RADIO_ROGER);

    const double size = Tank->Size;
    // A tank one larger than the passenger room cannot fit, and both the query and the boarding
    // request are turned down.
    Tank->Size = Apc->Passengers + 1;
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_ROOM_QUERY, parameter), RADIO_NEGATIVE);
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_BOARDING_REQUEST, parameter), RADIO_NEGATIVE);
    Tank->Size = size;

    // The tank is named as its own controller only to have a non-null pointer there. The answer is
    // RADIO_STATIC, not the RADIO_NEGATIVE given for lack of room.
    tank->MindControlledBy = tank.get();
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_ROOM_QUERY, parameter), RADIO_STATIC);
    tank->MindControlledBy = nullptr;

    apc->IsBeingWarped = true;
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_ROOM_QUERY, parameter), RADIO_STATIC);
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_WANT_RIDE, parameter), RADIO_STATIC);
    apc->IsBeingWarped = false;

    // Index 0 already means being inside a tube; -1 means none.
    apc->TubeIndex = 0;
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_WANT_RIDE, parameter), RADIO_NEGATIVE);
    apc->TubeIndex = -1;
    apc->Set_Mission(MISSION_UNLOAD);
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_WANT_RIDE, parameter), RADIO_NEGATIVE);
    apc->Set_Mission(MISSION_GUARD);

    // On the move to somewhere, it takes nobody.
    apc->Set_Mission(MISSION_MOVE);
    // A move mission together with a destination is what makes the transport refuse; both are
    // undone before the final request.
    apc->Destination = &World.Cell(10, 16);
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_BOARDING_REQUEST, parameter), RADIO_NEGATIVE);
    apc->Destination = nullptr;
    apc->Set_Mission(MISSION_GUARD);

    // Within reach it says hello and agrees.
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_BOARDING_REQUEST, parameter), RADIO_ROGER);
    // Checked last, because an accepted request leaves the tank as a radio contact of the
    // transport.
    EXPECT_TRUE(apc->Is_Contact(tank.get()));
}

TEST_F(UnitReactionsTest, TransportFetchesAPassengerItCannotMeet)
{
    auto apc = World.Make_Unit(Apc, Azure, 4, 16);
    // Across the water: another zone.
    auto tank = World.Make_Unit(Tank, Azure, 23, 16);
    int32_t parameter = 0;
    // The transport answers with the request itself instead of an agreement and takes the
    // passenger as its destination, so it does the driving.
    EXPECT_EQ(apc->Receive_Message(tank.get(), RADIO_BOARDING_REQUEST, parameter), RADIO_BOARDING_REQUEST);
    EXPECT_EQ(apc->Destination, static_cast<AbstractClass*>(tank.get()));
    apc->Destination = nullptr;
}

// ---- Arrival in a cell ----

TEST_F(UnitReactionsTest, VehicleThatReachesItsTransportGetsAboard)
{
    // Room for one, so the first tank fills the transport and the second has to be turned away.
    Apc->Passengers = 1;
    auto apc = World.Make_Unit(Apc, Azure, 4, 16);
    UnitClass* tank = Loose(Tank, Azure, 5, 16);
    // Boarding needs the steps in this order: radio contact, the enter mission, then standing on
    // the transport's coordinate when the cell is processed.
    ASSERT_EQ(tank->Transmit_To(RADIO_HELLO, apc.get()), RADIO_ROGER);
    tank->Set_Mission(MISSION_ENTER);
    tank->Set_Coord(apc->Coord);
    tank->Per_Cell_Process(2);
    EXPECT_TRUE(tank->InLimbo);
    EXPECT_EQ(apc->Cargo.Attached_Object(), tank);

    // A full transport turns it away: it stands guard.
    UnitClass* late = Loose(Tank, Azure, 5, 18);
    // Even a full transport accepts the greeting; the refusal comes only when the vehicle arrives
    // in the cell.
    ASSERT_EQ(late->Transmit_To(RADIO_HELLO, apc.get()), RADIO_ROGER);
    late->Set_Mission(MISSION_ENTER);
    late->Set_Coord(apc->Coord);
    late->Per_Cell_Process(2);
    EXPECT_FALSE(late->InLimbo);
    EXPECT_EQ(late->Mission, MISSION_GUARD);
    late->Remove_From_Map();
    delete late;
}

TEST_F(UnitReactionsTest, VehicleStrandedOnForbiddenGroundBlowsUp)
{
    UnitClass* tank = Loose(Tank, Crimson, 4, 6);
    UnitClass* entering = Loose(Tank, Crimson, 6, 6);
    entering->Set_Mission(MISSION_ENTER);
    // Land speeds belong to the land type and not to the cell, so this closes all ground of that
    // type to the tank's speed type.
    LandCharacteristics[World.Cell(4, 6).LandType].Speeds[Tank->SpeedType] = 0.0f;
    const int32_t lost = Crimson->UnitScore.Lost;
    tank->Per_Cell_Process(2);
    EXPECT_FALSE(tank->IsActive);
    EXPECT_TRUE(Listed(DeadObjects, tank));
    // The loss is booked to the owner exactly once, although no enemy destroyed the tank.
    EXPECT_EQ(Crimson->UnitScore.Lost, lost + 1);
    // One on its way into something makes way instead.
    entering->Per_Cell_Process(2);
    EXPECT_TRUE(entering->IsActive);
    entering->Remove_From_Map();
    delete entering;
}

// Two of a house's vehicles heading the same way share a cell for a moment
// as one drives through the other's: neither is stranded there.
TEST_F(UnitReactionsTest, FriendsSharingACellOnTheirWayBothLive)
{
    UnitClass* first = Loose(Tank, Azure, 4, 6);
    UnitClass* second = Loose(Tank, Azure, 5, 6);
    // The tank is lifted off the map, moved and put down again, so that the map knows it in the
    // new cell and both tanks really share it.
    second->Mark(MARK_UP);
    second->Set_Coord(first->Coord);
    second->Mark(MARK_DOWN);
    for (UnitClass* tank : {first, second}) {
        // 2 << 13 = 16384 is facing 2, east, and the destination lies due east in the same row, so
        // both tanks are heading the same way.
        tank->BodyFacing.Set_Immediate(DirStruct(2 << 13));
        tank->Destination = &World.Cell(12, 6);
    }
    ASSERT_EQ(first->Get_Cell(), second->Get_Cell());
    const int32_t lost = Azure->UnitScore.Lost;
    first->Per_Cell_Process(2);
    second->Per_Cell_Process(2);
    EXPECT_TRUE(first->IsActive);
    EXPECT_TRUE(second->IsActive);
    EXPECT_EQ(Azure->UnitScore.Lost, lost);
    for (UnitClass* tank : {first, second}) {
        // One that blew up is the world's to delete.
        if (tank->IsActive) {
            tank->Destination = nullptr;
            tank->Remove_From_Map();
            delete tank;
        }
    }
}

TEST_F(UnitReactionsTest, FireDelayWaitsWhileDriving)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    tank->Locomotor->Move_To(World.Cell(10, 6).Center_Coord());
    ASSERT_TRUE(tank->Locomotor->Is_Moving());
    for (const bool mobile : {false, true}) {
        Tank->MobileFire = mobile;
        tank->RearmTimer.Start(10);
        // The frame counter is advanced by hand, so exactly one frame of the rearm timer has
        // passed. With MobileFire 10 becomes 9; without it the driving tank gets the frame back
        // and the timer still shows 10.
        ++GameFrame;
        tank->Fire_Delay_AI();
        EXPECT_EQ(tank->RearmTimer.Remaining(), mobile ? 9 : 10) << "MobileFire " << mobile;
    }
    tank->Locomotor->Stop_Moving();
}

TEST_F(UnitReactionsTest, HitComputerVehicleRunsOverItsAttacker)
{
    // A crusher of a clever enough computer, hit by something it may run
    // over close by.
    const bool crusher = Tank->Crusher;
    const bool crushable = Apc->Crushable;
    const int32_t iq = Crimson->IQ;
    Tank->Crusher = true;
    Apc->Crushable = true;
    // An IQ equal to the rule's value is already enough to run the attacker over.
    Crimson->IQ = Rules->AutoCrush;
    auto tank = World.Make_Unit(Tank, Crimson, 4, 6);
    auto shooter = World.Make_Unit(Apc, Azure, 5, 6);
    // A small, unforced blow: the tank must survive it to be able to react.
    int32_t damage = 5;
    ASSERT_NE(tank->Take_Damage(damage, 0, Rules->C4Warhead, shooter.get(), false, false), RESULT_DESTROYED);
    EXPECT_EQ(tank->Destination, static_cast<AbstractClass*>(shooter.get()));
    EXPECT_EQ(tank->MissionQueue, MISSION_MOVE);

    // The player's vehicles choose for themselves.
    auto mine = World.Make_Unit(Tank, Azure, 4, 8);
    damage = 5;
    mine->Take_Damage(damage, 0, Rules->C4Warhead, tank.get(), false, false);
    EXPECT_NE(mine->Destination, static_cast<AbstractClass*>(tank.get()));
    tank->Destination = nullptr;
    Tank->Crusher = crusher;
    Apc->Crushable = crushable;
    Crimson->IQ = iq;
}

// ---- Calls for help ----

TEST_F(UnitReactionsTest, HitComputerVehicleGetsTheSixNearestHelpers)
{
    const int32_t threat = Tank->ThreatPosed;
    const double response = Rules->ComputerBaseDefenseResponse;
    Tank->ThreatPosed = 10;
    // Six helpers (threat 60) are the first to exceed the need of 50.
    Rules->ComputerBaseDefenseResponse = 5;

    // An unarmed caller may call in any game.
    auto caller = World.Make_Unit(Harv, Crimson, 16, 20);
    auto attacker = World.Make_Unit(Tank, Azure, 16, 17);
    std::vector<std::unique_ptr<UnitClass>> helpers;
    for (int32_t i = 0; i < 8; ++i) {
        // Columns run away from the caller at (16, 20) while the rows only cycle through 17 to 19,
        // so the first six are nearer than the last two: helper 5 at (10, 19) is about 6 cells
        // away, helper 6 at (9, 17) about 7.6.
        helpers.push_back(World.Make_Unit(Tank, Crimson, 15 - i, 17 + (i % 3)));
    }
    caller->Call_For_Help(attacker.get());
    for (int32_t i = 0; i < 8; ++i) {
        const bool helps = i < 6;
        // A helper remembers whom it helps in TransporterLink and takes the attacker as its
        // target; the two left over have neither.
        EXPECT_EQ(helpers[i]->TransporterLink == caller.get(), helps) << i;
        EXPECT_EQ(helpers[i]->Target == attacker.get(), helps) << i;
    }
    const int32_t frames = static_cast<int32_t>(Rules->BaseDefenseDelay * 900.0);
    // The countdown runs on the attacker, not on the caller.
    EXPECT_EQ(attacker->AuxTimer.Remaining(), frames);
    ASSERT_TRUE(TechnoTargetRows.Help_Response_Running(*attacker));

    // While the countdown runs, the attacker draws no more help.
    helpers[7]->TransporterLink = nullptr;
    // Helper 7 is still free, so it could be linked to the caller if this second call recruited
    // anyone.
    caller->Call_For_Help(attacker.get());
    EXPECT_EQ(helpers[7]->TransporterLink, nullptr);

    Tank->ThreatPosed = threat;
    Rules->ComputerBaseDefenseResponse = response;
}

// ---- Cursor ----

TEST_F(UnitReactionsTest, CursorOverTransportsAndForRepairs)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 16);
    auto apc = World.Make_Unit(Apc, Azure, 6, 16);
    auto enemy = World.Make_Unit(Tank, Crimson, 8, 16);
    auto other = World.Make_Unit(Tank, Azure, 4, 18);

    EXPECT_EQ(tank->What_Action_Object(apc.get(), true), ActionType::Enter);
    const double size = Tank->Size;
    Tank->Size = Apc->Passengers + 1;
    EXPECT_EQ(tank->What_Action_Object(apc.get(), true), ActionType::NoEnter);
    Tank->Size = size;

    // A repairing weapon: no order over strangers, a select over friends.
    WeaponTypeClass* const gun = tank->Get_Weapon(0)->Weapon;
    const int32_t damage = gun->Damage;
    // Negative damage turns the gun into a repairing weapon. The weapon record is shared, so the
    // old value is put back once the repair checks are done.
    gun->Damage = -30;
    EXPECT_EQ(tank->What_Action_Object(enemy.get(), true), ActionType::NoMove);
    EXPECT_EQ(tank->What_Action_Object(other.get(), true), ActionType::Select);
    GroundedFoot patient(Tank, Azure);
    patient.Init();
    ASSERT_TRUE(World.Place(patient, 6, 18));
    EXPECT_EQ(tank->What_Action_Object(&patient, true), ActionType::Select) << "in full health";
    // Half strength is the only change from the check above, and it turns a plain select into a
    // repair order.
    patient.Strength = Tank->Strength / 2;
    EXPECT_EQ(tank->What_Action_Object(&patient, true), ActionType::GRepair);
    // The patient is a local object and must leave the map before the test ends.
    patient.Remove_From_Map();
    gun->Damage = damage;

    // Over itself: a transport with a passenger that can stand here may
    // unload; empty it may not; a tank does nothing.
    ASSERT_TRUE(apc->Select());
    EXPECT_EQ(apc->What_Action_Object(apc.get(), true), ActionType::NoDeploy);
    UnitClass* rider = Loose(Tank, Azure, 10, 16);
    rider->Remove_From_Map();
    apc->Cargo.Attach(rider);
    EXPECT_EQ(apc->What_Action_Object(apc.get(), true), ActionType::Self);
    // Detaching hands the rider back, and nothing else owns it, so it is deleted on the spot.
    delete apc->Cargo.Detach_Object();
    apc->Unselect();
    ASSERT_TRUE(tank->Select());
    EXPECT_EQ(tank->What_Action_Object(tank.get(), true), ActionType::None);
    tank->Unselect();

    // Unarmed vehicles support rather than attack.
    auto harv = World.Make_Unit(Harv, Azure, 4, 20);
    EXPECT_NE(harv->What_Action_Object(enemy.get(), true), ActionType::Attack);
}

// ---- Idling ----

TEST_F(UnitReactionsTest, IdleVehicleTakesItsMission)
{
    const int32_t guard_iq = Rules->GuardArea;
    struct Case {
        const char* What;
        // Points to the fixture's own field, so the loop can tell the MCV row by comparing types.
        UnitTypeClass** Type;
        int32_t IQ;
        bool Destination;
        MissionType Expected;
    };
    // The rule is set to 3 below, so an armed vehicle with IQ 5 guards an area and one with IQ 0
    // only its place. The MCV has IQ 5 too but no weapon, so it gets the plain guard mission.
    const Case cases[] = {
        {"armed, low IQ", &Tank, 0, false, MISSION_GUARD},
        {"armed, high IQ", &Tank, 5, false, MISSION_AREA_GUARD},
        {"with a destination", &Tank, 0, true, MISSION_MOVE},
        {"unarmed", &Mcv, 5, false, MISSION_GUARD},
    };
    Rules->GuardArea = 3;
    const int32_t iq = Crimson->IQ;
    for (const Case& c : cases) {
        Crimson->IQ = c.IQ;
        auto unit = World.Make_Unit(*c.Type, Crimson, 4, 10);
        unit->Set_Mission(MISSION_STICKY);
        // Every vehicle starts with a target, so that the MCV row can show an unarmed one dropping
        // it.
        unit->Target = &World.Cell(8, 8);
        if (c.Destination) {
            unit->Destination = &World.Cell(6, 10);
        }
        unit->IsInIdleMode = false;
        unit->Enter_Idle_Mode(false, false);
        EXPECT_EQ(unit->MissionQueue, c.Expected) << c.What;
        if (*c.Type == Mcv) {
            EXPECT_EQ(unit->Target, nullptr) << c.What;
        }
        unit->Destination = nullptr;
    }
    Crimson->IQ = iq;
    Rules->GuardArea = guard_iq;
}

TEST(UnitReactionRows, StillMissing)
{
    // Empty as long as all rows are filled; a row left open must be entered here together with its
    // owner, or the comparison fails.
    const std::vector<std::pair<std::string, std::string>> expected = {
    };
    std::vector<std::pair<std::string, std::string>> missing;
    for (const RowOwner& row : Unit_Reaction_Missing_Rows()) {
        // Copied into strings so that the comparison goes by text and a failure prints the row and
        // its owner.
        missing.emplace_back(row.Row, row.Owner);
    }
    EXPECT_EQ(missing, expected);
}

}  // namespace
