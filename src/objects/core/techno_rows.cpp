/*
 * Holds the shared table of techno life steps and reports on the three entries that the header
 * starts as null. The entries that start with a default function are not looked at here.
 */
#include "objects/core/techno_rows.h"

TechnoLifeStepRows TechnoLifeRows;

namespace {

constexpr const char* SPAWNS = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
constexpr const char* PARASITES = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";
constexpr const char* PLANNING = "Command bar, credits counter, planning model and building plans";

}  // namespace

std::vector<RowOwner> Techno_Life_Missing_Rows()
{
    std::vector<RowOwner> missing;
#define TECHNO_ROW(name, owner) LIST_MISSING_ROW(missing, TechnoLifeRows, name, owner)
    TECHNO_ROW(Make_Spawn_Manager, SPAWNS)
    TECHNO_ROW(Make_Parasite, PARASITES)
    TECHNO_ROW(Release_Planning_Token, PLANNING)
#undef TECHNO_ROW
    return missing;
}
