/*
 * Starts NamedThread objects and checks their names, quitting, priorities and joins that time out.
 * Log lines go through Record_Log into LogLines, which LogGuard protects, and the tests read a
 * copy through Logged. The fixture installs that handler before each test, and afterwards takes
 * out both it and the priority request a test may have set.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/thread/named_thread.h"

namespace {

std::mutex LogGuard;
std::vector<std::string> LogLines;

void Record_Log(const char* line)
{
    std::lock_guard<std::mutex> lock(LogGuard);
    LogLines.emplace_back(line);
}

std::vector<std::string> Logged()
{
    std::lock_guard<std::mutex> lock(LogGuard);
    return LogLines;
}

// Stands in for the system's priority call and returns an error number, where 0 means success.
int Refuse(ThreadPriority)
{
    return EPERM;
}

class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LogLines.clear();
        Set_Thread_Log_Handler(Record_Log);
    }
    void TearDown() override
    {
        Set_Thread_Priority_Request(nullptr);
        Set_Thread_Log_Handler(nullptr);
    }
};

TEST_F(ThreadTest, RunsNamedUntilAskedToQuit)
{
    std::string name;
    std::atomic<int> passes{0};
    NamedThread thread;
    ASSERT_TRUE(thread.Start("streamer thread long", ThreadPriority::Normal, [&](ThreadControl& control) {
        char buffer[32] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof(buffer));
        name = buffer;
        // Returns true once quitting is asked for and false after 10 s, so a pass is counted just
        // when the wait runs out.
        while (!control.Wait_For_Quit(10000)) {
            ++passes;
        }
        EXPECT_TRUE(control.Quit_Requested());
    }));
    EXPECT_TRUE(thread.Is_Running());
    EXPECT_FALSE(thread.Start("again", ThreadPriority::Normal, [](ThreadControl&) {})) << "one thread at a time";
    EXPECT_FALSE(thread.Quit_Requested());
    EXPECT_TRUE(thread.Stop(THREAD_WAIT_FOREVER)) << "woken at once, not after 10 s";
    EXPECT_FALSE(thread.Is_Running());
    // Linux keeps 15 characters and a closing zero, which cuts off " long". Reading name without a
    // lock is sound here because Stop has joined the thread that wrote it.
    EXPECT_EQ(name, "streamer thread") << "cut to what the system keeps";
    EXPECT_EQ(passes.load(), 0);
    EXPECT_TRUE(thread.Join(0)) << "nothing left to join";
    EXPECT_TRUE(Logged().empty());
}

TEST_F(ThreadTest, RefusedPriorityIsLoggedOnce)
{
    Set_Thread_Priority_Request(Refuse);
    std::atomic<int> ran{0};
    // Three threads run under the refusal, yet a single line is expected in the log.
    for (ThreadPriority priority : {ThreadPriority::Time_Critical, ThreadPriority::Highest, ThreadPriority::Normal}) {
        NamedThread thread;
        ASSERT_TRUE(thread.Start("audio", priority, [&](ThreadControl&) { ++ran; }));
        EXPECT_TRUE(thread.Join(THREAD_WAIT_FOREVER));
    }
    EXPECT_EQ(ran.load(), 3) << "every thread runs on";
    const std::vector<std::string> lines = Logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Unable to change the priority of the audio thread - " + std::string(strerror(EPERM)) + "\n");

    // A granted request logs nothing.
    Set_Thread_Priority_Request([](ThreadPriority) { return 0; });
    NamedThread granted;
    granted.Start("mixer", ThreadPriority::Highest, [](ThreadControl&) {});
    granted.Join(THREAD_WAIT_FOREVER);
    EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(ThreadTest, JoinThatTimesOutReturns)
{
    // Both flags live outside the inner block, because the detached thread goes on using them
    // after its NamedThread is gone.
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    {
        NamedThread thread;
        ASSERT_TRUE(thread.Start("stuck", ThreadPriority::Normal, [&](ThreadControl&) {
            while (!release.load()) {
                std::this_thread::yield();
            }
            finished.store(true);
        }));
        EXPECT_FALSE(thread.Stop(20));
        EXPECT_FALSE(thread.Is_Running()) << "detached and forgotten";
        EXPECT_EQ(Logged(), std::vector<std::string>{"The stuck thread did not end within 20 ms; it is left to run on.\n"});
    }
    release.store(true);
    // The thread can't be joined any more, so the test polls the flag, for at most 10 s. Leaving
    // sooner would destroy flags the thread still uses.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!finished.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(finished.load()) << "the detached thread ends on its own";
}

}  // namespace
