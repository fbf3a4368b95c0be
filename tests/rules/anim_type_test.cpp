/*
 * Checks how animation types are read from INI text, find their pictures per theater or on demand,
 * let go of deleted types, and are saved and checksummed. Reading a type also creates the types it
 * names, so many tests look at the shared registries as well as at the fields. Saved records and
 * checksums serve as a compact comparison of a whole type, and loaded pointers become usable only
 * after the swizzle manager has resolved them.
 */
#include "rules/anim_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "map/theater/theater_type.h"
#include "rules/overlay_type.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

class AnimTypeTest : public RulesTypeTest {
protected:
    // The animation type of that ID after reading the text.
    static AnimTypeClass& Read_Anim(const char* id, const std::string& text)
    {
        // The type belongs to the registry, not to the caller, and a second call with the same ID
        // reads over the values already there.
        AnimTypeClass* const anim = AnimTypeClass::Find_Or_Make(id);
        EXPECT_TRUE(Read(*anim, text));
        return *anim;
    }
};

// Rates are pictures per minute, kept as frames between pictures.
TEST_F(AnimTypeTest, RatesBecomeDelays)
{
    // The delay is 900 divided by the rate in whole numbers: 15 gives 60, 450 gives 2, and 901
    // gives 0. A rate of 0 or -5 gives 0, while -1 leaves the old value, as a missing key does.
    // RandomRate treats its two numbers separately, so "450" alone changes the first to 2 and
    // keeps the 8.
    const struct {
        const char* Keys;
        int32_t Rate;
        Point2D RandomRate;
    } cases[] = {
        {"Rate=15\n", 60, {7, 8}},
        {"Rate=0\n", 0, {7, 8}},
        {"Rate=-5\n", 0, {7, 8}},
        {"Rate=-1\n", 7, {7, 8}},
        {"Rate=901\n", 0, {7, 8}},
        {"", 7, {7, 8}},
        {"RandomRate=15,30\n", 7, {60, 30}},
        {"RandomRate=0,-1\n", 7, {0, 8}},
        {"RandomRate=450\n", 7, {2, 8}},
    };
    for (const auto& c : cases) {
        AnimTypeClass anim("FIRE");
        // Values no case would produce by itself, so a field left alone can be told from one set
        // to 0.
        anim.Rate = 7;
        anim.RandomRate = Point2D(7, 8);
        ASSERT_TRUE(Read(anim, std::string("[FIRE]\n") + c.Keys));
        EXPECT_EQ(anim.Rate, c.Rate) << c.Keys;
        EXPECT_EQ(anim.RandomRate, c.RandomRate) << c.Keys;
    }
}

TEST_F(AnimTypeTest, KeysReadIntoTheirFields)
{
    // NEWANIM, HE and TIB do not exist yet and are made by being named; "none" gives a null
    // pointer and makes nothing.
    AnimTypeClass& boom = Read_Anim("BOOM", "[BOOM]\nNext=NEWANIM\nSpawns=none\nWarhead=HE\nLayer=air\n"
                                            "XeloriteSpawnType=TIB\nStartSound=nosuch\nDamage=2.5\n"
                                            "RandomLoopDelay=3,9\nTrailerSeperation=4\nShouldFogRemove=no\n");
    ASSERT_NE(boom.Next, nullptr);
    EXPECT_STREQ(boom.Next->IniName, "NEWANIM");
    // Index 1 because BOOM itself was made first; the lookup ignores case.
    EXPECT_EQ(AnimTypeClass::From_Name("newanim"), 1);
    EXPECT_EQ(boom.Spawns, nullptr);
    ASSERT_NE(boom.Warhead, nullptr);
    EXPECT_STREQ(boom.Warhead->IniName, "HE");
    EXPECT_EQ(boom.Layer, LAYER_AIR);
    ASSERT_EQ(OverlayTypeRegistry.Count(), 1);
    EXPECT_EQ(boom.XeloriteSpawnType, OverlayTypeRegistry[0]);
    EXPECT_STREQ(boom.XeloriteSpawnType->IniName, "TIB");
    // An unknown sound name ends as -1 and does not make the reading fail.
    EXPECT_EQ(boom.StartSound, -1);
    EXPECT_DOUBLE_EQ(boom.Damage, 2.5);
    EXPECT_EQ(boom.RandomLoopDelay, Point2D(3, 9));
    EXPECT_EQ(boom.TrailerSeperation, 4);
    EXPECT_FALSE(boom.ShouldFogRemove);
    // From here on the flags have no key in the text, so these are the defaults.
    EXPECT_TRUE(boom.ShouldUseCellDrawer);
    EXPECT_TRUE(boom.RadarInvisible && boom.Insignificant && boom.Immune);
    EXPECT_FALSE(boom.Selectable || boom.LegalTarget);

    // An unknown layer name sets LAYER_NONE, whereas a missing Layer key, as in the last reading
    // below, keeps the layer. An empty Next likewise keeps the pointer.
    ASSERT_TRUE(Read(boom, "[BOOM]\nLayer=sky\n"));
    EXPECT_EQ(boom.Layer, LAYER_NONE);
    ASSERT_TRUE(Read(boom, "[BOOM]\nLayer=Ground\nNext=\n"));
    EXPECT_EQ(boom.Layer, LAYER_GROUND);
    EXPECT_STREQ(boom.Next->IniName, "NEWANIM");
    ASSERT_TRUE(Read(boom, "[BOOM]\nDamage=1\n"));
    EXPECT_EQ(boom.Layer, LAYER_GROUND);
}

TEST_F(AnimTypeTest, ReadingTwiceChangesNothing)
{
    const ArtText art("[SPARK]\nTheater=yes\n");
    const std::string text = "[SPARK]\nImage=SPARK\nRate=20\nNext=SMOKE\nSpawns=SMOKE\nBounceAnim=DEBRIS\n"
                             "Warhead=HE\nLayer=top\nRandomRate=10,20\nElasticity=0.5\nAlternateArcticArt=yes\n";
    // Rate=20 is held as a delay of 45. The second reading has to start from the text again:
    // converting the held 45 would give 20 and change the record.
    AnimTypeClass& spark = Read_Anim("SPARK", text);
    const Bytes once = Saved(spark);
    const int32_t crc = CRC_Of(spark);
    // The counts show that the second reading finds SMOKE, DEBRIS and HE and does not make them
    // again.
    const int32_t anims = AnimTypeRegistry.Count();
    const int32_t warheads = WarheadTypeHeap.Count();
    ASSERT_TRUE(Read(spark, text));
    EXPECT_EQ(Saved(spark), once);
    EXPECT_EQ(CRC_Of(spark), crc);
    EXPECT_EQ(AnimTypeRegistry.Count(), anims);
    EXPECT_EQ(WarheadTypeHeap.Count(), warheads);
}

// The list section makes the types in its order; their indices are kept.
TEST_F(AnimTypeTest, TheRulesMakeListedAnimationsInOrder)
{
    GameINIClass ini;
    // Four entries give two types: "boom" is BOOM again, and the blank entry makes nothing.
    Load_Text(ini, "[Animations]\n0=BOOM\n1=SMOKE\n2=boom\n3=\n[BOOM]\nRate=15\n");
    Object.Process(ini);
    ASSERT_EQ(AnimTypeRegistry.Count(), 2);
    EXPECT_STREQ(AnimTypeClass::Name_From_Index(1), "SMOKE");
    EXPECT_EQ(AnimTypeRegistry[1]->Get_Heap_ID(), 1);
    // An index outside the registry, below or above, gives an empty name and not a null pointer.
    EXPECT_STREQ(AnimTypeClass::Name_From_Index(-1), "");
    EXPECT_STREQ(AnimTypeClass::Name_From_Index(2), "");
    // From_Name only looks and answers -1, while Find_Or_Make would add a type for an unknown
    // name. "<None>" is the exception, as the unchanged count confirms.
    EXPECT_EQ(AnimTypeClass::From_Name("FIRE"), -1);
    EXPECT_EQ(AnimTypeClass::Find_Or_Make("<None>"), nullptr);
    EXPECT_EQ(AnimTypeRegistry.Count(), 2);
}

// A demand-loaded picture is read, owned, on first use; freed after playing
// when asked to be; read again when next used.
TEST_F(AnimTypeTest, DemandLoadedPictureComesAndGoes)
{
    const ArtArchive archive({{"SMOKE.SHP", type_art::Shape(4, 6)}, {"DUST.SHP", type_art::Shape(4, 6)}}, false);
    AnimTypeClass& smoke = Read_Anim("SMOKE", "[SMOKE]\nDemandLoad=yes\nFreeAfterPlaying=yes\n");
    AnimTypeClass& dust = Read_Anim("DUST", "[DUST]\nDemandLoad=yes\n");
    AnimTypeClass& plain = Read_Anim("PLAIN", "[PLAIN]\nImage=SMOKE\nFreeAfterPlaying=yes\n");
    // Reading the keys loads no picture yet; the first Get_Image does.
    EXPECT_EQ(smoke.Image, nullptr);

    // The second round shows that the picture can be read again after being freed.
    for (int use = 0; use < 2; ++use) {
        const ShapeFile* picture = smoke.Get_Image();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Get_Height(), 6);
        EXPECT_TRUE(smoke.ImageAllocated);
        // While the picture is held, another call returns the same one.
        EXPECT_EQ(smoke.Get_Image(), picture);
        smoke.Free_Image();
        EXPECT_EQ(smoke.Image, nullptr);
    }
    ASSERT_NE(dust.Get_Image(), nullptr);
    // DUST lacks FreeAfterPlaying, so the call leaves its picture in place.
    dust.Free_Image();
    EXPECT_NE(dust.Image, nullptr);
    // Not demand loaded: only the cached archives lend pictures.
    EXPECT_EQ(plain.Get_Image(), nullptr);
}

// Theater art loads for every type; a second Init for the same theater
// reloads only the NewTheater types.
TEST_F(AnimTypeTest, TheaterInitReloadsOnlyWhatTheTheaterNames)
{
    const ArtText art("[FIRE]\nTheater=yes\n[GAFLAG]\nNewTheater=yes\n[LATE]\nTheater=yes\n");
    AnimTypeClass& fire = Read_Anim("FIRE", "[FIRE]\n");
    AnimTypeClass& flag = Read_Anim("GAFLAG", "[GAFLAG]\n");
    AnimTypeClass& late = Read_Anim("LATE", "[LATE]\nDemandLoad=yes\n");
    // The width marks which file was taken: for FIRE, 5 is the temperate one, 6 the generic one
    // and 7 the snow one. The archive is held by pointer so that it can be removed in the middle
    // of the test.
    auto first = std::make_unique<ArtArchive>(
        std::vector<MixMember>{{"FIRE.TEM", type_art::Shape(5, 1)}, {"FIRE.SHP", type_art::Shape(6, 1)},
                               {"FIRE.SNO", type_art::Shape(7, 1)}, {"GTFLAG.SHP", type_art::Shape(5, 1)},
                               {"GGFLAG.SHP", type_art::Shape(6, 1)}, {"LATE.TEM", type_art::Shape(5, 1)}});

    AnimTypeClass::Init(THEATER_SNOW);
    ASSERT_NE(fire.Image, nullptr);
    EXPECT_EQ(fire.Image->Get_Width(), 7);
    // No "GAFLAG.SHP": the generic letter is not tried for the base loader.
    EXPECT_EQ(flag.Image, nullptr);
    AnimTypeClass::Init(THEATER_URBAN);
    // The archive has no urban picture for FIRE, so the generic FIRE.SHP of width 6 is used.
    EXPECT_EQ(fire.Image->Get_Width(), 6);
    AnimTypeClass::Init(THEATER_TEMPERATE);
    EXPECT_EQ(fire.Image->Get_Width(), 5);
    // For a NewTheater type the second letter of the name changes with the theater: GAFLAG becomes
    // GTFLAG in the temperate one.
    ASSERT_NE(flag.Image, nullptr);
    EXPECT_EQ(flag.Image->Get_Width(), 5);
    // LATE.TEM is there, but a demand-loaded type is passed over by Init and waits for its first
    // use.
    EXPECT_EQ(late.Image, nullptr);

    // Other art for the same theater: only the NewTheater type takes it (the
    // views keep the sizes they were made with).
    first.reset();
    const ArtArchive second({{"FIRE.TEM", type_art::Shape(9, 1)}, {"GTFLAG.SHP", type_art::Shape(9, 1)}});
    AnimTypeClass::Init(THEATER_TEMPERATE);
    EXPECT_EQ(fire.Image->Get_Width(), 5);
    EXPECT_EQ(flag.Image->Get_Width(), 9);
    // A change of theater does reload FIRE. The second archive has neither a snow nor a generic
    // picture for it, so the pointer must become null and not keep the old picture.
    AnimTypeClass::Init(THEATER_SNOW);
    EXPECT_EQ(fire.Image, nullptr);
}

// The mend: every type field lets go of a type that goes, not only Next.
TEST_F(AnimTypeTest, DetachLetsGoOfEveryTypeField)
{
    // Four fields point to GONE and one to STAYS, which shows that only references to the deleted
    // type are cleared.
    AnimTypeClass& boom = Read_Anim("BOOM", "[BOOM]\nNext=GONE\nSpawns=GONE\nBounceAnim=GONE\nExpireAnim=STAYS\n"
                                            "TrailerAnim=GONE\nWarhead=HE\n");
    // A second kind of holder: the weapon must let go of the warhead too.
    WeaponTypeClass* const gun = WeaponTypeClass::Find_Or_Make("GUN");
    ASSERT_TRUE(Read(*gun, "[GUN]\nWarhead=HE\n"));
    ASSERT_NE(gun->Warhead, nullptr);

    // Deleting a type has to reach those that point to it; otherwise the fields below would keep
    // the address of a destroyed object.
    delete AnimTypeRegistry[AnimTypeClass::From_Name("GONE")];
    // HE is the one warhead made here, hence index 0.
    delete WarheadTypeHeap[0];
    EXPECT_EQ(boom.Next, nullptr);
    EXPECT_EQ(boom.Spawns, nullptr);
    EXPECT_EQ(boom.BounceAnim, nullptr);
    EXPECT_EQ(boom.TrailerAnim, nullptr);
    ASSERT_NE(boom.ExpireAnim, nullptr);
    EXPECT_STREQ(boom.ExpireAnim->IniName, "STAYS");
    EXPECT_EQ(boom.Warhead, nullptr);
    EXPECT_EQ(gun->Warhead, nullptr);
}

TEST_F(AnimTypeTest, SaveLoadKeepsFieldsPointersAndChecksum)
{
    AnimTypeClass& boom = Read_Anim("BOOM", "[BOOM]\nNext=SMOKE\nSpawns=DEBRIS\nWarhead=HE\nRate=30\nDamage=1.5\n"
                                            "RandomRate=5,10\nLayer=air\nDemandLoad=yes\nImage=BLAST\n");
    const Bytes bytes = Saved(boom);

    AnimTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    for (AbstractClass* target : {static_cast<AbstractClass*>(boom.Next), static_cast<AbstractClass*>(boom.Spawns),
                                  static_cast<AbstractClass*>(boom.Warhead)}) {
        // The old and the new address are the same, because the types named by the record are
        // still alive in this test. The pointers of the loaded type are compared only after
        // Resolve.
        Announce(target, target);
    }
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.Next, boom.Next);
    EXPECT_EQ(loaded.Spawns, boom.Spawns);
    EXPECT_EQ(loaded.Warhead, boom.Warhead);
    EXPECT_EQ(loaded.HeapID, boom.HeapID);
    EXPECT_STREQ(loaded.ImageName, "BLAST");
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(boom));
    EXPECT_EQ(Saved(loaded), bytes);

    // A layer past the last fails: its byte is where the records of two
    // layers differ.
    boom.Layer = LAYER_TOP;
    Bytes bad = Saved(boom);
    // With equal lengths and nothing but the layer changed from air to top, the first byte that
    // differs must belong to the layer.
    ASSERT_EQ(bad.size(), bytes.size());
    size_t at = 0;
    while (at < bad.size() && bad[at] == bytes[at]) {
        ++at;
    }
    ASSERT_LT(at, bad.size());
    // LAYER_COUNT is one past the last layer, the smallest value that has to be refused.
    bad[at] = LAYER_COUNT;
    AnimTypeClass wrong;
    EXPECT_EQ(Load_Bytes(wrong, bad), E_FAIL);

    // Tries each shorter length from 0 to one byte less than the whole, so a record cut inside any
    // field must fail and not load in part.
    for (size_t size = 0; size < bytes.size(); ++size) {
        AnimTypeClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
    }
}

// The object type's part (the type's), then the own fields in key order, a
// type as its ID when set.
TEST_F(AnimTypeTest, ChecksumSequenceAndGoldenValue)
{
    AnimTypeClass& boom = Read_Anim("BOOM", "[BOOM]\nShadow=yes\nLayer=top\nRate=450\nDamage=0.5\nNext=SMOKE\n"
                                            "RandomLoopDelay=1,2\nStartSound=nosuch\nRandomRate=900,450\n");
    // Repeats by hand the sequence of values the type should add. Order and kind both matter: a
    // field that is added, dropped, moved or passed as another kind changes the result, and this
    // list has to change with it.
    CRCAccumulator expected;
    // Taken from the object, as are the IDs of the types it names, because IDs are given out at
    // run time.
    expected.Add_Long(boom.ID);
    expected.Add_Bool(false);
    expected.Add_String("BOOM");
    expected.Add_String("BOOM");
    expected.Add_String("");
    expected.Add_Bool(true);
    expected.Add_Long(LAYER_TOP);
    for (int i = 0; i < 12; ++i) {
        expected.Add_Bool(false);
    }
    // Rate=450 as a delay: 900 / 450 = 2.
    expected.Add_Long(2);
    expected.Add_Double(0.5);
    for (int i = 0; i < 4; ++i) {
        expected.Add_Long(0);
    }
    // Next is set and adds its ID. A type pointer that is null adds nothing at all, not a 0, so
    // the length of the sequence depends on which types are set.
    expected.Add_Long(boom.Next->ID);
    expected.Add_Long(0);
    expected.Add_Long(0);
    // RandomLoopDelay=1,2 goes in unchanged, unlike RandomRate=900,450 at the end, which is
    // converted to the delays 1 and 2.
    expected.Add_Long(1);
    expected.Add_Long(2);
    expected.Add_Long(0);
    expected.Add_Bool(false);
    expected.Add_Bool(false);
    expected.Add_Long(0);
    expected.Add_Bool(false);
    expected.Add_Bool(false);
    for (int i = 0; i < 3; ++i) {
        expected.Add_Double(0.0);
    }
    expected.Add_Long(0);  // SpawnCount; no Spawns
    expected.Add_Bool(false);
    expected.Add_Bool(false);
    expected.Add_Long(0);
    expected.Add_Bool(false);
    expected.Add_Bool(true);
    expected.Add_Bool(false);
    for (int i = 0; i < 3; ++i) {
        expected.Add_Long(0);
    }
    for (int i = 0; i < 3; ++i) {
        expected.Add_Long(-1);
    }
    expected.Add_Long(0);
    expected.Add_Long(0);
    expected.Add_Bool(false);
    expected.Add_Bool(false);
    expected.Add_Bool(true);
    expected.Add_Bool(false);
    expected.Add_Long(1);
    expected.Add_Long(2);
    EXPECT_EQ(CRC_Of(boom), expected.Value());

    // The sequence above uses the same CRCAccumulator as the type, so a change in the accumulator
    // itself could go unnoticed there; a fixed number shows it. The cast is needed because the
    // number is too large for a signed 32-bit value.
    AnimTypeClass golden("GOLD");
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden)), 4246677619u);
}

}  // namespace
