/*
 * Checks how a weapon type is read from INI text, how its speed and threats are worked out, and
 * how it is saved, loaded, checksummed and told of deleted types. Tests feed text or hand-built
 * bytes to a weapon, then compare its fields, the registries that reading fills, or its saved
 * bytes. Types and sounds live in global lists, so the expected counts and indices depend on what
 * the same test made before. A loaded weapon gets its real pointers only after the old addresses
 * have been announced and the swizzle manager has resolved them.
 */
#include "rules/weapon_type.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "game/audio/voc.h"
#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/particle_system_type.h"
#include "rules/type_fixture.h"
#include "rules/type_key.h"
#include "rules/warhead_type.h"

namespace {

class WeaponTest : public RulesTypeTest {
protected:
    // Tests make sounds with a bare new and keep no pointer, so Vocs is the only way back to them.
    // The loop ends only because deleting a sound takes it out of the list.
    ~WeaponTest() override
    {
        while (Vocs.Count() > 0) {
            delete Vocs[0];
        }
    }

    // The weapon "Gun" after reading the text.
    WeaponTypeClass& Read_Gun(const std::string& text)
    {
        // A registered weapon, so later lookups by name find it. The text needs a [Gun] section,
        // as Read returns false without one.
        WeaponTypeClass* const weapon = WeaponTypeClass::Find_Or_Make("Gun");
        EXPECT_TRUE(Read(*weapon, text));
        return *weapon;
    }

    static std::vector<int32_t> Sounds(const WeaponTypeClass& weapon)
    {
        // Pointers don't convert to int32_t, so the braces pick the iterator-pair constructor and
        // copy the whole list instead of making two elements.
        return {weapon.Report.Items, weapon.Report.Items + weapon.Report.Count()};
    }
};

// "Speed" is a percentage of 256 at most 255, "Range" cells as leptons; -1
// in either keeps the field. The laser duration keeps its low byte.
TEST_F(WeaponTest, ConvertedKeys)
{
    // Speed 150 gives 150 × 256 / 100 = 384, cut to 255; Range 5.5 gives 5.5 × 256 = 1408;
    // duration 200 is 0xC8, which is -56 as a signed byte. Only -1 keeps the speed: -5 becomes 0.
    // A range too big for 32 bits stops at INT32_MAX, and $1FF keeps 0xFF, which is -1.
    const struct {
        const char* Text;
        int32_t Speed;
        int32_t Range;
        int8_t LaserDuration;
    } cases[] = {
        {"Speed=150\nRange=5.5\nLaserDuration=200\n", 255, 1408, -56},
        {"Speed=50\nRange=0.5\nLaserDuration=-1\n", 128, 128, -1},
        {"Speed=-5\nRange=1e10\nLaserDuration=$1FF\n", 0, INT32_MAX, -1},
        {"Speed=-1\nRange=-1\nLaserDuration=x\n", 77, 99, 10},
        {"Speed=\nRange=\n", 77, 99, 10},
    };
    for (const auto& c : cases) {
        WeaponTypeClass weapon("Gun");
        // Odd starting values, so a kept field can't be mistaken for a converted one. The 10
        // expected for the laser duration is what the constructor leaves.
        weapon.Speed = 77;
        weapon.Range = 99;
        Read(weapon, std::string("[Gun]\n") + c.Text);
        EXPECT_EQ(weapon.Speed, c.Speed) << c.Text;
        EXPECT_EQ(weapon.Range, c.Range) << c.Text;
        EXPECT_EQ(weapon.LaserDuration, c.LaserDuration) << c.Text;
    }
}

TEST_F(WeaponTest, TypeKeysMakeWhatTheyName)
{
    // Reading creates the types the text names. The empty entry and "none" in Anim are skipped,
    // leaving Flash and Smoke. Name is not taken from the text, so the weapon stays "Gun".
    WeaponTypeClass& weapon =
        Read_Gun("[Gun]\nWarhead=HE\nProjectile=Shell\nAnim=Flash,,none,Smoke\nAssaultAnim=Claw\n"
                 "AttachedParticleSystem=Trail\nLaserInnerColor=1,2,300\nMinimumRange=1\nDecloakToFire=no\n"
                 "Burst=2\nName=Ignored\n");
    EXPECT_EQ(weapon.Warhead, WarheadTypeClass::Find("HE"));
    ASSERT_NE(weapon.Projectile, nullptr);
    EXPECT_STREQ(weapon.Projectile->IniName, "Shell");
    ASSERT_EQ(weapon.Anim.Count(), 2);
    EXPECT_STREQ(weapon.Anim[1]->IniName, "Smoke");
    ASSERT_NE(weapon.AssaultAnim, nullptr);
    EXPECT_STREQ(weapon.AssaultAnim->IniName, "Claw");
    // Flash, Smoke and Claw; the skipped entries must not have made types of their own.
    EXPECT_EQ(AnimTypeRegistry.Count(), 3);
    EXPECT_EQ(weapon.LaserInnerColor.Red, 1);
    // A colour channel keeps its low byte: 300 - 256 = 44.
    EXPECT_EQ(weapon.LaserInnerColor.Blue, 44);
    EXPECT_EQ(weapon.MinimumRange, 256);
    EXPECT_FALSE(weapon.DecloakToFire);
    EXPECT_TRUE(weapon.RevealOnFire);
    EXPECT_EQ(weapon.Burst, 2);
    EXPECT_STREQ(weapon.Name, "Gun");
    ASSERT_NE(weapon.AttachedParticleSystem, nullptr);
    EXPECT_STREQ(weapon.AttachedParticleSystem->IniName, "Trail");
    for (const TypeKey& key : WeaponTypeClass::Keys()) {
        EXPECT_NE(key.Read, nullptr) << key.Key;
    }

    // A "none" spelling clears a pointer, in either letter case or in angle brackets, while an
    // empty value leaves the pointer or list as it was.
    Read(weapon, "[Gun]\nWarhead=NONE\nProjectile=\nAnim=\nAssaultAnim=<none>\n");
    EXPECT_EQ(weapon.Warhead, nullptr);
    EXPECT_STREQ(weapon.Projectile->IniName, "Shell");
    EXPECT_EQ(weapon.Anim.Count(), 2);
    EXPECT_EQ(weapon.AssaultAnim, nullptr);
}

// Sounds are looked up in Vocs: unknown names and "<none>" add nothing, so a
// list of them empties Report, while an empty value keeps it.
TEST_F(WeaponTest, ReportListsKnownSoundsOnly)
{
    // Report holds indices into Vocs, so the order of creation matters: "one" is 0 and "two" is 1.
    // The text then gives {1, 0}, in its own order, with blanks trimmed and case ignored.
    new VocClass("one");
    new VocClass("two");
    WeaponTypeClass& weapon = Read_Gun("[Gun]\nReport=nope,two, <none> ,ONE\n");
    EXPECT_EQ(Sounds(weapon), (std::vector<int32_t>{1, 0}));
    Read(weapon, "[Gun]\nReport=\n");
    EXPECT_EQ(Sounds(weapon), (std::vector<int32_t>{1, 0}));
    Read(weapon, "[Gun]\nReport=GunFire,<none>\n");
    EXPECT_TRUE(Sounds(weapon).empty());
}

TEST_F(WeaponTest, ReadingIsRepeatable)
{
    WeaponTypeClass weapon("Gun");
    const Bytes before = Saved(weapon);
    // Without a section of its own name the weapon must stay the same to the byte, not just report
    // failure.
    EXPECT_FALSE(Read(weapon, "[Cannon]\nDamage=5\n"));
    EXPECT_EQ(Saved(weapon), before);

    const std::string text = "[Gun]\nDamage=40\nWarhead=AP\nProjectile=Shell\nAnim=A,B\nSpeed=40\nIsLaser=yes\n";
    Read(weapon, text);
    const Bytes once = Saved(weapon);
    Read(weapon, text);
    // Equal bytes after a second read show that the Anim list is replaced, not appended to, and
    // that the names lead to the same objects again.
    EXPECT_EQ(Saved(weapon), once);
    EXPECT_EQ(WarheadTypeHeap.Count(), 1);
    EXPECT_EQ(BulletTypeRegistry.Count(), 1);
    EXPECT_EQ(AnimTypeRegistry.Count(), 2);
}

struct SpeedCase {
    const char* Name;
    bool HasProjectile;
    int32_t ROT;
    bool Floater;
    int32_t Speed;       // after Set_Speed
    int32_t ArcSpeed;    // for 2816 leptons
};

// Range 1408 under gravity 3: a non-homing projectile starts at the root of
// 1408 × 3 × 1.2 (71), a floater at that of 1408 × 1.5 × 1.2 (50); a homing
// one, or none, keeps the speed read.
TEST_F(WeaponTest, SetSpeedAndArcSpeed)
{
    // Arc_Speed works from the distance passed in, not from Range: the root of 2816 × 3 × 1.2 is
    // about 100.7, so 100, and the floater's half gravity gives 71. Both roots are truncated.
    const SpeedCase cases[] = {
        {"arcing", true, 0, false, 71, 100},
        {"floater", true, 0, true, 50, 71},
        {"homing", true, 5, false, 64, 64},
        {"none", false, 0, false, 64, 64},
    };
    for (const SpeedCase& c : cases) {
        WeaponTypeClass weapon("Gun");
        BulletTypeClass shell("Shell");
        shell.ROT = c.ROT;
        shell.Floater = c.Floater;
        weapon.Projectile = c.HasProjectile ? &shell : nullptr;
        weapon.Range = 1408;
        weapon.Speed = 64;
        weapon.Set_Speed();
        EXPECT_EQ(weapon.Speed, c.Speed) << c.Name;
        EXPECT_EQ(weapon.Arc_Speed(2816), c.ArcSpeed) << c.Name;
    }
}

// A root past 2^31 keeps its low 32 bits: read unsigned, it is the root.
TEST_F(WeaponTest, HugeRangeAndGravityGiveTheRootsLowBits)
{
    Object.Gravity = INT32_MAX;
    WeaponTypeClass& weapon = Read_Gun("[Gun]\nRange=1e10\nProjectile=Shell\n");
    // Range stops at INT32_MAX and equals the gravity, so the root of range × gravity × 1.2 is
    // INT32_MAX times the root of 1.2, about 2.35 billion. That passes 2^31 but not 2^32, so a
    // signed reading would be negative.
    weapon.Set_Speed();
    const double root = 2147483647.0 * 1.0954451150103321;  // sqrt(1.2)
    EXPECT_NEAR(static_cast<uint32_t>(weapon.Speed), root, root * 1e-3);
}

TEST_F(WeaponTest, AllowedThreatsAndWallDestroyer)
{
    // The two flags add separate bits: AA gives 0x04, AG gives 0xB8, and both together 0xBC. With
    // no projectile the mask is 0.
    const struct {
        bool AA;
        bool AG;
        int32_t Threats;
    } cases[] = {{true, true, 0xBC}, {false, true, 0xB8}, {true, false, 0x04}, {false, false, 0}};
    WeaponTypeClass weapon("Gun");
    EXPECT_EQ(weapon.Allowed_Threats(), 0);
    for (const auto& c : cases) {
        BulletTypeClass shell("Shell");
        shell.AA = c.AA;
        shell.AG = c.AG;
        weapon.Projectile = &shell;
        EXPECT_EQ(weapon.Allowed_Threats(), c.Threats) << c.AA << c.AG;
    }
    // The last shell ended with the loop body, so the weapon must not keep pointing at it.
    weapon.Projectile = nullptr;

    // Both conditions are needed: a warhead, and its Wall flag. A missing warhead has to be
    // handled as false.
    EXPECT_FALSE(weapon.Is_Wall_Destroyer());
    WarheadTypeClass warhead("HE");
    weapon.Warhead = &warhead;
    EXPECT_FALSE(weapon.Is_Wall_Destroyer());
    warhead.Wall = true;
    EXPECT_TRUE(weapon.Is_Wall_Destroyer());
}

TEST_F(WeaponTest, FromNameMakesNothing)
{
    WeaponTypeClass::Find_Or_Make("Gun");
    // From_Name returns an index or -1 and, unlike Find_Or_Make, creates nothing; the final count
    // of 1 proves it. "GUN" finds index 0 because case is ignored.
    EXPECT_EQ(WeaponTypeClass::From_Name("NukePayload"), -1);
    EXPECT_EQ(WeaponTypeClass::From_Name(nullptr), -1);
    EXPECT_EQ(WeaponTypeClass::From_Name("<none>"), -1);
    EXPECT_EQ(WeaponTypeClass::From_Name("GUN"), 0);
    EXPECT_EQ(WeaponTypeClass::Find_Or_Make("None"), nullptr);
    EXPECT_EQ(WeaponTypeHeap.Count(), 1);
}

// Weapons hear of every type that goes: the rules reset deletes projectiles,
// animations and warheads while weapons still point at them.
TEST_F(WeaponTest, DeletedTypesLeaveNoDanglingPointer)
{
    WeaponTypeClass& weapon =
        Read_Gun("[Gun]\nWarhead=HE\nProjectile=Shell\nAnim=Flash,Smoke,Flash\nAssaultAnim=Flash\n");
    // Being on this list is how the weapon hears of deletions.
    EXPECT_GE(TypeTrackers.Index_Of(&weapon), 0);
    delete WarheadTypeClass::Find("HE");
    EXPECT_EQ(weapon.Warhead, nullptr);
    delete BulletTypeRegistry[0];
    EXPECT_EQ(weapon.Projectile, nullptr);
    // Flash is both the assault animation and an entry of Anim, named twice there. One deletion
    // must clear the pointer and drop every matching entry, leaving just Smoke.
    delete weapon.AssaultAnim;
    EXPECT_EQ(weapon.AssaultAnim, nullptr);
    ASSERT_EQ(weapon.Anim.Count(), 1);
    EXPECT_STREQ(weapon.Anim[0]->IniName, "Smoke");

    weapon.AttachedParticleSystem = ParticleSystemTypeClass::Find_Or_Make("Trail");
    delete weapon.AttachedParticleSystem;
    EXPECT_EQ(weapon.AttachedParticleSystem, nullptr);

    // The weapon itself must leave the tracker list as well, or later deletions would be reported
    // to a dead object.
    Empty_Type_Registries();
    EXPECT_EQ(TypeTrackers.Count(), 0);
}

// The record after the type body: the plain fields in declaration order,
// then Anim and Report, each as a count and its entries.
Bytes Weapon_Record(uint32_t sounds)
{
    Bytes bytes;
    Append_Type_Body(bytes, 0x40, "Gun");
    // The values 0x50, 0x60, 0x70 and 0x80 stand in pointer fields. They are old addresses to be
    // matched later and must never be followed.
    for (const uint32_t value : {7u, 2u, 0x50u, 40u, 128u, 0x60u, 30u, 1408u, 256u, 0x70u, 0x80u}) {
        // AmbientDamage, Burst, Projectile, Damage, Speed, Warhead, ROF, Range,
        // MinimumRange, AssaultAnim, AttachedParticleSystem
        Append_LE32(bytes, value);
    }
    // Inner colour is 1 to 3, outer colour 4 to 6 and outer spread 7 to 9, so each channel shows
    // by its value where it was read from.
    for (const uint8_t channel : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {  // the three laser colours
        bytes.push_back(channel);
    }
    // UseFireParticles, UseSparkParticles, OmniFire, DistributedWeaponFire,
    // IsRailgun, Lobber, Bright, IsSonic, Spawner, LimboLaunch,
    // DecloakToFire, CellRangefinding, FireOnce, NeverUse, RevealOnFire,
    // TerrainFire, SabotageCursor, DisguiseFireOnly
    Append_Bools(bytes, {true, false, false, true, false, true, false, false, true, false, false, false, false, false,
                         true, false, false, true});
    Append_LE32(bytes, 12);  // DisguiseFakeBlinkTime
    // Suicide, TurboBoost, Supress, Camera, Charges, IsLaser, IsBigLaser, IsHouseColor
    Append_Bools(bytes, {false, true, false, false, true, true, false, false});
    bytes.push_back(0xC8);  // LaserDuration
    // IonSensitive, AreaFire, IsElectricBolt, DrawBoltAsLaser,
    // IsAlternateColor, IsRadBeam, IsRadEruption
    Append_Bools(bytes, {false, false, true, false, false, false, true});
    Append_LE32(bytes, 500);  // RadLevel
    Append_List(bytes, 1, 0x90);  // Anim
    // The entries count up from 3, so two sounds give {3, 4}. The count is a parameter so that a
    // test can also build an oversized list.
    Append_List(bytes, sounds, 3);
    return bytes;
}

TEST_F(WeaponTest, LoadsAHandMadeRecord)
{
    WeaponTypeClass weapon;
    ASSERT_EQ(Load_Bytes(weapon, Weapon_Record(2)), S_OK);
    EXPECT_STREQ(weapon.IniName, "Gun");
    EXPECT_EQ(weapon.AmbientDamage, 7);
    EXPECT_EQ(weapon.Burst, 2);
    EXPECT_EQ(weapon.Damage, 40);
    EXPECT_EQ(weapon.Speed, 128);
    EXPECT_EQ(weapon.ROF, 30);
    EXPECT_EQ(weapon.Range, 1408);
    EXPECT_EQ(weapon.MinimumRange, 256);
    EXPECT_EQ(weapon.LaserOuterColor.Red, 4);
    EXPECT_EQ(weapon.LaserOuterSpread.Blue, 9);
    EXPECT_TRUE(weapon.UseFireParticles && weapon.DistributedWeaponFire && weapon.Lobber && weapon.Spawner);
    EXPECT_FALSE(weapon.DecloakToFire || weapon.OmniFire);
    EXPECT_TRUE(weapon.RevealOnFire && weapon.DisguiseFireOnly);
    EXPECT_EQ(weapon.DisguiseFakeBlinkTime, 12);
    EXPECT_TRUE(weapon.TurboBoost && weapon.Charges && weapon.IsLaser);
    EXPECT_EQ(weapon.LaserDuration, -56);
    EXPECT_TRUE(weapon.IsElectricBolt && weapon.IsRadEruption);
    EXPECT_EQ(weapon.RadLevel, 500);
    EXPECT_EQ(Sounds(weapon), (std::vector<int32_t>{3, 4}));
    // Projectile, Warhead, AssaultAnim, the particle system and one animation.
    EXPECT_EQ(SwizzleManager.Requests.Count(), 5);

    // One entry past the limit must make the load fail instead of trusting the count in the
    // stream.
    Expect_Refused<WeaponTypeClass>(Weapon_Record, WeaponTypeClass::MAX_LIST + 1);
}

TEST_F(WeaponTest, SaveLoadKeepsFieldsPointersAndChecksum)
{
    // Two sounds make both indices, 0 and 1, exist. They share a name, so only the index tells
    // them apart.
    new VocClass("Bang");
    new VocClass("Bang");
    WeaponTypeClass& weapon = Read_Gun("[Gun]\nWarhead=HE\nProjectile=Shell\nAnim=Flash\nAssaultAnim=Claw\n"
                                       "Damage=25\nRange=3\nLaserDuration=20\n");
    weapon.Report.Add(1);
    weapon.Report.Add(0);
    Concrete<ParticleSystemTypeClass> trail;
    weapon.AttachedParticleSystem = &trail;
    const Bytes bytes = Saved(weapon);

    WeaponTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    // Replacements under other names prove that loaded pointers come from the announcements and
    // not from a lookup by name.
    WarheadTypeClass he2("HE2");
    BulletTypeClass shell2("Shell2");
    AnimTypeClass flash2("Flash2");
    AnimTypeClass claw2("Claw2");
    Concrete<ParticleSystemTypeClass> trail2;
    Announce(weapon.Warhead, &he2);
    Announce(weapon.Projectile, &shell2);
    Announce(weapon.Anim[0], &flash2);
    Announce(weapon.AssaultAnim, &claw2);
    Announce(&trail, &trail2);
    // Each old address saved in the record has been announced with its new object, so no request
    // may be left over.
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.Warhead, &he2);
    EXPECT_EQ(loaded.Projectile, &shell2);
    EXPECT_EQ(loaded.AssaultAnim, &claw2);
    EXPECT_EQ(loaded.AttachedParticleSystem, &trail2);
    ASSERT_EQ(loaded.Anim.Count(), 1);
    EXPECT_EQ(loaded.Anim[0], &flash2);
    EXPECT_EQ(Sounds(loaded), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(loaded.Range, 768);

    // The checksum names the projectile and the warhead by their IDs.
    he2.ID = weapon.Warhead->ID;
    shell2.ID = weapon.Projectile->ID;
    // The animations still differ here, yet the checksums agree, because only the length of Anim
    // is counted.
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(weapon));
    // With the old pointers put back, saving again must give the first bytes exactly, which covers
    // every saved field at once.
    loaded.Warhead = weapon.Warhead;
    loaded.Projectile = weapon.Projectile;
    loaded.Anim[0] = weapon.Anim[0];
    loaded.AssaultAnim = weapon.AssaultAnim;
    loaded.AttachedParticleSystem = &trail;
    EXPECT_EQ(Saved(loaded), bytes);
}

// The checksum takes the type part and its own fields in a fixed order; the
// projectile and the warhead join only when present, by their IDs.
TEST_F(WeaponTest, ChecksumSequenceAndGoldenValue)
{
    WeaponTypeClass& weapon = Read_Gun("[Gun]\nAmbientDamage=3\nIsSonic=yes\nCamera=yes\nBurst=2\nDamage=50\n"
                                       "Speed=100\nROF=20\nRange=2\nLobber=yes\nLaserDuration=200\nOmniFire=yes\n");
    new VocClass("Bang");
    weapon.Report.Add(0);
    const auto expected_crc = [&weapon](const WarheadTypeClass* warhead, const BulletTypeClass* projectile) {
        CRCAccumulator expected;
        expected.Add_Long(0);  // ID without a scenario
        expected.Add_Bool(false);
        expected.Add_String("Gun");
        expected.Add_String("Gun");
        expected.Add_String("");
        expected.Add_Long(3);
        for (const bool flag : {true, false, false, true, false, false}) {
            expected.Add_Bool(flag);
        }
        expected.Add_Long(2);
        // The projectile's ID goes between Burst and Damage and the warhead's after Speed. An
        // absent one adds nothing, not even a zero.
        if (projectile != nullptr) {
            expected.Add_Long(projectile->ID);
        }
        expected.Add_Long(50);
        // Speed=100 would be 256 and is cut to 255.
        expected.Add_Long(255);
        if (warhead != nullptr) {
            expected.Add_Long(warhead->ID);
        }
        for (const int32_t value : {20, 512, 1, 0}) {  // ROF, Range, Report and Anim counts
            expected.Add_Long(value);
        }
        expected.Add_Bool(false);
        expected.Add_Bool(true);
        expected.Add_Char(0xC8);
        for (const bool flag : {false, false, false, false, false, true, false}) {
            expected.Add_Bool(flag);
        }
        return expected.Value();
    };
    EXPECT_EQ(CRC_Of(weapon), expected_crc(nullptr, nullptr));
    // The rebuilt sequence uses the same accumulator as the weapon, so a change in the accumulator
    // would shift both sides alike. The fixed number catches that.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(weapon)), 1107381939u);

    WarheadTypeClass warhead("HE");
    warhead.ID = 0x1234;
    BulletTypeClass shell("Shell");
    shell.ID = 0x99;
    weapon.Warhead = &warhead;
    EXPECT_EQ(CRC_Of(weapon), expected_crc(&warhead, nullptr));
    weapon.Projectile = &shell;
    EXPECT_EQ(CRC_Of(weapon), expected_crc(&warhead, &shell));

    const int32_t crc = CRC_Of(weapon);
    // MinimumRange, Spawner, RadLevel and IsLaser lie outside the checksum. Keys missing from this
    // text keep their fields, so nothing else moves.
    Read(weapon, "[Gun]\nMinimumRange=3\nSpawner=yes\nRadLevel=9\nIsLaser=no\n");
    EXPECT_EQ(CRC_Of(weapon), crc);
}

}  // namespace
