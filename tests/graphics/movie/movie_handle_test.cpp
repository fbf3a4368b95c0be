/*
 * Runs the movie handles against a fake Bink layer and small movie files written to the working
 * folder. SetUp points the global shell and play hooks at the fixture's surface and counters, and
 * the tests then create handles by name, step them by hand or play one to its end. Results are
 * read from the handles, from fake_bink::State and from what the hooks noted. TearDown puts the
 * hooks back, since they are globals that outlive a single test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_bink_layer.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/movie/movie_handle.h"
#include "graphics/movie/movie_play.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa/movie_helpers.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/movie/vqa_movie.h"
#include "movie_test_files.h"

namespace {

std::vector<bool> PlayingSeen;
int Holds = 0;
int Releases = 0;

class MovieHandleTest : public MovieFolderTest {
protected:
    void SetUp() override
    {
        fake_bink::Install();
        PlayingSeen.clear();
        Holds = Releases = 0;
        GameInFocus = true;
        MovieAudioHeld = false;
        MovieShell = MovieShellHooks();
        // Playing through a handle returns only once the movie is over, so this hook is where a
        // test can see the state in the middle of a play.
        MovieShell.Message_Pump = [] {
            fake_bink::Now += 10;
            PlayingSeen.push_back(Is_Movie_Playing());
            return true;
        };
        MovieShell.HiddenSurface = &Page;
        MoviePlay = MoviePlayHooks();
        MoviePlay.Pause_Speech = [] { ++Holds; };
        MoviePlay.Resume_Speech = [] { ++Releases; };
        // The one-byte files only have to exist, as the Bink side is faked. SHOW.VQA is really
        // stepped through and needs proper frames.
        Write_File("BOTH.BIK", {1});
        Write_File("BOTH.VQA", {1});
        Write_File("SHOW.VQA", Test_Movie(0, 32, 16, 3));
    }
    void TearDown() override
    {
        fake_bink::Uninstall();
        // HiddenSurface points to Page, a member of this fixture, so the hook must drop it before
        // the fixture is destroyed.
        MovieShell = MovieShellHooks();
        MoviePlay = MoviePlayHooks();
        MovieAudioHeld = false;
    }

    BSurface Page{320, 200, 2};
};

TEST_F(MovieHandleTest, PrefersTheBinkForm)
{
    // BOTH exists, so this null comes from the missing surface; the next one comes from the
    // missing file.
    EXPECT_EQ(Create_Movie_Handle("BOTH", nullptr, nullptr), nullptr);
    EXPECT_EQ(Create_Movie_Handle("NONE", &Page, nullptr), nullptr);

    MovieHandle* handle = Create_Movie_Handle("both", &Page, nullptr);
    ASSERT_NE(dynamic_cast<BinkMovieHandle*>(handle), nullptr);
    EXPECT_EQ(handle->Width, 64);
    EXPECT_EQ(handle->Height, 48);
    EXPECT_EQ(handle->Milliseconds_Per_Frame(), 66);
    delete handle;
    EXPECT_EQ(fake_bink::State.Closes, 1);

    fake_bink::State.Fail = true;
    EXPECT_EQ(Create_Movie_Handle("both", &Page, nullptr), nullptr);
}

TEST_F(MovieHandleTest, BinkHandleForwardsToTheWrapper)
{
    MovieHandle* handle = Create_Movie_Handle("BOTH", &Page, nullptr);
    ASSERT_NE(handle, nullptr);
    handle->Set_Position(10, 20);
    EXPECT_EQ(static_cast<BinkMovieHandle*>(handle)->Movie->Destination, TRect<int>(10, 20, 64, 48));
    EXPECT_TRUE(handle->Advance_Frame());
    EXPECT_FALSE(handle->Advance_Frame());
    handle->Set_Frame(9);
    EXPECT_EQ(fake_bink::State.Gotos, std::vector<uint32_t>{9});
    EXPECT_TRUE(handle->Advance_Frame());
    EXPECT_TRUE(handle->Is_Finished());
    handle->Pause(true);
    EXPECT_EQ(fake_bink::State.Pauses, std::vector<int32_t>{1});
    delete handle;
}

TEST_F(MovieHandleTest, VQAHandleStepsOnlyWhileNoOtherMovieIsCurrent)
{
    fake_bink::Running = true;
    const TRect<int> place(100, 50, 32, 16);
    MovieHandle* handle = Create_Movie_Handle("SHOW", &Page, &place);
    auto* vqa = dynamic_cast<VQMovieHandle*>(handle);
    ASSERT_NE(vqa, nullptr);
    EXPECT_EQ(handle->Width, 32);
    EXPECT_EQ(handle->Height, 16);
    EXPECT_EQ(handle->Milliseconds_Per_Frame(), 33);
    EXPECT_EQ(vqa->Movie->DestRect, place);
    handle->Set_Subtitles(&Radar_Movie_Subtitle_Callback);  // none: nothing happens

    VQMovie other;
    // The global now points to a local object, so it must be cleared again before this test
    // returns.
    CurrentVQAMovie = &other;
    EXPECT_FALSE(handle->Advance_Frame());
    EXPECT_EQ(vqa->Movie->Player->CurrentFrame, 0);
    CurrentVQAMovie = nullptr;

    int shown = 0;
    // The cap of 200 rounds turns a handle that does not finish into a failed check instead of a
    // hang.
    for (int round = 0; round < 200 && !handle->Is_Finished(); ++round) {
        shown += handle->Advance_Frame();
    }
    EXPECT_TRUE(handle->Is_Finished());
    EXPECT_GE(shown, 1);
    EXPECT_EQ(CurrentVQAMovie, nullptr);
    handle->Set_Position(4, 6);
    EXPECT_EQ(vqa->Movie->DestRect, vqa->Movie->SourceRect);
    EXPECT_EQ(vqa->Movie->SourceRect.X, 4);
    EXPECT_EQ(vqa->Movie->SourceRect.Y, 6);
    delete handle;
}

TEST_F(MovieHandleTest, PlayThroughHandleHoldsTheAudioAndMarksThePlay)
{
    Play_Movie_Through_Handle("BOTH");
    EXPECT_EQ(fake_bink::State.Frames_Done, 10);
    EXPECT_EQ(fake_bink::State.Closes, 1);
    ASSERT_FALSE(PlayingSeen.empty());
    EXPECT_TRUE(PlayingSeen.front());
    EXPECT_FALSE(Is_Movie_Playing());
    EXPECT_EQ(Holds, 1);
    EXPECT_EQ(Releases, 1);
    EXPECT_EQ(CurrentMovieHandle, nullptr);
}

}  // namespace
