/*
 * Holds the table of function pointers through which the renderer's overlay pass calls drawing
 * steps, and reports which of them are unfilled. Tactical_Pass2_Missing_Rows pairs each row with
 * the text of the work it belongs to. A row left out of that list would still be skipped by the
 * renderer when null, but nobody would be told.
 */
#include "display/tactical_pass2.h"

TacticalPass2RowTable TacticalPass2Rows;

namespace {
constexpr const char* RENDERER = "Tactical renderer, picking and band selection, overlays, pixel pulses, spotlights, spans";
constexpr const char* ION_BLASTS = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";
constexpr const char* LINES = "Waves and screen effect lines";
constexpr const char* PLANS = "Running/input/drawing plans, player list, beacons";
constexpr const char* PLANNING = "Command bar, credits counter, planning model and building plans";
}  // namespace

std::vector<RowOwner> Tactical_Pass2_Missing_Rows()
{
    std::vector<RowOwner> missing;
// The local macro supplies the list and table, so a line below names just a row and its owner. It
// is undefined again after the last row.
#define PASS2_ROW(name, owner) LIST_MISSING_ROW(missing, TacticalPass2Rows, name, owner)
    PASS2_ROW(Register_Visible_Buildings, RENDERER)
    PASS2_ROW(Draw_Waypoint_Paths, RENDERER)
    PASS2_ROW(Draw_Rally_Lines, RENDERER)
    PASS2_ROW(Draw_Placement, RENDERER)
    PASS2_ROW(Draw_Ion_Blasts, ION_BLASTS)
    PASS2_ROW(Draw_Objects, RENDERER)
    PASS2_ROW(Draw_Spot_Lights, RENDERER)
    PASS2_ROW(Draw_Laser_Lines, LINES)
    PASS2_ROW(Draw_Electric_Bolts, LINES)
    PASS2_ROW(Draw_Line_Trails, LINES)
    PASS2_ROW(Draw_Radiation_Beams, LINES)
    PASS2_ROW(Draw_Range_Indicators, RENDERER)
    PASS2_ROW(Draw_Beacons, PLANS)
    PASS2_ROW(Draw_Band, RENDERER)
    PASS2_ROW(Is_Planning_Mode_Active, PLANNING)
    PASS2_ROW(Planning_Draw_Shadows, PLANS)
    PASS2_ROW(Planning_Draw_Plans, PLANS)
    PASS2_ROW(Planning_Draw_Highlights, PLANS)
    PASS2_ROW(Draw_Resource_Sparkles, RENDERER)
    PASS2_ROW(Draw_Alpha_Shapes, ION_BLASTS)
#undef PASS2_ROW
    return missing;
}
