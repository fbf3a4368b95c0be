/*
 * Creates the game's dialogs from resource templates, tracks them on a stack and runs their
 * message loops. Dialog_Stack is the shared state: entries below Count are in use, and TopWindow
 * and TopID are cached copies that must be renewed when the stack changes. Dialog_Destroy removes
 * a single dialog, while Dialog_Close also takes down everything above it and records a result,
 * which Dialog_Run_Loop returns. Window creation and destruction run dialog procedures that may
 * open or close further dialogs, so slots and indices are looked up again or settled beforehand.
 */
#include "ui/dialogs/dialog_stack.h"

#include <thread>

#include "app/message_pump.h"
#include "game/game_loop.h"
#include "game/input_recorder.h"
#include "game/keyboard.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/resources.h"
#include "net/session/session.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/ownrdraw/odm.h"

DialogStackClass Dialog_Stack;

namespace {

// How long a closing slide may hold up the close.
constexpr uint32_t FADE_TIMEOUT_MS = 5000;

void Clear_Keyboard()
{
    if (Keyboard != nullptr) {
        Keyboard->Clear();
    }
}

void Closing_Slide(HWND window)
{
    if (DialogRows.Fade_In_Async != nullptr) {
        DialogRows.Fade_In_Async(window, FADE_TIMEOUT_MS);
    }
}

const uint8_t* Dialog_Template(uint32_t id, size_t& size)
{
    return Load_Resource_Data(id & 0xFFFF, RESOURCE_TYPE_DIALOG, &size);
}

// The slot Reserve gave, found again: the last empty one (a dialog the new
// one's initialisation closed may have moved it down).
int32_t Reserved_Slot()
{
    // Searching from the top passes dialogs opened during the initialisation: with slot 2 reserved
    // and a nested dialog in slot 3, the search skips 3 and returns 2.
    for (int32_t i = Dialog_Stack.Count - 1; i >= 0; --i) {
        if (Dialog_Stack.Entries[i].Window == nullptr) {
            return i;
        }
    }
    return -1;
}

}  // namespace

int32_t DialogStackClass::Reserve()
{
    if (Count >= CAPACITY) {
        return -1;
    }
    // The slot counts as used at once, but its Window stays null until the creation has succeeded.
    Entries[Count] = {};
    return Count++;
}

void DialogStackClass::Remove_At(int32_t index)
{
    if (index < 0 || index >= Count) {
        return;
    }
    // Closes the gap and clears the slot left over: removing index 1 from A, B, C leaves A, C and
    // a Count of 2.
    for (int32_t i = index; i + 1 < Count; ++i) {
        Entries[i] = Entries[i + 1];
    }
    Entries[--Count] = {};
}

int32_t DialogStackClass::Index_Of(HWND window) const
{
    // Reserved slots hold a null window, so a search for null would otherwise find a dialog still
    // being created.
    if (window == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < Count; ++i) {
        if (Entries[i].Window == window) {
            return i;
        }
    }
    return -1;
}

void DialogStackClass::Update_Top()
{
    const DialogStackEntry top = Count > 0 ? Entries[Count - 1] : DialogStackEntry{};
    TopWindow = top.Window;
    TopID = top.ID;
}

void DialogStackClass::Reset()
{
    *this = DialogStackClass();
}

HWND Dialog_Create(uint32_t id, DLGPROC procedure, LPARAM parameter)
{
    id &= 0xFFFF;
    size_t size = 0;
    const uint8_t* data = Dialog_Template(id, size);
    if (data == nullptr) {
        return nullptr;
    }
    // Reserved before the creation, so that a dialog opened from this one's WM_INITDIALOG lands
    // above it. A failed creation gives the slot back.
    if (Dialog_Stack.Reserve() < 0) {
        return nullptr;
    }
    DialogInitRecord init{id, parameter};
    HWND window = CreateDialogIndirectParamA(nullptr, data, size, MainWindow, procedure, LPARAM(&init));
    const int32_t slot = Reserved_Slot();
    if (window == nullptr) {
        Dialog_Stack.Remove_At(slot);
        return nullptr;
    }
    Dialog_Stack.Entries[slot] = {window, id};
    Add_Modeless_Dialog(window);
    Dialog_Stack.TopWindow = window;
    Dialog_Stack.TopID = id;
    return window;
}

void Dialog_Show(HWND window)
{
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    Clear_Keyboard();
}

void Dialog_Destroy(HWND window)
{
    Clear_Keyboard();
    // The slide needs a live window, so it comes before DestroyWindow.
    Closing_Slide(window);
    DestroyWindow(window);
    // The common dialog procedure takes it out of the pump's list; a dialog
    // without it must not stay there either.
    Remove_Modeless_Dialog(window);
    // Looked up only now, since the destruction may have moved entries. A window that is not on
    // the stack leaves the stack and the focus alone.
    const int32_t index = Dialog_Stack.Index_Of(window);
    if (index < 0) {
        return;
    }
    Dialog_Stack.Remove_At(index);
    Dialog_Stack.Update_Top();
    HWND focus = Dialog_Stack.Count > 0 ? Dialog_Stack.TopWindow : MainWindow;
    SetForegroundWindow(focus);
    SetFocus(focus);
}

namespace {

// Game frames run behind a dialog only in a connected multiplayer game that
// has started and is not waiting.
bool Game_Frame_Due()
{
    if (Session.Type == GAME_NORMAL || Session.Type == GAME_SKIRMISH) {
        return false;
    }
    // With no Game_Frames_Held entry, nothing holds the frames back.
    return DialogRows.Game_Frames_Held == nullptr || !DialogRows.Game_Frames_Held();
}

}  // namespace

DialogFrame Dialog_Game_Frame()
{
    if (!Game_Frame_Due() || DialogRows.Main_Loop == nullptr) {
        return DialogFrame::SERVICES;
    }
    return DialogRows.Main_Loop() ? DialogFrame::GAME_ENDED : DialogFrame::RAN;
}

bool Dialog_Run_Frame()
{
    Message_Pump();
    const DialogFrame frame = Dialog_Game_Frame();
    if (frame == DialogFrame::SERVICES) {
        Call_Back();
    }
    return frame == DialogFrame::GAME_ENDED;
}

HWND Dialog_Create_Ex(HINSTANCE instance, uint32_t id, HWND parent, DLGPROC procedure, bool show)
{
    id &= 0xFFFF;
    // A full stack is refused before any window is made; the slot itself is taken after the
    // creation, so dialogs opened during it lie below this one, unlike with Dialog_Create.
    if (Dialog_Stack.Count >= DialogStackClass::CAPACITY) {
        return nullptr;
    }
    size_t size = 0;
    const uint8_t* data = Dialog_Template(id, size);
    if (data == nullptr) {
        return nullptr;
    }
    // The parameter 0 reaches WM_INITDIALOG as a null init record, by which OwnerDraw_Dialog_Proc
    // knows to leave the scaling and the frame to later steps.
    HWND window = CreateDialogIndirectParamA(instance, data, size, parent, procedure, 0);
    if (window == nullptr) {
        return nullptr;
    }
    // Its initialisation may have filled the stack meanwhile.
    const int32_t slot = Dialog_Stack.Reserve();
    if (slot < 0) {
        DestroyWindow(window);
        return nullptr;
    }
    ++Dialogs_Open;
    Add_Modeless_Dialog(window);
    if (DialogRows.Scale_Children != nullptr) {
        DialogRows.Scale_Children(window);
    }
    Dialog_Stack.Entries[slot] = {window, id};
    if (show) {
        ShowWindow(window, SW_SHOWNORMAL);
    }
    SetForegroundWindow(window);
    SetFocus(window);
    Dialog_Stack.TopWindow = window;
    Dialog_Stack.TopID = id;
    return window;
}

bool Dialog_Close(HWND window, int32_t code)
{
    if (window == nullptr) {
        if (Dialog_Stack.Count == 0) {
            return false;
        }
        window = Dialog_Stack.Entries[Dialog_Stack.Count - 1].Window;
    }
    const int32_t index = Dialog_Stack.Index_Of(window);
    if (index < 0) {
        return false;
    }
    // Only the named dialog slides out; those above it are destroyed without a slide of their own.
    Closing_Slide(window);
    // Taken off the stack first, so that what their destruction runs sees
    // the stack as it will be.
    HWND closing[DialogStackClass::CAPACITY];
    const int32_t count = Dialog_Stack.Count;
    // Once cleared, these windows are no longer found by Index_Of, so a Dialog_Close called for
    // one of them during the destruction returns false instead of destroying it twice.
    for (int32_t i = index; i < count; ++i) {
        closing[i] = Dialog_Stack.Entries[i].Window;
        Dialog_Stack.Entries[i] = {};
    }
    Dialog_Stack.Count = index;
    // Goes from the top down: with four dialogs and index 1, the order is 3, 2, 1.
    for (int32_t i = count - 1; i >= index; --i) {
        Remove_Modeless_Dialog(closing[i]);
        DestroyWindow(closing[i]);
        --Dialogs_Open;
    }
    Dialog_Stack.Update_Top();
    if (index > 0) {
        HWND top = Dialog_Stack.TopWindow;
        SetForegroundWindow(top);
        InvalidateRect(top, nullptr, false);
        // Paints the uncovered dialog at once instead of waiting for the message queue to run
        // empty.
        UpdateWindow(top);
        SetFocus(top);
        SendMessageA(top, ODM_TOP_AGAIN, 0, 0);
    } else {
        SetFocus(MainWindow);
    }
    // Stored last, so that a nested close during the destruction cannot leave its own code behind
    // as the result.
    Dialog_Stack.LastResult = code;
    return true;
}

int32_t Dialog_Run_Loop(HWND window, int32_t (*poll)(), bool front, bool show)
{
    if (front) {
        SetForegroundWindow(window);
        SendMessageA(window, ODM_SET_TOP_WINDOW, 0, 1);
    }
    if (show) {
        ShowWindow(window, SW_SHOWNORMAL);
    }
    // Being on the stack is the only condition, so the loop ends whichever code closes the dialog,
    // be it the poll, a message or a dialog below.
    while (Dialog_Is_Open(window)) {
        if (poll != nullptr && poll() == 1) {
            Dialog_Close(window, 2);
        }
        const bool busy = DialogRows.Online_Busy != nullptr && DialogRows.Online_Busy();
        if (!busy && DialogRows.Restore_Screen != nullptr) {
            DialogRows.Restore_Screen(false);
        }
        InputRecorder_Count_Pass();
        MSG msg;
        // Tested again before each message: when one closes the dialog, the rest stay in the queue
        // for the next loop.
        while (Dialog_Is_Open(window) && InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::this_thread::yield();
    }
    // Dialog_Destroy sets no result, so a dialog ended that way returns the code of the latest
    // Dialog_Close.
    return Dialog_Stack.LastResult;
}

HWND Dialog_Find_By_ID(uint32_t id)
{
    for (int32_t i = Dialog_Stack.Count - 1; i >= 0; --i) {
        // Stored IDs have only their low 16 bits, and `id` is not masked here: a dialog created as
        // 0x100C6 is found as 0xC6.
        if (Dialog_Stack.Entries[i].ID == id) {
            return Dialog_Stack.Entries[i].Window;
        }
    }
    return nullptr;
}

HWND Dialog_Find_Parent(HWND window)
{
    const int32_t index = Dialog_Stack.Index_Of(window);
    // Index 0 (the bottom) and -1 (not on the stack) both fail the test and give none.
    return index > 0 ? Dialog_Stack.Entries[index - 1].Window : nullptr;
}

HWND Dialog_Find_Child(HWND window)
{
    const int32_t index = Dialog_Stack.Index_Of(window);
    return index >= 0 && index + 1 < Dialog_Stack.Count ? Dialog_Stack.Entries[index + 1].Window : nullptr;
}

bool Dialog_Is_Open(HWND window)
{
    return Dialog_Stack.Index_Of(window) >= 0;
}

HWND Dialog_Top_Window()
{
    return Dialog_Stack.TopWindow;
}

uint32_t Dialog_Top_ID()
{
    return Dialog_Stack.TopID;
}

int32_t Dialog_Last_Result()
{
    return Dialog_Stack.LastResult;
}

INT_PTR Dialog_Null_Proc(HWND, uint32_t, WPARAM, LPARAM)
{
    // Zero leaves each message to the default dialog handling, which suits Dialog_Measure's
    // throwaway dialog.
    return 0;
}

void Dialog_Move(HWND window, int32_t x, int32_t y)
{
    RECT rect;
    GetWindowRect(window, &rect);
    POINT origin;
    ClientToScreen(MainWindow, &origin);
    if (x == -1) {
        x = rect.left - origin.x;
    }
    if (y == -1) {
        y = rect.top - origin.y;
    }
    MoveWindow(window, x, y, rect.right - rect.left, rect.bottom - rect.top, false);
}
