#include "ai/team_type.h"

#include "app/globals.h"
#include "foundation/text_ops.h"
#include "objects/core/detach.h"

TeamTypeClass::TeamTypeClass(const char* id)
    : AbstractTypeClass(id)
{
    TeamTypes.Add(this);
    TypeTrackers.Add(this);
}

TeamTypeClass::~TeamTypeClass()
{
    Detach_This_From_All(this, true);
    TeamTypes.Delete(this);
    Unlist_Type(TypeTrackers, this);
}

HRESULT TeamTypeClass::Load(IStream*)
{
    return E_NOTIMPL;
}

HRESULT TeamTypeClass::Save(IStream*, int32_t)
{
    return E_NOTIMPL;
}

TeamTypeClass* TeamTypeClass::From_Name(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < TeamTypes.Count(); ++i) {
        if (text_ops::Equal(TeamTypes[i]->IniName, name, true)) {
            return TeamTypes[i];
        }
    }
    return nullptr;
}

TeamTypeClass* TeamTypeClass::Find_Or_Make(const char* id)
{
    if (id == nullptr || id[0] == '\0' || text_ops::Equal(id, "<none>", true) || text_ops::Equal(id, "none", true)) {
        return nullptr;
    }
    TeamTypeClass* const found = From_Name(id);
    return found != nullptr ? found : new TeamTypeClass(id);
}
