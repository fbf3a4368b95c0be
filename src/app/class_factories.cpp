/*
 * Makes the program's classes creatable through COM, driven by one constant table. Registration
 * walks the table's rows, has each row make its own factory, hands that factory to COM and keeps
 * the cookie it gets back. Revocation walks those cookies and then empties the list, so the cookie
 * list is the sole link between the two and must not be changed in between. A row that fails is
 * logged and passed over, which means the cookies can be fewer than the rows and their positions
 * need not match.
 */
#include "app/class_factories.h"

#include "ai/ai_trigger_type.h"
#include "ai/factory.h"
#include "ai/house.h"
#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/super.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/application.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/ship_locomotion.h"
#include "locomotion/tube.h"
#include "locomotion/walk_locomotion.h"
#include "map/cell.h"
#include "map/objects/fogged_object.h"
#include "map/objects/terrain.h"
#include "map/objects/xelorite.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/light_source.h"
#include "objects/core/capture_manager.h"
#include "objects/core/cstream.h"
#include "objects/effects/anim.h"
#include "objects/effects/bomb.h"
#include "objects/effects/bullet.h"
#include "objects/effects/em_pulse.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/rad_site.h"
#include "objects/effects/temporal.h"
#include "objects/effects/voxel_anim.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "platform/com/class_objects.h"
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
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"
#include "scenario/waypoint_path.h"

namespace {

// The automation object's factory is static: the table's reference moves
// nothing.
IClassFactory* Application_Factory()
{
    // Never null, so row 0 cannot take the out-of-memory path in Register_Class_Factories.
    return &ApplicationFactory;
}

// Each class adds its row at its number once it can be built and loaded.
const ClassFactoryRow Rows[] = {
    {0, "MarovianZolClassFactory", ApplicationClass::ClassID, Application_Factory},
    {1, "CStreamClass", CStreamClass::ClassID, Make_Class_Factory<TClassFactory<CStreamClass>>},
    {3, "TerrainTypeClass", TerrainTypeClass::ClassID, Make_Class_Factory<TClassFactory<TerrainTypeClass>>},
    {4, "TerrainClass", TerrainClass::ClassID, Make_Class_Factory<TClassFactory<TerrainClass>>},
    {5, "SuperWeaponTypeClass", SuperWeaponTypeClass::ClassID,
     Make_Class_Factory<TClassFactory<SuperWeaponTypeClass>>},
    {6, "SuperClass", SuperClass::ClassID, Make_Class_Factory<TClassFactory<SuperClass>>},
    {7, "Tactical", Tactical::ClassID, Make_Class_Factory<TClassFactory<Tactical>>},
    {8, "CellClass", CellClass::ClassID, Make_Class_Factory<TClassFactory<CellClass>>},
    {9, "EMPulseClass", EMPulseClass::ClassID, Make_Class_Factory<TClassFactory<EMPulseClass>>},
    {10, "LightSourceClass", LightSourceClass::ClassID, Make_Class_Factory<TClassFactory<LightSourceClass>>},
    {11, "SideClass", SideClass::ClassID, Make_Class_Factory<TClassFactory<SideClass>>},
    {12, "XeloriteClass", XeloriteClass::ClassID, Make_Class_Factory<TClassFactory<XeloriteClass>>},
    {13, "TubeClass", TubeClass::ClassID, Make_Class_Factory<TClassFactory<TubeClass>>},
    {16, "WaypointPathClass", WaypointPathClass::ClassID, Make_Class_Factory<TClassFactory<WaypointPathClass>>},
    {17, "TemporalClass", TemporalClass::ClassID, Make_Class_Factory<TClassFactory<TemporalClass>>},
    {19, "CaptureManagerClass", CaptureManagerClass::ClassID, Make_Class_Factory<TClassFactory<CaptureManagerClass>>},
    {21, "BombClass", BombClass::ClassID, Make_Class_Factory<TClassFactory<BombClass>>},
    {22, "RadSiteClass", RadSiteClass::ClassID, Make_Class_Factory<TClassFactory<RadSiteClass>>},
    {23, "TEventClass", TEventClass::ClassID, Make_Class_Factory<TClassFactory<TEventClass>>},
    {24, "VoxelAnimTypeClass", VoxelAnimTypeClass::ClassID, Make_Class_Factory<TClassFactory<VoxelAnimTypeClass>>},
    {25, "VoxelAnimClass", VoxelAnimClass::ClassID, Make_Class_Factory<TClassFactory<VoxelAnimClass>>},
    {26, "TActionClass", TActionClass::ClassID, Make_Class_Factory<TClassFactory<TActionClass>>},
    {27, "TriggerClass", TriggerClass::ClassID, Make_Class_Factory<TClassFactory<TriggerClass>>},
    {28, "TriggerTypeClass", TriggerTypeClass::ClassID, Make_Class_Factory<TClassFactory<TriggerTypeClass>>},
    {29, "ScriptClass", ScriptClass::ClassID, Make_Class_Factory<TClassFactory<ScriptClass>>},
    {30, "ScriptTypeClass", ScriptTypeClass::ClassID, Make_Class_Factory<TClassFactory<ScriptTypeClass>>},
    {31, "TagClass", TagClass::ClassID, Make_Class_Factory<TClassFactory<TagClass>>},
    {32, "TagTypeClass", TagTypeClass::ClassID, Make_Class_Factory<TClassFactory<TagTypeClass>>},
    {33, "TeamClass", TeamClass::ClassID, Make_Class_Factory<TClassFactory<TeamClass>>},
    {34, "TeamTypeClass", TeamTypeClass::ClassID, Make_Class_Factory<TClassFactory<TeamTypeClass>>},
    {35, "TaskForceClass", TaskForceClass::ClassID, Make_Class_Factory<TClassFactory<TaskForceClass>>},
    {36, "UnitTypeClass", UnitTypeClass::ClassID, Make_Class_Factory<TClassFactory<UnitTypeClass>>},
    {37, "BuildingTypeClass", BuildingTypeClass::ClassID, Make_Class_Factory<TClassFactory<BuildingTypeClass>>},
    {38, "AircraftTypeClass", AircraftTypeClass::ClassID, Make_Class_Factory<TClassFactory<AircraftTypeClass>>},
    {39, "InfantryTypeClass", InfantryTypeClass::ClassID, Make_Class_Factory<TClassFactory<InfantryTypeClass>>},
    {40, "BulletTypeClass", BulletTypeClass::ClassID, Make_Class_Factory<TClassFactory<BulletTypeClass>>},
    {41, "IsometricTileTypeClass", IsometricTileTypeClass::ClassID,
     Make_Class_Factory<TClassFactory<IsometricTileTypeClass, 0, 0, 0, nullptr, false>>},
    {42, "OverlayTypeClass", OverlayTypeClass::ClassID, Make_Class_Factory<TClassFactory<OverlayTypeClass>>},
    {43, "SmudgeTypeClass", SmudgeTypeClass::ClassID, Make_Class_Factory<TClassFactory<SmudgeTypeClass>>},
    {44, "UnitClass", UnitClass::ClassID, Make_Class_Factory<TClassFactory<UnitClass>>},
    {45, "BuildingClass", BuildingClass::ClassID, Make_Class_Factory<TClassFactory<BuildingClass>>},
    {47, "InfantryClass", InfantryClass::ClassID, Make_Class_Factory<TClassFactory<InfantryClass>>},
    {48, "AnimClass", AnimClass::ClassID, Make_Class_Factory<TClassFactory<AnimClass>>},
    {49, "AnimTypeClass", AnimTypeClass::ClassID, Make_Class_Factory<TClassFactory<AnimTypeClass>>},
    {50, "HouseTypeClass", HouseTypeClass::ClassID, Make_Class_Factory<TClassFactory<HouseTypeClass>>},
    {51, "HouseClass", HouseClass::ClassID, Make_Class_Factory<TClassFactory<HouseClass>>},
    {52, "DriveLocomotionClass", DriveLocomotionClass::ClassID,
     Make_Class_Factory<TClassFactory<DriveLocomotionClass>>},
    {57, "WalkLocomotionClass", WalkLocomotionClass::ClassID,
     Make_Class_Factory<TClassFactory<WalkLocomotionClass>>},
    {62, "ShipLocomotionClass", ShipLocomotionClass::ClassID, Make_Class_Factory<TClassFactory<ShipLocomotionClass>>},
    {63, "BulletClass", BulletClass::ClassID, Make_Class_Factory<TClassFactory<BulletClass>>},
    {64, "FactoryClass", FactoryClass::ClassID, Make_Class_Factory<TClassFactory<FactoryClass>>},
    {65, "WarheadTypeClass", WarheadTypeClass::ClassID, Make_Class_Factory<TClassFactory<WarheadTypeClass>>},
    {66, "WeaponTypeClass", WeaponTypeClass::ClassID, Make_Class_Factory<TClassFactory<WeaponTypeClass>>},
    {67, "ParticleClass", ParticleClass::ClassID, Make_Class_Factory<TClassFactory<ParticleClass>>},
    {68, "ParticleTypeClass", ParticleTypeClass::ClassID, Make_Class_Factory<TClassFactory<ParticleTypeClass>>},
    {69, "ParticleSystemClass", ParticleSystemClass::ClassID,
     Make_Class_Factory<TClassFactory<ParticleSystemClass>>},
    {70, "ParticleSystemTypeClass", ParticleSystemTypeClass::ClassID,
     Make_Class_Factory<TClassFactory<ParticleSystemTypeClass>>},
    {71, "AITriggerTypeClass", AITriggerTypeClass::ClassID, Make_Class_Factory<TClassFactory<AITriggerTypeClass>>},
    {73, "FoggedObjectClass", FoggedObjectClass::ClassID, Make_Class_Factory<TClassFactory<FoggedObjectClass>>},
};

}  // namespace

// Filled by Register_Class_Factories and emptied by Revoke_Class_Factories. A cookie says nothing
// about its class, so code that needs one particular class cannot find it from here by row number.
DynamicVectorClass<uint32_t> ClassObjectCookies;

// The span covers a constant array that lives as long as the program, so callers may keep it. A
// row's Number is not its position: the numbers have gaps, and index 2 holds number 3. Search by
// Number or ClassID instead of indexing. IsometricTileTypeClass is the one row whose factory
// passes constructor arguments; a change to that constructor must be matched in its row.
std::span<const ClassFactoryRow> Class_Factory_Table()
{
    return Rows;
}

// Reports nothing to the caller: failures appear in the debug output alone, and a class left out
// cannot be created through this registration. Calling it twice without Revoke_Class_Factories in
// between makes a second set of factories and appends their cookies after the first set.
void Register_Class_Factories(std::span<const ClassFactoryRow> rows)
{
    for (const ClassFactoryRow& row : rows) {
        // A factory from Make_Class_Factory starts with a count of 0, so until the registration
        // takes its reference nobody owns it, and each path below has to settle what becomes of
        // it.
        IClassFactory* factory = row.Make_Factory();
        // Make_Class_Factory allocates with the non-throwing new, so lack of memory arrives here
        // as null, not as an exception. There is nothing to free, and the later rows still get
        // their turn.
        if (factory == nullptr) {
            Mono_Printf("No class factory for %s: out of memory\n", row.Name);
            continue;
        }
        // The table takes the one reference; the program keeps none.
        uint32_t cookie = 0;
        // The in-process context offers the class to code in this process alone, and multiple use
        // lets one factory serve any number of creation requests, so it stays registered after the
        // first object is made.
        const HRESULT result = CoRegisterClassObject(row.ClassID, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                                     &cookie);
        if (FAILED(result)) {
            // The cast to unsigned gives %08X the type it expects; a failure such as E_OUTOFMEMORY
            // prints as 8007000E.
            Mono_Printf("Class factory for %s not registered (%08X)\n", row.Name, static_cast<uint32_t>(result));
            // Frees the factory nobody holds.
            factory->AddRef();
            // The AddRef before this is what makes the release work. It takes the count from 0 to
            // 1, and this brings it back to 0, where TClassFactory deletes itself. Released
            // straight from 0, the count would become -1, the test for 0 would miss and the
            // factory would leak. A plain delete is not possible, as the interface's destructor is
            // protected.
            factory->Release();
            continue;
        }
        // Reached after a successful registration alone, so no cookie of a failed row is ever
        // passed to CoRevokeClassObject.
        ClassObjectCookies.Add(cookie);
    }
}

// Undoes all registrations since the last revocation, including those of repeated calls. With no
// cookies it does nothing, so a second call in a row is harmless.
void Revoke_Class_Factories()
{
    for (int32_t i = 0; i < ClassObjectCookies.Count(); ++i) {
        // Drops the table's reference, and with it the factory when nobody else holds one; a
        // client still holding a reference keeps its factory alive beyond this point. The result
        // is ignored, so one failed revocation does not stop the others.
        CoRevokeClassObject(ClassObjectCookies[i]);
    }
    // Cleared after the loop, not during it, so the indexes stay valid while walking. Old cookies
    // left here would be revoked again by the next call.
    ClassObjectCookies.Clear();
}
