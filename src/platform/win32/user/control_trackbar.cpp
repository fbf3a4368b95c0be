/*
 * Keeps a clamped position and turns keys, channel clicks and thumb drags into scroll
 * notifications for the parent. Input goes through Trackbar_Message to Key_Down, Drag_To or a page
 * step, and these end in Move, which clamps, stores, repaints and notifies. Thumb_Centre and
 * Drag_To are inverse mappings between position and pixels and must keep using the same channel
 * length. Positions set by message repaint without notifying. A mouse press lasts from button down
 * until button up or loss of capture.
 */
#include <algorithm>
#include <cstdlib>

#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

// "msctls_trackbar32": a position in a range that the user moves by line,
// by page or by dragging the thumb; each move tells the parent (WM_HSCROLL,
// or WM_VSCROLL for a vertical one).
namespace controls {
namespace {

// The channel stops this far from both ends; the thumb is twice Thumb_Half
// wide along it.
constexpr int32_t Channel_Margin = 8;
constexpr int32_t Thumb_Half = 5;

struct TrackbarState : ControlState {
    int32_t Min = 0;
    int32_t Max = 100;
    int32_t Position = 0;
    int32_t Page = 20;
    int32_t Line = 1;
    bool Pressed = false;
    bool Dragging = false;
};

bool Vertical(HWND window)
{
    return (Style_Of(window) & TBS_VERT) != 0;
}

void Set_Range(TrackbarState& state, int32_t min, int32_t max)
{
    state.Min = min;
    // A maximum below the minimum collapses the range to one value: a minimum of 150 set on 0..100
    // gives 150..150, and the position follows to 150.
    state.Max = std::max(min, max);
    // Every range change resets the page to a fifth of the span, at least 1: 0..100 gives 20, 0..3
    // gives 1. A page size set earlier is lost, so a caller sets it after the range.
    state.Page = std::max(1, (state.Max - state.Min) / 5);
    state.Position = std::clamp(state.Position, state.Min, state.Max);
}

int32_t Channel_Length(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    const int32_t length = Vertical(window) ? client.bottom - client.top : client.right - client.left;
    return std::max(1, length - 2 * Channel_Margin);
}

int32_t Thumb_Centre(const TrackbarState& state, HWND window)
{
    const int32_t span = state.Max - state.Min;
    // With a 216 pixel client the channel is 200 long, so position 25 of 0..100 lies at 8 + 50 =
    // 58. The product is 64-bit because length times a wide range can exceed 32 bits; an empty
    // span would divide by zero.
    return Channel_Margin +
           (span == 0 ? 0 : int32_t(int64_t(Channel_Length(window)) * (state.Position - state.Min) / span));
}

// Moves the thumb for the user and tells the parent (last).
void Move(TrackbarState& state, HWND window, int32_t position, uint32_t code)
{
    position = std::clamp(position, state.Min, state.Max);
    const bool changed = position != state.Position;
    state.Position = position;
    if (changed) {
        InvalidateRect(window, nullptr, false);
    }
    const bool thumb = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    // Sent even when clamping left the position where it was, for example a line step at the end.
    // Only the two thumb codes carry the position; for the others the parent has to ask with
    // TBM_GETPOS.
    Notify_Scroll(window, Vertical(window), code, thumb ? position : 0);
}

void Drag_To(TrackbarState& state, HWND window, int32_t along)
{
    const int32_t length = Channel_Length(window);
    const int32_t offset = std::clamp(along - Channel_Margin, 0, length);
    // Half the length is added to round to the nearest position: on a 200 pixel channel over
    // 0..100, offset 49 gives (4900 + 100) / 200 = 25. Mouse moves that stay on the same position
    // notify nobody.
    const int32_t position = state.Min + int32_t((int64_t(offset) * (state.Max - state.Min) + length / 2) / length);
    if (position != state.Position) {
        Move(state, window, position, TB_THUMBTRACK);
    }
}

void Key_Down(TrackbarState& state, HWND window, WPARAM key)
{
    const int32_t code = Scroll_Code_Of_Key(key);
    switch (code) {
    case TB_LINEUP:
    case TB_LINEDOWN:
        Move(state, window, state.Position + (code == TB_LINEUP ? -state.Line : state.Line), uint32_t(code));
        break;
    case TB_PAGEUP:
    case TB_PAGEDOWN:
        Move(state, window, state.Position + (code == TB_PAGEUP ? -state.Page : state.Page), uint32_t(code));
        break;
    case TB_TOP:
    case TB_BOTTOM:
        Move(state, window, code == TB_TOP ? state.Min : state.Max, uint32_t(code));
        break;
    default:
        break;
    }
}

LRESULT Trackbar_Message(TrackbarState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        return result;
    }
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case TBM_GETPOS:
        return state.Position;
    case TBM_GETRANGEMIN:
        return state.Min;
    case TBM_GETRANGEMAX:
        return state.Max;
    case TBM_SETPOS:
        state.Position = std::clamp(int32_t(lparam), state.Min, state.Max);
        InvalidateRect(window, nullptr, false);
        return 0;
    case TBM_SETRANGE:
        // The words are sign-extended, so a low word of 0xFFFB means a minimum of -5.
        Set_Range(state, int16_t(LOWORD(uintptr_t(lparam))), int16_t(HIWORD(uintptr_t(lparam))));
        InvalidateRect(window, nullptr, false);
        return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        Set_Range(state, message == TBM_SETRANGEMIN ? int32_t(lparam) : state.Min,
                  message == TBM_SETRANGEMAX ? int32_t(lparam) : state.Max);
        InvalidateRect(window, nullptr, false);
        return 0;
    case TBM_SETPAGESIZE: {
        const int32_t before = state.Page;
        state.Page = int32_t(lparam);
        return before;
    }
    case TBM_GETPAGESIZE:
        return state.Page;
    case TBM_SETLINESIZE: {
        const int32_t before = state.Line;
        state.Line = int32_t(lparam);
        return before;
    }
    case TBM_GETLINESIZE:
        return state.Line;
    case WM_LBUTTONDOWN:
    // The class is registered with CS_DBLCLKS, so the second of two quick presses arrives as this
    // message; without the case it would be lost.
    case WM_LBUTTONDBLCLK: {
        if (!Take_Focus(window)) {
            return 0;
        }
        SetCapture(window);
        state.Pressed = true;
        const int32_t along = Along(Vertical(window), lparam);
        const int32_t centre = Thumb_Centre(state, window);
        // With the centre at 58, a press at 53 to 63 takes hold of the thumb; 52 pages up and 64
        // pages down, once per press.
        if (std::abs(along - centre) <= Thumb_Half) {
            state.Dragging = true;
        } else if (along < centre) {
            Move(state, window, state.Position - state.Page, TB_PAGEUP);
        } else {
            Move(state, window, state.Position + state.Page, TB_PAGEDOWN);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state.Dragging) {
            Drag_To(state, window, Along(Vertical(window), lparam));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!state.Pressed) {
            return 0;
        }
        // Copied first because ReleaseCapture sends WM_CAPTURECHANGED, which clears both flags.
        const bool dragged = state.Dragging;
        state.Pressed = false;
        state.Dragging = false;
        ReleaseCapture();
        if (dragged) {
            Notify_Scroll(window, Vertical(window), TB_THUMBPOSITION, state.Position);
        }
        // The parent may destroy the trackbar while handling the notification above, so the window
        // is checked again and the state is not touched after it.
        if (IsWindow(window)) {
            Notify_Scroll(window, Vertical(window), TB_ENDTRACK, 0);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture ends the press without any notification; the position stays where the
        // last move put it.
        state.Pressed = false;
        state.Dragging = false;
        return 0;
    case WM_KEYDOWN:
        Key_Down(state, window, wparam);
        return 0;
    case WM_KEYUP:
        if (Scroll_Code_Of_Key(wparam) >= 0) {
            Notify_Scroll(window, Vertical(window), TB_ENDTRACK, 0);
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, true);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Trackbar_Class()
{
    Register_Control_Class("msctls_trackbar32", Control_Procedure<TrackbarState, Trackbar_Message>, CS_DBLCLKS);
}

}  // namespace controls
