/*
 * Empties the registries of the rules in a fixed order, and supplies the name comparison, hash
 * index and staleness tracking that TypeRegistry builds on. Types are first taken out of their
 * lists into one vector and then deleted together, the houses being emptied between two such
 * batches when objects are included. A name look-up asks NameIndex::Describes whether the index
 * still fits the list, refills it through Start and Add if not, and then calls Find. One
 * generation counter shared by all indexes makes them stale together, while Forget does so for a
 * single one.
 */
#include "rules/type_registry.h"

#include <vector>

#include "ai/house.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/debug.h"
#include "map/objects/xelorite.h"
#include "objects/core/abstract_type.h"
#include "objects/core/detach.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/side.h"
#include "rules/smudge_type.h"
#include "rules/super_weapon_type.h"
#include "rules/terrain_type.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

// Bytes outside A to Z pass through unchanged, so accented letters match only themselves.
constexpr char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whole texts equal with letters folded; b is read up to `limit` characters.
bool Same_Name(const char* a, const char* b, int32_t limit)
{
    // No bound on a is needed: at its terminator the texts either differ, which returns false, or
    // both end, which returns true.
    for (int32_t i = 0;; ++i) {
        // At the limit b counts as ended and is not read further. With limit 3, "abc" matches
        // "ABCD" but "abcd" does not.
        const char cb = i < limit ? b[i] : '\0';
        if (Fold(a[i]) != Fold(cb)) {
            return false;
        }
        if (cb == '\0') {
            return true;
        }
    }
}

// Wraps Take_Types for one registry in a plain function, so lists of different element types fit
// one table of function pointers.
template <auto* Registry>
void Take_Of(std::vector<AbstractTypeClass*>& types)
{
    Take_Types(*Registry, types);
}

// A registry of types (its types taken out for Delete_Types), or one of
// objects, emptied as it stands.
struct EmptyRow {
    // Each row sets one pointer and leaves the other null; Empty_Rows tests Take alone and calls
    // Empty on the rest.
    void (*Take)(std::vector<AbstractTypeClass*>& types);
    void (*Empty)();
};

// The order of a rules reading.
constexpr EmptyRow RulesRegistries[] = {
    {Take_Of<&TeamTypes>, nullptr},
    {Take_Of<&TaskForces>, nullptr},
    {Take_Of<&ScriptTypes>, nullptr},
    {Take_Of<&OverlayTypeRegistry>, nullptr},
    {Take_Of<&SmudgeTypeHeap>, nullptr},
    {Take_Of<&TerrainTypeHeap>, nullptr},
    {Take_Of<&InfantryTypeRegistry>, nullptr},
    {Take_Of<&UnitTypeHeap>, nullptr},
    {Take_Of<&AircraftTypeRegistry>, nullptr},
    {Take_Of<&BulletTypeRegistry>, nullptr},
    {Take_Of<&BuildingTypeRegistry>, nullptr},
    {Take_Of<&SuperWeaponTypeHeap>, nullptr},
    {Take_Of<&AnimTypeRegistry>, nullptr},
    {Take_Of<&WeaponTypeHeap>, nullptr},
    {Take_Of<&WarheadTypeHeap>, nullptr},
    {Take_Of<&VoxelAnimTypeHeap>, nullptr},
    {Take_Of<&ParticleTypeRegistry>, nullptr},
    {Take_Of<&ParticleSystemTypeRegistry>, nullptr},
    {Take_Of<&Xelorites>, nullptr},
    {nullptr, [] { Empty_Registry(Houses); }},
    {Take_Of<&HouseTypeRegistry>, nullptr},
};

// Consecutive registries of types go in one Delete_Types, in row order; a
// registry of objects is emptied between them. With `objects` false those
// rows are skipped.
void Empty_Rows(bool objects)
{
    std::vector<AbstractTypeClass*> types;
    for (const EmptyRow& row : RulesRegistries) {
        if (row.Take != nullptr) {
            row.Take(types);
        } else if (objects) {
            // Types gathered so far are deleted before the houses, while the country types, whose
            // row comes later, still exist as the houses go.
            Delete_Types(types);
            types.clear();
            row.Empty();
        }
    }
    if (!objects) {
        Take_Types(SideHeap, types);
    }
    Delete_Types(types);
}

// Bumped whenever a listed type's ID may have been rewritten; an index holds
// only for the value it was started under.
uint32_t IDGeneration = 0;

// The name cut to the ID length, letters folded, hashed (FNV-1a, then mixed
// so that names differing in their last letters spread over the low bits).
uint32_t Hash_Of(const char* name)
{
    uint32_t hash = 2166136261u;
    // Stops where Same_Name stops reading a looked-up name, so two names that compare equal also
    // hash alike; Probe relies on that.
    for (int32_t i = 0; i < AbstractTypeClass::INI_NAME_LENGTH && name[i] != '\0'; ++i) {
        hash = (hash ^ static_cast<uint8_t>(Fold(name[i]))) * 16777619u;
    }
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    return hash;
}

}  // namespace

namespace type_registry {

bool Is_None_Name(const char* name, NoneNames which)
{
    const auto refuses = [which](NoneNames one) {
        return (static_cast<uint8_t>(which) & static_cast<uint8_t>(one)) != 0;
    };
    // INT32_MAX means no cut: "None" is refused, while "nonesuch" differs at its fifth letter and
    // passes.
    return (refuses(NoneNames::PLAIN) && Same_Name("none", name, INT32_MAX)) ||
           (refuses(NoneNames::BRACKETED) && Same_Name("<none>", name, INT32_MAX));
}

bool Matches_ID(const AbstractTypeClass* type, const char* name)
{
    // The order of arguments matters: the stored ID is read to its end, and only the name asked
    // for is cut.
    return Same_Name(type->IniName, name, AbstractTypeClass::INI_NAME_LENGTH);
}

const char* ID_Of(const AbstractTypeClass* type)
{
    return type->IniName;
}

void Join_Holders(AbstractClass* type)
{
    Add_Growing(TypeTrackers, type);
}

void Leave_Holders(AbstractClass* type)
{
    Unlist_Type(TypeTrackers, type);
}

void Detach_Everywhere(AbstractClass* type)
{
    Detach_This_From_All(type, true);
}

void Report_Full(const char* name, int32_t count)
{
    Mono_Printf("Type %s not made: its list holds %d types, the most rules may make\n", name,
                static_cast<int>(count));
}

void IDs_Changed()
{
    ++IDGeneration;
}

bool NameIndex::Describes(const void* items, int32_t count) const
{
    return Items == items && Count == count && Generation == IDGeneration;
}

void NameIndex::Start(const void* items, int32_t count)
{
    // Twice the count keeps the table at most half full. A count of 20 goes 16, 32, 64 and stops
    // at 64.
    std::size_t size = 16;
    while (size < static_cast<std::size_t>(count) * 2) {
        size *= 2;
    }
    Slots.assign(size, Slot());
    Used = 0;
    Note(items, count);
    Generation = IDGeneration;
}

void NameIndex::Add(const char* id, int32_t position)
{
    const uint32_t hash = Hash_Of(id);
    // The first position added for an ID wins, so callers must add in ascending order for Find to
    // answer as a walk would.
    if (Slots[Probe(id, hash)].ID != nullptr) {
        return;
    }
    // With 16 slots the eighth ID still fits (16 is not above 16); the ninth gives 18 and doubles
    // the table to 32.
    if (static_cast<std::size_t>(Used + 1) * 2 > Slots.size()) {
        std::vector<Slot> old(Slots.size() * 2);
        old.swap(Slots);
        for (const Slot& slot : old) {
            if (slot.ID != nullptr) {
                Slots[Probe(slot.ID, slot.Hash)] = slot;
            }
        }
    }
    // Probed afresh because growing moves the slots, so the place found above may no longer be
    // right.
    Slots[Probe(id, hash)] = Slot{id, hash, position};
    ++Used;
}

// Linear search from the hash's low bits. It ends because at least half the slots are empty, and
// it needs a started index: with no slots the mask would be meaningless.
std::size_t NameIndex::Probe(const char* name, uint32_t hash) const
{
    const std::size_t mask = Slots.size() - 1;
    std::size_t i = hash & mask;
    while (Slots[i].ID != nullptr &&
           !(Slots[i].Hash == hash && Same_Name(Slots[i].ID, name, AbstractTypeClass::INI_NAME_LENGTH))) {
        i = (i + 1) & mask;
    }
    return i;
}

void NameIndex::Note(const void* items, int32_t count)
{
    Items = items;
    Count = count;
}

int32_t NameIndex::Find(const char* name) const
{
    // Also covers an index that was never started, whose empty slot table must not reach Probe.
    if (Used == 0) {
        return -1;
    }
    const Slot& slot = Slots[Probe(name, Hash_Of(name))];
    return slot.ID != nullptr ? slot.Position : -1;
}

void NameIndex::Forget()
{
    // A list's count is not negative, so Describes fails from here on; the old slots stay until
    // Start replaces them.
    Count = -1;
}

}  // namespace type_registry

void Empty_Rules_Registries()
{
    Empty_Rows(true);
}

void Empty_Type_Registries()
{
    Empty_Rows(false);
}
