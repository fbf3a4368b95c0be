// The demo's audio set: the same bytes on every run, every file its
// definitions name inside the archive the game looks in, each announcer line
// the game names defined, and the files playing on the engine's streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_format.h"
#include "audio/audio_stream.h"
#include "audio/sample_bank.h"
#include "audio/vox.h"
#include "audio/wave_header.h"
#include "content/content_gen.h"
#include "game/audio/theme.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "rules/side.h"
#include "world/test_world.h"

namespace {

// The repeat test compares just these names, so a further audio file of the demo profile goes
// unchecked until it is listed here.
const char* const AudioFiles[] = {"AUDIO.MIX", "SOUND.INI", "THEME.INI", "THEME.MIX", "VAZ.INI"};

// Generates the demo profile on the first call and keeps it for the whole run, so the tests share
// one set and pointers from Find into it stay valid. A failed generation is reported in the test
// that happened to call first.
const content::FileList& Demo()
{
    static const content::FileList files = [] {
        content::FileList out;
        EXPECT_TRUE(content::Generate_Profile("demo", out));
        return out;
    }();
    return files;
}

// Returns a pointer into the list, good as long as the list lives and is not changed, or null when
// no file has exactly this name.
const content::GeneratedFile* Find(const content::FileList& files, const std::string& name)
{
    for (const content::GeneratedFile& file : files) {
        if (file.Name == name) return &file;
    }
    return nullptr;
}

// Accepts the null of a failed Find, so a missing file makes the caller's assertion fail instead
// of crashing the run.
bool Load(const content::GeneratedFile* file, GameINIClass& ini)
{
    if (file == nullptr) return false;
    BufferStraw straw(file->Bytes.data(), int32_t(file->Bytes.size()));
    return ini.Load_Straw(straw, false, false) > 0;
}

// Gives the empty string for an absent entry. The buffer bounds a value to 511 characters, which
// matters most for the lists of sample names.
std::string Text(const GameINIClass& ini, const char* section, const char* entry)
{
    char text[512] = {};
    ini.Get_String(section, entry, "", text, sizeof(text));
    return text;
}

// The values of a list section in order.
std::vector<std::string> List(const GameINIClass& ini, const char* section)
{
    std::vector<std::string> values;
    // Goes by position and asks for the entry's name first, so the keys of the section need not be
    // numbered without gaps.
    for (int32_t i = 0; i < ini.Entry_Count(section); ++i) values.push_back(Text(ini, section, ini.Get_Entry(section, i)));
    return values;
}

TEST(DemoAudio, TheSetIsTheSameOnEveryRun)
{
    // Generated afresh, since a second call of Demo() would only hand back the same stored files.
    content::FileList again;
    ASSERT_TRUE(content::Generate_Profile("demo", again));
    for (const char* name : AudioFiles) {
        const content::GeneratedFile* first = Find(Demo(), name);
        const content::GeneratedFile* second = Find(again, name);
        ASSERT_NE(first, nullptr) << name;
        ASSERT_NE(second, nullptr) << name;
        EXPECT_TRUE(first->Bytes == second->Bytes) << name;
    }
    content::FileList tiny;
    ASSERT_TRUE(content::Generate_Profile("tiny", tiny));
    EXPECT_EQ(Find(tiny, "VAZ.INI"), nullptr) << "the small profiles keep their small bank";
    EXPECT_EQ(Find(tiny, "THEME.MIX"), nullptr);
}

// Every "EVA_..." string the game's sources speak is a line of VAZ.INI.
TEST(DemoAudio, EveryAnnouncerLineTheCodeNamesIsDefined)
{
    GameINIClass vaz;
    ASSERT_TRUE(Load(Find(Demo(), "VAZ.INI"), vaz));
    const std::vector<std::string> listed = List(vaz, "DialogList");
    const std::set<std::string> lines(listed.begin(), listed.end());
    // The group leaves out the quotes. Only whole literals match, so a line name put together at
    // run time is not seen by this scan.
    const std::regex literal("\"(EVA_[A-Za-z0-9_]+)\"");
    std::set<std::string> named;
    // XE_SOURCE_DIR is fixed when the test is compiled, so the source tree must still be at that
    // place when it runs.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(XE_SOURCE_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream file(entry.path());
        const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        for (std::sregex_iterator at(source.begin(), source.end(), literal), end; at != end; ++at) {
            named.insert((*at)[1].str());
            EXPECT_TRUE(lines.count((*at)[1].str())) << (*at)[1].str() << " in " << entry.path().string();
        }
    }
    // Without a lower bound a scan of an empty folder would pass, as there would be nothing to
    // compare.
    EXPECT_GT(named.size(), 40u) << "the scan found the game's lines";
}

// Opens the game's audio on a loaded world and reads the three definition files from the freshly
// generated profile. The tests then look the named files up in the archives that are open. A
// failed assertion in SetUp keeps the test body from running.
class DemoAudioWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(World.Open_Audio());
        ASSERT_TRUE(Load(Find(Demo(), "SOUND.INI"), Sound));
        ASSERT_TRUE(Load(Find(Demo(), "VAZ.INI"), Vaz));
        ASSERT_TRUE(Load(Find(Demo(), "THEME.INI"), ThemeIni));
    }

    // The member's archive and its length in milliseconds; false when no
    // open archive holds it or it is no WAV file the streams play.
    static bool Wave_In(const std::string& name, MixFileClass*& archive, int32_t& milliseconds)
    {
        archive = nullptr;
        if (!MixFileClass::Offset(name.c_str(), nullptr, &archive)) return false;
        GameFileClass file(name.c_str());
        AudioFormat format{};
        int32_t size = 0;
        if (file.Open(FILE_READ) == 0 || !AudioFormat_Read_Wave(&file, &format, &size)) return false;
        milliseconds = AudioFormat_Milliseconds(&format, size);
        // The tests expect 22050 Hz mono throughout. The length is already stored by now, so it
        // has a meaning only together with a true answer.
        return format.Rate == 22050 && format.Channels == 1;
    }

    TestWorld World{"demo2"};
    GameINIClass Sound, Vaz, ThemeIni;
};

TEST_F(DemoAudioWorld, EveryNamedFileIsInTheArchiveThatPlaysIt)
{
    int32_t samples = 0;
    for (const std::string& sound : List(Sound, "SoundList")) {
        // One sound can list several samples separated by blanks; each is looked up and counted by
        // itself.
        std::istringstream names(Text(Sound, sound.c_str(), "Sounds"));
        for (std::string sample; names >> sample; ++samples) {
            EXPECT_GE(SampleBank_Find(Audio_Bank, sample.c_str()), 0) << sound << ": " << sample;
        }
    }
    EXPECT_GT(samples, 80);

    MixFileClass* archive = nullptr;
    int32_t milliseconds = 0;
    const std::vector<std::string> lines = List(Vaz, "DialogList");
    EXPECT_GT(lines.size(), 50u);
    std::set<std::string> files;
    for (const std::string& line : lines) {
        for (const char* side : {"Allied", "Russian"}) {
            const std::string file = Text(Vaz, line.c_str(), side) + ".WAV";
            ASSERT_TRUE(Wave_In(file, archive, milliseconds)) << line << " " << side;
            EXPECT_EQ(archive, Audio_Mix_Archive) << "the announcer plays from the archives only";
            EXPECT_NEAR(milliseconds, 1000, 30) << file;
            files.insert(file);
        }
    }
    // The set drops repeats, so two lines or two sides sharing a file make it smaller: 51 lines
    // must give 102 different names.
    EXPECT_EQ(files.size(), lines.size() * 2) << "each line and side has a file of its own";

    const char* const countries[] = {"am", "ko", "fr", "ge", "br", "li", "ir", "cu", "ru"};
    for (const char* country : countries) {
        for (int taunt = 1; taunt <= 8; ++taunt) {
            char name[32];
            // Taunts are numbered 01 to 08 for each country, so the first name is
            // "taunts\tauam01.wav" and the loops ask for 9 × 8 = 72 files.
            std::snprintf(name, sizeof(name), "taunts\\tau%s%02d.wav", country, taunt);
            ASSERT_TRUE(Wave_In(name, archive, milliseconds)) << name;
            EXPECT_EQ(archive, Audio_Mix_Archive) << name;
            EXPECT_NEAR(milliseconds, 500, 30) << name;
        }
    }

    // Opening the archive makes its members findable by name. It must stay in scope through the
    // loop, which also compares its address with the holder found.
    MixFileClass music("THEME.MIX", nullptr);
    const std::vector<std::string> themes = List(ThemeIni, "Themes");
    EXPECT_EQ(themes, (std::vector<std::string>{"INTRO", "LOADING", "BLUEMARCH", "REDSTORM"}));
    int32_t repeating = 0;
    std::set<std::string> sides;
    for (const std::string& theme : themes) {
        const std::string file = Text(ThemeIni, theme.c_str(), "Sound") + ".WAV";
        ASSERT_TRUE(Wave_In(file, archive, milliseconds)) << file;
        EXPECT_EQ(archive, &music) << file;
        EXPECT_NEAR(milliseconds, 20000, 250) << file;
        repeating += ThemeIni.Get_Bool(theme.c_str(), "Repeat", false);
        // A theme without a "Normal" key counts as normal. One that is normal but names no side
        // would add an empty string to the set and fail the comparison below.
        if (ThemeIni.Get_Bool(theme.c_str(), "Normal", true)) sides.insert(Text(ThemeIni, theme.c_str(), "Side"));
    }
    EXPECT_EQ(repeating, 1);
    EXPECT_EQ(sides, (std::set<std::string>{"Blue", "Red"})) << "a normal theme for each of the demo's sides";
}

// The speech and music players read the definitions as written: every line
// keeps both files, every theme finds its file with its length, and the
// side themes belong to the demo's two sides.
TEST_F(DemoAudioWorld, TheSpeechAndMusicPlayersTakeTheDefinitions)
{
    // The list of lines outlives a test, so it is emptied before it is filled and again after the
    // checks.
    VoxClass::Clear();
    VoxClass::Init(Vaz);
    ASSERT_EQ(size_t(Voxs.Count()), List(Vaz, "DialogList").size());
    for (int32_t i = 0; i < Voxs.Count(); ++i) {
        EXPECT_NE(Voxs[i]->Allied[0], 0) << Voxs[i]->Name;
        EXPECT_NE(Voxs[i]->Russian[0], 0) << Voxs[i]->Name;
    }
    const VoxClass* lost = Voxs[VoxClass::From_Name("EVA_YouHaveLost")];
    EXPECT_EQ(lost->Priority, SPEECH_CRITICAL);
    EXPECT_EQ(Voxs[VoxClass::From_Name("EVA_ChronosphereReady")]->Type, SPEECH_QUEUE);
    VoxClass::Clear();

    // Opened ahead of Check_Files, which needs the theme files to be findable to mark the themes
    // available.
    MixFileClass music("THEME.MIX", nullptr);
    StringTable_Shutdown();
    ASSERT_NE(StringTable_Load("KVO.CSF"), 0);
    // Set by hand because this test opens the music archive itself, and put back to false before
    // that archive goes out of scope.
    ThemeArchiveReady = true;
    Theme.Free_All();
    Theme.Read_Themes(ThemeIni);
    Theme.Check_Files();
    ASSERT_EQ(Theme.Themes.Count(), 4);
    for (int32_t i = 0; i < Theme.Themes.Count(); ++i) {
        EXPECT_TRUE(Theme.Themes[i]->Available) << Theme.Theme_Id(i);
        EXPECT_EQ(Theme.Seconds(i), 20) << Theme.Theme_Id(i);
    }
    // Sides are compared by the index their name leads to, so the check does not depend on the
    // order in which they were made.
    EXPECT_EQ(Theme.Themes[Theme.From_Name("BLUEMARCH")]->Side, SideClass::Find_Or_Make_Index("Blue"));
    EXPECT_EQ(Theme.Themes[Theme.From_Name("REDSTORM")]->Side, SideClass::Find_Or_Make_Index("Red"));
    EXPECT_EQ(std::u16string(Theme.Display_Name(Theme.From_Name("REDSTORM"))), u"Red Storm") << "its label's text";
    Theme.Free_All();
    ThemeArchiveReady = false;
    StringTable_Shutdown();
}

// The engine's streams find the files as the speech and music players ask
// for them: a taunt (its name holds a folder) from the archives or the disk,
// an announcer line and a theme from the archives only.
TEST_F(DemoAudioWorld, StreamsStartEachKindOfFile)
{
    MixFileClass music("THEME.MIX", nullptr);
    AudioStream* stream = AudioStream_Create(Audio_Get_Device(), 3000);
    ASSERT_NE(stream, nullptr);
    const std::string line = Text(Vaz, "EVA_LowPower", "Russian") + ".WAV";
    // The second name is a taunt in capitals, so it also shows that the lookup ignores case, and
    // that the archives alone suffice for it. The third entry points into the string above, which
    // must outlive the table.
    const struct {
        const char* Name;
        bool ArchivesOnly;
    } plays[] = {{"taunts\\tauge01.wav", false}, {"TAUNTS\\TAURU08.WAV", true}, {line.c_str(), true},
                 {"INTRO.WAV", true}, {"REDSTORM.WAV", true}};
    for (const auto& play : plays) {
        EXPECT_TRUE(AudioStream_Play(stream, play.Name, play.ArchivesOnly)) << play.Name;
        EXPECT_TRUE(AudioStream_Is_Playing(stream)) << play.Name;
        // Stopped before the next pass, so that a playing stream is the work of the file just
        // started and not of the one before.
        AudioStream_Stop(stream);
    }
    EXPECT_FALSE(AudioStream_Play(stream, "taunts\\tauge09.wav", false)) << "no ninth taunt";
    AudioStream_Destroy(stream);
}

}  // namespace
