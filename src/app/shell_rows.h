#pragma once
#include <cstdint>
#include <vector>

#include "app/clear_lists.h"
#include "app/message_pump.h"
#include "foundation/row_owner.h"
#include "platform/win32/win_types.h"

// A modeless dialog's share of the messages until the dialog manager gives
// it keyboard navigation: a message for the dialog or one of its children
// is translated and dispatched there (true); any other is left (false).
bool Modeless_Dialog_Message(HWND dialog, MSG* msg);

// The window's GameToolTip made and deleted; a message shown to it
// (app/game_tool_tip.cpp).
void Game_Tool_Tip_Create(HWND window);
void Game_Tool_Tip_Delete();
void Game_Tool_Tip_Relay(const MSG& msg);
// The map view's share of the main window's messages (display/scroll.cpp):
// its mouse filter, and the end of a drag scroll at WM_RBUTTONUP.
void Scroll_Window_Message(uint32_t& message, WPARAM& wparam, LPARAM& lparam);
void Scroll_Drag_Off();

// Steps of the main window, the message pump and the debug screen that other
// parts of the game carry out. Each owner fills its entries as it arrives;
// while an entry is null its step is skipped and the part answers as it does
// before it exists: no network transport, no scrolling by the map, no tool
// tips, no sidebar, no game-drawn dialogs and no
// accelerator tables, no test sounds.
struct ShellRowTable {
    // Main_Window_Proc, before anything else: the network transport's socket
    // events (its own message number, or WM_USER + 117). -1 when the
    // transport is missing or the message is not one of them; else 0 when
    // it handled the message, 1 when the default procedure should answer.
    int32_t (*Socket_Event)(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) = nullptr;
    // Main_Window_Proc, second: the map view's mouse filter, which may
    // change the message in place (ScrollClass::Window_Message).
    void (*Scroll_Window_Message)(uint32_t& message, WPARAM& wparam, LPARAM& lparam) = ::Scroll_Window_Message;
    // WM_RBUTTONUP ends a scroll by dragging with the right button.
    void (*Scroll_Drag_Off)() = ::Scroll_Drag_Off;
    // WM_CREATE makes the window's GameToolTip (which may fail: no tips);
    // WM_DESTROY deletes it; the pump shows it every message it takes.
    void (*Tool_Tip_Create)(HWND window) = Game_Tool_Tip_Create;
    void (*Tool_Tip_Delete)() = Game_Tool_Tip_Delete;
    void (*Tool_Tip_Relay)(const MSG& msg) = Game_Tool_Tip_Relay;
    // Painting with a scenario on screen copies the whole sidebar to the
    // window; a restored sidebar surface asks for the sidebar's full redraw.
    void (*Blit_Sidebar)(bool complete) = nullptr;
    void (*Sidebar_Full_Redraw)() = nullptr;
    // The wheel runs "SidebarUp" or "SidebarDown" through the command list.
    void (*Execute_Command_By_Name)(const char* name) = ::Execute_Command_By_Name;
    // The game-drawn dialog on top, null when none.
    HWND (*Dialog_Top_Window)() = nullptr;
    // IsDialogMessageA for a modeless dialog (the pump's rule until the
    // dialog manager brings keyboard navigation) and TranslateAcceleratorA.
    bool (*Is_Dialog_Message)(HWND dialog, MSG* msg) = Modeless_Dialog_Message;
    bool (*Translate_Accelerator)(HWND window, HACCEL table, MSG* msg) = nullptr;
    // The version information dialog (template 212) with
    // Version_Info_Lines.
    void (*Version_Info_Dialog)() = nullptr;
    // The debug screen's test keys: speak speech entry `index` of `type`
    // with a priority; how many speech entries there are; play a sound
    // effect by name at full volume (toggle: stop the one bound to the test
    // handle when it plays, else play it bound to it); open a test stream
    // playing a file (false when it could not); stop and release the newest
    // one; run the stream service once.
    void (*Test_Speak)(int32_t index, int32_t type, int32_t priority) = nullptr;
    int32_t (*Speech_Count)() = nullptr;
    void (*Test_Sound_Effect)(const char* name, bool toggle) = nullptr;
    bool (*Test_Stream_Open)(const char* file) = nullptr;
    void (*Test_Stream_Close)() = nullptr;
    void (*Test_Stream_Service)() = nullptr;
};
extern ShellRowTable ShellRows;

// An entry still null and the work that fills it.
using ShellRowOwner = RowOwner;
std::vector<ShellRowOwner> Missing_Shell_Rows();
