#include "app/globals.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "net/modes/game_mode.h"
#include "objects/core/mission.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/rules.h"
#include "rules/rules_steps.h"
#include "rules/smudge_type.h"
#include "rules/super_weapon_type.h"
#include "rules/terrain_type.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/coop_camp.h"

namespace {

// Every type of the registry reads its sections from the INI, first to
// last. The count is read again after each type, so a type that a reader
// makes in this registry is read in this walk too.
template <auto* Registry>
void Walk(GameINIClass& ini)
{
    for (int32_t i = 0; i < Registry->Count(); ++i) {
        (*Registry)[i]->Read_INI(ini);
    }
}

// As Walk, from the art INI whatever INI is processed.
template <auto* Registry>
void Walk_Art(GameINIClass&)
{
    Walk<Registry>(ArtINI);
}

void Set_Weapon_Speeds(GameINIClass&)
{
    for (int32_t i = 0; i < WeaponTypeHeap.Count(); ++i) {
        WeaponTypeHeap[i]->Set_Speed();
    }
}

// After the weapons, their projectiles and warheads are read.
void Finish_Defense_Values(GameINIClass&)
{
    for (int32_t i = 0; i < BuildingTypeRegistry.Count(); ++i) {
        BuildingTypeRegistry[i]->Finish_Defense_Value();
    }
}

// Weapons before projectiles and warheads, which the weapons name; the
// weapons' speeds once all three are read.
constexpr TypeDataRow Rows[] = {
    {1, "countries", &Walk<&HouseTypeRegistry>},
    {2, "super weapon types", &Walk<&SuperWeaponTypeHeap>},
    {3, "animation types (art)", &Walk_Art<&AnimTypeRegistry>},
    {4, "building types", &Walk<&BuildingTypeRegistry>},
    {5, "aircraft types", &Walk<&AircraftTypeRegistry>},
    {6, "vehicle types", &Walk<&UnitTypeHeap>},
    {7, "infantry types", &Walk<&InfantryTypeRegistry>},
    {8, "weapon types", &Walk<&WeaponTypeHeap>},
    {9, "projectile types", &Walk<&BulletTypeRegistry>},
    {10, "warhead types", &Walk<&WarheadTypeHeap>},
    {11, "weapon speeds", &Set_Weapon_Speeds},
    {12, "building defense values", &Finish_Defense_Values},
    {13, "terrain types", &Walk<&TerrainTypeHeap>},
    {14, "smudge types", &Walk<&SmudgeTypeHeap>},
    {15, "overlay types", &Walk<&OverlayTypeRegistry>},
    {16, "particle types", &Walk<&ParticleTypeRegistry>},
    {17, "particle system types", &Walk<&ParticleSystemTypeRegistry>},
    {18, "voxel animation types", &Walk<&VoxelAnimTypeHeap>},
    {19, "mission control records", &Read_Mission_Controls},
};

}  // namespace

bool RulesClass::Read_Type_Data(GameINIClass& ini)
{
    for (const TypeDataRow& row : Rows) {
        if (row.Run != nullptr) {
            row.Run(ini);
        }
    }
    return true;
}

std::span<const TypeDataRow> Type_Data_Rows()
{
    return Rows;
}

std::vector<const TypeDataRow*> Missing_Type_Data_Rows()
{
    std::vector<const TypeDataRow*> missing;
    for (const TypeDataRow& row : Rows) {
        if (row.Run == nullptr) {
            missing.push_back(&row);
        }
    }
    return missing;
}

GameINIClass RulesINI;

uint32_t Rule_INI_Unique_ID()
{
    return RulesINI.Get_Unique_ID();
}

uint32_t Art_INI_Unique_ID()
{
    return ArtINI.Get_Unique_ID();
}

uint32_t Mode_INIs_Unique_ID()
{
    uint32_t sum = RulesINI.Get_Unique_ID();
    const int32_t count = MultiplayerGameMode::Mode_Count();
    for (int32_t id = 1; id <= count; ++id) {
        if (MultiplayerGameMode* const mode = MultiplayerGameMode::Find_Mode(id)) {
            if (const GameINIClass* const ini = mode->Get_INI()) {
                sum += ini->Get_Unique_ID();
            }
        }
    }
    return sum + CoopCamp_INI_Unique_ID();
}

void Reload_Art_INI()
{
    ArtINI.Clear();
    GameFileClass file("ART.INI");
    ArtINI.Load(file, false, false);
}
