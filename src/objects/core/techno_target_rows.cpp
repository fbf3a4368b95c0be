/*
 * Holds the shared table of target-scan steps and reports which of five team-related entries are
 * still null, checking them at each call rather than once at start-up.
 */
#include "objects/core/techno_target_rows.h"

TechnoTargetStepRows TechnoTargetRows;

std::vector<RowOwner> Techno_Target_Missing_Rows()
{
    constexpr const char* TEAMS = "Teams and team script actions 0–29";

    const TechnoTargetStepRows& rows = TechnoTargetRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, In_Aggressive_Team, TEAMS);
    LIST_MISSING_ROW(list, rows, In_Loose_Recruit_Team, TEAMS);
    LIST_MISSING_ROW(list, rows, Team_Forbids_Neutral, TEAMS);
    LIST_MISSING_ROW(list, rows, Suspend_Low_Priority_Teams, TEAMS);
    LIST_MISSING_ROW(list, rows, Team_State, TEAMS);
    return list;
}
