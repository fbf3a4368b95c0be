#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/temporal_answers.h"

// The teams' answers (ai/team_member_rows.cpp).
void Team_Member_Needs_Strength(FootClass& member);

// The bridge near the engineer repaired (map/bridges/bridge_rows.cpp).
void Engineer_Repair_Bridge(InfantryClass& engineer, BuildingClass& hut);

// Steps of an infantry's per-frame logic, arrival and move verdict that
// later work supplies. While an entry is null: no temporal weapon runs,
// only an infantry warping in moves while warped, a jump-jet infantry keeps
// its locomotor near its goal, a parasite holds nobody, an engineer at a
// bridge-repair hut goes on as at any other building, and no team is told
// that a member wants attention.
struct InfantryStepRowTable {
    // The temporal weapon object the infantry owns runs its own logic.
    void (*Temporal_AI)(TemporalClass& temporal) = ::Temporal_Run;
    // The techno's warp-movement flag: a warped infantry moves on.
    bool (*Warp_Moves)(const TechnoClass& techno) = nullptr;
    // A jump-jet infantry within JUMP_JET_RECHECK leptons of its navigation
    // target checks again which locomotor carries it there.
    void (*Jump_Jet_Recheck)(InfantryClass& infantry) = nullptr;
    // The object the parasite holds; null for none.
    ObjectClass* (*Parasite_Victim)(const ParasiteClass& parasite) = nullptr;
    // An engineer at a bridge-repair hut: the bridge at the engineer's cell
    // (wooden when one lies within two cells, else concrete) is repaired.
    void (*Repair_Bridge)(InfantryClass& engineer, BuildingClass& hut) = Engineer_Repair_Bridge;
    // A team member whose flag asks for it marks its team as needing
    // attention.
    void (*Team_Attention)(FootClass& member) = ::Team_Member_Needs_Strength;
};
extern InfantryStepRowTable InfantryStepRows;
std::vector<RowOwner> Infantry_Step_Missing_Rows();

// The distance of the jump-jet's locomotor check.
constexpr int32_t JUMP_JET_RECHECK = 1024;
