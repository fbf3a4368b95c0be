/*
 * Holds the one table of function pointers through which the screen chain reaches other parts of
 * the game, and lists which of its checked entries are still null, each with the work that fills
 * it. The table starts with the defaults given in its struct.
 */
#include "display/screen_rows.h"

ScreenChainRows ScreenRows;

namespace {

// Owner texts for the report; several rows can share one, as Redraw_Stamp and Mark_Footprint do
// here.
constexpr const char* MAP_GRID = "Map grid, cell record, cell contents and cell steps";
constexpr const char* WINDOW_LAYER =
    "Window and message layer, keyboard queue, main window, pump, IME, debug screen, command line, machine profile";
constexpr const char* RENDERER = "Tactical renderer, picking and band selection, overlays, pixel pulses, spotlights, spans";
constexpr const char* SIDEBAR = "sidebar";
constexpr const char* COMMAND_BAR = "command bar";
constexpr const char* INTERFACE_ART = "interface artwork";
constexpr const char* RADAR = "radar";
constexpr const char* HOUSES = "Countries, sides and the house object";
constexpr const char* BEACONS = "beacons";
constexpr const char* OBJECTS = "ObjectClass: lifecycle, placement, damage and the virtual interface";

}  // namespace

std::vector<ScreenRowOwner> Screen_Missing_Rows()
{
    std::vector<ScreenRowOwner> missing;
// The rows are named by hand, so a new field in ScreenChainRows is not checked until it gets a
// line here.
#define SCREEN_ROW(name, owner) LIST_MISSING_ROW(missing, ScreenRows, name, owner)
    SCREEN_ROW(Redraw_Stamp, MAP_GRID)
    SCREEN_ROW(Keyboard_Key, WINDOW_LAYER)
    SCREEN_ROW(Tactical_Render, RENDERER)
    SCREEN_ROW(Sidebar_Drew, SIDEBAR)
    SCREEN_ROW(Command_Bar_Drawn, COMMAND_BAR)
    SCREEN_ROW(Command_Bar_Height, COMMAND_BAR)
    SCREEN_ROW(Mark_Footprint, MAP_GRID)
    SCREEN_ROW(Tactical_Rect, INTERFACE_ART)
    SCREEN_ROW(Radar_Ignore_Release, RADAR)
    SCREEN_ROW(Radar_Click, RADAR)
    SCREEN_ROW(Player_Building_Count, HOUSES)
    SCREEN_ROW(Beacon_Allowed, BEACONS)
    SCREEN_ROW(Unselect_All, OBJECTS)
#undef SCREEN_ROW
    return missing;
}
