#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// The teams' answers (ai/team_member_rows.cpp).
void Team_Forget_Object(TeamClass& team, AbstractClass* object);
void Team_Member_Leave(FootClass& member);

// Steps of a techno's letting go that other parts of the game carry out.
// While an entry is null its step is skipped: an aircraft keeps its patrol
// flag, teams keep their targets, and passengers and destroyed foot objects
// stay on their teams' rolls.
struct TechnoPersistStepRows {
    // An aircraft that took up its suspended mission while on patrol drops
    // its patrol flag (a field of the aircraft class).
    void (*Clear_Patrol_Flag)(TechnoClass& aircraft) = nullptr;
    // Forget_Target_Globally: the team clears its target fields that hold
    // the object.
    void (*Team_Forget_Target)(TeamClass& team, AbstractClass* object) = ::Team_Forget_Object;
    // Destroy_Cargo, and a foot object destroyed while a game runs: a
    // member of a team leaves it.
    void (*Leave_Team)(FootClass& passenger) = ::Team_Member_Leave;
};
extern TechnoPersistStepRows TechnoPersistRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Persist_Missing_Rows();
