/*
 * Checks routines that double the width of 8-bit rows and write them to alternate destination
 * rows, with the rows between left alone, copied or blended. In-between pixels are looked up in a
 * 65536-entry table indexed by a pair of pixels, and an averaging table turns the expected values
 * into simple arithmetic. Destinations are filled with 0xEE first, so that untouched rows and
 * refused calls show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/surface/double_size.h"

namespace {

// Entry a + 256 × b: the average of a and b, so in-between pixels are easy
// to predict.
std::vector<uint8_t> Average_Table()
{
    std::vector<uint8_t> table(65536);
    for (int b = 0; b < 256; ++b) {
        for (int a = 0; a < 256; ++a) {
            table[a + 256 * b] = uint8_t((a + b) / 2);
        }
    }
    return table;
}

const std::vector<uint8_t> Table = Average_Table();

// A 4-pixel-wide destination row is 8 bytes; the caller's step is twice the
// pitch of a 10-byte-pitch destination.
constexpr int PITCH = 10;
constexpr int STEP = 2 * PITCH;

TEST(DoubleSize, RowDoublingFillsInBetweenPixels)
{
    // This table returns the low byte of its index, so the result shows that the left pixel goes
    // into the low byte and the right one into the high byte. The last pixel has no right
    // neighbour and is followed by 0.
    std::vector<uint8_t> first(65536);
    for (int i = 0; i < 65536; ++i) {
        first[i] = uint8_t(i & 0xFF);
    }
    const uint8_t row[4] = {1, 2, 3, 4};
    uint8_t out[8];
    Interpolate_Row_2X(first.data(), row, out, 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{1, 1, 2, 2, 3, 3, 4, 0}));
}

TEST(DoubleSize, ThreeModes)
{
    const uint8_t source[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    const std::vector<uint8_t> row0 = {10, 15, 20, 25, 30, 35, 40, 0};
    const std::vector<uint8_t> row1 = {50, 55, 60, 65, 70, 75, 80, 0};
    // Averages the two widened rows, for example (15 + 55) / 2 = 35.
    const std::vector<uint8_t> blend = {30, 35, 40, 45, 50, 55, 60, 0};
    const auto row_at = [](const std::vector<uint8_t>& dest, int row) {
        return std::vector<uint8_t>(dest.begin() + row * PITCH, dest.begin() + row * PITCH + 8);
    };
    const std::vector<uint8_t> untouched(8, 0xEE);

    std::vector<uint8_t> dest(4 * PITCH, 0xEE);
    ASSERT_TRUE(Scale_2X_Horizontal(Table.data(), source, dest.data(), 2, 4, STEP));
    EXPECT_EQ(row_at(dest, 0), row0);
    EXPECT_EQ(row_at(dest, 1), untouched);
    EXPECT_EQ(row_at(dest, 2), row1);
    EXPECT_EQ(row_at(dest, 3), untouched);

    dest.assign(4 * PITCH, 0xEE);
    ASSERT_TRUE(Scale_2X_Line_Doubled(Table.data(), source, dest.data(), 2, 4, STEP));
    EXPECT_EQ(row_at(dest, 0), row0);
    EXPECT_EQ(row_at(dest, 1), row0);
    EXPECT_EQ(row_at(dest, 2), row1);
    EXPECT_EQ(row_at(dest, 3), row1);

    dest.assign(4 * PITCH, 0xEE);
    // A blended row needs a source row on both sides. The last source row has none below it, so
    // row 3 stays untouched.
    ASSERT_TRUE(Scale_2X_Interpolated(Table.data(), source, dest.data(), 2, 4, STEP));
    EXPECT_EQ(row_at(dest, 0), row0);
    EXPECT_EQ(row_at(dest, 1), blend);
    EXPECT_EQ(row_at(dest, 2), row1);
    EXPECT_EQ(row_at(dest, 3), untouched);

    dest.assign(4 * PITCH, 0xEE);
    ASSERT_TRUE(Scale_2X_Interpolated(Table.data(), source, dest.data(), 1, 4, STEP));
    EXPECT_EQ(row_at(dest, 0), row0);
    EXPECT_EQ(row_at(dest, 1), untouched) << "one source row makes one row";
}

TEST(DoubleSize, RefusesWidthsTheWorkingRowsCannotHold)
{
    using Scaler = bool (*)(const uint8_t*, const uint8_t*, uint8_t*, int, int, int);
    const Scaler scalers[] = {Scale_2X_Horizontal, Scale_2X_Line_Doubled, Scale_2X_Interpolated};
    const int widest = DOUBLE_SIZE_MAX_WIDTH;
    // Both buffers are sized for the refused width of widest + 2, so a scaler that took it by
    // mistake would still write inside them.
    const std::vector<uint8_t> source(2 * (widest + 2), 7);
    std::vector<uint8_t> dest(4 * 2 * (widest + 2), 0xEE);
    const int step = 2 * 2 * (widest + 2);
    const struct {
        int Width;
        int Rows;
        bool Accepted;
    } cases[] = {{widest, 2, true}, {widest + 2, 2, false}, {5, 2, false}, {0, 2, false}, {4, 0, false}};
    for (const Scaler scale : scalers) {
        for (const auto& c : cases) {
            // Refilled for each case, because an accepted one has written to the buffer.
            dest.assign(dest.size(), 0xEE);
            EXPECT_EQ(scale(Table.data(), source.data(), dest.data(), c.Rows, c.Width, step), c.Accepted)
                << c.Width;
            if (!c.Accepted) {
                EXPECT_EQ(dest, std::vector<uint8_t>(dest.size(), 0xEE)) << "nothing written";
            }
        }
        EXPECT_FALSE(scale(nullptr, source.data(), dest.data(), 1, 4, step));
    }
}

}  // namespace
