/*
 * Converts between a value and a pixel along the longer side, and draws and drags the thumb on
 * that basis. A press captures the mouse through Sticky_Process and notes where the thumb was
 * grabbed; later passes with the button held turn the mouse position back into a value until the
 * release.
 */
#include "ui/gadgets/gauge.h"

#include <algorithm>

#include "display/drawing_surface.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/surface.h"
#include "ui/text_draw.h"

namespace {

// The bar's shade of the interface scheme.
constexpr int32_t BAR_SHADE = 16;
// This is the drawn size. The grab test in Action asks Thumb_Pixels instead, so an override of
// that has to be matched in Draw_Thumb.
constexpr int32_t THUMB_THICKNESS = 4;

}  // namespace

GaugeClass::GaugeClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
    : ControlClass(id, x, y, width, height, LEFTPRESS | LEFTHELD | LEFTRELEASE, true),
      IsHorizontal(width > height ? 1 : 0)
{
}

bool GaugeClass::Set_Maximum(int32_t value)
{
    if (value == MaxValue) {
        return false;
    }
    MaxValue = value;
    Flag_To_Redraw();
    return true;
}

bool GaugeClass::Set_Value(int32_t value)
{
    value = std::clamp(value, 0, std::max(MaxValue, 0));
    if (value == CurValue) {
        return false;
    }
    CurValue = value;
    Flag_To_Redraw();
    return true;
}

int32_t GaugeClass::Pixel_To_Value(int32_t pixel)
{
    const int32_t span = Length() - 2;
    if (MaxValue <= 0 || span <= 0) {
        return 0;
    }
    // The border pixel at each end is left out. With start 10, length 102 and maximum 255 the span
    // is 100, so pixel 61 is 50 along and gives 127.
    const int32_t p = std::clamp(pixel - (Start() + 1), 0, span);
    return int32_t(double(p) / span * MaxValue);
}

int32_t GaugeClass::Value_To_Pixel(int32_t value)
{
    const int32_t span = Length() - 2;
    if (MaxValue <= 0 || span <= 0) {
        return Start();
    }
    return Start() + int32_t(double(value) / MaxValue * span);
}

int32_t GaugeClass::Mouse_Along() const
{
    if (Mouse == nullptr) {
        return 0;
    }
    return IsHorizontal != 0 ? Mouse->Get_Mouse_X() : Mouse->Get_Mouse_Y();
}

bool GaugeClass::Draw_Me(bool forced)
{
    if (!ControlClass::Draw_Me(forced)) {
        return false;
    }
    Draw_Box(TRect<int32_t>(X, Y, Width, Height), BOX_SUNKEN, true);
    if (IsColorized != 0 && DrawingSurface != nullptr) {
        const int32_t pixel = Value_To_Pixel(CurValue);
        const uint32_t colour = Scheme_Shade(Gadget_Color_Scheme_Index(), BAR_SHADE);
        // At value 0 the pixel is the start itself, which leaves no width to fill.
        if (IsHorizontal != 0 && pixel - X - 1 > 0) {
            DrawingSurface->Fill_Rect(TRect<int32_t>(X + 1, Y + 1, pixel - X - 1, Height - 2), colour);
        } else if (IsHorizontal == 0 && pixel - Y - 1 > 0) {
            DrawingSurface->Fill_Rect(TRect<int32_t>(X + 1, Y + 1, Width - 2, pixel - Y - 1), colour);
        }
    }
    if (HasThumb != 0) {
        Draw_Thumb();
    }
    return true;
}

void GaugeClass::Draw_Thumb()
{
    int32_t p = Value_To_Pixel(CurValue);
    const int32_t end = Value_To_Pixel(MaxValue);
    if (p + THUMB_THICKNESS > end) {
        // With start 10 and length 102 the maximum lies at pixel 110; the thumb then starts at 108
        // and ends on 111, the gauge's last pixel.
        p = end - 2;
    }
    p = std::max(p, Start());
    if (IsHorizontal != 0) {
        Draw_Box(TRect<int32_t>(p, Y, THUMB_THICKNESS, Height), BOX_RAISED, true);
    } else {
        Draw_Box(TRect<int32_t>(X, p, Width, THUMB_THICKNESS), BOX_RAISED, true);
    }
}

bool GaugeClass::Action(uint32_t flags, int32_t& key)
{
    if (HasThumb == 0) {
        return false;
    }
    Sticky_Process(flags);
    // A held button counts only after a press on this gauge, so dragging across it from elsewhere
    // changes nothing.
    if ((flags & LEFTPRESS) != 0 || ((flags & LEFTHELD) != 0 && StuckOn == this)) {
        const int32_t mouse = Mouse_Along();
        if ((flags & LEFTPRESS) != 0) {
            const int32_t thumb = Value_To_Pixel(CurValue);
            ClickDiff = mouse >= thumb && mouse - thumb < Thumb_Pixels() ? mouse - thumb : 0;
            // Grabbing never moves the value down.
            while (ClickDiff > 0 && Pixel_To_Value(mouse - ClickDiff) < CurValue) {
                // Both conversions round down, so the grab offset may need to shrink. With start
                // 10, length 102, maximum 255 and value 127 the thumb is at 59; a press at 62
                // gives offset 3, and 59 and 60 convert to 122 and 124, so it ends at 1, where 61
                // gives 127.
                --ClickDiff;
            }
        }
        if (Set_Value(Pixel_To_Value(mouse - ClickDiff))) {
            return ControlClass::Action(flags, key);
        }
        ControlClass::Action(0, key);
        // The value did not change, but the gauge still takes the event and clears the key.
        key = 0;
        return true;
    }
    return ControlClass::Action(flags & ~LEFTHELD, key);
}
