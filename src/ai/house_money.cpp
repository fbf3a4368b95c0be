#include <algorithm>
#include <cstdint>
#include <limits>

#include "ai/house.h"
#include "foundation/float_to_long.h"
#include "foundation/saturate.h"
#include "map/objects/xelorite.h"
#include "rules/rules.h"

namespace {

constexpr int64_t MAX_MONEY = std::numeric_limits<int32_t>::max();

int32_t Money_Sum(int32_t money, int64_t change)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(money) + change, 0, MAX_MONEY));
}

// Held over room; a store holding something with no room at all is full.
double Fill_Fraction(const StorageClass& store, int64_t room)
{
    const float held = store.Get_Total_Amount();
    if (Float_To_Long(held) == 0) {
        return 0.0;
    }
    if (room <= 0) {
        return 1.0;
    }
    return held / static_cast<double>(room);
}

}  // namespace

void HouseClass::Add_Money(int32_t amount)
{
    Credits = Money_Sum(Credits, amount);
}

void HouseClass::Spend_Money(int32_t amount)
{
    if (amount <= 0) {
        return;
    }
    int32_t paid = amount;
    if (Credits < amount) {
        // The rest is owed to the stored ore, which the storage buildings
        // of list 1 give up unit by unit; the house holds none of its own.
        paid = std::max(Credits, 0);
        Credits = 0;
    } else {
        Credits -= amount;
    }
    CreditsSpent = static_cast<int32_t>(std::min<int64_t>(int64_t(CreditsSpent) + paid, MAX_MONEY));
}

void HouseClass::Add_Weed(int32_t count, int32_t kind)
{
    const int32_t capacity = Rules != nullptr ? Rules->WeedCapacity : 0;
    for (int32_t i = 0; i < count && SecondaryStorage.Get_Total_Amount() < capacity; ++i) {
        SecondaryStorage.Increase_Amount(1.0f, kind);
    }
}

double HouseClass::Weed_Fraction() const
{
    return Fill_Fraction(SecondaryStorage, Rules != nullptr ? Rules->WeedCapacity : 0);
}

double HouseClass::Ore_Fraction() const
{
    return Fill_Fraction(OreStorage, Capacity);
}

double HouseClass::Power_Fraction() const
{
    if (Power >= Drain || Drain == 0) {
        return 1.0;
    }
    if (Power == 0) {
        return 0.0;
    }
    return static_cast<double>(Power) / Drain;
}

int32_t HouseClass::Available_Money() const
{
    return Truncate_Saturated(double(Credits) + OreStorage.Get_Total_Value() * Income_Multiplier());
}

float HouseClass::Add_Harvested_Ore(float amount, int32_t ore)
{
    const double value = ore >= 0 && ore < Xelorites.Count() ? Xelorites[ore]->Value : 0;
    HarvestedTally = Truncate_Saturated(HarvestedTally + amount * 5.0);
    Credits = Truncate_Saturated(Credits + value * Income_Multiplier() * amount);
    return amount;
}

int32_t HouseClass::Available_Storage() const
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t(Capacity) - Float_To_Long(OreStorage.Get_Total_Amount()), INT32_MIN, INT32_MAX));
}
