#pragma once
#include <cstdint>
#include <vector>

#include "display/spotlight.h"
#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// The cells' answers (map/cell_walls.cpp): a chain-reacting overlay loses
// resource, a wall takes the blast; an exploding overlay goes.
void Combat_Overlay_Damage(CellClass& cell, int32_t damage, WarheadTypeClass& warhead, bool affect_resource);
bool Combat_Explode_Overlay(CellClass& cell);
// A techno rocks away from the blast (objects/core/techno_misc.cpp).
void Techno_Apply_Blast_Tilt(TechnoClass& techno, const Coordinate& blast, float strength);

// The debris of an exploded barrel: each "BarrelDebris" voxel type at 15 %,
// then the draw of the "BarrelParticle" system at 25 %
// (objects/effects/voxel_anim.cpp).
void Voxel_Barrel_Debris(const Coordinate& coord);

// The explosion's hits on the bridge at its cell (map/bridges/bridge_rows.cpp).
void Combat_Bridge_Damage(const Coordinate& coord, int32_t damage, WarheadTypeClass& warhead, bool bridge_level);

// Steps of an explosion that other parts of the game carry out. While an
// entry is null its step is skipped: the cell's overlay, its bridge and its
// exploding barrels are left alone, nothing rocks, no particle is spawned
// and no light spot is lit.
// A warhead's particle (objects/effects/particle_system.cpp).
void Warhead_Particle(ParticleSystemTypeClass& type, const Coordinate& at);

struct CombatStepRows {
    // Area damage, each cell of the rings: chain reactions, resource and
    // walls take the explosion; the units waiting on the cell reconsider
    // their missions when the overlay is gone.
    void (*Overlay_Damage)(CellClass& cell, int32_t damage, WarheadTypeClass& warhead,
                           bool affect_resource) = Combat_Overlay_Damage;
    // Area damage, Rocker warheads: the techno tilts away from `blast`.
    void (*Apply_Blast_Tilt)(TechnoClass& techno, const Coordinate& blast, float strength) = ::Techno_Apply_Blast_Tilt;
    // Area damage, Wall warheads where bridges may fall: the bridge of the
    // cell at `coord` takes the explosion (its strength draw included).
    void (*Bridge_Damage)(const Coordinate& coord, int32_t damage, WarheadTypeClass& warhead,
                          bool bridge_level) = Combat_Bridge_Damage;
    // Area damage: the cell's overlay explodes (its type has "Explodes")
    // and is removed; true when it did.
    bool (*Explode_Overlay)(CellClass& cell) = Combat_Explode_Overlay;
    // Area damage, after an overlay exploded: barrel debris and the barrel
    // particle system, with their draws.
    void (*Barrel_Debris)(const Coordinate& coord) = ::Voxel_Barrel_Debris;
    // Barrel debris, when its 25 % draw passed: the rules' "BarrelParticle"
    // system starts at `coord`.
    void (*Barrel_Particle)(ParticleSystemTypeClass& system, const Coordinate& coord) = ::Warhead_Particle;
    // Area damage: the warhead's "Particle" system spawns one particle.
    void (*Warhead_Particle)(ParticleSystemTypeClass& system, const Coordinate& coord) = ::Warhead_Particle;
    // Combat_Light: whether the frame's lights are used up, and the light
    // spot itself (size in pixels, disable flags red 1, green 2, blue 4).
    bool (*Light_Budget_Spent)() = Spot_Light_Budget_Spent;
    void (*Light_Spot)(const Coordinate& coord, int32_t size, int32_t disable_flags) = Spot_Light_At;
};
extern CombatStepRows CombatRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Combat_Missing_Rows();
