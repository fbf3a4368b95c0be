#pragma once
#include <cstdint>

// Named mutexes shared by the user's processes, as the program's single-
// instance guard and the autoplay program's handshake use them.
//
// A mutex lives in a folder of the user's own: $XDG_RUNTIME_DIR, else
// /tmp/xengine-<uid> made with mode 0700 (refused when it belongs to someone
// else or others may enter it). "<name>.lock" exists while any process holds
// a handle (a shared flock); "<name>.owner" is held exclusively by the
// owner. Both locks go with the process, so a crashed copy leaves no mutex
// behind.
//
// A running copy may also serve "<name>.sock", a UNIX stream socket beside
// the lock: one byte RAISE_REQUEST from another copy asks it to bring its
// window to the front; any other byte is ignored.

using HANDLE = void*;

constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr uint32_t ERROR_ACCESS_DENIED = 5;
constexpr uint32_t ERROR_ALREADY_EXISTS = 183;
constexpr uint32_t MUTEX_ALL_ACCESS = 0x1F0001;
constexpr uint32_t WAIT_OBJECT_0 = 0;
constexpr uint32_t WAIT_TIMEOUT = 258;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;
constexpr uint32_t INFINITE = 0xFFFFFFFF;
constexpr uint8_t RAISE_REQUEST = 'R';

// The error of the last call below on this thread.
uint32_t GetLastError();

// Opens the mutex, making it when no process holds it; the last error is
// ERROR_ALREADY_EXISTS when it was there before (the handle is good either
// way) and 0 otherwise. With initial_owner the caller also owns it when it
// is free. Null (and the last error set) when the folder or file cannot be
// had or the name is empty or holds a slash.
HANDLE CreateMutexA(void* attributes, bool initial_owner, const char* name);
// A handle when some process holds the mutex, else null with
// ERROR_FILE_NOT_FOUND.
HANDLE OpenMutexA(uint32_t access, bool inherit, const char* name);
// Takes ownership: WAIT_OBJECT_0 at once or when the owner lets go,
// WAIT_TIMEOUT after `milliseconds` of the foundation clock, WAIT_FAILED for
// a bad handle. Polls; a test clock that advances as it is read ends the
// wait without real time passing.
uint32_t WaitForSingleObject(HANDLE handle, uint32_t milliseconds);
bool ReleaseMutex(HANDLE handle);
// Lets go of the handle (and its ownership); the mutex ends with its last
// handle. Also stops the raise listener of a handle that serves one.
bool CloseHandle(HANDLE handle);

// The folder the mutexes live in ("" when none can be had safely).
const char* Named_Mutex_Folder();

// Serves the raise socket of the mutex behind the handle on a thread of its
// own: each RAISE_REQUEST byte calls on_raise (on that thread). False when
// the socket cannot be made; nothing changes then.
bool Serve_Raise_Requests(HANDLE handle, void (*on_raise)());
// Sends RAISE_REQUEST to the copy serving the named mutex's socket; false
// when none answers.
bool Send_Raise_Request(const char* name);
