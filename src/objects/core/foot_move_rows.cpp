#include "objects/core/foot_move_rows.h"

FootMoveStepRows FootMoveRows;

std::vector<RowOwner> Foot_Move_Missing_Rows()
{
    constexpr const char* FOOT_ORDERS =
        "Foot cells, missions, orders and death; owner change, cursor actions, small techno operations";
    constexpr const char* VEHICLES = "Vehicles";
    constexpr const char* TEAMS = "Teams and team script actions 0–29";
    constexpr const char* COMPUTER =
        "Computer player: base plan and layout, services, strategy, per-frame house AI, take-over";
    constexpr const char* PARASITES = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";

    const FootMoveStepRows& rows = FootMoveRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, Is_Crashing, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Was_Inside, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Mark_Inside, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Is_Leaving, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Cell_Mismatch, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Drop_Destination_Marker, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Archive_Target, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Clear_Archive_Target, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Team_Close_Enough, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Team_Remove, TEAMS);
    LIST_MISSING_ROW(list, rows, Team_Allows_Leaving, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Team_Avoids_Threat, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Pass_To_Followers, VEHICLES);
    LIST_MISSING_ROW(list, rows, Is_Slowed, VEHICLES);
    LIST_MISSING_ROW(list, rows, Give_Up_Cell, COMPUTER);
    LIST_MISSING_ROW(list, rows, Parasite_AI, PARASITES);
    return list;
}
