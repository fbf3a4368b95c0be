/*
 * Checks the class factory template, the table that ties class ids to factories, and the
 * registration that makes those ids usable with CoCreateInstance. Probe stands in for a real class
 * and counts its constructions and destructions, so the template tests see what a factory built
 * and whether it cleaned up. The table tests walk the rows alongside a hand-kept list in
 * registration order and make an object from each row. Registration fills the global
 * ClassObjectCookies, so the tests that register also revoke before they end.
 */
#include "app/class_factories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "ai/ai_trigger_type.h"
#include "ai/factory.h"
#include "ai/house.h"
#include "ai/neuron.h"
#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/super.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/application.h"
#include "display/tactical.h"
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
#include "map/objects/fogged_object.h"
#include "map/objects/overlay.h"
#include "map/objects/smudge.h"
#include "map/objects/terrain.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "map/theater/isometric_tile.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/light_source.h"
#include "objects/core/abstract.h"
#include "objects/core/capture_manager.h"
#include "objects/core/cstream.h"
#include "objects/core/parasite.h"
#include "objects/core/spawn_manager.h"
#include "objects/effects/alpha_shape.h"
#include "objects/effects/anim.h"
#include "objects/effects/bomb.h"
#include "objects/effects/building_light.h"
#include "objects/effects/bullet.h"
#include "objects/effects/em_pulse.h"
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
#include "platform/memory_stream_ref.h"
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
#include "scenario/campaign.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"
#include "scenario/waypoint_path.h"

namespace {

// An id that Probe answers, which lets a test ask a factory for a Probe and rule out other
// classes.
constexpr IID IID_PROBE = Make_GUID("6A7B8C9D-0000-4000-8000-00000000AB01");

// Counts what the factory builds and destroys, and keeps its constructor's
// arguments.
struct Probe final : IUnknown {
    // Leaves Given false, which is how a test tells that this constructor ran and not the one with
    // arguments.
    Probe() { ++Built; }
    Probe(const int* pointer, int value)
        : Pointer(pointer)
        , Value(value)
        , Given(true)
    {
        ++Built;
    }
    ~Probe() { ++Destroyed; }

    // Both ids store the Probe pointer itself, so a test may cast the void pointer straight back
    // to Probe. A refusal clears the result.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_PROBE) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    uint32_t AddRef() override { return 1; }
    // The count is fixed and Release never deletes, so whoever receives a Probe must delete it.
    uint32_t Release() override { return 1; }

    const int* Pointer = nullptr;
    int Value = 0;
    bool Given = false;
    // Shared by all Probe objects, including those a test makes itself, so the fixture sets both
    // counters to 0 before each test.
    static inline int Built = 0;
    static inline int Destroyed = 0;
};

// Its constructor throws as a failed allocation would, which lets a test check that the factory
// turns the exception into an error code.
struct Unbuildable final : IUnknown {
    Unbuildable() { throw std::bad_alloc(); }
    HRESULT QueryInterface(const IID&, void**) override { return S_OK; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
};

class ClassFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Probe::Built = 0;
        Probe::Destroyed = 0;
    }
};

TEST_F(ClassFactoryTest, CreateInstanceBuildsOnlyWhatItHandsOut)
{
    ComPtr<IClassFactory> factory(new TClassFactory<Probe>);
    Probe outer;
    // The outer object is a Probe too and has just been counted; from here on the counter shows
    // only what the factory builds.
    Probe::Built = 0;
    void* out = &outer;
    // Aggregation is refused before anything is built. The result starts as the address of outer,
    // so the null shows that it was cleared.
    EXPECT_EQ(factory->CreateInstance(&outer, IID_PROBE, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Probe::Built, 0);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_PROBE, nullptr), E_INVALIDARG);
    EXPECT_EQ(Probe::Built, 0);

    out = &outer;
    // Only a finished object can be asked for an interface, so one Probe is built here and then
    // refused. Its Release does not delete, so the factory has to destroy it itself; otherwise
    // Destroyed would stay at 0.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IStream, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Probe::Built, 1);
    EXPECT_EQ(Probe::Destroyed, 1);

    ASSERT_EQ(factory->CreateInstance(nullptr, IID_PROBE, &out), S_OK);
    Probe* made = static_cast<Probe*>(out);
    EXPECT_FALSE(made->Given);
    // The test owns the object, since releasing a Probe frees nothing.
    delete made;

    ComPtr<IClassFactory> failing(new TClassFactory<Unbuildable>);
    // Points the result at something again, so the null after the failure is the factory's doing
    // and not left from an earlier call.
    out = &outer;
    EXPECT_EQ(failing->CreateInstance(nullptr, IID_IUnknown, &out), E_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ClassFactoryTest, TableArgumentsReachTheConstructor)
{
    // The extra template arguments become the constructor's arguments. A null Pointer is also the
    // default, so it proves nothing alone; Given and the 5 in Value show that the right
    // constructor ran.
    ComPtr<IClassFactory> factory(new TClassFactory<Probe, nullptr, 5>);
    void* out = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &out), S_OK);
    Probe* made = static_cast<Probe*>(out);
    EXPECT_TRUE(made->Given);
    EXPECT_EQ(made->Pointer, nullptr);
    EXPECT_EQ(made->Value, 5);
    delete made;
}

TEST_F(ClassFactoryTest, CountsAndInterfaces)
{
    // Held by a raw pointer, because a smart pointer would add counts of its own. A new factory
    // starts at 0, so the first AddRef returns 1.
    IClassFactory* factory = new TClassFactory<Probe>;
    EXPECT_EQ(factory->AddRef(), 1u);
    for (const IID& iid : {IID_IUnknown, IID_IClassFactory}) {
        void* out = nullptr;
        EXPECT_EQ(factory->QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, static_cast<void*>(factory));
        // The successful query raised the count to 2, and this brings it back to 1 before the next
        // id is tried.
        EXPECT_EQ(factory->Release(), 1u);
    }
    void* out = factory;
    // Neither refused query may add a count, or the sequence below would not start from 1.
    EXPECT_EQ(factory->QueryInterface(IID_IStream, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->QueryInterface(IID_IClassFactory, nullptr), E_POINTER);

    // Unlocking at a count of 1 reaches 0 and frees nothing.
    EXPECT_EQ(factory->LockServer(0), S_OK);
    // Locks and references share one count: the unlock above took it from 1 to 0, two locks raise
    // it to 2, and two releases bring it back through 1 to 0. The factory is not used after that.
    EXPECT_EQ(factory->LockServer(1), S_OK);
    EXPECT_EQ(factory->LockServer(1), S_OK);
    EXPECT_EQ(factory->Release(), 1u);
    EXPECT_EQ(factory->Release(), 0u);
}

// One line of the expected order. Number is what pairs it with a table row, so the numbers must
// rise through the list.
struct ExpectedRow {
    int32_t Number;
    const char* Name;
    CLSID ClassID;
};

// Every class made by class id, in registration order, with the class id its
// head carries.
const ExpectedRow Registration_Order[] = {
    {0, "MarovianZolClassFactory", ApplicationClass::ClassID},
    {1, "CStreamClass", CStreamClass::ClassID},
    {2, "WaveClass", WaveClass::ClassID},
    {3, "TerrainTypeClass", TerrainTypeClass::ClassID},
    {4, "TerrainClass", TerrainClass::ClassID},
    {5, "SuperWeaponTypeClass", SuperWeaponTypeClass::ClassID},
    {6, "SuperClass", SuperClass::ClassID},
    {7, "Tactical", Tactical::ClassID},
    {8, "CellClass", CellClass::ClassID},
    {9, "EMPulseClass", EMPulseClass::ClassID},
    {10, "LightSourceClass", LightSourceClass::ClassID},
    {11, "SideClass", SideClass::ClassID},
    {12, "XeloriteClass", XeloriteClass::ClassID},
    {13, "TubeClass", TubeClass::ClassID},
    {14, "CampaignClass", CampaignClass::ClassID},
    {15, "BuildingLightClass", BuildingLightClass::ClassID},
    {16, "WaypointPathClass", WaypointPathClass::ClassID},
    {17, "TemporalClass", TemporalClass::ClassID},
    {18, "SpawnManagerClass", SpawnManagerClass::ClassID},
    {19, "CaptureManagerClass", CaptureManagerClass::ClassID},
    {20, "ParasiteClass", ParasiteClass::ClassID},
    {21, "BombClass", BombClass::ClassID},
    {22, "RadSiteClass", RadSiteClass::ClassID},
    {23, "TEventClass", TEventClass::ClassID},
    {24, "VoxelAnimTypeClass", VoxelAnimTypeClass::ClassID},
    {25, "VoxelAnimClass", VoxelAnimClass::ClassID},
    {26, "TActionClass", TActionClass::ClassID},
    {27, "TriggerClass", TriggerClass::ClassID},
    {28, "TriggerTypeClass", TriggerTypeClass::ClassID},
    {29, "ScriptClass", ScriptClass::ClassID},
    {30, "ScriptTypeClass", ScriptTypeClass::ClassID},
    {31, "TagClass", TagClass::ClassID},
    {32, "TagTypeClass", TagTypeClass::ClassID},
    {33, "TeamClass", TeamClass::ClassID},
    {34, "TeamTypeClass", TeamTypeClass::ClassID},
    {35, "TaskForceClass", TaskForceClass::ClassID},
    {36, "UnitTypeClass", UnitTypeClass::ClassID},
    {37, "BuildingTypeClass", BuildingTypeClass::ClassID},
    {38, "AircraftTypeClass", AircraftTypeClass::ClassID},
    {39, "InfantryTypeClass", InfantryTypeClass::ClassID},
    {40, "BulletTypeClass", BulletTypeClass::ClassID},
    {41, "IsometricTileTypeClass", IsometricTileTypeClass::ClassID},
    {42, "OverlayTypeClass", OverlayTypeClass::ClassID},
    {43, "SmudgeTypeClass", SmudgeTypeClass::ClassID},
    {44, "UnitClass", UnitClass::ClassID},
    {45, "BuildingClass", BuildingClass::ClassID},
    {46, "AircraftClass", AircraftClass::ClassID},
    {47, "InfantryClass", InfantryClass::ClassID},
    {48, "AnimClass", AnimClass::ClassID},
    {49, "AnimTypeClass", AnimTypeClass::ClassID},
    {50, "HouseTypeClass", HouseTypeClass::ClassID},
    {51, "HouseClass", HouseClass::ClassID},
    {52, "DriveLocomotionClass", DriveLocomotionClass::ClassID},
    {53, "JumpjetLocomotionClass", JumpjetLocomotionClass::ClassID},
    {54, "HoverLocomotionClass", HoverLocomotionClass::ClassID},
    {55, "RocketLocomotionClass", RocketLocomotionClass::ClassID},
    {56, "TunnelLocomotionClass", TunnelLocomotionClass::ClassID},
    {57, "WalkLocomotionClass", WalkLocomotionClass::ClassID},
    {58, "DropPodLocomotionClass", DropPodLocomotionClass::ClassID},
    {59, "FlyLocomotionClass", FlyLocomotionClass::ClassID},
    {60, "TeleportLocomotionClass", TeleportLocomotionClass::ClassID},
    {61, "MechLocomotionClass", MechLocomotionClass::ClassID},
    {62, "ShipLocomotionClass", ShipLocomotionClass::ClassID},
    {63, "BulletClass", BulletClass::ClassID},
    {64, "FactoryClass", FactoryClass::ClassID},
    {65, "WarheadTypeClass", WarheadTypeClass::ClassID},
    {66, "WeaponTypeClass", WeaponTypeClass::ClassID},
    {67, "ParticleClass", ParticleClass::ClassID},
    {68, "ParticleTypeClass", ParticleTypeClass::ClassID},
    {69, "ParticleSystemClass", ParticleSystemClass::ClassID},
    {70, "ParticleSystemTypeClass", ParticleSystemTypeClass::ClassID},
    {71, "AITriggerTypeClass", AITriggerTypeClass::ClassID},
    {72, "NeuronClass", NeuronClass::ClassID},
    {73, "FoggedObjectClass", FoggedObjectClass::ClassID},
    {74, "AlphaShapeClass", AlphaShapeClass::ClassID},
};

// Heads with a class id that are never made by one.
const CLSID Not_Made_By_Class_ID[] = {IsometricTileClass::ClassID, OverlayClass::ClassID, SmudgeClass::ClassID,
                                      VeinholeMonsterClass::ClassID};

// The table is the registration order with rows left out, and each of its
// rows makes an object of its class. The classes still without a row are
// listed; the list empties as the classes are built.
TEST(ClassFactoryTable, FollowsTheRegistrationOrderOfTheHeads)
{
    // Gathers the expected classes that have no row. They are reported and do not fail the test.
    std::string missing;
    const std::span<const ClassFactoryRow> table = Class_Factory_Table();
    // Index of the first table row not yet matched. It moves only on a match, so rows numbered 0,
    // 3, 2 stop it at 2: classes 1 and 2 are passed over as missing, 3 matches, and the late row 2
    // is never reached. The comparison with the table's size after the loop then fails.
    size_t at = 0;
    for (const ExpectedRow& expected : Registration_Order) {
        if (at < table.size() && table[at].Number == expected.Number) {
            EXPECT_STREQ(table[at].Name, expected.Name);
            EXPECT_EQ(table[at].ClassID, expected.ClassID) << expected.Name;
            ++at;
        } else {
            missing += std::string(missing.empty() ? "" : ", ") + expected.Name;
        }
    }
    // The index is tested again inside the message because a full match leaves it one past the
    // last row.
    EXPECT_EQ(at, table.size()) << "a row out of order or unknown: " << (at < table.size() ? table[at].Name : "");
    std::cout << "Classes without a factory row: " << (missing.empty() ? "none" : missing) << "\n";
    // Puts the list into the test report as well, where it can be read without the console output.
    RecordProperty("missing_rows", missing);

    for (const ClassFactoryRow& row : table) {
        // Game objects are not reference counted: their owner deletes them.
        AbstractClass* owned = nullptr;
        {
            ComPtr<IClassFactory> factory;
            factory.Attach(row.Make_Factory());
            ASSERT_TRUE(factory) << row.Name;
            // A new factory has a count of 0 and Attach takes the pointer without adding to it.
            // This supplies the one reference that the smart pointer gives up at the end of the
            // block.
            factory->AddRef();
            ComPtr<IUnknown> made;
            ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, made.Put_Void()), S_OK) << row.Name;
            ComPtr<IPersist> persist;
            // An object without IPersist has no class id to compare, so the check is skipped for
            // it.
            if (SUCCEEDED(made->QueryInterface(IID_IPersist, persist.Put_Void()))) {
                CLSID id;
                ASSERT_EQ(persist->GetClassID(&id), S_OK);
                EXPECT_EQ(id, row.ClassID) << row.Name;
            }
            void* kind = nullptr;
            if (SUCCEEDED(made->QueryInterface(IID_IRTTITypeInfo, &kind))) {
                // The void pointer holds the address of the IRTTITypeInfo part, so it must be cast
                // back to that type first. A direct cast to AbstractClass would be wrong wherever
                // the two addresses differ.
                owned = static_cast<AbstractClass*>(static_cast<IRTTITypeInfo*>(kind));
            }
        }
        // The inner block has ended, so the smart pointers have already released the object;
        // deleting it sooner would leave them calling into freed memory. For objects without
        // IRTTITypeInfo the pointer is null and the delete does nothing.
        delete owned;
    }
    // The expected list must not contain these ids. Since the loop above accepts only rows found
    // in that list, the table cannot contain them either.
    for (const CLSID& id : Not_Made_By_Class_ID) {
        for (const ExpectedRow& expected : Registration_Order) {
            EXPECT_NE(id, expected.ClassID) << expected.Name;
        }
    }
}

TEST(ClassFactoryTable, RegistrationAndRevocation)
{
    // Later checks compare with this starting value and not with 0, so references held before the
    // test do not disturb them.
    const int32_t module_before = ModuleReferences.load();
    Register_Class_Factories();
    // One cookie for each row means that no factory failed to register.
    ASSERT_EQ(ClassObjectCookies.Count(), int32_t(Class_Factory_Table().size()));

    // What the save and load sequences do.
    ComPtr<IUnknown> made;
    ASSERT_EQ(CoCreateInstance(CStreamClass::ClassID, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER |
                                                                   CLSCTX_LOCAL_SERVER,
                               IID_IUnknown, made.Put_Void()),
              S_OK);
    EXPECT_EQ(OleRun(made.Get()), S_OK);
    ComPtr<ILinkStream> link;
    EXPECT_EQ(made->QueryInterface(IID_ILinkStream, link.Put_Void()), S_OK);
    // Both pointers refer to the same object, so both must go before the module count can return
    // to its starting value.
    made.Reset();
    link.Reset();
    EXPECT_EQ(ModuleReferences.load(), module_before);

    // A file never names the compressed stream: no allow-list holds it.
    StreamRef saved;
    const uint8_t id_bytes[16] = {0x68, 0xA1, 0x8F, 0xB4, 0x6F, 0x64, 0xD2, 0x11,
                                  0x9B, 0x74, 0x00, 0x10, 0x4B, 0x97, 0x2F, 0xE8};
    ASSERT_EQ(saved->Write(id_bytes, 16, nullptr), S_OK);
    // Writing leaves the position at the end; without the rewind the load would find no class id
    // to read.
    ASSERT_EQ(saved->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    const CLSID terrain_only[] = {TerrainClass::ClassID};
    void* out = nullptr;
    // The class is registered at this point and could be created, so the refusal comes from the
    // list, which holds TerrainClass alone. The unchanged module count afterwards shows that no
    // object was left behind.
    EXPECT_EQ(OleLoadFromStream(saved, IID_IUnknown, &out, terrain_only), E_ACCESSDENIED);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(ModuleReferences.load(), module_before);

    Revoke_Class_Factories();
    EXPECT_EQ(ClassObjectCookies.Count(), 0);
    // The same class id worked before the revocation, so the failure shows that the registration
    // was what made it available.
    EXPECT_EQ(CoCreateInstance(CStreamClass::ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, made.Put_Void()),
              REGDB_E_CLASSNOTREG);
}

// Has the form of a row's Make_Factory and behaves as if the factory could not be allocated.
IClassFactory* No_Memory()
{
    return nullptr;
}

// A factory that cannot be made leaves its row out; the others register.
TEST(ClassFactoryTable, RowWithoutAFactoryRegistersNothing)
{
    // The second row pairs the id of WaveClass with a factory for Probe. Lookup goes by id alone,
    // so this works, and the test needs no real wave object.
    const ClassFactoryRow rows[] = {
        {1, "CStreamClass", CStreamClass::ClassID, No_Memory},
        {2, "WaveClass", WaveClass::ClassID, Make_Class_Factory<TClassFactory<Probe>>},
    };
    Register_Class_Factories(rows);
    // Only the second row has a cookie; the failed first row must not leave an empty one behind.
    EXPECT_EQ(ClassObjectCookies.Count(), 1);
    ComPtr<IUnknown> made;
    EXPECT_EQ(CoCreateInstance(CStreamClass::ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, made.Put_Void()),
              REGDB_E_CLASSNOTREG);
    void* out = nullptr;
    // Only Probe answers IID_PROBE here, so success shows that the id led to this row's factory
    // and that the failed row before it did not stop the registration.
    ASSERT_EQ(CoCreateInstance(WaveClass::ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_PROBE, &out), S_OK);
    delete static_cast<Probe*>(out);
    // Empties the global cookie list again, so that a later test can count its own registrations
    // from 0.
    Revoke_Class_Factories();
}

}  // namespace
