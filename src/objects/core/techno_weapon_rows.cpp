/*
 * Fills the table of weapon steps that other code carries out and reports which entries are still
 * empty. The report reads the table at the time of the call, so entries set before it count as
 * filled.
 */
#include "objects/core/techno_weapon_rows.h"

#include "objects/units/unit_fire_rows.h"

// Entries not named here keep their declared defaults, a function for Hidden_From but null for
// Spawn_Ready.
TechnoWeaponStepRows TechnoWeaponRows{
    .Vehicle_Frame = Unit_Vehicle_Frame, .Fire_Blocked = Unit_Fire_Blocked, .Infantry_Dying = Infantry_Is_Dying};

std::vector<RowOwner> Techno_Weapon_Missing_Rows()
{
    // Titles shared by several entries.
    constexpr const char* SPAWNS = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
    constexpr const char* PARASITES = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";

    const TechnoWeaponStepRows& rows = TechnoWeaponRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, Spawn_Ready, SPAWNS);
    LIST_MISSING_ROW(list, rows, Parasite_Refuses, PARASITES);
    LIST_MISSING_ROW(list, rows, Aircraft_Secondary, "Aircraft I and the fly locomotor");
    LIST_MISSING_ROW(list, rows, Spawn_Drop_Target, SPAWNS);
    LIST_MISSING_ROW(list, rows, Spawn_Recall, SPAWNS);
    LIST_MISSING_ROW(list, rows, Particle_System_Leave, "Particles, particle systems, bouncing and voxel debris");
    LIST_MISSING_ROW(list, rows, Collapse_Cliff,
                     "Random maps III: lakes, rivers, waterfalls, cliffs, ramps, bridges, region links; cliff collapse");
    return list;
}
