// What a new destination means for a vehicle before the foot takes it:
// contact with what it enters, and the legs of a trip under ground.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ai/house.h"
#include "foundation/fast_math.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "map/zone_records.h"
#include "objects/core/radio_message_type.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_missions_rows.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/movement_zone_type.h"
#include "rules/speed_type.h"
#include "rules/unit_type.h"

namespace {

// Null goes in and null comes out. The cast is unchecked, so the IsTechno test has to come first.
TechnoClass* Techno_Of(AbstractClass* object)
{
    return object != nullptr && object->IsTechno ? static_cast<TechnoClass*>(object) : nullptr;
}

bool Has_Bridge(const Cell& cell)
{
    CellClass* const object = TheMap[cell];
    return object != nullptr && object->Has_Bridge_Deck() != 0;
}

bool Can_Burrow_At(const Cell& cell)
{
    CellClass* const object = TheMap[cell];
    return object != nullptr && object->Can_Burrow();
}

// Both cells sit by one bridge: the vehicle on its deck, the target on it
// too, and the deck ends near each other (or the link is up).
bool Same_Bridge(const UnitClass& unit, const Cell& here, const Cell& there)
{
    if (!unit.OnBridge || !Has_Bridge(there)) {
        return false;
    }
    // A link of -1 means no bridge link was found for the cell, so two cells that both give -1 do
    // not count as sharing a bridge.
    const int32_t link = TheMap.Find_Bridge_Link(here, 3, 0);
    if (link == -1 || link != TheMap.Find_Bridge_Link(there, 3, 0)) {
        return false;
    }
    // The index is checked against the list before it is read. An active connection settles the
    // matter without measuring the ends.
    if (link < TheMap.ZoneConnections.Count() && TheMap.ZoneConnections[link].Active) {
        return true;
    }
    const Cell a = TheMap.Bridge_End_For_Unit(here, here);
    const Cell b = TheMap.Bridge_End_For_Unit(there, there);
    const double dx = double(a.X - b.X);
    const double dy = double(a.Y - b.Y);
    // The cast drops the fraction, so the limit is looser than two cells: ends 2 and 2 apart give
    // about 2.83, which becomes 2 and passes, while 3 and 0 gives 3 and fails.
    return int32_t(Fast_Sqrt(dx * dx + dy * dy)) <= 2;
}

// The legs of a tunnelling trip as they are planned, and the searches its
// cases share.
struct TunnelPlan {
    // Held by reference: the const methods below still change this vehicle's PlannedQueue.
    UnitClass& Unit;
    AbstractClass* Target;
    Cell Here;
    Cell There;

    void Append(const Cell& cell) const { Unit.PlannedQueue.Add(TheMap[cell]); }
    // The last leg goes on the list; the first comes off it.
    AbstractClass* Finish(AbstractClass* last) const
    {
        // Adding before taking means entry 0 exists even for an empty queue. With down and up
        // queued, down is returned and up and the target stay; with nothing queued, the last leg
        // comes straight back and the queue is empty again.
        Unit.PlannedQueue.Add(last);
        AbstractClass* const first = Unit.PlannedQueue[0];
        Unit.PlannedQueue.Delete(0);
        return first;
    }
    AbstractClass* Finish() const { return Finish(Target); }
    // Where the vehicle goes under or comes up near a cell.
    static Cell Dig(const Cell& near)
    {
        // The zone is read at `near` itself, not at the vehicle, so the same search serves both
        // ends of a trip. Callers take (0, 0) to mean that no cell was found.
        return TheMap.Find_Nearby_Cell(near, SPEED_TRACK, TheMap.Zone_At(near, MZONE_NORMAL, false), MZONE_NORMAL,
                                       false, 1, 1, false, true, true, true, Cell(0, 0), false);
    }
    Cell Surface(bool same_level) const
    {
        // Unlike Dig and Fallback, this search looks up no zone: a vehicle coming from below need
        // not be able to drive to the cell.
        return TheMap.Find_Nearby_Cell(There, SPEED_TRACK, 0xFFFF, MZONE_NORMAL, Unit.OnBridge, 1, 1, false,
                                       same_level, true, true, Cell(0, 0), false);
    }
    AbstractClass* Fallback(bool same_level) const
    {
        // The search is centred on the target but uses the zone the vehicle stands in, so it looks
        // for a place near the target that the vehicle can drive to.
        const Cell cell = TheMap.Find_Nearby_Cell(There, SPEED_TRACK, TheMap.Zone_At(Here, MZONE_NORMAL, Unit.OnBridge),
                                                  MZONE_NORMAL, Unit.OnBridge, 1, 1, false, same_level, false, true,
                                                  Cell(0, 0), false);
        // A vehicle already below ground cannot use a drive over the surface. Null leaves the
        // queue as it was, since the routes append legs only on branches that go on to Finish.
        if (cell == Cell(0, 0) || Unit.Get_Height() < 0) {
            return nullptr;
        }
        return Finish(TheMap[cell]);
    }
    bool Reach(bool here_deck, bool there_deck) const
    {
        return TheMap.Is_Zone_Reachable(Here, There, MZONE_NORMAL, here_deck, there_deck, false);
    }
    // After a pair of digs that did not both succeed, `down` the one at the
    // start: down, then up at a surface cell, else the fallback.
    AbstractClass* Surface_Or_Fallback(const Cell& down, bool surface_level, bool fallback_level) const
    {
        // A tunnel needs a place to go under and a different one to come up. If both searches gave
        // the same cell there would be no trip between them. The surface cell replaces the target
        // as the last leg, so the vehicle ends near it.
        if (down != Cell(0, 0)) {
            const Cell out = Surface(surface_level);
            if (out != Cell(0, 0) && out != down) {
                Append(down);
                return Finish(TheMap[out]);
            }
        }
        return Fallback(fallback_level);
    }
};

}  // namespace

// Plans the trip when the vehicle or its target is on a bridge, joining driven legs to and from
// the bridge ends with dug ones. The first leg is returned and the others stay in PlannedQueue.
// The target must not be null and the queue must come in empty, or Finish would hand back an old
// leg as the first.
AbstractClass* Unit_Bridge_Tunnel_Route(UnitClass& unit, AbstractClass* target)
{
    const Cell here = unit.Get_Cell();
    const Cell there = Cell_Of(target->Center_Coord());
    const TunnelPlan plan{unit, target, here, there};
    const Cell none(0, 0);
    // The ground cells where the bridges at the two ends meet the ground.
    const Cell p = TheMap.Bridge_End_For_Unit(here, there);
    const Cell q = TheMap.Bridge_End_For_Unit(there, there);
    const auto unless_start = [&](const Cell& cell) {
        // A vehicle already standing on the cell skips it, or its first leg would lead to where it
        // is.
        if (cell != here) {
            plan.Append(cell);
        }
    };
    // Negative height means the vehicle is already under ground, so it needs no place to dig in,
    // whatever the cell above allows.
    const bool burrow_here = Can_Burrow_At(here) || unit.Get_Height() < 0;
    const bool bridge_there = Has_Bridge(there);
    const bool burrow_there = Can_Burrow_At(there);

    if (unit.OnBridge) {
        const Cell end = bridge_there ? q : there;
        // The trip is measured between ground cells, from the vehicle's bridge end to the target's
        // bridge end or to the target cell itself. A short one is driven: off the bridge by p,
        // onto the other by q if there is one, then to the target.
        if (!unit.Is_Long_Trip(p, end)) {
            unless_start(p);
            if (bridge_there) {
                plan.Append(q);
            }
            return plan.Finish();
        }
        // From the deck the vehicle goes under near p, where its bridge meets the ground.
        const Cell down = TunnelPlan::Dig(p);
        // The target's cell can be reached from below, so one dig is enough and no cell for coming
        // up is sought.
        if (!bridge_there && burrow_there) {
            if (down != none) {
                plan.Append(down);
                return plan.Finish();
            }
            if (plan.Reach(true, false)) {
                unless_start(p);
                return plan.Finish();
            }
            return plan.Fallback(true);
        }
        const Cell up = TunnelPlan::Dig(end);
        if (down != none && up != none) {
            plan.Append(down);
            plan.Append(up);
            return plan.Finish();
        }
        // No pair of digs was found, but the ground route is open, so the trip is driven by the
        // same legs as a short one.
        if (plan.Reach(true, bridge_there)) {
            unless_start(p);
            if (bridge_there) {
                plan.Append(q);
            }
            return plan.Finish();
        }
        return plan.Surface_Or_Fallback(down, !bridge_there, true);
    }
    // From here on the vehicle is not on a deck. With no bridge at the target either, the target
    // is the single leg.
    if (!bridge_there) {
        return plan.Finish();
    }
    if (!unit.Is_Long_Trip(here, q)) {
        unless_start(q);
        return plan.Finish();
    }
    const Cell up = TunnelPlan::Dig(q);
    // The vehicle can go under where it is, so only the cell for coming up near q is needed before
    // the target on the bridge.
    if (burrow_here) {
        if (up != none) {
            plan.Append(up);
            return plan.Finish();
        }
        if (plan.Reach(false, true)) {
            unless_start(q);
            return plan.Finish();
        }
        const Cell out = plan.Surface(false);
        return out != none ? plan.Finish(TheMap[out]) : plan.Fallback(true);
    }
    const Cell down = TunnelPlan::Dig(here);
    if (down != none && up != none) {
        plan.Append(down);
        plan.Append(up);
        return plan.Finish();
    }
    if (plan.Reach(false, true)) {
        unless_start(q);
        return plan.Finish();
    }
    return plan.Surface_Or_Fallback(down, false, false);
}

// Passes a new destination through a chain of steps, each of which may replace or clear `target`,
// before FootClass::Assign_Destination gets what is left. The order matters: radio contacts are
// settled first, then the tunnel route, then the locomotor and dock rows.
void UnitClass::Assign_Destination(AbstractClass* target, bool flag)
{
    // A balloon keeps heading for what it attacks.
    if (Type != nullptr && Type->BalloonHover && target == nullptr && Destination != nullptr && Target != nullptr) {
        if (Destination == Target) {
            return;
        }
        // The destination may also be the cell in which the attacked object stands first; that
        // counts as heading for it too.
        if (Destination->Get_RTTI() == RTTI_CELL && static_cast<CellClass*>(Destination)->FirstObject == Target) {
            return;
        }
    }
    // Repeating the current destination does nothing unless FlagC is set. The flag is used up by
    // the next order that gets past this test.
    if (target == Destination && !FlagC) {
        return;
    }
    FlagC = false;

    TechnoClass* const contact = Contact_With(0);
    TechnoClass* const target_techno = Techno_Of(target);
    // A transport in contact with infantry drops that contact when sent to another object. A null
    // target, a target that is no object, or one it is already in contact with leaves the contact
    // alone.
    if (contact != nullptr && Type != nullptr && Type->Passengers > 0 && contact->Get_RTTI() == RTTI_INFANTRY &&
        target != nullptr && target->IsObject && (target_techno == nullptr || !Is_Contact(target_techno))) {
        Transmit_To(RADIO_GOODBYE, contact);
    }
    if (target != nullptr && contact != nullptr && Mission == MISSION_SLEEP && FlagE &&
        contact->Get_RTTI() == RTTI_AIRCRAFT) {
        const auto* const carrier = dynamic_cast<const AircraftTypeClass*>(contact->Get_Type());
        if (carrier != nullptr && carrier->Carryall) {
            contact->Assign_Destination(nullptr, true);
            Transmit_To(RADIO_DROPPED_OFF, contact);
            Transmit_To(RADIO_GOODBYE, contact);
        }
    }

    if ((Mission == MISSION_UNLOAD || MissionQueue == MISSION_UNLOAD) && Type != nullptr && Type->Harvester &&
        UnitMissionRows.Release_Unloading_Dock != nullptr) {
        UnitMissionRows.Release_Unloading_Dock(*this);
    }

    if ((Mission == MISSION_ENTER || MissionQueue == MISSION_ENTER) && !In_Radio_Contact()) {
        TechnoClass* const other = Techno_Of(target);
        const BuildingTypeClass* const building = Building_Type_Of(target);
        // The unit to enter is kept in EnterTarget and the destination is cleared, so this order
        // does not send the vehicle driving at it.
        if (target != nullptr && target->Get_RTTI() == RTTI_UNIT) {
            EnterTarget = static_cast<ObjectClass*>(target);
            ArchiveTarget = nullptr;
            target = nullptr;
        } else if (building != nullptr && other->In_Radio_Contact()) {
            ArchiveTarget = target;
            if (building->UnitRepair) {
                EnterTarget = other;
                target = nullptr;
            }
        } else if (building != nullptr) {
            // The request can change Destination while it is being answered. If it did, and the
            // building is a DockUnload one, the new value is taken over below; otherwise the base
            // call would overwrite it with the building.
            AbstractClass* const before = Destination;
            if (Transmit_To(RADIO_BOARDING_REQUEST, other) != RADIO_ROGER) {
                Transmit_To_Contact(RADIO_GOODBYE);
                if (building->UnitRepair) {
                    ArchiveTarget = target;
                }
            } else if (building->DockUnload && Destination != before) {
                target = Destination;
            }
        } else if (other != nullptr && other->In_Radio_Contact()) {
            ArchiveTarget = other;
        } else if (other != nullptr && Transmit_To(RADIO_HELLO, other) == RADIO_ROGER &&
                   Transmit_To(RADIO_BOARDING_REQUEST, other) != RADIO_ROGER) {
            // The greeting was accepted but boarding was refused, so the contact just opened is
            // closed again.
            Transmit_To(RADIO_GOODBYE, other);
        }
    } else if (Mission != MISSION_ENTER && MissionQueue != MISSION_ENTER) {
        // Reached when no entry is under way or queued. A vehicle that is entering and already in
        // contact takes neither branch and keeps its ReservedWord.
        ReservedWord = -1;
    }

    if (Type != nullptr && Type->IsSubterranean) {
        if (target == nullptr) {
            PlannedQueue.Clear();
        } else {
            if (UnitMissionRows.Stop_Before_Tunnel != nullptr) {
                UnitMissionRows.Stop_Before_Tunnel(*this, target, flag);
            }
            if (flag && target != nullptr) {
                const Cell here = Get_Cell();
                const Cell there = Cell_Of(target->Center_Coord());
                const bool near = Same_Bridge(*this, here, there);
                // On a deck, a bridge matters unless both cells share it; off a deck, it matters
                // whenever the target cell has one. So a move along one bridge goes direct, while
                // a move from the ground onto a bridge follows the planned legs.
                const bool bridge_factor = OnBridge ? !near : Has_Bridge(there);
                const bool direct =
                    ((Can_Burrow_At(here) || Get_Height() < 0) && Can_Burrow_At(there)) || near;
                AbstractClass* const first = Plan_Tunnel_Route(target);
                // Planning has already filled the queue, so a direct trip must empty it or old
                // legs would follow the arrival. Otherwise the first leg becomes the destination,
                // which is null if no route was found.
                if (direct && !bridge_factor) {
                    PlannedQueue.Clear();
                } else {
                    target = first;
                }
            }
            if (UnitMissionRows.Finish_Surfacing != nullptr) {
                UnitMissionRows.Finish_Surfacing(*this, target);
            }
        }
    }
    if (Type != nullptr && Type->Teleporter && !IsBeingWarped && UnitMissionRows.Teleporter_Locomotor != nullptr) {
        UnitMissionRows.Teleporter_Locomotor(*this, target);
    }
    if (Type != nullptr && Type->IsSubterranean && UnitMissionRows.Tunnel_Or_Drive != nullptr) {
        UnitMissionRows.Tunnel_Or_Drive(*this, target);
    }
    // True ends the order here: the base assignment and the steps after it are skipped, so the row
    // must have dealt with the target itself.
    if (UnitMissionRows.Dock_Destination != nullptr && UnitMissionRows.Dock_Destination(*this, target)) {
        return;
    }

    // Parked on a repair bay: the locomotor wakes so that it can leave.
    const Cell here = Get_Cell();
    if (Locomotor && !Locomotor->Is_Powered() && !Has_Bridge(here)) {
        CellClass* const cell = TheMap[here];
        for (ObjectClass* object = cell != nullptr ? cell->FirstObject : nullptr; object != nullptr;
             object = object->Next) {
            const BuildingTypeClass* const type = Building_Type_Of(object);
            if (object != this && type != nullptr && type->UnitRepair) {
                Locomotor->Power_On();
                break;
            }
        }
    }
    FootClass::Assign_Destination(target, flag);
    // A harvester drives onto its refinery's pad, not at the building's
    // centre: the foundation around the centre is no way in.
    auto* const dock = dynamic_cast<BuildingClass*>(target);
    if (dock != nullptr && dock->Type != nullptr && (dock->Type->Refinery || dock->Type->Weeder) && Type != nullptr &&
        (Type->Harvester || Type->Weeder) && Is_Contact(dock) && Locomotor && !IsToSkipMove) {
        // A missing slot falls back to the first exit. This move comes after the base call so that
        // the pad is the last goal the locomotor gets, while Destination can remain the building.
        const int32_t slot = dock->Contact_Index(this);
        Locomotor->Move_To(dock->Exit_Coord(slot < 0 ? 0 : slot));
    }
}

// Tells whether a trip is worth digging for; false means it is driven. Cheap tests come first and
// the path search last. Being under ground or having no ground route counts as long, even before
// the test for equal cells.
bool UnitClass::Is_Long_Trip(const Cell& from, const Cell& to)
{
    if (Get_Height() < 0 || !TheMap.Is_Zone_Reachable(from, to, MZONE_NORMAL, false, false, false)) {
        return true;
    }
    if (from == to) {
        return false;
    }
    // The larger of the two axis distances, so a diagonal step counts as one: 5 across and 11 down
    // gives 11, which is still under the limit of 12.
    const int32_t distance = std::max(std::abs(from.X - to.X), std::abs(from.Y - to.Y));
    if (distance == 1) {
        return false;
    }
    if (distance >= 12 || !TheMap.In_Local_Area(from, true) || !TheMap.In_Local_Area(to, true)) {
        return true;
    }
    // Cells that are close can still be far apart by road: at distance 11, a search result of 16
    // makes the trip long and 15 does not.
    return PathFinder.Find_Path_Regular(&from, &to, this, false, Has_Bridge(to), -1) > 15;
}

// Returns the first leg and leaves the later ones in PlannedQueue, dropping any earlier plan. Null
// comes back for a null target, or when no usable cell was found.
AbstractClass* UnitClass::Plan_Tunnel_Route(AbstractClass* target)
{
    PlannedQueue.Clear();
    if (target == nullptr) {
        return nullptr;
    }
    const Cell here = Get_Cell();
    const Cell there = Cell_Of(target->Center_Coord());
    if ((OnBridge || Has_Bridge(there)) && UnitMissionRows.Bridge_Tunnel_Route != nullptr) {
        return UnitMissionRows.Bridge_Tunnel_Route(*this, target);
    }
    const bool burrow_here = Can_Burrow_At(here) || Get_Height() < 0;
    const bool burrow_there = Can_Burrow_At(there);
    const TunnelPlan plan{*this, target, here, there};
    const auto append = [&plan](const Cell& cell) { plan.Append(cell); };
    const auto finish = [&plan](AbstractClass* last) { return plan.Finish(last); };
    const auto dig = [](const Cell& near) { return TunnelPlan::Dig(near); };
    const auto surface = [&plan]() { return plan.Surface(false); };
    const auto fallback = [&plan]() { return plan.Fallback(false); };
    const auto reach = [&plan](bool here_deck, bool there_deck) { return plan.Reach(here_deck, there_deck); };
    const Cell none(0, 0);

    if (burrow_here && burrow_there) {
        // The whole trip is under ground.
        return finish(target);
    }
    if (!Is_Long_Trip(here, there)) {
        return finish(target);
    }
    // Already able to go under: come up near the target and drive the rest, else drive all the
    // way, else settle for a surface cell near the target.
    if (burrow_here) {
        const Cell up = dig(there);
        if (up != none) {
            append(up);
            return finish(target);
        }
        if (reach(true, true)) {
            return finish(target);
        }
        const Cell out = surface();
        return out != none ? finish(TheMap[out]) : fallback();
    }
    const Cell down = dig(here);
    // The target can be reached from below, so only a cell for going under is needed. Without one,
    // the trip is driven if the ground route is open.
    if (burrow_there) {
        if (down != none) {
            append(down);
            return finish(target);
        }
        return reach(false, false) ? finish(target) : fallback();
    }
    const Cell up = dig(there);
    // Both ends need a dug cell: down is returned as the first leg, and up and then the target
    // wait in the queue.
    if (down != none && up != none) {
        append(down);
        append(up);
        return finish(target);
    }
    if (reach(true, true)) {
        return finish(target);
    }
    return plan.Surface_Or_Fallback(down, false, false);
}
