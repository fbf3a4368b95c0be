#pragma once
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <initializer_list>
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
ToolRun Run_Tool(Main main, const char* tool, std::initializer_list<std::string> arguments)
{
    std::vector<std::string> words{tool};
    words.insert(words.end(), arguments);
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
