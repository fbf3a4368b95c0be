/*
 * Checks that the summary of a save game reaches a compound file and comes back from it. The
 * record from Sample() is written both as one property set and as a stream per value, and
 * Sample_Set() builds the set's bytes by hand, so the layout is pinned apart from the code that
 * writes it. Reading goes through Get_Savegame_Info() by file name or through Read() on an open
 * storage, with Expect_Sample() as the shared check. Writers commit inside an inner scope, which
 * releases their storage before the file is read. The fixture moves the process into a temporary
 * folder, on which the bare names depend.
 */
#include "objects/core/save_game.h"
#include "objects/core/save_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/temp_folder.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage/compound_file.h"
#include "platform/com/storage/property_set.h"

namespace {

using Bytes = std::vector<uint8_t>;

// All eight bytes differ, so swapped halves or a wrong byte order cannot pass unnoticed.
constexpr FILETIME Noon = {0x89ABCDEF, 0x01D2A3B4};

// Files in a folder of their own, which is the current one: save names are
// bare.
class SaveInfoTest : public ::testing::Test {
protected:
    SaveInfoTest()
        : Saved(std::filesystem::current_path())
    {
        // Saved already holds the old directory here, because members are initialised before the
        // constructor's body runs.
        std::filesystem::current_path(Folder.Path);
        Set_Save_Folder(Folder.Path.string());
    }
    ~SaveInfoTest() override
    {
        // A destructor's body runs before the members are destroyed, so the process has left the
        // temporary directory by the time Folder goes.
        Set_Save_Folder("");
        std::filesystem::current_path(Saved);
    }

    // Widens char by char without decoding, which is right for the ASCII names used here and for
    // nothing beyond them.
    static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

    static ComPtr<IStorage> Create(const std::string& name)
    {
        ComPtr<IStorage> storage;
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, so gtest allows it
        // only in functions returning void. STGM_CREATE replaces a file of the same name, which
        // lets a test reuse one name in a loop.
        EXPECT_EQ(StgCreateDocfile(Wide(name).c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                   storage.Put()),
                  S_OK);
        return storage;
    }

    static ComPtr<IStorage> Open(const std::string& name)
    {
        ComPtr<IStorage> storage;
        EXPECT_EQ(StgOpenStorage(Wide(name).c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                 storage.Put()),
                  S_OK);
        return storage;
    }

    static void Put_Raw(IStorage* storage, const char16_t* name, const Bytes& bytes)
    {
        ComPtr<IStream> stream;
        // A failure here leaves this helper only; the calling test is marked as failed but runs
        // on.
        ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE, 0, 0, stream.Put()), S_OK);
        stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
    }

    static Bytes Get_Raw(IStorage* storage, const char16_t* name)
    {
        ComPtr<IStream> stream;
        EXPECT_EQ(storage->OpenStream(name, nullptr, STGM_READ, 0, stream.Put()), S_OK);
        // Upper limit for the streams compared here; a longer one would come back cut. The largest
        // expected is the 324-byte set.
        Bytes bytes(4096);
        uint32_t done = 0;
        if (stream.Get() != nullptr) {
            stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
        }
        // Shrinks to what was really read. If the stream did not open, done is still 0 and the
        // result is empty, so the caller's comparison fails instead of matching leftover zeros.
        bytes.resize(done);
        return bytes;
    }

    // The summary a save game writes: short texts, every number set.
    static SaveGameInfoClass Sample()
    {
        // The player name is left unset on purpose of the checks: Expect_Sample() wants it empty.
        // Any value changed here must also change in Expect_Sample() and Sample_Set().
        SaveGameInfoClass info;
        info.Set_Description(u"D");
        info.Set_Player_House(u"H");
        info.Set_Version(1);
        info.Set_Internal_Version(SaveVersion);
        info.Set_Start_Time(Noon);
        info.Set_Last_Save_Time(Noon);
        info.Set_Play_Time(Noon);
        info.Set_Executable_Name("ZOL.EXE");
        info.Set_Scenario_Number(3);
        info.Set_Campaign(-1);
        info.Set_Game_Type(5);
        return info;
    }

    static void Expect_Sample(const SaveGameInfoClass& info)
    {
        EXPECT_EQ(std::u16string(info.Get_Description()), u"D");
        EXPECT_EQ(std::u16string(info.Get_Player_House()), u"H");
        EXPECT_EQ(info.Get_Version(), 1u);
        // Written as a number, not as SaveVersion, so a change of that constant fails here and in
        // Sample_Set() until both are adapted.
        EXPECT_EQ(info.Get_Internal_Version(), 166092u);
        // The three getters share one signature, so a member pointer runs the same check on each;
        // Sample() gives all three times the value Noon.
        for (void (SaveGameInfoClass::*get)(FILETIME&) const :
             {&SaveGameInfoClass::Get_Start_Time, &SaveGameInfoClass::Get_Last_Save_Time,
              &SaveGameInfoClass::Get_Play_Time}) {
            FILETIME time;
            (info.*get)(time);
            EXPECT_EQ(time.dwLowDateTime, Noon.dwLowDateTime);
            EXPECT_EQ(time.dwHighDateTime, Noon.dwHighDateTime);
        }
        EXPECT_STREQ(info.Get_Executable_Name(), "ZOL.EXE");
        EXPECT_STREQ(info.Get_Player_Name(), "");
        EXPECT_EQ(info.Get_Scenario_Number(), 3);
        EXPECT_EQ(info.Get_Campaign(), -1);
        EXPECT_EQ(info.Get_Game_Type(), 5u);
    }

    TempFolder Folder;
    std::filesystem::path Saved;
};

// Little-endian pieces of the hand-built summary.
void Word(Bytes& out, uint32_t value)
{
    // Lowest byte first, whatever the host's byte order: 0x01D2A3B4 becomes B4 A3 D2 01.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Sample()'s summary set as a save game writes it: 14 values (the code page
// first), the table of (id, offset) from the section's start, each value
// padded to 4 bytes.
Bytes Sample_Set()
{
    Bytes out = {0xFE, 0xFF, 0x00, 0x00, 0x06, 0x00, 0x02, 0x00};
    // Eight bytes are in place, so this adds 16 zero bytes.
    out.resize(24, 0);
    Word(out, 1);
    const uint8_t summary[] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                               0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
    out.insert(out.end(), std::begin(summary), std::end(summary));
    // Where the section starts in the stream: 24 bytes so far, 4 for the word above, 16 for the
    // array and 4 for this offset make 48.
    Word(out, 48);
    // The last value starts at 268 and takes 8 bytes, which gives 276. The size counts from the
    // section's start and includes this word.
    Word(out, 276);  // the section's size
    Word(out, 14);
    // The first offset is 120 because the size, the count and 14 pairs of 8 bytes come before it.
    // The rows keep the order in which the values follow below, and the ids are not sorted. Adding
    // or resizing a value shifts each later offset, the section's size and the total checked by
    // the test.
    const uint32_t table[][2] = {{1, 120},   {2, 128},   {3, 140},   {9, 152},   {16, 160},
                                 {12, 168},  {13, 180},  {10, 192},  {18, 204},  {4, 228},
                                 {8, 240},   {100, 252}, {101, 260}, {102, 268}};
    for (const auto& pair : table) {
        Word(out, pair[0]);
        Word(out, pair[1]);
    }
    // A type word and two halves, low one first: 12 bytes, hence the offsets 168, 180 and 192.
    const auto time = [&out] {
        Word(out, VT_FILETIME);
        Word(out, Noon.dwLowDateTime);
        Word(out, Noon.dwHighDateTime);
    };
    // The value itself is 16 bits wide; written as a full word, its upper two zero bytes are the
    // padding up to 128.
    Word(out, VT_I2), Word(out, 1200);                                       // 120
    // The length counts 16-bit units with the closing zero, so "D" has length 2. One word holds
    // both: the letter in the low half, the zero in the high half.
    Word(out, VT_LPWSTR), Word(out, 2), Word(out, 'D');                      // 128
    Word(out, VT_LPWSTR), Word(out, 2), Word(out, 'H');                      // 140
    Word(out, VT_I4), Word(out, 1);                                          // 152
    Word(out, VT_I4), Word(out, 166092);                                     // 160
    time(), time(), time();                                                  // 168
    Word(out, VT_LPWSTR), Word(out, 8);                                      // 204
    // Each word packs two 16-bit units, the first in the low half. "ZOL.EXE" has 7 letters and a
    // zero, so 8 units in 4 words; the lone "E" leaves the high half 0, which is the terminator.
    for (const char* pair : {"ZO", "L.", "EX", "E"}) {
        Word(out, uint32_t(uint8_t(pair[0])) | (pair[1] != 0 ? uint32_t(uint8_t(pair[1])) << 16 : 0));
    }
    // An empty text still has length 1 for its zero unit; the other two bytes of the word are
    // padding, so the value takes 12 bytes.
    Word(out, VT_LPWSTR), Word(out, 1), Word(out, 0);                        // 228
    Word(out, VT_LPWSTR), Word(out, 1), Word(out, 0);                        // 240
    Word(out, VT_I4), Word(out, 3);                                          // 252
    // The campaign of -1 as its 32-bit pattern.
    Word(out, VT_I4), Word(out, 0xFFFFFFFF);                                 // 260
    Word(out, VT_I4), Word(out, 5);                                          // 268
    return out;
}

TEST_F(SaveInfoTest, TheSummaryIsWrittenAsTheHandBuiltSetAndReadBack)
{
    const Bytes expected = Sample_Set();
    // Guards the hand-built bytes themselves: a slip in the table above is reported here before
    // the writer is blamed.
    ASSERT_EQ(expected.size(), 48u + 276u);
    {
        ComPtr<IStorage> storage = Create("game.sav");
        ASSERT_EQ(Sample().Write(storage.Get()), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    ComPtr<IStorage> storage = Open("game.sav");
    EXPECT_EQ(Get_Raw(storage.Get(), SUMMARY_STREAM_NAME), expected);
    // And as streams: a text with its zero, a number in 4 bytes, a time in 8.
    EXPECT_EQ(Get_Raw(storage.Get(), u"Scenario Description"), (Bytes{'D', 0, 0, 0}));
    // The player name is a char text in the record but is stored in 16-bit units, so the empty one
    // takes two bytes.
    EXPECT_EQ(Get_Raw(storage.Get(), u"Player Name2"), (Bytes{0, 0}));
    // 166092 is 0x000288CC, lowest byte first.
    EXPECT_EQ(Get_Raw(storage.Get(), u"Internal Version"), (Bytes{0xCC, 0x88, 0x02, 0x00}));
    EXPECT_EQ(Get_Raw(storage.Get(), u"Start Time"), (Bytes{0xEF, 0xCD, 0xAB, 0x89, 0xB4, 0xA3, 0xD2, 0x01}));

    SaveGameInfoClass info;
    ASSERT_TRUE(Get_Savegame_Info("game.sav", info));
    Expect_Sample(info);
}

TEST_F(SaveInfoTest, WithoutTheSetTheSummaryComesFromTheStreams)
{
    // The set is there but damaged, or not there at all.
    for (const bool damaged : {true, false}) {
        {
            // Both rounds use one name. The second Create() replaces the file, so nothing of the
            // damaged set from the first round remains.
            ComPtr<IStorage> storage = Create("streams.sav");
            if (damaged) {
                // Two bytes are too few for a set. The read must then turn to the streams rather
                // than give up.
                Put_Raw(storage.Get(), SUMMARY_STREAM_NAME, {0xFE, 0xFF});
            }
            ASSERT_EQ(Put_Stream_WText(storage.Get(), PID_DESCRIPTION, u"D"), S_OK);
            ASSERT_EQ(Put_Stream_WText(storage.Get(), PID_PLAYER_HOUSE, u"H"), S_OK);
            ASSERT_EQ(Put_Stream_Long(storage.Get(), PID_VERSION, 1), S_OK);
            ASSERT_EQ(Put_Stream_Long(storage.Get(), PID_INTERNAL_VERSION, SaveVersion), S_OK);
            for (const uint32_t id : {PID_START_TIME, PID_LAST_SAVE_TIME, PID_PLAY_TIME}) {
                ASSERT_EQ(Put_Stream_Time(storage.Get(), id, Noon), S_OK);
            }
            ASSERT_EQ(Put_Stream_Text(storage.Get(), PID_EXECUTABLE_NAME, "ZOL.EXE"), S_OK);
            ASSERT_EQ(Put_Stream_Text(storage.Get(), PID_PLAYER_NAME, ""), S_OK);
            ASSERT_EQ(Put_Stream_Long(storage.Get(), PID_SCENARIO_NUMBER, 3), S_OK);
            ASSERT_EQ(Put_Stream_Long(storage.Get(), PID_CAMPAIGN, -1), S_OK);
            ASSERT_EQ(Put_Stream_Long(storage.Get(), PID_GAME_TYPE, 5), S_OK);
            ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
        }
        SaveGameInfoClass info;
        ASSERT_TRUE(Get_Savegame_Info("streams.sav", info)) << damaged;
        Expect_Sample(info);
    }
}

TEST_F(SaveInfoTest, AValueOfAnotherTypeOrAMissingOneReadsEmpty)
{
    // Two ids get a value of the wrong kind, one a proper text, and the rest are absent. Only the
    // set is written, with no streams beside it.
    PropertySetClass set;
    set.Put_Integer(PID_DESCRIPTION, 7);
    set.Put_Text(PID_SCENARIO_NUMBER, u"3");
    set.Put_Text(PID_PLAYER_NAME, u"Name");
    {
        ComPtr<IStorage> storage = Create("odd.sav");
        ASSERT_EQ(set.Write(storage.Get()), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    // Starts from a filled record, so the empty results below prove that the read overwrites old
    // values: the description was "D", the scenario 3, the campaign -1 and the game type 5.
    SaveGameInfoClass info = Sample();
    ASSERT_TRUE(Get_Savegame_Info("odd.sav", info));
    EXPECT_EQ(std::u16string(info.Get_Description()), u"");
    // The text "3" is not parsed into a number; a value of another type counts as absent.
    EXPECT_EQ(info.Get_Scenario_Number(), 0);
    // A missing campaign is 0, not the record's -1, and the rest is read.
    EXPECT_EQ(info.Get_Campaign(), 0);
    EXPECT_EQ(info.Get_Game_Type(), 0u);
    EXPECT_STREQ(info.Get_Player_Name(), "Name");
}

TEST_F(SaveInfoTest, TextsAreCutToTheirFieldsWhereverTheyComeFrom)
{
    const std::u16string long_wide(300, u'w');
    const std::string long_narrow(300, 'n');
    SaveGameInfoClass info;
    info.Set_Description(long_wide.c_str());
    info.Set_Player_House(long_wide.c_str());
    info.Set_Player_Name(long_narrow.c_str());
    info.Set_Executable_Name(long_narrow.c_str());
    // The field has room for 128 units including the zero, so 127 of the 300 remain. The other
    // limits work the same way: 63 for both player texts and 259 for the executable's name.
    EXPECT_EQ(std::u16string(info.Get_Description()), long_wide.substr(0, 127));
    EXPECT_EQ(std::u16string(info.Get_Player_House()), long_wide.substr(0, 63));
    EXPECT_EQ(std::string(info.Get_Player_Name()), long_narrow.substr(0, 63));
    EXPECT_EQ(std::string(info.Get_Executable_Name()), long_narrow.substr(0, 259));

    // Longer texts in a file: through the set and through the streams.
    PropertySetClass set;
    set.Put_Text(PID_PLAYER_HOUSE, long_wide);
    set.Put_Text(PID_PLAYER_NAME, std::u16string(long_narrow.begin(), long_narrow.end()));
    char name[SaveGameInfoClass::PLAYER_NAME_SIZE + 1];
    // A guard just past the size passed on below; it must survive, which shows that the zero is
    // written inside the given size.
    name[SaveGameInfoClass::PLAYER_NAME_SIZE] = 'x';
    // Cutting a text is not an error: the result is still S_OK.
    ASSERT_EQ(Get_Prop_Text(set, PID_PLAYER_NAME, name, SaveGameInfoClass::PLAYER_NAME_SIZE), S_OK);
    EXPECT_EQ(std::string(name), long_narrow.substr(0, 63));
    EXPECT_EQ(name[SaveGameInfoClass::PLAYER_NAME_SIZE], 'x');
    {
        ComPtr<IStorage> storage = Create("long.sav");
        ASSERT_EQ(Put_Stream_WText(storage.Get(), PID_PLAYER_HOUSE, long_wide.c_str()), S_OK);
        ASSERT_EQ(Put_Stream_Text(storage.Get(), PID_PLAYER_NAME, long_narrow.c_str()), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    ComPtr<IStorage> storage = Open("long.sav");
    WideChar house[SaveGameInfoClass::PLAYER_HOUSE_SIZE];
    // The size is a count of 16-bit units, not of bytes, and includes the terminator.
    ASSERT_EQ(Get_Stream_WText(storage.Get(), PID_PLAYER_HOUSE, house, std::size(house)), S_OK);
    EXPECT_EQ(std::u16string(house), long_wide.substr(0, 63));
    ASSERT_EQ(Get_Stream_Text(storage.Get(), PID_PLAYER_NAME, name, SaveGameInfoClass::PLAYER_NAME_SIZE), S_OK);
    EXPECT_EQ(std::string(name), long_narrow.substr(0, 63));
}

TEST_F(SaveInfoTest, AFailingStreamEndsTheReadWithTheValuesBeforeItKept)
{
    {
        ComPtr<IStorage> storage = Create("part.sav");
        ASSERT_EQ(Put_Stream_WText(storage.Get(), PID_DESCRIPTION, u"D"), S_OK);
        ASSERT_EQ(Put_Stream_WText(storage.Get(), PID_PLAYER_HOUSE, u"H"), S_OK);
        // Two bytes where a number's four belong.
        Put_Raw(storage.Get(), Property_Stream_Name(PID_VERSION), {1, 0});
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    ComPtr<IStorage> storage = Open("part.sav");
    SaveGameInfoClass info;
    // A marker: the scenario number is read after the version, so 9 must still be there once the
    // read has stopped.
    info.Set_Scenario_Number(9);
    // With no set in the file the streams are read in turn: description and house succeed, then
    // the short version stream ends the read.
    EXPECT_EQ(info.Read(storage.Get()), E_FAIL);
    EXPECT_EQ(std::u16string(info.Get_Description()), u"D");
    EXPECT_EQ(std::u16string(info.Get_Player_House()), u"H");
    EXPECT_EQ(info.Get_Scenario_Number(), 9);
    EXPECT_FALSE(Get_Savegame_Info("part.sav", info));

    // A null storage is reported as an error by both directions and is not dereferenced.
    EXPECT_EQ(info.Read(nullptr), E_POINTER);
    EXPECT_EQ(info.Write(nullptr), E_POINTER);
    // An opened file takes nothing new.
    EXPECT_EQ(Sample().Write(storage.Get()), STG_E_ACCESSDENIED);
}

TEST_F(SaveInfoTest, OnlyASummaryOfACompoundFileUnderAShortNameIsRead)
{
    const std::string longest(MAX_SAVE_NAME, 'a');
    const std::string too_long(MAX_SAVE_NAME + 1, 'a');
    // Both files hold the same good summary, so the length of the name alone decides which one is
    // read.
    for (const std::string& name : {longest, too_long}) {
        ComPtr<IStorage> storage = Create(name);
        ASSERT_EQ(Sample().Write(storage.Get()), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    std::ofstream("empty.sav").close();
    {
        ComPtr<IStorage> storage = Create("foreign.doc");
        // A valid compound file, but with neither the set nor any of the summary's streams.
        Put_Raw(storage.Get(), u"WordDocument", {1, 2, 3, 4});
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }

    SaveGameInfoClass info;
    EXPECT_TRUE(Get_Savegame_Info(longest.c_str(), info));
    Expect_Sample(info);
    EXPECT_FALSE(Get_Savegame_Info(too_long.c_str(), info));
    EXPECT_FALSE(Get_Savegame_Info("empty.sav", info));
    EXPECT_FALSE(Get_Savegame_Info("foreign.doc", info));
    EXPECT_FALSE(Get_Savegame_Info("missing.sav", info));
    EXPECT_FALSE(Get_Savegame_Info(nullptr, info));
    // Only bare names of the save folder.
    const std::string outside = (Folder.Path / longest).string();
    EXPECT_FALSE(Get_Savegame_Info(outside.c_str(), info));
    EXPECT_FALSE(Get_Savegame_Info(("../" + longest).c_str(), info));
    // Id 1 heads the table of the hand-built set but has no stream of its own, so it has no name
    // either.
    EXPECT_EQ(Property_Stream_Name(1), nullptr);
}

}  // namespace
