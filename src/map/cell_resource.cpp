// The resource lying in a cell: its type, value and name, taking it out,
// settling a field's stage from its neighbours, and putting more in.
#include <algorithm>

#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/rect.h"
#include "map/cell.h"
#include "map/cell_geometry.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/overlay.h"
#include "map/objects/xelorite.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"

int32_t Map_Overlay_Resource(int32_t overlay)
{
    return OverlayClass::To_Xelorite_Type(overlay);
}

namespace {

// Stage of a settled field by the number of its eight neighbours that hold
// the same resource.
constexpr uint8_t SettledStage[9] = {0, 1, 3, 4, 6, 7, 8, 10, 11};
constexpr int32_t TOP_STAGE = XeloriteClass::STAGES - 1;
constexpr double NO_GROWTH = 0.00001;

XeloriteClass* Resource(int32_t type)
{
    return type >= 0 && type < Xelorites.Count() ? Xelorites[type] : nullptr;
}

}  // namespace

void Register_Overlay_Dirty_Area(const CellClass& cell)
{
    TRect<int32_t> rect = Union_Rect(cell.Overlay_Shadow_Rect(), cell.Overlay_Rect());
    if (rect.Is_Valid()) {
        rect.Y -= TacticalRect.Y;
        Tactical::Register_Dirty_Area(rect, false);
    }
}

int32_t CellClass::Get_Xelorite_Type() const
{
    return OverlayClass::To_Xelorite_Type(OverlayTypeIndex);
}

int32_t CellClass::Get_Xelorite_Value() const
{
    const XeloriteClass* const type = Resource(Get_Xelorite_Type());
    // Stage 0 already holds one unit, so stage 3 of a resource worth 25 gives 100.
    return type != nullptr ? type->Value * (OverlayData + 1) : 0;
}

const WideChar* CellClass::Get_Xelorite_Name() const
{
    const XeloriteClass* const type = Resource(Get_Xelorite_Type());
    return type != nullptr ? type->UIText : nullptr;
}

// Takes out up to amount units and returns how many were there to take. At stage 5 the cell holds
// 6: asking for 4 leaves stage 1, while asking for 6 or 10 empties it and returns 6.
int32_t CellClass::Reduce_Xelorite(int32_t amount)
{
    XeloriteClass* const type = Resource(Get_Xelorite_Type());
    if (amount <= 0 || type == nullptr) {
        return 0;
    }
    // The area the overlay covers now: an emptied cell draws none.
    Register_Overlay_Dirty_Area(*this);
    int32_t taken = amount;
    if (OverlayData + 1 > amount) {
        const bool was_full = OverlayData == TOP_STAGE;
        OverlayData = uint8_t(OverlayData - amount);
        // A cell at the top stage cannot grow; once reduced it can again, so it is queued.
        if (was_full) {
            type->Add_Growth_Cell(MapCoords);
        }
    } else {
        taken = OverlayData + 1;
        // The overlay is cleared before Recalc_Attributes so that the attributes are worked out
        // for a bare cell.
        OverlayTypeIndex = -1;
        OverlayData = 0;
        Recalc_Attributes(-1);
        if (MapRows.Radar_Mark_Cell != nullptr) {
            MapRows.Radar_Mark_Cell(MapCoords);
        }
        XeloriteClass::Clear_Spread_Marks(MapCoords);
        const int32_t size = Map_Grid_Size();
        // The emptied cell may be spread into again, so neighbours on the map that are not yet
        // marked are queued as sources.
        for (int32_t direction = 0; direction < 8; ++direction) {
            const Cell next = Cell_In_Direction(MapCoords, direction);
            if (!TheMap.In_Map(next)) {
                continue;
            }
            const int32_t index = Map_Grid_Index(next);
            // Without a mark array, or with an index outside the grid, the neighbour counts as
            // unmarked.
            const bool marked = type->SpreadMarks != nullptr && index >= 0 && index < size &&
                                type->SpreadMarks[index] != 0;
            if (!marked) {
                type->Add_Spread_Cell(next);
            }
        }
    }
    return taken;
}

int32_t CellClass::Settle_Xelorite()
{
    const int32_t resource = Get_Xelorite_Type();
    const XeloriteClass* const type = Resource(resource);
    if (OverlayTypeIndex == -1 || type == nullptr) {
        return 0;
    }
    int32_t same = 0;
    for (int32_t direction = 0; direction < 8; ++direction) {
        if (Adjacent_Cell(direction)->Get_Xelorite_Type() == resource) {
            ++same;
        }
    }
    // Four like neighbours give stage 6, and so a return of 7 times the value.
    OverlayData = SettledStage[same];
    return (OverlayData + 1) * type->Value;
}

// Either starts a field in a cell that can hold the resource or thickens one of the same type. A
// stages value outside 1 to STAGES - 1 is refused.
bool CellClass::Place_Xelorite(int32_t resource, int32_t stages)
{
    XeloriteClass* const type = Resource(resource);
    if (type == nullptr || stages < 1 || stages >= XeloriteClass::STAGES) {
        return false;
    }

    if (Can_Hold_Xelorite(type)) {
        if (type->Image == nullptr || Scen == nullptr) {
            return false;
        }
        const int32_t overlay = type->Image->ArrayIndex + Scen->RandomNumber(0, TOP_STAGE);
        if (overlay < 0 || overlay >= OverlayTypeRegistry.Count()) {
            return false;
        }
        new OverlayClass(OverlayTypeRegistry[overlay], MapCoords, -1);
        // The placement may have refused the cell.
        if (OverlayTypeIndex != overlay) {
            return false;
        }
        type->Add_Growth_Cell(MapCoords);
        OverlayData = uint8_t(stages);
        Redraw_Cell();
        return true;
    }

    if (Scen == nullptr || !Scen->XeloriteGrowthEnabled) {
        return false;
    }
    XeloriteClass* const here = Resource(Get_Xelorite_Type());
    // Reached when the cell cannot take a new field: it must already hold this same resource, be
    // flat and lie below the top stage, and the type's growth must not be practically zero.
    if (here == nullptr || SlopeType != 0 || OverlayData >= TOP_STAGE || here->GrowthPercentage < NO_GROWTH ||
        here != type) {
        return false;
    }
    // The sum is cut to TOP_STAGE, so surplus stages are lost.
    OverlayData = uint8_t(std::min<int32_t>(uint8_t(OverlayData + stages), TOP_STAGE));
    Redraw_Cell();
    // A thickened field is queued to spread, where a new one above is queued to grow.
    type->Add_Spread_Cell(MapCoords);
    return true;
}
