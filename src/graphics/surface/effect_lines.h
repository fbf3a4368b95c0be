#pragma once
#include <cstdint>

#include "graphics/color/rgb.h"

// Pixel arithmetic of the effect lines and blended fills, in the screen's
// native 16-bit format (DSurface's published layout). The lines themselves
// are DSurface operations.

// a blended over b: percentage 0 gives b, 25, 50 and 75 give that share of a,
// anything else gives a. Shares are taken by masked shifts.
uint16_t Blend_Pixels(uint16_t a, uint16_t b, int percentage);

// Adds light to a color. Light spilling over 255 in one or two channels is
// passed on to the others (half of it when one channel spilled), so that
// bright light turns white.
uint16_t Add_Light_Saturating(const RGBClass& color, int red, int green, int blue);

// 257 weights rising from 0 through 128 to 256 along a cubic: how much of a
// pixel's color an anti-aliased line takes at each coverage.
const int32_t* Line_Coverage_Curve();
