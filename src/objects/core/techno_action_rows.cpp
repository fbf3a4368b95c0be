/*
 * Defines the shared table of action steps and reports the carrier row when it is unfilled.
 */
#include "objects/core/techno_action_rows.h"

TechnoActionStepRows TechnoActionRows;

std::vector<RowOwner> Techno_Action_Missing_Rows()
{
    const TechnoActionStepRows& rows = TechnoActionRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, Aircraft_Is_Carrier, "Aircraft I and the fly locomotor");
    return list;
}
