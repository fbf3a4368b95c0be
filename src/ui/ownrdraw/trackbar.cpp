/*
 * Runs the slider controls from their window record instead of the standard control. Position
 * counts from RangeMin and lies between 0 and RangeSpan, and ThumbOffset is the matching pixel
 * distance, recomputed wherever the position changes. The procedure first learns the range, then
 * lets the mouse and the TBM and ODM messages change the record, and at the end compares it with
 * its earlier state to decide on a repaint and a WM_HSCROLL to the parent. Painting goes to
 * AlternateSurface.
 */
#include <algorithm>
#include <cstdio>

#include "app/surfaces.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_text.h"
#include "platform/win32/win32.h"
#include "rules/rules.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/value_controls.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

// The thumb's width in pixels for hit tests and mouse positions; the drawn width comes from the
// grip picture.
constexpr int THUMB = 12;
constexpr int VALUE_BOX = 50;
// Presses count only in this many rows at the bottom of the control.
constexpr int MOUSE_ROWS = 18;

int32_t Client_Width(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client.right - client.left;
}

int32_t Value_Width(const OwnerDraw::WindowData& record) { return record.ShowValue ? VALUE_BOX : 0; }

// The pixels the thumb can travel. A client width of 200 with the value box leaves 200 - 50 - 13 =
// 137. Never below 1, because Follow_Mouse divides by it.
int32_t Track_Length(HWND window, const OwnerDraw::WindowData& record)
{
    return std::max(1, Client_Width(window) - Value_Width(record) - 13);
}

// A step of zero or less counts as 1, which keeps the divisions by it valid.
int32_t Step_Of(const OwnerDraw::WindowData& record) { return std::max(1, record.Step); }

// A range of no width (or reversed) keeps the thumb at the start.
int32_t Offset_For(int32_t track, int32_t value, int32_t span)
{
    // The product is formed in 64 bits so a long range cannot overflow it. Track 137, value 50 and
    // span 100 give 68.
    return span > 0 ? int32_t(int64_t(track) * value / span) : 0;
}

// The absolute value cut to a multiple of the step: minimum 0, position 47 and step 10 show 40.
// The division rounds toward zero.
int32_t Shown_Value(const OwnerDraw::WindowData& record)
{
    const int32_t step = Step_Of(record);
    return (record.RangeMin + record.Position) / step * step;
}

// Takes over the range and position that the standard control already had. It asks through the old
// procedure, because a message sent to the window would come back to this code.
void Learn_Range(HWND window, OwnerDraw::WindowData& record)
{
    if (!record.RangeKnown && record.RangeSpan == 0) {
        record.RangeKnown = true;
        const int32_t maximum = int32_t(OwnerDraw_Call_Old_Proc(window, TBM_GETRANGEMAX, 0, 0));
        const int32_t minimum = int32_t(OwnerDraw_Call_Old_Proc(window, TBM_GETRANGEMIN, 0, 0));
        const int32_t position = int32_t(OwnerDraw_Call_Old_Proc(window, TBM_GETPOS, 0, 0));
        record.RangeMin = minimum;
        record.RangeSpan = maximum - minimum;
        // An empty range becomes 100 wide, so the thumb has somewhere to go.
        if (record.RangeSpan == 0) {
            record.RangeSpan = 100;
        }
        // The upper bound is kept at 0 or more since std::clamp needs ordered bounds; a reversed
        // range pins the position to 0.
        record.Position = std::clamp(position - minimum, 0, std::max(0, record.RangeSpan));
        record.ThumbOffset = Offset_For(Track_Length(window, record), record.Position, record.RangeSpan);
    }
    // Step 0 stands for a control not set up yet: it gets step 1 and its value box, which
    // ODM_SHOW_VALUE can turn off later.
    if (record.Step == 0) {
        record.Step = 1;
        record.ShowValue = true;
    }
}

// The thumb under the mouse at x, the value following it, snapped.
void Follow_Mouse(HWND window, OwnerDraw::WindowData& record, int32_t mouse_x)
{
    // Example: width 200 with value box, range 0 to 100, step 10, mouse at 80. The track is 137, x
    // becomes 74, the raw value 73 * 101 / 137 = 53, snapped to 50, and the thumb goes to offset
    // 68.
    const int32_t track = Track_Length(window, record);
    const int32_t right = std::max(1, Client_Width(window) - Value_Width(record) - THUMB);
    // Centres the thumb on the mouse. The thumb is drawn one pixel right of its offset, so x
    // starts at 1.
    const int32_t x = std::clamp(mouse_x - THUMB / 2, 1, right);
    const int32_t span = std::max(0, record.RangeSpan);
    // Using span + 1 gives the last value a share of the track like the others; the minimum
    // catches the far end, where the quotient reaches span + 1.
    int32_t value = std::min(int32_t(int64_t(x - 1) * (span + 1) / track), span);
    const int32_t step = Step_Of(record);
    // Snapping works on the absolute value, then returns to the relative one. With minimum 5 and
    // step 10 the raw value 2 snaps to 0, which is -5 relative, so the clamp is needed.
    value = std::clamp((value + record.RangeMin) / step * step - record.RangeMin, 0, span);
    record.Position = value;
    record.ThumbOffset = Offset_For(track, value, span);
}

void Button_Up(OwnerDraw::WindowData& record)
{
    record.ButtonDown = false;
    record.Dragging = false;
    ReleaseCapture();
}

// A press on the thumb starts a drag without moving it; a press beside it moves the thumb there
// and starts no drag. A double click passes false and so never starts one.
void Mouse_Press(HWND window, OwnerDraw::WindowData& record, LPARAM lparam, bool button_down)
{
    RECT client{};
    GetClientRect(window, &client);
    // The halves are signed: with the mouse captured, positions left of or above the window are
    // negative.
    const int32_t x = int16_t(LOWORD(lparam));
    const int32_t y = int16_t(HIWORD(lparam));
    if (y < client.bottom - MOUSE_ROWS) {
        return;
    }
    if (x >= record.ThumbOffset + 1 && x <= record.ThumbOffset + THUMB) {
        if (button_down) {
            record.Dragging = true;
        }
    } else {
        Follow_Mouse(window, record, x);
    }
}

void Paint(HWND window, OwnerDraw::WindowData& record)
{
    TRect<int> rect;
    if (AlternateSurface == nullptr || !OwnerDraw_Control_Rect(window, rect)) {
        return;
    }
    Surface& surface = *AlternateSurface;
    // The background is kept and shaded once, then reused. Shading it at each paint would make it
    // darker every time.
    if (record.Background == nullptr) {
        OwnerDraw_Keep_Background(record, rect);
        if (record.Background != nullptr) {
            OwnerDraw_Blend_Rect({0, 0, record.Background->Get_Width(), record.Background->Get_Height()},
                                 *record.Background, 0, record.ShadeAlpha);
        }
    }
    OwnerDraw_Put_Background(record, rect);
    const bool disabled = (uint32_t(GetWindowLongA(window, GWL_STYLE)) & WS_DISABLED) != 0;
    const int32_t value_width = Value_Width(record);
    const int32_t track_end = rect.X + rect.Width - value_width;
    if (record.ShowValue) {
        const BSurface* left = OwnerDraw_Get_Picture("trofl.pcx");
        const BSurface* middle = OwnerDraw_Get_Picture("trofm.pcx");
        const BSurface* right = OwnerDraw_Get_Picture("trofr.pcx");
        const int32_t left_width = left != nullptr ? left->Get_Width() : 0;
        const int32_t right_width = right != nullptr ? right->Get_Width() : 0;
        // The middle picture fills the space between the end pieces; a missing end piece counts as
        // width 0. All stand on the control's bottom edge.
        if (middle != nullptr) {
            OwnerDraw_Tile_Picture(surface, middle,
                                   {rect.X + left_width, rect.Y + rect.Height - middle->Get_Height(),
                                    track_end - right_width - rect.X - left_width, middle->Get_Height()});
        }
        if (left != nullptr) {
            OwnerDraw_Copy_Picture(surface, left, rect.X, rect.Y + rect.Height - left->Get_Height());
        }
        if (right != nullptr) {
            OwnerDraw_Copy_Picture(surface, right, track_end - right_width, rect.Y + rect.Height - right->Get_Height());
        }
    }
    if (const BSurface* grip = OwnerDraw_Get_Picture("trakgrip.pcx"); grip != nullptr) {
        const TRect<int> thumb{rect.X + record.ThumbOffset + 1, rect.Y + rect.Height - grip->Get_Height(),
                               grip->Get_Width(), grip->Get_Height()};
        OwnerDraw_Copy_Picture(surface, grip, thumb.X, thumb.Y);
        if (disabled) {
            OwnerDraw_Blend_Rect(thumb, surface, 0, 96);
        }
    }
    const int64_t frame = disabled ? OwnerDraw_Colours.Disabled_Text : OWNER_DRAW_FRAME_COLOUR;
    // The frame helper draws just outside its rectangle, so the inset of one puts the ring on the
    // control's edge.
    OwnerDraw_Draw_Frame(surface, {rect.X + 1, rect.Y + 1, rect.Width - value_width - 2, rect.Height - 2}, 1, frame);
    if (record.ShowValue) {
        const TRect<int> box{track_end + 1, rect.Y + 1, value_width - 2, rect.Height - 2};
        OwnerDraw_Draw_Frame(surface, box, 1, frame);
        // Room for the longest 32-bit number, 11 characters with its sign, and the terminator.
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%d", Shown_Value(record));
        WideString text;
        text.From_Narrow(digits);
        const RECT value_box{rect.X + rect.Width - (VALUE_BOX - 1), rect.Y, rect.X + rect.Width, rect.Y + rect.Height};
        OwnerDraw_Draw_Text_Box(surface, text.Peek(), value_box, record.Font,
                                disabled ? OwnerDraw_Colours.Disabled_Text : OwnerDraw_Colours.Text,
                                PRINT_CENTER | OWNER_DRAW_PRINT_VCENTER, 12, 0, 0, 0);
    }
}

}  // namespace

LRESULT OwnerDraw_Trackbar_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* found = OwnerDraw_Find_Record(window);
    // Hit tests and dialog-code queries stay with the standard control, and without a record there
    // is nothing to work on.
    if (found == nullptr || message == WM_NCHITTEST || message == WM_GETDLGCODE) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    OwnerDraw::WindowData& record = *found;
    Learn_Range(window, record);
    // Read after Learn_Range, so taking over the initial range does not count as a change and
    // sends the parent nothing.
    const int32_t old_position = record.Position;
    const int32_t old_span = record.RangeSpan;
    const int32_t old_minimum = record.RangeMin;
    bool by_mouse = false;
    LRESULT result = 0;
    switch (message) {
    case WM_PAINT:
        Paint(window, record);
        // Paint does not use BeginPaint, so the update region must be cleared here or WM_PAINT
        // would keep coming.
        ValidateRect(window, nullptr);
        break;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, false);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (message == WM_LBUTTONDOWN) {
            record.ButtonDown = true;
            // With the capture, a drag goes on when the mouse leaves the window.
            SetCapture(window);
        } else {
            ReleaseCapture();
        }
        Mouse_Press(window, record, lparam, message == WM_LBUTTONDOWN);
        by_mouse = true;
        break;
    case WM_MOUSEMOVE:
        if (record.Dragging) {
            Follow_Mouse(window, record, int16_t(LOWORD(lparam)));
            by_mouse = true;
            InvalidateRect(window, nullptr, false);
            // The button is already up, so its release went unnoticed; this last move is followed
            // and the drag ended.
            if ((wparam & MK_LBUTTON) == 0) {
                Button_Up(record);
            }
        }
        break;
    case WM_LBUTTONUP:
        Button_Up(record);
        break;
    case TBM_GETPOS:
        // The snapped absolute value, as in the value box, not the relative Position.
        result = Shown_Value(record);
        break;
    case TBM_SETPOS: {
        // Subtracted in 64 bits, so no sent value can overflow. A value outside the range is
        // ignored, not clamped.
        const int64_t relative = int64_t(int32_t(lparam)) - record.RangeMin;
        if (relative >= 0 && relative <= record.RangeSpan) {
            record.Position = int32_t(relative);
            record.ThumbOffset = Offset_For(Track_Length(window, record), record.Position, record.RangeSpan);
        }
        break;
    }
    case TBM_SETRANGE: {
        // Both limits travel in one lparam as signed 16-bit halves, so they lie between -32768 and
        // 32767.
        const int32_t minimum = int16_t(LOWORD(lparam));
        const int32_t maximum = int16_t(HIWORD(lparam));
        record.RangeKnown = true;
        record.RangeMin = minimum;
        record.RangeSpan = maximum - minimum;
        // The relative position is kept, not the value: position 40 in 0 to 100 stays 40 in 10 to
        // 50, which is now the value 50.
        record.Position = std::clamp(record.Position, 0, std::max(0, record.RangeSpan));
        record.ThumbOffset = Offset_For(Track_Length(window, record), record.Position, record.RangeSpan);
        break;
    }
    case ODM_SET_STEP:
        record.Step = int32_t(lparam);
        break;
    case ODM_SHOW_VALUE:
        record.ShowValue = lparam != 0;
        break;
    case ODM_SET_SOUND:
        record.Silent = wparam == 0;
        break;
    default:
        break;
    }
    // Changes by message notify the parent just as the mouse does, so a parent that answers
    // WM_HSCROLL by setting a different position causes another round.
    if (record.Position != old_position || record.RangeSpan != old_span || record.RangeMin != old_minimum) {
        InvalidateRect(window, nullptr, false);
        // Only the low 16 bits fit beside the scroll code: -5 arrives as 65531. TBM_GETPOS gives
        // the parent the full number.
        SendMessageA(GetParent(window), WM_HSCROLL,
                     MAKEWPARAM(SB_THUMBTRACK, uint32_t(record.RangeMin + record.Position) & 0xFFFF), LPARAM(window));
        // The click is heard only if the mouse changed something; a press that leaves the value as
        // it was stays silent.
        if (by_mouse && !record.Silent && Rules != nullptr) {
            OwnerDraw_Play_Sound(Rules->GenericClick);
        }
    }
    return result;
}
