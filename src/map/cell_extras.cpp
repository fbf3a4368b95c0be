/*
 * Resets a cell in place, copies one cell's state onto another that keeps its own position, and
 * answers simple questions about walls and obstructing land.
 */
#include <algorithm>
#include <iterator>
#include <new>
#include <type_traits>

#include "foundation/vector.h"
#include "map/cell.h"
#include "map/cell_fields.h"

void CellClass::Reinitialise()
{
    // The new cell is built at the same address, so it keeps its place in whatever storage holds
    // it.
    this->~CellClass();
    new (this) CellClass();
}

void CellClass::Copy_State(const CellClass& from)
{
    // Without this, a self-copy would delete FoggedObjects and then read it.
    if (&from == this) {
        return;
    }
    const Cell position = MapCoords;
    Cell_Record_Fields([this, &from](auto member) {
        // The owned list is skipped here and copied below; arrays go element by element, as they
        // cannot be assigned.
        if constexpr (!std::is_same_v<decltype(member), FoggedListMark>) {
            auto& field = this->*member;
            if constexpr (std::is_array_v<std::remove_reference_t<decltype(field)>>) {
                std::copy(std::begin(from.*member), std::end(from.*member), std::begin(field));
            } else {
                field = from.*member;
            }
        }
    });
    // The loop has overwritten MapCoords too, so the saved position goes back.
    MapCoords = position;
    PassabilityClass = from.PassabilityClass;
    DirtyFrame = from.DirtyFrame;
    NeedsRedraw = from.NeedsRedraw;
    delete FoggedObjects;
    FoggedObjects = from.FoggedObjects != nullptr ? new DynamicVectorClass<FoggedObjectClass*>(*from.FoggedObjects)
                                                  : nullptr;
}

bool CellClass::Has_Wall_Overlay(int32_t type, int32_t) const
{
    // -1 asks for either of the two wall types.
    if (type == -1) {
        return OverlayTypeIndex == 2 || OverlayTypeIndex == 26;
    }
    return OverlayTypeIndex == type;
}

// Walls and rock (cliffs among it) stand up from the ground; everything else
// lies flat.
bool CellClass::Is_Obstructing(int32_t, int32_t) const
{
    return LandType == LAND_WALL || LandType == LAND_ROCK;
}
