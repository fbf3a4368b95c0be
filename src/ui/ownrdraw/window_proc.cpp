#include "ui/ownrdraw/window_proc.h"

#include "platform/win32/window.h"
#include "ui/dialogs/window_map.h"
#include "ui/ownrdraw/subclass.h"

LRESULT OwnerDraw_Call_Old_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC* old = nullptr;
    if (OwnerDraw_Old_Procs.Find(window, old) && *old != nullptr) {
        return CallWindowProcA(*old, window, message, wparam, lparam);
    }
    return 0;
}

LRESULT OwnerDraw_Other_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}

LRESULT OwnerDraw_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC* procedure = nullptr;
    LRESULT result = 0;
    if (OwnerDraw_Class_Procs.Find(window, procedure) && *procedure != nullptr) {
        result = CallWindowProcA(*procedure, window, message, wparam, lparam);
    } else {
        result = OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    if (message == WM_NCDESTROY) {
        OwnerDraw_Forget_Window(window);
    }
    return result;
}
