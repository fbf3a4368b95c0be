/*
 * Checks the LCW coder, its decoder and the unpacking of data blocks with a header. The encoder is
 * held to exact command bytes, both from hand-written cases and from a second, slow encoder in
 * this file that must agree with it byte for byte; round trips then check that the decoder
 * restores the input. Malformed streams go through a helper that copies them to a buffer of their
 * exact size, so that reading past the end can be caught. The two failure values differ:
 * LCW_Uncompress gives -1, as 0 is the right answer for an empty stream, while Unpack_Data_Block
 * gives 0.
 */
#include "io/stream/lcw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/byte_order.h"
#include "io/stream/codec_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer gets the size LCW_Worst_Case names for this input and is trimmed to what the encoder
// reports.
Bytes Compress(const Bytes& in)
{
    Bytes out(static_cast<size_t>(LCW_Worst_Case(static_cast<int32_t>(in.size()))));
    const int32_t n = LCW_Compress(in.data(), out.data(), static_cast<int32_t>(in.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Decodes into a block of exactly capacity bytes, so that a stray write or
// read shows under the address sanitizer.
int32_t Uncompress(const Bytes& in, Bytes& out, int32_t capacity)
{
    // After a failure the output keeps its full capacity, so callers must look at the returned
    // count before the bytes.
    out.assign(static_cast<size_t>(capacity), 0);
    auto source = std::make_unique<uint8_t[]>(in.size());
    std::copy(in.begin(), in.end(), source.get());
    const int32_t n = LCW_Uncompress(source.get(), out.data(), capacity, static_cast<int32_t>(in.size()));
    if (n >= 0) {
        out.resize(static_cast<size_t>(n));
    }
    return n;
}

TEST(LCWTest, EncoderMakesTheExpectedCommands)
{
    struct Case {
        Bytes In, Out;
    };
    const Bytes zeros(100, 0);
    // A literal is 0x80 plus its length, and a bare 0x80 ends the stream. The 100 zeros become one
    // literal zero and a fill of 0x63 = 99 more. In the repeated "abc", 0x00 0x03 copies 3 bytes
    // from 3 back. In the last text case the copy reaches 4 back, not 8.
    const Case cases[] = {
        {{0x41}, {0x81, 0x41, 0x80}},
        {zeros, {0x81, 0x00, 0xFE, 0x63, 0x00, 0x00, 0x80}},
        {{'a', 'b', 'c', 'a', 'b', 'c'}, {0x83, 'a', 'b', 'c', 0x00, 0x03, 0x80}},
        // Equal matches: the nearest is taken.
        {{'a', 'b', 'c', 'X', 'a', 'b', 'c', 'Y', 'a', 'b', 'c'},
         {0x84, 'a', 'b', 'c', 'X', 0x00, 0x04, 0x81, 'Y', 0x00, 0x04, 0x80}},
        {{}, {0x80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compress(c.In), c.Out);
    }
}

TEST(LCWTest, LongLiteralsSplitAndFarRepeatsUseAbsoluteCopies)
{
    const Bytes random = Random_Bytes(100);
    Bytes twice = random;
    twice.insert(twice.end(), random.begin(), random.end());
    const Bytes out = Compress(twice);
    // A literal holds at most 63 bytes, so the 100 random ones are split into 63 and 37, each
    // behind a command byte. A 5-byte long copy and the end byte follow, 108 in all, and the copy
    // starts at 64 + 38 = 102.
    ASSERT_EQ(out.size(), 1u + 63 + 1 + 37 + 5 + 1);
    EXPECT_EQ(out[0], 0xBF);
    EXPECT_EQ(out[64], 0x80 + 37);
    EXPECT_EQ(Bytes(out.begin() + 102, out.end()), (Bytes{0xFF, 100, 0, 0, 0, 0x80}));

    // 40 bytes repeated 5,000 bytes later: a medium copy.
    Bytes far = Random_Bytes(5040, 3);
    std::copy(far.begin(), far.begin() + 40, far.begin() + 5000);
    const Bytes coded = Compress(far);
    ASSERT_GE(coded.size(), 4u);
    // A distance of 5,000 is beyond the relative form's 4,095, and 40 bytes fit the medium form:
    // 0xC0 plus 40 - 3, then the position 0 counted from the start of the output.
    EXPECT_EQ(Bytes(coded.end() - 4, coded.end()), (Bytes{0xC0 + 37, 0, 0, 0x80}));
}

TEST(LCWTest, DecoderFollowsTheCommands)
{
    struct Case {
        Bytes In, Out;
    };
    // Copies may overlap their own output and must therefore go forward byte by byte: with
    // distance 1, each byte read is the one just written. The medium copy of 4 bytes from position
    // 0 starts with just 2 bytes written and repeats them.
    const Case cases[] = {
        {{0x83, 0x61, 0x62, 0x63, 0x00, 0x03, 0x80}, {0x61, 0x62, 0x63, 0x61, 0x62, 0x63}},
        {{0x81, 0x78, 0x00, 0x01, 0x80}, {0x78, 0x78, 0x78, 0x78}},
        {{0x82, 1, 2, 0xC1, 0x00, 0x00, 0x80}, {1, 2, 1, 2, 1, 2}},
        {{0x81, 9, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x80}, {9, 9, 9, 9, 9, 9}},
        {{0xFE, 0x03, 0x00, 0x07, 0x80}, {7, 7, 7}},
        {{0x80}, {}},
        {{0x81, 5, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x80}, {5}},  // a long copy of nothing reads nothing
        // The example in lcw.h: a literal, an overlapping relative copy, a
        // fill and a medium copy from the output start.
        {{0x83, 'A', 'B', 'C', 0x30, 0x03, 0xFE, 0x04, 0x00, '.', 0xC1, 0x00, 0x00, 0x80},
         {'A', 'B', 'C', 'A', 'B', 'C', 'A', 'B', 'C', '.', '.', '.', '.', 'A', 'B', 'C', 'A'}},
    };
    for (const Case& c : cases) {
        Bytes out;
        // The capacity is exactly the expected length, so the end command has to be accepted when
        // the output is already full.
        EXPECT_EQ(Uncompress(c.In, out, static_cast<int32_t>(c.Out.size())), static_cast<int32_t>(c.Out.size()));
        EXPECT_EQ(out, c.Out);
    }
}

TEST(LCWTest, RoundTripsUpToTheLargestInput)
{
    // The sizes surround the limits of the format: 63 bytes in a literal, 64 in a medium copy, 65
    // for a fill, 4,095 for a relative distance, and 65,535 as the most a two-byte count can hold.
    for (const size_t n : {1u, 2u, 3u, 63u, 64u, 65u, 66u, 4095u, 4097u, 8192u, 20000u, 65535u}) {
        for (const Bytes& in : {Random_Bytes(n), Structured_Bytes(n), Bytes(n, 0xAB)}) {
            const Bytes coded = Compress(in);
            ASSERT_LE(coded.size(), static_cast<size_t>(LCW_Worst_Case(static_cast<int32_t>(n))));
            Bytes out;
            ASSERT_EQ(Uncompress(coded, out, static_cast<int32_t>(n)), static_cast<int32_t>(n)) << n;
            ASSERT_EQ(out, in) << n;
        }
    }
    Bytes out(8);
    // The buffer has only 8 bytes, so the length must be refused before any input is read. A
    // result of 0 cannot be mistaken for a coded stream, as even empty input gives one byte.
    EXPECT_EQ(LCW_Compress(out.data(), out.data(), LCW_MAX_INPUT + 1), 0);
    EXPECT_EQ(LCW_Compress(nullptr, out.data(), 1), 0);
}

// The encoder's commands with its match search done the slow way: every
// earlier position that starts with the same three bytes is tried, newest
// first, and a longer match replaces the best.
Bytes Compress_Slowly(const Bytes& in)
{
    const int32_t length = static_cast<int32_t>(in.size());
    if (length == 0) {
        return {0x80};
    }
    // The first byte has nothing before it to copy, so it is a literal. Its command stands at
    // index 0, and literal therefore starts at 0 so that following bytes can join it.
    Bytes out{0x81, in[0]};
    int32_t literal = 0;  // the current literal's command byte, or -1
    const auto put16 = [&out](int32_t value) {
        out.push_back(uint8_t(value));
        out.push_back(uint8_t(value >> 8));
    };
    for (int32_t current = 1; current < length;) {
        const int32_t remaining = length - current;
        // A quick test before counting: if the byte 64 places ahead differs, no run of 65 starts
        // here. The check on remaining keeps that index inside the input.
        if (remaining >= 65 && in[size_t(current) + 64] == in[size_t(current)]) {
            int32_t run = 1;
            while (run < remaining && in[size_t(current + run)] == in[size_t(current)]) {
                ++run;
            }
            // Shorter runs are left to the copy search below.
            if (run >= 65) {
                out.push_back(0xFE);
                put16(run);
                out.push_back(in[size_t(current)]);
                current += run;
                literal = -1;
                continue;
            }
        }
        int32_t best = 2;
        int32_t position = 0;
        for (int32_t p = std::min(current - 1, length - 3); remaining >= 3 && p >= 0; --p) {
            int32_t n = 0;
            // The comparison may run past current into the bytes being coded. That is allowed,
            // because the decoder will have written them by the time the copy reads them.
            while (n < remaining && in[size_t(p + n)] == in[size_t(current + n)]) {
                ++n;
            }
            // Positions are tried from the nearest back, so asking for strictly more keeps the
            // nearest among matches of equal length.
            if (n > best) {
                best = n;
                position = p;
                // No match can be longer than what is left, so an older position cannot win.
                if (n == remaining) {
                    break;
                }
            }
        }
        if (best < 3) {
            // Opens a new literal when the last command was a copy or a fill, or when the open one
            // is full at 0xBF = 0x80 + 63. The new command starts as 0x80, which alone would mean
            // the end, but is raised to 0x81 at once.
            if (literal < 0 || out[size_t(literal)] == 0xBF) {
                literal = static_cast<int32_t>(out.size());
                out.push_back(0x80);
            }
            ++out[size_t(literal)];
            out.push_back(in[size_t(current++)]);
            continue;
        }
        const int32_t distance = current - position;
        if (best <= 10 && distance <= 4095) {
            // The short form packs length - 3 into three bits and the distance into twelve, which
            // gives the limits of 10 and 4,095 and leaves the top bit clear. Length 6 at distance
            // 3 becomes 0x30 0x03.
            out.push_back(uint8_t((best - 3) << 4 | distance >> 8));
            out.push_back(uint8_t(distance));
        } else if (best <= 64) {
            // With at most 64 bytes this reaches 0xC0 + 61 = 0xFD, which leaves 0xFE for the fill
            // and 0xFF for the long copy.
            out.push_back(uint8_t(0xC0 | (best - 3)));
            put16(position);
        } else {
            out.push_back(0xFF);
            put16(best);
            put16(position);
        }
        current += best;
        literal = -1;
    }
    out.push_back(0x80);
    return out;
}

// Runs of one byte, long and short, before, after and inside others of the
// same byte: the search judges a run at once and must find what trying each
// of its positions finds.
TEST(LCWTest, MatchesAmongRunsAreTheLongestAndNearest)
{
    std::vector<Bytes> cases = {
        // An earlier run longer than the one at hand, one as long, one shorter.
        {'x', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'y', 'a', 'a', 'a', 'a', 'a', 'z'},
        {'x', 'a', 'a', 'a', 'a', 'a', 'y', 'a', 'a', 'a', 'a', 'a', 'y', 'q'},
        {'x', 'a', 'a', 'a', 'y', 'a', 'a', 'a', 'a', 'a', 'a', 'z'},
        // A run that reaches the end.
        {'b', 'b', 'b', 'c', 'b', 'b', 'b', 'b'},
    };
    uint32_t state = 7;
    // The comma operator steps the state first and then gives its upper 16 bits.
    const auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 16; };
    for (int32_t shape = 0; shape < 12; ++shape) {
        // Lengths go from 300 to 1,400. The three patterns take turns, so each is tried at four
        // lengths over a background of 0xFF.
        Bytes in(size_t(300 + 100 * shape), 0xFF);
        for (size_t i = 0; i < in.size(); ++i) {
            // Sparse marks on a background, runs of a few bytes, or both.
            const uint32_t r = next();
            if (shape % 3 == 0 && r % 23 == 0) {
                in[i] = uint8_t(r % 5);
            } else if (shape % 3 == 1) {
                // The divisor changes with each byte, which turns the zeros and ones into short,
                // uneven runs.
                in[i] = uint8_t(i / (1 + r % 4) % 2);
            } else if (shape % 3 == 2 && r % 7 == 0) {
                // A run has up to 89 bytes, clipped at the end of the input. The loop still moves
                // on by one, so later runs can start inside earlier ones and overwrite them.
                std::fill_n(in.begin() + ptrdiff_t(i), std::min<size_t>(r % 90, in.size() - i), uint8_t(r % 2));
            }
        }
        cases.push_back(in);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // A round trip alone would not do here: a shorter or farther match decodes just as well,
        // so the commands themselves are compared.
        EXPECT_EQ(Compress(cases[i]), Compress_Slowly(cases[i]));
        Bytes back;
        ASSERT_EQ(Uncompress(Compress(cases[i]), back, static_cast<int32_t>(cases[i].size())),
                  static_cast<int32_t>(cases[i].size()));
        EXPECT_EQ(back, cases[i]);
    }
}

// The coder keeps its match tables between calls: a block codes the same
// after larger and smaller ones as it does first.
TEST(LCWTest, CodingDoesNotDependOnEarlierBlocks)
{
    const Bytes small = Structured_Bytes(300);
    const Bytes first = Compress(small);
    // A larger block leaves positions in the tables that do not exist in the small one; using one
    // of them would change the result.
    Compress(Structured_Bytes(65535));
    Compress(Random_Bytes(70));
    EXPECT_EQ(Compress(small), first);
    const Bytes large = Structured_Bytes(20000);
    const Bytes large_first = Compress(large);
    Compress(small);
    EXPECT_EQ(Compress(large), large_first);
}

// n + n/63 + 1 holds only for incompressible input; a crafted block needs
// about 5n/4.
TEST(LCWTest, WorstCaseIsAQuarterMore)
{
    const Bytes block = LCW_Worst_Block(8192);
    const Bytes coded = Compress(block);
    // The first 4,096 bytes cost little more than themselves as literals, and the other 4,096 cost
    // 5 bytes for every 4, or 5,120, so the total comes to roughly 9,280.
    EXPECT_GT(coded.size(), 9200u);
    EXPECT_GT(coded.size(), 8192u + 8192 / 63 + 1);
    EXPECT_LE(coded.size(), static_cast<size_t>(LCW_Worst_Case(8192)));
    Bytes out;
    ASSERT_EQ(Uncompress(coded, out, 8192), 8192);
    EXPECT_EQ(out, block);
}

TEST(LCWTest, DecoderRejectsStreamsThatLeaveTheirBounds)
{
    struct Case {
        const char* What;
        Bytes In;
        int32_t Capacity;
    };
    // Most cases go just beyond one bound. For the relative copy past the capacity, 0x70 means 7 +
    // 3 = 10 bytes, which after one literal makes 11 in a buffer of 8. The first case decodes its
    // byte correctly and must still fail, because the source runs out before an end command.
    const Case cases[] = {
        {"no end command", {0x81, 1}, 8},
        {"empty source", {}, 8},
        {"literal past the source", {0x85, 1, 2}, 8},
        {"literal past the capacity", {0x83, 1, 2, 3, 0x80}, 2},
        {"relative copy, distance 0", {0x81, 1, 0x00, 0x00, 0x80}, 8},
        {"relative copy before the start", {0x81, 1, 0x00, 0x02, 0x80}, 8},
        {"relative copy past the capacity", {0x81, 1, 0x70, 0x01, 0x80}, 8},
        {"relative copy cut short", {0x81, 1, 0x00}, 8},
        {"medium copy of unwritten bytes", {0x81, 1, 0xC0, 0x01, 0x00, 0x80}, 8},
        {"medium copy past the capacity", {0x81, 1, 0xC8, 0x00, 0x00, 0x80}, 8},
        {"medium copy cut short", {0x81, 1, 0xC0, 0x00}, 8},
        {"long copy of unwritten bytes", {0x81, 1, 0xFF, 0x02, 0x00, 0x05, 0x00, 0x80}, 8},
        {"long copy past the capacity", {0x81, 1, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80}, 8},
        {"long copy cut short", {0x81, 1, 0xFF, 0x02, 0x00, 0x00}, 8},
        {"fill past the capacity", {0xFE, 0x09, 0x00, 0x01, 0x80}, 8},
        {"fill cut short", {0xFE, 0x09, 0x00}, 8},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_EQ(Uncompress(c.In, out, c.Capacity), -1) << c.What;
    }
    uint8_t byte = 0x80;
    EXPECT_EQ(LCW_Uncompress(&byte, nullptr, 8, 1), -1);
    EXPECT_EQ(LCW_Uncompress(nullptr, &byte, 1, 1), -1);
}

// Builds a block of an 8-byte header (method, a zero byte, 32-bit size, 16-bit length of the extra
// field, low bytes first), the extra bytes and the data. Size and extra are written as given and
// not checked against the data, so cases can state false values. A negative extra goes into the
// header but adds no bytes.
Bytes Data_Block(int8_t method, uint32_t size, int16_t extra, const Bytes& data)
{
    Bytes block = {static_cast<uint8_t>(method), 0};
    Append_LE32(block, size);
    Append_LE16(block, static_cast<uint16_t>(extra));
    block.insert(block.end(), static_cast<size_t>(std::max<int16_t>(extra, 0)), 0xEE);
    block.insert(block.end(), data.begin(), data.end());
    return block;
}

TEST(UnpackDataBlockTest, UnpacksWhatItsHeaderNames)
{
    const Bytes raw = Structured_Bytes(300);
    const Bytes coded = Compress(raw);
    struct Case {
        const char* What;
        Bytes Block;
        int32_t Capacity;
        int32_t Result;
    };
    // For stored data the size says how many bytes to take, so 10 out of 300 is valid but 301 is
    // not. For LCW data the decoded length must match the size exactly: 299 fails although the
    // capacity of 400 would hold the output.
    const Case cases[] = {
        {"LCW", Data_Block(4, 300, 0, coded), 300, 300},
        {"LCW after an extra field", Data_Block(4, 300, 5, coded), 400, 300},
        {"stored", Data_Block(0, 300, 2, raw), 300, 300},
        {"stored, other method", Data_Block(-1, 10, 0, raw), 10, 10},
        {"method 3 cannot be unpacked", Data_Block(3, 10, 0, raw), 10, 0},
        {"size beyond the capacity", Data_Block(4, 300, 0, coded), 299, 0},
        {"stored size beyond the data", Data_Block(0, 301, 0, raw), 400, 0},
        {"LCW decodes to another size", Data_Block(4, 299, 0, coded), 400, 0},
        {"huge size", Data_Block(0, 0xFFFFFFFFu, 0, raw), 400, 0},
        {"extra field past the block", Data_Block(0, 0, 30000, {}), 10, 0},
        {"negative extra field", Data_Block(0, 4, -2, raw), 10, 0},
        {"header cut short", Bytes{0, 0, 4, 0, 0, 0, 0}, 10, 0},
    };
    for (const Case& c : cases) {
        Bytes out(static_cast<size_t>(c.Capacity));
        // Copied to an allocation of the exact size, so that a read past the end of a short block
        // shows under the address sanitizer.
        auto block = std::make_unique<uint8_t[]>(c.Block.size());
        std::copy(c.Block.begin(), c.Block.end(), block.get());
        const int32_t result = Unpack_Data_Block(block.get(), static_cast<int32_t>(c.Block.size()), out.data(), c.Capacity);
        EXPECT_EQ(result, c.Result) << c.What;
        if (result == 300) {
            EXPECT_EQ(Bytes(out.begin(), out.begin() + 300), raw) << c.What;
        }
    }
    Bytes out(10);
    EXPECT_EQ(Unpack_Data_Block(nullptr, 10, out.data(), 10), 0);
}

}  // namespace
