#pragma once
// The list sections of the AI templates ("ScriptTypes", "TaskForces", ...):
// a section of entries whose values name the types' own sections.
#include <cstdint>
#include <cstdio>

#include "foundation/debug.h"
#include "foundation/text_ops.h"
#include "foundation/vector.h"
#include "io/text/game_ini.h"
#include "objects/core/abstract_type.h"

namespace ai_type_list {

// The list sections of the AI templates. A type with one of these IDs would
// write its own section into a list, whose entries its keys would become.
inline constexpr const char* LIST_SECTIONS[] = {"ScriptTypes", "TaskForces", "TeamTypes", "AITriggerTypes",
                                                "AITriggerTypesEnable"};

// Whether the ID is a list section's name (case ignored); says so in the
// debug output, as the caller refuses the type.
inline bool Names_List_Section(const char* id)
{
    for (const char* const section : LIST_SECTIONS) {
        if (id != nullptr && text_ops::Equal(id, section, true)) {
            Mono_Printf("AI type %s refused: its ID names a list section\n", id);
            return true;
        }
    }
    return false;
}

// A name as a type's ID: its first INI_NAME_LENGTH characters without the
// blanks the cut leaves at the end, for a written list entry reads back
// trimmed and must name the same type. Empty for a null name.
struct TypeID {
    explicit TypeID(const char* name)
    {
        std::size_t length = 0;
        while (name != nullptr && length < sizeof(Text) - 1 && name[length] != '\0') {
            ++length;
        }
        while (length > 0 && static_cast<unsigned char>(name[length - 1]) <= 0x20) {
            --length;
        }
        for (std::size_t i = 0; i < length; ++i) {
            Text[i] = name[i];
        }
        Text[length] = '\0';
    }
    char Text[AbstractTypeClass::INI_NAME_LENGTH + 1];
};

// Find_Or_Make of an AI list's type: the type of the name's ID, made when
// unknown; null for a null or empty name and for an ID that names a list
// section.
template <class Type>
Type* Find_Or_Make_Listed(const char* name, Type* (*find_or_make)(const char*))
{
    const TypeID id(name);
    if (id.Text[0] == '\0' || Names_List_Section(id.Text)) {
        return nullptr;
    }
    return find_or_make(id.Text);
}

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

// Every entry of the list section in file order (the keys are ignored): a
// value (an ID of up to id_size - 1 characters, at most 31) that `make`
// finds or makes a type of ("none" and "<none>" make none) is handed to
// `found` with its ID, then the type reads its own section and its IsGlobal
// takes the flag.
template <class Type, class Found>
void Read(GameINIClass& ini, const char* list_section, bool global, Type* (*make)(const char*), Found found,
          int32_t id_size = 24)
{
    const int32_t count = ini.Entry_Count(list_section);
    for (int32_t i = 0; i < count; ++i) {
        const char* const key = ini.Get_Entry(list_section, i);
        char id[32];
        const int32_t size = id_size < 1 ? 1 : (id_size > 32 ? 32 : id_size);
        if (key == nullptr || ini.Get_String(list_section, key, "", id, size) <= 0) {
            continue;
        }
        Type* const type = make(id);
        if (type == nullptr) {
            continue;
        }
        found(*type, id);
        type->Read_INI(ini);
        type->IsGlobal = global ? 1 : 0;
    }
}

// The key of a numbered entry ("0", "1", ...).
struct NumberKey {
    // Written by hand: a section's reading asks for some fifty keys.
    explicit NumberKey(int32_t number)
    {
        uint32_t left = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
        char digits[10];
        int32_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + left % 10);
            left /= 10;
        } while (left != 0);
        int32_t at = 0;
        if (number < 0) {
            Text[at++] = '-';
        }
        while (count > 0) {
            Text[at++] = digits[--count];
        }
        Text[at] = '\0';
    }
    char Text[12];
};

// Removes the sections the INI's list names and the list; then lists the
// types whose IsGlobal is the flag under "0", "1", ... (counting only those;
// a type whose ID names a list section is left out) and writes their
// sections.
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
        if ((type->IsGlobal != 0) != global || Names_List_Section(type->IniName)) {
            continue;
        }
        ini.Put_String(list_section, NumberKey(written++).Text, type->IniName);
        type->Write_INI(ini);
    }
}

}  // namespace ai_type_list
