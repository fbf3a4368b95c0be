#include "ai/house.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "rules/building_type.h"

namespace {

// The owned totals a techno counts in: its kind's total (and, for a naval
// vehicle without room for passengers, the naval total), its per-type
// counter and its ever-owned tally. Null for kinds the house does not count.
struct TrackingSlots {
    int32_t* Total = nullptr;
    int32_t* Naval = nullptr;
    CounterClass* Owned = nullptr;
    TypeCountTable* EverOwned = nullptr;
};

TrackingSlots Tracking_Slots(HouseClass& house, const TechnoClass& techno, const TechnoTypeClass& type)
{
    TrackingSlots slots;
    switch (techno.Get_RTTI()) {
    case RTTI_UNIT:
        slots = {&house.CurUnits, nullptr, &house.UnitsOwned, &house.UnitsEverOwned};
        if (type.Naval && type.Passengers == 0) {
            slots.Naval = &house.CurNavalUnits;
        }
        break;
    case RTTI_AIRCRAFT:
        slots = {&house.CurAircraft, nullptr, &house.AircraftOwned, &house.AircraftEverOwned};
        break;
    case RTTI_INFANTRY:
        slots = {&house.CurInfantry, nullptr, &house.InfantryOwned, &house.InfantryEverOwned};
        break;
    case RTTI_BUILDING: {
        // A building that packs up into a vehicle counts as one, except the
        // construction yard.
        const auto& building = static_cast<const BuildingTypeClass&>(type);
        const bool vehicle = type.UndeploysInto != nullptr && !building.ConstructionYard;
        slots = {vehicle ? &house.CurUnits : &house.CurBuildings, nullptr, &house.BuildingsOwned,
                 &house.BuildingsEverOwned};
        break;
    }
    default:
        break;
    }
    return slots;
}

// Counts the techno in (+1) or out (-1); the ever-owned tally only counts
// it in.
void Track(HouseClass& house, TechnoClass* techno, int32_t step)
{
    const TechnoTypeClass* const type = techno != nullptr ? techno->Techno_Type_Class() : nullptr;
    if (type == nullptr || type->Insignificant) {
        return;
    }
    const TrackingSlots slots = Tracking_Slots(house, *techno, *type);
    if (slots.Total == nullptr) {
        return;
    }
    *slots.Total += step;
    if (slots.Naval != nullptr) {
        *slots.Naval += step;
    }
    if (step > 0) {
        slots.Owned->Increment(type->Get_Heap_ID());
        slots.EverOwned->Increment(type->Get_Heap_ID());
    } else {
        slots.Owned->Decrement(type->Get_Heap_ID());
    }
}

}  // namespace

void HouseClass::Tracking_Add(TechnoClass* techno) { Track(*this, techno, 1); }

void HouseClass::Tracking_Remove(TechnoClass* techno) { Track(*this, techno, -1); }
