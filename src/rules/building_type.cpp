#include "rules/building_type.h"

#include "app/globals.h"
#include "rules/speed_type.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<BuildingTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<BuildingTypeClass*>* Registry = &BuildingTypeRegistry;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t BuildingTypeClass::*HeapField = &BuildingTypeClass::HeapID;
};

namespace {

using Registry = TypeRegistry<BuildingTypeClass>;

}  // namespace

BuildingTypeClass::BuildingTypeClass(const char* name)
    : TechnoTypeClass(name, SPEED_FOOT)
    , HeapID(-1)
{
    ImmuneToPsionics = true;
    Parasiteable = false;
    ConsideredAircraft = false;
    Organic = false;
    Create_ID();
    Registry::Enter(this);
}

BuildingTypeClass::~BuildingTypeClass()
{
    Registry::Leave(this);
}

BuildingTypeClass* BuildingTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t BuildingTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}
