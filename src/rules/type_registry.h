#pragma once
#include <cstdint>
#include <new>

#include "foundation/vector.h"
#include "objects/core/forward.h"

// The registry operations every type class shares. A class keeps its types
// in one global list (its registry), in order of construction; its
// constructor calls Enter and its destructor Leave, and its static
// Find_Or_Make, From_Name, Find_Or_Make_Index and Name_From_Index are those
// of TypeRegistry<Class>. Where classes differ, their traits say so.
//
// Names are compared with ASCII letters folded (never the locale), and a
// looked-up name is cut to the ID length first, as the ID was when stored:
// a long name finds the type it made instead of making one per mention.

// The special names a lookup answers with no type: "none", "<none>" (any
// case), both or neither.
enum class NoneNames : uint8_t {
    NEITHER = 0,
    PLAIN = 1,
    BRACKETED = 2,
    BOTH = PLAIN | BRACKETED,
};

// Where a type keeps its own registry index (HeapField of the traits).
enum class HeapIDRule : uint8_t {
    // No index kept.
    NONE,
    // The position of the type found after the append; -1 when the append
    // failed.
    INDEX_AFTER_APPEND,
    // The registry's count just before the append, whether it succeeded or
    // not.
    COUNT_BEFORE_APPEND,
};

// Whether a type joins the holders of type pointers (TypeTrackers), and on
// which side of its registry append.
enum class HolderMoment : uint8_t {
    NEVER,
    BEFORE_APPEND,
    AFTER_APPEND,
};

// What a class's traits say where they differ from these. A class's traits
// derive from this and add
//   static constexpr DynamicVectorClass<Class*>* Registry = &TheRegistry;
// and, with a HeapIDRule, static constexpr int32_t Class::*HeapField.
struct DefaultRegistryTraits {
    static constexpr HeapIDRule HeapRule = HeapIDRule::NONE;
    static constexpr NoneNames MakeRefuses = NoneNames::BOTH;
    static constexpr NoneNames FromNameRefuses = NoneNames::NEITHER;
    static constexpr NoneNames IndexRefuses = NoneNames::BOTH;
    // Name_From_Index out of range: the empty text instead of null.
    static constexpr bool EmptyTextOutOfRange = false;
    static constexpr HolderMoment Holders = HolderMoment::NEVER;
    // The destructor tells every holder to let go first.
    static constexpr bool DetachOnLeave = true;
};

// Each class specialises this in its own source, next to its registry code.
template <class T>
struct RegistryTraits;

namespace type_registry {

bool Is_None_Name(const char* name, NoneNames which);
// The type's ID equals the name cut to the ID length, letters folded.
bool Matches_ID(const AbstractTypeClass* type, const char* name);
const char* ID_Of(const AbstractTypeClass* type);
void Join_Holders(AbstractClass* type);
void Leave_Holders(AbstractClass* type);
// Every holder lets go of the type (the global detach, "all" set).
void Detach_Everywhere(AbstractClass* type);

}  // namespace type_registry

// Deletes the entry at index 0 until the registry is empty. An entry whose
// destructor did not take it out is dropped here, so the loop always ends.
template <class T>
void Empty_Registry(DynamicVectorClass<T*>& registry)
{
    while (registry.Count() > 0) {
        const int32_t count = registry.Count();
        delete registry[0];
        if (registry.Count() == count) {
            registry.Delete(0);
        }
    }
}

template <class T, class Traits = RegistryTraits<T>>
class TypeRegistry {
public:
    static DynamicVectorClass<T*>& List() { return *Traits::Registry; }

    // The type with that ID, made (and entered) when there is none; null for
    // a refused special name, a null name or a failed allocation.
    static T* Find_Or_Make(const char* name)
    {
        if (name == nullptr || type_registry::Is_None_Name(name, Traits::MakeRefuses)) {
            return nullptr;
        }
        const int32_t index = Find(name);
        if (index >= 0) {
            return List()[index];
        }
        return new (std::nothrow) T(name);
    }

    // The index of the type with that ID, -1 when none (or the name is null
    // or refused). Makes nothing.
    static int32_t From_Name(const char* name)
    {
        if (name == nullptr || type_registry::Is_None_Name(name, Traits::FromNameRefuses)) {
            return -1;
        }
        return Find(name);
    }

    // As Find_Or_Make, answering the index: -1 for a refused name, a failed
    // allocation or a new type that is not in the registry.
    static int32_t Find_Or_Make_Index(const char* name)
    {
        if (name == nullptr || type_registry::Is_None_Name(name, Traits::IndexRefuses)) {
            return -1;
        }
        const int32_t index = Find(name);
        if (index >= 0) {
            return index;
        }
        T* const made = new (std::nothrow) T(name);
        return made != nullptr ? List().Index_Of(made) : -1;
    }

    // The ID of the type at that index; -1 and every index from the count on
    // are out of range.
    static const char* Name_From_Index(int32_t index)
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(List().Count())) {
            return Traits::EmptyTextOutOfRange ? "" : nullptr;
        }
        return type_registry::ID_Of(List()[index]);
    }

    // The constructor's last step: append, then the index and holders rules.
    static void Enter(T* type)
    {
        DynamicVectorClass<T*>& list = List();
        const int32_t before = list.Count();
        if constexpr (Traits::Holders == HolderMoment::BEFORE_APPEND) {
            type_registry::Join_Holders(type);
        }
        list.Add(type);
        if constexpr (Traits::Holders == HolderMoment::AFTER_APPEND) {
            type_registry::Join_Holders(type);
        }
        if constexpr (Traits::HeapRule == HeapIDRule::INDEX_AFTER_APPEND) {
            type->*Traits::HeapField = list.Index_Of(type);
        } else if constexpr (Traits::HeapRule == HeapIDRule::COUNT_BEFORE_APPEND) {
            type->*Traits::HeapField = before;
        }
    }

    // The destructor's first step: every holder lets go, then the first
    // equal entry leaves (later ones move down; their stored indices stay).
    static void Leave(T* type)
    {
        if constexpr (Traits::DetachOnLeave) {
            type_registry::Detach_Everywhere(type);
        }
        List().Delete(type);
        if constexpr (Traits::Holders != HolderMoment::NEVER) {
            type_registry::Leave_Holders(type);
        }
    }

    static void Empty() { Empty_Registry(List()); }

private:
    static int32_t Find(const char* name)
    {
        const DynamicVectorClass<T*>& list = List();
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (type_registry::Matches_ID(list.Items[i], name)) {
                return i;
            }
        }
        return -1;
    }
};

// Empties, in the order a rules reading needs, every registry the rules
// fill: team types, task forces, script types, overlay, smudge, terrain,
// infantry, vehicle, aircraft, projectile, building, super weapon, animation,
// weapon, warhead, voxel animation, particle and particle system types, the
// houses of the game and the countries. Sides stay.
void Empty_Rules_Registries();

// For the save-game reader, before the saved types arrive: the type
// registries of that order (the houses are objects and stay), then the sides.
// Loaded types then take the indices they were saved with.
void Empty_Type_Registries();
