#pragma once
#include <cstdint>
#include <span>
#include <type_traits>

#include "foundation/coordinate.h"
#include "foundation/type_list.h"
#include "graphics/color/rgb.h"
#include "io/text/game_ini.h"
#include "objects/core/rtti.h"
#include "rules/rules_key.h"

// The keys of a type class's own section as data: one row per key, in
// reading order, with the form of its value and its reader. The class's
// Read_INI walks the rows; the content generator writes sections from the
// same rows.

// How a key's value is written.
enum class TypeKeyForm : uint8_t {
    INTEGER,       // Get_Int ("$1F" hexadecimal)
    REAL,          // a real, "%" divides by 100
    TRUTH,         // first letter: 1/T/Y, 0/F/N
    SPEED,         // a percentage 0..100 as a fraction of 256 (Get_Fixed)
    DISTANCE,      // cells, stored as leptons (Get_Lepton)
    COLOR,         // "r,g,b"
    SOUND_LIST,    // sound names split at ','
    TYPE,          // the ID of a type of class Names; "none" names no type
    TYPE_LIST,     // IDs of class Names split at ','
    PERCENT_LIST,  // percentages or reals split at ','
    NAME,          // a text: an art file's base name, at most 24 characters
    SOUND,         // one sound name
    ARMOR,         // an armour name ("none", "flak", ... "special_2")
    LAYER,         // "Underground", "Surface", "Ground", "Air" or "Top"
    INTEGER_PAIR,  // "a,b"
    COLOR_SCHEME,  // a colour scheme's name
    COORDINATE,    // "x,y,z" in leptons
    INTEGER_LIST,  // integers split at ','
    PREREQUISITE_LIST,  // building-type IDs and group words split at ','
    ANGLE,         // degrees, stored as radians; -1 keeps the field
    CLASS_ID,      // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    CHOICE,        // one name of the key's own table
    COUNTRY_SET,   // country IDs split at ','
    ABILITY_LIST,  // veteran ability names split at ','
};

struct TypeKey {
    const char* Key;
    TypeKeyForm Form;
    // The class a TYPE or TYPE_LIST value names.
    RTTIType Names;
    // Reads the key with the field's value as the default; null while the
    // class it names cannot be made yet (the row is skipped).
    void (*Read)(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key);
};

// Reads the rows in order.
inline void Read_Type_Keys(AbstractTypeClass& type, const GameINIClass& ini, const char* section,
                           std::span<const TypeKey> keys)
{
    for (const TypeKey& key : keys) {
        if (key.Read != nullptr) {
            key.Read(type, ini, section, key.Key);
        }
    }
}

namespace type_key {

template <class M>
struct Member;
template <class C, class V>
struct Member<V C::*> {
    using Class = C;
    using Value = V;
};

template <auto Field>
using ClassOf = typename Member<decltype(Field)>::Class;
template <auto Field>
using ValueOf = typename Member<decltype(Field)>::Value;

template <class V>
constexpr TypeKeyForm Form_Of()
{
    if constexpr (std::is_same_v<V, bool>) {
        return TypeKeyForm::TRUTH;
    } else if constexpr (std::is_floating_point_v<V>) {
        return TypeKeyForm::REAL;
    } else if constexpr (std::is_same_v<V, RGBClass>) {
        return TypeKeyForm::COLOR;
    } else if constexpr (std::is_same_v<V, Coordinate>) {
        return TypeKeyForm::COORDINATE;
    } else if constexpr (std::is_same_v<V, TypeList<int32_t>>) {
        return TypeKeyForm::INTEGER_LIST;
    } else if constexpr (std::is_pointer_v<V>) {
        return TypeKeyForm::TYPE;
    } else if constexpr (std::is_integral_v<V>) {
        return TypeKeyForm::INTEGER;
    } else {
        return TypeKeyForm::TYPE_LIST;
    }
}

template <auto Field>
ValueOf<Field>& Field_Of(AbstractTypeClass& type)
{
    return static_cast<ClassOf<Field>&>(type).*Field;
}

// The plain getters by the field's type: integers narrower than 32 bits keep
// the low bits of the value read; type fields make the type named.
template <auto Field>
void Read_Plain(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    using V = ValueOf<Field>;
    V& field = Field_Of<Field>(type);
    if constexpr (std::is_same_v<V, bool>) {
        field = ini.Get_Bool(section, key, field);
    } else if constexpr (std::is_same_v<V, double>) {
        field = ini.Get_Double(section, key, field);
    } else if constexpr (std::is_same_v<V, float>) {
        field = static_cast<float>(ini.Get_Double(section, key, field));
    } else if constexpr (std::is_same_v<V, RGBClass>) {
        const GameINIClass::ByteTriple color = ini.Get_RGB(section, key, {field.Red, field.Green, field.Blue});
        field = RGBClass(color[0], color[1], color[2]);
    } else if constexpr (std::is_same_v<V, Coordinate>) {
        field = ini.Get_Coordinate_Triple(section, key, field);
    } else if constexpr (std::is_same_v<V, TypeList<int32_t>>) {
        field = ini.Get_Integer_List(section, key, field);
    } else if constexpr (std::is_pointer_v<V>) {
        field = Read_Type(ini, section, key, field);
    } else if constexpr (std::is_integral_v<V>) {
        field = static_cast<V>(ini.Get_Int(section, key, field));
    } else {
        Read_Type_List(ini, section, key, field);
    }
}

template <auto Field>
void Read_Speed(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& field = Field_Of<Field>(type);
    field = ini.Get_Fixed(section, key, field);
}

template <auto Field>
void Read_Distance(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& field = Field_Of<Field>(type);
    field = ini.Get_Lepton(section, key, field);
}

// Sound indices of Vocs; unknown names and "<none>" add nothing, an empty
// value keeps the list.
TypeList<int32_t> Read_Sound_List(const GameINIClass& ini, const char* section, const char* key,
                                  const TypeList<int32_t>& defvalue);

// One sound: a name Vocs knows sets the field; an absent, empty or unknown
// name keeps it.
int32_t Read_Sound(const GameINIClass& ini, const char* section, const char* key, int32_t defvalue);

template <auto Field>
void Read_One_Sound(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& field = Field_Of<Field>(type);
    field = Read_Sound(ini, section, key, field);
}

template <auto Field>
void Read_Sounds(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    TypeList<int32_t>& field = Field_Of<Field>(type);
    field = Read_Sound_List(ini, section, key, field);
}

}  // namespace type_key

// A row read by the field's own getter; `names` for type fields.
template <auto Field>
constexpr TypeKey Plain_Key(const char* key, RTTIType names = RTTI_NONE)
{
    return {key, type_key::Form_Of<type_key::ValueOf<Field>>(), names, &type_key::Read_Plain<Field>};
}

template <auto Field>
constexpr TypeKey Speed_Key(const char* key)
{
    return {key, TypeKeyForm::SPEED, RTTI_NONE, &type_key::Read_Speed<Field>};
}

template <auto Field>
constexpr TypeKey Distance_Key(const char* key)
{
    return {key, TypeKeyForm::DISTANCE, RTTI_NONE, &type_key::Read_Distance<Field>};
}

template <auto Field>
constexpr TypeKey Sound_Key(const char* key)
{
    return {key, TypeKeyForm::SOUND, RTTI_NONE, &type_key::Read_One_Sound<Field>};
}

template <auto Field>
constexpr TypeKey Sound_List_Key(const char* key)
{
    return {key, TypeKeyForm::SOUND_LIST, RTTI_NONE, &type_key::Read_Sounds<Field>};
}

// A type row whose class cannot be made yet: its reader comes with it.
constexpr TypeKey Unread_Type_Key(const char* key, RTTIType names)
{
    return {key, TypeKeyForm::TYPE, names, nullptr};
}
