/*
 * Holds the table of set-up hooks and reports the entries that are still null, paired with the
 * work that fills them.
 */
#include "app/setup_rows.h"

SetupRowTable SetupRows;

namespace {

constexpr const char* INTERFACE_ART = "Interface artwork, frames, map-selection engine; UI art pack";
constexpr const char* SIDEBAR = "Power bar, sidebar, cameo clicks, sidebar drawing";
constexpr const char* SPEECH = "Speech, music themes, audio content";
constexpr const char* EFFECT_LINES = "Waves and screen effect lines";

}  // namespace

std::vector<RowOwner> Missing_Setup_Rows()
{
    std::vector<RowOwner> missing;
// Table and list are fixed here, so a row below gives just an entry and its owner; a new table
// entry needs its own row to be reported.
#define SETUP_ROW(name, owner) LIST_MISSING_ROW(missing, SetupRows, name, owner)
    SETUP_ROW(Side_Artwork, INTERFACE_ART)
    SETUP_ROW(Sidebar_Refresh, SIDEBAR)
    SETUP_ROW(Speech_Side, SPEECH)
    SETUP_ROW(Clear_Electric_Bolts, EFFECT_LINES)
    SETUP_ROW(Clear_Line_Trails, EFFECT_LINES)
    SETUP_ROW(Clear_Laser_Drawings, EFFECT_LINES)
#undef SETUP_ROW
    return missing;
}
