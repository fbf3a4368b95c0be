#pragma once
#include <cstdint>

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

// Empties the running scenario before a new one (and before a load).
void Clear_Scenario();

// The path from a request to play to the first frame.
bool Start_Scenario(const char* name, bool play_action_movie, int32_t campaign);
bool Read_Scenario(const char* name);
bool Wait_For_Players();
void Prepare_Scenario();
