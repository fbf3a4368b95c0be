// The program's global objects, defined in the order they must be built;
// the language destroys them at exit in the exact reverse. A registry's
// destructor frees only its own storage, never the objects it lists.
#include "app/globals.h"

#include "ai/house.h"
#include "app/application.h"
#include "app/get_cd.h"
#include "app/message_pump.h"
#include "app/os_record.h"
#include "app/timer_period.h"
#include "app/version.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/sorted_index.h"
#include "game/audio/theme.h"
#include "game/command.h"
#include "game/event.h"
#include "game/logic.h"
#include "game/queue.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/surface/dsurface.h"
#include "graphics/voxel/image_arena.h"
#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/vox_lib.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/text/game_ini.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "map/path/astar.h"
#include "net/serial/null_modem.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "objects/core/mission.h"
#include "objects/core/radio.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_tracker.h"
#include "objects/core/target.h"
#include "objects/effects/bomb_list.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/options.h"

namespace {

// The record of construction. Zero-initialised, so it is ready before the
// first global is built.
constexpr int32_t MAX_GLOBALS = 200;
GlobalRecord Built[MAX_GLOBALS];
// Also the index of the next free record. Marks built once it reaches 200 go unrecorded but still
// report their destruction.
int32_t BuiltCount;
// Null until a watcher is set. A plain pointer has no destructor, so it stays readable while the
// globals are torn down.
void (*DestructionWatcher)(const char* name);

// Follows each global: built right after it, destroyed right before it.
class GlobalMark {
public:
    // Keeps the pointer, not a copy: the text must live until exit, as the string literals from
    // MARK do.
    GlobalMark(const char* name, const void* address)
        : Name(name)
    {
        if (BuiltCount < MAX_GLOBALS) {
            Built[BuiltCount++] = {name, address};
        }
    }

    // Runs while the marked global is still whole, so the watcher can still look at it.
    ~GlobalMark()
    {
        if (DestructionWatcher != nullptr) {
            DestructionWatcher(Name);
        }
    }

    GlobalMark(const GlobalMark&) = delete;
    GlobalMark& operator=(const GlobalMark&) = delete;

private:
    const char* Name;
};

// Deletes the voxel libraries that start-up loaded.
struct VoxelLibraryRelease {
    // Reads the two pointers at exit and frees what they hold by then. Deleting null does nothing,
    // which covers a run that ends before the libraries are loaded.
    ~VoxelLibraryRelease()
    {
        delete VoxLib;
        delete MotLib;
    }
};

}  // namespace

// MARK(Logic) defines the constant LogicMark with the name "Logic" and the address of Logic. Keep
// it directly after its global: anything defined between the two would be destroyed between the
// report and the destruction it announces. A constant at namespace scope is private to this file,
// so mark names cannot clash with another file's.
#define MARK(name) const GlobalMark name##Mark(#name, &name)

// The shell's services, the screen and the lists the lower services fill.
AStarPathFinderClass PathFinder; MARK(PathFinder);
// What a destructor still needs must stand above its global. The language fixes this order within
// one file, not against globals defined in other files.
BombListClass BombList; MARK(BombList);
SortedIndexClass<const CommandClass*> HotkeyIndex; MARK(HotkeyIndex);
DynamicVectorClass<const CommandClass*> Commands; MARK(Commands);
DynamicVectorClass<IsometricTileClass*> IsoTiles; MARK(IsoTiles);
LogicClass Logic; MARK(Logic);
// The map's destructor empties the resource and vein work lists: their
// registries outlive it.
DynamicVectorClass<XeloriteClass*> Xelorites; MARK(Xelorites);
DynamicVectorClass<VeinholeMonsterClass*> VeinholeMonsters; MARK(VeinholeMonsters);
// The palettes, rectangles and registries further down are already gone when the map's destructor
// runs; it can use the globals above.
MouseClass GameMap; MARK(GameMap);
PaletteClass GamePalette; MARK(GamePalette);
PaletteClass GamePaletteTwin; MARK(GamePaletteTwin);
PaletteClass GamePaletteCopy; MARK(GamePaletteCopy);
PaletteClass AuxPalette; MARK(AuxPalette);
PaletteClass UnitPalette; MARK(UnitPalette);
PaletteClass WaypointPalette; MARK(WaypointPalette);
PaletteClass VoxelPaletteColors; MARK(VoxelPaletteColors);
PKey FastKey; MARK(FastKey);
// Screen and view start equal, 640 by 400 at the origin, so the view covers the whole screen until
// it is set otherwise.
TRect<int32_t> ScreenRect(0, 0, 640, 400); MARK(ScreenRect);
TRect<int32_t> ViewRect(0, 0, 640, 400); MARK(ViewRect);
TRect<int32_t> SidebarRect; MARK(SidebarRect);
GameINIClass ArtINI; MARK(ArtINI);
GameINIClass AIINI; MARK(AIINI);
DynamicVectorClass<ScriptClass*> Scripts; MARK(Scripts);
TickCountdown FrameCountdownTimer(0); MARK(FrameCountdownTimer);
MsecCountdown NetDialogCountdown(0); MARK(NetDialogCountdown);
TimerPeriodCountdown NetFrameCountdownTimer; MARK(NetFrameCountdownTimer);
DynamicVectorClass<VoxelAnimClass*> VoxelAnimList; MARK(VoxelAnimList);
// The constructor's default size applies: 4000000 bytes are asked for during static
// initialisation. If that fails, the arena has null pointers and the program goes on.
ImageArenaClass ImageArena; MARK(ImageArena);
DynamicVectorClass<WarheadTypeClass*> WarheadTypeHeap; MARK(WarheadTypeHeap);
DynamicVectorClass<WeaponTypeClass*> WeaponTypeHeap; MARK(WeaponTypeHeap);
OSVersionRecord OSVersion; MARK(OSVersion);

// At exit the registries below are destroyed before this object, the screen, palette and INI
// objects above after it. Its destructor may use the latter but not the former.
ApplicationClass Application; MARK(Application);

// The registries of the game's classes.
DynamicVectorClass<AITriggerTypeClass*> AITriggerTypes; MARK(AITriggerTypes);
DynamicVectorClass<TriggerTypeClass*> TriggerTypes; MARK(TriggerTypes);
DynamicVectorClass<TriggerClass*> Triggers; MARK(Triggers);
DynamicVectorClass<BuildingLightClass*> BuildingLights; MARK(BuildingLights);
DynamicVectorClass<ParticleSystemClass*> ParticleSystemList; MARK(ParticleSystemList);
DynamicVectorClass<TubeClass*> Tubes; MARK(Tubes);
DynamicVectorClass<WaveClass*> Waves; MARK(Waves);
DynamicVectorClass<BulletClass*> Bullets; MARK(Bullets);
DynamicVectorClass<OverlayClass*> Overlays; MARK(Overlays);
DynamicVectorClass<ParticleClass*> ParticleList; MARK(ParticleList);
DynamicVectorClass<SmudgeClass*> Smudges; MARK(Smudges);
DynamicVectorClass<TerrainClass*> Terrains; MARK(Terrains);
DynamicVectorClass<InfantryClass*> Infantry; MARK(Infantry);
DynamicVectorClass<BuildingClass*> Buildings; MARK(Buildings);
DynamicVectorClass<AircraftClass*> Aircraft; MARK(Aircraft);
DynamicVectorClass<UnitClass*> Units; MARK(Units);
DynamicVectorClass<HouseClass*> Houses; MARK(Houses);
DynamicVectorClass<AnimClass*> AnimList; MARK(AnimList);
DynamicVectorClass<TeamClass*> Teams; MARK(Teams);
DynamicVectorClass<FactoryClass*> Factories; MARK(Factories);
DynamicVectorClass<CampaignClass*> Campaigns; MARK(Campaigns);
DynamicVectorClass<SideClass*> SideHeap; MARK(SideHeap);
DynamicVectorClass<HouseTypeClass*> HouseTypeRegistry; MARK(HouseTypeRegistry);
DynamicVectorClass<TaskForceClass*> TaskForces; MARK(TaskForces);
DynamicVectorClass<TeamTypeClass*> TeamTypes; MARK(TeamTypes);
DynamicVectorClass<ScriptTypeClass*> ScriptTypes; MARK(ScriptTypes);
DynamicVectorClass<OverlayTypeClass*> OverlayTypeRegistry; MARK(OverlayTypeRegistry);
DynamicVectorClass<SmudgeTypeClass*> SmudgeTypeHeap; MARK(SmudgeTypeHeap);
DynamicVectorClass<TerrainTypeClass*> TerrainTypeHeap; MARK(TerrainTypeHeap);
DynamicVectorClass<BuildingTypeClass*> BuildingTypeRegistry; MARK(BuildingTypeRegistry);
DynamicVectorClass<AircraftTypeClass*> AircraftTypeRegistry; MARK(AircraftTypeRegistry);
DynamicVectorClass<UnitTypeClass*> UnitTypeHeap; MARK(UnitTypeHeap);
DynamicVectorClass<AnimTypeClass*> AnimTypeRegistry; MARK(AnimTypeRegistry);
DynamicVectorClass<InfantryTypeClass*> InfantryTypeRegistry; MARK(InfantryTypeRegistry);
DynamicVectorClass<BulletTypeClass*> BulletTypeRegistry; MARK(BulletTypeRegistry);
DynamicVectorClass<VoxelAnimTypeClass*> VoxelAnimTypeHeap; MARK(VoxelAnimTypeHeap);
DynamicVectorClass<IsometricTileTypeClass*> IsoTileTypes; MARK(IsoTileTypes);
DynamicVectorClass<ParticleTypeClass*> ParticleTypeRegistry; MARK(ParticleTypeRegistry);
DynamicVectorClass<ParticleSystemTypeClass*> ParticleSystemTypeRegistry; MARK(ParticleSystemTypeRegistry);
DynamicVectorClass<SuperWeaponTypeClass*> SuperWeaponTypeHeap; MARK(SuperWeaponTypeHeap);
DynamicVectorClass<SuperClass*> SuperHeap; MARK(SuperHeap);
DynamicVectorClass<SuperClass*> EnabledSupers; MARK(EnabledSupers);
DynamicVectorClass<TechnoClass*> Technos; MARK(Technos);
DynamicVectorClass<TechnoTypeClass*> TechnoTypeRegistry; MARK(TechnoTypeRegistry);
DynamicVectorClass<ObjectClass*> Objects; MARK(Objects);
DynamicVectorClass<AbstractTypeClass*> AbstractTypes; MARK(AbstractTypes);
DynamicVectorClass<AnimClass*> SecondaryAnims; MARK(SecondaryAnims);

// The single objects of the game and the shell.
MarovianZolClassFactory ApplicationFactory; MARK(ApplicationFactory);
// One mark covers the whole array: the watcher hears the name once, before the elements are
// destroyed from last to first.
MissionControlClass MissionControl[MISSION_COUNT]; MARK(MissionControl);
// Has no MARK, so the record leaves it out. A plain integer with a constant start value is set
// before any constructor runs and needs no destruction, so its place in the order does not matter.
int32_t RadioParameter = 0;
RandomStraw CryptRandom; MARK(CryptRandom);
DynamicVectorClass<ObjectClass*> CurrentObjects; MARK(CurrentObjects);
VersionClass ProgramVersion; MARK(ProgramVersion);
// For a pointer global the record holds the address of the pointer itself, not of the object it
// leads to.
VoxLibClass* VoxLib = nullptr; MARK(VoxLib);
MotLibClass* MotLib = nullptr; MARK(MotLib);
// Must stay below VoxLib and MotLib. The libraries are deleted after the globals below are gone,
// whose destructors may therefore still use them, and before the marks of MotLib and VoxLib
// report. Destructors of globals above run too late to use them.
const VoxelLibraryRelease VoxelLibraries;
OptionsClass Options; MARK(Options);
ThemeClass Theme; MARK(Theme);
QueueClass<EventClass, 128> OutList; MARK(OutList);
QueueClass<EventClass, 16384> DoList; MARK(DoList);
QueueClass<EventClass, 256> MissionBatch; MARK(MissionBatch);
DynamicVectorClass<TagClass*> TagListA; MARK(TagListA);
DynamicVectorClass<TagClass*> TagListB; MARK(TagListB);
// Built before NullModem and IPXManager and so outlives both: their destructors may use the
// session, its own must not use them.
SessionClass Session; MARK(Session);
NullModemClass NullModem(16, 16, 230, 0x1234); MARK(NullModem);
IPXManagerClass IPXManager(455, 564, 160, 32, 0x8813, 0xAA03); MARK(IPXManager);
GetCDClass CDList; MARK(CDList);

// The message pump's lists.
DynamicVectorClass<HWND> ModelessDialogs; MARK(ModelessDialogs);
// Unlike the pointer lists around it, this one holds its entries by value, so they go with the
// list.
DynamicVectorClass<AcceleratorTracker> Accelerators; MARK(Accelerators);

// Lists and indexes of the object model.
DynamicVectorClass<ObjectTypeClass*> ObjectTypes; MARK(ObjectTypes);
DynamicVectorClass<FootClass*> FootHeap; MARK(FootHeap);
DynamicVectorClass<CaptureManagerClass*> CaptureManagers; MARK(CaptureManagers);
DynamicVectorClass<ParasiteClass*> Parasites; MARK(Parasites);
DynamicVectorClass<SpawnManagerClass*> SpawnManagers; MARK(SpawnManagers);
DynamicVectorClass<AbstractClass*> ReservedObjects; MARK(ReservedObjects);
DynamicVectorClass<AbstractClass*> ObjectTrackers; MARK(ObjectTrackers);
DynamicVectorClass<AbstractClass*> AnimTrackers; MARK(AnimTrackers);
DynamicVectorClass<AbstractClass*> HouseTrackers; MARK(HouseTrackers);
DynamicVectorClass<AbstractClass*> TypeTrackers; MARK(TypeTrackers);
DynamicVectorClass<AbstractClass*> FactoryTrackers; MARK(FactoryTrackers);
DynamicVectorClass<AbstractClass*> TeamTrackers; MARK(TeamTrackers);
DynamicVectorClass<AbstractClass*> TriggerTrackers; MARK(TriggerTrackers);
DynamicVectorClass<AbstractClass*> TagTrackers; MARK(TagTrackers);
DynamicVectorClass<AbstractClass*> ActionEventTrackers; MARK(ActionEventTrackers);
DynamicVectorClass<AbstractClass*> WaypointTrackers; MARK(WaypointTrackers);
DynamicVectorClass<AbstractClass*> NeuronTrackers; MARK(NeuronTrackers);
// Destroying this list at exit deletes none of the objects still waiting in it.
DynamicVectorClass<AbstractClass*> DeadObjects; MARK(DeadObjects);
SortedIndexClass<AbstractClass*> TargetIndex; MARK(TargetIndex);
SwizzleManagerClass SwizzleManager; MARK(SwizzleManager);
TechnoTrackerClass TechnoTracker; MARK(TechnoTracker);

// Made by start-up.
ScenarioClass* Scen = nullptr; MARK(Scen);
RulesClass* Rules = nullptr; MARK(Rules);
Tactical* TacticalMap = nullptr; MARK(TacticalMap);
HouseClass* PlayerPtr = nullptr; MARK(PlayerPtr);
DSurface* PrimarySurface = nullptr; MARK(PrimarySurface);
DSurface* HiddenSurface = nullptr; MARK(HiddenSurface);
DSurface* AlternateSurface = nullptr; MARK(AlternateSurface);
DSurface* CompositeSurface = nullptr; MARK(CompositeSurface);
DSurface* TileSurface = nullptr; MARK(TileSurface);
DSurface* SidebarSurface = nullptr; MARK(SidebarSurface);
ConvertClass* TileDrawer = nullptr; MARK(TileDrawer);
ConvertClass* AnimDrawer = nullptr; MARK(AnimDrawer);
ConvertClass* PaletteDrawer = nullptr; MARK(PaletteDrawer);
ConvertClass* UnitDrawer = nullptr; MARK(UnitDrawer);
ConvertClass* CameoDrawer = nullptr; MARK(CameoDrawer);
// The last global: its record closes the list and its name is the first the watcher hears at exit,
// followed by CameoDrawer and UnitDrawer. A global added below it would be destroyed before all
// the others here.
ConvertClass* GrafTextDrawer = nullptr; MARK(GrafTextDrawer);

// A view of the record, not a copy: PathFinder first, then BombList. It covers what is built at
// the time of the call, so another file's global that asks during its own construction may see a
// short or empty list. Records are not erased at exit, when an address may belong to an object
// already destroyed.
std::span<const GlobalRecord> Globals_In_Construction_Order()
{
    return {Built, size_t(BuiltCount)};
}

// Holds one watcher: a second call replaces the first, null turns reporting off. The watcher runs
// during static destruction and must not use globals already gone; when it hears "Logic", for
// example, GameMap no longer exists.
void Watch_Global_Destruction(void (*watcher)(const char* name))
{
    DestructionWatcher = watcher;
}
