#pragma once
#include <cstdint>

// Harvested resource held by something (a harvester's load, a house's
// stock): one amount per resource type, in the order of the resource-type
// list. Amounts may be fractional; it is saved as part of its owner.
//
// An index outside 0-3 (First_Used_Slot's -1 passed on, say) reads and moves
// nothing and answers 0.
class StorageClass {
public:
    static constexpr int32_t SLOTS = 4;

    float Get_Amount(int32_t index) const;
    // Adds and answers the new amount.
    float Increase_Amount(float amount, int32_t index);
    // Takes at most what is stored and answers what was taken; the amount
    // never goes below 0.
    float Decrease_Amount(float amount, int32_t index);
    // The amounts added as whole units: the running total is truncated after
    // each type, so 0.6 four times is 0.
    float Get_Total_Amount() const;
    // The credits the contents are worth: each type's Value times its
    // amount, the running total truncated after each type; amounts of 0 or
    // less and indexes naming no resource type add nothing.
    int32_t Get_Total_Value() const;
    // The lowest index holding more than 0, else -1.
    int32_t First_Used_Slot() const;

    // Type by type, with no lower bound.
    StorageClass operator-=(const StorageClass& other);

    float Amounts[SLOTS] = {};
};
