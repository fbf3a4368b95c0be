#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The input-session recorder sits between every message loop of the program
// and the window layer: the loops peek and get through it, and the keyboard
// queue asks it which keys are held. Recording keeps the messages of the
// registered windows, the cursor position and the held keys in a memory
// ring that a worker thread writes to the session file; play-back feeds a
// recorded file back in place of the real input, each message on the same
// pass of the message loops as it was recorded, so a whole session replays.
//
// The session file has no header: a sequence of records, each a 12-byte
// header and a payload, little-endian.
//
//   offset 0  u32  GameFrame when recorded (not used on play-back)
//          4  u32  pass count when recorded
//          8  u32  kind: 1 cursor, 0 window message
//   kind 1 12  s32 x, s32 y: the cursor in surface coordinates (20 bytes)
//   kind 0 12  u32 window index in the window table, message, wParam,
//              lParam, time, pt.x, pt.y (40 bytes)
//
// For example a cursor at (3, 4) on pass 7 of frame 2 is
//   02 00 00 00  07 00 00 00  01 00 00 00  03 00 00 00  04 00 00 00
// A file is outside input: play-back ends at a kind it does not know, or
// when the data runs out with less than a whole record left.

// What the command line asked for: 0 nothing, 1 record, 2 play back
// "session.ipb". The last of "-record" and "-play" wins.
inline int32_t InputSessionMode = 0;

constexpr int32_t INPUT_RECORDER_IDLE = 0;
constexpr int32_t INPUT_RECORDER_RECORDING = 1;
constexpr int32_t INPUT_RECORDER_PLAYING = 2;

constexpr int32_t INPUT_RECORD_HEADER_SIZE = 12;
constexpr int32_t INPUT_RECORD_CURSOR_SIZE = 20;
constexpr int32_t INPUT_RECORD_MESSAGE_SIZE = 40;
constexpr uint32_t INPUT_RECORD_MESSAGE = 0;
constexpr uint32_t INPUT_RECORD_CURSOR = 1;

// The smallest ring; a smaller size asked for is raised to it.
constexpr int32_t INPUT_RECORDER_MIN_RING = 10240;
// The worker thread's period.
constexpr uint32_t INPUT_RECORDER_PERIOD_MS = 100;
// What a keystroke into a password edit is recorded as: the character, and
// the key that types it (the keypad's multiply key).
constexpr uint8_t INPUT_RECORDER_PASSWORD_CHAR = '*';
constexpr uint32_t INPUT_RECORDER_PASSWORD_KEY = 0x6A;

// Sets the recorder up: the window table (capacity windows; 0 or less
// fails), the ring (at least INPUT_RECORDER_MIN_RING bytes) and the worker
// thread, then registers MainWindow when there is one. A failure leaves
// everything shut down and answers false; the program runs without a
// session. A refused thread priority is logged and the thread runs on.
bool InputRecorder_Init(int32_t window_capacity, int32_t ring_size);
// Open the session file ("wb" or "rb") when set up and no file is open;
// the mode becomes 1 or 2. Play-back fills the ring from the file at once.
// Whether the file is open.
bool InputRecorder_Start_Recording(const char* file_name);
bool InputRecorder_Start_Playback(const char* file_name);
// While recording: writes everything buffered to the file and flushes it
// (the crash handler's call, so that a crash keeps the recording).
void InputRecorder_Flush();
// Ends a session (a recording is written out first), stops the thread (at
// most 5000 ms) and frees everything; safe when not set up.
void InputRecorder_Shutdown();
// The ring's size in bytes; 0 when not set up.
int32_t InputRecorder_Ring_Size();

// 0 idle, 1 recording, 2 playing back; any thread may ask.
int32_t InputRecorder_Mode();
bool InputRecorder_Is_Active();

// Every message loop counts each of its passes before it peeks; the count,
// from 0 at the start of a session, is the time base of a recording.
void InputRecorder_Count_Pass();
uint32_t InputRecorder_Pass_Count();

// PeekMessageA and GetMessageA through the recorder; the get answers false
// for WM_QUIT (and for a window filter that is no window).
// Recording: a changed cursor position is recorded first; a message of a
// registered window is recorded as it is delivered, one of any other window
// is removed and never reaches the caller (an unregistered window's
// WM_PAINT is dispatched and its window validated, or it would come back
// for ever). A keystroke into a password edit is recorded as the
// placeholder. A message peeked without removal and then got is recorded
// twice.
// Play-back: real input is dropped (WM_PAINT is dispatched; Escape ends the
// play-back); each call consumes one recorded message, whatever its filters
// and remove flag, once the pass count has reached the record's; false
// until then. When play-back ends the call goes on with the real input.
// A get that finds no record due on this pass ends play-back: the session
// no longer matches the recording.
bool InputRecorder_Peek_Message(MSG* msg, HWND window, uint32_t first, uint32_t last, uint32_t remove);
bool InputRecorder_Get_Message(MSG* msg, HWND window, uint32_t first, uint32_t last);

// The keyboard queue reports each key it queues; kept (0x8000 held, 0
// released) only while a session is recorded or played back.
void InputRecorder_Record_Key(int32_t virtual_key, bool release);
// GetKeyState and GetAsyncKeyState while idle, the kept state in a session.
int16_t InputRecorder_Get_Key_State(int32_t virtual_key);
int16_t InputRecorder_Get_Async_Key_State(int32_t virtual_key);

// The windows whose messages a session keeps, by their index in the table.
// Adding ignores null and a window already there and takes the first empty
// slot; removing clears the window's slot. Null for an index out of range
// or when not set up.
void InputRecorder_Add_Window(HWND window);
void InputRecorder_Remove_Window(HWND window);
HWND InputRecorder_Window(int32_t index);
