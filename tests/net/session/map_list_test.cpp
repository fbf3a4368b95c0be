/*
 * Writes maps, description files and archives into temporary folders, has the session build its
 * list of multiplayer maps from them, and checks the entries, their order and their digests. The
 * fixture keeps the program's, the user's and the current folder apart, so a wrongly searched
 * place shows up as an extra entry. It changes process-wide state (current folder, search paths,
 * string table, mounted archives and the session's list), which its destructor undoes. Other tests
 * call the digest reader or build single entries directly.
 */
#include "net/session/map_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/file/cd.h"
#include "io/file/cd_file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/file/raw_file.h"
#include "io/stream/buffer_straw.h"
#include "io/stream/pipe.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Keeps the low part of each character, so it is meant for plain ASCII texts; the text must end in
// a zero.
std::string Text(const WideChar* text)
{
    std::string narrow;
    for (; *text != 0; ++text) narrow += static_cast<char>(*text);
    return narrow;
}

// A map file that ends in the digest block its writer appends.
std::vector<uint8_t> Signed_Map(const char* name)
{
    GameINIClass ini;
    ini.Put_String("Basic", "Name", name);
    ini.Put_String("Map", "Size", "0,0,20,20");
    std::vector<uint8_t> out;
    // A pipe end that appends whatever is put into it to the vector. It holds a reference, so the
    // vector has to outlive it.
    struct Collect : Pipe {
        explicit Collect(std::vector<uint8_t>& o) : Out(o) {}
        int32_t Put(const void* source, int32_t length) override
        {
            const auto* bytes = static_cast<const uint8_t*>(source);
            Out.insert(Out.end(), bytes, bytes + length);
            return length;
        }
        std::vector<uint8_t>& Out;
    } pipe(out);
    ini.Save(pipe, true);
    return out;
}

// What the writer put into the digest block: the entry "1" read back.
std::string Digest_Of(const std::vector<uint8_t>& map)
{
    const std::string text(map.begin(), map.end());
    // The search for the entry starts at the section header, so an entry "1" of an earlier section
    // cannot match. In "\n1=ABC\r" the value starts 3 after the newline and the '\r' is 6 after
    // it, which leaves 6 - 3 = 3 characters.
    const size_t at = text.find("\n1=", text.find("[Digest]"));
    return text.substr(at + 3, text.find('\r', at) - at - 3);
}

// The map list's folders (the program's and the user's) and a current
// folder of its own, which the list must never search.
class MapListTest : public ::testing::Test {
protected:
    MapListTest()
    {
        for (const char* folder : {"data", "user", "current"}) fs::create_directory(Root.Path / folder);
        Data = Root / "data";
        User = Root / "user";
        Current = Root / "current";
        // The order matters: the program's folder is read before the user's.
        Set_Map_List_Folders({Data, User});
        Previous = fs::current_path();
        fs::current_path(Current);
        CDFileClass::Clear_Search_Paths();
        Write_Bytes(Root / "game.csf", Write_CSF_Image({{"MAP:Alpha", {{u"Alpha Ridge", ""}}},
                                                        {"MSG:NoDescription", {{u"(no description)", ""}}}}));
        // Only game.csf was written, so asking for game.str has to end up with the .csf file of
        // the same base name.
        EXPECT_EQ(StringTable_Load((Root / "game.str").c_str()), 1);
    }
    ~MapListTest() override
    {
        Clear_Pointer_List(Session.Scenarios);
        for (const char* name : {"OUTER.MIX", "maps.mmx"}) {
            while (MixFileClass* archive = MixFileClass::Finder(name)) delete archive;
        }
        StringTable_Shutdown();
        // Members are destroyed after this body, so the process has left the temporary folder by
        // the time Root goes.
        fs::current_path(Previous);
        CDFileClass::Clear_Search_Paths();
        Set_Map_List_Folders({});
    }

    // A failed ASSERT_TRUE returns from this helper only; the calling test goes on.
    void Archive(const std::string& path, const std::vector<MixMember>& members)
    {
        ASSERT_TRUE(Write_Mix_File(path.c_str(), members, {}));
    }

    std::vector<std::string> Filenames() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Session.Scenarios.Count(); ++i) names.push_back(Session.Scenarios[i]->Filename);
        return names;
    }

    TempFolder Root;
    std::string Data, User, Current;
    fs::path Previous;
};

TEST_F(MapListTest, BuildsTheListFromEverySourceInOrderAndSearchesOnlyItsFolders)
{
    const std::vector<uint8_t> alpha = Signed_Map("Alpha");
    const std::vector<uint8_t> eps = Signed_Map("Eps");
    // The empty entry 2 must give no map, and BETA has no section of its own, so it shows the
    // defaults. The spaces around the game modes must be trimmed.
    Archive(Root / "OUTER.MIX",
            {{"MISSIONS.PKT", Bytes("[MultiMaps]\n1=ALPHA\n2=\n3=BETA\n"
                                    "[ALPHA]\nDescription=MAP:Alpha\nMinPlayers=3\nMaxPlayers=6\nCD=0, 2\n"
                                    "GameMode= siege , standard \n")}});
    MixFileClass outer((Root / "OUTER.MIX").c_str(), nullptr);
    ASSERT_TRUE(outer.Is_Loaded());
    // The current folder is not searched for lists, but a listed map is still opened by its plain
    // name, so ALPHA gets its digest from here.
    Write_Bytes(Current + "/ALPHA.MAP", alpha);

    // The program's folder: sorted by folded name, never the description
    // file of the archives, hidden files, links or folders.
    Write_Bytes(Data + "/b.pkt", Bytes("[MultiMaps]\n1=GAMMA\n"));
    // Written after b.pkt but sorted before it, so DELTA comes ahead of GAMMA.
    Write_Bytes(Data + "/A.PKT", Bytes("[MultiMaps]\n1=DELTA\n"));
    Write_Bytes(Data + "/missions.pkt", Bytes("[MultiMaps]\n1=WRONG1\n"));
    Write_Bytes(Data + "/.hidden.pkt", Bytes("[MultiMaps]\n1=WRONG2\n"));
    // Following the link would list DELTA a second time.
    fs::create_symlink(Data + "/A.PKT", Data + "/LINK.PKT");
    fs::create_directory(Data + "/DIR.PKT");
    Write_Bytes(Data + "/ONE.MPR", Bytes("[Basic]\nName=Lone Hill\nOfficial=yes\n"
                                         "[Digest]\n1=0123456789012345678901234567890123456789\n"));
    // The user's folder: a map archive with its own description file, one
    // that does not open and the archives' own name.
    Archive(User + "/maps.mmx", {{"MAPS.PKT", Bytes("[MultiMaps]\n1=EPS\n[EPS]\nMaxPlayers=8\n")}, {"EPS.MAP", eps}});
    Write_Bytes(User + "/BROKEN.MMX", Bytes("no archive"));
    // Bears the name of the archive that does not open. Looking up its description file by plain
    // name anyway would find this one and list WRONG3.
    Write_Bytes(Current + "/BROKEN.PKT", Bytes("[MultiMaps]\n1=WRONG3\n"));
    Archive(User + "/Missions.MMX", {{"Missions.PKT", Bytes("[MultiMaps]\n1=WRONG4\n")}});
    // The current folder holds files the list must not take.
    Archive(Current + "/PLANTED.MMX", {{"PLANTED.PKT", Bytes("[MultiMaps]\n1=WRONG5\n")}});
    Write_Bytes(Current + "/LOCAL.PKT", Bytes("[MultiMaps]\n1=WRONG6\n"));
    Write_Bytes(Current + "/LOCAL.MPR", Bytes("[Basic]\nName=Wrong\n"));

    // Building the list must leave the disc asked for beforehand unchanged.
    Request_Disc(3);
    Session.Read_Scenario_Descriptions();
    EXPECT_EQ(RequiredDisc, 3);
    Request_Disc(-1);
    // The order goes by kind of source before folder: the mounted archive's list, the loose
    // description files, the map archives, then single maps. ONE.MPR therefore comes last although
    // it lies in the first folder.
    const std::vector<std::string> expected = {"ALPHA.MAP", "BETA.MAP", "DELTA.MAP", "GAMMA.MAP", "EPS.MAP", "ONE.MPR"};
    EXPECT_EQ(Filenames(), expected);
    EXPECT_EQ(MixFileClass::Finder("PLANTED.MMX"), nullptr);
    EXPECT_EQ(MixFileClass::Finder("BROKEN.MMX"), nullptr);
    ASSERT_EQ(Session.Scenarios.Count(), 6);

    const MultiMission& a = *Session.Scenarios[0];
    EXPECT_EQ(Text(a.Description), "Alpha Ridge");
    EXPECT_EQ(a.Digest, Digest_Of(alpha));
    EXPECT_TRUE(a.IsOfficial);
    EXPECT_EQ(a.MinPlayers, 3);
    EXPECT_EQ(a.MaxPlayers, 6);
    ASSERT_EQ(a.Discs.Count(), 2);
    EXPECT_EQ(a.Discs[1], 2);
    ASSERT_EQ(a.GameModes.Count(), 2);
    EXPECT_STREQ(a.GameModes[0].Peek(), "siege");
    EXPECT_STREQ(a.GameModes[1].Peek(), "standard");
    // "0, 2" names two discs, not a range, so disc 1 is not among them.
    EXPECT_TRUE(a.Is_On_Disc(2));
    EXPECT_FALSE(a.Is_On_Disc(1));

    const MultiMission& b = *Session.Scenarios[1];
    EXPECT_STREQ(b.Digest, "No Digest");  // its map file is nowhere
    EXPECT_EQ(Text(b.Description), "");
    // Without a CD entry the map counts as present on whatever disc is asked about.
    EXPECT_EQ(b.First_Disc(), MultiMission::ANY_DISC);
    EXPECT_TRUE(b.Is_On_Disc(5));

    const MultiMission& e = *Session.Scenarios[4];
    EXPECT_EQ(e.Digest, Digest_Of(eps));  // read from inside the new archive
    EXPECT_EQ(e.MaxPlayers, 8);

    const MultiMission& one = *Session.Scenarios[5];
    EXPECT_EQ(Text(one.Description), "Lone Hill");
    EXPECT_TRUE(one.IsOfficial);
    // The file's 40 digits are cut to the 31 characters an entry holds.
    EXPECT_STREQ(one.Digest, "0123456789012345678901234567890");
    EXPECT_EQ(one.First_Disc(), MultiMission::HARD_DISK);
    // The file gives no player counts, so 2 and 4 are the defaults.
    EXPECT_EQ(one.MinPlayers, 2);
    EXPECT_EQ(one.MaxPlayers, 4);

    // Again: the same list, the map archive not mounted twice.
    Session.Read_Scenario_Descriptions();
    EXPECT_EQ(Filenames(), expected);
    int32_t mounted = 0;
    for (MixFileClass* archive = MixFileClass::Archives().First(); archive != nullptr; archive = archive->Next()) {
        // The comparison adds 1 or 0. It looks at the last path part because the archive's name
        // may carry its folder.
        mounted += fs::path(archive->Filename).filename() == "maps.mmx";
    }
    EXPECT_EQ(mounted, 1);
}

// Without folders of a test's own: the program's folder and the user's map
// folder, never the current one.
TEST_F(MapListTest, TheDefaultFoldersAreTheProgramsAndTheUsers)
{
    // An empty list brings the default folders back.
    Set_Map_List_Folders({});
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer getenv returned. Afterwards
    // that pointer only tells whether the variable was set.
    const std::string kept = previous != nullptr ? previous : "";
    ::setenv("XDG_DATA_HOME", (Root / "home").c_str(), 1);
    const std::vector<std::string> folders = Map_List_Folders();
    // Restored before the checks. A variable that was absent is removed again, not left as an
    // empty one.
    previous != nullptr ? ::setenv("XDG_DATA_HOME", kept.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    const std::string program = fs::read_symlink("/proc/self/exe").parent_path().string();
    // The home folder was never created, so the user's folder is named whether or not it exists.
    EXPECT_EQ(folders, (std::vector<std::string>{program, Root / "home/xengine/maps"}));
}

TEST_F(MapListTest, NoFilesGiveAnEmptyList)
{
    // A leftover entry, so that the empty result proves the old list is cleared even when no file
    // is found.
    Session.Scenarios.Add(new MultiMission(nullptr, nullptr, nullptr, false));
    Session.Read_Scenario_Descriptions();
    EXPECT_EQ(Session.Scenarios.Count(), 0);
}

TEST_F(MapListTest, TheDigestIsReadFromTheMapFilesTailOnly)
{
    std::vector<uint8_t> early = Signed_Map("Early");
    // 9 + 5 + 100 + 2 = 116 bytes after the digest block push it out of the 100-byte tail.
    const std::string padding = "[Later]\r\nText=" + std::string(100, 'x') + "\r\n";
    early.insert(early.end(), padding.begin(), padding.end());
    Write_Bytes(Current + "/EARLY.MAP", early);
    // 15 bytes, shorter than the tail, so the whole file is read.
    Write_Bytes(Current + "/SHORT.MAP", Bytes("[Digest]\n1=abc\n"));
    Write_Bytes(Current + "/EMPTY.MAP", {});
    // By hand: the block's '[' is the 100th byte from the end, then the
    // 101st, so that the tail holds "Digest]" without it.
    const std::string block = "[Digest]\r\n1=ABC\r\n";
    // The block takes 17 bytes and 83 semicolons follow, which puts its '[' exactly 100 bytes from
    // the end. One more semicolon in OUTSIDE.MAP moves it out.
    const std::string edge = "[Basic]\r\nName=Edge\r\n" + block + std::string(100 - block.size(), ';');
    Write_Bytes(Current + "/EDGE.MAP", Bytes(edge));
    Write_Bytes(Current + "/OUTSIDE.MAP", Bytes(edge + ";"));
    // One buffer serves all cases, so OUTSIDE.MAP also shows that "No Digest" overwrites the "ABC"
    // left by EDGE.MAP.
    char digest[MultiMission::DIGEST_LENGTH];
    for (const auto& [file, expected] : std::vector<std::pair<const char*, const char*>>{
             {"EARLY.MAP", "No Digest"}, {"SHORT.MAP", "abc"}, {"EMPTY.MAP", "No Digest"}, {"GONE.MAP", "No Digest"},
             {"EDGE.MAP", "ABC"}, {"OUTSIDE.MAP", "No Digest"}}) {
        Read_Map_Digest(file, digest);
        EXPECT_STREQ(digest, expected) << file;
    }
}

// The tail bytes by hand: the mark is plain text, the entry is cut to 31
// characters, a tail may start inside a line or hold zero bytes.
TEST(MapTailDigest, ReadsTheBlockOfTheTail)
{
    // The length is given because the text holds zero bytes; without it the string would end after
    // "=".
    const std::string stray_start("=\0\0xx\r\n", 7);
    const struct {
        std::string Tail;
        bool Found;
        const char* Digest;
    } cases[] = {
        {"\r\n[Digest]\r\n1=QUJD\r\n", true, "QUJD"},
        {stray_start + "[Digest]\r\n1=QUJD", true, "QUJD"},
        {"[Digest]\r\n2=QUJD\r\n", true, ""},
        {"[Digest]\n1=" + std::string(40, 'Z') + "\n", true, "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"},
        {"[digest]\r\n1=QUJD\r\n", false, "kept"},
        {"[Digest\r\n1=QUJD\r\n", false, "kept"},
        {"", false, "kept"},
    };
    for (const auto& c : cases) {
        // Filled beforehand to tell two outcomes apart: without the mark the buffer keeps "kept",
        // while a mark without an entry "1" gives true and an empty digest.
        char digest[MultiMission::DIGEST_LENGTH] = "kept";
        EXPECT_EQ(Map_Tail_Digest(reinterpret_cast<const uint8_t*>(c.Tail.data()), c.Tail.size(), digest), c.Found)
            << c.Tail;
        EXPECT_STREQ(digest, c.Digest) << c.Tail;
    }
}

TEST_F(MapListTest, EntriesKeepTheirDefaultsAndLimits)
{
    GameINIClass ini;
    // No section name and an empty INI: every field has to come from the defaults.
    const MultiMission blank(ini, nullptr);
    EXPECT_STREQ(blank.Filename, "");
    EXPECT_STREQ(blank.Digest, "No Digest");
    EXPECT_TRUE(blank.IsOfficial);
    EXPECT_EQ(blank.Discs.Count(), 0);
    EXPECT_EQ(blank.First_Disc(), MultiMission::ANY_DISC);

    // Null texts give placeholders; the description is the string table's MSG:NoDescription, which
    // the fixture loads.
    MultiMission single(nullptr, nullptr, nullptr, false);
    EXPECT_STREQ(single.Filename, "No File Name");
    EXPECT_EQ(Text(single.Description), "(no description)");
    EXPECT_STREQ(single.Digest, "No Digest");
    EXPECT_FALSE(single.IsOfficial);
    // A map on the hard disk counts as present only when its file can be opened, and no file has
    // the placeholder name.
    EXPECT_FALSE(single.Is_On_Disc(MultiMission::HARD_DISK));
    Write_Bytes(Current + "/THERE.MPR", Bytes("[Basic]\n"));
    single.Set_Filename("THERE.MPR");
    // THERE.MPR lies in the current folder, so it has to be found with the search paths empty.
    CDFileClass::Clear_Search_Paths();
    EXPECT_TRUE(single.Is_On_Disc(MultiMission::HARD_DISK));

    const std::u16string long_name(60, u'w');
    single.Set_Description(long_name.c_str());
    single.Set_Filename(std::string(300, 'f').c_str());
    single.Set_Digest(std::string(40, 'd').c_str());
    // Each setter cuts its text to fit the field and still ends it with a zero, which these string
    // constructors rely on to find the end.
    EXPECT_EQ(std::u16string(single.Description).size(), 43u);
    EXPECT_EQ(std::string(single.Filename).size(), 259u);
    EXPECT_EQ(std::string(single.Digest).size(), 31u);

    // The whole name must match, in any case; a further extension makes it an ordinary map.
    single.Set_Filename("randmap.SED");
    EXPECT_TRUE(single.Is_Random_Map());
    single.Set_Filename("RandMap.Sed.MAP");
    EXPECT_FALSE(single.Is_Random_Map());
}

TEST(MultiMissionModes, StandardOnlyWithoutTheKey)
{
    INIClass ini;
    // NONE has no GameMode key and falls back to "standard". SOME has the key, so "standard" is no
    // longer implied; its empty middle part is dropped and " Unholy " is trimmed, which leaves two
    // modes. Names compare with case.
    const std::string text = "[NONE]\nMaxPlayers=2\n[SOME]\nGameMode=siege,, Unholy \n";
    BufferStraw source(text.data(), static_cast<int32_t>(text.size()));
    ASSERT_EQ(ini.Load(source), 1);
    const MultiMission none(ini, "NONE"), some(ini, "SOME");
    const struct {
        const char* Mode;
        bool None, Some;
    } cases[] = {
        {"standard", true, false}, {"Standard", false, false}, {"siege", false, true},
        {"Unholy", false, true},   {"unholy", false, false},   {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(none.Supports_Game_Mode(c.Mode), c.None) << c.Mode;
        EXPECT_EQ(some.Supports_Game_Mode(c.Mode), c.Some) << c.Mode;
    }
    EXPECT_EQ(some.GameModes.Count(), 2);
}

// The demo data: its two maps with their labels' texts and the digests
// their files carry, which check out.
TEST_F(MapListTest, TheDemoDataListsItsMaps)
{
    const std::string demo = Root / "demo";
    std::string error;
    ASSERT_TRUE(content::Generate_Profile_To_Folder("demo", demo, &error)) << error;
    // The fixture's string table makes way for the demo's, which is loaded by its plain name and
    // so needs the folder change first.
    StringTable_Shutdown();
    fs::current_path(demo);
    Set_Map_List_Folders({demo});
    ASSERT_EQ(StringTable_Load("KVO"), 1);
    Session.Read_Scenario_Descriptions();
    EXPECT_EQ(Filenames(), (std::vector<std::string>{"DEMO2.MAP", "DEMO4.MAP"}));
    ASSERT_EQ(Session.Scenarios.Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const MultiMission& map = *Session.Scenarios[i];
        EXPECT_EQ(std::string(map.Digest).size(), 28u) << map.Filename;
        EXPECT_TRUE(map.Supports_Game_Mode("standard"));
        EXPECT_TRUE(map.Supports_Game_Mode("siege"));
        RawFileClass file(map.Filename);
        GameINIClass ini;
        EXPECT_EQ(ini.Load(file, true, false), 1) << map.Filename;
    }
    EXPECT_EQ(Text(Session.Scenarios[0]->Description), "Twin Fords");
    EXPECT_EQ(Session.Scenarios[0]->MaxPlayers, 2);
    EXPECT_FALSE(Session.Scenarios[0]->Supports_Game_Mode("freeforall"));
    EXPECT_TRUE(Session.Scenarios[1]->Supports_Game_Mode("freeforall"));
    EXPECT_EQ(Session.Scenarios[1]->MaxPlayers, 4);

    // Every mode of the demo's mode list names texts the table holds and a
    // settings file that is there.
    RawFileClass modes_file("MPModes.ini");
    INIClass modes;
    ASSERT_EQ(modes.Load(modes_file), 1);
    int32_t count = 0;
    for (const char* section : {"Battle", "ManBattle", "Siege", "Unholy", "FreeForAll", "Cooperative"}) {
        ASSERT_EQ(modes.Entry_Count(section), 1) << section;
        char value[128];
        modes.Get_String(section, modes.Get_Entry(section, 0), "", value, sizeof(value));
        std::vector<std::string> fields;
        std::string field;
        // Splits at the commas and treats the closing zero as one more separator, so the last
        // field is stored too. Empty fields are kept: "a,,b" gives three, so the positions used
        // below do not shift.
        for (const char* at = value;; ++at) {
            if (*at == ',' || *at == '\0') {
                fields.push_back(field);
                field.clear();
                if (*at == '\0') break;
            } else {
                field += *at;
            }
        }
        ASSERT_GE(fields.size(), 4u) << section;
        for (int f = 0; f < 2; ++f) {
            // A label the table lacks comes back as a text starting with "MISSING"; rfind from
            // position 0 tests just that prefix.
            EXPECT_EQ(Text(StringTable_Fetch(fields[f].c_str(), __FILE__, __LINE__)).rfind("MISSING", 0),
                      std::string::npos)
                << fields[f];
        }
        RawFileClass settings(fields[2].c_str());
        INIClass mode_ini;
        EXPECT_EQ(mode_ini.Load(settings), 1) << fields[2];
        EXPECT_GT(mode_ini.Entry_Count("MultiplayerDialogSettings"), 0) << fields[2];
        // Compares two truth values, so it fails both when Siege lacks the fifth field "false" and
        // when another mode has it.
        EXPECT_EQ(fields.size() == 5 && fields[4] == "false", std::string(section) == "Siege") << section;
        // The entry names are numbers; for 1 to 6 they add up to 21 in whatever order the sections
        // use them.
        count += std::atoi(modes.Get_Entry(section, 0));
    }
    EXPECT_EQ(count, 1 + 2 + 3 + 4 + 5 + 6);
}

}  // namespace
