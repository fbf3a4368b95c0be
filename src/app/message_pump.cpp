/*
 * Drains the message queue and keeps the two global lists whose entries may claim a message before
 * its window sees it. Message_Pump reads through the input recorder, shows each message to the
 * tooltip hook and dispatches it unless a dialog or an accelerator took it.
 * Modeless_Dialog_Message translates and dispatches by itself, so its true answer means the
 * message is already served.
 */
#include "app/message_pump.h"

#include <cstring>

#include "app/shell_rows.h"
#include "game/input_recorder.h"
#include "graphics/surface/ddraw_setup.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win32/win32.h"

namespace {

// Offered to the modeless dialogs and then the accelerator tables; true when
// one of them took the message.
bool Taken_By_Dialog_Or_Accelerator(MSG& msg)
{
    if (ShellRows.Is_Dialog_Message != nullptr) {
        for (int32_t i = 0; i < ModelessDialogs.Count(); ++i) {
            if (ShellRows.Is_Dialog_Message(ModelessDialogs[i], &msg)) {
                return true;
            }
        }
    }
    if (ShellRows.Translate_Accelerator != nullptr) {
        for (int32_t i = 0; i < Accelerators.Count(); ++i) {
            if (ShellRows.Translate_Accelerator(Accelerators[i].Window, Accelerators[i].Table, &msg)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void Message_Pump()
{
    if (MainWindow == nullptr) {
        return;
    }
    DirectDraw_Present();
    InputRecorder_Count_Pass();
    MSG msg;
    if (!InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        return;
    }
    do {
        if (!InputRecorder_Get_Message(&msg, nullptr, 0, 0)) {
            return;
        }
        if (ShellRows.Tool_Tip_Relay != nullptr) {
            ShellRows.Tool_Tip_Relay(msg);
        }
        if (!Taken_By_Dialog_Or_Accelerator(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    } while (InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

void Add_Modeless_Dialog(HWND dialog)
{
    ModelessDialogs.Add(dialog);
}

void Remove_Modeless_Dialog(HWND dialog)
{
    ModelessDialogs.Delete(dialog);
}

HWND Find_Modeless_Dialog(const char* title)
{
    char text[99];
    for (int32_t i = 0; i < ModelessDialogs.Count(); ++i) {
        // Emptied for each window, so that a failed read cannot match on the previous title.
        text[0] = '\0';
        GetWindowTextA(ModelessDialogs[i], text, int32_t(sizeof(text)));
        if (title != nullptr && std::strcmp(text, title) == 0) {
            return ModelessDialogs[i];
        }
    }
    return nullptr;
}

void Add_Accelerator(HWND window, HACCEL table)
{
    Accelerators.Add(AcceleratorTracker{table, window});
}

void Remove_Accelerator(HACCEL table)
{
    // Only the table is compared, not the window, and the loop stops at the first match: a table
    // added for two windows needs two calls.
    for (int32_t i = 0; i < Accelerators.Count(); ++i) {
        if (Accelerators[i].Table == table) {
            Accelerators.Delete(i);
            return;
        }
    }
}

bool Modeless_Dialog_Message(HWND dialog, MSG* msg)
{
    if (dialog == nullptr || msg == nullptr) {
        return false;
    }
    // Climbs from the message's window to its parents, but only while WS_CHILD is set. GetParent
    // answers the owner of a top-level window, so without the test a dialog would also take the
    // messages of windows it merely owns.
    for (HWND window = msg->hwnd; window != nullptr;
         window = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(window) : nullptr) {
        if (window == dialog) {
            TranslateMessage(msg);
            DispatchMessageA(msg);
            return true;
        }
    }
    return false;
}
