/*
 * Keeps a house's money in two forms: plain Credits, and stored ore worth its kind's value times
 * Income_Multiplier. Spending draws on Credits first and then on the ore, which is recorded twice,
 * in each building's ResourceLoad and in the house's OreStorage, so both must be lowered together.
 * Money sums are formed in a wider type and then saturated. The rest reports fill levels and
 * power, and has storage buildings redrawn when the fill moves to another step.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "ai/house.h"
#include "foundation/float_to_long.h"
#include "foundation/saturate.h"
#include "map/objects/xelorite.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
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
    // Tested before the room, so that an empty store with no room gives 0.0 and not 1.0. An
    // overfull one passes 1.0: 150 held over room for 100 gives 1.5.
    if (Float_To_Long(held) == 0) {
        return 0.0;
    }
    if (room <= 0) {
        return 1.0;
    }
    return held / static_cast<double>(room);
}

}  // namespace

double Ore_Value(int32_t ore)
{
    return ore >= 0 && ore < Xelorites.Count() && Xelorites[ore] != nullptr ? Xelorites[ore]->Value : 0;
}

void HouseClass::Add_Money(int32_t amount)
{
    Credits = Money_Sum(Credits, amount);
}

// For 130 with 100 in Credits and ore worth 25 a unit, 30 is owed. The first unit leaves 5; the
// second overshoots by 20, which becomes the new Credits, and paid comes back from 150 to 130. If
// the ore runs out first, CreditsSpent grows only by what was paid.
void HouseClass::Spend_Money(int32_t amount)
{
    if (amount <= 0) {
        return;
    }
    const float old_total = OreStorage.Get_Total_Amount();
    const int32_t old_capacity = Capacity;
    int64_t paid = amount;
    if (Credits < amount) {
        // The rest is paid from the ore the buildings of list 1 hold, one
        // unit at a time; an overshoot goes back to Credits.
        int64_t owed = int64_t(amount) - std::max(Credits, 0);
        paid = std::max(Credits, 0);
        Credits = 0;
        const TypeList<BuildingClass*>& list = BuildingLists[OwnedBuildings];
        for (int32_t i = 0; i < list.Count() && owed > 0 && OreStorage.Get_Total_Amount() > 0; ++i) {
            BuildingClass* const building = list[i];
            if (building == nullptr) {
                continue;
            }
            for (int32_t ore = building->ResourceLoad.First_Used_Slot(); ore != -1 && owed > 0;
                 ore = building->ResourceLoad.First_Used_Slot()) {
                // The returned quantity, not the unit asked for, is taken from the house total and
                // valued, which keeps both stores in step.
                const float quantity = building->ResourceLoad.Decrease_Amount(1.0f, ore);
                OreStorage.Decrease_Amount(quantity, ore);
                const int64_t value = Truncate_Saturated(Ore_Value(ore) * Income_Multiplier() * quantity);
                owed -= value;
                paid += value;
                if (owed < 0) {
                    Credits = Money_Sum(Credits, -owed);
                    paid += owed;
                    owed = 0;
                }
            }
        }
    } else {
        Credits -= amount;
    }
    Silo_Redraw_Check(Float_To_Long(old_total), old_capacity);
    CreditsSpent = static_cast<int32_t>(std::min<int64_t>(int64_t(CreditsSpent) + paid, MAX_MONEY));
}

// Goes by free units, not by share: 1000 held of 1500 beats 0 held of 300. A tie keeps the earlier
// building, and null means none qualifies.
BuildingClass* HouseClass::Emptiest_Storage_Building() const
{
    BuildingClass* emptiest = nullptr;
    double room = 0.0;
    const TypeList<BuildingClass*>& list = BuildingLists[OwnedBuildings];
    for (int32_t i = 0; i < list.Count(); ++i) {
        BuildingClass* const building = list[i];
        if (building == nullptr || building->InLimbo || !building->IsDown || building->Type == nullptr ||
            building->Type->Storage <= 0) {
            continue;
        }
        const double free = building->Type->Storage - double(building->ResourceLoad.Get_Total_Amount());
        if (emptiest == nullptr || free > room) {
            emptiest = building;
            room = free;
        }
    }
    return emptiest;
}

void HouseClass::Silo_Redraw_Check(int32_t old_total, int32_t old_capacity)
{
    // Rounds the fill to quarters, 0 for empty and 4 for full: of 1000, 100 gives 0 and 130 gives
    // 1. Buildings are marked only when this step changes.
    const auto level = [](double total, int32_t capacity) {
        return capacity != 0 ? static_cast<int32_t>(total / capacity * 4 + 0.5) : 0;
    };
    if (level(old_total, old_capacity) == level(OreStorage.Get_Total_Amount(), Capacity)) {
        return;
    }
    const TypeList<BuildingClass*>& list = BuildingLists[OwnedBuildings];
    for (int32_t i = 0; i < list.Count(); ++i) {
        BuildingClass* const building = list[i];
        if (building != nullptr && !building->InLimbo && building->Type != nullptr && building->Type->Storage > 0) {
            building->Mark(MARK_CHANGE);
        }
    }
}

void HouseClass::Add_Weed(int32_t count, int32_t kind)
{
    const int32_t capacity = Rules != nullptr ? Rules->WeedCapacity : 0;
    // Capacity is tested before each unit, and without rules it is 0, so nothing is added.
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
    // Catches a drain of 0 first, so the division below cannot be by zero.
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

// The ore is paid out at once and does not enter OreStorage. 10 units worth 25 at a multiplier of
// 1 add 250 to Credits and 50 to the tally, which ignores the kind.
float HouseClass::Add_Harvested_Ore(float amount, int32_t ore)
{
    const double value = Ore_Value(ore);
    HarvestedTally = Truncate_Saturated(HarvestedTally + amount * 5.0);
    Credits = Truncate_Saturated(Credits + value * Income_Multiplier() * amount);
    return amount;
}

// Negative when more is held than Capacity allows.
int32_t HouseClass::Available_Storage() const
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t(Capacity) - Float_To_Long(OreStorage.Get_Total_Amount()), INT32_MIN, INT32_MAX));
}
