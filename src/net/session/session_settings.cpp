// The session's part of the settings file "KVO.INI": the player's name and
// choices, the three remembered lobby set-ups, the serial defaults, the
// modem init strings, the phone book and the synchronisation-debugging
// values.
//
// A phone-book entry is one line of eleven fields joined by '|':
//
//   002=0041,004E,|555 0100|2f8|3|19200|1|0|P|0|2|*71
//       name       number   port IRQ baud comp err dial init wait custom
//
// is the entry "AN" at 0x2F8, IRQ 3, 19200 baud, compression on, error
// correction off, pulse dialling, init string 0, call-waiting choice 2.
//
// The port is lower-case hexadecimal without a suffix; the name is written
// as its code units, four upper-case hexadecimal digits each followed by
// ','. A name field that is not wholly in that form is taken as 8-bit text
// and widened. Missing fields take the entry defaults; fields past the
// eleventh are ignored.
#include "net/session/session.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "app/startup_settings.h"
#include "io/stream/pipe.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "map/map.h"
#include "net/modes/game_mode.h"
#include "objects/core/rtti.h"
#include "rules/house_type.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "rules/rules_key.h"

namespace {

constexpr const char* MULTIPLAYER = "MultiPlayer";
constexpr const char* SERIAL_DEFAULTS = "SerialDefaults";
constexpr const char* INIT_STRINGS = "InitStrings";
constexpr const char* PHONE_BOOK = "PhoneBook";
constexpr const char* SYNC_BUG = "SyncBug";

// The count leaves out the terminator, so the buffers for these strings are allocated one longer,
// 41 characters.
constexpr int32_t INIT_STRING_LENGTH = 40;
// The reader's field indexes 0 to 10 and the format string in Write_MultiPlayer_Settings must
// agree with this count. A field added in the middle would shift the meaning of lines already
// stored.
constexpr int32_t PHONE_FIELDS = 11;
constexpr char PHONE_SEPARATOR = '|';
// A phone-book line is far shorter; a longer one is cut.
constexpr int32_t PHONE_LINE_LENGTH = 512;
// The call-waiting choice taken when a phone-book line has no tenth field or the serial defaults
// have no CallWaitStringIndex key.
constexpr int32_t CUSTOM_CALL_WAIT = 3;

// Folds only a to z, whatever the locale; accented letters, digits and punctuation pass through
// unchanged.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

WideChar Upper(WideChar c)
{
    return c >= u'a' && c <= u'z' ? WideChar(c - u'a' + u'A') : c;
}

// Copies at most capacity - 1 characters, terminated.
void Copy_Text(char* destination, std::string_view source, size_t capacity)
{
    // The capacity must be at least 1: with 0 the unsigned subtraction would wrap round and the
    // copy would have no bound. The source needs no terminator, which is what lets a field view
    // into a longer line be passed.
    const size_t count = std::min(source.size(), capacity - 1);
    std::memcpy(destination, source.data(), count);
    destination[count] = '\0';
}

// The value is written only on success, so a caller's default survives an empty, overlong or
// malformed text. Either letter case is accepted, but no sign, space or prefix.
bool Parse_Hex(std::string_view text, int32_t& value)
{
    // Eight digits fill 32 bits exactly, so the sum below can't overflow.
    if (text.empty() || text.size() > 8) {
        return false;
    }
    // For "2f8" the result runs 2, then 2 * 16 + 15 = 47, then 47 * 16 + 8 = 760, which is 0x2F8.
    // It is unsigned so that eight digits fit; "FFFFFFFF" comes out as -1 after the cast.
    uint32_t result = 0;
    for (const char c : text) {
        const char u = Upper(c);
        if (c >= '0' && c <= '9') {
            result = result * 16 + uint32_t(c - '0');
        } else if (u >= 'A' && u <= 'F') {
            result = result * 16 + uint32_t(u - 'A' + 10);
        } else {
            return false;
        }
    }
    value = int32_t(result);
    return true;
}

// The name field's two forms (see the top of the file).
void Read_Phone_Name(std::string_view field, WideChar* name, size_t capacity)
{
    constexpr size_t GROUP = 5;
    // Every group is checked before any is decoded, so one bad group makes the whole field plain
    // text and never a mixture. "0041,004E," has ten characters, two groups of five, and gives
    // "AN"; "AN" alone has two and is taken as text. An empty field is not coded and falls to the
    // text branch, which leaves an empty name.
    bool coded = !field.empty() && field.size() % GROUP == 0;
    for (size_t i = 0; coded && i < field.size(); i += GROUP) {
        int32_t unit = 0;
        // A zero unit is refused because it would end the name in the middle.
        coded = field[i + GROUP - 1] == ',' && Parse_Hex(field.substr(i, GROUP - 1), unit) && unit != 0;
    }
    size_t count = 0;
    if (coded) {
        // The test on count + 1 keeps one place free for the terminator written after both
        // branches; characters that don't fit are dropped. In both forms the name comes out in
        // upper case, so "0061," also gives "A".
        for (size_t i = 0; i < field.size() && count + 1 < capacity; i += GROUP) {
            int32_t unit = 0;
            Parse_Hex(field.substr(i, GROUP - 1), unit);
            name[count++] = Upper(WideChar(unit));
        }
    } else {
        for (; count < field.size() && count + 1 < capacity; ++count) {
            name[count] = Upper(Narrow_To_Wide_Char(field[count]));
        }
    }
    name[count] = 0;
}

// The inverse of the coded form in Read_Phone_Name: 'A' becomes "0041,". The text therefore holds
// only hexadecimal digits and commas, and an empty name gives an empty field.
std::string Phone_Name_Text(const WideChar* name)
{
    // Each unit takes four digits, a comma and the terminator, six characters, so the eight of the
    // buffer are enough.
    std::string text;
    char unit[8];
    for (; *name != 0; ++name) {
        std::snprintf(unit, sizeof(unit), "%04X,", unsigned(*name));
        text += unit;
    }
    return text;
}

// Fills an entry from one line. All defaults go in first and each field then overwrites its own,
// so a short line such as "0041,|555" still gives a complete entry, with port 0, IRQ -1 and tone
// dialling.
void Read_Phone_Entry(std::string_view line, PhoneEntryClass& entry)
{
    SerialSettingsType& settings = entry.Settings;
    settings.Port = 0;
    settings.IRQ = -1;
    settings.Baud = -1;
    settings.Compression = -1;
    settings.ErrorCorrection = 0;
    settings.DialMethod = 0;
    settings.InitStringIndex = -1;
    settings.CallWaitStringIndex = CUSTOM_CALL_WAIT;
    settings.CallWaitString[0] = '\0';
    settings.ModemName[0] = '\0';
    entry.Name[0] = 0;
    entry.Number[0] = '\0';

    // The fields are views into the caller's line, which must outlive them; text that is kept is
    // copied into the entry.
    std::string_view fields[PHONE_FIELDS];
    int32_t count = 0;
    while (count < PHONE_FIELDS) {
        // An empty field between two separators still counts, so later fields keep their places.
        // When no separator is left, the rest of the line is the last field. An empty line gives
        // one empty field, hence count 1 and an empty name.
        const size_t end = line.find(PHONE_SEPARATOR);
        fields[count++] = line.substr(0, end);
        if (end == std::string_view::npos) {
            break;
        }
        line.remove_prefix(end + 1);
    }
    // A field that the line doesn't reach leaves the default in place.
    auto number = [&](int32_t index, int32_t& value) {
        if (index < count) {
            INI_Parse_Int(fields[index], value);
        }
    };
    if (count > 0) {
        Read_Phone_Name(fields[0], entry.Name, std::size(entry.Name));
    }
    if (count > 1) {
        Copy_Text(entry.Number, fields[1], sizeof(entry.Number));
        for (char* c = entry.Number; *c != '\0'; ++c) {
            *c = Upper(*c);
        }
    }
    if (count > 2) {
        Parse_Hex(fields[2], settings.Port);
    }
    number(3, settings.IRQ);
    number(4, settings.Baud);
    number(5, settings.Compression);
    number(6, settings.ErrorCorrection);
    // Just a single 'P' or 'p' selects pulse dialling; a longer word, an empty field or 'T' keeps
    // the 0 set above.
    if (count > 7 && fields[7].size() == 1 && Upper(fields[7][0]) == 'P') {
        settings.DialMethod = 1;
    }
    number(8, settings.InitStringIndex);
    number(9, settings.CallWaitStringIndex);
    if (count > 10) {
        Copy_Text(settings.CallWaitString, fields[10], sizeof(settings.CallWaitString));
    }
}

// A '|' inside a text would split its line into too many fields on the next read and push the
// later ones out of place. ModemName is not looked at because it has no field in the line.
bool Holds_Separator(const PhoneEntryClass& entry)
{
    for (const WideChar c : entry.Name) {
        if (c == 0) {
            break;
        }
        if (c == WideChar(PHONE_SEPARATOR)) {
            return true;
        }
    }
    return std::strchr(entry.Number, PHONE_SEPARATOR) != nullptr ||
           std::strchr(entry.Settings.CallWaitString, PHONE_SEPARATOR) != nullptr;
}

// The strings were made with new char[], so they need delete[]; Clear_Pointer_List uses plain
// delete and must not be given this list.
void Free_Init_Strings(DynamicVectorClass<char*>& strings)
{
    for (int32_t i = 0; i < strings.Count(); ++i) {
        delete[] strings[i];
    }
    strings.Clear();
}

// The name matches in any letter case. "NONE", which the reader passes when the key is missing, is
// not in the table and gives 0 like every other unknown name.
int32_t Object_Kind(const char* name)
{
    static constexpr struct {
        const char* Name;
        int32_t Kind;
    } KINDS[] = {{"AIRCRAFT", RTTI_AIRCRAFT}, {"ANIM", RTTI_ANIM},         {"BUILDING", RTTI_BUILDING},
                 {"BULLET", RTTI_BULLET},     {"INFANTRY", RTTI_INFANTRY}, {"UNIT", RTTI_UNIT}};
    for (const auto& kind : KINDS) {
        if (strcasecmp(name, kind.Name) == 0) {
            return kind.Kind;
        }
    }
    return 0;
}

// Collects what the INI writes.
class TextPipe : public Pipe {
public:
    // Returns the number of bytes taken: the full length, or 0 for a null source or a length that
    // isn't positive.
    int32_t Put(const void* source, int32_t length) override
    {
        if (source != nullptr && length > 0) {
            Text.append(static_cast<const char*>(source), size_t(length));
            return length;
        }
        return 0;
    }
    std::string Text;
};

// The whole text into a temporary file beside the settings file, then
// renamed over it: a failure at any point leaves the old file as it was.
bool Save_Settings_File()
{
    // The text is complete in memory before a file is opened, so the loop below deals with write
    // errors alone.
    TextPipe text;
    SettingsINI.Save(text, false);
    const std::string name = SETTINGS_FILE_NAME;
    const std::string temporary = name + ".new";
    // O_TRUNC clears a temporary file left by an earlier run. It stands in the same directory
    // because rename can replace a file only within one file system.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    bool written = true;
    // One write may take only part of the text, so the loop goes on from the bytes already done.
    // An interrupted call is tried again; a return of 0 counts as failure, since repeating it
    // could loop for ever.
    while (written && done < text.Text.size()) {
        const ssize_t put = ::write(fd, text.Text.data() + done, text.Text.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        written = put > 0;
        done += written ? size_t(put) : 0;
    }
    // The close comes first in the condition so that the descriptor is released after a failed
    // write too. Its result counts because some write errors are reported only at close.
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), name.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Missing keys take the rules' values, so the result depends on whether Rules exists by now. Slot
// 0 is left untouched.
void LobbySettings::Read(const GameINIClass& ini, const char* section, int32_t slot1_kind, int32_t other_kind)
{
    const MultiplayerGameMode* const first = MultiplayerGameMode::First_Mode();
    // Without the rules, the record's own first values stand in for theirs.
    const LobbySettings fresh;
    const int32_t speed = Rules != nullptr ? Rules->GameSpeed : fresh.GameSpeed;
    const int32_t money = Rules != nullptr ? Rules->Money : fresh.Credits;
    const int32_t units = Rules != nullptr ? Rules->UnitCount : fresh.UnitCount;
    const bool short_game = Rules != nullptr ? Rules->ShortGame : fresh.ShortGame;
    const bool supers = Rules != nullptr ? Rules->SuperWeaponsAllowed : fresh.SuperWeaponsAllowed;
    const bool build_off_ally = Rules != nullptr ? Rules->BuildOffAlly : fresh.BuildOffAlly;
    const bool repacks = Rules != nullptr ? Rules->MCVRedeploys : fresh.MCVRepacks;
    const bool crates = Rules != nullptr ? Rules->Crates : fresh.CratesAppear;

    GameMode = ini.Get_Int(section, "GameMode", first != nullptr ? first->ID : 0);
    ScenIndex = ini.Get_Int(section, "ScenIndex", 0);
    GameSpeed = ini.Get_Int(section, "GameSpeed", speed);
    Credits = ini.Get_Int(section, "Credits", money);
    UnitCount = ini.Get_Int(section, "UnitCount", units);
    ShortGame = ini.Get_Bool(section, "ShortGame", short_game);
    SuperWeaponsAllowed = ini.Get_Bool(section, "SuperWeaponsAllowed", supers);
    BuildOffAlly = ini.Get_Bool(section, "BuildOffAlly", build_off_ally);
    MCVRepacks = ini.Get_Bool(section, "MCVRepacks", repacks);
    CratesAppear = ini.Get_Bool(section, "CratesAppear", crates);
    char entry[8];
    // Slots 1 to 7 are stored as "Slot01" to "Slot07", each a triple of kind, country and colour.
    // A missing one gets the section's default kind and a random country and colour.
    for (int32_t slot = 1; slot < 8; ++slot) {
        std::snprintf(entry, sizeof(entry), "Slot%02d", int(slot));
        Slot& s = Slots[slot];
        ini.Get_Int_Triple(section, entry, s.Kind, s.Country, s.Color, slot == 1 ? slot1_kind : other_kind,
                           CHOICE_RANDOM, CHOICE_RANDOM);
    }
}

// The keys and the slot numbering must match those in Read: a key spelled differently here would
// be stored, yet the next read would fall back to its default.
void LobbySettings::Write(GameINIClass& ini, const char* section) const
{
    ini.Put_Int(section, "GameMode", GameMode);
    ini.Put_Int(section, "ScenIndex", ScenIndex);
    ini.Put_Int(section, "GameSpeed", GameSpeed);
    ini.Put_Int(section, "Credits", Credits);
    ini.Put_Int(section, "UnitCount", UnitCount);
    ini.Put_Bool(section, "ShortGame", ShortGame);
    ini.Put_Bool(section, "SuperWeaponsAllowed", SuperWeaponsAllowed);
    ini.Put_Bool(section, "BuildOffAlly", BuildOffAlly);
    ini.Put_Bool(section, "MCVRepacks", MCVRepacks);
    ini.Put_Bool(section, "CratesAppear", CratesAppear);
    char entry[8];
    for (int32_t slot = 1; slot < 8; ++slot) {
        std::snprintf(entry, sizeof(entry), "Slot%02d", int(slot));
        ini.Put_Int_Triple(section, entry, Slots[slot].Kind, Slots[slot].Country, Slots[slot].Color);
    }
}

// Can be called again: the two owned lists are freed before they are refilled, so pointers kept
// from an earlier read are dead afterwards. Several values use the current field as their default,
// so for them a missing key keeps what the session already holds. The text comes from SettingsINI
// in memory; the file itself is not opened here.
void SessionClass::Read_MultiPlayer_Settings()
{
    const GameINIClass& ini = SettingsINI;
    // Country names resolve only once the rules' country list is in.
    Read_List_Section<HouseTypeClass>(RulesINI, "Countries");

    Free_Init_Strings(InitStrings);
    Clear_Pointer_List(PhoneBook);

    PhoneIndex = ini.Get_Int(MULTIPLAYER, "PhoneIndex", -1);
    CheckHeap = ini.Get_Int(MULTIPLAYER, "CheckHeap", 0);
    KXNLimitResolution = ini.Get_Bool(MULTIPLAYER, "KXNLimitResolution", KXNLimitResolution);
    LastNickSlot = ini.Get_Int(MULTIPLAYER, "LastNickSlot", -1);
    WideChar handle[sizeof(Handle)];
    ini.Get_Wide_String(MULTIPLAYER, "Handle", StringTable_Fetch("TXT_NONAME", __FILE__, __LINE__), handle,
                        int32_t(std::size(handle)));
    // The terminator is copied before the loop stops. Bytes of a longer earlier name may remain
    // behind it.
    for (size_t i = 0; i < sizeof(Handle); ++i) {
        Handle[i] = Wide_To_Narrow_Char(handle[i]);
        if (handle[i] == 0) {
            break;
        }
    }
    PrefColor = ini.Get_Int(MULTIPLAYER, "Color", PrefColor);
    PrefColorMode = ini.Get_Int(MULTIPLAYER, "ColorEx", PrefColorMode);
    char side[64];
    // An empty or missing Side keeps the present PrefHouse, rather than looking up an empty name.
    if (ini.Get_String(MULTIPLAYER, "Side", "", side, int32_t(sizeof(side))) > 0) {
        PrefHouse = HouseTypeClass::From_Name(side);
    }
    PrefHouseMode = ini.Get_Int(MULTIPLAYER, "SideEx", PrefHouseMode);
    // The random mark belongs in the mode word, so House itself gets 0 in place of CHOICE_RANDOM;
    // HouseMode carries the mode on the next line.
    House = PrefHouse == CHOICE_RANDOM ? 0 : PrefHouse;
    HouseMode = PrefHouseMode;
    KXNTaunts = ini.Get_Bool(MULTIPLAYER, "KXNTaunts", KXNTaunts);
    LANTaunts = ini.Get_Bool(MULTIPLAYER, "LANTaunts", LANTaunts);
    GameMode = MultiplayerGameMode::Find_Mode(ini.Get_Int(MULTIPLAYER, "GameMode", 1));
    // A stored number that matches no registered mode falls back to the first one. GameMode can
    // still be null when there are no modes, so users have to test it.
    if (GameMode == nullptr) {
        GameMode = MultiplayerGameMode::First_Mode();
    }

    // The last two numbers are the default kinds: in skirmish 6 for slot 1 and 1 for slots 2 to 7,
    // in the other two sections 2 for all seven.
    SkirmishSettings.Read(ini, "Skirmish", 6, 1);
    LANSettings.Read(ini, "LAN", 2, 2);
    KxonlinePrefSettings.Read(ini, "KxonlinePref", 2, 2);

    SerialSettingsType& serial = SerialDefaults;
    ini.Get_String(SERIAL_DEFAULTS, "ModemName", "", serial.ModemName, int32_t(sizeof(serial.ModemName)));
    serial.Port = ini.Get_Int(SERIAL_DEFAULTS, "Port", 0);
    serial.IRQ = ini.Get_Int(SERIAL_DEFAULTS, "IRQ", -1);
    serial.Baud = ini.Get_Int(SERIAL_DEFAULTS, "Baud", -1);
    serial.Compression = ini.Get_Int(SERIAL_DEFAULTS, "Compression", 0);
    serial.ErrorCorrection = ini.Get_Int(SERIAL_DEFAULTS, "ErrorCorrection", 0);
    char dial[8];
    ini.Get_String(SERIAL_DEFAULTS, "DialMethod", "T", dial, int32_t(sizeof(dial)));
    serial.DialMethod = strcasecmp(dial, "P") == 0 ? 1 : 0;
    serial.CallWaitStringIndex = ini.Get_Int(SERIAL_DEFAULTS, "CallWaitStringIndex", CUSTOM_CALL_WAIT);
    ini.Get_String(SERIAL_DEFAULTS, "CallWaitString", "", serial.CallWaitString,
                   int32_t(sizeof(serial.CallWaitString)));
    // Port, IRQ and baud rate count as one setting: a zero in either of the last two puts all
    // three back to unset. A stored port with IRQ 0 thus comes out as port 0, IRQ -1, baud -1.
    if (serial.IRQ == 0 || serial.Baud == 0) {
        serial.Port = 0;
        serial.IRQ = -1;
        serial.Baud = -1;
    }

    const int32_t strings = ini.Entry_Count(INIT_STRINGS);
    for (int32_t i = 0; i < strings; ++i) {
        // Ownership passes to InitStrings with the Add below; Free_Init_Strings releases the text.
        char* const text = new char[INIT_STRING_LENGTH + 1];
        ini.Get_String(INIT_STRINGS, ini.Get_Entry(INIT_STRINGS, i), "", text, INIT_STRING_LENGTH + 1);
        for (char* c = text; *c != '\0'; ++c) {
            *c = Upper(*c);
        }
        InitStrings.Add(text);
    }
    // Set after the list is filled, so that the index names an existing string: the first, or -1
    // when there is none.
    serial.InitStringIndex = InitStrings.Count() > 0 ? 0 : -1;

    const int32_t entries = ini.Entry_Count(PHONE_BOOK);
    for (int32_t i = 0; i < entries; ++i) {
        char line[PHONE_LINE_LENGTH];
        ini.Get_String(PHONE_BOOK, ini.Get_Entry(PHONE_BOOK, i), "", line, PHONE_LINE_LENGTH);
        PhoneEntryClass* const entry = new PhoneEntryClass;
        Read_Phone_Entry(line, *entry);
        PhoneBook.Add(entry);
    }

    // These keys are read only while the playback bit is set, so DebugFlags must be settled before
    // this call. Otherwise the fields keep their values, at first a frame number of 2147483647.
    if ((DebugFlags & RECORD_PLAYBACK) != 0) {
        SyncBugFrame = ini.Get_Int(SYNC_BUG, "Frame", 2147483647);
        char kind[32];
        ini.Get_String(SYNC_BUG, "Type", "NONE", kind, int32_t(sizeof(kind)));
        SyncBugKind = Object_Kind(kind);
        SyncBugTarget = ini.Get_Int(SYNC_BUG, "Target", -1);
        const Point2D cell = ini.Get_Point(SYNC_BUG, "Cell", Point2D{0, 0});
        SyncBugCellX = cell.X;
        SyncBugCellY = cell.Y;
        SyncBugCell = nullptr;
        // The position 0,0 doubles as the default for a missing key, so it means no cell. Both the
        // slot and the pointer in it may be null.
        if (cell.X != 0 || cell.Y != 0) {
            CellClass** const slot = TheMap.Cell_Slot(::Cell(cell.X, cell.Y));
            SyncBugCell = slot != nullptr ? *slot : nullptr;
        }
        PrintCRCFrame = ini.Get_Int(SYNC_BUG, "PrintCRC", 2147483647);
    }
}

// Puts the session's values into SettingsINI, then saves that whole INI. The separator check runs
// over all entries before the first put. When only the saving fails, the INI in memory already
// holds the new values although the file doesn't.
bool SessionClass::Write_MultiPlayer_Settings()
{
    for (int32_t i = 0; i < PhoneBook.Count(); ++i) {
        if (Holds_Separator(*PhoneBook[i])) {
            return false;
        }
    }
    GameINIClass& ini = SettingsINI;

    ini.Put_Int(MULTIPLAYER, "PhoneIndex", PhoneIndex);
    ini.Put_Bool(MULTIPLAYER, "KXNLimitResolution", KXNLimitResolution);
    ini.Put_Int(MULTIPLAYER, "LastNickSlot", LastNickSlot);
    // One unit longer than Handle and zeroed, so the text stays terminated even if all 20 bytes of
    // Handle were in use.
    WideChar handle[sizeof(Handle) + 1] = {};
    for (size_t i = 0; i < sizeof(Handle) && Handle[i] != '\0'; ++i) {
        handle[i] = Narrow_To_Wide_Char(Handle[i]);
    }
    ini.Put_Wide_String(MULTIPLAYER, "Handle", handle);
    ini.Put_Int(MULTIPLAYER, "Color", PrefColor);
    ini.Put_Int(MULTIPLAYER, "ColorEx", PrefColorMode);
    Put_House(ini, MULTIPLAYER, "Side", PrefHouse);
    ini.Put_Int(MULTIPLAYER, "SideEx", PrefHouseMode);
    ini.Put_Int(MULTIPLAYER, "GameMode", GameMode != nullptr ? GameMode->ID : 0);

    SkirmishSettings.Write(ini, "Skirmish");
    LANSettings.Write(ini, "LAN");
    KxonlinePrefSettings.Write(ini, "KxonlinePref");

    const SerialSettingsType& serial = SerialDefaults;
    // The section is emptied first so that no key from an earlier file survives beside the ones
    // written here.
    ini.Clear(SERIAL_DEFAULTS);
    ini.Put_String(SERIAL_DEFAULTS, "CallWaitString", serial.CallWaitString);
    ini.Put_Int(SERIAL_DEFAULTS, "CallWaitStringIndex", serial.CallWaitStringIndex);
    ini.Put_Int(SERIAL_DEFAULTS, "InitStringIndex", serial.InitStringIndex);
    ini.Put_String(SERIAL_DEFAULTS, "DialMethod", serial.DialMethod == 1 ? "P" : "T");
    ini.Put_Int(SERIAL_DEFAULTS, "Baud", serial.Baud);
    ini.Put_Int(SERIAL_DEFAULTS, "IRQ", serial.IRQ);
    ini.Put_Int(SERIAL_DEFAULTS, "Port", serial.Port, 1);
    ini.Put_Int(SERIAL_DEFAULTS, "Compression", serial.Compression);
    ini.Put_Int(SERIAL_DEFAULTS, "ErrorCorrection", serial.ErrorCorrection);
    ini.Put_String(SERIAL_DEFAULTS, "ModemName", serial.ModemName);

    char key[16];
    // Keys are numbered afresh from "000". Without the clearing, a list cut from five strings to
    // three would leave "003" and "004" behind, and they would return on the next read.
    ini.Clear(INIT_STRINGS);
    for (int32_t i = 0; i < InitStrings.Count(); ++i) {
        std::snprintf(key, sizeof(key), "%03d", int(i));
        ini.Put_String(INIT_STRINGS, key, InitStrings[i]);
    }

    // From the last entry to the first: the file lists them downwards.
    ini.Clear(PHONE_BOOK);
    for (int32_t i = PhoneBook.Count() - 1; i >= 0; --i) {
        const PhoneEntryClass& entry = *PhoneBook[i];
        const SerialSettingsType& s = entry.Settings;
        char line[PHONE_LINE_LENGTH];
        // The order of the fields is the one Read_Phone_Entry expects. Port 760 is written as 2f8,
        // and dial method 1 as P, any other as T.
        std::snprintf(line, sizeof(line), "%s|%s|%x|%d|%d|%d|%d|%s|%d|%d|%s", Phone_Name_Text(entry.Name).c_str(),
                      entry.Number, unsigned(s.Port), int(s.IRQ), int(s.Baud), int(s.Compression),
                      int(s.ErrorCorrection), s.DialMethod == 1 ? "P" : "T", int(s.InitStringIndex),
                      int(s.CallWaitStringIndex), s.CallWaitString);
        std::snprintf(key, sizeof(key), "%03d", int(i));
        ini.Put_String(PHONE_BOOK, key, line);
    }

    return Save_Settings_File();
}

// Changes just two keys, but the save writes out all of SettingsINI, including anything put there
// earlier and not yet saved. Write_MultiPlayer_Settings doesn't put the taunt switches, so a
// change to them needs this call.
bool SessionClass::Write_Taunt_Settings()
{
    SettingsINI.Put_Bool(MULTIPLAYER, "KXNTaunts", KXNTaunts);
    SettingsINI.Put_Bool(MULTIPLAYER, "LANTaunts", LANTaunts);
    return Save_Settings_File();
}
