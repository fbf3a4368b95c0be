/*
 * Turns the mouse position around the dial's centre into a direction of 256 steps and an eighth of
 * the circle. Action keeps both up to date during a drag but reports only a change of eighth, and
 * Draw_Me points at the knob of the current one. The knob and pointer points are worked out once,
 * in the constructor.
 */
#include "ui/gadgets/dial8.h"

#include "display/drawing_surface.h"
#include "foundation/fast_math.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/surface.h"
#include "ui/text_draw.h"

// Shared by all dials, so a held button counts only after a press that reached a dial.
bool Dial8Class::Dragging = false;

namespace {

// Eight points around the centre, clockwise from straight up: at `axis`
// tenths of the size on the axes and `diagonal` hundredths on the
// diagonals.
void Place_Points(Point2D (&points)[8], int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t axis,
                  int32_t diagonal)
{
    const int32_t ax = axis * width / 10;
    const int32_t ay = axis * height / 10;
    const int32_t dx = diagonal * width / 100;
    const int32_t dy = diagonal * height / 100;
    const int32_t offsets[8][2] = {{0, -ay}, {dx, -dy}, {ax, 0}, {dx, dy}, {0, ay}, {-dx, dy}, {-ax, 0}, {-dx, -dy}};
    for (int32_t i = 0; i < 8; ++i) {
        points[i] = Point2D(cx + offsets[i][0], cy + offsets[i][1]);
    }
}

}  // namespace

// The shift by 8 makes a 16-bit angle of the direction: 64 becomes 0x4000, whose eighth is 2, to
// the right.
Dial8Class::Dial8Class(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t direction)
    : ControlClass(id, x, y, width, height, LEFTPRESS | LEFTHELD | LEFTRELEASE, true), FaceX(x + width / 2),
      FaceY(y + height / 2), Direction(direction), Facing(Eighth(uint32_t(direction) << 8)), OldFacing(Facing)
{
    // A diagonal point at 28 hundredths each way lies about as far out as an axis point at 4
    // tenths, since 0.4 x 0.707 is 0.28; likewise 21 and 3.
    Place_Points(KnobPoints, FaceX, FaceY, width, height, 4, 28);
    Place_Points(PointerPoints, FaceX, FaceY, width, height, 3, 21);
}

void Dial8Class::Set_Direction(int32_t direction)
{
    Direction = direction;
    // OldFacing moves along, so the next Action does not take this change for a turn by the mouse.
    Facing = OldFacing = Eighth(uint32_t(direction) << 8);
    Flag_To_Redraw();
}

bool Dial8Class::Action(uint32_t flags, int32_t& key)
{
    // Gets the real flags here, because two of the paths below pass 0 to the base.
    Sticky_Process(flags);
    if ((flags & LEFTPRESS) != 0) {
        Dragging = true;
    }
    if ((flags & LEFTPRESS) == 0 && ((flags & LEFTHELD) == 0 || !Dragging)) {
        if ((flags & LEFTRELEASE) != 0) {
            key = 0;
            Dragging = false;
        }
        return ControlClass::Action(0, key);
    }
    const int32_t dx = Mouse != nullptr ? Mouse->Get_Mouse_X() - FaceX : 0;
    const int32_t dy = Mouse != nullptr ? Mouse->Get_Mouse_Y() - FaceY : 0;
    // 0 straight up, growing clockwise (y grows downwards).
    const uint32_t angle = uint32_t(int32_t((Fast_Atan2(dy, dx) + FastPi / 2) * 65536.0 / (2 * FastPi)));
    // Rounds to the nearest of 256 steps and wraps at the top: angle 0x4000 gives 64, while 0xFFC0
    // rounds to 256 and becomes 0.
    Direction = int32_t((((angle & 0xFFFF) >> 7) + 1) >> 1) & 0xFF;
    Facing = Eighth(angle);
    if (Facing != OldFacing) {
        OldFacing = Facing;
        Flag_To_Redraw();
        return ControlClass::Action(flags, key);
    }
    // Within the same eighth Direction still follows the mouse, but the key is cleared and nothing
    // is reported.
    key = 0;
    ControlClass::Action(0, key);
    return true;
}

bool Dial8Class::Draw_Me(bool forced)
{
    if (!ControlClass::Draw_Me(forced)) {
        return false;
    }
    Draw_Box(TRect<int32_t>(X, Y, Width, Height), BOX_SUNKEN, true);
    // Raised knobs of 3 x 3 pixels.
    for (const Point2D& knob : KnobPoints) {
        Draw_Box(TRect<int32_t>(knob.X - 1, knob.Y - 1, 2, 2), BOX_RAISED, false);
    }
    Surface* surface = DrawingSurface;
    if (surface != nullptr) {
        const int32_t scheme = Gadget_Color_Scheme_Index();
        const Point2D& tip = PointerPoints[Facing & 7];
        // The offset line goes first, so that the pointer itself lies on top of it.
        surface->Draw_Line(Point2D(FaceX + 1, FaceY + 1), Point2D(tip.X + 1, tip.Y + 1), Scheme_Shade(scheme, 25));
        surface->Draw_Line(Point2D(FaceX, FaceY), tip, Scheme_Shade(scheme, 16));
    }
    return true;
}
