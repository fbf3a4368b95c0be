/*
 * Turns presses, drags and keys on a scroll bar into scroll codes, and stores the range, page and
 * position that the program sets. Scroll_Bar_Message sends the mouse to Button_Down, Drag_To and
 * Button_Up, and passes the SCROLLINFO messages to Info_Message. Measure works out the layout anew
 * for a press and for each drag step, so no stored geometry can go stale. The messages that set
 * values end in Clamp, which relies on Max being no lower than Min.
 */
#include <algorithm>

#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

// "ScrollBar": a range, a page and a position. The bar tells its parent what
// the user asks for (WM_VSCROLL or WM_HSCROLL) and leaves the moving to the
// parent; only the thumb being dragged has a position of its own.
namespace controls {
namespace {

struct ScrollBarState : ControlState {
    int32_t Min = 0;
    int32_t Max = 100;
    // Zero means no page, and the thumb then has a fixed size.
    uint32_t Page = 0;
    int32_t Position = 0;
    // Copied from Position when a drag begins; the drag moves this value and leaves Position
    // alone.
    int32_t TrackPosition = 0;
    // The left button went down on the bar and has not come up.
    bool Pressed = false;
    // Set only together with Pressed, and cleared with it.
    bool Dragging = false;
    // Distance from the thumb's start to where the mouse took it.
    int32_t Grab = 0;
};

bool Vertical(HWND window)
{
    return (Style_Of(window) & SBS_VERT) != 0;
}

// The highest position the page leaves room for.
int32_t Top_Position(const ScrollBarState& state)
{
    // A range of 0 to 100 with a page of 10 gives 91, where the last page covers 91 to 100. Pages
    // of 0 and 1 both give Max.
    return std::max(state.Min, state.Max - std::max(int32_t(state.Page) - 1, 0));
}

void Clamp(ScrollBarState& state)
{
    // The page goes first, because Top_Position depends on it. It can be no larger than the number
    // of positions, 101 for 0 to 100; a page cut here does not grow back when the range widens
    // later.
    state.Page = std::min(state.Page, uint32_t(std::max(0, state.Max - state.Min + 1)));
    state.Position = std::clamp(state.Position, state.Min, Top_Position(state));
}

// The bar along its axis: the arrows at both ends, the thumb in the trough
// between them.
struct Geometry {
    int32_t Length = 0;
    int32_t Arrow = 0;
    int32_t ThumbStart = 0;
    int32_t ThumbSize = 0;
    // Pixels the thumb can move: the trough less the thumb.
    int32_t Travel = 0;
};

// The position is a parameter so that a press can measure with Position and a drag with
// TrackPosition.
Geometry Measure(const ScrollBarState& state, HWND window, int32_t position)
{
    RECT client;
    GetClientRect(window, &client);
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    Geometry g;
    g.Length = Vertical(window) ? height : width;
    const int32_t thickness = Vertical(window) ? width : height;
    // The arrows are square until the bar gets too short: a length of 20 and a thickness of 16
    // give two arrows of 10 and no trough.
    g.Arrow = std::min(thickness, g.Length / 2);
    const int32_t trough = g.Length - 2 * g.Arrow;
    // Taken in 64 bits, since the difference of two 32-bit limits can overflow.
    const int64_t span = int64_t(state.Max) - state.Min + 1;
    // The thumb is to the trough as the page is to the range: a trough of 100, a page of 10 and
    // 101 positions give 9 pixels. It stays at least 8 long unless the trough is shorter, and
    // min(8, trough) keeps the clamp's bounds in order.
    g.ThumbSize = state.Page == 0 ? std::min(thickness, trough)
                                  : std::clamp(int32_t(trough * int64_t(state.Page) / span), std::min(8, trough), trough);
    g.Travel = trough - g.ThumbSize;
    const int32_t range = Top_Position(state) - state.Min;
    // With a travel of 91 and a range of 91, position 45 starts 45 pixels after the arrow. A range
    // of zero puts the thumb against the arrow and avoids the division.
    g.ThumbStart = g.Arrow + (range <= 0 ? 0 : int32_t(int64_t(g.Travel) * (position - state.Min) / range));
    return g;
}

void Drag_To(ScrollBarState& state, HWND window, int32_t along)
{
    const Geometry g = Measure(state, window, state.TrackPosition);
    const int32_t range = Top_Position(state) - state.Min;
    // Subtracting Grab keeps the thumb under the point where it was taken. Beyond either end of
    // the trough the offset stops at that end.
    const int32_t offset = std::clamp(along - state.Grab - g.Arrow, 0, std::max(g.Travel, 0));
    // Half the travel is added to round to the nearest position: with a travel of 60 and a range
    // of 20, offset 10 gives 3 and offset 11 gives 4.
    const int32_t position =
        g.Travel <= 0 ? state.Min : state.Min + int32_t((int64_t(offset) * range + g.Travel / 2) / g.Travel);
    if (position != state.TrackPosition) {
        // Stored before the parent is told, so that its handler reads the new value from
        // SBM_GETSCROLLINFO.
        state.TrackPosition = position;
        Notify_Scroll(window, Vertical(window), SB_THUMBTRACK, position);
    }
}

void Button_Down(ScrollBarState& state, HWND window, int32_t along)
{
    const Geometry g = Measure(state, window, state.Position);
    state.Pressed = true;
    // With the capture, moves and the release still reach the bar after the mouse has left it.
    SetCapture(window);
    // The tests run from the ends inward, and what none of them catches is the trough after the
    // thumb. The codes serve both directions, as SB_LINEUP and SB_LINELEFT are the same value.
    uint32_t code = SB_PAGEDOWN;
    if (along < g.Arrow) {
        code = SB_LINEUP;
    } else if (along >= g.Length - g.Arrow) {
        code = SB_LINEDOWN;
    } else if (along < g.ThumbStart) {
        code = SB_PAGEUP;
    } else if (along < g.ThumbStart + g.ThumbSize) {
        state.Dragging = true;
        state.TrackPosition = state.Position;
        state.Grab = along - g.ThumbStart;
        // Taking the thumb sends nothing; the parent first hears of it when the position changes
        // or the button comes up.
        return;
    }
    Notify_Scroll(window, Vertical(window), code, 0);
}

void Button_Up(ScrollBarState& state, HWND window)
{
    // Ignores a release whose press began elsewhere or whose capture was lost meanwhile.
    if (!state.Pressed) {
        return;
    }
    // Remembered before the flags are cleared. ReleaseCapture also sends WM_CAPTURECHANGED, which
    // clears them too.
    const bool dragged = state.Dragging;
    state.Pressed = false;
    state.Dragging = false;
    ReleaseCapture();
    if (dragged) {
        Notify_Scroll(window, Vertical(window), SB_THUMBPOSITION, state.TrackPosition);
    }
    // The parent may have destroyed the bar while handling SB_THUMBPOSITION. From here on the code
    // uses the window handle and no longer the state.
    if (IsWindow(window)) {
        Notify_Scroll(window, Vertical(window), SB_ENDSCROLL, 0);
    }
}

LRESULT Info_Message(ScrollBarState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lparam);
        if (info == nullptr) {
            return state.Position;
        }
        if ((info->fMask & SIF_RANGE) != 0) {
            state.Min = info->nMin;
            state.Max = std::max(info->nMin, info->nMax);
        }
        if ((info->fMask & SIF_PAGE) != 0) {
            state.Page = info->nPage;
        }
        if ((info->fMask & SIF_POS) != 0) {
            state.Position = info->nPos;
        }
        // Runs once, after all fields are in, because the limit for the position depends on the
        // new range and page.
        Clamp(state);
        if (wparam != 0) {
            InvalidateRect(window, nullptr, true);
        }
        return state.Position;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lparam);
        if (info == nullptr || (info->fMask & SIF_ALL) == 0) {
            return 0;
        }
        if ((info->fMask & SIF_RANGE) != 0) {
            info->nMin = state.Min;
            info->nMax = state.Max;
        }
        if ((info->fMask & SIF_PAGE) != 0) {
            info->nPage = state.Page;
        }
        if ((info->fMask & SIF_POS) != 0) {
            info->nPos = state.Position;
        }
        if ((info->fMask & SIF_TRACKPOS) != 0) {
            // Outside a drag TrackPosition is left over from the last one, so Position is given.
            info->nTrackPos = state.Dragging ? state.TrackPosition : state.Position;
        }
        return 1;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

LRESULT Scroll_Bar_Message(ScrollBarState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        return result;
    }
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        const int32_t before = state.Position;
        state.Position = int32_t(wparam);
        Clamp(state);
        if (lparam != 0) {
            InvalidateRect(window, nullptr, true);
        }
        return before;
    }
    case SBM_GETPOS:
        return state.Position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        const int32_t before = state.Position;
        state.Min = int32_t(wparam);
        state.Max = std::max(state.Min, int32_t(lparam));
        Clamp(state);
        if (message == SBM_SETRANGEREDRAW) {
            InvalidateRect(window, nullptr, true);
        }
        return before;
    }
    case SBM_GETRANGE:
        if (wparam != 0) {
            *reinterpret_cast<int32_t*>(wparam) = state.Min;
        }
        if (lparam != 0) {
            *reinterpret_cast<int32_t*>(lparam) = state.Max;
        }
        return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses comes as this message, and it must scroll
    // like the first.
    case WM_LBUTTONDBLCLK:
        Button_Down(state, window, Along(Vertical(window), lparam));
        return 0;
    case WM_MOUSEMOVE:
        if (state.Dragging) {
            Drag_To(state, window, Along(Vertical(window), lparam));
        }
        return 0;
    case WM_LBUTTONUP:
        Button_Up(state, window);
        return 0;
    // Losing the capture ends a drag without SB_THUMBPOSITION or SB_ENDSCROLL, and the later
    // button-up finds Pressed false.
    case WM_CAPTURECHANGED:
        state.Pressed = false;
        state.Dragging = false;
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        const int32_t code = Scroll_Code_Of_Key(wparam);
        // A negative code stands for a key that does not scroll. For the others, letting go sends
        // SB_ENDSCROLL.
        if (code >= 0) {
            Notify_Scroll(window, Vertical(window), message == WM_KEYDOWN ? uint32_t(code) : SB_ENDSCROLL, 0);
        }
        return 0;
    }
    case WM_ENABLE:
        InvalidateRect(window, nullptr, true);
        return 0;
    default:
        return Info_Message(state, window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Scroll_Bar_Class()
{
    Register_Control_Class("ScrollBar", Control_Procedure<ScrollBarState, Scroll_Bar_Message>,
                           CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace controls
