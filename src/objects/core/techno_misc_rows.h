#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/temporal_answers.h"

// Steps of the techno's small operations that other parts of the game carry
// out. While an entry is null its step is skipped: planning mode gives no
// orders, every roll swings up to the full limit, no temporal helper holds
// a target and the command bar's alternate mode is off.
// The walk and the ship locomotors keep their foot's roll gentle
// (objects/units/infantry_rows.cpp).
bool Foot_Roll_Limited(const TechnoClass& foot);

struct TechnoMiscStepRows {
    // Enter_Idle_Mode: planning mode issues the techno's next planned order.
    void (*Next_Planned_Order)(TechnoClass& techno, bool first, bool second) = nullptr;
    // Update_Tilt: the locomotor marked the foot object for the gentle roll
    // limit.
    bool (*Roll_Limited)(const TechnoClass& foot) = ::Foot_Roll_Limited;
    // Has_Temporal_Target: the temporal helper holds a target.
    bool (*Temporal_Has_Target)(const TemporalClass& temporal) = ::Temporal_Holds_Target;
    // Substitute_Action: the command bar's alternate command mode is on.
    bool (*Alternate_Mode_On)() = nullptr;
};
extern TechnoMiscStepRows TechnoMiscRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Misc_Missing_Rows();
