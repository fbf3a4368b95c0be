#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "display/polygon_spans.h"

namespace {

// Smallest integer not below n / d, for d > 0.
int64_t Ceil_Div(int64_t n, int64_t d)
{
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// The polygon's inside at line y by the exact edges: the pixels from the
// ceiling of the left edge up to, not including, the ceiling of the right.
SpanStruct Exact_Span(const std::vector<Point2D>& points, int32_t y)
{
    int64_t left = INT64_MAX;
    int64_t right = INT64_MIN;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point2D& a = points[i];
        const Point2D& b = points[(i + 1) % points.size()];
        if (a.Y == b.Y || y < std::min(a.Y, b.Y) || y > std::max(a.Y, b.Y)) {
            continue;
        }
        const int64_t n = int64_t(a.X) * (b.Y - a.Y) + int64_t(y - a.Y) * (b.X - a.X);
        const int64_t x = b.Y > a.Y ? Ceil_Div(n, b.Y - a.Y) : Ceil_Div(-n, a.Y - b.Y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return {int32_t(left), int32_t(right - 1)};
}

std::string Check_Spans(const std::vector<Point2D>& points, const SpanListClass& list)
{
    for (int32_t i = 0; i < list.Length; ++i) {
        const SpanStruct want = Exact_Span(points, list.YStart + i);
        const SpanStruct& got = list.Spans[i];
        if (got.XStart != want.XStart || got.XEnd != want.XEnd) {
            return "line " + std::to_string(list.YStart + i) + ": " + std::to_string(got.XStart) + ".." +
                   std::to_string(got.XEnd) + " instead of " + std::to_string(want.XStart) + ".." +
                   std::to_string(want.XEnd);
        }
    }
    return "";
}

TEST(PolygonToSpans, TriangleAndFlatTopTakeTheirLinesAndStopShortOfTheRightEdge)
{
    struct Case {
        const char* Name;
        std::vector<Point2D> Points;
        int32_t YStart;
        int32_t Length;
    };
    const Case cases[] = {
        // A pointed top skips its own line; the bottom line is never drawn.
        {"triangle", {{0, 0}, {10, 10}, {0, 10}}, 1, 9},
        {"triangle, other way round", {{0, 10}, {10, 10}, {0, 0}}, 1, 9},
        {"flat top", {{2, 3}, {8, 3}, {8, 7}, {2, 7}}, 3, 4},
        {"flat top, other way round", {{2, 7}, {8, 7}, {8, 3}, {2, 3}}, 3, 4},
        {"three points on the top line", {{2, 3}, {5, 3}, {8, 3}, {5, 9}}, 3, 6},
        {"shallow edges", {{0, 0}, {40, 10}, {-37, 9}}, 1, 9},
        {"steep edges", {{5, -4}, {8, 10}, {3, 9}}, -3, 13},
        {"one line high", {{0, 0}, {4, 1}, {0, 1}}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SpanListClass list;
        Polygon_To_Spans(c.Points.data(), int32_t(c.Points.size()), list);
        EXPECT_EQ(list.YStart, c.YStart);
        ASSERT_EQ(list.Length, c.Length);
        EXPECT_EQ(Check_Spans(c.Points, list), "");
    }
    SpanListClass list;
    const std::vector<Point2D> triangle{{0, 0}, {10, 10}, {0, 10}};
    Polygon_To_Spans(triangle.data(), 3, list);
    for (int32_t i = 0; i < list.Length; ++i) {
        EXPECT_EQ(list.Spans[i].XStart, 0);
        EXPECT_EQ(list.Spans[i].XEnd, list.YStart + i - 1);
    }
}

// Random triangles, either way round, against the exact edges: every
// rounding of the four edge kinds, leaning either way.
TEST(PolygonToSpans, RandomConvexPolygonsMatchTheirExactEdges)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coord(-60, 60);
    SpanListClass list;
    for (int32_t round = 0; round < 3000; ++round) {
        std::vector<Point2D> points(3);
        for (Point2D& p : points) {
            p = Point2D(coord(random), coord(random));
        }
        const int64_t cross = int64_t(points[1].X - points[0].X) * (points[2].Y - points[0].Y) -
                              int64_t(points[1].Y - points[0].Y) * (points[2].X - points[0].X);
        if (cross == 0) {
            continue;
        }
        if (round % 2 == 1) {
            std::reverse(points.begin(), points.end());
        }
        SCOPED_TRACE(std::to_string(points[0].X) + "," + std::to_string(points[0].Y) + " " +
                     std::to_string(points[1].X) + "," + std::to_string(points[1].Y) + " " +
                     std::to_string(points[2].X) + "," + std::to_string(points[2].Y));
        Polygon_To_Spans(points.data(), 3, list);
        const auto [low, high] = std::minmax({points[0].Y, points[1].Y, points[2].Y});
        ASSERT_LE(list.Length, list.Capacity);
        ASSERT_EQ(list.YStart + list.Length, high);
        EXPECT_LE(list.YStart, low + 1);
        ASSERT_EQ(Check_Spans(points, list), "");
    }
}

TEST(PolygonToSpans, NoHeightOrOnePointLeavesTheListAsItWas)
{
    SpanListClass list;
    const std::vector<Point2D> triangle{{0, 0}, {10, 10}, {0, 10}};
    Polygon_To_Spans(triangle.data(), 3, list);
    const SpanStruct* spans = list.Spans.get();
    const std::vector<std::vector<Point2D>> untouched = {{}, {{3, 3}}, {{0, 5}, {20, 5}, {9, 5}}};
    for (const std::vector<Point2D>& points : untouched) {
        Polygon_To_Spans(points.data(), int32_t(points.size()), list);
        EXPECT_EQ(list.YStart, 1);
        EXPECT_EQ(list.Length, 9);
        EXPECT_EQ(list.Spans.get(), spans);
        EXPECT_EQ(Check_Spans(triangle, list), "");
    }
}

// A list reused for a taller polygon grows; a non-convex one walks more lines
// than it has and keeps inside them. Both are faults the address sanitizer
// sees as writes past the spans.
TEST(PolygonToSpans, ReusedListGrowsAndNonConvexPolygonsStayInside)
{
    SpanListClass list;
    const std::vector<Point2D> small{{0, 0}, {10, 10}, {0, 10}};
    Polygon_To_Spans(small.data(), 3, list);
    const int32_t first_capacity = list.Capacity;
    ASSERT_GE(first_capacity, list.Length);

    const std::vector<Point2D> tall{{0, 0}, {700, 1400}, {-300, 1400}};
    Polygon_To_Spans(tall.data(), 3, list);
    ASSERT_EQ(list.Length, 1399);
    ASSERT_GE(list.Capacity, list.Length);
    EXPECT_GT(list.Capacity, first_capacity);
    EXPECT_EQ(Check_Spans(tall, list), "");

    // Smaller again: the storage is kept.
    const SpanStruct* kept = list.Spans.get();
    Polygon_To_Spans(small.data(), 3, list);
    EXPECT_EQ(list.Spans.get(), kept);
    EXPECT_EQ(Check_Spans(small, list), "");

    // The left chain runs down 1000 lines, back up and down twice more:
    // nearly 3000 lines into a list of 999 and its spare room.
    const std::vector<Point2D> zigzag{{0, 0}, {50, 1000}, {0, 10}, {-50, 1000}, {-30, 1000}, {-20, 10}, {-10, 1000}};
    SpanListClass fresh;
    Polygon_To_Spans(zigzag.data(), int32_t(zigzag.size()), fresh);
    EXPECT_EQ(fresh.YStart, 1);
    EXPECT_EQ(fresh.Length, 999);
    EXPECT_LE(fresh.Length, fresh.Capacity);
    Polygon_To_Spans(zigzag.data(), int32_t(zigzag.size()), list);
    EXPECT_EQ(list.Length, 999);
}

}  // namespace
