// Named mutexes across processes: existence, ownership with its time-out on
// the foundation clock, and the raise request to a running copy.
#include "platform/os/named_mutex.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/clock.h"

namespace {

// One private folder for the whole program: the folder is learnt once.
struct Folder {
    Folder()
    {
        char pattern[] = "/tmp/named_mutex_test_XXXXXX";
        Path = mkdtemp(pattern);
        setenv("XDG_RUNTIME_DIR", Path.c_str(), 1);
    }
    ~Folder() { std::filesystem::remove_all(Path); }
    std::string Path;
};
Folder& The_Folder()
{
    static Folder folder;
    return folder;
}

// A child that holds the named mutex (owned or not) until the parent writes
// to it; its pid and the pipe's write end.
struct Holder {
    pid_t Pid = -1;
    int Release = -1;
};

Holder Hold_In_Child(const char* name, bool owned)
{
    int release[2];
    int ready[2];
    EXPECT_EQ(pipe(release), 0);
    EXPECT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(release[1]);
        close(ready[0]);
        HANDLE held = CreateMutexA(nullptr, owned, name);
        char byte = held != nullptr ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        std::_Exit(0);
    }
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    close(ready[0]);
    close(ready[1]);
    close(release[0]);
    return {child, release[1]};
}

void Let_Go(Holder& holder)
{
    close(holder.Release);
    int status = 0;
    waitpid(holder.Pid, &status, 0);
}

TEST(NamedMutex, ExistsWhileAnyProcessHoldsIt)
{
    The_Folder();
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, false, "exists"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    HANDLE first = CreateMutexA(nullptr, false, "exists");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    Holder other = Hold_In_Child("exists", false);
    CloseHandle(first);

    // The child keeps it alive; once it ends, the mutex is gone.
    HANDLE again = CreateMutexA(nullptr, false, "exists");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(again);
    Let_Go(other);
    HANDLE fresh = CreateMutexA(nullptr, false, "exists");
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(fresh);
}

TEST(NamedMutex, RefusesNamesThatLeaveTheFolder)
{
    The_Folder();
    for (const char* name : {"", "../escape", "a/b"}) {
        EXPECT_EQ(CreateMutexA(nullptr, false, name), nullptr) << name;
    }
    EXPECT_EQ(CreateMutexA(nullptr, false, nullptr), nullptr);
}

std::atomic<uint32_t> FakeNow{0};
uint32_t Advancing_Clock()
{
    return FakeNow += 500;
}

TEST(NamedMutex, WaitingForAnOwnerTimesOutOnTheClock)
{
    The_Folder();
    Holder owner = Hold_In_Child("owned", true);
    HANDLE handle = OpenMutexA(MUTEX_ALL_ACCESS, false, "owned");
    ASSERT_NE(handle, nullptr);
    Set_Clock_Source(Advancing_Clock);
    FakeNow = 0;
    EXPECT_EQ(WaitForSingleObject(handle, 30000), WAIT_TIMEOUT);
    EXPECT_GE(FakeNow.load(), 30000u);
    Set_Clock_Source(nullptr);

    // Once the owner lets go, the wait takes it at once.
    Let_Go(owner);
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(handle));
    EXPECT_FALSE(ReleaseMutex(handle));
    CloseHandle(handle);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

std::atomic<int> Raises{0};

TEST(NamedMutex, TheRunningCopyGetsOneRaisePerRequest)
{
    The_Folder();
    HANDLE running = CreateMutexA(nullptr, false, "raise");
    ASSERT_TRUE(Serve_Raise_Requests(running, [] { ++Raises; }));
    EXPECT_TRUE(Send_Raise_Request("raise"));
    EXPECT_TRUE(Send_Raise_Request("raise"));
    // The listener serves one connection at a time; a later request is
    // answered only after the earlier ones, so this ends after both.
    for (int spin = 0; spin < 2000 && Raises.load() < 2; ++spin) {
        usleep(1000);
    }
    EXPECT_EQ(Raises.load(), 2);
    struct stat facts {};
    ASSERT_EQ(stat((The_Folder().Path + "/raise.sock").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    CloseHandle(running);
    EXPECT_FALSE(Send_Raise_Request("raise"));
}

}  // namespace
