#include "foundation/crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Expected values are the plain CRC-32 (zlib.crc32) of each text with zero
// bytes added up to a multiple of four.
TEST(CRCAccumulator, ShortTailsArePaddedWithZeroBytes)
{
    const struct {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"", 0x00000000u},       {"A", 0x02ECE044u},        {"AB", 0x71F2B9EAu},
        {"ABC", 0xAAA6A52Cu},    {"ABCD", 0xDB1720A5u},     {"ABCDE", 0xDBF4570Eu},
        {"ABCDEF", 0xAFE3A67Cu}, {"ABCDEFG", 0x10DB7FBEu},  {"ABCDEFGH", 0x68DCB61Cu},
        {"ABCDEFGHI", 0x72A0C157u},
    };
    for (const auto& c : cases) {
        CRCAccumulator crc;
        EXPECT_EQ(uint32_t(crc.Add_Buffer(c.text, int32_t(std::strlen(c.text)))), c.expected) << c.text;
        CRCAccumulator by_string;
        by_string.Add_String(c.text);
        EXPECT_EQ(uint32_t(by_string.Value()), c.expected) << c.text;
    }
}

TEST(CRCAccumulator, ReadingTheValueLeavesTheTailOpen)
{
    const std::string text = "The quick brown fox";
    CRCAccumulator whole;
    whole.Add_Buffer(text.data(), int32_t(text.size()));

    CRCAccumulator pieces;
    for (char c : text) {
        pieces.Add_Char(uint8_t(c));
        (void)pieces.Value();
    }
    EXPECT_EQ(pieces.Value(), whole.Value());

    CRCAccumulator odd_split;  // a split that starts mid-group
    odd_split.Add_Buffer(text.data(), 3);
    odd_split.Add_Buffer(text.data() + 3, int32_t(text.size()) - 3);
    EXPECT_EQ(odd_split.Value(), whole.Value());
}

TEST(CRCAccumulator, TypedFeedsAreLittleEndianBytes)
{
    const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 1, 0, 0x41, 0xCD, 0xCC, 0x8C, 0x3F};
    CRCAccumulator expected;
    expected.Add_Buffer(bytes, sizeof bytes);

    CRCAccumulator typed;
    typed.Add_Long(0x12345678);
    typed.Add_Bool(true);
    typed.Add_Bool(false);
    typed.Add_Char('A');
    typed.Add_Float(1.1f);  // 0x3F8CCCCD
    EXPECT_EQ(typed.Value(), expected.Value());
}

TEST(CRCAccumulator, NullOrEmptyInputFeedsNothing)
{
    CRCAccumulator crc;
    crc.Add_Char('x');
    const int32_t before = crc.Value();
    EXPECT_EQ(crc.Add_Buffer(nullptr, 10), before);
    EXPECT_EQ(crc.Add_Buffer("abc", 0), before);
    EXPECT_EQ(crc.Add_Buffer("abc", -4), before);
    crc.Add_String(nullptr);
    EXPECT_EQ(crc.Value(), before);
}

}  // namespace
