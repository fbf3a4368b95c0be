/*
 * Plays movies through the Bink wrapper, mostly against a scripted library that records each call
 * it handles, and at the end against the real one. Time comes from a hand clock that moves only
 * when the shell's message pump or sleep hook runs, so timing results are exact and need no real
 * waiting. SetUp installs the script and the hooks and resets the globals they share; TearDown
 * puts the defaults back. A test usually changes the script or a global first, then opens a movie,
 * plays it and reads the recorded calls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_bink_layer.h"
#include "foundation/clock.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/movie/bink_movie.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "movie_test_files.h"
#include "platform/movie_maker.h"

namespace {

// The hooks capture nothing, so they exchange data with the tests through these globals.
std::vector<std::string> Logged;
std::deque<int32_t> Keys;
int Sleeps = 0;
int FocusBackAfter = 0;
int Pumps = 0;
// Pumps counts up from 1, so -1 matches no pump and focus is kept.
int FocusLostAtPump = -1;
float Volume = 1.0f;

int Count(const std::string& line)
{
    int count = 0;
    for (const std::string& logged : Logged) {
        count += logged == line;
    }
    return count;
}

// Runs in a folder of its own with the scripted library, a hand clock and
// a shell whose message pump moves the clock on by 10 ms.
class BinkMovieTest : public MovieFolderTest {
protected:
    void SetUp() override
    {
        fake_bink::Install();
        // The globals outlive a test, so leftovers from the previous one are cleared here.
        Logged.clear();
        Keys.clear();
        Sleeps = 0;
        FocusBackAfter = 0;
        Pumps = 0;
        FocusLostAtPump = -1;
        Volume = 1.0f;
        GameInFocus = true;
        MovieShell = MovieShellHooks();
        MovieShell.Log = [](const char* line) { Logged.emplace_back(line); };
        MovieShell.Message_Pump = [] {
            // Play waits for frames that fall due on this clock. If the pump did not move it, the
            // second frame would not come due and Play would not return.
            fake_bink::Now += 10;
            if (++Pumps == FocusLostAtPump) {
                GameInFocus = false;
            }
            return true;
        };
        MovieShell.Sleep = [](uint32_t ms) {
            EXPECT_EQ(ms, 33u);
            fake_bink::Now += ms;
            // With FocusBackAfter at 0 the first sleep already brings focus back.
            if (++Sleeps >= FocusBackAfter) {
                GameInFocus = true;
            }
        };
        MovieShell.Key_Check = [] { return !Keys.empty(); };
        MovieShell.Key_Get = [] {
            const int32_t key = Keys.front();
            Keys.pop_front();
            return key;
        };
        MovieAudio = MovieAudioHooks();
        MovieAudio.Voice_Volume = [] { return Volume; };
        // The content does not matter to the scripted library, but the name has to exist: a
        // missing movie is not opened.
        Write_File("INTRO.BIK", {1, 2, 3});
    }
    void TearDown() override
    {
        fake_bink::Uninstall();
        MovieShell = MovieShellHooks();
        MovieAudio = MovieAudioHooks();
        GameInFocus = true;
    }

    BSurface Target{320, 200, 2};
};

TEST_F(BinkMovieTest, RatesGiveTicksAndMillisecondsPerFrame)
{
    struct Case {
        uint32_t Rate, Divisor;
        int32_t Ticks;
        int Msec;
    };
    // Rates below one frame a second (and a divisor of 0) count as 1.
    for (const Case& c : {Case{30, 1, 2, 33}, Case{15, 1, 4, 66}, Case{30000, 1001, 2, 34}, Case{0, 1, 60, 1000},
                          Case{1, 2, 60, 1000}, Case{15, 0, 4, 66}}) {
        // The rate is first cut to whole frames a second, then divided: 30000/1001 gives 29, so
        // 1000/29 = 34 ms and 60/29 = 2 ticks. Dividing without that cut would give 33 ms.
        fake_bink::State.FrameRate = c.Rate;
        fake_bink::State.FrameRateDiv = c.Divisor;
        BinkMovieClass movie("INTRO.BIK", &Target);
        ASSERT_TRUE(movie.Is_Open());
        EXPECT_EQ(movie.TicksPerFrame, c.Ticks) << c.Rate << "/" << c.Divisor;
        EXPECT_EQ(movie.Milliseconds_Per_Frame(), c.Msec) << c.Rate << "/" << c.Divisor;
    }
}

TEST_F(BinkMovieTest, RefusesMoviesWithoutAPicture)
{
    for (auto [width, height] : {std::pair{0u, 48u}, std::pair{64u, 0u}}) {
        fake_bink::State.Width = width;
        fake_bink::State.Height = height;
        // Earlier rounds have closed movies too, so only the difference counts. It is checked
        // while the movie object still exists, which shows that opening itself closes the refused
        // movie.
        const int closes = fake_bink::State.Closes;
        BinkMovieClass movie("INTRO.BIK", &Target);
        EXPECT_FALSE(movie.Is_Open());
        EXPECT_EQ(fake_bink::State.Closes, closes + 1);
        EXPECT_FALSE(movie.Advance_Frame());
    }
}

TEST_F(BinkMovieTest, RefusesNamesThatAreNotBaseNames)
{
    std::filesystem::create_directories("sub");
    // The file does exist in the subfolder, so the refusal is due to the name and not to a missing
    // file.
    Write_File("sub/INTRO.BIK", {1});
    const std::string long_name(400, 'A');
    for (const char* name : {"sub/INTRO.BIK", "sub\\INTRO.BIK", "C:INTRO.BIK", "..INTRO.BIK", "", long_name.c_str()}) {
        BinkMovieClass movie(name, &Target);
        EXPECT_FALSE(movie.Is_Open()) << name;
    }
    // The refusal comes before the library is asked to open anything.
    EXPECT_EQ(fake_bink::State.Opens, 0);
}

TEST_F(BinkMovieTest, OpenFailureIsLoggedAndPlayReturns)
{
    fake_bink::State.Fail = true;
    BinkMovieClass movie("INTRO.BIK", &Target);
    EXPECT_FALSE(movie.Is_Open());
    movie.Play();
    // One line is due to the constructor and one to Play, which fails as well and returns without
    // a picture.
    EXPECT_EQ(Count("Bink Error: scripted failure"), 2);
    EXPECT_FALSE(movie.Is_Finished());
    EXPECT_EQ(movie.Get_Time(), 0u);
}

TEST_F(BinkMovieTest, OpensMembersOfPlainAndCachedArchives)
{
    const std::vector<uint8_t> member = {'m', 'o', 'v', 'i', 'e', 0, 1, 2, 3};
    ASSERT_TRUE(Write_Mix_File("MOVIES.MIX", {{"OTHER.DAT", std::vector<uint8_t>(37, 7)}, {"RADAR.BIK", member}}, {}));
    // The movie gets only a name, so the archive object has to exist for its members to be found.
    MixFileClass archive("MOVIES.MIX", nullptr);
    for (bool cached : {false, true}) {
        if (cached) {
            ASSERT_TRUE(archive.Cache());
        }
        BinkMovieClass movie("RADAR.BIK", &Target);
        ASSERT_TRUE(movie.Is_Open());
        ASSERT_EQ(fake_bink::State.Reader, &movie.ArchiveFile);
        // Asks for four bytes more than the member has. Getting only 9 back shows that reads stop
        // at the member's end and do not run on into the archive.
        std::vector<uint8_t> read(member.size() + 4);
        ASSERT_EQ(movie.ArchiveFile.Seek(0), 0);
        EXPECT_EQ(movie.ArchiveFile.Read(read.data(), int32_t(read.size())), int32_t(member.size())) << cached;
        read.resize(member.size());
        EXPECT_EQ(read, member) << cached;
        movie.Close();
        EXPECT_FALSE(movie.ArchiveFile.Is_Open());
    }
    BinkMovieClass missing("NONE.BIK", &Target);
    EXPECT_FALSE(missing.Is_Open());
}

TEST_F(BinkMovieTest, PlaysEveryFrameOnTime)
{
    fake_bink::State.Frames = 15;
    BinkMovieClass movie("INTRO.BIK", &Target);
    movie.Set_Position(100, 80);
    // The clock has not moved since the movie was opened, so this is also the time from which its
    // frames are scheduled.
    const uint32_t start = fake_bink::Now;
    movie.Play();
    EXPECT_TRUE(movie.Is_Finished());
    EXPECT_EQ(fake_bink::State.Frames_Done, 15);
    ASSERT_EQ(fake_bink::State.Copies.size(), 15u);
    EXPECT_EQ(fake_bink::State.Copies[0].X, 100);
    EXPECT_EQ(fake_bink::State.Copies[0].Y, 80);
    EXPECT_EQ(fake_bink::State.Copies[0].Flags, BINKSURFACE565);
    // The last frame falls due at 14 × 66 ms.
    EXPECT_GE(fake_bink::Now - start, 14u * 66u);
    // The pump moves time in steps of 10 ms, so the end may overshoot 924 ms slightly, but by less
    // than 20.
    EXPECT_LT(fake_bink::Now - start, 14u * 66u + 20u);
    // Time is counted in ticks: 15 frames of 4 ticks make 60.
    EXPECT_EQ(movie.Get_Time(), 15u * 4u);
}

TEST_F(BinkMovieTest, LostFocusPausesOnceAndSleepsUntilItReturns)
{
    FocusLostAtPump = 5;
    FocusBackAfter = 3;
    BinkMovieClass movie("INTRO.BIK", &Target);
    movie.Play();
    EXPECT_TRUE(movie.Is_Finished());
    // One pause and one resume, although the loop went round three times without focus.
    EXPECT_EQ(fake_bink::State.Pauses, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(Count("Pause bink movie"), 1);
    EXPECT_EQ(Count("Resume bink movie"), 1);
    EXPECT_EQ(Sleeps, 3);
    // All 10 frames of the default script are still shown, so the break costs none.
    EXPECT_EQ(fake_bink::State.Frames_Done, 10);
}

TEST_F(BinkMovieTest, EscapeEndsPlayUnlessUninterruptible)
{
    // The ordinary key is taken from the queue and ignored; the escape behind it ends play.
    Keys = {'A', BinkMovieClass::KEY_ESCAPE_RELEASED};
    BinkMovieClass movie("INTRO.BIK", &Target);
    movie.Play();
    EXPECT_FALSE(movie.Is_Finished());
    EXPECT_TRUE(Keys.empty());

    Keys = {BinkMovieClass::KEY_ESCAPE_RELEASED};
    movie.Set_Frame(0);
    movie.NoInterrupt = true;
    movie.Play();
    EXPECT_TRUE(movie.Is_Finished());
    // The key is still queued: an uninterruptible movie does not even read the keyboard.
    EXPECT_EQ(Keys.size(), 1u);
}

TEST_F(BinkMovieTest, VoiceVolumeFollowsTheSettingAtTheNextFrame)
{
    Volume = 0.5f;
    BinkMovieClass movie("INTRO.BIK", &Target);
    // Full volume is 32768, so 0.5 gives 16384. It is set once on opening.
    EXPECT_EQ(fake_bink::State.Volumes, (std::vector<int32_t>{16384}));
    ASSERT_TRUE(movie.Advance_Frame());
    Volume = 0.25f;
    fake_bink::Now += 66;
    ASSERT_TRUE(movie.Advance_Frame());
    // The first frame added no entry because the volume had not changed; the second sent 0.25 ·
    // 32768 = 8192.
    EXPECT_EQ(fake_bink::State.Volumes, (std::vector<int32_t>{16384, 8192}));
    EXPECT_FALSE(movie.Advance_Frame());  // not yet due
    EXPECT_EQ(fake_bink::State.Volumes.size(), 2u);
}

TEST_F(BinkMovieTest, PositionIsCutToTheSurface)
{
    BinkMovieClass movie("INTRO.BIK", &Target);
    movie.Set_Position(300, -10);
    // The 64x48 picture would cover x 300 to 364 and y -10 to 38. The 320x200 surface leaves 20
    // columns and 38 rows of it.
    EXPECT_EQ(movie.Destination, TRect<int>(300, 0, 20, 38));
    movie.Set_Position(400, 0);
    EXPECT_FALSE(movie.Destination.Is_Valid());
}

// The real library over a movie made with ffmpeg, read loose and from an
// archive.
class RealBinkMovieTest : public BinkMovieTest {
protected:
    void SetUp() override
    {
        BinkMovieTest::SetUp();
        // Replaces only the library; the hand clock and the shell hooks of the base fixture stay,
        // so play still needs no real time.
        BinkLayer = Real_Bink_Layer();
    }
};

TEST_F(RealBinkMovieTest, PlaysAGeneratedMovieLooseAndFromAnArchive)
{
    if (!Have_FFmpeg()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    ASSERT_TRUE(Make_Test_Movie(Folder / "made.avi", LOSSLESS_AVI));
    const std::vector<uint8_t> bytes = Read_Bytes("made.avi");
    // The name ends in BIK while the data is an AVI, so the format is recognized by content.
    Write_File("LOOSE.BIK", bytes);
    ASSERT_TRUE(Write_Mix_File("MOVIES.MIX", {{"PACKED.BIK", bytes}}, {}));
    MixFileClass archive("MOVIES.MIX", nullptr);

    for (const char* name : {"LOOSE.BIK", "PACKED.BIK"}) {
        BSurface target(64, 48, 2);
        BinkMovieClass movie(name, &target);
        ASSERT_TRUE(movie.Is_Open()) << name;
        EXPECT_EQ(movie.Milliseconds_Per_Frame(), 66);
        EXPECT_EQ(movie.TicksPerFrame, 4);
        movie.Play();
        EXPECT_TRUE(movie.Is_Finished()) << name;
        const auto* pixels = static_cast<const uint16_t*>(target.Lock(0, 0));
        ASSERT_NE(pixels, nullptr);
        for (auto [x, y] : {std::pair{5, 5}, std::pair{40, 5}, std::pair{5, 40}, std::pair{50, 40}}) {
            // The surface is as wide as the movie, so a row is 64 pixels. After Play it must hold
            // the last frame, and the comparison allows for the precision lost in 16-bit color.
            EXPECT_TRUE(Near(From_565(pixels[y * 64 + x]), Expected_Color(x, y, MOVIE_FRAMES - 1)))
                << name << " at " << x << "," << y;
        }
        target.Unlock();
    }
}

}  // namespace
