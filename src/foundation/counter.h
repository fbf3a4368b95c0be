#pragma once

#include "foundation/vector.h"

#include <cstdint>

// Per-index table of signed 32-bit counts (one per type index, say).  The
// table grows when an index beyond it is counted; an index never counted
// reads 0.
class CounterClass {
public:
    // The count at `index` (0 for an untouched or negative index).
    int32_t Value(int32_t index) const;

    // Change one count by 1 and give the new count.  A negative index, or a
    // table that cannot grow, changes nothing and gives 0.
    int32_t Increment(int32_t index);
    int32_t Decrement(int32_t index);

    // Empties the table.
    void Clear();

    // Sum of all counts (0 for an empty table).
    int32_t Total() const;

    // The table itself, one slot per index, for saving and loading it.
    const VectorClass<int32_t>& Table() const { return Counts; }
    VectorClass<int32_t>& Table() { return Counts; }

private:
    int32_t* Slot(int32_t index);

    VectorClass<int32_t> Counts;
};
