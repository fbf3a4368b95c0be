#pragma once
#include <cstdint>
#include <memory>

#include "foundation/point.h"

// One scan line of a filled polygon: XStart included, XEnd the last pixel
// inside.
struct SpanStruct {
    int32_t XStart;
    int32_t XEnd;
};

// The scan lines of a polygon, from YStart down, Length of them. The storage
// is kept between polygons and only grows, so one list serves many calls.
class SpanListClass {
public:
    // Room for this many lines more than asked when the list grows.
    static constexpr int32_t SPARE_SPANS = 200;
    // Taller polygons count as an allocation that failed: no screen is
    // that high.
    static constexpr int32_t MAX_LINES = 1 << 16;

    int32_t Length = 0;
    int32_t YStart = 0;
    std::unique_ptr<SpanStruct[]> Spans;
    int32_t Capacity = 0;
};

// Where the next line of an edge goes; nothing is written at or past End.
struct SpanCursor {
    SpanStruct* At;
    SpanStruct* End;
};

// Writes the X of an edge for each scan line from Y1 up to but not including
// Y2 (from Y1 + 1 with skip_first) into successive spans, into XStart or
// XEnd, and advances the cursor. Coordinates are wide so that differences
// of any two 32-bit points fit.
void Scan_Edge(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool set_start, bool skip_first, SpanCursor& cursor);

// Fills the list with the spans of a convex polygon whose corners are given
// in order around it (either way). Fewer than two points, or no height,
// leave the list as it was. A non-convex polygon gives spans of no use but
// never writes outside the list.
void Polygon_To_Spans(const Point2D* points, int32_t count, SpanListClass& list);
