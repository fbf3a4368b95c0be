#include "ui/ownrdraw/draw_helpers.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/surface/dsurface.h"
#include "graphics/surface/surface.h"

namespace {

// The pixel's address, or null outside the surface.
uint16_t* Pixel_At(uint8_t* base, int pitch, int width, int height, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return nullptr;
    }
    return reinterpret_cast<uint16_t*>(base + y * pitch) + x;
}

// The surface locked for one call's pixel work.
class Locked {
public:
    explicit Locked(Surface& surface) : Target(surface)
    {
        Base = static_cast<uint8_t*>(surface.Lock(0, 0));
    }
    ~Locked()
    {
        if (Base != nullptr) {
            Target.Unlock();
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    Surface& Target;
    uint8_t* Base = nullptr;
};

}  // namespace

OwnerDrawChannelMasks OwnerDraw_Init_Channel_Masks()
{
    OwnerDrawChannelMasks masks;
    masks.Red = uint16_t((0xFF >> DSurface::Get_Red_Dropped_Bits()) << DSurface::Get_Red_Low_Bit());
    masks.Green = uint16_t((0xFF >> DSurface::Get_Green_Dropped_Bits()) << DSurface::Get_Green_Low_Bit());
    masks.Blue = uint16_t((0xFF >> DSurface::Get_Blue_Dropped_Bits()) << DSurface::Get_Blue_Low_Bit());
    return masks;
}

uint16_t OwnerDraw_Colour_To_Pixel(COLORREF colour)
{
    return DSurface::Pack_RGB(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

uint16_t OwnerDraw_Blend_Pixel(uint16_t pixel, uint16_t colour, int32_t alpha)
{
    const OwnerDrawChannelMasks masks = OwnerDraw_Init_Channel_Masks();
    uint32_t result = 0;
    for (uint16_t mask : {masks.Red, masks.Green, masks.Blue}) {
        const uint32_t c = colour & mask;
        const uint32_t p = pixel & mask;
        result |= ((c * uint32_t(alpha) + p * uint32_t(255 - alpha)) >> 8) & mask;
    }
    return uint16_t(result);
}

bool OwnerDraw_Blend_Rect(const TRect<int>& rect, Surface& surface, uint16_t colour, int32_t alpha)
{
    Locked lock(surface);
    if (lock.Base == nullptr) {
        return false;
    }
    const int width = surface.Get_Width();
    const int height = surface.Get_Height();
    for (int y = rect.Y; y < rect.Y + rect.Height; ++y) {
        for (int x = rect.X; x < rect.X + rect.Width; ++x) {
            if (uint16_t* p = Pixel_At(lock.Base, surface.Get_Pitch(), width, height, x, y)) {
                *p = OwnerDraw_Blend_Pixel(*p, colour, alpha);
            }
        }
    }
    return true;
}

bool OwnerDraw_Draw_Line(Surface& surface, Point2D from, Point2D to, uint16_t colour, int32_t alpha)
{
    Locked lock(surface);
    if (lock.Base == nullptr) {
        return false;
    }
    const int width = surface.Get_Width();
    const int height = surface.Get_Height();
    const int pitch = surface.Get_Pitch();
    const bool bytes = surface.Get_Bytes_Per_Pixel() == 1;
    auto plot = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        if (bytes) {
            lock.Base[y * pitch + x] = uint8_t(colour & 0xFF);
        } else if (uint16_t* p = Pixel_At(lock.Base, pitch, width, height, x, y)) {
            *p = OwnerDraw_Blend_Pixel(*p, colour, alpha);
        }
    };
    const int dx = std::abs(to.X - from.X);
    const int dy = std::abs(to.Y - from.Y);
    const int sx = to.X >= from.X ? 1 : -1;
    const int sy = to.Y >= from.Y ? 1 : -1;
    int x = from.X;
    int y = from.Y;
    if (dx >= dy) {
        int error = dx / 2;
        for (int i = 0; i <= dx; ++i, x += sx) {
            plot(x, y);
            error -= dy;
            if (error < 0) {
                y += sy;
                error += dx;
            }
        }
    } else {
        int error = dy / 2;
        for (int i = 0; i <= dy; ++i, y += sy) {
            plot(x, y);
            error -= dx;
            if (error < 0) {
                x += sx;
                error += dy;
            }
        }
    }
    return true;
}

void OwnerDraw_Draw_Frame(Surface& surface, const TRect<int>& rect, int32_t thickness, int64_t colour)
{
    const uint16_t pixel = OwnerDraw_Colour_To_Pixel(colour == -1 ? OWNER_DRAW_FRAME_COLOUR : COLORREF(colour));
    for (int32_t ring = thickness; ring >= 1; --ring) {
        const int left = rect.X - ring;
        const int top = rect.Y - ring;
        const int right = rect.X + rect.Width - 1 + ring;
        const int bottom = rect.Y + rect.Height - 1 + ring;
        surface.Draw_Line({left, top}, {right, top}, pixel);
        surface.Draw_Line({left, bottom}, {right, bottom}, pixel);
        surface.Draw_Line({left, top}, {left, bottom}, pixel);
        surface.Draw_Line({right, top}, {right, bottom}, pixel);
    }
}

bool OwnerDraw_Fill_Progress(const TRect<int>& rect, Surface& surface, int32_t fraction, uint16_t colour)
{
    // An empty rectangle has no fraction to take (and nothing to divide by).
    if (rect.Width <= 0 || rect.Height <= 0) {
        return false;
    }
    const int64_t filled = (int64_t(fraction) * rect.Width) >> 16;
    if (filled < 0) {
        return false;
    }
    const int columns = int(std::min<int64_t>(std::max<int64_t>(filled, 1), rect.Width));
    Locked lock(surface);
    if (lock.Base == nullptr) {
        return false;
    }
    const int width = surface.Get_Width();
    const int height = surface.Get_Height();
    const int band_top = rect.Height / 4;
    const int band_bottom = 3 * rect.Height / 4;
    for (int row = 0; row < rect.Height; ++row) {
        const bool plain = row >= band_top && row < band_bottom;
        for (int column = 0; column < columns; ++column) {
            uint16_t* p =
                Pixel_At(lock.Base, surface.Get_Pitch(), width, height, rect.X + column, rect.Y + row);
            if (p == nullptr) {
                continue;
            }
            *p = plain ? colour : OwnerDraw_Blend_Pixel(*p, colour, 255 * (column + 1) / rect.Width);
        }
    }
    return true;
}
