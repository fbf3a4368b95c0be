/*
 * Checks the functions that open, play, step and close a VQMovie on a drawing surface. The fixture
 * supplies three plain memory surfaces: the movie draws to Target, and the hooks name Hidden and
 * Primary as the page behind the screen and the screen itself. The tests follow the rectangles
 * worked out at opening, the path of a pixel to the screen, and the rule that only one movie is
 * current at a time. Hooks, options and clock are globals, set before each test and put back after
 * it.
 */
#include "graphics/movie/vqa_movie.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/clock.h"
#include "graphics/surface/bsurface.h"
#include "graphics/movie/vqa/movie_helpers.h"
#include "graphics/movie/vqa_glue.h"
#include "movie_test_files.h"

namespace {

uint32_t Now = 0;
uint32_t Running_Clock()
{
    return Now += 20;
}

// The message pump lambda in the last test captures nothing and finds the second movie through
// this pointer.
VQMovie* Inner = nullptr;
int32_t InnerPlays = 0;

class VQAMovieTest : public MovieFolderTest {
protected:
    void SetUp() override
    {
        Set_Clock_Source(Running_Clock);
        VQA_Clear_Options();
        MovieShell = MovieShellHooks();
        MovieShell.HiddenSurface = &Hidden;
        MovieShell.PrimarySurface = &Primary;
        MovieShell.Client_Origin = [](int32_t& x, int32_t& y) {
            x = 2;
            y = 1;
        };
        Write_File("test.vqa", Test_Movie(0, 16, 8, 3, 1, false));
    }
    void TearDown() override
    {
        // The hooks point at surfaces that are members of this fixture, so they are cleared before
        // those are destroyed.
        MovieShell = MovieShellHooks();
        Set_Clock_Source(nullptr);
        VQA_Clear_Options();
    }

    BSurface Target{32, 24, 1};
    BSurface Hidden{32, 24, 1};
    BSurface Primary{40, 30, 1};
};

TEST_F(VQAMovieTest, OpenPlacesAndCutsTheRectangles)
{
    struct Case {
        // Target is 32 by 24. An empty destination is centred: (32 - 16) / 2 = 8 and (24 - 8) / 2
        // = 8. In the second case the source is cut to 16 - 4 = 12 by 8 - 2 = 6, and the
        // destination to 32 - 24 = 8 by 24 - 20 = 4.
        TRect<int> Source, Dest, WantSource, WantDest;
    } cases[] = {
        {{}, {}, {0, 0, 16, 8}, {8, 8, 16, 8}},                        // centred
        {{4, 2, 40, 40}, {24, 20, 16, 8}, {4, 2, 12, 6}, {24, 20, 8, 4}},  // partly outside
        {{}, {40, 40, 16, 8}, {0, 0, 16, 8}, {0, 0, 0, 0}},            // wholly outside
    };
    for (const Case& c : cases) {
        std::unique_ptr<VQMovie> movie(Open_VQA_Movie("test.vqa", &Target, c.Source, c.Dest, 255, false));
        ASSERT_NE(movie, nullptr);
        EXPECT_TRUE(movie->IsOpen);
        EXPECT_EQ(movie->SourceRect, c.WantSource);
        EXPECT_EQ(movie->DestRect, c.WantDest);
        EXPECT_TRUE(VQA_Test_Option(VQAOPT_GLUE_NO_SOUND));  // no audio engine
        EXPECT_EQ(movie->Player->Settings.Volume, 255u);
    }
    EXPECT_EQ(Open_VQA_Movie("none.vqa", &Target, {}, {}, 255, false), nullptr);
    EXPECT_EQ(Open_VQA_Movie("../test.vqa", &Target, {}, {}, 255, false), nullptr);
}

TEST_F(VQAMovieTest, PlayDrawsThroughTheHiddenPageToTheWindow)
{
    for (bool no_screen : {false, true}) {
        // The first pass leaves its picture here, and the second expects a 0, so the surface is
        // wiped each time.
        Primary.Fill(0);
        if (no_screen) {
            // The option stays set until TearDown, so the pass without a screen has to come last.
            VQA_Set_Option(VQAOPT_GLUE_NO_SCREEN);
        }
        std::unique_ptr<VQMovie> movie(Open_VQA_Movie("test.vqa", &Target, {}, {}, 255, true));
        ASSERT_NE(movie, nullptr);
        Play_VQA_Movie(movie.get(), true, -1, false);
        EXPECT_FALSE(Is_VQA_Movie_Current());
        // The player draws at the source rectangle's place; the screen gets
        // it at the destination (8, 8) moved by the client origin.
        const Bytes last = VQA_Test_Picture(16, 8, 1, 3);
        // Target gets the picture in both passes; the option stops only the copy to the screen.
        // With the client origin (2, 1) the destination (8, 8) becomes (10, 9), so pixel (5, 3)
        // appears at (15, 12).
        EXPECT_EQ(Target.Get_Pixel({5, 3}), last[3 * 16 + 5]);
        EXPECT_EQ(Primary.Get_Pixel({10 + 5, 9 + 3}), no_screen ? 0u : last[3 * 16 + 5]);
    }
}

TEST_F(VQAMovieTest, SecondPlayWhileOneIsCurrentReturnsAtOnce)
{
    std::unique_ptr<VQMovie> outer(Open_VQA_Movie("test.vqa", &Target, {}, {}, 255, false));
    std::unique_ptr<VQMovie> inner(Open_VQA_Movie("test.vqa", &Target, {}, {}, 255, false));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    Inner = inner.get();
    InnerPlays = 0;
    MovieShell.Message_Pump = [] {
        // The pump runs while the outer movie is current, so both calls on the inner one must
        // return without showing a frame. Should the first one play instead, the frame check at
        // the end would catch it.
        Play_VQA_Movie(Inner, false, -1, false);
        bool finished = false;
        InnerPlays += Advance_VQA_Movie(Inner, finished) ? 1 : 0;
        return true;
    };
    Play_VQA_Movie(outer.get(), false, -1, false);
    EXPECT_EQ(InnerPlays, 0);
    EXPECT_EQ(inner->Player->CurrentFrame, 0);
    EXPECT_EQ(outer->Player->CurrentFrame, 3);
    // Closing ends the player but leaves the VQMovie object itself, which the unique_ptr still
    // deletes.
    Close_VQA_Movie(inner.get());
    EXPECT_FALSE(inner->IsOpen);
    EXPECT_EQ(inner->Player, nullptr);
}

}  // namespace
