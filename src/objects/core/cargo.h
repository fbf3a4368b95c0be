#pragma once
#include <cstdint>

#include "objects/core/forward.h"

// The passenger hold of a techno. Passengers are chained through their
// ObjectClass::Next, the head first; the hold keeps the head and the count.
// A chain member is a passenger while it is a foot object: a tail of any
// other object is not part of the hold.
class CargoClass {
public:
    // Puts the object and the foot objects chained behind it at the head.
    // An object already in the hold, or whose chain leads into it, would
    // close a loop: it is refused and nothing changes.
    void Attach(FootClass* object);
    // The head passenger, unlinked; null when the hold is empty.
    FootClass* Detach_Object();
    // Unlinks the object wherever it stands; a passenger the hold counted
    // lowers the count, and the object leaves with no Next.
    void Remove(FootClass* object);
    FootClass* Attached_Object() const { return First; }
    // The passengers' type sizes, truncated after each one.
    int32_t Total_Size() const;

    int32_t Count = 0;
    FootClass* First = nullptr;
};
