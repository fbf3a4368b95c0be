// A house's owned totals as technos are counted in and out: by kind, by
// type, and the ever-owned tallies that only grow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "foundation/random.h"
#include "net/session/session.h"
#include "objects/core/techno.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// The first five totals cover the whole house, while Owned and EverOwned belong to a single type.
// The tables below fill the fields by position, so their order must not change.
struct Totals {
    int32_t Units, Naval, Buildings, Infantry, Aircraft;
    int32_t Owned, EverOwned;
    bool operator==(const Totals&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows named counts
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Totals& t)
{
    return out << "units " << t.Units << " naval " << t.Naval << " buildings " << t.Buildings << " infantry "
               << t.Infantry << " aircraft " << t.Aircraft << " owned " << t.Owned << " ever " << t.EverOwned;
}

// The house's kind totals and the per-type counters of `kind` for `type`.
Totals Totals_Of(const HouseClass& house, RTTIType kind, const TechnoTypeClass& type)
{
    // This number counts within the type's own heap, so it only makes sense together with the
    // counters of the kind chosen below.
    const int32_t index = type.Get_Heap_ID();
    const CounterClass* owned = nullptr;
    const TypeCountTable* ever = nullptr;
    switch (kind) {
    case RTTI_UNIT: owned = &house.UnitsOwned, ever = &house.UnitsEverOwned; break;
    case RTTI_AIRCRAFT: owned = &house.AircraftOwned, ever = &house.AircraftEverOwned; break;
    case RTTI_INFANTRY: owned = &house.InfantryOwned, ever = &house.InfantryEverOwned; break;
    // Kinds other than the three above, RTTI_ANIM among them, read the building counters. The
    // "other kind" row relies on this to see that nothing changed.
    default: owned = &house.BuildingsOwned, ever = &house.BuildingsEverOwned; break;
    }
    // A tally table too short for the type reads as -1. If it grew during Tracking_Add, the change
    // would show as 2 instead of 1, so a table needs room before the first reading.
    return {house.CurUnits,        house.CurNavalUnits,
            house.CurBuildings,    house.CurInfantry,
            house.CurAircraft,     owned->Value(index),
            index < ever->Size() ? ever->Counts()[index] : -1};
}

TEST(HouseTracking, KindsAndTypesCountInAndOut)
{
    TestWorld world("tiny");
    HouseClass* const azure = world.House("Azure");
    auto* const tank = world.Type<UnitTypeClass>("TANK");
    auto* const apc = world.Type<UnitTypeClass>("APC");
    auto* const boat = world.Type<UnitTypeClass>("BOAT");
    auto* const mcv = world.Type<UnitTypeClass>("MCV");
    auto* const rifle = world.Type<InfantryTypeClass>("RIFLE");
    auto* const power = world.Type<BuildingTypeClass>("POWER");
    auto* const factory = world.Type<BuildingTypeClass>("FACTORY");
    auto* const yard = world.Type<BuildingTypeClass>("YARD");
    ASSERT_TRUE(tank && apc && boat && mcv && rifle && power && factory && yard);
    // A deployed vehicle counts as a vehicle; the construction yard does not.
    factory->UndeploysInto = mcv;
    yard->UndeploysInto = mcv;
    // Being marked naval does not by itself put a vehicle into the naval total: the APC row
    // expects {1, 0, ...} where the boat expects {1, 1, ...}.
    apc->Naval = true;
    // The world has no aircraft types: room for the tank's number.
    azure->AircraftEverOwned.Reset(tank->Get_Heap_ID() + 1);

    struct Case {
        const char* Name;
        TechnoTypeClass* Type;
        RTTIType Kind;
        Totals Added;    // change after Tracking_Add
    };
    // Each row gives the expected change in field order. The building that packs up raises Units
    // by 1 and leaves Buildings alone, yet its per-type counters are still those of buildings,
    // because they follow the kind and not the total.
    const Case cases[] = {
        {"vehicle", tank, RTTI_UNIT, {1, 0, 0, 0, 0, 1, 1}},
        {"naval vehicle", boat, RTTI_UNIT, {1, 1, 0, 0, 0, 1, 1}},
        {"naval transport", apc, RTTI_UNIT, {1, 0, 0, 0, 0, 1, 1}},
        {"aircraft", tank, RTTI_AIRCRAFT, {0, 0, 0, 0, 1, 1, 1}},
        {"infantry", rifle, RTTI_INFANTRY, {0, 0, 0, 1, 0, 1, 1}},
        {"building", power, RTTI_BUILDING, {0, 0, 1, 0, 0, 1, 1}},
        {"building that packs up", factory, RTTI_BUILDING, {1, 0, 0, 0, 0, 1, 1}},
        {"construction yard", yard, RTTI_BUILDING, {0, 0, 1, 0, 0, 1, 1}},
        {"other kind", tank, RTTI_ANIM, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TestTechno techno(c.Type, azure, c.Kind);
        // Read afresh for each row, because earlier rows leave their ever-owned tallies behind,
        // and after the techno is made, so that only Tracking_Add can cause the difference.
        const Totals before = Totals_Of(*azure, c.Kind, *c.Type);
        azure->Tracking_Add(&techno);
        const Totals added = Totals_Of(*azure, c.Kind, *c.Type);
        const Totals delta = {added.Units - before.Units,         added.Naval - before.Naval,
                              added.Buildings - before.Buildings, added.Infantry - before.Infantry,
                              added.Aircraft - before.Aircraft,   added.Owned - before.Owned,
                              added.EverOwned - before.EverOwned};
        EXPECT_EQ(delta, c.Added) << c.Name;
        // Adding the same techno again must change nothing, and so must removing it twice;
        // otherwise a repeated call would push the totals away from the real objects.
        azure->Tracking_Add(&techno);
        EXPECT_EQ(Totals_Of(*azure, c.Kind, *c.Type), added) << c.Name << ": counted in once";
        azure->Tracking_Remove(&techno);
        // Removal restores all totals except the ever-owned tally. If that tally was 2 before, it
        // is 3 after the add and stays 3.
        Totals expected = before;
        expected.EverOwned += c.Added.EverOwned;
        EXPECT_EQ(Totals_Of(*azure, c.Kind, *c.Type), expected) << c.Name << ": the ever-owned tally stays";
        azure->Tracking_Remove(&techno);
        EXPECT_EQ(Totals_Of(*azure, c.Kind, *c.Type), expected) << c.Name << ": counted out once";
    }
}

// The removal is checked as well: if only Tracking_Add skipped such types, removing one would take
// the totals one below their starting value.
TEST(HouseTracking, InsignificantTypesAreNotCounted)
{
    TestWorld world("tiny");
    HouseClass* const azure = world.House("Azure");
    auto* const tank = world.Type<UnitTypeClass>("TANK");
    ASSERT_NE(tank, nullptr);
    tank->Insignificant = true;
    TestTechno techno(tank, azure);
    const Totals before = Totals_Of(*azure, RTTI_UNIT, *tank);
    azure->Tracking_Add(&techno);
    EXPECT_EQ(Totals_Of(*azure, RTTI_UNIT, *tank), before);
    azure->Tracking_Remove(&techno);
    EXPECT_EQ(Totals_Of(*azure, RTTI_UNIT, *tank), before);
}

}  // namespace

namespace {

// What a house owns by the kind totals' rules: its vehicles (a building
// that packs up into one among them), buildings, infantry and aircraft.
struct Owned {
    int32_t Units = 0, Buildings = 0, Infantry = 0, Aircraft = 0;
    bool operator==(const Owned&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Owned& o)
{
    return out << "units " << o.Units << " buildings " << o.Buildings << " infantry " << o.Infantry << " aircraft "
               << o.Aircraft;
}

Owned Counters_Of(const HouseClass& house)
{
    return {house.CurUnits, house.CurBuildings, house.CurInfantry, house.CurAircraft};
}

// Recounts from Technos without using the house's counters, so the two can be compared. It has to
// follow the same rules as Tracking_Add; if those change, this must change with them or the
// skirmish tests fail.
Owned Live_Objects_Of(const HouseClass& house)
{
    Owned live;
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        const TechnoClass* const techno = Technos[i];
        const TechnoTypeClass* const type = techno->Techno_Type_Class();
        if (techno->Owner != &house || type == nullptr || type->Insignificant) {
            continue;
        }
        switch (techno->Get_RTTI()) {
        case RTTI_UNIT: ++live.Units; break;
        case RTTI_INFANTRY: ++live.Infantry; break;
        case RTTI_AIRCRAFT: ++live.Aircraft; break;
        case RTTI_BUILDING: {
            const auto* const building = static_cast<const BuildingTypeClass*>(type);
            // The conditional picks one of the two fields and the increment applies to it. A
            // building that undeploys counts as a vehicle unless it is a construction yard.
            ++(building->UndeploysInto != nullptr && !building->ConstructionYard ? live.Units : live.Buildings);
            break;
        }
        default: break;
        }
    }
    return live;
}

// Searches from the start on every call and keeps no position, so the caller may delete the result
// and ask again even if that removes several entries from Technos. Null means the house owns
// nothing.
TechnoClass* First_Owned(const HouseClass& house)
{
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        if (Technos[i]->Owner == &house) {
            return Technos[i];
        }
    }
    return nullptr;
}

// Goes through every entry in Houses, since an object counted for the wrong owner puts two houses
// out at once.
void Expect_Counters_Follow_Live_Objects(const char* when)
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        EXPECT_EQ(Counters_Of(*Houses[i]), Live_Objects_Of(*Houses[i])) << Houses[i]->IniName << " " << when;
    }
}

// Fixes the random draws so that each run sets up the same game, including the dropped starting
// object.
constexpr int32_t SETUP_SEED = 11;

// A demo4 skirmish of four whose set-up drops a starting object that found
// no room (a boat on land).
TestWorld Start_Demo4()
{
    return TestWorld::Start_Skirmish("demo4", 4, [] {
        // As the skirmish screen gives it: bases, the rules' money, five units.
        Session.Options.Bases = true;
        Session.Options.Credits = Rules->Money;
        Session.Options.UnitCount = 5;
        // Replaces the scenario's generator, so the draws made from here on start from the fixed
        // seed.
        Scen->RandomNumber = R250RandomClass(SETUP_SEED);
    });
}

}  // namespace

// The set-up places and drops objects, and the game makes and loses them:
// every house's totals stay its live objects.
TEST(HouseTrackingSkirmish, CountersFollowTheLiveObjects)
{
    TestWorld world = Start_Demo4();
    ASSERT_TRUE(world.Loaded()) << world.Error();
    Expect_Counters_Follow_Live_Objects("after set-up");
    // The frames add up, so the totals are compared after 1000, 2000 and 3000 frames of one
    // running game, and an early error has time to show.
    for (int32_t sample = 1; sample <= 3; ++sample) {
        world.Frame(1000);
        Expect_Counters_Follow_Live_Objects(("after " + std::to_string(sample * 1000) + " frames").c_str());
    }
}

// A computer house whose objects are all gone is defeated on its next AI
// pass.
TEST(HouseTrackingSkirmish, AHouseLeftWithNothingIsDefeated)
{
    TestWorld world = Start_Demo4();
    ASSERT_TRUE(world.Loaded()) << world.Error();
    std::vector<HouseClass*> computers;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (!Houses[i]->Is_Human_Control() && !Houses[i]->Type->MultiplayPassive) {
            computers.push_back(Houses[i]);
        }
    }
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_EQ(computers.size(), 3u);
    world.Frame(1);
    for (HouseClass* const house : computers) {
        // One at a time: a transport takes its passengers with it.
        while (TechnoClass* const owned = First_Owned(*house)) {
            delete owned;
        }
        // Losing the last object does not defeat the house by itself. The flag is still clear
        // here, and the frame run below is what sets it.
        ASSERT_FALSE(house->IsDefeated) << house->IniName;
    }
    world.Frame(1);
    for (const HouseClass* const house : computers) {
        EXPECT_TRUE(house->IsDefeated) << house->IniName << ": " << Counters_Of(*house);
    }
}
