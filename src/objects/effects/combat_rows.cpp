#include "objects/effects/combat_rows.h"

CombatStepRows CombatRows;

namespace {

constexpr const char* PARTICLES = "Particles, particle systems, bouncing and voxel debris";
constexpr const char* TACTICAL = "Tactical renderer, picking and band selection, overlays, pixel pulses, spotlights, spans";

}  // namespace

std::vector<RowOwner> Combat_Missing_Rows()
{
    std::vector<RowOwner> missing;
#define COMBAT_ROW(name, owner) LIST_MISSING_ROW(missing, CombatRows, name, owner)
    COMBAT_ROW(Barrel_Debris, PARTICLES)
    COMBAT_ROW(Warhead_Particle, PARTICLES)
    COMBAT_ROW(Light_Budget_Spent, TACTICAL)
    COMBAT_ROW(Light_Spot, TACTICAL)
#undef COMBAT_ROW
    return missing;
}
