/*
 * Keeps the chains of objects standing in a cell and answers what is there. The alt flag picks the
 * chain through Chain, and the links are the objects' own Next field, so an object can sit in one
 * chain at a time. Adding and removing also report occupancy through MapRows. The lookups walk a
 * chain from its head, so the order Add_Object sets up decides which object of a kind is found
 * first.
 */
#include <cassert>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "map/cell.h"
#include "map/map_rows.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"

namespace {

bool In_Chain(const ObjectClass* head, const ObjectClass* object)
{
    for (const ObjectClass* at = head; at != nullptr; at = at->Next) {
        if (at == object) {
            return true;
        }
    }
    return false;
}

// Pick offsets count 7 leptons a unit.
constexpr int32_t PICK_SCALE = 7;

}  // namespace

void CellClass::Add_Object(ObjectClass* object, bool alt)
{
    if (object == nullptr) {
        return;
    }
    ObjectClass*& head = Chain(alt);
    // Linking it again would close the chain into a loop.
    if (In_Chain(head, object)) {
        assert(!"object added to a cell chain it is already in");
        return;
    }
    // Buildings go to the tail and others to the head, so buildings stay behind the other objects:
    // adding C to the chain A, building gives C, A, building.
    if (object->Get_RTTI() == RTTI_BUILDING) {
        object->Next = nullptr;
        if (head == nullptr) {
            head = object;
        } else {
            ObjectClass* last = head;
            while (last->Next != nullptr) {
                last = last->Next;
            }
            last->Next = object;
        }
    } else {
        object->Next = head;
        head = object;
    }

    if (MapRows.Object_Seen != nullptr) {
        MapRows.Object_Seen(*object, *this);
    }
    // Infantry marks its own spot.
    if (object->Get_RTTI() != RTTI_INFANTRY && MapRows.Occupy_Bit != nullptr) {
        MapRows.Occupy_Bit(*object, *this, true);
    }
}

void CellClass::Remove_Object(ObjectClass* object, bool alt)
{
    if (object == nullptr) {
        return;
    }
    ObjectClass*& head = Chain(alt);
    bool unlinked = false;
    if (head == object) {
        head = object->Next;
        unlinked = true;
    } else {
        for (ObjectClass* at = head; at != nullptr; at = at->Next) {
            if (at->Next == object) {
                at->Next = object->Next;
                unlinked = true;
                break;
            }
        }
    }
    // Next is cleared just when the object was found here; otherwise it may still link another
    // chain.
    if (unlinked) {
        object->Next = nullptr;
    }

    if (object->Get_RTTI() != RTTI_INFANTRY && MapRows.Occupy_Bit != nullptr) {
        MapRows.Occupy_Bit(*object, *this, false);
    }
}

ObjectClass* CellClass::Find_Object(RTTIType kind, bool alt) const
{
    // With GameActive false the finders built on this report an empty cell.
    if (!GameActive) {
        return nullptr;
    }
    for (ObjectClass* at = Chain(alt); at != nullptr; at = at->Next) {
        if (at->Get_RTTI() == kind) {
            return at;
        }
    }
    return nullptr;
}

ObjectClass* CellClass::Cell_Building() const
{
    return Find_Object(RTTI_BUILDING, false);
}

ObjectClass* CellClass::Cell_Terrain(bool alt) const
{
    return Find_Object(RTTI_TERRAIN, alt);
}

ObjectClass* CellClass::Cell_Unit(bool alt) const
{
    return Find_Object(RTTI_UNIT, alt);
}

ObjectClass* CellClass::Cell_Aircraft(bool alt) const
{
    return Find_Object(RTTI_AIRCRAFT, alt);
}

ObjectClass* CellClass::Cell_Infantry(bool alt) const
{
    return Find_Object(RTTI_INFANTRY, alt);
}

ObjectClass* CellClass::Nearest_Object(const Point2D& offset, bool alt, const ObjectClass* excluded) const
{
    // The offset is scaled and compared with the position inside the cell, the low eight bits of
    // the centre. Offset (10, 20) becomes (70, 140); an object at (100, 180) is then 50 away.
    const int32_t pick_x = PICK_SCALE * offset.X;
    const int32_t pick_y = PICK_SCALE * offset.Y;
    ObjectClass* nearest = nullptr;
    int32_t nearest_distance = 0;
    for (ObjectClass* at = Chain(alt); at != nullptr; at = at->Next) {
        if (!at->IsTechno || at == excluded) {
            continue;
        }
        const Coordinate centre = at->Center_Coord();
        const double dx = (centre.X & 0xFF) - pick_x;
        const double dy = (centre.Y & 0xFF) - pick_y;
        const int32_t distance = static_cast<int32_t>(Float_To_Long(Fast_Sqrt(dx * dx + dy * dy)));
        // On equal distance the object nearer the head of the chain stays chosen.
        if (nearest == nullptr || distance < nearest_distance) {
            nearest = at;
            nearest_distance = distance;
        }
    }
    return nearest;
}

ObjectClass* CellClass::Cell_Find_Object(const Point2D& offset, bool alt) const
{
    // Aircraft win over everything else and terrain comes last; both are looked up in the chain
    // for alt = false, whatever the caller passed.
    if (ObjectClass* aircraft = Cell_Aircraft(false)) {
        return aircraft;
    }
    if (ObjectClass* nearest = Nearest_Object(offset, alt, nullptr)) {
        return nearest;
    }
    return Cell_Terrain(false);
}
