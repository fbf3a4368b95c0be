/*
 * Defines the table of replaceable infantry steps and pairs some of its entries with the work that
 * supplies them. Entries start from the struct's initialisers, so one whose initialiser is null
 * needs testing before a call.
 */
#include "objects/units/infantry_step_rows.h"

InfantryStepRowTable InfantryStepRows;

std::vector<RowOwner> Infantry_Step_Missing_Rows()
{
    constexpr const char* TEMPORAL = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, InfantryStepRows, Warp_Moves, TEMPORAL);
    LIST_MISSING_ROW(list, InfantryStepRows, Jump_Jet_Recheck, "Hover, jump-jet and mech locomotors");
    LIST_MISSING_ROW(list, InfantryStepRows, Parasite_Victim,
                     "Ion blasts, alpha-light shapes, building lights, parasites and grapple");
    LIST_MISSING_ROW(list, InfantryStepRows, Team_Attention, "Teams and team script actions 0–29");
    return list;
}
