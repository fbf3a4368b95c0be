#pragma once
#include <cstdint>

#include "objects/core/forward.h"

// The temporal effect's answers in the techno, vehicle, infantry, bullet and
// house row tables (objects/effects/temporal.cpp).
//
// Init: the helper of a techno whose first warhead is temporal.
TemporalClass* Temporal_Make(TechnoClass& owner, int32_t damage);
// "Temporal": the firer's helper starts erasing the target.
void Temporal_Fire(TechnoClass& firer, ObjectClass& target);
AbstractClass* Temporal_Target_Of(const TemporalClass& temporal);
bool Temporal_Holds_Target(const TemporalClass& temporal);
// The helper lets go of what it erases, if anything.
void Temporal_Let_Go(TemporalClass& temporal);
void Temporal_Detach(TemporalClass& temporal, AbstractClass* object);
// One erasing step of the chain headed by `temporal`.
void Temporal_Run(TemporalClass& temporal);
void Temporal_Set_Owner(TemporalClass& temporal, TechnoClass& owner);
// A techno being erased takes no damage.
bool Temporal_Is_Erased(const TechnoClass& techno);
// The vehicle's first steps: its erasing, the warp sparkles and the warp's
// hold on it; true ends its frame.
bool Temporal_Unit_Steps(UnitClass& unit);
