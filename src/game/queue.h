#pragma once
#include <cstdint>

#include "foundation/clock.h"

// A ring of records with the time each entered it; indices wrap by masking,
// so the capacity is a power of two. Fixed arrays: queueing never
// allocates.
//
// Held in this order: Count (records held), Head (index of the oldest),
// Tail (index where the next goes), the records, and a parallel array of
// the millisecond clock at which each record entered.
template <class T, int32_t Capacity>
class QueueClass {
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "the capacity must be a power of two");

public:
    static constexpr int32_t SIZE = Capacity;
    static constexpr int32_t MASK = Capacity - 1;

    // Copies the record in at the tail with the current time; false (and
    // the record dropped) when the ring is full.
    bool Add(const T& record)
    {
        if (Count >= Capacity) {
            return false;
        }
        Array[Tail] = record;
        Timings[Tail] = Get_Msec_Count();
        Tail = (Tail + 1) & MASK;
        ++Count;
        return true;
    }
    // Puts the record before the oldest one (Head moves back, wrapping);
    // false when the ring is full.
    bool Add_Head(const T& record)
    {
        if (Count >= Capacity) {
            return false;
        }
        Head = (Head - 1) & MASK;
        Array[Head] = record;
        Timings[Head] = Get_Msec_Count();
        ++Count;
        return true;
    }
    // Removes the oldest record; the count left.
    int32_t Next()
    {
        if (Count > 0) {
            Head = (Head + 1) & MASK;
            --Count;
        }
        return Count;
    }
    void Clear()
    {
        Count = 0;
        Head = 0;
        Tail = 0;
    }
    bool Is_Full() const { return Count >= Capacity; }
    int32_t Free() const { return Capacity - Count; }

    // The record `index` places after the oldest (0: the oldest).
    T& operator[](int32_t index) { return Array[(Head + index) & MASK]; }
    const T& operator[](int32_t index) const { return Array[(Head + index) & MASK]; }
    T& First() { return Array[Head]; }
    uint32_t Time_Of(int32_t index) const { return Timings[(Head + index) & MASK]; }
    void Set_Time(int32_t index, uint32_t time) { Timings[(Head + index) & MASK] = time; }

    int32_t Count = 0;
    int32_t Head = 0;
    int32_t Tail = 0;
    T Array[Capacity];
    uint32_t Timings[Capacity] = {};
};
