/*
 * Loads and stores the scenario's numbered waypoints in an INI section whose keys are the decimal
 * numbers 0 to WAYPOINT_COUNT - 1. Reading replaces every slot and then flags the cells of the
 * valid ones; writing rebuilds the section from the valid slots alone.
 */
#include <cstdio>

#include "foundation/debug.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "scenario/scenario.h"

namespace {

constexpr const char* WAYPOINTS = "Waypoints";
// A waypoint's value is y * 1000 + x.
constexpr int32_t ROW_FACTOR = 1000;

}  // namespace

void ScenarioClass::Read_Waypoints(GameINIClass& ini)
{
    for (int32_t number = 0; number < WAYPOINT_COUNT; ++number) {
        char entry[16];
        std::snprintf(entry, sizeof(entry), "%d", static_cast<int>(number));
        const int32_t value = ini.Get_Int(WAYPOINTS, entry, 0);
        // Cleared before the value is judged, so an entry that is zero or off the grid leaves the
        // slot empty instead of keeping an earlier position.
        Clear_Waypoint(number);
        if (value == 0) {
            continue;
        }
        // 45012 splits into x = 12 and y = 45.
        const int32_t x = value % ROW_FACTOR;
        const int32_t y = value / ROW_FACTOR;
        if (x < 0 || y < 0 || x >= MapClass::GRID_SIDE || y >= MapClass::GRID_SIDE) {
            Mono_Printf("Waypoints: %s=%d lies off the map's grid\n", entry, static_cast<int>(value));
            continue;
        }
        Set_Waypoint(number, Cell(x, y));
    }
    for (int32_t number = 0; number < WAYPOINT_COUNT; ++number) {
        if (!Is_Valid_Waypoint(number)) {
            continue;
        }
        CellClass* const cell = Get_Waypoint_Cell(number);
        if (cell != &MapClass::NullCell) {
            cell->Flags |= CELL_WAYPOINT;
        }
    }
}

void ScenarioClass::Write_Waypoints(GameINIClass& ini)
{
    // Emptied first, or entries of waypoints that are no longer valid would stay.
    ini.Clear(WAYPOINTS);
    for (int32_t number = 0; number < WAYPOINT_COUNT; ++number) {
        if (!Is_Valid_Waypoint(number)) {
            continue;
        }
        char entry[16];
        std::snprintf(entry, sizeof(entry), "%d", static_cast<int>(number));
        const Cell& cell = Waypoints[number];
        ini.Put_Int(WAYPOINTS, entry, cell.Y * ROW_FACTOR + cell.X);
    }
}
