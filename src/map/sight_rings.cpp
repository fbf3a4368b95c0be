/*
 * Builds, at compile time, the offset tables that walkers of a disc read from its centre outward.
 * Make_Rings lays down rings 0 and 1, derives rings 2 to 10 from the row half-widths and mirrors a
 * listed quarter into ring 11, noting the running total after each ring. Make_Steps then reads the
 * leading offsets of that result, so a step and its offset share one index.
 */
#include "map/sight_rings.h"

namespace {

// Half-width of row |y| of disc r; -1 where the row holds no cell.
constexpr int8_t HALF_WIDTH[SIGHT_RINGS][SIGHT_RINGS] = {
    {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 2, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 3, 2, 1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 4, 3, 3, 1, -1, -1, -1, -1, -1, -1, -1},
    {5, 5, 4, 4, 3, 1, -1, -1, -1, -1, -1, -1},
    {6, 6, 5, 5, 4, 3, 1, -1, -1, -1, -1, -1},
    {7, 7, 6, 6, 5, 5, 3, 1, -1, -1, -1, -1},
    {8, 8, 7, 7, 6, 6, 5, 3, 1, -1, -1, -1},
    {9, 9, 8, 8, 7, 7, 6, 5, 3, 1, -1, -1},
    {10, 10, 9, 9, 8, 8, 7, 7, 5, 3, 1, -1},
    {11, 11, 10, 10, 9, 9, 8, 8, 7, 5, 1, 3},
};

// The quarter of ring 11, in its order.
constexpr Cell RING_11_QUARTER[] = {
    {0, 11}, {1, 11}, {2, 11}, {3, 11}, {4, 9}, {5, 9},  {6, 8},  {7, 8},
    {8, 7},  {8, 6},  {9, 5},  {9, 4},  {10, 3}, {10, 2}, {11, 1}, {11, 0},
};

// Listed out because its order is not that of the row loop in Make_Rings, which would begin with
// (-1, -1).
constexpr Cell RING_1[] = {{1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

constexpr int32_t Abs(int32_t v)
{
    return v < 0 ? -v : v;
}

constexpr bool In_Disc(int32_t r, int32_t x, int32_t y)
{
    // The test of y comes first and keeps the column index within row r. In disc 2, (1, -2) passes
    // as 1 <= 1 and (2, -2) fails.
    return r >= 0 && Abs(y) <= r && Abs(x) <= HALF_WIDTH[r][Abs(y)];
}

struct Rings {
    std::array<Cell, SIGHT_RING_CELLS> Offsets{};
    std::array<int32_t, SIGHT_RINGS> Counts{};
};

constexpr Rings Make_Rings()
{
    Rings rings;
    int32_t n = 0;
    rings.Offsets[n++] = Cell(0, 0);
    rings.Counts[0] = n;
    for (const Cell& c : RING_1) {
        rings.Offsets[n++] = c;
    }
    rings.Counts[1] = n;
    for (int32_t r = 2; r < SIGHT_MAX_RADIUS; ++r) {
        for (int32_t y = -r; y <= r; ++y) {
            for (int32_t x = -r; x <= r; ++x) {
                // Disc 1 has 9 cells and disc 2 has 21, so ring 2 adds 12, starting with (-1, -2)
                // at index 9.
                if (In_Disc(r, x, y) && !In_Disc(r - 1, x, y)) {
                    rings.Offsets[n++] = Cell(x, y);
                }
            }
        }
        rings.Counts[r] = n;
    }
    for (const Cell& c : RING_11_QUARTER) {
        // An offset on an axis is its own mirror image, so it gives two cells, not four. The
        // quarter yields 2 + 2 + 14 * 4 = 60 cells, taking the total from 309 to 369.
        if (c.X == 0) {
            rings.Offsets[n++] = Cell(0, c.Y);
            rings.Offsets[n++] = Cell(0, -c.Y);
        } else if (c.Y == 0) {
            rings.Offsets[n++] = Cell(c.X, 0);
            rings.Offsets[n++] = Cell(-c.X, 0);
        } else {
            rings.Offsets[n++] = Cell(-c.X, c.Y);
            rings.Offsets[n++] = Cell(c.X, c.Y);
            rings.Offsets[n++] = Cell(-c.X, -c.Y);
            rings.Offsets[n++] = Cell(c.X, -c.Y);
        }
    }
    rings.Counts[SIGHT_MAX_RADIUS] = n;
    return rings;
}

constexpr Rings RINGS = Make_Rings();
// A short count would leave (0, 0) entries at the end of the array.
static_assert(RINGS.Counts[SIGHT_MAX_RADIUS] == SIGHT_RING_CELLS);
static_assert(RINGS.Counts[10] == SIGHT_STEP_CELLS);

// -v / m to the nearest integer, halves away from zero (|v| <= m).
constexpr int32_t Step_Axis(int32_t v, int32_t m)
{
    const int32_t toward = 2 * Abs(v) >= m ? 1 : 0;
    return v > 0 ? -toward : toward;
}

constexpr std::array<Cell, SIGHT_STEP_CELLS> Make_Steps()
{
    std::array<Cell, SIGHT_STEP_CELLS> steps{};
    for (int32_t i = 0; i < SIGHT_STEP_CELLS; ++i) {
        const Cell t = RINGS.Offsets[i];
        const int32_t m = Abs(t.X) > Abs(t.Y) ? Abs(t.X) : Abs(t.Y);
        // The centre needs its own case: with m = 0, Step_Axis would answer 1 on both axes.
        steps[i] = m == 0 ? Cell(0, 0) : Cell(Step_Axis(t.X, m), Step_Axis(t.Y, m));
    }
    return steps;
}

constexpr std::array<Cell, SIGHT_STEP_CELLS> STEPS = Make_Steps();

}  // namespace

// Constant-initialised: ready before any static initialiser walks them.
constinit const std::array<Cell, SIGHT_RING_CELLS> SightRingOffsets = RINGS.Offsets;
constinit const std::array<int32_t, SIGHT_RINGS> SightRingCounts = RINGS.Counts;
constinit const std::array<Cell, SIGHT_STEP_CELLS> SightRingSteps = STEPS;
