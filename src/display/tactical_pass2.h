#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"

class Surface;
template <typename T>
struct TRect;

// The steps of the map view's overlay pass that other parts of the game
// draw, in drawing order. A null row is skipped: nothing of that kind is
// drawn yet.
struct TacticalPass2RowTable {
    // Buildings live in the terrain image, so they join the visible-object
    // list here rather than while drawn.
    void (*Register_Visible_Buildings)(const TRect<int32_t>& view) = nullptr;
    // late: false before the objects are drawn, true after them.
    void (*Draw_Waypoint_Paths)(bool late) = nullptr;
    void (*Draw_Rally_Lines)(bool late) = nullptr;
    void (*Draw_Placement)(bool late) = nullptr;
    void (*Draw_Ion_Blasts)() = nullptr;
    // Every object of the five display layers.
    void (*Draw_Objects)() = nullptr;
    void (*Draw_Spot_Lights)() = nullptr;
    void (*Draw_Laser_Lines)() = nullptr;
    void (*Draw_Electric_Bolts)() = nullptr;
    void (*Draw_Line_Trails)() = nullptr;
    void (*Draw_Radiation_Beams)() = nullptr;
    void (*Draw_Range_Indicators)() = nullptr;
    void (*Draw_Beacons)(Surface& surface, const TRect<int32_t>& view) = nullptr;
    void (*Draw_Band)() = nullptr;
    // Null: planning mode is off.
    bool (*Is_Planning_Mode_Active)() = nullptr;
    void (*Planning_Draw_Shadows)() = nullptr;
    void (*Planning_Draw_Plans)() = nullptr;
    void (*Planning_Draw_Highlights)() = nullptr;
    void (*Draw_Resource_Sparkles)(const TRect<int32_t>& view) = nullptr;
    // Not of the overlay pass: the shroud pass lets the alpha-light shapes
    // draw into the alpha buffer over each rectangle it redraws.
    void (*Draw_Alpha_Shapes)(const TRect<int32_t>& rect) = nullptr;
};
extern TacticalPass2RowTable TacticalPass2Rows;
std::vector<RowOwner> Tactical_Pass2_Missing_Rows();
