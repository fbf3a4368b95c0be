/*
 * Checks which names Is_Bare_File_Name accepts as plain file names within a length limit, given as
 * string views and as C strings.
 */
#include "io/file/bare_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(BareFileName, OnlyPlainNamesWithinTheLimit)
{
    // The explicit length of 5 keeps the bytes after the zero in the view; the literal alone would
    // end at "AB" and pass.
    const struct {
        std::string_view Name;
        bool Bare;
    } cases[] = {
        {"UNIT.SHP", true},     {"a..b", false},      {"../UNIT.SHP", false}, {"ART/UNIT.SHP", false},
        {"ART\\UNIT", false},   {"C:UNIT", false},    {"", false},            {".HIDDEN", true},
        {"ABCDEFGH", true},     {"ABCDEFGHI", false}, {std::string_view("AB\0/C", 5), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Is_Bare_File_Name(c.Name, 8), c.Bare) << c.Name;
    }
    EXPECT_FALSE(Is_Bare_File_Name(static_cast<const char*>(nullptr), 8));
    EXPECT_TRUE(Is_Bare_File_Name(std::string(24, 'A').c_str(), 24));
    EXPECT_FALSE(Is_Bare_File_Name((std::string(25, 'A') + "/").c_str(), 24));
}
