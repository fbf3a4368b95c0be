#pragma once
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/bomb_answers.h"

// The teams' answers (ai/team_member_rows.cpp).
bool Team_Is_Loadable(const FootClass& foot);

// Whether a bridge near the cell has a broken part (map/bridges/bridge_rows.cpp).
bool Map_Bridge_Down_Near(Cell cell);

// Steps of the infantry's orders and cursor that later work supplies. While
// an entry is null: a jump-jet infantry keeps its locomotor when it takes a
// destination, no bomb counts as armed (no DisarmBomb), no bridge counts as
// down next to a repair hut (NoGRepair), the planning mode is off and no
// team member may be loaded.
struct InfantryActionRowTable {
    // A standing jump-jet infantry given a destination: switches between
    // the walk and the jump-jet locomotor by the destination test between
    // its cell and the destination's.
    void (*Jump_Jet_Switch)(InfantryClass& infantry, AbstractClass* destination) = nullptr;
    // The object carries a bomb that is armed.
    bool (*Carries_Armed_Bomb)(const ObjectClass& object) = ::Bomb_Is_Armed_On;
    // A destroyed bridge lies next to the cell.
    bool (*Bridge_Down_Near)(Cell cell) = Map_Bridge_Down_Near;
    bool (*Planning_Mode)() = nullptr;
    // The foot's team is of a type that lets its members be loaded.
    bool (*Team_Loadable)(const FootClass& foot) = ::Team_Is_Loadable;
};
extern InfantryActionRowTable InfantryActionRows;
std::vector<RowOwner> Infantry_Action_Missing_Rows();

// A C4 type or an infantry given the C4 ability; a building of a type that
// takes C4 and is seen in the game.
bool Carries_C4(const InfantryClass& infantry);
bool Takes_C4(const ObjectClass* object);
