#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "foundation/type_list.h"
#include "foundation/vector.h"
#include "objects/core/detach.h"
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
//
// A look-up answers the first type in registry order whose ID matches, as a
// walk of the registry would (Scan), through a hash of the IDs kept beside
// the registry (NameIndex), so that reading N types costs N look-ups of their
// own and not N walks. The index follows Enter and Leave; a registry changes
// only through them and the emptying functions below, and a listed type's ID
// only through its constructor and loading (which calls IDs_Changed).
//
// Rules text makes at most MAX_REGISTRY_TYPES types in one registry: a name
// past that makes nothing (the debug output says which), as a refused name
// does. Real content lists a few hundred; the bound keeps a map's own rules
// from filling memory with types, and every type index below 65,536, the
// most entries a saved per-type counter holds.
inline constexpr int32_t MAX_REGISTRY_TYPES = 8192;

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
// The debug line of a name refused because its registry is full.
void Report_Full(const char* name, int32_t count);

// Every registry's index is rebuilt at its next look-up: called wherever the
// ID of a listed type is rewritten.
void IDs_Changed();

// The first registry position of each ID of one registry, by the ID with its
// letters folded. It holds for the registry storage and count it notes, as
// long as no ID is rewritten (IDs_Changed) and no type leaves (Forget).
class NameIndex {
public:
    // True when the index holds for that storage and count.
    bool Describes(const void* items, int32_t count) const;
    // Starts an empty index for that storage and count, with room for that
    // many IDs.
    void Start(const void* items, int32_t count);
    // Adds the ID at that position unless an earlier position has it. The ID
    // is kept by address: its type stays listed while the index holds.
    void Add(const char* id, int32_t position);
    // Notes the storage and count after an append.
    void Note(const void* items, int32_t count);
    // The position of the name (cut to the ID length), else -1.
    int32_t Find(const char* name) const;
    // The index holds for nothing until the next Start.
    void Forget();

private:
    struct Slot {
        // Null for an empty slot.
        const char* ID = nullptr;
        uint32_t Hash = 0;
        int32_t Position = -1;
    };
    // The slot that holds the name's ID, else the empty one its search ends
    // at.
    std::size_t Probe(const char* name, uint32_t hash) const;

    // Open addressing, a power of two in size and at most half full.
    std::vector<Slot> Slots;
    int32_t Used = 0;
    const void* Items = nullptr;
    int32_t Count = -1;
    uint32_t Generation = 0;
};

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

// Empties a registry of types into `types`, in order, for Delete_Types: the
// end state of Empty_Registry in one pass, once they are deleted.
template <class T>
void Take_Types(DynamicVectorClass<T*>& registry, std::vector<AbstractTypeClass*>& types)
{
    for (int32_t i = 0; i < registry.Count(); ++i) {
        types.push_back(registry.Items[i]);
    }
    Drop_Entries(registry, [](const T*) { return true; });
}

// Empty_Registry for a registry of types, in time linear in its count.
template <class T>
void Empty_Types(DynamicVectorClass<T*>& registry)
{
    std::vector<AbstractTypeClass*> types;
    Take_Types(registry, types);
    Delete_Types(types);
}

template <class T, class Traits = RegistryTraits<T>>
class TypeRegistry {
public:
    static DynamicVectorClass<T*>& List() { return *Traits::Registry; }

    // The type with that ID, made (and entered) when there is none; null for
    // a refused special name, a null name, a full registry or a failed
    // allocation.
    static T* Find_Or_Make(const char* name)
    {
        if (name == nullptr || type_registry::Is_None_Name(name, Traits::MakeRefuses)) {
            return nullptr;
        }
        const int32_t index = Find(name);
        if (index >= 0) {
            return List()[index];
        }
        return Has_Room(name) ? new (std::nothrow) T(name) : nullptr;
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
        if (!Has_Room(name)) {
            return -1;
        }
        T* const made = new (std::nothrow) T(name);
        if (made == nullptr) {
            return -1;
        }
        // Enter appended it, unless the append failed.
        const DynamicVectorClass<T*>& list = List();
        return list.Count() > 0 && list.Items[list.Count() - 1] == made ? list.Count() - 1 : -1;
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
        type_registry::NameIndex& index = Index();
        const bool indexed = index.Describes(list.Items, before);
        Add_Growing(list, type);
        const bool appended = list.Count() == before + 1 && list.Items[before] == type;
        if (appended && indexed) {
            index.Add(type_registry::ID_Of(type), before);
            index.Note(list.Items, list.Count());
        }
        if constexpr (Traits::Holders == HolderMoment::AFTER_APPEND) {
            type_registry::Join_Holders(type);
        }
        if constexpr (Traits::HeapRule == HeapIDRule::INDEX_AFTER_APPEND) {
            type->*Traits::HeapField = appended ? before : list.Index_Of(type);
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
        Unlist_Type(List(), type);
        // Later types moved down, and an ID it shared may now be found later.
        Index().Forget();
        if constexpr (Traits::Holders != HolderMoment::NEVER) {
            type_registry::Leave_Holders(type);
        }
    }

    // Deletes every type of the registry, first to last.
    static void Empty() { Empty_Types(List()); }

    // The position of the first type with that ID (cut to the ID length,
    // letters folded), -1 when none: through the index, rebuilt first when
    // it no longer holds for the registry.
    static int32_t Find(const char* name)
    {
        const DynamicVectorClass<T*>& list = List();
        type_registry::NameIndex& index = Index();
        if (!index.Describes(list.Items, list.Count())) {
            index.Start(list.Items, list.Count());
            for (int32_t i = 0; i < list.Count(); ++i) {
                if (list.Items[i] != nullptr) {
                    index.Add(type_registry::ID_Of(list.Items[i]), i);
                }
            }
        }
        return index.Find(name);
    }

    // What Find answers, by walking the registry in order.
    static int32_t Scan(const char* name)
    {
        const DynamicVectorClass<T*>& list = List();
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (type_registry::Matches_ID(list.Items[i], name)) {
                return i;
            }
        }
        return -1;
    }

private:
    static type_registry::NameIndex& Index()
    {
        // Never destroyed: types may still leave while the program exits.
        static type_registry::NameIndex* const index = new type_registry::NameIndex;
        return *index;
    }

    static bool Has_Room(const char* name)
    {
        if (List().Count() < MAX_REGISTRY_TYPES) {
            return true;
        }
        type_registry::Report_Full(name, List().Count());
        return false;
    }
};

// Empties, in the order a rules reading needs, every registry the rules
// fill: team types, task forces, script types, overlay, smudge, terrain,
// infantry, vehicle, aircraft, projectile, building, super weapon, animation,
// weapon, warhead, voxel animation, particle and particle system types, the
// resource types, the houses of the game and the countries. Sides stay.
void Empty_Rules_Registries();

// For the save-game reader, before the saved types arrive: the type
// registries of that order (the houses are objects and stay), then the sides.
// Loaded types then take the indices they were saved with.
void Empty_Type_Registries();
