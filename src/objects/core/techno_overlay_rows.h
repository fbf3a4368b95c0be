#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/bomb_answers.h"

// A building's repair wrench (objects/units/building_draw.cpp) and occupant
// count (objects/units/building_combat.cpp).
void Building_Draw_Repair_Indicator(TechnoClass& building, const Point2D& point, const TRect<int32_t>& clip);
int32_t Building_Occupant_Count(const TechnoClass& building);

// A line of the selection marks from a to b, in the box colour (darker deep
// under the ground) (objects/core/techno_overlays.cpp), and the infantry's
// cross of them (objects/units/infantry_rows.cpp).
void Draw_Mark_Line(const TechnoClass& techno, const Coordinate& a, const Coordinate& b);
void Infantry_Draw_Mark(TechnoClass& infantry, const Point2D& point, const TRect<int32_t>& clip);

// Steps of a techno's overlays that other parts of the game carry out.
// While an entry is null its step draws nothing: no bomb icon, repair
// indicator, occupant or spawn pips, no infantry selection mark.
struct TechnoOverlayStepRows {
    // Draw_Overlays: the icon of the bomb the techno carries, at `point`
    // (the callers checked that it shows and its cell is not shrouded).
    void (*Draw_Bomb_Icon)(TechnoClass& techno, const Point2D& point, const TRect<int32_t>& clip) = ::Bomb_Draw_Icon;
    // Draw_Overlays: a building that is being repaired shows the repair
    // indicator at `point`.
    void (*Draw_Repair_Indicator)(TechnoClass& building, const Point2D& point,
                                  const TRect<int32_t>& clip) = ::Building_Draw_Repair_Indicator;
    // Draw_Overlays: the mark of a selected infantry soldier.
    void (*Draw_Infantry_Mark)(TechnoClass& infantry, const Point2D& point,
                               const TRect<int32_t>& clip) = ::Infantry_Draw_Mark;
    // Draw_Pips: how many occupants a building holds.
    int32_t (*Occupant_Count)(const TechnoClass& building) = ::Building_Occupant_Count;
    // Draw_Pips: the spawned aircraft at home.
    int32_t (*Spawns_At_Home)(const SpawnManagerClass& manager) = nullptr;
};
extern TechnoOverlayStepRows TechnoOverlayRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Overlay_Missing_Rows();
