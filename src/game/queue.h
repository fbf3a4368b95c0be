#pragma once
#include <cstdint>

// A ring of records with the time each entered it; indices wrap by masking,
// so the capacity is a power of two.
template <class T, int32_t Capacity>
class QueueClass {
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "the capacity must be a power of two");
};
