#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// The work of reading and writing a scenario's map section (DisplayClass::
// Read_INI and Write_INI) that other parts of the game carry out.

// What the theater set-up rows are given.
struct TheaterSetupState {
    int32_t Theater = 0;
    // The theater differs from that of the last map read.
    bool Changed = true;
    // Scen->UniqueID before the first row ran.
    int32_t CounterBefore = 0;
};

// One row of the theater set-up: the operation, the work that provides it
// and the step (null while that work has not arrived: the row is skipped).
struct TheaterSetupRow {
    const char* Row;
    const char* Owner;
    void (*Step)(const TheaterSetupState& state);
};

// The theater set-up in its order: terrain types, the tile catalogue (made
// anew for a changed theater, else only its use counts cleared), the object
// counter raised by 10000 over its value before the terrain types, overlay
// types, building types, animation types, smudge types, veinhole monsters.
inline constexpr int32_t THEATER_SETUP_ROWS = 8;
extern TheaterSetupRow TheaterSetupRows[THEATER_SETUP_ROWS];

// The scenario's [CellTags] (scenario/cell_tags.cpp).
void Read_Cell_Tags_Section(GameINIClass& ini);
void Write_Cell_Tags_Section(GameINIClass& ini);

// Each entry null skips its step: no waypoints read or written, no cell
// tags.
struct MapSectionRowTable {
    // Read_INI before the home waypoint is checked, Write_INI after [Map]:
    // the scenario's [Waypoints].
    void (*Read_Waypoints)(GameINIClass& ini) = nullptr;
    void (*Write_Waypoints)(GameINIClass& ini) = nullptr;
    // [CellTags]: the cells get the live tags of the types named; the write
    // puts every tagged cell back.
    void (*Read_Cell_Tags)(GameINIClass& ini) = nullptr;
    void (*Write_Cell_Tags)(GameINIClass& ini) = nullptr;
};
extern MapSectionRowTable MapSectionRows;

// The theater of the last map read; -1 when none (also after a saved game
// is loaded), so that the next read makes the tile catalogue anew.
extern int32_t LastMapTheater;

// A step still null and the work that fills it: the theater set-up rows in
// their order, then MapSectionRows in declaration order.
using MapSectionRowOwner = RowOwner;
std::vector<MapSectionRowOwner> Map_Section_Missing_Rows();
