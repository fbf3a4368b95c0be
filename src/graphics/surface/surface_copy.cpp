/*
 * Copies pixel rectangles between surfaces through a blitter, and between a surface and a plain
 * memory block. For a blit, windows are first cut to their surfaces, then the rectangles to their
 * windows, and only then are both surfaces locked; Buffer_Blit walks the rows from the two start
 * addresses and releases the locks. Rectangles are relative to their windows until they are turned
 * into surface positions for locking. Saving and restoring skip the clipping and refuse a
 * rectangle that does not fit.
 */
#include "graphics/surface/surface_copy.h"

#include <algorithm>
#include <cstring>

#include "graphics/blit/blitter.h"
#include "graphics/surface/ring_buffer.h"
#include "graphics/surface/surface.h"

namespace {

// Cuts `a` to {0, 0, width, height} and takes the same amount off `b`, so the
// two stay the same size.
void Trim_Together(TRect<int>& a, TRect<int>& b, int width, int height)
{
    // Cutting the left edge moves b's start by the same amount. With a.X -3, b.X 5 and both widths
    // 10, a starts at 0, b at 8, and both are 7 wide.
    if (a.X < 0) {
        b.X -= a.X;
        b.Width += a.X;
        a.Width += a.X;
        a.X = 0;
    }
    if (a.Y < 0) {
        b.Y -= a.Y;
        b.Height += a.Y;
        a.Height += a.Y;
        a.Y = 0;
    }
    // The sum is taken in 64 bits so that a large position plus width cannot overflow. A rectangle
    // wholly outside ends with a zero or negative size, which is left for the caller to test.
    const int64_t over_x = int64_t(a.X) + a.Width - width;
    if (over_x > 0) {
        a.Width = int(a.Width - over_x);
        b.Width = int(b.Width - over_x);
    }
    const int64_t over_y = int64_t(a.Y) + a.Height - height;
    if (over_y > 0) {
        a.Height = int(a.Height - over_y);
        b.Height = int(b.Height - over_y);
    }
}

// Cuts the window to its surface; the rectangle, relative to the window, is
// moved so that it keeps covering the same pixels.
void Clip_Window(const Surface& surface, TRect<int>& window, TRect<int>& rect)
{
    TRect<int> bounds;
    surface.Get_Rect(bounds);
    const TRect<int> clipped = Rect_Intersect(bounds, window, nullptr, nullptr);
    // With a window at X -10 cut to 0, a rectangle at 15 moves to 5: surface column 5 both times.
    // This must come before window is overwritten, because the old origin is needed.
    rect.X -= clipped.X - window.X;
    rect.Y -= clipped.Y - window.Y;
    window = clipped;
}

// Checks that the rectangle lies wholly on the surface and the block holds it.
bool Can_Hold(const Surface& surface, const TRect<int>& rect, const BufferClass& buffer)
{
    TRect<int> bounds;
    surface.Get_Rect(bounds);
    const int bytes = surface.Get_Bytes_Per_Pixel();
    // The intersection equals the rectangle only if nothing was cut off. The size is computed in
    // 64 bits: 100 by 50 pixels of 2 bytes need a block of at least 10000 bytes.
    return rect.Is_Valid() && Rect_Intersect(bounds, rect, nullptr, nullptr) == rect && bytes > 0 &&
           buffer.Data != nullptr && int64_t(rect.Width) * rect.Height * bytes <= buffer.Size;
}

}  // namespace

TRect<int> Place_Rect(const Surface& surface, const TRect<int>& window, const TRect<int>& rect)
{
    TRect<int> bounds;
    const TRect<int> clipped_window = Rect_Intersect(surface.Get_Rect(bounds), window, nullptr, nullptr);
    // The offset uses the window's origin before clipping, so cutting the window hides part of the
    // rectangle without moving it.
    const TRect<int> moved(rect.X + window.X, rect.Y + window.Y, rect.Width, rect.Height);
    return Rect_Intersect(clipped_window, moved, nullptr, nullptr);
}

bool Clip_Blit_Rects(const TRect<int>& dest_window, TRect<int>& dest_rect, const TRect<int>& source_window,
                     TRect<int>& source_rect)
{
    if (!dest_window.Is_Valid() || !source_window.Is_Valid()) {
        return false;
    }
    // Equal sizes mean a pixel-for-pixel copy, so whatever is cut from one side is cut from the
    // other. The second call swaps the roles; it can only shrink the destination inward, so the
    // first cut still holds. Rectangles of different sizes are clipped independently and may end
    // with different sizes.
    if (dest_rect.Width == source_rect.Width && dest_rect.Height == source_rect.Height) {
        Trim_Together(dest_rect, source_rect, dest_window.Width, dest_window.Height);
        Trim_Together(source_rect, dest_rect, source_window.Width, source_window.Height);
    } else {
        dest_rect = Rect_Intersect(TRect<int>(0, 0, dest_window.Width, dest_window.Height), dest_rect, nullptr, nullptr);
        source_rect =
            Rect_Intersect(TRect<int>(0, 0, source_window.Width, source_window.Height), source_rect, nullptr, nullptr);
    }
    return dest_rect.Is_Valid() && source_rect.Is_Valid();
}

// Clips the windows and rectangles in place, so the caller sees the final values. On true both
// surfaces are locked and the caller must unlock each; on false no lock taken here is still held
// and both start addresses are null.
bool Lock_Blit(Surface& dest, TRect<int>& dest_window, TRect<int>& dest_rect, Surface& source,
               TRect<int>& source_window, TRect<int>& source_rect, bool& overlapped, void*& dest_start,
               void*& source_start)
{
    overlapped = false;
    dest_start = nullptr;
    source_start = nullptr;
    if (!dest_window.Is_Valid() || !dest_rect.Is_Valid() || !source_window.Is_Valid() || !source_rect.Is_Valid()) {
        return false;
    }
    Clip_Window(dest, dest_window, dest_rect);
    Clip_Window(source, source_window, source_rect);
    if (!Clip_Blit_Rects(dest_window, dest_rect, source_window, source_rect)) {
        return false;
    }

    const TRect<int> to(dest_window.X + dest_rect.X, dest_window.Y + dest_rect.Y, dest_rect.Width, dest_rect.Height);
    const TRect<int> from(source_window.X + source_rect.X, source_window.Y + source_rect.Y, source_rect.Width,
                          source_rect.Height);
    // Overlap is looked for only within one surface object. The flag is set when the source starts
    // higher, or on the same row further left, which is when a forward copy would overwrite pixels
    // before reading them.
    if (&source == &dest && Rect_Intersect(to, from).Is_Valid()) {
        overlapped = from.Y < to.Y || (from.Y == to.Y && from.X < to.X);
    }

    void* d = dest.Lock(to.X, to.Y);
    if (d == nullptr) {
        overlapped = false;
        return false;
    }
    void* s = source.Lock(from.X, from.Y);
    // The destination is already locked at this point, so its lock has to be given back before
    // failing.
    if (s == nullptr) {
        dest.Unlock();
        overlapped = false;
        return false;
    }
    dest_start = d;
    source_start = s;
    return true;
}

bool Buffer_Blit(Surface& dest, const TRect<int>& dest_window, const TRect<int>& dest_rect, Surface& source,
                 const TRect<int>& source_window, const TRect<int>& source_rect, Blitter& blitter, int z_level,
                 int /*mode*/, int intensity, int warp)
{
    TRect<int> dw = dest_window;
    TRect<int> dr = dest_rect;
    TRect<int> sw = source_window;
    TRect<int> sr = source_rect;
    bool overlapped;
    void* d;
    void* s;
    if (!Lock_Blit(dest, dw, dr, source, sw, sr, overlapped, d, s)) {
        return false;
    }

    // Rectangles of different sizes are copied without scaling; the smaller
    // one bounds the runs so that neither side is overrun.
    const int width = std::min(dr.Width, sr.Width);
    const int rows = std::min(dr.Height, sr.Height);
    const int dest_pitch = dest.Get_Pitch();
    const int source_pitch = source.Get_Pitch();
    const bool same_surface = &dest == &source;
    const int x = dw.X + dr.X;
    const int y = dw.Y + dr.Y;

    for (int i = 0; i < rows; ++i) {
        // A source above the destination is copied from its last row up.
        const int row = overlapped ? rows - 1 - i : i;
        auto* to = static_cast<uint8_t*>(d) + intptr_t(row) * dest_pitch;
        const auto* from = static_cast<const uint8_t*>(s) + intptr_t(row) * source_pitch;
        // The cursors are looked up afresh for each row because the rings wrap and their rows do
        // not follow the surface's pitch. The position is that of the destination pixel, and
        // either pointer may be null.
        uint16_t* depth = Ring_Cursor(ZBuffer, x, y + row);
        uint16_t* alpha = Ring_Cursor(ABuffer, x, y + row);
        // This tests for the same surface, not for overlapped: the row order above settles
        // vertical overlap, while overlap within a row is left to Blit_Overlapped.
        if (same_surface) {
            blitter.Blit_Overlapped(to, from, width, z_level, depth, alpha, intensity);
        } else {
            blitter.Blit(to, from, width, z_level, depth, alpha, intensity, warp);
        }
    }
    source.Unlock();
    dest.Unlock();
    return true;
}

// Packs the rows one after another without the pitch's padding. Restore_Surface_Rect reads the
// same layout, so it needs a rectangle of the same size and a surface with the same bytes per
// pixel; the position may differ.
bool Save_Surface_Rect(Surface& surface, const TRect<int>& rect, BufferClass& buffer)
{
    if (!Can_Hold(surface, rect, buffer)) {
        return false;
    }
    const auto* from = static_cast<const uint8_t*>(surface.Lock(rect.X, rect.Y));
    if (from == nullptr) {
        return false;
    }
    const size_t row_bytes = size_t(rect.Width) * surface.Get_Bytes_Per_Pixel();
    const int pitch = surface.Get_Pitch();
    auto* to = static_cast<uint8_t*>(buffer.Data);
    for (int row = 0; row < rect.Height; ++row) {
        std::memcpy(to + row * row_bytes, from + intptr_t(row) * pitch, row_bytes);
    }
    surface.Unlock();
    return true;
}

bool Restore_Surface_Rect(Surface& surface, const TRect<int>& rect, const BufferClass& buffer)
{
    // The checks come before the lock, so a refused call leaves the surface untouched.
    if (!Can_Hold(surface, rect, buffer)) {
        return false;
    }
    auto* to = static_cast<uint8_t*>(surface.Lock(rect.X, rect.Y));
    if (to == nullptr) {
        return false;
    }
    const size_t row_bytes = size_t(rect.Width) * surface.Get_Bytes_Per_Pixel();
    const int pitch = surface.Get_Pitch();
    const auto* from = static_cast<const uint8_t*>(buffer.Data);
    for (int row = 0; row < rect.Height; ++row) {
        // The surface advances by its pitch and the block by row_bytes, so bytes beyond the
        // rectangle in each surface row are not written.
        std::memcpy(to + intptr_t(row) * pitch, from + row * row_bytes, row_bytes);
    }
    surface.Unlock();
    return true;
}
