/*
 * Lets tests drive controls by window messages and then check what came back to their parent.
 * SetUp resets the window layer, registers the control classes and creates the parent; Make puts
 * controls on it, and Parent_Proc turns their messages into Told records that Told_Of and Commands
 * filter. The log and the destroy switch are function-local statics that outlive one test, so
 * SetUp empties the first and TearDown clears the second. A test that wants only the later
 * messages clears the log itself.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win32.h"

// A parent window that writes down what its controls tell it, and the
// controls made on it.
namespace control_test {

// One message to the parent, its fields taken apart: WM_COMMAND (Id, Code
// = notification, Control), WM_DRAWITEM (Id, Type, Code = action, State,
// Control), WM_DELETEITEM (Id, Type, Item, Data, Control), WM_HSCROLL and
// WM_VSCROLL (Code, Position, Control).
struct Told {
    uint32_t Message = 0;
    uint32_t Id = 0;
    uint32_t Code = 0;
    HWND Control = nullptr;
    uint32_t Type = 0;
    uint32_t State = 0;
    uint32_t Item = 0;
    uintptr_t Data = 0;
    int32_t Position = 0;
    RECT Rect;
};

inline std::vector<Told>& Parent_Log()
{
    static std::vector<Told> log;
    return log;
}

// While set, the parent destroys a control as soon as it hears from it.
inline bool& Destroy_On_Notify()
{
    static bool destroy = false;
    return destroy;
}

inline LRESULT Parent_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    Told told;
    told.Message = message;
    switch (message) {
    case WM_COMMAND:
        told.Id = LOWORD(wparam);
        told.Code = HIWORD(wparam);
        told.Control = HWND(lparam);
        break;
    case WM_DRAWITEM: {
        // lParam points at a structure of the sender that need not outlive the call, so its fields
        // are copied into the record.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        told.Id = item->CtlID;
        told.Type = item->CtlType;
        told.Code = item->itemAction;
        told.State = item->itemState;
        told.Control = item->hwndItem;
        told.Rect = item->rcItem;
        break;
    }
    case WM_DELETEITEM: {
        const auto* item = reinterpret_cast<const DELETEITEMSTRUCT*>(lparam);
        told.Id = item->CtlID;
        told.Type = item->CtlType;
        told.Item = item->itemID;
        told.Data = item->itemData;
        told.Control = item->hwndItem;
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        told.Code = LOWORD(wparam);
        // The position is the signed high word: 0xFFFB is logged as -5, not 65531.
        told.Position = int16_t(HIWORD(wparam));
        told.Control = HWND(lparam);
        break;
    default:
        // Leaves before the push, so the log holds only the message kinds handled above.
        return DefWindowProcA(window, message, wparam, lparam);
    }
    // Logged before the control is destroyed, because destroying it can send more messages, which
    // re-enter this procedure and must come later in the log.
    Parent_Log().push_back(told);
    if (Destroy_On_Notify() && told.Control != nullptr) {
        DestroyWindow(told.Control);
    }
    return message == WM_DELETEITEM || message == WM_DRAWITEM ? 1 : 0;
}

// What the parent was told, of one message only.
inline std::vector<Told> Told_Of(uint32_t message)
{
    std::vector<Told> out;
    for (const Told& told : Parent_Log()) {
        if (told.Message == message) {
            out.push_back(told);
        }
    }
    return out;
}

// The notification codes of WM_COMMAND, in order.
inline std::vector<uint32_t> Commands()
{
    std::vector<uint32_t> out;
    for (const Told& told : Told_Of(WM_COMMAND)) {
        out.push_back(told.Code);
    }
    return out;
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Window_Layer();
        Register_Standard_Controls();
        WNDCLASSA parent_class;
        parent_class.lpfnWndProc = Parent_Proc;
        parent_class.lpszClassName = "ControlParent";
        ASSERT_NE(RegisterClassA(&parent_class), 0);
        Parent = CreateWindowExA(0, "ControlParent", "parent", WS_POPUP | WS_VISIBLE, 100, 50, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(Parent, nullptr);
        // The log may still hold records of the test before, so each test starts with it empty.
        Parent_Log().clear();
    }

    void TearDown() override
    {
        // Cleared before the reset, so that a notification sent while windows go away does not
        // start another DestroyWindow.
        Destroy_On_Notify() = false;
        Reset_Window_Layer();
    }

    // The rectangle is in the parent's client coordinates with right and bottom exclusive: the
    // default is 100 wide and 25 high. For a child window the menu argument carries the control
    // id.
    HWND Make(const char* class_name, uint32_t style, int32_t id, const char* text = "", RECT rect = {10, 20, 110, 45})
    {
        return CreateWindowExA(0, class_name, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, Parent,
                               reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }

    static std::string Text_Of(HWND window)
    {
        char buffer[256] = {};
        // The string is built from the returned length, not up to the first zero; the buffer has
        // room for 255 characters and the terminator.
        const LRESULT length = SendMessageA(window, WM_GETTEXT, sizeof(buffer), LPARAM(buffer));
        return std::string(buffer, size_t(length));
    }

    static void Click(HWND window, int32_t x = 2, int32_t y = 2)
    {
        SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(uint32_t(x), uint32_t(y)));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(uint32_t(x), uint32_t(y)));
    }

    HWND Parent = nullptr;
};

}  // namespace control_test
