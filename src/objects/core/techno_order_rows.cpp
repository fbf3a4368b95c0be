#include "objects/core/techno_order_rows.h"

TechnoOrderStepRows TechnoOrderRows;

std::vector<RowOwner> Techno_Order_Missing_Rows()
{
    constexpr const char* PLANNING = "Command bar, credits counter, planning model and building plans";
    constexpr const char* FOOT_ORDERS =
        "Foot cells, missions, orders and death; owner change, cursor actions, small techno operations";
    constexpr const char* BUILDINGS =
        "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
    constexpr const char* TEAMS = "Teams and team script actions 0–29";

    const TechnoOrderStepRows& rows = TechnoOrderRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, Planning_Take, PLANNING);
    LIST_MISSING_ROW(list, rows, Voice_Attack, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Voice_Move, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Stays_Busy, BUILDINGS);
    LIST_MISSING_ROW(list, rows, Leave_Team, TEAMS);
    LIST_MISSING_ROW(list, rows, Assign_Aux_Target, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Set_Archive_Target, FOOT_ORDERS);
    LIST_MISSING_ROW(list, rows, Leaving_Weapons_Factory, BUILDINGS);
    LIST_MISSING_ROW(list, rows, Follows_Leader, "Vehicles");
    return list;
}
