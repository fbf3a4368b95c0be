#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"

struct Cell;
class HouseClass;

// Steps of the map mouse that the planning mode and the beacons carry out.
// While an entry is null its step is skipped: the planning mode takes no
// click and passes every check, and there is no beacon to select or place.
struct MapMouseRowTable {
    // The planning mode's share of the buttons and the hover at a tactical
    // pixel; true when it took the event.
    bool (*Planning_Left_Press)(int32_t x, int32_t y) = nullptr;
    bool (*Planning_Left_Release)(int32_t x, int32_t y) = nullptr;
    bool (*Planning_Right_Press)(int32_t x, int32_t y) = nullptr;
    bool (*Planning_Right_Release)(int32_t x, int32_t y) = nullptr;
    bool (*Planning_Mouse_Track)(int32_t x, int32_t y) = nullptr;
    // An order for the selection may be given while planning.
    bool (*Planning_Check_Selection)() = nullptr;
    bool (*Planning_Check_Planner_Limit)() = nullptr;
    // The beacon manager: a beacon at the coordinate; the click on the
    // beacon of a cell; a beacon of the house at the coordinate.
    bool (*Beacon_At)(const Coordinate& coord) = nullptr;
    void (*Select_Beacon)(const Coordinate& coord) = nullptr;
    void (*Place_Beacon)(HouseClass* house, const Coordinate& coord) = nullptr;
};
extern MapMouseRowTable MapMouseRows;

// An entry still null and the work that fills it.
std::vector<RowOwner> Map_Mouse_Missing_Rows();
