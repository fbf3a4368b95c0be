// The announcer on the loaded battle world with the engine open: the lines
// the game asks for through its rows, a trigger's line, the end of play and
// a save game.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_ai_rows.h"
#include "ai/house_rows.h"
#include "ai/super_fire_rows.h"
#include "ai/super_rows.h"
#include "app/setup_rows.h"
#include "app/shell_rows.h"
#include "audio/audio_stream.h"
#include "audio/ds_driver.h"
#include "audio/vox.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "game/audio/speech_rows.h"
#include "game/chat_rows.h"
#include "graphics/movie/movie_play_hooks.h"
#include "io/file/file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/stream/buffer_straw.h"
#include "io/text/ini.h"
#include "net/session/session.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "scenario/t_action.h"
#include "world/test_world.h"

namespace {

// Side 0 reads the Allied entry. Only EVA_LowPower names a different file under Russian, so it is
// the line that can show a change of side. The QUEUE lines wait behind a playing line; the two
// without a Type do not.
const char* const VAZ_INI = R"([DialogList]
1=EVA_LowPower
2=EVA_Waiting
3=EVA_Trigger
4=EVA_Ready
[EVA_LowPower]
Allied=LOWPOW
Russian=LOWPOWR
[EVA_Waiting]
Type=QUEUE
Allied=WAITING
[EVA_Trigger]
Allied=TRIGGER
[EVA_Ready]
Type=QUEUE
Priority=LOW
Allied=READY
)";

// Mono 16-bit sound takes 2 bytes a sample, so 300 ms gives 22050 * 2 * 300 / 1000 = 13230 bytes.
// The size_t cast widens the product before the division.
std::vector<uint8_t> Wave(uint32_t milliseconds)
{
    std::vector<uint8_t> data(size_t(22050) * 2 * milliseconds / 1000, 0x10);
    return Build_Wave_Image(WAVE_TAG_PCM, 1, 22050, 16, 2, data);
}

// The battle world with the engine on the null device, the lines above and
// an archive of their files.
class WorldSpeech : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(World.Open_Audio());
        // The helpers and tests use this stream without a null check, so a missing one has to end
        // the set-up here.
        ASSERT_NE(VoxClass::Speech_Stream(), nullptr);
        std::vector<uint8_t> image;
        ASSERT_TRUE(Build_Mix_Image({{"LOWPOW.WAV", Wave(300)},
                                     {"LOWPOWR.WAV", Wave(300)},
                                     {"WAITING.WAV", Wave(300)},
                                     {"TRIGGER.WAV", Wave(300)},
                                     {"READY.WAV", Wave(300)},
                                     {"taunts\\tauge01.wav", Wave(2000)}},
                                    {}, image));
        Archive = std::make_unique<MixFileClass>("SPEECH.MIX", image, nullptr);
        INIClass ini;
        BufferStraw straw(VAZ_INI, int32_t(std::strlen(VAZ_INI)));
        ini.Load(straw);
        // Lines already loaded are dropped first, so that the announcer holds exactly the four of
        // VAZ_INI, the number ShellRows.Speech_Count() is checked against.
        VoxClass::Clear();
        VoxClass::Init(ini);
        VoxClass::Set_Side(0);
    }
    void TearDown() override
    {
        // Speech is cleared while the archive still exists, since the lines play from its files.
        VoxClass::Clear();
        Archive.reset();
    }

    // Frames with the audio thread's pass after each; the lines as they
    // started.
    std::vector<std::string> Frames(int32_t n)
    {
        std::vector<std::string> started;
        for (int32_t i = 0; i < n; ++i) {
            // Taken before the frame, so that only a change from silent to playing counts as a
            // start. A line that was already playing when Frames was called is not listed, nor is
            // one that follows another within a single frame.
            const bool was = AudioStream_Is_Playing(VoxClass::Speech_Stream());
            World.Frame(1);
            Audio_Thread_Pass();
            if (!was && AudioStream_Is_Playing(VoxClass::Speech_Stream()) && VoxClass::Current() != nullptr) {
                started.push_back(VoxClass::Current()->Name);
            }
        }
        return started;
    }

    // The battle world's player may run short of power once in a run.
    static std::vector<std::string> Without_Power(std::vector<std::string> lines)
    {
        std::erase(lines, "EVA_LowPower");
        return lines;
    }

    // Gives an empty string when the stream has no file or has stopped, so a file left on a silent
    // stream does not count as playing.
    static std::string Playing_File()
    {
        const FileClass* file = VoxClass::Speech_Stream()->File;
        return file != nullptr && AudioStream_Is_Playing(VoxClass::Speech_Stream()) ? file->File_Name() : "";
    }

    TestWorld World{"battle"};
    std::unique_ptr<MixFileClass> Archive;
};

TEST_F(WorldSpeech, ALowPowerHouseIsToldOnce)
{
    HouseClass* const player = World.House("Azure");
    World.Set_Player(player);
    ASSERT_GT(Rules->BuildConst.Count(), 0);
    const int32_t yard = Rules->BuildConst[0]->Get_Heap_ID();
    // Only the count is raised and no building is made; it is lowered again after the loop.
    player->BuildingsActive.Increment(yard);
    std::vector<std::string> spoken;
    for (int32_t frame = 0; frame < 150; ++frame) {
        // The shortage of 0 against 50 is written anew before each frame, so it lasts for all 150.
        // A single line in the result then means the warning was not repeated, not that the
        // shortage ended.
        player->PowerRecalcNeeded = false;
        player->Power = 0;
        player->Drain = 50;
        for (const std::string& line : Frames(1)) {
            spoken.push_back(line);
        }
    }
    player->BuildingsActive.Decrement(yard);
    EXPECT_EQ(spoken, std::vector<std::string>{"EVA_LowPower"});
}

TEST_F(WorldSpeech, RowsReachTheAnnouncer)
{
    EXPECT_EQ(ShellRows.Speech_Count(), 4);
    SetupRows.Speech_Side(1);
    HouseRows.Speak_Name("EVA_LowPower", -1, -1);
    EXPECT_EQ(Playing_File(), "LOWPOWR.WAV");
    EXPECT_TRUE(HouseAIRows.Is_Speaking());
    // Back to side 0, because the lines used below have only an Allied file.
    SetupRows.Speech_Side(0);

    // EVA_Ready queues behind the low power line still playing, so it is not done until its
    // removal takes it out of the queue.
    SuperRows.Speak("EVA_Ready");
    EXPECT_FALSE(VoxClass::Is_Done(VoxClass::From_Name("EVA_Ready")));
    SuperFireRows.Speech_Remove("EVA_Ready");
    EXPECT_TRUE(VoxClass::Is_Done(VoxClass::From_Name("EVA_Ready")));
    // EVA_Waiting is a QUEUE line by its INI entry, but the interrupt type passed here makes it
    // replace the playing line at once.
    ShellRows.Test_Speak(VoxClass::From_Name("EVA_Waiting"), SPEECH_INTERRUPT, SPEECH_NORMAL);
    EXPECT_EQ(Playing_File(), "WAITING.WAV");

    MoviePlayHooks movie;
    Install_Speech_Rows(&movie);
    movie.Pause_Speech();
    EXPECT_FALSE(AudioStream_Is_Playing(VoxClass::Speech_Stream()));
    movie.Resume_Speech();
    EXPECT_TRUE(AudioStream_Is_Playing(VoxClass::Speech_Stream()));
}

TEST_F(WorldSpeech, ATriggersLineCutsIn)
{
    // With nothing playing, even a QUEUE line starts at once; EVA_Ready then has to wait behind
    // it.
    VoxClass::Speak_Name("EVA_Waiting");
    VoxClass::Speak_Name("EVA_Ready");
    ASSERT_EQ(Playing_File(), "WAITING.WAV");
    Frames(2);
    TActionClass action;
    action.Action = ACTION_PLAY_SPEECH;
    action.Value = VoxClass::From_Name("EVA_Trigger");
    Cell cell;
    action(PlayerPtr, nullptr, nullptr, cell);
    EXPECT_EQ(Playing_File(), "TRIGGER.WAV");
    EXPECT_TRUE(VoxClass::Is_Done(VoxClass::From_Name("EVA_Ready"))) << "the waiting line went";
    // The trigger's line is already playing when Frames begins and so is not listed; an empty
    // result means nothing came after it.
    EXPECT_EQ(Without_Power(Frames(60)), std::vector<std::string>{});
}

TEST_F(WorldSpeech, EndOfPlayLeavesNoSpeechOrTaunt)
{
    Session.Begin_Play();
    VoxClass::Speak_Name("EVA_Trigger");
    ChatRows.Play_Taunt(0x31);
    ASSERT_TRUE(AudioStream_Is_Playing(VoxClass::Taunt_Stream()));
    ChatRows.Play_Taunt(0x39);
    // The second call leaves the stream on the first taunt's file.
    EXPECT_EQ(std::string(VoxClass::Taunt_Stream()->File->File_Name()), "taunts\\tauge01.wav");
    Session.End_Play();
    EXPECT_FALSE(AudioStream_Is_Playing(VoxClass::Taunt_Stream()));
    EXPECT_EQ(Playing_File(), "");
    EXPECT_EQ(VoxClass::Current(), nullptr);
    EXPECT_EQ(Without_Power(Frames(60)), std::vector<std::string>{});
}

TEST_F(WorldSpeech, ASaveGameEndsSpeech)
{
    VoxClass::Speak_Name("EVA_Waiting");
    VoxClass::Speak_Name("EVA_Ready");
    ASSERT_TRUE(World.Save_Load());
    EXPECT_EQ(VoxClass::Current(), nullptr);
    EXPECT_FALSE(VoxClass::Is_Speaking());
    EXPECT_EQ(Without_Power(Frames(60)), std::vector<std::string>{});
    // The world may start a line of its own, and EVA_Ready would queue behind it instead of
    // playing at once. The wait stops after 100 frames, so speech that never ends cannot hang the
    // test.
    for (int32_t i = 0; i < 100 && VoxClass::Is_Speaking(); ++i) {
        Frames(1);
    }
    Frames(30);
    VoxClass::Speak_Name("EVA_Ready");
    EXPECT_EQ(Playing_File(), "READY.WAV");
}

}  // namespace
