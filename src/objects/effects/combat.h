#pragma once
#include <cstdint>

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
