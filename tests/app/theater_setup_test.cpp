/*
 * Checks Init_Theater against small archives that are built in memory and written as members of
 * one outer archive in a temporary folder. The fixture caches that outer archive, points the
 * loading-screen hook at Progress and puts the globals back afterwards, because archives,
 * palettes, schemes and LastMapTheater outlive a test. A case picks its starting theater by
 * writing LastMapTheater, calls Init_Theater and reads the globals it fills. A last test, outside
 * the fixture, looks at the same globals after a TestWorld has loaded.
 */
#include "app/theater_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/side_archives.h"
#include "display/map_section_rows.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/bsurface.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/text/game_ini.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"
#include "net/session/session.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "map/theater/theater.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Percentages in the order they were reported. It sits at namespace scope because the hook's
// lambda captures nothing.
std::vector<int32_t> Progress;

// Returns the archive as bytes, so that it can itself be a member of another archive. A failed
// build is noted with EXPECT, since ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> Archive_Of(const std::vector<MixMember>& members)
{
    std::vector<uint8_t> image;
    EXPECT_TRUE(Build_Mix_Image(members, {}, image));
    return image;
}

// A palette file of 6-bit components.
std::vector<uint8_t> Palette_File(uint8_t first)
{
    // 256 entries of three bytes. The values wrap at 64: with first 5, the last byte is (5 + 767)
    // % 64 = 4.
    std::vector<uint8_t> bytes(768);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = uint8_t((first + i) % 64);
    }
    return bytes;
}

// A one-frame shape of that width.
std::vector<uint8_t> Shape_File(int width)
{
    ShapeFrameImage frame;
    frame.Width = width;
    frame.Height = 2;
    // The tests tell one theater's shape from another's by the width, so the pixels can be
    // uniform.
    frame.Pixels.assign(size_t(width * 2), 1);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Build_Shape_Image(width, 2, {frame}, bytes));
    return bytes;
}

// Every theater's archives inside one cached outer archive; the temperate
// archive holds its palette and the unit palette, the others none.
class InitTheaterTest : public ::testing::Test {
protected:
    InitTheaterTest() : Screen(4, 4, 2)
    {
        Use_565();
        ColorScheme::TargetSurface = &Screen;
        std::vector<MixMember> members = {
            {"TEMPERAT.MIX", Archive_Of({{"TEMPERAT.PAL", Palette_File(5)}})},
            {"TEM.MIX", Archive_Of({{"UNITTEM.PAL", Palette_File(9)}, {"LAMP.TEM", Shape_File(4)}})},
            {"SNOW.MIX", Archive_Of({{"LAMP.SNO", Shape_File(6)}})},
            {"SNO.MIX", Archive_Of({{"SNO.INI", {'[', 'A', ']', '\n'}}})},
            {"URBAN.MIX", Archive_Of({{"URBAN.INI", {'[', 'A', ']', '\n'}}})},
            {"URB.MIX", Archive_Of({{"URB.INI", {'[', 'A', ']', '\n'}}})},
        };
        // These need to exist and open, nothing more; the one member is named after its archive,
        // as in ISOTEMP.MIX.INI.
        for (const char* name : {"ISOTEMP.MIX", "ISOSNOW.MIX", "ISOURB.MIX", "ISOGEN.MIX", "GENERIC.MIX"}) {
            members.push_back({name, Archive_Of({{std::string(name) + ".INI", {'[', 'A', ']', '\n'}}})});
        }
        const std::string path = Folder / "OUTER.MIX";
        EXPECT_TRUE(Write_Mix_File(path.c_str(), members, {}));
        Outer = std::make_unique<MixFileClass>(path.c_str(), nullptr);
        Outer->Cache();
        Progress.clear();
        SessionRows.Loading_Screen = [](int32_t percent) { Progress.push_back(percent); };
    }
    ~InitTheaterTest() override
    {
        // The theater archives were found inside Outer, so they are let go before it is.
        Release_Theater_Mixfiles();
        Outer.reset();
        SessionRows.Loading_Screen = nullptr;
        // Ends because deleting a scheme also takes it off ColorSchemes, which moves the next one
        // to index 0.
        while (ColorSchemes.Count() > 0) {
            delete ColorSchemes[0];
        }
        ColorSchemeRegistry::Destroy();
        ColorScheme::TargetSurface = nullptr;
        // Init_Theater compares with this number, so a value left behind would change which
        // archives the next test sees opened.
        LastMapTheater = -1;
        GamePalette = PaletteClass();
        GamePaletteTwin = PaletteClass();
        UnitPalette = PaletteClass();
    }

    void Add_Schemes(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            // The pointer is not kept: the scheme enters itself in ColorSchemes, and the loops
            // that empty that list delete it. The hue stays within a byte for the counts used, at
            // most 25 * 9 = 225.
            new ColorScheme(("S" + std::to_string(i)).c_str(), HSVClass(uint8_t(i * 9), 200, 200), UnitPalette,
                            GamePalette, 1, true);
        }
    }

    BSurface Screen;
    // Declared before Outer, so the folder is destroyed after the archive that was opened from it.
    TempFolder Folder;
    std::unique_ptr<MixFileClass> Outer;
};

// In these rows the four theater archives open whenever the theater differs from the last one,
// while GenericMix opens only on a change to temperate.
TEST_F(InitTheaterTest, OpensOnlyWhatTheChangeOfTheaterNeeds)
{
    struct Case {
        int32_t Before;
        TheaterType After;
        bool Generic;
        bool Theater;
    };
    const Case cases[] = {
        {THEATER_SNOW, THEATER_TEMPERATE, true, true},
        {THEATER_TEMPERATE, THEATER_URBAN, false, true},
        {THEATER_TEMPERATE, THEATER_TEMPERATE, false, false},
        {THEATER_NONE, THEATER_TEMPERATE, true, true},
        {THEATER_NONE, THEATER_SNOW, false, true},
        {THEATER_URBAN, THEATER_SNOW, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Before) + " -> " + std::to_string(c.After));
        Release_Theater_Mixfiles();
        // Set by hand so that a row starts from its own theater, whatever the row before it did.
        LastMapTheater = c.Before;
        Init_Theater(c.After);
        EXPECT_EQ(GenericMix != nullptr, c.Generic);
        for (MixFileClass* archive : {TheaterMix, TheaterSuffixMix, IsoTheaterMix, IsoGenericMix}) {
            EXPECT_EQ(archive != nullptr, c.Theater);
        }
        if (c.Theater) {
            // Being non-null is not enough: the archive must be the one registered under the
            // theater's root name, such as TEMPERAT.MIX.
            EXPECT_EQ(TheaterMix, MixFileClass::Finder((Theater_Record(c.After)->Root + std::string(".MIX")).c_str()));
            EXPECT_NE(TheaterMix->CachedData, nullptr);
            EXPECT_NE(TheaterSuffixMix->CachedData, nullptr);
        }
    }
    // A number outside the table (a saved game's, say) changes nothing.
    Release_Theater_Mixfiles();
    // The rows above have reported progress; once cleared, an empty list shows that the call
    // returned before its first report.
    Progress.clear();
    Init_Theater(TheaterType(3));
    EXPECT_TRUE(Progress.empty());
    EXPECT_EQ(TheaterMix, nullptr);
}

TEST_F(InitTheaterTest, LoadsThePalettesAndFallsBackToTheRamp)
{
    Init_Theater(THEATER_TEMPERATE);
    // The file's 6-bit components are shifted up to 8 bits, so 5 becomes 20.
    EXPECT_EQ(GamePalette[0].Red, 5 << 2);
    // The last byte of the file is the blue of entry 255: 4, shifted to 16.
    EXPECT_EQ(GamePalette[255].Blue, ((5 + 767) % 64) << 2);
    EXPECT_EQ(UnitPalette[0].Red, 9 << 2);
    EXPECT_EQ(std::memcmp(&GamePaletteTwin, &GamePalette, sizeof(PaletteClass)), 0);
    EXPECT_EQ(ColorSchemeRegistry::Get().Theater, THEATER_TEMPERATE);
    EXPECT_EQ(ColorSchemeRegistry::Get().TheaterPalette, &GamePalette);

    // Urban has neither palette: the ramp, and the unit palette stays.
    LastMapTheater = THEATER_TEMPERATE;
    Init_Theater(THEATER_URBAN);
    // Red climbs, green falls and blue climbs four times as fast, wrapping at 256. Entry 100 is
    // 100, 155, 144 and entry 255 is 255, 0, 252.
    for (int32_t i : {0, 1, 100, 255}) {
        EXPECT_EQ(GamePalette[i].Red, i);
        EXPECT_EQ(GamePalette[i].Green, 255 - i);
        EXPECT_EQ(GamePalette[i].Blue, (i * 4) % 256);
    }
    EXPECT_EQ(UnitPalette[0].Red, 9 << 2);
    EXPECT_EQ(ColorSchemeRegistry::Get().Theater, THEATER_URBAN);
}

TEST_F(InitTheaterTest, TypesWithTheaterArtFetchItAgain)
{
    auto scenario = std::make_unique<ScenarioClass>();
    Scen = scenario.get();
    UnitTypeClass lamp("LAMP");
    // Marks the type as having art per theater: the same name LAMP then leads to LAMP.TEM, 4 wide,
    // or to LAMP.SNO, 6 wide.
    lamp.Theater = true;
    std::strcpy(lamp.ImageName, "LAMP");
    Init_Theater(THEATER_TEMPERATE);
    EXPECT_EQ(Scen->Theater, THEATER_TEMPERATE);
    ASSERT_NE(lamp.Image, nullptr);
    EXPECT_EQ(lamp.Image->Get_Width(), 4);
    LastMapTheater = THEATER_TEMPERATE;
    Init_Theater(THEATER_SNOW);
    ASSERT_NE(lamp.Image, nullptr);
    EXPECT_EQ(lamp.Image->Get_Width(), 6);
    // The scenario is freed when this scope ends, so the global must not go on pointing at it.
    Scen = nullptr;
}

TEST_F(InitTheaterTest, RebuildsTheSchemesAndReportsProgressUpTo25)
{
    struct Case {
        int32_t Schemes;
        // The expected reports; the plain name Progress further down is still the recorded list.
        std::vector<int32_t> Progress;
    };
    // The reports open with 8, 6, 12, which does go backwards once. With 3 schemes, scheme n
    // reports 12 + 13 * n / 3 in whole numbers: 16, 20, 25. With 26, two schemes share a step, and
    // with none 25 is still reported.
    const Case cases[] = {
        {0, {8, 6, 12, 25}},
        // Fewer than 13 spread 12..25 over the count.
        {3, {8, 6, 12, 16, 20, 25}},
        {26, {8, 6, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Schemes);
        while (ColorSchemes.Count() > 0) {
            delete ColorSchemes[0];
        }
        Add_Schemes(c.Schemes);
        LastMapTheater = THEATER_NONE;
        Progress.clear();
        Init_Theater(THEATER_TEMPERATE);
        EXPECT_EQ(Progress, c.Progress);
    }
}

}  // namespace

namespace {

// A generated world's theater comes from the archives the set-up opens, and
// its profile holds the neutral archive and the first side's.
TEST(InitTheaterWorld, TheWorldsFilesComeFromTheTheatersArchives)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded());
    for (MixFileClass* archive : {TheaterMix, TheaterSuffixMix, IsoTheaterMix, IsoGenericMix, GenericMix}) {
        EXPECT_NE(archive, nullptr);
    }
    EXPECT_TRUE(GameFileClass::Exists("TEMPERAT.INI"));
    EXPECT_EQ(MixFileClass::Finder("TEMPERAT.MIX"), TheaterMix);
    // No root palette: the ramp; the unit palette from the suffix archive.
    EXPECT_EQ(GamePalette[10].Green, 245);
    // Differing from the black palette is enough to show that a unit palette was loaded.
    EXPECT_NE(std::memcmp(&UnitPalette, &BlackPalette, sizeof(PaletteClass)), 0);

    // The neutral archive is prepared before the side's, and the two are released in reverse.
    EXPECT_TRUE(Prepare_Neutral_Mixfile());
    EXPECT_TRUE(Prepare_Side_Mixfiles(0));
    EXPECT_TRUE(UIINI.Is_Present("AdvancedCommandBar", "ButtonList"));
    Release_Side_Mixfiles();
    Release_Neutral_Mixfile();
}

}  // namespace
