// What the fog keeps of a building: its picture and animations as they were
// when the last cell of its foundation went under fog.
#include <cstdint>

#include "display/tactical.h"
#include "foundation/rect.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/fogged_object.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"

namespace {

// A laser fence's down states.
constexpr int32_t FENCE_DOWN_A = 8;
constexpr int32_t FENCE_DOWN_B = 12;

bool Is_List_End(const Cell& offset)
{
    return offset.X == CELL_LIST_END && offset.Y == CELL_LIST_END;
}

// Every cell of the foundation is remembered under fog; a cell off the map
// is not.
bool Foundation_Fogged(const BuildingClass& building)
{
    if (building.Type == nullptr) {
        return false;
    }
    const Cell corner = building.Top_Left_Cell();
    for (const Cell* offset = building.Type->Occupy_List(); !Is_List_End(*offset); ++offset) {
        const Cell cell(corner.X + offset->X, corner.Y + offset->Y);
        if (!TheMap.Cell_Exists(cell) || (TheMap[cell]->Flags2 & CELL2_FOGGED_OBJECTS) == 0) {
            return false;
        }
    }
    return true;
}

// The picture is drawn in its second form: a laser fence that is down, or
// a firestorm wall section.
bool Second_Form(const BuildingClass& building)
{
    const BuildingTypeClass& type = *building.Type;
    return (type.LaserFence && (building.FenceState == FENCE_DOWN_A || building.FenceState == FENCE_DOWN_B)) ||
           type.FirestormWall;
}

}  // namespace

// Bounds start as the building's picture rectangle and grow by each
// animation's; the area is redrawn, and Bounds kept in map pixels.
FoggedObjectClass::FoggedObjectClass(BuildingClass& building, bool visible)
    : Owner(building.Owner)
    , Kind(RTTI_BUILDING)
    , Visible(visible)
{
    Coord = building.Coord;
    CellClass* cell = TheMap.Cell_Exists(Cell_Of(Coord)) ? TheMap.Cell_At_Coord(Coord) : nullptr;
    Level = cell != nullptr ? cell->Level : 0;
    TRect<int32_t> rect = building.Get_Image_Rect();
    building.HasFoggedImage = 1;
    DrawRecord own;
    own.Type = building.Type;
    own.Frame = building.Shape_Frame();
    own.Flag = building.Type != nullptr && Second_Form(building) ? 1 : 0;
    DrawRecords.Add(own);
    for (AnimClass* anim : building.AnimSlots) {
        if (anim == nullptr || anim->Type == nullptr) {
            continue;
        }
        rect = Union_Rect(rect, anim->Get_Image_Rect());
        DrawRecord record;
        record.Type = anim->Type;
        record.Frame = anim->Stage + anim->Type->Start;
        record.Extra = anim->ZAdjust;
        DrawRecords.Add(record);
    }
    if (TacticalMap != nullptr) {
        if (rect.Is_Valid()) {
            Tactical::Register_Dirty_Area(
                TRect<int32_t>(rect.X + TacticalRect.X, rect.Y + TacticalRect.Y, rect.Width, rect.Height), false);
        }
        const Point2D scroll = TacticalMap->TopLeft;
        Bounds = TRect<int32_t>(rect.X + scroll.X, rect.Y + scroll.Y, rect.Width, rect.Height);
    }
    FoggedObjects.Add(this);
    FoggedDrawList.Add(this);
}

// A living building whose whole foundation is under fog leaves its copy
// in the cell's new list.
void Building_Fog(ObjectClass& object, CellClass&, DynamicVectorClass<FoggedObjectClass*>& list)
{
    auto* building = dynamic_cast<BuildingClass*>(&object);
    if (building == nullptr || !Foundation_Fogged(*building)) {
        return;
    }
    list.Add(new FoggedObjectClass(*building, building->Strength > 0));
}

// The building standing where the image was taken has no image any more.
void Building_Image_Gone(FoggedObjectClass& image)
{
    Cell cell;
    image.Get_Cell(cell);
    if (!TheMap.Cell_Exists(cell)) {
        return;
    }
    if (auto* building = dynamic_cast<BuildingClass*>(TheMap[cell]->Cell_Building())) {
        building->HasFoggedImage = 0;
    }
}
