#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// What a tool's main gave: its status and what it printed.
struct ToolRun {
    int Status = 0;
    std::string Out;
    std::string Err;
};

// Runs a tool's main on its name and the arguments, printing into strings.
template <typename Main>
ToolRun Run_Tool(Main main, const char* tool, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{tool};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    ToolRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.Status = main(static_cast<int>(words.size()), argv.data());
    run.Out = testing::internal::GetCapturedStdout();
    run.Err = testing::internal::GetCapturedStderr();
    return run;
}

template <typename Main>
ToolRun Run_Tool(Main main, const char* tool, std::initializer_list<std::string> arguments)
{
    return Run_Tool(main, tool, std::vector<std::string>(arguments));
}

// Works in folder until the end of the scope.
class InFolder {
public:
    explicit InFolder(const std::string& folder)
    {
        char here[4096];
        if (::getcwd(here, sizeof(here)) != nullptr) {
            Previous = here;
        }
        EXPECT_EQ(::chdir(folder.c_str()), 0) << folder;
    }
    ~InFolder() { EXPECT_EQ(::chdir(Previous.c_str()), 0) << Previous; }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::string Previous;
};

// Files cannot grow past bytes until the end of the scope, as on a full disk:
// a write past it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        Signal = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &Previous), 0);
        rlimit limit = Previous;
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &Previous), 0);
        std::signal(SIGXFSZ, Signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit Previous{};
    void (*Signal)(int) = nullptr;
};

// Standard output goes to /dev/full until the end of the scope, as to a full
// disk. Run_Tool captures the output itself, so the scope is opened inside
// the main it runs:
//   Run_Tool([](int argc, char** argv) { FullStandardOutput full; return Tool_Main(argc, argv); }, ...)
class FullStandardOutput {
public:
    FullStandardOutput()
    {
        std::fflush(stdout);
        Saved = ::dup(1);
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        EXPECT_GE(full, 0);
        EXPECT_GE(::dup2(full, 1), 0);
        ::close(full);
    }
    ~FullStandardOutput()
    {
        // What could not be written is dropped with the scope.
        std::fflush(stdout);
        std::clearerr(stdout);
        EXPECT_GE(::dup2(Saved, 1), 0);
        ::close(Saved);
    }
    FullStandardOutput(const FullStandardOutput&) = delete;
    FullStandardOutput& operator=(const FullStandardOutput&) = delete;

private:
    int Saved = -1;
};

// The names in folder, sorted: what a failed run must leave as it found.
inline std::vector<std::string> Folder_Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A run of a tool that must fail: with its status, one line on stderr that
// starts with "<tool>: " and Message, and the folder as it was.
struct ToolFailure {
    const char* What;
    std::vector<std::string> Arguments;
    int Status;
    std::string Message;
    // Files cannot grow past this many bytes, as on a full disk (0: no bound).
    rlim_t FileLimit = 0;
    // The standard output is full.
    bool FullOutput = false;
};

// Runs each case of failures in folder (the current folder meanwhile, so
// that short names keep the messages below a file limit).
template <typename Main>
void Expect_Failures(Main main, const char* tool, const std::string& folder,
                     const std::vector<ToolFailure>& failures)
{
    InFolder in(folder);
    for (const ToolFailure& failure : failures) {
        const std::vector<std::string> before = Folder_Names(folder);
        ToolRun run;
        {
            std::optional<FileSizeLimit> limit;
            if (failure.FileLimit > 0) {
                limit.emplace(failure.FileLimit);
            }
            run = failure.FullOutput ? Run_Tool(
                                           [main](int argc, char** argv) {
                                               FullStandardOutput full;
                                               return main(argc, argv);
                                           },
                                           tool, failure.Arguments)
                                     : Run_Tool(main, tool, failure.Arguments);
        }
        EXPECT_EQ(run.Status, failure.Status) << failure.What << ": " << run.Err;
        EXPECT_EQ(run.Err.rfind(std::string(tool) + ": " + failure.Message, 0), 0u) << failure.What << ": " << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << failure.What << ": " << run.Err;
        EXPECT_EQ(Folder_Names(folder), before) << failure.What;
    }
}
