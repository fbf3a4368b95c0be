#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/temporal_answers.h"

// The techno's answer (objects/core/techno_orders.cpp).
void Techno_Restore_Mission(TechnoClass& techno);
// The foot object's answer (objects/core/foot_move.cpp).
bool Foot_Is_Moving(const TechnoClass& techno);
int32_t Foot_Current_Speed(const TechnoClass& vehicle);

// The building's muzzle flash (drawn up by its height over the docking
// corner, or over the garrison) and its occupant count
// (objects/units/building_combat.cpp).
void Building_Muzzle(TechnoClass& building, AnimClass& anim, const Coordinate& launch);
int32_t Building_Occupant_Count(const TechnoClass& building);

// The teams' answers (ai/team_member_rows.cpp).
TeamClass* Team_Of_Techno(const TechnoClass& techno);
void Team_Forget_Mission_Target(TeamClass& team);

// Steps of a shot that other parts of the game carry out. While an entry is
// null its step is skipped: no particle system, wave, beam or spawn order
// comes of a shot, a mover never counts as firing on the move, a target is
// never led, a building's muzzle flash plays unadjusted, occupants never
// speed up a building's fire, and nobody rides a limbo launch or tells a
// team of a shot.
// The weapon's particle system, owned by the firer
// (objects/effects/particle_rows.cpp).
ObjectClass* Techno_Make_Particle_System(TechnoClass& firer, ParticleSystemTypeClass* type, const Coordinate& at,
                                         AbstractClass* target, const Coordinate& end);

struct TechnoFireStepRows {
    // Fire_At: the weapon's particle system at `at`, aimed at `target` (none
    // for a rail beam) and ending at `end`; null when none was made.
    ObjectClass* (*Make_Particle_System)(TechnoClass& firer, ParticleSystemTypeClass* type, const Coordinate& at,
                                         AbstractClass* target, const Coordinate& end) = ::Techno_Make_Particle_System;
    // Fire_At: a spawner weapon hands the target to the spawn manager.
    void (*Spawn_Set_Target)(SpawnManagerClass& manager, AbstractClass* target) = nullptr;
    // Fire_At, Lead_Coordinate: the mobile techno's locomotor reports a
    // move in progress.
    bool (*Is_Moving)(const TechnoClass& techno) = ::Foot_Is_Moving;
    // Lead_Coordinate: the vehicle's current speed in leptons per frame.
    int32_t (*Current_Speed)(const TechnoClass& vehicle) = ::Foot_Current_Speed;
    // Fire_At: the building places its muzzle animation (the vertical
    // adjustment below its docking point, or over its next occupant).
    void (*Building_Muzzle)(TechnoClass& building, AnimClass& anim, const Coordinate& launch) = ::Building_Muzzle;
    // Rearm_Delay: the building's occupant count; 0 for none.
    int32_t (*Occupant_Count)(const TechnoClass& building) = ::Building_Occupant_Count;
    // Fire_At: a sonic weapon's wave from the launch point to the target.
    WaveClass* (*Make_Wave)(TechnoClass& firer, const Coordinate& from, AbstractClass* target) = nullptr;
    // Fire_At: the laser, electric bolt, radiation beam or eruption of the
    // weapon, the first that applies.
    void (*Beam_Effect)(TechnoClass& firer, AbstractClass* target, int32_t index, WeaponTypeClass& weapon) = nullptr;
    // Fire_At: a limbo launch with a parasite warhead: the target's grace
    // time, and the bullet (when there is one) launched again from `from`.
    void (*Parasite_Launch)(TechnoClass& firer, AbstractClass* target, BulletClass* bullet, const Coordinate& from,
                            const TPoint3D<double>& velocity, int32_t damage) = nullptr;
    // Fire_At: the team of a mobile techno; null without one.
    TeamClass* (*Team_Of)(const TechnoClass& techno) = ::Team_Of_Techno;
    // Fire_At: a FireOnce shot: the team forgets its mission target and
    // raises its flag.
    void (*Team_Fired_Once)(TeamClass& team) = ::Team_Forget_Mission_Target;
    // Detach: the techno picks up its suspended mission again.
    void (*Restore_Mission)(TechnoClass& techno) = Techno_Restore_Mission;
    // Detach: the spawn manager and the temporal helper let go of the
    // object.
    void (*Spawn_Detach)(SpawnManagerClass& manager, AbstractClass* object) = nullptr;
    void (*Temporal_Detach)(TemporalClass& helper, AbstractClass* object) = ::Temporal_Detach;
    // Detach of a foot object: the parasite of the living attacker that
    // holds it lets go of the object too.
    void (*Parasite_Detach)(FootClass& attacker, AbstractClass* object) = nullptr;
};
extern TechnoFireStepRows TechnoFireRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Fire_Missing_Rows();
