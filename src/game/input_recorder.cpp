/*
 * Records window messages and cursor moves into a file and later plays them back in place of live
 * input. Both pass through one ring: while recording, the caller's peeks fill it and a worker
 * thread writes it out; in play-back the worker fills it and the peeks empty it. Each record is
 * stamped with the pass count, and play-back holds it until that pass comes, so the program must
 * count its passes alike in both runs. Init comes before any session, and windows must be
 * registered in the same order, because records name them by slot.
 */
#include "game/input_recorder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "audio/audio_ring.h"
#include "audio/audio_timing.h"
#include "foundation/byte_order.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/ddraw_setup.h"
#include "platform/thread/named_thread.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/win32.h"

namespace {

// How long Shutdown waits for the worker thread.
constexpr uint32_t THREAD_JOIN_MS = 5000;
// How long play-back waits for the worker at a time before it looks again.
constexpr auto REFILL_WAIT = std::chrono::milliseconds(250);

struct RecorderState {
    // A program that ends without Shutdown (through exit) keeps its
    // recording.
    ~RecorderState();

    bool Initialised = false;
    // Changed only under the data lock but read without it by the peek and key functions, hence
    // atomic.
    std::atomic<int32_t> Mode{INPUT_RECORDER_IDLE};
    std::FILE* File = nullptr;
    // The file has no more to give; the ring may still hold unread bytes.
    bool EndOfData = false;
    AudioRing* Ring = nullptr;
    AudioAccess* Producer = nullptr;
    // Both accesses belong to the ring and are released before it is destroyed.
    AudioAccess* Consumer = nullptr;

    // Its length is fixed by Init; null marks a free slot. The position of a window is what a
    // record stores, as handles differ from run to run.
    std::vector<HWND> Windows;
    int32_t WindowCount = 0;
    // The last successful lookup of Window_Index, null when there is none.
    HWND LastWindow = nullptr;
    int32_t LastIndex = -1;

    // Stands in for the real keyboard during a session: 0x8000 for down, 0 for up.
    int16_t Keys[256] = {};

    int32_t CursorX = 0;
    int32_t CursorY = 0;
    // The position last written to a record; a new one is made only when the cursor has left it.
    int32_t RecordedX = 0;
    int32_t RecordedY = 0;

    // A header already taken from the ring whose pass has not come yet. It survives between peeks,
    // so that it is not read twice.
    uint8_t PendingHeader[INPUT_RECORD_HEADER_SIZE] = {};
    bool HeaderPending = false;

    std::atomic<uint32_t> ThreadPasses{0};
    AudioTiming ThreadClock{};

    // Guards the file, the mode's changes, EndOfData and every ring transfer.
    std::mutex DataLock;
    // Signalled after each pass of the worker, for a starved play-back.
    std::condition_variable Refilled;
    // Guards the cursor fields, which the cursor's thread may read.
    std::mutex CursorLock;

    // Last, so that at exit it stops before the locks it uses go.
    NamedThread Thread;
};

RecorderState State;
// Compared with the stamps in the records; each session starts it from 0.
uint32_t PassCount = 0;

int32_t Half_Ring()
{
    return AudioRing_Size(State.Ring) / 2;
}

// Play-back: reads as much as the ring takes; a short read means the file
// holds no more. Data lock held.
void Fill_Ring()
{
    const int32_t room = AudioAccess_Bytes_Available(State.Producer);
    // A full ring must not reach the test below, where moving nothing would count as the end of
    // the file.
    if (room <= 0) {
        return;
    }
    int32_t moved = 0;
    const int32_t result = AudioAccess_Stdio_Transfer(State.Producer, State.File, room, &moved);
    // With room for 4096 bytes, a transfer of 1000 marks the end.
    if (result != 1 || moved < room) {
        State.EndOfData = true;
    }
}

// Recording: writes up to n buffered bytes and flushes the file. Data lock
// held.
void Write_Out(int32_t n)
{
    n = std::min(n, AudioAccess_Bytes_Available(State.Consumer));
    if (n > 0) {
        int32_t moved = 0;
        AudioAccess_Stdio_Transfer(State.Consumer, State.File, n, &moved);
    }
    // Flushed even when nothing was moved, so that bytes still in the stdio buffer reach the file
    // as well.
    std::fflush(State.File);
}

// Also works with no file open. What the ring still holds is thrown away, so a recording must be
// written out first. Data lock held.
void Close_File()
{
    if (State.File != nullptr) {
        std::fclose(State.File);
        State.File = nullptr;
    }
    State.Mode.store(INPUT_RECORDER_IDLE);
    State.HeaderPending = false;
    if (State.Ring != nullptr) {
        AudioRing_Reset(State.Ring);
    }
}

// A recording's last bytes go out before the file closes. Data lock held.
void Stop_Session()
{
    if (State.Mode.load() == INPUT_RECORDER_RECORDING && State.File != nullptr) {
        Write_Out(AudioAccess_Bytes_Available(State.Consumer));
    }
    Close_File();
}

RecorderState::~RecorderState()
{
    // Stopped before the lock is taken: the worker needs that lock to finish its pass and would
    // otherwise run into the time limit.
    Thread.Stop(THREAD_JOIN_MS);
    std::lock_guard lock(DataLock);
    Stop_Session();
}

// One turn of the worker, which moves data only when the ring is half used up. For a ring of 8192
// bytes, play-back refills below 4096 readable bytes, and recording writes out up to 4096 once
// less than 4096 are free.
void Thread_Pass()
{
    AudioTiming_Update(&State.ThreadClock, Audio_Clock());
    {
        std::lock_guard lock(State.DataLock);
        if (State.File != nullptr) {
            const int32_t mode = State.Mode.load();
            if (mode == INPUT_RECORDER_PLAYING && !State.EndOfData &&
                AudioAccess_Bytes_Available(State.Consumer) < Half_Ring()) {
                Fill_Ring();
            } else if (mode == INPUT_RECORDER_RECORDING && AudioAccess_Bytes_Available(State.Producer) < Half_Ring()) {
                Write_Out(Half_Ring());
            }
        }
    }
    // Signalled after the lock is released, and also after a pass that moved nothing, so a waiting
    // reader looks again at the ring and at EndOfData.
    State.Refilled.notify_all();
}

void Thread_Main(ThreadControl& control)
{
    while (!control.Quit_Requested()) {
        Thread_Pass();
        control.Wait_For_Quit(INPUT_RECORDER_PERIOD_MS);
        State.ThreadPasses.fetch_add(1);
    }
}

// Fills the first 12 bytes of a record: game frame, pass, kind. Play-back uses the pass and the
// kind only.
void Put_Header(uint8_t* record, uint32_t kind)
{
    Write_LE32(record, uint32_t(GameFrame));
    Write_LE32(record + 4, PassCount);
    Write_LE32(record + 8, kind);
}

// A whole record goes into the ring, or nothing: when it does not fit, what
// the ring holds is written out first (the thread fell behind), so that a
// recording never loses a record.
void Put_Record(uint8_t* record, int32_t size)
{
    std::lock_guard lock(State.DataLock);
    // Looked at again under the lock, because the session may have ended since the caller saw it
    // recording.
    if (State.Mode.load() != INPUT_RECORDER_RECORDING) {
        return;
    }
    if (AudioAccess_Bytes_Available(State.Producer) < size) {
        Write_Out(AudioAccess_Bytes_Available(State.Consumer));
    }
    if (AudioAccess_Bytes_Available(State.Producer) >= size) {
        AudioAccess_Copy(State.Producer, record, size);
    }
}

void Record_Cursor()
{
    if (Mouse == nullptr) {
        return;
    }
    POINT point;
    GetCursorPos(&point);
    int32_t x = point.x;
    int32_t y = point.y;
    // Records hold converted coordinates, the same kind that play-back hands to Set_Mouse_XY.
    Mouse->Convert_Coordinate(x, y);
    {
        std::lock_guard lock(State.CursorLock);
        if (x == State.RecordedX && y == State.RecordedY) {
            return;
        }
        State.CursorX = x;
        State.CursorY = y;
        State.RecordedX = x;
        State.RecordedY = y;
        Mouse->Set_Mouse_XY(x, y);
    }
    uint8_t record[INPUT_RECORD_CURSOR_SIZE];
    Put_Header(record, INPUT_RECORD_CURSOR);
    Write_LE32(record + 12, uint32_t(x));
    Write_LE32(record + 16, uint32_t(y));
    // The cursor lock is already released here, so it is not held while the data lock is waited
    // for.
    Put_Record(record, INPUT_RECORD_CURSOR_SIZE);
}

bool Is_Key_Message(uint32_t message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool Is_Char_Message(uint32_t message)
{
    return message == WM_CHAR || message == WM_DEADCHAR || message == WM_SYSCHAR || message == WM_SYSDEADCHAR ||
           message == WM_IME_CHAR;
}

// What a password edit's keystroke is recorded as: a key or character that
// would type a visible character becomes the placeholder; control keys
// (Backspace, Enter, ...) stay, they show no more than the placeholder's
// count does.
void Hide_Password_Keystroke(MSG& msg)
{
    // Characters from 0x20 up are visible: 'a' (0x61) is replaced, Enter (0x0D) is kept.
    if (Is_Char_Message(msg.message) && msg.wParam >= 0x20) {
        msg.wParam = INPUT_RECORDER_PASSWORD_CHAR;
    } else if (Is_Key_Message(msg.message) && MapVirtualKeyA(uint32_t(msg.wParam), MAPVK_VK_TO_CHAR) >= 0x20) {
        // The scan code is replaced too, since it would still tell which key was pressed. An
        // lParam of 0x01350001 keeps its repeat count of 1 and gets the placeholder's scan code.
        const uint32_t scan = MapVirtualKeyA(INPUT_RECORDER_PASSWORD_KEY, MAPVK_VK_TO_VSC) & 0xFF;
        // Scan code in bits 16-23, the extended flag in bit 24.
        msg.lParam = LPARAM((uint32_t(msg.lParam) & ~0x01FF0000u) | (scan << 16));
        msg.wParam = INPUT_RECORDER_PASSWORD_KEY;
    }
}

// The slot of a registered window, or -1. Null is turned away first, as it would otherwise match a
// free slot. Failed lookups are not remembered, so a window added later is found.
int32_t Window_Index(HWND window)
{
    if (window == nullptr) {
        return -1;
    }
    if (window == State.LastWindow) {
        return State.LastIndex;
    }
    for (size_t i = 0; i < State.Windows.size(); ++i) {
        if (State.Windows[i] == window) {
            State.LastWindow = window;
            State.LastIndex = int32_t(i);
            return State.LastIndex;
        }
    }
    return -1;
}

// Takes the message by value: the password replacement changes the recorded copy, while the
// caller's message stays as typed.
void Record_Message(int32_t index, MSG msg)
{
    if ((Is_Key_Message(msg.message) || Is_Char_Message(msg.message)) && Edit_Is_Password(msg.hwnd)) {
        Hide_Password_Keystroke(msg);
    }
    uint8_t record[INPUT_RECORD_MESSAGE_SIZE];
    Put_Header(record, INPUT_RECORD_MESSAGE);
    const uint32_t fields[7] = {uint32_t(index), msg.message, uint32_t(msg.wParam), uint32_t(msg.lParam),
                                msg.time, uint32_t(msg.pt.x), uint32_t(msg.pt.y)};
    for (int i = 0; i < 7; ++i) {
        // The seven fields lie at offsets 12 to 36, so the record fills 40 bytes. Play-back reads
        // them in this order.
        Write_LE32(record + 12 + 4 * i, fields[i]);
    }
    Put_Record(record, INPUT_RECORD_MESSAGE_SIZE);
}

// A WM_PAINT that is not passed on is still painted, and its window
// validated: the window layer makes one for as long as the window needs it.
void Paint_Now(const MSG& msg)
{
    DispatchMessageA(&msg);
    ValidateRect(msg.hwnd, nullptr);
}

// Takes the data lock itself, so the caller must not hold it.
void End_Playback()
{
    std::lock_guard lock(State.DataLock);
    Close_File();
}

// Waits until the ring holds n bytes; false, with nothing read, when the
// file has no more and less than n are left (or the thread is gone).
bool Wait_For_Bytes(std::unique_lock<std::mutex>& lock, int32_t n)
{
    for (;;) {
        // Tested before EndOfData, so that the bytes left in the ring are still delivered after
        // the file has run out.
        if (AudioAccess_Bytes_Available(State.Consumer) >= n) {
            return true;
        }
        if (State.EndOfData || !State.Thread.Is_Running()) {
            return false;
        }
        // The wait gives the lock up, without which the worker could not refill. The time limit
        // brings the loop back to Is_Running if no signal comes.
        State.Refilled.wait_for(lock, REFILL_WAIT);
    }
}

// Gets all n bytes or none. Must be called without the data lock.
bool Read_Bytes(uint8_t* bytes, int32_t n)
{
    std::unique_lock lock(State.DataLock);
    if (!Wait_For_Bytes(lock, n)) {
        return false;
    }
    AudioAccess_Copy(State.Consumer, bytes, n);
    return true;
}

// Message: the caller's MSG is filled. Not_Yet: the next record belongs to a later pass. Ended:
// the session is closed and live input takes over.
enum class Played { Message, Not_Yet, Ended };

// One record's turn of play-back.
Played Play_Record(MSG* msg)
{
    for (;;) {
        MSG real;
        // Live messages are taken off the queue and dropped, so that they do not mix with the
        // recorded ones; only Escape, which ends play-back, and paint messages have an effect.
        while (PeekMessageA(&real, nullptr, 0, 0, PM_REMOVE)) {
            if (real.message == WM_KEYDOWN && real.wParam == WPARAM(VK_ESCAPE)) {
                End_Playback();
                return Played::Ended;
            }
            if (real.message == WM_PAINT) {
                Paint_Now(real);
            }
        }
        if (!State.HeaderPending) {
            if (!Read_Bytes(State.PendingHeader, INPUT_RECORD_HEADER_SIZE)) {
                End_Playback();
                return Played::Ended;
            }
            State.HeaderPending = true;
        }
        // A record stamped 120 stays pending while the count is 118 or 119 and is played at 120.
        // One whose pass is already over is played at once.
        if (Read_LE32(State.PendingHeader + 4) > PassCount) {
            return Played::Not_Yet;
        }
        State.HeaderPending = false;
        const uint32_t kind = Read_LE32(State.PendingHeader + 8);
        if (kind == INPUT_RECORD_CURSOR) {
            uint8_t payload[INPUT_RECORD_CURSOR_SIZE - INPUT_RECORD_HEADER_SIZE];
            if (!Read_Bytes(payload, int32_t(sizeof(payload)))) {
                End_Playback();
                return Played::Ended;
            }
            std::lock_guard lock(State.CursorLock);
            State.CursorX = int32_t(Read_LE32(payload));
            State.CursorY = int32_t(Read_LE32(payload + 4));
            if (Mouse != nullptr) {
                Mouse->Set_Mouse_XY(State.CursorX, State.CursorY);
            }
            // A cursor move is no message for the caller, so the loop goes on to the next record.
            continue;
        }
        uint8_t payload[INPUT_RECORD_MESSAGE_SIZE - INPUT_RECORD_HEADER_SIZE];
        // Records carry no length, so after an unknown kind the start of the next one cannot be
        // found and play-back ends.
        if (kind != INPUT_RECORD_MESSAGE || !Read_Bytes(payload, int32_t(sizeof(payload)))) {
            End_Playback();
            return Played::Ended;
        }
        const HWND window = InputRecorder_Window(int32_t(Read_LE32(payload)));
        // The slot is empty in this run; the record has been read in full and is skipped.
        if (window == nullptr) {
            continue;
        }
        msg->hwnd = window;
        msg->message = Read_LE32(payload + 4);
        msg->wParam = WPARAM(Read_LE32(payload + 8));
        // The window layer packs lParam from 32 unsigned bits (MAKELPARAM).
        msg->lParam = LPARAM(Read_LE32(payload + 12));
        msg->time = Read_LE32(payload + 16);
        msg->pt.x = int32_t(Read_LE32(payload + 20));
        msg->pt.y = int32_t(Read_LE32(payload + 24));
        return Played::Message;
    }
}

bool Bad_Window_Filter(HWND window)
{
    // Null and -1 are special filters of the Windows message functions, not window handles, so
    // IsWindow is not asked about them.
    return window != nullptr && window != reinterpret_cast<HWND>(intptr_t(-1)) && !IsWindow(window);
}

// Opens the file for the mode, with an empty ring and the passes counted
// from 0. Data lock held.
bool Start_Session(const char* file_name, int32_t mode)
{
    // One session at a time: an open file must be closed before another is started.
    if (!State.Initialised || State.File != nullptr || file_name == nullptr) {
        return false;
    }
    // Recording empties a file that already exists.
    State.File = std::fopen(file_name, mode == INPUT_RECORDER_RECORDING ? "wb" : "rb");
    if (State.File == nullptr) {
        return false;
    }
    AudioRing_Reset(State.Ring);
    State.EndOfData = false;
    State.HeaderPending = false;
    PassCount = 0;
    // Set last, as the peek functions read the mode without the lock and must find the file and
    // the ring ready.
    State.Mode.store(mode);
    return true;
}

}  // namespace

// A second call while initialised returns false and leaves the running state alone. A failure
// after that goes through Shutdown, which copes with a half-built state.
bool InputRecorder_Init(int32_t window_capacity, int32_t ring_size)
{
    if (State.Initialised) {
        return false;
    }
    if (window_capacity <= 0) {
        InputRecorder_Shutdown();
        return false;
    }
    ring_size = std::max(ring_size, INPUT_RECORDER_MIN_RING);
    State.Windows.assign(size_t(window_capacity), nullptr);
    State.WindowCount = 0;
    State.LastWindow = nullptr;
    State.LastIndex = -1;

    // Started only when the audio clock still reads 0, so one already in use is not restarted.
    if (Audio_Clock() == 0) {
        Audio_Clock_Init();
    }
    AudioTiming_Init(&State.ThreadClock);
    AudioTiming_Set_Period(&State.ThreadClock, INPUT_RECORDER_PERIOD_MS);
    State.ThreadPasses.store(0);

    State.Ring = AudioRing_Create();
    if (AudioRing_Add_Blocks(State.Ring, 1, ring_size, 0) != 1) {
        InputRecorder_Shutdown();
        return false;
    }
    AudioRing_Reset(State.Ring);
    State.Producer = AudioRing_Acquire(State.Ring, AUDIO_ACCESS_WRITE);
    State.Consumer = AudioRing_Acquire(State.Ring, AUDIO_ACCESS_READ);
    if (State.Producer == nullptr || State.Consumer == nullptr) {
        InputRecorder_Shutdown();
        return false;
    }
    // Started after the ring and both accesses exist, because its passes use them. Until a session
    // opens a file, a pass moves no data.
    if (!State.Thread.Start("InputRecorder", ThreadPriority::Highest, Thread_Main)) {
        InputRecorder_Shutdown();
        return false;
    }

    std::fill(std::begin(State.Keys), std::end(State.Keys), int16_t(0));
    // Set only once everything has succeeded; Shutdown relies on it to know whether the mouse
    // query was installed.
    State.Initialised = true;
    Set_Mouse_Recorder_Query([] { return InputRecorder_Mode() != INPUT_RECORDER_IDLE; });
    // The table is empty at this point, so the main window, if it exists, gets slot 0.
    InputRecorder_Add_Window(MainWindow);
    return true;
}

bool InputRecorder_Start_Recording(const char* file_name)
{
    std::lock_guard lock(State.DataLock);
    return Start_Session(file_name, INPUT_RECORDER_RECORDING);
}

bool InputRecorder_Start_Playback(const char* file_name)
{
    std::lock_guard lock(State.DataLock);
    if (!Start_Session(file_name, INPUT_RECORDER_PLAYING)) {
        return false;
    }
    // Filled at once under the same lock, so the first peek need not wait for the worker.
    Fill_Ring();
    return true;
}

// Brings everything recorded so far into the file without ending the session; in any other mode it
// does nothing.
void InputRecorder_Flush()
{
    std::lock_guard lock(State.DataLock);
    if (State.Mode.load() == INPUT_RECORDER_RECORDING && State.File != nullptr) {
        Write_Out(AudioAccess_Bytes_Available(State.Consumer));
    }
}

// The order matters: the session is closed while the ring still exists, the worker is stopped with
// the lock free, and only then are the accesses and the ring released. Pointers are tested because
// Init may have failed before setting them.
void InputRecorder_Shutdown()
{
    {
        std::lock_guard lock(State.DataLock);
        Stop_Session();
    }
    State.Windows.clear();
    State.WindowCount = 0;
    State.LastWindow = nullptr;
    State.LastIndex = -1;
    // Bounded: a thread that never started, or does not end in time, does
    // not hold the program up.
    State.Thread.Stop(THREAD_JOIN_MS);
    if (State.Ring != nullptr) {
        if (State.Producer != nullptr) {
            AudioAccess_Release(State.Producer);
        }
        if (State.Consumer != nullptr) {
            AudioAccess_Release(State.Consumer);
        }
        AudioRing_Destroy(State.Ring);
    }
    State.Ring = nullptr;
    State.Producer = nullptr;
    State.Consumer = nullptr;
    if (State.Initialised) {
        Set_Mouse_Recorder_Query(nullptr);
    }
    State.Initialised = false;
}

int32_t InputRecorder_Ring_Size()
{
    return State.Ring != nullptr ? AudioRing_Size(State.Ring) : 0;
}

int32_t InputRecorder_Mode()
{
    return State.Mode.load();
}

bool InputRecorder_Is_Active()
{
    return InputRecorder_Mode() != INPUT_RECORDER_IDLE;
}

// Play-back moves forward only through this count. It has to be called at the same points of the
// program as during recording, or records come out early or late.
void InputRecorder_Count_Pass()
{
    ++PassCount;
}

uint32_t InputRecorder_Pass_Count()
{
    return PassCount;
}

// Stands in for PeekMessageA. While recording, the cursor is recorded before the message, so
// play-back moves it first. In play-back the window, the range and `remove` are not applied: a
// delivered record is used up.
bool InputRecorder_Peek_Message(MSG* msg, HWND window, uint32_t first, uint32_t last, uint32_t remove)
{
    for (;;) {
        const int32_t mode = State.Mode.load();
        if (mode == INPUT_RECORDER_RECORDING) {
            Record_Cursor();
        } else if (mode == INPUT_RECORDER_PLAYING) {
            const Played played = Play_Record(msg);
            // When play-back has just ended, the same call goes on to the live queue.
            if (played != Played::Ended) {
                return played == Played::Message;
            }
        }
        if (!PeekMessageA(msg, window, first, last, remove)) {
            return false;
        }
        // Read again, since play-back may have ended above; outside recording the message is
        // passed on unrecorded.
        if (State.Mode.load() != INPUT_RECORDER_RECORDING) {
            return true;
        }
        const int32_t index = Window_Index(msg->hwnd);
        if (index >= 0) {
            Record_Message(index, *msg);
            return true;
        }
        // A message for an unregistered window has no slot to be recorded under. The caller does
        // not get it either, so that both runs see the same messages.
        MSG dropped = *msg;
        if ((remove & PM_REMOVE) == 0) {
            // The caller only wanted to look, so the message is still queued; left there, the loop
            // would meet it again and again.
            PeekMessageA(&dropped, window, first, last, remove | PM_REMOVE);
        }
        if (dropped.message == WM_PAINT) {
            Paint_Now(dropped);
        }
    }
}

bool InputRecorder_Get_Message(MSG* msg, HWND window, uint32_t first, uint32_t last)
{
    for (;;) {
        const int32_t mode = State.Mode.load();
        if (mode == INPUT_RECORDER_IDLE) {
            // GetMessageA gives 0 for WM_QUIT and -1 for an error; both become false.
            return GetMessageA(msg, window, first, last) > 0;
        }
        if (Bad_Window_Filter(window)) {
            return false;
        }
        if (InputRecorder_Peek_Message(msg, window, first, last, PM_REMOVE)) {
            return msg->message != WM_QUIT;
        }
        if (mode == INPUT_RECORDER_PLAYING && State.Mode.load() == INPUT_RECORDER_PLAYING) {
            // Nothing is due in this pass, and a caller blocked here cannot count the next one.
            // Play-back is ended instead of waiting, and the loop then turns to GetMessageA.
            End_Playback();
        } else if (State.Mode.load() == INPUT_RECORDER_RECORDING) {
            // Sleeps until new input arrives instead of spinning on an empty queue.
            WaitMessage();
        }
    }
}

void InputRecorder_Record_Key(int32_t virtual_key, bool release)
{
    if (State.Mode.load() != INPUT_RECORDER_IDLE) {
        // The high bit is the one GetKeyState sets for a key held down; the mask keeps the index
        // within the 256 entries.
        State.Keys[virtual_key & 0xFF] = release ? int16_t(0) : int16_t(0x8000);
    }
}

// During a session only the down bit is reported; the toggle bit of keys such as Caps Lock stays
// 0.
int16_t InputRecorder_Get_Key_State(int32_t virtual_key)
{
    if (State.Mode.load() != INPUT_RECORDER_IDLE) {
        return State.Keys[virtual_key & 0xFF];
    }
    return GetKeyState(virtual_key);
}

// Answers from the same table as InputRecorder_Get_Key_State during a session, so both agree.
int16_t InputRecorder_Get_Async_Key_State(int32_t virtual_key)
{
    if (State.Mode.load() != INPUT_RECORDER_IDLE) {
        return State.Keys[virtual_key & 0xFF];
    }
    return GetAsyncKeyState(virtual_key);
}

void InputRecorder_Add_Window(HWND window)
{
    if (window == nullptr || Window_Index(window) >= 0) {
        return;
    }
    // Takes the first free slot, so the order of adding and removing decides the numbers. When the
    // table is full the window is not registered.
    auto empty = std::find(State.Windows.begin(), State.Windows.end(), nullptr);
    if (empty != State.Windows.end()) {
        *empty = window;
        ++State.WindowCount;
    }
}

void InputRecorder_Remove_Window(HWND window)
{
    const int32_t index = Window_Index(window);
    if (index < 0) {
        return;
    }
    // The slot is only emptied, never closed up, so the other windows keep their numbers.
    State.Windows[size_t(index)] = nullptr;
    --State.WindowCount;
    // Without this the lookup would go on answering with the old slot for the removed handle.
    State.LastWindow = nullptr;
    State.LastIndex = -1;
}

HWND InputRecorder_Window(int32_t index)
{
    // Before Init, after Shutdown and for a slot number outside the table the answer is null, the
    // same as for a free slot.
    if (!State.Initialised || index < 0 || size_t(index) >= State.Windows.size()) {
        return nullptr;
    }
    return State.Windows[size_t(index)];
}
