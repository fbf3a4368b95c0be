/*
 * Starts real shell processes to check how a child is launched, waited for and ended, and which
 * program files are accepted. What the child inherits is judged inside the child by a script,
 * which reports through its exit code. Ending is judged from outside, by counting the live members
 * of the child's process group in /proc. The tests therefore need Linux and /bin/sh.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/process/child_process.h"

namespace {

struct Script {
    const char* Name;
    std::string Script;
    int32_t ExitCode;
};

TEST(ChildProcess, RunsFromAnArgumentListInItsOwnGroupWithoutOurFiles)
{
    // A descriptor this program holds open across exec unless told not to.
    const int open_fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(open_fd, 0);
    // A fixed number lets the script look for the descriptor by name. dup2 leaves close-on-exec
    // off on the copy, so it would reach the child unless the launch closes it.
    ASSERT_EQ(::dup2(open_fd, 57), 57);
    const Script runs[] = {
        {"exit status", "exit 3", 3},
        {"nothing inherited", "[ -e /proc/self/fd/57 ] && exit 1; exit 0", 0},
        {"standard streams", "[ -e /proc/self/fd/0 ] && [ -e /proc/self/fd/2 ] || exit 1; exit 0", 0},
        {"own group", "read -r _ _ _ _ group _ < /proc/self/stat; [ \"$group\" = \"$$\" ] || exit 1; exit 0", 0},
        // The argument is one word, never read by a shell of ours.
        {"no shell between", "[ \"$1\" = 'a b;c' ] || exit 1; exit 0", 0},
    };
    // After -c and the script, "sh" becomes $0 and "a b;c" becomes $1. A shell in between would
    // split that word at the space and the semicolon.
    for (const Script& r : runs) {
        ChildProcess child;
        ASSERT_TRUE(child.Start({"/bin/sh", "-c", r.Script, "sh", "a b;c"})) << r.Name;
        EXPECT_TRUE(child.Wait(5000)) << r.Name;
        EXPECT_EQ(child.Exit_Code(), r.ExitCode) << r.Name;
        EXPECT_FALSE(child.Running()) << r.Name;
    }
    ::close(57);
    ::close(open_fd);

    ChildProcess relative;
    // The program must be given by its full path: a bare name is not looked up in PATH, and an
    // empty list names nothing.
    EXPECT_FALSE(relative.Start({"sh", "-c", "exit 0"}));
    EXPECT_FALSE(relative.Start({}));
    ChildProcess missing;
    EXPECT_FALSE(missing.Start({"/nonexistent/program"}));
}

// Processes of the group that are not zombies.
int32_t Live_In_Group(pid_t group)
{
    int32_t live = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::FILE* f = std::fopen((entry.path() / "stat").c_str(), "r");
        // A process may end between the listing and the open, and many entries of /proc are not
        // processes.
        if (f == nullptr) {
            continue;
        }
        char line[512] = {};
        const bool read = std::fgets(line, sizeof(line), f) != nullptr;
        std::fclose(f);
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // fields are counted from the last closing one: state, parent, group.
        const char* end = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        int parent = 0, pgrp = 0;
        if (end != nullptr && std::sscanf(end + 1, " %c %d %d", &state, &parent, &pgrp) == 3 && pgrp == group &&
            state != 'Z') {
            ++live;
        }
    }
    return live;
}

TEST(ChildProcess, EndsAsAskedOrIsKilled)
{
    struct Case {
        const char* Name;
        std::string Script;
    };
    // An ignored signal stays ignored in the programs a shell starts, so in the second case the
    // sleeps outlive the request as well and the group has to be killed.
    const Case cases[] = {
        {"ends when asked", "exec sleep 30"},
        {"ignores the request", "trap '' TERM; sleep 30 & wait; sleep 30"},
    };
    for (const Case& c : cases) {
        ChildProcess child;
        ASSERT_TRUE(child.Start({"/bin/sh", "-c", c.Script}));
        // The shell may not have set its trap yet.
        usleep(100 * 1000);
        EXPECT_FALSE(child.Wait(50)) << c.Name;
        // Taken while the child runs. The child leads its own group, so its pid is also the
        // group's id.
        const pid_t pid = child.Pid();
        EXPECT_TRUE(child.Terminate(300)) << c.Name;
        EXPECT_FALSE(child.Running()) << c.Name;
        // The whole group went, grandchildren too (what is left may wait
        // for a reaper as a zombie).
        int tries = 0;
        // Waits about a second at most, in naps of 10 ms, for killed processes to leave the table.
        while (Live_In_Group(pid) > 0 && ++tries < 100) {
            usleep(10 * 1000);
        }
        EXPECT_EQ(Live_In_Group(pid), 0) << c.Name;
    }
    ChildProcess never;
    // A child that was never started counts as already ended, so neither call fails or waits.
    EXPECT_TRUE(never.Terminate(10));
    EXPECT_TRUE(never.Wait(0));
}

// Accepts a full path to a regular file that its owner may execute and that neither group nor
// others may write: 0755 passes, 0775 and 0757 do not, and 0644 lacks the execute bit.
TEST(ChildProcess, OnlyAnUnwritableRegularProgramIsSafe)
{
    // The pid keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("child_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string program = (folder / "tool").string();
    std::FILE* f = std::fopen(program.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("#!/bin/sh\n", f);
    std::fclose(f);
    struct Case {
        std::string Path;
        mode_t Mode;
        bool Safe;
    };
    const Case cases[] = {
        {program, 0755, true},
        {program, 0700, true},
        {program, 0775, false},
        {program, 0757, false},
        {program, 0644, false},
        {"tool", 0755, false},
        {folder.string(), 0755, false},
        {(folder / "absent").string(), 0755, false},
    };
    // The mode is set on the real program in every round, so the last three rows fail for their
    // path alone: a relative name, a folder and an absent file.
    for (const Case& c : cases) {
        ::chmod(program.c_str(), c.Mode);
        EXPECT_EQ(Is_Safe_Program(c.Path), c.Safe) << c.Path << " " << std::oct << c.Mode;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
