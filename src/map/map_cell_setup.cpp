// The cell set-up pass, which brings freshly filled cells into their playing
// state, and the clearing of resource from a circle of cells.
#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/xelorite.h"
#include "objects/effects/anim.h"
#include "rules/overlay_type.h"
#include "scenario/t_event.h"

namespace {

// Cells closer to the centre than this, squared, lose resource.
constexpr int32_t CLEAR_RADIUS_SQUARED = 36;
constexpr int32_t CLEAR_REACH = 5;

bool Tag_Has_Event(const TagClass* tag, int32_t event)
{
    return tag != nullptr && MapRows.Tag_Has_Event != nullptr && MapRows.Tag_Has_Event(*tag, event);
}

// Positions of the bounds without a cell mark the null cell, which no walk
// reads back as a cell of the map.
void Mark_Row(MapClass& map, int32_t y, uint32_t bit)
{
    for (int32_t i = 0; i < map.CellBounds.Width; ++i) {
        map[Cell(map.CellBounds.X + i, y)]->Flags2 |= bit;
    }
}

void Mark_Column(MapClass& map, int32_t x, uint32_t bit)
{
    for (int32_t i = 0; i < map.CellBounds.Height; ++i) {
        map[Cell(x, map.CellBounds.Y + i)]->Flags2 |= bit;
    }
}

bool Is_Wall(const CellClass& cell)
{
    const int32_t index = cell.OverlayTypeIndex;
    return index >= 0 && index < OverlayTypeRegistry.Count() && OverlayTypeRegistry[index]->Wall;
}

}  // namespace

void Map_Setup_Cell_States(MapClass& map)
{
    map.Setup_Cell_States();
}

void MapClass::Setup_Cell_States()
{
    // The cells make their own animations again below.
    for (int32_t i = 0; i < AnimList.Count();) {
        AnimClass* const anim = AnimList[i];
        const int32_t count = AnimList.Count();
        if (anim->IsCellAnim) {
            // Outside a game its destructor leaves the layers and the logic
            // as they are: it goes off the map first.
            anim->Remove_From_Map();
            delete anim;
        }
        if (AnimList.Count() >= count) {
            ++i;
        }
    }

    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        cell->Flags2 &= ~(CELL2_ROW_EVENT | CELL2_COLUMN_EVENT);
    }

    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        cell->AltObject = nullptr;
        cell->Set_Light(nullptr, 0x10000, 0, 1000, 1000, 1000);
        cell->Flags2 &= ~CELL2_ANIMATED;
        // A tag with both events marks the row only.
        if (Tag_Has_Event(cell->AttachedTag, EVENT_CROSSED_ROW)) {
            Mark_Row(*this, cell->MapCoords.Y, CELL2_ROW_EVENT);
        } else if (Tag_Has_Event(cell->AttachedTag, EVENT_CROSSED_COLUMN)) {
            Mark_Column(*this, cell->MapCoords.X, CELL2_COLUMN_EVENT);
        }
        cell->Settle_Xelorite();
        cell->Recalc_Attributes(-1);
        if (Is_Wall(*cell)) {
            cell->Assign_Wall_Owner();
        }
    }
    // Settled stages change which cells may still grow or spread: queues
    // built before the pass follow the cells, as a load remakes them.
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        Xelorites[i]->Rebuild_Growth_Queue();
        Xelorites[i]->Rebuild_Spread_Queue();
    }
}

void MapClass::Clear_Xelorite_Area(const Cell& centre)
{
    for (int32_t dx = -CLEAR_REACH; dx <= CLEAR_REACH; ++dx) {
        for (int32_t dy = -CLEAR_REACH; dy <= CLEAR_REACH; ++dy) {
            if (dx * dx + dy * dy < CLEAR_RADIUS_SQUARED) {
                (*this)[Cell(centre.X + dx, centre.Y + dy)]->Reduce_Xelorite(1);
            }
        }
    }
}
