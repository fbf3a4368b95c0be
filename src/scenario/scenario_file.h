#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/effects/bomb_answers.h"
#include "objects/effects/lightning_storm.h"

class GameINIClass;

// A scenario file as a whole: clearing the old scenario, reading every
// section in its fixed order (a step table) and writing them back.

// Opens the named file (a bare base name, found in the archives, the data
// folder or the user's map folder), loads it with its digest check and
// reads it; false when it cannot be opened or read.
bool Read_Scenario_INI(const char* file_name, bool = false);
// Reads a scenario already loaded; false only when the player's side
// archives cannot be opened. `random` marks a generated map.
bool Read_Scenario_INI(GameINIClass& ini, bool random);
// Writes the running scenario into the user's map folder under that bare
// name, through a temporary file renamed over; false when refused or not
// written.
bool Write_Scenario_INI(const char* file_name, bool network_map);

// The running scenario's sections into `ini`, in the writer's order.
void Write_Scenario_Sections(GameINIClass& ini, bool network_map);

// Empties the running scenario before a new one (and before a load).
void Clear_Scenario();

// The path from a request to play to the first frame.
bool Start_Scenario(const char* name, bool play_action_movie, int32_t campaign);
bool Read_Scenario(const char* name);
bool Wait_For_Players();
void Prepare_Scenario();

// A name a scenario file may have: a bare base name (Is_Bare_File_Name) of
// at most 63 characters ending in ".MAP", ".MPR", ".INI" or ".SED" (any
// letter case).
bool Is_Scenario_File_Name(const char* name);
// Where written scenarios go and where a scenario is looked for after the
// archives and the data folder: the user's map folder.
const char* User_Map_Folder();
// A scenario-named file's text, found as a scenario is (archives, data
// folder, then the user's map folder); false when none can be read.
bool Load_Scenario_File_Text(GameINIClass& ini, const char* name, bool check_digest);
// The text into the user's map folder under a scenario name, through a
// temporary file renamed over; false when refused or not written.
bool Save_Map_Folder_File(const GameINIClass& ini, const char* name, bool with_digest);

// A step of the reading, in its order: its number in the reading's order,
// what it does, and the call (null while its owner, Owner, has not built
// it: the step is skipped). A call that answers false ends the reading with
// false; only the side archives do.
struct ScenarioReadStep {
    int32_t Order;
    const char* Name;
    bool (*Run)(GameINIClass& scenario);
    const char* Owner;
};
std::span<const ScenarioReadStep> Scenario_Read_Steps();
// The steps still null, each with its owner.
std::vector<RowOwner> Scenario_Read_Missing_Steps();

// A step of the writing, in its order (as a reading step; the flag is the
// network map's).
struct ScenarioWriteStep {
    int32_t Order;
    const char* Name;
    void (*Run)(GameINIClass& scenario, bool network_map);
    const char* Owner;
};
std::span<const ScenarioWriteStep> Scenario_Write_Steps();
std::vector<RowOwner> Scenario_Write_Missing_Steps();

// A step of Clear_Scenario carried out by a later part of the game; null
// steps are skipped.
// objects/effects/particle_system.cpp.
void Delete_Gas_Cloud();

struct ClearScenarioRowTable {
    void (*Stop_Lightning_Storm)() = &LightningStorm::Clear;
    void (*Clear_Bombs)() = ::Bomb_List_Clear;
    void (*Delete_Gas_Cloud)() = ::Delete_Gas_Cloud;
    void (*Init_Campaigns)() = nullptr;
};
extern ClearScenarioRowTable ClearScenarioRows;
std::vector<RowOwner> Clear_Scenario_Missing_Rows();

// Called before each step the reading runs (tests watch the order); null
// for none.
extern void (*ScenarioReadWatcher)(const ScenarioReadStep& step);
