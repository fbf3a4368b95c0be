// What the readers make of the tiny world's generated rules and art: the
// four techno kinds, the land table, particles, jump-jets, command bar,
// colours, movies, sounds and presentation.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "ai/house.h"
#include "display/tab.h"
#include "game/audio/voc.h"
#include "graphics/movie/movie_play.h"
#include "foundation/crc.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "app/globals.h"
#include "map/land_type.h"
#include "map/theater/theater.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/powerup_type.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/rules_land.h"
#include "rules/rules_types.h"
#include "rules/smudge_type.h"
#include "rules/super_weapon_type.h"
#include "rules/terrain_type.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "world/test_world.h"

namespace {

const BuildingTypeClass& Building(const char* id)
{
    const int32_t index = BuildingTypeClass::From_Name(id);
    EXPECT_GE(index, 0) << id;
    return *BuildingTypeClass::Find_Or_Make(id);
}

TEST(TinyRules, ReadersTakeTheGeneratedTypesAndSections)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();

    // Buildings: foundations from the art, power split, factories, flags.
    struct BuildingCase {
        const char* Id;
        int32_t Width, Height, Output, Drain;
        RTTIType Factory;
    };
    const BuildingCase buildings[] = {
        {"YARD", 3, 3, 0, 0, RTTI_BUILDINGTYPE},  {"POWER", 2, 2, 100, 0, RTTI_NONE},
        {"REFINERY", 3, 3, 0, 50, RTTI_NONE},     {"BARRACKS", 2, 2, 0, 20, RTTI_INFANTRYTYPE},
        {"FACTORY", 3, 3, 0, 50, RTTI_UNITTYPE},  {"TURRET", 1, 1, 0, 25, RTTI_NONE},
        {"WALL", 1, 1, 0, 0, RTTI_NONE},
    };
    for (const BuildingCase& c : buildings) {
        const BuildingTypeClass& b = Building(c.Id);
        EXPECT_EQ(Foundation_Width(b.Foundation), c.Width) << c.Id;
        EXPECT_EQ(Foundation_Height(b.Foundation), c.Height) << c.Id;
        EXPECT_EQ(b.PowerOutput, c.Output) << c.Id;
        EXPECT_EQ(b.PowerDrain, c.Drain) << c.Id;
        EXPECT_EQ(b.Factory, c.Factory) << c.Id;
        // Every default the generator writes reads back as the class's start.
        EXPECT_EQ(b.BarrelStartPitch, 64) << c.Id;
        EXPECT_EQ(b.LightRedTint, 1000000) << c.Id;
        EXPECT_EQ(b.GateStages, 9) << c.Id;
    }
    EXPECT_TRUE(Building("YARD").ConstructionYard);
    EXPECT_NE(Building("REFINERY").Foundation, Building("YARD").Foundation);
    EXPECT_EQ(Building("REFINERY").FreeUnit, UnitTypeClass::Find_Or_Make("HARV"));
    EXPECT_EQ(Building("REFINERY").NumberOfDocks, 1);
    EXPECT_TRUE(Building("FACTORY").WeaponsFactory);
    EXPECT_TRUE(Building("TURRET").IsBaseDefense);
    EXPECT_NE(Building("TURRET").Weapons[0].Weapon, nullptr);
    EXPECT_TRUE(Building("WALL").Wall);
    EXPECT_STREQ(Building("YARD").Buildup, "YARDMK");

    // The super weapons: the strike, which the turret names, then one of
    // each further kind in kind order, the warp after its sphere.
    ASSERT_EQ(SuperWeaponTypeHeap.Count(), SUPER_KIND_COUNT);
    for (int32_t kind = 0; kind < SUPER_KIND_COUNT; ++kind) {
        EXPECT_EQ(SuperWeaponTypeHeap[kind]->Type, kind);
    }
    EXPECT_TRUE(SuperWeaponTypeHeap[SUPER_CHRONO_SPHERE]->PreClick);
    EXPECT_TRUE(SuperWeaponTypeHeap[SUPER_CHRONO_WARP]->PostClick);
    EXPECT_EQ(SuperWeaponTypeHeap[SUPER_CHRONO_WARP]->PreDependent, SUPER_CHRONO_SPHERE);
    EXPECT_EQ(Building("RADAR").SuperWeapon, SUPER_CHRONO_SPHERE);
    EXPECT_EQ(Building("RADAR").SuperWeapon2, SUPER_CHRONO_WARP);
    const SuperWeaponTypeClass& strike = *SuperWeaponTypeHeap[0];
    EXPECT_STREQ(strike.IniName, "STRIKE");
    EXPECT_EQ(strike.Type, SUPER_MULTI_MISSILE);
    EXPECT_EQ(strike.Action, ActionType::Nuke);
    EXPECT_EQ(strike.RechargeTime, 1800);
    EXPECT_EQ(strike.WeaponType, WeaponTypeClass::Find_Or_Make("NukePayload"));
    EXPECT_STREQ(strike.SidebarImage, "STRIKEICON");
    EXPECT_NE(strike.Cameo(), nullptr);
    EXPECT_EQ(Building("TURRET").SuperWeapon, 0);
    EXPECT_EQ(Building("POWER").SuperWeapon, -1);
    EXPECT_EQ(Building("YARD").SuperWeapon, SUPER_IRON_CURTAIN);

    // Crates: the unit crate's tank; every powerup at its standard share
    // with an animation, money, units and armour with their values.
    EXPECT_EQ(Rules->UnitCrateType, UnitTypeClass::Find_Or_Make("TANK"));
    EXPECT_EQ(Rules->SilverCrate, POWERUP_HEAL_BASE);
    EXPECT_EQ(Rules->CrateRadius, 640);
    // Each crate picture is the generated overlay of that name.
    const struct {
        OverlayTypeClass* Image;
        const char* Id;
    } crates[] = {{Rules->WoodCrateImg, "WCRATE"}, {Rules->CrateImg, "SCRATE"}, {Rules->WaterCrateImg, "WWCRATE"}};
    for (const auto& c : crates) {
        ASSERT_NE(c.Image, nullptr) << c.Id;
        EXPECT_STREQ(c.Image->IniName, c.Id);
        EXPECT_TRUE(c.Image->Crate) << c.Id;
        EXPECT_NE(c.Image->Image, nullptr) << c.Id;
    }
    const PowerupTableRecord standard = Standard_Powerups();
    for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
        EXPECT_EQ(PowerupTable.Weight[i], standard.Weight[i]) << PowerupNames[i];
    }
    EXPECT_EQ(PowerupTable.Anim[POWERUP_MONEY], AnimTypeClass::From_Name("EXPSMALL"));
    EXPECT_EQ(PowerupTable.Data[POWERUP_MONEY], 1.5);
    EXPECT_EQ(PowerupTable.WaterOK[POWERUP_UNIT], 1);
    for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
        EXPECT_GE(PowerupTable.Anim[i], 0) << "each kind plays an animation: " << PowerupNames[i];
    }
    EXPECT_EQ(PowerupTable.Data[POWERUP_ARMOR], 1.5);

    // Vehicles: the MCV's frame layout, 32 facings of one walk frame with
    // four death frames after them.
    const UnitTypeClass& mcv = *UnitTypeClass::Find_Or_Make("MCV");
    EXPECT_EQ(mcv.Facings, 32);
    EXPECT_EQ(mcv.WalkFrames, 1);
    EXPECT_EQ(mcv.DeathFrames, 4);
    EXPECT_EQ(mcv.StartWalkFrame, 0);
    EXPECT_EQ(mcv.StartDeathFrame, 2 * 32);
    EXPECT_EQ(mcv.MaxDeathCounter, 4 + 2 * 32);
    const UnitTypeClass& harv = *UnitTypeClass::Find_Or_Make("HARV");
    EXPECT_TRUE(harv.Harvester);
    EXPECT_EQ(harv.SpeedType, SPEED_WHEEL);
    EXPECT_EQ(UnitTypeClass::Find_Or_Make("TANK")->SpeedType, SPEED_TRACK);

    // Infantry: every sequence record from the shared section, "Panic"
    // without a facing.
    for (const char* id : {"RIFLE", "ENGINEER"}) {
        const InfantryTypeClass& i = *InfantryTypeClass::Find_Or_Make(id);
        const auto names = InfantryTypeClass::Sequence_Names();
        for (size_t n = 0; n < names.size(); ++n) {
            const SequenceRecord& r = i.Sequence[n];
            EXPECT_EQ(r.StartFrame, int32_t(n % 8)) << id << " " << names[n];
            EXPECT_EQ(r.FrameCount, 1) << id << " " << names[n];
            EXPECT_EQ(r.Facing, std::strcmp(names[n], "Panic") == 0 ? -1 : 2) << id << " " << names[n];
        }
    }
    EXPECT_TRUE(InfantryTypeClass::Find_Or_Make("ENGINEER")->Engineer);
    EXPECT_EQ(InfantryTypeClass::Find_Or_Make("ENGINEER")->Pip, InfantryTypeClass::Pip_From_Name("yellow"));

    // Land: ground movers stop at water and rock, floaters cross only
    // water; buildings stand on clear ground and roads.
    struct LandCase {
        LandType Land;
        float Foot, Track, Wheel, Float;
        bool Buildable;
    };
    const LandCase lands[] = {
        {LAND_CLEAR, 1, 1, 1, 0, true},
        {LAND_ROAD, 1, 1, 1, 0, true},
        {LAND_WATER, 0, 0, 0, 1, false},
        {LAND_ROCK, 0, 0, 0, 0, false},
    };
    for (const LandCase& c : lands) {
        const LandCharacteristicsStruct& land = LandCharacteristics[c.Land];
        EXPECT_EQ(land.Speeds[SPEED_FOOT], c.Foot) << c.Land;
        EXPECT_EQ(land.Speeds[SPEED_TRACK], c.Track) << c.Land;
        EXPECT_EQ(land.Speeds[SPEED_WHEEL], c.Wheel) << c.Land;
        EXPECT_EQ(land.Speeds[SPEED_FLOAT], c.Float) << c.Land;
        EXPECT_EQ(land.Buildable, c.Buildable) << c.Land;
    }

    // Jump-jets over their defaults.
    EXPECT_EQ(Rules->JumpjetTurnRate, 4);
    EXPECT_EQ(Rules->JumpjetSpeed, 14);
    EXPECT_EQ(Rules->JumpjetCruiseHeight, 500);

    // The command bar's five buttons, in order. The side's UI.INI gives its
    // own bar once the side archives open: the rules' is read again here.
    Rules->Advanced_Command_Bar(RulesINI, false);
    ASSERT_EQ(TabClass::CommandSlotCount, 5);
    const char* const bar[] = {"TypeSelect", "Deploy", "AttackMove", "Guard", "Stop"};
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_GE(TabClass::CommandSlots[i], 0) << i;
        EXPECT_STREQ(TabClass::CommandNames[TabClass::CommandSlots[i]], bar[i]);
    }

    // Each colour gets its two schemes.
    for (const char* color : {"Blue", "Red", "Grey"}) {
        for (const int32_t shades : COLOR_SHADES) EXPECT_GE(ColorScheme::Find_Index(color, shades), 0) << color;
    }

    // Particles: the list's types at their positions, none made by a key
    // that names none.
    ASSERT_EQ(ParticleTypeRegistry.Count(), 7);
    ASSERT_EQ(ParticleSystemTypeRegistry.Count(), 5);
    const ParticleTypeClass& bit = *ParticleTypeRegistry[0];
    EXPECT_STREQ(bit.IniName, "SparkBit");
    EXPECT_STREQ(ParticleTypeRegistry[1]->IniName, "SparkEmber");
    EXPECT_EQ(bit.NextParticle, 1);
    EXPECT_EQ(bit.BehavesLike, PARTICLE_BEHAVIOUR_SPARK);
    EXPECT_EQ(bit.ColorList.Count(), 2);
    EXPECT_STREQ(bit.Warhead->IniName, "SA");
    EXPECT_EQ(ParticleTypeRegistry[1]->NextParticle, -1);
    EXPECT_EQ(ParticleTypeRegistry[1]->Warhead, nullptr);
    const ParticleSystemTypeClass& sparks = *ParticleSystemTypeRegistry[0];
    EXPECT_STREQ(sparks.IniName, "Sparks");
    EXPECT_EQ(sparks.HoldsWhat, 0);
    EXPECT_EQ(sparks.BehavesLike, PARTICLE_SYSTEM_BEHAVIOUR_SPARK);
    EXPECT_EQ(sparks.ParticleCap, 20);
    EXPECT_EQ(sparks.SpawnFrames, 1);
    EXPECT_DOUBLE_EQ(sparks.SpiralRadius, 25.0);

    // Smudges: the list's types at their heap positions with their pictures,
    // and the scorch lists holding them.
    ASSERT_EQ(SmudgeTypeHeap.Count(), 4);
    const char* const smudges[] = {"CR1", "CR2", "SC1", "SC2"};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(SmudgeTypeHeap[i]->IniName, smudges[i]);
        EXPECT_EQ(SmudgeTypeHeap[i]->HeapID, i);
        EXPECT_NE(SmudgeTypeHeap[i]->Image, nullptr) << smudges[i];
    }
    EXPECT_TRUE(SmudgeTypeHeap[1]->Crater);
    EXPECT_EQ(SmudgeTypeHeap[1]->Width, 2);
    EXPECT_EQ(SmudgeTypeHeap[1]->Height, 2);
    EXPECT_TRUE(SmudgeTypeHeap[3]->Burn);
    EXPECT_FALSE(SmudgeTypeHeap[3]->Crater);
    ASSERT_EQ(Rules->Scorches.Count(), 2);
    EXPECT_EQ(Rules->Scorches[1], SmudgeTypeHeap[3]);
    ASSERT_EQ(Rules->Scorches4.Count(), 2);
    EXPECT_EQ(Rules->Scorches4[1], SmudgeTypeHeap[1]);

    // Voxel animations: the debris borrows the tank's turret model, the
    // meteor throws meteors, the chunk has a model of its own; the rules'
    // debris list holds the first.
    ASSERT_EQ(VoxelAnimTypeHeap.Count(), 3);
    const VoxelAnimTypeClass& bits = *VoxelAnimTypeHeap[0];
    const VoxelAnimTypeClass& meteor = *VoxelAnimTypeHeap[1];
    EXPECT_STREQ(bits.IniName, "TurretBits");
    EXPECT_STREQ(meteor.IniName, "Meteor");
    const UnitTypeClass* const tank = UnitTypeClass::Find_Or_Make("TANK");
    EXPECT_TRUE(bits.IsSharing);
    EXPECT_EQ(bits.ShareSource, tank);
    EXPECT_EQ(bits.SharePiece, VOXEL_SHARE_TURRET);
    EXPECT_EQ(bits.MainVoxel.Voxel, tank->TurretVoxel.Voxel);
    EXPECT_DOUBLE_EQ(bits.MaxAngularVelocity, 0.34905555555555556);
    EXPECT_EQ(bits.AttachedSystem, ParticleSystemTypeRegistry[0]);
    EXPECT_EQ(bits.Spawns, nullptr);
    EXPECT_EQ(meteor.Spawns, &meteor);
    EXPECT_TRUE(meteor.IsMeteor);
    EXPECT_EQ(meteor.Duration, 45);
    EXPECT_FLOAT_EQ(static_cast<float>(meteor.Elasticity), 0.8f);
    EXPECT_STREQ(meteor.Warhead->IniName, "HE");
    EXPECT_TRUE(meteor.IsXelorite);
    const VoxelAnimTypeClass& chunk = *VoxelAnimTypeHeap[2];
    EXPECT_STREQ(chunk.IniName, "Chunk");
    EXPECT_FALSE(chunk.IsSharing);
    EXPECT_NE(chunk.MainVoxel.Voxel, nullptr) << "its own box";
    EXPECT_NE(chunk.TrailerAnim, nullptr);
    EXPECT_EQ(chunk.DamageRadius, 128);
    const UnitTypeClass* const apc = UnitTypeClass::Find_Or_Make("APC");
    ASSERT_EQ(apc->DebrisTypes.Count(), 2);
    EXPECT_EQ(apc->DebrisTypes[0], &chunk);
    ASSERT_EQ(apc->DebrisMaximums.Count(), 2);
    EXPECT_EQ(apc->DebrisMaximums[0], 2);
    ASSERT_EQ(Rules->ExplosiveVoxelDebris.Count(), 1);
    EXPECT_EQ(Rules->ExplosiveVoxelDebris[0], &bits);
    EXPECT_EQ(Rules->TireVoxelDebris, nullptr);

    // Terrain: the list's types in order. The tree's picture is the
    // theater's, fetched by the map's set-up after the rules were read, so
    // its radar colour stays black; the others take theirs from the ".SHP".
    ASSERT_EQ(TerrainTypeHeap.Count(), 4);
    const char* const terrains[] = {"TREE01", "CLUMP01", "XTREE", "VEINHOLE"};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(TerrainTypeHeap[i]->IniName, terrains[i]);
        EXPECT_EQ(TerrainTypeHeap[i]->HeapID, i);
        EXPECT_NE(TerrainTypeHeap[i]->Image, nullptr) << terrains[i];
    }
    const TerrainTypeClass& tree = *TerrainTypeHeap[0];
    const TerrainTypeClass& clump = *TerrainTypeHeap[1];
    const TerrainTypeClass& xtree = *TerrainTypeHeap[2];
    EXPECT_TRUE(tree.Theater);
    EXPECT_EQ(tree.Strength, Rules->TreeStrength);
    EXPECT_EQ(tree.Armor, ARMOR_WOOD);
    EXPECT_TRUE(tree.IsFlammable && tree.IsLogicObject);
    EXPECT_EQ(tree.RadarColor.Green, 0);
    EXPECT_EQ(clump.Strength, 900);
    EXPECT_EQ(clump.Foundation, 3);
    EXPECT_EQ(clump.Occupy_List()[3], Cell(1, 1));
    EXPECT_EQ(clump.RadarColor.Green, 80);
    EXPECT_TRUE(xtree.SpawnsXelorite && xtree.IsAnimated);
    EXPECT_FLOAT_EQ(xtree.AnimationProbability, 0.002f);
    EXPECT_EQ(xtree.Occupy_Spot_Flags(THEATER_SNOW), 0x04);
    EXPECT_EQ(xtree.RadarColor.Red, 120);
    ASSERT_EQ(Rules->DefaultMirageDisguises.Count(), 2);
    EXPECT_EQ(Rules->DefaultMirageDisguises[1], &clump);
    ASSERT_NE(Rules->VeinholeTypeClass, nullptr);
    EXPECT_STREQ(Rules->VeinholeTypeClass->IniName, "VEINHOLE");

    // Overlays: the numbers the maps store, each type with its picture; the
    // crates come after the frozen 240.
    ASSERT_EQ(OverlayTypeRegistry.Count(), 243);
    const struct {
        int32_t Number;
        const char* Id;
    } overlays[] = {
        {0, "SBAG"},       {2, "CYCL"},     {24, "BRIDGE1"}, {25, "BRIDGE2"},  {26, "FENC"},
        {27, "XEL01"},     {38, "XEL12"},   {74, "LOBRDG01"}, {101, "LOBRDG28"}, {102, "XELB01"},
        {126, "VEINS"},    {127, "XELC01"}, {147, "XELD01"}, {158, "XELD12"},  {167, "VEINHOLE"},
        {178, "VEINHOLEDUMMY"}, {205, "LOBRDB01"}, {232, "LOBRDB28"}, {237, "BRIDGEB1"}, {238, "BRIDGEB2"},
        {239, "OVL239"},   {240, "WCRATE"},   {241, "SCRATE"},  {242, "WWCRATE"},
    };
    for (const auto& o : overlays) {
        const OverlayTypeClass& type = *OverlayTypeRegistry[o.Number];
        EXPECT_STREQ(type.IniName, o.Id);
        EXPECT_EQ(type.ArrayIndex, o.Number);
        EXPECT_EQ(OverlayTypeClass::From_Name(o.Id), o.Number);
        EXPECT_NE(type.Image, nullptr) << o.Id;
    }
    const OverlayTypeClass& wall = *OverlayTypeRegistry[2];
    EXPECT_TRUE(wall.Wall);
    EXPECT_EQ(wall.Land, LAND_WALL);
    EXPECT_EQ(wall.Strength, 300);
    EXPECT_EQ(wall.DamageLevels, 3);
    EXPECT_TRUE(OverlayTypeRegistry[26]->Crushable);
    const OverlayTypeClass& resource = *OverlayTypeRegistry[130];
    EXPECT_TRUE(resource.Xelorite);
    EXPECT_EQ(resource.Land, LAND_XELORITE);
    EXPECT_EQ(resource.Armor, ARMOR_WOOD);
    EXPECT_TRUE(resource.NoUseTileLandType && resource.DrawFlat);
    EXPECT_TRUE(OverlayTypeRegistry[126]->IsVeins);
    EXPECT_TRUE(OverlayTypeRegistry[167]->IsVeinholeMonster);
    EXPECT_EQ(OverlayTypeRegistry[99]->Land, LAND_ROAD);
    EXPECT_EQ(OverlayTypeRegistry[100]->Land, LAND_WATER);
    EXPECT_EQ(OverlayTypeRegistry[239]->Land, LAND_CLEAR);
    EXPECT_EQ(OverlayTypeRegistry[239]->Strength, 1);
    // The frames' colour; the resource runs swap green and blue.
    const auto parts = [](const RGBClass& colour) { return std::vector<int>{colour.Red, colour.Green, colour.Blue}; };
    EXPECT_EQ(parts(OverlayTypeRegistry[100]->Radar_Color(0)), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(parts(resource.Radar_Color(11)), (std::vector<int>{10, 30, 20}));
    EXPECT_EQ(parts(resource.Radar_Color(12)), (std::vector<int>{0, 0, 0}));

    // Movies: "<none>" is not one.
    ASSERT_EQ(MovieNames.Count(), 2);
    EXPECT_STREQ(MovieNames[0], "INTRO");
    EXPECT_STREQ(MovieNames[1], "BRIEF01");
}

// SOUND.INI numbers every sound the rules name, so each sound key of
// [AudioVisual] finds its own, in list order.
TEST(TinyRules, TheGeneratedSoundsAndPresentationResolve)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();

    int32_t next = 0;
    for (const RulesKey& key : Audio_Visual_Keys()) {
        if (key.Kind == RulesValueKind::SOUND) {
            EXPECT_EQ(Rules->*std::get<int32_t RulesClass::*>(key.Field), next) << key.Key;
            EXPECT_STREQ(VocClass::Name_Of(next), key.Key);
            ++next;
        } else if (key.Kind == RulesValueKind::SOUND_LIST) {
            const TypeList<int32_t>& list = Rules->*std::get<TypeList<int32_t> RulesClass::*>(key.Field);
            ASSERT_EQ(list.Count(), 2) << key.Key;
            EXPECT_EQ(list[0], next) << key.Key;
            EXPECT_EQ(list[1], next + 1) << key.Key;
            next += 2;
        }
    }
    // Then the crate rules' one.
    EXPECT_EQ(Rules->HealCrateSound, next);
    EXPECT_STREQ(VocClass::Name_Of(next), "HealCrateSound");
    ++next;
    EXPECT_EQ(Vocs.Count(), next);

    EXPECT_EQ(Rules->UnloadingHarvester, UnitTypeClass::Find_Or_Make("HARV"));
    ASSERT_EQ(Rules->BarrelDebris.Count(), 2);
    EXPECT_STREQ(Rules->BarrelDebris[1]->IniName, "Meteor");
    EXPECT_STREQ(Rules->BarrelParticle->IniName, "Sparks");
    ASSERT_EQ(Rules->DropPod.Count(), 2);
    EXPECT_STREQ(Rules->DropPod[0]->IniName, "EXPSMALL");
    EXPECT_EQ(Rules->Smoke, Rules->Smoke2);
    EXPECT_STREQ(Rules->InfantryExplode->IniName, "EXPLARGE");
    EXPECT_EQ(Rules->Parachute, nullptr);
    EXPECT_EQ(Rules->WaypointAnimationSpeed, 12);
    EXPECT_EQ(Rules->ConditionGreen, 1.0);
}

// The effects' rules resolve to the generated types: the storm's pictures
// (wide clouds, tall bolts) and a strike warhead of its own, so that no
// plain blast takes the bolt's explosion; radiation values; the bomb,
// disarm, erasure and radiation weapons on their placed-only types.
TEST(TinyRules, TheEffectTypesAndValuesResolve)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const auto frames = [](const TypeList<AnimTypeClass*>& list, int32_t i) {
        const ShapeFile* const image = i < list.Count() ? list[i]->Get_Image() : nullptr;
        return image != nullptr ? image->Get_Frame_Count() : -1;
    };
    ASSERT_EQ(Rules->WeatherConClouds.Count(), 2);
    ASSERT_EQ(Rules->WeatherConBolts.Count(), 2);
    EXPECT_EQ(frames(Rules->WeatherConClouds, 1), 16);
    EXPECT_EQ(frames(Rules->WeatherConBolts, 1), 8);
    EXPECT_GT(Rules->WeatherConBolts[0]->Get_Image()->Get_Height(), Rules->WeatherConClouds[0]->Get_Image()->Get_Height());
    ASSERT_NE(Rules->WeatherConBoltExplosion, nullptr);
    EXPECT_STREQ(Rules->WeatherConBoltExplosion->IniName, "BOLTEXP");
    ASSERT_NE(Rules->LightningWarhead, nullptr);
    EXPECT_NE(Rules->LightningWarhead, WarheadTypeClass::Find_Or_Make("HE"));
    ASSERT_TRUE(Rules->EMPulseSparkles && Rules->WarpAway && Rules->RadSiteWarhead);
    EXPECT_STREQ(Rules->EMPulseSparkles->IniName, "EMPSPARK");
    EXPECT_TRUE(Rules->RadSiteWarhead->Radiation);
    EXPECT_EQ(Rules->RadLevelMax, 500);
    EXPECT_FLOAT_EQ(float(Rules->RadLevelFactor), 0.2f);
    EXPECT_EQ(Rules->RadColor.Green, 255);
    EXPECT_TRUE(Rules->CanDetonateTimeBomb);
    EXPECT_FALSE(Rules->CanDetonateDeathBomb);

    struct WeaponCase {
        const char* Type;
        int32_t Slot;
        bool WarheadTypeClass::* Flag;
    };
    const WeaponCase weapons[] = {
        {"BOMBER", 0, &WarheadTypeClass::TavoBomb},
        {"BOMBER", 1, &WarheadTypeClass::BombDisarm},
        {"SAPPER", 0, &WarheadTypeClass::BombDisarm},
        {"CHRONO", 0, &WarheadTypeClass::Temporal},
        {"RADMAN", 0, &WarheadTypeClass::Radiation},
    };
    for (const WeaponCase& c : weapons) {
        const InfantryTypeClass* const type = w.Type<InfantryTypeClass>(c.Type);
        ASSERT_NE(type, nullptr) << c.Type;
        const WeaponTypeClass* const weapon = type->Weapon_Record(c.Slot)->Weapon;
        ASSERT_TRUE(weapon != nullptr && weapon->Warhead != nullptr) << c.Type << " " << c.Slot;
        EXPECT_TRUE(weapon->Warhead->*c.Flag) << c.Type << " " << c.Slot;
        EXPECT_EQ(type->TechLevel, -1) << c.Type << " is never built";
    }
    EXPECT_GT(w.Type<InfantryTypeClass>("RADMAN")->Weapon_Record(0)->Weapon->RadLevel, 0);
    EXPECT_TRUE(w.Type<InfantryTypeClass>("BOMBER")->Tavo);
    EXPECT_EQ(w.Type<InfantryTypeClass>("SAPPER")->BombSight, 8);
    EXPECT_TRUE(w.Type<InfantryTypeClass>("CHRONO")->Trainable);
    const UnitTypeClass* const visceroid = w.Type<UnitTypeClass>("VISC");
    ASSERT_NE(visceroid, nullptr);
    EXPECT_TRUE(visceroid->SmallVisceroid && visceroid->LargeVisceroid);
    EXPECT_TRUE(Building("MARKER").InvisibleInGame);
}

TEST(TinyRules, TheComputerPlayerDifficultyAndMultiplayerSectionsAreRead)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();

    ASSERT_EQ(Rules->BuildConst.Count(), 1);
    EXPECT_STREQ(Rules->BuildConst[0]->IniName, "YARD");
    ASSERT_EQ(Rules->BuildDefense.Count(), 1);
    EXPECT_STREQ(Rules->BuildDefense[0]->IniName, "TURRET");
    EXPECT_EQ(Rules->BuildTech.Count(), 0);
    EXPECT_EQ(Rules->MaxIQLevels, 5);

    EXPECT_EQ(Rules->Difficulties[0].FirePower, 1.25);
    EXPECT_EQ(Rules->Difficulties[0].Cost, 0.75);
    EXPECT_TRUE(Rules->Difficulties[0].BuildSlowdown);
    EXPECT_EQ(Rules->Difficulties[1].Cost, 1.0);
    EXPECT_FALSE(Rules->Difficulties[2].DestroyWalls);

    // A house's handicap comes from the record of its difficulty.
    ASSERT_GT(Houses.Count(), 0);
    HouseClass& house = *Houses[0];
    ASSERT_NE(house.Type, nullptr);
    ASSERT_EQ(house.Type->Firepower, 1.0);
    house.Assign_Handicap(0);
    EXPECT_EQ(house.FirepowerBias, 1.25);
    house.Assign_Handicap(2);
    EXPECT_EQ(house.FirepowerBias, 0.75);

    EXPECT_EQ(Rules->Money, 10000);
    EXPECT_TRUE(Rules->Shroud);
    ASSERT_EQ(Rules->HSBuilding.Count(), 1);
    EXPECT_STREQ(Rules->HSBuilding[0]->IniName, "POWER");
    EXPECT_STREQ(Rules->NukeProjectile->IniName, "ProjArc");
    EXPECT_STREQ(Rules->NukeDown->IniName, "ProjStraight");
    EXPECT_STREQ(Rules->NukeWarhead->IniName, "HE");
}

// What a loaded world's rules are: every type's CRC under its ID, in the
// order made, and every field of the rules' key tables.
std::vector<std::string> Rules_State()
{
    std::vector<std::string> state;
    for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
        CRCAccumulator crc;
        AbstractTypes[i]->Compute_CRC(crc);
        state.push_back(std::string(AbstractTypes[i]->IniName) + " " + std::to_string(crc.Value()));
    }
    for (const std::span<const RulesKey> table :
         {General_Keys(), Combat_Damage_Keys(), Radiation_Keys(), Elevation_Model_Keys(), Wall_Model_Keys(),
          Jumpjet_Controls_Keys(), Audio_Visual_Keys(), AI_Keys(), IQ_Keys(), Multiplayer_Dialog_Settings_Keys(),
          Special_Weapons_Keys(), Crate_Rules_Keys()}) {
        for (const RulesKey& row : table) {
            state.push_back(std::string(row.Key) + "=" + Field_Text(*Rules, row));
        }
    }
    return state;
}

// A second load of the same rules makes the same types and fields: nothing
// of the first load is left to change the second.
TEST(DemoRules, LoadedTwiceTheRulesAreTheSame)
{
    std::vector<std::string> first;
    {
        TestWorld w("demo2");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        first = Rules_State();
    }
    ASSERT_GT(first.size(), 100u);
    TestWorld w("demo2");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const std::vector<std::string> second = Rules_State();
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i], first[i]);
    }
}

}  // namespace
