#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/bomb_answers.h"
#include "objects/effects/temporal_answers.h"

// The attached effect is told to leave the game.
void Techno_Remove_Attached_Effect(AnimClass& effect);

// Steps of a techno's making and ending that other parts of the game carry
// out. While an entry is null its step is skipped: no bomb spotting, spawn
// manager, parasite or temporal helper is made, no planning token is let go.
struct TechnoLifeStepRows {
    // Init: a type with BombSight watches for planted bombs.
    void (*Add_Bomb_Spotter)(TechnoClass& techno) = ::Bomb_Add_Spotter;
    // Init: the spawn manager of a type with Spawns; null when none could
    // be made.
    SpawnManagerClass* (*Make_Spawn_Manager)(TechnoClass& techno) = nullptr;
    // Init: the parasite helper of a foot object whose first warhead is a
    // parasite.
    void (*Make_Parasite)(TechnoClass& techno) = nullptr;
    // Init: the temporal helper of a techno whose first warhead is temporal,
    // its warp per step set from the weapon's damage.
    TemporalClass* (*Make_Temporal)(TechnoClass& techno, int32_t damage) = ::Temporal_Make;
    // Destructor: the techno's planning token goes.
    void (*Release_Planning_Token)(TechnoClass& techno) = nullptr;
    // Destructor: the attached effect leaves the game.
    void (*Remove_Attached_Effect)(AnimClass& effect) = Techno_Remove_Attached_Effect;
};
extern TechnoLifeStepRows TechnoLifeRows;

std::vector<RowOwner> Techno_Life_Missing_Rows();
