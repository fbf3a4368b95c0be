/*
 * Runs a dialog modally by turning frames until its control object is done, its window is gone, or
 * a step asks to stop. The control object goes to the dialog as its creation parameter and carries
 * the result back.
 */
#include "ui/dialogs/dialog_modal.h"

#include "platform/win32/win32.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/dialog_stack.h"
#include "ui/dialogs/window_map.h"

namespace OwnerDraw {

void SimpleDialogControl::End(HWND window, int32_t result)
{
    // The window is only marked here; Dialog_Run_Modal destroys it once its loop sees Done.
    Result = result;
    Dialog_Mark_Ended(window);
    Done = true;
}

}  // namespace OwnerDraw

int32_t Dialog_Run_Modal(uint32_t id, DLGPROC procedure, OwnerDraw::DialogControl& control)
{
    HWND dialog = Dialog_Create(id, procedure, LPARAM(&control));
    if (dialog == nullptr) {
        // The control is ended even though no dialog ran, so it does not look unfinished to its
        // owner.
        control.End(nullptr, 0);
        return 0;
    }
    Dialog_Show(dialog);
    // A dialog destroyed from elsewhere can no longer end the loop itself.
    while (!control.Is_Done() && IsWindow(dialog)) {
        if (control.Idle()) {
            break;
        }
        if (Dialog_Run_Frame()) {
            break;
        }
        if (DialogRows.Restore_Screen != nullptr) {
            DialogRows.Restore_Screen(false);
        }
    }
    Dialog_Destroy(dialog);
    return control.Get_Result();
}

void Dialog_Mark_Ended(HWND window)
{
    OwnerDraw::WindowData* record = nullptr;
    // The null check lets a control be ended without a window, as Dialog_Run_Modal does when
    // creation fails.
    if (window != nullptr && OwnerDraw_Windows.Find(window, record)) {
        record->OptionFlag = true;
    }
}

OwnerDraw::ListEntry& Dialog_Player_Info_Init(OwnerDraw::ListEntry& entry)
{
    entry = OwnerDraw::ListEntry();
    return entry;
}
