/*
 * Saves the running game into a compound file and loads it back. Save_Game writes to a temporary
 * file through Write_Save and renames it when done; Load_Game checks the file's summary, then
 * empties the game and refills it. Between them stand two step tables, PutAllRows and GetAllRows,
 * which Run_Steps walks over one compressed stream. That stream has no names or lengths between
 * steps, so both tables must keep the same order. Pointers travel as keys: loading queues a fix-up
 * for each key it reads, and the pointers can be used only after SwizzleManager.Resolve in
 * Load_Game.
 */
#include "objects/effects/particle_system.h"
#include "objects/core/save_game.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ai/ai_trigger_type.h"
#include "ai/factory.h"
#include "ai/house.h"
#include "game/audio/theme.h"
#include "game/audio/voc.h"
#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/super.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/class_factories.h"
#include "app/clear_lists.h"
#include "app/globals.h"
#include "app/side_archives.h"
#include "app/theater_setup.h"
#include "audio/vox.h"
#include "display/mouse.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "platform/com/file_time.h"
#include "foundation/debug.h"
#include "foundation/wide_string.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "game/main_loop.h"
#include "game/queue_ai.h"
#include "io/text/string_table.h"
#include "locomotion/tube.h"
#include "map/map.h"
#include "map/objects/fogged_object.h"
#include "map/objects/terrain.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "map/theater/light_source.h"
#include "net/session/session.h"
#include "objects/core/capture_manager.h"
#include "objects/core/cstream.h"
#include "objects/core/object.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission.h"
#include "objects/core/save_info.h"
#include "objects/core/parasite.h"
#include "objects/core/save_stream.h"
#include "objects/core/spawn_manager.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_tracker.h"
#include "objects/effects/alpha_shape.h"
#include "objects/effects/anim.h"
#include "objects/effects/bomb.h"
#include "objects/effects/bomb_list.h"
#include "objects/effects/building_light.h"
#include "objects/effects/bullet.h"
#include "objects/effects/em_pulse.h"
#include "objects/effects/lightning_storm.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/rad_site.h"
#include "objects/effects/temporal.h"
#include "objects/effects/voxel_anim.h"
#include "objects/effects/wave.h"
#include "objects/units/aircraft.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "platform/com/class_objects.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage/compound_file.h"
#include "platform/os/user_folder.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/powerup_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"
#include "rules/side.h"
#include "rules/smudge_type.h"
#include "rules/super_weapon_type.h"
#include "rules/terrain_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/end_game.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_rows.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"
#include "scenario/waypoint_path.h"

// Hooks that may be unset: Prepare_Surfaces passes over a null Allocate_Surfaces, and Load_Game a
// null UI_Art_Refresh.
SaveGameRowTable SaveGameRows;

namespace {

// The titles of the work that fills the steps still empty.
constexpr const char* SCENARIO_START = "Team types, AI trigger types, the scenario file, start and clear, multiplayer set-up";
constexpr const char* RADAR = "Radar";
constexpr const char* SIDEBAR = "Power bar, sidebar, cameo clicks, sidebar drawing";
constexpr const char* KAMIKAZE = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
constexpr const char* INTERFACE_ART = "Interface artwork, frames, map-selection engine; UI art pack";

// ---- the registries ----

template <class T, DynamicVectorClass<T*>& List>
constexpr SavedRegistry Registry(int32_t number, const char* name)
{
    // The two lambdas capture nothing, so they become plain function pointers, and they look at
    // List when called. The count is therefore the registry's count at that moment, which
    // Delete_Refused needs when it compares counts before and after a record.
    return {number, name, T::ClassID, [] { return List.Count(); },
            [](int32_t index) -> AbstractClass* { return List[index]; }};
}
// A class whose registry is not declared yet: saved as empty.
template <class T>
constexpr SavedRegistry Unlisted(int32_t number, const char* name)
{
    // With a null Count, Save_Vector writes a count of 0, and Load_Vector accepts no count above
    // 0, so the null Entry is not called.
    return {number, name, T::ClassID, nullptr, nullptr};
}

// Each_Registry finds number n at index n - 1 and does not look at the number in the row, so the
// rows must stay in ascending order without gaps. A row put in the middle would shift the later
// ones, and the ranges in PutAllRows and GetAllRows would then name other registries.
const SavedRegistry Registries[] = {
    Registry<AnimTypeClass, AnimTypeRegistry>(1, "AnimTypeClass"),
    Registry<TubeClass, Tubes>(2, "TubeClass"),
    Registry<HouseTypeClass, HouseTypeRegistry>(3, "HouseTypeClass"),
    Registry<HouseClass, Houses>(4, "HouseClass"),
    Registry<UnitClass, Units>(5, "UnitClass"),
    Registry<UnitTypeClass, UnitTypeHeap>(6, "UnitTypeClass"),
    Registry<InfantryTypeClass, InfantryTypeRegistry>(7, "InfantryTypeClass"),
    Registry<InfantryClass, Infantry>(8, "InfantryClass"),
    Registry<BuildingTypeClass, BuildingTypeRegistry>(9, "BuildingTypeClass"),
    Registry<BuildingClass, Buildings>(10, "BuildingClass"),
    Registry<AircraftTypeClass, AircraftTypeRegistry>(11, "AircraftTypeClass"),
    Registry<AircraftClass, Aircraft>(12, "AircraftClass"),
    Registry<AnimClass, AnimList>(13, "AnimClass"),
    Registry<TaskForceClass, TaskForces>(14, "TaskForceClass"),
    Registry<TeamTypeClass, TeamTypes>(15, "TeamTypeClass"),
    Registry<TeamClass, Teams>(16, "TeamClass"),
    Registry<ScriptTypeClass, ScriptTypes>(17, "ScriptTypeClass"),
    Registry<ScriptClass, Scripts>(18, "ScriptClass"),
    Registry<TagTypeClass, TagTypes>(19, "TagTypeClass"),
    Registry<TagClass, Tags>(20, "TagClass"),
    Registry<TriggerTypeClass, TriggerTypes>(21, "TriggerTypeClass"),
    Registry<TriggerClass, Triggers>(22, "TriggerClass"),
    Registry<AITriggerTypeClass, AITriggerTypes>(23, "AITriggerTypeClass"),
    Registry<TActionClass, TActions>(24, "TActionClass"),
    Registry<TEventClass, TEvents>(25, "TEventClass"),
    Registry<FactoryClass, Factories>(26, "FactoryClass"),
    Registry<VoxelAnimTypeClass, VoxelAnimTypeHeap>(27, "VoxelAnimTypeClass"),
    Registry<VoxelAnimClass, VoxelAnimList>(28, "VoxelAnimClass"),
    Registry<WarheadTypeClass, WarheadTypeHeap>(29, "WarheadTypeClass"),
    Registry<WeaponTypeClass, WeaponTypeHeap>(30, "WeaponTypeClass"),
    Registry<ParticleTypeClass, ParticleTypeRegistry>(31, "ParticleTypeClass"),
    Registry<ParticleClass, ParticleList>(32, "ParticleClass"),
    Registry<ParticleSystemTypeClass, ParticleSystemTypeRegistry>(33, "ParticleSystemTypeClass"),
    Registry<ParticleSystemClass, ParticleSystemList>(34, "ParticleSystemClass"),
    Registry<BulletTypeClass, BulletTypeRegistry>(35, "BulletTypeClass"),
    Registry<BulletClass, Bullets>(36, "BulletClass"),
    Registry<WaypointPathClass, WaypointPathHeap>(37, "WaypointPathClass"),
    Registry<SmudgeTypeClass, SmudgeTypeHeap>(38, "SmudgeTypeClass"),
    Registry<OverlayTypeClass, OverlayTypeRegistry>(39, "OverlayTypeClass"),
    Registry<LightSourceClass, LightSources>(40, "LightSourceClass"),
    Registry<BuildingLightClass, BuildingLights>(41, "BuildingLightClass"),
    Registry<SideClass, SideHeap>(42, "SideClass"),
    Registry<XeloriteClass, Xelorites>(43, "XeloriteClass"),
    Registry<EMPulseClass, EMPulses>(44, "EMPulseClass"),
    Registry<SuperWeaponTypeClass, SuperWeaponTypeHeap>(45, "SuperWeaponTypeClass"),
    Registry<SuperClass, SuperHeap>(46, "SuperClass"),
    Registry<TerrainTypeClass, TerrainTypeHeap>(47, "TerrainTypeClass"),
    Registry<TerrainClass, Terrains>(48, "TerrainClass"),
    Registry<FoggedObjectClass, FoggedObjects>(49, "FoggedObjectClass"),
    Unlisted<AlphaShapeClass>(50, "AlphaShapeClass"),
    Registry<WaveClass, Waves>(51, "WaveClass"),
    Registry<CaptureManagerClass, CaptureManagers>(52, "CaptureManagerClass"),
    Registry<ParasiteClass, Parasites>(53, "ParasiteClass"),
    Registry<TemporalClass, Temporals>(54, "TemporalClass"),
    Registry<SpawnManagerClass, SpawnManagers>(55, "SpawnManagerClass"),
    // Nothing fills it and no class may appear in it: its count keeps the
    // records after it in step.
    {56, "ReservedObjects", CLSID{}, [] { return ReservedObjects.Count(); },
     [](int32_t index) { return ReservedObjects[index]; }},
    Registry<RadSiteClass, RadSites>(57, "RadSiteClass"),
};
// Ties the table's length to the highest number the step tables ask for, 57; a longer or shorter
// table does not compile.
static_assert(std::size(Registries) == 57);

// Registries first to last, in order, through Save_Vector or Load_Vector.
HRESULT Each_Registry(IStream* stream, int32_t first, int32_t last,
                      HRESULT (*transfer)(IStream*, const SavedRegistry&))
{
    // Both ends are included: 3 to 46 visits Registries[2] to Registries[45], 44 registries, while
    // 2 to 2 visits one. The first failure ends the walk, since the position in the stream is no
    // longer known to be at a count.
    for (int32_t number = first; number <= last; ++number) {
        const HRESULT result = transfer(stream, Registries[number - 1]);
        if (FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}

HRESULT Save_Registries(IStream* stream, int32_t first, int32_t last)
{
    return Each_Registry(stream, first, last, Save_Vector);
}

HRESULT Load_Registries(IStream* stream, int32_t first, int32_t last)
{
    return Each_Registry(stream, first, last, Load_Vector);
}

// Load_Vector asks this before it trusts a count: a class that no factory can make must have no
// records. A registry whose row has no class id of its own, such as number 56, is answered with
// false even if the table held an equal row.
bool Has_Factory(const CLSID& class_id)
{
    for (const ClassFactoryRow& row : Class_Factory_Table()) {
        if (row.ClassID == class_id && class_id != CLSID{}) {
            return true;
        }
    }
    return false;
}

// ---- reference lists of globals ----

// The count, then each entry's save key.
template <class T>
HRESULT Save_List(SaveStream& out, const DynamicVectorClass<T*>& list)
{
    // A list of three entries becomes the word 3 and then three keys, the layout that Load_List
    // takes in with one Read_Words call. The separate writes are not checked here; the caller
    // learns of a failure through Result.
    out.Write(list.Count());
    for (int32_t i = 0; i < list.Count(); ++i) {
        out.Write_Pointer(list[i]);
    }
    return out.Result();
}

// Empties the list, then reads a count of at most `maximum` and its keys as
// they arrive (a count past the data allocates no more than the data hold),
// appends every entry and only then queues their fix-ups, so that no entry
// moves after its field was queued.
template <class T>
HRESULT Load_List(LoadStream& in, DynamicVectorClass<T*>& list, int32_t maximum)
{
    // The old entries go before anything is read, so a failed read leaves the list empty and not
    // holding pointers of the previous game.
    list.Clear();
    std::vector<int32_t> keys;
    if (FAILED(in.Read_Words(keys, maximum))) {
        return in.Result();
    }
    const int32_t count = static_cast<int32_t>(keys.size());
    for (int32_t i = 0; i < count; ++i) {
        // Null entries make the room first. If memory runs out halfway, the list is emptied again
        // before any fix-up has been queued for it.
        if (!list.Add(nullptr)) {
            list.Clear();
            return in.Fail(E_OUTOFMEMORY);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        // Resolve writes through this address later, so the list must not be grown, cleared or
        // moved until then. The converter is needed because the saved object is known as an
        // AbstractClass, whose address may differ from that of its T part; the dynamic_cast
        // adjusts it, and gives null for an object of another class.
        SwizzleManager.Swizzle(keys[i], reinterpret_cast<void**>(&list[i]),
                               [](AbstractClass* object) -> void* { return dynamic_cast<T*>(object); });
    }
    return in.Result();
}

// The longest list of references among the loose values: every one names a
// saved object.
constexpr int32_t MAX_LIST_COUNT = MAX_REGISTRY_COUNT;

// ---- the loose values ----

constexpr uint32_t LAND_RECORD_SIZE = 36;
// Of these 32 bytes the mission takes 4, the flags 6 and the two rates 16, which leaves
// MISSION_PAD at 32 - 4 - 6 - 16 = 6.
constexpr uint32_t MISSION_RECORD_SIZE = 32;

// Each land becomes a record of LAND_RECORD_SIZE bytes: its speeds at 4 bytes each, one byte for
// Buildable, and zeros for the rest. The loading overload below must read the same fields in the
// same order.
void Transfer_Land(SaveStream& out)
{
    for (const LandCharacteristicsStruct& land : LandCharacteristics) {
        for (const float speed : land.Speeds) {
            Transfer(out, speed);
        }
        out.Write(land.Buildable);
        const uint8_t pad[LAND_RECORD_SIZE - SPEED_COUNT * 4 - 1] = {};
        out.Write_Bytes(pad, sizeof(pad));
    }
}

// The table is read aside and taken only whole: a speed is a factor from 0
// to 1.
HRESULT Transfer_Land(LoadStream& in)
{
    LandCharacteristicsStruct table[LAND_COUNT];
    for (LandCharacteristicsStruct& land : table) {
        for (float& speed : land.Speeds) {
            Transfer(in, speed);
            // The read's result is tested first, so that a value that never arrived is not judged.
            // The range is written as a negated "within" test so that a NaN, which fails both
            // comparisons, is refused as well.
            if (SUCCEEDED(in.Result()) && !(speed >= 0.0f && speed <= LAND_SPEED_MAX)) {
                // The refusal goes through Fail because Load_Misc_Values answers with in.Result()
                // and not with what this function returns.
                return in.Fail(E_FAIL);
            }
        }
        in.Read(land.Buildable);
        uint8_t pad[LAND_RECORD_SIZE - SPEED_COUNT * 4 - 1];
        // The padding is read only to move on to the next record; its bytes are not checked.
        in.Read_Bytes(pad, sizeof(pad));
    }
    // LandCharacteristics is untouched up to here, so a short or refused table leaves the old one
    // complete.
    if (SUCCEEDED(in.Result())) {
        std::copy(std::begin(table), std::end(table), std::begin(LandCharacteristics));
    }
    return in.Result();
}

// Four runs, one per column of the table: the weights, the animations, the data, then the water
// flags. The flags are written as 0 or 1 whatever nonzero value they hold in memory.
void Transfer_Powerups(SaveStream& out)
{
    for (const int32_t weight : PowerupTable.Weight) {
        out.Write(weight);
    }
    for (const int32_t anim : PowerupTable.Anim) {
        out.Write(anim);
    }
    for (const double data : PowerupTable.Data) {
        Transfer(out, data);
    }
    for (const uint8_t flag : PowerupTable.WaterOK) {
        out.Write(static_cast<uint8_t>(flag != 0 ? 1 : 0));
    }
}

// Shares within the rules' range, animations naming a loaded type or -1.
HRESULT Transfer_Powerups(LoadStream& in)
{
    // Works on a copy, which replaces PowerupTable only when the whole of it has been read and
    // accepted.
    PowerupTableRecord table = PowerupTable;
    for (int32_t& weight : table.Weight) {
        in.Read(weight);
        if (SUCCEEDED(in.Result()) && (weight < 0 || weight > RulesClass::MAX_POWERUP_SHARE)) {
            return in.Fail(E_FAIL);
        }
    }
    for (int32_t& anim : table.Anim) {
        in.Read(anim);
        // The animation types must already be loaded, which is why their step stands before the
        // loose values in GetAllRows. With 10 types loaded, -1 to 9 pass and 10 is refused; with
        // the registry still empty, only -1 would pass.
        if (SUCCEEDED(in.Result()) && (anim < -1 || anim >= AnimTypeRegistry.Count())) {
            return in.Fail(E_FAIL);
        }
    }
    for (double& data : table.Data) {
        Transfer(in, data);
    }
    for (uint8_t& flag : table.WaterOK) {
        in.Read(flag);
        // Any nonzero byte counts as set, so the table in memory holds just 0 or 1.
        flag = flag != 0 ? 1 : 0;
    }
    if (SUCCEEDED(in.Result())) {
        PowerupTable = table;
    }
    return in.Result();
}

// Each record: the mission, the six flags, 6 zero bytes, Rate and AARate.
constexpr uint32_t MISSION_PAD = MISSION_RECORD_SIZE - 4 - 6 - 16;

// One body serves both directions: with a SaveStream it writes the flags, with a LoadStream it
// fills them. The order of the six flags is thus kept in one place; changing it changes the save
// format.
template <class Stream, class Control>
void Transfer_Flags(Stream& stream, Control& control)
{
    Transfer(stream, control.NoThreat);
    Transfer(stream, control.Zombie);
    Transfer(stream, control.Recruitable);
    Transfer(stream, control.Paralyzed);
    Transfer(stream, control.Retaliate);
    Transfer(stream, control.Scatter);
}

// Writes the missions in table order, each record holding its own Mission number. The zero bytes
// between the flags and the rates bring the record to MISSION_RECORD_SIZE.
void Transfer_Missions(SaveStream& out)
{
    const uint8_t pad[MISSION_PAD] = {};
    for (const MissionControlClass& control : MissionControl) {
        out.Write(control.Mission);
        Transfer_Flags(out, control);
        out.Write_Bytes(pad, sizeof(pad));
        Transfer(out, control.Rate);
        Transfer(out, control.AARate);
    }
}

// A record's mission is a mission or none, its rates within the handlers'
// range.
HRESULT Transfer_Missions(LoadStream& in)
{
    MissionControlClass table[MISSION_COUNT];
    for (MissionControlClass& control : table) {
        in.Read(control.Mission);
        Transfer_Flags(in, control);
        uint8_t pad[MISSION_PAD];
        in.Read_Bytes(pad, sizeof(pad));
        Transfer(in, control.Rate);
        Transfer(in, control.AARate);
        // Tested before the range checks, so that fields left unread by a failed read are not
        // judged.
        if (FAILED(in.Result())) {
            return in.Result();
        }
        // A NaN rate fails both comparisons and so counts as out of range.
        const auto in_range = [](double rate) {
            return rate >= 0.0 && rate <= MissionControlClass::MAXIMUM_RATE;
        };
        // MISSION_NONE is the lowest number accepted and MISSION_COUNT - 1 the highest. A single
        // bad record refuses the whole table, and MissionControl keeps its old contents, since the
        // copy comes after the loop.
        if (control.Mission < MISSION_NONE || control.Mission >= MISSION_COUNT || !in_range(control.Rate) ||
            !in_range(control.AARate)) {
            return in.Fail(E_FAIL);
        }
    }
    std::copy(std::begin(table), std::end(table), std::begin(MissionControl));
    return S_OK;
}

// ---- the two sequences ----

// One step: what it writes or does, by whom. A step without a call is a
// later owner's and writes and reads nothing.
struct SaveStepRow {
    // Shown in the log when the step fails, and used as the row's name in Save_Game_Missing_Rows.
    const char* Name;
    // Gets the compressed stream at the place where the previous step left it, and must leave it
    // at the start of the next step's data. Null makes Run_Steps pass over the row.
    HRESULT (*Call)(IStream* stream);
    // Set where Call is null, and null where Call is set.
    const char* Owner;
};

// Fits steps that answer true or false to the HRESULT that Run_Steps expects.
HRESULT Bool_Result(bool done)
{
    return done ? S_OK : E_FAIL;
}

// Without a scenario the step fails and so does the save: Put_All writes no placeholder for a
// missing part.
HRESULT Save_Scenario(IStream* stream)
{
    return Scen != nullptr ? Scen->Save(stream) : E_POINTER;
}

HRESULT Save_Tactical(IStream* stream)
{
    // OleSaveToStream puts the class id in front of the object's data; Load_Tactical needs it to
    // make the object again.
    return TacticalMap != nullptr ? OleSaveToStream(TacticalMap, stream) : E_POINTER;
}

HRESULT Save_Enabled_Supers(IStream* stream)
{
    SaveStream out(stream);
    return Save_List(out, EnabledSupers);
}

// A skirmish game carries its session options; other games none.
HRESULT Transfer_Skirmish_Options(IStream* stream, bool saving)
{
    // The file has no mark for whether the options follow, so saving and loading must decide
    // alike. This works because Load_Game sets Session.Type from the save's summary before it
    // calls Get_All.
    if (Session.Type != GAME_SKIRMISH) {
        return S_OK;
    }
    Mono_Printf(saving ? "Writing Skirmish Session.Options\n" : "Reading Skirmish Session.Options\n");
    if (!(saving ? Session.Options.Save(stream) : Session.Options.Load(stream))) {
        Mono_Printf(" ***** FAILED!\n");
        return E_FAIL;
    }
    return S_OK;
}

// The bomb objects as a registry of their own, then the bomb list.
const SavedRegistry BombObjects = Registry<BombClass, Bombs>(0, "BombClass");

// The objects go before the list, and Load_Bombs reads them in the same order.
HRESULT Save_Bombs(IStream* stream)
{
    if (const HRESULT result = Save_Vector(stream, BombObjects); FAILED(result)) {
        return result;
    }
    return BombList.BombList_Save(stream);
}

HRESULT Load_Bombs(IStream* stream)
{
    if (const HRESULT result = Load_Vector(stream, BombObjects); FAILED(result)) {
        return result;
    }
    return BombList.BombList_Load(stream);
}

// The data layout of a save. A row moved, added or removed here needs the same change in
// GetAllRows, and files written before the change no longer fit. The animation types go apart from
// registries 3 to 46 because the loose values, loaded in between, check their animation numbers
// against them. The rows without a Call write nothing and stand at matching places in both tables.
const SaveStepRow PutAllRows[] = {
    {"scenario", Save_Scenario, nullptr},
    {"end of mission", [](IStream* s) { return EndGame.Save(s); }, nullptr},
    {"rules", [](IStream* s) { return Rules != nullptr ? Rules->Save(s) : E_POINTER; }, nullptr},
    {"animation types", [](IStream* s) { return Save_Registries(s, 1, 1); }, nullptr},
    {"map", [](IStream* s) { return GameMap.Save(s); }, nullptr},
    {"tubes", [](IStream* s) { return Save_Registries(s, 2, 2); }, nullptr},
    {"loose values", Save_Misc_Values, nullptr},
    {"logic", [](IStream* s) { return Logic.Save(s); }, nullptr},
    {"tactical view", Save_Tactical, nullptr},
    {"registries 3 to 46", [](IStream* s) { return Save_Registries(s, 3, 46); }, nullptr},
    {"super weapon display list", Save_Enabled_Supers, nullptr},
    {"registries 47 to 51", [](IStream* s) { return Save_Registries(s, 47, 51); }, nullptr},
    {"veinhole monsters", [](IStream* s) { return Bool_Result(VeinholeMonsterClass::Save_All(s)); }, nullptr},
    {"radar events", nullptr, RADAR},
    {"registries 52 to 55", [](IStream* s) { return Save_Registries(s, 52, 55); }, nullptr},
    {"techno tracker", [](IStream* s) { return TechnoTracker.Save(s); }, nullptr},
    {"kamikaze tracker", nullptr, KAMIKAZE},
    {"bombs", Save_Bombs, nullptr},
    {"registries 56 and 57", [](IStream* s) { return Save_Registries(s, 56, 57); }, nullptr},
    {"skirmish options", [](IStream* s) { return Transfer_Skirmish_Options(s, true); }, nullptr},
    {"sound effects", VocClass::Save, nullptr},
    {"announcer voice", VoxClass::Save, nullptr},
    {"music themes", [](IStream* s) { return Theme.Save(s); }, nullptr},
};

// The running game emptied for a load (and after a failed one).
void Empty_Game()
{
    Clear_Scenario();
    Empty_Type_Registries();
    EnabledSupers.Clear();
}

// Fix-ups queued for objects about to go are dropped, never resolved.
void Drop_Fix_Ups()
{
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
}

// The first step of Get_All and the point of no return: after it the previous game is gone, and a
// failure can only leave an empty one.
HRESULT Clear_For_Load(IStream*)
{
    Empty_Game();
    return S_OK;
}

HRESULT Load_Scenario(IStream* stream)
{
    return Scen != nullptr ? Scen->Load(stream) : E_POINTER;
}

HRESULT Prepare_Side(IStream*)
{
    // Reads Scen without a null test: Load_Scenario ran just before, and it fails on a null Scen,
    // which stops the sequence. FirstSideArt must also be the loaded value by now.
    return Bool_Result(Prepare_Side_Mixfiles(Scen->FirstSideArt ? 0 : 1));
}

HRESULT Prepare_Surfaces(IStream*)
{
    // Uses the hook's rectangle if there is one, else TacticalRect. The surfaces and the map's
    // view both take this one value, so their sizes agree.
    const TRect<int32_t> view = ScreenRows.Tactical_Rect != nullptr ? ScreenRows.Tactical_Rect() : TacticalRect;
    if (SaveGameRows.Allocate_Surfaces != nullptr && !SaveGameRows.Allocate_Surfaces(view)) {
        return E_FAIL;
    }
    GameMap.Set_View_Dimensions(view);
    return S_OK;
}

HRESULT Set_Up_Theater(IStream*)
{
    // Takes the theater from the loaded scenario, so it must come after the scenario step.
    Init_Theater(static_cast<TheaterType>(Scen->Theater));
    return S_OK;
}

// The old view goes; the loaded one becomes the game's.
HRESULT Load_Tactical(IStream* stream)
{
    delete TacticalMap;
    // Cleared before the load is tried, so that a failure leaves null and not a pointer to the
    // deleted view, which the clearing after a failed load could otherwise follow.
    TacticalMap = nullptr;
    // The record names its own class, so the load is told the one class it may make here.
    const CLSID allowed[] = {Tactical::ClassID};
    void* made = nullptr;
    const HRESULT result = OleLoadFromStream(stream, IID_IUnknown, &made, allowed);
    if (FAILED(result)) {
        return result;
    }
    // The object arrives as a bare IUnknown; the cast gets back to Tactical and gives null if it
    // is something else, which fails the step.
    TacticalMap = dynamic_cast<Tactical*>(static_cast<IUnknown*>(made));
    return TacticalMap != nullptr ? S_OK : E_FAIL;
}

// The entries are still null or unresolved when this returns; the supers themselves were read in
// the step before, as registry 46, and Resolve connects the two.
HRESULT Load_Enabled_Supers(IStream* stream)
{
    LoadStream in(stream);
    return Load_List(in, EnabledSupers, MAX_LIST_COUNT);
}

HRESULT Load_Tracker(IStream* stream)
{
    TechnoTracker.Clear();
    return TechnoTracker.Load(stream);
}

HRESULT Redraw(IStream*)
{
    GameMap.Flag_To_Redraw(1);
    return S_OK;
}

HRESULT Mark_Autosave(IStream*)
{
    // Session.Type is already that of the loaded game, because Load_Game sets it before the steps
    // run.
    if (Session.Type == GAME_NORMAL) {
        AutosaveDone = true;
    }
    return S_OK;
}

// The steps of PutAllRows in the same order, with others between them that take no bytes from the
// stream: the clearing, side archives, surfaces, theater, subzones, redraw and autosave mark. Such
// steps may stand wherever what they use has been loaded; those that read may not change places.
const SaveStepRow GetAllRows[] = {
    {"clear scenario", Clear_For_Load, nullptr},
    {"scenario", Load_Scenario, nullptr},
    {"side archives", Prepare_Side, nullptr},
    {"surfaces", Prepare_Surfaces, nullptr},
    {"end of mission", [](IStream* s) { return EndGame.Load(s); }, nullptr},
    {"theater", Set_Up_Theater, nullptr},
    {"rules", [](IStream* s) { return Rules != nullptr ? Rules->Load(s) : E_POINTER; }, nullptr},
    {"animation types", [](IStream* s) { return Load_Registries(s, 1, 1); }, nullptr},
    {"map", [](IStream* s) { return GameMap.Load(s); }, nullptr},
    {"tubes", [](IStream* s) { return Load_Registries(s, 2, 2); }, nullptr},
    {"loose values", Load_Misc_Values, nullptr},
    {"subzones",
     [](IStream*) {
         // Worked out anew from the loaded map and not saved, so this step has no partner in
         // PutAllRows.
         TheMap.Build_Subzones();
         return S_OK;
     },
     nullptr},
    {"logic", [](IStream* s) { return Logic.Load(s); }, nullptr},
    {"tactical view", Load_Tactical, nullptr},
    {"registries 3 to 46", [](IStream* s) { return Load_Registries(s, 3, 46); }, nullptr},
    {"super weapon display list", Load_Enabled_Supers, nullptr},
    {"registries 47 to 51", [](IStream* s) { return Load_Registries(s, 47, 51); }, nullptr},
    {"veinhole monsters", [](IStream* s) { return Bool_Result(VeinholeMonsterClass::Load_All(s)); }, nullptr},
    {"radar events", nullptr, RADAR},
    {"registries 52 to 55", [](IStream* s) { return Load_Registries(s, 52, 55); }, nullptr},
    {"techno tracker", Load_Tracker, nullptr},
    {"kamikaze tracker", nullptr, KAMIKAZE},
    {"bombs", Load_Bombs, nullptr},
    {"registries 56 and 57", [](IStream* s) { return Load_Registries(s, 56, 57); }, nullptr},
    {"skirmish options", [](IStream* s) { return Transfer_Skirmish_Options(s, false); }, nullptr},
    {"sound effects", VocClass::Load, nullptr},
    {"announcer voice", VoxClass::Load, nullptr},
    {"music themes", [](IStream* s) { return Theme.Load(s); }, nullptr},
    {"complete redraw", Redraw, nullptr},
    {"autosave taken", Mark_Autosave, nullptr},
};

// Steps that run in part, and the load's refresh steps after Get_All that
// no code carries out yet.
const RowOwner LaterParts[] = {
    {"Get_All: Clear_Scenario", SCENARIO_START},
    {"Load_Game: sidebar activation", SIDEBAR},
    {"Load_Game: sidebar artwork", SIDEBAR},
    {"Load_Game: radar image", RADAR},
};

// Runs the rows in order and stops at the first failure, with the step's name and code in the log.
// Later steps cannot run after that, since they would read from the wrong place. Rows without a
// Call are passed over and do not count as failures.
bool Run_Steps(std::span<const SaveStepRow> rows, IStream* stream, const char* sequence)
{
    for (const SaveStepRow& row : rows) {
        if (row.Call == nullptr) {
            continue;
        }
        const HRESULT result = row.Call(stream);
        if (FAILED(result)) {
            Mono_Printf("%s: %s ***** FAILED! (%08X)\n", sequence, row.Name, static_cast<uint32_t>(result));
            return false;
        }
    }
    return true;
}

// The compressed stream over `contents`, through its class factory.
bool Link_Contents(IStream* contents, ComPtr<ILinkStream>& link, ComPtr<IStream>& stream)
{
    ComPtr<IUnknown> made;
    if (FAILED(CoCreateInstance(CStreamClass::ClassID, nullptr,
                                CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                made.Put_Void())) ||
        FAILED(OleRun(made.Get())) || FAILED(made->QueryInterface(IID_ILinkStream, link.Put_Void()))) {
        return false;
    }
    if (FAILED(link->Link_Stream(contents))) {
        Mono_Printf(" ***** FAILED!\n");
        return false;
    }
    return SUCCEEDED(link->QueryInterface(IID_IStream, stream.Put_Void()));
}

// While this is empty, Save_Folder uses the "saves" folder under the user's data folder.
std::string SaveFolderOverride;

// The global frame countdowns that no save writes, and which of them a load
// holds.
FrameCountdown* const UnsavedCountdowns[] = {&CRCCheckDelay};
// Entry i belongs to UnsavedCountdowns[i]. The size follows that table, so a countdown added there
// gets its own entry here.
bool CountdownHeld[std::size(UnsavedCountdowns)] = {};

}  // namespace

std::span<const SavedRegistry> Saved_Registries()
{
    return Registries;
}

// Writes the count and then one record per object, each with its class id in front. Load_Vector
// reads exactly as many records as the count says, so an entry that cannot be written fails the
// save and is not skipped.
HRESULT Save_Vector(IStream* stream, const SavedRegistry& registry)
{
    SaveStream out(stream);
    // A registry without a Count is written as a lone 0, which keeps the data after it in step.
    const int32_t count = registry.Count != nullptr ? registry.Count() : 0;
    if (FAILED(out.Write(count))) {
        return out.Result();
    }
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<IPersistStream> persist;
        AbstractClass* const object = registry.Entry(i);
        // A null entry is an error here: the count has already gone out and promises a record for
        // it.
        HRESULT result = object != nullptr ? object->QueryInterface(IID_IPersistStream, persist.Put_Void()) : E_POINTER;
        if (SUCCEEDED(result)) {
            result = OleSaveToStream(persist.Get(), stream);
        }
        if (FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}

namespace {

// The object a refused record made never joined the game (game objects
// are not reference counted: the failed load only let go of it). It goes at
// once, as a new object does, before the clearing meets it half-read.
void Delete_Refused(const SavedRegistry& registry, int32_t listed)
{
    // Deletes from the end until the registry is back to the length it had before the record. If 5
    // were listed and the refused record made a sixth, entry 5 is deleted, the count falls to 5
    // and the loop ends.
    while (registry.Count() > listed) {
        const int32_t count = registry.Count();
        AbstractClass* const made = registry.Entry(count - 1);
        // IsObject is tested before the static_cast, because not every class in the registries
        // derives from ObjectClass.
        if (made->IsObject) {
            ObjectClass& object = *static_cast<ObjectClass*>(made);
            object.InLimbo = true;
            object.IsDown = false;
        }
        delete made;
        // Ends the loop if the deletion did not shorten the registry; otherwise it would take the
        // same entry again and delete it twice.
        if (registry.Count() >= count) {
            return;
        }
    }
}

}  // namespace

// Reads what Save_Vector wrote. The objects are not added to the registry here: making one lists
// it, which is what Delete_Refused relies on to find a refused one. Their pointers to other
// objects stay unusable until Resolve.
HRESULT Load_Vector(IStream* stream, const SavedRegistry& registry)
{
    LoadStream in(stream);
    // Where this is false, the largest count accepted is 0. An empty registry still loads, while a
    // file that claims records for it is refused before registry.Count or Entry is called.
    const bool can_hold = registry.Count != nullptr && Has_Factory(registry.ClassID);
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, can_hold ? MAX_REGISTRY_COUNT : 0))) {
        return in.Result();
    }
    const CLSID allowed[] = {registry.ClassID};
    for (int32_t i = 0; i < count; ++i) {
        // Taken anew for each record, so a refusal removes what this record made and leaves the
        // ones before it to Empty_Game.
        const int32_t listed = registry.Count();
        void* made = nullptr;
        const HRESULT result = OleLoadFromStream(stream, IID_IUnknown, &made, allowed);
        if (FAILED(result)) {
            Delete_Refused(registry, listed);
            return result;
        }
    }
    return S_OK;
}

// The values that belong to no class with a step of its own. Load_Misc_Values must read them in
// this order; note that TagListB goes before TagListA.
HRESULT Save_Misc_Values(IStream* stream)
{
    SaveStream out(stream);
    out.Write_Pointer(GasCloudSystem);
    out.Write_Pointer(PlayerPtr);
    out.Write(GameFrame);
    Save_List(out, CurrentObjects);
    Transfer_Land(out);
    // The storm writes to the stream itself and not through `out`, so an earlier failure in `out`
    // would go unseen by it and is tested first.
    if (FAILED(out.Result())) {
        return out.Result();
    }
    if (const HRESULT storm = LightningStorm::Save(stream); FAILED(storm)) {
        return storm;
    }
    Save_List(out, TagListB);
    Save_List(out, TagListA);
    Transfer_Powerups(out);
    Transfer_Missions(out);
    // Written as a whole 32-bit word of 0 or 1, and Load_Misc_Values refuses any other value.
    out.Write(static_cast<int32_t>(InputLocked ? 1 : 0));
    return out.Result();
}

// Values go into the globals as they are read, so a failure partway leaves some new and some old;
// the Empty_Game in Get_All then clears up. The three tables are the exception, as each is taken
// whole or not at all.
HRESULT Load_Misc_Values(IStream* stream)
{
    LoadStream in(stream);
    // Takes in a key and not an address. GasCloudSystem and PlayerPtr must not be followed by
    // later steps, only after Resolve has run.
    if (FAILED(in.Read_Pointer(GasCloudSystem))) {
        return in.Result();
    }
    if (FAILED(in.Read_Pointer(PlayerPtr))) {
        return in.Result();
    }
    // Read aside so that a negative frame number is refused before it reaches GameFrame.
    int32_t frame = 0;
    if (FAILED(in.Read(frame))) {
        return in.Result();
    }
    if (frame < 0) {
        return E_FAIL;
    }
    GameFrame = frame;
    if (FAILED(Load_List(in, CurrentObjects, MAX_LIST_COUNT)) || FAILED(Transfer_Land(in))) {
        return in.Result();
    }
    if (const HRESULT storm = LightningStorm::Load(stream); FAILED(storm)) {
        return storm;
    }
    if (FAILED(Load_List(in, TagListB, MAX_LIST_COUNT)) || FAILED(Load_List(in, TagListA, MAX_LIST_COUNT)) ||
        FAILED(Transfer_Powerups(in)) || FAILED(Transfer_Missions(in))) {
        return in.Result();
    }
    int32_t locked = 0;
    if (FAILED(in.Read(locked))) {
        return in.Result();
    }
    if (locked != 0 && locked != 1) {
        return E_FAIL;
    }
    InputLocked = locked != 0;
    return S_OK;
}

bool Put_All(IStream* stream)
{
    return Run_Steps(PutAllRows, stream, "Put_All");
}

bool Get_All(IStream* stream)
{
    // A failed sequence has already cleared the previous game, so the answer is an emptied game
    // and not the old one.
    if (Run_Steps(GetAllRows, stream, "Get_All")) {
        return true;
    }
    // Goes before Empty_Game because the queued fix-ups hold addresses inside the objects and
    // lists about to be emptied.
    Drop_Fix_Ups();
    Empty_Game();
    return false;
}

// Lists what still has no code behind it. A step empty in both directions appears twice, once from
// each table: "radar events" and "kamikaze tracker" give four entries before LaterParts are added.
std::vector<RowOwner> Save_Game_Missing_Rows()
{
    std::vector<RowOwner> missing;
    for (const SaveStepRow& row : PutAllRows) {
        if (row.Call == nullptr) {
            missing.push_back({row.Name, row.Owner});
        }
    }
    for (const SaveStepRow& row : GetAllRows) {
        if (row.Call == nullptr) {
            missing.push_back({row.Name, row.Owner});
        }
    }
    for (const RowOwner& part : LaterParts) {
        missing.push_back(part);
    }
    LIST_MISSING_ROW(missing, SaveGameRows, UI_Art_Refresh, INTERFACE_ART)
    return missing;
}

// A valid name is a single path component, so Save_Path stays directly inside the save folder. The
// length is counted in bytes, and MAX_SAVE_NAME itself is still allowed. Refusing ':' also keeps a
// save from having the name of a temporary file of Save_Game.
bool Is_Save_Name(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    const std::string text(name);
    if (text.size() > static_cast<std::size_t>(MAX_SAVE_NAME) || text == "." || text == "..") {
        return false;
    }
    return text.find_first_of("/\\:") == std::string::npos;
}

std::string Save_Folder()
{
    const std::string folder = SaveFolderOverride.empty() ? User_Data_Folder() + "/saves" : SaveFolderOverride;
    std::error_code error;
    // A failure to make the folder is not reported here; it shows when the file inside it cannot
    // be opened or created.
    std::filesystem::create_directories(folder, error);
    return folder;
}

void Set_Save_Folder(const std::string& folder)
{
    SaveFolderOverride = folder;
}

std::u16string Save_Path(const char* name)
{
    // An empty path stands for a refused name, null included; Save_Game and Load_Game test for it
    // before they touch any file.
    if (!Is_Save_Name(name)) {
        return {};
    }
    return std::filesystem::path(Save_Folder() + "/" + name).u16string();
}

// The summary of the running game, its three times the current one.
static SaveGameInfoClass Summary_Of_Game(const char16_t* description)
{
    SaveGameInfoClass summary;
    summary.Set_Internal_Version(SaveVersion);
    summary.Set_Description(description != nullptr ? description : u"");
    summary.Set_Version(1);
    // Any of the three pointers may be null, and the house is then left blank. In the same way a
    // missing scenario gives campaign -1 and mission number 0, so a summary can be made at any
    // time.
    const WideChar* house = PlayerPtr != nullptr && PlayerPtr->Type != nullptr ? PlayerPtr->Type->UIText : nullptr;
    summary.Set_Player_House(house != nullptr ? house : u"");
    summary.Set_Campaign(Scen != nullptr ? Scen->CampaignIndex : -1);
    summary.Set_Scenario_Number(Scen != nullptr ? Scen->MissionNumber : 0);
    summary.Set_Executable_Name("ZOL.EXE");
    summary.Set_Game_Type(uint32_t(Session.Type));
    FILETIME now;
    CoFileTimeNow(&now);
    summary.Set_Start_Time(now);
    summary.Set_Last_Save_Time(now);
    summary.Set_Play_Time(now);
    return summary;
}

namespace {

// The whole save into the file at `path`, committed: false at the first
// step that fails, the game state included.
bool Write_Save(const std::u16string& path, const char16_t* description)
{
    ComPtr<IStorage> storage;
    if (FAILED(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                storage.Put()))) {
        return false;
    }
    // The summary is what the load screens show; a failure to write it
    // does not stop the save.
    Summary_Of_Game(description).Write(storage.Get());
    ComPtr<IStream> contents;
    if (FAILED(storage->CreateStream(u"CONTENTS", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                     contents.Put()))) {
        return false;
    }
    ComPtr<ILinkStream> link;
    ComPtr<IStream> stream;
    if (!Link_Contents(contents.Get(), link, stream)) {
        return false;
    }
    // Has to come before Put_All, whose steps write pointers as the keys of this save.
    SwizzleManager.Start_Save();
    // A failure is only remembered here, so that the stream is unlinked and released in the usual
    // order; it comes back in the last line, which then skips the commit.
    const bool written = Put_All(stream.Get());
    // The steps' reference is let go before the unlinking. The object itself lives on through
    // `link`, and an Unlink_Stream failure fails the save.
    stream.Reset();
    if (FAILED(link->Unlink_Stream(nullptr))) {
        return false;
    }
    // Closes the inner stream before the storage around it is committed.
    contents.Reset();
    return written && SUCCEEDED(storage->Commit(STGC_DEFAULT));
}

// Whether the file reads back as a save: a compound file with its
// "CONTENTS".
bool Reads_As_Save(const std::u16string& path)
{
    ComPtr<IStorage> storage;
    ComPtr<IStream> contents;
    return SUCCEEDED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                    storage.Put())) &&
           SUCCEEDED(storage->OpenStream(u"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.Put()));
}

}  // namespace

// Written beside the name and checked, the save takes the name only when
// whole: a save that fails (a full disk) leaves the earlier one as it was
// and no part of itself. The name beside is hidden and holds a ':', which
// no save name does.
bool Save_Game(const char* file_name, const char16_t* description)
{
    std::string told;
    // The log takes narrow text, so the description is converted one unit at a time; a null
    // description gives an empty one.
    for (const char16_t* unit = description; unit != nullptr && *unit != 0; ++unit) {
        told.push_back(Wide_To_Narrow_Char(*unit));
    }
    Mono_Printf("\nSAVING GAME [%s - %s]\n", file_name != nullptr ? file_name : "", told.c_str());
    const std::u16string path = Save_Path(file_name);
    if (path.empty()) {
        return false;
    }
    const std::filesystem::path target(path);
    // Stands in the same folder as the target, so the rename does not have to move data to another
    // place. The name "a.sav" is written as ".a.sav:saving".
    const std::filesystem::path beside = target.parent_path() / ("." + target.filename().string() + ":saving");
    std::error_code error;
    if (Write_Save(beside.u16string(), description) && Reads_As_Save(beside.u16string())) {
        // Replaces an earlier save of that name in one step, and only after the new file has been
        // closed and opened again for the check.
        std::filesystem::rename(beside, target, error);
        if (!error) {
            Mono_Printf("SAVING GAME [%s] - Complete\n\n", file_name);
            return true;
        }
    }
    // Reached when the writing, the check or the rename failed. The file may not exist at all, so
    // the outcome of the removal is ignored. file_name is not null here, because Save_Path has
    // refused that.
    std::filesystem::remove(beside, error);
    Mono_Printf("SAVING GAME [%s] ***** FAILED!\n\n", file_name);
    return false;
}

bool Load_Game(const char* file_name)
{
    Mono_Printf("\nLOADING GAME [%s]\n", file_name != nullptr ? file_name : "");
    const std::u16string path = Save_Path(file_name);
    if (path.empty()) {
        return false;
    }
    // Kept because Session.Type is set to the save's type before the steps run; a load that fails
    // in Get_All or Resolve puts this one back.
    const GameType game_type = Session.Type;
    ComPtr<IStorage> storage;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                              storage.Put()))) {
        return false;
    }
    SaveGameInfoClass summary;
    // The summary is read before any object of the running game is cleared, so a file without a
    // readable one is turned away with that game still in place. The type must be no higher than
    // GAME_SKIRMISH before it is cast to GameType.
    if (FAILED(summary.Read(storage.Get())) || summary.Get_Game_Type() > uint32_t(GAME_SKIRMISH)) {
        return false;
    }
    Session.Type = GameType(summary.Get_Game_Type());
    ComPtr<IStream> contents;
    if (FAILED(storage->OpenStream(u"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.Put()))) {
        Session.Type = game_type;
        return false;
    }
    ComPtr<ILinkStream> link;
    ComPtr<IStream> stream;
    if (!Link_Contents(contents.Get(), link, stream)) {
        return false;
    }

    // Nothing a previous load left may patch the objects to come.
    Drop_Fix_Ups();
    // Held before the steps begin, since no step restores these countdowns; the failure path below
    // starts them again.
    Hold_Unsaved_Countdowns();
    bool loaded = Get_All(stream.Get());
    stream.Reset();
    link->Unlink_Stream(nullptr);
    // Get_All has read every object by now, so each key can be matched to one. A total other than
    // 0 refuses the load, and the game must be emptied here because Get_All succeeded and did not
    // do it.
    if (loaded && SwizzleManager.Resolve().Total() != 0) {
        Empty_Game();
        loaded = false;
    }
    if (!loaded) {
        Resume_Unsaved_Countdowns();
        Session.Type = game_type;
        Mono_Printf("LOADING GAME [%s] ***** FAILED!\n\n", file_name);
        return false;
    }

    // The models are not saved: a borrowed one is taken once its source is
    // known.
    VoxelAnimTypeClass::Share_After_Load();
    // From here on the load can no longer fail: what follows rebuilds things that are derived from
    // the loaded objects and needs their pointers resolved.
    Post_Load_Refresh();
    if (SaveGameRows.UI_Art_Refresh != nullptr) {
        SaveGameRows.UI_Art_Refresh();
    }
    GameMap.Init_IO();
    // The loaded game runs as a started one.
    GameActive = true;
    ScenarioOnScreen = true;
    Mono_Printf("LOADING GAME [%s] - Complete\n\n", file_name);
    return true;
}

// A Started of -1 marks a countdown that is not running. Those are left alone and not marked as
// held, so that resuming does not start one that stood still before.
void Hold_Unsaved_Countdowns()
{
    for (std::size_t i = 0; i < std::size(UnsavedCountdowns); ++i) {
        FrameCountdown& countdown = *UnsavedCountdowns[i];
        CountdownHeld[i] = countdown.Started != -1;
        if (CountdownHeld[i]) {
            countdown.Stop();
        }
    }
}

// Starts the held countdowns again with the Duration each has now. The mark is cleared first, so a
// second call does not restart them. Load_Game itself calls this only when the load failed.
void Resume_Unsaved_Countdowns()
{
    for (std::size_t i = 0; i < std::size(UnsavedCountdowns); ++i) {
        if (CountdownHeld[i]) {
            CountdownHeld[i] = false;
            UnsavedCountdowns[i]->Start(UnsavedCountdowns[i]->Duration);
        }
    }
}

// Uses one fixed name, so each network save replaces the one before. The result is not passed on;
// a failure shows only in Save_Game's log lines.
void Save_Network_Game()
{
    Save_Game("SAVEGAME.NET", StringTable_Fetch("TXT_MULTIPLAYER_GAME", __FILE__, __LINE__));
}
