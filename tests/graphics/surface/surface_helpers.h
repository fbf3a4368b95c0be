#pragma once
#include <set>
#include <utility>

#include "graphics/surface/surface.h"

using PixelSet = std::set<std::pair<int, int>>;

// Positions {x, y} of every pixel that is not 0.
inline PixelSet Lit_Pixels(Surface& surface)
{
    PixelSet lit;
    for (int y = 0; y < surface.Get_Height(); ++y) {
        for (int x = 0; x < surface.Get_Width(); ++x) {
            if (surface.Get_Pixel(Point2D(x, y)) != 0) {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

// Every pixel its own value, so that moved pixels can be told apart.
inline void Paint_Numbered(Surface& surface)
{
    for (int y = 0; y < surface.Get_Height(); ++y) {
        for (int x = 0; x < surface.Get_Width(); ++x) {
            surface.Put_Pixel(Point2D(x, y), unsigned(1 + x + y * surface.Get_Width()));
        }
    }
}
