// What soak answers besides a run: its usage in every mode, the inputs it
// refuses before playing, and what an interrupted run leaves behind.
#include "soak.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io/temp_folder.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

TEST(SoakStatus, EveryModeTakesHelp)
{
    const struct {
        std::vector<std::string> Arguments;
        const char* Usage;
    } cases[] = {
        {{"--help"}, "usage: soak --world NAME"},
        {{"--world", "battle", "--help", "--frames", "3"}, "usage: soak --world NAME"},
        {{"--skirmish", "--help"}, "usage: soak --skirmish --world NAME"},
        {{"--skirmish", "--world", "demo4", "--help"}, "usage: soak --skirmish --world NAME"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Run_Tool(Soak_Main, "soak", c.Arguments);
        EXPECT_EQ(run.Status, 0) << run.Err;
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test. The battle's usage is no prefix of the skirmish's, so each mode has to print its
        // own.
        EXPECT_EQ(run.Out.rfind(c.Usage, 0), 0u) << run.Out;
        EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
}

// Each refusal: status 1 and one line that says why, before anything is
// played or written.
TEST(SoakStatus, WhatCannotGiveTheRunAskedForIsRefused)
{
    TempFolder folder;
    const std::vector<std::string> skirmish = {"--skirmish", "--world", "demo4", "--computers", "1", "--frames",
                                               "100", "--trail", "t", "--summary", "s"};
    // The case's options arrive by value, so putting the shared ones in front leaves the shared
    // list as it was for the next case.
    const auto with = [&skirmish](std::vector<std::string> more) {
        more.insert(more.begin(), skirmish.begin(), skirmish.end());
        return more;
    };
    Expect_Failures(
        Soak_Main, "soak", folder.Path.string(),
        {
            {"help into a full output", {"--help"}, 1, "cannot write standard output: No space left on device", 0,
             true},
            {"skirmish help into a full output", {"--skirmish", "--help"}, 1,
             "cannot write standard output: No space left on device", 0, true},
            {"a device to play back",
             {"--world", "battle", "--frames", "3", "--play", "/dev/zero", "--trail", "t", "--summary", "s"}, 1,
             "cannot read /dev/zero: not a regular file"},
            {"a device to load", with({"--repeat", "0", "--load", "/dev/zero"}), 1,
             "cannot read /dev/zero: not a regular file"},
            {"a print frame before the save", with({"--save-at", "50", "--save", "p", "--print-frame", "10"}), 1,
             "--print-frame 10 comes before --save-at 50: nothing would be saved"},
        });
}

// A run ended by SIGTERM takes its temporary folders with it, and still
// ends as the signal ends a process.
TEST(SoakStatus, AnInterruptedRunLeavesNoTemporaryFolder)
{
    TempFolder folder;
    const fs::path scratch = folder.Path / "tmp";
    fs::create_directory(scratch);
    // Both paths are built before the fork, so the child has nothing left to do but set TMPDIR and
    // exec.
    const std::string trail = folder / "t";
    const std::string summary = folder / "s";
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TMPDIR", scratch.c_str(), 1);
        ::execl(SOAK_PROGRAM, "soak", "--world", "battle", "--frames", "1000000", "--trail", trail.c_str(),
                "--summary", summary.c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails. _Exit skips destructors and exit handlers, so the child does
        // not remove the folder its parent still uses; a plain exit with 127 then fails the signal
        // check below.
        std::_Exit(127);
    }
    // A failed fork gives -1, and kill with -1 would signal every process this user may signal, so
    // the test has to stop here.
    ASSERT_GT(child, 0);
    // Playing: the world's profile folder and its save folder are made.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    size_t made = 0;
    // Looks again every 50 ms, for about 60 seconds at most, so that the signal meets a run that
    // has folders to remove.
    while (made < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        made = Folder_Names(scratch.string()).size();
    }
    // An ASSERT would return here and leave the child running, neither signalled nor waited for.
    EXPECT_GE(made, 2u);
    ::kill(child, SIGTERM);
    int status = 0;
    // Blocks until the child is gone, so the listings below show what is left after its clean-up.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A handler that cleaned up and then called exit would fail here: WIFSIGNALED holds for a
    // process that the signal itself ended.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Folder_Names(scratch.string()), std::vector<std::string>{});
    // With tmp alone left, neither the trail nor the summary of the cut run stands under its name.
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"tmp"});
}

}  // namespace
