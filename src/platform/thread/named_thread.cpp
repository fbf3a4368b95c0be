#include "platform/thread/named_thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "foundation/debug.h"

struct ThreadControl::State {
    std::string Name;
    std::mutex Guard;
    std::condition_variable Wake;
    std::condition_variable Ended;
    bool Quit = false;
    bool Finished = false;
};

struct NamedThread::Handle {
    std::shared_ptr<ThreadControl::State> Shared;
    std::thread Thread;
};

namespace {

// The longest name the system keeps, without its terminator.
constexpr size_t NAME_LENGTH = 15;

// Nice values standing for the priorities above normal.
int Nice_Value(ThreadPriority priority)
{
    switch (priority) {
    case ThreadPriority::Above_Normal:
        return -2;
    case ThreadPriority::Highest:
        return -5;
    case ThreadPriority::Time_Critical:
        return -10;
    default:
        return 0;
    }
}

int System_Priority_Request(ThreadPriority priority)
{
    const auto thread = id_t(syscall(SYS_gettid));
    return setpriority(PRIO_PROCESS, thread, Nice_Value(priority)) == 0 ? 0 : errno;
}

std::atomic<ThreadPriorityRequest> PriorityRequest{System_Priority_Request};
std::atomic<bool> RefusalLogged{false};
std::atomic<ThreadLogHandler> LogHandler{nullptr};

void Thread_Log(const char* line)
{
    Mono_Printf("%s", line);
    if (ThreadLogHandler handler = LogHandler.load()) {
        handler(line);
    }
}

void Request_Priority(const std::string& name, ThreadPriority priority)
{
    if (priority == ThreadPriority::Normal) {
        return;
    }
    const int result = PriorityRequest.load()(priority);
    // Without the privilege the thread runs on at its normal priority.
    if (result != 0 && !RefusalLogged.exchange(true)) {
        char line[256];
        std::snprintf(line, sizeof(line), "Unable to change the priority of the %s thread - %s\n", name.c_str(),
                      std::strerror(result));
        Thread_Log(line);
    }
}

void Run(const std::shared_ptr<ThreadControl::State>& shared, ThreadControl& control, ThreadPriority priority,
         const ThreadBody& body)
{
    pthread_setname_np(pthread_self(), shared->Name.substr(0, NAME_LENGTH).c_str());
    Request_Priority(shared->Name, priority);
    body(control);
    {
        std::lock_guard<std::mutex> lock(shared->Guard);
        shared->Finished = true;
    }
    shared->Ended.notify_all();
}

}  // namespace

bool ThreadControl::Quit_Requested() const
{
    std::lock_guard<std::mutex> lock(Shared.Guard);
    return Shared.Quit;
}

bool ThreadControl::Wait_For_Quit(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(Shared.Guard);
    return Shared.Wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return Shared.Quit; });
}

NamedThread::NamedThread() = default;

NamedThread::~NamedThread()
{
    Stop(THREAD_WAIT_FOREVER);
}

bool NamedThread::Start(const char* name, ThreadPriority priority, ThreadBody body)
{
    if (Thread != nullptr) {
        return false;
    }
    auto handle = std::make_unique<Handle>();
    handle->Shared = std::make_shared<ThreadControl::State>();
    handle->Shared->Name = name;
    try {
        handle->Thread = std::thread([shared = handle->Shared, priority, body = std::move(body)] {
            ThreadControl control(*shared);
            Run(shared, control, priority, body);
        });
    } catch (const std::system_error&) {
        return false;
    }
    Thread = std::move(handle);
    return true;
}

void NamedThread::Request_Quit()
{
    if (Thread == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(Thread->Shared->Guard);
        Thread->Shared->Quit = true;
    }
    Thread->Shared->Wake.notify_all();
}

bool NamedThread::Quit_Requested() const
{
    if (Thread == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(Thread->Shared->Guard);
    return Thread->Shared->Quit;
}

bool NamedThread::Join(uint32_t timeout_ms)
{
    if (Thread == nullptr) {
        return true;
    }
    if (Thread->Thread.get_id() == std::this_thread::get_id()) {
        Thread->Thread.detach();
        Thread.reset();
        return false;
    }
    ThreadControl::State& shared = *Thread->Shared;
    bool ended;
    {
        std::unique_lock<std::mutex> lock(shared.Guard);
        const auto finished = [&shared] { return shared.Finished; };
        if (timeout_ms == THREAD_WAIT_FOREVER) {
            shared.Ended.wait(lock, finished);
            ended = true;
        } else {
            ended = shared.Ended.wait_for(lock, std::chrono::milliseconds(timeout_ms), finished);
        }
    }
    if (ended) {
        Thread->Thread.join();
    } else {
        char line[256];
        std::snprintf(line, sizeof(line), "The %s thread did not end within %u ms; it is left to run on.\n",
                      shared.Name.c_str(), timeout_ms);
        Thread_Log(line);
        Thread->Thread.detach();
    }
    Thread.reset();
    return ended;
}

bool NamedThread::Stop(uint32_t timeout_ms)
{
    Request_Quit();
    return Join(timeout_ms);
}

bool NamedThread::Is_Running() const
{
    return Thread != nullptr;
}

void Set_Thread_Priority_Request(ThreadPriorityRequest request)
{
    PriorityRequest.store(request != nullptr ? request : System_Priority_Request);
    RefusalLogged.store(false);
}

void Set_Thread_Log_Handler(ThreadLogHandler handler)
{
    LogHandler.store(handler);
}
