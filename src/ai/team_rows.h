#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// What a team's end asks of work that comes later; while an entry is null
// the step is left out: the AI trigger types keep their weights.
struct TeamRowTable {
    // The AI trigger type that made the team learns whether the team
    // succeeded.
    void (*Weight_Success)(AITriggerTypeClass& trigger) = nullptr;
    void (*Weight_Failure)(AITriggerTypeClass& trigger) = nullptr;
};
extern TeamRowTable TeamRows;
std::vector<RowOwner> Team_Missing_Rows();
