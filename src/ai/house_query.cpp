/*
 * Answers questions about a house: who controls it, which factory slot, flag or counter serves a
 * kind of production, and what multipliers its country gives. Production_Slot is the centre of the
 * production part: the factory, flag and counter lookups go through it, so they agree on what
 * shares a slot. The multiplier methods share Kind_Multiplier and differ only in the table they
 * pass. Missing data gives a neutral answer, such as null, false, 0, -1 or a multiplier of 1.
 */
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

// Outside the normal game this is true only for the local player's house, so the machines of one
// session get different answers for the same house. Is_Human_Control does not depend on PlayerPtr.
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

// Accepts the kind of an object and of its type alike. The naval flag matters only for units and
// the category only for buildings; the others ignore both.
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

// The range test turns a slot number outside the array into null, so callers must check the result
// before they look into the slot.
FactoryClass** HouseClass::Factory_Of(FactorySlot slot)
{
    return slot >= 0 && slot < FACTORY_SLOTS ? Factory_Fields()[slot] : nullptr;
}

FactoryClass* HouseClass::Fetch_Factory(RTTIType kind, bool naval, int32_t build_category) const
{
    // Factory_Of has no const form; the cast is harmless because the slot is only read here. Null
    // means either that the kind has no slot or that the slot is empty.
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
    // A kind without a slot is skipped, as SLOT_NONE must not be used as an array index.
    if (slot != SLOT_NONE) {
        ProductionFlags[slot] = value;
    }
}

bool HouseClass::Get_Production_Flag(RTTIType kind, bool naval, int32_t build_category) const
{
    const FactorySlot slot = Production_Slot(kind, naval, build_category);
    return slot != SLOT_NONE && ProductionFlags[slot];
}

// Defences have a slot of their own but share the building counter, so this cannot be indexed by
// slot as the flags are.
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

namespace {

// One multiplier of the country per kind; the defences' for a building of
// the defence category.
struct KindMultipliers {
    // Pointers to members: each names a field of the country, not a value, so one table serves
    // every country. A null entry means the multiplier is 1.
    float HouseTypeClass::*Infantry;
    float HouseTypeClass::*Units;
    float HouseTypeClass::*Aircraft;
    float HouseTypeClass::*Buildings;
    float HouseTypeClass::*Defenses;
};

// Picks the field by the type's kind, then reads it from the country. For a defence under COST
// that is CostDefensesMult, for any other building CostBuildingsMult.
float Kind_Multiplier(const HouseTypeClass* country, const TechnoTypeClass* type, const KindMultipliers& table)
{
    if (type == nullptr || country == nullptr) {
        return 1.0f;
    }
    float HouseTypeClass::*field = nullptr;
    switch (type->Get_RTTI()) {
    case RTTI_INFANTRYTYPE:
        field = table.Infantry;
        break;
    case RTTI_UNITTYPE:
        field = table.Units;
        break;
    case RTTI_AIRCRAFTTYPE:
        field = table.Aircraft;
        break;
    case RTTI_BUILDINGTYPE:
        // The cast holds because the kind was just checked. BuildCat exists only on building
        // types.
        field = static_cast<const BuildingTypeClass*>(type)->BuildCat == DEFENSE_CATEGORY ? table.Defenses
                                                                                          : table.Buildings;
        break;
    default:
        break;
    }
    return field != nullptr ? country->*field : 1.0f;
}

// The tables are filled by position, so the entries must keep the order of the struct: infantry,
// units, aircraft, buildings, defences. The compiler would not notice a swap, as all have the same
// type.
constexpr KindMultipliers ARMOR = {&HouseTypeClass::ArmorInfantryMult, &HouseTypeClass::ArmorUnitsMult,
                                   &HouseTypeClass::ArmorAircraftMult, &HouseTypeClass::ArmorBuildingsMult,
                                   &HouseTypeClass::ArmorDefensesMult};
constexpr KindMultipliers COST = {&HouseTypeClass::CostInfantryMult, &HouseTypeClass::CostUnitsMult,
                                  &HouseTypeClass::CostAircraftMult, &HouseTypeClass::CostBuildingsMult,
                                  &HouseTypeClass::CostDefensesMult};
constexpr KindMultipliers BUILD_TIME = {&HouseTypeClass::BuildTimeInfantryMult, &HouseTypeClass::BuildTimeUnitsMult,
                                        &HouseTypeClass::BuildTimeAircraftMult,
                                        &HouseTypeClass::BuildTimeBuildingsMult,
                                        &HouseTypeClass::BuildTimeDefensesMult};
// Buildings do not move.
constexpr KindMultipliers SPEED = {&HouseTypeClass::SpeedInfantryMult, &HouseTypeClass::SpeedUnitsMult,
                                   &HouseTypeClass::SpeedAircraftMult, nullptr, nullptr};

}  // namespace

float HouseClass::Cost_Multiplier(const TechnoTypeClass* type) const
{
    return Kind_Multiplier(Type, type, COST);
}

float HouseClass::Armor_Multiplier(const TechnoTypeClass* type) const
{
    return Kind_Multiplier(Type, type, ARMOR);
}

float HouseClass::Build_Time_Multiplier(const TechnoTypeClass* type) const
{
    return Kind_Multiplier(Type, type, BUILD_TIME);
}

double HouseClass::Speed_Multiplier(const TechnoTypeClass* type) const
{
    return Kind_Multiplier(Type, type, SPEED);
}

// Anything but a building with a valid index gives 0, so an index of -1 or one from outside is
// never used on the registry.
int32_t HouseClass::Get_Build_Category(RTTIType kind, int32_t index)
{
    if ((kind != RTTI_BUILDING && kind != RTTI_BUILDINGTYPE) || index < 0 || index >= BuildingTypeRegistry.Count()) {
        return 0;
    }
    return BuildingTypeRegistry[index]->BuildCat;
}

// The comparison is case-sensitive and the first match wins. The result is the house's ID, not its
// place in the list, and -1 when no name fits.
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

// The caller owns the returned string and must release it with SysFreeString. The buffer has one
// character more than is converted and starts zeroed, which keeps the text terminated at full
// length.
BSTR HouseClass::Name() const
{
    WideChar name[NAME_CHARACTERS + 1] = {};
    if (Type != nullptr) {
        Narrow_To_Wide(name, Type->Name, NAME_CHARACTERS);
    }
    return SysAllocString(name);
}

// Turns map units into cells at 256 a cell: 2700 / 256 gives 10, the remainder being dropped.
Cell HouseClass::Base_Center() const
{
    return Cell(BaseCenter.X / 256, BaseCenter.Y / 256);
}

// Gives 0 while there is no local player house.
int32_t Player_House_Buildings()
{
    return PlayerPtr != nullptr ? PlayerPtr->CurBuildings : 0;
}
