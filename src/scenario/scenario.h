#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "foundation/random.h"
#include "foundation/tick_timer.h"
#include "foundation/type_list.h"
#include "foundation/wide_char.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"
#include "scenario/options_word.h"

// A trigger variable: an empty name marks an unused record.
struct VariableRecord {
    static constexpr int32_t NAME_LENGTH = 40;

    char Name[NAME_LENGTH] = {};
    bool Value = false;
};

// The scenario being played: everything that belongs to the running mission
// or game and to no single object. One object, made at start-up and emptied
// (never re-made) when a scenario is cleared.
//
// Saved record, field by field in declaration order: Special (its word),
// texts as fixed fields (wide ones as UTF-16 units), timers as their three
// words, waypoints and bookmarks as X, Y, CarryOverMoney as its eight bytes,
// each variable as its name field and value; then the three allowable-unit
// lists (count, then the entries: save keys of the types, or the numbers).
// The generator and MissionTimerText are not saved: a load restarts the
// generator from seed 0 on every machine and fetches the caption again.
class ScenarioClass {
public:
    static constexpr int32_t WAYPOINT_COUNT = 101;
    static constexpr int32_t VARIABLE_COUNT = 50;
    static constexpr int32_t FILE_NAME_LENGTH = 260;
    static constexpr int32_t DESCRIPTION_LENGTH = 45;
    static constexpr int32_t BRIEFING_LENGTH = 1024;
    static constexpr int32_t LABEL_LENGTH = 32;
    static constexpr int32_t PAR_TEXT_LENGTH = 31;
    static constexpr int32_t BACKGROUND_NAME_LENGTH = 64;
    // Every object ID handed out since the last reset is above this.
    static constexpr int32_t FIRST_UNIQUE_ID = 1000000;
    static constexpr int32_t DEFAULT_HOME_CELL = 98;

    // Reads the options word's defaults, then resets; empties the file names,
    // waypoints, texts, variables and bookmarks.
    ScenarioClass();

    // The settings of a new scenario (the options word is left alone).
    void Reset();

    // Object IDs: the first after a reset is FIRST_UNIQUE_ID + 1.
    int32_t Get_Unique_ID();

    // At most FILE_NAME_LENGTH - 1 characters of the name, the rest of the
    // field zeros; a null name changes nothing.
    void Set_Scenario_Name(const char* name);

    // Waypoints 0 to 100; a waypoint at the no-cell value (0, 0) is empty.
    // Numbers outside that range read the no-cell value and write nothing.
    void Get_Waypoint_Location(Cell& cell, int32_t number) const;
    bool Is_Valid_Waypoint(int32_t number) const;
    void Set_Waypoint(int32_t number, const Cell& cell);
    void Clear_Waypoint(int32_t number);
    void Clear_All_Waypoints();
    // The letter name of the lowest empty waypoint; the empty text when all
    // hold a cell. One buffer, overwritten by the next call.
    const char* Free_Waypoint_Name() const;
    // The map's cell of the waypoint (the null cell where there is none).
    CellClass* Get_Waypoint_Cell(int32_t number) const;
    // Its cell's centre at the ground, a bridge height higher on a cell of
    // a bridge.
    Coordinate& Get_Waypoint_Coord(Coordinate& coord, int32_t number) const;
    // Every valid waypoint moves by the offset, as the map's contents do
    // when it is resized.
    void Shift_Waypoints(const Cell& offset);

    // Variables 0 to 49. A set answers the old value (false, with nothing
    // changed, outside the range); a change sets VariablesChanged and tells
    // the tags. By name: the first record of exactly that name; an unknown
    // name answers true and changes nothing.
    bool Set_Global_Variable(int32_t number, bool value);
    bool Set_Local_Variable(int32_t number, bool value);
    bool Set_Global_Variable_By_Name(const char* name, bool value);
    bool Set_Local_Variable_By_Name(const char* name, bool value);
    // False outside the range or for an unknown name, else the value.
    bool Get_Global_Variable(int32_t number, bool& value) const;
    bool Get_Local_Variable(int32_t number, bool& value) const;
    bool Get_Global_Variable_By_Name(const char* name, bool& value) const;
    bool Get_Local_Variable_By_Name(const char* name, bool& value) const;
    // Named local records; the lowest unnamed one, -1 when all are named.
    int32_t Local_Variable_Count() const;
    int32_t First_Free_Local_Variable() const;

    // Freezes the game, for `seconds` when not 0. A timed freeze while one
    // runs only restarts its timer. The first freeze pauses the sound, stops
    // ElapsedTimer in single-player and skirmish games and locks input
    // unless it is locked already.
    void Start_Countdown(int32_t seconds);
    // Ends one freeze; the last one unlocks input (unless it was locked when
    // the first began), restarts ElapsedTimer and resumes the sound.
    void Lock_Input_AI();
    // Both set InputLocked and its interface mirror, empty the keyboard queue
    // and cancel the automatic unlock.
    void Lock_Input();
    void Unlock_Input();

    // Save and load the record above. A load restarts the generator from
    // seed 0, leaves the freeze timer expired, queues the allowable units
    // for fix-up and fetches the timer caption; a failed load leaves the
    // object as it was (ElapsedTimer aside, which restarts).
    HRESULT Save(IStream* stream);
    HRESULT Load(IStream* stream);
    // The settings and timers that every player's game must agree on.
    void Compute_CRC(CRCAccumulator& crc) const;

    // [SpecialFlags], [Basic], [VariableNames], [Ranking] and [Lighting],
    // then the player's house. Absent keys keep their fields.
    bool Read_Basic(GameINIClass& ini);
    // The same sections back; a network map leaves out the keys of single
    // player (the player's house, movies, home cells, ...).
    bool Write_Basic(GameINIClass& ini, bool network_map);
    // [VariableNames] "N=name[,value]": every local name is emptied first.
    bool Read_Local_Variables(GameINIClass& ini);
    bool Write_Local_Variables(GameINIClass& ini);
    // The rules' [VariableNames] "N=name": the global names; values stay.
    bool Read_Global_Variable_Names(GameINIClass& ini);
    // [Waypoints] "N=y*1000+x"; 0 or an absent key empties the waypoint.
    // The cells of waypoints get their waypoint flag.
    void Read_Waypoints(GameINIClass& ini);
    void Write_Waypoints(GameINIClass& ini);

    SpecialClass Special;
    char NextScenario[FILE_NAME_LENGTH];
    char AltNextScenario[FILE_NAME_LENGTH];
    int32_t HomeCell;
    int32_t AltHomeCell;
    int32_t UniqueID = FIRST_UNIQUE_ID;
    // The one synchronised generator of the game.
    R250RandomClass RandomNumber;
    int32_t Difficulty;
    int32_t CDifficulty;
    // Playing time; runs only while the game runs.
    TickTimer ElapsedTimer;
    TickCountdown FreezeTimer;
    int32_t FreezeCount;
    bool FreezeTimed;
    Cell Waypoints[WAYPOINT_COUNT];
    FrameCountdown MissionTimer;
    // The caption of the mission timer: the string table's text of
    // MissionTimerLabel, or the empty text.
    const WideChar* MissionTimerText;
    char MissionTimerLabel[LABEL_LENGTH];
    FrameCountdown ShroudTimer;
    FrameCountdown FogTimer;
    FrameCountdown VeinGrowthTimer;
    FrameCountdown IceGrowthTimer;
    FrameCountdown AmbientTimer;
    int32_t MissionNumber;
    int32_t Theater;
    char ScenarioName[FILE_NAME_LENGTH];
    WideChar Description[DESCRIPTION_LENGTH];
    char UINameLabel[LABEL_LENGTH];
    int32_t IntroMovie;
    int32_t BriefMovie;
    int32_t WinMovie;
    int32_t LoseMovie;
    int32_t ActionMovie;
    int32_t PostScoreMovie;
    int32_t PreMapSelectMovie;
    WideChar BriefingText[BRIEFING_LENGTH];
    char BriefingLabel[LABEL_LENGTH];
    int32_t Theme;
    int32_t PlayerCountry;
    double CarryOverMoney;
    int32_t CarryOverCap;
    int32_t Percent;
    VariableRecord GlobalVariables[VARIABLE_COUNT];
    VariableRecord LocalVariables[VARIABLE_COUNT];
    Cell ViewBookmarks[4];
    int32_t ReservedWord;
    bool FreeRadar;
    bool TrainCrate;
    bool XeloriteGrowthEnabled;
    bool VeinGrowthEnabled;
    bool IceGrowthEnabled;
    // Cleared every frame by the logic pass.
    bool ReservedFlag;
    bool VariablesChanged;
    bool AmbientChanged;
    bool EndOfGame;
    bool TimerInherit;
    bool SkipScore;
    bool OneTimeOnly;
    bool SkipMapSelect;
    bool TruckCrate;
    bool FillSilos;
    bool XeloriteDeathToVisceroid;
    bool IgnoreGlobalAITriggers;
    bool FirstSideArt;
    bool MultiplayerOnly;
    bool IsRandom;
    bool CellEventPending;
    FrameCountdown ReservedTimer;
    int32_t CampaignIndex;
    int32_t StartingDropships;
    TypeList<TechnoTypeClass*> AllowableUnits;
    TypeList<int32_t> AllowableUnitMaximums;
    TypeList<int32_t> AllowableUnitsBuilt;
    int32_t Ambient;
    int32_t AmbientCurrent;
    int32_t AmbientTarget;
    int32_t Red;
    int32_t Green;
    int32_t Blue;
    int32_t Ground;
    int32_t Level;
    int32_t IonAmbient;
    int32_t IonRed;
    int32_t IonGreen;
    int32_t IonBlue;
    int32_t IonGround;
    int32_t IonLevel;
    // The lightning storm's ambient, red, green, blue, ground and level.
    int32_t StormLighting[6];
    int32_t NukeAmbientChangeRate;
    bool LoadingScenario;
    int32_t InitTime;
    // A scenario file has been read (not saved); the score screens choose
    // their picture's place by it.
    bool ScenarioFileRead = false;
    int16_t Stage;
    bool InputLocked;
    int32_t ParTimeEasy;
    int32_t ParTimeMedium;
    int32_t ParTimeHard;
    char UnderParTitle[PAR_TEXT_LENGTH];
    char UnderParMessage[PAR_TEXT_LENGTH];
    char OverParTitle[PAR_TEXT_LENGTH];
    char OverParMessage[PAR_TEXT_LENGTH];
    char LSLoadMessage[PAR_TEXT_LENGTH];
    char LSLoadBriefing[PAR_TEXT_LENGTH];
    int32_t LS640BriefLocX;
    int32_t LS640BriefLocY;
    int32_t LS800BriefLocX;
    int32_t LS800BriefLocY;
    char LS640BkgdName[BACKGROUND_NAME_LENGTH];
    char LS800BkgdName[BACKGROUND_NAME_LENGTH];

private:
    // What a load rebuilds after the record: the generator, the freeze
    // timer and the caption.
    void Rebuild_After_Load();
    // The caption of MissionTimerLabel.
    void Fetch_Mission_Timer_Text();
};

// Null until start-up creates the scenario.
extern ScenarioClass* Scen;

// The format number of the scenario file read last ([Basic] "NewINIFormat",
// 0 without it); section readers read older forms by it.
extern int32_t NewINIFormat;

// The interface's mirror of Scen->InputLocked, and the frame from which the
// per-frame loop unlocks input by itself (0: never).
extern bool InputLocked;
extern int32_t InputUnlockFrame;

// Around the in-game menu: Suspend pauses the sound, stops ElapsedTimer in
// single-player and skirmish games, turns tool tips off, drops a drag
// selection and redraws the screen with the normal cursor; Resume undoes it.
void Suspend_Game();
void Resume_Game();

// The player's side: in a single-player game that of the running campaign
// (0 without one), else that of the first player's country.
int32_t Get_Player_Side();

// value × 200 / the processor's clock in MHz (first × 0.8 on a processor of
// a class above 5), truncated; the value unscaled when the clock could not be
// measured.
int32_t Scale_By_CPU_Speed(int32_t value);
