/*
 * Offers two ready-made boxes: a status box that stays up beside the caller's own work, and an
 * OK/Cancel question that loops until it is settled. In both, the dialog's user slot holds a
 * pointer to an integer, and the dialog procedure writes the user's choice through it. The status
 * box's integer belongs to the caller and must live as long as the box can still take a press.
 */
#include "ui/dialogs/dialog_boxes.h"

#include "app/message_pump.h"
#include "game/keyboard.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/dialog_stack.h"
#include "ui/ownrdraw/odm.h"

namespace {

constexpr uint32_t STATUS_DIALOG = 240;
constexpr uint32_t OK_CANCEL_DIALOG = 269;
constexpr int32_t MESSAGE_LINE = 1456;
constexpr int32_t CANCEL_BUTTON = 1472;
constexpr int32_t OK_BUTTON = 1473;
constexpr uint16_t ESCAPE_KEY = 27;

// The common dialog procedure's answer; 0 while there is none.
INT_PTR Common_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DialogRows.Dialog_Proc != nullptr ? DialogRows.Dialog_Proc(dialog, message, wparam, lparam) : 0;
}

template <class T>
T* User_Slot(HWND dialog)
{
    return reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWL_USER));
}

INT_PTR Status_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // The common procedure stands first in the condition so that it sees each message, and a
    // non-zero answer from it ends the handling. The whole wparam is compared, so only
    // notification code 0, a plain click, matches.
    if (Common_Proc(dialog, message, wparam, lparam) == 0 && message == WM_COMMAND && wparam == CANCEL_BUTTON) {
        // The slot is filled only after the dialog has been created, and the caller may pass null,
        // so a press without a target is ignored and queues no key.
        if (int32_t* cancel = User_Slot<int32_t>(dialog); cancel != nullptr) {
            if (Keyboard != nullptr) {
                Keyboard->Put(ESCAPE_KEY);
            }
            *cancel = 1;
        }
    }
    return 0;
}

INT_PTR OK_Cancel_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (Common_Proc(dialog, message, wparam, lparam) == 0 && message == WM_COMMAND) {
        // The low word is the control ID; the high word holds the notification code, which is not
        // looked at here.
        const int32_t id = LOWORD(wparam);
        if (id == CANCEL_BUTTON || id == OK_BUTTON) {
            if (int32_t* result = User_Slot<int32_t>(dialog); result != nullptr) {
                *result = id;
            }
        }
    }
    return 0;
}

void Set_Text(HWND dialog, int32_t id, const WideChar* text)
{
    SendDlgItemMessageA(dialog, id, ODM_SET_TEXT_W, 0, LPARAM(text));
}

}  // namespace

HWND Status_Dialog_Create(const WideChar* message, const WideChar* button, int32_t* cancel)
{
    HWND dialog = Dialog_Create(STATUS_DIALOG, Status_Proc, 0);
    if (dialog == nullptr) {
        return nullptr;
    }
    // Set before the button is enabled and shown below, so that a press finds its target.
    SetWindowLongPtrA(dialog, DWL_USER, LONG_PTR(cancel));
    Set_Text(dialog, MESSAGE_LINE, message);
    if (button != nullptr) {
        Set_Text(dialog, CANCEL_BUTTON, button);
        HWND cancel_button = GetDlgItem(dialog, CANCEL_BUTTON);
        EnableWindow(cancel_button, true);
        ShowWindow(cancel_button, SW_SHOW);
    }
    return dialog;
}

void Status_Dialog_Set_Text(HWND window, const WideChar* message)
{
    Set_Text(window, MESSAGE_LINE, message);
    // Sends a pending paint of the box directly instead of leaving it to the message loop, which a
    // busy caller may not reach for a while.
    UpdateWindow(window);
}

bool Ask_OK_Cancel(const WideChar* message)
{
    // Stays below zero until a button stores its ID, 1472 or 1473, so the sign alone tells whether
    // an answer has come.
    int32_t result = -1;
    HWND dialog = Dialog_Create(OK_CANCEL_DIALOG, OK_Cancel_Proc, 0);
    // Without a box nothing could ever answer.
    if (dialog == nullptr) {
        return false;
    }
    Set_Text(dialog, MESSAGE_LINE, message);
    SetWindowLongPtrA(dialog, DWL_USER, LONG_PTR(&result));
    Dialog_Show(dialog);
    // A box destroyed from elsewhere can no longer answer either.
    while (result < 0 && IsWindow(dialog)) {
        Message_Pump();
        if (Dialog_Game_Frame() == DialogFrame::GAME_ENDED) {
            break;
        }
    }
    // Each way out of the loop passes here. The box holds a pointer to the local `result`, so it
    // must be gone before this function returns.
    Dialog_Destroy(dialog);
    return result == OK_BUTTON;
}
