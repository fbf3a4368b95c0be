/*
 * Checks VersionClass and the build-record texts. The first tests read a VersionClass through its
 * getters or plant values in its fields, with VERSION.TXT present or absent. The later ones
 * install a BuildRecord through Set_Build_Record and read the formatted texts back, including
 * short buffers and a date that cannot be converted. The installed record is global state, so the
 * fixture drops it after a test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/build_record.h"
#include "app/shell_test_support.h"
#include "app/version.h"

namespace {

// "VERSION.TXT" is read from the test's own folder.
class VersionTest : public FolderTest {
protected:
    void TearDown() override
    {
        // The tests install records that are their own locals, so the setting must not outlast
        // them.
        Set_Build_Record(nullptr);
        FolderTest::TearDown();
    }
};

TEST_F(VersionTest, NameAndNumberWithAndWithoutTheVersionFile)
{
    // Without the file first: once written, it stays in the folder for the rest of the test.
    for (const bool with_file : {false, true}) {
        if (with_file) {
            FILE* file = std::fopen("VERSION.TXT", "wb");
            ASSERT_NE(file, nullptr);
            // The text kept stops at the first carriage return, so neither the line end nor the
            // second line appears in it.
            std::fputs("2.15 build 8\r\r\nmore", file);
            std::fclose(file);
        }
        VersionClass version;
        EXPECT_STREQ(version.Version_Name(), "1.0");
        // The major version is in the upper 16 bits and the minor in the lower: 1 and 0 make
        // 0x10000.
        EXPECT_EQ(version.Version_Number(), 0x10000u);
        EXPECT_EQ(version.Major_Version(), 1);
        EXPECT_EQ(version.Minor_Version(), 0);
        EXPECT_STREQ(version.VersionFileText, with_file ? "2.15 build 8" : "");
        // The getters above have set the flags by now; FLAG_FILE is set even when there was no
        // file to read.
        EXPECT_EQ(version.Flags, uint32_t(VersionClass::FLAG_NUMBER | VersionClass::FLAG_MAJOR |
                                          VersionClass::FLAG_MINOR | VersionClass::FLAG_FILE));
    }
}

// The minor loses its trailing zero hexadecimal digits, at most four.
TEST_F(VersionTest, NameDropsTrailingZeroDigitsOfTheMinor)
{
    // What is left of the minor is printed in decimal: 0x120 loses one zero digit, and 0x12 prints
    // as 18.
    const struct {
        uint16_t minor;
        const char* name;
    } cases[] = {{0, "1.0"}, {0x100, "1.1"}, {0x120, "1.18"}, {0x3, "1.3"}, {0x8000, "1.8"}};
    for (const auto& c : cases) {
        VersionClass version;
        version.Read_Text_File();
        version.MinorVersion = c.minor;
        // Marks the minor as already known, so that Version_Name uses the planted value.
        version.Flags |= VersionClass::FLAG_MINOR;
        EXPECT_STREQ(version.Version_Name(), c.name);
    }
}

TEST_F(VersionTest, RangeAndProtocol)
{
    VersionClass version;
    version.Init_Version_Range();
    // An offered range that contains 0x20000 yields it; one wholly above yields -1 and one wholly
    // below yields 0.
    EXPECT_EQ(version.Clip_Version_Range(0x10000, 0x30000), 0x20000);
    EXPECT_EQ(version.Clip_Version_Range(0x30000, 0x40000), -1);
    EXPECT_EQ(version.Clip_Version_Range(0x10000, 0x18000), 0);
    version.MinimumVersion = 0x10000;
    version.MaximumVersion = 0x40000;
    // With own limits of 0x10000 to 0x40000, the highest version common to both ranges wins, and
    // the own minimum rises to the offered 0x20000.
    EXPECT_EQ(version.Clip_Version_Range(0x20000, 0x30000), 0x30000);
    EXPECT_EQ(version.MinimumVersion, 0x20000u);
    EXPECT_EQ(version.Min_Version(), 0x20000u);
    EXPECT_EQ(version.Max_Version(), 0x20000u);

    // Among these samples, 0x1000 and 0x1800 give 0, 0x2000 to 0xFFFF give 1, and values below or
    // above those give 2.
    const struct {
        uint32_t version;
        int32_t protocol;
    } cases[] = {{0x1800, 0}, {0x20000, 2}, {0x500, 2}, {0x1000, 0}, {0x2000, 1}, {0xFFFF, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Version_Protocol(c.version), c.protocol) << std::hex << c.version;
    }
}

TEST_F(VersionTest, BuildRecordTexts)
{
    // Record times count 100-nanosecond steps from 1601; 11,644,473,600 seconds lie between that
    // and 1970.
    const uint64_t second = 10000000;
    // 2024-02-29 23:59:58 UTC is 1709251198 seconds after 1970.
    BuildRecord record{4321, "jo_bloggs", (1709251198ull + 11644473600ull) * second, ""};
    Set_Build_Record(&record);
    char text[64];
    EXPECT_EQ(Get_Version_Number(), 4321u);
    EXPECT_STREQ(Get_Version_Number_Text(text, sizeof(text)), "4321");
    EXPECT_STREQ(Get_Builder_Text(text, sizeof(text)), "jo_bloggs");
    // The size includes the terminator, so 3 leaves room for two letters.
    EXPECT_STREQ(Get_Builder_Text(text, 3), "jo");
    char initials[3];
    // The first letter and the one after the underscore; a name without an underscore gives a
    // single letter, as with "b" below.
    EXPECT_STREQ(Get_Builder_Initials(initials), "jb");
    EXPECT_STREQ(Get_Version_Build_Text(text, sizeof(text)), "4321-jb");
    EXPECT_EQ(Get_Build_Date_Text(text, sizeof(text)), 21);
    EXPECT_STREQ(text, "02/29/2024 - 23:59:58");
    EXPECT_STREQ(Product_Version_Text(), "zzz");

    BuildRecord plain{7, "builder", 0, "1.2"};
    Set_Build_Record(&plain);
    EXPECT_STREQ(Get_Builder_Initials(initials), "b");
    EXPECT_EQ(Get_Build_Date_Text(text, sizeof(text)), 21);
    EXPECT_STREQ(text, "01/01/1601 - 00:00:00");
    EXPECT_STREQ(Product_Version_Text(), "1.2");

    // A time the calendar cannot take writes nothing.
    BuildRecord bad{7, "x", 0x8000000000000000ull, ""};
    Set_Build_Record(&bad);
    // A marker that shows the buffer is left alone when 0 is returned.
    std::strcpy(text, "kept");
    EXPECT_EQ(Get_Build_Date_Text(text, sizeof(text)), 0);
    EXPECT_STREQ(text, "kept");
}

// The record the build stamped reads back as a real date.
TEST_F(VersionTest, StampedRecordHasADate)
{
    // No record is installed here, so the texts come from the program's own.
    char text[64];
    EXPECT_EQ(Get_Build_Date_Text(text, sizeof(text)), 21);
    EXPECT_GT(std::strlen(Program_Build_Record().Builder), 0u);
}

}  // namespace
