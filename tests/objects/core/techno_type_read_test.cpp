/*
 * Feeds short rules and art texts to a bare combat type and checks the fields that the reading
 * leaves behind. Most cases sit in one table whose rows run against a fresh type, with the type
 * registries emptied between rows. The later tests read the same type more than once, because what
 * a second reading keeps, replaces or clears is part of the contract. The picture tests add
 * archives built in memory, which must be in place before the reading that fetches from them.
 * Weapon, building, country and particle system registries are shared state, so several checks
 * depend on which names a reading has created and in what order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "graphics/voxel/vox_lib.h"
#include "locomotion/teleport_locomotion.h"
#include "objects/core/techno_type_fixture.h"
#include "objects/core/veterancy.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/ini_getters.h"
#include "rules/particle_system_type.h"
#include "rules/prerequisite_group.h"
#include "rules/type_key.h"
#include "rules/weapon_type.h"

namespace {

// An empty slot gives an empty string, so a comparison with an expected name fails with a readable
// message instead of reading through a null pointer.
const char* Weapon_Name(const WeaponStruct& record)
{
    return record.Weapon != nullptr ? record.Weapon->IniName : "";
}

// One rules text (section [TANK]) and one art text (section [TANK]) over a
// fresh type, and what they must leave.
struct ReadCase {
    // Passed to SCOPED_TRACE, so a failure inside the shared loop tells which row it belongs to.
    const char* Name;
    const char* Rules;
    const char* Art;
    // A std::function and not a plain function pointer, so a row may use a lambda that captures,
    // as the angle row does.
    std::function<void(const TechnoTypeClass&)> Check;
};

TEST_F(TechnoTypeTest, KeysConvertAsTheirKindsSay)
{
    // Degrees in the text end up as radians in the type; 45 * DEGREE is pi / 4.
    constexpr double DEGREE = std::numbers::pi / 180.0;
    // Speed is given in percent of 256: 50 becomes 50 * 256 / 100 = 128.
    const ReadCase cases[] = {
        {"speed percent", "Speed=50", "", [](const TechnoTypeClass& t) { EXPECT_EQ(t.Speed, 128); }},
        {"angle -1 kept", "PitchAngle=-1\nRollAngle=45", "",
         [&](const TechnoTypeClass& t) {
             // -1 is not converted to minus one degree; the fresh type is left with pi / 9, which
             // is 20 degrees.
             EXPECT_DOUBLE_EQ(t.PitchAngle, std::numbers::pi / 9.0);
             // The tolerance allows for a last-bit difference between two ways of multiplying out
             // the same angle.
             EXPECT_NEAR(t.RollAngle, 45 * DEGREE, 1e-15);
         }},
        {"angle 90", "PitchAngle=90", "",
         [](const TechnoTypeClass& t) { EXPECT_NEAR(t.PitchAngle, std::numbers::pi / 2.0, 1e-15); }},
        {"debris raised", "MaxDebris=2\nMinDebris=5", "",
         [](const TechnoTypeClass& t) {
             // The two limits must not cross. With a minimum of 5 and a maximum of 2 the maximum
             // is raised to 5; the minimum is not lowered.
             EXPECT_EQ(t.MinDebris, 5);
             EXPECT_EQ(t.MaxDebris, 5);
         }},
        {"debris floor", "MinDebris=-3", "",
         [](const TechnoTypeClass& t) {
             // A negative minimum is cut to 0, and the maximum, which the text does not name,
             // stays at 0 beside it.
             EXPECT_EQ(t.MinDebris, 0);
             EXPECT_EQ(t.MaxDebris, 0);
         }},
        {"recoil", "TurretTravel=7\nTurretCompressFrames=0\nTurretHoldFrames=-4\nTurretRecoverFrames=3", "",
         [](const TechnoTypeClass& t) {
             // Frame counts have a floor of 1, so both 0 and -4 come out as 1 while 3 is kept.
             // Travel has no such correction here.
             EXPECT_EQ(t.TurretRecoilData.Travel, 7);
             EXPECT_EQ(t.TurretRecoilData.CompressFrames, 1);
             EXPECT_EQ(t.TurretRecoilData.HoldFrames, 1);
             EXPECT_EQ(t.TurretRecoilData.RecoverFrames, 3);
             // Without barrel keys the barrel takes over the turret's four values, already
             // corrected.
             EXPECT_EQ(t.BarrelRecoilData.Travel, 7);
             EXPECT_EQ(t.BarrelRecoilData.CompressFrames, 1);
             EXPECT_EQ(t.BarrelRecoilData.HoldFrames, 1);
             EXPECT_EQ(t.BarrelRecoilData.RecoverFrames, 3);
         }},
        {"barrel keys", "TurretTravel=7\nBarrelHoldFrames=0\nBarrelTravel=1", "",
         [](const TechnoTypeClass& t) {
             // A barrel key wins over the value inherited from the turret, 1 instead of 7, and its
             // frame count gets the same floor of 1.
             EXPECT_EQ(t.BarrelRecoilData.Travel, 1);
             EXPECT_EQ(t.BarrelRecoilData.HoldFrames, 1);
         }},
        {"one turret: primary and its offsets", "Primary=GUN\nWeapon1=OTHER\nElitePrimary=BIGGUN",
         "PrimaryFireFLH=1,2,3\nPBarrelLength=9\nWeapon1FLH=8,8,8",
         [](const TechnoTypeClass& t) {
             // With no turret count the type uses Primary and ElitePrimary for slot 0, and the
             // numbered keys are passed over.
             EXPECT_STREQ(Weapon_Name(t.Weapons[0]), "GUN");
             EXPECT_STREQ(Weapon_Name(t.EliteWeapons[0]), "BIGGUN");
             // Reading a weapon key creates the weapon it names, so -1 here proves that Weapon1
             // was not read at all, which a look at slot 0 alone could not show.
             EXPECT_EQ(WeaponTypeClass::From_Name("OTHER"), -1);
             EXPECT_EQ(t.Weapons[0].FLH, Coordinate(1, 2, 3));
             // An absent elite offset is the normal one just read.
             EXPECT_EQ(t.EliteWeapons[0].FLH, Coordinate(1, 2, 3));
             // PBarrelLength gives 9 to the normal record, and the elite record falls back to it
             // in the same way as the offset.
             EXPECT_EQ(t.EliteWeapons[0].BarrelLength, 9);
         }},
        {"numbered weapons", "TurretCount=2\nWeaponCount=3\nWeapon1=A\nWeapon2=B\nWeapon3=C\nWeapon4=D\nPrimary=P",
         "Weapon3FLH=4,5,6\nWeapon1TurretLocked=yes\nEliteWeapon1BarrelLength=3\nWeapon4FLH=9,9,9\n"
         "PrimaryFireFLH=7,7,7",
         [](const TechnoTypeClass& t) {
             // A turret count above 0 switches to the numbered keys, and WeaponCount=3 limits them
             // to Weapon1 to Weapon3, held in slots 0 to 2. Weapon4 and Primary are ignored, so
             // neither D nor P is created.
             EXPECT_STREQ(Weapon_Name(t.Weapons[0]), "A");
             EXPECT_STREQ(Weapon_Name(t.Weapons[2]), "C");
             EXPECT_EQ(t.Weapons[3].Weapon, nullptr);
             EXPECT_EQ(WeaponTypeClass::From_Name("D"), -1);
             EXPECT_EQ(WeaponTypeClass::From_Name("P"), -1);
             EXPECT_EQ(t.Weapons[2].FLH, Coordinate(4, 5, 6));
             EXPECT_EQ(t.EliteWeapons[2].FLH, Coordinate(4, 5, 6));
             EXPECT_EQ(t.Weapons[0].FLH, Coordinate(0, 0, 0));
             // Slot 3 lies past WeaponCount, so Weapon4FLH is not read although the art text gives
             // it.
             EXPECT_EQ(t.Weapons[3].FLH, Coordinate(0, 0, 0));
             EXPECT_TRUE(t.Weapons[0].TurretLocked && t.EliteWeapons[0].TurretLocked);
             // The fallback runs one way: an elite value of 3 stays with the elite record, and the
             // normal barrel length remains 0.
             EXPECT_EQ(t.EliteWeapons[0].BarrelLength, 3);
             EXPECT_EQ(t.Weapons[0].BarrelLength, 0);
         }},
        {"clear all weapons", "TurretCount=2\nWeaponCount=3\nWeapon1=A\nWeapon2=B\nWeapon3=C\nEliteWeapon2=E\n"
                              "ClearAllWeapons=yes",
         "",
         [](const TechnoTypeClass& t) {
             // The clearing covers as many slots as there are turrets, 2, and not the WeaponCount
             // of 3. That is why C survives in slot 2.
             for (int slot = 0; slot < 2; ++slot) {
                 EXPECT_EQ(t.Weapons[slot].Weapon, nullptr);
                 EXPECT_EQ(t.EliteWeapons[slot].Weapon, nullptr);
             }
             EXPECT_STREQ(Weapon_Name(t.Weapons[2]), "C");
         }},
        {"clear all weapons without turrets", "Primary=GUN\nClearAllWeapons=yes", "",
         [](const TechnoTypeClass& t) {
             // On a type without turrets the flag keeps Primary from being read, so GUN is not
             // even created.
             EXPECT_EQ(t.Weapons[0].Weapon, nullptr);
             EXPECT_EQ(WeaponTypeClass::From_Name("GUN"), -1);
         }},
        {"counts kept to 15", "TurretCount=16\nWeaponCount=99\nWeapon15=LAST\nWeapon16=PAST", "Weapon16FLH=1,1,1",
         [](const TechnoTypeClass& t) {
             // The weapon tables have 15 slots, 0 to 14. Both counts are cut to 15, so Weapon15
             // fills the last slot and Weapon16 is not looked up.
             EXPECT_EQ(t.TurretCount, 15);
             EXPECT_EQ(t.WeaponCount, 15);
             EXPECT_STREQ(Weapon_Name(t.Weapons[14]), "LAST");
             EXPECT_EQ(WeaponTypeClass::From_Name("PAST"), -1);
         }},
        {"negative count", "TurretCount=-2", "", [](const TechnoTypeClass& t) { EXPECT_EQ(t.TurretCount, 0); }},
        {"name tables", "SpeedType=winged\nCategory=Recon Vehicle\nPipScale=Power\nVHPScan=Strong\nMovementZone=Fly",
         "",
         [](const TechnoTypeClass& t) {
             // Names match without regard to case, and a name may contain a space, as "Recon
             // Vehicle" does.
             EXPECT_EQ(t.SpeedType, SPEED_WINGED);
             EXPECT_EQ(t.Category, 3);
             EXPECT_EQ(t.PipScale, TechnoTypeClass::PIP_POWER);
             EXPECT_EQ(t.VHPScan, 2);
             EXPECT_EQ(t.MovementZone, MZONE_FLY);
         }},
        {"unknown names", "SpeedType=Jet\nCategory=tank\nPipScale=Fuel\nVHPScan=Huge\nMovementZone=Subterranean", "",
         [](const TechnoTypeClass& t) {
             // The fixture constructs the type with SPEED_TRACK, so SPEED_NONE shows that an
             // unknown name overwrites the value. PipScale and VHPScan end at 0 instead of at a
             // "none" value.
             EXPECT_EQ(t.SpeedType, SPEED_NONE);
             EXPECT_EQ(t.Category, -1);
             EXPECT_EQ(t.PipScale, 0);
             EXPECT_EQ(t.VHPScan, 0);
             // The usual spelling "Subterranean" is not in the name table, so it counts as unknown
             // and the flag that goes with the zone stays off.
             EXPECT_EQ(t.MovementZone, MZONE_NONE);
             EXPECT_FALSE(t.IsSubterranean);
         }},
        {"the one spelling", "MovementZone=subterannean", "",
         [](const TechnoTypeClass& t) {
             // The table knows the zone as "subterannean", in any case of letters. Correcting that
             // entry would stop existing rules texts from matching. IsSubterranean is derived from
             // the zone.
             EXPECT_EQ(t.MovementZone, MZONE_SUBTERRANEAN);
             EXPECT_TRUE(t.IsSubterranean);
         }},
        {"abilities", "VeteranAbilities=faster, CRUSHER,nosuch\nEliteAbilities=", "",
         [](const TechnoTypeClass& t) {
             // The list is split at commas, the space before CRUSHER is dropped, case is ignored
             // and the unknown "nosuch" is skipped without spoiling its neighbours. An empty elite
             // list leaves no ability set.
             AbilityFlags veteran{};
             veteran[ABILITY_FASTER] = true;
             veteran[ABILITY_CRUSHER] = true;
             EXPECT_EQ(t.VeteranAbilities, veteran);
             EXPECT_EQ(t.EliteAbilities, AbilityFlags{});
         }},
        {"bytes, leptons, class id, offsets",
         "GapRadiusInCells=300\nGuardRange=1.5\nLocomotor={4A582741-9839-11D1-B709-00A024DDAFD1}\n"
         "DamageSmokeOffset=1,-2,3\nDebrisMaximums=1,$10",
         "",
         [](const TechnoTypeClass& t) {
             // The radius is stored in one byte, so 300 wraps to 300 - 256 = 44.
             EXPECT_EQ(t.GapRadiusInCells, 44);
             // Ranges are written in cells and held in leptons, 256 to a cell: 1.5 * 256 = 384.
             EXPECT_EQ(t.GuardRange, 384);
             EXPECT_EQ(t.Locomotor, Make_GUID("4A582741-9839-11D1-B709-00A024DDAFD1"));
             EXPECT_EQ(t.DamageSmokeOffset, Coordinate(1, -2, 3));
             ASSERT_EQ(t.DebrisMaximums.Count(), 2);
             // A leading dollar sign marks a hexadecimal number, so $10 is 16.
             EXPECT_EQ(t.DebrisMaximums[1], 16);
         }},
        {"a class id outside the locomotor classes is refused", "Locomotor={7E570B1E-C7A5-4E11-9A2B-5D0C1A7E0B02}", "",
         [](const TechnoTypeClass& t) { EXPECT_EQ(t.Locomotor, TeleportLocomotionClass::ClassID); }},
        {"types named by the shared keys", "Dock=GAPILE,none,GADEPT\nDeploysInto=GACNST\nExplosion=FIRE,SMOKE", "",
         [](const TechnoTypeClass& t) {
             // The entry "none" adds nothing to a list, so three names leave two docks and GADEPT
             // moves up to index 1.
             ASSERT_EQ(t.Dock.Count(), 2);
             EXPECT_STREQ(t.Dock[1]->IniName, "GADEPT");
             ASSERT_NE(t.DeploysInto, nullptr);
             // Buildings are numbered as they are created: GAPILE 0, GADEPT 1, GACNST 2. This
             // holds only if Dock is read before DeploysInto and "none" creates no building.
             EXPECT_EQ(BuildingTypeClass::From_Name("GACNST"), 2);
             EXPECT_EQ(t.Explosion.Count(), 2);
             // The particle system types read their own keys.
             EXPECT_EQ(t.NaturalParticleSystem, nullptr);
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            // The type lives in an inner block so that it is destroyed before the registries
            // holding the weapons and buildings it points to are emptied.
            TestTechnoType tank;
            ASSERT_TRUE(
                Read_With_Art(tank, std::string("[TANK]\n") + c.Rules + "\n", std::string("[TANK]\n") + c.Art + "\n"));
            c.Check(tank);
        }
        // The fixture cleans up after the whole test, which is too late here: without this call a
        // weapon made by one row would upset the -1 checks and the numbering of later rows.
        Empty_Type_Registries();
    }
}

TEST_F(TechnoTypeTest, PrimaryDamageMarksTheType)
{
    // The damage has to be set before the reading, because the flag is worked out while Primary is
    // read.
    WeaponTypeClass::Find_Or_Make("ZAP")->Damage = 10;
    TestTechnoType tank;
    ASSERT_TRUE(Read(tank, "[TANK]\nPrimary=ZAP\n"));
    EXPECT_TRUE(tank.HasDamagingPrimary);
    // DUD is created by this reading and has no damage of its own, so the flag raised by ZAP has
    // to be taken back.
    ASSERT_TRUE(Read(tank, "[TANK]\nPrimary=DUD\n"));
    EXPECT_FALSE(tank.HasDamagingPrimary);
}

TEST_F(TechnoTypeTest, ClampedCountsAreLoggedOnce)
{
    const MonoLines log;
    TestTechnoType tank;
    ASSERT_TRUE(Read(tank, "[TANK]\nTurretCount=16\nWeaponCount=15\n"));
    // 15 is the limit itself and passes silently; the one line logged is for 16 and quotes the
    // number as written, before the cut.
    ASSERT_EQ(MonoLines::Lines().size(), 1u);
    EXPECT_NE(MonoLines::Lines()[0].find("TurretCount 16"), std::string::npos);
}

// The rows whose classes read them when they come.
TEST(TechnoTypeKeys, RowsLeftToTheirClasses)
{
    std::vector<std::string> unread;
    for (const TypeKey& key : TechnoTypeClass::Keys()) {
        if (key.Read == nullptr) {
            unread.push_back(key.Key);
        }
    }
    // Comparing against an empty list, and not just testing a count, makes a failure print the
    // names of the rows that have no reader.
    EXPECT_EQ(unread, std::vector<std::string>{});
}

// The particle system rows make the systems they name; an empty list value
// keeps the list.
TEST_F(TechnoTypeTest, ParticleSystemRowsMakeTheirTypes)
{
    TestTechnoType tank;
    ASSERT_TRUE(Read(tank, "[TANK]\nNaturalParticleSystem=Smoke\nDamageParticleSystems=Sparks,smoke\n"
                           "DestroyParticleSystems=none,Fire\n"));
    // Three systems come from five names: "smoke" finds the existing Smoke despite its case, and
    // "none" creates nothing.
    ASSERT_EQ(ParticleSystemTypeRegistry.Count(), 3);
    EXPECT_EQ(tank.NaturalParticleSystem, ParticleSystemTypeRegistry[0]);
    ASSERT_EQ(tank.DamageParticleSystems.Count(), 2);
    EXPECT_EQ(tank.DamageParticleSystems[1], ParticleSystemTypeRegistry[0]);
    ASSERT_EQ(tank.DestroyParticleSystems.Count(), 1);
    EXPECT_STREQ(tank.DestroyParticleSystems[0]->IniName, "Fire");
    ASSERT_TRUE(Read(tank, "[TANK]\nNaturalParticleSystem=<none>\nDamageParticleSystems=\n"));
    EXPECT_EQ(tank.NaturalParticleSystem, nullptr);
    EXPECT_EQ(tank.DamageParticleSystems.Count(), 2);
}

TEST_F(TechnoTypeTest, WithoutItsSectionNothingIsRead)
{
    TestTechnoType tank;
    // The reading reports failure when the type's own section is absent, and the section of
    // another type must not leak into it.
    EXPECT_FALSE(Read(tank, "[OTHER]\nCost=5\n"));
    EXPECT_EQ(tank.Cost, 0);
    EXPECT_EQ(tank.CameoImage, nullptr);
}

TEST_F(TechnoTypeTest, PrerequisitesMixBuildingsAndGroups)
{
    // Created first so that GAPOWR is building number 0, the value expected in
    // PrerequisiteOverride below.
    BuildingTypeClass::Find_Or_Make("GAPOWR");
    TestTechnoType tank;
    ASSERT_TRUE(Read(tank, "[TANK]\nPrerequisite=barracks,GAWEAP,POWER\nPrerequisiteOverride=GAPOWR\n"));
    ASSERT_EQ(tank.Prerequisite.Count(), 3);
    // One list of numbers holds both kinds of entry. A group name, matched without regard to case,
    // gives its PREREQ_ value, and another name gives the number of a building.
    EXPECT_EQ(tank.Prerequisite[0], PREREQ_BARRACKS);
    EXPECT_EQ(tank.Prerequisite[1], BuildingTypeClass::From_Name("GAWEAP"));
    EXPECT_EQ(tank.Prerequisite[2], PREREQ_POWER);
    ASSERT_EQ(tank.PrerequisiteOverride.Count(), 1);
    EXPECT_EQ(tank.PrerequisiteOverride[0], 0);
}

TEST_F(TechnoTypeTest, OwnerSetsHoldKnownCountriesOnly)
{
    // Country numbers from 32 on take the bit of their low five bits.
    for (int i = 0; i < 34; ++i) {
        HouseTypeClass::Find_Or_Make(("C" + std::to_string(i)).c_str());
    }
    TestTechnoType tank;
    ASSERT_TRUE(Read(tank, "[TANK]\nOwner=C2,Nowhere,C0\nRequiredHouses=C33\nForbiddenHouses=nobody\n"));
    // C2 and C0 set bits 2 and 0, which is 0b101; the unknown Nowhere adds no bit.
    EXPECT_EQ(tank.Owner, 0b101u);
    // Country 33 uses bit 33 mod 32 = 1, the same bit as country 1, so a set cannot tell those two
    // apart.
    EXPECT_EQ(tank.RequiredHouses, 0b10u);
    EXPECT_EQ(tank.ForbiddenHouses, 0u);
    ASSERT_TRUE(Read(tank, "[TANK]\nOwner=\n"));
    // An empty value does not clear the set; the owners of the earlier reading remain.
    EXPECT_EQ(tank.Owner, 0b101u);
}

TEST_F(TechnoTypeTest, CoefficientsOfZeroTakeTheRulesDefault)
{
    // The defaults come from the global rules object and have to be there before the reading that
    // falls back on them.
    Object.MyEffectivenessCoefficientDefault = 0.7;
    Object.TargetDistanceCoefficientDefault = 0.25;
    TestTechnoType tank;
    ASSERT_TRUE(Read(tank, "[TANK]\nMyEffectivenessCoefficient=0\n"));
    // An explicit 0 stands after the reading that names it. The coefficient not named there was 0
    // beforehand and so takes its default of 0.25.
    EXPECT_EQ(tank.MyEffectivenessCoefficient, 0.0);
    EXPECT_EQ(tank.TargetDistanceCoefficient, 0.25);
    ASSERT_TRUE(Read(tank, "[TANK]\nTargetDistanceCoefficient=2\n"));
    // The default replaces a 0 held from before when the key is absent, so the 0 written by the
    // first reading turns into 0.7 in the second.
    EXPECT_EQ(tank.MyEffectivenessCoefficient, 0.7);
    EXPECT_EQ(tank.TargetDistanceCoefficient, 2.0);
}

TEST_F(TechnoTypeTest, LaterReadingsChangeOnlyWhatTheyName)
{
    TestTechnoType tank;
    ASSERT_TRUE(Read(tank, "[TANK]\nCost=700\nPrimary=GUN\nOwner=X\n"));
    // The checksum serves as a snapshot of the type: reading the same text again must not move it,
    // for instance by adding list entries twice.
    const int32_t once = CRC_Of(tank);
    ASSERT_TRUE(Read(tank, "[TANK]\nCost=700\nPrimary=GUN\nOwner=X\n"));
    EXPECT_EQ(CRC_Of(tank), once);
    ASSERT_TRUE(Read(tank, "[TANK]\nSight=6\n"));
    EXPECT_EQ(tank.Cost, 700);
    EXPECT_EQ(tank.Sight, 6);
    EXPECT_STREQ(Weapon_Name(tank.Weapons[0]), "GUN");
}

// Adds four shape files of different sizes, held for the life of the test, so that a type can find
// pictures under its own name or a cameo name.
class TechnoArtTest : public TechnoTypeTest {
protected:
    TechnoArtTest()
        : Archive({{"XXICON.SHP", type_art::Shape(2, 2)},
                   {"TANKICON.SHP", type_art::Shape(3, 3)},
                   {"OTHERICON.SHP", type_art::Shape(4, 4)},
                   {"TANK.SHP", type_art::Shape(5, 5)}})
    {
    }

    // Goes through the same shape cache as the type, so equal data pointers mean the picture came
    // from that very file, with no need to compare contents.
    static const void* Bytes_Of(const char* file)
    {
        const void* data = nullptr;
        int32_t size = 0;
        Fetch_Cached_Shape(file, data, size);
        return data;
    }

    ArtArchive Archive;
};

TEST_F(TechnoArtTest, CameosFallBackAndStay)
{
    TestTechnoType tank;
    ASSERT_TRUE(Read_With_Art(tank, "[TANK]\n", "[TANK]\nCameo=MISSING\n"));
    // The name asked for is kept even though no such file exists; only the picture falls back to
    // XXICON. The alternate cameo has no such stand-by and stays null.
    EXPECT_STREQ(tank.CameoName, "MISSING");
    ASSERT_NE(tank.CameoImage, nullptr);
    EXPECT_EQ(tank.CameoImage->Data, Bytes_Of("XXICON.SHP"));
    EXPECT_EQ(tank.AltCameoImage, nullptr);
    ASSERT_NE(tank.Image, nullptr);
    EXPECT_EQ(tank.Image->Data, Bytes_Of("TANK.SHP"));

    // The name follows a later reading; the picture held stays.
    ASSERT_TRUE(Read_With_Art(tank, "[TANK]\n", "[TANK]\nCameo=OTHERICON\nAltCameo=TANKICON\n"));
    EXPECT_STREQ(tank.CameoName, "OTHERICON");
    EXPECT_EQ(tank.CameoImage->Data, Bytes_Of("XXICON.SHP"));
    ASSERT_NE(tank.AltCameoImage, nullptr);
    EXPECT_EQ(tank.AltCameoImage->Data, Bytes_Of("TANKICON.SHP"));

    // Image= sends the type to the art section [TANK]. Having no picture yet, this type takes the
    // named cameo at once, unlike the one above that already held XXICON.
    TestTechnoType fresh("FRESH");
    ASSERT_TRUE(Read_With_Art(fresh, "[FRESH]\nImage=TANK\n", "[TANK]\nCameo=TANKICON\n"));
    EXPECT_EQ(fresh.CameoImage->Data, Bytes_Of("TANKICON.SHP"));
}

TEST_F(TechnoArtTest, VoxelPiecesFollowTheTurrets)
{
    const type_art::Bytes motion = type_art::Voxel_Motion(1);
    std::vector<MixMember> members;
    // Each piece a cube of its own size, to tell them apart.
    const std::pair<const char*, int> models[] = {
        {"MULTI", 2}, {"MULTITUR", 2}, {"MULTITUR1", 2}, {"MULTIBARL", 2}, {"MULTIBARL1", 2}, {"MULTITUR2", 2},
        {"APC", 2},   {"APCW", 5},     {"APCWO", 7},     {"APCTUR", 3},    {"TANKTUR", 4},
    };
    for (const auto& [model, size] : models) {
        members.push_back({std::string(model) + ".VXL", type_art::Voxel_Model({{size, size, size}})});
        members.push_back({std::string(model) + ".HVA", motion});
    }
    const ArtArchive voxels(members);
    // TANK has no section here, so it is not marked as a voxel type, which the last two checks
    // need.
    const std::string art = "[MULTI]\nVoxel=yes\n[APC]\nVoxel=yes\n";

    TestTechnoType multi("MULTI");
    ASSERT_TRUE(Read_With_Art(multi, "[MULTI]\nTurret=yes\nTurretCount=2\n", art));
    EXPECT_NE(multi.MainVoxel.Voxel, nullptr);
    for (int i = 0; i < 2; ++i) {
        // The first piece has no number: two turrets use MULTITUR and MULTITUR1, with MULTIBARL
        // and MULTIBARL1 as barrels.
        EXPECT_NE(multi.TurretVoxels[i].Voxel, nullptr) << i;
        EXPECT_NE(multi.BarrelVoxels[i].Voxel, nullptr) << i;
    }
    EXPECT_EQ(multi.TurretVoxels[2].Voxel, nullptr);
    // A type with numbered turrets fills the arrays and leaves the single turret voxel empty.
    EXPECT_EQ(multi.TurretVoxel.Voxel, nullptr);
    // Every numbered piece is needed: the third turret has no barrel.
    ASSERT_TRUE(Read_With_Art(multi, "[MULTI]\nTurretCount=3\n", art));
    // MULTITUR2 exists but MULTIBARL2 does not, and one absent piece drops the whole set, the main
    // body included.
    EXPECT_EQ(multi.MainVoxel.Voxel, nullptr);

    // Gives the width of the turret's first section, or 0 without a turret. Since the candidate
    // models are cubes of 5, 7, 3 and 4, the number tells which file was loaded.
    const auto turret_size = [&art](const char* id, const char* rules, RTTIType kind = RTTI_UNITTYPE) {
        TestTechnoType type(id, kind);
        EXPECT_TRUE(Read_With_Art(type, rules, art));
        const VoxLibClass* turret = type.TurretVoxel.Voxel;
        return turret != nullptr ? int(turret->Section_Record(0)->XSize) : 0;
    };
    // A vehicle without a turret takes APCW (5) in that place, NoSpawnAlt switches it to APCWO
    // (7), and a real turret brings back APCTUR (3).
    EXPECT_EQ(turret_size("APC", "[APC]\n"), 5);
    EXPECT_EQ(turret_size("APC", "[APC]\nNoSpawnAlt=yes\n"), 7);
    EXPECT_EQ(turret_size("APC", "[APC]\nTurret=yes\n"), 3);
    // Not a vehicle: the plain pieces.
    EXPECT_EQ(turret_size("APC", "[APC]\n", RTTI_AIRCRAFTTYPE), 3);
    // A shape vehicle with a turret takes its voxel turret; without "Turret"
    // it does not.
    EXPECT_EQ(turret_size("TANK", "[TANK]\nTurret=yes\n"), 4);
    EXPECT_EQ(turret_size("TANK", "[TANK]\n"), 0);
}

// A second extra palette among the types ends the program, naming the type
// and the palette.
TEST_F(TechnoArtTest, SecondExtraPaletteEndsTheProgram)
{
    // The bytes count upwards from the given start and wrap at 64, so different starts give
    // palettes of different content.
    const auto palette = [](uint8_t first) {
        std::vector<uint8_t> bytes(768);
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = uint8_t((first + i) % 64);
        }
        return bytes;
    };
    const ArtArchive palettes({{"ONESNO.PAL", palette(1)}, {"TWOSNO.PAL", palette(2)}});
    PaletteClass theater;
    // The theater has to be set before the readings: the art text says only "one", and the archive
    // holds it as ONESNO.PAL.
    ColorSchemeRegistry::Set_Theater(1, theater);
    const std::string art = "[FIRST]\nPalette=one\n[AGAIN]\nPalette=ONE\n[SECOND]\nPalette=two\n";

    TestTechnoType first("FIRST");
    TestTechnoType again("AGAIN");
    ASSERT_TRUE(Read_With_Art(first, "[FIRST]\n", art));
    ASSERT_TRUE(Read_With_Art(again, "[AGAIN]\n", art));
    EXPECT_NE(first.PaletteScheme, nullptr);
    // Palette names ignore case, so "ONE" is the same extra palette and shares its scheme instead
    // of counting as a second.
    EXPECT_EQ(again.PaletteScheme, first.PaletteScheme);

    TestTechnoType second("SECOND");
    // The statement runs in a child process that is expected to exit with 255 and print the
    // message, so this process goes on with its own registry unchanged.
    EXPECT_EXIT(Read_With_Art(second, "[SECOND]\n", art), ::testing::ExitedWithCode(255),
                "SECOND: palette \"two\"");
    // The registry is static and outlives the test, so the extra palette is removed here by hand.
    ColorSchemeRegistry::Destroy();
}

TEST(AbilityNames, WholeNamesWithFoldedLetters)
{
    EXPECT_EQ(Ability_From_Name("crusher"), ABILITY_CRUSHER);
    EXPECT_EQ(Ability_From_Name("FASTER"), ABILITY_FASTER);
    // The match is on the whole name: a trailing space makes it a different name and is not
    // trimmed here. A null name is accepted and gives no ability.
    EXPECT_EQ(Ability_From_Name("crusher "), ABILITY_NONE);
    EXPECT_EQ(Ability_From_Name(nullptr), ABILITY_NONE);
}

}  // namespace
