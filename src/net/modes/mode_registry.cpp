/*
 * Fills the mode registry from the INI file and empties it again. Read_Modes clears the old list,
 * then takes each section with a creator that knows which class to make. Each entry is split into
 * fields, turned into a mode and inserted by ID, after which the registry owns it. The combo and
 * list fillers only pass the call on through GameModeRows.
 */
#include <array>
#include <string>

#include "foundation/debug.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "net/modes/game_mode.h"
#include "net/modes/mode_rows.h"
#include "net/session/session.h"

GameModeRowTable GameModeRows;

namespace {

constexpr const char* MODES_FILE = "MPModes.ini";
constexpr int32_t MODE_FIELDS = 5;

// The leading decimal digits of an entry's key; none gives 0, and a value
// past the 32-bit range stops at its largest.
int32_t Key_To_ID(const char* key)
{
    // The 64-bit sum can't overflow, since the limit is tested after each digit. "12abc" gives 12,
    // and "-3" gives 0 because the sign is no digit.
    int64_t value = 0;
    for (const char* at = key; *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 + (*at - '0');
        if (value > INT32_MAX) {
            return INT32_MAX;
        }
    }
    return static_cast<int32_t>(value);
}

// The value cut at commas into at most MODE_FIELDS fields, each without
// the spaces around it.
std::array<std::string, MODE_FIELDS> Split_Fields(const char* value)
{
    std::array<std::string, MODE_FIELDS> fields;
    const std::string text = value;
    size_t start = 0;
    // A short value ends the loop early and leaves the remaining fields empty: after "a,b" start
    // is 4, past the size of 3. Text after a fifth comma is dropped.
    for (int32_t i = 0; i < MODE_FIELDS && start <= text.size(); ++i) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const size_t first = text.find_first_not_of(' ', start);
        // The search for a non-space may run past this field. In "a,,b" the second field starts at
        // 2 and finds the comma there, which is its own end, so the field stays empty.
        if (first != std::string::npos && first < end) {
            const size_t last = text.find_last_not_of(' ', end - 1);
            fields[i] = text.substr(first, last + 1 - first);
        }
        start = end + 1;
    }
    return fields;
}

// Only the word "false", in any letter case, counts; "no" or "0" doesn't.
bool Is_False(const std::string& field)
{
    return Kstring(field.c_str()).Equals_No_Case("false");
}

// Into the registry after every mode whose ID is not greater, so that modes
// of equal ID keep the order in which they were read.
bool Insert_By_ID(MultiplayerGameMode* mode)
{
    DynamicVectorClass<MultiplayerGameMode*>& modes = MultiplayerGameMode::Mode_List();
    if (!modes.Add(mode)) {
        return false;
    }
    // The new mode is swapped down from the end past every greater ID. Adding 2 to 1, 3, 3 gives
    // 1, 2, 3, 3. The strict comparison stops it behind an equal ID.
    for (int32_t i = modes.Count() - 1; i > 0 && modes[i - 1]->ID > mode->ID; --i) {
        modes[i] = modes[i - 1];
        modes[i - 1] = mode;
    }
    return true;
}

}  // namespace

void MultiplayerGameMode::Read_Modes()
{
    // Without this a second read would add every mode again. It also destroys the session's
    // current mode, so one must be chosen afresh afterwards.
    Delete_Modes();
    static const Initializer<MultiplayerBattle> battle;
    static const Initializer<MultiplayerManBattle> man_battle;
    static const Initializer<MultiplayerSiege> siege;
    static const Initializer<UnholyAlliance> unholy;
    static const Initializer<FreeForAll> free_for_all;
    // The base creator makes null, so without a co-operative creator the entries of that section
    // are logged and skipped.
    static const InitializerBase none;
    Read_Mode_Section("Battle", battle);
    Read_Mode_Section("ManBattle", man_battle);
    Read_Mode_Section("Siege", siege);
    Read_Mode_Section("Unholy", unholy);
    Read_Mode_Section("FreeForAll", free_for_all);
    Read_Mode_Section("Cooperative", GameModeRows.Cooperative != nullptr ? *GameModeRows.Cooperative : none);
}

void MultiplayerGameMode::Read_Mode_Section(const char* section, const InitializerBase& creator)
{
    // The file is opened and parsed anew for each section. If it is missing or loads as nothing,
    // the section adds no modes.
    GameFileClass file(MODES_FILE);
    if (!file.Is_Available()) {
        return;
    }
    GameINIClass ini;
    if (ini.Load(file, false, false) == 0) {
        return;
    }
    Read_Mode_Entries(ini, section, creator);
}

void MultiplayerGameMode::Read_Mode_Entries(const INIClass& ini, const char* section, const InitializerBase& creator)
{
    const int32_t count = ini.Entry_Count(section);
    for (int32_t i = 0; i < count; ++i) {
        const char* const key = ini.Get_Entry(section, i);
        if (key == nullptr) {
            continue;
        }
        Kstring value;
        ini.Get_String(Kstring(section), Kstring(key), Kstring(), value);
        const std::array<std::string, MODE_FIELDS> fields = Split_Fields(value.Peek());
        // Name, description, INI name and map filter are required; the fifth field may be left
        // out. An entry "3=a,b,c,d" makes a mode with ID 3.
        if (fields[0].empty() || fields[1].empty() || fields[2].empty() || fields[3].empty()) {
            continue;
        }
        // The first two fields are string table labels, so the mode gets the fetched text and not
        // the words in the file.
        const WideString name(StringTable_Fetch(fields[0].c_str(), __FILE__, __LINE__));
        const WideString description(StringTable_Fetch(fields[1].c_str(), __FILE__, __LINE__));
        // An omitted field is not "false", so random maps are allowed by default.
        const bool random_maps = !Is_False(fields[4]);
        const int32_t id = Key_To_ID(key);
        MultiplayerGameMode* const mode =
            creator.Create(name, description, Kstring(fields[2].c_str()), Kstring(fields[3].c_str()), random_maps, id);
        if (mode == nullptr) {
            Mono_Printf("%s: [%s] %s: no mode of this kind; skipped\n", MODES_FILE, section, key);
            continue;
        }
        if (!Insert_By_ID(mode)) {
            // The registry didn't take the mode, so nothing else would free it.
            delete mode;
        }
    }
}

// The session's pointer is cleared before the list, so it never points at a mode that is gone.
void MultiplayerGameMode::Delete_Modes()
{
    // The current mode is one of them.
    Session.GameMode = nullptr;
    Clear_Pointer_List(Mode_List());
}

// Without a function in the row table the control stays as it is, as in Fill_Mode_List.
void MultiplayerGameMode::Fill_Mode_Combo(HWND combo, int32_t selected_id)
{
    if (GameModeRows.Fill_Mode_Combo != nullptr) {
        GameModeRows.Fill_Mode_Combo(combo, selected_id);
    }
}

void MultiplayerGameMode::Fill_Mode_List(HWND list, int32_t selected_id)
{
    if (GameModeRows.Fill_Mode_List != nullptr) {
        GameModeRows.Fill_Mode_List(list, selected_id);
    }
}

std::vector<RowOwner> Game_Mode_Missing_Rows()
{
    constexpr const char* LOBBY = "Map transfer, map choice, LAN lobby dialogs, co-operative mode and campaign records";
    std::vector<RowOwner> missing;
// Rows are listed by hand, so a new member of GameModeRows is reported only once it has a line
// here.
#define MODE_ROW(name) LIST_MISSING_ROW(missing, GameModeRows, name, LOBBY)
    MODE_ROW(Fill_Mode_Combo)
    MODE_ROW(Fill_Mode_List)
    MODE_ROW(Fill_Map_Combo)
    MODE_ROW(Fill_Map_List)
    MODE_ROW(Fill_Team_Combo)
    MODE_ROW(Fill_Free_For_All_Team_Combo)
    MODE_ROW(Add_To_Combo)
    MODE_ROW(Cooperative)
#undef MODE_ROW
    return missing;
}
