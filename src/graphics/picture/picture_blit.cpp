/*
 * Draws pictures onto locked surfaces in software. The blits share one pattern: check the formats,
 * lock through Locked, clip the target rectangle to the destination, then work out the source
 * pixel for each remaining destination pixel. Source positions are measured from the unclipped
 * origin, so clipping hides part of a picture without shifting it. Two further routines swap and
 * scale color channels, for a whole palette or for one 16-bit pixel.
 */
#include "graphics/picture/picture_blit.h"

#include <algorithm>
#include <cmath>

#include "foundation/fast_math.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"
#include "graphics/surface/surface.h"

namespace {

// Locks a surface for the length of a routine.
class Locked {
public:
    explicit Locked(Surface& surface) : Target(surface), Pixels(static_cast<uint8_t*>(surface.Lock(0, 0))) {}
    // Unlocks only after a successful lock. Because this runs on every return, a routine whose
    // second lock fails still releases the first.
    ~Locked()
    {
        if (Pixels != nullptr) {
            Target.Unlock();
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    template <typename T>
    T* Row(int y) const
    {
        // The pitch counts bytes, so the row offset is added before the cast to the pixel type.
        return reinterpret_cast<T*>(Pixels + intptr_t(y) * Target.Get_Pitch());
    }

    Surface& Target;
    uint8_t* Pixels;
};

int Wrap(int value, int size)
{
    // The remainder takes the sign of the value, so negatives are lifted into range: -1 with a
    // size of 64 gives 63. The size must not be 0.
    const int rest = value % size;
    return rest < 0 ? rest + size : rest;
}

TRect<int> Bounds(const Surface& surface)
{
    return TRect<int>(0, 0, surface.Get_Width(), surface.Get_Height());
}

uint16_t Channel_Mask(int dropped, int low)
{
    // With 3 dropped bits and a low bit of 11 this gives 0x1F << 11 = 0xF800.
    return uint16_t((0xFFu >> dropped) << low);
}

}  // namespace

bool Tile_Picture(Surface& destination, Surface& picture, const TRect<int>& area, int x_offset, int y_offset)
{
    if (destination.Get_Bytes_Per_Pixel() != 2 || picture.Get_Bytes_Per_Pixel() != 2) {
        return false;
    }
    const int width = picture.Get_Width();
    const int height = picture.Get_Height();
    Locked out(destination);
    Locked in(picture);
    if (out.Pixels == nullptr || in.Pixels == nullptr) {
        return false;
    }
    const TRect<int> shown = Rect_Intersect(Bounds(destination), area);
    // An empty picture has nothing to repeat and counts as drawn; leaving here also keeps a zero
    // size away from Wrap.
    if (width <= 0 || height <= 0) {
        return true;
    }
    // The part of a larger picture that overhangs on the left and top: 800 columns on an area of
    // 640 start at column 80. A smaller picture starts at 0.
    const int cx = std::max(0, (width - area.Width) / 2);
    const int cy = std::max(0, (height - area.Height) / 2);
    for (int y = shown.Y; y < shown.Bottom(); ++y) {
        const uint16_t* source = in.Row<uint16_t>(Wrap(cy + y_offset + (y - area.Y), height));
        uint16_t* target = out.Row<uint16_t>(y);
        // Only the first column needs Wrap; the loop then steps through the picture and restarts
        // at its right edge. A positive x_offset raises the source column, so the picture moves
        // left.
        int column = Wrap(cx + x_offset + (shown.X - area.X), width);
        for (int x = shown.X; x < shown.Right(); ++x) {
            target[x] = source[column];
            if (++column == width) {
                column = 0;
            }
        }
    }
    return true;
}

bool Blit_Keyed(const Point2D& position, Surface& destination, Surface& picture, uint16_t key)
{
    // A wrong format or a failed lock draws nothing yet still returns true, so the result does not
    // tell whether pixels were copied.
    if (destination.Get_Bytes_Per_Pixel() != 2 || picture.Get_Bytes_Per_Pixel() != 2) {
        return true;
    }
    const TRect<int> placed(position.X, position.Y, picture.Get_Width(), picture.Get_Height());
    const TRect<int> shown = Rect_Intersect(Bounds(destination), placed);
    if (shown.Is_Empty()) {
        return true;
    }
    Locked out(destination);
    Locked in(picture);
    if (out.Pixels == nullptr || in.Pixels == nullptr) {
        return true;
    }
    for (int y = shown.Y; y < shown.Bottom(); ++y) {
        // The shift lets one x index both rows. With position.X = -5 the first visible x is 0 and
        // reads picture column 5.
        const uint16_t* source = in.Row<uint16_t>(y - position.Y) - position.X;
        uint16_t* target = out.Row<uint16_t>(y);
        for (int x = shown.X; x < shown.Right(); ++x) {
            if (source[x] != key) {
                target[x] = source[x];
            }
        }
    }
    return true;
}

bool Alpha_Blit(const TRect<int>& area, Surface& destination, Surface& picture, Surface& mask,
                const PaletteClass* palette, bool centre, int x_offset, int y_offset)
{
    const int width = picture.Get_Width();
    const int height = picture.Get_Height();
    const int depth = picture.Get_Bytes_Per_Pixel();
    // The mask must match the picture's size because one range check on px and py serves both.
    if (destination.Get_Bytes_Per_Pixel() != 2 || mask.Get_Bytes_Per_Pixel() != 1 || mask.Get_Width() != width ||
        mask.Get_Height() != height || (depth == 1 && palette == nullptr) || (depth != 1 && depth != 2)) {
        return false;
    }
    uint16_t table[256] = {};
    if (depth == 1) {
        for (int i = 0; i < 256; ++i) {
            const RGBClass& color = (*palette)[i];
            table[i] = DSurface::Pack_RGB(color.Red, color.Green, color.Blue);
        }
    }
    Locked out(destination);
    Locked in(picture);
    Locked alpha(mask);
    if (out.Pixels == nullptr || in.Pixels == nullptr || alpha.Pixels == nullptr) {
        return false;
    }
    // Can lie outside the area when the picture is larger: an area at 100, 50 wide, with a picture
    // of 80 gives 100 - 15 = 85, so x = 100 shows column 15.
    const int left = centre ? area.X + (area.Width - width) / 2 : area.X;
    const int top = centre ? area.Y + (area.Height - height) / 2 : area.Y;
    const uint32_t masks[3] = {Channel_Mask(DSurface::Red_Dropped_Bits, DSurface::Red_Low_Bit),
                               Channel_Mask(DSurface::Green_Dropped_Bits, DSurface::Green_Low_Bit),
                               Channel_Mask(DSurface::Blue_Dropped_Bits, DSurface::Blue_Low_Bit)};
    // Clipping to the area as well as the destination keeps a larger picture from spilling over.
    const TRect<int> shown = Rect_Intersect(Bounds(destination), area);
    for (int y = shown.Y; y < shown.Bottom(); ++y) {
        const int py = y - top + y_offset;
        if (py < 0 || py >= height) {
            continue;
        }
        uint16_t* target = out.Row<uint16_t>(y);
        const uint8_t* weights = alpha.Row<uint8_t>(py);
        for (int x = shown.X; x < shown.Right(); ++x) {
            const int px = x - left + x_offset;
            // Weight 0 has to be skipped, not blended: the formula would still scale the
            // destination by 255 / 256 and darken it.
            if (px < 0 || px >= width || weights[px] == 0) {
                continue;
            }
            const uint32_t a = weights[px];
            const uint32_t source = depth == 1 ? table[in.Row<uint8_t>(py)[px]] : in.Row<uint16_t>(py)[px];
            const uint32_t under = target[x];
            uint32_t blended = 0;
            for (const uint32_t m : masks) {
                // Each channel is blended in its place within the pixel, and the final mask drops
                // the fraction that falls below it. With a = 128, red 0xF800 over black gives
                // 0x7C00, masked to 0x7800. The products stay below 2^24, so 32 bits are enough.
                blended |= (((source & m) * a + (under & m) * (255 - a)) >> 8) & m;
            }
            target[x] = uint16_t(blended);
        }
    }
    return true;
}

bool Draw_Rotated(Surface& destination, const PictureRecord& picture, const Point2D& centre, float scale,
                  int facing)
{
    // Written as a negated comparison so that a NaN scale is refused too.
    if (destination.Get_Bytes_Per_Pixel() != 1 || !(scale > 0.0f) || picture.Pixels == nullptr ||
        picture.Width <= 0 || picture.Height <= 0) {
        return false;
    }
    Locked out(destination);
    if (out.Pixels == nullptr) {
        return false;
    }
    // The facing wraps at 256: 64 is a quarter turn and -64 equals 192.
    const double angle = double(facing & 0xFF) * 2.0 * FastPi / 256.0;
    const double sine = Fast_Sin(angle);
    const double cosine = Fast_Cos(angle);
    const double half_w = picture.Width / 2.0;
    const double half_h = picture.Height / 2.0;
    // Half the scaled diagonal bounds the picture at any angle, plus one pixel for rounding. A 30
    // × 40 picture at scale 2 reaches 25 × 2 + 1 = 51 pixels each way.
    const int reach = int(std::ceil(std::sqrt(half_w * half_w + half_h * half_h) * scale)) + 1;
    const TRect<int> shown =
        Rect_Intersect(Bounds(destination), TRect<int>(centre.X - reach, centre.Y - reach, 2 * reach + 1, 2 * reach + 1));
    // Going over destination pixels and turning each one back into the picture leaves no holes
    // when it is enlarged or rotated.
    for (int y = shown.Y; y < shown.Bottom(); ++y) {
        uint8_t* target = out.Row<uint8_t>(y);
        const double v = y - centre.Y + 0.5;
        for (int x = shown.X; x < shown.Right(); ++x) {
            // The half samples pixel centres. Below, floor sends slightly negative positions to
            // -1, where truncation would give 0 and widen the edge.
            const double u = x - centre.X + 0.5;
            // The source point that turns onto (u, v).
            const int sx = int(std::floor((u * cosine + v * sine) / scale + half_w));
            const int sy = int(std::floor((v * cosine - u * sine) / scale + half_h));
            if (sx < 0 || sy < 0 || sx >= picture.Width || sy >= picture.Height) {
                continue;
            }
            const uint8_t index = picture.Pixels[size_t(sy) * size_t(picture.Width) + size_t(sx)];
            if (index != 0) {
                target[x] = index;
            }
        }
    }
    return true;
}

void Recolor_Palette(PaletteClass& palette)
{
    for (RGBClass& color : palette.Entries) {
        // Red is saved because the next line overwrites it and green still needs it.
        const uint8_t red = color.Red;
        // Multiplying before dividing keeps the fraction's effect: 101 becomes 151, while 200
        // would reach 300 and is held at 255.
        color.Red = uint8_t(std::min(color.Green * 15 / 10, 255));
        color.Green = red;
        color.Blue = uint8_t(color.Blue / 4);
    }
}

uint16_t Recolor_Pixel16(int red, int green, int blue)
{
    // Only green can grow, so only green is limited; the arguments are expected to be 0 to 255.
    return DSurface::Pack_RGB(std::min(green * 15 / 10, 255), red, blue / 4);
}
