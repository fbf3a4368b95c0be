/*
 * Holds the table of steps that a techno's firing and detaching reach through function pointers,
 * and reports which of the rows named below are still null, so unfinished work can be listed by
 * title.
 */
#include "objects/core/techno_fire_rows.h"

TechnoFireStepRows TechnoFireRows;

std::vector<RowOwner> Techno_Fire_Missing_Rows()
{
    constexpr const char* PARTICLES = "Particles, particle systems, bouncing and voxel debris";
    constexpr const char* SPAWNS = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
    constexpr const char* WAVES = "Waves and screen effect lines";
    constexpr const char* PARASITES = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";
    constexpr const char* TEAMS = "Teams and team script actions 0–29";

    const TechnoFireStepRows& rows = TechnoFireRows;
    std::vector<RowOwner> list;
    // Is_Moving, Current_Speed, Building_Muzzle, Occupant_Count, Restore_Mission and
    // Temporal_Detach are not named here, so a null in one of them goes unreported. A new row
    // needs its own entry.
    LIST_MISSING_ROW(list, rows, Make_Particle_System, PARTICLES);
    LIST_MISSING_ROW(list, rows, Spawn_Set_Target, SPAWNS);
    LIST_MISSING_ROW(list, rows, Make_Wave, WAVES);
    LIST_MISSING_ROW(list, rows, Beam_Effect, WAVES);
    LIST_MISSING_ROW(list, rows, Parasite_Launch, PARASITES);
    LIST_MISSING_ROW(list, rows, Team_Of, TEAMS);
    LIST_MISSING_ROW(list, rows, Team_Fired_Once, TEAMS);
    LIST_MISSING_ROW(list, rows, Spawn_Detach, SPAWNS);
    LIST_MISSING_ROW(list, rows, Parasite_Detach, PARASITES);
    return list;
}
