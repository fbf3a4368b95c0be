/*
 * Runs a vertical scroll bar whose range, position and pressed parts live in its window record.
 * Each message that can change something is handled by comparing the position and range before and
 * after it; a difference, or the end of a drag or press, is reported to the owner as WM_VSCROLL
 * and repaints the bar. Mouse handling and painting both work from a freshly measured Geometry, so
 * hits match what is drawn. A press starts a capture and a timer, which the release must end.
 */
#include <algorithm>
#include <cmath>

#include "app/surfaces.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/value_controls.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

constexpr int ARROW = 22;
constexpr int MIN_THUMB = 14;
constexpr uint32_t FIRST_REPEAT = 500;
constexpr uint32_t REPEAT = 25;

// The bar in its own client coordinates, inset by the frame.
struct Geometry {
    // Inner is the client area without its one-pixel frame, H its height and M the highest
    // position, at least 1.
    RECT Inner;
    int32_t H;
    int32_t M;
    ScrollThumb Thumb;
    // From the inner top.
    int32_t ThumbTop;
};

// Works out where the parts are now. With H 200 and M 100 the trough is 200 - 44 = 156, the thumb
// 14 high with a travel of 142, and position 50 puts its top at 22 + 50 * 142 / 100 = 93.
Geometry Measure(HWND window, const OwnerDraw::WindowData& record)
{
    RECT client{};
    GetClientRect(window, &client);
    Geometry g{};
    g.Inner = {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    g.H = g.Inner.bottom - g.Inner.top;
    // A maximum of 0 stands for a range not set yet and counts as 100; a negative one becomes 1.
    g.M = record.RangeMax == 0 ? 100 : std::max(1, record.RangeMax);
    g.Thumb = OwnerDraw_Scroll_Thumb(g.H - 2 * ARROW, g.M);
    g.ThumbTop = ARROW + int32_t(int64_t(std::clamp(record.Position, 0, g.M)) * g.Thumb.Travel / g.M);
    return g;
}

// The position for a thumb whose top (from the inner top) is `top`.
void Place_Thumb(OwnerDraw::WindowData& record, const Geometry& g, int32_t top)
{
    // The arrow's edge is applied last, so a bar too short for its thumb gives position 0 and not
    // a negative one.
    top = std::max(ARROW, std::min(top, g.H - g.Thumb.Height - ARROW));
    // The reverse of ThumbTop in Measure: with a travel of 142 and M 100, a top of 93 gives 71 *
    // 100 / 142 = 50. Travel is at least 1, so the division holds, and the product is 64-bit for
    // long ranges.
    record.Position = std::clamp(int32_t(int64_t(top - ARROW) * g.M / g.Thumb.Travel), 0, g.M);
}

POINT Mouse_In(HWND window)
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    return point;
}

void Release(HWND window, const OwnerDraw::WindowData& record)
{
    ReleaseCapture();
    // The owner may have been destroyed during the drag, so it is checked before it takes the
    // capture back.
    if (record.ReturnCapture && record.Owner != nullptr && IsWindow(record.Owner)) {
        SetCapture(record.Owner);
    }
}

// Applies one press at a point. An arrow moves the position by one, the thumb starts a drag
// without moving, and the trough centres the thumb on the point. At either end of the range the
// arrow does nothing, and code keeps the caller's value.
void Hit_Test(OwnerDraw::WindowData& record, const Geometry& g, POINT point, bool button_down, uint32_t& code)
{
    if (point.x < g.Inner.left) {
        return;
    }
    const int32_t y = point.y - g.Inner.top;
    if (y < ARROW) {
        if (record.Position > 0) {
            record.UpPressed = true;
            code = SB_LINEUP;
            --record.Position;
        }
    } else if (y >= g.H - ARROW) {
        if (record.Position + 1 <= g.M) {
            record.DownPressed = true;
            code = SB_LINEDOWN;
            ++record.Position;
        }
    } else if (y >= g.ThumbTop && y < g.ThumbTop + g.Thumb.Height) {
        // A double click passes false here, since it has already let go of the capture a drag
        // needs.
        if (button_down) {
            record.Dragging = true;
        }
    } else {
        Place_Thumb(record, g, y - g.Thumb.Height / 2);
        code = SB_THUMBTRACK;
    }
}

void Repeat(HWND window, OwnerDraw::WindowData& record, const Geometry& g)
{
    // WM_TIMER carries no mouse position, so the cursor is asked for. The pointer may have moved
    // to another part since the press.
    const POINT point = Mouse_In(window);
    if (!record.ButtonDown || point.x < g.Inner.left) {
        return;
    }
    const int32_t y = point.y - g.Inner.top;
    if (y < ARROW) {
        if (!record.Dragging) {
            record.UpPressed = true;
        }
        if (record.Position > 0) {
            --record.Position;
        }
    } else if (y >= g.H - ARROW) {
        record.DownPressed = true;
        if (record.Position < g.M) {
            ++record.Position;
        }
    }
    // The same timer ID replaces the running timer, so the first wait of 500 ms is followed by
    // steps 25 ms apart.
    SetTimer(window, SCROLL_REPEAT_TIMER, REPEAT, nullptr);
}

void Button_Up(HWND window, OwnerDraw::WindowData& record, uint32_t& code)
{
    record.ButtonDown = false;
    record.Dragging = false;
    // Asked before the flags are cleared, because afterwards nothing would tell that an arrow has
    // to be drawn raised again.
    if (record.UpPressed || record.DownPressed) {
        InvalidateRect(window, nullptr, false);
    }
    record.UpPressed = false;
    record.DownPressed = false;
    KillTimer(window, SCROLL_REPEAT_TIMER);
    Release(window, record);
    code = SB_ENDSCROLL;
}

void Draw_Arrow(Surface& surface, HWND window, const OwnerDraw::WindowData& record, const TRect<int>& box, bool up,
                bool pressed)
{
    OwnerDraw_Draw_Shaded_Background(box, window, record.ShadeAlpha);
    OwnerDraw_Draw_Bevel(surface, box, !pressed, 2, {127, 127, 127, 127});
    OwnerDraw_Draw_Arrow_Button(surface, box, up, pressed);
}

void Paint(HWND window, OwnerDraw::WindowData& record)
{
    TRect<int> rect;
    RECT client{};
    // Returning without drawing is enough here, as the window procedure validates the window after
    // Paint in any case.
    if (record.Suspended != 0 || AlternateSurface == nullptr || !OwnerDraw_Control_Rect(window, rect) ||
        !GetClientRect(window, &client)) {
        return;
    }
    if (record.FadeMark) {
        ValidateRect(window, nullptr);
        return;
    }
    Surface& surface = *AlternateSurface;
    // The shaded backdrop is one pixel larger than the client area.
    if (record.Background != nullptr && (record.Background->Get_Width() != client.right + 1 ||
                                         record.Background->Get_Height() != client.bottom + 1)) {
        record.Free_Background();
    }
    OwnerDraw_Draw_Shaded_Background(rect, window, record.ShadeAlpha);
    const Geometry g = Measure(window, record);
    const TRect<int> inner{rect.X + g.Inner.left, rect.Y + g.Inner.top, g.Inner.right - g.Inner.left, g.H};
    OwnerDraw_Draw_Frame(surface, inner, 1, -1);

    const TRect<int> thumb{inner.X, inner.Y + g.ThumbTop, inner.Width, g.Thumb.Height};
    // The middle piece is tiled over the whole thumb first, and the end pieces then cover its top
    // and bottom.
    OwnerDraw_Tile_Picture(surface, OwnerDraw_Get_Picture("sbgripm.pcx"), thumb);
    OwnerDraw_Copy_Picture(surface, OwnerDraw_Get_Picture("sbgript.pcx"), thumb.X, thumb.Y);
    // The bottom piece is placed by its own height, so it needs the null check here.
    if (const BSurface* bottom = OwnerDraw_Get_Picture("sbgripb.pcx"); bottom != nullptr) {
        OwnerDraw_Copy_Picture(surface, bottom, thumb.X, thumb.Y + thumb.Height - bottom->Get_Height());
    }
    Draw_Arrow(surface, window, record, {inner.X, inner.Y, inner.Width, ARROW}, true, record.UpPressed);
    Draw_Arrow(surface, window, record, {inner.X, inner.Y + g.H - ARROW, inner.Width, ARROW}, false,
               record.DownPressed);
}

}  // namespace

// The thumb shrinks with the logarithm of the range. A trough of 156 with a maximum of 10 gives
// 156 - 0.2 * 156 * ln 11, cut to 81, and a travel of 75; a maximum of 100 gives 12, raised to 14.
ScrollThumb OwnerDraw_Scroll_Thumb(int32_t trough, int32_t maximum)
{
    // A list emptied of items may set a maximum of 0 or less, a short bar a
    // trough of nothing: the logarithm and the division need at least 1.
    const int32_t length = std::max(1, trough);
    const int32_t m = std::max(1, maximum);
    int32_t height = int32_t(length - 0.2 * length * std::log(double(m) + 1.0));
    // The trough's length is applied last: in a trough shorter than 14 the thumb fills it, and the
    // travel is then held at 1.
    height = std::min(std::max(height, MIN_THUMB), length);
    return {height, std::max(1, length - height)};
}

LRESULT OwnerDraw_Scroll_Bar_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* found = OwnerDraw_Find_Record(window);
    if (found == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    OwnerDraw::WindowData& record = *found;
    switch (message) {
    // These messages and the two below leave before the drag step, so asking for the position or
    // painting never moves the thumb.
    case WM_NCHITTEST:
    case WM_GETDLGCODE:
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case SBM_GETPOS:
        return record.Position;
    case WM_PAINT:
        Paint(window, record);
        ValidateRect(window, nullptr);
        return 0;
    default:
        break;
    }

    const int32_t old_position = record.Position;
    const int32_t old_range = record.RangeMax;
    uint32_t code = SB_LINEUP;
    // During a drag each message that gets this far, not only WM_MOUSEMOVE, moves the thumb's
    // centre to the mouse.
    if (record.Dragging) {
        const Geometry g = Measure(window, record);
        Place_Thumb(record, g, int32_t(Mouse_In(window).y - g.Inner.top) - g.Thumb.Height / 2);
        code = SB_THUMBTRACK;
    }
    bool released = false;
    switch (message) {
    case SBM_SETPOS: {
        const int32_t m = record.RangeMax == 0 ? 100 : record.RangeMax;
        if (int32_t(wparam) > 0 && int32_t(wparam) <= m) {
            record.Position = int32_t(wparam);
        }
        break;
    }
    case SBM_SETRANGE:
        record.RangeMax = int32_t(lparam);
        // Only the maximum is taken from the message; positions start at 0. A shorter range pulls
        // the position down with it.
        record.Position = std::clamp(record.Position, 0, std::max(0, record.RangeMax));
        break;
    case SBM_SETSCROLLINFO:
        if (const auto* info = reinterpret_cast<const SCROLLINFO*>(lparam); info != nullptr) {
            // nMax and nPos are both taken whatever fMask says, so the sender has to fill both.
            record.RangeMax = info->nMax;
            // Kept inside the range the thumb can show.
            record.Position = std::clamp(info->nPos, 0, record.RangeMax == 0 ? 100 : std::max(1, record.RangeMax));
        }
        break;
    case WM_LBUTTONDOWN: {
        record.ButtonDown = true;
        // With the capture the bar still gets the moves and the release when the pointer leaves
        // it.
        SetCapture(window);
        SetTimer(window, SCROLL_REPEAT_TIMER, FIRST_REPEAT, nullptr);
        Hit_Test(record, Measure(window, record), POINT{int16_t(LOWORD(lparam)), int16_t(HIWORD(lparam))}, true,
                 code);
        break;
    }
    case WM_LBUTTONDBLCLK: {
        record.ButtonDown = false;
        KillTimer(window, SCROLL_REPEAT_TIMER);
        Release(window, record);
        const POINT point{int16_t(LOWORD(lparam)), int16_t(HIWORD(lparam))};
        // Windows sends this in place of the second WM_LBUTTONDOWN. Two steps are made, so an
        // arrow moves 5 to 7, and the bar is measured again between them because the first step
        // may move the thumb.
        Hit_Test(record, Measure(window, record), point, false, code);
        Hit_Test(record, Measure(window, record), point, false, code);
        break;
    }
    case WM_TIMER:
        Repeat(window, record, Measure(window, record));
        break;
    case WM_MOUSEMOVE:
        if (record.Dragging) {
            InvalidateRect(window, nullptr, false);
            // The button went up without a WM_LBUTTONUP reaching the bar, so the drag is ended
            // here.
            if ((wparam & MK_LBUTTON) == 0) {
                Button_Up(window, record, code);
                released = true;
            }
        }
        break;
    case WM_LBUTTONUP:
        Button_Up(window, record, code);
        released = true;
        break;
    case ODM_RETURN_CAPTURE:
        record.ReturnCapture = lparam != 0;
        break;
    default:
        break;
    }
    // Changes made by the SBM messages are reported too, not only the user's. A release is
    // reported even with the position unchanged, so the owner sees SB_ENDSCROLL.
    if (record.Position != old_position || record.RangeMax != old_range || released) {
        HWND owner = record.Owner != nullptr ? record.Owner : GetParent(window);
        // Only the low 16 bits of the position fit: 70000 arrives as 4464. SBM_GETPOS answers the
        // full value.
        SendMessageA(owner, WM_VSCROLL, MAKEWPARAM(code, uint32_t(record.Position) & 0xFFFF), LPARAM(window));
        InvalidateRect(window, nullptr, false);
    }
    return 0;
}
