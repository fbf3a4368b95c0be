/*
 * Defines the shared table of trigger steps and reports its team row, with the owner's name, while
 * that entry is null.
 */
#include "scenario/trigger_rows.h"

TriggerStepRows TriggerRows;

namespace {

constexpr const char* TEAMS = "Teams and team script actions 0–29";

}  // namespace

std::vector<TriggerRowOwner> Trigger_Missing_Rows()
{
    std::vector<TriggerRowOwner> missing;
#define TRIGGER_ROW(name, owner) LIST_MISSING_ROW(missing, TriggerRows, name, owner)
    TRIGGER_ROW(Team_Left_Map, TEAMS)
#undef TRIGGER_ROW
    return missing;
}
