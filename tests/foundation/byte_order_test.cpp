/*
 * Checks reading, writing and appending of integers in both byte orders against bytes spelled out
 * by hand. The same table serves as input for the readers and as expected output for the 64-bit
 * writer.
 */
#include "foundation/byte_order.h"

#include <gtest/gtest.h>

namespace {

// Bytes as they lie in a file, read at an odd address.
constexpr uint8_t Bytes[] = {0xEE, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

TEST(ByteOrder, ReadsAtAnyAddress)
{
    // Skipping 0xEE makes the address odd, and a read starting one byte early would show that
    // value.
    const uint8_t* p = Bytes + 1;
    EXPECT_EQ(Read_LE16(p), 0x0201u);
    EXPECT_EQ(Read_LE32(p), 0x04030201u);
    EXPECT_EQ(Read_LE64(p), 0x0807060504030201ull);
    EXPECT_EQ(Read_BE16(p), 0x0102u);
    EXPECT_EQ(Read_BE32(p), 0x01020304u);
    static_assert(Read_LE32(Bytes + 1) == 0x04030201u, "usable at compile time");
}

TEST(ByteOrder, WritesAndAppendsInTheirOrder)
{
    uint8_t out[9] = {};
    Write_LE16(out + 1, 0xA1B2);
    EXPECT_EQ(out[1], 0xB2);
    EXPECT_EQ(out[2], 0xA1);
    Write_LE64(out + 1, 0x0807060504030201ull);
    EXPECT_EQ(std::vector<uint8_t>(out + 1, out + 9), std::vector<uint8_t>(Bytes + 1, Bytes + 9));
    // Four bytes at 0 and two at 4 meet without a gap, giving 1 to 6.
    Write_BE32(out, 0x01020304u);
    Write_BE16(out + 4, 0x0506);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

    std::vector<uint8_t> appended;
    Append_LE16(appended, 0x0201);
    Append_LE32(appended, 0x06050403u);
    Append_BE32(appended, 0x0708090Au);
    EXPECT_EQ(appended, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
