/*
 * Table-driven checks of a trim that works in place and of a hex parser that stops at the first
 * character that is not a hex digit.
 */
#include "foundation/string_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTrim, RemovesBytesUpTo0x20AtBothEnds)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {" \t\r\n ", ""},
        {"  a  b ", "a  b"},
        {"\x01word\x7F", "word\x7F"},
        {"\xA0x\xFF", "\xA0x\xFF"},  // high bytes are not blanks
        {"x", "x"},
    };
    for (const auto& c : cases) {
        // The trim writes into its argument, so each case gets a fresh copy. The result must be
        // the buffer's own start even after leading blanks go, so the text has to move down.
        std::string buffer = c.in;
        char* text = buffer.data();
        EXPECT_EQ(String_Trim(text), text);
        EXPECT_EQ(std::string(text), c.out);
    }
    EXPECT_EQ(String_Trim(nullptr), nullptr);
}

TEST(HexStringToInt, LeadingHexDigits)
{
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"01000000", 0x01000000u},
        {"aBcD", 0xABCDu},
        {"7fz1", 0x7Fu},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"123456789", 0x23456789u},  // wraps in 32 bits
        {"g12", 0u},
        {"", 0u},
        {" 12", 0u},
        {"0x10", 0u},
        {nullptr, 0u},
    };
    for (const auto& c : cases) {
        // Comparing as unsigned makes the full 32-bit pattern count. "0x10" gives 0 because the x
        // ends the number after its first digit.
        EXPECT_EQ(static_cast<uint32_t>(Hex_String_To_Int(c.text)), c.value) << (c.text ? c.text : "null");
    }
}

}  // namespace
