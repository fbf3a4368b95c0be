#include "rules/type_registry.h"

#include "ai/house.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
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
void Empty_Of()
{
    Empty_Registry(*Registry);
}

struct EmptyRow {
    void (*Empty)();
    bool IsTypes;
};

// The order of a rules reading.
constexpr EmptyRow RulesRegistries[] = {
    {Empty_Of<&TeamTypes>, true},
    {Empty_Of<&TaskForces>, true},
    {Empty_Of<&ScriptTypes>, true},
    {Empty_Of<&OverlayTypeRegistry>, true},
    {Empty_Of<&SmudgeTypeHeap>, true},
    {Empty_Of<&TerrainTypeHeap>, true},
    {Empty_Of<&InfantryTypeRegistry>, true},
    {Empty_Of<&UnitTypeHeap>, true},
    {Empty_Of<&AircraftTypeRegistry>, true},
    {Empty_Of<&BulletTypeRegistry>, true},
    {Empty_Of<&BuildingTypeRegistry>, true},
    {Empty_Of<&SuperWeaponTypeHeap>, true},
    {Empty_Of<&AnimTypeRegistry>, true},
    {Empty_Of<&WeaponTypeHeap>, true},
    {Empty_Of<&WarheadTypeHeap>, true},
    {Empty_Of<&VoxelAnimTypeHeap>, true},
    {Empty_Of<&ParticleTypeRegistry>, true},
    {Empty_Of<&ParticleSystemTypeRegistry>, true},
    {Empty_Of<&Houses>, false},
    {Empty_Of<&HouseTypeRegistry>, true},
};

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
    TypeTrackers.Add(type);
}

void Leave_Holders(AbstractClass* type)
{
    TypeTrackers.Delete(type);
}

void Detach_Everywhere(AbstractClass* type)
{
    Detach_This_From_All(type, true);
}

}  // namespace type_registry

void Empty_Rules_Registries()
{
    for (const EmptyRow& row : RulesRegistries) {
        row.Empty();
    }
}

void Empty_Type_Registries()
{
    for (const EmptyRow& row : RulesRegistries) {
        if (row.IsTypes) {
            row.Empty();
        }
    }
    Empty_Registry(SideHeap);
}
