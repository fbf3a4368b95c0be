/*
 * Checks how a RandomStraw turns seed bits into output bytes. Pool reads the 256 state bytes back
 * through Pool_Byte, and Scrambled works out separately what they must be once 2,048 bits are in.
 * The tests go from the unseeded output and the byte layout to seeding bit by bit, then compare
 * whole straws with each other.
 */
#include "io/crypto/random_straw.h"

#include "io/crypto/sha.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Pool(const RandomStraw& straw)
{
    std::vector<uint8_t> pool(256);
    for (int i = 0; i < 256; ++i) {
        pool[i] = straw.Pool_Byte(i);
    }
    return pool;
}

// The scramble as a reference: 256 digests of the growing message.
std::vector<uint8_t> Scrambled(std::vector<uint8_t> pool)
{
    // One hasher runs through the whole loop and is not reset, so digest i covers all i + 1 states
    // of the pool so far. A new hasher for each pass would give other bytes.
    SHAHasher sha;
    for (int i = 0; i < 256; ++i) {
        sha.Hash(pool.data(), 256);
        uint8_t d[20];
        sha.Result(d);
        // Each digest lands one byte further on, so the next one overwrites all but its first
        // byte. Near the end the copy shrinks to stay in the pool: 19 bytes at i = 237, one byte
        // at i = 255.
        std::memcpy(pool.data() + i, d, size_t(std::min(20, 256 - i)));
    }
    return pool;
}

TEST(RandomStraw, UnseededGivesEachValueThirtyTwoTimes)
{
    RandomStraw straw;
    EXPECT_EQ(straw.Seed_Bits_Needed(), 2048);
    uint8_t bytes[128];
    ASSERT_EQ(straw.Get(bytes, 128), 128);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(bytes[i], bytes[i - i % 32]) << i;
    }
    // Each group is the next draw of an all-zero generator.
    HashRandomClass reference(0, 0);
    for (int group = 0; group < 4; ++group) {
        EXPECT_EQ(bytes[32 * group], uint8_t(reference())) << group;
    }
    EXPECT_EQ(straw.Get(nullptr, 5), 0);
    EXPECT_EQ(straw.Get(bytes, 0), 0);
}

TEST(RandomStraw, PoolLayout)
{
    RandomStraw straw;
    // Entry 1 starts at pool byte 8: Seed fills bytes 8 to 11 and Index 12 to 15, each with its
    // lowest byte first.
    straw.Random[1].Seed = 0x44332211u;
    straw.Random[1].Index = int32_t(0x88776655u);
    const std::vector<uint8_t> pool = Pool(straw);
    const uint8_t expected[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    EXPECT_EQ(std::memcmp(pool.data() + 8, expected, 8), 0);
}

TEST(RandomStraw, SeedBitsAndTheScramble)
{
    RandomStraw straw;
    // Seed_Byte(1) flips exactly the pool bit numbered SeedBits.
    straw.Seed_Bit(0);
    straw.Seed_Bit(0);
    straw.Seed_Byte(0x01);
    EXPECT_EQ(straw.SeedBits, 10);
    EXPECT_EQ(straw.Pool_Byte(0), 0x04);
    EXPECT_EQ(straw.Pool_Byte(1), 0x00);

    // 2,047 bits leave the plain XOR of the bits.
    straw.Reset();
    std::vector<uint8_t> expected(256, 0);
    for (int bit = 0; bit < 2047; ++bit) {
        const int value = (bit * 37 + bit / 5) % 3 == 0;
        straw.Seed_Bit(value);
        if (value) expected[bit / 8] ^= uint8_t(1 << (bit % 8));
    }
    EXPECT_EQ(Pool(straw), expected);
    EXPECT_EQ(straw.Seed_Bits_Needed(), 1);

    // The 2,048th bit scrambles exactly once.
    straw.Seed_Bit(1);
    // Bit 2,047 is bit 7 of byte 255. It must be in the pool before the scramble runs.
    expected[255] ^= 0x80;
    const std::vector<uint8_t> scrambled = Scrambled(expected);
    EXPECT_EQ(Pool(straw), scrambled);
    EXPECT_EQ(straw.Seed_Bits_Needed(), 0);

    // The 2,049th bit only XORs into byte 0.
    straw.Seed_Bit(1);
    std::vector<uint8_t> after = scrambled;
    after[0] ^= 0x01;
    EXPECT_EQ(Pool(straw), after);
}

TEST(RandomStraw, EqualSeedsGiveEqualBytes)
{
    RandomStraw a, b, c;
    for (uint32_t i = 0; i < 64; ++i) {
        a.Seed_Long(i * 2654435761u);
        b.Seed_Long(i * 2654435761u);
        // Only the last of the 64 longs differs, by one. Together they are 2,048 bits, so the
        // scramble has run in all three straws.
        c.Seed_Long(i * 2654435761u + (i == 63));
    }
    uint8_t x[300], y[300], z[300];
    a.Get(x, 300);
    b.Get(y, 300);
    c.Get(z, 300);
    EXPECT_EQ(std::memcmp(x, y, 300), 0);
    EXPECT_NE(std::memcmp(x, z, 300), 0);
}

TEST(RandomStraw, SystemSeedScrambles)
{
    RandomStraw a, b;
    ASSERT_TRUE(a.Seed_From_System());
    ASSERT_TRUE(b.Seed_From_System());
    EXPECT_EQ(a.Seed_Bits_Needed(), 0);
    uint8_t x[64], y[64];
    a.Get(x, 64);
    b.Get(y, 64);
    EXPECT_NE(std::memcmp(x, y, 64), 0);
}

} // namespace
