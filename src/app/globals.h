#pragma once
#include <cstdint>
#include <span>

#include "foundation/countdown.h"
#include "foundation/rect.h"
#include "foundation/vector.h"
#include "objects/core/forward.h"

// The registries: one list of pointers per class, in order of addition. A
// constructor adds its object and the destructor removes it; the lists own
// nothing and keep their storage when emptied.
extern DynamicVectorClass<IsometricTileClass*> IsoTiles;
extern DynamicVectorClass<ScriptClass*> Scripts;
extern DynamicVectorClass<VoxelAnimClass*> VoxelAnimList;
extern DynamicVectorClass<WarheadTypeClass*> WarheadTypeHeap;
extern DynamicVectorClass<WeaponTypeClass*> WeaponTypeHeap;
extern DynamicVectorClass<AITriggerTypeClass*> AITriggerTypes;
extern DynamicVectorClass<TriggerTypeClass*> TriggerTypes;
extern DynamicVectorClass<TriggerClass*> Triggers;
extern DynamicVectorClass<BuildingLightClass*> BuildingLights;
extern DynamicVectorClass<ParticleSystemClass*> ParticleSystemList;
extern DynamicVectorClass<TubeClass*> Tubes;
extern DynamicVectorClass<WaveClass*> Waves;
extern DynamicVectorClass<BulletClass*> Bullets;
extern DynamicVectorClass<OverlayClass*> Overlays;
extern DynamicVectorClass<ParticleClass*> ParticleList;
extern DynamicVectorClass<SmudgeClass*> Smudges;
extern DynamicVectorClass<TerrainClass*> Terrains;
extern DynamicVectorClass<InfantryClass*> Infantry;
extern DynamicVectorClass<BuildingClass*> Buildings;
extern DynamicVectorClass<AircraftClass*> Aircraft;
extern DynamicVectorClass<UnitClass*> Units;
extern DynamicVectorClass<HouseClass*> Houses;
extern DynamicVectorClass<AnimClass*> AnimList;
extern DynamicVectorClass<TeamClass*> Teams;
extern DynamicVectorClass<FactoryClass*> Factories;
extern DynamicVectorClass<CampaignClass*> Campaigns;
extern DynamicVectorClass<SideClass*> SideHeap;
extern DynamicVectorClass<HouseTypeClass*> HouseTypeRegistry;
extern DynamicVectorClass<TaskForceClass*> TaskForces;
extern DynamicVectorClass<TeamTypeClass*> TeamTypes;
extern DynamicVectorClass<ScriptTypeClass*> ScriptTypes;
extern DynamicVectorClass<OverlayTypeClass*> OverlayTypeRegistry;
extern DynamicVectorClass<SmudgeTypeClass*> SmudgeTypeHeap;
extern DynamicVectorClass<TerrainTypeClass*> TerrainTypeHeap;
extern DynamicVectorClass<BuildingTypeClass*> BuildingTypeRegistry;
extern DynamicVectorClass<AircraftTypeClass*> AircraftTypeRegistry;
extern DynamicVectorClass<UnitTypeClass*> UnitTypeHeap;
extern DynamicVectorClass<AnimTypeClass*> AnimTypeRegistry;
extern DynamicVectorClass<InfantryTypeClass*> InfantryTypeRegistry;
extern DynamicVectorClass<BulletTypeClass*> BulletTypeRegistry;
extern DynamicVectorClass<VoxelAnimTypeClass*> VoxelAnimTypeHeap;
extern DynamicVectorClass<IsometricTileTypeClass*> IsoTileTypes;
extern DynamicVectorClass<ParticleTypeClass*> ParticleTypeRegistry;
extern DynamicVectorClass<ParticleSystemTypeClass*> ParticleSystemTypeRegistry;
extern DynamicVectorClass<SuperWeaponTypeClass*> SuperWeaponTypeHeap;
extern DynamicVectorClass<SuperClass*> SuperHeap;
// The super weapons made available; SuperClass adds and removes them.
extern DynamicVectorClass<SuperClass*> EnabledSupers;
extern DynamicVectorClass<TechnoClass*> Technos;
extern DynamicVectorClass<TechnoTypeClass*> TechnoTypeRegistry;
// Every object, on the map or off it.
extern DynamicVectorClass<ObjectClass*> Objects;
// Every type, in the order of construction.
extern DynamicVectorClass<AbstractTypeClass*> AbstractTypes;
// Animations kept apart from AnimList by the animation and foot classes.
extern DynamicVectorClass<AnimClass*> SecondaryAnims;
// The selection; its first entry leads it.
extern DynamicVectorClass<ObjectClass*> CurrentObjects;
// The tags that cell entry springs (event 24; the map's detach of a tag
// takes it out), and the tags that the logic pass offers its events every
// frame. The scenario start fills both by the tags' attach bits.
extern DynamicVectorClass<TagClass*> TagListA;
extern DynamicVectorClass<TagClass*> TagListB;
extern DynamicVectorClass<ObjectTypeClass*> ObjectTypes;
extern DynamicVectorClass<FootClass*> FootHeap;
extern DynamicVectorClass<CaptureManagerClass*> CaptureManagers;
extern DynamicVectorClass<ParasiteClass*> Parasites;
extern DynamicVectorClass<SpawnManagerClass*> SpawnManagers;
// A registry the save writes in its place and nothing fills: always empty.
extern DynamicVectorClass<AbstractClass*> ReservedObjects;

// The tracker lists: the holders that must let go of an object of their kind
// when it leaves the game. DeadObjects holds the objects whose deletion is
// put off.
extern DynamicVectorClass<AbstractClass*> ObjectTrackers;
extern DynamicVectorClass<AbstractClass*> AnimTrackers;
extern DynamicVectorClass<AbstractClass*> HouseTrackers;
extern DynamicVectorClass<AbstractClass*> TypeTrackers;
extern DynamicVectorClass<AbstractClass*> FactoryTrackers;
extern DynamicVectorClass<AbstractClass*> TeamTrackers;
extern DynamicVectorClass<AbstractClass*> TriggerTrackers;
extern DynamicVectorClass<AbstractClass*> TagTrackers;
extern DynamicVectorClass<AbstractClass*> ActionEventTrackers;
extern DynamicVectorClass<AbstractClass*> WaypointTrackers;
extern DynamicVectorClass<AbstractClass*> NeuronTrackers;
extern DynamicVectorClass<AbstractClass*> DeadObjects;

// The palettes of the game; all black until game initialisation loads them.
// The tile palette is the target of every converter.
extern PaletteClass GamePalette;
extern PaletteClass GamePaletteTwin;
extern PaletteClass GamePaletteCopy;
extern PaletteClass AuxPalette;
extern PaletteClass UnitPalette;
extern PaletteClass WaypointPalette;
extern PaletteClass VoxelPaletteColors;

// The key that deciphers archive indexes; empty until start-up loads it.
extern PKey FastKey;

// The screen, the tactical view and the sidebar, in screen pixels.
extern TRect<int32_t> ScreenRect;
extern TRect<int32_t> ViewRect;
extern TRect<int32_t> SidebarRect;
// The command line's quiet load: a scenario's reading recalculates the tile
// lighting.
inline bool QuietLoad = false;

// The game loop's two frame countdowns (the first in 16-ms ticks) and the
// network dialogs' countdown, started at start-up with nothing to count.
extern TickCountdown FrameCountdownTimer;
extern MsecCountdown NetDialogCountdown;
// The third keeps the system timer at millisecond resolution while it lives.
extern TimerPeriodCountdown NetFrameCountdownTimer;

// Where the drawing code packs voxel images.
extern ImageArenaClass ImageArena;
extern OSVersionRecord OSVersion;
// Random bytes for seeds and keys.
extern RandomStraw CryptRandom;
extern GetCDClass CDList;

// What app/globals.cpp built, in order: each global's name and address.
struct GlobalRecord {
    const char* Name;
    const void* Address;
};
std::span<const GlobalRecord> Globals_In_Construction_Order();
// From now on each of those globals reports its name as it is destroyed at
// exit, just before it goes.
void Watch_Global_Destruction(void (*watcher)(const char* name));
