/*
 * Holds the table of steps that orders and cloaking call through function pointers, with two of
 * its default entries, which store the archive and aux targets, and a report of the rows named
 * below that are still null.
 */
#include "objects/core/techno_order_rows.h"

#include "objects/core/foot.h"

TechnoOrderStepRows TechnoOrderRows;

void Techno_Set_Archive_Target(TechnoClass& techno, AbstractClass* target)
{
    techno.ArchiveTarget = target;
}

void Techno_Assign_Aux_Target(TechnoClass& techno, AbstractClass* aux)
{
    // AuxTarget is a member of foot objects, so the cast yields null for a building, for example,
    // and the call does nothing.
    if (auto* const foot = dynamic_cast<FootClass*>(&techno)) {
        foot->AuxTarget = aux;
    }
}

std::vector<RowOwner> Techno_Order_Missing_Rows()
{
    constexpr const char* PLANNING = "Command bar, credits counter, planning model and building plans";
    constexpr const char* BUILDINGS =
        "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
    constexpr const char* TEAMS = "Teams and team script actions 0–29";

    const TechnoOrderStepRows& rows = TechnoOrderRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, Planning_Take, PLANNING);
    LIST_MISSING_ROW(list, rows, Stays_Busy, BUILDINGS);
    LIST_MISSING_ROW(list, rows, Leave_Team, TEAMS);
    return list;
}
