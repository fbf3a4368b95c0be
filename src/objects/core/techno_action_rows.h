#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/effects/bomb_answers.h"

class TechnoClass;

// The vehicle's answers (objects/units/unit_missions_rows.cpp): the deploy
// transition's state (-1 idle or no vehicle) and whether it runs now.
int32_t Unit_Deploy_State(const TechnoClass& unit);
bool Unit_Deploy_Test(const TechnoClass& unit);

// Steps of the cursor actions and deploy readiness that other parts of the
// game carry out; a null one answers as if the techno had nothing of it.
struct TechnoActionStepRows {
    // The techno carries a bomb planted by a player-controlled house that
    // the rules let the player set off.
    bool (*Has_Detonatable_Bomb)(const TechnoClass& techno) = ::Bomb_Is_Detonatable;
    // A unit's deploy state (negative while it is not deploying) and its
    // own deploy test.
    int32_t (*Unit_Deploy_State)(const TechnoClass& unit) = ::Unit_Deploy_State;
    bool (*Unit_Deploy_Test)(const TechnoClass& unit) = ::Unit_Deploy_Test;
    // An aircraft's carrier flag.
    bool (*Aircraft_Is_Carrier)(const TechnoClass& aircraft) = nullptr;
};
extern TechnoActionStepRows TechnoActionRows;

std::vector<RowOwner> Techno_Action_Missing_Rows();
