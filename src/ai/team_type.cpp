#include "ai/team_type.h"

#include "ai/ai_type_list.h"
#include "app/globals.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<TeamTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<TeamTypeClass*>* Registry = &TeamTypes;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t TeamTypeClass::*HeapField = &TeamTypeClass::HeapID;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<TeamTypeClass>;

}  // namespace

TeamTypeClass::TeamTypeClass(const char* id)
    : AbstractTypeClass(id)
{
    Create_ID();
    Registry::Enter(this);
}

TeamTypeClass::~TeamTypeClass()
{
    Registry::Leave(this);
}

TeamTypeClass* TeamTypeClass::Find_Or_Make(const char* id)
{
    return Registry::Find_Or_Make(id);
}

TeamTypeClass* TeamTypeClass::From_Name(const char* name)
{
    return ai_type_list::First_Named(TeamTypes, name, true, true);
}

HRESULT TeamTypeClass::Load(IStream*)
{
    return E_NOTIMPL;
}

HRESULT TeamTypeClass::Save(IStream*, int32_t)
{
    return E_NOTIMPL;
}
