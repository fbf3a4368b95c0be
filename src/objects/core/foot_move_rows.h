#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// Steps of a foot object's movement that other parts of the game carry
// out (objects/core/foot_move.cpp). While an entry is null its step is
// skipped: no foot object crashes, none has been inside the playable area
// (so none may leave the map), none leaves a destination marker, holds an
// archive target or idles off its cell; no team, leader
// or parasite takes part; no vehicle is slowed; and a computer object that
// gives up an order gets no cell from its house.
struct FootMoveStepRows {
    // AI: the crashing flag that Crash sets.
    bool (*Is_Crashing)(const FootClass& foot) = nullptr;
    // AI, Can_Leave_Map, Can_Exit_Map: the flag that records the object has
    // been inside the playable area, and its setter.
    bool (*Was_Inside)(const FootClass& foot) = nullptr;
    void (*Mark_Inside)(FootClass& foot) = nullptr;
    // Can_Exit_Map: the techno's leaving flag.
    bool (*Is_Leaving)(const FootClass& foot) = nullptr;
    // AI: the idle scatter's cell test of the techno.
    bool (*Cell_Mismatch)(const FootClass& foot) = nullptr;
    // Assign_Destination: the destination marker goes (Un_Init) and is
    // forgotten.
    void (*Drop_Destination_Marker)(FootClass& foot) = nullptr;
    // Enter_Idle_Mode: the archive target (home reference) and its
    // clearing.
    AbstractClass* (*Archive_Target)(const FootClass& foot) = nullptr;
    void (*Clear_Archive_Target)(FootClass& foot) = nullptr;
    // Find_Path: the team's close-enough distance; -1 takes the rules'.
    int32_t (*Team_Close_Enough)(const FootClass& foot) = nullptr;
    // Find_Path: a given-up order takes the object out of its team.
    void (*Team_Remove)(FootClass& foot) = nullptr;
    // Can_Leave_Map, Can_Exit_Map: the team allows leaving the map.
    bool (*Team_Allows_Leaving)(const FootClass& foot) = nullptr;
    // Get_Threat_Avoidance: the team type overrides the avoidance.
    bool (*Team_Avoids_Threat)(const FootClass& foot) = nullptr;
    // Find_Path: a towing vehicle passes its destination down its chain
    // (`facing` the last step of the new path).
    void (*Pass_To_Followers)(FootClass& leader, const Cell& destination, int32_t facing) = nullptr;
    // Get_Speed: a vehicle the vehicle class marks slowed.
    bool (*Is_Slowed)(const FootClass& foot) = nullptr;
    // Find_Path: the cell a computer house picks for an object that gave
    // up its order in a multiplayer game; (0, 0) for none.
    Cell (*Give_Up_Cell)(FootClass& foot) = nullptr;
    // AI: the parasite this object holds runs its own AI.
    void (*Parasite_AI)(FootClass& foot) = nullptr;
};
extern FootMoveStepRows FootMoveRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Foot_Move_Missing_Rows();
