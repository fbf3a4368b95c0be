#include "rules/aircraft_type.h"

#include "app/globals.h"
#include "rules/speed_type.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<AircraftTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<AircraftTypeClass*>* Registry = &AircraftTypeRegistry;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t AircraftTypeClass::*HeapField = &AircraftTypeClass::HeapID;
};

namespace {

using Registry = TypeRegistry<AircraftTypeClass>;

}  // namespace

AircraftTypeClass::AircraftTypeClass(const char* name)
    : TechnoTypeClass(name, SPEED_WINGED)
    , HeapID(-1)
{
    ImmuneToPsionics = false;
    Parasiteable = true;
    ConsideredAircraft = true;
    Organic = false;
    Create_ID();
    Registry::Enter(this);
}

AircraftTypeClass::~AircraftTypeClass()
{
    Registry::Leave(this);
}

AircraftTypeClass* AircraftTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t AircraftTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}
