#pragma once
#include <cstdint>

// Combat arithmetic shared by the weapons and their projectiles.

// The rules' gravity halved: what a floating projectile falls by.
double Combat_Rules_Half();

// The launch speed that carries an arcing projectile `range` leptons under
// `gravity`: the table root of range × gravity × 1.2, truncated (the low 32
// bits of the integer, so a root beyond 2^31 wraps instead of being
// undefined).
int32_t Combat_Sqrt_Scaled(int32_t range, double gravity);
