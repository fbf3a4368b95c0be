/*
 * Cuts lines to a rectangle before they are drawn. Place_Line moves a line from window to surface
 * coordinates, has Clip_Line trim it and then orders its ends. Clip_Line classifies both ends with
 * Outcode and moves one outside end at a time onto an edge until both are inside or both lie
 * beyond the same edge.
 */
#include "graphics/surface/clip_line.h"

#include <utility>

#include "foundation/float_to_long.h"
#include "graphics/surface/surface.h"

namespace {

enum : int {
    CLIP_LEFT = 1,
    CLIP_RIGHT = 2,
    CLIP_BELOW = 4,
    CLIP_ABOVE = 8,
};

struct Edges {
    double left, top, right, bottom;  // right and bottom lie one past the rectangle
};

// At most one horizontal and one vertical bit can be set for a rectangle of positive size. With a
// width or height of 0 no point gets code 0, so no line is accepted.
int Outcode(double x, double y, const Edges& e)
{
    int code = 0;
    if (x < e.left) {
        code |= CLIP_LEFT;
    }
    if (x >= e.right) {
        code |= CLIP_RIGHT;
    }
    if (y >= e.bottom) {
        code |= CLIP_BELOW;
    }
    if (y < e.top) {
        code |= CLIP_ABOVE;
    }
    return code;
}

}  // namespace

bool Clip_Line(Point2D& p1, Point2D& p2, const TRect<int>& rect)
{
    const Edges e = {double(rect.X), double(rect.Y), double(rect.X) + double(rect.Width),
                     double(rect.Y) + double(rect.Height)};
    double x1 = p1.X;
    double y1 = p1.Y;
    double x2 = p2.X;
    double y2 = p2.Y;
    // A vertical or horizontal line makes one quotient infinite, a single point makes both NaN.
    // Neither is used: such a line outside across its fixed axis has the same bit in both codes
    // and is rejected first.
    const double x_per_y = (x2 - x1) / (y2 - y1);
    const double y_per_x = (y2 - y1) / (x2 - x1);

    int code1 = Outcode(x1, y1, e);
    int code2 = Outcode(x2, y2, e);
    // Each pass moves one end onto an edge; rounding can need a second pass
    // for the same end, but never more than a handful in all.
    for (int pass = 0; pass < 16; ++pass) {
        if ((code1 | code2) == 0) {
            p1 = Point2D(Float_To_Long(x1), Float_To_Long(y1));
            p2 = Point2D(Float_To_Long(x2), Float_To_Long(y2));
            return true;
        }
        if ((code1 & code2) != 0) {
            return false;
        }
        const bool first = code1 != 0;
        const int code = first ? code1 : code2;
        double x;
        double y;
        // A corner takes two passes. In a 10 × 10 rectangle at 0, the line (5, 5) to (15, 10)
        // first gets y = 9, x = 13, then x = 9, y = 7.
        if (code & CLIP_ABOVE) {
            y = e.top;
            x = x1 + (y - y1) * x_per_y;
        } else if (code & CLIP_BELOW) {
            y = e.bottom - 1.0;
            x = x1 + (y - y1) * x_per_y;
        } else if (code & CLIP_RIGHT) {
            x = e.right - 1.0;
            y = y1 + (x - x1) * y_per_x;
        } else {
            x = e.left;
            y = y1 + (x - x1) * y_per_x;
        }
        if (first) {
            x1 = x;
            y1 = y;
            code1 = Outcode(x1, y1, e);
        } else {
            x2 = x;
            y2 = y;
            code2 = Outcode(x2, y2, e);
        }
    }
    return false;
}

bool Place_Line(const Surface& surface, const TRect<int>& window, const Point2D& p1, const Point2D& p2, Point2D& a,
                Point2D& b)
{
    TRect<int> bounds;
    const TRect<int> clipped_window = Rect_Intersect(surface.Get_Rect(bounds), window, nullptr, nullptr);
    if (!clipped_window.Is_Valid()) {
        return false;
    }
    // The origin is the corner of the cut window: with a window at X = -10 on a surface starting
    // at 0, x = 5 lands at 5.
    const Point2D origin(clipped_window.X, clipped_window.Y);
    a = p1 + origin;
    b = p2 + origin;
    if (!Clip_Line(a, b, clipped_window)) {
        return false;
    }
    if (a.X > b.X) {
        std::swap(a, b);
    }
    return true;
}
