// What a house may build, which of its buildings can make a type, and the
// geometry of its base: centre, radius, zones, and the reach of placement.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "app/globals.h"
#include "display/screen_rows.h"
#include "map/cell.h"
#include "map/map_rows.h"
#include "rules/overlay_type.h"
#include "net/session/session.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// Puts houses and types of a small world into a known state by writing their fields and counters
// directly, then asks the game code one question and compares the answer. The tests share the
// fixture's two houses and six types, and change them, the global Rules and the HouseRows hooks in
// place. Table loops therefore write the fields they depend on again for each case, and values
// that later code relies on are put back after the loop. Objects made in a test belong to that
// test's unique pointers and are gone before the world is.
constexpr uint32_t UNSET = 0xFFFFFFFFu;

// GoogleTest builds a new fixture for each test, so World is constructed afresh before SetUp runs.
// The raw pointers are looked up in it and nothing here deletes them.
class HouseBuildTest : public testing::Test {
protected:
    void SetUp() override
    {
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        Tank = World.Type<UnitTypeClass>("TANK");
        Yard = World.Type<BuildingTypeClass>("YARD");
        Power = World.Type<BuildingTypeClass>("POWER");
        Barracks = World.Type<BuildingTypeClass>("BARRACKS");
        Factory = World.Type<BuildingTypeClass>("FACTORY");
        Turret = World.Type<BuildingTypeClass>("TURRET");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(Azure && Crimson && Tank && Yard && Power && Barracks && Factory && Turret);
    }

    TestWorld World{"tiny"};
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    UnitTypeClass* Tank = nullptr;
    BuildingTypeClass* Yard = nullptr;
    BuildingTypeClass* Power = nullptr;
    BuildingTypeClass* Barracks = nullptr;
    BuildingTypeClass* Factory = nullptr;
    BuildingTypeClass* Turret = nullptr;
};

// The defaults of Case describe a tank that may be built. A row changes just what its name says,
// so a different answer points at the step that gave it.
TEST_F(HouseBuildTest, CanBuildWalksItsStepsInOrder)
{
    struct Case {
        const char* Name;
        // 1 is yes and 0 is no. -1 is the answer when the number owned has reached a positive
        // limit, as with limit 2 and two owned; a limit of 0 gives plain 0.
        int32_t Expected;
        // A local struct cannot reach the fixture's Tank member, so null stands for it and the
        // loop fills it in.
        TechnoTypeClass* Type = nullptr;  // the tank when null
        bool Human = true;
        int32_t TechLevel = 1;
        bool OverrideActive = false;  // a YARD is active: the override list holds it
        bool BarracksActive = true;   // the prerequisite
        bool NeedsStolen = false;
        bool HasStolen = false;
        // UNSET goes into the type unchanged and restricts nothing, as the "met" row shows. 0 is a
        // marker that the loop turns into a mask: for own country 1 the bit is 2 and the required
        // mask becomes 0xFFFFFFFD.
        uint32_t Required = UNSET;   // UNSET, or 0: every country but this one
        uint32_t Forbidden = UNSET;  // UNSET, or the house's own bit
        uint32_t ExtraUnitOwners = 0;
        uint32_t ExtraBuildingOwners = 0;
        // Country 40 tells a range check from a bare shift. A shift that wraps at 32 would land on
        // bit 8, which 0x7FFFFFFF contains, and both rows that use it would then get the opposite
        // answer.
        int32_t Country = -1;  // another country index for the case
        bool SupersOff = false;
        int32_t SuperIndex = -1;  // the turret's own when -1
        // A positive limit is held against the number owned now, a negative one against the number
        // ever finished. With -2, two finished tanks give 0 although none is owned any more.
        int32_t Limit = 0x7FFFFFFF;
        int32_t Built = 0;
        int32_t Owned = 0;
        bool Skip = false;
        // Allow lets production go on at the limit, but just when the factory hook reports the
        // type in production. With two of two owned, Allow and Producing give 1, Allow alone gives
        // -1.
        bool Allow = false;
        bool Producing = false;
    };
    // Designated initialisers must follow the order in which Case declares its fields, and a field
    // left out keeps its default. Moving a field in the struct can stop these rows from compiling.
    const Case cases[] = {
        {.Name = "met", .Expected = 1},
        {.Name = "tech level -1", .Expected = 0, .TechLevel = -1},
        {.Name = "override skips tech level and prerequisites", .Expected = 1, .TechLevel = -1,
         .OverrideActive = true, .BarracksActive = false, .Forbidden = 0},
        {.Name = "override keeps the limit", .Expected = 0, .TechLevel = -1, .OverrideActive = true, .Limit = 0},
        {.Name = "skip requirements", .Expected = 1, .TechLevel = -1, .BarracksActive = false, .Skip = true},
        {.Name = "tech level above the house's", .Expected = 0, .TechLevel = 11},
        {.Name = "stolen tech missing", .Expected = 0, .NeedsStolen = true},
        {.Name = "stolen tech held", .Expected = 1, .NeedsStolen = true, .HasStolen = true},
        {.Name = "another country required", .Expected = 0, .Required = 0},
        {.Name = "extra vehicle owners", .Expected = 1, .Required = 0, .ExtraUnitOwners = UNSET},
        {.Name = "extra building owners are not for vehicles", .Expected = 0, .Required = 0,
         .ExtraBuildingOwners = UNSET},
        {.Name = "forbidden", .Expected = 0, .Forbidden = 0},
        // Country 40 has no bit: no mask names it, nor forbids it.
        {.Name = "country past the mask, required", .Expected = 0, .Required = 0x7FFFFFFF, .Country = 40},
        {.Name = "country past the mask, forbidden", .Expected = 1, .Forbidden = 0x7FFFFFFF, .Country = 40},
        {.Name = "prerequisite missing", .Expected = 0, .BarracksActive = false},
        {.Name = "computer skips prerequisites and limit", .Expected = 1, .Human = false, .BarracksActive = false,
         .Limit = 0},
        {.Name = "computer keeps the tech level", .Expected = 0, .Human = false, .TechLevel = 11},
        {.Name = "super weapon switched off", .Expected = 0, .Type = Turret, .SupersOff = true},
        {.Name = "super weapons allowed", .Expected = 1, .Type = Turret},
        {.Name = "a super outside the house's list", .Expected = 1, .Type = Turret, .SupersOff = true,
         .SuperIndex = 99},
        {.Name = "limit 0", .Expected = 0, .Limit = 0},
        {.Name = "limit -2, one finished", .Expected = 1, .Limit = -2, .Built = 1},
        {.Name = "limit -2, two finished and lost", .Expected = 0, .Limit = -2, .Built = 2},
        {.Name = "limit 2, one owned", .Expected = 1, .Limit = 2, .Owned = 1},
        {.Name = "limit 2, two owned", .Expected = -1, .Limit = 2, .Owned = 2},
        {.Name = "limit 2, a third in production", .Expected = 1, .Limit = 2, .Owned = 2, .Allow = true,
         .Producing = true},
        {.Name = "limit 2, none in production", .Expected = -1, .Limit = 2, .Owned = 2, .Allow = true},
    };
    // Kept because the rows for country 40 overwrite the index in the house type; the loop falls
    // back on this value and it is restored at the end.
    const int32_t own_country = Azure->Type->CountryIndex;
    const int32_t strike = Turret->SuperWeapon;
    // The index is used on Supers in the next line, so a turret without a super weapon has to stop
    // the test here.
    ASSERT_TRUE(strike >= 0 && strike < Azure->Supers.Count());
    SuperWeaponTypeClass* const strike_type = Azure->Supers[strike]->Type;
    // The hook lives in a global table and would outlast this test, so the old one is kept and put
    // back after the loop.
    const auto saved_producing = HouseRows.Factory_Producing;
    // Tech level 11 in the table is then just above the house's, and 1 well below.
    Azure->TechLevel = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TechnoTypeClass* const type = c.Type != nullptr ? c.Type : Tank;
        // Built from the house's own country and not from the row's, which keeps the shift below
        // 32 when the row asks for country 40.
        const uint32_t bit = 1u << own_country;
        Azure->IsHuman = c.Human;
        // Keeps player control from standing in for IsHuman, so the Human flag alone separates a
        // person's house from a computer's.
        Azure->IsPlayerControl = false;
        Azure->Type->CountryIndex = c.Country != -1 ? c.Country : own_country;
        type->TechLevel = c.TechLevel;
        type->Prerequisite.Clear();
        type->Prerequisite.Add(Barracks->Get_Heap_ID());
        type->PrerequisiteOverride.Clear();
        type->PrerequisiteOverride.Add(Yard->Get_Heap_ID());
        // The prerequisites are met through these counters, by heap ID; no yard or barracks has to
        // be made for it.
        Azure->BuildingsActive.Clear();
        if (c.OverrideActive) {
            Azure->BuildingsActive.Increment(Yard->Get_Heap_ID());
        }
        if (c.BarracksActive) {
            Azure->BuildingsActive.Increment(Barracks->Get_Heap_ID());
        }
        type->RequiresStolenAlliedTech = c.NeedsStolen;
        Azure->HasStolenAlliedTech = c.HasStolen;
        type->RequiredHouses = c.Required == 0 ? ~bit : c.Required;
        type->ForbiddenHouses = c.Forbidden == 0 ? bit : c.Forbidden;
        Azure->ExtraUnitOwners = c.ExtraUnitOwners;
        Azure->ExtraBuildingOwners = c.ExtraBuildingOwners;
        Rules->SuperWeaponsAllowed = !c.SupersOff;
        // The Rules switch is meant to stop the super weapon in the "switched off" row, so the
        // super weapon's type must be one that the switch may disable.
        strike_type->DisableableFromShell = true;
        Turret->SuperWeapon = c.SuperIndex != -1 ? c.SuperIndex : strike;
        type->BuildLimit = c.Limit;
        // Vehicles and buildings are counted apart, and heap IDs index the counters of their own
        // kind. The references pick the pair that fits the type under test.
        CounterClass& built = type == Tank ? Azure->UnitsBuilt : Azure->BuildingsBuilt;
        CounterClass& owned = type == Tank ? Azure->UnitsOwned : Azure->BuildingsOwned;
        built.Clear();
        owned.Clear();
        for (int32_t i = 0; i < c.Built; ++i) {
            built.Increment(type->Get_Heap_ID());
        }
        for (int32_t i = 0; i < c.Owned; ++i) {
            owned.Increment(type->Get_Heap_ID());
        }
        // A lambda without captures can read a static local but not an ordinary one. The value is
        // assigned in a statement of its own because a static's initialiser would run for the
        // first row and never again.
        static bool producing;
        producing = c.Producing;
        HouseRows.Factory_Producing = [](const HouseClass&, const TechnoTypeClass&) { return producing; };
        EXPECT_EQ(Azure->Can_Build(type, c.Skip, c.Allow), c.Expected);
    }
    Azure->Type->CountryIndex = own_country;
    Turret->SuperWeapon = strike;
    Rules->SuperWeaponsAllowed = true;
    HouseRows.Factory_Producing = saved_producing;
}

TEST_F(HouseBuildTest, GroupPrerequisitesAndUpgrades)
{
    // A computer house skips prerequisites, so with IsHuman false the checks below that expect 0
    // would not hold.
    Azure->IsHuman = true;
    Azure->TechLevel = 10;
    Tank->BuildLimit = 0x7FFFFFFF;
    Tank->TechLevel = 1;
    Tank->Prerequisite.Clear();
    // Negative entries name a group listed in Rules instead of a heap ID. The group holds just the
    // power plant here, so the answer turns from 0 to 1 once one is active.
    Tank->Prerequisite.Add(-1);  // POWER
    Azure->BuildingsActive.Clear();
    Rules->PrerequisitePower.Clear();
    Rules->PrerequisitePower.Add(Power->Get_Heap_ID());
    EXPECT_EQ(Azure->Can_Build(Tank, false, false), 0);
    Azure->BuildingsActive.Increment(Power->Get_Heap_ID());
    EXPECT_EQ(Azure->Can_Build(Tank, false, false), 1);
    // An empty group is never met.
    Rules->PrerequisiteTech.Clear();
    // The power entry is still met, so the 0 below comes from this second entry: prerequisites
    // must hold together, not one of them.
    Tank->Prerequisite.Add(-5);
    EXPECT_EQ(Azure->Can_Build(Tank, false, false), 0);

    // An upgrade prerequisite: a ready building of list 1 holds it.
    Tank->Prerequisite.Clear();
    Tank->Prerequisite.Add(Turret->Get_Heap_ID());
    // Makes the turret an upgrade that goes onto a power plant, so it is looked for among the
    // upgrades of standing buildings.
    std::snprintf(Turret->PowersUpBuilding, sizeof(Turret->PowersUpBuilding), "POWER");
    auto plant = World.Make(Power, Azure, 6, 6);
    plant->InLimbo = false;
    auto* const building = static_cast<BuildingClass*>(plant.get());
    building->IsUpgradeReady = true;
    // The plant is ready but carries nothing yet, so readiness by itself does not meet the
    // prerequisite.
    EXPECT_EQ(Azure->Can_Build(Tank, false, false), 0);
    building->Upgrades[0] = Turret;
    building->UpgradeLevel = 1;
    EXPECT_EQ(Azure->Can_Build(Tank, false, false), 1);
    // Any ready building may hold it, not only the last.
    auto later = World.Make(Power, Azure, 14, 5);
    static_cast<BuildingClass*>(later.get())->IsUpgradeReady = true;
    EXPECT_EQ(Azure->Can_Build(Tank, false, false), 1);
    // The second plant carries no upgrade, so once the first is queued for sale nothing meets the
    // prerequisite.
    building->MissionQueue = MISSION_SELLING;
    EXPECT_EQ(Azure->Can_Build(Tank, false, false), 0);
    building->MissionQueue = MISSION_NONE;
    // The sale is called off first, so this 0 is due to readiness alone.
    building->IsUpgradeReady = false;
    EXPECT_EQ(Azure->Can_Build(Tank, false, false), 0);
    building->Upgrades[0] = nullptr;
    building->UpgradeLevel = 0;
    Turret->PowersUpBuilding[0] = '\0';
}

TEST_F(HouseBuildTest, WhoCanBuildMePrefersThePrimary)
{
    Tank->BuildLimit = 0x7FFFFFFF;
    std::vector<std::unique_ptr<TechnoClass>> factories;
    // The order matters: Expected, Primary and Selling are indexes into this vector, and the
    // factory made last, index 1, is the answer when none is primary.
    factories.push_back(World.Make(Factory, Azure, 4, 4));
    factories.push_back(World.Make(Factory, Azure, 15, 5));
    struct Case {
        const char* Name;
        int32_t Primary;  // index of the primary factory, -1 none
        int32_t Selling;  // index of the one being sold, 2 both, -1 none
        bool NavalTank;
        bool NavalYards;
        int32_t Expected;  // index, -1 null
    };
    const Case cases[] = {
        {"the last without a primary", -1, -1, false, false, 1},
        {"the primary", 0, -1, false, false, 0},
        {"not one being sold", 1, 1, false, false, 0},
        {"both sold", -1, 2, false, false, -1},
        {"a naval tank from naval yards", -1, -1, true, true, 1},
        {"a naval tank from land factories", -1, -1, true, false, -1},
        {"a land tank from naval yards", -1, -1, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tank->Naval = c.NavalTank;
        Factory->Naval = c.NavalYards;
        for (size_t i = 0; i < factories.size(); ++i) {
            auto* const building = static_cast<BuildingClass*>(factories[i].get());
            building->IsPrimaryFactory = int32_t(i) == c.Primary;
            // The conditional operator binds last, so this reads as (this one or both) ? selling :
            // none. In the row with Primary 1 and Selling 1 the primary drops out and factory 0 is
            // the answer.
            building->MissionQueue = int32_t(i) == c.Selling || c.Selling == 2 ? MISSION_SELLING : MISSION_NONE;
        }
        BuildingClass* const expected =
            c.Expected == -1 ? nullptr : static_cast<BuildingClass*>(factories[size_t(c.Expected)].get());
        EXPECT_EQ(Tank->Who_Can_Build_Me(true, false, false, Azure), expected);
    }
    // The last row leaves the factories naval, and a land tank would find none of them in the
    // checks below.
    Factory->Naval = false;
    Tank->Naval = false;
    // The house asked: a limit reached with nothing in production.
    auto* const first = static_cast<BuildingClass*>(factories[0].get());
    first->MissionQueue = MISSION_NONE;
    static_cast<BuildingClass*>(factories[1].get())->MissionQueue = MISSION_NONE;
    // Both factories are free to build, so the null comes from the house's refusal at limit 0.
    Tank->BuildLimit = 0;
    EXPECT_EQ(Tank->Who_Can_Build_Me(true, false, true, Azure), nullptr);
    Tank->BuildLimit = 0x7FFFFFFF;
    // Required flag: set down standing, both are ready; a factory not yet
    // ready is passed over.
    for (auto& factory : factories) {
        static_cast<BuildingClass*>(factory.get())->IsFactoryReady = false;
    }
    EXPECT_EQ(Tank->Who_Can_Build_Me(true, true, false, Azure), nullptr);
    first->IsFactoryReady = true;
    // With both ready and no primary the later factory would win; it is still not ready, so the
    // first is found.
    EXPECT_EQ(Tank->Who_Can_Build_Me(true, true, false, Azure), first);
}

TEST_F(HouseBuildTest, ZonesAroundTheBaseCentre)
{
    // 512 leptons are two cells of 256, so 4R is 2,048 leptons or eight cells. The centre lies in
    // the middle of cell 20, 20, which is what the added 128 does.
    const int32_t r = 512;
    Azure->BaseCenter = Coordinate(20 * 256 + 128, 20 * 256 + 128, 0);
    Azure->BaseRadius = r;
    const Coordinate c = Azure->BaseCenter;
    // Zone 0 reaches to R inclusive, and 1 to 4 are east, south, west and north out to 4R; past
    // that it is -1. In the height row the distance is the root of 2048² + 128², about 2,052, so a
    // rise of 128 is enough to leave the zone.
    const struct {
        const char* Name;
        Coordinate Where;
        int32_t Zone;
    } cases[] = {
        {"centre", c, 0},
        {"at R", Coordinate(c.X + r, c.Y, 0), 0},
        {"east at 4R", Coordinate(c.X + 4 * r, c.Y, 0), 1},
        {"south at 2R", Coordinate(c.X, c.Y + 2 * r, 0), 2},
        {"west at 2R", Coordinate(c.X - 2 * r, c.Y, 0), 3},
        {"north at 2R", Coordinate(c.X, c.Y - 2 * r, 0), 4},
        // The table root rounds 4R + 1 down to 4R: two leptons beyond.
        {"beyond 4R", Coordinate(c.X + 4 * r + 2, c.Y, 0), -1},
        {"height counts", Coordinate(c.X + 4 * r, c.Y, 128), -1},
        // Squares past 32 bits.
        {"far away", Coordinate(2000000000, 2000000000, 0), -1},
        {"no coordinate", Coordinate(), -1},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Azure->Which_Zone(k.Where), k.Zone) << k.Name;
    }
    // The cast chooses the overload that takes an object, and a null object lies in no zone.
    EXPECT_EQ(Azure->Which_Zone(static_cast<const ObjectClass*>(nullptr)), -1);
    EXPECT_EQ(Azure->Which_Zone(Cell(20, 20)), 0);
    // Four cells are about 1,024 leptons, past R at 512 and inside 4R at 2,048, so the cell is in
    // the east zone.
    EXPECT_EQ(Azure->Which_Zone(Cell(20 + 4, 20)), 1);
    // The map asks the house through its row.
    EXPECT_EQ(MapRows.Base_Sector(*Azure, Cell(20 - 3, 20)), 3);
}

TEST_F(HouseBuildTest, CentreAndRadiusFromTheBuildings)
{
    // The empty result needs a world that starts without an Azure building that counts.
    Azure->Recalc_Center();
    EXPECT_EQ(Azure->BaseCenter, Coordinate());
    EXPECT_EQ(Azure->BaseRadius, 0);

    // One building of weight 1: its centre, the least radius, no tallies.
    auto plant = World.Make(Power, Azure, 17, 6);
    // Writing the flag does not go through placement, so the test calls Recalc_Center itself.
    plant->InLimbo = false;
    Azure->Recalc_Center();
    EXPECT_NE(Azure->BaseCenter, Coordinate());
    // The centre need not match the building exactly; up to three cells, 768 leptons, are allowed
    // on each axis.
    EXPECT_LE(std::abs(Azure->BaseCenter.X - plant->Center_Coord().X), 3 * 256);
    EXPECT_LE(std::abs(Azure->BaseCenter.Y - plant->Center_Coord().Y), 3 * 256);
    EXPECT_EQ(Azure->BaseRadius, 512);
    for (const ZoneTallyStruct& tally : Azure->ZoneTallies) {
        // The three sums are joined with OR, so one comparison finds a bit set in any of them.
        EXPECT_EQ(tally.Sums[0] | tally.Sums[1] | tally.Sums[2], 0);
    }
    // Zone -1 searches the whole base; the next check limits the search to the zone the plant
    // stands in.
    EXPECT_EQ(Azure->Find_Building(Power->Get_Heap_ID(), -1), plant.get());
    EXPECT_EQ(Azure->Find_Building(Power->Get_Heap_ID(), Azure->Which_Zone(plant.get())), plant.get());
    EXPECT_EQ(Azure->Find_Building(Yard->Get_Heap_ID(), -1), nullptr);

    // Two heavy buildings far apart: the radius is their mean distance.
    auto yard = World.Make(Yard, Azure, 0, 16);
    yard->InLimbo = false;
    Azure->Recalc_Center();
    EXPECT_GT(Azure->BaseRadius, 512);
    // Strength 0 counts for nothing.
    yard->Strength = 0;
    Azure->Recalc_Center();
    EXPECT_EQ(Azure->BaseRadius, 512);
}

// The base moves with its buildings: placing one, losing one and a sale's
// end (the building leaves the map, or goes) work the centre out again.
TEST_F(HouseBuildTest, TheBaseCentreFollowsThePlacedBuildings)
{
    World.Clear_Buildings();
    Azure->Recalc_Center();
    ASSERT_EQ(Azure->BaseCenter, Coordinate());
    const auto near = [](const Coordinate& centre, const TechnoClass& building) {
        const Coordinate at = building.Center_Coord();
        return std::abs(centre.X - at.X) <= 3 * 256 && std::abs(centre.Y - at.Y) <= 3 * 256;
    };
    // Places the building just when Make has left it in limbo. After the start this test never
    // calls Recalc_Center, so the centre has to move through placement and removal themselves.
    const auto placed = [this](BuildingTypeClass* type, int32_t col, int32_t row) {
        std::unique_ptr<TechnoClass> building = World.Make(type, Azure, col, row);
        if (building->InLimbo) {
            EXPECT_TRUE(World.Place(*building, col, row));
        }
        return building;
    };
    auto plant = placed(Power, 17, 6);
    EXPECT_TRUE(near(Azure->BaseCenter, *plant)) << "placed";
    EXPECT_EQ(Azure->BaseRadius, 512);

    auto yard = placed(Yard, 0, 16);
    const Coordinate both = Azure->BaseCenter;
    EXPECT_FALSE(near(both, *plant)) << "the heavier yard draws the centre";
    EXPECT_GT(Azure->BaseRadius, 512);

    // The plant leaves the map but the object lives on in its pointer, so being off the map is
    // enough to stop counting.
    ASSERT_TRUE(plant->Remove_From_Map());
    EXPECT_TRUE(near(Azure->BaseCenter, *yard)) << "lost";
    EXPECT_NE(Azure->BaseCenter, both);
    EXPECT_EQ(Azure->BaseRadius, 512);

    // Destroys the yard while it still stands on the map, the other way a building can go.
    yard.reset();
    EXPECT_EQ(Azure->BaseCenter, Coordinate()) << "no building left on the map";
}

TEST_F(HouseBuildTest, PlacementReachesAdjacentBuildings)
{
    World.Clear_Vehicles();
    World.Set_Player(Azure);
    // Adjacent 2 allows two free cells between the buildings. Going left, offsets -1 and -2 may be
    // free, -3 still reaches and -4 does not; downward 4 reaches and 5 does not.
    Power->Adjacent = 2;
    Turret->BaseNormal = true;
    Turret->EligibileForAllyBuilding = false;
    const Cell top_left = World.At(14, 18);
    const Cell* const list = Power->Occupy_List(true);
    struct Case {
        const char* Name;
        int32_t Dx, Dy;  // the turret's cell from the footprint's top left
        HouseClass* Owner;
        bool BaseNormal;
        bool Ally;
        bool Expected;
    };
    const Case cases[] = {
        {"top left corner of the reach", -3, -3, Azure, true, false, true},
        {"bottom right corner of the reach", 4, 4, Azure, true, false, true},
        {"just past the left", -4, 0, Azure, true, false, false},
        {"just past the bottom", 0, 5, Azure, true, false, false},
        {"not a base building", -1, 0, Azure, false, false, false},
        {"another house", -1, 0, Crimson, true, false, false},
        {"an ally's that allows it", -1, 0, Crimson, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Turret->BaseNormal = c.BaseNormal;
        Turret->EligibileForAllyBuilding = c.Ally;
        Rules->BuildOffAlly = c.Ally;
        // Allies is a mask with one bit per house ID. Just Crimson's bit changes, so other
        // alliances stay as they were.
        Azure->Allies = c.Ally ? Azure->Allies | (1u << Crimson->ID) : Azure->Allies & ~(1u << Crimson->ID);
        int32_t col = 0;
        int32_t row = 0;
        // Make takes picture columns and rows, while the offsets are in map cells. The assertion
        // after Make confirms that the turret really stands on the intended cell.
        World.Picture_Of(Cell(static_cast<int16_t>(top_left.X + c.Dx), static_cast<int16_t>(top_left.Y + c.Dy)), col,
                         row);
        auto turret = World.Make(Turret, c.Owner, col, row);
        ASSERT_EQ(static_cast<BuildingClass*>(turret.get())->Top_Left_Cell(),
                  Cell(static_cast<int16_t>(top_left.X + c.Dx), static_cast<int16_t>(top_left.Y + c.Dy)));
        EXPECT_EQ(ScreenRows.Adjacent_To_Base(*Power, Azure->ID, list, top_left), c.Expected);
        // Another house's placement is not tested here.
        EXPECT_TRUE(ScreenRows.Adjacent_To_Base(*Power, Crimson->ID, list, top_left));
        // One turret at a time: one left over within reach would make the rows that expect false
        // come out true.
        turret->Remove_From_Map();
    }
    Rules->BuildOffAlly = false;
}

TEST_F(HouseBuildTest, SellingAWallRefundsNothing)
{
    auto* const wall_building = World.Type<BuildingTypeClass>("WALL");
    ASSERT_NE(wall_building, nullptr);
    CellClass& cell = World.Cell(9, 23);
    const int32_t wall = cell.OverlayTypeIndex;
    ASSERT_NE(wall, -1);
    // Ties the building type to the overlay in the cell, so that the Unsellable flag set below
    // applies to this wall.
    wall_building->ToOverlay = OverlayTypeRegistry[wall];
    const struct {
        const char* Name;
        bool OwnerHuman;
        bool Unsellable;
        bool Sold;
    } cases[] = {
        {"a person's wall", true, false, true},
        {"a computer's wall", false, false, false},
        {"an unsellable wall", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A sale sets the overlay and its owner to -1, so both are put back before the next row.
        cell.OverlayTypeIndex = wall;
        cell.OverlayOwnerIndex = Azure->ID;
        Azure->IsHuman = c.OwnerHuman;
        Azure->IsPlayerControl = false;
        wall_building->Unsellable = c.Unsellable;
        Azure->Credits = 100;
        Azure->Sell_Wall(World.At(9, 23), true);
        EXPECT_EQ(cell.OverlayTypeIndex, c.Sold ? -1 : wall);
        EXPECT_EQ(cell.OverlayOwnerIndex, c.Sold ? -1 : Azure->ID);
        // The amount is the same after the wall that was sold as after the two that were kept.
        EXPECT_EQ(Azure->Credits, 100);
    }
    // No cell, no overlay: nothing.
    Azure->Sell_Wall(Cell(), true);
    Azure->Sell_Wall(World.At(2, 2), true);
}

}  // namespace
