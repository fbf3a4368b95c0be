#pragma once
// The list sections of the AI templates ("ScriptTypes", "TaskForces", ...):
// a section of entries whose values name the types' own sections.
#include <cstdint>
#include <cstdio>

#include "foundation/text_ops.h"
#include "foundation/vector.h"
#include "io/text/game_ini.h"

namespace ai_type_list {

// The first type in registry order whose ID (with `by_id`) or Name (with
// `by_name`) is the text, case ignored; null for a null text.
template <class Type>
Type* First_Named(const DynamicVectorClass<Type*>& list, const char* name, bool by_id, bool by_name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < list.Count(); ++i) {
        if ((by_id && text_ops::Equal(list[i]->IniName, name, true)) ||
            (by_name && text_ops::Equal(list[i]->Name, name, true))) {
            return list[i];
        }
    }
    return nullptr;
}

// Removes the sections the INI's list names and the list; then lists the
// types whose IsGlobal is the flag under "0", "1", ... (counting only those)
// and writes their sections.
template <class Type>
void Write(GameINIClass& ini, const char* list_section, const DynamicVectorClass<Type*>& types, bool global)
{
    const int32_t count = ini.Entry_Count(list_section);
    for (int32_t i = 0; i < count; ++i) {
        const char* const key = ini.Get_Entry(list_section, i);
        char id[32];
        if (key != nullptr && ini.Get_String(list_section, key, "", id, sizeof(id)) > 0) {
            ini.Clear(id);
        }
    }
    ini.Clear(list_section);
    int32_t written = 0;
    for (int32_t i = 0; i < types.Count(); ++i) {
        Type* const type = types[i];
        if ((type->IsGlobal != 0) != global) {
            continue;
        }
        char key[12];
        std::snprintf(key, sizeof(key), "%d", written++);
        ini.Put_String(list_section, key, type->IniName);
        type->Write_INI(ini);
    }
}

}  // namespace ai_type_list
