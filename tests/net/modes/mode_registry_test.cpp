/*
 * Reads small MPModes.ini files into the global mode registry and checks the order, class, texts,
 * switches and INI of the modes that result. The fixture gives its tests a working folder of their
 * own and a loaded string table, and its destructor empties the registry, the creator rows and the
 * table, since these outlive a test. A test writes its files, calls Read_Modes, then inspects the
 * result through Listing or Find_Mode. The test of missing rows needs none of this and stands
 * outside the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/debug.h"
#include "io/file/raw_file.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "net/modes/game_mode.h"
#include "net/modes/mode_rows.h"
#include "net/modes/mp_team.h"
#include "net/session/session.h"

namespace {

// Through the file classes, which then know the folder has changed.
void Write_Text(const char* name, const std::string& text)
{
    RawFileClass file(name);
    // A fatal assertion needs a function that returns void. On failure it leaves only Write_Text,
    // and the calling test runs on.
    ASSERT_NE(file.Open(FILE_WRITE), 0);
    file.Write(text.data(), int32_t(text.size()));
    file.Close();
}

// The registry read in a folder of its own, with a string table that names
// two modes.
class ModeRegistry : public ::testing::Test {
protected:
    ModeRegistry()
    {
        // The old folder has to be noted before the switch, and the switch made before the table
        // is written, because the files here go by bare names relative to the current folder.
        Saved = std::filesystem::current_path();
        std::filesystem::current_path(Folder.Path);
        Write_Bytes("game.csf", Write_CSF_Image({{"MODE:Battle", {{u"Battle", ""}}},
                                                 {"MODE:BattleInfo", {{u"Everyone for his team", ""}}}}));
        // No game.str is written, so the texts have to come from the game.csf made just above.
        StringTable_Load("game.str");
    }
    ~ModeRegistry() override
    {
        MultiplayerGameMode::Delete_Modes();
        // A test may have left a row pointing at its own local creator, which is gone by now; a
        // fresh table drops that pointer.
        GameModeRows = GameModeRowTable{};
        StringTable_Shutdown();
        // Members are destroyed after this body, so the process has already left the folder when
        // Folder itself goes.
        std::filesystem::current_path(Saved);
    }

    // "ID ini-name" of every registered mode, in registry order.
    static std::vector<std::string> Listing()
    {
        std::vector<std::string> out;
        DynamicVectorClass<MultiplayerGameMode*>& modes = MultiplayerGameMode::Mode_List();
        for (int32_t i = 0; i < modes.Count(); ++i) {
            out.push_back(std::to_string(modes[i]->ID) + " " + modes[i]->ININame.Peek());
        }
        return out;
    }

    TempFolder Folder;
    std::filesystem::path Saved;
};

// An ID is read from the leading digits of the key: "01" gives 1, "3rd" gives 3 and "x9", with no
// digit in front, gives 0. Equal IDs stay in reading order, so battle1.ini precedes siege1.ini and
// five.ini precedes ffa5.ini.
TEST_F(ModeRegistry, ModesGoInAscendingIDAndEqualIDsKeepTheOrderRead)
{
    Write_Text("MPModes.ini", "[Battle]\n"
                              "7=MODE:Battle,MODE:BattleInfo,seven.ini,standard\n"
                              "1=MODE:Battle,MODE:BattleInfo,battle1.ini,standard\n"
                              "[Siege]\n"
                              "5=a,b,five.ini,siege\n"
                              "01=a,b,siege1.ini,siege\n"
                              "x9=a,b,nodigits.ini,siege\n"
                              "3rd=a,b,three.ini,siege\n"
                              "[FreeForAll]\n"
                              "5=a,b,ffa5.ini,ffa\n");
    MultiplayerGameMode::Read_Modes();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0 nodigits.ini", "1 battle1.ini", "1 siege1.ini",
                                                   "3 three.ini", "5 five.ini", "5 ffa5.ini", "7 seven.ini"}));
    EXPECT_EQ(MultiplayerGameMode::Mode_Count(), 7);
    EXPECT_EQ(MultiplayerGameMode::First_Mode()->ININame, "nodigits.ini");
    // Two modes have ID 5; the search returns the earlier one.
    EXPECT_EQ(MultiplayerGameMode::Find_Mode(5)->ININame, "five.ini");
    EXPECT_EQ(MultiplayerGameMode::Find_Mode(4), nullptr);

    // Each section makes its own class; names and descriptions come from
    // the string table.
    MultiplayerGameMode* const battle = MultiplayerGameMode::Find_Mode(7);
    EXPECT_NE(dynamic_cast<MultiplayerBattle*>(battle), nullptr);
    EXPECT_TRUE(battle->Name == u"Battle");
    EXPECT_TRUE(battle->Description == u"Everyone for his team");
    EXPECT_EQ(battle->MapFilter, "standard");
    // Places 2 and 5 hold siege1.ini and ffa5.ini. They are reached by index because Find_Mode
    // would stop at the earlier mode with the same ID.
    EXPECT_NE(dynamic_cast<MultiplayerSiege*>(MultiplayerGameMode::Mode_List()[2]), nullptr);
    EXPECT_NE(dynamic_cast<FreeForAll*>(MultiplayerGameMode::Mode_List()[5]), nullptr);
    // A label that the table lacks still gives a visible name, built from the label itself.
    EXPECT_TRUE(MultiplayerGameMode::Find_Mode(3)->Name == u"MISSING:'a'");
}

TEST_F(ModeRegistry, TheFifthFieldTurnsRandomMapsOffOnlyWhenItReadsFalse)
{
    // The field is trimmed and compared without regard to case, and it must be the whole word:
    // "falsey", "no" and "0" leave random maps on. An empty or absent field also means on. Text
    // after a further comma is not part of the field, so "false,extra" still turns them off.
    const struct {
        const char* Field;
        bool Random;
    } cases[] = {
        {",FaLsE", false}, {",  false ", false}, {",no", true}, {",0", true},
        {",", true},       {"", true},           {",falsey", true}, {",false,extra", false},
    };
    std::string text = "[ManBattle]\n";
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
        // The case index serves as the key, so that Find_Mode(i) returns the mode of case i. The
        // first line becomes "0=a,b,m.ini,standard,FaLsE".
        text += std::to_string(i) + "=a,b,m.ini,standard" + cases[i].Field + "\n";
    }
    Write_Text("MPModes.ini", text);
    MultiplayerGameMode::Read_Modes();
    // An entry that was dropped would make Find_Mode return null in the loop below, so a wrong
    // count must end the test here.
    ASSERT_EQ(MultiplayerGameMode::Mode_Count(), int32_t(std::size(cases)));
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
        MultiplayerGameMode* const mode = MultiplayerGameMode::Find_Mode(i);
        EXPECT_EQ(mode->RandomMapsAllowed, cases[i].Random) << cases[i].Field;
        EXPECT_EQ(mode->Random_Maps_Allowed(), cases[i].Random) << cases[i].Field;
    }
}

// Entry 1 has only three fields, entries 2, 3 and 4 have one that is empty or blank, and entry 5
// has no text at all. Entry 6 is kept, and the blanks around its fields are trimmed, which is why
// its filter equals "standard" exactly.
TEST_F(ModeRegistry, AnEntryWithoutItsFourFieldsIsSkipped)
{
    Write_Text("MPModes.ini", "[Unholy]\n"
                              "1=a,b,u.ini\n"
                              "2=a,b,,standard\n"
                              "3=a,   ,u.ini,standard\n"
                              "4=,b,u.ini,standard\n"
                              "5=\n"
                              "6=a , b , kept.ini , standard \n");
    MultiplayerGameMode::Read_Modes();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"6 kept.ini"}));
    EXPECT_EQ(MultiplayerGameMode::Find_Mode(6)->MapFilter, "standard");
    EXPECT_NE(dynamic_cast<UnholyAlliance*>(MultiplayerGameMode::Find_Mode(6)), nullptr);
}

TEST_F(ModeRegistry, WithoutTheFileTheRegistryIsEmptiedAndStaysEmpty)
{
    Write_Text("MPModes.ini", "[Battle]\n1=a,b,x.ini,standard\n");
    MultiplayerGameMode::Read_Modes();
    ASSERT_EQ(MultiplayerGameMode::Mode_Count(), 1);
    // Points the session at a mode that the next read removes. That read must reset this pointer
    // along with the list, or it would be left dangling.
    Session.GameMode = MultiplayerGameMode::First_Mode();

    RawFileClass("MPModes.ini").Delete();
    MultiplayerGameMode::Read_Modes();
    EXPECT_EQ(MultiplayerGameMode::Mode_Count(), 0);
    EXPECT_EQ(MultiplayerGameMode::First_Mode(), nullptr);
    EXPECT_EQ(Session.GameMode, nullptr);

    // A file that is present but has no sections gives the same empty registry as a missing one.
    Write_Text("MPModes.ini", "; nothing but a comment\n");
    MultiplayerGameMode::Read_Modes();
    EXPECT_EQ(MultiplayerGameMode::Mode_Count(), 0);
}

// The co-operative section waits for its mode class; a creator in the row
// brings its entries in.
struct CountingCreator : MultiplayerGameMode::InitializerBase {
    MultiplayerGameMode* Create(const WideString& name, const WideString& description, const Kstring& ini,
                                const Kstring& filter, bool random, int32_t id) const override
    {
        ++Made;
        return new MultiplayerManBattle(name, description, ini, filter, random, id);
    }
    // Mutable because Create is const and the test's creator is a const object.
    mutable int32_t Made = 0;
};

TEST_F(ModeRegistry, CooperativeEntriesAreSkippedUntilTheirCreatorComes)
{
    Write_Text("MPModes.ini", "[Cooperative]\n6=a,b,coop.ini,coop\n[Battle]\n1=a,b,b.ini,standard\n");
    // A static needs no capture, which keeps the lambda below convertible to a plain function
    // pointer.
    static std::string logged;
    Set_Mono_Sink([](const char* text) { logged += text; });
    MultiplayerGameMode::Read_Modes();
    Set_Mono_Sink(nullptr);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"1 b.ini"}));
    EXPECT_NE(logged.find("[Cooperative] 6"), std::string::npos) << logged;

    const CountingCreator creator;
    GameModeRows.Cooperative = &creator;
    // Reading again replaces the old modes instead of adding to them: b.ini is listed once. The
    // co-operative entry comes first in the file but is sorted behind it by its ID of 6.
    MultiplayerGameMode::Read_Modes();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"1 b.ini", "6 coop.ini"}));
    EXPECT_EQ(creator.Made, 1);
}

TEST_F(ModeRegistry, TheModesOwnINIIsLoadedWithItsTournamentSwitch)
{
    // The switch counts only under MultiplayerDialogSettings. Mode 1 finds 0 there; other.ini has
    // the same key under General, so mode 2 keeps the default of 1, and so does mode 3, whose
    // gone.ini is never written.
    Write_Text("off.ini", "[MultiplayerDialogSettings]\nKxonlineTournamentAllowed=0\n[General]\nA=1\n");
    Write_Text("other.ini", "[General]\nKxonlineTournamentAllowed=0\n");
    Write_Text("MPModes.ini", "[Battle]\n1=a,b,off.ini,standard\n2=a,b,other.ini,standard\n3=a,b,gone.ini,standard\n");
    MultiplayerGameMode::Read_Modes();
    ASSERT_EQ(MultiplayerGameMode::Mode_Count(), 3);
    EXPECT_EQ(MultiplayerGameMode::Find_Mode(1)->KxonlineTournamentAllowed, 0);
    EXPECT_EQ(MultiplayerGameMode::Find_Mode(1)->Get_INI()->Get_Int("General", "A", 0), 1);
    EXPECT_EQ(MultiplayerGameMode::Find_Mode(2)->KxonlineTournamentAllowed, 1);
    MultiplayerGameMode* const gone = MultiplayerGameMode::Find_Mode(3);
    EXPECT_EQ(gone->KxonlineTournamentAllowed, 1);
    // A mode whose file is missing still returns an INI object, just one without sections.
    ASSERT_NE(gone->Get_INI(), nullptr);
    EXPECT_EQ(gone->Get_INI()->Section_Count(), 0);
}

TEST(ModeRows, TheLobbysBoxesAndTheCooperativeModeComeLater)
{
    std::vector<std::string> names;
    for (const RowOwner& row : Game_Mode_Missing_Rows()) {
        names.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    const std::string lobby = "Map transfer, map choice, LAN lobby dialogs, co-operative mode and campaign records";
    // Names, owners and order are compared exactly, so a row that gains its code must also leave
    // this list.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Fill_Mode_Combo <- " + lobby,
                         "Fill_Mode_List <- " + lobby,
                         "Fill_Map_Combo <- " + lobby,
                         "Fill_Map_List <- " + lobby,
                         "Fill_Team_Combo <- " + lobby,
                         "Fill_Free_For_All_Team_Combo <- " + lobby,
                         "Add_To_Combo <- " + lobby,
                         "Cooperative <- " + lobby,
                     }));
}

}  // namespace
