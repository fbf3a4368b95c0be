/*
 * Packs generated data with VQA_Pack in absolute and relative form and expands both with
 * VQA_LCW_Uncompress, which must give the input back. A leading 0 byte marks a relative stream,
 * whose medium and long copies count back from the output; without it they name a position from
 * the output's start. Streams written by hand pin down the command bytes, and broken ones must
 * return -1.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/movie/vqa/movie_helpers.h"
#include "graphics/movie/vqa/vqa_lcw.h"

namespace {

Bytes Expand(const Bytes& stream, int32_t capacity, int32_t& result)
{
    const Bytes source(stream);  // exactly sized for ASan
    Bytes out(static_cast<size_t>(capacity));
    result = VQA_LCW_Uncompress(source.data(), out.data(), capacity, static_cast<int32_t>(source.size()));
    // A failed call gives -1, so the size is raised to 0 first; converted straight to size_t it
    // would ask for a huge vector.
    out.resize(static_cast<size_t>(std::max(result, 0)));
    return out;
}

// Repeats far apart, so that the encoder uses medium and long copies.
Bytes Sample(size_t n)
{
    Bytes data;
    uint32_t seed = 7;
    while (data.size() < n) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t pick = seed >> 16;
        if (pick % 7 == 0 && data.size() > 5000) {
            // Starts at least 101 bytes before the end while count is at most 99, so a repeat
            // reads bytes that are already there.
            const size_t from = pick % (data.size() - 100);
            const size_t count = 20 + pick % 80;
            for (size_t i = 0; i < count; ++i) {
                data.push_back(data[from + i]);
            }
        } else {
            data.push_back(static_cast<uint8_t>(pick % 23));
        }
    }
    // The last repeat can run past n.
    data.resize(n);
    return data;
}

}  // namespace

TEST(VQALCW, RelativeAndAbsoluteStreamsOfTheSameDataAgree)
{
    const Bytes data = Sample(30000);
    const Bytes absolute = VQA_Pack(data, false);
    const Bytes relative = VQA_Pack(data, true);
    ASSERT_EQ(relative[0], 0);
    ASSERT_NE(absolute[0], 0);
    // Same commands, different positions.
    ASSERT_EQ(absolute.size() + 1, relative.size());
    ASSERT_NE(absolute, Bytes(relative.begin() + 1, relative.end()));
    int32_t result = 0;
    EXPECT_EQ(Expand(absolute, 30000, result), data);
    EXPECT_EQ(Expand(relative, 30000, result), data);

    // By hand: a medium and a long copy counting back from the output.
    EXPECT_EQ(Expand({0x00, 0x83, 'a', 'b', 'c', 0xC2, 3, 0, 0xFF, 4, 0, 2, 0, 0x80}, 64, result),
              Bytes({'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'a', 'b', 'a', 'b'}));
    // Without the mark the same command takes 0 as a position: 0xC2 copies 2 + 3 = 5 bytes from
    // the output's start, reading the last two from what it has just written.
    EXPECT_EQ(Expand({0x83, 'a', 'b', 'c', 0xC2, 0, 0, 0x80}, 64, result), Bytes({'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b'}));
}

TEST(VQALCW, BadRelativeStreamsFail)
{
    const struct {
        const char* Name;
        Bytes Stream;
        int32_t Capacity;
    } cases[] = {
        {"medium copy from distance 0", {0, 0x82, 1, 2, 0xC0, 0, 0, 0x80}, 64},
        {"medium copy from before the output", {0, 0x82, 1, 2, 0xC0, 3, 0, 0x80}, 64},
        {"long copy from before the output", {0, 0x81, 1, 0xFF, 4, 0, 2, 0, 0x80}, 64},
        {"short copy from before the output", {0, 0x81, 1, 0x00, 2, 0x80}, 64},
        {"copy beyond the capacity", {0, 0x81, 1, 0xFF, 10, 0, 1, 0, 0x80}, 8},
        {"fill beyond the capacity", {0, 0xFE, 9, 0, 7, 0x80}, 8},
        {"literal beyond the source", {0, 0x85, 1, 2}, 64},
        {"long copy cut short", {0, 0x81, 1, 0xFF, 4, 0}, 64},
        {"no end command", {0, 0x82, 1, 2}, 64},
        {"only the relative mark", {0}, 64},
    };
    for (const auto& c : cases) {
        int32_t result = 0;
        Expand(c.Stream, c.Capacity, result);
        EXPECT_EQ(result, -1) << c.Name;
    }
}
