#include "rules/infantry_type.h"

#include "app/globals.h"
#include "rules/speed_type.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<InfantryTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<InfantryTypeClass*>* Registry = &InfantryTypeRegistry;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t InfantryTypeClass::*HeapField = &InfantryTypeClass::HeapID;
    static constexpr NoneNames FromNameRefuses = NoneNames::BOTH;
};

namespace {

using Registry = TypeRegistry<InfantryTypeClass>;

}  // namespace

InfantryTypeClass::InfantryTypeClass(const char* name)
    : TechnoTypeClass(name, SPEED_FOOT)
    , HeapID(-1)
{
    ImmuneToPsionics = false;
    Parasiteable = true;
    ConsideredAircraft = false;
    Organic = true;
    Create_ID();
    Registry::Enter(this);
}

InfantryTypeClass::~InfantryTypeClass()
{
    Registry::Leave(this);
}

InfantryTypeClass* InfantryTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t InfantryTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}
