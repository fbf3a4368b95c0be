/*
 * Adds, takes and totals the amounts in a fixed array of float slots. Calls that name a slot pass
 * through Is_Slot first, while the totals and the subtraction walk the slots themselves.
 */
#include "objects/core/storage.h"

#include "foundation/float_to_long.h"
#include "foundation/saturate.h"
#include "map/objects/xelorite.h"

namespace {

bool Is_Slot(int32_t index)
{
    return index >= 0 && index < StorageClass::SLOTS;
}

}  // namespace

float StorageClass::Get_Amount(int32_t index) const
{
    return Is_Slot(index) ? Amounts[index] : 0.0f;
}

float StorageClass::Increase_Amount(float amount, int32_t index)
{
    if (!Is_Slot(index)) {
        return 0.0f;
    }
    Amounts[index] += amount;
    return Amounts[index];
}

float StorageClass::Decrease_Amount(float amount, int32_t index)
{
    if (!Is_Slot(index)) {
        return 0.0f;
    }
    // Taking 5 from 3.5 answers 3.5 and leaves 0.
    if (Amounts[index] < amount) {
        const float taken = Amounts[index];
        Amounts[index] = 0.0f;
        return taken;
    }
    Amounts[index] -= amount;
    return amount;
}

float StorageClass::Get_Total_Amount() const
{
    int32_t total = 0;
    for (const float amount : Amounts) {
        total = static_cast<int32_t>(Float_To_Long(static_cast<float>(total) + amount));
    }
    return static_cast<float>(total);
}

int32_t StorageClass::Get_Total_Value() const
{
    int32_t total = 0;
    for (int32_t i = 0; i < SLOTS && i < Xelorites.Count(); ++i) {
        // operator-= can leave an amount below 0, which must not lower the total.
        if (Amounts[i] > 0.0f) {
            // The fraction is dropped after each slot: values 25 and 50 with amounts 1.5 and 0.75
            // give 37, then 74.5 cut to 74.
            total = Truncate_Saturated(double(Xelorites[i]->Value) * Amounts[i] + total);
        }
    }
    return total;
}

int32_t StorageClass::First_Used_Slot() const
{
    for (int32_t i = 0; i < SLOTS; ++i) {
        if (Amounts[i] > 0.0f) {
            return i;
        }
    }
    return -1;
}

StorageClass StorageClass::operator-=(const StorageClass& other)
{
    for (int32_t i = 0; i < SLOTS; ++i) {
        Amounts[i] -= other.Amounts[i];
    }
    return *this;
}
