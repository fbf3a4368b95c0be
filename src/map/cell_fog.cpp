/*
 * Covers and uncovers cells under fog of war and keeps each cell's count of gap shrouding. Fogging
 * walks diagonally from a cell over those that share its screen spot, sets a bit on each and
 * collects fogged objects for its buildings in a list the cell then owns. Unfogging clears the bit
 * and frees the lists. Work on single objects and questions about shroud and fog go through
 * function pointers in MapRows, which are tested for null before each call.
 */
#include "foundation/vector.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/fogged_object.h"
#include "objects/core/object.h"
#include "scenario/scenario.h"

namespace {

// The fog walks eight cells of the column, the unfog only seven.
constexpr int32_t FOG_STEPS = 8;
constexpr int32_t UNFOG_STEPS = 7;
constexpr Cell OCCUPY_END{0x7FFF, 0x7FFF};

// Cell k of the column of `base` when its level puts it on the same screen
// spot; null otherwise.
CellClass* Column_Cell(const Cell& base, int32_t k)
{
    Cell position = base;
    position += Cell(k, k);
    CellClass* cell = TheMap[position];
    const int32_t level = cell->Level;
    // For k = 3 the cell three steps along both axes must have a level from 5 to 7; for k = 0 the
    // base cell itself must lie between -1 and 1.
    return level >= 2 * k - 1 && level <= 2 * k + 1 ? cell : nullptr;
}

}  // namespace

void Map_Unselect(ObjectClass& object)
{
    object.Unselect();
}

const Cell* Map_Fogged_Occupy_List(const FoggedObjectClass& object)
{
    return object.Building_Occupy_List();
}

void CellClass::Fog_Cell_Column()
{
    if (Scen == nullptr || !Scen->Special.IsFogOfWar) {
        return;
    }
    const Cell base = MapCoords;
    for (int32_t k = 0; k < FOG_STEPS; ++k) {
        CellClass* cell = Column_Cell(base, k);
        // The bit keeps a cell that is already fogged from being collected twice.
        if (cell == nullptr || (cell->Flags2 & CELL2_FOGGED_OBJECTS) != 0) {
            continue;
        }
        auto* list = new DynamicVectorClass<FoggedObjectClass*>();
        list->Set_Growth_Step(1);
        // Set even if the list stays empty, so a cell without buildings is not scanned again until
        // the bit is cleared.
        cell->Flags2 |= CELL2_FOGGED_OBJECTS;
        for (ObjectClass* object = cell->FirstObject; object != nullptr; object = object->Next) {
            switch (object->Get_RTTI()) {
            case RTTI_BUILDING:
                if (MapRows.Fog_Building != nullptr) {
                    MapRows.Fog_Building(*object, *cell, *list);
                }
                break;
            case RTTI_UNIT:
            case RTTI_AIRCRAFT:
            case RTTI_INFANTRY:
                if (MapRows.Unselect != nullptr) {
                    MapRows.Unselect(*object);
                }
                break;
            default:
                break;
            }
        }
        if (list->Count() > 0) {
            // A list left from before the bit was cleared goes first.
            cell->Free_Fogged_Objects();
            // Attached after the old list is freed, since Free_Fogged_Objects would otherwise
            // delete the new one.
            cell->FoggedObjects = list;
        } else {
            delete list;
        }
    }
}

void CellClass::Unfog_Cell_Column()
{
    const Cell base = MapCoords;
    for (int32_t k = 0; k < UNFOG_STEPS; ++k) {
        if (CellClass* cell = Column_Cell(base, k)) {
            cell->Flags2 &= ~CELL2_FOGGED_OBJECTS;
            cell->Free_Fogged_Objects();
        }
    }
}

void CellClass::Free_Fogged_Objects()
{
    if (FoggedObjects == nullptr) {
        return;
    }
    // Taken off the cell first: deleting an object may reach back here.
    DynamicVectorClass<FoggedObjectClass*>* list = FoggedObjects;
    FoggedObjects = nullptr;
    for (int32_t i = list->Count() - 1; i >= 0; --i) {
        FoggedObjectClass* object = (*list)[i];
        // An object can stand in the lists of several cells, so its pointer is removed from the
        // others before it is deleted. With a home of (10, 10) and an offset of (1, 0), the cell
        // at (11, 10) loses it.
        const Cell* offsets = MapRows.Fogged_Occupy_List != nullptr ? MapRows.Fogged_Occupy_List(*object) : nullptr;
        if (offsets != nullptr) {
            Cell home;
            object->Get_Cell(home);
            for (const Cell* offset = offsets; *offset != OCCUPY_END; ++offset) {
                Cell position = home;
                position += *offset;
                CellClass* other = TheMap[position];
                if (other != this && other->FoggedObjects != nullptr) {
                    other->FoggedObjects->Delete(object);
                }
            }
        }
        delete object;
    }
    delete list;
}

void CellClass::Shroud_Count_Up()
{
    const int32_t old = ShroudCount;
    // Counts of -1 and 0 both go up to 1; with a GapCount of 0 the result falls back to 0 and the
    // flag stays as it was.
    if (old == -1) {
        ShroudCount = 0;
    }
    ++ShroudCount;
    if (ShroudCount > GapCount) {
        ShroudCount = GapCount;
    }
    if (old <= 0 && ShroudCount > 0) {
        Flags2 |= CELL2_GAP_SHROUDED;
    }
}

void CellClass::Shroud_Count_Down()
{
    // A count of 1 drops straight to -1, skipping 0, and Shroud_Count_Up makes the matching jump
    // from -1 to 1.
    if (ShroudCount == 1) {
        ShroudCount = 0;
    }
    --ShroudCount;
    const uint32_t seen = CELL_MAPPED | CELL_SEEN;
    if (ShroudCount <= 0) {
        if ((Flags & seen) == seen) {
            Flags2 &= ~CELL2_GAP_SHROUDED;
        } else {
            Flags |= seen;
        }
    }
}

void CellClass::Mark_Seen()
{
    Flags |= CELL_MAPPED | CELL_SEEN;
    if (ShroudCount > 0) {
        Flags2 |= CELL2_GAP_SHROUDED;
    }
}

bool CellClass::Is_Shrouded()
{
    return MapRows.Map_Is_Shrouded != nullptr && MapRows.Map_Is_Shrouded(Center_Coord());
}

bool CellClass::Is_Fogged()
{
    return MapRows.Map_Is_Fogged != nullptr && MapRows.Map_Is_Fogged(Center_Coord());
}
