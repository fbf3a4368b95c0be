#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/temporal_answers.h"

// A trigger of the tag hands it to a survivor (scenario/tag_reports.cpp).
bool Tag_Passes_To_Survivor(const TagClass& tag);

// Steps of a vehicle's death and of its gunner that later work supplies.
// While an entry is null: a vehicle with a survivor type springs its tag's
// destroyed events like any other, and a temporal helper handed between
// gunner and vehicle keeps the owner it had.
struct UnitFireRowTable {
    // One of the tag's triggers has a trigger type whose last-line flag is
    // set.
    bool (*Tag_Holds_Last_Line)(const TagClass& tag) = Tag_Passes_To_Survivor;
    // The temporal helper now fires for `owner`.
    void (*Temporal_Owner)(TemporalClass& helper, TechnoClass& owner) = ::Temporal_Set_Owner;
};
extern UnitFireRowTable UnitFireRows;
std::vector<RowOwner> Unit_Fire_Missing_Rows();

// The vehicle's answers in the techno's and the bullet's row tables.
// Any techno that is not a vehicle answers -1, false, nothing.
//
// The firing-animation frame that a burst's sync frames are measured
// against: FiringFrame.
int32_t Unit_Vehicle_Frame(const TechnoClass& techno);
// A vehicle playing its death frames is no target.
bool Unit_Fire_Blocked(const ObjectClass& target);
// "MakesDisguise": a vehicle firer takes the target's look.
void Unit_Take_Disguise(TechnoClass& firer, ObjectClass& target);
