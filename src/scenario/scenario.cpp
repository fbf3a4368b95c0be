#include "scenario/scenario.h"

#include <cstring>

#include "app/globals.h"
#include "foundation/cpu.h"
#include "foundation/debug.h"
#include "foundation/map_constants.h"
#include "graphics/mouse/mouse_cursor.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "net/session/session.h"
#include "rules/house_type.h"
#include "scenario/scenario_rows.h"
#include "scenario/tag.h"
#include "scenario/waypoint_path.h"

bool InputLocked = false;
int32_t InputUnlockFrame = 0;
ScenarioRowTable ScenarioRows;

namespace {

constexpr WideChar EmptyText[1] = {0};

// Whether input was locked when the first of the freezes in force began.
bool InputLockedBeforeFreeze = false;

bool Valid_Waypoint_Number(int32_t number)
{
    return number >= 0 && number < ScenarioClass::WAYPOINT_COUNT;
}

bool Valid_Variable_Number(int32_t number)
{
    return number >= 0 && number < ScenarioClass::VARIABLE_COUNT;
}

// The games whose playing time stops while they stand still.
bool Is_Timed_Game()
{
    return Session.Type == GAME_NORMAL || Session.Type == GAME_SKIRMISH;
}

void Call(void (*step)())
{
    if (step != nullptr) {
        step();
    }
}

// The first record of exactly that name, or -1.
int32_t Find_Variable(const VariableRecord (&records)[ScenarioClass::VARIABLE_COUNT], const char* name)
{
    if (name == nullptr || std::strlen(name) >= VariableRecord::NAME_LENGTH) {
        return -1;
    }
    for (int32_t i = 0; i < ScenarioClass::VARIABLE_COUNT; ++i) {
        if (std::strncmp(records[i].Name, name, VariableRecord::NAME_LENGTH) == 0) {
            return i;
        }
    }
    return -1;
}

// The old value; a change is stored, flagged and told to the tags.
bool Set_Variable(ScenarioClass& scenario, VariableRecord (&records)[ScenarioClass::VARIABLE_COUNT],
                  int32_t number, bool value, void (*notify)(int32_t))
{
    if (!Valid_Variable_Number(number)) {
        return false;
    }
    const bool old = records[number].Value;
    if (old != value) {
        records[number].Value = value;
        scenario.VariablesChanged = true;
        notify(number);
    }
    return old;
}

bool Get_Variable(const VariableRecord (&records)[ScenarioClass::VARIABLE_COUNT], int32_t number, bool& value)
{
    if (!Valid_Variable_Number(number)) {
        return false;
    }
    value = records[number].Value;
    return true;
}

void Clear_Variables(ScenarioClass& scenario, VariableRecord (&records)[ScenarioClass::VARIABLE_COUNT],
                     void (*notify)(int32_t))
{
    for (int32_t i = 0; i < ScenarioClass::VARIABLE_COUNT; ++i) {
        records[i].Name[0] = '\0';
        Set_Variable(scenario, records, i, false, notify);
    }
}

}  // namespace

ScenarioClass::ScenarioClass()
    : RandomNumber(0)
{
    Special.Init();
    ElapsedTimer.Start();
    FreezeTimer.Start(0);
    MissionTimer.Start(0);
    ShroudTimer.Start(0);
    FogTimer.Start(0);
    VeinGrowthTimer.Start(0);
    IceGrowthTimer.Start(0);
    AmbientTimer.Start(0);
    ReservedTimer.Start(0);
    Reset();
    LoadingScenario = false;
    IsRandom = false;
    MissionNumber = 1;
    CampaignIndex = -1;
    // Texts are cleared whole, so that saves of equal scenarios are equal.
    std::memset(NextScenario, 0, sizeof(NextScenario));
    std::memset(AltNextScenario, 0, sizeof(AltNextScenario));
    Clear_All_Waypoints();
    std::memset(Description, 0, sizeof(Description));
    std::memset(BriefingText, 0, sizeof(BriefingText));
    std::memset(ScenarioName, 0, sizeof(ScenarioName));
    std::memset(BriefingLabel, 0, sizeof(BriefingLabel));
    std::memset(UINameLabel, 0, sizeof(UINameLabel));
    Clear_Variables(*this, GlobalVariables, TagClass::Global_Variable_Changed);
    Clear_Variables(*this, LocalVariables, TagClass::Local_Variable_Changed);
    for (Cell& bookmark : ViewBookmarks) {
        bookmark = Cell();
    }
}

void ScenarioClass::Reset()
{
    HomeCell = DEFAULT_HOME_CELL;
    AltHomeCell = DEFAULT_HOME_CELL;
    UniqueID = FIRST_UNIQUE_ID;
    Difficulty = 1;
    CDifficulty = 1;
    ElapsedTimer = TickTimer();
    FreezeTimer.Start(0);
    FreezeTimer.Stop();
    FreezeCount = 0;
    FreezeTimed = false;
    MissionTimer.Start(0);
    MissionTimer.Stop();
    std::memset(MissionTimerLabel, 0, sizeof(MissionTimerLabel));
    Fetch_Mission_Timer_Text();
    ShroudTimer.Start(0);
    FogTimer.Start(0);
    VeinGrowthTimer.Start(0);
    IceGrowthTimer.Start(0);
    AmbientTimer.Start(0);
    Theater = -1;
    IntroMovie = -1;
    BriefMovie = -1;
    WinMovie = -1;
    LoseMovie = -1;
    ActionMovie = -1;
    PostScoreMovie = -1;
    PreMapSelectMovie = -1;
    Theme = -1;
    PlayerCountry = 0;
    CarryOverMoney = 0.0;
    CarryOverCap = 0;
    Percent = 0;
    ReservedWord = 0;
    FreeRadar = false;
    TrainCrate = false;
    XeloriteGrowthEnabled = true;
    VeinGrowthEnabled = true;
    IceGrowthEnabled = true;
    ReservedFlag = false;
    VariablesChanged = false;
    AmbientChanged = false;
    EndOfGame = false;
    TimerInherit = false;
    SkipScore = false;
    OneTimeOnly = false;
    SkipMapSelect = false;
    TruckCrate = false;
    FillSilos = false;
    IgnoreGlobalAITriggers = false;
    FirstSideArt = true;
    MultiplayerOnly = false;
    CellEventPending = false;
    ReservedTimer.Start(0);
    StartingDropships = 0;
    Ambient = 100;
    AmbientCurrent = 100;
    AmbientTarget = 100;
    Red = 100;
    Green = 100;
    Blue = 100;
    Ground = 100;
    Level = 16;
    IonAmbient = 100;
    IonRed = 0;
    IonGreen = 0;
    IonBlue = 0;
    IonGround = 100;
    IonLevel = 16;
    const int32_t storm[6] = {200, 175, 150, 125, 100, 100};
    std::memcpy(StormLighting, storm, sizeof(StormLighting));
    NukeAmbientChangeRate = 1;
    InitTime = 10000;
    Stage = 0;
    InputLocked = false;
    XeloriteDeathToVisceroid = true;
    for (char* text : {UnderParTitle, UnderParMessage, OverParTitle, OverParMessage, LSLoadMessage, LSLoadBriefing}) {
        std::memset(text, 0, PAR_TEXT_LENGTH);
    }
    LS640BriefLocX = 0;
    LS640BriefLocY = 0;
    LS800BriefLocX = 0;
    LS800BriefLocY = 0;
    std::memset(LS640BkgdName, 0, sizeof(LS640BkgdName));
    std::memset(LS800BkgdName, 0, sizeof(LS800BkgdName));
    ParTimeEasy = 3600;
    ParTimeMedium = 3600;
    ParTimeHard = 3600;
    AllowableUnits.Reset();
    AllowableUnitMaximums.Reset();
    AllowableUnitsBuilt.Reset();
    if (Session.Type == GAME_SKIRMISH) {
        Wide_Copy(Description, StringTable_Fetch("GUI:SkirmishGame", __FILE__, __LINE__), DESCRIPTION_LENGTH);
    }
}

void ScenarioClass::Fetch_Mission_Timer_Text()
{
    MissionTimerText =
        MissionTimerLabel[0] != '\0' ? StringTable_Fetch(MissionTimerLabel, __FILE__, __LINE__) : EmptyText;
}

int32_t ScenarioClass::Get_Unique_ID()
{
    return ++UniqueID;
}

void ScenarioClass::Set_Scenario_Name(const char* name)
{
    if (name == nullptr) {
        return;
    }
    // The name may be this field itself.
    char copy[FILE_NAME_LENGTH] = {};
    std::memcpy(copy, name, strnlen(name, FILE_NAME_LENGTH - 1));
    std::memcpy(ScenarioName, copy, sizeof(ScenarioName));
}

void ScenarioClass::Get_Waypoint_Location(Cell& cell, int32_t number) const
{
    cell = Valid_Waypoint_Number(number) ? Waypoints[number] : Cell();
}

bool ScenarioClass::Is_Valid_Waypoint(int32_t number) const
{
    return Valid_Waypoint_Number(number) && !(Waypoints[number] == Cell());
}

void ScenarioClass::Set_Waypoint(int32_t number, const Cell& cell)
{
    if (Valid_Waypoint_Number(number)) {
        Waypoints[number] = cell;
    }
}

void ScenarioClass::Clear_Waypoint(int32_t number)
{
    Set_Waypoint(number, Cell());
}

void ScenarioClass::Clear_All_Waypoints()
{
    for (Cell& waypoint : Waypoints) {
        waypoint = Cell();
    }
}

CellClass* ScenarioClass::Get_Waypoint_Cell(int32_t number) const
{
    Cell cell;
    Get_Waypoint_Location(cell, number);
    return TheMap[cell];
}

Coordinate& ScenarioClass::Get_Waypoint_Coord(Coordinate& coord, int32_t number) const
{
    const CellClass* cell = Get_Waypoint_Cell(number);
    coord = cell->Center_Coord();
    if ((cell->Flags2 & (CELL2_BRIDGE_LEVEL | CELL2_BRIDGE_DECK)) != 0) {
        coord.Z += BridgeHeight;
    }
    return coord;
}

void ScenarioClass::Shift_Waypoints(const Cell& offset)
{
    for (int32_t number = 0; number < WAYPOINT_COUNT; ++number) {
        if (Is_Valid_Waypoint(number)) {
            Waypoints[number] += offset;
        }
    }
}

const char* ScenarioClass::Free_Waypoint_Name() const
{
    for (int32_t number = 0; number < WAYPOINT_COUNT; ++number) {
        if (!Is_Valid_Waypoint(number)) {
            return Waypoint_As_Name(number);
        }
    }
    return Waypoint_As_Name(-1);
}

bool ScenarioClass::Set_Global_Variable(int32_t number, bool value)
{
    return Set_Variable(*this, GlobalVariables, number, value, TagClass::Global_Variable_Changed);
}

bool ScenarioClass::Set_Local_Variable(int32_t number, bool value)
{
    return Set_Variable(*this, LocalVariables, number, value, TagClass::Local_Variable_Changed);
}

bool ScenarioClass::Set_Global_Variable_By_Name(const char* name, bool value)
{
    const int32_t number = Find_Variable(GlobalVariables, name);
    return number < 0 || Set_Global_Variable(number, value);
}

bool ScenarioClass::Set_Local_Variable_By_Name(const char* name, bool value)
{
    const int32_t number = Find_Variable(LocalVariables, name);
    return number < 0 || Set_Local_Variable(number, value);
}

bool ScenarioClass::Get_Global_Variable(int32_t number, bool& value) const
{
    return Get_Variable(GlobalVariables, number, value);
}

bool ScenarioClass::Get_Local_Variable(int32_t number, bool& value) const
{
    return Get_Variable(LocalVariables, number, value);
}

bool ScenarioClass::Get_Global_Variable_By_Name(const char* name, bool& value) const
{
    return Get_Variable(GlobalVariables, Find_Variable(GlobalVariables, name), value);
}

bool ScenarioClass::Get_Local_Variable_By_Name(const char* name, bool& value) const
{
    return Get_Variable(LocalVariables, Find_Variable(LocalVariables, name), value);
}

int32_t ScenarioClass::Local_Variable_Count() const
{
    int32_t count = 0;
    for (const VariableRecord& record : LocalVariables) {
        count += record.Name[0] != '\0' ? 1 : 0;
    }
    return count;
}

int32_t ScenarioClass::First_Free_Local_Variable() const
{
    for (int32_t i = 0; i < VARIABLE_COUNT; ++i) {
        if (LocalVariables[i].Name[0] == '\0') {
            return i;
        }
    }
    return -1;
}

void ScenarioClass::Start_Countdown(int32_t seconds)
{
    if (seconds != 0) {
        // Seconds as 16-ms ticks, sixty to the second.
        FreezeTimer.Start(seconds * 60);
        if (FreezeTimed) {
            return;
        }
        FreezeTimed = true;
    }
    if (FreezeCount == 0) {
        Call(ScenarioRows.Sound_Suspend);
        if (Is_Timed_Game()) {
            ElapsedTimer.Stop();
        }
        InputLockedBeforeFreeze = InputLocked;
        if (!InputLocked) {
            Lock_Input();
        }
    }
    ++FreezeCount;
}

void ScenarioClass::Lock_Input_AI()
{
    if (FreezeCount == 0) {
        return;
    }
    if (--FreezeCount == 0) {
        if (!InputLockedBeforeFreeze) {
            Unlock_Input();
        }
        ElapsedTimer.Start();
        Call(ScenarioRows.Sound_Resume);
    }
}

void ScenarioClass::Lock_Input()
{
    Call(ScenarioRows.Abort_Drag_Select);
    if (Mouse != nullptr && !Mouse->Is_Hidden()) {
        Mouse->Hide_Mouse();
    }
    InputLocked = true;
    ::InputLocked = true;
    Call(ScenarioRows.Keyboard_Clear);
    InputUnlockFrame = 0;
}

void ScenarioClass::Unlock_Input()
{
    if (InputLocked && Mouse != nullptr) {
        // Every hide the cursor took is undone; a show that cannot have the
        // cursor's lock changes nothing, so the tries are bounded.
        for (int32_t tries = 0; tries < 64 && Mouse->Is_Hidden(); ++tries) {
            Mouse->Show_Mouse();
        }
    }
    InputLocked = false;
    ::InputLocked = false;
    Call(ScenarioRows.Keyboard_Clear);
    InputUnlockFrame = 0;
}

namespace {

// Whether the tool tips were on when the game was suspended.
bool ToolTipsWereOn = false;

}  // namespace

void Suspend_Game()
{
    Call(ScenarioRows.Sound_Suspend);
    if (Scen != nullptr && Is_Timed_Game()) {
        Scen->ElapsedTimer.Stop();
        Mono_Printf("Paused ElapsedTimer = %ld\n", static_cast<long>(Scen->ElapsedTimer.Value()));
    }
    ToolTipsWereOn = ScenarioRows.Set_Tool_Tips != nullptr && ScenarioRows.Set_Tool_Tips(false);
    Call(ScenarioRows.Abort_Drag_Select);
    Call(ScenarioRows.Set_Default_Mouse);
    if (Mouse != nullptr) {
        Mouse->Hide_Mouse();
    }
    Call(ScenarioRows.Full_Redraw);
    if (Mouse != nullptr) {
        Mouse->Show_Mouse();
    }
}

void Resume_Game()
{
    Call(ScenarioRows.Revert_Mouse_Shape);
    if (Scen != nullptr && !Scen->ElapsedTimer.Is_Running()) {
        Scen->ElapsedTimer.Start();
        Mono_Printf("Resume ElapsedTimer = %ld\n", static_cast<long>(Scen->ElapsedTimer.Value()));
    }
    if (ToolTipsWereOn && ScenarioRows.Set_Tool_Tips != nullptr) {
        ScenarioRows.Set_Tool_Tips(true);
    }
    Call(ScenarioRows.Sound_Resume);
}

int32_t Get_Player_Side()
{
    if (Session.Type == GAME_NORMAL) {
        const int32_t campaign = Scen != nullptr ? Scen->CampaignIndex : -1;
        if (campaign < 0 || campaign >= Campaigns.Count() || ScenarioRows.Campaign_Side == nullptr) {
            return 0;
        }
        return ScenarioRows.Campaign_Side(campaign);
    }
    if (Session.Players.Count() == 0 || Session.Players[0] == nullptr) {
        return 0;
    }
    const HouseTypeClass* const country = HouseTypeClass::From_Index(Session.Players[0]->Country);
    return country != nullptr ? country->Side : 0;
}

int32_t Scale_By_CPU_Speed(int32_t value)
{
    const int32_t megahertz = Processor_Speed_MHz();
    if (megahertz <= 0) {
        return value;
    }
    double scaled = value;
    if (ScenarioRows.Processor_Class != nullptr && ScenarioRows.Processor_Class() > 5) {
        scaled *= 0.8;
    }
    return static_cast<int32_t>(scaled * 200 / megahertz);
}

std::vector<const char*> Missing_Scenario_Rows()
{
    const ScenarioRowTable& rows = ScenarioRows;
    const struct {
        const char* Name;
        bool Filled;
    } entries[] = {
        {"Abort_Drag_Select", rows.Abort_Drag_Select != nullptr},
        {"Keyboard_Clear", rows.Keyboard_Clear != nullptr},
        {"Sound_Suspend", rows.Sound_Suspend != nullptr},
        {"Sound_Resume", rows.Sound_Resume != nullptr},
        {"Set_Default_Mouse", rows.Set_Default_Mouse != nullptr},
        {"Revert_Mouse_Shape", rows.Revert_Mouse_Shape != nullptr},
        {"Full_Redraw", rows.Full_Redraw != nullptr},
        {"Set_Tool_Tips", rows.Set_Tool_Tips != nullptr},
        {"Campaign_Side", rows.Campaign_Side != nullptr},
        {"Processor_Class", rows.Processor_Class != nullptr},
    };
    std::vector<const char*> missing;
    for (const auto& entry : entries) {
        if (!entry.Filled) {
            missing.push_back(entry.Name);
        }
    }
    return missing;
}
