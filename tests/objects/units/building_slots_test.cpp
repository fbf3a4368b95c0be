// The building's own answers (targeting point, repair and move queries,
// where it may stand, radar records, sidebar offers, detach, cloak and
// detection areas) and the rows it fills for the combat, cloak, target
// and vehicle code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/core_objects.h"
#include "objects/core/game_flags.h"
#include "objects/core/move_type.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/core/techno_overlay_rows.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/core/techno_weapon_rows.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/building_slot_rows.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "objects/units/unit_missions_rows.h"
#include "objects/units/unit_reaction_rows.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// Cells are 256 units wide, so the half cell of 128 lands in the middle: cell (3, 5) gives (896,
// 1408, 0). The height is fixed at zero.
Coordinate Centre_Of(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// The tests look at an animation's pointer, depth and active flag, not at its picture, so one
// named type serves them.
AnimTypeClass* Marker()
{
    return AnimTypeClass::Find_Or_Make("MARKER");
}

// An occupant: a bare soldier of a house.
struct Soldier : Concrete<InfantryClass> {
    // The house is written straight into the field, without going through whatever a house does
    // when it gains a soldier.
    explicit Soldier(HouseClass* house) { Owner = house; }
    // A derived destructor's body runs before the base destructors, so InfantryClass finds no
    // owner to settle with. The house leaves as it came, by plain assignment.
    ~Soldier() override { Owner = nullptr; }
};

// Each test gets its own fixture and so its own World, but Buildings, Session and the row tables
// are globals. What a test changes there has to be put back by the test or by TearDown.
class BuildingSlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // A name the world lacks shows up here as a null pointer. The fatal assertion keeps the
        // test body from running and dereferencing it.
        ASSERT_TRUE(Yard && Power && Refinery && Barracks && Factory && Turret && Tank && Mcv && Azure && Crimson);
        Delete_All_Buildings();
    }
    // Runs before the fixture's members are destroyed, so the buildings go while World, their
    // types and their houses still exist. The session settings are those the rally point test
    // changes.
    void TearDown() override
    {
        Delete_All_Buildings();
        Session.Type = GAME_NORMAL;
        Session.Options.MCVRepacks = false;
    }
    static void Delete_All_Buildings()
    {
        // A building's destructor takes it off the list, so the count is read afresh on each turn.
        // Taking the last one avoids stepping over entries that shift.
        while (Buildings.Count() > 0) {
            delete Buildings[Buildings.Count() - 1];
        }
    }

    // A building with its top-left cell at picture cell (col, row), set
    // down as a scenario's line sets it.
    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        // The caller doesn't own the result: it stays on the global Buildings list until the test
        // deletes it or TearDown does.
        auto* building = new BuildingClass(type, house);
        // The scope lasts until the function returns and so covers the placing below. Without it
        // the ground is asked, and a bad spot is refused.
        ScenarioInitScope scenario;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a function that returns one.
        EXPECT_TRUE(building->Place_On_Map(Centre_Of(World.At(col, row)), 0));
        return building;
    }

    // Cells within the 9x9 square about `centre` whose cloak bit the house
    // holds.
    std::set<std::pair<int32_t, int32_t>> Cloaked_Cells(const Cell& centre, const HouseClass& house) const
    {
        std::set<std::pair<int32_t, int32_t>> cells;
        // Four cells each way is wider than the radius of 2 used below, so a field that grew too
        // large would show in the count.
        for (int32_t dy = -4; dy <= 4; ++dy) {
            for (int32_t dx = -4; dx <= 4; ++dx) {
                const Cell at(static_cast<int16_t>(centre.X + dx), static_cast<int16_t>(centre.Y + dy));
                // The square may hang over the map's edge, so existence is asked before the cell
                // is fetched.
                if (TheMap.Cell_Exists(at) && TheMap[at]->Cloaked_By(house.ID)) {
                    cells.emplace(at.X, at.Y);
                }
            }
        }
        return cells;
    }

    // Must stay the first member: members are initialised in the order they are declared, and the
    // pointers below are looked up in World.
    TestWorld World{"tiny"};
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Refinery = World.Type<BuildingTypeClass>("REFINERY");
    BuildingTypeClass* Barracks = World.Type<BuildingTypeClass>("BARRACKS");
    BuildingTypeClass* Factory = World.Type<BuildingTypeClass>("FACTORY");
    BuildingTypeClass* Turret = World.Type<BuildingTypeClass>("TURRET");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Mcv = World.Type<UnitTypeClass>("MCV");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// ---- Small answers ----

TEST_F(BuildingSlotsTest, TargetingPointNameAndFlash)
{
    BuildingClass* yard = Put(Yard, Azure, 2, 2);
    // The three offsets differ in size and sign, so a swapped axis or a lost minus can't pass.
    Yard->TargetCoordOffset = Coordinate(10, -20, 30);
    const Coordinate centre = yard->Center_Coord();
    EXPECT_EQ(yard->Alternate_Coord(), Coordinate(centre.X + 10, centre.Y - 20, centre.Z + 30));
    EXPECT_EQ(yard->Full_Name(), Yard->UIText);

    // With a count of 2 the brightness rises by 500 up to a result of 2000: 1500 gives 2000. From
    // 1501 it would pass 2000, so it drops by 500 to 1001. Counts of 0 and 1 leave the brightness
    // alone.
    const struct {
        int32_t FlashCount, Brightness, Expected;
    } flashes[] = {{0, 1000, 1000}, {2, 1000, 1500}, {2, 1500, 2000}, {2, 1501, 1001}, {1, 1501, 1501}};
    for (const auto& flash : flashes) {
        yard->FlashCount = flash.FlashCount;
        EXPECT_EQ(yard->Flash_Brightness(flash.Brightness), flash.Expected)
            << flash.FlashCount << " " << flash.Brightness;
    }
}

TEST_F(BuildingSlotsTest, RepairNeedsALiveClickRepairableDamagedBuilding)
{
    BuildingClass* power = Put(Power, Azure, 2, 2);
    Power->Repairable = true;
    // One point of damage is enough to allow repair, and full strength refuses it. Strength 0 is
    // refused as well, although the building is then as damaged as it can be.
    const struct {
        int32_t Strength;
        bool ClickRepairable, Expected;
    } cases[] = {
        {Power->Strength, true, false},
        {Power->Strength - 1, true, true},
        {Power->Strength - 1, false, false},
        {0, true, false},
    };
    for (const auto& c : cases) {
        power->Strength = c.Strength;
        Power->ClickRepairable = c.ClickRepairable;
        EXPECT_EQ(power->Can_Repair(), c.Expected) << c.Strength << " " << c.ClickRepairable;
    }
}

TEST_F(BuildingSlotsTest, RallyPointsAndPlayerMoves)
{
    World.Set_Player(Azure);
    // Producer is the expected Accepts_Move_Orders, Moves the expected Can_Player_Move. An EMP
    // lock stops the second and not the first. A yard moves when four things meet: a multiplayer
    // game, the repack option, a human owner and a type to undeploy into. The four yards that
    // refuse lack one each.
    const struct {
        const char* Name;
        BuildingTypeClass* Type;
        bool Cloning, Undeploys, Multiplayer, Repacks, Human, EmpLocked;
        bool Producer, Moves;
    } cases[] = {
        {"barracks", Barracks, false, false, false, false, true, false, true, true},
        {"weapons factory", Factory, false, false, false, false, true, false, true, true},
        {"locked factory", Factory, false, false, false, false, true, true, true, false},
        {"cloning power plant", Power, true, false, false, false, true, false, true, true},
        {"power plant", Power, false, false, false, false, true, false, false, false},
        {"undeployable power plant", Power, false, true, false, false, true, false, false, true},
        {"yard in a campaign", Yard, false, true, false, true, true, false, false, false},
        {"yard, repacking off", Yard, false, true, true, false, true, false, false, false},
        {"yard of a computer", Yard, false, true, true, true, false, false, false, false},
        {"yard that repacks", Yard, false, true, true, true, true, false, false, true},
        {"yard that repacks into nothing", Yard, false, false, true, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        // Every row uses the same cells, so the building has to be deleted at the end of the row
        // to make room for the next.
        BuildingClass* building = Put(c.Type, Azure, 2, 2);
        c.Type->Cloning = c.Cloning;
        c.Type->UndeploysInto = c.Undeploys ? Mcv : nullptr;
        Session.Type = c.Multiplayer ? GAME_SKIRMISH : GAME_NORMAL;
        Session.Options.MCVRepacks = c.Repacks;
        Azure->IsHuman = c.Human;
        // Any rest of the lock counts as locked here; the 10 is just a time that has not run out.
        building->EMPLockRemaining = c.EmpLocked ? 10 : 0;
        EXPECT_EQ(building->Accepts_Move_Orders(), c.Producer) << c.Name;
        EXPECT_EQ(building->Can_Player_Move(), c.Moves) << c.Name;
        delete building;
        c.Type->Cloning = false;
        c.Type->UndeploysInto = nullptr;
    }
}

// ---- Where it may stand ----

TEST_F(BuildingSlotsTest, StandsWhereItsTypeMayBePlaced)
{
    // (2, 2) is clear ground; the square of (6, 6) takes in a rock.
    auto yard = std::make_unique<BuildingClass>(Yard, Azure);
    // The yard itself stays off the map in this test. Its unique_ptr frees it when the body ends,
    // before TearDown empties the list.
    CellClass* const clear = TheMap[World.At(2, 2)];
    CellClass* const rocky = TheMap[World.At(6, 6)];
    EXPECT_EQ(yard->Can_Enter_Cell(clear, -1, -1, 0, 0), MOVE_OK);
    // The yard covers three cells by three, so from (6, 6) it reaches (8, 8), where the rock lies.
    EXPECT_EQ(yard->Can_Enter_Cell(rocky, -1, -1, 0, 0), MOVE_NO);
    // Unlike in Put there is no ScenarioInitScope here, so placing asks the ground and fails.
    EXPECT_FALSE(yard->Place_On_Map(Centre_Of(World.At(6, 6)), 0));

    // Lifts the objection to the rock. It is switched off again below so that the next answer
    // comes from the vehicle flag alone.
    Yard->PlaceAnywhere = true;
    EXPECT_EQ(yard->Can_Enter_Cell(rocky, -1, -1, 0, 0), MOVE_OK);
    Yard->PlaceAnywhere = false;

    // Deployed from its vehicle, it asks only whether the ground is free.
    Yard->UndeploysInto = Mcv;
    yard->IsFromVehicle = true;
    EXPECT_EQ(yard->Can_Enter_Cell(rocky, -1, -1, 0, 0), MOVE_OK);
    // (3, 3) is inside the square from (2, 2) to (4, 4). The cell itself is unchanged, so the
    // refusal comes from the tank standing there.
    auto tank = World.Make_Unit(Tank, Crimson, 3, 3);
    EXPECT_EQ(yard->Can_Enter_Cell(clear, -1, -1, 0, 0), MOVE_NO);
    tank->Remove_From_Map();
}

// ---- Radar, sidebar and detach ----

TEST_F(BuildingSlotsTest, RadarRecordsCoverTheFoundation)
{
    // A lambda stored in a row has to convert to a plain function pointer and so can't capture.
    // The lists are static for that reason, and are cleared because statics outlive one run of the
    // test.
    static std::vector<std::pair<int32_t, int32_t>> added, removed, redrawn;
    added.clear();
    removed.clear();
    redrawn.clear();
    // The whole table is copied, so one assignment puts every replaced row back.
    const TechnoSightStepRows saved = TechnoSightRows;
    // Makes one cell one radar pixel: an X of 900 gives pixel 3. The recorded pixels can then be
    // compared with cell numbers directly.
    TechnoSightRows.Radar_Pixel = [](const Coordinate& coord, bool, Point2D& pixel) {
        pixel = Point2D(coord.X / 256, coord.Y / 256);
        return true;
    };
    TechnoSightRows.Radar_Add_Record = [](TechnoClass&, int32_t x, int32_t y) { added.emplace_back(x, y); };
    TechnoSightRows.Radar_Remove_Record = [](TechnoClass&, int32_t x, int32_t y) { removed.emplace_back(x, y); };
    TechnoSightRows.Radar_Redraw_Record = [](int32_t x, int32_t y) { redrawn.emplace_back(x, y); };

    BuildingClass* power = Put(Power, Azure, 2, 2);
    // Placing may have recorded the building already. Clearing here leaves just what the direct
    // call to Radar_Add records.
    added.clear();
    power->Radar_Add();
    power->Radar_Update();
    power->Radar_Remove();
    // Restored before the checks, so that the building's removal in TearDown meets the real rows
    // again.
    TechnoSightRows = saved;

    const Cell origin = World.At(2, 2);
    const std::vector<std::pair<int32_t, int32_t>> foundation = {
        {origin.X, origin.Y}, {origin.X + 1, origin.Y}, {origin.X, origin.Y + 1}, {origin.X + 1, origin.Y + 1}};
    // The order of the cells is left free. Sorting keeps duplicates, so a cell recorded twice
    // would still fail the comparison.
    auto sorted = [](std::vector<std::pair<int32_t, int32_t>> cells) {
        std::sort(cells.begin(), cells.end());
        return cells;
    };
    EXPECT_EQ(sorted(added), sorted(foundation));
    EXPECT_EQ(sorted(redrawn), sorted(foundation));
    EXPECT_EQ(sorted(removed), sorted(foundation));
    EXPECT_FALSE(power->IsRadarTracked);
}

TEST_F(BuildingSlotsTest, APoweredFactoryOfThePlayerOffersWhatItsHouseMayBuild)
{
    static std::vector<std::pair<RTTIType, int32_t>> offers;
    // The row is told a kind and an index into that kind's type registry, which is how the
    // expected list below is built too.
    BuildingSlotRows.Offer_Buildable = [](RTTIType kind, int32_t index) { offers.emplace_back(kind, index); };
    World.Set_Player(Azure);
    BuildingClass* ours = Put(Barracks, Azure, 2, 2);
    BuildingClass* theirs = Put(Barracks, Crimson, 8, 2);

    // The expected offers come from the house's own answer, so the test follows the rules data
    // instead of naming soldiers. Can_Build returns a number, and 1 is the one that counts as
    // buildable.
    std::vector<std::pair<RTTIType, int32_t>> buildable;
    for (int32_t i = 0; i < InfantryTypeRegistry.Count(); ++i) {
        if (Azure->Can_Build(InfantryTypeRegistry[i], false, false) == 1) {
            buildable.emplace_back(RTTI_INFANTRYTYPE, i);
        }
    }
    const std::vector<std::pair<RTTIType, int32_t>> none;
    // One case offers, and each of the others changes one thing: the power is off, or the building
    // belongs to a house that is not the player's.
    const struct {
        BuildingClass* Building;
        bool Powered;
        bool Offers;
    } cases[] = {{ours, true, true}, {ours, false, false}, {theirs, true, false}};
    for (const auto& c : cases) {
        offers.clear();
        c.Building->IsPowered = c.Powered;
        c.Building->Update_Buildables();
        // Vectors compare in order, so the offers must come in registry order and without repeats.
        EXPECT_EQ(offers, c.Offers ? buildable : none)
            << (c.Building == ours) << " " << c.Powered;
    }
    // Left empty again: StillMissing below expects this row to be listed as missing.
    BuildingSlotRows.Offer_Buildable = nullptr;
}

// The house hears of a factory building that leaves once it is off the map
// and out of the house's lists, when its factories can no longer count on
// it.
TEST_F(BuildingSlotsTest, DetachAndRemovalReachTheHousesFactoryRecord)
{
    // Gone copies InLimbo at the moment of the call. Read afterwards, the flag couldn't show
    // whether the house was told before or after the building left the map.
    struct Told {
        HouseClass* House;
        BuildingClass* Building;
        bool Gone;
        bool operator==(const Told&) const = default;
    };
    static std::vector<Told> told;
    // This row already has a function, so it is kept and put back, not set to null.
    const auto own = BuildingSlotRows.Factory_Detach;
    BuildingSlotRows.Factory_Detach = [](HouseClass& house, BuildingClass& building) {
        told.push_back({&house, &building, building.InLimbo});
    };
    BuildingClass* factory = Put(Factory, Azure, 2, 2);
    told.clear();
    factory->Remove_From_Map();
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(told.empty());
    // Checks the last report alone; earlier ones during the removal are allowed.
    EXPECT_EQ(told.back(), (Told{Azure, factory, true}));
    told.clear();
    factory->Detach_All(true);
    BuildingSlotRows.Factory_Detach = own;
    // The factory is off the map by now, and Detach_All still tells the house, exactly once.
    EXPECT_EQ(told, (std::vector<Told>{{Azure, factory, true}}));
}

TEST(BuildingSlotRows, StillMissing)
{
    std::vector<std::pair<std::string, std::string>> missing;
    for (const RowOwner& row : Building_Slot_Missing_Rows()) {
        missing.emplace_back(row.Row, row.Owner);
    }
    // An exact comparison: filling this row, or adding another that stays empty, means changing
    // this list too.
    EXPECT_EQ(missing, (std::vector<std::pair<std::string, std::string>>{
                           {"Offer_Buildable", "Power bar, sidebar, cameo clicks, sidebar drawing"},
                       }));
}

// ---- Cloak and detection areas ----

TEST_F(BuildingSlotsTest, CloakAreasShareTheHousesBit)
{
    // With radius 2 a field takes the cells where dx*dx + dy*dy is at most 4: the centre, four at
    // distance 1, four diagonal ones and four at distance 2, 13 in all. The cell (2, 1) gives 5
    // and is out.
    Yard->CloakRadiusInCells = 2;
    BuildingClass* west = Put(Yard, Azure, 2, 2);
    BuildingClass* east = Put(Yard, Azure, 6, 2);
    const Cell west_centre = Cell_Of(west->Center_Coord());
    const Cell east_centre = Cell_Of(east->Center_Coord());
    // Two cells below the west yard's centre: at the edge of its field.
    auto tank = World.Make_Unit(Tank, Azure, 3, 5);

    west->Cloak_Area_Add();
    const auto west_area = Cloaked_Cells(west_centre, *Azure);
    EXPECT_EQ(west_area.size(), 13u);
    EXPECT_TRUE(west_area.count({west_centre.X + 2, west_centre.Y}));
    EXPECT_FALSE(west_area.count({west_centre.X + 2, west_centre.Y + 1}));
    // The bit belongs to a house, so one house's field does not cloak the cell for another.
    EXPECT_TRUE(Cloaked_Cells(west_centre, *Crimson).empty());
    // The tank at the edge of the field was told and cloaks (state 0 is
    // uncloaked).
    EXPECT_NE(tank->CloakState, 0);

    // The centres are four cells apart, so the fields meet in a single cell, two east of the west
    // centre. Both fields must be up before the west one goes, or nothing would be shared.
    east->Cloak_Area_Add();
    west->Cloak_Area_Remove();
    // The cells both fields cover stay cloaked; the west's alone clear.
    const Cell shared(static_cast<int16_t>(west_centre.X + 2), west_centre.Y);
    const Cell own(static_cast<int16_t>(west_centre.X - 2), west_centre.Y);
    EXPECT_TRUE(TheMap[shared]->Cloaked_By(Azure->ID));
    EXPECT_FALSE(TheMap[own]->Cloaked_By(Azure->ID));
    // The full 13 show that removing the west field took nothing from the east one.
    EXPECT_EQ(Cloaked_Cells(east_centre, *Azure).size(), 13u);
    tank->Remove_From_Map();
}

TEST_F(BuildingSlotsTest, DetectionAreasCountAndNeverGoBelowZero)
{
    // Range 1 takes in the edge cell at distance 1 and leaves out the corner, whose squared
    // distance is 2.
    Power->DetectDisguiseRange = 1;
    BuildingClass* power = Put(Power, Azure, 2, 2);
    const Cell centre = Cell_Of(power->Center_Coord());
    const Cell edge(static_cast<int16_t>(centre.X + 1), centre.Y);
    const Cell corner(static_cast<int16_t>(centre.X + 1), static_cast<int16_t>(centre.Y + 1));
    const int32_t house = Azure->ID;

    // Unlike the cloak bit this is a count, so adding the same area twice gives 2.
    power->Detect_Area_Add();
    power->Detect_Area_Add();
    EXPECT_EQ(TheMap[centre]->DisguiseDetectCounts[house], 2);
    EXPECT_EQ(TheMap[edge]->DisguiseDetectCounts[house], 2);
    EXPECT_EQ(TheMap[corner]->DisguiseDetectCounts[house], 0);
    // Three removals against two additions: the last finds 0 and must leave it there.
    for (int32_t i = 0; i < 3; ++i) {
        power->Detect_Area_Remove();
    }
    EXPECT_EQ(TheMap[centre]->DisguiseDetectCounts[house], 0);
    EXPECT_FALSE(TheMap[centre]->Cell_Counter_B(house));

    // A range from the rules past the map covers the map, in one pass.
    Power->DetectDisguiseRange = 2000000000;
    // The square of this range is 4 * 10^18, far past 32 bits, and a walk over the range cell by
    // cell would not end in useful time. The area must be cut to the map first.
    power->Detect_Area_Add();
    EXPECT_EQ(TheMap[corner]->DisguiseDetectCounts[house], 1);
    EXPECT_EQ(TheMap[World.At(0, 0)]->DisguiseDetectCounts[house], 1);
}

// ---- Combat rows ----

TEST_F(BuildingSlotsTest, GarrisonSetsRateWeaponAndMuzzle)
{
    BuildingClass* turret = Put(Turret, Crimson, 2, 2);
    // Different sides let the weapon number tell which occupant was asked: 0 means Crimson's
    // soldier, 1 means Azure's.
    Crimson->SideIndex = 0;
    Azure->SideIndex = 1;
    Soldier first(Azure), second(Crimson);

    EXPECT_EQ(TechnoFireRows.Occupant_Count(*turret), 0);
    // -1 stands for no occupant and so no weapon chosen by one.
    EXPECT_EQ(TechnoWeaponRows.Occupant_Weapon(*turret), -1);
    turret->Occupants.Add(&first);
    turret->Occupants.Add(&second);
    EXPECT_EQ(TechnoFireRows.Occupant_Count(*turret), 2);
    EXPECT_EQ(TechnoOverlayRows.Occupant_Count(*turret), 2);
    Rules->ThreatPerOccupant = 5;
    // Two occupants at 5 each make 10.
    EXPECT_EQ(turret->Threat_Posed(), 10);
    // The first occupant's side decides, not the building's: the turret is Crimson's, yet Azure's
    // soldier gives 1.
    EXPECT_EQ(TechnoWeaponRows.Occupant_Weapon(*turret), 1);
    std::swap(turret->Occupants[0], turret->Occupants[1]);
    EXPECT_EQ(TechnoWeaponRows.Occupant_Weapon(*turret), 0);

    EXPECT_FALSE(TechnoWeaponRows.Building_Always_Secondary(*turret));
    turret->IsAlwaysSecondary = true;
    EXPECT_TRUE(TechnoWeaponRows.Building_Always_Secondary(*turret));

    // A garrison's flashes are drawn high and take the occupants in turn.
    AnimClass anim(Marker(), turret->Center_Coord(), 0, 1, 0x600, 0);
    TechnoFireRows.Building_Muzzle(*turret, anim, turret->Center_Coord());
    EXPECT_EQ(anim.ZAdjust, -200);
    // The turn moves from 0 to 1, and with two occupants the next flash wraps it back to 0.
    EXPECT_EQ(turret->NextOccupant, 1);
    TechnoFireRows.Building_Muzzle(*turret, anim, turret->Center_Coord());
    EXPECT_EQ(turret->NextOccupant, 0);
    // Empties the garrison for the cases below. The soldiers are also locals that end with this
    // body, while the turret lives on until TearDown.
    turret->Occupants.Clear();

    // Otherwise by a quarter of the muzzle's depth below the corner.
    const Coordinate corner = turret->Docking_Coord();
    // 400 below the corner gives -(400 / 4) = -100. A depth of 3 divides to 0 in whole numbers,
    // and a muzzle above the corner is held at 0.
    const struct {
        int32_t Below, Expected;
    } muzzles[] = {{400, -100}, {3, 0}, {-400, 0}};
    for (const auto& muzzle : muzzles) {
        TechnoFireRows.Building_Muzzle(*turret, anim, Coordinate(corner.X, corner.Y + muzzle.Below, 0));
        EXPECT_EQ(anim.ZAdjust, muzzle.Expected) << muzzle.Below;
    }
}

TEST_F(BuildingSlotsTest, RepairableTypesAndWeaponsFactoryContacts)
{
    // Both flags are needed; either one alone is refused.
    const struct {
        bool Repairable, ClickRepairable, Expected;
    } types[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& t : types) {
        Power->Repairable = t.Repairable;
        Power->ClickRepairable = t.ClickRepairable;
        EXPECT_EQ(TechnoTargetRows.Repairable_By(*Power, *Azure), t.Expected);
    }
    // A vehicle type is turned down, since the row answers for building types.
    EXPECT_FALSE(TechnoTargetRows.Repairable_By(*Tank, *Azure));

    BuildingClass* factory = Put(Factory, Azure, 2, 2);
    BuildingClass* barracks = Put(Barracks, Azure, 8, 2);
    auto tank = World.Make_Unit(Tank, Azure, 6, 6);
    EXPECT_FALSE(TechnoOrderRows.Leaving_Weapons_Factory(*tank));
    // Makes room for one contact before slot 0 is written.
    tank->Set_Contact_Capacity(1);
    // Contact with a building is not enough: the barracks is refused and the weapons factory
    // accepted.
    tank->RadioContacts[0] = barracks;
    EXPECT_FALSE(TechnoOrderRows.Leaving_Weapons_Factory(*tank));
    tank->RadioContacts[0] = factory;
    EXPECT_TRUE(TechnoOrderRows.Leaving_Weapons_Factory(*tank));
    tank->RadioContacts[0] = nullptr;
    tank->Remove_From_Map();
}

TEST_F(BuildingSlotsTest, VehiclesMeetGatesFencesAndFirestormWalls)
{
    // A power plant plays every kind of wall, as the cases switch the flags on its type.
    BuildingClass* wall = Put(Power, Azure, 2, 2);
    auto ally = World.Make_Unit(Tank, Azure, 6, 6);
    auto armed = World.Make_Unit(Tank, Crimson, 7, 6);
    auto unarmed = World.Make_Unit(Mcv, Crimson, 8, 6);
    // Armed is a weapon in the default slot.
    *Tank->Weapon_Record(armed->Default_Weapon_Slot()) = *Tank->Weapon_Record(0);
    ASSERT_TRUE(armed->Has_Weapon());
    ASSERT_FALSE(unarmed->Has_Weapon());

    // -1 is the answer for a building with none of the three traits, and for a fence that is up. A
    // closed gate divides the vehicles: its own side may have it opened, an armed enemy may
    // destroy it, an unarmed one is stopped. A raised firestorm wall stops its own house too.
    const struct {
        const char* Name;
        bool Gate, Fence, Firestorm;
        int32_t FenceState;
        bool FirestormUp;
        int32_t Ally, Armed, Unarmed;
    } cases[] = {
        {"plain building", false, false, false, 0, false, -1, -1, -1},
        {"closed gate", true, false, false, 0, false, MOVE_CLOSED_GATE, MOVE_DESTROYABLE, MOVE_NO},
        {"fence up", false, true, false, 0, false, -1, -1, -1},
        {"fence down", false, true, false, 8, false, MOVE_OK, MOVE_OK, MOVE_OK},
        {"fence down again", false, true, false, 12, false, MOVE_OK, MOVE_OK, MOVE_OK},
        {"firestorm off", false, false, true, 0, false, MOVE_OK, MOVE_OK, MOVE_OK},
        {"firestorm up", false, false, true, 0, true, MOVE_NO, MOVE_NO, MOVE_NO},
    };
    for (const auto& c : cases) {
        Power->Gate = c.Gate;
        Power->LaserFence = c.Fence;
        Power->FirestormWall = c.Firestorm;
        wall->FenceState = c.FenceState;
        // The wall's state is kept by the house that owns it, not by the building.
        Azure->IsFirestormActive = c.FirestormUp;
        EXPECT_EQ(UnitReactionRows.Building_Entry(*ally, *wall), c.Ally) << c.Name;
        EXPECT_EQ(UnitReactionRows.Building_Entry(*armed, *wall), c.Armed) << c.Name;
        EXPECT_EQ(UnitReactionRows.Building_Entry(*unarmed, *wall), c.Unarmed) << c.Name;
    }

    // A dock talking to the vehicle both ways lets it in.
    Power->Gate = true;
    ally->Set_Contact_Capacity(1);
    wall->Set_Contact_Capacity(1);
    ally->RadioContacts[0] = wall;
    // The vehicle has the wall as a contact but not the other way round, and that changes nothing.
    // The last case left the firestorm up, so this answer also shows that the gate is judged
    // first.
    EXPECT_EQ(UnitReactionRows.Building_Entry(*ally, *wall), MOVE_CLOSED_GATE);
    wall->RadioContacts[0] = ally.get();
    EXPECT_EQ(UnitReactionRows.Building_Entry(*ally, *wall), MOVE_OK);
    ally->RadioContacts[0] = nullptr;
    wall->RadioContacts[0] = nullptr;
    // The units leave the map while their pointers still own them, and get() lends plain pointers
    // for the loop.
    for (auto* unit : {ally.get(), armed.get(), unarmed.get()}) {
        unit->Remove_From_Map();
    }
}

TEST_F(BuildingSlotsTest, AHarvesterLeavingReleasesTheRefineryWestOfIt)
{
    BuildingClass* refinery = Put(Refinery, Azure, 2, 2);
    auto* unloading = new AnimClass(Marker(), refinery->Center_Coord(), 0, 1, 0x600, 0);
    auto* kept = new AnimClass(Marker(), refinery->Center_Coord(), 0, 1, 0x600, 0);
    refinery->AnimSlots[BuildingClass::UNLOAD_ANIM] = unloading;
    // A second slot is filled to show that the release empties the unloading slot and no other.
    refinery->AnimSlots[0] = kept;
    auto* effect = new AnimClass(Marker(), refinery->Center_Coord(), 0, 1, 0x600, 0);
    refinery->EffectPointers[BuildingClass::DOCK_EFFECTS[0]] = effect;

    // The harvester stands in the cell east of the refinery's top-left.
    auto harvester = World.Make_Unit(World.Type<UnitTypeClass>("HARV"), Azure, 9, 9);
    // Taken off the map first; its coordinate is then set by hand. The dock is found from that
    // coordinate, so the harvester needn't be entered in a cell.
    harvester->Remove_From_Map();
    harvester->Coord = Centre_Of(World.At(3, 2));
    UnitMissionRows.Release_Unloading_Dock(*harvester);
    EXPECT_EQ(refinery->AnimSlots[BuildingClass::UNLOAD_ANIM], nullptr);
    EXPECT_EQ(refinery->AnimSlots[0], kept);
    EXPECT_EQ(refinery->EffectPointers[BuildingClass::DOCK_EFFECTS[0]], nullptr);
    // The effect is dropped from the building and switched off, but the object can still be read
    // here.
    EXPECT_FALSE(effect->IsActive);

    // Nothing west of it: nothing happens.
    harvester->Coord = Centre_Of(World.At(12, 9));
    // There is no expectation to check: the call just has to cope with finding no building in the
    // cell to the west.
    UnitMissionRows.Release_Unloading_Dock(*harvester);
}

}  // namespace
