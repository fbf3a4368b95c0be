/*
 * Fills, copies and draws on a surface by writing pixels at the address Lock returns and stepping
 * rows by the pitch. The whole-surface forms pass their own rectangle as the window to the clipped
 * forms. Clipping and the pixel width check come before Lock, so a refusal there needs no Unlock.
 * Copies leave clipping and locking to Buffer_Blit, while outlines and circles are built from
 * clipped lines that each lock for themselves. Colors are raw pixel values, cut to one or two
 * bytes.
 */
#include "graphics/surface/xsurface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/surface/clip_line.h"
#include "graphics/blit/plain_blitters.h"
#include "graphics/surface/surface_copy.h"

namespace {

// The surface-to-surface copiers are stateless and shared by every copy.
BlitPlain<unsigned char> PlainByteCopier;
BlitPlain<unsigned short> PlainWordCopier;
BlitTrans<unsigned char> TransByteCopier;
BlitTrans<unsigned short> TransWordCopier;

TRect<int> Rect_Of(const Surface& surface)
{
    TRect<int> rect;
    return surface.Get_Rect(rect);
}

// Half-open on both axes: X 10 with Width 5 holds 10 to 14 but not 15. A rectangle of no width or
// height holds no point.
bool Inside(const Point2D& point, const TRect<int>& rect)
{
    return point.X >= rect.X && point.X < rect.X + rect.Width && point.Y >= rect.Y && point.Y < rect.Y + rect.Height;
}

// Keeps the low bits of the color, so 0x12345 stored as 16 bits becomes 0x2345. Going through
// memcpy puts no alignment demand on the address.
template <typename T>
void Store(uint8_t* at, unsigned color)
{
    const T value = T(color);
    std::memcpy(at, &value, sizeof(T));
}

// Sets `count` 16-bit pixels, a word of four at a time where it can.
void Fill_Words(uint8_t* at, int64_t count, uint16_t value)
{
    // Two equal bytes, as in 0x7B7B, make a pattern memset can write; it counts bytes, hence the
    // doubling.
    if ((value & 0xFF) == (value >> 8)) {
        std::memset(at, value & 0xFF, size_t(count) * 2);
        return;
    }
    // Single pixels up to an 8-byte boundary. An odd address never reaches one, and this loop then
    // writes the whole run.
    while (count > 0 && (reinterpret_cast<uintptr_t>(at) & 7) != 0) {
        Store<uint16_t>(at, value);
        at += 2;
        --count;
    }
    // The product repeats the pixel in all four 16-bit lanes: 0x1234 gives 0x1234123412341234.
    const uint64_t four = value * 0x0001000100010001ull;
    for (; count >= 4; count -= 4, at += 8) {
        std::memcpy(at, &four, 8);
    }
    for (; count > 0; --count, at += 2) {
        Store<uint16_t>(at, value);
    }
}

}  // namespace

// The surfaces may differ in size: nothing is stretched, and the smaller width and height decide
// how much is copied.
bool XSurface::Copy_From(Surface& source, bool transparent, bool software_shortcut)
{
    return Copy_From_Rect(Rect_Of(*this), source, Rect_Of(source), transparent, software_shortcut);
}

bool XSurface::Copy_From_Rect(const TRect<int>& dest_rect, Surface& source, const TRect<int>& source_rect,
                              bool transparent, bool software_shortcut)
{
    return Copy_From_Clipped(Rect_Of(*this), dest_rect, source, Rect_Of(source), source_rect, transparent,
                             software_shortcut);
}

bool XSurface::Copy_From_Clipped(const TRect<int>& dest_window, const TRect<int>& dest_rect, Surface& source,
                                 const TRect<int>& source_window, const TRect<int>& source_rect, bool transparent,
                                 bool /*software_shortcut*/)
{
    const int bytes = Get_Bytes_Per_Pixel();
    // Runs are read in the destination's pixel width.
    if ((bytes != 1 && bytes != 2) || source.Get_Bytes_Per_Pixel() != bytes) {
        return false;
    }
    Blitter* copier;
    if (transparent) {
        copier = bytes == 1 ? static_cast<Blitter*>(&TransByteCopier) : &TransWordCopier;
    } else {
        copier = bytes == 1 ? static_cast<Blitter*>(&PlainByteCopier) : &PlainWordCopier;
    }
    // Transparency and pixel width only choose the copier; the row order for overlapping copies is
    // Buffer_Blit's concern.
    return Buffer_Blit(*this, dest_window, dest_rect, source, source_window, source_rect, *copier, 0, 3, 1000, 0);
}

bool XSurface::Fill_Rect_Clipped(const TRect<int>& window, const TRect<int>& rect, unsigned color)
{
    if (!rect.Is_Valid()) {
        return false;
    }
    const TRect<int> area = Place_Rect(*this, window, rect);
    if (!area.Is_Valid()) {
        return false;
    }
    const int bytes = Get_Bytes_Per_Pixel();
    if (bytes != 1 && bytes != 2) {
        return false;
    }
    auto* base = static_cast<uint8_t*>(Lock(area.X, area.Y));
    if (base == nullptr) {
        return false;
    }
    const int pitch = Get_Pitch();
    // Rows that follow one another directly are filled as one long row.
    int rows = area.Height;
    int64_t count = area.Width;
    // True only when the area spans the full pitch, so that no other bytes lie between its rows.
    // With 2-byte pixels, a pitch of 1280 and 480 rows, an area 640 wide becomes one run of 307200
    // pixels, while one 639 wide is filled row by row.
    if (int64_t(area.Width) * bytes == pitch) {
        count *= rows;
        rows = 1;
    }
    for (int row = 0; row < rows; ++row) {
        uint8_t* at = base + intptr_t(row) * pitch;
        if (bytes == 1) {
            std::memset(at, int(color & 0xFF), size_t(count));
        } else {
            Fill_Words(at, count, uint16_t(color));
        }
    }
    Unlock();
    return true;
}

bool XSurface::Fill_Rect(const TRect<int>& rect, unsigned color)
{
    return Fill_Rect_Clipped(Rect_Of(*this), rect, color);
}

bool XSurface::Fill(unsigned color)
{
    const TRect<int> whole = Rect_Of(*this);
    return Fill_Rect_Clipped(whole, whole, color);
}

bool XSurface::Put_Pixel(const Point2D& point, unsigned color)
{
    const int bytes = Get_Bytes_Per_Pixel();
    if (!Inside(point, Rect_Of(*this)) || (bytes != 1 && bytes != 2)) {
        return false;
    }
    auto* at = static_cast<uint8_t*>(Lock(point.X, point.Y));
    if (at == nullptr) {
        return false;
    }
    if (bytes == 1) {
        Store<uint8_t>(at, color);
    } else {
        Store<uint16_t>(at, color);
    }
    Unlock();
    return true;
}

// A failed read also gives 0, so the caller cannot tell it from a pixel that holds 0.
unsigned XSurface::Get_Pixel(const Point2D& point)
{
    const int bytes = Get_Bytes_Per_Pixel();
    if (!Inside(point, Rect_Of(*this)) || (bytes != 1 && bytes != 2)) {
        return 0;
    }
    const auto* at = static_cast<const uint8_t*>(Lock(point.X, point.Y));
    if (at == nullptr) {
        return 0;
    }
    unsigned value;
    if (bytes == 1) {
        value = *at;
    } else {
        uint16_t word;
        std::memcpy(&word, at, sizeof(word));
        value = word;
    }
    Unlock();
    return value;
}

// The clip rectangle is in surface coordinates like the point, which is tested against it but not
// moved. Put_Pixel still tests the surface bounds, so the clip rectangle may reach past them.
bool XSurface::Put_Pixel_Clipped(const Point2D& point, unsigned color, const TRect<int>& clip)
{
    return Inside(point, clip) && Put_Pixel(point, color);
}

unsigned XSurface::Get_Pixel_Clipped(const Point2D& point, const TRect<int>& clip)
{
    return Inside(point, clip) ? Get_Pixel(point) : 0;
}

bool XSurface::Draw_Line_Clipped(const TRect<int>& window, const Point2D& p1, const Point2D& p2, unsigned color)
{
    Point2D a;
    Point2D b;
    if (!Place_Line(*this, window, p1, p2, a, b)) {
        return false;
    }
    const int bytes = Get_Bytes_Per_Pixel();
    if (bytes != 1 && bytes != 2) {
        return false;
    }
    // The lock is taken at a, the clipped starting point, because Step_Line counts its steps from
    // there.
    auto* base = static_cast<uint8_t*>(Lock(a.X, a.Y));
    if (base == nullptr) {
        return false;
    }
    if (bytes == 1) {
        Step_Line(base, Get_Pitch(), 1, a, b, [color](uint8_t* at, int, int) { Store<uint8_t>(at, color); });
    } else {
        Step_Line(base, Get_Pitch(), 2, a, b, [color](uint8_t* at, int, int) { Store<uint16_t>(at, color); });
    }
    Unlock();
    return true;
}

bool XSurface::Draw_Line(const Point2D& p1, const Point2D& p2, unsigned color)
{
    return Draw_Line_Clipped(Rect_Of(*this), p1, p2, color);
}

bool XSurface::Walk_Line(const TRect<int>& window, const Point2D& p1, const Point2D& p2, WalkLineCallback callback)
{
    Point2D a;
    Point2D b;
    if (!Place_Line(*this, window, p1, p2, a, b)) {
        return false;
    }
    // Taken without abs, and X is only ever stepped up, so the walk relies on Place_Line returning
    // a.X no greater than b.X.
    const int dx = b.X - a.X;
    const int dy = std::abs(b.Y - a.Y);
    const int y_step = b.Y < a.Y ? -1 : 1;
    Point2D point = a;
    if (dy == 0 || dx == 0) {
        // Vertical lines run from the smaller y to the larger.
        if (dx == 0 && y_step < 0) {
            point = b;
        }
        // Both ends count, so a line of a single point, with dx and dy 0, is visited once.
        const int count = (dx == 0 ? dy : dx) + 1;
        for (int i = 0; i < count; ++i) {
            // The callback gets a copy, so nothing it does to its argument can divert the walk.
            Point2D visit = point;
            callback(visit);
            if (dx == 0) {
                ++point.Y;
            } else {
                ++point.X;
            }
        }
    } else if (dx > dy) {
        // X moves on every turn and Y only after a positive error. From (0,0) to (4,2) the error
        // starts at 0 and the visits are (0,0), (1,0), (2,1), (3,1) and (4,2).
        int error = 2 * dy - dx;
        for (int i = 0; i <= dx; ++i) {
            Point2D visit = point;
            callback(visit);
            if (error > 0) {
                point.Y += y_step;
                error -= 2 * dx;
            }
            error += 2 * dy;
            ++point.X;
        }
    } else {
        // The same with the axes swapped. Exact diagonals come here too: with dx and dy 3 the
        // error is 3 on every turn, so X moves with each row.
        int error = 2 * dx - dy;
        for (int i = 0; i <= dy; ++i) {
            Point2D visit = point;
            callback(visit);
            if (error > 0) {
                ++point.X;
                error -= 2 * dy;
            }
            error += 2 * dx;
            point.Y += y_step;
        }
    }
    return true;
}

// Pattern entries 0 to 15 are read, so the table needs 16 of them. Testing both ends is enough to
// keep every pixel on the surface, since a rectangle holds the whole line between two of its
// points.
int XSurface::Draw_Line_Pattern(const Point2D& p1, const Point2D& p2, unsigned color, const uint8_t* pattern,
                                int phase)
{
    Point2D a = p1;
    Point2D b = p2;
    const int step = Order_Pattern_Line(a, b, phase);
    const TRect<int> whole = Rect_Of(*this);
    const int bytes = Get_Bytes_Per_Pixel();
    if (!Inside(a, whole) || !Inside(b, whole) || (bytes != 1 && bytes != 2)) {
        return phase;
    }
    auto* base = static_cast<uint8_t*>(Lock(a.X, a.Y));
    if (base == nullptr) {
        return phase;
    }
    int index = phase;
    Step_Line(base, Get_Pitch(), bytes, a, b, [&](uint8_t* at, int, int) {
        // Masking before use keeps the index in the table in either direction: 16 becomes 0 and -1
        // becomes 15.
        index &= 15;
        if (pattern[index] != 0) {
            if (bytes == 1) {
                Store<uint8_t>(at, color);
            } else {
                Store<uint16_t>(at, color);
            }
        }
        // Moves on for undrawn pixels too; otherwise the pattern would stay at its first zero.
        index += step;
    });
    Unlock();
    return index;
}

// The last column and row belong to the rectangle: X 10 with Width 5 puts the right side at 14.
// The sides' results are ignored, so the answer is true even when clipping leaves nothing to draw.
bool XSurface::Draw_Rect_Clipped(const TRect<int>& window, const TRect<int>& rect, unsigned color)
{
    const int right = rect.X + rect.Width - 1;
    const int bottom = rect.Y + rect.Height - 1;
    Draw_Line_Clipped(window, Point2D(rect.X, rect.Y), Point2D(right, rect.Y), color);
    Draw_Line_Clipped(window, Point2D(rect.X, rect.Y), Point2D(rect.X, bottom), color);
    Draw_Line_Clipped(window, Point2D(right, rect.Y), Point2D(right, bottom), color);
    Draw_Line_Clipped(window, Point2D(rect.X, bottom), Point2D(right, bottom), color);
    return true;
}

bool XSurface::Draw_Rect(const TRect<int>& rect, unsigned color)
{
    return Draw_Rect_Clipped(Rect_Of(*this), rect, color);
}

// Only keeps the count behind Is_Locked. A surface kind has to override this to supply an address,
// as the drawing methods take null for a failed lock.
void* XSurface::Lock(int /*x*/, int /*y*/)
{
    ++LockCount;
    return nullptr;
}

bool XSurface::Unlock()
{
    // An unmatched unlock must not leave the count negative.
    if (LockCount > 0) {
        --LockCount;
    }
    return true;
}

void XSurface::Draw_Ellipse(int cx, int cy, int rx, int ry, TRect<int> clip, unsigned color)
{
    // The caller's clip rectangle may reach past the surface.
    clip = Rect_Intersect(Rect_Of(*this), clip, nullptr, nullptr);
    if (!clip.Is_Valid() || Get_Bytes_Per_Pixel() != 2) {
        return;
    }
    // Both arcs step before they plot, so the four points on the axes are set separately, here and
    // between the arcs.
    Put_Pixel_Clipped(Point2D(cx, cy + ry), color, clip);
    Put_Pixel_Clipped(Point2D(cx, cy - ry), color, clip);
    // With both radii 0 the second arc's stepping terms never part.
    if (rx == 0 && ry == 0) {
        return;
    }

    auto* base = static_cast<uint8_t*>(Lock(0, 0));
    if (base == nullptr) {
        return;
    }
    const int pitch = Get_Pitch();
    // Mirrors one offset into the four quadrants. The clip test must come before the address is
    // formed, because base is the surface's first pixel and the coordinates may be negative.
    auto plot4 = [&](int64_t x, int64_t y) {
        const int64_t xs[2] = {cx + x, cx - x};
        const int64_t ys[2] = {cy + y, cy - y};
        for (int64_t py : ys) {
            for (int64_t px : xs) {
                if (px >= clip.X && px < clip.X + clip.Width && py >= clip.Y && py < clip.Y + clip.Height) {
                    Store<uint16_t>(base + intptr_t(py) * pitch + intptr_t(px) * 2, color);
                }
            }
        }
    };

    const int64_t rx2 = int64_t(rx) * rx;
    const int64_t ry2 = int64_t(ry) * ry;

    // Upper and lower arcs, stepping x.
    {
        // Throughout the loop a is 2·ry²·x and b is 2·rx²·y, and the arc ends where a catches up
        // with b. With both radii 2 it plots (1,2); the next step has a 16 and b 8 and stops.
        int64_t x = 0;
        int64_t y = ry;
        int64_t d = rx2 / 4 - rx2 * ry;
        int64_t a = 0;
        int64_t b = 2 * rx2 * ry;
        for (;;) {
            d += a + ry2;
            if (d >= 0) {
                b -= 2 * rx2;
                d -= b;
                --y;
            }
            a += 2 * ry2;
            ++x;
            if (a >= b) {
                break;
            }
            plot4(x, y);
        }
    }

    // These calls lock again inside the lock held above, so Lock must nest and the inner Unlock
    // must leave base usable.
    Put_Pixel_Clipped(Point2D(cx + rx, cy), color, clip);
    Put_Pixel_Clipped(Point2D(cx - rx, cy), color, clip);

    // Left and right arcs, stepping y.
    {
        int64_t x = rx;
        int64_t y = 0;
        int64_t d = ry2 / 4 - ry2 * rx;
        int64_t a = 0;
        int64_t b = 2 * ry2 * rx;
        for (;;) {
            d += a + rx2;
            if (d >= 0) {
                b -= 2 * ry2;
                d -= b;
                --x;
            }
            a += 2 * rx2;
            ++y;
            // Strictly greater, unlike the first loop, so a point where both are equal is plotted
            // here: with both radii 3 the first loop stops at (2,2) undrawn and this one draws it.
            if (a > b) {
                break;
            }
            plot4(x, y);
        }
    }
    Unlock();
}

// Walks an eighth of the circle and mirrors each step into four spans. Radius 2 gives half-widths
// 2, 2 and 1 for the rows 0, 1 and 2 away from the centre. A negative radius draws nothing.
void XSurface::Fill_Circle(int cx, int cy, int radius, TRect<int> window, unsigned color)
{
    int x = 0;
    int y = radius;
    int d = 3 - 2 * radius;
    while (y >= x) {
        Draw_Line_Clipped(window, Point2D(cx - y, cy + x), Point2D(cx + y, cy + x), color);
        Draw_Line_Clipped(window, Point2D(cx - y, cy - x), Point2D(cx + y, cy - x), color);
        Draw_Line_Clipped(window, Point2D(cx - x, cy + y), Point2D(cx + x, cy + y), color);
        Draw_Line_Clipped(window, Point2D(cx - x, cy - y), Point2D(cx + x, cy - y), color);
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            // Until y shrinks here, the rows at cy ± y are drawn again on each turn, one pixel
            // wider on both sides.
            d += 4 * (x - y) + 10;
            --y;
        }
        ++x;
    }
}
