#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/damage_result_type.h"
#include "objects/core/forward.h"
#include "objects/effects/bomb_answers.h"
#include "objects/effects/temporal_answers.h"

// Calls for help against the source, and the retaliation or moving aside
// of a hit techno (techno_target.cpp).
void Techno_Call_For_Help(TechnoClass& techno, TechnoClass* source);
// The reload countdown set again (techno_place.cpp).
void Techno_Reset_Reload(TechnoClass& techno);
void Techno_React_To_Hit(TechnoClass& techno, TechnoClass* source, WarheadTypeClass* warhead);

// The techno's answer (objects/core/techno_cloak.cpp).
void Techno_Uncloak(TechnoClass& techno);
// A repaired building's damage look and slots (objects/units/building_anim.cpp).
void Building_Repaired(TechnoClass& building);
// The houses' books of a death (ai/house_books.cpp).
void House_Book_Kill(TechnoClass& victim, TechnoClass* killer, int32_t value);

// The teams' answers (ai/team_member_rows.cpp).
void Team_Member_Leave(FootClass& member);
void Team_Member_Damaged(FootClass& member, DamageResultType result, TechnoClass* source);

// One piece of a dead techno's voxel debris (objects/effects/voxel_anim.cpp).
void Voxel_Techno_Debris(VoxelAnimTypeClass& type, const Coordinate& where, HouseClass* owner);

// Steps of a techno's damage and death that other parts of the game carry
// out. While an entry is null its step is skipped: nothing is being erased,
// buildings die at once, nobody uncloaks, the fire system and the damage smoke stay as they are, no voxel
// debris is made (its draws still are), passengers keep their teams, bombs
// are not told, the radar's statistics stay as drawn and a repaired
// building stays as drawn.
// The particle systems of damage (objects/effects/particle_rows.cpp).
void Techno_Remove_Fire_System(TechnoClass& techno);
void Techno_Damage_Smoke(TechnoClass& techno, DamageResultType result);

struct TechnoDamageStepRows {
    // Take_Damage: the techno is being erased by a temporal weapon.
    bool (*Is_Erased)(const TechnoClass& techno) = ::Temporal_Is_Erased;
    // Take_Damage: readiness fell; the reload countdown is set again.
    void (*Reset_Reload)(TechnoClass& techno) = Techno_Reset_Reload;
    // Take_Damage: a building dies after `delay` frames instead of now
    // (its delayed-death flag and countdown, kept when they end sooner).
    void (*Delay_Kill)(TechnoClass& building, int32_t delay) = nullptr;
    // Take_Damage: a techno to protect calls for help against the source.
    void (*Call_For_Help)(TechnoClass& techno, TechnoClass* source) = Techno_Call_For_Help;
    // Take_Damage, on death: the fire particle system leaves the game.
    void (*Remove_Fire_System)(TechnoClass& techno) = ::Techno_Remove_Fire_System;
    // Take_Damage, on death: one voxel debris piece at `where`.
    void (*Voxel_Debris)(VoxelAnimTypeClass& type, const Coordinate& where, HouseClass* owner) = ::Voxel_Techno_Debris;
    // Take_Damage, on death: a passenger leaves its team.
    void (*Leave_Team)(FootClass& passenger) = ::Team_Member_Leave;
    // Take_Damage, on death: the bomb the techno carries learns it died.
    void (*Carrier_Died)(BombClass& bomb) = ::Bomb_Detonate;
    // Take_Damage: the techno uncloaks.
    void (*Uncloak)(TechnoClass& techno) = Techno_Uncloak;
    // Take_Damage: the damage smoke comes or goes with the health.
    void (*Damage_Smoke)(TechnoClass& techno, DamageResultType result) = ::Techno_Damage_Smoke;
    // Take_Damage: an unhealed hit may be answered (retaliation, moving
    // aside).
    void (*React_To_Hit)(TechnoClass& techno, TechnoClass* source, WarheadTypeClass* warhead) = Techno_React_To_Hit;
    // Record_Death: the houses book the kill (last attacker, destroyed
    // value, kill and loss counters).
    void (*Book_Kill)(TechnoClass& victim, TechnoClass* killer, int32_t value) = ::House_Book_Kill;
    // Record_Death: the radar's statistics view shows the new counts when
    // it is open.
    void (*Refresh_Radar_Statistics)() = nullptr;
    // Take_Damage of a foot object held by a parasite: the parasite lets go
    // of a Sonic hit (whose source drops its target), tightens its grip on
    // a strong hit from another source and lets go when the object is
    // healed.
    void (*Parasite_Hit)(FootClass& victim, TechnoClass* source, WarheadTypeClass* warhead, int32_t damage) = nullptr;
    // Iron_Curtain of a foot object held by a parasite: the parasite lets
    // go.
    void (*Parasite_Let_Go)(FootClass& victim) = nullptr;
    // Take_Damage of a foot object in a team: the team hears of the hit.
    void (*Team_Damaged)(FootClass& member, DamageResultType result, TechnoClass* source) = ::Team_Member_Damaged;
    // Restore_Full_Strength: a building updates its damage state and
    // plays its repaired sound.
    void (*Building_Repaired)(TechnoClass& building) = ::Building_Repaired;
    // Sounds and voices of damage and death, at a map coordinate.
    void (*Sound_At)(int32_t sound, const Coordinate& where) = Play_Sound_At;

    static void Play_Sound_At(int32_t sound, const Coordinate& where);
};
extern TechnoDamageStepRows TechnoDamageRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Damage_Missing_Rows();

// Frames before a building struck by a delayed-kill warhead dies: the
// warhead's DelayKillFrames at the point of impact, times DelayKillAtMax at
// the edge of its spread. A spread under one cell gives DelayKillFrames.
int32_t Delay_Kill_Frames(const WarheadTypeClass& warhead, int32_t distance);

// What destroying the techno is worth to its killer: the type's cost for
// the owner, twice for a veteran, three times for an elite, nothing for an
// ally's kill.
int32_t Kill_Value(const TechnoClass& victim, const TechnoClass& killer);
