#include "rules/unit_type.h"

#include "app/globals.h"
#include "rules/speed_type.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<UnitTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<UnitTypeClass*>* Registry = &UnitTypeHeap;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t UnitTypeClass::*HeapField = &UnitTypeClass::HeapID;
};

namespace {

using Registry = TypeRegistry<UnitTypeClass>;

}  // namespace

UnitTypeClass::UnitTypeClass(const char* name)
    : TechnoTypeClass(name, SPEED_NONE)
    , HeapID(-1)
{
    ImmuneToPsionics = false;
    Parasiteable = true;
    ConsideredAircraft = false;
    Organic = false;
    Create_ID();
    Registry::Enter(this);
}

UnitTypeClass::~UnitTypeClass()
{
    Registry::Leave(this);
}

UnitTypeClass* UnitTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t UnitTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}
