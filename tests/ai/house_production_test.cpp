// A house's production requests: begin, abandon, suspend and place per
// kind, the catch-up of a late network start, the build limits and the
// record of what was built.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "app/globals.h"
#include "net/session/session.h"
#include "objects/core/techno.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// The log is a function-local static because the sound hook set in SetUp captures nothing and so
// has no fixture to write to. It lives on from test to test, which is why SetUp clears it.
std::vector<int32_t>& Sounds()
{
    static std::vector<int32_t> sounds;
    return sounds;
}

// Shared ground for the production tests: one house with money and tech level to spare, a few
// types, and helpers that set up builders and issue requests. The factories live in the global
// list Factories and the sound hook in the global HouseRows, so TearDown has to put both back for
// the next test.
class HouseProductionTest : public testing::Test {
protected:
    void SetUp() override
    {
        Azure = World.House("Azure");
        Tank = World.Type<UnitTypeClass>("TANK");
        Power = World.Type<BuildingTypeClass>("POWER");
        Yard = World.Type<BuildingTypeClass>("YARD");
        FactoryType = World.Type<BuildingTypeClass>("FACTORY");
        // A fatal failure here leaves SetUp before the loop below dereferences the types, and the
        // test body is then not run.
        ASSERT_TRUE(Azure && Tank && Power && Yard && FactoryType);
        // Only the two types that get produced are opened up: no prerequisites, tech level 1
        // against the house's 10, and the largest int32_t as a limit that no count here reaches.
        // What a test then sees refused is refused for its own reason.
        for (TechnoTypeClass* type : {static_cast<TechnoTypeClass*>(Tank), static_cast<TechnoTypeClass*>(Power)}) {
            type->BuildLimit = 0x7FFFFFFF;
            type->TechLevel = 1;
            type->Prerequisite.Clear();
        }
        Azure->TechLevel = 10;
        Azure->Credits = 100000;
        Sounds().clear();
        HouseRows.Sound_At = [](int32_t sound, const Coordinate&) { Sounds().push_back(sound); };
    }
    void TearDown() override
    {
        HouseRows = HouseRowTable();
        Session.Type = GAME_NORMAL;
        // The count is read again on each pass, so the loop counts on the destructor taking the
        // factory off the list. Deleting from the back leaves the indexes of the rest alone.
        while (Factories.Count() > 0) {
            delete Factories[Factories.Count() - 1];
        }
    }

    // A building of the house standing at the cell, ready to produce.
    BuildingClass* Builder(BuildingTypeClass* type, int32_t col, int32_t row, bool ready = true)
    {
        // Standing owns the object and the caller gets a borrowed pointer. It stays good when the
        // vector grows, since only the unique_ptr moves and not the building.
        Standing.push_back(World.Make(type, Azure, col, row));
        auto* building = static_cast<BuildingClass*>(Standing.back().get());
        building->InLimbo = false;
        building->IsFactoryReady = ready;
        return building;
    }

    int32_t Begin(TechnoTypeClass* type, bool start_now = false)
    {
        // The request goes by kind and heap ID, as the house expects it, with the type's own Naval
        // flag, so the tests needn't repeat the three for each call.
        return Azure->Begin_Production(type->Get_RTTI(), type->Get_Heap_ID(), type->Naval, start_now);
    }

    TestWorld World{"tiny"};
    HouseClass* Azure = nullptr;
    UnitTypeClass* Tank = nullptr;
    BuildingTypeClass* Power = nullptr;
    BuildingTypeClass* Yard = nullptr;
    BuildingTypeClass* FactoryType = nullptr;
    // Declared after World, so it is destroyed first: the objects go while the world they stand in
    // still exists.
    std::vector<std::unique_ptr<TechnoClass>> Standing;
};

TEST_F(HouseProductionTest, BeginNeedsABuilderAndQueuesNoSecondBuilding)
{
    EXPECT_EQ(Begin(Tank), HouseClass::PRODUCTION_REFUSED) << "no-one can build";
    EXPECT_EQ(Azure->UnitFactory, nullptr);
    EXPECT_EQ(Factories.Count(), 0);
    // A heap ID with no type behind it and a kind that houses don't produce are refused like a
    // missing builder, with no crash or lookup past the list.
    EXPECT_EQ(Azure->Begin_Production(RTTI_UNITTYPE, 100000, false, false), HouseClass::PRODUCTION_REFUSED);
    EXPECT_EQ(Azure->Begin_Production(RTTI_TERRAINTYPE, 0, false, false), HouseClass::PRODUCTION_REFUSED);

    Builder(Yard, 6, 6);
    ASSERT_EQ(Begin(Power), HouseClass::PRODUCTION_ACCEPTED);
    FactoryClass* const factory = Azure->BuildingFactory;
    ASSERT_NE(factory, nullptr);
    EXPECT_FALSE(factory->IsSuspended);
    TechnoClass* const object = factory->Get_Object();
    // A tank asked for twice is queued, as the abandon test shows, but a building isn't: the
    // second request is refused and the object in production stays the same one.
    EXPECT_EQ(Begin(Power), HouseClass::PRODUCTION_REFUSED) << "cannot queue buildings";
    EXPECT_EQ(factory->Get_Object(), object);
    // On hold, the same type resumes the same object.
    ASSERT_TRUE(factory->Suspend(true));
    EXPECT_EQ(Begin(Power), HouseClass::PRODUCTION_ACCEPTED);
    EXPECT_EQ(factory->Get_Object(), object);
    EXPECT_FALSE(factory->IsSuspended);
}

TEST_F(HouseProductionTest, StartNowWithALaterFactoryStartsOnHold)
{
    // With the only builder not ready, a plain request is refused. With start_now it is accepted,
    // but the factory waits suspended, already holding its object.
    Builder(FactoryType, 6, 6, false);
    EXPECT_EQ(Begin(Tank), HouseClass::PRODUCTION_REFUSED);
    ASSERT_EQ(Begin(Tank, true), HouseClass::PRODUCTION_ACCEPTED);
    ASSERT_NE(Azure->UnitFactory, nullptr);
    EXPECT_NE(Azure->UnitFactory->Get_Object(), nullptr);
    EXPECT_TRUE(Azure->UnitFactory->IsSuspended);
}

TEST_F(HouseProductionTest, AbandonTakesAQueuedEntryOrTheProduction)
{
    Builder(FactoryType, 6, 6);
    // Read before the first request, so that the comparison at the end covers whatever the
    // production has charged in between.
    const int32_t credits = Azure->Credits;
    ASSERT_EQ(Begin(Tank), HouseClass::PRODUCTION_ACCEPTED);
    ASSERT_EQ(Begin(Tank), HouseClass::PRODUCTION_ACCEPTED);
    FactoryClass* const factory = Azure->UnitFactory;
    TechnoClass* const object = factory->Get_Object();
    // Moving the clock on by one Rate before AI gives exactly one stage, the Completion of 1
    // checked below. The second request sits in the queue as one entry.
    GameFrame += factory->Rate;
    factory->AI();
    ASSERT_EQ(factory->QueuedObjects.Count(), 1);

    const int32_t tank = Tank->Get_Heap_ID();
    // While an entry of the type is queued, abandoning takes that entry and leaves the running
    // object and its progress alone.
    EXPECT_EQ(Azure->Abandon_Production(RTTI_UNITTYPE, tank, false), HouseClass::PRODUCTION_ACCEPTED);
    EXPECT_EQ(factory->QueuedObjects.Count(), 0);
    EXPECT_EQ(factory->Get_Object(), object) << "the production runs on";
    EXPECT_EQ(factory->Completion(), 1);
    EXPECT_EQ(Azure->Abandon_Production(RTTI_UNITTYPE, 100000, false), HouseClass::PRODUCTION_REFUSED);
    EXPECT_EQ(Azure->Abandon_Production(RTTI_INFANTRYTYPE, 0, false), HouseClass::PRODUCTION_REFUSED);
    // A suspend that comes through the house counts as a manual hold, the sort that Factory_Upkeep
    // doesn't lift.
    EXPECT_EQ(Azure->Suspend_Production(RTTI_UNITTYPE, tank, false), HouseClass::PRODUCTION_ACCEPTED);
    EXPECT_TRUE(factory->IsSuspended);
    EXPECT_TRUE(factory->IsManualHold);

    // The same call now finds an empty queue, so it ends the production itself, hold or not: the
    // house's pointer is cleared, the factory is gone from the list and the money is back. The
    // local factory pointer must not be used after this.
    EXPECT_EQ(Azure->Abandon_Production(RTTI_UNITTYPE, tank, false), HouseClass::PRODUCTION_ACCEPTED);
    EXPECT_EQ(Azure->UnitFactory, nullptr);
    EXPECT_EQ(Factories.Count(), 0);
    EXPECT_EQ(Azure->Credits, credits) << "refunded";
}

TEST_F(HouseProductionTest, ANetworkStartCatchesUpAtMostFiftyThreeStages)
{
    Builder(FactoryType, 6, 6);
    Session.Type = GAME_IPX;
    Session.DesiredFrameRate = 60;
    Azure->IsHuman = true;
    const struct {
        int32_t MaxAhead;
        int32_t Cost;
        bool Requested;
        // A Stage of -1 marks a row whose result is worked out from the scaled cost in the loop
        // instead of being given here.
        int32_t Stage;
    } cases[] = {
        {15, 1000, true, -1},      // 54 * 15 / scaled cost
        {15, 1000, false, 0},      // no request flag: no catch-up
        {100000, 100, true, 53},   // never the last stage
        {15, 0, true, 0},          // a free type has no build time to divide by
    };
    for (const auto& c : cases) {
        Session.MaxAhead = c.MaxAhead;
        Tank->Cost = c.Cost;
        if (c.Requested) {
            // Set anew for each row that wants it, because a start uses the flag up. The second
            // row relies on that: a flag left over from the first would make it catch up too.
            Azure->Set_Production_Flag(RTTI_UNITTYPE, false, 0);
        }
        ASSERT_EQ(Begin(Tank), HouseClass::PRODUCTION_ACCEPTED);
        // The division is done only for rows marked -1, so the free type never divides by zero
        // here. For the first row the dividend is 54 * 15 = 810, and integer division drops the
        // remainder.
        const int32_t expected = c.Stage != -1 ? c.Stage : 54 * c.MaxAhead / Tank->Scaled_Cost();
        EXPECT_EQ(Azure->UnitFactory->Completion(), expected) << c.MaxAhead << " " << c.Cost;
        EXPECT_FALSE(Azure->Get_Production_Flag(RTTI_UNITTYPE, false, 0));
        // An ID of -1 ends the running production without naming its type, so the next row begins
        // with a new factory at stage 0.
        ASSERT_EQ(Azure->Abandon_Production(RTTI_UNITTYPE, -1, false), HouseClass::PRODUCTION_ACCEPTED);
    }
}

TEST_F(HouseProductionTest, PlacingAFinishedBuildingRecordsIt)
{
    Builder(Yard, 6, 6);
    ASSERT_EQ(Begin(Power), HouseClass::PRODUCTION_ACCEPTED);
    FactoryClass* const factory = Azure->BuildingFactory;
    const int32_t power = Power->Get_Heap_ID();
    EXPECT_FALSE(Azure->Place_Object(RTTI_BUILDINGTYPE, power, World.At(10, 10), false)) << "not finished";
    // AI moves the production only when its Rate has passed, so the clock is pushed on by that
    // much before each call until the last stage is done.
    while (!factory->Has_Completed()) {
        GameFrame += factory->Rate;
        factory->AI();
    }
    // Fetched before placing, since a successful placement takes the factory away from the house.
    // The refused cell that follows must leave the finished object in place for the next try.
    TechnoClass* const object = factory->Get_Object();
    EXPECT_FALSE(Azure->Place_Object(RTTI_BUILDINGTYPE, power, Cell(-1, -1), false));
    ASSERT_TRUE(Azure->Place_Object(RTTI_BUILDINGTYPE, power, World.At(10, 10), false));
    // Once on the map the building needs an owner in the test, and Standing destroys it along with
    // the builder, ahead of World.
    Standing.emplace_back(object);
    EXPECT_FALSE(object->InLimbo);
    EXPECT_EQ(Azure->BuildingFactory, nullptr);
    EXPECT_EQ(Azure->JustBuiltStructure, power);
    EXPECT_EQ(Azure->BuildingsBuilt.Value(power), 1);
    EXPECT_TRUE(Azure->IsBuiltSomething);
}

TEST_F(HouseProductionTest, JustBuiltPicksTheCreationSound)
{
    Rules->CreateUnitSound = 7;
    auto tank = World.Make(Tank, Azure, 4, 4);
    const int32_t index = Tank->Get_Heap_ID();
    // The count is compared with its earlier value, so the test doesn't depend on whether making
    // the tank already counted.
    const int32_t built = Azure->UnitsBuilt.Value(index);
    // Lowered first, so that finding it raised afterwards can only come from Just_Built.
    Azure->RecalcNeeded = false;
    Azure->Just_Built(tank.get());
    EXPECT_EQ(Azure->JustBuiltUnit, index);
    EXPECT_EQ(Azure->UnitsBuilt.Value(index), built + 1);
    EXPECT_TRUE(Azure->RecalcNeeded);
    // Without a sound of its own the tank used the general 7 from the rules; from here its own 9
    // takes precedence.
    Tank->CreateSound = 9;
    Azure->Just_Built(tank.get());
    auto plant = World.Make(Power, Azure, 10, 10);
    Azure->Just_Built(plant.get());
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{7, 9})) << "a building has no sound of its own kind";
    EXPECT_EQ(Azure->JustBuiltStructure, Power->Get_Heap_ID());
}

TEST_F(HouseProductionTest, BuildLimitCountsOwnedBuiltAndQueued)
{
    const int32_t index = Tank->Get_Heap_ID();
    // A positive limit is held against what is owned plus what is in production: with limit 2, one
    // owned isn't enough, but one owned and one in production is. Built doesn't add to it, or the
    // second row (1 owned, 1 built) would be reached. A negative limit looks at what was ever
    // built, so -1 is used up after one even with none owned. A limit of 0 is reached from the
    // start.
    const struct {
        int32_t Limit;
        int32_t Owned;
        int32_t Built;
        bool Queued;
        bool Reached;
    } cases[] = {
        {2, 2, 2, false, true},  {2, 1, 1, false, false}, {2, 1, 1, true, true},
        {-1, 0, 1, false, true}, {-1, 0, 0, false, false}, {0, 0, 0, false, true},
    };
    Builder(FactoryType, 6, 6);
    for (const auto& c : cases) {
        // Lifted before Begin, so that the limit left by the previous row has no say in whether
        // the request is accepted. The row's own limit is set only once the production is there.
        Tank->BuildLimit = 0x7FFFFFFF;
        Azure->UnitsOwned.Clear();
        Azure->UnitsBuilt.Clear();
        for (int32_t i = 0; i < c.Owned; ++i) {
            Azure->UnitsOwned.Increment(index);
        }
        for (int32_t i = 0; i < c.Built; ++i) {
            Azure->UnitsBuilt.Increment(index);
        }
        if (c.Queued) {
            ASSERT_EQ(Begin(Tank), HouseClass::PRODUCTION_ACCEPTED);
        }
        Tank->BuildLimit = c.Limit;
        EXPECT_EQ(Azure->Build_Limit_Reached(Tank), c.Reached) << c.Limit << " " << c.Owned << " " << c.Queued;
        if (c.Queued) {
            ASSERT_EQ(Azure->Abandon_Production(RTTI_UNITTYPE, -1, false), HouseClass::PRODUCTION_ACCEPTED);
        }
    }
    // No type has no limit to reach, so null is answered with false and not dereferenced.
    EXPECT_FALSE(Azure->Build_Limit_Reached(nullptr));
}

TEST_F(HouseProductionTest, UpkeepRestartsOtherHoldsAndDropsIdleFactories)
{
    Builder(FactoryType, 6, 6);
    ASSERT_EQ(Begin(Tank), HouseClass::PRODUCTION_ACCEPTED);
    FactoryClass* const factory = Azure->UnitFactory;
    // The argument tells the two holds apart: false is one that upkeep lifts by itself, true a
    // manual one that it leaves standing.
    ASSERT_TRUE(factory->Suspend(false));
    Azure->Factory_Upkeep();
    EXPECT_FALSE(factory->IsSuspended);
    ASSERT_TRUE(factory->Suspend(true));
    Azure->Factory_Upkeep();
    EXPECT_TRUE(factory->IsSuspended);
    // Abandoning on the factory directly, not through the house, leaves the house pointing at an
    // idle factory. The next upkeep deletes it and clears the pointer, so factory dangles from
    // then on.
    factory->Abandon();
    Azure->Factory_Upkeep();
    EXPECT_EQ(Azure->UnitFactory, nullptr);
    EXPECT_EQ(Factories.Count(), 0);
}

TEST_F(HouseProductionTest, AnEnemyHasABuildingWhenAnOtherHouseNotAlliedHasItActive)
{
    HouseClass* const crimson = World.House("Crimson");
    ASSERT_NE(crimson, nullptr);
    const int32_t power = Power->Get_Heap_ID();
    // Both houses start from zero, so each answer below depends only on the counts the test adds.
    for (HouseClass* house : {Azure, crimson}) {
        house->BuildingsActive.Clear();
    }
    Azure->BuildingsActive.Increment(power);
    EXPECT_FALSE(Azure->Does_Enemy_Have(power)) << "its own";
    crimson->BuildingsActive.Increment(power);
    EXPECT_TRUE(Azure->Does_Enemy_Have(power));
    EXPECT_FALSE(Azure->Does_Enemy_Have(power + 1));
    // Allies holds one bit per house ID. Only Azure's side is set here, and that is enough for the
    // question Azure asks.
    Azure->Allies |= 1u << crimson->ID;
    EXPECT_FALSE(Azure->Does_Enemy_Have(power)) << "an ally";
    EXPECT_FALSE(Azure->Does_Enemy_Have(-1));
}

TEST_F(HouseProductionTest, APostClickSuperTakesItsCompanionsCell)
{
    SuperWeaponTypeClass warp_type("WARP");
    warp_type.Type = SUPER_CHRONO_WARP;
    warp_type.PostClick = true;
    warp_type.PreDependent = SUPER_CHRONO_SPHERE;
    SuperWeaponTypeClass sphere_type("SPHERE");
    sphere_type.Type = SUPER_CHRONO_SPHERE;
    sphere_type.PreClick = true;
    auto warp = std::make_unique<SuperClass>(&warp_type, Azure);
    auto sphere = std::make_unique<SuperClass>(&sphere_type, Azure);
    sphere->ChronoMapCell = Cell(5, 6);
    sphere->IsPresent = true;
    sphere->IsReady = true;
    warp->IsPresent = true;
    // The house's own list is set aside and restored at the end, because warp and sphere die with
    // this test and must not stay in a list that outlives it.
    TypeList<SuperClass*> saved = Azure->Supers;
    Azure->Supers.Clear();
    Azure->Supers.Add(warp.get());
    Azure->Supers.Add(sphere.get());

    World.Set_Player(nullptr);
    // The kind (3) is past the end of the list: found by kind, not by place.
    EXPECT_TRUE(Azure->Fire_Super_Weapon(0, Cell(9, 9)));
    EXPECT_EQ(warp->ChronoMapCell, Cell(5, 6));
    EXPECT_FALSE(sphere->IsReady);
    EXPECT_EQ(sphere->RechargeTimer.Remaining(), sphere_type.RechargeTime) << "the companion recharges";
    // Below the list, just past its two entries, and far outside: each is refused before it can
    // index anything.
    for (const int32_t index : {-1, 2, 1000000}) {
        EXPECT_FALSE(Azure->Fire_Super_Weapon(index, Cell(1, 1))) << index;
    }
    Azure->Supers = saved;
}

}  // namespace
