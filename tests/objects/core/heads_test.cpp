// Kinds and class ids of the heads against the kind and class-factory tables,

// the by-value globals' heads, and the IUnknown part of the static COM objects.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "ai/ai_trigger_type.h"
#include "ai/factory.h"
#include "ai/house.h"
#include "ai/neuron.h"
#include "ai/quarry_type.h"
#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/super.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/application.h"
#include "app/timer_period.h"
#include "app/version.h"
#include "audio/vox.h"
#include "display/action_type.h"
#include "display/credits_counter.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "game/audio/theme.h"
#include "game/event.h"
#include "game/event_type.h"
#include "game/layer_type.h"
#include "game/logic.h"
#include "game/queue.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/drop_pod_locomotion.h"
#include "locomotion/fly_locomotion.h"
#include "locomotion/hover_locomotion.h"
#include "locomotion/jumpjet_locomotion.h"
#include "locomotion/mech_locomotion.h"
#include "locomotion/rocket_locomotion.h"
#include "locomotion/ship_locomotion.h"
#include "locomotion/teleport_locomotion.h"
#include "locomotion/tube.h"
#include "locomotion/tunnel_locomotion.h"
#include "locomotion/walk_locomotion.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/objects/fogged_object.h"
#include "map/objects/overlay.h"
#include "map/objects/smudge.h"
#include "map/objects/terrain.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "map/path/astar.h"
#include "map/theater/isometric_tile.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/light_source.h"
#include "map/theater/theater_type.h"
#include "net/serial/null_modem.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "objects/core/capture_manager.h"
#include "objects/core/core_objects.h"
#include "objects/core/cstream.h"
#include "objects/core/damage_result_type.h"
#include "objects/core/fire_error.h"
#include "objects/core/mission.h"
#include "objects/core/mission_type.h"
#include "objects/core/move_type.h"
#include "objects/core/parasite.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/spawn_manager.h"
#include "objects/core/techno_tracker.h"
#include "objects/effects/alpha_shape.h"
#include "objects/effects/anim.h"
#include "objects/effects/bomb.h"
#include "objects/effects/building_light.h"
#include "objects/effects/bullet.h"
#include "objects/effects/em_pulse.h"
#include "objects/effects/kamikaze_tracker.h"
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
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/armor_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/movement_zone_type.h"
#include "rules/overlay_type.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/powerup_type.h"
#include "rules/side.h"
#include "rules/smudge_type.h"
#include "rules/speed_type.h"
#include "rules/super_weapon_type.h"
#include "rules/terrain_type.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/campaign.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"
#include "scenario/waypoint_path.h"
#include "ui/options.h"

namespace {

// Builds one head on the heap and returns it as its abstract base, so each instantiation has the
// same signature and fits the make column of Rows. Concrete<Head> must be constructible without
// arguments; a head that can't offer that needs a maker of its own, as Make_Veinhole is.
template <class Head>
std::unique_ptr<AbstractClass> Make()
{
    // The pointer converts to one that owns an AbstractClass, so the later delete runs through the
    // base and depends on its virtual destructor to tear down the derived part.
    return std::make_unique<Concrete<Head>>();
}

// The veinhole has no default form: made where it may not stand, it joins
// no list and stays off the map.
struct Veinhole : VeinholeMonsterClass {
    Veinhole() : VeinholeMonsterClass(Cell()) {}
    // The qualified name calls the AbstractClass version directly. An unqualified call would come
    // back to this override and recurse without end.
    HRESULT QueryInterface(const IID& iid, void** object) override { return AbstractClass::QueryInterface(iid, object); }
    // The owner is a unique_ptr, not a reference count, so AddRef and Release both answer a fixed
    // 1 and Release destroys nothing. A Release that deleted the object would make the unique_ptr
    // delete it a second time.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    // Load and Save ignore the stream and answer E_NOTIMPL. The table test asks this object only
    // for its kind and class id, so it needs neither.
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

std::unique_ptr<AbstractClass> Make_Veinhole()
{
    return std::make_unique<Veinhole>();
}

// One expectation of the table. Building Rows creates no game object, since a row holds just a
// function pointer, two strings and a number; the object comes into being when the test calls
// make.
struct Row {
    const char* name;
    std::unique_ptr<AbstractClass> (*make)();
    RTTIType kind;
    // Class id as text, five groups of hexadecimal digits joined by hyphens and without braces.
    // Make_GUID turns it into binary form when the row is checked.
    const char* class_id;
};

// Every saved class with its kind and its class id, as the tables give them.
const Row Rows[] = {
    {"AITriggerTypeClass", Make<AITriggerTypeClass>, RTTI_AITRIGGERTYPE, "BA093524-4CF4-11D2-BC26-00104B8FB04D"},
    {"AircraftClass", Make<AircraftClass>, RTTI_AIRCRAFT, "0E272DC2-9C0F-11D1-B709-00A024DDAFD1"},
    {"AircraftTypeClass", Make<AircraftTypeClass>, RTTI_AIRCRAFTTYPE, "AE8B33D9-061C-11D2-ACA4-006008055BB5"},
    {"AlphaShapeClass", Make<AlphaShapeClass>, RTTI_ALPHASHAPE, "623C7584-74E7-11D2-B8F5-006008C809ED"},
    {"AnimClass", Make<AnimClass>, RTTI_ANIM, "0E272DC3-9C0F-11D1-B709-00A024DDAFD1"},
    {"AnimTypeClass", Make<AnimTypeClass>, RTTI_ANIMTYPE, "AE8B33DA-061C-11D2-ACA4-006008055BB5"},
    {"BombClass", Make<BombClass>, RTTI_BOMB, "0679E983-AD9D-11D3-BE16-00104B62A16C"},
    {"BuildingClass", Make<BuildingClass>, RTTI_BUILDING, "0E272DC6-9C0F-11D1-B709-00A024DDAFD1"},
    {"BuildingLightClass", Make<BuildingLightClass>, RTTI_LIGHT, "54822258-D8A8-11D1-B462-006097C6A979"},
    {"BuildingTypeClass", Make<BuildingTypeClass>, RTTI_BUILDINGTYPE, "AE8B33DB-061C-11D2-ACA4-006008055BB5"},
    {"BulletClass", Make<BulletClass>, RTTI_BULLET, "0E272DC9-9C0F-11D1-B709-00A024DDAFD1"},
    {"BulletTypeClass", Make<BulletTypeClass>, RTTI_BULLETTYPE, "5AF2CE77-0634-11D2-ACA4-006008055BB5"},
    {"CampaignClass", Make<CampaignClass>, RTTI_CAMPAIGN, "FFDAC848-1517-11D2-8175-006008055BB5"},
    {"CaptureManagerClass", Make<CaptureManagerClass>, RTTI_CAPTUREMANAGER, "0679E982-AD9D-11D3-BE16-00104B62A16C"},
    {"CellClass", Make<CellClass>, RTTI_CELL, "C1BF99CE-1A8C-11D2-8175-006008055BB5"},
    {"EMPulseClass", Make<EMPulseClass>, RTTI_EMPULSE, "B825CB22-200E-11D2-9FA9-0060089AD458"},
    {"FactoryClass", Make<FactoryClass>, RTTI_FACTORY, "34ECD9A8-0AB0-11D2-ACA7-006008055BB5"},
    {"FoggedObjectClass", Make<FoggedObjectClass>, RTTI_FOGGEDOBJECT, "1C470B0E-69D7-11D2-B8F2-006008C809ED"},
    {"HouseClass", Make<HouseClass>, RTTI_HOUSE, "D9D4A910-87C6-11D1-B707-00A024DDAFD1"},
    {"HouseTypeClass", Make<HouseTypeClass>, RTTI_HOUSETYPE, "1DD43928-046B-11D2-ACA4-006008055BB5"},
    {"InfantryClass", Make<InfantryClass>, RTTI_INFANTRY, "0E272DC4-9C0F-11D1-B709-00A024DDAFD1"},
    {"InfantryTypeClass", Make<InfantryTypeClass>, RTTI_INFANTRYTYPE, "AE8B33D8-061C-11D2-ACA4-006008055BB5"},
    {"IsometricTileClass", Make<IsometricTileClass>, RTTI_ISOTILE, "0E272DC0-9C0F-11D1-B709-00A024DDAFD1"},
    {"IsometricTileTypeClass", Make<IsometricTileTypeClass>, RTTI_ISOTILETYPE, "5AF2CE7A-0634-11D2-ACA4-006008055BB5"},
    {"LightSourceClass", Make<LightSourceClass>, RTTI_LIGHTSOURCE, "6F9C48F0-1207-11D2-8174-006008055BB5"},
    {"NeuronClass", Make<NeuronClass>, RTTI_NEURON, "241AB316-4CF5-11D2-BC26-00104B8FB04D"},
    {"OverlayClass", Make<OverlayClass>, RTTI_OVERLAY, "0E272DC7-9C0F-11D1-B709-00A024DDAFD1"},
    {"OverlayTypeClass", Make<OverlayTypeClass>, RTTI_OVERLAYTYPE, "5AF2CE79-0634-11D2-ACA4-006008055BB5"},
    {"ParasiteClass", Make<ParasiteClass>, RTTI_PARASITE, "1D016B81-B24B-11D3-BE16-00104B62A16C"},
    {"ParticleClass", Make<ParticleClass>, RTTI_PARTICLE, "0E272DCC-9C0F-11D1-B709-00A024DDAFD1"},
    {"ParticleSystemClass", Make<ParticleSystemClass>, RTTI_PARTICLESYSTEM, "0E272DC8-9C0F-11D1-B709-00A024DDAFD1"},
    {"ParticleSystemTypeClass", Make<ParticleSystemTypeClass>, RTTI_PARTICLESYSTEMTYPE, "703E044A-0FB1-11D2-8172-006008055BB5"},
    {"ParticleTypeClass", Make<ParticleTypeClass>, RTTI_PARTICLETYPE, "703E044B-0FB1-11D2-8172-006008055BB5"},
    {"RadSiteClass", Make<RadSiteClass>, RTTI_RADSITE, "4104D740-D507-11D3-8C38-00A0C933BE44"},
    {"ScriptClass", Make<ScriptClass>, RTTI_SCRIPT, "42F3A646-0789-11D2-ACA5-006008055BB5"},
    {"ScriptTypeClass", Make<ScriptTypeClass>, RTTI_SCRIPTTYPE, "42F3A647-0789-11D2-ACA5-006008055BB5"},
    {"SideClass", Make<SideClass>, RTTI_SIDE, "C53DD372-151E-11D2-8175-006008055BB5"},
    {"SmudgeClass", Make<SmudgeClass>, RTTI_SMUDGE, "0E272DC5-9C0F-11D1-B709-00A024DDAFD1"},
    {"SmudgeTypeClass", Make<SmudgeTypeClass>, RTTI_SMUDGETYPE, "5AF2CE78-0634-11D2-ACA4-006008055BB5"},
    {"SpawnManagerClass", Make<SpawnManagerClass>, RTTI_SPAWNMANAGER, "0679E981-AD9D-11D3-BE16-00104B62A16C"},
    {"SuperClass", Make<SuperClass>, RTTI_SUPERWEAPON, "D7F754C6-391C-11D2-9B64-00104B972FE8"},
    {"SuperWeaponTypeClass", Make<SuperWeaponTypeClass>, RTTI_SUPERWEAPONTYPE, "0CF2BCE7-36E4-11D2-B8D8-006008C809ED"},
    {"TActionClass", Make<TActionClass>, RTTI_ACTION, "4F0EC392-0A55-11D2-ACA7-006008055BB5"},
    {"TEventClass", Make<TEventClass>, RTTI_EVENT, "4F0EC393-0A55-11D2-ACA7-006008055BB5"},
    {"Tactical", Make<Tactical>, RTTI_TACTICALMAP, "CF56B38A-240D-11D2-817C-006008055BB5"},
    {"TagClass", Make<TagClass>, RTTI_TAG, "54F6E432-09ED-11D2-ACA5-006008055BB5"},
    {"TagTypeClass", Make<TagTypeClass>, RTTI_TAGTYPE, "54F6E433-09ED-11D2-ACA5-006008055BB5"},
    {"TaskForceClass", Make<TaskForceClass>, RTTI_TASKFORCE, "61DE341E-0774-11D2-ACA5-006008055BB5"},
    {"TeamClass", Make<TeamClass>, RTTI_TEAM, "0E272DCF-9C0F-11D1-B709-00A024DDAFD1"},
    {"TeamTypeClass", Make<TeamTypeClass>, RTTI_TEAMTYPE, "D1DBA64E-0778-11D2-ACA5-006008055BB5"},
    {"TemporalClass", Make<TemporalClass>, RTTI_TEMPORAL, "94112424-E403-11D3-8E6E-005004AAB2FB"},
    {"TerrainClass", Make<TerrainClass>, RTTI_TERRAIN, "0E272DCE-9C0F-11D1-B709-00A024DDAFD1"},
    {"TerrainTypeClass", Make<TerrainTypeClass>, RTTI_TERRAINTYPE, "5AF2CE7B-0634-11D2-ACA4-006008055BB5"},
    {"TriggerClass", Make<TriggerClass>, RTTI_TRIGGER, "C02D1590-0A2A-11D2-ACA7-006008055BB5"},
    {"TriggerTypeClass", Make<TriggerTypeClass>, RTTI_TRIGGERTYPE, "C02D1591-0A2A-11D2-ACA7-006008055BB5"},
    {"TubeClass", Make<TubeClass>, RTTI_TUBE, "0B4CA41C-B3A7-11D1-B457-006097C6A979"},
    {"UnitClass", Make<UnitClass>, RTTI_UNIT, "0E272DCA-9C0F-11D1-B709-00A024DDAFD1"},
    {"UnitTypeClass", Make<UnitTypeClass>, RTTI_UNITTYPE, "DCBD42EA-0546-11D2-ACA4-006008055BB5"},
    {"VeinholeMonsterClass", Make_Veinhole, RTTI_VEINHOLEMONSTER, "5192D06A-C632-11D2-B90B-006008C809ED"},
    {"VoxelAnimClass", Make<VoxelAnimClass>, RTTI_VOXELANIM, "0E272DC1-9C0F-11D1-B709-00A024DDAFD1"},
    {"VoxelAnimTypeClass", Make<VoxelAnimTypeClass>, RTTI_VOXELANIMTYPE, "2EBB6D66-0D4D-11D2-8172-006008055BB5"},
    {"WarheadTypeClass", Make<WarheadTypeClass>, RTTI_WARHEADTYPE, "A8C54DA4-0F7B-11D2-8172-006008055BB5"},
    {"WaveClass", Make<WaveClass>, RTTI_WAVE, "0E272DCD-9C0F-11D1-B709-00A024DDAFD1"},
    {"WaypointPathClass", Make<WaypointPathClass>, RTTI_WAYPOINT, "F73125BA-1054-11D2-8172-006008055BB5"},
    {"WeaponTypeClass", Make<WeaponTypeClass>, RTTI_WEAPONTYPE, "9FD219CA-0F7B-11D2-8172-006008055BB5"},
    {"XeloriteClass", Make<XeloriteClass>, RTTI_XELORITE, "C53DD373-151E-11D2-8175-006008055BB5"},
};

// Runs four checks on each row with EXPECT, so one failing class doesn't hide the rows after it.
// The AnimClass row, for example, passes when Make<AnimClass>() yields an object answering
// RTTI_ANIM and the id written in that row. A new saved class is covered only once it has a row,
// as nothing here looks for classes absent from the table.
TEST(Heads, EverySavedClassReportsItsKindAndClassID)
{
    for (const Row& row : Rows) {
        // The object lives for one pass of the loop: it is destroyed before the next row's maker
        // runs, so two table objects never exist side by side.
        const std::unique_ptr<AbstractClass> object = row.make();
        EXPECT_EQ(object->Get_RTTI(), row.kind) << row.name;
        CLSID id;
        EXPECT_EQ(object->GetClassID(&id), S_OK) << row.name;
        // The whole 128-bit id is compared. Many ids in the table differ in a single digit, such
        // as those of AircraftClass and AnimClass, where DC2 stands against DC3, so a copied id is
        // an easy slip this catches.
        EXPECT_EQ(id, Make_GUID(row.class_id)) << row.name;
        // A null result pointer must be answered with E_POINTER and not written through. It is
        // asked of each row because a class can override GetClassID on its own.
        EXPECT_EQ(object->GetClassID(nullptr), E_POINTER) << row.name;
    }
}

// The COM classes outside the object tree: the locomotors, the compressed
// stream and the application object.
TEST(Heads, ComClassesCarryTheirClassIDs)
{
    // These ids are read from the static ClassID members, so no locomotor, stream or application
    // is created. This proves the constants alone, not what a GetClassID call on such an object
    // would answer.
    const struct {
        const char* name;
        CLSID id;
        const char* text;
    } cases[] = {
        {"DriveLocomotionClass", DriveLocomotionClass::ClassID, "4A582741-9839-11D1-B709-00A024DDAFD1"},
        {"HoverLocomotionClass", HoverLocomotionClass::ClassID, "4A582742-9839-11D1-B709-00A024DDAFD1"},
        {"TunnelLocomotionClass", TunnelLocomotionClass::ClassID, "4A582743-9839-11D1-B709-00A024DDAFD1"},
        {"WalkLocomotionClass", WalkLocomotionClass::ClassID, "4A582744-9839-11D1-B709-00A024DDAFD1"},
        {"DropPodLocomotionClass", DropPodLocomotionClass::ClassID, "4A582745-9839-11D1-B709-00A024DDAFD1"},
        {"FlyLocomotionClass", FlyLocomotionClass::ClassID, "4A582746-9839-11D1-B709-00A024DDAFD1"},
        {"TeleportLocomotionClass", TeleportLocomotionClass::ClassID, "4A582747-9839-11D1-B709-00A024DDAFD1"},
        {"MechLocomotionClass", MechLocomotionClass::ClassID, "55D141B8-DB94-11D1-AC98-006008055BB5"},
        {"ShipLocomotionClass", ShipLocomotionClass::ClassID, "2BEA74E1-7CCA-11D3-BE14-00104B62A16C"},
        {"JumpjetLocomotionClass", JumpjetLocomotionClass::ClassID, "92612C46-F71F-11D1-AC9F-006008055BB5"},
        {"RocketLocomotionClass", RocketLocomotionClass::ClassID, "B7B49766-E576-11D3-9BD9-00104B972FE8"},
        {"CStreamClass", CStreamClass::ClassID, "B48FA168-646F-11D2-9B74-00104B972FE8"},
        {"ApplicationClass", ApplicationClass::ClassID, "B45A4A81-86DA-11D1-B706-00A024DDAFD1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, Make_GUID(c.text)) << c.name;
    }
}

// Five locomotors can carry another one.
template <class... L>
constexpr int Piggybacks = (int(std::is_base_of_v<IPiggyback, L>) + ...);
// The fold turns each base-class test into 1 or 0 and adds them up. With five types listed, a sum
// of 5 means each one derives from IPiggyback; if one lost that base the sum would be 4 and the
// build would stop.
static_assert(Piggybacks<DriveLocomotionClass, WalkLocomotionClass, DropPodLocomotionClass, TeleportLocomotionClass,
                         ShipLocomotionClass> == 5);
// The counterpart for the other six: the sum is 0 only when none of them derives from IPiggyback.
// A locomotor that gains the interface has to move to the list above and raise its count.
static_assert(Piggybacks<HoverLocomotionClass, TunnelLocomotionClass, FlyLocomotionClass, MechLocomotionClass,
                         JumpjetLocomotionClass, RocketLocomotionClass> == 0);

// The four techno kinds.
static_assert(std::is_base_of_v<TechnoClass, UnitClass> && std::is_base_of_v<TechnoClass, InfantryClass> &&
              std::is_base_of_v<TechnoClass, AircraftClass> && std::is_base_of_v<TechnoClass, BuildingClass>);

// What the program holds as single globals by value.
template <class... T>
constexpr bool ByValue = ((std::is_default_constructible_v<T> && std::is_destructible_v<T>) && ...);
// The fold with && is true only if each listed type can be both default constructed and destroyed.
// It is settled at compile time and no global is touched. A constructor that gained a required
// argument would turn the single result false, without telling which type caused it.
static_assert(ByValue<MouseClass, LogicClass, AStarPathFinderClass, OptionsClass, ThemeClass, SessionClass,
                      NullModemClass, IPXManagerClass, VersionClass, CreditsCounter, MissionControlClass,
                      TechnoTrackerClass, KamikazeTracker, TimerPeriodClass, ApplicationClass, MarovianZolClassFactory,
                      QueueClass<EventClass, 128>>);

// Shared enumerations are 32 bits wide.
template <class... E>
constexpr bool FourBytes = ((sizeof(E) == 4) && ...);
// Pins the size, since a narrower underlying type can shift the fields behind it in a record that
// stores such a value. An enumeration based on uint8_t has size 1 and would fail here. Only the
// width is checked, not the signedness or the values.
static_assert(FourBytes<MissionType, RadioMessageType, ActionType, LandType, SpeedType, MovementZoneType, LayerType,
                        FireError, MoveType, DamageResultType, EventType, TheaterType, PowerupType, ArmorType,
                        QuarryType>);

// The static COM objects: the screen, the application and its class factory.
// None is counted; each answers for IUnknown and one interface of its own.
TEST(Heads, StaticComObjectsAnswerForTheirOwnInterface)
{
    // Three local instances, each outliving the array below, which merely borrows their addresses.
    // Being locals, they must not be deleted by a Release call.
    MouseClass screen;
    ApplicationClass application;
    MarovianZolClassFactory factory;
    const struct {
        IUnknown* object;
        IID own;
        // The address both queries must return. With several base classes an interface part can
        // lie at another address than the object itself, so the pointer is cast to the interface
        // first and only then stored as void*.
        void* face;
    } cases[] = {
        {&screen, IID_IGameMap, static_cast<IGameMap*>(&screen)},
        {&application, IID_IApplication, static_cast<IApplication*>(&application)},
        {&factory, IID_IClassFactory, static_cast<IClassFactory*>(&factory)},
    };
    for (const auto& c : cases) {
        // Asks twice, once for IUnknown and once for the object's own interface. Both must give
        // the same pointer, so the interface part doubles as the object's IUnknown identity.
        for (const IID& iid : {IID_IUnknown, c.own}) {
            // Cleared for each query, so a pointer left from the first can't make the second pass.
            void* out = nullptr;
            EXPECT_EQ(c.object->QueryInterface(iid, &out), S_OK);
            EXPECT_EQ(out, c.face);
        }
        // Starts from a non-null marker, the address of screen, in all three cases. The refused
        // query must leave it alone, so callers can't rely on a null pointer after E_NOINTERFACE
        // and have to look at the result code.
        void* out = &screen;
        EXPECT_EQ(c.object->QueryInterface(IID_IPersistStream, &out), E_NOINTERFACE);
        EXPECT_EQ(out, &screen);
        // Uses an interface the object does support, so the E_POINTER answer comes from the null
        // argument and not from the id.
        EXPECT_EQ(c.object->QueryInterface(c.own, nullptr), E_POINTER);
        // Three rounds show that the answer doesn't drift. A real count starting at 1 would
        // already answer 2 to the first AddRef.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.object->AddRef(), 1u);
            EXPECT_EQ(c.object->Release(), 1u);
        }
    }
}

// Besides its own interfaces the application answers for IID_IGameMap, but the pointer leads to
// another object: the global GameMap, not a part of the application. Whoever holds it is talking
// to the map from then on.
TEST(Heads, ApplicationHandsOutTheMap)
{
    ApplicationClass application;
    void* out = nullptr;
    EXPECT_EQ(application.QueryInterface(IID_IGameMap, &out), S_OK);
    EXPECT_EQ(out, static_cast<IGameMap*>(&GameMap));
    EXPECT_EQ(application.QueryInterface(IID_IGameMap, nullptr), E_POINTER);
}

}  // namespace
