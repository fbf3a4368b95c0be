#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// AITriggerTypeClass::Weight_Success and Weight_Failure
// (ai_trigger_conditions.cpp).
void AI_Trigger_Weight_Success(AITriggerTypeClass& trigger);
void AI_Trigger_Weight_Failure(AITriggerTypeClass& trigger);

// What a team's end asks of other work; while an entry is null the step is
// left out: the AI trigger types keep their weights.
struct TeamRowTable {
    // The AI trigger type that made the team learns whether the team
    // succeeded.
    void (*Weight_Success)(AITriggerTypeClass& trigger) = AI_Trigger_Weight_Success;
    void (*Weight_Failure)(AITriggerTypeClass& trigger) = AI_Trigger_Weight_Failure;
};
extern TeamRowTable TeamRows;
std::vector<RowOwner> Team_Missing_Rows();
