/*
 * Pins the exact pixels that line, rectangle, circle and ellipse drawing leave on small surfaces.
 * Most tests draw on a surface that starts at 0, gather the non-zero pixels with Lit_Pixels and
 * compare the set with a hand-written one, so a missing pixel and a stray one both fail. A surface
 * used for several steps is filled with 0 in between wherever earlier pixels would spoil the next
 * set. Walk_Line draws nothing and reports through a function, which appends to a file-level list
 * that has to be emptied before each walk.
 */
#include "graphics/surface/bsurface.h"
#include "graphics/surface/clip_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/surface/surface_helpers.h"

namespace {

TEST(ClipLine, CutsToTheRectangleOrRejects)
{
    const TRect<int> rect(0, 0, 8, 8);
    // The rectangle covers 0 to 7 both ways. The line from (9, -1) to (-1, 9) keeps x + y = 8, so
    // x = 7 gives (7, 1) and y = 7 gives (1, 7). The line from (6, -3) to (12, 3) only reaches y =
    // 0 at x = 9, which is already too far right.
    const struct {
        Point2D a, b;
        bool visible;
        Point2D clipped_a, clipped_b;
    } cases[] = {
        {{-10, 5}, {10, 5}, true, {0, 5}, {7, 5}},
        {{3, -4}, {3, 20}, true, {3, 0}, {3, 7}},
        {{-4, -4}, {11, 11}, true, {0, 0}, {7, 7}},
        {{1, 2}, {6, 5}, true, {1, 2}, {6, 5}},
        {{-3, 0}, {-1, 7}, false, {-3, 0}, {-1, 7}},  // both left
        {{9, -1}, {-1, 9}, true, {7, 1}, {1, 7}},
        {{6, -3}, {12, 3}, false, {6, -3}, {12, 3}},  // passes the corner outside
    };
    for (const auto& c : cases) {
        // Clip_Line changes the points in place, so it gets copies. They are compared after a
        // rejection too, where both must come back unchanged.
        Point2D a = c.a;
        Point2D b = c.b;
        EXPECT_EQ(Clip_Line(a, b, rect), c.visible) << c.a.X << "," << c.a.Y;
        EXPECT_EQ(a, c.clipped_a) << c.a.X << "," << c.a.Y;
        EXPECT_EQ(b, c.clipped_b) << c.a.X << "," << c.a.Y;
    }
}

TEST(XSurface, LinesDrawBresenhamPixelSets)
{
    // Sloped lines omit one end, the right-hand one when shallow and the lower one when steep,
    // whichever end the caller names first. Horizontal and vertical lines keep both ends, and a
    // line of one point draws that point.
    const struct {
        Point2D a, b;
        PixelSet pixels;
    } cases[] = {
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}}},  // the right-hand end is left out
        {{3, 1}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}}},
        {{0, 3}, {3, 2}, {{0, 3}, {1, 3}, {2, 2}}},
        {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}}},  // steep: the last row is left out
        {{0, 0}, {2, 2}, {{0, 0}, {1, 1}}},
        {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {{2, 3}, {2, 0}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {{4, 4}, {4, 4}, {{4, 4}}},
    };
    for (int bytes : {1, 2}) {
        for (const auto& c : cases) {
            BSurface surface(6, 6, bytes);
            // The colour must stay non-zero at either width for Lit_Pixels to see it: 0x1FF
            // becomes 0xFF in a one-byte pixel, whereas 0x100 would vanish.
            EXPECT_TRUE(surface.Draw_Line(c.a, c.b, 0x1FF));
            EXPECT_EQ(Lit_Pixels(surface), c.pixels) << c.a.X << "," << c.a.Y << " to " << c.b.X << "," << c.b.Y;
        }
    }
}

TEST(XSurface, ClippedLinesAreRelativeToTheirWindow)
{
    BSurface surface(10, 10, 1);
    // The window starts at (2, 2), so row 1 becomes surface row 3. Its columns -1 to 10 are cut to
    // 0 to 3 and land on 2 to 5.
    EXPECT_TRUE(surface.Draw_Line_Clipped(TRect<int>(2, 2, 4, 4), Point2D(-1, 1), Point2D(10, 1), 5));
    EXPECT_EQ(Lit_Pixels(surface), (PixelSet{{2, 3}, {3, 3}, {4, 3}, {5, 3}}));

    surface.Fill(0);
    // Three ways to miss: row 5 in a window 4 high, row -1 above the surface, and a window that
    // lies wholly off the surface. None may write a pixel or leave the surface locked.
    EXPECT_FALSE(surface.Draw_Line_Clipped(TRect<int>(2, 2, 4, 4), Point2D(0, 5), Point2D(8, 5), 5));
    EXPECT_FALSE(surface.Draw_Line(Point2D(-5, -1), Point2D(20, -1), 5));
    EXPECT_FALSE(surface.Draw_Line_Clipped(TRect<int>(20, 20, 4, 4), Point2D(0, 0), Point2D(1, 1), 5));
    EXPECT_TRUE(Lit_Pixels(surface).empty());
    EXPECT_FALSE(surface.Is_Locked());
}

std::vector<Point2D> Walked;

void Record_Point(Point2D& point)
{
    // The point is copied into the list, so entries keep their values even if the same object is
    // changed for the next step.
    Walked.push_back(point);
}

TEST(XSurface, WalkLineVisitsBothEnds)
{
    BSurface surface(8, 8, 1);
    // The lists are compared in order: shallow lines run left to right and steep ones top to
    // bottom, also when the ends are given the other way round. Unlike Draw_Line, a sloped walk
    // includes its last point. The part of a line outside the rectangle is not reported, so -2 to
    // 1 yields just 0 and 1.
    const struct {
        Point2D a, b;
        std::vector<Point2D> points;
    } cases[] = {
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{3, 1}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{1, 3}, {1, 1}, {{1, 1}, {1, 2}, {1, 3}}},
        {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {{-2, 4}, {1, 4}, {{0, 4}, {1, 4}}},
    };
    for (const auto& c : cases) {
        Walked.clear();
        EXPECT_TRUE(surface.Walk_Line(TRect<int>(0, 0, 8, 8), c.a, c.b, Record_Point));
        EXPECT_EQ(Walked, c.points) << c.a.X << "," << c.a.Y;
    }
    Walked.clear();
    EXPECT_FALSE(surface.Walk_Line(TRect<int>(0, 0, 8, 8), Point2D(-3, 0), Point2D(-1, 5), Record_Point));
    EXPECT_TRUE(Walked.empty());
    EXPECT_TRUE(Lit_Pixels(surface).empty());
}

const uint8_t Dashes[16] = {1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0};

TEST(XSurface, PatternRunsFromTheCallersFirstPoint)
{
    BSurface surface(16, 16, 1);
    // The result is the phase to pass to the next segment: 16 pixels from phase 0 give 16. Drawn
    // from right to left, the pattern still starts at the caller's first point, x = 15, but the
    // result is then -1.
    EXPECT_EQ(surface.Draw_Line_Pattern(Point2D(0, 0), Point2D(15, 0), 1, Dashes, 0), 16);
    EXPECT_EQ(surface.Draw_Line_Pattern(Point2D(15, 2), Point2D(0, 2), 1, Dashes, 0), -1);
    // A phase carried on from an earlier segment.
    EXPECT_EQ(surface.Draw_Line_Pattern(Point2D(0, 4), Point2D(3, 4), 1, Dashes, 3), 7);
    PixelSet expected;
    for (int x : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12}) {
        expected.insert({x, 0});
        expected.insert({15 - x, 2});
    }
    expected.insert({0, 4});
    expected.insert({1, 4});
    EXPECT_EQ(Lit_Pixels(surface), expected);
}

TEST(XSurface, PatternLinesWriteOnePixelWidth)
{
    const uint8_t solid[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const struct {
        Point2D a, b;
        PixelSet pixels;
    } cases[] = {
        {{1, 1}, {3, 1}, {{1, 1}, {2, 1}, {3, 1}}},
        {{2, 3}, {2, 1}, {{2, 1}, {2, 2}, {2, 3}}},
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}}},
    };
    // Both bytes of 0x4142 are non-zero, so a two-byte write on the one-byte surface would light a
    // neighbouring pixel and break the set.
    for (int bytes : {1, 2}) {
        for (const auto& c : cases) {
            BSurface surface(5, 5, bytes);
            surface.Draw_Line_Pattern(c.a, c.b, 0x4142, solid, 0);
            EXPECT_EQ(Lit_Pixels(surface), c.pixels) << "bytes " << bytes;
            EXPECT_EQ(surface.Get_Pixel(c.a), bytes == 1 ? 0x42u : 0x4142u);
        }
    }
    // An end off the surface draws nothing.
    BSurface surface(5, 5, 1);
    // Column 5 is one past a surface 5 wide. The whole line is dropped rather than cut, and the
    // phase 2 comes back unchanged.
    EXPECT_EQ(surface.Draw_Line_Pattern(Point2D(0, 0), Point2D(5, 0), 1, solid, 2), 2);
    EXPECT_TRUE(Lit_Pixels(surface).empty());
}

TEST(XSurface, RectOutlines)
{
    BSurface surface(8, 8, 2);
    EXPECT_TRUE(surface.Draw_Rect(TRect<int>(10, 10, 1, 1), 3));  // off the surface: nothing, still true
    EXPECT_TRUE(surface.Draw_Rect(TRect<int>(6, 6, 1, 1), 3));
    EXPECT_EQ(Lit_Pixels(surface), (PixelSet{{6, 6}}));

    surface.Fill(0);
    // The rectangle spans x 1 to 4 and y 1 to 3. Only the border is drawn, so (2, 2) and (3, 2)
    // stay 0.
    EXPECT_TRUE(surface.Draw_Rect(TRect<int>(1, 1, 4, 3), 3));
    EXPECT_EQ(Lit_Pixels(surface),
              (PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
}

// Hand-made masks, one text row per surface row, '#' drawn.
PixelSet Mask(const std::vector<const char*>& rows)
{
    PixelSet set;
    for (int y = 0; y < int(rows.size()); ++y) {
        // Each row ends at its own terminator, so rows may be shorter than the surface. Whatever a
        // row or the list leaves out counts as not drawn, and an empty string is a blank row.
        for (int x = 0; rows[y][x] != 0; ++x) {
            if (rows[y][x] == '#') {
                set.insert({x, y});
            }
        }
    }
    return set;
}

TEST(XSurface, FillCircle)
{
    BSurface surface(7, 7, 1);
    surface.Fill_Circle(3, 3, 0, TRect<int>(0, 0, 7, 7), 1);
    EXPECT_EQ(Lit_Pixels(surface), (PixelSet{{3, 3}}));

    surface.Fill(0);
    // The window starts at (1, 1), which puts the centre on surface pixel (3, 3). Radius 2 then
    // fills rows 1 to 5.
    surface.Fill_Circle(2, 2, 2, TRect<int>(1, 1, 6, 6), 1);  // centre in window coordinates
    EXPECT_EQ(Lit_Pixels(surface), Mask({
                                        ".......",
                                        "..###..",
                                        ".#####.",
                                        ".#####.",
                                        ".#####.",
                                        "..###..",
                                    }));
}

TEST(XSurface, SmallEllipses)
{
    // The centre is (5, 4) and only the outline is drawn. Radii 2 and 1 reach x 3 to 7 and y 3 to
    // 5; radii of 0 leave the centre pixel.
    const struct {
        int rx, ry;
        std::vector<const char*> mask;
    } cases[] = {
        {2, 1, {"", "", "", "....###", "...#...#", "....###"}},
        {2, 2, {"", "", "....###", "...#...#", "...#...#", "...#...#", "....###"}},
        {0, 0, {"", "", "", "", ".....#"}},
    };
    for (const auto& c : cases) {
        BSurface surface(10, 10, 2);
        surface.Draw_Ellipse(5, 4, c.rx, c.ry, TRect<int>(0, 0, 10, 10), 0xFFFF);
        EXPECT_EQ(Lit_Pixels(surface), Mask(c.mask)) << c.rx << "x" << c.ry;
    }
}

TEST(XSurface, EllipseStaysInsideClipAndSurface)
{
    // The surface covers the top half of a larger block: nothing may reach the
    // rows below it or wrap round its right edge.
    std::vector<uint16_t> block(8 * 8, 0);
    BSurface surface(8, 4, 2, block.data());
    // The ellipse spans x 3 to 9 and y 1 to 5 while the surface ends at x = 7 and y = 3. The clip
    // rectangle is far larger than both, so only the cut to the surface itself can stop the
    // writes.
    surface.Draw_Ellipse(6, 3, 3, 2, TRect<int>(-100, -100, 1000, 1000), 0x1111);
    for (int i = 8 * 4; i < 8 * 8; ++i) {
        EXPECT_EQ(block[i], 0) << "below the surface at " << i;
    }
    EXPECT_EQ(Lit_Pixels(surface), Mask({"", ".....###", "...##", "...#"}));

    surface.Fill(0);
    // Here the clip is the tighter limit: width 5 ends at x = 4, which removes the right half of
    // an ellipse that would fit the surface.
    surface.Draw_Ellipse(4, 2, 2, 1, TRect<int>(0, 0, 5, 4), 0x1111);
    EXPECT_EQ(Lit_Pixels(surface), Mask({"", "...##", "..#..", "...##"}));

    BSurface bytes(8, 8, 1);
    // On a one-byte surface the ellipse draws nothing at all.
    bytes.Draw_Ellipse(4, 4, 2, 2, TRect<int>(0, 0, 8, 8), 1);
    EXPECT_TRUE(Lit_Pixels(bytes).empty());
}

}  // namespace
