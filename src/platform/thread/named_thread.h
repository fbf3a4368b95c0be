#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// A thread with a name, a best-effort priority, a quit flag and a bounded
// join: the program's long-running worker threads (audio, streamer, input
// recorder) are made with it.

enum class ThreadPriority {
    Normal,
    Above_Normal,
    Highest,
    Time_Critical,
};

// Join's time-out that never ends.
constexpr uint32_t THREAD_WAIT_FOREVER = UINT32_MAX;

// What the thread's body sees of its thread: the quit request.
class ThreadControl {
public:
    // Shared by the thread and its NamedThread.
    struct State;

    bool Quit_Requested() const;
    // Waits up to milliseconds, returning early when quit is requested; true
    // when it is.
    bool Wait_For_Quit(uint32_t milliseconds);

private:
    friend class NamedThread;
    explicit ThreadControl(State& state) : Shared(state) {}
    State& Shared;
};

using ThreadBody = std::function<void(ThreadControl& control)>;

class NamedThread {
public:
    NamedThread();
    NamedThread(const NamedThread&) = delete;
    NamedThread& operator=(const NamedThread&) = delete;
    // Stops the thread, waiting for it without a limit.
    ~NamedThread();

    // Runs body on a new thread named name (cut to 15 characters). The
    // priority is asked for on the thread; a refusal is logged once and the
    // thread runs on at its normal priority. False when this thread runs
    // already or none can be made.
    bool Start(const char* name, ThreadPriority priority, ThreadBody body);
    void Request_Quit();
    bool Quit_Requested() const;
    // Waits up to timeout_ms for the thread to end. True when it ended (or
    // none ran). On a time-out the thread is logged, detached and forgotten,
    // and false is answered; called from the thread itself, the thread is
    // detached and ends when its body returns.
    bool Join(uint32_t timeout_ms);
    // Request_Quit, then Join.
    bool Stop(uint32_t timeout_ms);
    // Started and not yet joined or detached.
    bool Is_Running() const;

private:
    struct Handle;
    std::unique_ptr<Handle> Thread;
};

// Asks the system for a priority of the calling thread: 0, or an errno
// value when refused. Tests install their own; null restores the system's.
// Installing one lets the next refusal be logged again.
using ThreadPriorityRequest = int (*)(ThreadPriority priority);
void Set_Thread_Priority_Request(ThreadPriorityRequest request);

// Receives the thread layer's log lines besides the debug output; null for
// none. It is called from whichever thread logs.
using ThreadLogHandler = void (*)(const char* line);
void Set_Thread_Log_Handler(ThreadLogHandler handler);
