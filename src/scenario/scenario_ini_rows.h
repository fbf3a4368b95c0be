#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// Steps of reading and writing a scenario's [Basic] and house sections that
// later parts of the game carry out. While an entry is null its step is
// skipped: house sections carry no base plan.
struct ScenarioINIRowTable {
    // Read_Basic outside single player: the players get their houses and
    // PlayerPtr its house.
    void (*Assign_Houses)() = nullptr;
    // A house section's base plan, read into the house's Base and written
    // after the house's own keys.
    void (*Read_Base)(HouseClass& house, GameINIClass& ini) = nullptr;
    void (*Write_Base)(const HouseClass& house, GameINIClass& ini) = nullptr;
};
extern ScenarioINIRowTable ScenarioINIRows;

// A step still null and the work that fills it: ScenarioINIRows in
// declaration order, then the tile relighting of a quiet load.
using ScenarioINIRowOwner = RowOwner;
std::vector<ScenarioINIRowOwner> Scenario_INI_Missing_Rows();
