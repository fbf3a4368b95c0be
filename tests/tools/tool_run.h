#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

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
