#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "platform/win32/win_types.h"

// Steps of the dialog driver that other parts of the game carry out. Each
// owner fills its entries as it arrives; while an entry is null its step is
// skipped: no closing slide, no scaling to the reference font, no owner
// drawing (the owner-draw messages reach the standard controls, which
// ignore them), no game frame behind a dialog (Call_Back runs instead), no
// screen restore, the online client never busy.
struct DialogRowTable {
    // OwnerDraw_Fade_In_Async: a dialog's closing slide, waiting at most
    // the given milliseconds.
    void (*Fade_In_Async)(HWND dialog, uint32_t timeout_ms) = nullptr;
    // Dialog_Scale_Children: the dialog and its children scaled to the
    // reference font's metrics.
    void (*Scale_Children)(HWND dialog) = nullptr;
    // OwnerDraw_Dialog_Proc: the common dialog procedure every procedure of
    // the game's dialogs passes each message to first; nonzero when it
    // handled the message.
    intptr_t (*Dialog_Proc)(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) = nullptr;
    // The owner-draw window procedure, which answers ODM_SET_TOP_WINDOW,
    // ODM_TOP_AGAIN and ODM_SET_TEXT_W on the windows it subclasses.
    WNDPROC Owner_Draw_Window_Proc = nullptr;
    // Main_Loop: one game frame unless one is running (Main_Loop_Active);
    // true when the game ended in it.
    bool (*Main_Loop)() = nullptr;
    // The session's game-start flag is set or a wait is in progress: no game
    // frame behind a dialog.
    bool (*Game_Frames_Held)() = nullptr;
    // Restore_Screen: copies the game screen to the window when a redraw is
    // pending.
    void (*Restore_Screen)(bool complete) = nullptr;
    // The online client is busy: dialog loops leave the screen alone.
    bool (*Online_Busy)() = nullptr;
};
extern DialogRowTable DialogRows;

// An entry still null and the work that fills it.
using DialogRowOwner = RowOwner;
std::vector<DialogRowOwner> Dialog_Missing_Rows();
