/*
 * Checks that a Windows-style path, with backslashes and any letter case, resolves to the spelling
 * found on a case-sensitive disk. Each test gets a small folder tree under a fresh temporary root,
 * resolves names against it and compares the resulting text.
 */
#include "platform/win32/file_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // writable memory.
        std::string pattern = (fs::temp_directory_path() / "xe_names_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Root = pattern;
        fs::create_directories(Root / "Maps" / "Plains");
        Touch(Root / "Maps" / "Plains" / "Meadow.MAP");
        Touch(Root / "Rules.ini");
    }
    void TearDown() override { fs::remove_all(Root); }

    static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }
    std::string Windows(const std::string& tail) const { return Root.string() + tail; }

    fs::path Root;
};

TEST_F(FileNamesTest, FindsEachPartRegardlessOfCase)
{
    struct Case {
        const char* Asked;
        const char* Found;
    };
    // The results use forward slashes, and a doubled slash becomes one. Once NoSuch is missing,
    // Meadow.map keeps its spelling although a Meadow.MAP exists elsewhere in the tree.
    for (const Case& c : {
             Case{"/Rules.ini", "/Rules.ini"},
             Case{"/RULES.INI", "/Rules.ini"},
             Case{"\\rules.ini", "/Rules.ini"},
             Case{"\\MAPS\\plains\\meadow.map", "/Maps/Plains/Meadow.MAP"},
             Case{"/maps//PLAINS/Meadow.map", "/Maps/Plains/Meadow.MAP"},
             // Missing parts stay as written, after the parts that exist.
             Case{"\\maps\\New.map", "/Maps/New.map"},
             Case{"\\NoSuch\\Meadow.map", "/NoSuch/Meadow.map"},
         }) {
        EXPECT_EQ(Resolve_File_Name(Windows(c.Asked).c_str()), Windows(c.Found)) << c.Asked;
    }
    EXPECT_EQ(Resolve_File_Name(nullptr), "");
    EXPECT_EQ(Resolve_File_Name(""), "");
}

TEST_F(FileNamesTest, ExactNameWinsOverAFoldedOne)
{
    Touch(Root / "rules.ini");
    EXPECT_EQ(Resolve_File_Name(Windows("/rules.ini").c_str()), Windows("/rules.ini"));
    EXPECT_EQ(Resolve_File_Name(Windows("/Rules.ini").c_str()), Windows("/Rules.ini"));
}

// Listings are cached, yet a file added or renamed after a lookup is found.
TEST_F(FileNamesTest, CachedListingsFollowChanges)
{
    EXPECT_EQ(Resolve_File_Name(Windows("/ART.INI").c_str()), Windows("/ART.INI"));
    Touch(Root / "Art.ini");
    EXPECT_EQ(Resolve_File_Name(Windows("/ART.INI").c_str()), Windows("/Art.ini"));

    EXPECT_EQ(Resolve_File_Name(Windows("/RULES.INI").c_str()), Windows("/Rules.ini"));
    // A rename leaves the number of entries as it was, so a cache that only counted them would
    // miss it.
    fs::rename(Root / "Rules.ini", Root / "RuLeS.ini");
    EXPECT_EQ(Resolve_File_Name(Windows("/RULES.INI").c_str()), Windows("/RuLeS.ini"));
}

TEST_F(FileNamesTest, RelativeNamesResolveFromTheWorkingFolder)
{
    // The working folder belongs to the whole process, so it is put back before TearDown removes
    // Root.
    const fs::path previous = fs::current_path();
    fs::current_path(Root);
    EXPECT_EQ(Resolve_File_Name("MAPS\\PLAINS\\MEADOW.MAP"), "Maps/Plains/Meadow.MAP");
    EXPECT_EQ(Resolve_File_Name("rules.ini"), "Rules.ini");
    fs::current_path(previous);
}

}  // namespace
