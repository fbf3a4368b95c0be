/*
 * Checks that a running CRC-32 depends only on the bytes fed, not on how they were split, which
 * typed call delivered them or which kernel computed them. Input is taken in groups of four, and
 * an unfinished group waits for more bytes. Reading the value pads that group with zeros for the
 * result alone. Fixed values pin the short cases; a bit-by-bit reference covers long random data.
 * The choice between tables and processor instructions is shared by all accumulators, so tests
 * that change it set it back.
 */
#include "foundation/crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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
    // The first byte here completes the group left open by the three before it.
    odd_split.Add_Buffer(text.data() + 3, int32_t(text.size()) - 3);
    EXPECT_EQ(odd_split.Value(), whole.Value());
}

TEST(CRCAccumulator, TypedFeedsAreLittleEndianBytes)
{
    // Four bytes of the long, two bools of one byte each, 'A', then the four bytes of the float,
    // lowest byte first.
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
    // One byte is waiting at this point, so the rejected feeds must leave an open group alone too.
    const int32_t before = crc.Value();
    EXPECT_EQ(crc.Add_Buffer(nullptr, 10), before);
    EXPECT_EQ(crc.Add_Buffer("abc", 0), before);
    EXPECT_EQ(crc.Add_Buffer("abc", -4), before);
    crc.Add_String(nullptr);
    EXPECT_EQ(crc.Value(), before);
}

// The processor's own account of its carry-less multiply, where the system
// gives one.
TEST(CRCAccumulator, ChoosesInstructionsOnlyWhereTheProcessorHasThem)
{
    // This expects the default choice, so any earlier test that forced the tables must have
    // restored it.
    EXPECT_EQ(CRCAccumulator::Uses_Instructions(), CRCAccumulator::Has_Instructions());
    // The return value tells whether the requested kernel is now in use; asking for the tables
    // succeeds on every processor.
    EXPECT_EQ(CRCAccumulator::Use_Instructions(true), CRCAccumulator::Has_Instructions());
    EXPECT_EQ(CRCAccumulator::Uses_Instructions(), CRCAccumulator::Has_Instructions());
    EXPECT_TRUE(CRCAccumulator::Use_Instructions(false));
    EXPECT_FALSE(CRCAccumulator::Uses_Instructions());
    CRCAccumulator::Use_Instructions(true);

#if defined(__x86_64__) || defined(__i386__)
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) == 0) {
            // The spaces on both sides prevent a match inside a longer flag name, and the one
            // appended to the line lets the last flag match.
            const bool listed = (line + " ").find(" pclmulqdq ") != std::string::npos;
            EXPECT_EQ(CRCAccumulator::Has_Instructions(), listed);
            break;
        }
    }
#endif
}

// The CRC-32 by its definition, one bit at a time, of the bytes with zero
// bytes added up to a multiple of four.
uint32_t Bitwise_CRC(const uint8_t* data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    // Rounds up to a multiple of four: 5 becomes 8, and 0 stays 0, for which the final inversion
    // gives 0.
    const size_t padded = (length + 3) & ~size_t(3);
    for (size_t i = 0; i < padded; ++i) {
        // A padding byte changes no bits here, but its eight shifts below still alter the CRC.
        crc ^= i < length ? data[i] : 0u;
        for (int k = 0; k < 8; ++k) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::vector<uint8_t> Random_Bytes(size_t length, uint32_t seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(length);
    for (auto& b : bytes) {
        b = uint8_t(random());
    }
    return bytes;
}

// Both kernels, the tables forced and the instructions where there are some;
// the choice is put back afterwards.
class CRCKernels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so the tables are not tested a
        // second time under the name of the instructions.
        if (GetParam() && !CRCAccumulator::Has_Instructions()) {
            GTEST_SKIP() << "no carry-less multiply on this processor: only the tables run";
        }
        ASSERT_TRUE(CRCAccumulator::Use_Instructions(GetParam()));
    }
    void TearDown() override { CRCAccumulator::Use_Instructions(true); }
};

// Lengths past a few 64-byte steps of the instructions, every split into two
// feeds (which leaves 0-3 bytes staged and moves the start of the bulk).
TEST_P(CRCKernels, EveryLengthAndSplitGivesTheDefinedValue)
{
    // 300 bytes hold four 64-byte steps and a 44-byte rest; all lengths and splits together make
    // 45451 pairs.
    const std::vector<uint8_t> data = Random_Bytes(300, 0x5EED);
    for (size_t length = 0; length <= data.size(); ++length) {
        const uint32_t expected = Bitwise_CRC(data.data(), length);
        for (size_t split = 0; split <= length; ++split) {
            CRCAccumulator crc;
            crc.Add_Buffer(data.data(), int32_t(split));
            const int32_t value = crc.Add_Buffer(data.data() + split, int32_t(length - split));
            ASSERT_EQ(uint32_t(value), expected) << "length " << length << " split " << split;
        }
    }
}

TEST_P(CRCKernels, LongBuffersInRandomPieces)
{
    std::mt19937 random(0xC0FFEE);
    // 65536 is a whole number of 64-byte steps, while the other two leave a rest that is not a
    // multiple of four.
    for (const size_t length : {size_t(64 * 1024), size_t(64 * 1024 + 13), size_t(100003)}) {
        const std::vector<uint8_t> data = Random_Bytes(length, uint32_t(length));
        const uint32_t expected = Bitwise_CRC(data.data(), length);
        CRCAccumulator whole;
        EXPECT_EQ(uint32_t(whole.Add_Buffer(data.data(), int32_t(length))), expected) << length;
        CRCAccumulator pieces;
        for (size_t at = 0; at < length;) {
            // A piece may be empty, which only costs another round; the minimum keeps the last one
            // inside the data.
            const size_t n = std::min<size_t>(random() % 5000, length - at);
            pieces.Add_Buffer(data.data() + at, int32_t(n));
            at += n;
        }
        EXPECT_EQ(uint32_t(pieces.Value()), expected) << length;
    }
}

INSTANTIATE_TEST_SUITE_P(CRCAccumulator, CRCKernels, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Instructions" : "Tables";
                         });

}  // namespace
