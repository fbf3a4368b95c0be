/*
 * Checks how movies are found, placed, played and queued, mostly by recording the hook calls that
 * playing causes. The hooks append their names, with arguments where they have them, to one list,
 * so a test can compare the whole order of calls and not just their number. Names reported as
 * reached and log lines go to lists of their own and do not disturb that order. Bink movies run on
 * the fake layer, while VQA movies are real files encoded by Test_Movie. SetUp clears every list
 * and setting, because they are shared by all the tests here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_bink_layer.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/movie_handle.h"
#include "graphics/movie/movie_play.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa/movie_helpers.h"
#include "graphics/movie/vqa_glue.h"
#include "movie_test_files.h"

namespace {

// Every hook call in order, by name.
std::vector<std::string> Calls;
std::vector<std::string> Reached;
std::vector<std::string> Logged;
int32_t GameType = 0;
bool StretchSetting = false;
bool GameScreen = true;

// Counts whole-string matches: each comparison adds 0 or 1, so "Fade_Speech_To" would not match
// "Fade_Speech_To 8192".
int Count(const std::vector<std::string>& list, const std::string& item)
{
    int count = 0;
    for (const std::string& entry : list) {
        count += entry == item;
    }
    return count;
}

// The lambda captures nothing, so it can use a string literal but not a local variable as its
// name.
#define RECORD(name) [] { Calls.emplace_back(name); }

class MoviePlayTest : public MovieFolderTest {
protected:
    void SetUp() override
    {
        fake_bink::Install();
        Calls.clear();
        Reached.clear();
        Logged.clear();
        GameType = 0;
        StretchSetting = false;
        GameScreen = true;
        MovieAudioHeld = false;
        GameInFocus = true;
        ScreenModeWidth = 640;
        ScreenModeHeight = 480;
        DSurface::AllowStretchBlits = true;

        MovieShell = MovieShellHooks();
        MovieShell.Log = [](const char* line) { Logged.emplace_back(line); };
        MovieShell.Message_Pump = [] {
            fake_bink::Now += 10;
            return true;
        };
        MovieShell.HiddenSurface = &Hidden;
        MovieShell.AlternateSurface = &Alternate;
        MovieShell.PrimarySurface = &Primary;

        MoviePlay = MoviePlayHooks();
        MoviePlay.SidebarSurface = &Sidebar;
        MoviePlay.Keyboard_Clear = RECORD("Keyboard_Clear");
        MoviePlay.Flag_To_Redraw = [](int32_t how) { Calls.push_back("Flag_To_Redraw " + std::to_string(how)); };
        MoviePlay.Get_Game_Screen_Active = [] { return GameScreen; };
        // This hook both stores and records the state, so a test can check the final value as well
        // as the order of the switches.
        MoviePlay.Set_Game_Screen_Active = [](bool active) {
            GameScreen = active;
            Calls.push_back(active ? "GameScreen on" : "GameScreen off");
        };
        MoviePlay.Radar_Movie_Origin = [] { return Point2D(40, 20); };
        MoviePlay.Session_Game_Type = [] { return GameType; };
        MoviePlay.Stretch_Movies = [] { return StretchSetting; };
        MoviePlay.Movie_Reached = [](const char* name) { Reached.emplace_back(name); };
        MoviePlay.Pause_Speech = RECORD("Pause_Speech");
        MoviePlay.Resume_Speech = RECORD("Resume_Speech");
        MoviePlay.Streams_Hold_All = RECORD("Streams_Hold_All");
        MoviePlay.Streams_Release_All = RECORD("Streams_Release_All");
        MoviePlay.Streams_Pause_All = RECORD("Streams_Pause_All");
        MoviePlay.Streams_Resume_All = RECORD("Streams_Resume_All");
        MoviePlay.Streams_Fade_All = [](int32_t level) { Calls.push_back("Streams_Fade_All " + std::to_string(level)); };
        MoviePlay.Fade_Effects_To = [](int32_t level) { Calls.push_back("Fade_Effects_To " + std::to_string(level)); };
        MoviePlay.Fade_Speech_To = [](int32_t level) { Calls.push_back("Fade_Speech_To " + std::to_string(level)); };
        MoviePlay.Audio_Pause_All = RECORD("Audio_Pause_All");
        MoviePlay.Audio_Resume_All = RECORD("Audio_Resume_All");
        MoviePlay.Audio_Set_Primary_Format = [](int32_t rate, int32_t bits, int32_t channels) {
            Calls.push_back("Audio_Set_Primary_Format " + std::to_string(rate) + " " + std::to_string(bits) + " " +
                            std::to_string(channels));
        };
        MoviePlay.Audio_Restore_Primary_Format = RECORD("Audio_Restore_Primary_Format");
    }
    void TearDown() override
    {
        // Handles left open by a test are closed while the fake layer, the hooks and the surfaces
        // are still in place, so this has to come first.
        Close_All_Movies();
        MovieNames.Clear();
        fake_bink::Uninstall();
        MovieShell = MovieShellHooks();
        MoviePlay = MoviePlayHooks();
        MovieAudioHeld = false;
    }

    BSurface Primary{640, 480, 2};
    BSurface Hidden{640, 480, 2};
    BSurface Alternate{640, 480, 2};
    BSurface Sidebar{168, 400, 2};
};

// The exact calls of one hold, in order. Effects and speech drop to 8192, half of the 16384 that
// the release list brings back.
const std::vector<std::string> HOLD = {"Pause_Speech",         "Streams_Hold_All",     "Streams_Pause_All",
                                       "Fade_Effects_To 8192", "Fade_Speech_To 8192"};
const std::vector<std::string> RELEASE = {"Streams_Release_All",   "Streams_Resume_All",   "Streams_Fade_All 16384",
                                          "Fade_Effects_To 16384", "Fade_Speech_To 16384", "Resume_Speech"};

TEST_F(MoviePlayTest, FindsTheBinkFileFirstThenTheVQAFile)
{
    Write_File("BOTH.BIK", {1});
    Write_File("BOTH.VQA", {1});
    Write_File("ONLY.VQA", {1});
    struct Case {
        const char* Name;
        const char* Found;  // null: not found
        const char* Reported;
    };
    // The extension given by the caller does not choose the form: everything from the first dot on
    // is dropped, then .BIK is tried before .VQA. So "BOTH.VQA.BIK" becomes BOTH and finds
    // BOTH.BIK, while "only.bik" ends at only.VQA. The result keeps the caller's letter case, not
    // that of the file on disk.
    for (const Case& c : {Case{"both", "both.BIK", "both"}, Case{"BOTH.vqa", "BOTH.BIK", "BOTH"},
                          Case{"BOTH.VQA.BIK", "BOTH.BIK", "BOTH"}, Case{"only.bik", "only.VQA", "only"},
                          Case{"none", nullptr, "none"}}) {
        Reached.clear();
        char found[MOVIE_FILE_NAME_SIZE] = "x";
        EXPECT_EQ(Find_Movie_File(c.Name, found, sizeof(found)), c.Found != nullptr) << c.Name;
        if (c.Found != nullptr) {
            EXPECT_STREQ(found, c.Found);
        }
        // The options hear of the movie whether or not it exists.
        EXPECT_EQ(Reached, std::vector<std::string>{c.Reported}) << c.Name;
    }
    // With a null buffer the call just answers whether the movie exists.
    EXPECT_TRUE(Find_Movie_File("both", nullptr, 0));
    // "both.BIK" is 8 characters and needs a ninth byte for the terminator, so a buffer of 8 makes
    // the search fail although the file is there.
    char small[8];
    EXPECT_FALSE(Find_Movie_File("both", small, sizeof(small)));
}

TEST_F(MoviePlayTest, NamesThatAreNotBaseNamesFindNothing)
{
    std::filesystem::create_directories("sub");
    // The file really exists below the working folder, so "sub/DEEP" is refused for its form and
    // not because nothing is there.
    Write_File("sub/DEEP.BIK", {1});
    const std::string long_name(300, 'A');
    for (const char* name : {"sub/DEEP", "sub\\DEEP", "C:DEEP", "..", "", long_name.c_str()}) {
        char found[MOVIE_FILE_NAME_SIZE];
        EXPECT_FALSE(Find_Movie_File(name, found, sizeof(found))) << name;
    }
    EXPECT_FALSE(Find_Movie_File(nullptr, nullptr, 0));
    // Unlike a well-formed name without a file, a refused name is not even reported as reached.
    EXPECT_TRUE(Reached.empty());
}

TEST_F(MoviePlayTest, StretchRuleAndPlacement)
{
    // The width decides the scale: 640 / 320 = 2 gives 640x400, and (480 - 400) / 2 = 40 centers
    // it. In the next case the result is 480 high on a 400 line screen, so the top is (400 - 480)
    // / 2 = -40 and the picture sticks out equally above and below.
    EXPECT_EQ(Stretched_Movie_Rect(320, 200, 640, 480), TRect<int>(0, 40, 640, 400));
    EXPECT_EQ(Stretched_Movie_Rect(320, 240, 640, 400), TRect<int>(0, -40, 640, 480));
    StretchSetting = true;
    EXPECT_TRUE(Movie_Should_Stretch(true, 320, 200, 640, 480));
    EXPECT_FALSE(Movie_Should_Stretch(true, 640, 400, 640, 480));  // not narrower than the screen
    // This movie is narrow enough, but it already fills the height, and at double size it would be
    // 960 lines high.
    EXPECT_FALSE(Movie_Should_Stretch(true, 320, 480, 640, 480));
    EXPECT_FALSE(Movie_Should_Stretch(false, 320, 200, 640, 480));
    DSurface::AllowStretchBlits = false;
    EXPECT_FALSE(Movie_Should_Stretch(true, 320, 200, 640, 480));
    DSurface::AllowStretchBlits = true;
    StretchSetting = false;
    EXPECT_FALSE(Movie_Should_Stretch(true, 320, 200, 640, 480));
}

TEST_F(MoviePlayTest, AudioIsHeldAndReleasedOnce)
{
    Hold_Movie_Audio();
    // The second hold must add no calls, or nested callers would pause everything twice; the same
    // goes for the second release below.
    Hold_Movie_Audio();
    EXPECT_EQ(Calls, HOLD);
    Calls.clear();
    Release_Movie_Audio();
    Release_Movie_Audio();
    EXPECT_EQ(Calls, RELEASE);
    EXPECT_FALSE(MovieAudioHeld);
}

TEST_F(MoviePlayTest, PlaysABinkMovieWithTheAudioHeld)
{
    Write_File("INTRO.BIK", {1});
    Write_File("INTRO.VQA", {1});
    // Escape is reported at every check, so all ten frames can only be shown if the keys are
    // ignored.
    MovieShell.Key_Check = [] { return true; };
    MovieShell.Key_Get = [] { return BinkMovieClass::KEY_ESCAPE_RELEASED; };
    Play_Movie("intro", -1, false, true, false);
    EXPECT_EQ(Count(Logged, "Play_Movie() as Bink!"), 1);
    // The short form cannot be interrupted.
    EXPECT_EQ(fake_bink::State.Frames_Done, 10);
    EXPECT_EQ(fake_bink::State.Closes, 1);
    // The calls nest: the audio hold encloses the pause of all audio, which encloses the change of
    // the primary format. Each is undone in reverse order, and the redraw is asked for last.
    std::vector<std::string> expected = {"Keyboard_Clear"};
    expected.insert(expected.end(), HOLD.begin(), HOLD.end());
    expected.insert(expected.end(), {"Audio_Pause_All", "Audio_Set_Primary_Format 44100 16 2", "Keyboard_Clear",
                                     "Keyboard_Clear", "Audio_Restore_Primary_Format", "Audio_Resume_All"});
    expected.insert(expected.end(), RELEASE.begin(), RELEASE.end());
    expected.insert(expected.end(), {"Keyboard_Clear", "Flag_To_Redraw 2"});
    EXPECT_EQ(Calls, expected);
}

TEST_F(MoviePlayTest, PlaysNothingOutsideSinglePlayerOrWithoutAFile)
{
    Write_File("INTRO.BIK", {1});
    // Any type but 0 would do to leave single player; full-screen and radar movies must both
    // refuse.
    GameType = 3;
    Play_Movie("intro", -1, true, true, true);
    Start_Radar_Movie("intro", false);
    GameType = 0;
    Play_Movie("missing", -1, true, true, true);
    EXPECT_EQ(fake_bink::State.Opens, 0);
    // The empty list shows that the file is looked for before the keyboard is cleared or any audio
    // is held.
    EXPECT_TRUE(Calls.empty());
    EXPECT_FALSE(Is_Radar_Movie_Playing());
}

TEST_F(MoviePlayTest, ByNumberPutsTheGameScreenAwayAndIgnoresBadNumbers)
{
    Write_File("INTRO.BIK", {1});
    MovieNames.Add("FIRST");
    MovieNames.Add("INTRO");
    // With two names the valid numbers are 0 and 1, so these are the nearest bad ones on either
    // side.
    for (int32_t number : {-1, 2}) {
        Play_Movie_By_Number(number, -1, false, false, false);
    }
    EXPECT_TRUE(Calls.empty());
    EXPECT_TRUE(Reached.empty());
    EXPECT_TRUE(GameScreen);

    // By number a movie can be interrupted.
    MovieShell.Key_Check = [] { return true; };
    MovieShell.Key_Get = [] { return BinkMovieClass::KEY_ESCAPE_RELEASED; };
    Play_Movie_By_Number(1, 7, false, false, false);
    // The same Escape hooks that had no effect on the short form of Play_Movie end this play after
    // its first frame.
    EXPECT_EQ(fake_bink::State.Frames_Done, 1);
    EXPECT_EQ(Calls.front(), "GameScreen off");
    EXPECT_EQ(Calls.back(), "GameScreen on");
    EXPECT_TRUE(GameScreen);
}

TEST_F(MoviePlayTest, SmallVQAMoviesAreNotPlayedAndOthersAreStretched)
{
    fake_bink::Running = true;
    StretchSetting = true;
    Write_File("TINY.VQA", Test_Movie(0, 300, 180, 1));
    // This movie is lower than TINY.VQA yet is played, so a height of 152 alone does not rule a
    // movie out.
    Write_File("WIDE.VQA", Test_Movie(0, 320, 152, 1));
    Write_File("FULL.VQA", Test_Movie(0, 320, 200, 1));
    Play_Movie("tiny", -1, false, true, false);
    EXPECT_EQ(Count(Calls, "Pause_Speech"), 0);
    Play_Movie("wide", -1, false, false, false);
    EXPECT_EQ(Count(Calls, "Pause_Speech"), 1);
    Play_Movie("full", -1, false, true, false);
    EXPECT_EQ(Count(Calls, "Pause_Speech"), 2);
    EXPECT_EQ(Count(Logged, "Stretching movie 320x200 -> 640x400"), 1);
    EXPECT_EQ(Count(Calls, "Resume_Speech"), 2);
    EXPECT_FALSE(MovieAudioHeld);
    EXPECT_FALSE(Is_Movie_Playing());
}

TEST_F(MoviePlayTest, RadarMoviesQueueAndCloseTogether)
{
    Write_File("RADAR.BIK", {1});
    Write_File("RADAR2.BIK", {1});
    MovieNames.Add("RADAR2");
    Start_Radar_Movie("RADAR", true);
    Start_Radar_Movie_By_Number(0, false);
    // The list holds one name, so number 1 is out of range; together with the missing NONE, two of
    // the four starts leave no handle.
    Start_Radar_Movie_By_Number(1, false);
    Start_Radar_Movie("NONE", false);
    ASSERT_EQ(MovieHandles.Count(), 2);
    EXPECT_TRUE(Is_Radar_Movie_Playing());
    EXPECT_TRUE(MovieHandles[0]->PauseGame);
    EXPECT_FALSE(MovieHandles[1]->PauseGame);
    auto* first = static_cast<BinkMovieHandle*>(MovieHandles[0]);
    // The hook gives the origin (40, 20); the movie lands 3 pixels left of it and 1 above, at its
    // own size of 64x48.
    EXPECT_EQ(first->Movie->Destination, TRect<int>(37, 19, 64, 48));

    Pause_Radar_Movie(true);
    // Two movies are queued, but a single pause arrives: only one of them is paused.
    EXPECT_EQ(fake_bink::State.Pauses, std::vector<int32_t>{1});
    // The audio is held by hand so that closing the movies has something to release. Clearing the
    // list afterwards leaves just the release calls to compare.
    Hold_Movie_Audio();
    Calls.clear();
    Close_All_Movies();
    EXPECT_FALSE(Is_Radar_Movie_Playing());
    EXPECT_EQ(fake_bink::State.Closes, 2);
    EXPECT_EQ(Calls, RELEASE);
}

}  // namespace
