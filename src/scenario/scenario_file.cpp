/*
 * Reads a scenario file into the game's globals and writes the running scenario back, both driven
 * by tables of steps. Reading by name loads the text first, then hands it to the other
 * Read_Scenario_INI, which runs Steps in array order and stops at the first one that answers
 * false. The steps pass their results on through Scen, Rules, Session and GlobalSpecial, so their
 * order matters: rules come before houses, and type lists before the objects on the map. Writing
 * runs WriteSteps into one INI and then saves it through a temporary file in the user's map
 * folder.
 */
#include "scenario/scenario_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ai/ai_trigger_type.h"
#include "ai/house.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "app/side_archives.h"
#include "app/theater_setup.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "game/game_loop.h"
#include "io/file/bare_name.h"
#include "io/file/game_file.h"
#include "io/file/raw_file.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "locomotion/tube.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "map/objects/smudge.h"
#include "map/objects/terrain.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "map/theater/light_source.h"
#include "map/theater/theater.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "platform/os/user_folder.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/mp_setup.h"
#include "scenario/scenario.h"
#include "scenario/tag_type.h"
#include "scenario/trigger_type.h"

namespace {

constexpr const char* AIRCRAFT = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
constexpr const char* RADAR = "Radar";
constexpr const char* BEACONS = "Running/input/drawing plans, player list, beacons";
constexpr const char* LOADING_SCREEN = "Loading screens, campaign map select, graphic menus, score screens";
constexpr const char* GAME_SETTINGS = "Game initialisation, campaign list, game settings; demo content v2";
constexpr const char* MAP_PREVIEW = "Loading screens, campaign map select, graphic menus, score screens";

constexpr size_t SCENARIO_NAME_LENGTH = 63;
constexpr const char* MISSION_FILE = "MISSION.INI";

// Whether the map being read is a generated one.
bool ReadingRandom = false;

bool Is_Single_Player()
{
    return Session.Type == GAME_NORMAL;
}

bool Ends_With(const char* name, const char* extension)
{
    const size_t length = std::strlen(name);
    const size_t tail = std::strlen(extension);
    // The strict comparison refuses a name that is nothing but an extension (".MAP" has length 4,
    // not above 4) and keeps the offset from going below zero. For "a.map" the comparison starts
    // at index 1.
    return length > tail && strcasecmp(name + length - tail, extension) == 0;
}

// The file's text: the archives and the data folder first, then the user's
// map folder. False when no such file can be read; a missing or wrong
// digest still reads (the check's answer is only a result above 1).
bool Load_Scenario_Text(GameINIClass& ini, const char* name, bool check_digest)
{
    // Checked before anything else because the name is joined to the map folder's path as it
    // stands.
    if (!Is_Scenario_File_Name(name)) {
        return false;
    }
    GameFileClass file(name);
    if (file.Is_Available()) {
        // Once the first lookup finds the file, its result is final: a file that is there but
        // cannot be loaded does not lead on to the user's map folder.
        return ini.Load(file, check_digest, false) > 0;
    }
    const std::string path = std::string(User_Map_Folder()) + "/" + name;
    RawFileClass user(path.c_str());
    return user.Is_Available() && ini.Load(user, check_digest, false) > 0;
}

// The text of a rules-like side file (the per-map rules), found as a
// scenario is; false when there is none.
bool Load_Side_File(GameINIClass& ini, const char* name)
{
    return Load_Scenario_Text(ini, name, false);
}

void Progress(int32_t percent)
{
    SessionClass::Loading_Callback(percent);
}

// The step table holds plain function pointers, which cannot carry an argument, so each percentage
// becomes its own function: Step_Progress<30> reports 30. It answers true, as progress can't end
// the reading.
template <int32_t Percent>
bool Step_Progress(GameINIClass&)
{
    Progress(Percent);
    return true;
}

bool Step_Service(GameINIClass&)
{
    Call_Back();
    return true;
}

// ---- The steps ----

bool Step_Clear(GameINIClass&)
{
    Mono_Printf("Clearing old scenario\n");
    // The INI being read is held by the caller, so clearing does not touch it. Scen->ScenarioName
    // was set before this step and Step_Side_Files reads it afterwards, so it has to survive
    // Scen->Reset.
    Clear_Scenario();
    return true;
}

// The single-player difficulty is the one chosen before the start (its
// choosing is another part's); the session gives the others'.
bool Step_Difficulty(GameINIClass&)
{
    if (Is_Single_Player()) {
        // Fog is switched off in both words because single player never gets the later copy from
        // GlobalSpecial to Scen->Special, and Step_Fog looks at Scen->Special.
        Scen->Special.IsFogOfWar = 0;
        GlobalSpecial.IsFogOfWar = 0;
    } else {
        Scen->Difficulty = Session.Options.AIDifficulty;
    }
    // The mirror image of the difficulty on a scale of 0 to 2: 0 gives 2, 1 gives 1 and 2 gives 0.
    Scen->CDifficulty = 2 - Scen->Difficulty;
    return true;
}

bool Step_Init_Time(GameINIClass& scenario)
{
    Scen->InitTime = scenario.Get_Int("Basic", "InitTime", 10000);
    return true;
}

void Copy_Text(char* to, size_t size, const char* from)
{
    // Cuts a text that is too long and still terminates it. The text goes in as an argument, not
    // as the format, so a percent sign in it stays a plain character.
    std::snprintf(to, size, "%s", from);
}

// At most size - 1 units and a terminator.
void Copy_Wide(WideChar* to, size_t size, const WideChar* from)
{
    size_t i = 0;
    // A null source gives an empty text. With size 4 the loop stops at i = 3 and the terminator
    // lands in to[3]. The size counts units, not bytes, and must be at least 1.
    for (; i + 1 < size && from != nullptr && from[i] != 0; ++i) {
        to[i] = from[i];
    }
    to[i] = 0;
}

const WideChar* Text_Of(const char* label)
{
    return StringTable_Fetch(label, __FILE__, __LINE__);
}

// The mission's texts and loading-screen keys from MISSION.INI, each read
// only when the section holds it.
void Read_Mission_Texts()
{
    GameINIClass mission;
    GameFileClass file(MISSION_FILE);
    // Leaving here keeps the description and briefing as they are. Past this point both are
    // emptied, even when the mission file has no section for this scenario.
    if (!file.Is_Available() || mission.Load(file, false, false) == 0) {
        return;
    }
    Scen->Description[0] = 0;
    Scen->BriefingText[0] = 0;
    // The section is named after the whole file name, extension included.
    const char* const section = Scen->ScenarioName;
    if (!Is_Scenario_File_Name(section) || mission.Find_Section(section) == nullptr) {
        return;
    }
    char text[1024];
    if (mission.Is_Present(section, "Name")) {
        mission.Get_String(section, "Name", "", text, sizeof(text));
        Narrow_To_Wide(Scen->Description, text, ScenarioClass::DESCRIPTION_LENGTH - 1);
    }
    if (mission.Is_Present(section, "Briefing")) {
        // The label itself is kept in Scen; the briefing shown is the string table's text for it.
        // An empty label leaves the briefing empty.
        mission.Get_String(section, "Briefing", "", Scen->BriefingLabel, sizeof(Scen->BriefingLabel));
        if (Scen->BriefingLabel[0] != 0) {
            Copy_Wide(Scen->BriefingText, ScenarioClass::BRIEFING_LENGTH, Text_Of(Scen->BriefingLabel));
        }
    }
    // Read after "Name" on purpose: both fill Description, so a non-empty UIName label replaces
    // the plain name, while an empty one leaves it standing.
    if (mission.Is_Present(section, "UIName")) {
        mission.Get_String(section, "UIName", "", Scen->UINameLabel, sizeof(Scen->UINameLabel));
        if (Scen->UINameLabel[0] != 0) {
            Copy_Wide(Scen->Description, ScenarioClass::DESCRIPTION_LENGTH, Text_Of(Scen->UINameLabel));
        }
    }
    // Each row ties a key to its field and the field's size. The sizes come from sizeof, which
    // holds only while these fields are arrays inside Scen; for a pointer it would give the
    // pointer's size.
    const struct {
        const char* Key;
        char* Field;
        size_t Size;
    } texts[] = {
        {"LSLoadMessage", Scen->LSLoadMessage, sizeof(Scen->LSLoadMessage)},
        {"LSLoadBriefing", Scen->LSLoadBriefing, sizeof(Scen->LSLoadBriefing)},
        {"LS640BkgdName", Scen->LS640BkgdName, sizeof(Scen->LS640BkgdName)},
        {"LS800BkgdName", Scen->LS800BkgdName, sizeof(Scen->LS800BkgdName)},
    };
    for (const auto& entry : texts) {
        if (mission.Is_Present(section, entry.Key)) {
            entry.Field[0] = 0;
            mission.Get_String(section, entry.Key, "", entry.Field, int32_t(entry.Size));
        }
    }
    // A missing key leaves its position alone, and the current value also serves as the fallback
    // of Get_Int.
    const struct {
        const char* Key;
        int32_t* Field;
    } numbers[] = {
        {"LS640BriefLocX", &Scen->LS640BriefLocX},
        {"LS640BriefLocY", &Scen->LS640BriefLocY},
        {"LS800BriefLocX", &Scen->LS800BriefLocX},
        {"LS800BriefLocY", &Scen->LS800BriefLocY},
    };
    for (const auto& entry : numbers) {
        if (mission.Is_Present(section, entry.Key)) {
            *entry.Field = mission.Get_Int(section, entry.Key, *entry.Field);
        }
    }
}

// Single player: the map's own rules file (its name with ".INI"), then the
// mission's texts.
bool Step_Side_Files(GameINIClass&)
{
    if (!Is_Single_Player()) {
        return true;
    }
    std::string name = Scen->ScenarioName;
    // Only the last extension is replaced: "abc.map" asks for "abc.INI", and "a.b.map" for
    // "a.b.INI". A scenario already named "abc.INI" yields its own name, so its text is then
    // processed as rules here too.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    name += ".INI";
    GameINIClass map_rules;
    // A map without a rules file is normal and does not end the reading.
    if (Load_Side_File(map_rules, name.c_str())) {
        Rules->Process(map_rules);
    }
    Read_Mission_Texts();
    return true;
}

bool Step_Fix_Ups_Reset(GameINIClass&)
{
    // Anything still queued belongs to the scenario that went.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return true;
}

bool Step_Tactical_View(GameINIClass&)
{
    delete TacticalMap;
    TacticalMap = new Tactical();
    return true;
}

bool Step_Theater(GameINIClass& scenario)
{
    // A map that names no theater gets the temperate one. The theater has to be set up before the
    // map step reads the cells.
    Init_Theater(Get_TheaterType(scenario, "Map", "Theater", THEATER_TEMPERATE));
    return true;
}

bool Step_Command_Bar(GameINIClass&)
{
    Rules->Advanced_Command_Bar(RulesINI, !Is_Single_Player());
    return true;
}

bool Step_Rules_Initialize(GameINIClass&)
{
    // Works from RulesINI, the general rules; Step_Rules_Process lays the scenario's own values
    // over them, so the two cannot change places.
    Rules->Initialize(RulesINI);
    return true;
}

bool Step_Variable_Names(GameINIClass&)
{
    // The names come from RulesINI and not from the scenario, unlike most of what is read here.
    Scen->Read_Global_Variable_Names(RulesINI);
    return true;
}

bool Step_Rules_Process(GameINIClass& scenario)
{
    Rules->Process(scenario);
    return true;
}

// The player's side: that of the house [Basic] "Player" names (not side 0
// for an unknown house) in single player, else that of the first player's
// country.
int32_t Player_Side(GameINIClass& scenario)
{
    if (Is_Single_Player()) {
        char name[32];
        scenario.Get_String("Basic", "Player", "Americans", name, sizeof(name));
        // Looks among the houses that exist now, so in single player HouseClass::Read_Scenario_INI
        // must have run. Without the key the name is "Americans"; a house that is unknown or has
        // no type gives side 1.
        const HouseClass* const house = HouseClass::Find_By_ID(HouseClass::Find_By_Name(name));
        return house != nullptr && house->Type != nullptr ? house->Type->Side : 1;
    }
    if (Session.Players.Count() > 0) {
        const int32_t country = Session.Players[0]->Country;
        // A country outside the registry, such as -1, falls through to side 0, as does a session
        // without players.
        if (country >= 0 && country < HouseTypeRegistry.Count()) {
            return HouseTypeRegistry[country]->Side;
        }
    }
    return 0;
}

// Sets the art flag and opens the side's archives. Its answer is the one result that can end the
// reading, through Step_Houses or Step_After_Basic.
bool Prepare_Player_Side(GameINIClass& scenario)
{
    const int32_t side = Player_Side(scenario);
    Scen->FirstSideArt = side == 0;
    return Prepare_Side_Mixfiles(side);
}

bool Step_Houses(GameINIClass& scenario)
{
    // In other modes the file's houses are not read; the side then comes from the session's first
    // player.
    if (Is_Single_Player()) {
        HouseClass::Read_Scenario_INI(scenario);
    }
    return Prepare_Player_Side(scenario);
}

bool Step_Basic(GameINIClass& scenario)
{
    Scen->Read_Basic(scenario);
    return true;
}

bool Step_After_Basic(GameINIClass& scenario)
{
    if (Is_Single_Player()) {
        // Works the side out again now that [Basic] has been read, and can fail just as it can in
        // Step_Houses.
        return Prepare_Player_Side(scenario);
    }
    // Outside single player only the art flag is worked out again; the archives opened by
    // Step_Houses are left as they are.
    Scen->FirstSideArt = Player_Side(scenario) == 0;
    if (Session.GameMode != nullptr) {
        Session.GameMode->Scenario_Read();
    }
    return true;
}

bool Step_Options_Word(GameINIClass&)
{
    // The option can only take bridge destruction away. When it is on, the flag keeps whatever
    // value it already has.
    if (!Is_Single_Player() && !Session.Options.BridgeDestruction) {
        GlobalSpecial.IsDestroyableBridges = 0;
    }
    GlobalSpecial.Apply();
    return true;
}

bool Step_Team_Types(GameINIClass& scenario)
{
    // The shared AI file goes first with the flag true, then the scenario's own with false.
    // Scripts, task forces and AI triggers follow the same pattern, and their writers pass false
    // too.
    TeamTypeClass::Read_Scenario_INI(AIINI, true);
    TeamTypeClass::Read_Scenario_INI(scenario, false);
    return true;
}

bool Step_AI_Trigger_Types(GameINIClass& scenario)
{
    AITriggerTypeClass::Read_Scenario_INI(AIINI, true);
    AITriggerTypeClass::Read_Scenario_INI(scenario, false);
    return true;
}

bool Step_Movement_Zones(GameINIClass&)
{
    // Waits until the end of order 15, when scripts and task forces, which are read after the team
    // types, are in as well.
    TeamTypeClass::Compute_All_Movement_Zones();
    return true;
}

// A generated map's set-up runs after its generation instead.
bool Step_Multiplayer_Setup(GameINIClass& scenario)
{
    if (Session.Type != GAME_NORMAL && !ReadingRandom) {
        // A map that does not say whether it is official counts as not official.
        Post_Read_Setup(scenario.Get_Bool("Basic", "Official", false));
    }
    return true;
}

bool Step_Script_Types(GameINIClass& scenario)
{
    ScriptTypeClass::Read_Scenario_INI(AIINI, true);
    ScriptTypeClass::Read_Scenario_INI(scenario, false);
    return true;
}

bool Step_Task_Forces(GameINIClass& scenario)
{
    TaskForceClass::Read_Scenario_INI(AIINI, true);
    TaskForceClass::Read_Scenario_INI(scenario, false);
    return true;
}

// [Triggers] with [Events] and [Actions].
bool Step_Triggers(GameINIClass& scenario)
{
    TriggerTypeClass::Read_Scenario_INI(scenario);
    return true;
}

bool Step_Tags(GameINIClass& scenario)
{
    TagTypeClass::Read_Scenario_INI(scenario);
    return true;
}

bool Step_Map(GameINIClass& scenario)
{
    // Damage is only logged. The step still answers true, so the rest of the scenario is read over
    // whatever part of the map came through; Step_Overlays does the same.
    if (!GameMap.Read_INI(scenario)) {
        Mono_Printf("Read_Scenario_INI: the map sections are damaged\n");
    }
    return true;
}

bool Step_Tubes(GameINIClass& scenario)
{
    TubeClass::Read_INI(scenario);
    return true;
}

bool Step_Redraw(GameINIClass&)
{
    GameMap.Flag_To_Redraw(1);
    return true;
}

bool Step_Overlays(GameINIClass& scenario)
{
    if (!OverlayClass::Read_INI(scenario)) {
        Mono_Printf("Read_Scenario_INI: the overlay packs are damaged\n");
    }
    return true;
}

bool Step_Overlay_Post_Pass(GameINIClass&)
{
    OverlayClass::Reset_Veins();
    return true;
}

bool Step_Terrain(GameINIClass& scenario)
{
    TerrainClass::Read_INI(scenario);
    return true;
}

bool Step_Veins(GameINIClass&)
{
    VeinholeMonsterClass::Init_Veins(true);
    return true;
}

bool Step_Resource_Lists(GameINIClass&)
{
    // Both lists are built after the overlays and terrain have been read, so they start from the
    // finished ground.
    XeloriteClass::Init_Growth_All();
    XeloriteClass::Init_Spread_All();
    return true;
}

bool Step_Units(GameINIClass& scenario)
{
    UnitClass::Read_INI(scenario);
    return true;
}

bool Step_Infantry(GameINIClass& scenario)
{
    InfantryClass::Read_INI(scenario);
    return true;
}

// Placing a structure as it is read skips the object code's game-time
// work meanwhile.
bool Step_Structures(GameINIClass& scenario)
{
    ObjectCodeFlag = false;
    BuildingClass::Read_INI(scenario);
    // Goes back to true whatever it was before, so no caller can hold the flag down across this
    // step.
    ObjectCodeFlag = true;
    return true;
}

bool Step_Smudges(GameINIClass& scenario)
{
    SmudgeClass::Read_INI(scenario);
    return true;
}

bool Step_Remove_Marked(GameINIClass&)
{
    // Stands in the table twice: once after the objects are read, and again after the multiplayer
    // set-up and the pointer fix-ups, to take away what was marked in between.
    Delete_Dead_Objects();
    return true;
}

bool Step_Fix_Ups_Resolve(GameINIClass&)
{
    // The reading's own requests are met by its own announcements; the
    // lists are empty afterwards, as a reset leaves them.
    SwizzleManager.Resolve();
    return true;
}

bool Step_Network_Options(GameINIClass&)
{
    if (!Is_Single_Player()) {
        // Copies the whole word, with the bridge option from Step_Options_Word already in it. In
        // single player Scen->Special keeps its own value.
        Scen->Special = GlobalSpecial;
    }
    return true;
}

bool Step_Fog(GameINIClass&)
{
    // Must come after Step_Network_Options: before that copy, a network game's fog setting has not
    // reached Scen->Special.
    if (Scen->Special.IsFogOfWar) {
        TheMap.Fog_Map();
    }
    return true;
}

// The percentage serves twice, as the template argument and, turned into text, as part of the
// step's name, so PROGRESS(6, 30) is listed as "progress 30". It must therefore be a literal
// number.
#define PROGRESS(order, n) {order, "progress " #n, Step_Progress<n>, nullptr}
#define SERVICE(order) {order, "Call_Back", Step_Service, nullptr}

// The place in the array decides when a step runs; Order is a label that the loop never looks at,
// so repeats and gaps (there is no 22) do no harm. A row without a call keeps its place, names its
// owner and shows up in Scenario_Read_Missing_Steps. The percentages rise from 3 to 98, and a new
// progress row should fit between its neighbours.
const ScenarioReadStep Steps[] = {
    {1, "Clear_Scenario", Step_Clear, nullptr},
    {2, "difficulty and fog of war", Step_Difficulty, nullptr},
    {2, "the single-player difficulty chosen before the start", nullptr, GAME_SETTINGS},
    {3, "[Basic] InitTime", Step_Init_Time, nullptr},
    {4, "the map's rules file and MISSION.INI", Step_Side_Files, nullptr},
    {5, "loading screen: reading begins", nullptr, LOADING_SCREEN},
    PROGRESS(5, 3),
    {5, "pointer fix-up reset", Step_Fix_Ups_Reset, nullptr},
    {5, "the tactical view made again", Step_Tactical_View, nullptr},
    {6, "theater of [Map] \"Theater\"", Step_Theater, nullptr},
    PROGRESS(6, 30),
    {7, "RulesClass::Advanced_Command_Bar", Step_Command_Bar, nullptr},
    PROGRESS(7, 31),
    {8, "RulesClass::Initialize", Step_Rules_Initialize, nullptr},
    PROGRESS(8, 35),
    SERVICE(8),
    {9, "ScenarioClass::Read_Global_Variable_Names", Step_Variable_Names, nullptr},
    SERVICE(9),
    {10, "RulesClass::Process", Step_Rules_Process, nullptr},
    PROGRESS(10, 45),
    {11, "HouseClass::Read_Scenario_INI, the side archives", Step_Houses, nullptr},
    PROGRESS(12, 50),
    {12, "ScenarioClass::Read_Basic", Step_Basic, nullptr},
    PROGRESS(12, 58),
    {13, "the side archives again, the game mode's Scenario_Read", Step_After_Basic, nullptr},
    {14, "the options word", Step_Options_Word, nullptr},
    SERVICE(14),
    {15, "TeamTypeClass::Read_Scenario_INI", Step_Team_Types, nullptr},
    {15, "ScriptTypeClass::Read_Scenario_INI", Step_Script_Types, nullptr},
    {15, "TaskForceClass::Read_Scenario_INI", Step_Task_Forces, nullptr},
    {15, "TriggerTypeClass::Read_Scenario_INI", Step_Triggers, nullptr},
    {15, "TagTypeClass::Read_Scenario_INI", Step_Tags, nullptr},
    {15, "AITriggerTypeClass::Read_Scenario_INI", Step_AI_Trigger_Types, nullptr},
    {15, "TeamTypeClass::Compute_All_Movement_Zones", Step_Movement_Zones, nullptr},
    PROGRESS(16, 60),
    {16, "DisplayClass::Read_INI", Step_Map, nullptr},
    SERVICE(16),
    {17, "TubeClass::Read_INI", Step_Tubes, nullptr},
    {17, "redraw", Step_Redraw, nullptr},
    PROGRESS(17, 70),
    SERVICE(17),
    {18, "OverlayClass::Read_INI", Step_Overlays, nullptr},
    SERVICE(18),
    {18, "OverlayClass::Reset_Veins", Step_Overlay_Post_Pass, nullptr},
    {18, "TerrainClass::Read_INI", Step_Terrain, nullptr},
    SERVICE(18),
    {18, "VeinholeMonsterClass::Init_Veins", Step_Veins, nullptr},
    {18, "XeloriteClass::Init_Growth_All, Init_Spread_All", Step_Resource_Lists, nullptr},
    PROGRESS(18, 72),
    {19, "the radar's new map", nullptr, RADAR},
    {19, "UnitClass::Read_INI", Step_Units, nullptr},
    SERVICE(19),
    PROGRESS(19, 74),
    {19, "AircraftClass::Read_INI", nullptr, AIRCRAFT},
    SERVICE(19),
    {19, "InfantryClass::Read_INI", Step_Infantry, nullptr},
    SERVICE(19),
    PROGRESS(19, 76),
    {20, "BuildingClass::Read_INI", Step_Structures, nullptr},
    SERVICE(20),
    PROGRESS(20, 78),
    SERVICE(20),
    {21, "SmudgeClass::Read_INI", Step_Smudges, nullptr},
    SERVICE(21),
    PROGRESS(23, 82),
    SERVICE(23),
    {23, "Delete_Dead_Objects: the marked objects", Step_Remove_Marked, nullptr},
    PROGRESS(23, 86),
    SERVICE(23),
    {23, "the beacons' new scenario", nullptr, BEACONS},
    PROGRESS(23, 90),
    SERVICE(23),
    {24, "Post_Read_Setup", Step_Multiplayer_Setup, nullptr},
    SERVICE(25),
    {25, "pointer fix-ups resolved", Step_Fix_Ups_Resolve, nullptr},
    PROGRESS(25, 96),
    SERVICE(25),
    {25, "Delete_Dead_Objects", Step_Remove_Marked, nullptr},
    {26, "the network game's options word", Step_Network_Options, nullptr},
    PROGRESS(27, 98),
    SERVICE(27),
    {28, "MapClass::Fog_Map", Step_Fog, nullptr},
    {28, "the radar events deleted", nullptr, RADAR},
    {28, "Refresh_Image", nullptr, RADAR},
};

#undef PROGRESS
#undef SERVICE

// ---- Writing ----

void Write_Basic(GameINIClass& ini, bool network_map)
{
    Scen->Write_Basic(ini, network_map);
}

void Write_Houses(GameINIClass& ini, bool network_map)
{
    // A network map is written without houses, just as the reading takes none from the file
    // outside single player.
    if (!network_map) {
        HouseClass::Write_Scenario_INI(ini);
    }
}

// The flag goes unused here and in similar steps; it stays in the signature because the table
// needs one type of function for all of them.
void Write_Map(GameINIClass& ini, bool)
{
    GameMap.Write_INI(ini);
}

void Write_Terrain(GameINIClass& ini, bool)
{
    TerrainClass::Write_INI(ini);
}

void Write_Units(GameINIClass& ini, bool)
{
    UnitClass::Write_INI(ini);
}

void Write_Infantry(GameINIClass& ini, bool)
{
    InfantryClass::Write_INI(ini);
}

void Write_Structures(GameINIClass& ini, bool)
{
    BuildingClass::Write_INI(ini);
}

void Write_Overlays(GameINIClass& ini, bool)
{
    OverlayClass::Write_INI(ini);
}

void Write_Smudges(GameINIClass& ini, bool)
{
    SmudgeClass::Write_INI(ini);
}

void Write_Tubes(GameINIClass& ini, bool)
{
    TubeClass::Write_INI(ini);
}

// A network map carries no AI data of its own, except in a quiet load.
bool Writes_AI(bool network_map)
{
    // A single-player map is always written with its AI data. For a network map QuietLoad decides
    // alone.
    return !network_map || QuietLoad;
}

void Write_Script_Types(GameINIClass& ini, bool network_map)
{
    if (Writes_AI(network_map)) {
        // The same flag that marked the scenario's own entries in the reading, as opposed to those
        // from AIINI.
        ScriptTypeClass::Write_Scenario_INI(ini, false);
    }
}

void Write_Task_Forces(GameINIClass& ini, bool network_map)
{
    if (Writes_AI(network_map)) {
        TaskForceClass::Write_Scenario_INI(ini, false);
    }
}

void Write_Team_Types(GameINIClass& ini, bool network_map)
{
    if (Writes_AI(network_map)) {
        TeamTypeClass::Write_Scenario_INI(ini, false);
    }
}

void Write_AI_Trigger_Types(GameINIClass& ini, bool network_map)
{
    if (Writes_AI(network_map)) {
        AITriggerTypeClass::Write_Scenario_INI(ini, false);
    }
}

// Triggers and tags are written for network maps too, without asking Writes_AI.
void Write_Triggers(GameINIClass& ini, bool)
{
    TriggerTypeClass::Write_Scenario_INI(ini);
}

void Write_Tags(GameINIClass& ini, bool)
{
    TagTypeClass::Write_Scenario_INI(ini);
}

// Runs in array order like the reading table, with Order again only a label. Rows without a call
// are skipped and reported by Scenario_Write_Missing_Steps.
const ScenarioWriteStep WriteSteps[] = {
    {2, "ScenarioClass::Write_Basic", Write_Basic, nullptr},
    {3, "the network map's preview", nullptr, MAP_PREVIEW},
    {3, "HouseClass::Write_Scenario_INI", Write_Houses, nullptr},
    {4, "DisplayClass::Write_INI", Write_Map, nullptr},
    {4, "TerrainClass::Write_INI", Write_Terrain, nullptr},
    {4, "UnitClass::Write_INI", Write_Units, nullptr},
    {4, "InfantryClass::Write_INI", Write_Infantry, nullptr},
    {4, "AircraftClass::Write_INI", nullptr, AIRCRAFT},
    {4, "BuildingClass::Write_INI", Write_Structures, nullptr},
    {4, "OverlayClass::Write_INI", Write_Overlays, nullptr},
    {4, "SmudgeClass::Write_INI", Write_Smudges, nullptr},
    {4, "TubeClass::Write_INI", Write_Tubes, nullptr},
    {5, "ScriptTypeClass::Write_Scenario_INI", Write_Script_Types, nullptr},
    {5, "TaskForceClass::Write_Scenario_INI", Write_Task_Forces, nullptr},
    {5, "TeamTypeClass::Write_Scenario_INI", Write_Team_Types, nullptr},
    {5, "AITriggerTypeClass::Write_Scenario_INI", Write_AI_Trigger_Types, nullptr},
    {6, "TriggerTypeClass::Write_Scenario_INI", Write_Triggers, nullptr},
    {6, "TagTypeClass::Write_Scenario_INI", Write_Tags, nullptr},
};

// The text into a temporary file of the user's map folder, renamed over
// the named one: a failure leaves the old file as it was.
bool Save_Into_Map_Folder(const GameINIClass& ini, const char* name, bool with_digest)
{
    // The folder's text is copied because User_Map_Folder hands out a buffer it writes again on
    // each call. The result of mkdir is ignored: the folder usually exists, and a real failure
    // shows when the file cannot be saved.
    const std::string folder = User_Map_Folder();
    ::mkdir(folder.c_str(), 0777);
    const std::string path = folder + "/" + name;
    // "x.map" is first written as "x.map.new" in the same folder, so the rename stays within one
    // file system and replaces the old file in a single step.
    const std::string temporary = path + ".new";
    bool written = false;
    {
        // The inner block closes and destroys the file object before the rename, so the finished
        // file is what gets moved into place.
        RawFileClass file(temporary.c_str());
        written = ini.Save(file, with_digest) > 0;
        file.Close();
    }
    // Either failure removes the temporary file, so no half-written copy stays in the folder.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}


}  // namespace

void (*ScenarioReadWatcher)(const ScenarioReadStep& step) = nullptr;

bool Load_Scenario_File_Text(GameINIClass& ini, const char* name, bool check_digest)
{
    return Load_Scenario_Text(ini, name, check_digest);
}

bool Save_Map_Folder_File(const GameINIClass& ini, const char* name, bool with_digest)
{
    // The name is checked first; a refused one never reaches the disk.
    return Is_Scenario_File_Name(name) && Save_Into_Map_Folder(ini, name, with_digest);
}

std::span<const ScenarioReadStep> Scenario_Read_Steps()
{
    return Steps;
}

std::vector<RowOwner> Scenario_Read_Missing_Steps()
{
    std::vector<RowOwner> missing;
    for (const ScenarioReadStep& step : Steps) {
        // Progress and service rows carry a call, so only rows waiting for their owner are listed.
        if (step.Run == nullptr) {
            missing.push_back({step.Name, step.Owner});
        }
    }
    return missing;
}

bool Is_Scenario_File_Name(const char* name)
{
    if (!Is_Bare_File_Name(name, SCENARIO_NAME_LENGTH)) {
        return false;
    }
    // Letter case does not matter, so "a.Mpr" passes, while "a.txt" or a name without an extension
    // is refused.
    for (const char* extension : {".MAP", ".MPR", ".INI", ".SED"}) {
        if (Ends_With(name, extension)) {
            return true;
        }
    }
    return false;
}

const char* User_Map_Folder()
{
    // Static so that the returned pointer outlives the call. The string is filled anew each time,
    // so callers should copy the text rather than keep the pointer.
    static std::string folder;
    folder = User_Data_Folder() + "/maps";
    return folder.c_str();
}

bool Read_Scenario_INI(const char* file_name, bool)
{
    GameFrame = 0;
    Mono_Printf("Read_Scenario_INI - Filename is %s\n", file_name != nullptr ? file_name : "(null)");
    GameINIClass ini;
    // The text is loaded before any step runs, so a file that cannot be read leaves the running
    // scenario in place, apart from GameFrame, which is already back at 0.
    if (file_name == nullptr || !Load_Scenario_Text(ini, file_name, true)) {
        Mono_Printf("Scenario ini load failed!\n");
        return false;
    }
    // Set before the steps run, as Step_Side_Files derives the rules file and the mission section
    // from this name.
    Copy_Text(Scen->ScenarioName, sizeof(Scen->ScenarioName), file_name);
    Scen->ScenarioFileRead = true;
    return Read_Scenario_INI(ini, false);
}

bool Read_Scenario_INI(GameINIClass& ini, bool random)
{
    // Lives until the function returns, so it spans all the steps and also covers a reading that
    // ends early.
    ScenarioInitScope scope;
    ReadingRandom = random;
    // Lights wait for the whole map.
    LightApplication = false;
    bool good = true;
    for (const ScenarioReadStep& step : Steps) {
        if (step.Run == nullptr) {
            continue;
        }
        // The watcher sees only steps that will run, as rows without a call have been passed over
        // by now.
        if (ScenarioReadWatcher != nullptr) {
            ScenarioReadWatcher(step);
        }
        if (!step.Run(ini)) {
            Mono_Printf("Read_Scenario_INI: %s failed\n", step.Name);
            good = false;
            // Leaves the loop instead of returning, so the two flags below are reset after a
            // failure as well. Steps already carried out are not undone: the old scenario is gone
            // and the new one is only partly read.
            break;
        }
    }
    // Switched on outright, not put back to an earlier value as Clear_Scenario does.
    LightApplication = true;
    ReadingRandom = false;
    return good;
}

std::span<const ScenarioWriteStep> Scenario_Write_Steps()
{
    return WriteSteps;
}

std::vector<RowOwner> Scenario_Write_Missing_Steps()
{
    std::vector<RowOwner> missing;
    for (const ScenarioWriteStep& step : WriteSteps) {
        if (step.Run == nullptr) {
            missing.push_back({step.Name, step.Owner});
        }
    }
    return missing;
}

bool Write_Scenario_INI(const char* file_name, bool network_map)
{
    if (!Is_Scenario_File_Name(file_name)) {
        Mono_Printf("Write_Scenario_INI: refused the name %s\n", file_name != nullptr ? file_name : "(null)");
        return false;
    }
    GameINIClass ini;
    // In a quiet load the map folder's existing file is read in first and the new sections are
    // written over it. When there is none, the INI simply starts empty.
    if (QuietLoad) {
        // Its other sections survive.
        const std::string path = std::string(User_Map_Folder()) + "/" + file_name;
        RawFileClass old(path.c_str());
        if (old.Is_Available()) {
            ini.Load(old, false, false);
        }
    }
    Write_Scenario_Sections(ini, network_map);
    return Save_Into_Map_Folder(ini, file_name, true);
}

void Write_Scenario_Sections(GameINIClass& ini, bool network_map)
{
    // No step reports a result, so a failed write can only show when the INI is saved. The
    // caller's INI is not emptied first, which is what lets the quiet load keep its other
    // sections.
    for (const ScenarioWriteStep& step : WriteSteps) {
        if (step.Run != nullptr) {
            step.Run(ini, network_map);
        }
    }
}
