// The building's life: construction and its listings, placement on its
// foundation, its coordinates and small answers; its saved record and
// digest; its [Structures] lines.
#include "objects/units/building.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "objects/units/infantry.h"
#include "platform/memory_stream_ref.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/house_type.h"
#include "rules/techno_type_rows.h"
#include "scenario/scenario.h"
#include "slot_check.h"
#include "objects/units/scenario_lines.h"
#include "world/test_world.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Equal digests mean that what Compute_CRC feeds in is equal. A field it leaves out can differ
// unnoticed.
int32_t Digest(const AbstractClass& object)
{
    CRCAccumulator crc;
    object.Compute_CRC(crc);
    return crc.Value();
}

// Does for a living object what loading it would do: registers it under the key that saving wrote
// for it, so Resolve can point a loaded building at it.
void Announce(AbstractClass* object)
{
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(object), object);
}

// The destructor takes the building off the list, so the loop ends when the list is empty.
void Delete_All_Buildings()
{
    while (Buildings.Count() > 0) {
        delete Buildings[Buildings.Count() - 1];
    }
}

Coordinate Centre_Of(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// ID gives -1 for a pointer that is not in the list. The cast is there because the list holds
// non-const pointers; the building is not touched.
bool Listed_In(const TypeList<BuildingClass*>& list, const BuildingClass* building)
{
    return list.ID(const_cast<BuildingClass*>(building)) != -1;
}

class BuildingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Yard && Power && Refinery && Barracks && Turret && Azure && Crimson);
        Delete_All_Buildings();
        // Paired with Revoke_Class_Factories in TearDown.
        Register_Class_Factories();
    }
    void TearDown() override
    {
        // Set again here in case a test stopped between switching it on and off. The buildings are
        // then deleted with the game marked inactive.
        GameActive = false;
        Delete_All_Buildings();
        // The manager is global, so requests and registrations left by one test would be met by
        // the next test's Resolve.
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        Revoke_Class_Factories();
    }

    // A building of the type placed with its top-left cell at picture cell
    // (col, row).
    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        auto* building = new BuildingClass(type, house);
        // As a scenario's line sets it down: the ground is not asked.
        ScenarioInitScope scenario;
        // A non-fatal check, since this function returns a value. The building belongs to the
        // Buildings list afterwards.
        EXPECT_TRUE(building->Place_On_Map(Centre_Of(World.At(col, row)), 0));
        return building;
    }

    // Declared before the pointers because their initialisers look names up in it.
    TestWorld World{"tiny"};
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Refinery = World.Type<BuildingTypeClass>("REFINERY");
    BuildingTypeClass* Barracks = World.Type<BuildingTypeClass>("BARRACKS");
    BuildingTypeClass* Turret = World.Type<BuildingTypeClass>("TURRET");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// ---- Life ----

TEST_F(BuildingTest, FactoryAndTypedBuildingsAreListedUntilTheyGo)
{
    // The form the loader uses: no type and no owner until a record fills them in. It is listed
    // and indexed from the start all the same.
    auto* blank = new BuildingClass();
    EXPECT_EQ(blank->Type, nullptr);
    EXPECT_EQ(blank->Owner, nullptr);
    EXPECT_TRUE(blank->IsPowered);
    EXPECT_TRUE(blank->AllowAISell);
    EXPECT_TRUE(blank->AnimsActive);
    EXPECT_EQ(blank->CurrentMode, -1);
    EXPECT_EQ(blank->ServiceStepSize, 1);
    // Without a type there is no foundation to measure, so the centre falls back to the coordinate
    // itself.
    EXPECT_EQ(blank->Center_Coord(), blank->Coord);
    EXPECT_NE(Buildings.ID(blank), -1);
    EXPECT_EQ(TargetIndex.Fetch_Index(blank->ID), blank);

    // The count is taken first and compared as a difference, so buildings the house already counts
    // don't matter.
    const int32_t counted = Azure->CurBuildings;
    auto* yard = new BuildingClass(Yard, Azure);
    EXPECT_EQ(yard->Strength, Yard->Strength);
    EXPECT_EQ(yard->FoundingSide, Azure->Type->Get_Heap_ID());
    // Constructing is enough to be counted; the yard has not been placed.
    EXPECT_EQ(Azure->CurBuildings, counted + 1);
    EXPECT_EQ(TargetIndex.Fetch_Index(yard->ID), yard);
    // Kept aside because the index is asked for this ID after the yard is gone.
    const int32_t id = yard->ID;
    GameActive = true;
    delete yard;
    delete blank;
    GameActive = false;
    EXPECT_EQ(Buildings.Count(), 0);
    EXPECT_EQ(TargetIndex.Fetch_Index(id), nullptr);
    EXPECT_EQ(Azure->CurBuildings, counted);
}

// Placing enters every foundation cell and the house's lists by the type;
// removal and deletion leave them all.
TEST_F(BuildingTest, PlacementFillsTheFoundationAndTheHouseLists)
{
    // This square takes in the rock at (8, 8). It can stand there because Put places it as a
    // scenario does.
    BuildingClass* yard = Put(Yard, Azure, 6, 6);
    BuildingClass* refinery = Put(Refinery, Azure, 12, 6);
    const Cell origin = World.At(6, 6);
    for (int16_t dy = 0; dy < 3; ++dy) {
        for (int16_t dx = 0; dx < 3; ++dx) {
            const Cell cell(static_cast<int16_t>(origin.X + dx), static_cast<int16_t>(origin.Y + dy));
            EXPECT_EQ(TheMap[cell]->Cell_Building(), yard) << dx << "," << dy;
        }
    }
    // A reference, so the checks after the removal see the lists as they are then.
    const auto& lists = Azure->BuildingLists;
    EXPECT_TRUE(Listed_In(lists[HouseClass::ConstructionYards], yard));
    EXPECT_TRUE(Listed_In(lists[HouseClass::OwnedBuildings], yard));
    EXPECT_FALSE(Listed_In(lists[HouseClass::ConstructionYards], refinery));
    EXPECT_TRUE(Listed_In(lists[HouseClass::OwnedBuildings], refinery));

    // Removal takes the yard off the map and out of the lists but does not delete it; TearDown
    // does that.
    ASSERT_TRUE(yard->Remove_From_Map());
    EXPECT_EQ(TheMap[origin]->Cell_Building(), nullptr);
    EXPECT_FALSE(Listed_In(lists[HouseClass::ConstructionYards], yard));
    EXPECT_FALSE(Listed_In(lists[HouseClass::OwnedBuildings], yard));
    // Deleted while still on the map, so the destructor has to do the removal's work as well.
    delete refinery;
    EXPECT_EQ(TheMap[World.At(12, 6)]->Cell_Building(), nullptr);
    EXPECT_FALSE(Listed_In(lists[HouseClass::OwnedBuildings], refinery));
}

TEST_F(BuildingTest, TheTypeRowsCreateAndPlaceBuildings)
{
    ObjectClass* made = Power->Create_One_Of(Crimson);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Get_RTTI(), RTTI_BUILDING);
    // Creating alone leaves the building in limbo, which is why the final count is 2 with one
    // building placed.
    EXPECT_TRUE(made->InLimbo);
    // Not on the rock at (8, 8).
    EXPECT_FALSE(Power->Create_And_Place(World.At(8, 8), Crimson));
    ASSERT_TRUE(Power->Create_And_Place(World.At(2, 8), Crimson));
    EXPECT_NE(TheMap[World.At(2, 8)]->Cell_Building(), nullptr);
    // The one in limbo and the one at (2, 8). The attempt on the rock left no building behind.
    EXPECT_EQ(Buildings.Count(), 2);
}

// ---- Coordinates and small answers ----

TEST_F(BuildingTest, CoordinatesFollowTheFoundationAndTheType)
{
    BuildingClass* yard = Put(Yard, Azure, 6, 6);
    BuildingClass* refinery = Put(Refinery, Azure, 12, 6);
    // A placed building's coordinate is the centre of its top-left cell, not of its foundation.
    const Coordinate at = yard->Coord;
    // For three cells by three the centre lies one cell further on each axis: (3 - 1) * 128 = 256.
    EXPECT_EQ(yard->Center_Coord(), Coordinate(at.X + 256, at.Y + 256, at.Z));
    // Half a cell back on both axes gives the outer corner of the top-left cell.
    EXPECT_EQ(yard->Docking_Coord(), Coordinate(at.X - 128, at.Y - 128, at.Z));
    EXPECT_EQ(yard->Fire_At_Coord(0), yard->Center_Coord());
    // The refinery's open cell, whatever dock is asked.
    const Cell r = refinery->Top_Left_Cell();
    // The open cell is two east and one south of the top-left one, and the coordinate is that
    // cell's middle.
    const Coordinate open((r.X + 2) * 256 + 128, (r.Y + 1) * 256 + 128, refinery->Coord.Z);
    EXPECT_EQ(refinery->Exit_Coord(0), open);
    EXPECT_EQ(refinery->Exit_Coord(-1), open);

    // Docks of another type: a dock outside the offsets is the centre.
    const int32_t docks = Power->NumberOfDocks;
    const std::vector<Coordinate> offsets = Power->DockingOffsets;
    Power->NumberOfDocks = 2;
    // A dock's offset is added to the building's coordinate, not to its centre. Dock 1 with (-30,
    // 40, 5) comes out 30 west, 40 south and 5 up from it.
    Power->DockingOffsets = {Coordinate(10, 20, 0), Coordinate(-30, 40, 5)};
    BuildingClass* power = Put(Power, Azure, 16, 10);
    const Coordinate p = power->Coord;
    struct {
        int32_t Dock;
        Coordinate Expected;
    } const cases[] = {
        {0, Coordinate(p.X + 10, p.Y + 20, p.Z)},
        {1, Coordinate(p.X - 30, p.Y + 40, p.Z + 5)},
        {2, power->Center_Coord()},
        {-1, power->Center_Coord()},
        {1000, power->Center_Coord()},
    };
    // With two docks, 2 is the first number past the end. It, -1 and 1000 must give the centre
    // without reading outside the offsets.
    for (const auto& c : cases) {
        EXPECT_EQ(power->Exit_Coord(c.Dock), c.Expected) << c.Dock;
    }
    // The type is shared by its buildings, so the test puts its own values back.
    Power->NumberOfDocks = docks;
    Power->DockingOffsets = offsets;
}

TEST_F(BuildingTest, ImpassableRowsCountFromTheTop)
{
    BuildingClass* yard = Put(Yard, Azure, 6, 6);
    const Cell top = yard->Top_Left_Cell();
    const Cell second(top.X, static_cast<int16_t>(top.Y + 1));
    const int32_t rows = Yard->NumberImpassableRows;
    // With one row the top row blocks and the one below it can be entered.
    Yard->NumberImpassableRows = 1;
    EXPECT_TRUE(yard->Is_Impassable_Cell(top));
    EXPECT_FALSE(yard->Is_Impassable_Cell(second));
    // A cell outside the foundation is not impassable on this building's account.
    EXPECT_FALSE(yard->Is_Impassable_Cell(World.At(20, 20)));
    // -1 sets no limit: the second row blocks now as well.
    Yard->NumberImpassableRows = -1;
    EXPECT_TRUE(yard->Is_Impassable_Cell(second));
    Yard->NumberImpassableRows = rows;
}

// The first installed upgrade that arms the slot gives the weapon and the
// turret.
TEST_F(BuildingTest, UpgradesLendWeaponsAndTurrets)
{
    // A local that is never placed; installed upgrades are enough for these answers.
    BuildingClass yard(Yard, Azure);
    // The comparison below rests on this type having a weapon in slot 0, so that is made certain
    // first.
    ASSERT_NE(Turret->Weapon_Record(0), nullptr);
    ASSERT_NE(Turret->Weapon_Record(0)->Weapon, nullptr);
    EXPECT_FALSE(yard.Has_Turret());
    // The power plant comes first but arms nothing, so the search must go on to the turret in the
    // second place.
    yard.Upgrades[0] = Power;
    yard.Upgrades[1] = Turret;
    // Set by hand along with the two entries, so that the level agrees with them.
    yard.UpgradeLevel = 2;
    // The same pointer is expected, so the yard hands out the upgrade type's own record and not a
    // copy.
    EXPECT_EQ(yard.Get_Weapon(0), Turret->Weapon_Record(0));
    EXPECT_TRUE(yard.Has_Turret());

    EXPECT_TRUE(yard.Ready_To_Commence());
    yard.IsBusy = true;
    EXPECT_FALSE(yard.Ready_To_Commence());

    // The Iron Curtain ends a pending wait.
    yard.IsWaiting = true;
    // Given a value other than 0 so that the reset below can be seen.
    yard.SurvivorCount = 4;
    yard.Iron_Curtain(100);
    EXPECT_FALSE(yard.IsWaiting);
    EXPECT_EQ(yard.SurvivorCount, 0);
}

// Rubble is frame 3 of a LeaveRubble picture with more than three frames
// besides its shadows; its shadow lies half the count further on.
TEST_F(BuildingTest, RubbleFramesNeedALeaveRubblePictureOfMoreThanSixFrames)
{
    BuildingClass power(Power, Azure);
    ShapeFile* const image = Power->Image;
    const bool leaves = Power->LeaveRubble;
    // Half the frames are shadows. 8 frames leave 4, so frame 3 exists and its shadow is 4 + 3 =
    // 7. 7 frames leave 3, which is one too few. With 12 the shadow is 6 + 3 = 9. The last case
    // has the frames but a type that leaves no rubble.
    struct {
        int32_t Frames;
        bool Leave;
        bool Found;
        int32_t Shadow;
    } const cases[] = {{8, true, true, 7}, {7, true, false, 0}, {12, true, true, 9}, {8, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Frames);
        std::vector<uint8_t> bytes;
        // Empty 4 by 4 frames will do, as the answer depends on the frame count and not on pixels.
        ASSERT_TRUE(Build_Shape_Image(4, 4, std::vector<ShapeFrameImage>(static_cast<size_t>(c.Frames)), bytes));
        ShapeFile shape(bytes.data(), static_cast<int32_t>(bytes.size()));
        // Points the type at a local picture that ends with this turn of the loop. The real
        // picture has to be put back after the loop.
        Power->Image = &shape;
        Power->LeaveRubble = c.Leave;
        // Both start at -1, so a function that claimed success without writing a frame would fail
        // the checks below.
        int32_t frame = -1;
        int32_t shadow = -1;
        EXPECT_EQ(Power->Rubble_Frame(power, frame), c.Found);
        EXPECT_EQ(Power->Rubble_Shadow_Frame(power, shadow), c.Found);
        if (c.Found) {
            EXPECT_EQ(frame, 3);
            EXPECT_EQ(shadow, c.Shadow);
        }
    }
    Power->Image = image;
    Power->LeaveRubble = leaves;
}

// ---- Saved record and digest ----

TEST_F(BuildingTest, SavedAndLoadedBuildingDigestsTheSame)
{
    BuildingClass* yard = Put(Yard, Azure, 6, 6);
    // The index is keyed by ID, so the yard leaves under the old number and enters under the new
    // one. Changing the field alone would leave the entry under the wrong key.
    TargetIndex.Remove_Index(yard->ID);
    // A chosen ID, so that the fixed digest below does not hang on how many objects were made
    // earlier.
    yard->ID = 4242;
    TargetIndex.Add_Index(yard->ID, yard);
    yard->Upgrades[0] = Power;
    yard->UpgradeLevel = 1;
    yard->CurrentMode = 2;
    yard->SurvivorCount = 3;
    yard->Counter = 17;
    yard->ScenarioFlagB = true;
    yard->IsDelayedDeath = true;
    yard->FenceState = 8;
    yard->LinkedValue = 5;
    yard->SpiedBy = 0x5;
    // Taken before the C4 fields are set, to show that they change the digest.
    const int32_t before_c4 = Digest(*yard);
    InfantryTypeClass* const commando = World.Type<InfantryTypeClass>("COMMANDO");
    ASSERT_NE(commando, nullptr);
    auto* const planter = new InfantryClass(commando, Crimson);
    yard->IsC4Attached = true;
    yard->C4Timer.Start(900);
    yard->C4Planter = planter;
    EXPECT_NE(Digest(*yard), before_c4) << "the C4 counts in the digest";
    // Digests of the same state agree in every run; set down as a
    // scenario's line, the yard stands guard.
    EXPECT_EQ(Digest(*yard), static_cast<int32_t>(0x3D598315));

    // Comes before saving, since the keys written into the record belong to this save.
    SwizzleManager.Start_Save();
    StreamRef stream;
    ASSERT_EQ(yard->Save(stream, 1), S_OK);
    // These are what the yard points to: its type, its upgrade, its owner and the C4's planter.
    // The casts give the list one common element type.
    for (AbstractClass* object :
         {(AbstractClass*)Yard, (AbstractClass*)Power, (AbstractClass*)Azure, (AbstractClass*)planter}) {
        Announce(object);
    }
    auto* loaded = new BuildingClass();
    // Loading replaces the ID, so the old one is kept to check that its index entry is gone and to
    // give back later.
    const int32_t blank_id = loaded->ID;
    StreamRef in(stream->Bytes());
    ASSERT_EQ(loaded->Load(in), S_OK);
    // No request failed: each pointer in the record found an announced object of the right class.
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded->Type, Yard);
    EXPECT_EQ(loaded->Upgrades[0], Power);
    EXPECT_EQ(loaded->LinkedValue, 5);
    EXPECT_TRUE(loaded->IsC4Attached);
    EXPECT_EQ(loaded->C4Timer.Duration, 900);
    EXPECT_EQ(loaded->C4Planter, planter);
    // The handle must be a usable one after loading, whatever the record held.
    EXPECT_EQ(loaded->SoundHandle.Tag, AudioHandle::MARKER);
    EXPECT_EQ(TargetIndex.Fetch_Index(blank_id), nullptr);
    // Compares the whole state at once, including fields not checked one by one above.
    EXPECT_EQ(Digest(*loaded), Digest(*yard));
    // The copy carries the saved ID; it leaves the index under it first.
    TargetIndex.Remove_Index(loaded->ID);
    // The copy and the yard share the saved ID. Giving the copy its old number back lets each be
    // deleted under an ID of its own.
    loaded->ID = blank_id;
    TargetIndex.Add_Index(blank_id, loaded);
    // The planter's end leaves neither building holding it.
    delete planter;
    // The yard and its copy both point at the planter, so its destruction has to reach both.
    EXPECT_EQ(yard->C4Planter, nullptr);
    EXPECT_EQ(loaded->C4Planter, nullptr);
}

// An upgrade key that names a house is refused by its fix-up; a cut record
// or an upgrade level past 3 fails the load and leaves the building out of
// the index.
TEST_F(BuildingTest, AWrongKindACutRecordOrABadLevelIsRefused)
{
    BuildingClass yard(Yard, Azure);
    yard.Upgrades[0] = Power;
    yard.UpgradeLevel = 1;
    SwizzleManager.Start_Save();
    StreamRef stream;
    ASSERT_EQ(yard.Save(stream, 1), S_OK);
    Bytes bytes = stream->Bytes();
    // Asking again after the save gives the key that was written, which makes it possible to find
    // it in the bytes.
    const int32_t power_key = SwizzleManager.Save_Key(Power);
    const int32_t house_key = SwizzleManager.Save_Key(Azure);
    // Reads four bytes with the lowest first: 2A 01 00 00 gives 0x12A, which is 298. Going through
    // uint32_t keeps the shifts clear of the sign bit.
    auto key_at = [&bytes](size_t at) {
        uint32_t value = 0;
        for (int32_t b = 0; b < 4; ++b) {
            value |= static_cast<uint32_t>(bytes[at + b]) << (8 * b);
        }
        return static_cast<int32_t>(value);
    };
    // The first upgrade is the only place Power's key is written.
    size_t upgrade_at = 0;
    // Goes byte by byte, as a key may start at any offset. The sum on the left avoids subtracting
    // 4 from an unsigned size.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        if (key_at(at) == power_key) {
            upgrade_at = at;
        }
    }
    // 0 means that the key was not found.
    ASSERT_NE(upgrade_at, 0u);
    Bytes wrong = bytes;
    // Writes the house's key over the upgrade's in the same byte order. The record keeps its
    // length and stays well formed.
    for (int32_t b = 0; b < 4; ++b) {
        wrong[upgrade_at + b] = static_cast<uint8_t>(static_cast<uint32_t>(house_key) >> (8 * b));
    }
    Announce(Azure);
    Announce(Yard);
    {
        BuildingClass loaded;
        StreamRef in(wrong);
        // The load itself succeeds, because a key is just a number at that point. The wrong kind
        // comes to light when Resolve matches it to an object.
        ASSERT_EQ(loaded.Load(in), S_OK);
        EXPECT_EQ(SwizzleManager.Resolve().WrongClass, 1);
        // A refused pointer is left null and does not point at the house.
        EXPECT_EQ(loaded.Upgrades[0], nullptr);
        TargetIndex.Remove_Index(loaded.ID);
        // The record gave this building the yard's ID, so it is moved to another one before it is
        // destroyed at the end of the block.
        loaded.ID = -77;
        TargetIndex.Add_Index(loaded.ID, &loaded);
    }
    // Empties the list first, so that the count below speaks for the failed loads alone.
    SwizzleManager.Requests.Clear();
    // Two bad records: one misses its last two bytes, the other is whole but carries a level
    // beyond the three upgrade places.
    for (const Bytes& bad : {Bytes(bytes.begin(), bytes.end() - 2), [&] {
             // UpgradeLevel comes before two single bytes, four words and
             // the C4 state (a byte, three words and a key) at the
             // record's end.
             Bytes level = bytes;
             // What follows the level is 2 + 16 bytes and then 1 + 12 + 4 for the C4, 35 in all,
             // so size - 36 is its last byte. A field added to the end of the record moves this
             // offset.
             level[level.size() - 36] = 9;
             return level;
         }()}) {
        BuildingClass cut;
        const int32_t id = cut.ID;
        StreamRef in(bad);
        EXPECT_TRUE(FAILED(cut.Load(in)));
        // Requests already made by a failed load must be withdrawn, as they would have Resolve
        // write into a building that may be gone.
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
        EXPECT_EQ(TargetIndex.Fetch_Index(id), nullptr);
        // Put back by hand, so that the destructor finds the building in the index as usual.
        TargetIndex.Add_Index(cut.ID, &cut);
    }
}

// ---- [Structures] ----

class StructureLinesTest : public BuildingTest {
protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        // From format 4 on a cell is written as two numbers, which is the form Cell_Text gives
        // these lines.
        NewINIFormat = 4;
    }
    // The leading :: picks the free function. Without it the method would find itself.
    std::string Cell_Text(int32_t col, int32_t row) const { return ::Cell_Text(World, col, row); }
    void Read(const std::vector<std::string>& lines)
    {
        GameINIClass ini;
        ScenarioLines<BuildingClass>::Put(ini, lines);
        // As the scenario reader reads them.
        ScenarioInitScope scenario;
        // The scenario scope above is still open here, so the ground is not asked for these
        // buildings.
        BuildingClass::Read_INI(ini);
        // Installed upgrades live on in their hosts only.
        Delete_Dead_Objects();
    }
    // The lines as the writer would put them now, for comparison with what was read.
    std::vector<std::string> Written() const { return ScenarioLines<BuildingClass>::Written(); }
};

TEST_F(StructureLinesTest, WrittenLinesReadBackTheSame)
{
    const int32_t limit = Yard->Upgrades;
    // Two places are opened because the first line below installs two turrets; the old limit is
    // put back at the end.
    Yard->Upgrades = 2;
    // Upgrades are buildings placed on the yard, which take them in.
    std::strcpy(Turret->PowersUpBuilding, "YARD");
    // After the tag's None come five numbers. The second sets ScenarioFlagA, the third is power,
    // the fourth the upgrade level and the fifth LinkedValue, so the yard gets level 2 and value
    // 7. Strength is in 256ths: 256 is full and 128 is half.
    const std::vector<std::string> lines = {
        "Azure,YARD,256," + Cell_Text(6, 6) + ",64,None,1,0,1,2,7,TURRET,TURRET,None,1,0",
        "Crimson,POWER,128," + Cell_Text(12, 6) + ",0,None,0,1,0,0,1,None,None,None,0,1",
    };
    Read(lines);
    // The two turrets were buildings for a moment and were deleted once the yard had taken them
    // in, so they are not counted.
    ASSERT_EQ(Buildings.Count(), 2);
    const BuildingClass& yard = *Buildings[0];
    EXPECT_EQ(yard.Strength, Yard->Strength);
    EXPECT_EQ(yard.UpgradeLevel, 2);
    EXPECT_EQ(yard.Upgrades[1], Turret);
    EXPECT_EQ(yard.LinkedValue, 7);
    EXPECT_TRUE(yard.ScenarioFlagC);
    EXPECT_FALSE(Buildings[1]->IsPowered);
    EXPECT_FALSE(Buildings[1]->AnimsActive) << "switched off as a power order would";
    EXPECT_TRUE(Buildings[1]->ScenarioFlagA);
    EXPECT_EQ(Buildings[1]->Strength, Power->Strength / 2);
    // The text must match exactly, so defaults and the empty upgrade places are written out as
    // well.
    EXPECT_EQ(Written(), lines);

    // A name that is no upgrade of the yard installs nothing and stands
    // nowhere of its own.
    while (Buildings.Count() > 0) {
        delete Buildings[0];
    }
    // Asks for level 2 with a power plant and a turret. The plant is refused, so the turret moves
    // into the first place and the level counts the one that was installed.
    Read({"Azure,YARD,256," + Cell_Text(6, 6) + ",0,None,0,0,1,2,1,POWER,TURRET"});
    ASSERT_EQ(Buildings.Count(), 1);
    EXPECT_EQ(Buildings[0]->UpgradeLevel, 1);
    EXPECT_EQ(Buildings[0]->Upgrades[0], Turret);
    // An empty name makes the turret an ordinary building again.
    Turret->PowersUpBuilding[0] = '\0';
    Yard->Upgrades = limit;
}

TEST_F(StructureLinesTest, ACashProducerStartsItsPeriodWhenPlaced)
{
    const int32_t amount = Barracks->ProduceCashAmount;
    const int32_t delay = Barracks->ProduceCashDelay;
    Barracks->ProduceCashAmount = 5;
    Barracks->ProduceCashDelay = 90;
    // The line stops after the tag; the fields left out take their defaults.
    Read({"Azure,BARRACKS,256," + Cell_Text(6, 6) + ",0,None"});
    ASSERT_EQ(Buildings.Count(), 1);
    // The timer holds the full delay, so the first payment waits a whole period after placing.
    EXPECT_EQ(Buildings[0]->CashTimer.Remaining(), 90);
    Barracks->ProduceCashAmount = amount;
    Barracks->ProduceCashDelay = delay;
}

TEST_F(StructureLinesTest, StrengthNearFullIsFullAndShortLinesTakeDefaults)
{
    Read({"Azure,BARRACKS,255," + Cell_Text(6, 6) + ",0,None",
          "Azure,YARD,255," + Cell_Text(12, 6) + ",0,None",
          "Azure,POWER,256," + Cell_Text(6, 12) + ",0,None"});
    ASSERT_EQ(Buildings.Count(), 3);
    // 500 * 255 / 256 comes to 498, near enough to 500 to be made full.
    EXPECT_EQ(Buildings[0]->Strength, 500);
    // 1000 * 255 / 256 comes to 996. Four points short is too far from full, so the loss stays.
    EXPECT_EQ(Buildings[1]->Strength, 996);
    const BuildingClass& power = *Buildings[2];
    EXPECT_TRUE(power.IsPowered);
    EXPECT_EQ(power.UpgradeLevel, 0);
    // The short line leaves these four off but the power on, and LinkedValue defaults to 1, not 0.
    EXPECT_FALSE(power.AllowAISell || power.ScenarioFlagA || power.ScenarioFlagB || power.ScenarioFlagC);
    EXPECT_EQ(power.LinkedValue, 1);
    // Only a type that produces cash runs its cash period.
    EXPECT_EQ(power.CashTimer.Remaining(), 0);

    // Before format 4 the cell is one number, x + 128 y.
    NewINIFormat = 3;
    const Cell cell = World.At(16, 12);
    // Cell (20, 30), for example, is written as 20 + 128 * 30 = 3860.
    Read({"Azure,TURRET,256," + std::to_string(cell.X + 128 * cell.Y) + ",0"});
    // The three buildings from the first read are still there; reading adds to them.
    ASSERT_EQ(Buildings.Count(), 4);
    EXPECT_EQ(Buildings[3]->Top_Left_Cell(), cell);
}

// Lines from another player's map: some make nothing, others are held to
// what the building can take.
TEST_F(StructureLinesTest, MalformedLinesAreSkippedOrHeld)
{
    const std::string at = Cell_Text(6, 6);
    // In order: an empty line, no cell, half a cell, an unknown house, an unknown type, a strength
    // that is no number, a cell far off the map and one with a negative X.
    for (const std::string& line : std::vector<std::string>{
             "",
             "Azure,YARD,256",
             "Azure,YARD,256,9999",
             "Nobody,YARD,256," + at + ",0",
             "Azure,NOTATYPE,256," + at + ",0",
             "Azure,YARD,full," + at + ",0",
             "Azure,YARD,256,9999,9999,0",
             "Azure,YARD,256,-5," + std::to_string(World.At(6, 6).Y) + ",0",
         }) {
        SCOPED_TRACE(line);
        // Each line gets an INI of its own, so none can hide behind another.
        Read({line});
        EXPECT_EQ(Buildings.Count(), 0);
    }
    // Four fields are enough; strength, level and facing are held.
    Read({"Azure,YARD,9999," + at, "Azure,POWER,-4," + Cell_Text(12, 6) + ",999,None,0,0,1,9,1,POWER,POWER,POWER"});
    ASSERT_EQ(Buildings.Count(), 2);
    EXPECT_EQ(Buildings[0]->Strength, Yard->Strength);
    // A negative strength is held at 0, and the building is still made.
    EXPECT_EQ(Buildings[1]->Strength, 0);
    // A level of 9 is cut to what the type allows, and to the three places a building has.
    EXPECT_EQ(Buildings[1]->UpgradeLevel, std::clamp(Power->Upgrades, 0, 3));
}

TEST_F(StructureLinesTest, FenceSectionsAndBuildingsInLimboAreNotWritten)
{
    BuildingClass* fence = Put(Turret, Azure, 6, 6);
    // Left unplaced and so in limbo. The Buildings list holds it until TearDown.
    new BuildingClass(Power, Azure);
    // The flag on the type makes the placed turret a fence section, so now neither building is
    // written.
    Turret->LaserFence = true;
    EXPECT_TRUE(Written().empty());
    Turret->LaserFence = false;
    // With the flag off the turret is written, while the power plant in limbo is still left out.
    EXPECT_EQ(Written().size(), 1u);
    EXPECT_FALSE(fence->InLimbo);
}

TEST(BuildingWorld, StructuresAreReadAfterTheVehicles)
{
    const ScenarioReadStep* const structures = Find_Read_Step("BuildingClass::Read_INI");
    ASSERT_NE(structures, nullptr);
    EXPECT_EQ(structures->Order, 20);
    EXPECT_NE(structures->Run, nullptr);
    // The steps are compared by address, so this is about their places in the read table: vehicles
    // before structures, smudges after them.
    EXPECT_LT(Find_Read_Step("UnitClass::Read_INI"), structures);
    EXPECT_GT(Find_Read_Step("SmudgeClass::Read_INI"), structures);
}

// ---- Slots ----

TEST(BuildingSlots, OverridesAndNewSlots)
{
    // Both tables go through the same check and are split just for reading: saving, coordinates,
    // placement and areas here, missions, drawing, orders and damage below. A slot in neither
    // table goes unchecked, so a new override needs a row.
    const slot_check::Slot object_and_persistence[] = {
        BUILT(BuildingClass, Load),
        BUILT(BuildingClass, Save),
        BUILT(BuildingClass, Get_RTTI),
        BUILT(BuildingClass, Size_Of),
        BUILT(BuildingClass, Compute_CRC),
        BUILT(BuildingClass, Detach),
        BUILT(BuildingClass, Get_Type),
        BUILT(BuildingClass, Init),
        BUILT(BuildingClass, Center_Coord),
        BUILT(BuildingClass, Target_Coord),
        BUILT(BuildingClass, Exit_Coord),
        BUILT(BuildingClass, Docking_Coord),
        BUILT(BuildingClass, Fire_At_Coord),
        BUILT(BuildingClass, Sort_Y),
        BUILT(BuildingClass, Is_Grounded),
        BUILT(BuildingClass, Place_On_Map),
        BUILT(BuildingClass, Remove_From_Map),
        BUILT(BuildingClass, Mark),
        BUILT(BuildingClass, Set_Occupy_Bit),
        BUILT(BuildingClass, Clear_Occupy_Bit),
        BUILT(BuildingClass, Ready_To_Commence),
        BUILT(BuildingClass, Get_Weapon),
        BUILT(BuildingClass, Has_Turret),
        BUILT(BuildingClass, Iron_Curtain),
        BUILT(BuildingClass, Find_Exit_Cell),
        BUILT(BuildingClass, Distance_To_Center),
        BUILT(BuildingClass, Building_Query_A),
        BUILT(BuildingClass, Alternate_Coord),
        BUILT(BuildingClass, Can_Repair),
        BUILT(BuildingClass, Can_Player_Move),
        BUILT(BuildingClass, Accepts_Move_Orders),
        BUILT(BuildingClass, Flash_Brightness),
        BUILT(BuildingClass, Full_Name),
        BUILT(BuildingClass, Radar_Add),
        BUILT(BuildingClass, Radar_Remove),
        BUILT(BuildingClass, Radar_Update),
        BUILT(BuildingClass, Can_Enter_Cell),
        BUILT(BuildingClass, Detach_All),
        BUILT(BuildingClass, Update_Buildables),
        BUILT(BuildingClass, Cloak_Area_Add),
        BUILT(BuildingClass, Cloak_Area_Remove),
        BUILT(BuildingClass, Detect_Area_Add),
        BUILT(BuildingClass, Detect_Area_Remove),
    };
    slot_check::Expect_Slots(object_and_persistence);

    // The rest of the building's own overrides and added slots.
    const slot_check::Slot later[] = {
        BUILT(BuildingClass, AI),
        BUILT(BuildingClass, Enter_Idle_Mode),
        BUILT(BuildingClass, Mission_Construction),
        BUILT(BuildingClass, Mission_Guard),
        BUILT(BuildingClass, Mission_Area_Guard),
        BUILT(BuildingClass, Mission_Attack),
        BUILT(BuildingClass, Mission_Missile),
        BUILT(BuildingClass, Mission_Open),
        BUILT(BuildingClass, Draw_It),
        BUILT(BuildingClass, Render),
        BUILT(BuildingClass, Get_Image),
        BUILT(BuildingClass, Get_Screen_Rect),
        BUILT(BuildingClass, On_Construction_Complete),
        BUILT(BuildingClass, Draw_Voxel_Parts),
        BUILT(BuildingClass, Fire_Pixel_Offset),
        BUILT(BuildingClass, Spawn_Fire_Anims),
        BUILT(BuildingClass, Receive_Message),
        BUILT(BuildingClass, Mission_Unload),
        BUILT(BuildingClass, Exit_Object),
        BUILT(BuildingClass, Mission_Selling),
        BUILT(BuildingClass, Mission_Repair),
        BUILT(BuildingClass, Repair),
        BUILT(BuildingClass, Sell_Back),
        BUILT(BuildingClass, Toggle_Primary),
        BUILT(BuildingClass, What_Action_Cell),
        BUILT(BuildingClass, What_Action_Object),
        BUILT(BuildingClass, Take_Damage),
        BUILT(BuildingClass, Change_Owner),
        BUILT(BuildingClass, Crew_Type),
        BUILT(BuildingClass, Survivor_Count),
        BUILT(BuildingClass, Infiltrated_By),
        BUILT(BuildingClass, Can_Spy),
        BUILT(BuildingClass, Can_Be_Occupied_By),
        BUILT(BuildingClass, Garrison_Update),
        BUILT(BuildingClass, Update_Occupied_Anims),
        BUILT(BuildingClass, Electric_Assault),
    };
    slot_check::Expect_Slots(later);
}

}  // namespace
