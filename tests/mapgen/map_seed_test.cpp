/*
 * Checks map seeds in two ways: MapSeedClass is sent through seed files in a temporary user
 * folder, and the digest and preset functions are run on the global RMG_Settings. File tests write
 * a text, load it, and compare fields, description and digest block. The digest and preset tests
 * change global state, so they keep the seed part of RMG_Settings, and the Presets fixture also
 * NonSync_Random, and put them back at the end.
 */
#include "mapgen/map_seed.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "mapgen/rmg_settings.h"
#include "mapgen_fixture.h"

namespace {

std::u16string Text(const MapSeedClass& seed)
{
    return std::u16string(seed.Description);
}

// A seed file as a player's machine writes it, byte by byte: the
// description as hexadecimal code units, every setting in key order.
const char* const HAND_SEED = "[RandomMap]\r\n"
                              "Description=48,69,20AC\r\n"
                              "Width=2\r\nHeight=1\r\nNumPlayers=5\r\nSeed=1234\r\nMapType=3\r\n"
                              "Theater=1\r\nTime=2\r\nRegionSize=40\r\nRuggedness=50\r\nAccessibility=60\r\n"
                              "WaterAmount=70\r\nXelorite=80\r\nXeloriteLayout=90\r\nVegetation=11\r\n"
                              "UrbanPresence=12\r\nResources=3\r\n";

TEST(MapSeed, AHandWrittenFileReadsEverySettingAndWritesItBackTheSame)
{
    UserFolderScope folder;
    folder.Write("HAND.SED", HAND_SEED);
    MapSeedClass seed;
    ASSERT_TRUE(seed.Load_File("HAND.SED"));
    // The units are hexadecimal: 48 is H, 69 is i and 20AC is the euro sign, which shows that a
    // unit may have more than two digits.
    EXPECT_EQ(Text(seed), u"Hi\u20AC");
    // The fields stand in the order of the keys in HAND_SEED, so the expected list below can be
    // read straight off the file text.
    const std::vector<int32_t> got = {seed.Width,       seed.Height,     seed.NumPlayers,    seed.Seed,
                                      seed.MapType,     seed.Theater,    seed.Time,          seed.RegionSize,
                                      seed.Ruggedness,  seed.Accessibility, seed.WaterAmount, seed.Xelorite,
                                      seed.XeloriteLayout, seed.Vegetation, seed.UrbanPresence, seed.Resources};
    EXPECT_EQ(got, (std::vector<int32_t>{2, 1, 5, 1234, 3, 1, 2, 40, 50, 60, 70, 80, 90, 11, 12, 3}));

    // With a null description the seed's own text is written, as the search for 48,69,20AC below
    // confirms.
    ASSERT_TRUE(seed.Save_File("BACK.SED", nullptr));
    const std::string back = folder.Read("BACK.SED");
    EXPECT_NE(back.find("[RandomMap]"), std::string::npos);
    EXPECT_NE(back.find("Description=48,69,20AC"), std::string::npos) << back;
    MapSeedClass again;
    ASSERT_TRUE(again.Load_File("BACK.SED"));
    uint8_t a[MapSeedClass::DIGEST_BLOCK_SIZE];
    uint8_t b[MapSeedClass::DIGEST_BLOCK_SIZE];
    seed.Digest_Block(a);
    again.Digest_Block(b);
    // Vectors are compared because == on two arrays would compare their addresses.
    EXPECT_EQ(std::vector<uint8_t>(a, a + sizeof(a)), std::vector<uint8_t>(b, b + sizeof(b)));
    // The description does not enter the digest, so equal blocks say nothing about it and it needs
    // its own check.
    EXPECT_EQ(Text(again), Text(seed));
}

TEST(MapSeed, SavingKeepsOnlyItsSectionAndMissingKeysKeepTheirValues)
{
    UserFolderScope folder;
    folder.Write("OLD.SED", "[Other]\r\nKey=1\r\n[RandomMap]\r\nSeed=77\r\n");
    MapSeedClass seed;
    // Both values lie inside the ranges that loading enforces (Width up to 3, NumPlayers 2 to 8),
    // so a change after the load could not be put down to clamping.
    seed.Width = 3;
    seed.NumPlayers = 6;
    const std::u16string before = Text(seed);
    ASSERT_TRUE(seed.Load_File("OLD.SED"));
    EXPECT_EQ(seed.Seed, 77);
    EXPECT_EQ(seed.Width, 3);
    EXPECT_EQ(seed.NumPlayers, 6);
    // No Description key: the default text (none while no table is loaded).
    EXPECT_EQ(Text(seed), before);

    // The target already holds the [Other] section, so its absence afterwards shows that the file
    // is replaced, not merged. A description passed in also becomes the seed's own text.
    ASSERT_TRUE(seed.Save_File("OLD.SED", u"Mine"));
    const std::string saved = folder.Read("OLD.SED");
    EXPECT_EQ(saved.find("[Other]"), std::string::npos);
    EXPECT_EQ(Text(seed), u"Mine");
    // No temporary file is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Map_Path("OLD.SED.new")));
}

TEST(MapSeed, RefusedNamesAndUnreadableFilesChangeNothing)
{
    UserFolderScope folder;
    MapSeedClass seed;
    seed.Seed = 9;
    // The cast gives the list one element type, since nullptr alone would not deduce to const
    // char*. Three names are refused for their form; the last is well formed but has no file.
    for (const char* name : {static_cast<const char*>(nullptr), "../X.SED", "sub/X.SED", "MISSING.SED"}) {
        EXPECT_FALSE(seed.Load_File(name)) << (name ? name : "null");
    }
    EXPECT_EQ(seed.Seed, 9);
    EXPECT_FALSE(seed.Save_File(nullptr, nullptr));
    EXPECT_FALSE(seed.Save_File("../ESCAPE.SED", nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.Root / "ESCAPE.SED"));
}

// Every field is brought into its range when a file is read, so that a
// seed from another machine cannot index a table out of bounds.
TEST(MapSeed, LoadingClampsEverySetting)
{
    UserFolderScope folder;
    struct Case {
        const char* Key;
        int32_t Value;
        // A pointer to member lets one loop read whichever field the key names: for Theater=7,
        // seed.*c.Field is seed.Theater, expected to be 2.
        int32_t MapSeedClass::*Field;
        int32_t Expected;
    };
    const Case cases[] = {
        {"Seed", 70000, &MapSeedClass::Seed, 65535},       {"Seed", -1, &MapSeedClass::Seed, 0},
        {"Xelorite", 0, &MapSeedClass::Xelorite, 1},       {"NumPlayers", 9, &MapSeedClass::NumPlayers, 8},
        {"NumPlayers", 0, &MapSeedClass::NumPlayers, 2},   {"Theater", 7, &MapSeedClass::Theater, 2},
        {"Theater", -3, &MapSeedClass::Theater, 0},        {"Time", 4, &MapSeedClass::Time, 3},
        {"Width", 12, &MapSeedClass::Width, 3},            {"MapType", 5, &MapSeedClass::MapType, 4},
        {"Resources", -1, &MapSeedClass::Resources, 0},    {"Vegetation", 101, &MapSeedClass::Vegetation, 100},
    };
    for (const Case& c : cases) {
        folder.Write("C.SED", std::string("[RandomMap]\n") + c.Key + "=" + std::to_string(c.Value) + "\n");
        // A fresh seed is needed for each case: missing keys keep their values, so a reused one
        // would carry earlier results along.
        MapSeedClass seed;
        ASSERT_TRUE(seed.Load_File("C.SED"));
        EXPECT_EQ(seed.*c.Field, c.Expected) << c.Key << "=" << c.Value;
    }
    // Valid values stay as they are.
    folder.Write("V.SED", HAND_SEED);
    MapSeedClass seed;
    ASSERT_TRUE(seed.Load_File("V.SED"));
    // The first test shows that these values load unchanged, so equal blocks mean that Clamp
    // altered none of the settings in the digest.
    MapSeedClass clamped = seed;
    clamped.Clamp();
    uint8_t a[MapSeedClass::DIGEST_BLOCK_SIZE];
    uint8_t b[MapSeedClass::DIGEST_BLOCK_SIZE];
    seed.Digest_Block(a);
    clamped.Digest_Block(b);
    EXPECT_EQ(std::vector<uint8_t>(a, a + sizeof(a)), std::vector<uint8_t>(b, b + sizeof(b)));
}

TEST(MapSeed, TheDescriptionIsCutToItsFieldAndTerminated)
{
    UserFolderScope folder;
    std::string units;
    // The text has to be longer than the field for the cut to show; 200 units of 41 are written,
    // with a comma before each but the first.
    for (int32_t i = 0; i < 200; ++i) {
        units += (i != 0 ? ",41" : "41");
    }
    folder.Write("LONG.SED", "[RandomMap]\nDescription=" + units + "\n");
    MapSeedClass seed;
    ASSERT_TRUE(seed.Load_File("LONG.SED"));
    // One unit of the field is left for the terminator.
    EXPECT_EQ(Text(seed).size(), size_t(MapSeedClass::DESCRIPTION_LENGTH - 1));
}

// The digest reads a fixed little-endian image of the settings: the same
// key on every build, the description left out.
TEST(MapSeed, TheDigestIsFixedAndIgnoresTheDescription)
{
    RMGSettingsClass& s = RMG_Settings;
    const MapSeedClass kept = s;
    // Assigning through the base reference resets the seed part and leaves alone whatever
    // RMGSettingsClass adds.
    static_cast<MapSeedClass&>(s) = MapSeedClass();
    // Defaults: 0,1,1,0,1,0,2,0,0,0,0,0,0,0,0,-1 folded by rotate-and-add.
    uint32_t h = 0;
    for (uint32_t w : {0u, 1u, 1u, 0u, 1u, 0u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0xFFFFFFFFu}) {
        // Rotate left by one, then add. The first seven words take h through 0, 1, 3, 6, 13, 26
        // and 54; eight zeros double it to 13824; the last word gives 27648 - 1 = 27647, which is
        // 6BFF.
        h = ((h << 1) | (h >> 31)) + w;
    }
    // 64 one-bit rotations are two full turns of a 32-bit word, so h ends as it began, just as if
    // 64 zero words were folded in.
    for (int32_t i = 0; i < 64; ++i) {
        h = (h << 1) | (h >> 31);
    }
    char expected[12];
    std::snprintf(expected, sizeof(expected), "%08X", h);
    EXPECT_EQ(Format_Hex_Digest(), expected);
    EXPECT_EQ(Format_Hex_Digest(), "00006BFF");
    s.Description[0] = u'Z';
    EXPECT_EQ(Format_Hex_Digest(), "00006BFF");
    s.Seed = 0;
    EXPECT_NE(Format_Hex_Digest(), "00006BFF");
    // The checks above are EXPECT, not ASSERT, so this line is reached even when one of them
    // fails.
    static_cast<MapSeedClass&>(s) = kept;
}

class Presets : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kept = RMG_Settings;
        KeptRandom = NonSync_Random;
        // The order test starts its own generator from the same 0, so both give the same numbers.
        NonSync_Random = R250RandomClass(0);
        RMG_Settings.VegetationMinimums.Clear();
        RMG_Settings.VegetationMaximums.Clear();
    }
    void TearDown() override
    {
        static_cast<MapSeedClass&>(RMG_Settings) = Kept;
        RMG_Settings.VegetationMinimums.Clear();
        RMG_Settings.VegetationMaximums.Clear();
        NonSync_Random = KeptRandom;
    }
    MapSeedClass Kept;
    R250RandomClass KeptRandom;
};

// The presets draw in a fixed order: the same non-synchronised draws give
// the same settings.
TEST_F(Presets, AMapTypeDrawsItsRangesInOrder)
{
    RMG_Settings.Resources = 2;
    RMG_Apply_Map_Type(0);
    // Each call takes the next number, so the order of the checks is itself under test. Xelorite
    // is expected as a plain 40: a draw for it would shift all later ones.
    R250RandomClass replay(0);
    EXPECT_EQ(RMG_Settings.WaterAmount, replay(75, 100));
    EXPECT_EQ(RMG_Settings.Ruggedness, replay(20, 100));
    EXPECT_EQ(RMG_Settings.UrbanPresence, replay(0, 50));
    EXPECT_EQ(RMG_Settings.Accessibility, replay(0, 100));
    EXPECT_EQ(RMG_Settings.RegionSize, replay(50, 100));
    EXPECT_EQ(RMG_Settings.Xelorite, 40);
    EXPECT_EQ(RMG_Settings.XeloriteLayout, replay(0, 100));
    EXPECT_EQ(RMG_Settings.Vegetation, replay(0, 100));
    EXPECT_EQ(RMG_Settings.Seed, replay(0, 65535));
}

TEST_F(Presets, AMinimumAboveTheMaximumGivesTheMaximum)
{
    for (int32_t t = 0; t < 5; ++t) {
        RMG_Settings.VegetationMinimums.Add(60);
        RMG_Settings.VegetationMaximums.Add(40);
    }
    // Each map type from 0 to 4 is applied four times; with limits of 60 and 40 the result has to
    // be 40 whatever is drawn.
    for (int32_t i = 0; i < 20; ++i) {
        RMG_Apply_Map_Type(i % 5);
        EXPECT_EQ(RMG_Settings.Vegetation, 40);
    }
}

TEST_F(Presets, ASurpriseIsNeverAnArchipelagoNorUrban)
{
    std::set<int32_t> types;
    std::set<int32_t> theaters;
    for (int32_t i = 0; i < 1000; ++i) {
        RMG_Randomize_Settings();
        types.insert(RMG_Settings.MapType);
        theaters.insert(RMG_Settings.Theater);
        ASSERT_EQ(RMG_Settings.Width, RMG_Settings.Height);
        ASSERT_GE(RMG_Settings.Seed, 0);
        ASSERT_LE(RMG_Settings.Seed, 65535);
    }
    // Equality works both ways: types 1 to 4 must each turn up in the 1000 runs, and type 0 and
    // theater 2 must not.
    EXPECT_EQ(types, (std::set<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(theaters, (std::set<int32_t>{0, 1}));
}

}  // namespace
