#include "objects/core/cargo.h"

#include <cassert>
#include <vector>

#include "foundation/float_to_long.h"
#include "objects/core/foot.h"
#include "objects/core/techno_type.h"

namespace {

// The next member of a chain when it is a foot object, else null.
FootClass* Next_Foot(const ObjectClass* object)
{
    ObjectClass* const next = object->Next;
    return next != nullptr && next->IsFoot ? dynamic_cast<FootClass*>(next) : nullptr;
}

// Every object reachable from `first` through Next; stops at a repeat.
std::vector<const ObjectClass*> Chain_Of(const ObjectClass* first)
{
    std::vector<const ObjectClass*> chain;
    for (const ObjectClass* member = first; member != nullptr; member = member->Next) {
        for (const ObjectClass* seen : chain) {
            if (seen == member) {
                return chain;
            }
        }
        chain.push_back(member);
    }
    return chain;
}

bool Holds(const std::vector<const ObjectClass*>& chain, const ObjectClass* object)
{
    for (const ObjectClass* member : chain) {
        if (member == object) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CargoClass::Attach(FootClass* object)
{
    if (object == nullptr) {
        return;
    }
    // The object's own foot chain; a repeat in it is a loop as well.
    const std::vector<const ObjectClass*> hold = Chain_Of(First);
    bool loops = Holds(hold, object);
    FootClass* end = object;
    std::vector<const ObjectClass*> own{object};
    for (FootClass* next = Next_Foot(object); next != nullptr && !loops; next = Next_Foot(next)) {
        loops = Holds(hold, next) || Holds(own, next);
        own.push_back(next);
        end = next;
    }
    if (loops) {
        assert(!"a passenger may be in one hold once");
        return;
    }

    object->Remove_From_Map();
    // A chain of foot objects to its end keeps its members ahead of the
    // hold's; a chain that meets anything else is cut off.
    const bool all_foot = object->Next != nullptr && end->Next == nullptr;
    if (all_foot) {
        end->Next = First;
    } else {
        object->Next = First;
    }
    First = object;

    Count = 1;
    for (FootClass* member = Next_Foot(First); member != nullptr; member = Next_Foot(member)) {
        ++Count;
    }
}

FootClass* CargoClass::Detach_Object()
{
    FootClass* const head = First;
    if (head == nullptr) {
        return nullptr;
    }
    First = Next_Foot(head);
    head->Next = nullptr;
    --Count;
    return head;
}

void CargoClass::Remove(FootClass* object)
{
    if (object == nullptr || First == nullptr) {
        return;
    }
    int32_t place = 0;
    if (object == First) {
        First = Next_Foot(object);
    } else {
        ObjectClass* member = First;
        for (place = 1; member != nullptr && member->Next != object; ++place) {
            member = member->Next;
        }
        if (member == nullptr) {
            return;
        }
        member->Next = object->Next;
    }
    if (place < Count) {
        --Count;
    }
    object->Next = nullptr;
}

int32_t CargoClass::Total_Size() const
{
    int32_t total = 0;
    const ObjectClass* member = First;
    for (int32_t i = 0; i < Count && member != nullptr; ++i, member = member->Next) {
        const TechnoTypeClass* const type = member->Techno_Type_Class();
        const double size = type != nullptr ? type->Size : 0.0;
        total = static_cast<int32_t>(Float_To_Long(total + size));
    }
    return total;
}
