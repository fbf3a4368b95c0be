/*
 * Runs the map generator as a child process and judges it by its exit status and printed text.
 * Program builds the command line, gathers what the child prints and returns both in a ProgramRun.
 * The test expects one hash from equal settings given in different ways, then checks a drawing run
 * and a table of refused command lines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "mapgen_fixture.h"

namespace {

struct ProgramRun {
    std::string Output;
    int Status = -1;
};

ProgramRun Program(const std::string& arguments)
{
    ProgramRun run;
    // Folding the error stream into the pipe makes refusals printed there count as output too.
    FILE* const pipe = ::popen((std::string(RMGEN_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
        run.Output += buffer;
    }
    const int status = ::pclose(pipe);
    // A child that did not exit normally has no exit code and reports -1, like a pipe that never
    // opened.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(RMGen, HashesDrawsAndRefusesBadInput)
{
    const ProgramRun game = Program("--profile tiny --settings Seed=7,NumPlayers=2,MapType=3 --hash");
    ASSERT_EQ(game.Status, 0) << game.Output;
    // fgets keeps line ends, so the count includes a printed newline.
    ASSERT_EQ(game.Output.size(), 9u) << game.Output;
    // A preview of the same settings, and the same settings from a seed
    // file, give the same map.
    EXPECT_EQ(Program("--profile tiny --settings Seed=7,NumPlayers=2,MapType=3 --preview").Output, game.Output);
    UserFolderScope folder;
    folder.Write("T.SED", "[RandomMap]\nSeed=7\nNumPlayers=2\nMapType=3\n");
    EXPECT_EQ(Program("--profile tiny --seed-file " + folder.Map_Path("T.SED")).Output, game.Output);

    const std::string png = (folder.Root / "map.png").string();
    const ProgramRun drawn = Program("--profile tiny --settings Seed=7 --ascii --png " + png);
    EXPECT_EQ(drawn.Status, 0) << drawn.Output;
    EXPECT_NE(drawn.Output.find(".4.4.4"), std::string::npos);
    std::ifstream in(png, std::ios::binary);
    // Zeroed, so a missing file fails the comparison instead of reading leftover bytes.
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    // Status 2 answers a command line with no source of settings or with two; status 1 answers one
    // whose values, file or profile cannot be used.
    const struct {
        const char* Arguments;
        int Status;
    } bad[] = {
        {"", 2},
        {"--profile tiny", 2},
        {"--profile tiny --settings Seed=1 --seed-file x", 2},
        {"--profile tiny --settings Bogus=1", 1},
        {"--profile tiny --settings Seed=x", 1},
        {"--profile tiny --seed-file /nonexistent.sed", 1},
        {"--profile nosuchworld --settings Seed=1", 1},
    };
    for (const auto& b : bad) {
        const ProgramRun run = Program(b.Arguments);
        EXPECT_EQ(run.Status, b.Status) << b.Arguments << ": " << run.Output;
        EXPECT_FALSE(run.Output.empty()) << b.Arguments;
    }
}

}  // namespace
