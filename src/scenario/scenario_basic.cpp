/*
 * Moves a scenario's settings between INI sections and the fields of ScenarioClass. Small tables
 * pair a key name with a member pointer, and reading and writing mostly walk the same tables, so
 * both directions agree on names and scales. Most reads pass the field's present value as the
 * default, which is how an absent key leaves it alone. Read_Basic takes settings first, then local
 * variables, par times and lighting, and sets up PlayerPtr last; in a single-player game the
 * houses must therefore already be in Houses. One shared reader fills both the local and the
 * global variable names, and takes values for the local ones only.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "ai/base_rows.h"
#include "ai/house.h"
#include "app/globals.h"
#include "foundation/debug.h"
#include "foundation/float_to_long.h"
#include "game/game_loop.h"
#include "io/file/bare_name.h"
#include "io/text/game_ini.h"
#include "map/theater/theater_rows.h"
#include "net/session/session.h"
#include "objects/core/techno_type.h"
#include "rules/house_type.h"
#include "rules/ini_getters.h"
#include "scenario/mp_setup.h"
#include "scenario/scenario.h"
#include "scenario/scenario_ini_rows.h"

namespace {

constexpr const char* BASIC = "Basic";
constexpr const char* VARIABLES = "VariableNames";
constexpr const char* RANKING = "Ranking";
constexpr const char* LIGHTING = "Lighting";

constexpr const char* LIGHTING_OWNER = "Cell lighting, light sources, cell drawing";

// The format the writer produces.
constexpr int32_t WRITTEN_FORMAT = 4;
// "Player" names a house: 19 characters and the terminator.
constexpr int32_t PLAYER_NAME_SIZE = 20;
// A [VariableNames] value is read to this size, the terminator included.
constexpr int32_t VARIABLE_VALUE_SIZE = 128;

// Lighting values are percent or thousandths in memory. A value within this
// of a whole unit counts as that unit, so what the writer printed reads back
// as itself despite the file's decimal fractions.
constexpr double WHOLE_UNIT_SLACK = 1e-3;

// Turns a number from the file into whole field units. With scale 100, 0.29 becomes
// 28.999999999999996 in binary; that lies within the slack of 29, so 29 is kept. A value such as
// 28.5 is too far from a whole number to be snapped and goes to Float_To_Long as it is.
int32_t To_Units(double value, double scale)
{
    double scaled = value * scale;
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) < WHOLE_UNIT_SLACK) {
        scaled = nearest;
    }
    const int64_t units = Float_To_Long(scaled);
    // The range test runs on 64 bits, before the narrowing cast, so a huge number in the file ends
    // at the nearest int32_t limit instead of wrapping round.
    if (units == FloatToLongIndefinite || units > INT32_MAX || units < INT32_MIN) {
        return scaled < 0 ? INT32_MIN : INT32_MAX;
    }
    return static_cast<int32_t>(units);
}

// A file name of the scenario that later code opens: a bare name or none.
void Read_File_Name(const GameINIClass& ini, const char* entry, char* field, int32_t size)
{
    char name[ScenarioClass::FILE_NAME_LENGTH];
    // The field's own text is the default, so an absent key brings the old name back through the
    // same check. A name that fails the check empties the field; the old name does not return.
    ini.Get_String(BASIC, entry, field, name, sizeof(name));
    if (name[0] != '\0' && !Is_Bare_File_Name(name, static_cast<size_t>(size - 1))) {
        Mono_Printf("Basic: %s \"%s\" is no bare file name; none is kept\n", entry, name);
        name[0] = '\0';
    }
    // The default above points into this field, so it may be cleared only after the text has been
    // copied to the local buffer. Clearing all of it leaves no remains of a longer old name behind
    // the new one.
    std::memset(field, 0, static_cast<size_t>(size));
    std::memcpy(field, name, std::strlen(name));
}

// Copies at most size - 1 characters of text and terminates.
void Copy_Cut(char* field, int32_t size, const char* text)
{
    // The length is at most size - 1, so the terminator falls inside the field. Bytes after it are
    // not touched; a caller that wants a zero tail clears the field first, as Read_Variable_Names
    // does.
    const size_t length = strnlen(text, static_cast<size_t>(size - 1));
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// A variable number from an entry name: decimal, 0 to 49; -1 otherwise.
int32_t Variable_Number(const char* entry)
{
    // The empty text needs its own test: strtol would return 0 with end at the terminator, and the
    // entry would pass as variable 0.
    if (entry == nullptr || *entry == '\0') {
        return -1;
    }
    char* end = nullptr;
    const long number = std::strtol(entry, &end, 10);
    // The whole entry must be a number: "12" gives 12, while "12x" stops at the x and is refused.
    // A number too large for long comes back as LONG_MAX and fails the range test.
    if (*end != '\0' || number < 0 || number >= ScenarioClass::VARIABLE_COUNT) {
        return -1;
    }
    return static_cast<int32_t>(number);
}

// Reads [VariableNames] of the file into the records' names; with values,
// a second part after a comma sets the record's value.
void Read_Variable_Names(const GameINIClass& ini, VariableRecord* records, bool values)
{
    // Every name is emptied first, so a variable the file doesn't list becomes an unused record.
    // Values are not reset here: a record keeps its old value unless an entry with a comma sets
    // it.
    for (int32_t i = 0; i < ScenarioClass::VARIABLE_COUNT; ++i) {
        std::memset(records[i].Name, 0, sizeof(records[i].Name));
    }
    // Only the first 50 entries are looked at, and a refused entry still uses up one of them. If
    // two entries give the same number, such as "7" and "07", the later one wins.
    const int32_t count = std::min(ini.Entry_Count(VARIABLES), ScenarioClass::VARIABLE_COUNT);
    for (int32_t i = 0; i < count; ++i) {
        const char* const entry = ini.Get_Entry(VARIABLES, i);
        const int32_t number = Variable_Number(entry);
        if (number < 0) {
            Mono_Printf("VariableNames: \"%s\" is no variable number (0 to 49)\n", entry != nullptr ? entry : "");
            continue;
        }
        char value[VARIABLE_VALUE_SIZE];
        ini.Get_String(VARIABLES, entry, "", value, sizeof(value));
        // With values, "3=Gate open,1" cuts the text at the first comma: record 3 gets the name
        // "Gate open" and the value true. Without values a comma is simply part of the name.
        char* const comma = values ? std::strchr(value, ',') : nullptr;
        if (comma != nullptr) {
            *comma = '\0';
            // Anything after the comma that atoi reads as 0, plain words included, gives false.
            records[number].Value = std::atoi(comma + 1) != 0;
        }
        Copy_Cut(records[number].Name, VariableRecord::NAME_LENGTH, value);
    }
}

// Each lighting key: its field and the file's unit per field unit.
struct LightingKey {
    const char* Name;
    int32_t ScenarioClass::* Field;
    // The field is the file's number times Scale: Ambient=0.75 is held as 75, Ground=0.008 as 8.
    // An Ion key must have the same scale as its ordinary key, since it can take over that field's
    // value unchanged.
    double Scale;
};

constexpr LightingKey LightingKeys[] = {
    {"Ambient", &ScenarioClass::Ambient, 100.0},     {"Red", &ScenarioClass::Red, 100.0},
    {"Green", &ScenarioClass::Green, 100.0},         {"Blue", &ScenarioClass::Blue, 100.0},
    {"Ground", &ScenarioClass::Ground, 1000.0},      {"Level", &ScenarioClass::Level, 1000.0},
    {"IonAmbient", &ScenarioClass::IonAmbient, 100.0}, {"IonRed", &ScenarioClass::IonRed, 100.0},
    {"IonGreen", &ScenarioClass::IonGreen, 100.0},   {"IonBlue", &ScenarioClass::IonBlue, 100.0},
    {"IonGround", &ScenarioClass::IonGround, 1000.0}, {"IonLevel", &ScenarioClass::IonLevel, 1000.0},
};
// The Ion keys follow the six ordinary ones they default to.
constexpr int32_t ION_OFFSET = 6;

// A key and the flag it fills. The member pointer lets Read_Flags and Write_Flags serve any table
// of flags.
struct FlagKey {
    const char* Name;
    bool ScenarioClass::* Field;
};

struct MovieKey {
    const char* Name;
    int32_t ScenarioClass::* Field;
};

constexpr MovieKey MovieKeys[] = {
    {"Intro", &ScenarioClass::IntroMovie},   {"Brief", &ScenarioClass::BriefMovie},
    {"Win", &ScenarioClass::WinMovie},       {"Lose", &ScenarioClass::LoseMovie},
    {"Action", &ScenarioClass::ActionMovie}, {"PostScore", &ScenarioClass::PostScoreMovie},
    {"PreMapSelect", &ScenarioClass::PreMapSelectMovie},
};

struct ParText {
    const char* Name;
    char (ScenarioClass::*Field)[ScenarioClass::PAR_TEXT_LENGTH];
    // Used when the key is absent; unlike most settings, these texts do not keep their earlier
    // value.
    const char* Default;
};

constexpr ParText ParTexts[] = {
    {"UnderParTitle", &ScenarioClass::UnderParTitle, "GUI:NoUnderParTitle"},
    {"UnderParMessage", &ScenarioClass::UnderParMessage, "GUI:NoUnderParMessage"},
    {"OverParTitle", &ScenarioClass::OverParTitle, "GUI:NoOverParTitle"},
    {"OverParMessage", &ScenarioClass::OverParMessage, "GUI:NoOverParMessage"},
};

constexpr const char* ParTimeKeys[] = {"ParTimeEasy", "ParTimeMedium", "ParTimeHard"};

// Gives the time that belongs to ParTimeKeys[i], so both lists must stay in the same order. The
// index is not checked and must be 0 to 2.
int32_t* Par_Time(ScenarioClass& s, int32_t i)
{
    int32_t* const times[] = {&s.ParTimeEasy, &s.ParTimeMedium, &s.ParTimeHard};
    return times[i];
}

void Read_Flags(const GameINIClass& ini, ScenarioClass& s, const FlagKey* keys, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        s.*keys[i].Field = ini.Get_Bool(BASIC, keys[i].Name, s.*keys[i].Field);
    }
}

void Write_Flags(GameINIClass& ini, const ScenarioClass& s, const FlagKey* keys, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        ini.Put_Bool(BASIC, keys[i].Name, s.*keys[i].Field);
    }
}

// The order matters: Write_Basic writes the first three entries through this table and the other
// four by separate calls. A flag added at the end is read without further work but needs its own
// line in Write_Basic.
constexpr FlagKey FlagsAfterCap[] = {
    {"SkipScore", &ScenarioClass::SkipScore},
    {"OneTimeOnly", &ScenarioClass::OneTimeOnly},
    {"SkipMapSelect", &ScenarioClass::SkipMapSelect},
    {"TruckCrate", &ScenarioClass::TruckCrate},
    {"TrainCrate", &ScenarioClass::TrainCrate},
    {"FillSilos", &ScenarioClass::FillSilos},
    {"IgnoreGlobalAITriggers", &ScenarioClass::IgnoreGlobalAITriggers},
};

constexpr FlagKey GrowthFlags[] = {
    {"XeloriteGrowthEnabled", &ScenarioClass::XeloriteGrowthEnabled},
    {"VeinGrowthEnabled", &ScenarioClass::VeinGrowthEnabled},
    {"IceGrowthEnabled", &ScenarioClass::IceGrowthEnabled},
    {"XeloriteDeathToVisceroid", &ScenarioClass::XeloriteDeathToVisceroid},
    {"FreeRadar", &ScenarioClass::FreeRadar},
};

// The player's house of a single-player game: the one "Player" names, else
// the first.
HouseClass* Single_Player_House(const GameINIClass& ini)
{
    char name[PLAYER_NAME_SIZE];
    ini.Get_String(BASIC, "Player", "", name, sizeof(name));
    // An absent key gives the empty name, and a name that leads to no house gives null; both end
    // at the first house below. The result is null only when there are no houses at all.
    HouseClass* const named = HouseClass::Find_By_ID(HouseClass::Find_By_Name(name));
    if (named != nullptr) {
        return named;
    }
    return Houses.Count() > 0 ? Houses[0] : nullptr;
}

}  // namespace

int32_t NewINIFormat = 0;
// Functions reached through pointers. Read_Basic calls Assign_Houses for every game that is not
// GAME_NORMAL, and passes over the call when the pointer is null.
ScenarioINIRowTable ScenarioINIRows{&Assign_Houses, &Read_House_Base, &Write_House_Base};

// Lists the function pointers that still have to be filled in, each with the name of its owner.
// Read_Basic tests Recalc_Lighting itself, so an empty one means that its step is skipped, not
// that the load fails.
std::vector<ScenarioINIRowOwner> Scenario_INI_Missing_Rows()
{
    std::vector<ScenarioINIRowOwner> missing;
    if (TheaterRows.Recalc_Lighting == nullptr) {
        missing.push_back({"IsometricTileTypeClass::Recalc_Lighting", LIGHTING_OWNER});
    }
    return missing;
}

bool ScenarioClass::Read_Basic(GameINIClass& ini)
{
    Special.Read_INI(ini);

    Read_File_Name(ini, "NextScenario", NextScenario, FILE_NAME_LENGTH);
    Read_File_Name(ini, "AltNextScenario", AltNextScenario, FILE_NAME_LENGTH);
    for (const MovieKey& key : MovieKeys) {
        this->*key.Field = Get_Movie(ini, BASIC, key.Name, this->*key.Field);
    }
    MultiplayerOnly = ini.Get_Bool(BASIC, "MultiplayerOnly", MultiplayerOnly);
    TimerInherit = ini.Get_Bool(BASIC, "TimerInherit", TimerInherit);
    EndOfGame = ini.Get_Bool(BASIC, "EndOfGame", EndOfGame);
    Theme = Get_Theme(ini, BASIC, "Theme", Theme);
    NewINIFormat = ini.Get_Int(BASIC, "NewINIFormat", 0);
    // Limited from above only: 1.5 in the file is held as 1.0.
    CarryOverMoney = std::min(ini.Get_Double(BASIC, "CarryOverMoney", CarryOverMoney), 1.0);
    // One scale both ways: the file holds the field as it stands.
    CarryOverCap = ini.Get_Int(BASIC, "CarryOverCap", CarryOverCap);
    Read_Flags(ini, *this, FlagsAfterCap, std::size(FlagsAfterCap));
    Percent = ini.Get_Int(BASIC, "Percent", Percent);
    StartingDropships = ini.Get_Int(BASIC, "StartingDropships", StartingDropships);
    AllowableUnits = Read_INI_List<TechnoTypeClass*>(ini, BASIC, "AllowableUnits", AllowableUnits,
                                                     [](const char* name) { return Techno_Type_From_Name(name); });
    AllowableUnitMaximums = ini.Get_Integer_List(BASIC, "AllowableUnitMaximums", AllowableUnitMaximums);
    Read_Flags(ini, *this, GrowthFlags, std::size(GrowthFlags));
    HomeCell = ini.Get_Int(BASIC, "HomeCell", HomeCell);
    AltHomeCell = ini.Get_Int(BASIC, "AltHomeCell", AltHomeCell);

    // The lists are parallel, so each allowable unit needs a maximum at its own index. Three units
    // with the maximums "5" end up with 5, -1, -1.
    while (AllowableUnitMaximums.Count() < AllowableUnits.Count()) {
        AllowableUnitMaximums.Add(-1);
    }
    // The counts start again from zero, one for each maximum. This has to follow the padding, or
    // the added maximums would have no count.
    AllowableUnitsBuilt.Reset();
    for (int32_t i = 0; i < AllowableUnitMaximums.Count(); ++i) {
        AllowableUnitsBuilt.Add(0);
    }

    Read_Local_Variables(ini);
    Call_Back();

    for (int32_t i = 0; i < 3; ++i) {
        *Par_Time(*this, i) = ini.Get_Time(RANKING, ParTimeKeys[i], *Par_Time(*this, i));
    }
    for (const ParText& text : ParTexts) {
        ini.Get_String(RANKING, text.Name, text.Default, this->*text.Field, PAR_TEXT_LENGTH);
    }
    for (size_t i = 0; i < std::size(LightingKeys); ++i) {
        const LightingKey& key = LightingKeys[i];
        // Ordinary keys default to their own field, Ion keys to the ordinary field six places
        // earlier, which this loop has already read. With Red=0.8 and no IonRed, Red becomes 80,
        // the default is 80 / 100 = 0.8, and IonRed becomes 80 too. Moving an Ion key ahead of its
        // partner would hand it the value from before this read.
        const int32_t current = i < ION_OFFSET ? this->*key.Field : this->*LightingKeys[i - ION_OFFSET].Field;
        this->*key.Field = To_Units(ini.Get_Double(LIGHTING, key.Name, current / key.Scale), key.Scale);
    }
    // Both follow the ambient level just read, so no level from before the read stays current or
    // remains as a target.
    AmbientCurrent = Ambient;
    AmbientTarget = Ambient;
    // The scale of 1 leaves the number as it is; To_Units serves here only to make it whole and
    // keep it in range.
    NukeAmbientChangeRate = To_Units(ini.Get_Double(LIGHTING, "NukeAmbientChangeRate", NukeAmbientChangeRate), 1.0);

    SessionClass::Loading_Callback(55);
    Call_Back();

    // Only a single-player game takes its house from the file. Without any house PlayerPtr stays
    // null, PlayerCountry keeps its value, and the read still goes on and answers true.
    if (Session.Type == GAME_NORMAL) {
        PlayerPtr = Single_Player_House(ini);
        if (PlayerPtr == nullptr) {
            Mono_Printf("Basic: the scenario has no house for the player\n");
        } else {
            PlayerCountry = PlayerPtr->Type != nullptr ? PlayerPtr->Type->CountryIndex : 0;
        }
    } else if (ScenarioINIRows.Assign_Houses != nullptr) {
        ScenarioINIRows.Assign_Houses();
    }
    // Applies to the house from either branch above, and tests again because PlayerPtr may still
    // be null.
    if (PlayerPtr != nullptr) {
        PlayerPtr->IsHuman = true;
        PlayerPtr->IsPlayerControl = true;
        PlayerPtr->AIMode = 0;
    }

    SessionClass::Loading_Callback(58);
    Call_Back();
    // Has to come after the lighting keys are read. Without QuietLoad this function does no
    // recalculation.
    if (QuietLoad && TheaterRows.Recalc_Lighting != nullptr) {
        TheaterRows.Recalc_Lighting();
    }
    SessionClass::Loading_Callback(60);
    Call_Back();
    return true;
}

bool ScenarioClass::Write_Basic(GameINIClass& ini, bool network_map)
{
    // Emptying the section first matters for the keys written only under a condition: a label that
    // is now empty, or the single-player keys of a network map, would otherwise survive from
    // earlier contents.
    ini.Clear(BASIC);
    if (BriefingLabel[0] != '\0') {
        ini.Put_String(BASIC, "Briefing", BriefingLabel);
    }
    if (UINameLabel[0] != '\0') {
        ini.Put_String(BASIC, "UIName", UINameLabel);
    }
    Special.Write_INI(ini);

    ini.Put_String(BASIC, "NextScenario", NextScenario);
    ini.Put_String(BASIC, "AltNextScenario", AltNextScenario);
    ini.Put_Wide_String(BASIC, "Name", Description);
    ini.Put_Int(BASIC, "NewINIFormat", WRITTEN_FORMAT);
    ini.Put_Int(BASIC, "CarryOverCap", CarryOverCap);
    ini.Put_Bool(BASIC, "EndOfGame", EndOfGame);
    // The count of 3 covers SkipScore, OneTimeOnly and SkipMapSelect. The remaining flags of the
    // table are put one by one below, FillSilos only when the map is not a network map.
    Write_Flags(ini, *this, FlagsAfterCap, 3);
    ini.Put_Bool(BASIC, "Official", true);
    ini.Put_Bool(BASIC, "IgnoreGlobalAITriggers", IgnoreGlobalAITriggers);
    ini.Put_Bool(BASIC, "TruckCrate", TruckCrate);
    ini.Put_Bool(BASIC, "TrainCrate", TrainCrate);
    ini.Put_Int(BASIC, "Percent", Percent);
    std::string units;
    for (int32_t i = 0; i < AllowableUnits.Count(); ++i) {
        if (AllowableUnits[i] != nullptr) {
            // The comma goes in front of each name except the first, so the list neither begins
            // nor ends with one.
            units += units.empty() ? "" : ",";
            units += AllowableUnits[i]->IniName;
        }
    }
    ini.Put_String(BASIC, "AllowableUnits", units.c_str());
    ini.Put_Integer_List(BASIC, "AllowableUnitMaximums", AllowableUnitMaximums);
    Put_Theme(ini, BASIC, "Theme", Theme);

    if (!network_map) {
        // Without a player's house the name is written empty, and Single_Player_House then falls
        // back to the first house when the file is read.
        ini.Put_String(BASIC, "Player", PlayerPtr != nullptr ? PlayerPtr->IniName : "");
        for (const MovieKey& key : MovieKeys) {
            Put_Movie(ini, BASIC, key.Name, this->*key.Field);
        }
        ini.Put_Double(BASIC, "CarryOverMoney", CarryOverMoney);
        ini.Put_Bool(BASIC, "TimerInherit", TimerInherit);
        ini.Put_Bool(BASIC, "FillSilos", FillSilos);
        ini.Put_Int(BASIC, "StartingDropships", StartingDropships);
        ini.Put_Int(BASIC, "HomeCell", HomeCell);
        ini.Put_Int(BASIC, "AltHomeCell", AltHomeCell);
    }

    ini.Put_Int(BASIC, "MultiplayerOnly", MultiplayerOnly ? 1 : 0);
    Write_Flags(ini, *this, GrowthFlags, std::size(GrowthFlags));
    ini.Put_Int(BASIC, "InitTime", InitTime);

    Write_Local_Variables(ini);

    for (int32_t i = 0; i < 3; ++i) {
        ini.Put_Time(RANKING, ParTimeKeys[i], *Par_Time(*this, i));
    }
    for (const ParText& text : ParTexts) {
        ini.Put_String(RANKING, text.Name, this->*text.Field);
    }
    ini.Clear(LIGHTING);
    for (const LightingKey& key : LightingKeys) {
        // The reverse of To_Units: 75 is written as 0.75 for Ambient, and 8 as 0.008 for Ground.
        ini.Put_Double(LIGHTING, key.Name, this->*key.Field / key.Scale);
    }
    return true;
}

bool ScenarioClass::Read_Local_Variables(GameINIClass& ini)
{
    Read_Variable_Names(ini, LocalVariables, true);
    return true;
}

// Writes back what Read_Variable_Names takes in: record 3, named "Gate" and true, becomes
// "3=Gate,1". Unnamed records are left out, and clearing the section first drops entries whose
// record has since lost its name.
bool ScenarioClass::Write_Local_Variables(GameINIClass& ini)
{
    ini.Clear(VARIABLES);
    for (int32_t i = 0; i < VARIABLE_COUNT; ++i) {
        const VariableRecord& record = LocalVariables[i];
        if (record.Name[0] == '\0') {
            continue;
        }
        char entry[16];
        // A name has at most 39 characters, so with the comma, one digit and the terminator 42 of
        // the 48 bytes are used and nothing is cut.
        char value[VariableRecord::NAME_LENGTH + 8];
        std::snprintf(entry, sizeof(entry), "%d", static_cast<int>(i));
        std::snprintf(value, sizeof(value), "%s,%d", record.Name, record.Value ? 1 : 0);
        ini.Put_String(VARIABLES, entry, value);
    }
    return true;
}

bool ScenarioClass::Read_Global_Variable_Names(GameINIClass& ini)
{
    Read_Variable_Names(ini, GlobalVariables, false);
    return true;
}
