#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "foundation/point.h"
#include "foundation/rect.h"

class Surface;

// Cuts the segment p1–p2 to the rectangle (Cohen-Sutherland, in double
// precision). True when part of it lies inside: the points then hold the
// clipped ends, truncated toward zero. False when nothing is inside: the
// points are left as they were.
bool Clip_Line(Point2D& p1, Point2D& p2, const TRect<int>& rect);

// Moves a line given relative to the window (first cut to the surface) onto
// the surface, clips it to that window and orders its ends left to right;
// false when nothing of it is left.
bool Place_Line(const Surface& surface, const TRect<int>& window, const Point2D& p1, const Point2D& p2, Point2D& a,
                Point2D& b);

// Orders a patterned line's ends left to right. Walked from the other end,
// the 16-step pattern runs backwards from the index that the caller's first
// point would reach: the phase is moved to it and the step through the
// pattern (1 or -1) returned.
inline int Order_Pattern_Line(Point2D& a, Point2D& b, int& phase)
{
    if (a.X <= b.X) {
        return 1;
    }
    std::swap(a, b);
    const int length = std::max(b.X - a.X, std::abs(b.Y - a.Y) + 1);
    phase = (length + phase) & 15;
    return -1;
}

// Walks the pixels of a software line between ends ordered so that dx ≥ 0:
// horizontal and vertical lines with both ends, sloped lines with
// max(dx, |dy|) pixels (the right-hand end, or the last row of a steep line,
// left out). `first` is the address of pixel a on a surface locked with
// `pitch` bytes a row and `bytes` a pixel; pixel(address, x, y) is called for
// each pixel.
template <typename Pixel>
void Step_Line(uint8_t* first, int pitch, int bytes, const Point2D& a, const Point2D& b, Pixel&& pixel)
{
    const int dx = b.X - a.X;
    const int dy = std::abs(b.Y - a.Y);
    const int y_step = b.Y < a.Y ? -1 : 1;
    const intptr_t row = y_step * intptr_t(pitch);
    intptr_t at = 0;
    int x = a.X;
    int y = a.Y;
    const auto next_column = [&] {
        at += bytes;
        ++x;
    };
    const auto next_row = [&] {
        at += row;
        y += y_step;
    };
    if (dy == 0) {
        for (int i = 0; i <= dx; ++i, next_column()) {
            pixel(first + at, x, y);
        }
    } else if (dx == 0) {
        for (int i = 0; i <= dy; ++i, next_row()) {
            pixel(first + at, x, y);
        }
    } else {
        // A step along the longer axis each pixel, across it as the error says.
        const auto slope = [&](int along, int across, auto&& step_along, auto&& step_across) {
            int error = 2 * across - along;
            for (int i = 0; i < along; ++i) {
                pixel(first + at, x, y);
                if (error > 0) {
                    step_across();
                    error -= 2 * along;
                }
                error += 2 * across;
                step_along();
            }
        };
        if (dx > dy) {
            slope(dx, dy, next_column, next_row);
        } else {
            slope(dy, dx, next_row, next_column);
        }
    }
}
