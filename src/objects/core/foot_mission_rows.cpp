/*
 * Holds the single table through which the foot mission handlers reach steps carried out
 * elsewhere, and reports which of its entries are null together with the work each belongs to.
 */
#include "objects/core/foot_mission_rows.h"

FootMissionStepRows FootMissionRows;

std::vector<RowOwner> Foot_Mission_Missing_Rows()
{
    constexpr const char* AIRCRAFT = "Aircraft I and the fly locomotor";
    constexpr const char* BUILDINGS =
        "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
    constexpr const char* COMPUTER =
        "Computer player: base plan and layout, services, strategy, per-frame house AI, take-over";
    constexpr const char* TEAMS = "Teams and team script actions 0–29";

    const FootMissionStepRows& rows = FootMissionRows;
    std::vector<RowOwner> list;
    // Only the six entries that default to null are listed; the others start with a function.
    LIST_MISSING_ROW(list, rows, Hover_Cell, AIRCRAFT);
    LIST_MISSING_ROW(list, rows, Set_Patrol_Flag, AIRCRAFT);
    LIST_MISSING_ROW(list, rows, Is_Busy, BUILDINGS);
    LIST_MISSING_ROW(list, rows, Is_Entering_Flag, BUILDINGS);
    LIST_MISSING_ROW(list, rows, Hunt_Cell, COMPUTER);
    LIST_MISSING_ROW(list, rows, Team_Retreat_Cell, TEAMS);
    return list;
}
