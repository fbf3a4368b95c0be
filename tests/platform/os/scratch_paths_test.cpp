#include "platform/os/scratch_paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "io/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A folder with files, a folder inside and a link to a folder outside
// (which must stay whole), and a lone file.
void Make_Scratch(const fs::path& folder, const fs::path& file, const fs::path& outside)
{
    fs::create_directories(folder / "inner/deeper");
    std::ofstream(folder / "a.bin") << "a";
    std::ofstream(folder / "inner/deeper/b.bin") << "b";
    fs::create_directory_symlink(outside, folder / "inner/out");
    std::ofstream(file) << "c";
}

// Runs end in a child that listed the folder and the file, and answers how
// the child ended: its exit code, or 128 + the signal.
template <class End>
int Child_Ending(const fs::path& folder, const fs::path& file, const fs::path& outside, End end)
{
    const pid_t child = ::fork();
    if (child == 0) {
        Make_Scratch(folder, file, outside);
        Scratch_Path_Add(folder.string());
        Scratch_Path_Add(file.string());
        end();
        std::_Exit(99);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Ended by exit() or by a signal, the process removes what it listed, and
// the signal still ends it as it would have.
TEST(ScratchPaths, WhatIsListedGoesWhenTheProcessEnds)
{
    TempFolder place;
    const fs::path outside = place.Path / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "kept.bin") << "k";
    const struct {
        const char* How;
        void (*End)();
        int Ending;
    } cases[] = {
        {"exit", [] { std::exit(3); }, 3},
        {"SIGTERM", [] { ::raise(SIGTERM); }, 128 + SIGTERM},
        {"SIGHUP", [] { ::raise(SIGHUP); }, 128 + SIGHUP},
        {"abort", [] { std::abort(); }, 128 + SIGABRT},
    };
    for (const auto& c : cases) {
        const fs::path folder = place.Path / c.How;
        const fs::path file = place.Path / (std::string(c.How) + ".tmp");
        EXPECT_EQ(Child_Ending(folder, file, outside, c.End), c.Ending) << c.How;
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder))) << c.How;
        EXPECT_FALSE(fs::exists(file)) << c.How;
    }
    EXPECT_TRUE(fs::exists(outside / "kept.bin"));
}

// A path dropped from the list stays; a child's end never removes what its
// parent listed.
TEST(ScratchPaths, WhatWasDroppedOrIsTheParentsStays)
{
    TempFolder place;
    const fs::path parents = place.Path / "parents";
    const fs::path dropped = place.Path / "dropped";
    const fs::path listed = place.Path / "listed";
    for (const fs::path& folder : {parents, dropped, listed}) {
        fs::create_directory(folder);
    }
    const int ticket = Scratch_Path_Add(parents.string());
    ASSERT_GE(ticket, 0);
    const pid_t child = ::fork();
    if (child == 0) {
        Scratch_Path_Drop(Scratch_Path_Add(dropped.string()));
        Scratch_Path_Add(listed.string());
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(parents));
    EXPECT_TRUE(fs::exists(dropped));
    EXPECT_FALSE(fs::exists(listed));
    Scratch_Path_Drop(ticket);
    EXPECT_EQ(Scratch_Path_Add(std::string(600, 'x')), -1);
}

}  // namespace
