#pragma once
#include <cstdint>
#include <memory>

#include "foundation/rect.h"
#include "graphics/surface/bsurface.h"

// A screen-sized buffer of 16-bit values used as a ring: scrolling the view
// moves the ring's start instead of the values, and only the stripes that
// scroll into view are reset. The value of buffer position (x, y) lies at
// BufferStart + ((Offset + (y × Width + x) × 2) mod BufferSize).
class RingBufferClass {
public:
    RingBufferClass(const RingBufferClass&) = delete;
    RingBufferClass& operator=(const RingBufferClass&) = delete;
    virtual ~RingBufferClass() = default;

    // Address of the value of buffer position (x, y), which must lie in the
    // buffer. Callers walking on from it wrap at BufferEnd themselves.
    uint16_t* Get_Buffer(int x, int y) const;
    // Moves the ring by (dx, dy) positions and resets the uncovered stripes to
    // value; a move of more than the width or height resets everything.
    void Scroll(int dx, int dy, unsigned value);
    void Clear(unsigned value);
    // Fills a rectangle of raw positions (not moved by Offset).
    void Fill_Rect(unsigned value, const TRect<int>& rect);
    // Resets rows of the area, in buffer positions, to the neutral value; the
    // part of the area outside the buffer is ignored.
    void Reset_Area(int x, int y, int width, int height);

    // The screen rectangle the buffer covers.
    TRect<int> Area;
    // Byte offset of the ring's start, even, 0 to BufferSize − 2.
    int32_t Offset = 0;
    std::unique_ptr<BSurface> Surface;
    uint16_t* BufferStart = nullptr;
    uint16_t* BufferEnd = nullptr;
    int32_t BufferSize = 0;
    // 32768 after creation or a full reset, minus the accumulated vertical
    // scroll.
    int32_t DepthBase = 32768;
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t NeutralValue = 0;

protected:
    RingBufferClass(int x, int y, int width, int height, uint16_t neutral);

private:
    // Sets `count` values from raw value index `first` on, wrapping at the end.
    void Fill_Wrapped(int32_t first, int32_t count, uint16_t value);
};

// Depth per pixel of the tactical view; 65535 is farthest.
class ZBufferClass : public RingBufferClass {
public:
    enum : uint16_t { NEUTRAL = 65535 };
    ZBufferClass(int x, int y, int width, int height) : RingBufferClass(x, y, width, height, NEUTRAL) {}
};

// Alpha per pixel of the tactical view; 127 is neutral.
class ABufferClass : public RingBufferClass {
public:
    enum : uint16_t { NEUTRAL = 127 };
    ABufferClass(int x, int y, int width, int height) : RingBufferClass(x, y, width, height, NEUTRAL) {}
};

// The view's two rings; null until the display sets its dimensions.
extern ZBufferClass* ZBuffer;
extern ABufferClass* ABuffer;

// The value of screen pixel (x, y) in a view ring (buffer row y − Area.Y), or
// null where there is no ring or the pixel lies outside it.
uint16_t* Ring_Cursor(const RingBufferClass* ring, int x, int y);
