#include "../../tools/corpus_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io/temp_folder.h"
#include "tool_run.h"

namespace {

using CorpusWriter::Bytes;

// Every file under folder, as paths relative to it.
std::vector<std::string> Files_Under(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) {
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(CorpusWriter, SaveIsWholeOrLeavesTheOldSeed)
{
    TempFolder folder;
    const std::string seed = folder / "seed-0";
    Write_Bytes(seed, {1, 2, 3});
    std::string error;
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(CorpusWriter::Save(seed, Counting_Bytes(10000), error));
    }
    EXPECT_EQ(error, "cannot write " + seed + ": File too large");
    EXPECT_EQ(Read_Bytes(seed), (Bytes{1, 2, 3}));
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"seed-0"});

    ASSERT_TRUE(CorpusWriter::Save(seed, Counting_Bytes(10000), error)) << error;
    EXPECT_EQ(Read_Bytes(seed), Counting_Bytes(10000));
}

TEST(CorpusWriter, SaveSeedMakesItsFolderOrSaysWhyNot)
{
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(CorpusWriter::Save_Seed(folder.Path / "corpus", "x_fuzz", 3, {7}, error)) << error;
    EXPECT_EQ(Read_Bytes(folder / "corpus/x_fuzz/seed-3"), Bytes{7});

    // A file stands where a folder of the path should be.
    Write_Bytes(folder / "file", {1});
    EXPECT_FALSE(CorpusWriter::Save_Seed(folder.Path / "file/corpus", "x_fuzz", 0, {7}, error));
    EXPECT_EQ(error, "cannot make folder " + (folder / "file/corpus/x_fuzz") + ": Not a directory");
    EXPECT_FALSE(CorpusWriter::Save_Seed(folder.Path, "file", 0, {7}, error));
    EXPECT_EQ(error, "cannot make folder " + (folder / "file") + ": Not a directory");
    EXPECT_EQ(Folder_Names(folder.Path.string()), (std::vector<std::string>{"corpus", "file"}));
}

// After the first failure nothing more is written, and the status names it.
TEST(CorpusWriter, MakerStopsAtTheFirstFailureAndReportsIt)
{
    TempFolder folder;
    CorpusWriter::Maker maker("make_x_corpus");
    EXPECT_TRUE(maker.Save_Seed(folder.Path, "x_fuzz", 0, {1}));
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(maker.Save_Seed(folder.Path, "x_fuzz", 1, Counting_Bytes(1000)));
    }
    EXPECT_FALSE(maker.Save_Seed(folder.Path, "x_fuzz", 2, {2}));
    EXPECT_FALSE(maker.Save(folder.Path / "y_fuzz/named.bin", {3}));
    EXPECT_FALSE(maker.Fail("a later failure"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(maker.Status(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "make_x_corpus: cannot write " + (folder / "x_fuzz/seed-1") + ": File too large\n");
    EXPECT_EQ(Files_Under(folder.Path), std::vector<std::string>{"x_fuzz/seed-0"});

    CorpusWriter::Maker good("make_y_corpus");
    EXPECT_TRUE(good.Save(folder.Path / "y_fuzz/named.bin", {3}));
    EXPECT_EQ(good.Status(), 0);
    EXPECT_EQ(Read_Bytes(folder / "y_fuzz/named.bin"), Bytes{3});
}

struct MakerRun {
    std::string Name;
    int Status = -1;
    std::string Err;
};

// Starts the maker on the corpus folder, its stderr to be read from the pipe
// and its standard output sent to stdout_path.
std::FILE* Start(const std::string& name, const std::string& corpus, const char* stdout_path = "/dev/null")
{
    const std::string command = std::string("'") + CORPUS_MAKERS_DIR + "/" + name + "' '" + corpus + "' 2>&1 >" +
                                stdout_path;
    return ::popen(command.c_str(), "r");
}

MakerRun Finish(const std::string& name, std::FILE* pipe)
{
    MakerRun run;
    run.Name = name;
    if (pipe == nullptr) {
        ADD_FAILURE() << name << " did not start";
        return run;
    }
    char chunk[256];
    for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0;) {
        run.Err.append(chunk, got);
    }
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Runs every corpus maker on the corpus folder at once.
std::vector<MakerRun> Run_Makers(const std::string& corpus)
{
    std::vector<std::pair<std::string, std::FILE*>> started;
    std::stringstream names(CORPUS_MAKERS);
    for (std::string name; std::getline(names, name, ',');) {
        started.emplace_back(name, Start(name, corpus));
    }
    std::vector<MakerRun> runs;
    for (const auto& [name, pipe] : started) {
        runs.push_back(Finish(name, pipe));
    }
    return runs;
}

// Every corpus maker, run as CI runs it, fails with one line naming what it
// could not write and leaves no part of a seed behind: on a full disk, and
// where its folder cannot be made.
TEST(CorpusMakers, FailWithOneLineAndLeaveNoPartialSeed)
{
    TempFolder folder;
    Write_Bytes(folder / "file", {1});
    struct Case {
        const char* What;
        std::string Corpus;
        std::string Message;
        rlim_t Limit;
    };
    const Case cases[] = {
        {"full disk", folder / "corpus", "cannot write " + (folder / "corpus/"), 0},
        {"no folder", folder / "file/corpus", "cannot make folder " + (folder / "file/corpus/"), RLIM_INFINITY},
    };
    for (const Case& c : cases) {
        std::vector<MakerRun> runs;
        {
            FileSizeLimit limit(c.Limit);
            runs = Run_Makers(c.Corpus);
        }
        ASSERT_FALSE(runs.empty());
        for (const MakerRun& run : runs) {
            EXPECT_EQ(run.Status, 1) << c.What << ": " << run.Name << " said " << run.Err;
            EXPECT_EQ(run.Err.rfind(run.Name + ": " + c.Message, 0), 0u) << c.What << ": " << run.Err;
            EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.What << ": " << run.Err;
        }
    }
    // Under the full disk only folders were made: every seed, temporary and
    // scratch file is gone.
    EXPECT_EQ(Files_Under(folder.Path), std::vector<std::string>{"file"});
}

// What a maker prints must arrive too.
TEST(CorpusMakers, FailOnAFullStandardOutput)
{
    TempFolder folder;
    const MakerRun run = Finish("make_vqa_corpus", Start("make_vqa_corpus", folder / "corpus", "/dev/full"));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "make_vqa_corpus: cannot write standard output: No space left on device\n");
}

}  // namespace
