#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// The owner's guard position for a computer object in a multiplayer game;
// (0, 0) otherwise (ai/house_placement.cpp).
Cell House_Give_Up_Cell(FootClass& foot);

// The foot object's own answers over its techno fields
// (objects/core/foot_move_rows.cpp).
bool Foot_Is_Crashing(const FootClass& foot);
bool Foot_Was_Inside(const FootClass& foot);
void Foot_Mark_Inside(FootClass& foot);
bool Foot_Is_Leaving(const FootClass& foot);
// The cell under the coordinate is not the cell the object counts as its
// own.
bool Foot_Cell_Mismatch(const FootClass& foot);
void Foot_Drop_Destination_Marker(FootClass& foot);
AbstractClass* Foot_Archive_Target(const FootClass& foot);
void Foot_Clear_Archive_Target(FootClass& foot);
// The vehicle's answer (objects/units/unit_missions_rows.cpp): each wagon of
// the leader's train chain goes to the cell behind the destination, against
// the last step.
void Unit_Pass_To_Followers(FootClass& leader, const Cell& destination, int32_t facing);

// The teams' answers (ai/team_member_rows.cpp).
void Team_Member_Leave(FootClass& member);
bool Team_Avoids_Threats(const FootClass& foot);

// Steps of a foot object's movement that other parts of the game carry
// out (objects/core/foot_move.cpp). While an entry is null its step is
// skipped: no team, leader or parasite takes part; no vehicle is slowed;
// and a computer object that gives up an order gets no cell from its house.
struct FootMoveStepRows {
    // AI: the crashing flag that Crash sets.
    bool (*Is_Crashing)(const FootClass& foot) = ::Foot_Is_Crashing;
    // AI, Can_Leave_Map, Can_Exit_Map: the flag that records the object has
    // been inside the playable area, and its setter.
    bool (*Was_Inside)(const FootClass& foot) = ::Foot_Was_Inside;
    void (*Mark_Inside)(FootClass& foot) = ::Foot_Mark_Inside;
    // Can_Exit_Map: the techno's leaving flag.
    bool (*Is_Leaving)(const FootClass& foot) = ::Foot_Is_Leaving;
    // AI: the idle scatter's cell test of the techno.
    bool (*Cell_Mismatch)(const FootClass& foot) = ::Foot_Cell_Mismatch;
    // Assign_Destination: the destination marker goes (Un_Init) and is
    // forgotten.
    void (*Drop_Destination_Marker)(FootClass& foot) = ::Foot_Drop_Destination_Marker;
    // Enter_Idle_Mode: the archive target (home reference) and its
    // clearing.
    AbstractClass* (*Archive_Target)(const FootClass& foot) = ::Foot_Archive_Target;
    void (*Clear_Archive_Target)(FootClass& foot) = ::Foot_Clear_Archive_Target;
    // Find_Path: the team's close-enough distance; -1 takes the rules'.
    int32_t (*Team_Close_Enough)(const FootClass& foot) = nullptr;
    // Find_Path: a given-up order takes the object out of its team.
    void (*Team_Remove)(FootClass& foot) = ::Team_Member_Leave;
    // Can_Leave_Map, Can_Exit_Map: the team allows leaving the map.
    bool (*Team_Allows_Leaving)(const FootClass& foot) = nullptr;
    // Get_Threat_Avoidance: the team type overrides the avoidance.
    bool (*Team_Avoids_Threat)(const FootClass& foot) = ::Team_Avoids_Threats;
    // Find_Path: a towing vehicle passes its destination down its chain
    // (`facing` the last step of the new path).
    void (*Pass_To_Followers)(FootClass& leader, const Cell& destination, int32_t facing) = ::Unit_Pass_To_Followers;
    // Get_Speed: a vehicle the vehicle class marks slowed. Nothing in the
    // game marks one yet, so nothing fills it.
    bool (*Is_Slowed)(const FootClass& foot) = nullptr;
    // Find_Path: the cell a computer house picks for an object that gave
    // up its order in a multiplayer game; (0, 0) for none.
    Cell (*Give_Up_Cell)(FootClass& foot) = ::House_Give_Up_Cell;
    // AI: the parasite this object holds runs its own AI.
    void (*Parasite_AI)(FootClass& foot) = nullptr;
};
extern FootMoveStepRows FootMoveRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Foot_Move_Missing_Rows();
