#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The input-session recorder sits between every message loop of the program
// and the window layer: the loops peek and get through it, and the keyboard
// queue asks it which keys are held, so that a recorded session could replay
// the same answers. Only its idle form exists: nothing is recorded or played
// back, and every call passes straight to the window layer.

// What the command line asked for: 0 nothing, 1 record, 2 play back
// "session.ipb". The last of "-record" and "-play" wins.
inline int32_t InputSessionMode = 0;

// 0 idle, 1 recording, 2 playing back; always 0 here.
int32_t InputRecorder_Mode();
bool InputRecorder_Is_Active();

// Every message loop counts each of its passes before it peeks; the count is
// the time base of a recording.
void InputRecorder_Count_Pass();
uint32_t InputRecorder_Pass_Count();

// PeekMessageA and GetMessageA through the recorder; the get answers false
// for WM_QUIT (and for a window filter that is no window).
bool InputRecorder_Peek_Message(MSG* msg, HWND window, uint32_t first, uint32_t last, uint32_t remove);
bool InputRecorder_Get_Message(MSG* msg, HWND window, uint32_t first, uint32_t last);

// The keyboard queue reports each key it queues; kept only while a session
// is recorded or played back.
void InputRecorder_Record_Key(int32_t virtual_key, bool release);
// GetKeyState and GetAsyncKeyState while idle.
int16_t InputRecorder_Get_Key_State(int32_t virtual_key);
int16_t InputRecorder_Get_Async_Key_State(int32_t virtual_key);

// The windows whose messages a session keeps. The table exists only while a
// session is set up, so idle these keep nothing and the lookup answers null.
void InputRecorder_Add_Window(HWND window);
void InputRecorder_Remove_Window(HWND window);
HWND InputRecorder_Window(int32_t index);
