#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/dir_struct.h"
#include "map/land_type.h"
#include "objects/core/forward.h"
#include "rules/armor_type.h"

// Combat arithmetic shared by the weapons and their projectiles.

// The rules' gravity halved: what a floating projectile falls by.
double Combat_Rules_Half();

// The launch speed that carries an arcing projectile `range` leptons under
// `gravity`: the table root of range × gravity × 1.2, truncated (the low 32
// bits of the integer, so a root beyond 2^31 wraps instead of being
// undefined).
int32_t Combat_Sqrt_Scaled(int32_t range, double gravity);

// Whether a projectile launched at `speed` under `gravity` can reach a point
// `distance` leptons away on the flat and `height` leptons above the launch
// point (below it when negative), at any pitch. A distance of 0 counts as
// 0.001.
bool Combat_Ballistic_Reach(double distance, double height, double speed, double gravity);

// The damage an object of `armor` takes from a hit of `damage` with
// `warhead` at `distance` leptons: 0 in an inert scenario or without a
// warhead; a repair only within 8 leptons; otherwise falling off linearly
// to PercentAtMax of it at the warhead's CellSpread, scaled by its Verses
// and capped at the rules' MaxDamage. Negative Verses may give a negative
// answer. An armour out of range counts as none.
int32_t Combat_Modify_Damage(int32_t damage, WarheadTypeClass* warhead, ArmorType armor, int32_t distance);

// The launch pitch in radians that carries a projectile `distance` leptons
// on the flat and `height` up at `speed` under `gravity`: the steeper root
// when `high`. A distance of 0 or less gives about an eighth of a turn up
// (pi / 4) and succeeds; false when the point cannot be reached. Without
// gravity the pitch points straight at the target.
bool Combat_Ballistic_Angle(bool high, double distance, double height, double speed, double gravity, double& angle);
// The same as a 16-bit direction; without `high` the lower root.
bool Combat_Ballistic_Facing(bool high, double distance, double height, double speed, double gravity,
                             DirStruct& facing);

// The drawing height adjustment of explosion animations.
inline int32_t Combat_Anim_Z_Adjust(int32_t = 0, int32_t = 0, int32_t = 0)
{
    return -15;
}

// Damages everything near `coord`: the objects in the air around it first,
// then those of the cells within the warhead's spread (at most 11 cells),
// nearest ring first, each through Take_Damage with its distance. `source`
// caused the explosion and is never hurt by it (may be null);
// `affect_resource` lets it reach resource overlays. Nothing happens in an
// inert scenario, without damage or without a warhead.
//
// Returns 2 when an invulnerable object absorbed a small explosion (nobody
// else is hurt then), 0 when at least one object took damage, 1 otherwise.
int32_t Combat_Damage_Area(const Coordinate& coord, int32_t damage, TechnoClass* source, WarheadTypeClass* warhead,
                           bool affect_resource);

// The explosion animation for a hit: a splash of the rules' SplashList on
// open water for conventional warheads, the storm's bolt explosion for its
// warhead, else the warhead's AnimList entry for each 25 points of damage
// (a random one for EMEffect warheads). Null without damage, warhead or
// list; a healing hit takes the first entry.
AnimTypeClass* Combat_Anim_For_Damage(int32_t damage, WarheadTypeClass* warhead, LandType land_type,
                                      const Coordinate& coord);

// The flash of an explosion: a light spot for Bright warheads (or when
// forced), sized by the warhead's CombatLightSize or the damage. Disable
// flags: red 1, green 2, blue 4; once the frame's lights are spent only
// lights with one are made.
void Combat_Light(int32_t damage, WarheadTypeClass* warhead, const Coordinate& coord, bool forced,
                  int32_t disable_flags);

// An explosion: area damage, then the animation Combat_Anim_For_Damage
// picks for the land under `coord` (played once, flags 0x2600).
void Combat_Explode_At(const Coordinate& coord, int32_t damage, TechnoClass* source, WarheadTypeClass* warhead,
                       bool affect_resource);
// The same with no source, leaving resource alone.
void Combat_Warhead_Explosion(int32_t damage, WarheadTypeClass* warhead, const Coordinate& coord);
