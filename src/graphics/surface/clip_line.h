#pragma once

#include "foundation/point.h"
#include "foundation/rect.h"

// Cuts the segment p1–p2 to the rectangle (Cohen-Sutherland, in double
// precision). True when part of it lies inside: the points then hold the
// clipped ends, truncated toward zero. False when nothing is inside: the
// points are left as they were.
bool Clip_Line(Point2D& p1, Point2D& p2, const TRect<int>& rect);
