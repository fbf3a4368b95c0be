/*
 * Registers the two window classes the dialogs use and swaps a plain Edit control for an
 * owner-drawn list box in the same place. The Edit is not destroyed but disabled and hidden. Its
 * style bits are stored under the new window's handle, where NewEdit_Is_Password later looks for
 * the password style.
 */
#include "ui/ownrdraw/newedit.h"

#include <cstring>

#include "graphics/surface/ddraw_setup.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/owner_draw_rows.h"
#include "ui/ownrdraw/subclass.h"

namespace {

bool NewEdit_Registered = false;
bool Drop_Down_Registered = false;

// The program's instance, as the main window has it.
HINSTANCE Program_Instance()
{
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(MainWindow, GWLP_HINSTANCE));
}

}  // namespace

void OwnerDraw_Register_Classes()
{
    if (!NewEdit_Registered) {
        WNDCLASSA edit;
        edit.style = CS_HREDRAW | CS_VREDRAW | CS_PARENTDC;
        edit.lpfnWndProc = NewEdit_Default_Proc;
        edit.hInstance = Program_Instance();
        edit.lpszClassName = "NewEdit";
        RegisterClassA(&edit);
        NewEdit_Registered = true;
    }
    // Skipped while the row has no procedure yet; the flag stays false, so a later call can still
    // register the class.
    if (!Drop_Down_Registered && OwnerDrawRows.ComboDrop_Window_Proc != nullptr) {
        WNDCLASSA drop;
        drop.style = CS_HREDRAW | CS_VREDRAW;
        drop.lpfnWndProc = OwnerDrawRows.ComboDrop_Window_Proc;
        drop.hInstance = Program_Instance();
        drop.lpszClassName = "ComboDropWin";
        RegisterClassA(&drop);
        Drop_Down_Registered = true;
    }
}

void OwnerDraw_Forget_Classes()
{
    NewEdit_Registered = false;
    Drop_Down_Registered = false;
}

LRESULT NewEdit_Default_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// Returns true in every case, also when the child is left as it is, so an enumeration calling it
// goes on to the next child.
bool OwnerDraw_Replace_Edit(HWND child, LPARAM)
{
    const uint32_t style = uint32_t(GetWindowLongA(child, GWL_STYLE));
    // Longer class names are cut to 7 characters and so fail the length test of 4.
    char name[8] = {};
    if ((style & WS_VISIBLE) == 0 || (style & WS_DISABLED) != 0 ||
        GetClassNameA(child, name, int32_t(sizeof(name))) != 4 || std::strcmp(name, "Edit") != 0) {
        return true;
    }
    // A combo box's own edit stays an Edit: the combo box drives it.
    HWND dialog = GetParent(child);
    if (dialog == nullptr || Window_Class_Is(dialog, "ComboBox")) {
        return true;
    }
    RECT rect{};
    GetWindowRect(child, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(dialog, &corner);
    const uint32_t list_style = WS_CHILD | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | (style & WS_TABSTOP);
    HWND list = CreateWindowExA(0, "ListBox", nullptr, list_style, corner.x, corner.y, rect.right - rect.left,
                                rect.bottom - rect.top, dialog, nullptr, Program_Instance(), nullptr);
    if (list == nullptr) {
        return true;
    }
    // Stored before the list is enabled and shown, so the style is there once it can be used.
    OwnerDraw_NewEdit_Styles.Insert(list, style);
    EnableWindow(child, false);
    ShowWindow(child, SW_HIDE);
    EnableWindow(list, true);
    ShowWindow(list, SW_SHOW);
    // The dialog's code keeps addressing the control by the template's ID.
    const LONG_PTR id = GetWindowLongPtrA(child, GWLP_ID);
    // The IDs are exchanged, not copied, so the hidden Edit does not answer to the template's ID.
    SetWindowLongPtrA(child, GWLP_ID, GetWindowLongPtrA(list, GWLP_ID));
    SetWindowLongPtrA(list, GWLP_ID, id);
    return true;
}

bool NewEdit_Is_Password(HWND window)
{
    uint32_t* style = nullptr;
    // A window without a stored style counts as no password field.
    return window != nullptr && OwnerDraw_NewEdit_Styles.Find(window, style) && (*style & ES_PASSWORD) != 0;
}
