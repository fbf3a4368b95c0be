/*
 * Clears the player's selection and answers whether an attack move is active, either armed by the
 * button or held by keys. Unselect_All adds the beacon notice to Unselect_All_Quietly, which
 * empties CurrentObjects and resets the command state.
 */
#include "game/selection.h"

#include "app/globals.h"
#include "game/key_roles.h"
#include "objects/core/object.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"

int32_t SelectionCommandState = 0;
SelectionStepRows SelectionRows;
bool AttackMoveArmed = false;
bool UnitResponse = true;
bool TypeSelectHeld = false;

bool Is_Attack_Move_Active()
{
    if (AttackMoveArmed) {
        return true;
    }
    // The empty selection is refused here, since the loop below would otherwise accept it.
    if (!Key_Role_Held(KeyForceFire) || !Key_Role_Held(KeySelection) || CurrentObjects.Count() == 0) {
        return false;
    }
    for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
        // One object that is no techno or cannot attack-move turns the whole selection down.
        const TechnoClass* techno = As_Techno(CurrentObjects[i]);
        if (techno == nullptr || !techno->Can_Attack_Move()) {
            return false;
        }
    }
    return true;
}

void Set_Selection_Group_State(int32_t state)
{
    SelectionCommandState = state;
}

void Unselect_All_Quietly()
{
    // Reads entry 0 on every turn because Unselect is expected to take the object out of
    // CurrentObjects, moving the next one to the front.
    while (CurrentObjects.Count() > 0) {
        const int32_t count = CurrentObjects.Count();
        if (ObjectClass* first = CurrentObjects[0]) {
            first->Unselect();
        }
        // An entry its object does not take out (it is null, or not marked
        // selected) would hold the loop for ever.
        if (CurrentObjects.Count() == count) {
            CurrentObjects.Delete(0);
        }
    }
    Set_Selection_Group_State(0);
}

void Unselect_All()
{
    Unselect_All_Quietly();
    if (SelectionRows.Beacon_Selection_Gone != nullptr) {
        SelectionRows.Beacon_Selection_Gone();
    }
}

std::vector<SelectionRowOwner> Selection_Missing_Rows()
{
    std::vector<SelectionRowOwner> missing;
    if (SelectionRows.Beacon_Selection_Gone == nullptr) {
        missing.push_back({"Beacon_Selection_Gone", "Running/input/drawing plans, player list, beacons"});
    }
    return missing;
}
