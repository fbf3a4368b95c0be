// The ring tables checked entry by entry against the disc rules, worked out
// here independently of the tables' own generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "map/sight_rings.h"

namespace {

// Row half-widths of disc r at |y| (-1: no cell in the row).
constexpr int32_t WIDTH[12][12] = {
    {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  //
    {1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},   //
    {2, 2, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1},    //
    {3, 3, 2, 1, -1, -1, -1, -1, -1, -1, -1, -1},     //
    {4, 4, 3, 3, 1, -1, -1, -1, -1, -1, -1, -1},      //
    {5, 5, 4, 4, 3, 1, -1, -1, -1, -1, -1, -1},       //
    {6, 6, 5, 5, 4, 3, 1, -1, -1, -1, -1, -1},        //
    {7, 7, 6, 6, 5, 5, 3, 1, -1, -1, -1, -1},         //
    {8, 8, 7, 7, 6, 6, 5, 3, 1, -1, -1, -1},          //
    {9, 9, 8, 8, 7, 7, 6, 5, 3, 1, -1, -1},           //
    {10, 10, 9, 9, 8, 8, 7, 7, 5, 3, 1, -1},          //
    {11, 11, 10, 10, 9, 9, 8, 8, 7, 5, 1, 3},         //
};

// Negative r gives false before WIDTH is indexed, so the disc below ring 0 counts as empty. A
// width of -1 excludes the whole row, since no |x| is that small. The caller keeps r below 12.
bool In_Disc(int32_t r, int32_t x, int32_t y)
{
    return r >= 0 && std::abs(y) <= r && std::abs(x) <= WIDTH[r][std::abs(y)];
}

using Offset = std::pair<int32_t, int32_t>;

// The counts are running totals, so ring r occupies the entries from SightRingCounts[r - 1] up to,
// but not including, SightRingCounts[r]. Ring 2, for example, is entries 9 to 20, which is 12
// cells. Table order is kept, because the order test depends on it.
std::vector<Offset> Ring(int32_t r)
{
    const int32_t first = r == 0 ? 0 : SightRingCounts[r - 1];
    std::vector<Offset> ring;
    for (int32_t i = first; i < SightRingCounts[r]; ++i) {
        ring.emplace_back(SightRingOffsets[i].X, SightRingOffsets[i].Y);
    }
    return ring;
}

TEST(SightRings, CountsAndRingSizes)
{
    const int32_t counts[12] = {1, 9, 21, 37, 61, 89, 121, 161, 205, 253, 309, 369};
    // Each size is the difference of neighbouring totals, such as 21 - 9 = 12 for ring 2.
    const int32_t sizes[12] = {1, 8, 12, 16, 24, 28, 32, 40, 44, 48, 56, 60};
    for (int32_t r = 0; r < SIGHT_RINGS; ++r) {
        EXPECT_EQ(SightRingCounts[r], counts[r]) << r;
        EXPECT_EQ(Ring(r).size(), size_t(sizes[r])) << r;
    }
}

TEST(SightRings, EachRingHoldsExactlyItsDiscLessTheSmallerOne)
{
    for (int32_t r = 0; r < SIGHT_RINGS; ++r) {
        std::set<Offset> expected;
        // No width exceeds 11, so this square covers even the largest disc.
        for (int32_t y = -11; y <= 11; ++y) {
            for (int32_t x = -11; x <= 11; ++x) {
                if (In_Disc(r, x, y) && !In_Disc(r - 1, x, y)) {
                    expected.emplace(x, y);
                }
            }
        }
        const std::vector<Offset> ring = Ring(r);
        const std::set<Offset> got(ring.begin(), ring.end());
        // The set drops duplicates, so a repeated offset shows only as a size difference; the
        // comparison of the sets alone would miss it.
        EXPECT_EQ(got.size(), ring.size()) << "ring " << r << " repeats an offset";
        EXPECT_EQ(got, expected) << "ring " << r;
    }
    // Every disc holds the smaller ones.
    for (int32_t r = 1; r < SIGHT_RINGS; ++r) {
        for (int32_t y = 0; y < SIGHT_RINGS; ++y) {
            // The rings are differences, so a cell of disc r - 1 absent from disc r would go
            // unnoticed above. Nesting is what makes the first SightRingCounts[r] entries together
            // equal disc r.
            EXPECT_GE(WIDTH[r][y], WIDTH[r - 1][y]) << r << "," << y;
        }
    }
}

TEST(SightRings, OrderInsideTheRings)
{
    EXPECT_EQ(Ring(0), (std::vector<Offset>{{0, 0}}));
    // The top row runs right to left here and the other rows left to right, so ring 1 is spelled
    // out instead of sharing the rule below.
    EXPECT_EQ(Ring(1), (std::vector<Offset>{{1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}));
    // Rings 2 to 10: rows from the top, each row left to right.
    for (int32_t r = 2; r <= 10; ++r) {
        const std::vector<Offset> ring = Ring(r);
        for (size_t i = 1; i < ring.size(); ++i) {
            const Offset& a = ring[i - 1];
            const Offset& b = ring[i];
            EXPECT_TRUE(a.second < b.second || (a.second == b.second && a.first < b.first))
                << "ring " << r << " entry " << i;
        }
    }
    // Ring 11 goes around its quarter, each cell mirrored.
    const std::vector<Offset> ring = Ring(11);
    // Cells off the axes come in fours: (-x, y), (x, y), (-x, -y), (x, -y). Those on an axis come
    // in pairs, so the groups of four start at entry 2, and this head ends halfway through the
    // group of |x| = 3.
    const std::vector<Offset> head = {{0, 11},  {0, -11}, {-1, 11}, {1, 11},  {-1, -11}, {1, -11},
                                      {-2, 11}, {2, 11},  {-2, -11}, {2, -11}, {-3, 11},  {3, 11}};
    EXPECT_EQ(std::vector<Offset>(ring.begin(), ring.begin() + long(head.size())), head);
    const std::vector<Offset> middle = {{-8, 7}, {8, 7}, {-8, -7}, {8, -7}, {-8, 6}, {8, 6}, {-8, -6}, {8, -6}};
    // Entry 30 is 2 + 7 * 4, the start of a group, so the slice holds two whole groups.
    EXPECT_EQ(std::vector<Offset>(ring.begin() + 30, ring.begin() + 38), middle);
    const std::vector<Offset> tail = {{-11, 1}, {11, 1}, {-11, -1}, {11, -1}, {11, 0}, {-11, 0}};
    EXPECT_EQ(std::vector<Offset>(ring.end() - 6, ring.end()), tail);
}

TEST(SightRings, DiscsAreNotSymmetricUnderExchangeOfXAndY)
{
    // All rings together make up disc 11.
    std::set<Offset> disc11;
    for (int32_t i = 0; i < SIGHT_RING_CELLS; ++i) {
        disc11.emplace(SightRingOffsets[i].X, SightRingOffsets[i].Y);
    }
    const auto spans = [&](int32_t x, int32_t y) { return disc11.count({x, y}) == 1; };
    // |y| = 11 reaches |x| 3, |y| = 10 only |x| 1 ...
    EXPECT_TRUE(spans(3, 11));
    EXPECT_TRUE(spans(-3, -11));
    EXPECT_FALSE(spans(4, 11));
    EXPECT_TRUE(spans(1, 10));
    EXPECT_FALSE(spans(2, 10));
    // ... while |x| = 10 reaches |y| 3 and |x| = 11 only |y| 1.
    EXPECT_TRUE(spans(10, 3));
    EXPECT_FALSE(spans(10, 4));
    EXPECT_TRUE(spans(-11, 1));
    EXPECT_FALSE(spans(11, 2));
}

TEST(SightRings, StepsGoOneCellTowardTheCentreRoundedHalfAwayFromZero)
{
    for (int32_t i = 0; i < SIGHT_STEP_CELLS; ++i) {
        const int32_t x = SightRingOffsets[i].X;
        const int32_t y = SightRingOffsets[i].Y;
        // A double keeps the divisions below fractional: (-1, -2) gives 0.5 and 1, hence the step
        // (1, 1), where integer division would lose the half. The centre has m = 0 and is handled
        // apart to avoid dividing zero by zero.
        const double m = std::max(std::abs(x), std::abs(y));
        // std::round takes halves away from zero.
        const Offset expected =
            m == 0 ? Offset{0, 0} : Offset{int32_t(std::round(-x / m)), int32_t(std::round(-y / m))};
        EXPECT_EQ(Offset(SightRingSteps[i].X, SightRingSteps[i].Y), expected) << "(" << x << ", " << y << ")";
    }
    const auto step_of = [](int32_t x, int32_t y) {
        for (int32_t i = 0; i < SIGHT_STEP_CELLS; ++i) {
            if (SightRingOffsets[i].X == x && SightRingOffsets[i].Y == y) {
                return Offset(SightRingSteps[i].X, SightRingSteps[i].Y);
            }
        }
        // Steps lie within -1 to 1, so this value makes a lookup of an offset not in the table
        // fail its comparison.
        return Offset(99, 99);
    };
    EXPECT_EQ(step_of(-1, -2), Offset(1, 1));
    EXPECT_EQ(step_of(-3, -1), Offset(1, 0));
    EXPECT_EQ(step_of(5, -2), Offset(-1, 0));
    EXPECT_EQ(step_of(0, 0), Offset(0, 0));
}

}  // namespace
