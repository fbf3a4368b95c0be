#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "foundation/type_list.h"
#include "objects/core/rtti.h"

// The keys of the rules sections as data: one row per key with its kind, its
// field of RulesClass, its default and its conversion. One reader walks a
// table to read a section, the constructor applies the defaults, the detach
// walks the type fields, and the content generator writes sections from the
// same rows.

// How a key's text reads and what its field stores.
enum class RulesValueKind : uint8_t {
    INTEGER,            // Get_Int ("$1F", "1Fh" hexadecimal)
    REAL,               // Get_Double into a double ("%" divides by 100)
    FLOAT,              // Get_Double into a float
    TRUTH,              // Get_Bool; an unknown letter keeps the field
    DISTANCE,           // Get_Lepton: cells read, leptons stored
    INTEGER_LIST,       // Get_Integer_List
    PREREQUISITE_LIST,  // building-type indices and group words
    TYPE,               // a type's ID, made on first mention; "none" stores null
    TYPE_LIST,          // IDs split at ','
    FIXED,              // Get_Fixed: a percentage 0..100 as 0..255
    COLOR,              // Get_RGB: "red,green,blue"
    THOUSANDTHS,        // a real times 1000, truncated, into an integer
    SOUND,              // a sound's name as its index in Vocs; unknown keeps
    SOUND_LIST,         // sound names as Vocs indices, unknown ones skipped
    POWERUP,            // Get_Powerup: a powerup's name; empty or absent keeps
};

// Conversions between the value read and the field.
enum class RulesConversion : uint8_t {
    NONE,
    // A real scaled into an integer field, truncated; an absent or unreadable
    // key keeps the integer as it is.
    TIMES_100,
    TIMES_60,
    // An integer kept to its low 8 bits, as a signed byte.
    LOW_BYTE,
    // A list emptied before it is read: an absent key leaves it empty.
    EMPTIED_FIRST,
};

// A class's Find_Or_Make, as the key tables and list sections call it.
using TypeMaker = AbstractTypeClass* (*)(const char* name);
using TypeMakerLookup = TypeMaker (*)(RTTIType kind);

// The maker of the class of that kind; null until the class can be made
// (its rows are not read until then).
TypeMaker Type_Maker(RTTIType kind);

// A field that holds types, one (a pointer) or a list, reached without
// naming its class.
struct RulesTypeField {
    RTTIType Class;
    bool IsList;
    int32_t (*Count)(const RulesClass& rules);
    AbstractTypeClass* (*At)(const RulesClass& rules, int32_t index);
    // Replaces what the field holds; a pointer takes the first type, or null
    // for none. Each type must be of the field's class.
    void (*Assign)(RulesClass& rules, AbstractTypeClass* const* types, int32_t count);
    // Drops every occurrence of the object; the count dropped.
    int32_t (*Drop)(RulesClass& rules, const AbstractClass* object);
    // The pointer itself, or a list's entry (index below Count), for the
    // loader's fix-up.
    void** (*Slot)(RulesClass& rules, int32_t index);
    // The object as the field's class, or null for an object of another.
    void* (*Cast)(AbstractClass* object);
};

using RulesField = std::variant<int32_t RulesClass::*, int8_t RulesClass::*, bool RulesClass::*,
                                double RulesClass::*, float RulesClass::*, TypeList<int32_t> RulesClass::*,
                                const RulesTypeField*, RGBClass RulesClass::*>;

struct RulesKey {
    const char* Key;
    RulesValueKind Kind;
    RulesField Field;
    // Numbers as stored (distances in leptons, truth values 0 or 1, colours
    // as 0xRRGGBB); type fields start null and lists empty.
    double Default = 0.0;
    RulesConversion Conversion = RulesConversion::NONE;
};

// Every field of the table takes its default.
void Set_Key_Defaults(RulesClass& rules, std::span<const RulesKey> keys);
// Reads the rows in order into the fields, each with the field's value as
// the default; rows whose reader is not built yet are skipped. False, and
// nothing changed, when the section is absent.
bool Read_Keys(RulesClass& rules, const GameINIClass& ini, const char* section, std::span<const RulesKey> keys,
               TypeMakerLookup makers = Type_Maker);
// The rows Read_Keys skips.
std::vector<const RulesKey*> Keys_Not_Read(std::span<const RulesKey> keys, TypeMakerLookup makers = Type_Maker);
// Every type field of the table lets go of the object.
void Drop_From_Keys(RulesClass& rules, std::span<const RulesKey> keys, const AbstractClass* object);

// Every key table of the rules object, section after section; the detach
// and the saved record walk them in this order.
std::array<std::span<const RulesKey>, 12> Rules_Key_Tables();

// The key tables, in reading order within their sections.
std::span<const RulesKey> General_Keys();
std::span<const RulesKey> Combat_Damage_Keys();
std::span<const RulesKey> Radiation_Keys();
std::span<const RulesKey> Elevation_Model_Keys();
std::span<const RulesKey> Wall_Model_Keys();
std::span<const RulesKey> Jumpjet_Controls_Keys();
std::span<const RulesKey> Audio_Visual_Keys();
std::span<const RulesKey> Crate_Rules_Keys();
std::span<const RulesKey> AI_Keys();
std::span<const RulesKey> IQ_Keys();
std::span<const RulesKey> Multiplayer_Dialog_Settings_Keys();
std::span<const RulesKey> Special_Weapons_Keys();

// A type reference: the value (at most 127 characters) through make; an
// empty value or absent key keeps current.
AbstractTypeClass* Read_Type(const GameINIClass& ini, const char* section, const char* key,
                             AbstractTypeClass* current, TypeMaker make);
// A type list: the value (at most 127 characters) split at ','; each
// non-empty piece, untrimmed, through make, the non-null answers appended in
// order (duplicates stay). False, types untouched, for an empty value or
// absent key: the caller keeps its list.
bool Read_Type_Names(const GameINIClass& ini, const char* section, const char* key, TypeMaker make,
                     DynamicVectorClass<AbstractTypeClass*>& types);
// A list section: every entry's value (at most 31 characters; the key is
// not used) through make, in file order; empty values skipped. True when the
// section has entries.
bool Read_List_Section(const GameINIClass& ini, const char* section, TypeMaker make);

// The same over a class's own Find_Or_Make, for readers that name the class.
template <class T>
AbstractTypeClass* Make_Type(const char* name)
{
    return T::Find_Or_Make(name);
}

template <class T>
T* Read_Type(const GameINIClass& ini, const char* section, const char* key, T* current)
{
    return static_cast<T*>(Read_Type(ini, section, key, current, &Make_Type<T>));
}

// A non-empty value replaces the list; an empty one keeps it.
template <class T>
void Read_Type_List(const GameINIClass& ini, const char* section, const char* key, TypeList<T*>& list)
{
    DynamicVectorClass<AbstractTypeClass*> types;
    if (!Read_Type_Names(ini, section, key, &Make_Type<T>, types)) {
        return;
    }
    list.Clear();
    for (int32_t i = 0; i < types.Count(); ++i) {
        list.Add(static_cast<T*>(types[i]));
    }
}

template <class T>
bool Read_List_Section(const GameINIClass& ini, const char* section)
{
    return Read_List_Section(ini, section, &Make_Type<T>);
}

// The RulesTypeField of a RulesClass member of kind Class: a T* or a
// TypeList<T*>. Instantiated where RulesClass and T are complete.
namespace rules_key {

template <class M, class C>
M Member_Type(M C::*);

template <class M>
struct TypeShape {
    using Pointer = M;
    static constexpr bool IsList = false;
};
template <class P>
struct TypeShape<TypeList<P>> {
    using Pointer = P;
    static constexpr bool IsList = true;
};

template <auto Field>
struct TypeFieldOps {
    using Shape = TypeShape<decltype(Member_Type(Field))>;
    using Pointer = typename Shape::Pointer;

    static int32_t Count(const RulesClass& rules)
    {
        if constexpr (Shape::IsList) {
            return (rules.*Field).Count();
        } else {
            return rules.*Field != nullptr ? 1 : 0;
        }
    }

    static AbstractTypeClass* At(const RulesClass& rules, int32_t index)
    {
        if constexpr (Shape::IsList) {
            return (rules.*Field)[index];
        } else {
            return index == 0 ? rules.*Field : nullptr;
        }
    }

    static void Assign(RulesClass& rules, AbstractTypeClass* const* types, int32_t count)
    {
        if constexpr (Shape::IsList) {
            auto& list = rules.*Field;
            list.Clear();
            for (int32_t i = 0; i < count; ++i) {
                list.Add(static_cast<Pointer>(types[i]));
            }
        } else {
            rules.*Field = count > 0 ? static_cast<Pointer>(types[0]) : nullptr;
        }
    }

    static int32_t Drop(RulesClass& rules, const AbstractClass* object)
    {
        int32_t dropped = 0;
        if constexpr (Shape::IsList) {
            auto& list = rules.*Field;
            for (int32_t i = list.Count() - 1; i >= 0; --i) {
                if (static_cast<const AbstractClass*>(list[i]) == object) {
                    list.Delete(i);
                    ++dropped;
                }
            }
        } else if (static_cast<const AbstractClass*>(rules.*Field) == object) {
            rules.*Field = nullptr;
            dropped = 1;
        }
        return dropped;
    }

    static void** Slot(RulesClass& rules, int32_t index)
    {
        if constexpr (Shape::IsList) {
            return reinterpret_cast<void**>(&(rules.*Field)[index]);
        } else {
            return index == 0 ? reinterpret_cast<void**>(&(rules.*Field)) : nullptr;
        }
    }

    static void* Cast(AbstractClass* object)
    {
        return dynamic_cast<Pointer>(object);
    }
};

}  // namespace rules_key

template <auto Field, RTTIType Class>
inline constexpr RulesTypeField Type_Field = {
    Class,
    rules_key::TypeFieldOps<Field>::Shape::IsList,
    &rules_key::TypeFieldOps<Field>::Count,
    &rules_key::TypeFieldOps<Field>::At,
    &rules_key::TypeFieldOps<Field>::Assign,
    &rules_key::TypeFieldOps<Field>::Drop,
    &rules_key::TypeFieldOps<Field>::Slot,
    &rules_key::TypeFieldOps<Field>::Cast,
};
