#pragma once
#include <cstdint>

#include "platform/win32/user/dialog.h"
#include "platform/win32/win_types.h"

// The open game dialogs, bottom first. Every menu and set-up screen is a
// dialog built from one of the program's templates as a child of the main
// window; it stays on this stack from its creation to its destruction.
struct DialogStackEntry {
    HWND Window = nullptr;
    uint32_t ID = 0;
};

class DialogStackClass {
public:
    static constexpr int32_t CAPACITY = 64;

    // The next slot, cleared; -1 (nothing changes) when all are used.
    int32_t Reserve();
    // Takes entry `index` out, moving the ones above it down.
    void Remove_At(int32_t index);
    // From the bottom; -1 when the window is not on the stack.
    int32_t Index_Of(HWND window) const;
    // Top = the last entry, or {none, 0} when empty.
    void Update_Top();
    void Reset();

    DialogStackEntry Entries[CAPACITY];
    int32_t Count = 0;
    HWND TopWindow = nullptr;
    uint32_t TopID = 0;
    // The code given to the latest Dialog_Close.
    int32_t LastResult = 0;
};

extern DialogStackClass Dialog_Stack;

// The count of live game dialogs: while it is not zero the sidebar does
// not scroll and the display knows a dialog is open.
inline int32_t Dialogs_Open = 0;

// The creation parameter of Dialog_Create's dialogs (the lParam of their
// WM_INITDIALOG), alive only while the dialog is being created.
struct DialogInitRecord {
    uint32_t ID = 0;
    LPARAM Parameter = 0;
};

// Creates dialog `id` (its low 16 bits) over the main window, hidden, on top
// of the stack and in the pump's modeless list. None when the template is
// missing, the creation fails or the stack is full; the stack is then as it
// was.
HWND Dialog_Create(uint32_t id, DLGPROC procedure, LPARAM parameter);
// Shows it in front and empties the keyboard queue.
void Dialog_Show(HWND window);
// Destroys the window and takes its entry (wherever it is) off the stack;
// the others keep their order. The new top, or the main window, gets the
// focus.
void Dialog_Destroy(HWND window);
// One pass of a modeless dialog loop: the messages, then a game frame of a
// connected multiplayer game or else the services. True when the game ended
// in that frame.
bool Dialog_Run_Frame();
// Its game-frame step alone: SERVICES when no game frame is due (not a
// connected multiplayer game, frames held, or no game loop), RAN after one
// (or when one is already running), GAME_ENDED when the game ended in it.
enum class DialogFrame { SERVICES, RAN, GAME_ENDED };
DialogFrame Dialog_Game_Frame();

// As Dialog_Create, with no init record: raises Dialogs_Open, scales the
// dialog, shows it only with `show`, and always brings it to the front with
// the focus.
HWND Dialog_Create_Ex(HINSTANCE instance, uint32_t id, HWND parent, DLGPROC procedure, bool show);
// Closes the window (none: the top dialog) and every dialog above it; the
// one below becomes the top and is told so. False, changing nothing, when
// the window is not on the stack.
bool Dialog_Close(HWND window, int32_t code);
// Runs the messages until the window leaves the stack; a poll that answers
// 1 closes it with code 2. The last close result.
int32_t Dialog_Run_Loop(HWND window, int32_t (*poll)(), bool front, bool show);

// The highest entry with the id; none when no entry has it.
HWND Dialog_Find_By_ID(uint32_t id);
// The entry directly below / above the window; none at the bottom / top or
// off the stack.
HWND Dialog_Find_Parent(HWND window);
HWND Dialog_Find_Child(HWND window);
bool Dialog_Is_Open(HWND window);
HWND Dialog_Top_Window();
uint32_t Dialog_Top_ID();
int32_t Dialog_Last_Result();

// Handles nothing.
INT_PTR Dialog_Null_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
// Moves the window to (x, y) of the main window's client area; -1 keeps the
// axis where it is. The size stays; nothing is repainted.
void Dialog_Move(HWND window, int32_t x, int32_t y);
