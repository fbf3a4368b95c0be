/*
 * Checks spoken lines and taunts from request to playing file, on the null device with a clock
 * that the tests move. VoxClass::Speak puts a line into a queue or starts it, and VoxClass::Update
 * starts the next one once the stream has been silent for the gap. Most tests make requests, run
 * Step or Play_Out and compare the order of the lines or their states. Others cover saving and
 * loading, reading the INI text, and running without a device. The registry, queue and counters
 * are static, so the fixture clears them after a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_stream.h"
#include "audio/vox.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "ds_fixture.h"
#include "io/file/file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/stream/buffer_straw.h"
#include "io/text/ini.h"
#include "platform/com/memory_stream.h"

namespace {

// A mono 16-bit PCM WAV file of that length.
std::vector<uint8_t> Wave(uint32_t milliseconds)
{
    // Two bytes a frame at 22,050 Hz: 200 ms give 8820 bytes, 100 ms give 4410.
    std::vector<uint8_t> data(size_t(22050) * 2 * milliseconds / 1000);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = uint8_t(1 + i % 251);
    }
    return Build_Wave_Image(WAVE_TAG_PCM, 1, 22050, 16, 2, data);
}

void Load_Text(INIClass& ini, const std::string& text)
{
    BufferStraw straw(text.data(), int32_t(text.size()));
    ini.Load(straw);
}

// Lines L0 to L7 with the files "LnA" (Allied) and "LnR" (Russian), each
// 200 ms long; L7's Allied file is not in the archive.
const char* const VAZ_INI = R"([DialogList]
1=L0
2=L1
3=L2
4=L3
5=L4
6=L5
7=L6
8=L7
[L0]
Allied=L0A
Russian=L0R
[L1]
Allied=L1A
Russian=L1R
[L2]
Allied=L2A
Russian=L2R
[L3]
Allied=L3A
Russian=L3R
[L4]
Allied=L4A
Russian=L4R
[L5]
Allied=L5A
Russian=L5R
[L6]
Allied=L6A
Russian=L6R
[L7]
Allied=NONE
Russian=L7R
)";

// Short names keep the tables of requests below readable.
constexpr int32_t S = SPEECH_STANDARD;
constexpr int32_t Q = SPEECH_QUEUE;
constexpr int32_t I = SPEECH_INTERRUPT;
constexpr int32_t QI = SPEECH_QUEUED_INTERRUPT;
constexpr int32_t LOW = SPEECH_LOW;
constexpr int32_t NORMAL = SPEECH_NORMAL;
constexpr int32_t IMPORTANT = SPEECH_IMPORTANT;
constexpr int32_t CRITICAL = SPEECH_CRITICAL;

// The engine on the null device with the speech and taunt streams, the
// lines of VAZ_INI, and an archive of their files and of two taunts.
class VoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows for the streamer are set before the engine opens, and the two streams are made
        // after it, as they need its device.
        AudioRows.Streamer_Start = [] { Streamer_Start(); };
        AudioRows.Streamer_Stop = Streamer_Stop;
        AudioRows.Streams_Stop_All = Streams_Stop_All;
        ASSERT_TRUE(Audio_Open_Bank(true));
        ASSERT_TRUE(VoxClass::Init_Speech());
        ASSERT_TRUE(VoxClass::Init_Taunts());
        std::vector<MixMember> files;
        for (int i = 0; i < 8; ++i) {
            for (const char* side : {"A", "R"}) {
                const std::string name = "L" + std::to_string(i) + side + ".WAV";
                if (name != "L7A.WAV") {
                    files.push_back({name, Wave(200)});
                }
            }
        }
        files.push_back({"taunts\\tauge01.wav", Wave(100)});
        files.push_back({"taunts\\tauru08.wav", Wave(100)});
        std::vector<uint8_t> image;
        ASSERT_TRUE(Build_Mix_Image(files, {}, image));
        Archive = std::make_unique<MixFileClass>("SPEECH.MIX", image, nullptr);
        INIClass ini;
        Load_Text(ini, VAZ_INI);
        VoxClass::Init(ini);
        ASSERT_EQ(Voxs.Count(), 8);
        // Side 0 speaks the Allied files.
        VoxClass::Set_Side(0);
    }
    void TearDown() override
    {
        // The lines go first, then the queue with its blocks and pauses, then the two streams, and
        // after them the engine. The archive is last, because a stream may still have a file from
        // it open.
        VoxClass::Clear();
        VoxClass::Reset_Speech();
        VoxClass::Shutdown_Speech();
        VoxClass::Shutdown_Taunts();
        Audio_Shutdown();
        Archive.reset();
    }

    // 33 ms of output, the audio thread's pass and the speech queue's.
    void Step()
    {
        // 33 ms are 727 frames after rounding down. The order matters: the output plays first,
        // then the audio thread's pass sees what was consumed, and the speech queue last, so it
        // can act on a stream that ended in this step.
        World.Backend.Advance(22050 * 33 / 1000);
        TestClock::Advance(33);
        Audio_Thread_Pass();
        VoxClass::Update();
    }

    // Runs until nothing plays or waits (at most 20 s); the lines as they
    // started, the one playing first, e.g. "0 2 1".
    std::string Play_Out()
    {
        std::string spoken;
        // Adds the number of the current line, found again through its name.
        const auto note = [&spoken] {
            spoken += (spoken.empty() ? "" : " ") + std::to_string(VoxClass::From_Name(VoxClass::Current()->Name));
        };
        bool was_playing = AudioStream_Is_Playing(VoxClass::Speech_Stream());
        if (was_playing) {
            note();
        }
        // 600 steps of 33 ms are 19.8 s, so a queue that never empties ends the loop instead of
        // hanging the test.
        for (int i = 0; i < 600 && VoxClass::Is_Speaking(); ++i) {
            Step();
            const bool playing = AudioStream_Is_Playing(VoxClass::Speech_Stream());
            // Counts a line when the stream goes from silent to playing. This works because the
            // gap between lines is longer than a step; two lines without a silent step between
            // them would be noted as one.
            if (playing && !was_playing) {
                note();
            }
            was_playing = playing;
        }
        return spoken;
    }

    // Past the gap, so that the last line ends.
    void Settle()
    {
        // A finished line stays current until the gap has passed. This relies on LINE_GAP being
        // below 1000 ms.
        TestClock::Advance(1000);
        VoxClass::Update();
    }

    static std::string Playing_File()
    {
        const FileClass* file = VoxClass::Speech_Stream()->File;
        return file != nullptr ? file->File_Name() : "";
    }

    DSWorld World;
    std::unique_ptr<MixFileClass> Archive;
};

TEST_F(VoxTest, QueueDecidesWhatIsSpokenNext)
{
    struct Request {
        int32_t Line;
        int32_t Type;
        int32_t Priority;
    };
    const struct {
        const char* Case;
        std::vector<Request> Requests;
        const char* Spoken;
    } cases[] = {
        {"the line being spoken", {{0, S, NORMAL}, {0, Q, NORMAL}}, "0"},
        {"the first standard waits, the second is dropped", {{1, S, NORMAL}, {2, S, NORMAL}}, "0 1"},
        {"a more important one replaces the waiting one", {{1, S, NORMAL}, {2, S, NORMAL}, {3, S, IMPORTANT}}, "0 3"},
        {"critical standard lines are all kept", {{1, S, CRITICAL}, {2, S, CRITICAL}, {3, S, NORMAL}}, "0 1 2"},
        {"a critical line drops the pending one", {{1, S, NORMAL}, {2, S, CRITICAL}}, "0 2"},
        {"queued lines by priority, in arrival order",
         {{1, Q, LOW}, {2, Q, IMPORTANT}, {3, Q, NORMAL}, {4, Q, IMPORTANT}},
         "0 2 4 3 1"},
        {"queued interrupts go first", {{1, Q, CRITICAL}, {2, QI, LOW}, {3, S, CRITICAL}}, "0 2 3 1"},
        {"a standard line is refused while an interrupt waits", {{1, QI, NORMAL}, {2, S, IMPORTANT}}, "0 1"},
        {"a waiting line of the same type is not queued twice", {{1, Q, NORMAL}, {1, Q, LOW}}, "0 1"},
        {"another type of a waiting line is queued", {{1, Q, NORMAL}, {1, QI, NORMAL}}, "0 1 1"},
        {"the line's own type and priority", {{5, -1, -1}, {6, -1, -1}}, "0 5"},
        {"a queue priority outside the lists", {{1, Q, 7}, {2, Q, LOW}}, "0 2"},
        {"an interrupt cuts in and empties the queue", {{1, Q, NORMAL}, {2, QI, NORMAL}, {3, I, LOW}}, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        VoxClass::Speak(0, S, NORMAL);
        ASSERT_EQ(VoxClass::Current(), Voxs[0]);
        EXPECT_EQ(Voxs[0]->State, SPEECH_SPEAKING);
        for (const Request& request : c.Requests) {
            VoxClass::Speak(request.Line, request.Type, request.Priority);
        }
        EXPECT_EQ(Play_Out(), c.Spoken);
        Settle();
        EXPECT_EQ(VoxClass::Current(), nullptr);
        // Nothing may be left waiting, or it would be spoken in the next case.
        for (int32_t i = 0; i < Voxs.Count(); ++i) {
            EXPECT_TRUE(VoxClass::Is_Done(i)) << i;
        }
    }
}

TEST_F(VoxTest, StandardLinesPushedOutBecomeIdle)
{
    VoxClass::Speak(0, S, NORMAL);
    VoxClass::Speak(1, S, NORMAL);
    VoxClass::Speak(2, S, NORMAL);
    EXPECT_EQ(Voxs[1]->State, SPEECH_WAITING);
    EXPECT_EQ(Voxs[2]->State, SPEECH_IDLE);
    VoxClass::Speak(3, S, IMPORTANT);
    EXPECT_EQ(Voxs[1]->State, SPEECH_IDLE);
    EXPECT_EQ(Voxs[3]->State, SPEECH_WAITING);
    EXPECT_FALSE(VoxClass::Is_Done(3));
    // A number outside the registry counts as done, so that waiting for it ends. With eight lines,
    // 8 is the first such number.
    EXPECT_TRUE(VoxClass::Is_Done(-1));
    EXPECT_TRUE(VoxClass::Is_Done(8));
}

TEST_F(VoxTest, InterruptStartsAtOnce)
{
    VoxClass::Speak(0, Q, NORMAL);
    VoxClass::Speak(1, Q, NORMAL);
    Step();
    VoxClass::Speak(2, I, NORMAL);
    // The switch happens inside Speak; no Update is needed.
    EXPECT_EQ(VoxClass::Current(), Voxs[2]);
    EXPECT_EQ(Voxs[0]->State, SPEECH_IDLE);
    EXPECT_EQ(Voxs[1]->State, SPEECH_IDLE) << "the queue went";
    EXPECT_EQ(Playing_File(), "L2A.WAV");
    EXPECT_EQ(Play_Out(), "2");
}

TEST_F(VoxTest, NextLineWaitsForTheGap)
{
    VoxClass::Speak(0, Q, NORMAL);
    while (AudioStream_Is_Playing(VoxClass::Speech_Stream())) {
        Step();
    }
    const uint64_t ended = AudioStream_Time(VoxClass::Speech_Stream());
    // Is_Speaking asks whether something plays or waits, while Current still names the line that
    // just ended. The two differ during the gap.
    EXPECT_FALSE(VoxClass::Is_Speaking()) << "nothing waits in the gap";
    EXPECT_EQ(VoxClass::Current(), Voxs[0]) << "until the next line starts";
    VoxClass::Speak(1, Q, NORMAL);
    EXPECT_TRUE(VoxClass::Is_Speaking());
    while (!AudioStream_Is_Playing(VoxClass::Speech_Stream())) {
        Step();
    }
    EXPECT_GE(Audio_Clock(), ended + VoxClass::LINE_GAP);
    // The queue is looked at once every 33 ms, so the start can be late by up to one step; 40
    // leaves a little room.
    EXPECT_LT(Audio_Clock(), ended + VoxClass::LINE_GAP + 40);
    EXPECT_EQ(VoxClass::Current(), Voxs[1]);
    EXPECT_EQ(Voxs[0]->State, SPEECH_IDLE);
}

TEST_F(VoxTest, PausedQueueHoldsLinesBackInOrder)
{
    VoxClass::Pause_Speech();
    // Pauses are counted, so two of them need two resumes.
    VoxClass::Pause_Speech();
    VoxClass::Speak(1, Q, NORMAL);
    VoxClass::Speak(2, Q, NORMAL);
    VoxClass::Speak(3, Q, IMPORTANT);
    // 30 steps are 990 ms, much longer than a 200 ms line, so the pause and not the timing keeps
    // the lines back.
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    EXPECT_EQ(VoxClass::Current(), nullptr);
    VoxClass::Resume_Speech();
    Step();
    EXPECT_EQ(VoxClass::Current(), nullptr) << "one pause is left";
    VoxClass::Resume_Speech();
    // One resume more than there were pauses. It must not count below zero, or the single pause
    // further down would not stop the stream.
    VoxClass::Resume_Speech();
    EXPECT_EQ(Play_Out(), "3 1 2");

    // A pause holds the line being spoken too.
    Settle();
    VoxClass::Speak(4, Q, NORMAL);
    VoxClass::Pause_Speech();
    EXPECT_FALSE(AudioStream_Is_Playing(VoxClass::Speech_Stream()));
    VoxClass::Resume_Speech();
    EXPECT_TRUE(AudioStream_Is_Playing(VoxClass::Speech_Stream()));
}

TEST_F(VoxTest, SideChoosesTheFiles)
{
    VoxClass::Speak(0);
    EXPECT_EQ(Playing_File(), "L0A.WAV");
    VoxClass::Set_Side(1);
    VoxClass::Speak(1, I, NORMAL);
    EXPECT_EQ(Playing_File(), "L1R.WAV");
    // A side other than 0 speaks the Russian files, even a number like 5.
    VoxClass::Set_Side(5);
    VoxClass::Speak(2, I, NORMAL);
    EXPECT_EQ(Playing_File(), "L2R.WAV");
}

TEST_F(VoxTest, MissingFileLeavesTheLineIdleAndMovesOn)
{
    VoxClass::Speak(7, Q, CRITICAL);
    // Speak tries the file at once. When it cannot be opened, the line goes back to idle and does
    // not stay current.
    EXPECT_EQ(VoxClass::Current(), nullptr);
    EXPECT_EQ(Voxs[7]->State, SPEECH_IDLE);
    VoxClass::Speak(7, Q, CRITICAL);
    VoxClass::Speak(1, Q, NORMAL);
    EXPECT_EQ(Play_Out(), "1");
    EXPECT_TRUE(VoxClass::Is_Done(7));
}

TEST_F(VoxTest, BlocksCancelsAndStops)
{
    VoxClass::Block_Speech();
    VoxClass::Speak(0);
    EXPECT_EQ(VoxClass::Current(), nullptr);
    // A blocked request is dropped and not queued, unlike one made during a pause.
    EXPECT_FALSE(VoxClass::Is_Speaking());
    VoxClass::Unblock_Speech();
    VoxClass::Unblock_Speech();
    VoxClass::Block_Speech();
    VoxClass::Speak(0);
    EXPECT_EQ(VoxClass::Current(), nullptr) << "the count stops at 0";
    VoxClass::Unblock_Speech();

    VoxClass::Speak_Name("l0");
    EXPECT_EQ(VoxClass::Current(), Voxs[0]);
    // A null name and a name that is not in the registry are ignored.
    VoxClass::Speak_Name(nullptr);
    VoxClass::Speak_Name("L9");
    VoxClass::Speak(1, Q, LOW);
    VoxClass::Speak(1, QI, LOW);
    VoxClass::Speak(2, Q, LOW);
    VoxClass::Cancel(1);
    EXPECT_EQ(Voxs[1]->State, SPEECH_IDLE);
    VoxClass::Cancel(0);
    EXPECT_EQ(VoxClass::Current(), Voxs[0]) << "the line being spoken goes on";
    EXPECT_TRUE(AudioStream_Is_Playing(VoxClass::Speech_Stream()));

    VoxClass::Stop_Speaking(false);
    EXPECT_EQ(VoxClass::Current(), nullptr);
    EXPECT_EQ(Voxs[2]->State, SPEECH_WAITING) << "the queue stays";
    VoxClass::Clear_Queue();
    EXPECT_EQ(Voxs[2]->State, SPEECH_IDLE);
    EXPECT_FALSE(VoxClass::Is_Speaking());

    // A reset ends every block and pause.
    VoxClass::Block_Speech();
    VoxClass::Pause_Speech();
    VoxClass::Reset_Speech();
    Settle();
    VoxClass::Speak(3);
    EXPECT_EQ(VoxClass::Current(), Voxs[3]);
    EXPECT_TRUE(AudioStream_Is_Playing(VoxClass::Speech_Stream()));
}

TEST_F(VoxTest, QuietModeStartsNothing)
{
    QuietMode = true;
    VoxClass::Speak(0);
    Step();
    EXPECT_EQ(VoxClass::Current(), nullptr);
    // Quiet mode holds a request back where a block would drop it. Once the mode is off, the next
    // Update starts the line.
    EXPECT_TRUE(VoxClass::Is_Speaking()) << "the line waits";
    QuietMode = false;
    VoxClass::Update();
    EXPECT_EQ(VoxClass::Current(), Voxs[0]);
}

TEST_F(VoxTest, TauntsPlayTheirCountrysFile)
{
    // The upper hex digit of the code picks the country and the lower one the number, from 1 to 8.
    // 0x31 is country 3, file 01, giving tauge01. 0x30 and 0x39 have a number out of range, 0x91
    // and 0xF1 a country. Bits above the low byte are ignored, so 0x131 is the same as 0x31.
    const struct {
        int32_t Code;
        const char* File;  // null: the code names none
    } cases[] = {
        {0x01, "taunts\\tauam01.wav"}, {0x12, "taunts\\tauko02.wav"}, {0x23, "taunts\\taufr03.wav"},
        {0x31, "taunts\\tauge01.wav"}, {0x44, "taunts\\taubr04.wav"}, {0x55, "taunts\\tauli05.wav"},
        {0x66, "taunts\\tauir06.wav"}, {0x77, "taunts\\taucu07.wav"}, {0x88, "taunts\\tauru08.wav"},
        {0x30, nullptr},               {0x39, nullptr},               {0x91, nullptr},
        {0xF1, nullptr},               {0x131, "taunts\\tauge01.wav"},
    };
    for (const auto& c : cases) {
        char name[32] = "";
        EXPECT_EQ(VoxClass::Taunt_File(c.Code, name, sizeof(name)), c.File != nullptr) << c.Code;
        if (c.File != nullptr) {
            EXPECT_STREQ(name, c.File);
        }
    }
    AudioStream* taunt = VoxClass::Taunt_Stream();
    EXPECT_STREQ(AudioStream_Name(taunt), "Taunt Stream");
    EXPECT_STREQ(AudioStream_Name(VoxClass::Speech_Stream()), "VAZ Stream");
    EXPECT_FALSE(VoxClass::Play_Taunt(0x39));
    EXPECT_FALSE(AudioStream_Is_Playing(taunt));
    // The code names a file, but the archive holds just the two taunts added in SetUp, so playing
    // fails.
    EXPECT_FALSE(VoxClass::Play_Taunt(0x12)) << "no such file";
    ASSERT_TRUE(VoxClass::Play_Taunt(0x31));
    EXPECT_STREQ(taunt->File->File_Name(), "taunts\\tauge01.wav");
    EXPECT_TRUE(AudioStream_Is_Playing(taunt));
    VoxClass::Pause_Taunt();
    EXPECT_FALSE(AudioStream_Is_Playing(taunt));
    VoxClass::Resume_Taunt();
    EXPECT_TRUE(AudioStream_Is_Playing(taunt));
    VoxClass::Stop_Taunt();
    EXPECT_FALSE(AudioStream_Is_Playing(taunt));
    EXPECT_FALSE(VoxClass::Is_Speaking()) << "taunts are no speech";
}

// The tags' bytes, little-endian.
void Put(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(uint8_t(value >> (8 * i)));
    }
}

std::vector<uint8_t> Entry(int32_t line, int32_t type, int32_t priority)
{
    // An entry is 16 bytes: its tag, then line, type and priority as words. Negative values are
    // stored as their 32-bit pattern.
    std::vector<uint8_t> bytes = {0x49, 0x78, 0x6F, 0x56};
    Put(bytes, uint32_t(line));
    Put(bytes, uint32_t(type));
    Put(bytes, uint32_t(priority));
    return bytes;
}

HRESULT Load_Bytes(const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> bytes;
    for (const auto& record : records) {
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    MemoryStream* stream = MemoryStream::Create(bytes);
    const HRESULT result = VoxClass::Load(stream);
    // The test gives up its own reference once the load is over.
    stream->Release();
    return result;
}

const std::vector<uint8_t> START = {0x53, 0x78, 0x6F, 0x56};
const std::vector<uint8_t> END = {0x45, 0x78, 0x6F, 0x56};

TEST_F(VoxTest, SaveHoldsTheTagsAndLoadEndsSpeech)
{
    VoxClass::Speak(0);
    VoxClass::Speak(1, Q, LOW);
    MemoryStream* saved = MemoryStream::Create();
    ASSERT_EQ(VoxClass::Save(saved), S_OK);
    EXPECT_EQ(saved->Bytes(), (std::vector<uint8_t>{0x53, 0x78, 0x6F, 0x56, 0x45, 0x78, 0x6F, 0x56}));
    saved->Seek(0, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(VoxClass::Load(saved), S_OK);
    // The load stops right behind the end tag, so whatever follows in the stream can still be
    // read.
    EXPECT_EQ(saved->Position(), 8u);
    saved->Release();
    EXPECT_EQ(VoxClass::Current(), nullptr);
    EXPECT_FALSE(AudioStream_Is_Playing(VoxClass::Speech_Stream()));
    EXPECT_FALSE(VoxClass::Is_Speaking()) << "an empty queue";
    EXPECT_EQ(Voxs[1]->State, SPEECH_IDLE);
}

TEST_F(VoxTest, LoadQueuesTheEntriesItFinds)
{
    const struct {
        const char* Case;
        std::vector<std::vector<uint8_t>> Records;
        HRESULT Result;
        const char* Spoken;
    } cases[] = {
        {"entries in range", {START, Entry(2, Q, LOW), Entry(1, Q, CRITICAL), Entry(3, S, NORMAL), END}, S_OK,
         "3 1 2"},
        {"a queued entry's priority outside the lists is dropped", {START, Entry(1, Q, 7), Entry(2, Q, -1), END}, S_OK,
         ""},
        {"a line outside the registry", {START, Entry(8, S, NORMAL), Entry(-1, S, NORMAL), END}, S_OK, ""},
        {"a foreign tag", {START, Entry(1, Q, LOW), {0x41, 0x42, 0x43, 0x44}, END}, E_FAIL, "1"},
        {"a foreign start tag", {END, Entry(1, Q, LOW), END}, E_FAIL, ""},
        {"no end tag", {START, Entry(2, Q, LOW)}, E_FAIL, "2"},
        {"a cut entry", {START, {0x49, 0x78, 0x6F, 0x56, 0x01, 0x00}}, E_FAIL, ""},
        {"nothing", {}, E_FAIL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Something is being spoken before each load, which shows that even a failing load ends
        // it.
        VoxClass::Speak(0);
        EXPECT_EQ(Load_Bytes(c.Records), c.Result);
        EXPECT_EQ(VoxClass::Current(), nullptr);
        EXPECT_EQ(Play_Out(), c.Spoken);
        Settle();
    }

    // A failed read ends the load with its error.
    MemoryStream* stream = MemoryStream::Create(START);
    // The stream's own error code comes back, where wrong or short data give E_FAIL.
    stream->Fail_Reads_At(0, STG_E_READFAULT);
    EXPECT_EQ(VoxClass::Load(stream), STG_E_READFAULT);
    stream->Release();
}

TEST_F(VoxTest, DialogListAndSectionsAreRead)
{
    VoxClass::Clear();
    const std::string long_name(45, 'N');
    INIClass ini;
    Load_Text(ini, "[DialogList]\n"
                   "1=EVA_First\n"
                   "2=\n"
                   "3=eva_first\n"
                   "4=EVA_Bare\n"
                   "5=" + long_name + "\n"
                   "6=EVA_Unsafe\n"
                   "[EVA_First]\nType=queued_interrupt\nPriority=Critical\nAllied=ABCDEFGHIJ\nRussian=RUS\n"
                   "[" + long_name.substr(0, 39) + "]\nType=QUEUE\nPriority=LOUD\n"
                   "[EVA_Unsafe]\nAllied=..\\X\nRussian=A/B\n");
    VoxClass::Init(ini);
    // Six entries give four lines: the empty one is skipped, and "eva_first" is the same name as
    // "EVA_First" when case is ignored.
    ASSERT_EQ(Voxs.Count(), 4);
    EXPECT_STREQ(VoxClass::Name_Of(0), "EVA_First");
    EXPECT_EQ(VoxClass::From_Name("EVA_FIRST"), 0);
    EXPECT_EQ(VoxClass::From_Name(nullptr), -1);
    EXPECT_STREQ(VoxClass::Name_Of(4), "none");
    EXPECT_STREQ(VoxClass::Name_Of(-1), "none");
    const VoxClass& first = *Voxs[0];
    EXPECT_EQ(first.Type, SPEECH_QUEUED_INTERRUPT);
    EXPECT_EQ(first.Priority, SPEECH_CRITICAL);
    // File names are cut to 8 letters.
    EXPECT_STREQ(first.Allied, "ABCDEFGH");
    EXPECT_STREQ(first.Russian, "RUS");
    EXPECT_EQ(first.State, SPEECH_IDLE);

    const VoxClass& bare = *Voxs[1];
    // Without a section the read reports false and the line keeps its defaults.
    EXPECT_FALSE(Voxs[1]->Read_INI(ini)) << "no section";
    EXPECT_EQ(bare.Type, SPEECH_STANDARD);
    EXPECT_EQ(bare.Priority, SPEECH_NORMAL);
    EXPECT_STREQ(bare.Allied, "");

    const VoxClass& cut = *Voxs[2];
    EXPECT_EQ(std::strlen(cut.Name), 39u);
    EXPECT_EQ(cut.Type, SPEECH_QUEUE) << "the cut name finds its section";
    EXPECT_EQ(cut.Priority, SPEECH_NORMAL) << "an unknown keyword keeps the value";

    // A file name with a path in it is refused and left empty, be it "..\X" or "A/B".
    EXPECT_STREQ(Voxs[3]->Allied, "");
    EXPECT_STREQ(Voxs[3]->Russian, "");

    // Read again, a line keeps its place and reads its section anew.
    INIClass again;
    Load_Text(again, "[DialogList]\n1=EVA_Bare\n2=EVA_New\n[EVA_Bare]\nAllied=BARE\n");
    VoxClass::Init(again);
    // A second Init adds to the registry without clearing it. EVA_Bare is known and keeps index 1,
    // so one new line makes five.
    ASSERT_EQ(Voxs.Count(), 5);
    EXPECT_STREQ(Voxs[1]->Allied, "BARE");
    EXPECT_STREQ(VoxClass::Name_Of(4), "EVA_New");

    // A line whose name is refused cannot be spoken; the queue moves on.
    VoxClass::Speak(3, Q, NORMAL);
    EXPECT_EQ(VoxClass::Current(), nullptr);
    EXPECT_TRUE(VoxClass::Is_Done(3));
}

TEST(VoxNoDevice, SpeechNeedsItsStream)
{
    DSWorld world;
    // Without an output driver there is no device. The engine still opens, but neither stream can
    // be made.
    AudioRows.Output_Driver = nullptr;
    ASSERT_TRUE(Audio_Open_Bank(true));
    EXPECT_FALSE(VoxClass::Init_Speech());
    EXPECT_FALSE(VoxClass::Init_Taunts());
    // The pointer is not kept, because the new line enters the registry by itself and is spoken
    // below as number 0.
    new VoxClass("EVA_Alone");
    VoxClass::Speak(0);
    // The request must end as done and not wait for a stream that will never exist.
    EXPECT_TRUE(VoxClass::Is_Done(0));
    EXPECT_FALSE(VoxClass::Is_Speaking());
    EXPECT_FALSE(VoxClass::Play_Taunt(0x31));
    // The remaining calls have no stream to work on and must simply return.
    VoxClass::Pause_Speech();
    VoxClass::Resume_Speech();
    VoxClass::Stop_Speaking(true);
    VoxClass::Clear();
    EXPECT_EQ(Voxs.Count(), 0);
    VoxClass::Shutdown_Speech();
    VoxClass::Shutdown_Taunts();
}

}  // namespace
