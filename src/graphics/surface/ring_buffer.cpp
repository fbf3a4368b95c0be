/*
 * Keeps a wrapped grid of 16-bit values whose start moves when the view scrolls, so that a scroll
 * rewrites just the stripes it uncovers. The constructor takes a raw pointer into the surface it
 * owns; buffer positions are then found from that pointer and Offset, wrapping at the raw end. A
 * null BufferStart marks an empty ring.
 */
#include "graphics/surface/ring_buffer.h"

#include <algorithm>
#include <cstdlib>

ZBufferClass* ZBuffer = nullptr;
ABufferClass* ABuffer = nullptr;

RingBufferClass::RingBufferClass(int x, int y, int width, int height, uint16_t neutral)
    : Area(x, y, width, height),
      Surface(std::make_unique<BSurface>(width, height, 2)),
      NeutralValue(neutral)
{
    // Sizes the surface refused leave an empty ring that ignores every call.
    Width = Surface->Get_Width();
    Height = Surface->Get_Height();
    BufferSize = Width * Height * 2;
    BufferStart = static_cast<uint16_t*>(Surface->Lock(0, 0));
    // The address is kept after the unlock, so the pixels must stay where they are for as long as
    // the ring is used.
    if (BufferStart != nullptr) {
        Surface->Unlock();
        BufferEnd = BufferStart + Width * Height;
    }
    Clear(neutral);
}

uint16_t* RingBufferClass::Get_Buffer(int x, int y) const
{
    int32_t index = Offset / 2 + y * Width + x;
    // Offset / 2 and the position are each below the total, so one subtraction is enough to wrap.
    if (index >= Width * Height) {
        index -= Width * Height;
    }
    return BufferStart + index;
}

void RingBufferClass::Fill_Wrapped(int32_t first, int32_t count, uint16_t value)
{
    const int32_t total = Width * Height;
    first %= total;
    while (count > 0) {
        const int32_t run = std::min(count, total - first);
        std::fill_n(BufferStart + first, run, value);
        count -= run;
        first = 0;
    }
}

void RingBufferClass::Scroll(int dx, int dy, unsigned value)
{
    if (BufferStart == nullptr) {
        return;
    }
    const uint16_t fill = uint16_t(value);
    const int32_t total = Width * Height;
    const int k = (Offset / 2) % Width;

    // Offset can stay as it is here: with equal values everywhere, the place of the start does not
    // matter.
    if (std::abs(dx) > Width || std::abs(dy) > Height) {
        std::fill_n(BufferStart, total, fill);
        DepthBase = 32768;
        return;
    }

    if (dx != 0) {
        // The second remainder keeps the result from going negative: with BufferSize 160, Offset 4
        // and dx -5, -6 becomes 154.
        Offset = int32_t(((int64_t(Offset) + 2 * dx) % BufferSize + BufferSize) % BufferSize);
        // Columns of the raw surface that scrolled into view, possibly split
        // at the raw edge.
        const int n = k + dx;
        // A buffer column lies in the same raw column on every row, so full-height stripes are
        // enough. With Width 10, k 8 and dx 5, n is 13 and raw columns 8 to 9 and 0 to 2 are
        // reset.
        auto reset_columns = [&](int first, int last) {
            if (last >= first) {
                Surface->Fill_Rect(TRect<int>(first, 0, last - first + 1, Height), fill);
            }
        };
        if (dx < 0) {
            if (n < 0) {
                reset_columns(0, k - 1);
                reset_columns(n + Width, Width - 1);
            } else {
                reset_columns(n, n - dx - 1);
            }
        } else {
            if (n < Width) {
                reset_columns(k, k + dx - 1);
            } else {
                reset_columns(k, Width - 1);
                reset_columns(0, n - Width - 1);
            }
        }
    }

    if (dy != 0) {
        DepthBase -= dy;
        // Offset already includes dx here, so the filled rows begin at the new column 0. With
        // Width 10, Height 8, Offset 0 and dy 2, values 0 to 19 are filled and become buffer rows
        // 6 and 7.
        const int32_t old_start = Offset / 2;
        Offset = int32_t(((int64_t(Offset) + 2 * int64_t(Width) * dy) % BufferSize + BufferSize) % BufferSize);
        const int32_t new_start = Offset / 2;
        // The rows between the old and the new start of the ring.
        Fill_Wrapped(dy > 0 ? old_start : new_start, Width * std::abs(dy), fill);
    }
}

void RingBufferClass::Clear(unsigned value)
{
    // Offset and DepthBase are left alone; only the values change.
    if (BufferStart != nullptr) {
        std::fill_n(BufferStart, Width * Height, uint16_t(value));
    }
}

void RingBufferClass::Fill_Rect(unsigned value, const TRect<int>& rect)
{
    Surface->Fill_Rect(rect, value);
}

void RingBufferClass::Reset_Area(int x, int y, int width, int height)
{
    if (BufferStart == nullptr) {
        return;
    }
    const TRect<int> area = Rect_Intersect(TRect<int>(0, 0, Width, Height), TRect<int>(x, y, width, height), nullptr,
                                           nullptr);
    for (int row = 0; row < area.Height; ++row) {
        // A buffer row can cross the raw end, so it is filled by index through Fill_Wrapped and
        // not as one plain run.
        const int32_t first = int32_t(Get_Buffer(area.X, area.Y + row) - BufferStart);
        Fill_Wrapped(first, area.Width, NeutralValue);
    }
}

uint16_t* Ring_Cursor(const RingBufferClass* ring, int x, int y)
{
    if (ring == nullptr || ring->BufferStart == nullptr) {
        return nullptr;
    }
    const int row = y - ring->Area.Y;
    if (x < 0 || x >= ring->Width || row < 0 || row >= ring->Height) {
        return nullptr;
    }
    return ring->Get_Buffer(x, row);
}
