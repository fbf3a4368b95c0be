/*
 * Turns mouse, space bar and BM_ messages into a button's pushed, focused and check states, and
 * into notifications for its parent. A press by mouse or space sets the pushed state, and its
 * release, if the button is still pushed, becomes a click. The click first updates the check of
 * the automatic types through BM_SETCHECK and then notifies the parent. The button type is read
 * from the window style, not kept in the state, so BM_SETSTYLE can change it at run time.
 */
#include <algorithm>
#include <vector>

#include "platform/win32/input.h"
#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

// "Button": push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons as their check and pushed states.
namespace controls {
namespace {

// Pushed is what is shown, while Tracking and SpaceDown tell what is holding the button. They can
// differ: dragging the mouse off the button clears Pushed but leaves Tracking set, so dragging
// back pushes it again.
struct ButtonState : ControlState {
    uint32_t Check = BST_UNCHECKED;
    bool Pushed = false;
    bool Focused = false;
    // The left button went down on the button and has not come up.
    bool Tracking = false;
    // The space bar went down on the button and has not come up.
    bool SpaceDown = false;
};

uint32_t Type_Of(HWND window)
{
    return Style_Of(window) & BS_TYPEMASK;
}

// The highest check state the type keeps: 0 for buttons without one.
uint32_t Max_Check(uint32_t type)
{
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return BST_CHECKED;
    case BS_3STATE:
    case BS_AUTO3STATE:
        return BST_INDETERMINATE;
    default:
        return 0;
    }
}

// Tells the dialog manager how to treat the button. Uncheck_Group also relies on DLGC_RADIOBUTTON
// to recognize radio buttons.
LRESULT Dialog_Code(uint32_t type)
{
    switch (type) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

uint32_t Item_State(const ButtonState& state)
{
    return (state.Pushed ? ODS_SELECTED : 0) | (state.Focused ? ODS_FOCUS : 0);
}

// Owner-drawn buttons send the action and current state to their owner; the others are repainted
// at their next WM_PAINT. The state must therefore be updated before this is called.
void Redraw(const ButtonState& state, HWND window, uint32_t action)
{
    if (Type_Of(window) == BS_OWNERDRAW) {
        Send_Draw_Item(window, ODT_BUTTON, action, Item_State(state), nullptr);
    } else {
        InvalidateRect(window, nullptr, false);
    }
}

// Acts only on a change, so repeated mouse moves inside the button cause no redraws.
void Set_Pushed(ButtonState& state, HWND window, bool pushed)
{
    if (state.Pushed != pushed) {
        state.Pushed = pushed;
        Redraw(state, window, ODA_SELECT);
    }
}

// Unchecks the other automatic radio buttons of the button's group.
void Uncheck_Group(HWND window)
{
    const HWND dialog = GetParent(window);
    // The walk ends when it meets a window it has already seen. It starts with the button itself,
    // so coming round to it stops the loop without unchecking it, and a cycle that misses it ends
    // too.
    std::vector<HWND> seen{window};
    for (HWND sibling = GetNextDlgGroupItem(dialog, window, false);
         sibling != nullptr && std::find(seen.begin(), seen.end(), sibling) == seen.end();
         sibling = GetNextDlgGroupItem(dialog, sibling, false)) {
        seen.push_back(sibling);
        // Type bits mean something else in other window classes, so the dialog code is asked
        // first; a control of another class could have the same low style bits.
        if ((SendMessageA(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0 &&
            (Style_Of(sibling) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

// A completed click: the automatic types change their check, then the
// parent hears BN_CLICKED (last: it may destroy the button).
void Click(ButtonState& state, HWND window)
{
    switch (Type_Of(window)) {
    case BS_AUTOCHECKBOX:
        SendMessageA(window, BM_SETCHECK, state.Check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0: from indeterminate, (2 + 1) % 3 is 0.
        SendMessageA(window, BM_SETCHECK, (state.Check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(window, BM_SETCHECK, BST_CHECKED, 0);
        Uncheck_Group(window);
        break;
    default:
        break;
    }
    Notify_Parent(window, BN_CLICKED);
}

LRESULT Button_Message(ButtonState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        if (message == WM_SETTEXT) {
            InvalidateRect(window, nullptr, true);
        }
        return result;
    }
    const uint32_t type = Type_Of(window);
    switch (message) {
    case WM_GETDLGCODE:
        return Dialog_Code(type);
    case WM_NCHITTEST:
        return type == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProcA(window, message, wparam, lparam);
    case BM_GETCHECK:
        return Max_Check(type) == 0 ? 0 : LRESULT(state.Check);
    case BM_SETCHECK: {
        // Caps the request at what the type can show: 2 sent to a check box is stored as 1, and a
        // push button stays at 0.
        const uint32_t check = std::min(uint32_t(wparam), Max_Check(type));
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
            // Tab reaches a group of radio buttons at its checked one.
            const uint32_t style = Style_Of(window);
            SetWindowLongPtrA(window, GWL_STYLE,
                              LONG_PTR(check != BST_UNCHECKED ? style | WS_TABSTOP : style & ~WS_TABSTOP));
        }
        if (check != state.Check) {
            state.Check = check;
            InvalidateRect(window, nullptr, false);
        }
        return 0;
    }
    case BM_GETSTATE:
        // The check value takes the low bits and the flags lie above it: checked and pushed is 1 |
        // 4 = 5.
        return LRESULT(state.Check | (state.Pushed ? BST_PUSHED : 0) | (state.Focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        Set_Pushed(state, window, wparam != 0);
        return 0;
    case BM_SETSTYLE:
        // Only the type bits are replaced; the other style bits and the stored check stay as they
        // were.
        SetWindowLongPtrA(window, GWL_STYLE, LONG_PTR((Style_Of(window) & ~BS_TYPEMASK) | (wparam & BS_TYPEMASK)));
        if (lparam != 0) {
            InvalidateRect(window, nullptr, true);
        }
        return 0;
    case BM_CLICK:
        if ((Style_Of(window) & WS_DISABLED) == 0) {
            // Plays a full press and release at client point (0, 0), so it takes the same path as
            // the mouse, focus and notifications included.
            SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
            SendMessageA(window, WM_LBUTTONUP, 0, 0);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // These buttons report the double click instead of being pressed again. For the rest, the
        // second press counts as an ordinary one, so fast clicking loses no clicks.
        if (type == BS_OWNERDRAW || type == BS_RADIOBUTTON || type == BS_USERBUTTON ||
            (Style_Of(window) & BS_NOTIFY) != 0) {
            Notify_Parent(window, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (Take_Focus(window)) {
            state.Tracking = true;
            SetCapture(window);
            Set_Pushed(state, window, true);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (state.Tracking) {
            Set_Pushed(state, window, In_Client(window, Mouse_Point(lparam)));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!state.Tracking) {
            return 0;
        }
        state.Tracking = false;
        // Read before the next line clears Pushed. Both must hold: the button is still pushed and
        // the release point is inside it.
        const bool clicked = state.Pushed && In_Client(window, Mouse_Point(lparam));
        Set_Pushed(state, window, false);
        // Releasing the capture sends WM_CAPTURECHANGED; Tracking is already false, so that case
        // does nothing.
        ReleaseCapture();
        if (clicked) {
            // The state is not touched after the click, because the parent may have destroyed the
            // button.
            Click(state, window);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // The capture was lost in mid-press, so the button comes up without a click.
        if (state.Tracking) {
            state.Tracking = false;
            Set_Pushed(state, window, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Key repeat sends more key-downs while the bar is held; they are ignored because the
        // button is already pushed.
        if (wparam == WPARAM(VK_SPACE) && !state.Pushed) {
            state.SpaceDown = true;
            Set_Pushed(state, window, true);
        }
        return 0;
    case WM_KEYUP:
        if (wparam == WPARAM(VK_SPACE) && state.SpaceDown) {
            state.SpaceDown = false;
            const bool clicked = state.Pushed;
            Set_Pushed(state, window, false);
            if (clicked) {
                Click(state, window);
            }
        }
        return 0;
    case WM_SETFOCUS:
        state.Focused = true;
        Redraw(state, window, ODA_FOCUS);
        if ((Style_Of(window) & BS_NOTIFY) != 0) {
            Notify_Parent(window, BN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        state.Focused = false;
        // Losing the focus cancels a space press: the later key-up finds SpaceDown clear and makes
        // no click. Pushed is cleared directly, since the redraw below shows it anyway.
        if (state.SpaceDown) {
            state.SpaceDown = false;
            state.Pushed = false;
        }
        Redraw(state, window, ODA_FOCUS);
        if ((Style_Of(window) & BS_NOTIFY) != 0) {
            Notify_Parent(window, BN_KILLFOCUS);
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, true);
        return 0;
    case WM_PAINT:
        Paint(window, type == BS_OWNERDRAW, ODT_BUTTON, Item_State(state));
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Button_Class()
{
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK to the button.
    Register_Control_Class("Button", Control_Procedure<ButtonState, Button_Message>, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace controls
