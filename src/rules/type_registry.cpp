#include "rules/type_registry.h"

#include <vector>

#include "ai/house.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/debug.h"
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

constexpr char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whole texts equal with letters folded; b is read up to `limit` characters.
bool Same_Name(const char* a, const char* b, int32_t limit)
{
    for (int32_t i = 0;; ++i) {
        const char cb = i < limit ? b[i] : '\0';
        if (Fold(a[i]) != Fold(cb)) {
            return false;
        }
        if (cb == '\0') {
            return true;
        }
    }
}

template <auto* Registry>
void Take_Of(std::vector<AbstractTypeClass*>& types)
{
    Take_Types(*Registry, types);
}

// A registry of types (its types taken out for Delete_Types), or one of
// objects, emptied as it stands.
struct EmptyRow {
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

// The ReadingScope nesting, the number of the current outermost scope, and
// the indexes built in it.
int32_t ReadingDepth = 0;
uint32_t ReadingNumber = 0;
std::vector<type_registry::NameIndex*> ScopeIndexes;

// The name as an index key: cut to the ID length, letters folded.
std::string Key_Of(const char* name)
{
    std::string key;
    for (int32_t i = 0; i < AbstractTypeClass::INI_NAME_LENGTH && name[i] != '\0'; ++i) {
        key.push_back(Fold(name[i]));
    }
    return key;
}

}  // namespace

namespace type_registry {

bool Is_None_Name(const char* name, NoneNames which)
{
    const auto refuses = [which](NoneNames one) {
        return (static_cast<uint8_t>(which) & static_cast<uint8_t>(one)) != 0;
    };
    return (refuses(NoneNames::PLAIN) && Same_Name("none", name, INT32_MAX)) ||
           (refuses(NoneNames::BRACKETED) && Same_Name("<none>", name, INT32_MAX));
}

bool Matches_ID(const AbstractTypeClass* type, const char* name)
{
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

ReadingScope::ReadingScope()
{
    if (ReadingDepth++ == 0) {
        ++ReadingNumber;
    }
}

ReadingScope::~ReadingScope()
{
    if (--ReadingDepth == 0) {
        for (NameIndex* const index : ScopeIndexes) {
            index->Clear();
        }
        ScopeIndexes.clear();
    }
}

bool Is_Reading()
{
    return ReadingDepth > 0;
}

bool NameIndex::Describes(const void* items, int32_t count) const
{
    return Scope == ReadingNumber && Items == items && Count == count;
}

void NameIndex::Start(const void* items, int32_t count)
{
    if (Scope != ReadingNumber) {
        ScopeIndexes.push_back(this);
    }
    Indices.clear();
    Items = items;
    Count = count;
    Scope = ReadingNumber;
}

void NameIndex::Add(const char* id, int32_t index, const void* items, int32_t count)
{
    Indices.emplace(Key_Of(id), index);
    Items = items;
    Count = count;
}

int32_t NameIndex::Find(const char* name) const
{
    const auto found = Indices.find(Key_Of(name));
    return found != Indices.end() ? found->second : -1;
}

void NameIndex::Clear()
{
    std::unordered_map<std::string, int32_t>().swap(Indices);
    Items = nullptr;
    Count = -1;
    Scope = 0;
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
