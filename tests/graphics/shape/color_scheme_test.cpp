/*
 * Checks how color schemes are made, found and dropped, and how the registry builds a set of them
 * for each extra palette file. Schemes made by name go into the global ColorSchemes list, while
 * those of an extra palette stay in the registry's own sets. A set can be made only once a theater
 * is chosen, because the theater picks the file's suffix. The list, the registry and the target
 * surface are global state, so the fixture sets up the surface before each test and clears all
 * three afterwards.
 */
#include "graphics/shape/color_scheme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/light_convert.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"

namespace {

// Unit and Theater are palettes from different seeds, so a test can tell which of them an entry
// came from.
class ColorSchemeTest : public ::testing::Test {
protected:
    ColorSchemeTest() : Screen(4, 4, 2), Unit(Random_Palette(1)), Theater(Random_Palette(2))
    {
        Use_565();
        ColorScheme::TargetSurface = &Screen;
    }
    ~ColorSchemeTest() override
    {
        // Deleting a scheme takes it out of ColorSchemes, which is what ends this loop and moves
        // the next one to index 0.
        while (ColorSchemes.Count() > 0) {
            delete ColorSchemes[0];
        }
        ColorSchemeRegistry::Destroy();
        // The static pointer must not outlive Screen, which is a member of this fixture.
        ColorScheme::TargetSurface = nullptr;
        Archive.reset();
    }

    // A cached archive holding palette files of 6-bit components.
    void Open_Archive(const std::vector<MixMember>& members)
    {
        const std::string path = Folder / "PALS.MIX";
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Write_Mix_File(path.c_str(), members, {}));
        Archive = std::make_unique<MixFileClass>(path.c_str(), nullptr);
        ASSERT_TRUE(Archive->Cache());
    }

    // 768 bytes are 256 colors of three components. They count up from first and wrap at 64, so
    // the first byte tells which file was loaded.
    static std::vector<uint8_t> Palette_File(uint8_t first)
    {
        std::vector<uint8_t> bytes(768);
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = uint8_t((first + i) % 64);
        }
        return bytes;
    }

    BSurface Screen;
    PaletteClass Unit;
    PaletteClass Theater;
    TempFolder Folder;
    std::unique_ptr<MixFileClass> Archive;
};

TEST_F(ColorSchemeTest, RampRunsFromTheColorDownToBlack)
{
    PaletteClass target;
    // The caller owns the returned converter. It can go at once, because the test looks only at
    // the palette written to target.
    delete Make_Scheme_Converter(HSVClass(0, 255, 255), Unit, target, Theater, nullptr, 1000, 1000, 1000, 1);
    EXPECT_EQ(target[16].Red, 250);
    EXPECT_EQ(target[16].Green, 58);
    EXPECT_EQ(target[16].Blue, 58);
    EXPECT_EQ(target[31].Red + target[31].Green + target[31].Blue, 0);
    // These entries lie just outside the ramp of 16 to 31 and at both ends of the palette; they
    // must come through from Unit unchanged.
    for (int i : {0, 15, 32, 255}) {
        EXPECT_EQ(target[i].Red, Unit[i].Red) << i;
    }

    // Without saturation: grey shades of the value, falling to black.
    PaletteClass grey;
    ConvertClass* plain = Make_Scheme_Plain_Converter(HSVClass(90, 0, 200), Unit, Theater, &Screen, &grey);
    ASSERT_NE(plain, nullptr);
    delete plain;
    for (int i = 16; i < 32; ++i) {
        EXPECT_EQ(grey[i].Red, grey[i].Green) << i;
        EXPECT_EQ(grey[i].Green, grey[i].Blue) << i;
        // Entry 15 is not part of the ramp, so entry 16 has no shade before it to compare with.
        if (i > 16) {
            EXPECT_LE(grey[i].Red, grey[i - 1].Red) << i;
        }
    }
    EXPECT_EQ(grey[31].Red, 0);

    PaletteClass dark;
    delete Make_Scheme_Converter(HSVClass(40, 200, 0), Unit, dark, Theater, nullptr, 1000, 1000, 1000, 1);
    for (int i = 16; i < 32; ++i) {
        EXPECT_EQ(dark[i].Red + dark[i].Green + dark[i].Blue, 0) << i;
    }
}

TEST_F(ColorSchemeTest, SchemesAreFoundByNameIgnoringCaseAndByShadeCount)
{
    // The same name with another shade count is a scheme of its own, so the two Grey calls give 0
    // and 1.
    EXPECT_EQ(ColorScheme::Find_Index_Or_Add("Grey", HSVClass(0, 0, 160), Unit, Theater, 1), 0);
    EXPECT_EQ(ColorScheme::Find_Index_Or_Add("Grey", HSVClass(0, 0, 160), Unit, Theater, 53), 1);
    EXPECT_EQ(ColorScheme::Find_Index_Or_Add("Red", HSVClass(0, 255, 255), Unit, Theater, 1), 2);
    // A repeated name finds the first scheme; its color is not used.
    EXPECT_EQ(ColorScheme::Find_Index_Or_Add("RED", HSVClass(80, 1, 1), Unit, Theater, 1), 2);
    ASSERT_EQ(ColorSchemes.Count(), 3);

    ColorScheme* grey = ColorScheme::Find("grey", 1);
    ASSERT_NE(grey, nullptr);
    EXPECT_STREQ(grey->Name, "Grey");
    // In the global list the ID is one more than the index here; in a palette's set it equals the
    // index.
    EXPECT_EQ(grey->ID, 1);
    EXPECT_EQ(ColorScheme::Find("Grey", 53), ColorSchemes[1]);
    EXPECT_EQ(ColorSchemes[1]->ShadeCount, 53);
    EXPECT_EQ(ColorScheme::Find("Blue", 1), nullptr);
    EXPECT_EQ(ColorScheme::Find_Index("Grey", 2), -1);
    // Equality does not look at the shade count: these two have 1 and 53.
    EXPECT_TRUE(*grey == *ColorSchemes[1]);
    EXPECT_TRUE(*grey != *ColorSchemes[2]);
    EXPECT_EQ(grey->Color_Indices[2], 25);

    // The converter draws from the scheme's own palette.
    ASSERT_NE(grey->Converter, nullptr);
    EXPECT_EQ(grey->Converter->SourcePalette, &grey->Palette);
    EXPECT_EQ(grey->Converter->TargetPalette, &Theater);
    // A second Init must leave a converter that carries the new tint.
    grey->Init(Unit, Theater, 500, 1000, 1000);
    ASSERT_NE(grey->Converter, nullptr);
    EXPECT_EQ(grey->Converter->Tint[0], 500);

    delete grey;
    EXPECT_EQ(ColorSchemes.Count(), 2);
    // The later schemes move down when one is deleted, so an index kept from before no longer
    // fits: Grey with 53 shades goes from 1 to 0.
    EXPECT_EQ(ColorScheme::Find_Index("Grey", 53), 0);
}

TEST_F(ColorSchemeTest, ExtraPalettesGetASchemeSetPerTheater)
{
    std::vector<uint8_t> short_file(700, 1);
    Open_Archive({{"XTRASNO.PAL", Palette_File(3)}, {"XTRAURB.PAL", Palette_File(9)}, {"CUTSNO.PAL", short_file}});
    ColorSchemeRegistry::Add_Color("Gold", HSVClass(30, 200, 220));
    ColorSchemeRegistry::Add_Color("Teal", HSVClass(120, 180, 200));
    EXPECT_EQ(ColorSchemeRegistry::Color_Count(), 2);

    // No theater yet: nothing is registered.
    EXPECT_EQ(ColorScheme::Find_Or_Make("xtra"), nullptr);
    EXPECT_EQ(ColorSchemeRegistry::Palette_Count(), 0);

    ColorSchemeRegistry::Set_Theater(1, Theater);
    DynamicVectorClass<ColorScheme*>* set = ColorScheme::Find_Or_Make("xtra");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(ColorScheme::Find_Or_Make("XTRA"), set);
    EXPECT_EQ(ColorSchemeRegistry::Find_Palette("Xtra"), set);
    // Two colors times two shade counts, 1 and 53, in the order Gold 1, Gold 53, Teal 1, Teal 53.
    ASSERT_EQ(set->Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        const ColorScheme* scheme = (*set)[i];
        EXPECT_EQ(scheme->ID, i);
        EXPECT_EQ(scheme->ShadeCount, i % 2 == 0 ? 1 : 53);
        EXPECT_STREQ(scheme->Name, i < 2 ? "Gold" : "Teal");
    }
    EXPECT_EQ((*set)[0]->Palette[0].Red, 3 * 4);  // the file's components, widened
    // The global list stays empty, so name lookups there do not see the schemes of extra palettes.
    EXPECT_EQ(ColorSchemes.Count(), 0);
    EXPECT_EQ(ColorScheme::Find_Or_Make("NOPE"), nullptr);
    EXPECT_EQ(ColorScheme::Find_Or_Make("CUT"), nullptr);  // shorter than a palette
    EXPECT_EQ(ColorSchemeRegistry::Palette_Count(), 1);

    SchemePaletteIterator it;
    EXPECT_EQ(ColorSchemeRegistry::Next_Palette(it), set);
    EXPECT_EQ(ColorSchemeRegistry::Next_Palette(it), nullptr);
    EXPECT_TRUE(it.Done);

    // Temperate has no such file; urban has.
    ColorSchemeRegistry::Set_Theater(0, Theater);
    // Changing the theater drops the sets that have no file in the new one.
    EXPECT_EQ(ColorSchemeRegistry::Palette_Count(), 0);
    EXPECT_EQ(ColorScheme::Find_Or_Make("XTRA"), nullptr);
    ColorSchemeRegistry::Set_Theater(2, Theater);
    // Find_Palette is enough here: the name was asked for under an earlier theater, and its set is
    // back after the switch without a Find_Or_Make.
    set = ColorSchemeRegistry::Find_Palette("XTRA");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ((*set)[0]->Palette[0].Red, 9 * 4);
}

TEST_F(ColorSchemeTest, NamesHashAsUnsignedBytesAndAreCutTo255Characters)
{
    // ASCII keeps its buckets; bytes above 127 no longer turn negative.
    EXPECT_EQ(Scheme_Name_Hash(HashString("TEM")), ((('T' % 31) * 26 + 'E') % 31 * 26 + 'M') % 31);
    EXPECT_EQ(Scheme_Name_Hash(HashString("\xE9")), 0xE9 % 31);
    for (const char* name : {"\xFF\xFF\xFF", "A\x80Z", "\xC3\xA9t\xC3\xA9"}) {
        const int32_t h = Scheme_Name_Hash(HashString(name));
        // The hash picks one of 31 buckets, so a negative result would point in front of the
        // table.
        EXPECT_GE(h, 0) << name;
        EXPECT_LT(h, 31) << name;
    }

    const std::string long_name(300, 'Q');
    ColorSchemeRegistry::Add_Color(long_name.c_str(), HSVClass(1, 2, 3));
    EXPECT_EQ(std::string(ColorSchemeRegistry::Instance->Names[0]), long_name.substr(0, 255));

    // The member's name is built from all 300 characters, although the stored node keeps 255.
    Open_Archive({{long_name + "SNO.PAL", Palette_File(0)}});
    ColorSchemeRegistry::Set_Theater(1, Theater);
    ASSERT_NE(ColorScheme::Find_Or_Make(long_name.c_str()), nullptr);
    // Find gives the place of the stored node pointer, hence the two dereferences below.
    SchemeNode** node = ColorSchemeRegistry::Instance->Palettes.Find(HashString(long_name.c_str()));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(std::string((*node)->Name), long_name.substr(0, 255));
}

}  // namespace
