/*
 * Plays small generated movies through VQAClass with fake hooks in place of the game's shell, and
 * checks the results by counters. The fixture writes a six-frame movie, and a typical test then
 * calls Open, Set_Draw_Buffer and Play or Advance_Frame, in that order. The hooks and the draw
 * callback report through the namespace variables below, which SetUp resets before each test.
 * Options, hooks, clock source and focus flag are globals too, so TearDown puts them back. Two
 * plain tests at the top need no movie and check names and option bits alone.
 */
#include "graphics/movie/vqa_glue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/movie/movie_colors.h"
#include "graphics/movie/vqa/movie_helpers.h"
#include "graphics/movie/vqa/vqa_player.h"
#include "io/file/bare_name.h"
#include "movie_test_files.h"

namespace {

// Every read of the clock moves it on by 20 ms, so movies run without
// waiting.
uint32_t Now = 0;
uint32_t Running_Clock()
{
    return Now += 20;
}

// The hook lambdas and the draw callback capture nothing, so they can reach only variables at
// namespace scope such as these.
std::vector<std::string> Logged;
int32_t Sleeps = 0;
int32_t FocusBackAfter = 0;
int32_t Draws = 0;
// A negative value means no key ever arrives; otherwise Key_Check reports one as soon as Draws has
// reached this count.
int32_t KeyAfterDraws = -1;

class VQAGlueTest : public MovieFolderTest {
protected:
    void SetUp() override
    {
        Set_Clock_Source(Running_Clock);
        VQA_Clear_Options();
        VQA_Set_Option(VQAOPT_GLUE_NO_SOUND);
        MovieShell = MovieShellHooks();
        MovieShell.Log = [](const char* line) { Logged.emplace_back(line); };
        MovieShell.Sleep = [](uint32_t ms) {
            EXPECT_EQ(ms, 33u);
            // With FocusBackAfter at 3 the third sleep restores the focus; at 0 the first sleep
            // already does, so a test that forgets to set it cannot hang here.
            if (++Sleeps >= FocusBackAfter) {
                GameInFocus = true;
            }
        };
        Logged.clear();
        Sleeps = 0;
        FocusBackAfter = 0;
        Draws = 0;
        KeyAfterDraws = -1;
        GameInFocus = true;
        Write_File("test.vqa", Test_Movie(0, 16, 8, 6));
    }
    void TearDown() override
    {
        // The hooks and the clock source are globals that outlive the fixture, so a later test
        // would otherwise run with this one's.
        MovieShell = MovieShellHooks();
        Set_Clock_Source(nullptr);
        VQA_Clear_Options();
        Free_Colour_Table();
        GameInFocus = true;
    }

    static VQAClass* Movie(const char* name = "test.vqa")
    {
        // Each drawn frame adds one to Draws. The caller owns the object, and the tests put it
        // straight into a unique_ptr.
        return new VQAClass(name, 0, nullptr, nullptr, [] { ++Draws; });
    }

    uint8_t Picture[16 * 8] = {};
};

TEST(VQAGlueNames, OnlyPlainBaseNamesAreMovieNames)
{
    struct Case {
        const char* Name;
        // The name "a..vqa" has no separator and is still refused: two dots in a row are enough.
        bool Valid;
    } cases[] = {{"intro.vqa", true}, {"a..vqa", false}, {"../intro.vqa", false}, {"movies/intro.vqa", false},
                 {"movies\\intro.vqa", false}, {"c:intro.vqa", false}, {"", false}, {nullptr, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Is_Bare_File_Name(c.Name, MOVIE_NAME_LENGTH), c.Valid) << (c.Name != nullptr ? c.Name : "null");
    }
    const std::string long_name(300, 'a');
    EXPECT_FALSE(Is_Bare_File_Name(long_name.c_str(), MOVIE_NAME_LENGTH));
    // The buffer starts as "x" so that the empty result below proves it was written. "longer.vqa"
    // needs 11 bytes with its terminator and only 8 are there; the copy fails and leaves an empty
    // string, not a shortened name.
    char buffer[8] = "x";
    EXPECT_FALSE(Copy_Movie_Name(buffer, sizeof(buffer), "longer.vqa"));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(Copy_Movie_Name(buffer, sizeof(buffer), "a.vqa"));
    EXPECT_STREQ(buffer, "a.vqa");
}

TEST(VQAGlueOptions, SetClearToggleStayWithinTheEighteenBits)
{
    VQA_Clear_Options();
    // Option 17 lies in byte 17 / 8 = 2 at bit 17 % 8 = 1, which is why VQA_Options[2] becomes 2.
    // Option 18 is the first number out of range and must change nothing.
    VQA_Set_Option(17);
    VQA_Set_Option(18);
    EXPECT_TRUE(VQA_Test_Option(17));
    EXPECT_FALSE(VQA_Test_Option(18));
    EXPECT_EQ(VQA_Options[2], 2);
    // Toggle returns the new state, so two calls give true, then false, and leave bit 3 clear for
    // the sum over the bytes at the end.
    EXPECT_TRUE(VQA_Toggle_Option(3));
    EXPECT_FALSE(VQA_Toggle_Option(3));
    VQA_Clear_Option(17);
    EXPECT_EQ(VQA_Options[0] | VQA_Options[1] | VQA_Options[2], 0);
}

TEST_F(VQAGlueTest, OpenRefusesPathsMissingFilesAndEmptyPictures)
{
    std::filesystem::create_directories("sub");
    // This file does exist, so its refusal comes from the folder in the name and not from a failed
    // lookup.
    Write_File("sub/test.vqa", Test_Movie(0, 16, 8, 2));
    for (const char* name : {"sub/test.vqa", "../test.vqa", "none.vqa"}) {
        std::unique_ptr<VQAClass> movie(Movie(name));
        EXPECT_FALSE(movie->Open()) << name;
    }
    // A header with no width or no height: nothing could be placed or scaled.
    for (size_t at : {size_t(26), size_t(28)}) {  // after "FORM", "WVQA", "VQHD", version, flags, frames
        Bytes bytes = Test_Movie(0, 16, 8, 2);
        // Width is at 26: four tags and sizes up to the end of the VQHD chunk head take 20 bytes,
        // then version, flags and frames take 2 each. Height follows at 28.
        bytes[at] = 0;
        bytes[at + 1] = 0;
        Write_File("flat.vqa", bytes);
        std::unique_ptr<VQAClass> flat(Movie("flat.vqa"));
        EXPECT_FALSE(flat->Open()) << at;
        // A refused Open must not leave a half-built player behind.
        EXPECT_EQ(flat->Player, nullptr);
    }
}

TEST_F(VQAGlueTest, PlayShowsEveryFrameAndStoresThePaletteInEightBits)
{
    std::unique_ptr<VQAClass> movie(Movie());
    ASSERT_TRUE(movie->Open());
    EXPECT_EQ(movie->Get_Width(), 16);
    EXPECT_EQ(movie->Get_Height(), 8);
    EXPECT_EQ(movie->Get_Version(), 3);
    ASSERT_TRUE(movie->Set_Draw_Buffer(Picture, 16, 8, -1, -1));
    // Play returns 0 when the movie runs to its end and 1 when a key ended it, as the escape test
    // shows.
    EXPECT_EQ(movie->Play(-1, false), 0);
    EXPECT_EQ(Draws, 6);
    EXPECT_EQ(movie->CurrentFrame, 6);
    EXPECT_EQ(movie->Palette[0], 0);
    // 252 is 63 * 4: the largest 6-bit component moved up to the 8-bit range.
    EXPECT_EQ(movie->Palette[63], 252);
    // The flag is down again because the palette has already been handed on to CurrentPalette,
    // which the next line checks.
    EXPECT_FALSE(movie->PaletteChanged);
    EXPECT_EQ(CurrentPalette[63], 252);
}

TEST_F(VQAGlueTest, SetDrawBufferKeepsStoredSizeForMinusOne)
{
    std::unique_ptr<VQAClass> movie(Movie());
    ASSERT_TRUE(movie->Open());
    ASSERT_TRUE(movie->Set_Draw_Buffer(Picture, 16, 8, 0, 0));
    // The three -1 values keep the width 16, the height 8 and the x position 0 of the call before.
    ASSERT_TRUE(movie->Set_Draw_Buffer(Picture, -1, -1, -1, 0));
    EXPECT_EQ(movie->DrawWidth, 16);
    EXPECT_EQ(movie->DrawHeight, 8);
    EXPECT_EQ(movie->Player->TargetX, 0);
}

TEST_F(VQAGlueTest, LosingFocusSleepsOnceAndResumes)
{
    std::unique_ptr<VQAClass> movie(Movie());
    ASSERT_TRUE(movie->Open());
    movie->Set_Draw_Buffer(Picture, 16, 8, 0, 0);
    // Both values must be set before Play, which does not return until the focus is back and the
    // movie has ended.
    FocusBackAfter = 3;
    GameInFocus = false;
    EXPECT_EQ(movie->Play(-1, false), 0);
    EXPECT_EQ(Sleeps, 3);
    // Three sleeps give one pair of lines: the log follows the change of focus, not the single
    // sleeps. All six frames are still drawn afterwards.
    EXPECT_EQ(Logged, (std::vector<std::string>{"Movie is sleeping", "Movie is awake"}));
    EXPECT_EQ(Draws, 6);
}

TEST_F(VQAGlueTest, EscapeReleasedEndsPlayUnlessUninterruptible)
{
    MovieShell.Key_Check = [] { return KeyAfterDraws >= 0 && Draws >= KeyAfterDraws; };
    MovieShell.Key_Get = [] { return MOVIE_KEY_ESCAPE_RELEASED; };
    for (bool no_interrupt : {false, true}) {
        // SetUp runs once for the test and not for each pass of the loop, so the counter is reset
        // by hand.
        Draws = 0;
        KeyAfterDraws = 2;
        std::unique_ptr<VQAClass> movie(Movie());
        ASSERT_TRUE(movie->Open());
        movie->Set_Draw_Buffer(Picture, 16, 8, 0, 0);
        EXPECT_EQ(movie->Play(-1, no_interrupt), no_interrupt ? 0 : 1);
        EXPECT_EQ(Draws, no_interrupt ? 6 : 2);
    }
}

TEST_F(VQAGlueTest, AdvanceFrameFinishesOnlyAtTheEndAndPausesWithoutFocus)
{
    std::unique_ptr<VQAClass> movie(Movie());
    ASSERT_TRUE(movie->Open());
    movie->Set_Draw_Buffer(Picture, 16, 8, 0, 0);
    bool finished = false;
    int32_t shown = 0;
    // The limit of 1000 steps turns a movie that never finishes into a failed test instead of an
    // endless loop.
    for (int step = 0; step < 1000 && !finished; ++step) {
        // The focus goes after the first step, once "Ready" is logged. Two calls without it show
        // no frame and log "Pause" only once.
        if (step == 1) {
            GameInFocus = false;
            EXPECT_FALSE(movie->Advance_Frame(finished));
            EXPECT_FALSE(movie->Advance_Frame(finished));
            GameInFocus = true;
        }
        // The return value tells whether this call showed a frame; a call that shows none is
        // allowed, so the test counts frames and not steps.
        shown += movie->Advance_Frame(finished) ? 1 : 0;
        EXPECT_TRUE(!finished || shown == 6);
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(shown, 6);
    EXPECT_EQ(Logged, (std::vector<std::string>{"VQAClass::Advance_Frame() - Ready", "VQAClass::Advance_Frame() - Pause",
                                                "VQAClass::Advance_Frame() - Unpause"}));
}

TEST_F(VQAGlueTest, ColorTableStaysWhileAnotherMovieUsesIt)
{
    Write_File("deep.vqa", Test_Movie(1, 16, 8, 2));
    std::unique_ptr<VQAClass> first(Movie("deep.vqa"));
    std::unique_ptr<VQAClass> second(Movie("deep.vqa"));
    uint16_t pixels[16 * 8] = {};
    for (VQAClass* movie : {first.get(), second.get()}) {
        ASSERT_TRUE(movie->Open());
        movie->Set_Pixel_Format(2);
        movie->Set_Draw_Buffer(pixels, 16, 8, 0, 0);
        bool finished = false;
        // One call is enough for the movie to take hold of the color table, which both movies
        // share.
        movie->Advance_Frame(finished);
        EXPECT_TRUE(movie->Holds_Color_Table());
    }
    // The second movie still holds the table, so it must survive the first one's end; the last
    // holder's end frees it.
    first.reset();
    EXPECT_NE(Color_Table(), nullptr);
    second.reset();
    EXPECT_EQ(Color_Table(), nullptr);
}

TEST_F(VQAGlueTest, LoadFileCopyPlaysFromMemoryAndIsFreedAtClose)
{
    std::unique_ptr<VQAClass> movie(Movie());
    EXPECT_EQ(movie->Load_File(64), -1);
    // The result -2 comes with a filled MemoryBuffer, so a negative number alone does not mean
    // failure here: compare -1 above and -4 for a file that does not exist.
    EXPECT_EQ(movie->Load_File(0), -2);
    ASSERT_NE(movie->MemoryBuffer, nullptr);
    // With the file gone, Open and Play can succeed only from the copy in memory.
    std::filesystem::remove("test.vqa");
    ASSERT_TRUE(movie->Open());
    movie->Set_Draw_Buffer(Picture, 16, 8, 0, 0);
    EXPECT_EQ(movie->Play(-1, false), 0);
    EXPECT_EQ(Draws, 6);
    movie->Close();
    EXPECT_EQ(movie->MemoryBuffer, nullptr);

    std::unique_ptr<VQAClass> missing(Movie("none.vqa"));
    EXPECT_EQ(missing->Load_File(0), -4);
}

}  // namespace
