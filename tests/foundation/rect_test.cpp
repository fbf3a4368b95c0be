#include "foundation/rect.h"
#include "foundation/point.h"

#include <gtest/gtest.h>

namespace {

using Rect = TRect<int>;

TEST(Rect, EmptyWhenWidthOrHeightNotPositive)
{
    EXPECT_TRUE(Rect().Is_Empty());
    EXPECT_TRUE(Rect(5, 5, 0, 10).Is_Empty());
    EXPECT_TRUE(Rect(5, 5, 10, -1).Is_Empty());
    EXPECT_TRUE(Rect(-5, -5, 1, 1).Is_Valid());
    EXPECT_EQ(Rect_Set(1, 2, 3, 4), Rect(1, 2, 3, 4));
}

TEST(Rect, IntersectClipsAndMovesOffsetsByTheClippedEdge)
{
    const Rect window(10, 20, 100, 50);
    const struct {
        Rect rect;
        Rect expected;
        int dx, dy; // added to offsets starting at 0
    } cases[] = {
        {{0, 0, 30, 30}, {10, 20, 20, 10}, -10, -20},      // top-left corner cut
        {{50, 30, 10, 10}, {50, 30, 10, 10}, 0, 0},        // inside
        {{100, 60, 50, 50}, {100, 60, 10, 10}, 0, 0},      // bottom-right cut
        {{0, 0, 500, 500}, {10, 20, 100, 50}, -10, -20},   // covers the window
        {{110, 20, 5, 5}, {0, 0, 0, 0}, 0, 0},             // touches the right edge only
        {{10, 0, 5, 20}, {0, 0, 0, 0}, 0, 0},              // ends at the top edge
        {{20, 30, 0, 5}, {0, 0, 0, 0}, 0, 0},              // empty input
    };
    for (const auto& c : cases) {
        int dx = 0, dy = 0;
        EXPECT_EQ(Rect_Intersect(window, c.rect, &dx, &dy), c.expected) << c.rect.X << "," << c.rect.Y;
        EXPECT_EQ(dx, c.dx) << c.rect.X << "," << c.rect.Y;
        EXPECT_EQ(dy, c.dy) << c.rect.X << "," << c.rect.Y;
        // Either offset may be left out; the overlap does not depend on order.
        EXPECT_EQ(Rect_Intersect(window, c.rect, nullptr, nullptr), c.expected);
        EXPECT_EQ(Rect_Intersect(c.rect, window), c.expected);
        EXPECT_EQ(Rect_Intersect(window, c.rect), c.expected);
    }
    EXPECT_EQ(Rect_Intersect(Rect(), Rect(0, 0, 5, 5)), Rect());
    int dx = 7;
    Rect_Intersect(window, Rect(0, 25, 20, 5), &dx, nullptr);
    EXPECT_EQ(dx, -3);
}

TEST(Rect, UnionGrowsFromTheFirstWithOneExtraUnitPastTheSecond)
{
    const struct {
        Rect r, s, expected;
    } cases[] = {
        // s reaches farther right and down: one unit beyond its edges.
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 16, 16}},
        // r reaches farther: exact edges.
        {{5, 5, 10, 10}, {0, 0, 10, 10}, {0, 0, 15, 15}},
        // s inside r: r itself.
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},
        // same right edge: not farther, so exact.
        {{0, 0, 10, 10}, {4, 4, 6, 6}, {0, 0, 10, 10}},
        // mixed: s farther right only.
        {{0, 0, 10, 20}, {-5, 5, 20, 5}, {-5, 0, 21, 20}},
        // an empty rectangle gives the other.
        {{0, 0, 0, 10}, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {{3, 4, 5, 6}, {1, 1, 5, -1}, {3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Union_Rect(c.r, c.s), c.expected) << c.r.X << "," << c.r.Y << " " << c.s.X << "," << c.s.Y;
        Rect out(9, 9, 9, 9);
        EXPECT_EQ(&Union_Rect(out, c.r, c.s), &out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Point, SumsDifferencesAndLengths)
{
    EXPECT_EQ(Point2D(3, 4) + Point2D(-1, 2), Point2D(2, 6));
    EXPECT_EQ(Point2D(3, 4) - Point2D(-1, 2), Point2D(4, 2));

    // Integer length truncates; squares are summed without int overflow.
    EXPECT_EQ(TPoint3D<int>(3, 4, 12).Length(), 13);
    EXPECT_EQ(TPoint3D<int>(256, 256, 0).Length(), 362);
    EXPECT_EQ(TPoint3D<int>(-300, 0, 0).Length(), 300);
    EXPECT_NEAR(TPoint3D<int>(100000, 100000, 100000).Length(), 173205, 6); // table precision

    TPoint3D<float> v(1.0f, 2.0f, 2.0f);
    EXPECT_FLOAT_EQ(v.Length(), 3.0f);
    v.Scale(2.0f).Add(TPoint3D<float>(1.0f, 0.0f, -1.0f));
    EXPECT_EQ(v, TPoint3D<float>(3.0f, 4.0f, 3.0f));
}

} // namespace
