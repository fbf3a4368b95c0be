#include <cstdint>

#include "ai/house.h"
#include "foundation/saturate.h"
#include "net/session/session.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/units/building.h"
#include "rules/building_type.h"

namespace {

// The house's counter of present objects of the techno's kind; null for a
// kind it does not count.
CounterClass* Present_Counter(HouseClass& house, const TechnoClass& techno)
{
    switch (techno.Get_RTTI()) {
    case RTTI_BUILDING: return &house.BuildingsActive;
    case RTTI_UNIT: return &house.UnitsActive;
    case RTTI_INFANTRY: return &house.InfantryActive;
    case RTTI_AIRCRAFT: return &house.AircraftActive;
    default: return nullptr;
    }
}

const BuildingTypeClass* Building_Type_Of(const TechnoClass& techno)
{
    const auto* const building = techno.Get_RTTI() == RTTI_BUILDING ? static_cast<const BuildingClass*>(&techno)
                                                                      : nullptr;
    return building != nullptr ? building->Type : nullptr;
}

}  // namespace

void HouseClass::Object_Added(TechnoClass* object, bool)
{
    const TechnoTypeClass* const type = object != nullptr ? object->Techno_Type_Class() : nullptr;
    CounterClass* const counter = type != nullptr ? Present_Counter(*this, *object) : nullptr;
    if (counter == nullptr) {
        return;
    }
    counter->Increment(type->Get_Heap_ID());
    if (const BuildingTypeClass* const building = Building_Type_Of(*object)) {
        PowerRecalcNeeded = true;
        Capacity = Truncate_Saturated(double(Capacity) + building->Storage);
    }
}

void HouseClass::Object_Removed(TechnoClass* object, bool sell)
{
    const TechnoTypeClass* const type = object != nullptr ? object->Techno_Type_Class() : nullptr;
    CounterClass* const counter = type != nullptr ? Present_Counter(*this, *object) : nullptr;
    if (counter == nullptr) {
        return;
    }
    counter->Decrement(type->Get_Heap_ID());
    const BuildingTypeClass* const building = Building_Type_Of(*object);
    if (building == nullptr) {
        return;
    }
    PowerRecalcNeeded = true;
    Capacity = Truncate_Saturated(double(Capacity) - building->Storage);
    StorageClass& held = object->ResourceLoad;
    if (sell) {
        // The building's ore is paid out and leaves the house's stores.
        for (int32_t ore = 0; ore < StorageClass::SLOTS; ++ore) {
            const float amount = held.Get_Amount(ore);
            if (amount <= 0) {
                continue;
            }
            HarvestedTally = Truncate_Saturated(HarvestedTally + amount * 5.0);
            Credits = Truncate_Saturated(Credits + amount * Ore_Value(ore) * Income_Multiplier());
            OreStorage.Decrease_Amount(amount, ore);
        }
    }
    // Otherwise its ore stays in the house's stores.
    held = StorageClass();
}

void HouseClass::Release_Base_Node(BuildingClass* building)
{
    if (building == nullptr || building->Type == nullptr) {
        return;
    }
    const int32_t type = building->Type->Get_Heap_ID();
    const Cell where = building->Top_Left_Cell();
    const bool placeholder = building->Type->IsBaseDefense && Session.Type != GAME_NORMAL;
    for (int32_t i = 0; i < Base.Nodes.Count(); ++i) {
        BaseNodeClass& node = Base.Nodes[i];
        if (node.Where != where) {
            continue;
        }
        if (node.Type != type) {
            node.Where = Cell();
        } else if (placeholder) {
            node.Type = -1;
            node.Where = Cell();
        }
    }
}

void HouseClass::Factory_Count_Add(BuildingClass* building)
{
    if (building != nullptr && building->Type != nullptr) {
        if (int32_t* const count = Production_Counter(building->Type->Factory, building->Type->Naval, 0)) {
            ++*count;
        }
    }
}

void HouseClass::Factory_Count_Remove(BuildingClass* building)
{
    if (building != nullptr && building->Type != nullptr) {
        if (int32_t* const count = Production_Counter(building->Type->Factory, building->Type->Naval, 0)) {
            --*count;
        }
    }
}
