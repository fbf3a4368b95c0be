// The frame tool refuses what it does not take before any world loads.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "render_frame.h"

namespace {

// Each case breaks one rule and must give the bad-options status, its own message and the usage
// text. With no arguments at all the missing world is reported, not the missing output.
TEST(RenderFrameOptions, BadOptionsExitWithOneAndSayWhy)
{
    // Some cases sit on an edge: 8 is one past the limit of 7, "1a" starts with a valid digit,
    // "0x600" has a width of zero, and a trailing --out has no value after it.
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{}, "--world is needed"},
        {{"--world", "tiny"}, "--out is needed"},
        {{"--world", "moon", "--out", "x.png"}, "unknown world moon"},
        {{"--world", "tiny", "--out"}, "--out needs a value"},
        {{"--world", "tiny", "--out", "x.png", "--zoom", "2"}, "unknown option --zoom"},
        {{"--world", "demo2", "--computers", "8", "--out", "x.png"}, "--computers takes 0 to 7"},
        {{"--world", "demo2", "--computers", "1a", "--out", "x.png"}, "--computers takes 0 to 7"},
        {{"--world", "tiny", "--seed", "-1", "--out", "x.png"}, "--seed takes a number of 32 bits"},
        {{"--world", "tiny", "--frames", "ten", "--out", "x.png"}, "--frames takes 0 to 1000000"},
        {{"--world", "tiny", "--size", "800", "--out", "x.png"}, "--size takes WIDTHxHEIGHT"},
        {{"--world", "tiny", "--size", "0x600", "--out", "x.png"}, "--size takes WIDTHxHEIGHT"},
        {{"--world", "tiny", "--centre", "4;6", "--out", "x.png"}, "--centre takes COL,ROW"},
        {{"--world", "tiny", "--select", "4", "--out", "x.png"}, "--select takes COL,ROW"},
        {{"--world", "tiny", "--mouse", "a,b", "--out", "x.png"}, "--mouse takes COL,ROW"},
        {{"tiny"}, "unknown argument tiny"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(Render_Frame_Run(c.Args, err), RENDER_BAD_OPTIONS) << c.Message;
        EXPECT_NE(err.str().find(c.Message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("usage:"), std::string::npos) << c.Message;
    }
}

TEST(RenderFrameOptions, GoodOptionsAreRead)
{
    RenderFrameOptions options;
    std::string error;
    // The seed 4000000000 is above the signed 32-bit limit of 2147483647 but fits unsigned. The
    // centre -2,7 shows that a value may start with a dash without being taken for an option.
    ASSERT_TRUE(Parse_Render_Frame_Options({"--world", "demo4", "--computers", "3", "--seed", "4000000000",
                                            "--frames", "90", "--size", "800x600", "--centre", "-2,7", "--select",
                                            "3,4", "--mouse", "5,6", "--out", "frame.png"},
                                           options, error))
        << error;
    EXPECT_EQ(options.World, "demo4");
    EXPECT_EQ(options.Computers, 3);
    EXPECT_EQ(options.Seed, 4000000000u);
    EXPECT_EQ(options.Frames, 90);
    EXPECT_EQ(options.Width, 800);
    EXPECT_EQ(options.Height, 600);
    EXPECT_TRUE(options.HasCentre);
    EXPECT_EQ(options.Col, -2);
    EXPECT_EQ(options.Row, 7);
    EXPECT_TRUE(options.HasSelect && options.HasMouse);
    // Folds both numbers into one check: 3,4 gives 304, while a swapped pair would give 403.
    EXPECT_EQ(options.SelectCol * 100 + options.SelectRow, 304);
    EXPECT_EQ(options.MouseCol * 100 + options.MouseRow, 506);
    EXPECT_EQ(options.Out, "frame.png");
}

// A cell without an object of the player to select is refused.
TEST(RenderFrameRun, ASelectionWithoutThePlayersObjectFails)
{
    std::ostringstream err;
    // The text 0,0 is a well-formed cell, so the refusal rests on what the world holds there, yet
    // it shares the status of a bad option. The output folder is not meant to exist, so no picture
    // is left behind even if the run went on.
    EXPECT_EQ(Render_Frame_Run({"--world", "tiny", "--select", "0,0", "--out", "/nonexistent/x.png"}, err),
              RENDER_BAD_OPTIONS);
    EXPECT_NE(err.str().find("no object of the player at 0,0"), std::string::npos) << err.str();
}

}  // namespace

namespace {

// Asking for help is no error, wherever it stands.
TEST(RenderFrameRun, HelpPrintsTheUsageAndSucceeds)
{
    std::ostringstream err;
    testing::internal::CaptureStdout();
    // No --out is given, which without --help would be an error, so help must win over the check
    // for missing options.
    const int status = Render_Frame_Run({"--world", "tiny", "--help"}, err);
    // Ends the capture before the checks, so that their own messages reach the real output.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, RENDER_OK);
    EXPECT_NE(out.find("usage: render_frame"), std::string::npos) << out;
    // Usage that was asked for goes to standard output; the error stream stays empty.
    EXPECT_EQ(err.str(), "");
}

}  // namespace
