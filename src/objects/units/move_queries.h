#pragma once
// Cell queries the move verdicts of vehicles and infantry share.
#include "app/globals.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/map.h"
#include "rules/overlay_type.h"
#include "rules/rules_land.h"

// A cell of the map, not the null cell that stands for one outside it.
inline bool Is_Map_Cell(const CellClass* cell)
{
    return cell != nullptr && cell != &MapClass::NullCell;
}

inline OverlayTypeClass* Overlay_Of(const CellClass& cell)
{
    const int32_t index = cell.OverlayTypeIndex;
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

// Whether the tube of the cell runs against the facing (3 to 5 eighths off).
inline bool Tube_Against(const CellClass* cell, int32_t facing)
{
    if (cell == nullptr || cell->TubeIndex == -1) {
        return false;
    }
    const TubeClass* const tube = cell->Get_Tube();
    if (tube == nullptr) {
        return false;
    }
    const int32_t off = (tube->EnterFace - facing) & 7;
    return off >= 3 && off <= 5;
}

// The land-speed table's factor; 0 outside it.
inline float Land_Speed(LandType land, SpeedType speed)
{
    if (land < 0 || land >= LAND_COUNT || speed < 0 || speed >= SPEED_COUNT) {
        return 0.0f;
    }
    return LandCharacteristics[land].Speeds[speed];
}

inline bool Is_Bridge_Cell(const CellClass& cell)
{
    return cell.Has_Bridge_Deck() != 0;
}
