/*
 * Runs the music player against a null sound device, so that every fade and song end happens at a
 * known virtual time. The fixture puts the engine, the clock, the archive and the global switches
 * in place, and Open reads a theme list and checks its files. A test then calls the player, lets
 * time pass with Play_For and calls AI, which is where pending themes start. Most tests use the
 * fixture's own player, and the last two drive the global Theme. Both share the clock, the engine
 * and the game globals, so TearDown puts these back after each test.
 */
#include "game/audio/theme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "ai/team_script_rows.h"
#include "audio/audio_channel.h"
#include "audio/audio_engine.h"
#include "audio/audio_stream.h"
#include "audio/audio_timing.h"
#include "audio/ds_driver.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "foundation/clock.h"
#include "foundation/random.h"
#include "game/audio/audio_archive.h"
#include "game/audio/theme_rows.h"
#include "game/main_loop.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "platform/com/memory_stream.h"
#include "platform/dsound/null_sound.h"
#include "platform/dsound/sound_backend.h"
#include "rules/side.h"
#include "scenario/scenario.h"
#include "scenario/scenario_start.h"
#include "scenario/t_action.h"
#include "ui/options.h"

namespace {

// The time that the clock source of SetUp returns. It stands still unless Play_For moves it, so a
// test can measure a wait by the difference of two readings.
uint32_t VirtualMsec = 0;

// A mono 16-bit PCM file of that many milliseconds at 22,050 Hz.
std::vector<uint8_t> Wave(uint32_t milliseconds)
{
    // Two bytes for each sample: 1500 ms give 44100 * 1500 / 1000 = 66150 bytes, or 33075 samples.
    // The lengths used here all come out even, so no sample is cut in half.
    std::vector<uint8_t> data(size_t(44100) * milliseconds / 1000);
    for (size_t i = 0; i < data.size(); ++i) {
        // The bytes run from 1 to 97 and start over, so the data holds no zero byte.
        data[i] = uint8_t(1 + i % 97);
    }
    return Build_Wave_Image(WAVE_TAG_PCM, 1, 22050, 16, 2, data);
}

// Four themes: INTRO (not normal), ALPHA and BRAVO (normal), and GONE,
// whose file is missing.
constexpr const char* THEME_INI =
    "[Themes]\n1=INTRO\n2=ALPHA\n3=BRAVO\n4=GONE\n"
    "[INTRO]\nSound=intro\nNormal=no\n"
    "[ALPHA]\nSound=alpha\n"
    "[BRAVO]\nSound=bravo\n"
    "[GONE]\nSound=gone\n";

// The engine on a null sound device with its threads off, the program's
// clock moved by hand, and an archive of music files in memory. The player
// under test is a fresh one; its stream goes before the engine does.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VirtualMsec = 1000;
        // The clock source goes in before Audio_Clock_Init, so that the audio clock starts from
        // virtual time.
        Set_Clock_Source([] { return VirtualMsec; });
        Audio_Clock_Init();
        AudioRows = AudioEngineRows{};
        // With the threads off nothing runs in the background. Play_For makes the audio and
        // streamer passes itself, in the same order each run.
        Audio_Set_Threads(false);
        Set_Sound_Backend(&Backend);
        Install_Audio_Rows();
        // Waits for a fade go on with the output playing.
        Self = this;
        IdleCalls = 0;
        // Set after Install_Audio_Rows, so that this callback is the one that stays. The lambda
        // captures nothing and reaches the fixture through the static Self. Each call plays one
        // step of 33 ms, without which a wait on the virtual clock would not end.
        AudioRows.Call_Back = [] {
            ++IdleCalls;
            Self->Play_For(33);
        };
        std::vector<uint8_t> image;
        // The names are the Sound values of the themes with ".WAV" added. GONE.WAV is left out on
        // purpose, and LOADING.WAV serves the test of the rows.
        ASSERT_TRUE(Build_Mix_Image({{"INTRO.WAV", Wave(1500)},
                                     {"ALPHA.WAV", Wave(3500)},
                                     {"BRAVO.WAV", Wave(3000)},
                                     {"LOADING.WAV", Wave(1000)}},
                                    {}, image));
        Archive = std::make_unique<MixFileClass>("THEMES.MIX", image, nullptr);
        ThemeArchiveReady = true;
        Options.InGameMusic = true;
        Session.Type = GAME_SKIRMISH;
    }
    void TearDown() override
    {
        // Free_All may wait for a fade, and that wait needs the engine, the callback and the
        // virtual clock. It therefore comes before all of them are taken down.
        Player.Free_All();
        Theme.Free_All();
        // The global player outlives the test, so a theme still queued here would start in a later
        // one.
        Theme.Pending = THEME_NONE;
        Audio_Shutdown();
        AudioRows = AudioEngineRows{};
        Set_Sound_Backend(nullptr);
        Audio_Set_Threads(true);
        Set_Clock_Source(nullptr);
        Archive.reset();
        ThemeArchiveReady = false;
        QuietMode = false;
        Options.InGameMusic = true;
        Session.Type = GAME_NORMAL;
        PlayerPtr = nullptr;
        Scen = nullptr;
        ScenarioInit = 0;
        // Reading a theme's Side entry can add sides to the heap. The loop relies on a deleted
        // side taking itself out of the heap, as Count would not fall otherwise. It deletes from
        // the end, so no index shifts.
        while (SideHeap.Count() > 0) {
            delete SideHeap[SideHeap.Count() - 1];
        }
    }

    // The engine's device, the themes of the text and their files.
    void Open(const char* text = THEME_INI) { Open(text, Player); }
    void Open(const char* text, ThemeClass& player)
    {
        // The device opens before the themes are read, so that the reading can make the music
        // stream. The files come last, since Check_Files marks the entries that the reading has
        // put in the list.
        ASSERT_TRUE(Audio_Open_Bank(true));
        ASSERT_TRUE(Audio_Is_Available());
        Read(text, player);
        player.Check_Files();
    }
    // Reads the list without looking at the files, for tests that need a list with no theme marked
    // as available.
    static void Read(const char* text, ThemeClass& player)
    {
        GameINIClass ini;
        BufferStraw straw(text, int32_t(std::strlen(text)));
        ini.Load_Straw(straw, false, false);
        player.Read_Themes(ini);
    }

    // Output played for that long, the audio thread's pass every 33 ms and
    // the streamer's every second.
public:
    void Play_For(uint32_t milliseconds)
    {
        // Time moves in whole steps and rounds up: 1100 ms take 34 steps, or 1122 ms, enough for a
        // fade of about a second.
        for (uint32_t t = 0; t < milliseconds; t += 33) {
            // The integer division gives 727 for each step, where 33 ms would be 727.65. The
            // output so runs a little behind the clock, and tests that wait for a song's end allow
            // more time than the song lasts.
            Backend.Advance(22050 * 33 / 1000);
            VirtualMsec += 33;
            Audio_Thread_Pass();
            // 990 is 30 steps of 33. The first step has t at 0, so even a call for 33 ms makes a
            // streamer pass.
            if (t % 990 == 0) {
                Streamer_Pass();
            }
        }
    }
protected:
    // The stream is null before the first reading and after Free_All, which counts as not playing.
    bool Playing() const { return Player.Stream != nullptr && AudioStream_Is_Playing(Player.Stream); }

    static inline ThemeTest* Self = nullptr;
    static inline int32_t IdleCalls = 0;
    NullSoundBackend Backend;
    std::unique_ptr<MixFileClass> Archive;
    ThemeClass Player;
};

TEST_F(ThemeTest, ThemeIniMakesTheListInEntryOrder)
{
    ASSERT_TRUE(Audio_Open_Bank(true));
    // Seven entries make five themes. The empty entry 2 is skipped, entry 4 is ALPHA again in
    // other letter case, and entry 5 is cut to 31 characters.
    Read("[Themes]\n1=Alpha\n2=\n3=Bravo\n4=ALPHA\n5=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n6=Silent\n7=Evil\n"
         "[Alpha]\nSound=$#alpha\nScenario=4\nNormal=no\nRepeat=yes\nSide=Blue\nName=THEME:Alpha\n"
         "[Bravo]\nSound=#$#bravo\nName=THEME:Bravo\n"
         "[Evil]\nSound=..\\..\\evil\n",
         Player);
    ASSERT_EQ(Player.Themes.Count(), 5);
    const char* ids[] = {"Alpha", "Bravo", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "Silent", "Evil"};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(Player.Theme_Id(i), ids[i]);
        EXPECT_EQ(Player.From_Name(ids[i]), i);
    }
    const ThemeControl& alpha = *Player.Themes[0];
    // The marks "$" and "#" in front of a sound name are dropped, however many there are and in
    // either order, as the "#$#bravo" below shows too.
    EXPECT_STREQ(alpha.Sound, "alpha");
    EXPECT_EQ(alpha.Scenario, 4);
    EXPECT_TRUE(alpha.Repeat);
    EXPECT_FALSE(alpha.Normal);
    ASSERT_GE(alpha.Side, 0);
    EXPECT_STREQ(SideHeap[alpha.Side]->IniName, "Blue");
    EXPECT_EQ(alpha.DisplayName[0], 0) << "only a normal theme has a display name";

    const ThemeControl& bravo = *Player.Themes[1];
    EXPECT_STREQ(bravo.Sound, "bravo");
    EXPECT_EQ(bravo.Scenario, 0);
    EXPECT_TRUE(bravo.Normal);
    EXPECT_FALSE(bravo.Repeat);
    EXPECT_EQ(bravo.Side, -1);
    EXPECT_NE(bravo.DisplayName[0], 0) << "the label's text";
    EXPECT_EQ(Player.Display_Name(1), bravo.DisplayName);
    EXPECT_STREQ(Player.Themes[3]->Sound, "") << "no section";
    EXPECT_STREQ(Player.Themes[4]->Sound, "") << "a path is no sound name";

    EXPECT_EQ(Player.From_Name("bravo"), 1);
    EXPECT_EQ(Player.From_Name(""), THEME_NONE);
    EXPECT_EQ(Player.From_Name(nullptr), THEME_NONE);
    EXPECT_EQ(Player.From_Name("Charlie"), THEME_NONE);
    // The negative numbers matter as much as 5, one past the end. THEME_PICK_ANOTHER is -2, for
    // example, and must never be used as an index into the list.
    for (const int32_t outside : {-3, -2, -1, 5}) {
        EXPECT_STREQ(Player.Theme_Id(outside), "No theme");
        EXPECT_STREQ(Player.Id_Or_None(outside), "none");
        EXPECT_EQ(Player.Display_Name(outside), nullptr);
        EXPECT_EQ(Player.Seconds(outside), 0);
        EXPECT_FALSE(Player.Is_Normal_Theme(outside));
    }
    EXPECT_TRUE(Player.Is_Normal_Theme(1));
    EXPECT_FALSE(Player.Is_Normal_Theme(0));

    ASSERT_NE(Player.Stream, nullptr);
    EXPECT_STREQ(AudioStream_Name(Player.Stream), "Music Stream");
    AudioStream* const stream = Player.Stream;
    Read("[Themes]\n1=Charlie\n", Player);
    EXPECT_EQ(Player.Stream, stream) << "a second reading keeps the stream";
    // A second reading adds to the list: the five themes stay and Charlie becomes number 5.
    EXPECT_EQ(Player.Themes.Count(), 6);

    // A volume above 255 is cut to 255, while 254 is kept as it is.
    Player.Set_Volume(300);
    EXPECT_EQ(Player.Volume, 255);
    Player.Set_Volume(254);
    EXPECT_EQ(Player.Volume, 254);
}

TEST_F(ThemeTest, CheckFilesFindsTheFilesAndTheirPlayingTime)
{
    Open();
    const bool available[] = {true, true, true, false};
    // Whole seconds, rounded down: INTRO lasts 1500 ms and gives 1, ALPHA lasts 3500 ms and gives
    // 3. A theme without a file has 0.
    const int32_t seconds[] = {1, 3, 3, 0};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Player.Themes[i]->Available, available[i]) << i;
        EXPECT_EQ(Player.Seconds(i), seconds[i]) << i;
    }
}

// Each of the three guards stops playing, queueing, stopping, the AI and
// the file check.
TEST_F(ThemeTest, NothingHappensWhileAGuardFails)
{
    enum Guard { ARCHIVE_NOT_READY, NO_DEVICE, QUIET };
    // Each round breaks one condition and keeps the other two, so a guard missing from the player
    // cannot hide behind another.
    for (const Guard guard : {ARCHIVE_NOT_READY, NO_DEVICE, QUIET}) {
        SCOPED_TRACE(guard);
        ThemeClass player;
        if (guard != NO_DEVICE) {
            ASSERT_TRUE(Audio_Open_Bank(true));
        }
        Read(THEME_INI, player);
        ThemeArchiveReady = guard != ARCHIVE_NOT_READY;
        QuietMode = guard == QUIET;
        player.Check_Files();
        // ALPHA's file is in the archive, so false here means that Check_Files did not look.
        EXPECT_FALSE(player.Themes[1]->Available);
        EXPECT_EQ(player.PlaySong(1), THEME_NONE);
        player.QueueSong(2);
        player.AI();
        player.Stop(true);
        EXPECT_EQ(player.Current, THEME_NONE);
        EXPECT_EQ(player.Score, THEME_NONE);
        EXPECT_EQ(player.Pending, THEME_NONE);
        EXPECT_FALSE(player.Stream != nullptr && AudioStream_Is_Playing(player.Stream));

        ThemeArchiveReady = true;
        QuietMode = false;
        // This player is local to the round and TearDown does not know it. It has to let go of its
        // stream before the engine shuts down.
        player.Free_All();
        Audio_Shutdown();
    }
}

TEST_F(ThemeTest, QueueingFadesAnotherThemeOutAndTheAIStartsItOnceSilent)
{
    Open();
    EXPECT_EQ(Player.PlaySong(1), 1);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(Player.Score, 1);
    EXPECT_EQ(Player.Pending, THEME_NONE);

    // The playing theme queued: only pending changes.
    Player.QueueSong(1);
    EXPECT_EQ(Player.Pending, 1);
    EXPECT_FALSE(Player.Fading);
    EXPECT_FALSE(AudioStream_Is_Fading(Player.Stream));
    // Played again while it plays: it goes on.
    EXPECT_EQ(Player.PlaySong(1), 1);
    EXPECT_TRUE(Playing());

    // Another theme than the current one starts the fade at once, but Current stays 1. The change
    // itself is left to AI.
    Player.QueueSong(2);
    EXPECT_EQ(Player.Pending, 2);
    EXPECT_TRUE(Player.Fading);
    EXPECT_TRUE(AudioStream_Is_Fading(Player.Stream));
    Player.AI();
    EXPECT_EQ(Player.Current, 1) << "still fading";
    Play_For(1100);
    EXPECT_TRUE(Playing()) << "faded out, not yet stopped";
    // The faded stream still counts as playing, only silent. This call sees that the fade is over,
    // stops ALPHA and starts the pending BRAVO.
    Player.AI();
    EXPECT_EQ(Player.Current, 2);
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(Player.Fading);
    // A theme started by AI leaves the rule pending, so music goes on after it. The direct
    // PlaySong above left THEME_NONE.
    EXPECT_EQ(Player.Pending, THEME_PICK_ANOTHER);

    // Its end: the next theme of the rule, in order, skipping what may not
    // be chosen (GONE has no file, INTRO is not normal).
    Play_For(3500);
    EXPECT_FALSE(Playing());
    Player.AI();
    EXPECT_EQ(Player.Current, 1);
    EXPECT_TRUE(Playing());

    // The set-up counter holds the choice back.
    Play_For(4000);
    // ALPHA has ended and the rule is pending. While the counter is not 0, AI leaves both as they
    // are, and Current still names the finished theme.
    ScenarioInit = 1;
    Player.AI();
    EXPECT_EQ(Player.Current, 1);
    EXPECT_FALSE(Playing());
    ScenarioInit = 0;
    // A volume of 0 starts nothing.
    Player.Set_Volume(0);
    Player.AI();
    EXPECT_FALSE(Playing());
    Player.Set_Volume(255);
    Player.AI();
    EXPECT_EQ(Player.Current, 2);
    EXPECT_TRUE(Playing());
}

TEST_F(ThemeTest, PlayingPickAnotherStopsAndTheNextAIChooses)
{
    Open();
    Player.PlaySong(1);
    // The theme stops without a fade, and Score is cleared along with it. The next choice
    // therefore starts from no theme instead of from ALPHA.
    EXPECT_EQ(Player.PlaySong(THEME_PICK_ANOTHER), THEME_NONE);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Player.Score, THEME_NONE);
    EXPECT_EQ(Player.Pending, THEME_PICK_ANOTHER);
    Player.AI();
    EXPECT_EQ(Player.Current, 1) << "the walk from no theme starts at 0, which may not be chosen";
    EXPECT_TRUE(Playing());

    // Silence and no theme stop it and leave nothing to play.
    for (const int32_t quiet : {THEME_QUIET, THEME_NONE}) {
        Player.PlaySong(2);
        EXPECT_EQ(Player.PlaySong(quiet), THEME_NONE);
        EXPECT_FALSE(Playing());
        EXPECT_EQ(Player.Pending, THEME_NONE);
    }
}

TEST_F(ThemeTest, StopAtOnceOrFadingAndSuspend)
{
    Open();
    Player.PlaySong(2);
    Player.Stop(false);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Player.Current, THEME_NONE);

    Player.PlaySong(2);
    // Current is cleared at once while the stream is still fading, so Current alone does not tell
    // whether music can be heard.
    Player.Stop(true);
    EXPECT_TRUE(AudioStream_Is_Fading(Player.Stream));
    EXPECT_EQ(Player.Current, THEME_NONE);
    EXPECT_EQ(Player.Pending, THEME_NONE);
    Play_For(1100);
    EXPECT_TRUE(Player.Fading);
    // This question also acts: finding the fade over, it stops the stream, which would otherwise
    // go on in silence.
    EXPECT_FALSE(Player.Still_Playing()) << "the fade is over: stopped";
    EXPECT_FALSE(Playing());

    Player.PlaySong(2);
    Play_For(500);
    // Unlike Stop, this moves the theme that was playing into Pending, which is how the next AI
    // can bring it back.
    Player.Suspend();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Player.Current, THEME_NONE);
    EXPECT_EQ(Player.Score, THEME_NONE);
    EXPECT_EQ(Player.Pending, 2);
    Player.AI();
    EXPECT_EQ(Player.Current, 2) << "started again";
    EXPECT_TRUE(Playing());
}

// Repeat all and a theme's own "Repeat" play the theme again at its end,
// whether or not the rule would choose it.
TEST_F(ThemeTest, RepeatingThemesPlayAgain)
{
    Open("[Themes]\n1=ONCE\n2=AGAIN\n3=ALPHA\n"
         "[ONCE]\nSound=intro\nNormal=no\n"
         "[AGAIN]\nSound=bravo\nNormal=no\nRepeat=yes\n"
         "[ALPHA]\nSound=alpha\n");
    struct Case {
        int32_t Theme;
        bool RepeatAll;
        int32_t After;
    };
    // In the first two cases the theme follows itself, once by the player's switch and once by its
    // own entry. In the third the walk from 0 passes AGAIN, which is not normal, and ends at
    // ALPHA.
    for (const Case& c : {Case{0, true, 0}, Case{1, false, 1}, Case{0, false, 2}}) {
        Player.RepeatAll = c.RepeatAll;
        Player.PlaySong(c.Theme);
        if (c.After == c.Theme) {
            EXPECT_EQ(Player.Pending, c.Theme);
        } else {
            EXPECT_EQ(Player.Pending, THEME_NONE);
            // A theme that does not repeat leaves nothing pending when played directly. Without
            // this AI would have no theme to start after it.
            Player.QueueSong(THEME_PICK_ANOTHER);
        }
        // Longer than either theme played here, 1500 ms for ONCE and 3000 ms for AGAIN.
        Play_For(3500);
        ASSERT_FALSE(Playing());
        Player.AI();
        EXPECT_EQ(Player.Current, c.After) << c.Theme;
        EXPECT_TRUE(Playing());
        Player.Stop();
    }
    Player.RepeatAll = true;
    // The list has three themes, so 7 comes back without a check of its range. THEME_NONE leaves
    // nothing to repeat and falls through to the rule, which finds ALPHA at 2.
    EXPECT_EQ(Player.Choose_Next(7), 7) << "repeat all answers any theme";
    EXPECT_EQ(Player.Choose_Next(THEME_NONE), 2);
}

TEST_F(ThemeTest, ShuffleDrawsAnotherAllowedThemeAndGivesUpAtTheThousandthDraw)
{
    Open();
    Player.Shuffle = true;
    // ALPHA and BRAVO may be chosen: the one that just played never comes.
    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_EQ(Player.Choose_Next(1), 2);
        EXPECT_EQ(Player.Choose_Next(2), 1);
    }
    // Only ALPHA may be chosen, and it just played.
    Player.Themes[2]->Available = false;
    // A copy taken before the call. Drawing 1000 times from it over the same range, 0 to 3, must
    // leave it in the state in which Choose_Next leaves the real generator, which proves the
    // number of draws.
    R250RandomClass expected = NonSync_Random;
    for (int32_t draw = 0; draw < 1000; ++draw) {
        expected(0, 3);
    }
    // Giving up answers 0, although INTRO may not be chosen.
    EXPECT_EQ(Player.Choose_Next(1), 0);
    EXPECT_EQ(std::memcmp(expected.Buffer, NonSync_Random.Buffer, sizeof(expected.Buffer)), 0) << "1000 draws";
    EXPECT_EQ(expected.Index, NonSync_Random.Index);
    // In order, after count + 1 steps.
    Player.Shuffle = false;
    // ALPHA and BRAVO are now both unavailable, so no theme is left to choose and the walk in
    // order ends at the same 0.
    Player.Themes[1]->Available = false;
    EXPECT_EQ(Player.Choose_Next(1), 0);
}

TEST_F(ThemeTest, TheAutomaticChoiceKeepsToThePlayersSideAndTheCampaignsProgress)
{
    Open("[Themes]\n1=ANY\n2=OURS\n3=THEIRS\n4=LATE\n"
         "[ANY]\nSound=alpha\n"
         "[OURS]\nSound=alpha\nSide=Blue\n"
         "[THEIRS]\nSound=bravo\nSide=Red\n"
         "[LATE]\nSound=alpha\nScenario=5\n");
    const int32_t blue = SideClass::From_Name("Blue");
    HouseClass* const house = new HouseClass(nullptr);
    house->SideIndex = blue;
    ScenarioClass scenario;
    scenario.MissionNumber = 3;
    struct Case {
        const char* Name;
        bool Player;
        GameType Type;
        bool Allowed[4];
    };
    // Without a player the side does not count. LATE asks for scenario 5 and is held back only in
    // the campaign, where the mission number is 3; a skirmish ignores it.
    const Case cases[] = {
        {"no player, a skirmish", false, GAME_SKIRMISH, {true, true, true, true}},
        {"a player of Blue", true, GAME_SKIRMISH, {true, true, false, true}},
        {"campaign scenario 3", true, GAME_NORMAL, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        PlayerPtr = c.Player ? house : nullptr;
        Session.Type = c.Type;
        Scen = &scenario;
        for (int32_t theme = 0; theme < 4; ++theme) {
            EXPECT_EQ(Player.May_Choose(theme), c.Allowed[theme]) << c.Name << ", " << Player.Theme_Id(theme);
        }
    }
    // The rule and silence are requests and not themes, and may be chosen whatever the side.
    // THEME_NONE and 4, one past the end, may not.
    EXPECT_TRUE(Player.May_Choose(THEME_PICK_ANOTHER));
    EXPECT_TRUE(Player.May_Choose(THEME_QUIET));
    EXPECT_FALSE(Player.May_Choose(THEME_NONE));
    EXPECT_FALSE(Player.May_Choose(4));
    EXPECT_EQ(Player.Choose_Next(1), 0) << "THEIRS and LATE are passed over";
    // Asked for by index, the other side's theme plays.
    EXPECT_EQ(Player.PlaySong(2), 2);
    EXPECT_TRUE(Playing());
    // The global pointer is cleared first, so that it does not outlive the house.
    PlayerPtr = nullptr;
    delete house;
}

// Without themes the rule has nothing to answer: nothing plays, where 0
// would have named a theme that does not exist.
TEST_F(ThemeTest, AnEmptyListChoosesNoTheme)
{
    Open("[Themes]\n");
    EXPECT_EQ(Player.Choose_Next(THEME_NONE), THEME_NONE);
    EXPECT_EQ(Player.Choose_Next(3), THEME_NONE);
    Player.Shuffle = true;
    EXPECT_EQ(Player.Choose_Next(THEME_NONE), THEME_NONE);
    Player.QueueSong(THEME_PICK_ANOTHER);
    // The pending rule is asked here and answers THEME_NONE, which must not be played as an index.
    Player.AI();
    EXPECT_EQ(Player.Current, THEME_NONE);
    EXPECT_EQ(Player.Score, THEME_NONE);
    EXPECT_FALSE(Playing());
}

// A theme outside the list plays an empty name, which fails; it still
// counts as current until the AI moves on.
TEST_F(ThemeTest, AThemeWithoutAFileStaysSilent)
{
    Open();
    // PlaySong returns the theme asked for even when its file is missing, so the result does not
    // tell whether anything is heard.
    EXPECT_EQ(Player.PlaySong(3), 3);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Player.PlaySong(9), 9);
    EXPECT_FALSE(Playing());
    Player.QueueSong(THEME_PICK_ANOTHER);
    Player.AI();
    EXPECT_EQ(Player.Current, 1) << "the walk from 9 wraps to 0, then 1";
    EXPECT_TRUE(Playing());
}

// The fade-out at the end runs on the audio clock: the wait keeps the idle
// callback going until the stream is silent.
TEST_F(ThemeTest, FreeAllWaitsForTheFade)
{
    Open();
    Player.PlaySong(1);
    Play_For(200);
    IdleCalls = 0;
    const uint32_t start = VirtualMsec;
    Player.Free_All();
    // Only the idle callback moves the clock during the wait, 33 ms at a time. The two bounds
    // allow 30 steps (990 ms) to 33 steps (1089 ms).
    EXPECT_GE(VirtualMsec - start, 990u);
    EXPECT_LE(VirtualMsec - start, 1100u);
    EXPECT_GT(IdleCalls, 25);
    EXPECT_EQ(Player.Stream, nullptr);
    EXPECT_EQ(Player.Themes.Count(), 0);
    EXPECT_EQ(Player.Current, THEME_NONE);
}

// The saved record: the last started theme, then the pending one, 32-bit
// little-endian.
TEST_F(ThemeTest, SaveWritesScoreAndPendingAndLoadPlaysThemAgain)
{
    Open();
    Player.PlaySong(2);
    Player.QueueSong(THEME_PICK_ANOTHER);
    MemoryStream* stream = MemoryStream::Create();
    ASSERT_EQ(Player.Save(stream), S_OK);
    // The first four bytes are the score, 2. The last four are THEME_PICK_ANOTHER, -2 in two's
    // complement, low byte first.
    EXPECT_EQ(stream->Bytes(), (std::vector<uint8_t>{0x02, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    stream->Release();

    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool Music;
        bool Succeeds;
        int32_t Current;
        int32_t Pending;
        bool Plays;
    };
    // A score outside the list still loads and becomes current in silence. The short record has 7
    // of its 8 bytes: its score is whole, yet nothing is played, so both values must be read
    // before either is used.
    const Case cases[] = {
        {"ALPHA, then the rule", {0x01, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}, true, true, 1, THEME_PICK_ANOTHER, true},
        {"the music switch off", {0x01, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF}, false, true, THEME_NONE, THEME_NONE, false},
        {"a score outside the list", {0x09, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}, true, true, 9, THEME_PICK_ANOTHER, false},
        {"cut short", {0x01, 0, 0, 0, 0xFD, 0xFF, 0xFF}, true, false, THEME_NONE, THEME_NONE, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a stopped player, so what an earlier record left cannot pass for
        // the result of this one.
        Player.Stop();
        Options.InGameMusic = c.Music;
        stream = MemoryStream::Create(c.Bytes);
        EXPECT_EQ(SUCCEEDED(Player.Load(stream)), c.Succeeds) << c.Name;
        stream->Release();
        EXPECT_EQ(Player.Current, c.Current) << c.Name;
        EXPECT_EQ(Player.Pending, c.Pending) << c.Name;
        EXPECT_EQ(Playing(), c.Plays) << c.Name;
    }
}

// The game loop's music step against the music switch.
TEST_F(ThemeTest, TheLoopsMusicStepFollowsTheMusicSwitch)
{
    Open(THEME_INI, Theme);
    Theme_Music_Step();
    EXPECT_EQ(Theme.Pending, THEME_PICK_ANOTHER) << "on, with nothing playing or queued";
    Theme.AI();
    EXPECT_EQ(Theme.Current, 1);
    Theme.QueueSong(2);
    Theme_Music_Step();
    EXPECT_EQ(Theme.Pending, 2) << "a theme plays: left alone";

    Options.InGameMusic = false;
    // Switching off queues silence, which fades the theme as any other queued theme would. Current
    // is cleared already, and the stream stops at the AI call after the fade.
    Theme_Music_Step();
    EXPECT_EQ(Theme.Current, THEME_NONE);
    EXPECT_EQ(Theme.Pending, THEME_QUIET);
    EXPECT_TRUE(Theme.Fading);
    Play_For(1100);
    Theme.AI();
    EXPECT_FALSE(AudioStream_Is_Playing(Theme.Stream));
    Theme_Music_Step();
    EXPECT_EQ(Theme.Pending, THEME_QUIET) << "already silent";
    Theme.AI();
    EXPECT_FALSE(AudioStream_Is_Playing(Theme.Stream));

    Options.InGameMusic = true;
    // The step queues the rule only when Pending is THEME_NONE. THEME_QUIET is still pending from
    // the switching off, so this step alone does not bring music back.
    Theme_Music_Step();
    EXPECT_EQ(Theme.Pending, THEME_QUIET) << "silence queued is not -1";
}

// The rows reach the global player: the service pass, the scenario start
// (the "LOADING" theme by name, the scenario's theme queued, the music
// stopped), the trigger action and the team script.
TEST_F(ThemeTest, TheRowsDriveTheGlobalPlayer)
{
    // The installation changes these four global tables, and TearDown resets only AudioRows. The
    // copies are put back at the end so that later tests find the tables as they were.
    const TActionStepRows actions = TActionRows;
    const TeamScriptRowTable scripts = TeamScriptRows;
    const ScenarioStartRowTable start = ScenarioStartRows;
    const MainLoopRowTable loop = MainLoopRows;
    Install_Theme_Rows();
    Open("[Themes]\n1=ALPHA\n2=LOADING\n[ALPHA]\nSound=alpha\n[LOADING]\nSound=loading\nNormal=no\n", Theme);

    // LOADING is not normal and the rule would pass it over, but asked for by name it plays.
    ScenarioStartRows.Play_Theme("LOADING");
    EXPECT_EQ(Theme.Current, 1);
    EXPECT_TRUE(AudioStream_Is_Playing(Theme.Stream));
    ScenarioStartRows.Stop_Music();
    EXPECT_EQ(Theme.Current, THEME_NONE);
    EXPECT_FALSE(AudioStream_Is_Playing(Theme.Stream));
    // Nothing plays now, so queueing only sets Pending. The rows below replace it with 1 and then
    // 0, and since the number changes each time, each check shows that its own row reached the
    // player.
    ScenarioStartRows.Queue_Theme(0);
    EXPECT_EQ(Theme.Pending, 0);
    TActionRows.Queue_Song(1);
    EXPECT_EQ(Theme.Pending, 1);
    TeamScriptRows.Queue_Song(0);
    EXPECT_EQ(Theme.Pending, 0);
    EXPECT_EQ(MainLoopRows.Theme_Music, Theme_Music_Step);
    AudioRows.ThemeClass_AI();
    EXPECT_EQ(Theme.Current, 0);
    EXPECT_TRUE(AudioStream_Is_Playing(Theme.Stream));

    TActionRows = actions;
    TeamScriptRows = scripts;
    ScenarioStartRows = start;
    MainLoopRows = loop;
}

}  // namespace
