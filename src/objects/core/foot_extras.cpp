// What a foot object answers its locomotor while it moves: the next queued
// destination and the hand-back from a carrier, whether it may set off,
// and the notices the infantry class turns into animation.
#include <cstdint>

#include "foundation/coordinate.h"
#include "objects/core/foot.h"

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
