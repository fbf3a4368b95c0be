/*
 * Draws lines into 16-bit surfaces that are depth-tested, lit, masked or blended pixel by pixel,
 * along with a translucent rectangle fill. The depth-tested lines run through Prepare, which clips
 * ends and heights, and then Walk_Depth_Line, which hands each pixel and its ring slots to a
 * lambda; Draw_Line_Special_C walks by itself because it paints two pixels a step. The remaining
 * lines use Step_Locked and, where masked, look ABuffer up by position. ZBuffer and ABuffer are
 * shared rings, so a slot pointer must be wrapped after each move. Colors pass through DSurface's
 * shifts and masks, which must have been set from the pixel format.
 */
#include "graphics/surface/effect_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "graphics/surface/clip_line.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ring_buffer.h"

namespace {

TRect<int> Rect_Of(const Surface& surface)
{
    TRect<int> rect;
    return surface.Get_Rect(rect);
}

// The screen rectangle a ring covers: buffer position (x, y) is screen
// pixel (x, y + area y).
TRect<int> Coverage(const RingBufferClass& ring)
{
    return TRect<int>(0, ring.Area.Y, ring.Width, ring.Height);
}

// One correction is enough only while a move is shorter than the ring. In a ring of 1000 values,
// slot 990 moved by 20 lands on slot 10.
uint16_t* Wrap(uint16_t* at, const RingBufferClass& ring)
{
    if (at >= ring.BufferEnd) {
        at -= ring.BufferEnd - ring.BufferStart;
    } else if (at < ring.BufferStart) {
        at += ring.BufferEnd - ring.BufferStart;
    }
    return at;
}

// Nothing is checked here, so (x, y) must lie in the ring's coverage; Prepare sees to that by
// clipping.
uint16_t* Ring_At(const RingBufferClass& ring, int x, int y)
{
    return ring.Get_Buffer(x, y - ring.Area.Y);
}

// The alpha value under a screen pixel, or -1 where the ring has none.
int Alpha_At(int x, int y)
{
    // Stored values are unsigned 16-bit, so -1 cannot be mistaken for one of them.
    const uint16_t* alpha = Ring_Cursor(ABuffer, x, y);
    return alpha != nullptr ? *alpha : -1;
}

// Copying the bytes avoids reading a uint16_t through a byte pointer that may not be aligned for
// it.
uint16_t Load(const uint8_t* at)
{
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

void Store(uint8_t* at, uint16_t value)
{
    std::memcpy(at, &value, 2);
}

int Clamp_Channel(int64_t value)
{
    return int(std::clamp<int64_t>(value, 0, 255));
}

// Computed in double so that the squares cannot overflow; the result is rounded down.
int Distance(const Point2D& a, const Point2D& b)
{
    const double dx = double(a.X) - b.X;
    const double dy = double(a.Y) - b.Y;
    return int(std::sqrt(dx * dx + dy * dy));
}

// A depth-tested line after clipping, its ends ordered by x.
struct DepthLine {
    Point2D A;
    Point2D B;
    int Height1 = 0;
    int Height2 = 0;
};

// Clips the line to the window (on the surface) and to the part of the
// screen both rings cover, shrunk by `margin` on every side, and carries the
// heights along so that they stay linear in the distance.
bool Prepare(const DSurface& surface, const TRect<int>& window, const Point2D& p1, const Point2D& p2, int height1,
             int height2, int margin, DepthLine& line)
{
    // The walkers use both rings and 2-byte pixels without further tests, so this check has to
    // come first.
    if (ZBuffer == nullptr || ABuffer == nullptr || surface.Get_Bytes_Per_Pixel() != 2) {
        return false;
    }
    const TRect<int> clipped_window = Rect_Intersect(Rect_Of(surface), window, nullptr, nullptr);
    if (!clipped_window.Is_Valid()) {
        return false;
    }
    // Each pixel visited needs a slot in both rings, so the bounds are what window, ZBuffer and
    // ABuffer have in common.
    TRect<int> bounds = Rect_Intersect(clipped_window, Coverage(*ZBuffer), nullptr, nullptr);
    bounds = Rect_Intersect(bounds, Coverage(*ABuffer), nullptr, nullptr);
    bounds = TRect<int>(bounds.X + margin, bounds.Y + margin, bounds.Width - 2 * margin, bounds.Height - 2 * margin);
    if (!bounds.Is_Valid()) {
        return false;
    }
    // Line ends count from the corner of the window as clipped to the surface.
    const Point2D origin(clipped_window.X, clipped_window.Y);
    const Point2D from = p1 + origin;
    const Point2D to = p2 + origin;
    Point2D a = from;
    Point2D b = to;
    if (!Clip_Line(a, b, bounds)) {
        return false;
    }
    const int full = Distance(from, to);
    int h1 = height1;
    int h2 = height2;
    if (full > 0) {
        const int64_t rise = int64_t(height2) - height1;
        if (!(a == from)) {
            h1 = int(height1 + rise * Distance(a, from) / full);
        }
        if (!(b == to)) {
            h2 = int(height2 - rise * Distance(b, to) / full);
        }
    }
    // The walkers only ever step to the right, so the left end comes first, and each height moves
    // with its end.
    if (a.X > b.X) {
        std::swap(a, b);
        std::swap(h1, h2);
    }
    line = DepthLine{a, b, h1, h2};
    return true;
}

// The line's depth at a screen row, as stored in the ZBuffer.
uint16_t Depth_At(int y, int height)
{
    // Smaller values are nearer. Depth falls by 1 for each row down and grows with height: base
    // 5000, area Y 0, row 100 and height 10 give 4910.
    return uint16_t(ZBuffer->DepthBase + ZBuffer->Area.Y - y + height);
}

// A value moved by total / steps at each of `steps` steps, the remainder
// carried so that after n steps it has moved n × total / steps, rounded
// toward zero.
template <typename T>
struct SteppedValue {
    // A total of 7 in 3 steps has Step 2 and Extra 1, so the value goes 2, 4, 7; for -7 it goes
    // -2, -4, -7. With 0 steps the division is skipped, and Advance must not be called.
    SteppedValue(T start, T total, int steps)
        : Value(start), Step(steps > 0 ? total / steps : 0), Extra(steps > 0 ? total % steps : 0), Steps(steps)
    {
    }
    void Advance()
    {
        Value += Step;
        Error += Extra;
        if (Error >= Steps) {
            Error -= Steps;
            ++Value;
        } else if (Error <= -Steps) {
            Error += Steps;
            --Value;
        }
    }

    T Value;
    T Step;
    T Extra;
    T Error = 0;
    int Steps;
};

// Every pixel of the line, both ends included, with the positions of its
// depth and alpha values: pixel(address, depth slot, alpha slot, depth).
template <typename Pixel>
bool Walk_Depth_Line(DSurface& surface, const DepthLine& line, Pixel&& pixel)
{
    auto* at = static_cast<uint8_t*>(surface.Lock(line.A.X, line.A.Y));
    if (at == nullptr) {
        return false;
    }
    const int pitch = surface.Get_Pitch();
    const int dx = line.B.X - line.A.X;
    const int dy = std::abs(line.B.Y - line.A.Y);
    const int y_step = line.B.Y < line.A.Y ? -1 : 1;
    const int steps = std::max(dx, dy);
    // The surface row is counted in bytes, the two ring rows below in 16-bit values, each by its
    // own ring's width.
    const intptr_t row = y_step * intptr_t(pitch);
    const int ring_row = y_step * ZBuffer->Width;
    const int alpha_row = y_step * ABuffer->Width;

    uint16_t* depth = Ring_At(*ZBuffer, line.A.X, line.A.Y);
    uint16_t* alpha = Ring_At(*ABuffer, line.A.X, line.A.Y);
    int y = line.A.Y;
    SteppedValue<int> height(line.Height1, line.Height2 - line.Height1, steps);
    int error = dx > dy ? 2 * dy - dx : 2 * dx - dy;

    for (int i = 0; i <= steps; ++i) {
        pixel(at, depth, alpha, Depth_At(y, height.Value));
        // Leaving before the advance keeps the pointers from moving past the clipped end and
        // spares a one-pixel line an Advance with 0 steps.
        if (i == steps) {
            break;
        }
        height.Advance();
        bool step_x;
        bool step_y;
        // The longer axis moves at each step and the shorter one when the error is positive. With
        // dx 4 and dy 2 the error runs 0, 4, 0, 4, so y moves on the second and fourth steps.
        if (dx > dy) {
            step_x = true;
            step_y = error > 0;
            if (step_y) {
                error -= 2 * dx;
            }
            error += 2 * dy;
        } else {
            step_y = true;
            step_x = error > 0;
            if (step_x) {
                error -= 2 * dy;
            }
            error += 2 * dx;
        }
        if (step_x) {
            at += 2;
            depth = Wrap(depth + 1, *ZBuffer);
            alpha = Wrap(alpha + 1, *ABuffer);
        }
        if (step_y) {
            at += row;
            // The row must follow the pointers because Depth_At works from it.
            y += y_step;
            depth = Wrap(depth + ring_row, *ZBuffer);
            alpha = Wrap(alpha + alpha_row, *ABuffer);
        }
    }
    surface.Unlock();
    return true;
}

// Locks the whole surface and calls pixel(address, x, y) for each pixel of
// the line between ordered ends (Step_Line); false when the lock fails.
template <typename Pixel>
bool Step_Locked(DSurface& surface, const Point2D& a, const Point2D& b, Pixel&& pixel)
{
    // The lock is taken at the corner, and the address of the first end is then worked out from
    // the pitch.
    auto* base = static_cast<uint8_t*>(surface.Lock(0, 0));
    if (base == nullptr) {
        return false;
    }
    const int pitch = surface.Get_Pitch();
    Step_Line(base + intptr_t(a.Y) * pitch + intptr_t(a.X) * 2, pitch, 2, a, b, pixel);
    surface.Unlock();
    return true;
}

bool Alpha_Allows(int x, int y, bool mask)
{
    const int alpha = Alpha_At(x, y);
    // Outside ABuffer nothing is drawn, whichever way the mask is set.
    if (alpha < 0) {
        return false;
    }
    return mask ? alpha == 0 : alpha != 0;
}

}  // namespace

// The percentage is the share of a. Only 0, 25, 50 and 75 are blended or give b; any other value,
// 100 included, returns a.
uint16_t Blend_Pixels(uint16_t a, uint16_t b, int percentage)
{
    const unsigned half = DSurface::Half_Intensity_Mask;
    const unsigned quarter = DSurface::Quarter_Intensity_Mask;
    // Shifting the whole pixel pushes low bits of one channel into the next, and the mask removes
    // them. The parts then add without a carry: a five-bit 31 blended with 31 at 25 gives 7 + 15 +
    // 7 = 29.
    const auto halves = [half](unsigned p) { return (p >> 1) & half; };
    const auto quarters = [quarter](unsigned p) { return (p >> 2) & quarter; };
    switch (percentage) {
    case 0:
        return b;
    case 25:
        return uint16_t(quarters(a) + halves(b) + quarters(b));
    case 50:
        return uint16_t(halves(a) + halves(b));
    case 75:
        return uint16_t(halves(a) + quarters(a) + quarters(b));
    default:
        return a;
    }
}

// Light beyond 255 spills into the channels that still have room, so a strong light turns paler.
// (200, 100, 50) plus 100 red has an excess of 45; half of it, 22, goes to each of the others,
// giving (255, 122, 72).
uint16_t Add_Light_Saturating(const RGBClass& color, int red, int green, int blue)
{
    int sums[3] = {color.Red + red, color.Green + green, color.Blue + blue};
    int overflowed = 0;
    int excess = 0;
    for (const int sum : sums) {
        if (sum >= 255) {
            ++overflowed;
            excess += sum - 255;
        }
    }
    if (overflowed == 1 || overflowed == 2) {
        // Two open channels share the excess, while a single one takes it all. With three full
        // channels nothing can receive it, and with none there is no excess.
        const int spill = overflowed == 1 ? excess / 2 : excess;
        for (int& sum : sums) {
            if (sum < 255) {
                sum += spill;
            }
        }
    }
    return DSurface::Pack_RGB(Clamp_Channel(sums[0]), Clamp_Channel(sums[1]), Clamp_Channel(sums[2]));
}

// A cubic from 0 through 128 to 256, flat around the middle: entry 64 is 112 and entry 192 is 144.
// The table is built on the first call and kept.
const int32_t* Line_Coverage_Curve()
{
    static const auto curve = [] {
        struct Table {
            int32_t Values[257];
        } table{};
        for (int i = 0; i <= 256; ++i) {
            const double t = i / 128.0 - 1.0;
            table.Values[i] = int32_t((t * t * t + 1.0) * 128.0);
        }
        return table;
    }();
    return curve.Values;
}

bool DSurface::Draw_Line_Special_A(const TRect<int>& window, const Point2D& p1, const Point2D& p2, unsigned color,
                                   int height1, int height2, bool write_depth)
{
    DepthLine line;
    if (!Prepare(*this, window, p1, p2, height1, height2, 0, line)) {
        return false;
    }
    int red;
    int green;
    int blue;
    Unpack_RGB(color, red, green, blue);
    const uint16_t solid = uint16_t(color);
    return Walk_Depth_Line(*this, line, [&](uint8_t* at, uint16_t* depth, uint16_t* alpha, uint16_t line_depth) {
        const unsigned a = *alpha;
        // Equal depth counts as hidden, so a line that wrote its depth is not drawn again over
        // itself at the same depth.
        if (line_depth >= *depth || a == 0) {
            return;
        }
        // The neutral value stores the color untouched; sent through the shift by 7, 127 would
        // turn a component of 248 into 246.
        if (a == ABufferClass::NEUTRAL) {
            Store(at, solid);
        } else {
            Store(at, Pack_RGB(Clamp_Channel((red * a) >> 7), Clamp_Channel((green * a) >> 7),
                               Clamp_Channel((blue * a) >> 7)));
        }
        if (write_depth) {
            *depth = line_depth;
        }
    });
}

// Scales what is already on the surface instead of drawing a color, and ignores the alpha slot, so
// alpha 0 does not hide it.
bool DSurface::Draw_Line_Special_B(const TRect<int>& window, const Point2D& p1, const Point2D& p2, int brightness,
                                   int height1, int height2, bool write_depth)
{
    DepthLine line;
    if (!Prepare(*this, window, p1, p2, height1, height2, 0, line)) {
        return false;
    }
    return Walk_Depth_Line(*this, line, [&](uint8_t* at, uint16_t* depth, uint16_t*, uint16_t line_depth) {
        if (line_depth >= *depth) {
            return;
        }
        int rgb[3];
        Unpack_RGB(Load(at), rgb[0], rgb[1], rgb[2]);
        for (int& v : rgb) {
            // Brightness counts in 256ths: 64 turns 100 into 125, -128 turns it into 50, and -256
            // or less gives black.
            v = Clamp_Channel(v + (int64_t(v) * brightness) / 256);
        }
        Store(at, Pack_RGB(rgb[0], rgb[1], rgb[2]));
        if (write_depth) {
            *depth = line_depth;
        }
    });
}

// An antialiased line: each step shares its coverage between the pixel at or just before the exact
// position and the next one across. Channels whose flag is false keep the surface's value.
bool DSurface::Draw_Line_Special_C(const TRect<int>& window, const Point2D& p1, const Point2D& p2,
                                   const RGBClass& color, int height1, int height2, bool write_depth, bool red,
                                   bool green, bool blue, float intensity)
{
    // Each step also touches the neighbour across the line, so the line keeps
    // one pixel away from every edge.
    DepthLine line;
    if (!Prepare(*this, window, p1, p2, height1, height2, 1, line)) {
        return false;
    }
    const int32_t* curve = Line_Coverage_Curve();
    const int dx = line.B.X - line.A.X;
    const int dy = line.B.Y - line.A.Y;
    const bool x_major = dx >= std::abs(dy);
    const int steps = x_major ? dx : std::abs(dy);
    // Prepare puts the left end first, so only a line that is mainly vertical can run backwards
    // along its long axis.
    const int major_sign = x_major ? 1 : (dy < 0 ? -1 : 1);
    const int minor_rise = x_major ? dy : dx;
    auto* at = static_cast<uint8_t*>(Lock(line.A.X, line.A.Y));
    if (at == nullptr) {
        return false;
    }
    const int pitch = Get_Pitch();
    // One step along the line and one step across it, for the pixel and for
    // each ring.
    const intptr_t pixel_major = x_major ? 2 : major_sign * intptr_t(pitch);
    // The neighbour is always the one below or to the right, even when the line rises; the floor
    // taken in the loop relies on this.
    const intptr_t pixel_minor = x_major ? intptr_t(pitch) : 2;
    const int depth_major = x_major ? 1 : major_sign * ZBuffer->Width;
    const int depth_minor = x_major ? ZBuffer->Width : 1;
    const int alpha_major = x_major ? 1 : major_sign * ABuffer->Width;
    const int alpha_minor = x_major ? ABuffer->Width : 1;
    uint16_t* depth = Ring_At(*ZBuffer, line.A.X, line.A.Y);
    uint16_t* alpha = Ring_At(*ABuffer, line.A.X, line.A.Y);
    int y = line.A.Y;
    const int channels[3] = {color.Red, color.Green, color.Blue};
    const bool flags[3] = {red, green, blue};

    auto draw = [&](uint8_t* pixel, uint16_t* z, const uint16_t* a_slot, int row, int coverage, int height) {
        // The intensity can push coverage beyond 256, which would index outside the curve.
        coverage = std::clamp(coverage, 0, 256);
        const unsigned a = *a_slot;
        const uint16_t line_depth = Depth_At(row, height);
        if (a == 0 || line_depth >= *z) {
            return;
        }
        int rgb[3];
        Unpack_RGB(Load(pixel), rgb[0], rgb[1], rgb[2]);
        for (int c = 0; c < 3; ++c) {
            if (flags[c]) {
                // The two weights come to about 256 and alpha 128 stands for full light, hence 256
                // × 128 = 32768. Background 100 and color 200 at coverage 128 give 38400, which
                // alpha 128 turns into 150.
                const int64_t mixed = int64_t(rgb[c]) * curve[256 - coverage] + int64_t(channels[c]) * curve[coverage];
                rgb[c] = Clamp_Channel(mixed * a / 32768);
            }
        }
        Store(pixel, Pack_RGB(rgb[0], rgb[1], rgb[2]));
        if (write_depth) {
            *z = line_depth;
        }
    };

    // Position across the line in 1/256 pixel, relative to the first pixel,
    // and the height, both stepped with remainders (rounded toward zero).
    SteppedValue<int64_t> across(0, int64_t(minor_rise) * 256, steps);
    SteppedValue<int> height(line.Height1, line.Height2 - line.Height1, steps);
    int64_t cell = 0;
    for (int i = 0;; ++i) {
        // The shift rounds down, below zero too. At -100 the cell is -1 and the fraction 156, so
        // the pixel before the start gets 100 of 256 and the start's own row or column gets 156.
        const int64_t wanted = across.Value >> 8;
        if (wanted != cell) {
            const int move = wanted > cell ? 1 : -1;
            // One cell is enough, since the rise across never exceeds the number of steps and a
            // step therefore moves at most 256.
            cell = wanted;
            at += move * pixel_minor;
            depth = Wrap(depth + move * depth_minor, *ZBuffer);
            alpha = Wrap(alpha + move * alpha_minor, *ABuffer);
            if (x_major) {
                y += move;
            }
        }
        const int fraction = int(across.Value & 255);
        const int near_coverage = int((256 - fraction) * intensity);
        const int far_coverage = int(fraction * intensity);
        draw(at, depth, alpha, y, near_coverage, height.Value);
        // The margin of 1 given to Prepare keeps this second pixel and its ring slots inside the
        // bounds. On a mainly horizontal line it lies one row down, which changes its depth.
        draw(at + pixel_minor, Wrap(depth + depth_minor, *ZBuffer), Wrap(alpha + alpha_minor, *ABuffer),
             x_major ? y + 1 : y, far_coverage, height.Value);
        if (i == steps) {
            break;
        }
        across.Advance();
        height.Advance();
        at += pixel_major;
        depth = Wrap(depth + depth_major, *ZBuffer);
        alpha = Wrap(alpha + alpha_major, *ABuffer);
        if (!x_major) {
            y += major_sign;
        }
    }
    Unlock();
    return true;
}

bool DSurface::Draw_Line_Special_D(const TRect<int>& window, const Point2D& p1, const Point2D& p2,
                                   const RGBClass& color, float intensity, int height1, int height2)
{
    const int scaled[3] = {int(color.Red * intensity), int(color.Green * intensity), int(color.Blue * intensity)};
    // Light below 8 in all three channels is less than one step of a five-bit channel, so nothing
    // is drawn and the result is false.
    if (scaled[0] < 8 && scaled[1] < 8 && scaled[2] < 8) {
        return false;
    }
    DepthLine line;
    if (!Prepare(*this, window, p1, p2, height1, height2, 0, line)) {
        return false;
    }
    return Walk_Depth_Line(*this, line, [&](uint8_t* at, uint16_t* depth, uint16_t* alpha, uint16_t line_depth) {
        // Alpha 0 needs no test because it scales the added light to 0. The depth buffer is read
        // but not written.
        if (line_depth >= *depth) {
            return;
        }
        const int a = *alpha;
        int r;
        int g;
        int b;
        Unpack_RGB(Load(at), r, g, b);
        Store(at, Add_Light_Saturating(RGBClass(uint8_t(r), uint8_t(g), uint8_t(b)), scaled[0] * a / 128,
                                       scaled[1] * a / 128, scaled[2] * a / 128));
    });
}

bool DSurface::Draw_Line_Translucent(const TRect<int>& window, const Point2D& p1, const Point2D& p2,
                                     const RGBClass& color, int opacity, int height1, int height2)
{
    DepthLine line;
    if (!Prepare(*this, window, p1, p2, height1, height2, 0, line)) {
        return false;
    }
    // Opacity counts in 256ths, and the clamp keeps both weights below from turning negative.
    opacity = std::clamp(opacity, 0, 256);
    const int channels[3] = {color.Red, color.Green, color.Blue};
    return Walk_Depth_Line(*this, line, [&](uint8_t* at, uint16_t* depth, uint16_t* alpha, uint16_t line_depth) {
        const int a = *alpha;
        if (line_depth >= *depth || a == 0) {
            return;
        }
        int rgb[3];
        Unpack_RGB(Load(at), rgb[0], rgb[1], rgb[2]);
        for (int c = 0; c < 3; ++c) {
            // Background 100 and color 200 at opacity 64 give 75 + 50 = 125, which alpha 64 then
            // halves to 62. Both divisions round down separately.
            const int mixed = (rgb[c] * (256 - opacity)) / 256 + (channels[c] * opacity) / 256;
            rgb[c] = Clamp_Channel(mixed * a / 128);
        }
        Store(at, Pack_RGB(rgb[0], rgb[1], rgb[2]));
    });
}

int DSurface::Draw_Line_Pattern_Masked(const Point2D& p1, const Point2D& p2, unsigned color, const uint8_t* pattern,
                                       int phase, bool mask)
{
    if (BytesPerPixel != 2 || pattern == nullptr) {
        return 0;
    }
    Point2D a = p1;
    Point2D b = p2;
    const int step = Order_Pattern_Line(a, b, phase);
    const TRect<int> whole = Rect_Of(*this);
    const auto inside = [&whole](const Point2D& p) {
        return p.X >= whole.X && p.X < whole.Right() && p.Y >= whole.Y && p.Y < whole.Bottom();
    };
    // This line is not clipped: with either end off the surface nothing is drawn and the phase is
    // handed back.
    if (!inside(a) || !inside(b)) {
        return phase;
    }
    // Left at the phase when the lock fails.
    int index = phase;
    Step_Locked(*this, a, b, [&](uint8_t* at, int x, int y) {
        // Wraps to the 16 pattern entries, and also brings a negative index back into range: -1
        // becomes 15.
        index &= 15;
        if (pattern[index] != 0 && Alpha_Allows(x, y, mask)) {
            Store(at, uint16_t(color));
        }
        // The index moves on even where a pixel was masked out, so the dashes keep their places.
        // The final value is returned for the next segment to start from.
        index += step;
    });
    return index;
}

bool DSurface::Draw_Line_Masked(const Point2D& p1, const Point2D& p2, unsigned color, bool mask)
{
    Point2D a;
    Point2D b;
    if (BytesPerPixel != 2 || !Place_Line(*this, Rect_Of(*this), p1, p2, a, b)) {
        return false;
    }
    return Step_Locked(*this, a, b, [&](uint8_t* at, int x, int y) {
        if (Alpha_Allows(x, y, mask)) {
            Store(at, uint16_t(color));
        }
    });
}

// When the line cannot be placed or the lock fails, ratio and step keep their values for the next
// segment.
bool DSurface::Draw_Line_Blended(const TRect<int>& window, const Point2D& p1, const Point2D& p2,
                                 const RGBClass& color_a, const RGBClass& color_b, float& step, float& ratio)
{
    Point2D a;
    Point2D b;
    if (BytesPerPixel != 2 || !Place_Line(*this, window, p1, p2, a, b)) {
        return false;
    }
    return Step_Locked(*this, a, b, [&](uint8_t* at, int, int) {
        const RGBClass color(color_a, color_b, ratio);
        Store(at, Pack_RGB(color.Red, color.Green, color.Blue));
        ratio += step;
        // The step turns only when it points outward, so a ratio already outside and on its way
        // back is not reversed. From 0.95 with step 0.1 the ratio stops at 1 and then falls to
        // 0.9.
        if (ratio < 0.0f && step < 0.0f) {
            ratio = 0.0f;
            step = -step;
        } else if (ratio > 1.0f && step > 0.0f) {
            ratio = 1.0f;
            step = -step;
        }
    });
}

bool DSurface::Fill_Rect_Trans(const TRect<int>& rect, const RGBClass& color, int percentage)
{
    if (BytesPerPixel != 2 || !rect.Is_Valid()) {
        return false;
    }
    const TRect<int> area = Rect_Intersect(Rect_Of(*this), rect, nullptr, nullptr);
    if (!area.Is_Valid()) {
        return false;
    }
    // Percent becomes a weight from 0 to 255: 50 gives 127 and 100 gives 255. Clamping first keeps
    // a negative percentage from turning into a huge unsigned number.
    const unsigned opacity = unsigned(std::clamp(percentage, 0, 100)) * 255 / 100;
    const unsigned pixel = Pack_RGB(color.Red, color.Green, color.Blue);
    const unsigned masks[3] = {(255u >> Red_Dropped_Bits) << Red_Low_Bit,
                               (255u >> Green_Dropped_Bits) << Green_Low_Bit,
                               (255u >> Blue_Dropped_Bits) << Blue_Low_Bit};
    auto* base = static_cast<uint8_t*>(Lock(area.X, area.Y));
    if (base == nullptr) {
        return false;
    }
    const int pitch = Get_Pitch();
    for (int y = 0; y < area.Height; ++y) {
        uint8_t* at = base + intptr_t(y) * pitch;
        for (int x = 0; x < area.Width; ++x, at += 2) {
            const unsigned old = Load(at);
            unsigned blended = 0;
            for (const unsigned mask : masks) {
                // Each channel is blended in its own bit position; the highest 16-bit field times
                // 255 still fits in 32 bits. The final mask drops fraction bits that would land in
                // the channel below. A blue of 31 blended with 0 at opacity 127 gives 31 × 128 /
                // 256 = 15.
                blended |= (((old & mask) * (255 - opacity) + (pixel & mask) * opacity) / 256) & mask;
            }
            Store(at, uint16_t(blended));
        }
    }
    Unlock();
    return true;
}
