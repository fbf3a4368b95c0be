// A resource field growing in its cell and spreading into its neighbours.
#include "app/globals.h"
#include "foundation/random.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "map/objects/xelorite.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t TOP_STAGE = XeloriteClass::STAGES - 1;

XeloriteClass* Resource(int32_t type)
{
    return type >= 0 && type < Xelorites.Count() ? Xelorites[type] : nullptr;
}

bool Spreading_Allowed()
{
    return Scen != nullptr && Scen->Special.IsXSpread;
}

}  // namespace

// Adds one stage; the test first keeps OverlayData from passing TOP_STAGE.
bool CellClass::Grow_Xelorite()
{
    if (!Can_Xelorite_Grow()) {
        return false;
    }
    ++OverlayData;
    Redraw_Cell();
    return true;
}

bool CellClass::Can_Xelorite_Grow() const
{
    return Resource(Get_Xelorite_Type()) != nullptr && OverlayData < TOP_STAGE;
}

bool CellClass::Can_Receive_Xelorite(bool any_object) const
{
    return Can_Hold_Xelorite(nullptr) && (any_object || Cell_Terrain(false) == nullptr);
}

// True as soon as one neighbour could take the resource. Unlike Spread_Xelorite it needs a
// resource in this cell.
bool CellClass::Can_Xelorite_Spread()
{
    if (!Spreading_Allowed() || Resource(Get_Xelorite_Type()) == nullptr) {
        return false;
    }
    for (int32_t direction = 0; direction < 8; ++direction) {
        if (Adjacent_Cell(direction)->Can_Receive_Xelorite(false)) {
            return true;
        }
    }
    return false;
}

bool CellClass::Spread_Xelorite(bool forced)
{
    if ((!forced && !Spreading_Allowed()) || Scen == nullptr) {
        return false;
    }
    // A resource tree's own cell holds no field: it seeds the first resource.
    const int32_t here = Get_Xelorite_Type();
    XeloriteClass* const type = Resource(here != -1 ? here : 0);
    if (type == nullptr || type->Image == nullptr) {
        return false;
    }
    // The eight neighbours are tried in a ring from a random start, so spreading does not keep to
    // one direction: a start of 5 gives 5, 6, 7, 0, 1, 2, 3, 4.
    const int32_t first = Random_Abs(Scen->RandomNumber, 8);
    for (int32_t step = 0; step < 8; ++step) {
        CellClass* const next = Adjacent_Cell((first + step) % 8);
        if (!next->Can_Receive_Xelorite(false)) {
            continue;
        }
        // The picture is drawn at random from the type's run of overlays, and the range test
        // guards the registry lookup below.
        const int32_t overlay = type->Image->ArrayIndex + Scen->RandomNumber(0, TOP_STAGE);
        if (overlay < 0 || overlay >= OverlayTypeRegistry.Count()) {
            return false;
        }
        // The result is not kept: constructing the overlay is what writes the type into the cell,
        // as the test below checks.
        new OverlayClass(OverlayTypeRegistry[overlay], next->MapCoords, -1);
        // The placement may have refused the cell.
        if (next->OverlayTypeIndex != overlay) {
            return false;
        }
        // A new field starts at the lowest stage whichever picture was drawn, and is queued so
        // that it can grow.
        next->OverlayData = 0;
        next->Redraw_Cell();
        type->Add_Growth_Cell(next->MapCoords);
        return true;
    }
    return false;
}
