/*
 * Defines the shared table of explosion steps and lists which entries, here only Warhead_Particle,
 * are still null.
 */
#include "objects/effects/combat_rows.h"

CombatStepRows CombatRows;

namespace {

constexpr const char* PARTICLES = "Particles, particle systems, bouncing and voxel debris";

}  // namespace

std::vector<RowOwner> Combat_Missing_Rows()
{
    std::vector<RowOwner> missing;
#define COMBAT_ROW(name, owner) LIST_MISSING_ROW(missing, CombatRows, name, owner)
    COMBAT_ROW(Warhead_Particle, PARTICLES)
#undef COMBAT_ROW
    return missing;
}
