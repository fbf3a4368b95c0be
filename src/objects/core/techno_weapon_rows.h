#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/temporal_answers.h"

// The techno's answer (objects/core/techno_cloak.cpp): its cloak hides it
// from the house.
bool Techno_Hidden_From(const TechnoClass& target, const HouseClass* house);

// The building's always-secondary flag, and its garrison's weapon: 1 when
// the first occupant's house is of side 1, else 0; -1 without occupants
// (objects/units/building_combat.cpp).
bool Building_Always_Secondary(const TechnoClass& building);
int32_t Building_Occupant_Weapon(const TechnoClass& building);

// An infantry target plays one of its dying sequences (objects/units/infantry.cpp).
bool Infantry_Is_Dying(const ObjectClass& target);

// Steps of a techno's weapon choice, fire check and targeting that other
// parts of the game carry out. While an entry is null its step is skipped:
// no target is hidden by its cloak, a vehicle never waits for a firing
// frame, buildings and aircraft choose as any techno, no parasite or
// temporal hold refuses a shot, a spawn manager is never waited for nor
// told anything, every live target may be kept, a fire particle system
// stays, and no cliff collapses under a rail beam.
// A particle system stops spawning and goes once its particles are gone
// (objects/effects/particle_rows.cpp).
void Particle_System_Leave(ObjectClass& system);

struct TechnoWeaponStepRows {
    // Can_Fire: the target is hidden from the house by its cloak.
    bool (*Hidden_From)(const TechnoClass& target, const HouseClass* house) = Techno_Hidden_From;
    // Can_Fire: the temporal helper's target; null while it holds none.
    AbstractClass* (*Temporal_Target)(const TemporalClass& helper) = ::Temporal_Target_Of;
    // Can_Fire: a spawn is ready to launch.
    bool (*Spawn_Ready)(const SpawnManagerClass& manager) = nullptr;
    // Can_Fire: the vehicle's current animation frame; -1 for none.
    int32_t (*Vehicle_Frame)(const TechnoClass& vehicle) = nullptr;
    // Can_Fire: a mobile firer's parasite refuses the target, the target is
    // still immune to parasites, or sits under the invulnerability effect.
    bool (*Parasite_Refuses)(const TechnoClass& firer, AbstractClass& target) = nullptr;
    // Get_Weapon_Index: the building always fires its secondary weapon.
    bool (*Building_Always_Secondary)(const TechnoClass& building) = ::Building_Always_Secondary;
    // Get_Weapon_Index: the weapon the building's occupants ask for; -1
    // while it holds none.
    int32_t (*Occupant_Weapon)(const TechnoClass& building) = ::Building_Occupant_Weapon;
    // Get_Weapon_Index: the aircraft fires its secondary weapon.
    bool (*Aircraft_Secondary)(const TechnoClass& aircraft) = nullptr;
    // Assign_Target: a mobile target may not be fired at.
    bool (*Fire_Blocked)(const ObjectClass& target) = nullptr;
    // Assign_Target: an infantry target plays one of its dying sequences.
    bool (*Infantry_Dying)(const ObjectClass& target) = nullptr;
    // Assign_Target: the spawn manager drops its target; Stop: it
    // also calls its spawns back.
    void (*Spawn_Drop_Target)(SpawnManagerClass& manager) = nullptr;
    void (*Spawn_Recall)(SpawnManagerClass& manager) = nullptr;
    // Assign_Target: the fire particle system of the last shot leaves the
    // game.
    void (*Particle_System_Leave)(ObjectClass& system) = ::Particle_System_Leave;
    // Trace_Rail_Beam: a destroyable cliff the beam struck collapses.
    void (*Collapse_Cliff)(CellClass& cell) = nullptr;
};
extern TechnoWeaponStepRows TechnoWeaponRows;

// The entries still null, and the weapon operations not built yet, each
// with the title of the work that fills it.
std::vector<RowOwner> Techno_Weapon_Missing_Rows();
