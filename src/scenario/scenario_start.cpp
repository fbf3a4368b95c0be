/*
 * Takes a scenario from its name to a running game. Start_Scenario settles the name and disc,
 * plays the opening movie and hands over to Read_Scenario, which reads or generates the map, runs
 * Prepare_Scenario on the result and then waits for the other players. Work that belongs to other
 * parts goes through the ScenarioStartRows pointers, tested for null before each call. The
 * functions share the globals Scen, Session, ScenarioInit and QuietLoad, so the order of the steps
 * matters more than their arguments.
 */
#include "scenario/scenario_start.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "ai/house.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "game/game_loop.h"
#include "game/logic_blink.h"
#include "graphics/mouse/mouse_cursor.h"
#include "io/file/cd.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/xelorite.h"
#include "net/session/map_list.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "scenario/end_game.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/tag.h"
#include "ui/message_box.h"

ScenarioStartRowTable ScenarioStartRows;

namespace {

// These owner texts serve only Scenario_Start_Missing_Rows; they are report text and steer
// nothing.
constexpr const char* CAMPAIGNS = "Game initialisation, campaign list, game settings; demo content v2";
constexpr const char* DIALOGS = "Keyboard, sound, options and video dialogs, in-game menu, end credits, drop-ship";
constexpr const char* CONNECTIONS = "Connection manager, packet router, connection loss, kick voting";
constexpr const char* MUSIC = "Speech, music themes, audio content";
constexpr const char* SERIAL = "Serial port, modem settings, phone book, null-modem link";
constexpr const char* LOADING = "Loading screens, campaign map select, graphic menus, score screens";
constexpr const char* SIDEBAR = "Power bar, sidebar, cameo clicks, sidebar drawing";
constexpr const char* PARTICLES = "Particles, particle systems, bouncing and voxel debris";

constexpr const char* SEED_EXTENSION = ".SED";
constexpr const char* BASIC = "Basic";
// Both the fallback handed to Get_Movie and the mark for "none" in Scen->ActionMovie.
// Play_Scenario_Movie does not test for it, so its callers must.
constexpr int32_t NO_MOVIE = -1;

// The length test comes first, so the pointer never lands before the start of the name. For
// "map.sed" and ".SED" the lengths are 7 and 4, and the comparison starts at index 3.
bool Ends_With(const char* name, const char* extension)
{
    const size_t length = std::strlen(name);
    const size_t tail = std::strlen(extension);
    return length >= tail && strcasecmp(name + length - tail, extension) == 0;
}

// A range test on the enumerators: a session type numbered between these two counts as a network
// game here.
bool Is_Network_Game()
{
    return Session.Type >= GAME_MODEM && Session.Type <= GAME_INTERNET;
}

void Hide_Cursor()
{
    if (Mouse != nullptr) {
        Mouse->Hide_Mouse();
    }
}

void Show_Cursor()
{
    if (Mouse != nullptr) {
        Mouse->Show_Mouse();
    }
}

// The disc that the coming scenario needs: any at first, then the
// campaign's, or the disc of the chosen map unless the drive holds it.
void Request_Scenario_Disc(int32_t campaign)
{
    Request_Disc(-1);
    if (Session.Type == GAME_NORMAL) {
        if (campaign != -1 && ScenarioStartRows.Campaign_Disc != nullptr) {
            Request_Disc(ScenarioStartRows.Campaign_Disc(campaign));
        }
        return;
    }
    // The index comes from the options, so it is checked against the list before use. An index out
    // of range or a null entry leaves it at the first request.
    const int32_t index = Session.Options.ScenarioIndex;
    if (index < 0 || index >= Session.Scenarios.Count() || Session.Scenarios[index] == nullptr) {
        return;
    }
    const MultiMission& map = *Session.Scenarios[index];
    if (!map.Is_On_Disc(Get_Current_Disc())) {
        Request_Disc(map.First_Disc());
    }
}

// [Basic] "Intro", else "Brief", of the named file; NO_MOVIE when the file
// does not load or names neither.
int32_t Opening_Movie(const char* name)
{
    if (!Is_Scenario_File_Name(name)) {
        return NO_MOVIE;
    }
    // The file is parsed into a local INI object, apart from the real read, so the movie can play
    // before Read_Scenario changes the scenario. A load result of zero or less counts as a
    // failure.
    GameFileClass file(name);
    GameINIClass ini;
    if (!file.Is_Available() || ini.Load(file, false, false) <= 0) {
        return NO_MOVIE;
    }
    const int32_t intro = Get_Movie(ini, BASIC, "Intro", NO_MOVIE);
    return intro != NO_MOVIE ? intro : Get_Movie(ini, BASIC, "Brief", NO_MOVIE);
}

void Play_Scenario_Movie(int32_t movie)
{
    if (ScenarioStartRows.Play_Movie != nullptr) {
        ScenarioStartRows.Play_Movie(movie, -1, true, true, true);
    }
}

// Only for rows without arguments or a result; the other rows are tested where they are called.
void Run(void (*step)())
{
    if (step != nullptr) {
        step();
    }
}

// Undoes the start of Read_Scenario, so it may run only after ScenarioInit was raised there, and
// once per read. It returns false so that the caller can return its result directly.
bool Read_Failed(const char* name)
{
    Mono_Printf("Error - Unable to read scenario: %s\n", name);
    Message_Box(StringTable_Fetch("TXT_UNABLE_READ_SCENARIO", __FILE__, __LINE__),
                StringTable_Fetch("TXT_OK", __FILE__, __LINE__));
    --ScenarioInit;
    Scen->LoadingScenario = false;
    Run(ScenarioStartRows.Loading_End);
    return false;
}

// Every house stores what its money buys of the first resource, a unit at a
// time, while it has room.
void Fill_Silos()
{
    if (Xelorites.Count() == 0 || Xelorites[0] == nullptr) {
        return;
    }
    const int32_t unit_value = Xelorites[0]->Value;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* const house = Houses[i];
        int32_t money = house->Available_Money();
        // The money is a local countdown, while the storage is asked again on each pass. The
        // comparison is strict: with 100 money and a unit value of 25, three units are stored and
        // the loop stops at 25.
        while (money > unit_value && house->Available_Storage() >= 1) {
            house->Add_Harvested_Ore(1.0f, 0);
            money -= unit_value;
        }
    }
}

// One draw per cell holding resource value; a draw of 0 gives the cell the
// twinkle animation.
void Place_Ore_Twinkles()
{
    AnimTypeClass* const twinkle = Rules != nullptr ? Rules->OreTwinkle : nullptr;
    if (twinkle == nullptr) {
        return;
    }
    const int32_t chance = Rules->OreTwinkleChance;
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        // The value test comes first, so cells without resources use up no random number; swapping
        // the two would shift every later draw from this generator. With a chance of 1 the range
        // is 0 to 0 and each resource cell twinkles.
        if (cell->Get_Xelorite_Value() > 0 && Scen->RandomNumber(0, chance - 1) == 0) {
            new AnimClass(twinkle, cell->Center_Coord(), 0, 1, AnimClass::DEFAULT_FLAGS, 0);
        }
    }
}

// A single-player game opens on its home cell: the alternate one when the
// last mission's global variable 0 asks for it.
void Open_On_Home_Cell()
{
    const int32_t waypoint = EndGame.GlobalValues[0] ? Scen->AltHomeCell : Scen->HomeCell;
    Cell home;
    Scen->Get_Waypoint_Location(home, waypoint);
    // The bookmarks are set even when there is no tactical view or cell to move to below.
    for (Cell& bookmark : Scen->ViewBookmarks) {
        bookmark = home;
    }
    CellClass* const cell = TheMap[home];
    if (TacticalMap != nullptr && cell != nullptr) {
        TacticalMap->Set_Tactical_Position(cell->Center_Coord());
    }
}

}  // namespace

bool Is_Seed_File_Name(const char* name)
{
    return name != nullptr && Ends_With(name, SEED_EXTENSION);
}

// Returns false only when Read_Scenario fails; by then the campaign index is already set and the
// opening movie may have played.
bool Start_Scenario(const char* name, bool play_action_movie, int32_t campaign)
{
    // A given name wins over the campaign. The row may still answer null, which the lines below
    // turn into an empty name.
    if ((name == nullptr || *name == '\0') && campaign != -1 && ScenarioStartRows.Campaign_Scenario != nullptr) {
        name = ScenarioStartRows.Campaign_Scenario(campaign);
    }
    Scen->CampaignIndex = campaign;
    Mono_Printf("\n----- Starting scnenario: %s -----\n", name != nullptr ? name : "");
    Mono_Printf("Player Count: %d\n", Session.NumPlayers);
    Scen->Set_Scenario_Name(name != nullptr ? name : "");
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF.
    for (char* letter = Scen->ScenarioName; *letter != '\0'; ++letter) {
        *letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*letter)));
    }
    // Reading clears the scenario: the name is kept aside.
    char requested[ScenarioClass::FILE_NAME_LENGTH];
    std::memcpy(requested, Scen->ScenarioName, sizeof(requested));

    // Comes before Opening_Movie, which already opens the scenario file and so needs the right
    // disc.
    Request_Scenario_Disc(campaign);
    Hide_Cursor();
    const int32_t opening = Opening_Movie(requested);
    if (opening != NO_MOVIE) {
        Run(ScenarioStartRows.Stop_Music);
        Play_Scenario_Movie(opening);
    }

    Mono_Printf("Reading scenario: %s\n", requested);
    if (ScenarioStartRows.Play_Theme != nullptr) {
        ScenarioStartRows.Play_Theme("LOADING");
    }
    if (!Read_Scenario(requested)) {
        Show_Cursor();
        return false;
    }

    // The drop ships, action movie and theme are values of the scenario, so these steps have to
    // follow the read.
    if (Scen->StartingDropships > 0) {
        Run(ScenarioStartRows.Dropship_Setup);
    }
    if (play_action_movie && Scen->ActionMovie != NO_MOVIE) {
        Play_Scenario_Movie(Scen->ActionMovie);
    }
    GameMap.Flag_To_Redraw(1);
    Run(ScenarioStartRows.Set_Play_Resolution);
    if (!Scen->ElapsedTimer.Is_Running()) {
        Scen->ElapsedTimer.Start();
    }
    // A theme of -1 means the scenario names none; the loading music is then stopped instead of
    // followed by another theme.
    if (Scen->Theme != -1) {
        if (ScenarioStartRows.Queue_Theme != nullptr) {
            ScenarioStartRows.Queue_Theme(Scen->Theme);
        }
    } else {
        Run(ScenarioStartRows.Stop_Music);
    }
    // Set last, so a failed start leaves both flags as they were.
    GameActive = true;
    ScenarioOnScreen = true;
    return true;
}

bool Read_Scenario(const char* name)
{
    GameFrame = 0;
    Scen->LoadingScenario = true;
    // A count, not a flag: each way out must lower it exactly once, either in Read_Failed or after
    // the wait below.
    ++ScenarioInit;

    Scen->IsRandom = Is_Seed_File_Name(name);
    Mono_Printf(Scen->IsRandom ? "Scen->IsRandom = true\n" : "Scen->IsRandom = false\n");

    if (!QuietLoad) {
        // A network game with three entries in Session.Players gets three bars; any other game
        // gets one.
        const int32_t bars = Is_Network_Game() ? Session.Players.Count() : 1;
        const int32_t side = Get_Player_Side();
        Scen->FirstSideArt = side == 0;
        if (ScenarioStartRows.Loading_Begin != nullptr) {
            ScenarioStartRows.Loading_Begin(bars, side,
                                            Session.Type == GAME_NORMAL ? "SPLDBR.SHP" : "PROGBARM.SHP");
        }
        if (Session.Type == GAME_INTERNET && Session.Players.Count() > 1) {
            Mono_Printf("Setting addresses for UDP broadcast\n");
            Run(ScenarioStartRows.Add_Broadcast_Addresses);
        }
    }

    // A name from a save, a map list or a peer opens nothing but a bare
    // scenario name.
    if (!Is_Scenario_File_Name(name)) {
        // The loading screen may already be open here, and Read_Failed closes it.
        return Read_Failed(name != nullptr ? name : "");
    }
    bool read = false;
    if (Scen->IsRandom) {
        // Without a generator the read counts as failed, just as when the generator answers false.
        read = ScenarioStartRows.Generate_From_Seed != nullptr && ScenarioStartRows.Generate_From_Seed(name);
        if (read) {
            Scen->Set_Scenario_Name(name);
        }
    } else {
        read = Read_Scenario_INI(name);
    }
    // Needs the map in place, so it waits for a successful read.
    if (read && Rules != nullptr && !Rules->Shroud) {
        TheMap.Reveal_Map();
    }
    if (!read) {
        return Read_Failed(name);
    }

    Run(ScenarioStartRows.Message_List_Init);
    Prepare_Scenario();
    if (Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) {
        SessionClass::Loading_Callback(99);
    }
    SessionClass::Loading_Callback(Scen->IsRandom ? 200 : 100);
    const bool everyone = Wait_For_Players();
    if (Session.Type == GAME_INTERNET) {
        Run(ScenarioStartRows.Network_Loading_Done);
    }

    // Lowered only now, so that preparation and the wait both run with the count raised. The
    // result of the wait decides only whether the bars are filled.
    --ScenarioInit;
    if (!QuietLoad && everyone) {
        Run(ScenarioStartRows.Loading_Fill);
    }
    Scen->LoadingScenario = false;
    Run(ScenarioStartRows.Loading_End);
    // A player dropped on the way does not stop the game.
    return true;
}

// Answers true at once outside network games or when no wait is installed, so the caller carries
// on as if everyone had arrived.
bool Wait_For_Players()
{
    if (!Is_Network_Game() || ScenarioStartRows.Wait_Network_Players == nullptr) {
        return true;
    }
    return ScenarioStartRows.Wait_Network_Players();
}

void Prepare_Scenario()
{
    {
        // The braces bound this object's life: it ends after Distribute_Tags, before the silos are
        // filled and the zones built.
        ScenarioInitScope scope;
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            Buildings[i]->Update_Buildables();
        }
        GameMap.Flag_To_Redraw(1);
        // A quiet load leaves the sidebar and the view alone.
        if (!QuietLoad) {
            Run(ScenarioStartRows.Open_Sidebar);
            if (Session.Type == GAME_NORMAL) {
                Open_On_Home_Cell();
            }
        }
        Distribute_Tags();
    }
    if (Scen->FillSilos) {
        Fill_Silos();
    }
    GameMap.Refresh_Objects(false, 0);
    // A failure here is only logged, and preparation goes on.
    if (!TheMap.Rebuild_Zone_Data()) {
        Mono_Printf("Prepare_Scenario: the zones could not all be built\n");
    }
    // The links exist now; a bridge broken in the map file gets its gap.
    TheMap.Mark_Bridge_Gap_Cells();
    Run(ScenarioStartRows.Make_Gas_Cloud);
    Place_Ore_Twinkles();
    Logic_Set_Blink_Delay(LogicBlink.Delay);
}

// Each row is listed by hand, in declaration order, so a new entry is reported only once it gets
// its own line here.
std::vector<RowOwner> Scenario_Start_Missing_Rows()
{
    std::vector<RowOwner> missing;
    const ScenarioStartRowTable& rows = ScenarioStartRows;
    LIST_MISSING_ROW(missing, rows, Campaign_Scenario, CAMPAIGNS);
    LIST_MISSING_ROW(missing, rows, Campaign_Disc, CAMPAIGNS);
    LIST_MISSING_ROW(missing, rows, Stop_Music, MUSIC);
    LIST_MISSING_ROW(missing, rows, Play_Theme, MUSIC);
    LIST_MISSING_ROW(missing, rows, Queue_Theme, MUSIC);
    LIST_MISSING_ROW(missing, rows, Dropship_Setup, DIALOGS);
    LIST_MISSING_ROW(missing, rows, Set_Play_Resolution, DIALOGS);
    LIST_MISSING_ROW(missing, rows, Loading_Begin, LOADING);
    LIST_MISSING_ROW(missing, rows, Loading_Fill, LOADING);
    LIST_MISSING_ROW(missing, rows, Loading_End, LOADING);
    LIST_MISSING_ROW(missing, rows, Network_Loading_Done, CONNECTIONS);
    LIST_MISSING_ROW(missing, rows, Carrier_Lost, SERIAL);
    LIST_MISSING_ROW(missing, rows, Open_Sidebar, SIDEBAR);
    LIST_MISSING_ROW(missing, rows, Make_Gas_Cloud, PARTICLES);
    return missing;
}
