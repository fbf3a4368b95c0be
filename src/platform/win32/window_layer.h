#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/imm.h"
#include "platform/win32/input_record.h"
#include "platform/win32/win_types.h"
#include "platform/win32/window.h"

// What the window layer's sources share among themselves; nothing outside
// platform/win32 includes this.
class MessageTrace;
struct HFONT__;

namespace win32_layer {

// A 256-entry key state: bit 7 down, bit 0 toggled.
using KeyTable = std::array<uint8_t, 256>;

struct WindowClassRecord {
    std::string Name;
    WNDCLASSA Class;
    uint16_t Atom = 0;
    int32_t Windows = 0;
};

// What a dialog keeps beside its window longs.
struct DialogRecord {
    HFONT__* Font = nullptr;
    // DM_SETDEFID's id, when one was set.
    bool HasDefaultId = false;
    uint32_t DefaultId = 0;
    // The control that had the focus when the dialog last lost it.
    HWND SavedFocus = nullptr;
    bool Ended = false;
    intptr_t Result = 0;
    // The owner a modal loop disabled, enabled again when the dialog ends.
    HWND DisabledOwner = nullptr;
};

struct WindowRecord {
    HWND Handle = nullptr;
    WindowClassRecord* Class = nullptr;
    std::string Title;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    WNDPROC Procedure = nullptr;
    LONG_PTR UserData = 0;
    LONG_PTR Id = 0;
    HINSTANCE Instance = nullptr;
    // A child's parent (its Rect is in the parent's client area), else null.
    HWND Parent = nullptr;
    HWND Owner = nullptr;
    RECT Rect;
    bool HasUpdate = false;
    bool Erase = false;
    RECT Update;
    std::vector<uint8_t> Extra;
    HIMC Ime = nullptr;
    bool Destroying = false;
    // Child windows, the top of the Z-order first.
    std::vector<HWND> Children;
    // Set for a window made by the dialog manager.
    std::unique_ptr<DialogRecord> Dialog;
};

// window.cpp
WindowRecord* Find_Window(HWND window);
// A registered class by name (ASCII case folded), or null.
const WindowClassRecord* Find_Window_Class(const char* name);
// Live windows, oldest first.
const std::vector<HWND>& Window_Order();
// The window itself unless it is a child: then its first non-child parent.
HWND Top_Level(HWND window);
// The window is ancestor or one of its children.
bool Is_Within(HWND window, HWND ancestor);
// Screen point of the client area's corner.
POINT Client_Origin(HWND window);
uint32_t Class_Style(HWND window);
// Top-level windows, the top of the Z-order first.
const std::vector<HWND>& Top_Levels();
// A window's children, or the top-level windows for null; null for a bad
// window.
const std::vector<HWND>* Children_Of(HWND window);
bool Is_Child_Window(HWND window);
// Which children an invalidation, validation or immediate paint reaches:
// those of a window without WS_CLIPCHILDREN (as InvalidateRect does), all,
// or none; each level by its own style for the first.
enum class ChildPaint : uint8_t { ByClipStyle, All, None };
bool Invalidate_Tree(HWND window, const RECT* rect, bool erase, ChildPaint children);
bool Validate_Tree(HWND window, const RECT* rect, ChildPaint children);
// WM_PAINT now to each shown window with an update rectangle, parents first.
void Paint_Tree_Now(HWND window, ChildPaint children);
// The first shown window with an update rectangle that the window filter
// lets through (null: any), in Z-order with parents before children.
HWND Window_To_Paint(HWND filter);
// Windows with an update rectangle.
int32_t Windows_With_Update();
// The program gained the input focus in this window (null: the active one or
// the first shown), or lost it.
void App_Focus_Gained(HWND window);
void App_Focus_Lost();
// A backend reports the window moved to this screen point: WM_MOVING may
// shift it, then it moves there and gets WM_MOVE.
void Window_Moved_By_User(HWND window, int32_t x, int32_t y);
void Reset_Windows();

// message_queue.cpp
// Queues an input message; the key state it carries becomes the thread's
// when the message is removed. A mouse message carries the hit-test code of
// its window.
void Queue_Input(const MSG& msg, std::shared_ptr<const KeyTable> keys, LRESULT hit_test = 1);
// The trace that SendMessageA records into, or null.
extern MessageTrace* Active_Trace;
void Queue_Window_Created(HWND window);
// Drops its queued messages and timers; posts to it fail from now on.
void Queue_Window_Destroyed(HWND window);
void Reset_Queue();

// input_state.cpp
uint8_t Async_Key(int32_t virtual_key);
void Set_Async_Key(int32_t virtual_key, uint8_t state);
// The async state as the thread's key state will see it (buttons swapped).
std::shared_ptr<const KeyTable> Key_State_Snapshot();
void Set_Thread_Key_State(const KeyTable& keys);
POINT Stored_Cursor();
void Store_Cursor(POINT point);
bool Buttons_Swapped();
void Set_Desktop_Size(int32_t width, int32_t height);
void Reset_Input_State();

// input_translator.cpp
void Translate_Input(const InputRecord& record);
// Ends the records of one drain: a focus lost with no gain after it in the
// same drain is the program losing the focus.
void End_Input_Batch();
bool Composing();
const std::u16string& Composition_Text();
int32_t Composition_Caret();
const std::u16string& Result_Text();
void Reset_Translator();

// imm.cpp
// The program's one input context, which windows hold until told otherwise.
HIMC Program_Ime_Context();

// user/window_tree.cpp
// Where a mouse event at the screen point over the base window goes: the
// capture, else the deepest visible, enabled window of the base's tree under
// the point (HTTRANSPARENT ones passed over), else the base; its hit code.
HWND Mouse_Target(HWND base, POINT screen, LRESULT& hit_test);
// Run as a mouse message leaves the queue: WM_MOUSEACTIVATE for a button
// press over an inactive top-level window (which may activate it), then
// WM_SETCURSOR unless the mouse is captured. False when the message is to
// be dropped.
bool Mouse_Message_Taken(const MSG& msg, LRESULT hit_test);

// user/dialog.cpp
// Registers the dialog class and the standard controls once after each
// reset of the layer (before the first window is made).
void Ensure_Standard_Classes();
void Reset_Dialog_Manager();

// user/gdi.cpp
void Reset_Gdi();

// user/image_list.cpp
// A live list of `count` images of the size.
HIMAGELIST Make_Image_List(int32_t width, int32_t height, int32_t count);
// Destroys every list and ends the drag.
void Reset_Image_Lists();

// window_system.cpp
// Turns the backend's pending events into messages.
void Drain_Input();

// message_queue.cpp
// Set by the socket layer once it starts: posts the sockets' due events,
// waiting at most wait_msec for one; false while no socket is registered.
extern bool (*Socket_Events)(int32_t wait_msec);
// Brings a window's desktop window in step with it (SDL only).
void Desktop_Window_Changed(HWND window);
void Unbind_Desktop_Window(HWND window);
void Warp_Cursor(POINT screen);
void Desktop_Capture(bool captured);
void Desktop_Show_Cursor(bool shown);
bool Ime_Available();
void Cancel_Composition();
void Set_Composition_Area(HWND window, const RECT& client_area);

}  // namespace win32_layer
