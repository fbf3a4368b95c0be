/*
 * Reads the rules INIs into one RulesClass object by walking a fixed table of steps. A scenario
 * start goes through Initialize, which empties the colour schemes and registries and then runs
 * Process on the main INI, the language INI and the game mode's INI in turn, so a later file
 * overrides an earlier one. Process hands the step table to Run_Rules_Steps, which either fills a
 * type registry from a list section or calls a member reader. The key tables drive the
 * constructor's defaults and Detach alike. The Missing functions report what has no reader or
 * caller yet.
 */
#include "rules/rules.h"

#include <array>

#include "app/globals.h"
#include "foundation/no_init.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "map/objects/xelorite.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "rules/rules_key.h"
#include "rules/rules_steps.h"
#include "rules/type_registry.h"

namespace {

// The chosen game mode's INI, when the session is a multiplayer one that has
// chosen a mode; null otherwise.
GameINIClass* GameModeINI()
{
    // The null test must come before the call below, which goes through the pointer.
    if (Session.Type == GAME_NORMAL || Session.GameMode == nullptr) {
        return nullptr;
    }
    return Session.GameMode->Get_INI();
}

constexpr const char* LANGUAGE_RULES = "LANGRULE.INI";

// Row order is reading order. A row with a ListOf other than RTTI_NONE is a list section and
// leaves Read null; the others name their reader. Sides follows Countries because it assigns sides
// to countries.
constexpr RulesStep Steps[] = {
    {1, "Colors", RTTI_NONE, &RulesClass::Colors},
    {2, "Countries", RTTI_HOUSETYPE, nullptr},
    {3, "Sides", RTTI_NONE, &RulesClass::Sides},
    {4, "OverlayTypes", RTTI_OVERLAYTYPE, nullptr},
    {5, "SuperWeaponTypes", RTTI_SUPERWEAPONTYPE, nullptr},
    {6, "Warheads", RTTI_WARHEADTYPE, nullptr},
    {7, "SmudgeTypes", RTTI_SMUDGETYPE, nullptr},
    {8, "TerrainTypes", RTTI_TERRAINTYPE, nullptr},
    {9, "BuildingTypes", RTTI_BUILDINGTYPE, nullptr},
    {10, "VehicleTypes", RTTI_UNITTYPE, nullptr},
    {11, "AircraftTypes", RTTI_AIRCRAFTTYPE, nullptr},
    {12, "InfantryTypes", RTTI_INFANTRYTYPE, nullptr},
    {13, "Animations", RTTI_ANIMTYPE, nullptr},
    {14, "VoxelAnims", RTTI_VOXELANIMTYPE, nullptr},
    {15, "Particles", RTTI_PARTICLETYPE, nullptr},
    {16, "ParticleSystems", RTTI_PARTICLESYSTEMTYPE, nullptr},
    {17, "JumpjetControls", RTTI_NONE, &RulesClass::Jumpjet_Controls},
    {18, "MultiplayerDialogSettings", RTTI_NONE, &RulesClass::Multiplayer_Dialog_Settings},
    {19, "AI", RTTI_NONE, &RulesClass::AI},
    {20, "Powerups", RTTI_NONE, &RulesClass::Powerups},
    {21, "land characteristics", RTTI_NONE, &RulesClass::Land_Characteristics},
    {22, "IQ", RTTI_NONE, &RulesClass::IQ},
    {23, "General", RTTI_NONE, &RulesClass::General},
    {24, "type data", RTTI_NONE, &RulesClass::Read_Type_Data},
    {25, "Easy, Normal, Difficult", RTTI_NONE, &RulesClass::Difficulty},
    {26, "CrateRules", RTTI_NONE, &RulesClass::Crate_Rules},
    {27, "CombatDamage", RTTI_NONE, &RulesClass::Combat_Damage},
    {28, "Radiation", RTTI_NONE, &RulesClass::Radiation},
    {29, "ElevationModel", RTTI_NONE, &RulesClass::Elevation_Model},
    {30, "WallModel", RTTI_NONE, &RulesClass::Wall_Model},
    {31, "AudioVisual", RTTI_NONE, &RulesClass::Audio_Visual},
    {32, "SpecialWeapons", RTTI_NONE, &RulesClass::Special_Weapons},
    {33, "Xelorites", RTTI_NONE, &RulesClass::Xelorite_Types},
    {34, "AdvancedCommandBar", RTTI_NONE, &RulesClass::Command_Bar_Step},
};

}  // namespace

// Each section adds its own table.
std::array<std::span<const RulesKey>, 12> Rules_Key_Tables()
{
    // The count in the return type must grow with a new table. One left out here gets no defaults
    // from the constructor and is passed over by Detach.
    return {General_Keys(),         Combat_Damage_Keys(), Radiation_Keys(),       Elevation_Model_Keys(),
            Wall_Model_Keys(),      Jumpjet_Controls_Keys(), Audio_Visual_Keys(), AI_Keys(),
            IQ_Keys(),              Multiplayer_Dialog_Settings_Keys(), Special_Weapons_Keys(),
            Crate_Rules_Keys()};
}

RulesClass::RulesClass()
    : TavoIcon(nullptr)
    , Difficulties{StandardDifficulty, StandardDifficulty, StandardDifficulty}
    , MaxPlayers(8)
    , OccupantsExitSound(-1)
    , AircraftSearchRadius(8192)
    , ConditionGreen(1.0)
{
    // Runs after the initializers above, which cover fields that no key table sets.
    for (const std::span<const RulesKey> keys : Rules_Key_Tables()) {
        Set_Key_Defaults(*this, keys);
    }
}

// The lists start empty; every other field keeps the loaded value, colours
// included.
RulesClass::RulesClass(const NoInitClass& marker)
    : RadColor(marker)
    , LocalRadarColor(marker)
    , LineTrailColorOverride(marker)
    , ChronoBeamColor(marker)
{
}

RulesClass::~RulesClass()
{
    // MovieNames is shared, and Clear_Movies empties it whole, so an object that added no names
    // must leave it alone.
    if (MovieCopies.Count() > 0) {
        Clear_Movies();
    }
    delete TavoIcon;
}

void RulesClass::Initialize(GameINIClass& ini)
{
    // The Colors step makes a scheme only if it does not exist, so schemes left from an earlier
    // scenario would survive with their old colours.
    Empty_Registry(ColorSchemes);
    ColorSchemes.Clear();
    ColorSchemeRegistry::Clear_Colors();

    Empty_Rules_Registries();
    // Only the main INI passes through here. Process has no such step, so the language and mode
    // INIs cannot change MaxPlayers.
    Maximums(ini);
    Process(ini);

    GameFileClass file(LANGUAGE_RULES);
    if (file.Is_Available()) {
        GameINIClass language;
        // A file whose digest is missing or wrong is not read, and ends the
        // reading here.
        if (language.Load(file, true, false) > 1) {
            return;
        }
        Process(language);
    }

    // Overrides work key by key except in the difficulty sections: if the main INI gives Easy a
    // Cost of 0.8 and the mode's Easy section sets only Armor, Cost returns to 1.0.
    if (GameINIClass* const mode = GameModeINI()) {
        Process(*mode);
    }
}

void RulesClass::Process(GameINIClass& ini)
{
    Run_Rules_Steps(*this, ini, Type_Maker);
}

bool RulesClass::Xelorite_Types(GameINIClass& ini)
{
    return XeloriteClass::Read_Types(ini);
}

bool RulesClass::Maximums(GameINIClass& ini)
{
    if (ini.Find_Section("Maximums") != nullptr) {
        // The current value is the fallback, so without the key a new object keeps its 8.
        MaxPlayers = ini.Get_Int("Maximums", "Players", MaxPlayers);
    }
    return true;
}

void RulesClass::Detach(AbstractClass* object, bool)
{
    // The flag is ignored: references are dropped the same way for either value.
    for (const std::span<const RulesKey> keys : Rules_Key_Tables()) {
        Drop_From_Keys(*this, keys, object);
    }
}

std::span<const RulesStep> Rules_Steps()
{
    return Steps;
}

void Run_Rules_Steps(RulesClass& rules, GameINIClass& ini, TypeMakerLookup makers)
{
    for (const RulesStep& step : Steps) {
        if (step.ListOf != RTTI_NONE) {
            // A list whose type has no maker is skipped silently; Missing_Rules_Steps is what
            // reveals it.
            if (const TypeMaker make = makers(step.ListOf)) {
                Read_List_Section(ini, step.Section, make);
            }
        } else if (step.Read != nullptr) {
            (rules.*step.Read)(ini);
        }
    }
}

std::vector<const RulesStep*> Missing_Rules_Steps(TypeMakerLookup makers)
{
    std::vector<const RulesStep*> missing;
    for (const RulesStep& step : Steps) {
        // Mirrors the two skips in Run_Rules_Steps and must change with them. Countries is
        // reported when its maker is null, Sides only if its reader were null.
        if (step.ListOf != RTTI_NONE ? makers(step.ListOf) == nullptr : step.Read == nullptr) {
            // The pointers stay valid because Steps lasts as long as the program.
            missing.push_back(&step);
        }
    }
    return missing;
}

std::vector<const char*> Missing_Initialize_Steps()
{
    return {};
}

std::vector<RulesCaller> Missing_Rules_Callers()
{
    // Start-up reads the art INI's movies right after the rules' colours,
    // and the presentation and dialog settings before any scenario.
    constexpr const char* STARTUP = "Game initialisation, campaign list, game settings; demo content v2";
    return {{"Movies", STARTUP}, {"AudioVisual", STARTUP}, {"MultiplayerDialogSettings", STARTUP}};
}

std::vector<RowOwner> Missing_Rules_Save_Rows()
{
    constexpr const char* SAVE_LOAD = "Save and load of a whole game";
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, RulesSaveRows, Save, SAVE_LOAD)
    LIST_MISSING_ROW(missing, RulesSaveRows, Load, SAVE_LOAD)
    return missing;
}
