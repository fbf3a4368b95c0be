#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

class FootClass;

// The owner's guard position for the object; (0, 0) without an owner
// (ai/house_placement.cpp).
Cell House_Guard_Position(FootClass& foot);

// The infantry's branches (objects/units/infantry_rows.cpp).
bool Infantry_Guard_Idle(FootClass& foot);
bool Infantry_Sabotage(FootClass& foot);
void Infantry_Hunt(FootClass& foot);
void Infantry_Head_For_Building(FootClass& foot, bool capture);
bool Infantry_Is_Occupier(const FootClass& foot);
// The vehicles' dock (objects/units/unit_dock.cpp).
bool Unit_Dock_Reached(FootClass& foot, TechnoClass& dock);

// Steps of the foot mission handlers that other parts of the game carry out
// (objects/core/foot_missions.cpp). While an entry is null its step is
// skipped: no infantry branch runs, the guard idle hook answers false, no
// object hovers, is busy at a dock or holds the entering flag, no house
// keeps a hunt or rescue cell and no team names a retreat cell.
struct FootMissionStepRows {
    // Guard, Area Guard, Hunt: the techno's guard idle hook (infantry).
    bool (*Guard_Idle)(FootClass& foot) = ::Infantry_Guard_Idle;
    // Guard, Area Guard: computer C4 infantry aiming at a building takes up
    // sabotage; true when it did.
    bool (*Infantry_Sabotage)(FootClass& foot) = ::Infantry_Sabotage;
    // Hunt: an infantry object's answer to the target it found.
    void (*Infantry_Hunt)(FootClass& foot) = ::Infantry_Hunt;
    // Capture (capture true) and Eaten: infantry heads for the building it
    // aims at when its type may act on it.
    void (*Infantry_Head_For_Building)(FootClass& foot, bool capture) = ::Infantry_Head_For_Building;
    // Capture: an Occupier is left as it is without a target.
    bool (*Is_Occupier)(const FootClass& foot) = ::Infantry_Is_Occupier;
    // Attack, Guard: the cell a HoverAttack object hovers at.
    Cell (*Hover_Cell)(const FootClass& foot) = nullptr;
    // Patrol: the patrol flag of the object.
    void (*Set_Patrol_Flag)(FootClass& foot) = nullptr;
    // Enter: the techno is busy at a dock, and its entering flag.
    bool (*Is_Busy)(const FootClass& foot) = nullptr;
    bool (*Is_Entering_Flag)(const FootClass& foot) = nullptr;
    // Enter: the object already stands at rest where the dock that let it
    // in takes it, with nowhere left to drive, so no arrival will come: it
    // docks now. True when it did.
    bool (*Dock_Reached)(FootClass& foot, TechnoClass& dock) = ::Unit_Dock_Reached;
    // Hunt: the cell of the coordinate the player's house keeps for
    // computer hunters; (0, 0) for none.
    Cell (*Hunt_Cell)(const HouseClass& player) = nullptr;
    // Rescue: the cell the owner picks for the object; (0, 0) for none.
    Cell (*Rescue_Cell)(FootClass& foot) = ::House_Guard_Position;
    // Retreat: the cell the object's team type names to retreat from.
    Cell (*Team_Retreat_Cell)(const FootClass& foot) = nullptr;
};
extern FootMissionStepRows FootMissionRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Foot_Mission_Missing_Rows();
