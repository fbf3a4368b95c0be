#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/temporal_answers.h"

// The teams' answers (ai/team_member_rows.cpp).
void Team_Leave(TeamClass& team, FootClass& member);

// What the ends of a house and its hunt order ask of work that comes later;
// while an entry is null the step is left out: no effect is stopped, no
// team is left, no game mode is co-operative, and the radar keeps its map
// as it is.
struct HouseEndRowTable {
    // A techno about to be destroyed stops the temporal effect it drives.
    void (*Stop_Temporal)(TemporalClass& effect) = ::Temporal_Let_Go;
    // A foot object leaves its team.
    void (*Leave_Team)(TeamClass& team, FootClass& member) = ::Team_Leave;
    // The session's game mode is co-operative and wins together.
    bool (*Is_Cooperative_Win)() = nullptr;
    // The radar's tactical map for a defeated local player.
    void (*Radar_Map_Available)(bool available) = nullptr;
};
extern HouseEndRowTable HouseEndRows;
std::vector<RowOwner> House_End_Missing_Rows();
