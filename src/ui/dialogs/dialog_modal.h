#pragma once
#include <cstdint>

#include "foundation/wide_string.h"
#include "objects/core/forward.h"
#include "platform/win32/user/dialog.h"
#include "ui/dialogs/window_data.h"

namespace OwnerDraw {

// What a modal dialog reports to: its procedure calls End when the user
// closes it; the run loop asks Is_Done and Idle each pass and hands back
// Get_Result. The base does nothing and answers 0.
class DialogControl {
public:
    virtual ~DialogControl() = default;
    virtual void End(HWND /*window*/, int32_t /*result*/) {}
    virtual bool Is_Done() { return false; }
    virtual int32_t Get_Result() { return 0; }
    // True ends the loop.
    virtual bool Idle() { return false; }
};

// Keeps the result; End also marks the dialog's record as ended.
class SimpleDialogControl : public DialogControl {
public:
    void End(HWND window, int32_t result) override;
    bool Is_Done() override { return Done; }
    int32_t Get_Result() override { return Result; }
    bool Idle() override { return false; }

    int32_t Result = 0;
    bool Done = false;
};

}  // namespace OwnerDraw

// Runs dialog `id` to its end under the control object, which its procedure
// finds as the init record's parameter (the lParam of WM_INITDIALOG); the
// control's result. A dialog that cannot be made ends at once: End(none, 0)
// and 0.
int32_t Dialog_Run_Modal(uint32_t id, DLGPROC procedure, OwnerDraw::DialogControl& control);
// Sets the OptionFlag of the window's record; nothing without one.
void Dialog_Mark_Ended(HWND window);
// Empties the texts; kind 0, colour and value -1, no picture.
OwnerDraw::ListEntry& Dialog_Player_Info_Init(OwnerDraw::ListEntry& entry);
