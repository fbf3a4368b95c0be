/*
 * Drives the shared DirtyAreas list through Register_Dirty_Area and compares what is left in it
 * with lists written by hand. A random test then checks the one promise that matters to drawing:
 * merging and dropping entries never uncovers a registered pixel. The list is global, so the
 * fixture empties it before and after each test.
 */
#include "display/dirty_area.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "display/tactical.h"

// Found by the test framework next to the type.
static void PrintTo(const DirtyAreaStruct& area, std::ostream* out)
{
    *out << "{" << area.Rect.X << "," << area.Rect.Y << "," << area.Rect.Width << "," << area.Rect.Height << ","
         << (area.RedrawShroud ? "shroud" : "plain") << "}";
}

namespace {

using Rect = TRect<int32_t>;
using Areas = std::vector<DirtyAreaStruct>;

// Copies the list into a vector so that a single comparison covers length, order, rectangles and
// flags.
Areas Listed()
{
    Areas areas;
    for (int32_t i = 0; i < DirtyAreas.Count(); ++i) {
        areas.push_back(DirtyAreas[i]);
    }
    return areas;
}

class DirtyAreaTest : public ::testing::Test {
protected:
    DirtyAreaTest() { Clear_Dirty_Areas(); }
    ~DirtyAreaTest() override { Clear_Dirty_Areas(); }
};

TEST_F(DirtyAreaTest, RegisterKeepsTheListShort)
{
    const Rect ten(0, 0, 10, 10);
    // Two rectangles merge when their union is smaller than their areas added up. Ten by ten at
    // (0,0) and at (2,2) give 12 * 12 = 144, below 200, and merge; at (5,5) the union is 225 and
    // both stay. A rectangle that lies inside another is not merged when the flags differ in a way
    // that forbids dropping it: both are kept.
    const struct Case {
        const char* what;
        Areas before;
        // With 40000 by 40000 the two areas add up to 3,200,000,000, too much for a signed 32-bit
        // number, while the union of 1,800,000,000 still has to compare as smaller.
        DirtyAreaStruct added;
        Areas after;
    } cases[] = {
        {"inside a plain entry", {{ten, false}}, {{2, 2, 5, 5}, false}, {{ten, false}}},
        {"inside a plain entry, with shroud", {{ten, false}}, {{2, 2, 5, 5}, true}, {{ten, false}, {{2, 2, 5, 5}, true}}},
        {"inside a shroud entry, with shroud", {{ten, true}}, {{2, 2, 5, 5}, true}, {{ten, true}}},
        {"inside a shroud entry, plain", {{ten, true}}, {{2, 2, 5, 5}, false}, {{ten, true}}},
        {"the same rectangle with shroud", {{ten, false}}, {ten, true}, {{ten, false}, {ten, true}}},
        {"covers two entries",
         {{{1, 1, 2, 2}, false}, {{50, 50, 5, 5}, false}, {{4, 4, 3, 3}, true}},
         {{0, 0, 20, 20}, true},
         {{{50, 50, 5, 5}, false}, {{0, 0, 20, 20}, true}}},
        {"a plain one keeps a shroud entry it covers",
         {{{1, 1, 2, 2}, true}},
         {ten, false},
         {{{1, 1, 2, 2}, true}, {ten, false}}},
        {"after deleting, the next entry is still merged",
         {{{1, 1, 2, 2}, false}, {{8, 0, 10, 10}, false}},
         {ten, false},
         {{{0, 0, 19, 10}, false}}},
        {"touching only", {{ten, false}}, {{10, 0, 10, 10}, false}, {{ten, false}, {{10, 0, 10, 10}, false}}},
        {"a union not below both areas", {{ten, false}}, {{5, 5, 10, 10}, false}, {{ten, false}, {{5, 5, 10, 10}, false}}},
        {"merged from the new rectangle", {{ten, false}}, {{2, 2, 10, 10}, false}, {{{0, 0, 12, 12}, false}}},
        {"a merge takes either flag", {{ten, false}}, {{2, 2, 10, 10}, true}, {{{0, 0, 12, 12}, true}}},
        {"the smallest union wins",
         {{{0, 0, 10, 10}, false}, {{6, 0, 10, 10}, false}},
         {{7, 1, 10, 9}, false},
         {{{0, 0, 10, 10}, false}, {{6, 0, 11, 10}, false}}},
        {"areas past 32 bits",
         {{{0, 0, 40000, 40000}, false}},
         {{5000, 0, 40000, 40000}, false},
         {{{0, 0, 45000, 40000}, false}}},
    };
    for (const Case& c : cases) {
        Clear_Dirty_Areas();
        for (const DirtyAreaStruct& area : c.before) {
            // Added directly, since registering could already merge the entries meant as the
            // starting list.
            DirtyAreas.Add(area);
        }
        Register_Dirty_Area(c.added.Rect, c.added.RedrawShroud);
        EXPECT_EQ(Listed(), c.after) << c.what;
    }
}

TEST_F(DirtyAreaTest, TheViewReachesTheSameList)
{
    Tactical::Register_Dirty_Area(Rect(0, 0, 4, 4), true);
    Register_Dirty_Area(Rect(20, 0, 4, 4), false);
    // The gap between the two is wide enough to keep them apart: the union would be 24 * 4 = 96
    // against 32.
    EXPECT_EQ(Listed(), (Areas{{{0, 0, 4, 4}, true}, {{20, 0, 4, 4}, false}}));
    Tactical::Clear_Dirty_Areas();
    EXPECT_EQ(DirtyAreas.Count(), 0);
}

TEST_F(DirtyAreaTest, DroppedWhenTheListCannotGrow)
{
    DirtyAreas.Set_Growth_Step(0);
    Register_Dirty_Area(Rect(0, 0, 4, 4), false);
    // The step belongs to the shared list, so it is put back for the tests that follow.
    DirtyAreas.Set_Growth_Step(DynamicVectorClass<DirtyAreaStruct>::DefaultGrowthStep);
    EXPECT_EQ(DirtyAreas.Count(), 0);
}

// Every pixel of each registered rectangle lies in some entry, and in a
// shroud entry when it was registered with shroud.
TEST_F(DirtyAreaTest, RegisteredRectanglesStayCovered)
{
    std::mt19937 random(24);
    // Small places and sizes crowd the rectangles together, so that overlaps, merges and covered
    // entries come up often.
    std::uniform_int_distribution<int32_t> place(0, 40);
    std::uniform_int_distribution<int32_t> size(1, 14);
    std::bernoulli_distribution shroud(0.3);

    const auto covered = [](int32_t x, int32_t y, bool need_shroud) {
        for (int32_t i = 0; i < DirtyAreas.Count(); ++i) {
            const DirtyAreaStruct& area = DirtyAreas[i];
            const Rect& r = area.Rect;
            // A shroud entry also serves a plain rectangle, but a plain entry does not serve one
            // registered with shroud.
            if (x >= r.X && x < r.Right() && y >= r.Y && y < r.Bottom() && (area.RedrawShroud || !need_shroud)) {
                return true;
            }
        }
        return false;
    };

    for (int round = 0; round < 40; ++round) {
        Clear_Dirty_Areas();
        std::vector<DirtyAreaStruct> registered;
        for (int n = 0; n < 25; ++n) {
            // Braces evaluate from left to right, so the random draws are taken in a fixed order.
            const DirtyAreaStruct added{{place(random), place(random), size(random), size(random)}, shroud(random)};
            Register_Dirty_Area(added.Rect, added.RedrawShroud);
            registered.push_back(added);
            // Rechecks the earlier rectangles too, because a later merge or deletion could uncover
            // one that was fine before.
            for (const DirtyAreaStruct& area : registered) {
                for (int32_t y = area.Rect.Y; y < area.Rect.Bottom(); ++y) {
                    for (int32_t x = area.Rect.X; x < area.Rect.Right(); ++x) {
                        ASSERT_TRUE(covered(x, y, area.RedrawShroud))
                            << "round " << round << ", rectangle " << registered.size() << ", pixel " << x << ","
                            << y;
                    }
                }
            }
        }
    }
}

}  // namespace
