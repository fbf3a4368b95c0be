// What a foot object answers its locomotor while it moves: the next queued
// destination and the hand-back from a carrier, whether it may set off,
// and the notices the infantry class turns into animation; the marks of
// where it goes.
#include <cstdint>

#include "ai/house.h"
#include "display/tactical.h"
#include "foundation/coordinate.h"
#include "graphics/surface/dsurface.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/units/move_queries.h"

namespace {

// Half the side of a destination mark.
constexpr int32_t MARK_HALF = 1;

void Mark_At(const Coordinate& coord, uint32_t color)
{
    Point2D client;
    if (TacticalMap == nullptr || CompositeSurface == nullptr || !TacticalMap->Coord_To_Client(coord, client)) {
        return;
    }
    // Within the view's window, in client pixels.
    const TRect<int32_t> square(client.X - MARK_HALF, client.Y - MARK_HALF, 2 * MARK_HALF + 1, 2 * MARK_HALF + 1);
    CompositeSurface->Fill_Rect_Clipped(TacticalRect, square, color);
}

}  // namespace

void FootClass::Draw_Destination_Marks()
{
    if (Destination == nullptr || Owner == nullptr) {
        return;
    }
    const uint32_t color = DSurface::Pack_RGB(Owner->HouseColor.Red, Owner->HouseColor.Green, Owner->HouseColor.Blue);
    Coordinate target = Destination->Center_Coord();
    if (CellClass* const cell = TheMap.Cell_At_Coord(target); cell != nullptr && Is_Bridge_Cell(*cell)) {
        target.Z += BRIDGE_HEIGHT;
    }
    Mark_At(Render_Coord(), color);
    Mark_At(target, color);
}

bool FootClass::Next_Navigation(int32_t, int32_t)
{
    if (DestinationQueue.Count() > 0) {
        AbstractClass* const next = DestinationQueue[0];
        DestinationQueue.Delete(0);
        Assign_Destination(next, true);
    }
    // A carrier that let go may be gone with its last reference: the
    // locomotor that called must not touch itself again.
    return End_Piggyback_If_Done();
}

bool FootClass::Track_Finished()
{
    if (Destination != nullptr || Target != nullptr) {
        return false;
    }
    return Next_Navigation(0, 1);
}

bool FootClass::Ready_To_Move() const
{
    return true;
}

void FootClass::Set_Next_Cell(const Cell& cell, bool)
{
    NextCell = cell;
}

void FootClass::Movement_Stopped() {}

void FootClass::Stop_Step_Animation() {}

bool FootClass::Leave_Dock_On_Notice()
{
    if (!In_Radio_Contact()) {
        return false;
    }
    Transmit_To_Contact(RADIO_UNDOCK);
    if (ArchiveTarget != nullptr && ArchiveTarget != Destination) {
        Assign_Destination(ArchiveTarget, true);
    } else {
        Clear_Destination_Fields();
        Scatter(Coordinate(), true, false);
    }
    return true;
}
