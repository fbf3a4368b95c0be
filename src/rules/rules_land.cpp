/*
 * Reads the land, jumpjet, movie, command bar and colour sections of the rules into the RulesClass
 * record and several global tables. Land and jumpjet values follow key tables, which are also
 * handed out as spans so that other code sees the same rows. A further reading overwrites land
 * records and command slots, while movies and colours add up. Movies and Clear_Movies work as a
 * pair: the first allocates the name texts, the second frees them.
 */
#include "rules/rules_land.h"

#include <cstring>
#include <new>
#include <strings.h>

#include "app/globals.h"
#include "display/tab.h"
#include "foundation/debug.h"
#include "graphics/movie/movie_play.h"
#include "graphics/shape/color_scheme.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "rules/rules.h"
#include "rules/rules_key.h"

LandCharacteristicsStruct LandCharacteristics[LAND_COUNT];

namespace {

using R = RulesClass;

// The position is the land index, so Clear is 0 and Tunnel is 10; names must keep the order of
// LandType.
constexpr const char* LandNames[LAND_COUNT] = {
    "Clear", "Road", "Water", "Rock", "Wall", "Xelorite", "Beach", "Rough", "Ice", "Railroad", "Tunnel", "Weeds",
};

constexpr LandSpeedKey LandSpeedKeys[] = {
    {"Hover", SPEED_HOVER},   {"Foot", SPEED_FOOT},   {"Track", SPEED_TRACK},
    {"Wheel", SPEED_WHEEL},   {"Float", SPEED_FLOAT}, {"Amphibious", SPEED_AMPHIBIOUS},
    {"FloatBeach", SPEED_FLOAT_BEACH},
};

constexpr RulesKey JumpjetControlsKeys[] = {
    {"TurnRate", RulesValueKind::INTEGER, &R::JumpjetTurnRate, 3},
    {"Speed", RulesValueKind::INTEGER, &R::JumpjetSpeed, 30},
    {"Climb", RulesValueKind::REAL, &R::JumpjetClimb, 5.0},
    {"CruiseHeight", RulesValueKind::INTEGER, &R::JumpjetCruiseHeight, 400},
    {"Acceleration", RulesValueKind::REAL, &R::JumpjetAcceleration, 0.25},
    {"WobblesPerSecond", RulesValueKind::REAL, &R::JumpjetWobblesPerSecond, 0.25},
    {"WobbleDeviation", RulesValueKind::INTEGER, &R::JumpjetWobbleDeviation, 40},
};

// Longest movie name and button list read.
constexpr int32_t MOVIE_NAME_SIZE = 32;
constexpr int32_t BUTTON_LIST_SIZE = 512;
constexpr const char* NO_MOVIE = "<none>";

float Land_Speed(double value)
{
    return static_cast<float>(value > LAND_SPEED_MAX ? LAND_SPEED_MAX : value);
}

}  // namespace

std::span<const char* const> Land_Names()
{
    return LandNames;
}

std::span<const LandSpeedKey> Land_Speed_Keys()
{
    return LandSpeedKeys;
}

std::span<const RulesKey> Jumpjet_Controls_Keys()
{
    return JumpjetControlsKeys;
}

bool RulesClass::Land_Characteristics(GameINIClass& ini)
{
    for (int32_t land = 0; land < LAND_COUNT; ++land) {
        const char* const section = LandNames[land];
        // A land without a section keeps its whole record, so a later reading can change one land
        // alone.
        if (ini.Find_Section(section) == nullptr) {
            continue;
        }
        LandCharacteristicsStruct& record = LandCharacteristics[land];
        for (const LandSpeedKey& key : LandSpeedKeys) {
            // A key missing from a present section gives 1.0, not the value read earlier. A factor
            // of 1.5 is cut to 1.0, while 0.6 stays.
            record.Speeds[key.Speed] = Land_Speed(ini.Get_Double(section, key.Key, 1.0));
            if (key.Speed == SPEED_WHEEL) {
                // Winged is filled in on the Wheel pass, so without the Wheel row in LandSpeedKeys
                // it would stay at 0.
                record.Speeds[SPEED_WINGED] = 1.0f;
            }
        }
        record.Buildable = ini.Get_Bool(section, LAND_BUILDABLE_KEY, false);
    }
    return true;
}

bool RulesClass::Jumpjet_Controls(GameINIClass& ini)
{
    return Read_Keys(*this, ini, JUMPJET_SECTION, JumpjetControlsKeys);
}

bool RulesClass::Movies(GameINIClass& ini)
{
    if (ini.Find_Section(MOVIES_SECTION) == nullptr) {
        return false;
    }
    const int32_t count = ini.Entry_Count(MOVIES_SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const entry = ini.Get_Entry(MOVIES_SECTION, i);
        char name[MOVIE_NAME_SIZE];
        // A missing value comes back as NO_MOVIE, which the test below drops along with empty
        // names and those already known.
        ini.Get_String(MOVIES_SECTION, entry, NO_MOVIE, name, sizeof(name));
        // "<none>" names no movie; taken literally it would be added again
        // on every reading.
        if (name[0] == '\0' || Movie_From_Name(name) >= 0 || strcasecmp(name, NO_MOVIE) == 0) {
            continue;
        }
        char* copy = new (std::nothrow) char[std::strlen(name) + 1];
        if (copy == nullptr) {
            continue;
        }
        std::strcpy(copy, name);
        // MovieCopies records what must be freed, so it takes the copy first. If MovieNames then
        // refuses it, the last entry is taken off again before the text is freed.
        if (!MovieCopies.Add(copy)) {
            delete[] copy;
            continue;
        }
        if (!MovieNames.Add(copy)) {
            MovieCopies.Delete(MovieCopies.Count() - 1);
            delete[] copy;
        }
    }
    return true;
}

void RulesClass::Clear_Movies()
{
    // The names go before their text is freed, so MovieNames is not left with dangling pointers.
    MovieNames.Clear();
    for (int32_t i = 0; i < MovieCopies.Count(); ++i) {
        delete[] MovieCopies[i];
    }
    MovieCopies.Clear();
}

bool RulesClass::Advanced_Command_Bar(GameINIClass& ini, bool multiplayer)
{
    const char* const section = multiplayer ? MULTIPLAYER_COMMAND_BAR_SECTION : COMMAND_BAR_SECTION;
    if (ini.Find_Section(section) == nullptr) {
        return false;
    }
    // From here the old bar is gone, even if the list turns out empty; without a section it was
    // left as it was.
    for (int32_t& slot : TabClass::CommandSlots) {
        slot = -1;
    }
    TabClass::CommandSlotCount = 0;
    char list[BUTTON_LIST_SIZE];
    if (ini.Get_String(section, COMMAND_BAR_KEY, "", list, sizeof(list)) == 0) {
        return true;
    }
    int32_t pieces = 0;
    // Each comma ends a piece in place. A piece matching no command still uses up its slot, left
    // at -1: with only A and C known, and room for three, "A,B,C" fills slots 0 and 2 and gives a
    // count of 3. Matching is exact, so case and spaces matter.
    for (char* piece = list;; ++pieces) {
        char* const comma = std::strchr(piece, ',');
        if (comma != nullptr) {
            *comma = '\0';
        }
        // The bar has no room for more.
        if (pieces < TabClass::COMMAND_SLOTS) {
            for (int32_t command = 0; command < TabClass::COMMAND_COUNT; ++command) {
                if (std::strcmp(piece, TabClass::CommandNames[command]) == 0) {
                    TabClass::CommandSlots[pieces] = command;
                    break;
                }
            }
        }
        if (comma == nullptr) {
            // The break skips the loop's own increment, so the last piece is counted here.
            ++pieces;
            break;
        }
        piece = comma + 1;
    }
    TabClass::CommandSlotCount = pieces < TabClass::COMMAND_SLOTS ? pieces : TabClass::COMMAND_SLOTS;
    return true;
}

bool RulesClass::Command_Bar_Step(GameINIClass& ini)
{
    return Advanced_Command_Bar(ini, Session.Type != GAME_NORMAL && Session.Type != GAME_SKIRMISH);
}

bool RulesClass::Colors(GameINIClass& ini)
{
    if (ini.Find_Section(COLORS_SECTION) == nullptr) {
        return false;
    }
    const int32_t count = ini.Entry_Count(COLORS_SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const name = ini.Get_Entry(COLORS_SECTION, i);
        // The count covers earlier readings too. Once it reaches 1024, each further entry is
        // logged and skipped, even one naming a known colour.
        if (ColorSchemeRegistry::Color_Count() >= MAX_COLOR_NAMES) {
            Mono_Printf("Color %s not added: %d colors are the most rules may name\n", name,
                        static_cast<int>(MAX_COLOR_NAMES));
            continue;
        }
        const GameINIClass::ByteTriple hsv = ini.Get_HSV(COLORS_SECTION, name, {0, 0, 0});
        const HSVClass color(hsv[0], hsv[1], hsv[2]);
        ColorSchemeRegistry::Add_Color(name, color);
        for (const int32_t shades : COLOR_SHADES) {
            ColorScheme::Find_Index_Or_Add(name, color, UnitPalette, GamePalette, shades);
        }
    }
    return true;
}
