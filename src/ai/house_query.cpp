#include <cstring>

#include "ai/house.h"
#include "app/globals.h"
#include "display/screen_rows.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "objects/core/techno_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"

namespace {

constexpr int32_t DEFENSE_CATEGORY = 5;
constexpr int32_t NAME_CHARACTERS = 32;

}  // namespace

bool HouseClass::Is_Player_Control() const
{
    if (Session.Type == GAME_NORMAL) {
        return IsHuman || IsPlayerControl;
    }
    return this == PlayerPtr;
}

bool HouseClass::Is_Human_Control() const
{
    if (Session.Type == GAME_NORMAL) {
        return IsHuman || IsPlayerControl;
    }
    return IsHuman;
}

HouseClass::FactorySlot HouseClass::Production_Slot(RTTIType kind, bool naval, int32_t build_category)
{
    switch (kind) {
    case RTTI_UNIT:
    case RTTI_UNITTYPE:
        return naval ? SLOT_NAVAL : SLOT_UNIT;
    case RTTI_AIRCRAFT:
    case RTTI_AIRCRAFTTYPE:
        return SLOT_AIRCRAFT;
    case RTTI_BUILDING:
    case RTTI_BUILDINGTYPE:
        return build_category == DEFENSE_CATEGORY ? SLOT_DEFENSE : SLOT_BUILDING;
    case RTTI_INFANTRY:
    case RTTI_INFANTRYTYPE:
        return SLOT_INFANTRY;
    default:
        return SLOT_NONE;
    }
}

FactoryClass** HouseClass::Factory_Of(FactorySlot slot)
{
    return slot >= 0 && slot < FACTORY_SLOTS ? Factory_Fields()[slot] : nullptr;
}

FactoryClass* HouseClass::Fetch_Factory(RTTIType kind, bool naval, int32_t build_category) const
{
    FactoryClass* const* factory = const_cast<HouseClass*>(this)->Factory_Of(Production_Slot(kind, naval, build_category));
    return factory != nullptr ? *factory : nullptr;
}

void HouseClass::Set_Production_Flag(RTTIType kind, bool naval, int32_t build_category)
{
    Put_Production_Flag(kind, naval, build_category, true);
}

void HouseClass::Clear_Production_Flag(RTTIType kind, bool naval, int32_t build_category)
{
    Put_Production_Flag(kind, naval, build_category, false);
}

void HouseClass::Put_Production_Flag(RTTIType kind, bool naval, int32_t build_category, bool value)
{
    const FactorySlot slot = Production_Slot(kind, naval, build_category);
    if (slot != SLOT_NONE) {
        ProductionFlags[slot] = value;
    }
}

bool HouseClass::Get_Production_Flag(RTTIType kind, bool naval, int32_t build_category) const
{
    const FactorySlot slot = Production_Slot(kind, naval, build_category);
    return slot != SLOT_NONE && ProductionFlags[slot];
}

int32_t* HouseClass::Production_Counter(RTTIType kind, bool naval, int32_t build_category)
{
    switch (Production_Slot(kind, naval, build_category)) {
    case SLOT_AIRCRAFT:
        return &AircraftFactories;
    case SLOT_INFANTRY:
        return &InfantryFactories;
    case SLOT_UNIT:
        return &UnitFactories;
    case SLOT_NAVAL:
        return &NavalFactories;
    case SLOT_BUILDING:
    case SLOT_DEFENSE:
        return &BuildingFactories;
    default:
        return nullptr;
    }
}

double HouseClass::Income_Multiplier() const
{
    return Type != nullptr ? Type->IncomeMult : 1.0;
}

float HouseClass::Cost_Multiplier(const TechnoTypeClass* type) const
{
    if (type == nullptr || Type == nullptr) {
        return 1.0f;
    }
    switch (type->Get_RTTI()) {
    case RTTI_INFANTRYTYPE:
        return Type->CostInfantryMult;
    case RTTI_UNITTYPE:
        return Type->CostUnitsMult;
    case RTTI_AIRCRAFTTYPE:
        return Type->CostAircraftMult;
    case RTTI_BUILDINGTYPE:
        return static_cast<const BuildingTypeClass*>(type)->BuildCat == DEFENSE_CATEGORY ? Type->CostDefensesMult
                                                                                         : Type->CostBuildingsMult;
    default:
        return 1.0f;
    }
}

int32_t HouseClass::Find_By_Name(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (std::strcmp(Houses[i]->IniName, name) == 0) {
            return Houses[i]->ID;
        }
    }
    return -1;
}

std::u16string HouseClass::Name() const
{
    if (Type == nullptr) {
        return {};
    }
    WideChar name[NAME_CHARACTERS + 1];
    Narrow_To_Wide(name, Type->Name, NAME_CHARACTERS);
    return name;
}

Cell HouseClass::Base_Center() const
{
    return Cell(BaseCenter.X / 256, BaseCenter.Y / 256);
}

int32_t Player_House_Buildings()
{
    return PlayerPtr != nullptr ? PlayerPtr->CurBuildings : 0;
}
