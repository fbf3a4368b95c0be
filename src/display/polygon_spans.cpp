/*
 * Turns a convex polygon into one horizontal span per scan line by walking its outline twice from
 * the top to the lowest point. Polygon_To_Spans finds those points, decides which way round is the
 * left side and sizes the list. Scan_Chain follows a side edge by edge, and Scan_Edge steps down
 * an edge in integers. Both walks start at the first span of the same array: the left one fills
 * XStart, the right one XEnd.
 */
#include "display/polygon_spans.h"

#include <limits>
#include <new>

namespace {

int32_t Narrow(int64_t x)
{
    // The right side is shifted by -1, so an X of INT32_MIN arrives one below the 32-bit range and
    // is clamped here instead of wrapping.
    if (x < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    if (x > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(x);
}

void Store(SpanCursor& cursor, int64_t x, bool set_start)
{
    if (set_start) {
        cursor.At->XStart = Narrow(x);
    } else {
        cursor.At->XEnd = Narrow(x);
    }
    ++cursor.At;
}

int32_t Next(int32_t index, int32_t count)
{
    return index + 1 == count ? 0 : index + 1;
}

int32_t Previous(int32_t index, int32_t count)
{
    return index == 0 ? count - 1 : index - 1;
}

// Walks one chain of edges from `from` to the bottom point, `forward` or
// back through the point list.
void Scan_Chain(const Point2D* points, int32_t count, int32_t from, int32_t bottom, bool forward, bool set_start,
                bool skip_first, int64_t shift, SpanCursor& cursor)
{
    int32_t at = from;
    bool skip = skip_first;
    while (at != bottom) {
        const int32_t to = forward ? Next(at, count) : Previous(at, count);
        Scan_Edge(int64_t(points[at].X) + shift, points[at].Y, int64_t(points[to].X) + shift, points[to].Y,
                  set_start, skip, cursor);
        // Only the pointed top is left out; later edges must write their first line, since the
        // edge before stops short of it.
        skip = false;
        at = to;
    }
}

}  // namespace

void Scan_Edge(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool set_start, bool skip_first, SpanCursor& cursor)
{
    const int64_t dx = x2 - x1;
    const int64_t height = y2 - y1;
    // Level edges add no line, so a flat bottom needs no case of its own.
    if (height <= 0) {
        return;
    }
    const int64_t width = dx < 0 ? -dx : dx;
    const int64_t step = dx > 0 ? 1 : -1;
    // Lines past the cursor's room would be dropped anyway.
    const int64_t lines_wanted = height - (skip_first ? 1 : 0);
    const int64_t room = cursor.End - cursor.At;
    int64_t lines = lines_wanted < room ? lines_wanted : room;
    // The error stays between 1 - height and 0, and this start value makes both directions round X
    // up. Over 4 lines, dx = 2 gives offsets 0, 1, 1, 2 and dx = -2 gives 0, 0, -1, -1.
    int64_t error = dx >= 0 ? 0 : 1 - height;
    int64_t x = x1;

    if (width == 0) {
        for (; lines > 0; --lines) {
            Store(cursor, x, set_start);
        }
    } else if (width == height) {
        if (skip_first) {
            x += step;
        }
        for (; lines > 0; --lines) {
            Store(cursor, x, set_start);
            x += step;
        }
    } else if (height > width) {
        const auto advance = [&] {
            error += width;
            if (error > 0) {
                x += step;
                error -= height;
            }
        };
        if (skip_first) {
            advance();
        }
        for (; lines > 0; --lines) {
            Store(cursor, x, set_start);
            advance();
        }
    } else {
        // Each line moves by the whole quotient and the remainder feeds the error: dx = 7 over 2
        // lines gives offsets 0 and 4.
        const int64_t whole = (width / height) * step;
        const int64_t remainder = width % height;
        const auto advance = [&] {
            error += remainder;
            x += whole;
            if (error > 0) {
                x += step;
                error -= height;
            }
        };
        if (skip_first) {
            advance();
        }
        for (; lines > 0; --lines) {
            Store(cursor, x, set_start);
            advance();
        }
    }
}

void Polygon_To_Spans(const Point2D* points, int32_t count, SpanListClass& list)
{
    if (points == nullptr || count < 2) {
        return;
    }
    int32_t top = 0;
    int32_t bottom = 0;
    for (int32_t i = 1; i < count; ++i) {
        if (points[i].Y < points[top].Y) {
            top = i;
        }
        if (points[i].Y > points[bottom].Y) {
            bottom = i;
        }
    }
    const int32_t min_y = points[top].Y;
    const int32_t max_y = points[bottom].Y;
    if (min_y == max_y) {
        return;
    }

    // The ends of the top line; they stop since some point lies lower.
    int32_t last = top;
    while (points[Next(last, count)].Y == min_y) {
        last = Next(last, count);
    }
    int32_t first = top;
    while (points[Previous(first, count)].Y == min_y) {
        first = Previous(first, count);
    }

    const bool flat = points[first].X != points[last].X;
    int32_t left_from = first;
    int32_t right_from = last;
    bool left_forward = false;
    if (flat) {
        if (points[last].X < points[first].X) {
            left_from = last;
            right_from = first;
            left_forward = true;
        }
    } else {
        // With a single top point, the slopes of the two edges leaving it decide. Ahead (-1, 1)
        // and behind (1, 1) give cross = -2, so the forward chain is the left one.
        const Point2D& ahead = points[Next(last, count)];
        const Point2D& behind = points[Previous(first, count)];
        const int64_t ax = int64_t(ahead.X) - points[last].X;
        const int64_t ay = int64_t(ahead.Y) - points[last].Y;
        const int64_t bx = int64_t(behind.X) - points[first].X;
        const int64_t by = int64_t(behind.Y) - points[first].Y;
        // Products of 33-bit differences need more than 64 bits.
        const __int128 cross = __int128(ax) * by - __int128(ay) * bx;
        if (cross < 0) {
            left_from = last;
            right_from = first;
            left_forward = true;
        }
    }

    // The bottom line is left out, and a pointed top as well: from Y 10 to 15 a flat top gives 5
    // lines (10 to 14), a pointed one 4 (11 to 14).
    const int64_t length = int64_t(max_y) - min_y - 1 + (flat ? 1 : 0);
    list.YStart = flat ? min_y : min_y + 1;
    list.Length = length <= SpanListClass::MAX_LINES ? int32_t(length) : 0;
    if (list.Length <= 0) {
        return;
    }
    if (list.Length > list.Capacity) {
        const int32_t capacity = list.Length + SpanListClass::SPARE_SPANS;
        // Old spans are not carried over. On failure the old storage is gone too, so Capacity must
        // drop to 0 for the next call to allocate again.
        list.Spans.reset(new (std::nothrow) SpanStruct[capacity]);
        list.Capacity = list.Spans != nullptr ? capacity : 0;
        if (list.Spans == nullptr) {
            list.Length = 0;
            return;
        }
    }

    const bool skip_first = !flat;
    SpanCursor left{list.Spans.get(), list.Spans.get() + list.Length};
    Scan_Chain(points, count, left_from, bottom, left_forward, true, skip_first, 0, left);
    SpanCursor right{list.Spans.get(), list.Spans.get() + list.Length};
    // The -1 turns the rounded-up X into the last pixel inside; where both sides share an X, XEnd
    // lands one below XStart, an empty span.
    Scan_Chain(points, count, right_from, bottom, !left_forward, false, skip_first, -1, right);
}
