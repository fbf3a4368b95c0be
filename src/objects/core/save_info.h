#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/wide_char.h"
#include "platform/com/com.h"

struct IStorage;
class PropertySetClass;

// The internal version of the save format; the load screen marks a save of
// another as made by another version.
constexpr uint32_t SaveVersion = 166092;

// The summary of a save game, which the load and save screens list without
// reading the game: written into the file's root twice, as the summary
// property set and as 13 named streams, and read back from the set, or from
// the streams when the set cannot be read.
//
//   SaveGameInfoClass info;
//   info.Set_Description(u"Second mission");
//   info.Write(storage);                  // a new compound file
//   Get_Savegame_Info("save0001.sav", info);
//
// Texts are cut to their fields (a setter, a property, a stream alike) and
// always terminated; a value of another type, or a missing one, reads as
// empty or 0. Narrow texts are Latin-1, widened unit by unit.
class SaveGameInfoClass {
public:
    static constexpr size_t DESCRIPTION_SIZE = 128;
    static constexpr size_t PLAYER_HOUSE_SIZE = 64;
    static constexpr size_t PLAYER_NAME_SIZE = 64;
    static constexpr size_t EXECUTABLE_NAME_SIZE = 260;

    void Set_Internal_Version(uint32_t version) { InternalVersion = version; }
    uint32_t Get_Internal_Version() const { return InternalVersion; }
    void Set_Version(uint32_t version) { Version = version; }
    uint32_t Get_Version() const { return Version; }
    void Set_Description(const WideChar* text);
    const WideChar* Get_Description() const { return Description; }
    void Set_Player_House(const WideChar* text);
    const WideChar* Get_Player_House() const { return PlayerHouse; }
    void Set_Campaign(int32_t campaign) { Campaign = campaign; }
    int32_t Get_Campaign() const { return Campaign; }
    void Set_Scenario_Number(int32_t number) { ScenarioNumber = number; }
    int32_t Get_Scenario_Number() const { return ScenarioNumber; }
    void Set_Player_Name(const char* text);
    const char* Get_Player_Name() const { return PlayerName; }
    void Set_Executable_Name(const char* text);
    const char* Get_Executable_Name() const { return ExecutableName; }
    void Set_Start_Time(const FILETIME& time) { StartTime = time; }
    void Get_Start_Time(FILETIME& time) const { time = StartTime; }
    void Set_Play_Time(const FILETIME& time) { PlayTime = time; }
    void Get_Play_Time(FILETIME& time) const { time = PlayTime; }
    void Set_Last_Save_Time(const FILETIME& time) { LastSaveTime = time; }
    void Get_Last_Save_Time(FILETIME& time) const { time = LastSaveTime; }
    void Set_Game_Type(uint32_t type) { GameType = type; }
    uint32_t Get_Game_Type() const { return GameType; }

    // The 13 values into the storage, a new compound file: the property set
    // (description, player house, version, internal version, start, last
    // save and play times, executable name, player name as ids 4 and 8,
    // scenario number, campaign, game type), then the same as streams. The
    // first failure is answered; a null storage is E_POINTER.
    HRESULT Write(IStorage* storage) const;
    // The values from the property set when it reads, else the same twelve
    // (id 8 left out) from the streams, the first failure of a stream
    // answered with the values read so far kept. A null storage is
    // E_POINTER.
    HRESULT Read(IStorage* storage);

private:
    // Every field in the order of the summary with its property id.
    template <class Self, class Visit>
    static HRESULT Each_Field(Self& self, Visit& visit, bool writing);

    uint32_t InternalVersion = 0;
    uint32_t Version = 0;
    WideChar Description[DESCRIPTION_SIZE] = {};
    WideChar PlayerHouse[PLAYER_HOUSE_SIZE] = {};
    int32_t Campaign = -1;
    int32_t ScenarioNumber = 0;
    char PlayerName[PLAYER_NAME_SIZE] = {};
    char ExecutableName[EXECUTABLE_NAME_SIZE] = {};
    FILETIME StartTime;
    FILETIME PlayTime;
    FILETIME LastSaveTime;
    uint32_t GameType = 0;
};

// The property ids of the summary.
enum SummaryPropertyID : uint32_t {
    PID_DESCRIPTION = 2,
    PID_PLAYER_HOUSE = 3,
    PID_PLAYER_NAME = 4,
    PID_PLAYER_NAME2 = 8,
    PID_VERSION = 9,
    PID_PLAY_TIME = 10,
    PID_START_TIME = 12,
    PID_LAST_SAVE_TIME = 13,
    PID_INTERNAL_VERSION = 16,
    PID_EXECUTABLE_NAME = 18,
    PID_SCENARIO_NUMBER = 100,
    PID_CAMPAIGN = 101,
    PID_GAME_TYPE = 102,
};

// The stream of a property ("Scenario Description" for 2 and so on), or
// null for an id without one.
const char16_t* Property_Stream_Name(uint32_t id);

// One value into the property set: texts as VT_LPWSTR (a narrow one
// widened whole), 32-bit values as VT_I4, times as VT_FILETIME. S_OK.
HRESULT Put_Prop_Text(PropertySetClass& set, uint32_t id, const char* text);
HRESULT Put_Prop_WText(PropertySetClass& set, uint32_t id, const WideChar* text);
HRESULT Put_Prop_Long(PropertySetClass& set, uint32_t id, int32_t value);
HRESULT Put_Prop_Time(PropertySetClass& set, uint32_t id, const FILETIME& time);
// One value from the property set into a field of `size` units: empty or 0
// first; a value of its type is taken (texts cut to size - 1). S_OK.
HRESULT Get_Prop_Text(const PropertySetClass& set, uint32_t id, char* text, size_t size);
HRESULT Get_Prop_WText(const PropertySetClass& set, uint32_t id, WideChar* text, size_t size);
HRESULT Get_Prop_Long(const PropertySetClass& set, uint32_t id, int32_t& value);
HRESULT Get_Prop_Time(const PropertySetClass& set, uint32_t id, FILETIME& time);

// One value as its own stream of a new file: a text's UTF-16 units with
// the terminator, a 32-bit value in 4 bytes, a time in 8, little-endian;
// the stream is committed. The failure of creating, writing or committing
// it is answered.
HRESULT Put_Stream_Text(IStorage* storage, uint32_t id, const char* text);
HRESULT Put_Stream_WText(IStorage* storage, uint32_t id, const WideChar* text);
HRESULT Put_Stream_Long(IStorage* storage, uint32_t id, int32_t value);
HRESULT Put_Stream_Time(IStorage* storage, uint32_t id, const FILETIME& time);
// One value from its stream of an opened file: empty or 0 first; a text is
// read unit by unit up to its zero, its stream's end or the field's last
// unit. The failure of opening or reading it is answered, and E_FAIL for a
// value stream shorter than its value.
HRESULT Get_Stream_Text(IStorage* storage, uint32_t id, char* text, size_t size);
HRESULT Get_Stream_WText(IStorage* storage, uint32_t id, WideChar* text, size_t size);
HRESULT Get_Stream_Long(IStorage* storage, uint32_t id, int32_t& value);
HRESULT Get_Stream_Time(IStorage* storage, uint32_t id, FILETIME& time);

// The longest file name a save game may have.
constexpr size_t MAX_SAVE_NAME = 63;

// Opens the save game of that bare name in the save folder (save_game.h)
// and reads its summary into the record; false when the name is no save
// name, the file is no compound file, or Read fails.
bool Get_Savegame_Info(const char* file_name, SaveGameInfoClass& info);
