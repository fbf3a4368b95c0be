/*
 * Answers the messages of a static control, whose behaviour depends on two parts of its style:
 * SS_NOTIFY for the mouse and the type bits for painting. Text and font go through Text_And_Font
 * first, and no state is added to what ControlState holds.
 */
#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

// "Static": a text (or picture place) that lets the mouse through to the
// window below unless it asks to be told of clicks (SS_NOTIFY).
namespace controls {
namespace {

struct StaticState : ControlState {};

LRESULT Static_Message(StaticState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        // A handled message never reaches the switch, so the repaint for a new text is asked for
        // here.
        if (message == WM_SETTEXT) {
            InvalidateRect(window, nullptr, true);
        }
        return result;
    }
    const bool notify = (Style_Of(window) & SS_NOTIFY) != 0;
    switch (message) {
    case WM_NCHITTEST:
        // HTTRANSPARENT makes Windows offer the point to the windows of the same thread below this
        // one.
        return notify ? DefWindowProcA(window, message, wparam, lparam) : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (notify) {
            Notify_Parent(window, message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, true);
        return 0;
    case WM_PAINT:
        // The types are numbers within SS_TYPEMASK and not single bits, so the masked value is
        // compared as a whole.
        Paint(window, (Style_Of(window) & SS_TYPEMASK) == SS_OWNERDRAW, ODT_STATIC, 0);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Static_Class()
{
    Register_Control_Class("Static", Control_Procedure<StaticState, Static_Message>, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace controls
