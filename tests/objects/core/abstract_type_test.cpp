/*
 * Tests the common base of the object types: naming, the AbstractTypes list, INI reading and
 * writing, the CRC and the saved record. The fixture sets up a string table with the single label
 * Name:GI, and a type's UIText is looked up there from its UIName after an INI read or a load. The
 * record holds the common 18 bytes and then three fixed-size texts, whose sizes also set where
 * longer names are cut. Types enter the list when constructed and leave it when destroyed, so each
 * test has to start with an empty list.
 */
#include "objects/core/abstract_type.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/crc.h"
#include "io/stream/buffer_straw.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "objects/core/core_objects.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Turns a null pointer into visible text, since building a string from null is undefined. Tests
// can thus tell a null UIText from an empty one.
std::u16string Text(const WideChar* text)
{
    return text != nullptr ? std::u16string(text) : std::u16string(u"<null>");
}

// A string table with one label, and no type alive around each test.
class TypeTest : public CoreTest {
protected:
    TypeTest()
    {
        EXPECT_EQ(AbstractTypes.Count(), 0);
        // The table is written as types.csf but loaded under the name types.str, so the loader has
        // to find the .csf file by itself.
        Write_Bytes(Folder / "types.csf", Write_CSF_Image({{"Name:GI", {{u"Rifle Soldier", ""}}}}));
        EXPECT_EQ(StringTable_Load((Folder / "types.str").c_str()), 1);
    }
    // Types local to a test body are destroyed before this runs, so their UIText pointers do not
    // outlive the table.
    ~TypeTest() override { StringTable_Shutdown(); }

    static void Load_INI(GameINIClass& ini, const std::string& text)
    {
        BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
        ini.Load_Straw(straw, false, false);
    }

    TempFolder Folder;
};

TEST_F(TypeTest, ConstructionNamesTheType)
{
    // Nameless types are numbered in eight upper-case hexadecimal digits.
    TestType first;
    TestType second;
    for (const TestType* type : {&first, &second}) {
        EXPECT_EQ(std::strlen(type->IniName), 8u);
        EXPECT_EQ(std::strspn(type->IniName, "0123456789ABCDEF"), 8u);
        EXPECT_STREQ(type->Name, type->IniName);
        EXPECT_STREQ(type->UIName, "");
        EXPECT_EQ(Text(type->UIText), u"");
    }
    // Only the step of one is checked, as the starting number depends on how many nameless types
    // came before. For example, 0000000F is followed by 00000010.
    EXPECT_EQ(std::strtoul(second.IniName, nullptr, 16), std::strtoul(first.IniName, nullptr, 16) + 1);

    // The name has 30 characters and IniName keeps 24 plus a terminator. Name gets the same
    // shortened text, although it has room for 48.
    TestType long_name("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    EXPECT_STREQ(long_name.IniName, "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_STREQ(long_name.Name, "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(long_name.ID, -1);  // the concrete class takes the ID
}

TEST_F(TypeTest, AbstractTypesListsTypesInOrderOfConstruction)
{
    auto first = std::make_unique<TestType>("A");
    auto middle = std::make_unique<TestType>("B");
    auto last = std::make_unique<TestType>("C");
    ASSERT_EQ(AbstractTypes.Count(), 3);
    // Removing the middle entry has to close the gap without moving the last one ahead of the
    // first.
    middle.reset();
    ASSERT_EQ(AbstractTypes.Count(), 2);
    EXPECT_EQ(AbstractTypes[0], first.get());
    EXPECT_EQ(AbstractTypes[1], last.get());
}

TEST_F(TypeTest, ReadINITakesNameAndUIName)
{
    const std::string long_name(60, 'n');
    const std::string long_label(40, 'L');
    const struct {
        std::string ini;
        bool found;
        std::string name;
        std::string ui_name;
        // A missing section leaves even the preset text alone. A section without UIName keeps the
        // label but looks its text up again, so "preset" gives way to "Rifle Soldier". In the last
        // case 60 characters are cut to 48 and 40 to 31, and the lookup uses the cut label.
        std::u16string ui_text;
    } cases[] = {
        {"[Other]\nName=X\n", false, "GI", "Name:GI", u"preset"},
        {"[GI]\nCost=5\n", true, "GI", "Name:GI", u"Rifle Soldier"},
        {"[GI]\nName=Rifle\nUIName=Name:GI\n", true, "Rifle", "Name:GI", u"Rifle Soldier"},
        {"[GI]\nUIName=Name:Nobody\n", true, "GI", "Name:Nobody", u"MISSING:'Name:Nobody'"},
        {"[GI]\nUIName=\n", true, "GI", "", u""},
        {"[GI]\nName=" + long_name + "\nUIName=" + long_label + "\n", true, long_name.substr(0, 48),
         long_label.substr(0, 31), u"MISSING:'" + std::u16string(31, u'L') + u"'"},
    };
    for (const auto& c : cases) {
        GameINIClass ini;
        Load_INI(ini, c.ini);
        TestType type("GI");
        std::strcpy(type.UIName, "Name:GI");
        type.UIText = u"preset";
        EXPECT_EQ(type.Read_INI(ini), c.found) << c.ini;
        EXPECT_EQ(type.Name, c.name) << c.ini;
        EXPECT_EQ(type.UIName, c.ui_name) << c.ini;
        EXPECT_EQ(Text(type.UIText), c.ui_text) << c.ini;
    }
}

TEST_F(TypeTest, WriteINIReplacesTheSection)
{
    for (const char* ui_name : {"", "Name:GI"}) {
        GameINIClass ini;
        Load_INI(ini, "[GI]\nCost=5\nName=Old\n");
        TestType type("GI");
        std::strcpy(type.Name, "Rifle");
        std::strcpy(type.UIName, ui_name);
        EXPECT_TRUE(type.Write_INI(ini));
        // An empty UIName is not written, which leaves Name as the single entry. Cost is gone
        // because the old section is dropped first.
        EXPECT_EQ(ini.Entry_Count("GI"), ui_name[0] != '\0' ? 2 : 1) << ui_name;
        EXPECT_FALSE(ini.Is_Present("GI", "Cost"));

        TestType again("GI");
        ASSERT_TRUE(again.Read_INI(ini));
        EXPECT_STREQ(again.Name, "Rifle");
        EXPECT_STREQ(again.UIName, ui_name);
    }
}

TEST_F(TypeTest, IsNamedIgnoresTheCaseOfLettersOnly)
{
    TestType type("Gi_2");
    for (const char* name : {"Gi_2", "GI_2", "gi_2"}) {
        EXPECT_TRUE(type.Is_Named(name)) << name;
    }
    // The whole name has to match: "Gi" is only its beginning and "Gi_2x" runs past its end.
    for (const char* name : {"Gi", "Gi_2x", "", "Gi-2"}) {
        EXPECT_FALSE(type.Is_Named(name)) << name;
    }
}

TEST_F(TypeTest, CRCFoldsTheCommonPartThenTheTexts)
{
    TestType type("GI");
    type.ID = 1000001;
    type.Dirty = true;
    std::strcpy(type.Name, "Rifle");
    std::strcpy(type.UIName, "Name:GI");

    CRCAccumulator by_hand;
    by_hand.Add_Long(1000001);
    by_hand.Add_Bool(true);
    // Each text goes in by its length, without terminator or unused bytes, so leftovers behind a
    // shorter name cannot change the CRC.
    by_hand.Add_Buffer("GI", 2);
    by_hand.Add_Buffer("Rifle", 5);
    by_hand.Add_Buffer("Name:GI", 7);
    CRCAccumulator crc;
    type.Compute_CRC(crc);
    EXPECT_EQ(crc.Value(), by_hand.Value());
    // The comparison above would miss a change inside CRCAccumulator that affects both sides, and
    // this fixed value catches it. The bytes add up as 4 + 1 + 2 + 5 + 7 = 19.
    EXPECT_EQ(crc.Value(), 100732701);  // zlib crc32 of the 19 bytes and one zero
}

TEST_F(TypeTest, SavedTypeLoadsBackWithItsText)
{
    TestType type("GI");
    std::strcpy(type.UIName, "Name:GI");
    std::strcpy(type.Name, "Rifle");
    type.Dirty = true;
    StreamRef stream;
    ASSERT_EQ(type.Save(stream, true), S_OK);
    // IniName starts at offset 18, UIName at 43 and Name at 75, for 124 bytes in all. UIText has
    // no place in the record.
    EXPECT_EQ(stream->Bytes().size(), 18u + 25 + 32 + 49);
    EXPECT_EQ(type.IsDirty(), S_FALSE);

    TestType loaded{NoInitClass()};
    // Even the constructor that leaves fields for Load sets UIText to an empty text, not null.
    EXPECT_EQ(Text(loaded.UIText), u"");
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(loaded.Load(stream), S_OK);
    EXPECT_STREQ(loaded.IniName, "GI");
    EXPECT_STREQ(loaded.UIName, "Name:GI");
    EXPECT_STREQ(loaded.Name, "Rifle");
    EXPECT_EQ(Text(loaded.UIText), u"Rifle Soldier");
    // The record was written before Save cleared the flag, so the copy comes back dirty. The
    // failed save below relies on that.
    EXPECT_TRUE(loaded.Dirty);

    // A write that fails in the texts leaves Dirty set.
    StreamRef failing;
    // Offset 50 lies inside UIName, so the common part and IniName have already been written when
    // the failure comes.
    failing->Fail_Writes_At(50, STG_E_MEDIUMFULL);
    EXPECT_EQ(loaded.Save(failing, true), STG_E_MEDIUMFULL);
    EXPECT_EQ(loaded.IsDirty(), S_OK);
}

TEST_F(TypeTest, LoadedTextsAreTerminatedAndShortRecordsFail)
{
    // Only the first key byte is set, which gives key 1 and zeros in the other common fields. The
    // texts fill their fields to the last byte, with no terminator.
    Bytes record(18, 0);
    record[0] = 1;
    record.insert(record.end(), 25, 'A');
    record.insert(record.end(), 32, 'B');
    record.insert(record.end(), 49, 'C');
    {
        StreamRef stream(record);
        TestType loaded{NoInitClass()};
        ASSERT_EQ(loaded.Load(stream), S_OK);
        // Load has to overwrite the last byte of each field with zero, so 25 letters become 24.
        // Otherwise reading IniName would run on into the memory behind it.
        EXPECT_EQ(loaded.IniName, std::string(24, 'A'));
        EXPECT_EQ(loaded.UIName, std::string(31, 'B'));
        EXPECT_EQ(loaded.Name, std::string(48, 'C'));
    }
    // The short reads fall in the common part, IniName, UIName and Name, in that order.
    for (uint64_t at : {10u, 30u, 60u, 120u}) {
        StreamRef stream(record);
        stream->Short_Reads_At(at);
        TestType loaded{NoInitClass()};
        EXPECT_EQ(loaded.Load(stream), E_FAIL) << at;
    }
}

}  // namespace
