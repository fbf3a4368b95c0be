/*
 * Checks the coding of 16-bit text as a byte string: the bits are cut into groups of seven, lowest
 * first, and each group travels in a byte whose top bit is set, so that no zero byte appears
 * before the terminator. Two helpers turn the string types into plain vectors and back, so that
 * the tests can compare whole byte sequences. Fixed examples come first, then lengths, odd input
 * and random round trips, and the last test drives the bit cursor by itself.
 */
#include "graphics/text/seven_bit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The string's own bytes stop before the terminator, so a 0 is added to make the result comparable
// with the full stored form.
std::vector<uint8_t> Packed(const WideString& text)
{
    const Kstring packed = Wide_To_7Bit_Text(text);
    const std::string bytes = packed.Peek();
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    out.push_back(0);
    return out;
}

std::u16string Unpacked(const std::vector<uint8_t>& bytes)
{
    const Kstring packed(reinterpret_cast<const char*>(bytes.data()));
    const WideString text = Wide_From_7Bit_Text(packed);
    return std::u16string(text.Peek());
}

TEST(SevenBitTest, TheFormatExamplesBothWays)
{
    // Worked through for "abc": 0x61 fills the first group, giving 0xE1. The third group holds the
    // last two bits of 'a' and the low five of 'b', 00010 shifted up by 2, giving 0x88.
    const struct {
        std::u16string Wide;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {u"", {0x80, 0x80, 0x00}},
        {u"\u0041", {0xC1, 0x80, 0x80, 0x80, 0x00}},
        {u"abc", {0xE1, 0x80, 0x88, 0x83, 0xB0, 0x8C, 0x80, 0x80, 0x80, 0x00}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Packed(WideString(c.Wide.c_str())), c.Bytes);
        EXPECT_EQ(Unpacked(c.Bytes), c.Wide);
    }
    EXPECT_EQ(Packed(WideString()), (std::vector<uint8_t>{0x80, 0x80, 0x00}));
    EXPECT_EQ(std::u16string(Wide_From_7Bit_Text(Kstring()).Peek()), u"");
}

TEST(SevenBitTest, PackedLengthsFollowTheBitCount)
{
    for (const auto& [n, bytes] : {std::pair{0, 3}, {1, 5}, {2, 7}, {3, 10}, {6, 16}, {7, 19}, {31, 74}}) {
        const std::u16string wide(static_cast<size_t>(n), u'\uFFFF');
        const std::vector<uint8_t> packed = Packed(WideString(wide.c_str()));
        EXPECT_EQ(packed.size(), static_cast<size_t>(bytes)) << n;
        // The final byte is left out of the check because it is the terminator. A zero group
        // before it must still be stored as 0x80, or the string would end early.
        for (size_t i = 0; i + 1 < packed.size(); ++i) {
            EXPECT_NE(packed[i] & 0x80, 0) << n;
        }
    }
}

TEST(SevenBitTest, TheDecoderTakesAnyBytes)
{
    // The number of characters is the count of whole 16-bit units in the groups: two bytes carry
    // 14 bits and give none, three carry 21 and give one, eight carry 56 and give three.
    const struct {
        std::vector<uint8_t> Bytes;
        std::u16string Wide;
    } cases[] = {
        {{0x00}, u""},
        {{0x41, 0x00}, u""},
        {{0xC1, 0x80, 0x00}, u""},
        {{0xC1, 0x80, 0x80, 0x00}, u"\u0041"},
        {{0x41, 0x80, 0x80, 0x80, 0x00}, u"\u0041"},  // marker bits are ignored
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x00}, u"\uFFFF"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, u"\uFFFF\uFFFF\uFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unpacked(c.Bytes), c.Wide);
    }

    // The decoder never reads past the terminating byte, even when the count
    // asks for more bits than the bytes hold.
    const std::vector<uint8_t> bytes{0xFF, 0x00, 0xEE, 0xEE};
    // The 9s show what was written: the first unit gets the seven bits there are, and the next one
    // is set to 0.
    WideChar out[4] = {9, 9, 9, 9};
    Unpack_7Bit_To_Wide(reinterpret_cast<const char*>(bytes.data()), out, 3);
    EXPECT_EQ(out[0], 0x7F);
    EXPECT_EQ(out[1], 0);
}

TEST(SevenBitTest, RandomTextsRoundTrip)
{
    std::mt19937 random(7);
    // Zero is left out of the range because it would end the text before its intended length.
    std::uniform_int_distribution<int> unit(1, 0xFFFF);
    for (int n = 0; n <= 300; ++n) {
        std::u16string wide;
        for (int i = 0; i < n; ++i) {
            wide.push_back(static_cast<char16_t>(unit(random)));
        }
        const std::vector<uint8_t> packed = Packed(WideString(wide.c_str()));
        // The length counts 16 bits for the closing zero unit too, rounded up to groups of seven.
        // For n = 3 that is 64 bits, so 10 bytes with the terminator.
        ASSERT_EQ(packed.size(), static_cast<size_t>((16 * (n + 1) + 6) / 7)) << n;
        ASSERT_EQ(Unpacked(packed), wide) << n;
    }
}

TEST(BitCursorTest, WritersClearEachByteTheyEnter)
{
    uint8_t bytes[2] = {0xFF, 0xFF};
    BitCursorClass writer;
    writer.Write_First(bytes, 1);
    EXPECT_EQ(bytes[0], 0x01);
    // Bits go in from the lowest up, so the eighth write sets 0x80 beside the first bit's 0x01.
    // The cursor moves on only when the next bit is written, which is why the second byte is still
    // untouched after the loop.
    for (int i = 1; i < 8; ++i) {
        writer.Write_Next(i == 7 ? 1 : 0);
    }
    EXPECT_EQ(bytes[1], 0xFF);  // not entered yet
    writer.Write_Next(0);
    EXPECT_EQ(bytes[0], 0x81);
    EXPECT_EQ(bytes[1], 0x00);

    BitCursorClass reader;
    EXPECT_EQ(reader.Read_First(bytes), 1);
    int ones = 0;
    for (int i = 1; i < 9; ++i) {
        ones += reader.Read_Next();
    }
    EXPECT_EQ(ones, 1);
    // After nine reads the cursor rests on the bit it read last, not on the one to come.
    EXPECT_EQ(reader.BitIndex, 0);
    EXPECT_EQ(reader.Data, bytes + 1);
}

}  // namespace
