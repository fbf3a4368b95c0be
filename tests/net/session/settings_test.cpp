/*
 * Checks how the session's multiplayer settings are read from and written to the settings file,
 * with a temporary folder as the current one in the Settings tests. Read puts a text into the
 * file, loads it into SettingsINI and lets the session take its fields from there; the writers go
 * the other way, and File_Text and Section_Lines show what reached the disk. The rules, the game
 * modes and the session are globals that the Settings fixture sets up and empties. The last test
 * needs a loaded map, so it uses a TestWorld and cleans up by itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup_settings.h"
#include "game/main_game.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/file/raw_file.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "objects/core/rtti.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "world/test_world.h"

namespace {

// Reads in binary so that line ends reach the comparison unchanged. A file that cannot be opened
// gives an empty text.
std::string File_Text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Put_File(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so the file is closed at the end of the statement and the next
    // one can read it. Existing contents are replaced.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The lines of one section of a settings file, in file order.
std::vector<std::string> Section_Lines(const std::string& text, const std::string& section)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // The split is at the newline, so a file with carriage returns leaves one at the end of
        // each line; it is dropped so that the expected lines can be written without it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A header switches the collecting on or off and is not collected itself. The name must
        // match exactly, case included, with nothing after the bracket.
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + section + "]";
        } else if (inside && !line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Narrowing can lose characters that do not fit 8 bits, so this suits plain names only. The text
// must end with a zero.
std::string Wide(const WideChar* text)
{
    std::string narrow;
    for (; *text != 0; ++text) {
        narrow += Wide_To_Narrow_Char(*text);
    }
    return narrow;
}

// The settings file in a folder of its own (the current one while the test
// runs), the rules' dialog defaults set apart from the records' own, two
// countries in the rules' list and the game modes 3 and 7.
class Settings : public ::testing::Test {
protected:
    Settings()
    {
        // The old folder is noted before the change, and the destructor returns to it before
        // Folder, a member, is destroyed. The relative file names in the tests depend on this.
        Saved = std::filesystem::current_path();
        std::filesystem::current_path(Folder.Path);
        // The global points at a member of this fixture, so the destructor has to clear it before
        // Object is gone.
        Rules = &Object;
        Object.GameSpeed = 4;
        Object.Money = 7000;
        Object.UnitCount = 12;
        Object.ShortGame = true;
        Object.SuperWeaponsAllowed = false;
        Object.BuildOffAlly = false;
        Object.MCVRedeploys = false;
        Object.Crates = false;
        RulesINI.Clear();
        // Countries are counted from 0 in list order: the tests below expect 0 for Azure and 1 for
        // Crimson, whatever the keys 1 and 2 say.
        Put_File("RULES.INI", "[Countries]\n1=Azure\n2=Crimson\n");
        RawFileClass rules("RULES.INI");
        RulesINI.Load(rules, false, false);
        // Mode 3 is added first and is therefore the one taken when no mode has the identifier
        // asked for.
        MultiplayerGameMode::Mode_List().Add(Mode(3));
        MultiplayerGameMode::Mode_List().Add(Mode(7));
        SettingsINI.Clear();
        Session.DebugFlags = 0;
        Session.KXNTaunts = Session.LANTaunts = true;
    }
    ~Settings() override
    {
        Clear_Pointer_List(MultiplayerGameMode::Mode_List());
        Clear_Pointer_List(Session.PhoneBook);
        // The strings are made with new[], so each is freed with delete[] before the list forgets
        // the pointers.
        for (int32_t i = 0; i < Session.InitStrings.Count(); ++i) {
            delete[] Session.InitStrings[i];
        }
        Session.InitStrings.Clear();
        // Session.GameMode points at a mode of the list emptied above and must not outlive it.
        Session.GameMode = nullptr;
        Session.DebugFlags = 0;
        SettingsINI.Clear();
        RulesINI.Clear();
        Empty_Type_Registries();
        Rules = nullptr;
        std::filesystem::current_path(Saved);
    }

    static MultiplayerGameMode* Mode(int32_t id)
    {
        return new MultiplayerBattle(WideString(u"Battle"), WideString(), Kstring("BATTLE.INI"), Kstring(), true, id);
    }

    // The text as "KVO.INI", loaded as start-up loads it, then read.
    static void Read(const std::string& text)
    {
        Put_File(SETTINGS_FILE_NAME, text);
        // Without this, sections from an earlier read could still be there when the new text lacks
        // them.
        SettingsINI.Clear();
        RawFileClass file(SETTINGS_FILE_NAME);
        SettingsINI.Load(file, false, false);
        Session.Read_MultiPlayer_Settings();
    }

    static PhoneEntryClass* Entry(const char16_t* name, const char* number, int32_t port)
    {
        // Name, number and port are set; the rest keeps what a new entry holds, seen later in the
        // written file as IRQ 3, baud 9600 and init string index -1. The number is copied without
        // a bound and must fit.
        PhoneEntryClass* entry = new PhoneEntryClass;
        Wide_Copy(entry->Name, name, std::size(entry->Name));
        std::strcpy(entry->Number, number);
        entry->Settings.Port = port;
        return entry;
    }

    TempFolder Folder;
    std::filesystem::path Saved;
    RulesClass Object;
};

void Expect_Lobby(const LobbySettings& lobby, const LobbySettings& expected, const char* section)
{
    SCOPED_TRACE(section);
    EXPECT_EQ(lobby.GameMode, expected.GameMode);
    EXPECT_EQ(lobby.ScenIndex, expected.ScenIndex);
    EXPECT_EQ(lobby.GameSpeed, expected.GameSpeed);
    EXPECT_EQ(lobby.Credits, expected.Credits);
    EXPECT_EQ(lobby.UnitCount, expected.UnitCount);
    EXPECT_EQ(lobby.ShortGame, expected.ShortGame);
    EXPECT_EQ(lobby.SuperWeaponsAllowed, expected.SuperWeaponsAllowed);
    EXPECT_EQ(lobby.BuildOffAlly, expected.BuildOffAlly);
    EXPECT_EQ(lobby.MCVRepacks, expected.MCVRepacks);
    EXPECT_EQ(lobby.CratesAppear, expected.CratesAppear);
    for (int32_t slot = 1; slot < 8; ++slot) {
        EXPECT_EQ(lobby.Slots[slot].Kind, expected.Slots[slot].Kind) << slot;
        EXPECT_EQ(lobby.Slots[slot].Country, expected.Slots[slot].Country) << slot;
        EXPECT_EQ(lobby.Slots[slot].Color, expected.Slots[slot].Color) << slot;
    }
}

// Takes all ten fields in the order in which Expect_Serial compares them, so that an expected
// record is one line in a test. The two texts are copied without a bound and must fit their
// arrays.
SerialSettingsType Serial(int32_t port, int32_t irq, int32_t baud, int32_t compression, int32_t error_correction,
                          int32_t dial, int32_t init_string, int32_t call_wait, const char* custom, const char* modem)
{
    SerialSettingsType settings;
    settings.Port = port;
    settings.IRQ = irq;
    settings.Baud = baud;
    settings.Compression = compression;
    settings.ErrorCorrection = error_correction;
    settings.DialMethod = dial;
    settings.InitStringIndex = init_string;
    settings.CallWaitStringIndex = call_wait;
    std::strcpy(settings.CallWaitString, custom);
    std::strcpy(settings.ModemName, modem);
    return settings;
}

void Expect_Serial(const SerialSettingsType& serial, const SerialSettingsType& expected)
{
    EXPECT_EQ(serial.Port, expected.Port);
    EXPECT_EQ(serial.IRQ, expected.IRQ);
    EXPECT_EQ(serial.Baud, expected.Baud);
    EXPECT_EQ(serial.Compression, expected.Compression);
    EXPECT_EQ(serial.ErrorCorrection, expected.ErrorCorrection);
    EXPECT_EQ(serial.DialMethod, expected.DialMethod);
    EXPECT_EQ(serial.InitStringIndex, expected.InitStringIndex);
    EXPECT_EQ(serial.CallWaitStringIndex, expected.CallWaitStringIndex);
    EXPECT_STREQ(serial.CallWaitString, expected.CallWaitString);
    EXPECT_STREQ(serial.ModemName, expected.ModemName);
}

TEST_F(Settings, AFileWithoutTheSectionsGivesTheDefaults)
{
    // Values other than the defaults go in first, so that what the read resets can be told from
    // what it keeps.
    Session.PrefColor = 5;
    Session.PrefColorMode = CHOICE_RANDOM;
    Session.PrefHouse = 1;
    Session.PrefHouseMode = CHOICE_CHOSEN;
    Session.KXNTaunts = false;
    Session.PhoneIndex = 9;
    Session.SyncBugFrame = 77;
    // Allocated with new[] because the read frees the old strings; a literal in the list could not
    // be freed.
    Session.InitStrings.Add(new char[4]{"OLD"});
    Session.PhoneBook.Add(Entry(u"OLD", "1", 0));
    Read("[Intro]\nPlay=no\n");

    EXPECT_EQ(Session.PhoneIndex, -1);
    EXPECT_EQ(Session.CheckHeap, 0);
    EXPECT_EQ(Session.LastNickSlot, -1);
    // The handle falls back to the text of the string table, cut to 19 characters.
    EXPECT_EQ(std::string(Session.Handle), Wide(StringTable_Fetch("TXT_NONAME", __FILE__, __LINE__)).substr(0, 19));
    // The player's choices keep what the session held.
    EXPECT_EQ(Session.PrefColor, 5);
    EXPECT_EQ(Session.PrefColorMode, CHOICE_RANDOM);
    EXPECT_EQ(Session.PrefHouse, 1);
    EXPECT_EQ(Session.House, 1);
    EXPECT_FALSE(Session.KXNTaunts);
    // No mode has the identifier 1: the first of the list.
    ASSERT_NE(Session.GameMode, nullptr);
    EXPECT_EQ(Session.GameMode->ID, 3);

    LobbySettings expected;
    // The mode is the one the fallback chose, and the other values come from the rules: Money
    // gives Credits, MCVRedeploys gives MCVRepacks and Crates gives CratesAppear.
    expected.GameMode = 3;
    expected.GameSpeed = 4;
    expected.Credits = 7000;
    expected.UnitCount = 12;
    expected.ShortGame = true;
    expected.SuperWeaponsAllowed = expected.BuildOffAlly = expected.MCVRepacks = expected.CratesAppear = false;
    for (int32_t slot = 1; slot < 8; ++slot) {
        // For skirmish, slot 1 starts with kind 6 and the others with kind 1; the LAN and
        // KxonlinePref settings below start with kind 2 in all seven.
        expected.Slots[slot] = {slot == 1 ? 6 : 1, CHOICE_RANDOM, CHOICE_RANDOM};
    }
    Expect_Lobby(Session.SkirmishSettings, expected, "Skirmish");
    for (int32_t slot = 1; slot < 8; ++slot) {
        expected.Slots[slot].Kind = 2;
    }
    Expect_Lobby(Session.LANSettings, expected, "LAN");
    Expect_Lobby(Session.KxonlinePrefSettings, expected, "KxonlinePref");

    const SerialSettingsType& serial = Session.SerialDefaults;
    // With nothing in the file, IRQ and baud read as -1, not as the 3 and 9600 that a new phone
    // entry holds.
    Expect_Serial(serial, Serial(0, -1, -1, 0, 0, 0, -1, 3, "", ""));
    // The old lists are freed and emptied.
    EXPECT_EQ(Session.InitStrings.Count(), 0);
    EXPECT_EQ(Session.PhoneBook.Count(), 0);
    // [SyncBug] is read only while a recording plays back.
    EXPECT_EQ(Session.SyncBugFrame, 77);
}

TEST_F(Settings, AHandWrittenFileIsReadFieldByField)
{
    Session.DebugFlags = SessionData::RECORD_PLAYBACK;
    // The handle is a list of hexadecimal bytes: 4B, 69, 6D are K, i, m. The port in
    // [SerialDefaults] is hexadecimal with an h at the end, 3E8h for 0x3E8, while a phone book
    // port has no h. A phone book line holds name, number, port, IRQ, baud, compression, error
    // correction, dial method, init string index, call-waiting index and call-waiting text, split
    // at '|'; a twelfth field is ignored.
    Read("[MultiPlayer]\n"
         "PhoneIndex=2\nCheckHeap=1\nKXNLimitResolution=yes\nLastNickSlot=4\n"
         "Handle=4B,69,6D\nColor=6\nColorEx=-2\nSide=crimson\nSideEx=-1\n"
         "KXNTaunts=no\nLANTaunts=no\nGameMode=7\n"
         "[Skirmish]\nGameMode=7\nScenIndex=3\nGameSpeed=1\nCredits=5000\nUnitCount=0\n"
         "ShortGame=no\nSuperWeaponsAllowed=yes\nBuildOffAlly=yes\nMCVRepacks=yes\nCratesAppear=yes\n"
         "Slot01=0,1,4\nSlot02=3\n"
         "[SerialDefaults]\nModemName=Line Modem\nPort=3E8h\nIRQ=4\nBaud=57600\nCompression=1\n"
         "ErrorCorrection=1\nDialMethod=p\nInitStringIndex=5\nCallWaitStringIndex=1\nCallWaitString=*70\n"
         "[InitStrings]\nb=atz\na=at&f0123456789012345678901234567890123456789\n"
         "[PhoneBook]\n"
         "002=0041,004E,|555 0100|2f8|3|19200|1|0|P|0|2|*71|extra\n"
         "001=bob|x1\n"
         "000=\n"
         "[SyncBug]\nFrame=120\nType=infantry\nTarget=$0F000012\nCell=3,4\nPrintCRC=300\n");

    EXPECT_EQ(Session.PhoneIndex, 2);
    EXPECT_EQ(Session.CheckHeap, 1);
    EXPECT_TRUE(Session.KXNLimitResolution);
    EXPECT_EQ(Session.LastNickSlot, 4);
    EXPECT_STREQ(Session.Handle, "Kim");
    EXPECT_EQ(Session.PrefColor, 6);
    // ColorEx and SideEx carry the mode of the choice: -2 is read as CHOICE_RANDOM and -1 as
    // CHOICE_CHOSEN.
    EXPECT_EQ(Session.PrefColorMode, CHOICE_RANDOM);
    EXPECT_EQ(Session.PrefHouse, 1);
    EXPECT_EQ(Session.PrefHouseMode, CHOICE_CHOSEN);
    EXPECT_EQ(Session.House, 1);
    EXPECT_EQ(Session.HouseMode, CHOICE_CHOSEN);
    EXPECT_FALSE(Session.KXNTaunts);
    EXPECT_FALSE(Session.LANTaunts);
    ASSERT_NE(Session.GameMode, nullptr);
    EXPECT_EQ(Session.GameMode->ID, 7);

    const LobbySettings& skirmish = Session.SkirmishSettings;
    EXPECT_EQ(skirmish.GameMode, 7);
    EXPECT_EQ(skirmish.ScenIndex, 3);
    EXPECT_EQ(skirmish.GameSpeed, 1);
    EXPECT_EQ(skirmish.Credits, 5000);
    EXPECT_EQ(skirmish.UnitCount, 0);
    EXPECT_FALSE(skirmish.ShortGame);
    EXPECT_TRUE(skirmish.SuperWeaponsAllowed && skirmish.BuildOffAlly && skirmish.MCVRepacks &&
                skirmish.CratesAppear);
    EXPECT_EQ(skirmish.Slots[1].Kind, 0);
    EXPECT_EQ(skirmish.Slots[1].Country, 1);
    EXPECT_EQ(skirmish.Slots[1].Color, 4);
    // A short slot entry keeps the defaults of the fields it does not give.
    EXPECT_EQ(skirmish.Slots[2].Kind, 3);
    EXPECT_EQ(skirmish.Slots[2].Country, CHOICE_RANDOM);
    EXPECT_EQ(skirmish.Slots[2].Color, CHOICE_RANDOM);

    const SerialSettingsType& serial = Session.SerialDefaults;
    // The stored init string index is not kept: the first init string.
    Expect_Serial(serial, Serial(0x3E8, 4, 57600, 1, 1, 1, 0, 1, "*70", "Line Modem"));

    // File order, upper-cased, at most 40 characters.
    ASSERT_EQ(Session.InitStrings.Count(), 2);
    EXPECT_STREQ(Session.InitStrings[0], "ATZ");
    EXPECT_STREQ(Session.InitStrings[1], "AT&F012345678901234567890123456789012345");

    ASSERT_EQ(Session.PhoneBook.Count(), 3);
    const PhoneEntryClass& full = *Session.PhoneBook[0];
    // The name 0041,004E, is a list of hexadecimal code units and gives AN. A name not written
    // that way, such as bob, is taken as plain text.
    EXPECT_EQ(Wide(full.Name), "AN");
    EXPECT_STREQ(full.Number, "555 0100");
    Expect_Serial(full.Settings, Serial(0x2F8, 3, 19200, 1, 0, 1, 0, 2, "*71", ""));
    // Missing fields take the entry defaults; the name is upper-cased.
    for (int32_t i = 1; i < 3; ++i) {
        const PhoneEntryClass& entry = *Session.PhoneBook[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(Wide(entry.Name), i == 1 ? "BOB" : "");
        EXPECT_STREQ(entry.Number, i == 1 ? "X1" : "");
        Expect_Serial(entry.Settings, Serial(0, -1, -1, -1, 0, 0, -1, 3, "", ""));
    }

    EXPECT_EQ(Session.SyncBugFrame, 120);
    EXPECT_EQ(Session.SyncBugKind, RTTI_INFANTRY);
    // The leading $ makes the reader take the figure as hexadecimal.
    EXPECT_EQ(Session.SyncBugTarget, 0x0F000012);
    EXPECT_EQ(Session.SyncBugCellX, 3);
    EXPECT_EQ(Session.SyncBugCellY, 4);
    // No map is loaded: no cell to remember.
    EXPECT_EQ(Session.SyncBugCell, nullptr);
    EXPECT_EQ(Session.PrintCRCFrame, 300);
    // The destructor does not touch these two frames, so they are put to the highest int32_t here;
    // 120 and 300 would otherwise stay in the session for the tests that follow.
    Session.SyncBugFrame = Session.PrintCRCFrame = 2147483647;
}

TEST_F(Settings, SingleValuesReadAsTheirRulesSay)
{
    const struct {
        const char* Text;
        int32_t PrefHouse, House, Port, IRQ, Baud, Mode, Dial;
    } cases[] = {
        // The random country; an unknown one.
        {"[MultiPlayer]\nSide=<random>\n", CHOICE_RANDOM, 0, 0, -1, -1, 3, 0},
        {"[MultiPlayer]\nSide=Nowhere\n", -1, -1, 0, -1, -1, 3, 0},
        {"[MultiPlayer]\nSide=AZURE\nGameMode=7\n", 0, 0, 0, -1, -1, 7, 0},
        // A mode that no one has: the first one.
        {"[MultiPlayer]\nGameMode=5\n", 1, 1, 0, -1, -1, 3, 0},
        // Baud or IRQ 0 clear the port.
        {"[SerialDefaults]\nPort=2F8h\nIRQ=3\nBaud=0\n", 1, 1, 0, -1, -1, 3, 0},
        {"[SerialDefaults]\nPort=2F8h\nIRQ=0\nBaud=9600\n", 1, 1, 0, -1, -1, 3, 0},
        {"[SerialDefaults]\nPort=2F8h\nIRQ=3\nBaud=9600\nDialMethod=Pulse\n", 1, 1, 0x2F8, 3, 9600, 3, 0},
        {"[SerialDefaults]\nDialMethod=P\n", 1, 1, 0, -1, -1, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Set again for each case: a text without Side keeps the 1, as the cases with only
        // [SerialDefaults] show, and one with Side replaces it.
        Session.PrefHouse = 1;
        Read(c.Text);
        EXPECT_EQ(Session.PrefHouse, c.PrefHouse);
        // A random choice gives CHOICE_RANDOM in PrefHouse but 0 in House, while an unknown name
        // gives -1 in both.
        EXPECT_EQ(Session.House, c.House);
        // When IRQ or baud is 0, all three values fall back, the port to 0 and the other two to
        // -1, even if only one of them was 0.
        EXPECT_EQ(Session.SerialDefaults.Port, c.Port);
        EXPECT_EQ(Session.SerialDefaults.IRQ, c.IRQ);
        EXPECT_EQ(Session.SerialDefaults.Baud, c.Baud);
        ASSERT_NE(Session.GameMode, nullptr);
        EXPECT_EQ(Session.GameMode->ID, c.Mode);
        // The letter P alone, in either case, gives 1; the word Pulse gives 0.
        EXPECT_EQ(Session.SerialDefaults.DialMethod, c.Dial);
    }
    // Without any mode the session has none.
    Clear_Pointer_List(MultiplayerGameMode::Mode_List());
    Read("[MultiPlayer]\nGameMode=3\n");
    EXPECT_EQ(Session.GameMode, nullptr);
    EXPECT_EQ(Session.SkirmishSettings.GameMode, 0);
}

TEST_F(Settings, WhatIsWrittenReadsBackWhole)
{
    // The handle may hold a '|', since the file stores it as hexadecimal bytes: here the '|' comes
    // out as 7C.
    std::strcpy(Session.Handle, "Pilot|One");
    Session.PhoneIndex = 1;
    Session.KXNLimitResolution = true;
    Session.LastNickSlot = 2;
    Session.PrefColor = 7;
    Session.PrefColorMode = CHOICE_CHOSEN;
    Session.PrefHouse = CHOICE_RANDOM;
    Session.PrefHouseMode = CHOICE_RANDOM;
    Session.GameMode = MultiplayerGameMode::Find_Mode(7);
    LobbySettings* lobbies[] = {&Session.SkirmishSettings, &Session.LANSettings, &Session.KxonlinePrefSettings};
    // Each lobby gets values of its own, so sections mixed up by the writer or the reader would
    // show. For n = 1 and slot 2, the slot is {3, -1, 5}.
    for (int32_t n = 0; n < 3; ++n) {
        LobbySettings& lobby = *lobbies[n];
        lobby.GameMode = 7;
        lobby.ScenIndex = 10 + n;
        lobby.GameSpeed = n;
        lobby.Credits = 3000 + n;
        lobby.UnitCount = 5 + n;
        lobby.ShortGame = n == 0;
        lobby.SuperWeaponsAllowed = n == 1;
        lobby.BuildOffAlly = n == 2;
        lobby.MCVRepacks = n != 0;
        lobby.CratesAppear = n != 1;
        for (int32_t slot = 1; slot < 8; ++slot) {
            lobby.Slots[slot] = {n + slot, slot - 3, 7 - slot};
        }
    }
    SerialSettingsType& serial = Session.SerialDefaults;
    serial = Serial(0x2F8, 5, 38400, 1, 1, 1, -1, 2, "*70", "Line Modem");
    // Copied now because serial is a reference to the session's own record, which is overwritten
    // before the read.
    const SerialSettingsType written_serial = serial;
    Session.InitStrings.Add(new char[4]{"ATZ"});
    Session.InitStrings.Add(new char[5]{"AT&F"});
    // Code units the 8-bit form would lose.
    Session.PhoneBook.Add(Entry(u"\u0126ANS", "555 0100", 0x2F8));
    // This name looks like a coded one. Written as plain text it would read back as A, so it has
    // to be coded unit by unit, as 0030,0030,0034,0031,002C,.
    Session.PhoneBook.Add(Entry(u"0041,", "2", 0));
    Session.PhoneBook.Add(Entry(u"", "", 0x3E8));
    Session.PhoneBook[0]->Settings.DialMethod = 1;
    Session.PhoneBook[0]->Settings.InitStringIndex = 1;
    std::strcpy(Session.PhoneBook[0]->Settings.CallWaitString, "*71");
    Session.KXNTaunts = false;
    ASSERT_TRUE(Session.Write_MultiPlayer_Settings());

    const std::string text = File_Text(SETTINGS_FILE_NAME);
    // The text goes to a .new file first, and none may be left once the write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(std::string(SETTINGS_FILE_NAME) + ".new"));
    // The comparison is exact, so it also shows that CheckHeap and the taunt switches are not
    // written here, although KXNTaunts was changed.
    EXPECT_EQ(Section_Lines(text, "MultiPlayer"),
              (std::vector<std::string>{"PhoneIndex=1", "KXNLimitResolution=yes", "LastNickSlot=2",
                                        "Handle=50,69,6C,6F,74,7C,4F,6E,65", "Color=7", "ColorEx=-1",
                                        "Side=<random>", "SideEx=-2", "GameMode=7"}));
    EXPECT_EQ(Section_Lines(text, "SerialDefaults"),
              (std::vector<std::string>{"CallWaitString=*70", "CallWaitStringIndex=2", "InitStringIndex=-1",
                                        "DialMethod=P", "Baud=38400", "IRQ=5", "Port=2F8h", "Compression=1",
                                        "ErrorCorrection=1", "ModemName=Line Modem"}));
    EXPECT_EQ(Section_Lines(text, "InitStrings"), (std::vector<std::string>{"000=ATZ", "001=AT&F"}));
    // The keys count down from the last entry to 000, the port is lower-case hexadecimal without
    // an h, and the dial method is P for 1 and T for 0. An empty name or number gives an empty
    // field.
    EXPECT_EQ(Section_Lines(text, "PhoneBook"),
              (std::vector<std::string>{"002=||3e8|3|9600|0|0|T|-1|0|",
                                        "001=0030,0030,0034,0031,002C,|2|0|3|9600|0|0|T|-1|0|",
                                        "000=0126,0041,004E,0053,|555 0100|2f8|3|9600|0|0|P|1|0|*71"}));

    // Everything comes back over other values.
    std::strcpy(Session.Handle, "x");
    Session.PhoneIndex = Session.LastNickSlot = 0;
    Session.KXNLimitResolution = false;
    Session.PrefColor = Session.PrefHouse = Session.PrefHouseMode = 0;
    const LobbySettings written[] = {Session.SkirmishSettings, Session.LANSettings, Session.KxonlinePrefSettings};
    for (LobbySettings* lobby : lobbies) {
        *lobby = LobbySettings{};
    }
    serial = SerialSettingsType{};
    Session.KXNTaunts = true;
    Read(text);

    EXPECT_STREQ(Session.Handle, "Pilot|One");
    EXPECT_EQ(Session.PhoneIndex, 1);
    EXPECT_TRUE(Session.KXNLimitResolution);
    EXPECT_EQ(Session.LastNickSlot, 2);
    EXPECT_EQ(Session.PrefColor, 7);
    EXPECT_EQ(Session.PrefHouse, CHOICE_RANDOM);
    EXPECT_EQ(Session.House, 0);
    EXPECT_EQ(Session.PrefHouseMode, CHOICE_RANDOM);
    EXPECT_EQ(Session.HouseMode, CHOICE_RANDOM);
    EXPECT_EQ(Session.GameMode, MultiplayerGameMode::Find_Mode(7));
    // The taunt switches have their own writer.
    EXPECT_TRUE(Session.KXNTaunts);
    Expect_Lobby(Session.SkirmishSettings, written[0], "Skirmish");
    Expect_Lobby(Session.LANSettings, written[1], "LAN");
    Expect_Lobby(Session.KxonlinePrefSettings, written[2], "KxonlinePref");
    SerialSettingsType expected = written_serial;
    // The stored init string index is not kept.
    expected.InitStringIndex = 0;
    Expect_Serial(serial, expected);
    ASSERT_EQ(Session.InitStrings.Count(), 2);
    EXPECT_STREQ(Session.InitStrings[1], "AT&F");
    // The keys run downwards and read back in file order: the last entry
    // first.
    ASSERT_EQ(Session.PhoneBook.Count(), 3);
    EXPECT_EQ(Wide(Session.PhoneBook[0]->Name), "");
    EXPECT_EQ(Session.PhoneBook[0]->Settings.Port, 0x3E8);
    EXPECT_EQ(Wide(Session.PhoneBook[1]->Name), "0041,");
    const PhoneEntryClass& first = *Session.PhoneBook[2];
    EXPECT_EQ(std::u16string(first.Name), u"\u0126ANS");
    EXPECT_STREQ(first.Number, "555 0100");
    // A phone entry keeps its init string index of 1, unlike [SerialDefaults], whose index comes
    // back as 0.
    Expect_Serial(first.Settings, Serial(0x2F8, 3, 9600, 0, 0, 1, 1, 0, "*71", ""));

    ASSERT_TRUE(Session.Write_Taunt_Settings());
    const std::vector<std::string> lines = Section_Lines(File_Text(SETTINGS_FILE_NAME), "MultiPlayer");
    // Only the last two lines are compared, since the taunt keys come after those written earlier.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"KXNTaunts=yes", "LANTaunts=yes"}));
}

TEST_F(Settings, AWriteThatCannotCompleteKeepsTheOldFile)
{
    const std::string old = "[MultiPlayer]\r\nPhoneIndex=4\r\n\r\n[Network]\r\nSocket=5\r\n\r\n";
    Put_File(SETTINGS_FILE_NAME, old);
    RawFileClass file(SETTINGS_FILE_NAME);
    SettingsINI.Load(file, false, false);

    // The temporary file cannot be made.
    const std::string temporary = std::string(SETTINGS_FILE_NAME) + ".new";
    // A directory of that name makes opening the temporary file for writing fail, and the old
    // settings file must then stay byte for byte.
    std::filesystem::create_directory(temporary);
    EXPECT_FALSE(Session.Write_MultiPlayer_Settings());
    EXPECT_FALSE(Session.Write_Taunt_Settings());
    EXPECT_EQ(File_Text(SETTINGS_FILE_NAME), old);
    EXPECT_TRUE(std::filesystem::is_directory(temporary));
    std::filesystem::remove(temporary);
    // The failed writes may have changed SettingsINI in memory, so it is loaded again; the 4
    // tested below then comes from the old file.
    SettingsINI.Clear();
    RawFileClass again(SETTINGS_FILE_NAME);
    SettingsINI.Load(again, false, false);

    // A '|' would split an entry's fields: the write is refused before
    // anything changes, whichever text holds it.
    const struct {
        const char16_t* Name;
        const char* Number;
        const char* CallWait;
    } refused[] = {{u"A|B", "1", ""}, {u"AB", "1|2", ""}, {u"AB", "1", "*7|"}};
    for (const auto& r : refused) {
        // The entry that is refused shares the list with a good one, and neither of them may reach
        // SettingsINI.
        Session.PhoneBook.Add(Entry(u"FINE", "3", 0));
        Session.PhoneBook.Add(Entry(r.Name, r.Number, 0));
        std::strcpy(Session.PhoneBook[1]->Settings.CallWaitString, r.CallWait);
        Session.PhoneIndex = 8;
        EXPECT_FALSE(Session.Write_MultiPlayer_Settings()) << r.Number;
        EXPECT_EQ(SettingsINI.Get_Int("MultiPlayer", "PhoneIndex", 0), 4);
        EXPECT_EQ(SettingsINI.Find_Section("PhoneBook"), nullptr);
        EXPECT_EQ(File_Text(SETTINGS_FILE_NAME), old);
        Clear_Pointer_List(Session.PhoneBook);
    }
    // The other sections of the file stay.
    ASSERT_TRUE(Session.Write_MultiPlayer_Settings());
    EXPECT_EQ(Section_Lines(File_Text(SETTINGS_FILE_NAME), "Network"), (std::vector<std::string>{"Socket=5"}));
}

TEST_F(Settings, TheOuterLoopsTearDownWritesTheSettings)
{
    SessionRowTable rows;
    // A fresh table already holds this row, so the settings are written without anything being
    // installed first.
    ASSERT_NE(rows.Write_MultiPlayer_Settings, nullptr);
    Session.PhoneIndex = 6;
    rows.Write_MultiPlayer_Settings();
    EXPECT_EQ(Section_Lines(File_Text(SETTINGS_FILE_NAME), "MultiPlayer")[0], "PhoneIndex=6");
}

TEST_F(Settings, TheOuterLoopWritesThemAfterSerialAndNetworkGamesOnly)
{
    static std::vector<GameType> written;
    written.clear();
    // Takes the place of the real writer and notes the game type, so the test shows only when
    // End_Game_Play calls it.
    SessionRows.Write_MultiPlayer_Settings = [] { written.push_back(Session.Type); };
    ScreenIs16Bit = true;
    for (const GameType type : {GAME_NORMAL, GAME_MODEM, GAME_NULL_MODEM, GAME_IPX, GAME_INTERNET, GAME_SKIRMISH}) {
        Session.Type = type;
        End_Game_Play();
    }
    // Not after a recording played back.
    Session.Type = GAME_IPX;
    Session.DebugFlags = SessionData::RECORD_PLAYBACK;
    End_Game_Play();
    // The playback run above was an IPX game too, so a second GAME_IPX at the end would mean that
    // it had been written.
    EXPECT_EQ(written, (std::vector<GameType>{GAME_MODEM, GAME_NULL_MODEM, GAME_IPX, GAME_INTERNET}));
    SessionRows = SessionRowTable{};
    Session.Type = GAME_NORMAL;
}

// The traced cell is the map's own once a map is there.
TEST(SettingsSyncBug, TheTracedCellIsTheMapsCell)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    const ::Cell inside = world.At(1, 1);
    Session.DebugFlags = SessionData::RECORD_PLAYBACK;
    // A cell inside the map is remembered; (0, 0) and (600, 3) are refused, and the read must also
    // clear the pointer left by the case before.
    const struct {
        ::Cell At;
        bool Remembered;
    } cases[] = {{inside, true}, {::Cell(0, 0), false}, {::Cell(600, 3), false}};
    for (const auto& c : cases) {
        SettingsINI.Clear();
        SettingsINI.Put_String("SyncBug", "Cell", (std::to_string(c.At.X) + "," + std::to_string(c.At.Y)).c_str());
        Session.Read_MultiPlayer_Settings();
        if (c.Remembered) {
            ASSERT_NE(Session.SyncBugCell, nullptr);
            EXPECT_EQ(Session.SyncBugCell->MapCoords, c.At);
        } else {
            EXPECT_EQ(Session.SyncBugCell, nullptr) << c.At.X;
        }
    }
    // The object kinds by name, any case.
    const struct {
        const char* Name;
        int32_t Kind;
    } kinds[] = {{"aircraft", RTTI_AIRCRAFT}, {"Anim", RTTI_ANIM},   {"BUILDING", RTTI_BUILDING},
                 {"bullet", RTTI_BULLET},     {"UNIT", RTTI_UNIT},   {"NONE", 0},
                 {"Tank", 0}};
    for (const auto& k : kinds) {
        SettingsINI.Clear();
        SettingsINI.Put_String("SyncBug", "Type", k.Name);
        Session.Read_MultiPlayer_Settings();
        EXPECT_EQ(Session.SyncBugKind, k.Kind) << k.Name;
    }
    // No fixture resets the session here. A remembered cell belongs to world, which is destroyed
    // when the test returns, so the pointer is cleared along with the playback flag.
    Session.DebugFlags = 0;
    Session.SyncBugCell = nullptr;
    Clear_Pointer_List(Session.PhoneBook);
    SettingsINI.Clear();
}

}  // namespace
