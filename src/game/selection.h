#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"

// Which command made the current selection: 0 any other change, 1 combatant
// select, 2 type select, 3 health navigation, 4 veterancy navigation.
extern int32_t SelectionCommandState;
// Every selection change outside those commands sets it back to 0.
void Set_Selection_Group_State(int32_t state);

// The command bar's attack-move button armed an attack move. Holding the
// force-fire and selection keys with only objects able to attack-move
// selected makes it active too.
extern bool AttackMoveArmed;
bool Is_Attack_Move_Active();
// The player hears the units answer orders.
extern bool UnitResponse;

// Unselects the selected objects, first to last; then the selection-group
// state is 0 and the beacons are told.
void Unselect_All();
// The same without telling the beacons (the map view's own unselect-all).
void Unselect_All_Quietly();

// The type-select key is down: clicks and bands collect types instead of
// selecting. Is_Type_Select_Held answers it, and Select_Type adds a type by
// its name to the types to select; the keyboard commands build both.
extern bool TypeSelectHeld;
bool Is_Type_Select_Held();
void Select_Type(const char* type_name);

// Steps of the selection that other parts of the game carry out; a null one
// is skipped.
struct SelectionStepRows {
    // Unselect_All: the beacon manager learns the selection is gone.
    void (*Beacon_Selection_Gone)() = nullptr;
};
extern SelectionStepRows SelectionRows;

// An entry still null and the work that fills it.
using SelectionRowOwner = RowOwner;
std::vector<SelectionRowOwner> Selection_Missing_Rows();
