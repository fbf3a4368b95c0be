/*
 * Feeds inline INI text through the rules object and checks which types each walk makes and reads.
 * Most tests call Process and then look into the type registries; one runs the rows of
 * Type_Data_Rows by hand to learn the number of the row that caused a change. Registries keep
 * their types between two Process calls of one test, so a second call can read what the first only
 * made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules_steps.h"
#include "rules/rules_types.h"
#include "rules/type_fixture.h"
#include "rules/type_art_fixture.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

using TypeDataTest = RulesTypeTest;

// Joins the values with commas, so that one string comparison checks count, order and values
// together; an empty list gives "".
std::string List_Text(const TypeList<int32_t>& list)
{
    std::string text;
    for (int32_t i = 0; i < list.Count(); ++i) {
        text += (i > 0 ? "," : "") + std::to_string(list[i]);
    }
    return text;
}

TEST_F(TypeDataTest, EveryRowIsFilledInOrder)
{
    EXPECT_TRUE(Missing_Type_Data_Rows().empty());
    ASSERT_GE(Type_Data_Rows().size(), 2u);
    // Row numbers start at 1, so index 1 is row 2.
    EXPECT_STREQ(Type_Data_Rows()[1].What, "super weapon types");
    int32_t number = 0;
    for (const TypeDataRow& row : Type_Data_Rows()) {
        // Counting up before the comparison demands 1, 2, 3 and so on, with no gap or repeat.
        EXPECT_EQ(row.Number, ++number);
    }
    EXPECT_EQ(number, 19);
}

TEST_F(TypeDataTest, EachWalkReadsTheTypesItsOwnReadersMakeButNotThoseOfEarlierWalks)
{
    // Flat stands in the art text, not in the rules text, so this object must outlive both Process
    // calls.
    ArtText art("[First]\nNext=Second\nFlat=yes\n[Second]\nFlat=yes\n[Puff]\nFlat=yes\n");
    const std::string rules =
        "[Countries]\n0=Red\n[Red]\nCostUnitsMult=1.5\n"
        "[Animations]\n0=First\n"
        "[General]\nDropPodWeapon=Gun\n"
        "[Gun]\nWarhead=Fresh\nProjectile=Lob\nAnim=Puff\nRange=5\nSpeed=40\n"
        "[Fresh]\nCellSpread=2\n[Lob]\nROT=0\nArcing=yes\n";
    // First is listed and takes index 0, its Next makes Second at 1, and the weapon's Anim makes
    // Puff at 2.
    Process(rules);
    ASSERT_EQ(AnimTypeRegistry.Count(), 3);
    EXPECT_TRUE(AnimTypeRegistry[0]->Flat);
    EXPECT_TRUE(AnimTypeRegistry[1]->Flat);  // made by First's "Next", in the same walk
    EXPECT_FALSE(AnimTypeRegistry[2]->Flat);  // made by the weapon walk, after the animations'
    EXPECT_EQ(HouseTypeRegistry[0]->CostUnitsMult, 1.5f);

    WeaponTypeClass* const gun = Object.DropPodWeapon;
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->Warhead, nullptr);
    EXPECT_EQ(gun->Warhead->CellSpread, 2.0f);  // made by the weapon walk, read by the warheads'
    ASSERT_NE(gun->Projectile, nullptr);
    EXPECT_TRUE(gun->Projectile->Arcing);
    // Range is given in cells and kept in 256ths of a cell: 5 * 256 = 1280.
    EXPECT_EQ(gun->Range, 1280);
    // With an arcing projectile the speed comes from the range, and the 40 of the text is not
    // kept.
    EXPECT_EQ(gun->Speed, gun->Arc_Speed(gun->Range));
    EXPECT_NE(gun->Speed, 40);

    // Puff is now registered before the animation walk starts, so the same text fills it this
    // time.
    Process(rules);
    EXPECT_TRUE(AnimTypeRegistry[2]->Flat);
}

TEST_F(TypeDataTest, VehicleTypesGetTheirSharedKeysAndAVehicleMadeInTheirWalkIsRead)
{
    Process("[VehicleTypes]\n0=Tank\n1=Jeep\n"
            "[Tank]\nCost=700\nSight=5\nDeploysInto=Yard\n"
            "[Jeep]\nUndeploysInto=Buggy\n"
            "[Buggy]\nCost=300\n"
            "[Yard]\nCost=2000\n");
    // Jeep's UndeploysInto appends Buggy at index 2 while the vehicles are being walked, and the
    // walk still reaches it.
    ASSERT_EQ(UnitTypeHeap.Count(), 3);
    EXPECT_EQ(UnitTypeHeap[0]->Cost, 700);
    EXPECT_EQ(UnitTypeHeap[0]->Sight, 5);
    EXPECT_EQ(UnitTypeHeap[1]->UndeploysInto, UnitTypeHeap[2]);
    EXPECT_EQ(UnitTypeHeap[2]->Cost, 300);
    // Made in the vehicle walk, after the buildings': read next time.
    ASSERT_EQ(BuildingTypeRegistry.Count(), 1);
    EXPECT_EQ(UnitTypeHeap[0]->DeploysInto, BuildingTypeRegistry[0]);
    EXPECT_NE(BuildingTypeRegistry[0]->Cost, 2000);
}

TEST_F(TypeDataTest, GeneralRowsNameTheFourKindsAndPrerequisitesMixIndicesAndGroups)
{
    Process("[BuildingTypes]\n0=Plant\n1=Yard\n"
            "[InfantryTypes]\n0=Rifle\n"
            "[General]\nPrerequisitePower=Plant,yard\nPrerequisiteFactory=Yard\nPrerequisiteProc= Refinery \n"
            "PadAircraft=Jet,Orca\nEngineer=Eng\nHarvesterUnit=Harv\nWallTower=Tower\nParatrooper=Rifle\n");
    // "yard" finds the listed Yard at index 1 instead of making another type.
    EXPECT_EQ(List_Text(Object.PrerequisitePower), "0,1");
    EXPECT_EQ(List_Text(Object.PrerequisiteFactory), "1");
    // Refinery is in no list, so naming it makes it at the next free index, 2, with the blanks
    // around the name dropped.
    EXPECT_EQ(List_Text(Object.PrerequisiteProc), "2");
    EXPECT_STREQ(BuildingTypeRegistry[2]->IniName, "Refinery");
    EXPECT_EQ(List_Text(Object.PrerequisiteTech), "");
    ASSERT_EQ(Object.PadAircraft.Count(), 2);
    EXPECT_EQ(Object.PadAircraft[1], AircraftTypeRegistry[1]);
    EXPECT_EQ(Object.Engineer, InfantryTypeRegistry[1]);
    EXPECT_EQ(Object.Paratrooper, InfantryTypeRegistry[0]);
    ASSERT_EQ(Object.HarvesterUnit.Count(), 1);
    EXPECT_EQ(Object.HarvesterUnit[0], UnitTypeHeap[0]);
    EXPECT_EQ(Object.WallTower, BuildingTypeRegistry[3]);

    Process("[Rifle]\nPrerequisite=Yard,POWER,factory,Barracks,radar,TECH,Proc,none,,Lab\n"
            "[General]\nPrerequisiteTech=Lab,TECH\n");
    // Group names become negative numbers, from POWER as -1 to Proc as -6, in any letter case;
    // "none" and the empty entry add nothing. Lab is a new building and follows Tower at index 4.
    EXPECT_EQ(List_Text(InfantryTypeRegistry[0]->Prerequisite), "1,-1,-2,-3,-4,-5,-6,4");
    EXPECT_STREQ(BuildingTypeRegistry[4]->IniName, "Lab");
    EXPECT_EQ(List_Text(Object.PrerequisiteTech), "4,-5");
    // The second text does not name this key, so the list from the first one stays.
    EXPECT_EQ(List_Text(Object.PrerequisitePower), "0,1");
}

// Each walk reads only the types there when it starts: a warhead and an
// animation that a weapon names first are made by the weapon walk; the
// warhead walk comes later and reads the warhead, the animation walk came
// before and leaves the animation as made.
TEST_F(TypeDataTest, AWeaponsWarheadIsReadByALaterWalkAndItsAnimationByNone)
{
    ArtText art("[Puff]\nFlat=yes\n");
    GameINIClass ini;
    Load_Text(ini, "[Gun]\nWarhead=Fresh\nAnim=Puff\n[Fresh]\nCellSpread=2\n");
    // The text has no list that names Gun, so it must exist before the rows run for the weapon
    // walk to read it.
    const WeaponTypeClass& gun = *WeaponTypeClass::Find_Or_Make("Gun");
    int32_t warhead_made = 0;
    int32_t warhead_read = 0;
    int32_t anim_made = 0;
    for (const TypeDataRow& row : Type_Data_Rows()) {
        row.Run(ini);
        // Zero means not seen yet, so each variable keeps the first row after which its condition
        // held.
        if (warhead_made == 0 && WarheadTypeHeap.Count() > 0) {
            warhead_made = row.Number;
        }
        if (warhead_read == 0 && WarheadTypeHeap.Count() > 0 && WarheadTypeHeap[0]->CellSpread == 2.0f) {
            warhead_read = row.Number;
        }
        if (anim_made == 0 && AnimTypeRegistry.Count() > 0) {
            anim_made = row.Number;
        }
    }
    // The weapon row makes both types; the warhead's values arrive two rows later.
    EXPECT_EQ(warhead_made, 8);
    EXPECT_EQ(warhead_read, 10);
    EXPECT_EQ(anim_made, 8);
    ASSERT_EQ(AnimTypeRegistry.Count(), 1);
    EXPECT_STREQ(AnimTypeRegistry[0]->IniName, "Puff");
    EXPECT_FALSE(AnimTypeRegistry[0]->Flat);
    ASSERT_EQ(gun.Anim.Count(), 1);
    EXPECT_EQ(gun.Anim[0], AnimTypeRegistry[0]);
    EXPECT_EQ(gun.Warhead, WarheadTypeHeap[0]);
}

}  // namespace
