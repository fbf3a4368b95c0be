/*
 * Checks the depth and alpha ring buffers, in which picture position (0, 0) may lie anywhere in
 * memory. A scroll moves that start and overwrites the uncovered stripe instead of moving the
 * picture; a scroll by more than the picture's size resets everything. Get_Buffer takes picture
 * positions, while Raw and Raw_Value work with plain memory indices, so the tests can see both
 * views. Offset counts bytes and the values are two bytes wide, so Offset is twice the raw index
 * of the start.
 */
#include "graphics/surface/ring_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Raw value index of a buffer position.
int32_t Raw(const RingBufferClass& ring, int x, int y)
{
    return int32_t(ring.Get_Buffer(x, y) - ring.BufferStart);
}

uint16_t Raw_Value(const RingBufferClass& ring, int32_t index)
{
    // The index ignores the moved start and does not wrap, so it has to stay below width times
    // height.
    return ring.BufferStart[index];
}

TEST(RingBuffers, StartNeutral)
{
    ZBufferClass depth(0, 20, 4, 3);
    ABufferClass alpha(0, 20, 4, 3);
    EXPECT_EQ(depth.DepthBase, 32768);
    EXPECT_EQ(depth.Offset, 0);
    // BufferSize is in bytes, 24 here, whereas the pointer difference below counts 12 values.
    EXPECT_EQ(depth.BufferSize, 4 * 3 * 2);
    EXPECT_EQ(depth.BufferEnd - depth.BufferStart, 12);
    EXPECT_EQ(depth.Area, TRect<int>(0, 20, 4, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(*depth.Get_Buffer(x, y), 65535);
            EXPECT_EQ(*alpha.Get_Buffer(x, y), 127);
        }
    }
}

TEST(RingBuffers, ScrollMovesTheStartAndResetsTheUncoveredStripe)
{
    ZBufferClass ring(0, 0, 4, 3);
    ring.Clear(1);
    // The start moves one value to the right, which is 2 bytes. Picture column 3 now falls on raw
    // indices 4, 8 and, after wrapping, 0, so the uncovered stripe is raw column 0.
    ring.Scroll(1, 0, 9);
    EXPECT_EQ(ring.Offset, 2);
    EXPECT_EQ(Raw(ring, 0, 0), 1);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(Raw_Value(ring, y * 4), 9);      // raw column 0
        EXPECT_EQ(Raw_Value(ring, y * 4 + 1), 1);
    }

    ZBufferClass down(0, 0, 4, 3);
    down.Clear(1);
    // One row down moves the start by 4 values, 8 bytes, and lowers DepthBase by 1. The new bottom
    // row reuses the memory of the old top row.
    down.Scroll(0, 1, 7);
    EXPECT_EQ(down.DepthBase, 32767);
    EXPECT_EQ(down.Offset, 8);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Raw_Value(down, i), i < 4 ? 7 : 1) << i;  // the raw row that was the top
    }

    ring.Scroll(0, 1, 7);
    // Five columns exceed the width of 4, so every value is set to 3 and DepthBase returns to
    // 32768. Offset keeps the 2 + 8 = 10 of the two earlier scrolls.
    ring.Scroll(5, 0, 3);
    EXPECT_EQ(ring.DepthBase, 32768);
    EXPECT_EQ(ring.Offset, 10);  // the start is left where it was
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Raw_Value(ring, i), 3);
    }
}

TEST(RingBuffers, GetBufferWrapsAtTheEnd)
{
    ZBufferClass ring(0, 0, 4, 3);
    ring.Scroll(2, 0, 0);
    ASSERT_EQ(ring.Offset, 4);
    // The start is raw index 2. Position (3, 2) is 11 values further, 13, which wraps to 1;
    // position (1, 2) gives 11, the last index before the wrap.
    EXPECT_EQ(Raw(ring, 3, 2), 1);
    EXPECT_EQ(Raw(ring, 1, 2), 11);
}

// Against a plain picture that is shifted by hand: after every scroll each
// position holds what the position (x + dx, y + dy) held, or the scroll's
// value where that lay outside.
TEST(RingBuffers, ScrollsMatchAShiftedPicture)
{
    const int w = 5;
    const int h = 4;
    ABufferClass ring(0, 0, w, h);
    std::vector<uint16_t> model(w * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            model[y * w + x] = uint16_t(1000 + y * w + x);
            *ring.Get_Buffer(x, y) = model[y * w + x];
        }
    }
    int32_t depth = 32768;
    uint32_t seed = 12345;
    // Gives a number from -range to range. The fixed seed repeats the same scrolls on each run, so
    // a failing step can be reproduced.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(2 * range + 1)) - range;
    };
    for (int step = 0; step < 400; ++step) {
        // The extra 1 lets a scroll exceed the picture, so the full reset is exercised as well.
        const int dx = next(w + 1);
        const int dy = next(h + 1);
        // Scroll values run from 1 to 400 and the first picture from 1000 to 1019, so a stale
        // value is not mistaken for a scroll's value.
        const uint16_t value = uint16_t(step + 1);
        ring.Scroll(dx, dy, value);

        std::vector<uint16_t> shifted(w * h, value);
        // The comparison is strict: a scroll of exactly w columns keeps no pixel, yet still
        // changes the depth by dy instead of resetting it.
        if (std::abs(dx) > w || std::abs(dy) > h) {
            depth = 32768;
        } else {
            depth -= dy;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) {
                        shifted[y * w + x] = model[(y + dy) * w + x + dx];
                    }
                }
            }
        }
        model = shifted;
        ASSERT_EQ(ring.DepthBase, depth) << "step " << step;
        ASSERT_EQ(ring.Offset % 2, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(*ring.Get_Buffer(x, y), model[y * w + x])
                    << "step " << step << " scroll " << dx << "," << dy << " at " << x << "," << y;
            }
        }

        // Now and then an area goes back to neutral, wrapping with the ring.
        if (step % 7 == 3) {
            // The corner ranges from -1 to 3, so the 3 by 3 area may hang over any edge. The model
            // changes only the part inside the picture, and the comparison after the next scroll
            // checks the result.
            const int ax = next(2) + 1;
            const int ay = next(2) + 1;
            ring.Reset_Area(ax, ay, 3, 3);
            for (int y = ay; y < ay + 3 && y < h; ++y) {
                for (int x = ax; x < ax + 3 && x < w; ++x) {
                    if (x >= 0 && y >= 0) {
                        model[y * w + x] = ABufferClass::NEUTRAL;
                    }
                }
            }
        }
    }
}

TEST(RingBuffers, FillRectUsesRawPositions)
{
    ZBufferClass ring(0, 0, 4, 3);
    // Without this scroll raw and picture positions would coincide. It puts the start at raw index
    // 5, and position (3, 1) lies 7 values further, at 12, which wraps to 0.
    ring.Scroll(1, 1, 0);
    ring.Clear(5);
    ring.Fill_Rect(8, TRect<int>(0, 0, 1, 1));
    EXPECT_EQ(Raw_Value(ring, 0), 8);
    EXPECT_EQ(Raw_Value(ring, 1), 5);
    EXPECT_EQ(*ring.Get_Buffer(3, 1), 8);  // raw position 0 seen through the moved start
}

}  // namespace
