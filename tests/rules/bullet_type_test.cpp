/*
 * Feeds projectile types with rules and art texts, then checks the fields, the types they point
 * to, the saved bytes and the checksum. Text goes through Read_Bullet into a registered type.
 * Saved turns that type into bytes and Load_Bytes fills a fresh one from them, whose type fields
 * are valid only after SwizzleManager has been told the new addresses and has resolved them. The
 * art text or archive a test needs is set up before the reading that uses it. The hand-made record
 * and the checksum sequence both spell out field order, so a moved field shows up in both.
 */
#include "rules/bullet_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "graphics/color/palette.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "graphics/voxel/vox_lib.h"
#include "rules/anim_type.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"
#include "rules/weapon_type.h"

namespace {

class BulletTypeTest : public RulesTypeTest {
protected:
    // Finds the type by ID or makes it, so a second call with the same ID rereads the same object.
    // The registry keeps the type; callers hold a reference only. A failed reading is reported but
    // does not end the test.
    static BulletTypeClass& Read_Bullet(const char* id, const std::string& text)
    {
        BulletTypeClass* const bullet = BulletTypeClass::Find_Or_Make(id);
        EXPECT_TRUE(Read(*bullet, text));
        return *bullet;
    }
};

// The art keys belong to the picture the rules name: without "Image" they
// are not read.
TEST_F(BulletTypeTest, ArtKeysOnlyWithAnImage)
{
    const ArtText art("[SHELL]\nTrailer=SMOKE\nSpawnDelay=9\nRotates=yes\nFlat=yes\nAnimLow=300\nAnimRate=7\n");
    BulletTypeClass& shell = Read_Bullet("SHELL", "[SHELL]\nROT=12\nElasticity=0.5\nAG=no\nCluster=4\n");
    EXPECT_STREQ(shell.ImageName, "");
    EXPECT_EQ(shell.Trailer, nullptr);
    // The art section has the same name as the type and says 9, so 3 shows that the section was
    // not used.
    EXPECT_EQ(shell.SpawnDelay, 3);
    // NoRotation is the inverse of the art key Rotates: it holds without the key and drops once
    // Rotates=yes is read.
    EXPECT_TRUE(shell.NoRotation);
    EXPECT_FALSE(shell.Flat);
    EXPECT_EQ(shell.AnimLow, 0);
    EXPECT_EQ(shell.ROT, 12);
    EXPECT_DOUBLE_EQ(shell.Elasticity, 0.5);
    EXPECT_FALSE(shell.AG);
    EXPECT_EQ(shell.Cluster, 4);
    // Had the Trailer key been read, SMOKE would have been made as an animation type.
    EXPECT_EQ(AnimTypeRegistry.Count(), 0);

    // Same object, now with a picture named, so the art keys rejected above take effect. The
    // weapon name "none" gives a null pointer and not a weapon of that name.
    ASSERT_TRUE(Read(shell, "[SHELL]\nImage=SHELL\nAirburstWeapon=FLAK\nShrapnelWeapon=none\n"));
    ASSERT_NE(shell.Trailer, nullptr);
    EXPECT_STREQ(shell.Trailer->IniName, "SMOKE");
    EXPECT_EQ(shell.SpawnDelay, 9);
    EXPECT_FALSE(shell.NoRotation);
    EXPECT_TRUE(shell.Flat);
    // AnimLow keeps just the low byte of the number: 300 - 256 = 44.
    EXPECT_EQ(shell.AnimLow, 44);
    EXPECT_EQ(shell.AnimRate, 7);
    ASSERT_NE(shell.AirburstWeapon, nullptr);
    EXPECT_STREQ(shell.AirburstWeapon->IniName, "FLAK");
    EXPECT_EQ(shell.ShrapnelWeapon, nullptr);
}

TEST_F(BulletTypeTest, PictureUnlessInvisibleAndVoxelModels)
{
    const ArtArchive archive({{"BALL.SHP", type_art::Shape(3, 3)},
                              {"ROCKET.VXL", type_art::Voxel_Model({{2, 2, 10}})},
                              {"ROCKET.HVA", type_art::Voxel_Motion(1)}});
    const ArtText art("[ROCKET]\nVoxel=yes\n");
    BulletTypeClass& ball = Read_Bullet("BALL", "[BALL]\nImage=BALL\n");
    EXPECT_NE(ball.Image, nullptr);
    // Reading Inviso=yes into a type that already has its picture must also drop that picture, not
    // merely skip fetching one.
    ASSERT_TRUE(Read(ball, "[BALL]\nImage=BALL\nInviso=yes\n"));
    EXPECT_EQ(ball.Image, nullptr);

    BulletTypeClass& rocket = Read_Bullet("ROCKET", "[ROCKET]\nImage=ROCKET\n");
    // Voxel=yes in the art selects the model files, so the result is in MainVoxel. MaxDimension is
    // the longest side of the 2 by 2 by 10 model.
    EXPECT_NE(rocket.MainVoxel.Voxel, nullptr);
    EXPECT_EQ(rocket.MaxDimension, 10);
}

// "Color" names a drawing scheme, never a one-shade interface scheme; an
// unknown name keeps the colour.
TEST_F(BulletTypeTest, ColorNamesASchemeOfManyShades)
{
    const PaletteClass palette;
    std::vector<std::unique_ptr<ColorScheme>> schemes;
    // The order fixes the scheme indices: one-shade Red is 0, Red with 53 shades is 1 and Blue is
    // 2. "red" must therefore step over index 0 and match without regard to case.
    for (const auto& [name, shades] : {std::pair{"Red", 1}, std::pair{"Red", 53}, std::pair{"Blue", 53}}) {
        schemes.push_back(std::make_unique<ColorScheme>(name, HSVClass(), palette, palette, shades, true));
    }
    const struct {
        const char* Value;
        int32_t Color;
    } cases[] = {{"red", 1}, {"Blue", 2}, {"Green", 5}, {"", 5}};
    for (const auto& c : cases) {
        BulletTypeClass bullet("B");
        // No scheme has index 5, so finding it afterwards proves that the value was left alone.
        bullet.Color = 5;
        ASSERT_TRUE(Read(bullet, std::string("[B]\nColor=") + c.Value + "\n"));
        EXPECT_EQ(bullet.Color, c.Color) << c.Value;
    }
}

// Only "<none>" names no projectile where an index is asked for.
TEST_F(BulletTypeTest, LookupsByName)
{
    EXPECT_EQ(BulletTypeClass::Find_Or_Make_Index("<NONE>"), -1);
    EXPECT_EQ(BulletTypeClass::Find_Or_Make("none"), nullptr);
    EXPECT_EQ(BulletTypeRegistry.Count(), 0);
    EXPECT_EQ(BulletTypeClass::Find_Or_Make_Index("Cannon"), 0);
    // Here "none" is an ordinary name and makes a second type, while Find_Or_Make above returns
    // null for it and makes nothing.
    EXPECT_EQ(BulletTypeClass::Find_Or_Make_Index("none"), 1);
    // Case is ignored in the lookup, so this finds "Cannon" at 0 and adds no third type.
    EXPECT_EQ(BulletTypeClass::Find_Or_Make_Index("CANNON"), 0);
    EXPECT_STREQ(BulletTypeClass::Name_From_Index(0), "Cannon");
    EXPECT_EQ(BulletTypeClass::Name_From_Index(2), nullptr);
    EXPECT_EQ(BulletTypeClass::Name_From_Index(-1), nullptr);
    // The heap ID of a projectile is not its place in the registry: both types report 0.
    EXPECT_EQ(BulletTypeRegistry[0]->Get_Heap_ID(), 0);
    EXPECT_EQ(BulletTypeRegistry[1]->Get_Heap_ID(), 0);
}

TEST_F(BulletTypeTest, DetachLetsGoOfEveryTypeField)
{
    const ArtText art("[SHELL]\nTrailer=SMOKE\n");
    BulletTypeClass& shell = Read_Bullet("SHELL", "[SHELL]\nImage=SHELL\nAirburstWeapon=FLAK\nShrapnelWeapon=FLAK\n");
    // Deleting a type is what clears the pointers to it. AirburstWeapon and ShrapnelWeapon name
    // the same weapon, so one deletion has to clear both fields.
    delete AnimTypeRegistry[0];
    delete WeaponTypeHeap[0];
    EXPECT_EQ(shell.Trailer, nullptr);
    EXPECT_EQ(shell.AirburstWeapon, nullptr);
    EXPECT_EQ(shell.ShrapnelWeapon, nullptr);
}

TEST_F(BulletTypeTest, ReadingTwiceChangesNothing)
{
    const ArtText art("[SHELLART]\nTrailer=SMOKE\nRotates=yes\nAnimHigh=3\n");
    const std::string text = "[SHELL]\nImage=SHELLART\nArm=4\nArcing=yes\nAirburstWeapon=FLAK\nAlphaImage=GLOW\n";
    BulletTypeClass& shell = Read_Bullet("SHELL", text);
    // Bytes and checksum are taken before the second reading, so a value that accumulates or flips
    // when read again shows up as a difference.
    const Bytes once = Saved(shell);
    const int32_t crc = CRC_Of(shell);
    ASSERT_TRUE(Read(shell, text));
    EXPECT_EQ(Saved(shell), once);
    EXPECT_EQ(CRC_Of(shell), crc);
    // The second reading finds SMOKE and FLAK by name; a count of 2 would mean duplicates were
    // made.
    EXPECT_EQ(AnimTypeRegistry.Count(), 1);
    EXPECT_EQ(WeaponTypeHeap.Count(), 1);
}

TEST_F(BulletTypeTest, SaveLoadKeepsFieldsPointersAndChecksum)
{
    const ArtArchive archive({{"SHELL.SHP", type_art::Shape(3, 3)}});
    const ArtText art("[SHELL]\nTrailer=SMOKE\nAnimLow=2\n");
    BulletTypeClass& shell = Read_Bullet("SHELL", "[SHELL]\nImage=SHELL\nShrapnelWeapon=FLAK\nElasticity=0.25\n"
                                                  "Color=x\nVertical=yes\nStrength=40\n");
    const Bytes bytes = Saved(shell);

    BulletTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    // The saved record identifies a type by its old address. Each old address is announced with
    // the new one before Resolve; here both are the same, as the types are still alive.
    Announce(shell.Trailer, shell.Trailer);
    Announce(shell.ShrapnelWeapon, shell.ShrapnelWeapon);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.Trailer, shell.Trailer);
    EXPECT_EQ(loaded.ShrapnelWeapon, shell.ShrapnelWeapon);
    // The picture comes back with the type.
    EXPECT_NE(loaded.Image, nullptr);
    // Comes after Resolve because the checksum goes through Trailer to read its ID.
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(shell));
    EXPECT_EQ(Saved(loaded), bytes);

    // Tries each shorter prefix, starting with no bytes, so a read anywhere in the record that
    // ignores a short stream is caught. A fresh type is used for each length.
    for (size_t size = 0; size < bytes.size(); ++size) {
        BulletTypeClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
    }
}

// The record laid out by hand: the type part, the object type's fields, the
// projectile's.
TEST_F(BulletTypeTest, LoadsAHandMadeRecord)
{
    Bytes record;
    Append_Type_Body(record, 1, "SHELL");
    // Text fields take a fixed 25 bytes, padded with zeros: "SHELLART" is 8 characters and 17
    // zeros.
    const auto text = [&record](const char* value) {
        const std::string s(value);
        for (size_t i = 0; i < 25; ++i) {
            record.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        }
    };
    record.insert(record.end(), {1, 2, 3});  // RadialColor
    Append_LE32(record, ARMOR_HEAVY);
    Append_LE32(record, 250);              // Strength
    record.push_back(0);                   // NoSpawnAlt
    Append_LE32(record, 8);                // MaxDimension
    Append_LE32(record, uint32_t(-1));     // CrushSound
    Append_LE32(record, 3);                // AmbientSound
    text("SHELLART");
    Append_Bools(record, {false, false});  // AlternateArcticArt, ArcticArtInUse
    text("");
    // Theater ... UseLineTrail
    Append_Bools(record, {false, true, true, true, false, false, true, true, true, false, false, false, false, true});
    record.insert(record.end(), {4, 5, 6});  // LineTrailColor
    Append_LE32(record, 12);
    for (const uint32_t value : {7u, 8u, 9u}) {  // Arm, ROT, CourseLockDuration
        Append_LE32(record, value);
    }
    Append_Double(record, 0.25);
    Append_LE32(record, 3);  // Acceleration
    Append_LE32(record, 0);  // Color
    // Arcing ... Airburst
    Append_Bools(record, {true, false, false, false, false, false, true, false, false, false, false, false, false,
                          false, true, true, false, false, false});
    Append_LE32(record, 2);   // Cluster
    record.push_back(0);      // Scalable
    // A key and not an address: the field becomes usable once 77 is announced below.
    Append_LE32(record, 77);  // Trailer's key
    Append_LE32(record, 5);   // SpawnDelay
    Append_Bools(record, {false, true});  // NoRotation, Flat
    Append_LE32(record, 0);   // AirburstWeapon
    Append_LE32(record, 0);   // ShrapnelWeapon
    // ShrapnelCount and DetonationAltitude, then two flags of which Vertical is the first, three
    // single bytes with AnimHigh in the middle, and AnimPalette.
    Append_LE32(record, 6);
    Append_LE32(record, 100);
    Append_Bools(record, {true, false});
    record.insert(record.end(), {44, 55, 66});
    record.push_back(1);

    BulletTypeClass shell;
    AnimTypeClass smoke("SMOKE");
    ASSERT_EQ(Load_Bytes(shell, record), S_OK);
    // Ties key 77 to this test's own animation type; Resolve then writes that address into
    // Trailer.
    SwizzleManager.Here_I_Am(77, &smoke);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_STREQ(shell.IniName, "SHELL");
    EXPECT_EQ(shell.RadialColor.Blue, 3);
    EXPECT_EQ(shell.Armor, ARMOR_HEAVY);
    EXPECT_EQ(shell.Strength, 250);
    EXPECT_EQ(shell.AmbientSound, 3);
    EXPECT_STREQ(shell.ImageName, "SHELLART");
    EXPECT_TRUE(shell.Crushable);
    EXPECT_FALSE(shell.Selectable);
    EXPECT_TRUE(shell.UseLineTrail);
    EXPECT_EQ(shell.LineTrailColor.Green, 5);
    EXPECT_EQ(shell.LineTrailColorDecrement, 12);
    EXPECT_EQ(shell.CourseLockDuration, 9);
    EXPECT_DOUBLE_EQ(shell.Elasticity, 0.25);
    EXPECT_TRUE(shell.Arcing);
    EXPECT_TRUE(shell.Shadow);
    EXPECT_TRUE(shell.AA);
    EXPECT_TRUE(shell.AG);
    EXPECT_EQ(shell.Cluster, 2);
    EXPECT_EQ(shell.Trailer, &smoke);
    EXPECT_EQ(shell.SpawnDelay, 5);
    EXPECT_TRUE(shell.Flat);
    EXPECT_EQ(shell.ShrapnelCount, 6);
    EXPECT_EQ(shell.DetonationAltitude, 100);
    EXPECT_TRUE(shell.Vertical);
    EXPECT_EQ(shell.AnimHigh, 55);
    EXPECT_TRUE(shell.AnimPalette);
    // Compares length only: Trailer now holds a real address, so its saved key no longer has to be
    // 77.
    EXPECT_EQ(Saved(shell).size(), record.size());
}

// The type part, then the own fields in key order, a type as its ID when set.
TEST_F(BulletTypeTest, ChecksumSequenceAndGoldenValue)
{
    const ArtText art("[SHELL]\nTrailer=SMOKE\nAnimLow=2\n");
    BulletTypeClass& shell = Read_Bullet("SHELL", "[SHELL]\nImage=SHELL\nArm=5\nElasticity=0.5\nInviso=yes\n");
    CRCAccumulator expected;
    expected.Add_Long(shell.ID);
    expected.Add_Bool(false);
    expected.Add_String("SHELL");
    expected.Add_String("SHELL");
    expected.Add_String("");
    for (const int32_t value : {5, 0, 0}) {
        expected.Add_Long(value);
    }
    expected.Add_Double(0.5);
    expected.Add_Long(3);
    expected.Add_Long(0);
    // The tenth flag is Inviso, set by the text. The seventh and sixteenth, Shadow and AG, are
    // true without any key.
    for (const bool flag : {false, false, false, false, false, false, true, false, false, true, false, false, false,
                            false, false, true, false, false, false}) {
        expected.Add_Bool(flag);
    }
    expected.Add_Long(1);
    expected.Add_Bool(false);
    expected.Add_Long(shell.Trailer->ID);
    expected.Add_Long(3);
    expected.Add_Bool(true);
    expected.Add_Bool(false);
    // The two unset weapons add nothing, not even a zero, so Flat is followed directly by
    // ShrapnelCount and DetonationAltitude.
    expected.Add_Long(0);
    expected.Add_Long(0);
    expected.Add_Bool(false);
    expected.Add_Bool(false);
    expected.Add_Char(2);
    expected.Add_Char(0);
    expected.Add_Char(0);
    expected.Add_Bool(false);
    EXPECT_EQ(CRC_Of(shell), expected.Value());

    BulletTypeClass golden("GOLD");
    // A fixed number also catches a change in CRCAccumulator itself, which the comparison above
    // would follow unnoticed.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden)), 364094493u);
}

}  // namespace
