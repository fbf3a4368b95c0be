#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"

// Work of the theater, side-archive and object-list services that later
// owners carry out. A null entry is skipped: no
// side artwork or sidebar refresh, the speech keeps its side, the planning
// mode is left as it is, and lists without an owner yet stay as they are.
struct SetupRowTable {
    // The interface artwork of the side (0 or 1) is loaded again.
    void (*Side_Artwork)(int32_t side) = nullptr;
    // The sidebar redraws itself for the side archives just loaded.
    void (*Sidebar_Refresh)() = nullptr;
    // The speech of the side (VoxClass).
    void (*Speech_Side)(int32_t side) = nullptr;
    // Clearing the object lists, at their end: the electric bolts, the line
    // trails and the laser drawings.
    void (*Clear_Electric_Bolts)() = nullptr;
    void (*Clear_Line_Trails)() = nullptr;
    void (*Clear_Laser_Drawings)() = nullptr;
};
extern SetupRowTable SetupRows;

// An entry still null and the work that fills it.
std::vector<RowOwner> Missing_Setup_Rows();
