/*
 * Checks a byte coder that stores a run of zeros as a zero and a count byte and copies other bytes
 * unchanged. One helper asks for the packed size with a null destination and then packs for real;
 * the other unpacks within a given capacity. Round trips, the form with a length in front, and
 * cut-off or oversized input are compared with exact bytes.
 */
#include "graphics/shape/zero_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const Bytes& source)
{
    // The null destination makes this a measuring pass, and the second pass must return the same
    // size. The spare last byte shows whether packing went beyond it.
    const int32_t size = Zero_Run_Encode(source.data(), nullptr, int32_t(source.size()));
    Bytes packed(size_t(size) + 1, 0xEE);
    EXPECT_EQ(Zero_Run_Encode(source.data(), packed.data(), int32_t(source.size())), size);
    EXPECT_EQ(packed.back(), 0xEE) << "wrote past the size it reported";
    packed.pop_back();
    return packed;
}

Bytes Decode(const Bytes& packed, int32_t capacity)
{
    Bytes out(size_t(capacity) + 4, 0xEE);
    out.resize(size_t(Zero_Run_Decode(packed.data(), out.data(), int32_t(packed.size()), capacity)));
    return out;
}

TEST(ZeroRunTest, PacksZeroRunsAndUnpacksThemAgain)
{
    struct Case {
        Bytes Source;
        Bytes Packed;
    };
    const Bytes zeros300(300, 0);
    // A count fits in one byte, so 300 zeros become two runs: 255 (0xFF) and the remaining 45
    // (0x2D).
    const Case cases[] = {
        {{0x41, 0, 0, 0, 0x42}, {0x41, 0, 3, 0x42}},
        {zeros300, {0, 0xFF, 0, 0x2D}},
        {{7, 0, 0}, {7, 0, 2}},
        {{0}, {0, 1}},
        {{1, 2, 3}, {1, 2, 3}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.Source), c.Packed);
        EXPECT_EQ(Decode(c.Packed, 1000), c.Source);
    }
}

TEST(ZeroRunTest, BlockWithLengthCountsItsLengthField)
{
    const Bytes source = {0x41, 0, 0, 0, 0x42};
    Bytes block(6);
    EXPECT_EQ(Zero_Run_Encode_With_Length(source.data(), nullptr, 5), 6);
    EXPECT_EQ(Zero_Run_Encode_With_Length(source.data(), block.data(), 5), 6);
    // Two length bytes, low byte first, plus four packed bytes make 6.
    EXPECT_EQ(block, (Bytes{6, 0, 0x41, 0, 3, 0x42}));
    EXPECT_EQ(Zero_Run_Encode_With_Length(source.data(), nullptr, 0), 2);

    Bytes out(8);
    EXPECT_EQ(Zero_Run_Decode_With_Length(block.data(), 6, out.data(), 8), 5);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 5), source);
    const Bytes empty = {2, 0};
    EXPECT_EQ(Zero_Run_Decode_With_Length(empty.data(), 2, out.data(), 8), 0);
}

TEST(ZeroRunTest, DecodingStopsAtTheCapacityAndTheEndOfTheInput)
{
    EXPECT_EQ(Decode({0, 0}, 10), Bytes{});
    // A run reaching past the destination is cut at its capacity.
    const Bytes out = Decode({5, 0, 0xFF, 6}, 10);
    // The 5 takes one byte, so 9 of the 255 zeros fit and the final 6 is not reached.
    EXPECT_EQ(out, (Bytes{5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Bytes guarded(12, 0xEE);
    Zero_Run_Decode(Bytes{0, 0xFF}.data(), guarded.data(), 2, 10);
    EXPECT_EQ(guarded[10], 0xEE);
    // A zero with its count cut off ends the data.
    EXPECT_EQ(Decode({0x41, 0}, 10), Bytes{0x41});
    // A stored length past the block unpacks nothing.
    const Bytes lying = {200, 0, 1, 2};
    Bytes to(300);
    EXPECT_EQ(Zero_Run_Decode_With_Length(lying.data(), 4, to.data(), 300), 0);
}

}  // namespace
