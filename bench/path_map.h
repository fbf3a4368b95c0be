#pragma once
#include <cstdint>

#include "map/cell.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "locomotion/tube.h"
#include "map/zone_records.h"
#include "objects/core/com_identity.h"
#include "objects/core/foot.h"
#include "rules/movement_zone_type.h"

// A map of classes painted in place, without tiles or rules, for the path
// finder's benchmark, its fuzz target and the target's corpus maker:
//
//   Make_Grid_Map(255, 255);
//   Paint_Grid_Map([](CellClass& cell) {
//       Set_Grid_Cell(cell, cell.MapCoords.X == 300 ? PASSABILITY_ROCK : PASSABILITY_OPEN, 0);
//   });
//   GridFoot foot;
//   PathFinder.Find_Path(&from, &to, &foot, moves, MZONE_NORMAL, MZONE_NORMAL, 0);
//
// Cells outside the local area are of the outside class.

// A vehicle that may enter the cells whose class the normal movement zone
// crosses, and no other.
class GridFoot : public FootClass {
public:
    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(CLSID{}, id); }
    RTTIType Get_RTTI() const override { return RTTI_UNIT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    int32_t Can_Enter_Cell(CellClass* cell, int32_t, int32_t, int32_t, int32_t) override
    {
        const int32_t type = cell->PassabilityClass;
        return type >= 0 && type < 8 && Movement_Zone_Table[MZONE_NORMAL][type] == 1 ? 0 : 7;
    }
};

// A tube made in place: nothing of it is saved.
class GridTube : public TubeClass {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override { return AbstractClass::QueryInterface(iid, object); }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

// The map sized width x height, its cells made, every grid entry outside.
inline void Make_Grid_Map(int32_t width, int32_t height)
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    TheMap.Free_Cells();
    TheMap.ZoneConnections.Clear();
    TheMap.Resize_Map(TRect<int32_t>(0, 0, width, height), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, width, height));
    // Paint_Grid_Map builds the zones once the classes are painted.
    TheMap.Init_Zone_Grids(false);
}

// Sets a cell's class and level, in the cell and in the map's grids.
inline void Set_Grid_Cell(CellClass& cell, PassabilityType type, int32_t level)
{
    cell.PassabilityClass = type;
    cell.Level = int8_t(level);
    const int32_t index = TheMap.Zone_Grid_Index(cell.MapCoords);
    TheMap.PassabilityGrid[index].Passability = type;
    TheMap.PassabilityGrid[index].Level = uint8_t(level);
    TheMap.SubzoneGrid[index].Level = uint8_t(level);
}

// Every local cell takes what `paint` (called with the cell) sets with
// Set_Grid_Cell, every other cell the outside class; then the zones, the
// subzones and the path finder's arrays are built.
template <class Paint>
void Paint_Grid_Map(Paint&& paint)
{
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        if (TheMap.In_Local_Area(cell->MapCoords, true)) {
            paint(*cell);
        } else {
            Set_Grid_Cell(*cell, PASSABILITY_OUTSIDE, 0);
        }
    }
    TheMap.Build_Zones();
    TheMap.Build_Subzones();
    PathFinder.Set_Map_Size(TheMap.MapRect);
    PathFinder.Clear_Cache();
}
