/*
 * Keeps source pixels at the even columns and looks the odd ones up in the pair table. Each Scale
 * function checks its arguments first, then builds doubled rows with Interpolate_Row_2X; they
 * differ in what they put on the rows between. The interpolating one works in shared static rows,
 * so two such calls must not overlap in time.
 */
#include "graphics/surface/double_size.h"

#include <cstring>
#include <utility>

namespace {

constexpr int WORK_ROW_SIZE = 2 * DOUBLE_SIZE_MAX_WIDTH;

// The doubled previous and current source rows and their blend.
uint8_t WorkRowA[WORK_ROW_SIZE];
uint8_t WorkRowB[WORK_ROW_SIZE];
uint8_t BlendRow[WORK_ROW_SIZE];

bool Acceptable(const uint8_t* pair_table, const uint8_t* source, const uint8_t* dest, int rows, int width)
{
    return pair_table != nullptr && source != nullptr && dest != nullptr && rows >= 1 && width >= 2 &&
           width <= DOUBLE_SIZE_MAX_WIDTH && width % 2 == 0;
}

}  // namespace

// Source 5, 7, 9 becomes 5, entry 1797 (5 + 256 × 7), 7, entry 2311, 9, 0.
void Interpolate_Row_2X(const uint8_t* pair_table, const uint8_t* source, uint8_t* dest, int width)
{
    if (width < 1) {
        return;
    }
    for (int i = 0; i < width - 1; ++i) {
        dest[2 * i] = source[i];
        dest[2 * i + 1] = pair_table[source[i] + 256 * source[i + 1]];
    }
    // The last pixel has no right-hand neighbour, so the loop stops before it rather than read
    // source[width].
    dest[2 * width - 2] = source[width - 1];
    dest[2 * width - 1] = 0;
}

void Blend_Rows(const uint8_t* pair_table, const uint8_t* upper, const uint8_t* lower, uint8_t* dest, int count)
{
    for (int j = 0; j < count; ++j) {
        dest[j] = pair_table[upper[j] + 256 * lower[j]];
    }
}

bool Scale_2X_Horizontal(const uint8_t* pair_table, const uint8_t* source, uint8_t* dest, int rows, int width,
                         int dest_step)
{
    if (!Acceptable(pair_table, source, dest, rows, width)) {
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        Interpolate_Row_2X(pair_table, source + intptr_t(r) * width, dest + intptr_t(r) * dest_step, width);
    }
    return true;
}

bool Scale_2X_Line_Doubled(const uint8_t* pair_table, const uint8_t* source, uint8_t* dest, int rows, int width,
                           int dest_step)
{
    if (!Acceptable(pair_table, source, dest, rows, width)) {
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        uint8_t* row = dest + intptr_t(r) * dest_step;
        Interpolate_Row_2X(pair_table, source + intptr_t(r) * width, row, width);
        std::memcpy(row + dest_step / 2, row, size_t(2 * width));
    }
    return true;
}

bool Scale_2X_Interpolated(const uint8_t* pair_table, const uint8_t* source, uint8_t* dest, int rows, int width,
                           int dest_step)
{
    if (!Acceptable(pair_table, source, dest, rows, width)) {
        return false;
    }
    const intptr_t step = dest_step / 2;
    const size_t doubled = size_t(2 * width);
    uint8_t* previous = WorkRowA;
    uint8_t* current = WorkRowB;
    // Every pass needs a finished row above it, so row 0 is doubled before the loop.
    Interpolate_Row_2X(pair_table, source, previous, width);
    for (int r = 1; r < rows; ++r) {
        Interpolate_Row_2X(pair_table, source + intptr_t(r) * width, current, width);
        Blend_Rows(pair_table, previous, current, BlendRow, int(doubled));
        std::memcpy(dest, previous, doubled);
        std::memcpy(dest + step, BlendRow, doubled);
        dest += 2 * step;
        // The current row becomes the next pass's previous one without copying, and the older
        // buffer is reused.
        std::swap(previous, current);
    }
    // The last row has nothing below to blend with. Three source rows give four rows in the loop
    // and the fifth here.
    std::memcpy(dest, previous, doubled);
    return true;
}
