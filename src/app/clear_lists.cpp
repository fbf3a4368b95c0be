#include "app/clear_lists.h"

#include <cstring>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/script.h"
#include "ai/super.h"
#include "ai/team.h"
#include "app/globals.h"
#include "app/setup_rows.h"
#include "display/spotlight.h"
#include "display/tactical.h"
#include "game/command.h"
#include "game/logic.h"
#include "locomotion/tube.h"
#include "map/map.h"
#include "map/objects/fogged_object.h"
#include "map/objects/overlay.h"
#include "map/objects/terrain.h"
#include "map/theater/light_source.h"
#include "objects/core/abstract_type.h"
#include "objects/core/capture_manager.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/parasite.h"
#include "objects/core/spawn_manager.h"
#include "objects/core/target.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/building_light.h"
#include "objects/effects/bomb.h"
#include "objects/effects/bomb_list.h"
#include "objects/effects/bullet.h"
#include "objects/effects/em_pulse.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/rad_site.h"
#include "objects/effects/temporal.h"
#include "objects/effects/voxel_anim.h"
#include "objects/effects/wave.h"
#include "rules/side.h"
#include "rules/type_registry.h"
#include "scenario/tag.h"
#include "scenario/trigger.h"

namespace {

// Destroys entry 0 until none is left. An entry that its destruction leaves
// in the list (a class whose destructor does not leave it) is dropped, so
// the walk always ends.
template <class T, class Destroy>
void Empty_List(DynamicVectorClass<T*>& list, Destroy destroy)
{
    while (list.Count() > 0) {
        T* const first = list[0];
        const int32_t before = list.Count();
        destroy(first);
        if (list.Count() == before && list[0] == first) {
            list.Delete(0);
        }
    }
    Delete_Dead_Objects();
}

template <class T>
void Delete_All(DynamicVectorClass<T*>& list)
{
    Empty_List(list, [](T* entry) { delete entry; });
}

void Empty_Target_Index()
{
    while (TargetIndex.Count > 0) {
        TargetIndex.Sort_Index();
        TargetIndex.Archive = nullptr;
        const int32_t key = TargetIndex.Items[0].Key;
        AbstractClass* const first = TargetIndex.Items[0].Value;
        const int32_t before = TargetIndex.Count;
        delete first;
        if (TargetIndex.Count == before && TargetIndex.Count > 0 && TargetIndex.Items[0].Key == key) {
            TargetIndex.Remove_Index(key);
        }
    }
    Delete_Dead_Objects();
}

void Run(void (*row)())
{
    if (row != nullptr) {
        row();
    }
}

int32_t Pick_Priority(const ObjectClass* object)
{
    if (object == nullptr || !object->IsActive) {
        return 0;
    }
    const auto* techno = object->IsTechno ? static_cast<const TechnoClass*>(object) : nullptr;
    if (techno == nullptr) {
        return 2;
    }
    int32_t priority = techno->Is_Excluded_From_Plans() ? 1 : 2;
    if (techno->Has_Weapon()) {
        priority = 3;
        if (techno->Get_RTTI() != RTTI_BUILDING) {
            priority = 4;
            if (techno->Combat_Damage(-1) > 0) {
                priority = 5;
            }
        }
    }
    return priority;
}

// The whole square root, rounded down.
uint64_t Root(uint64_t value)
{
    uint64_t low = 0;
    uint64_t high = 1ull << 32;
    while (low + 1 < high) {
        const uint64_t mid = (low + high) / 2;
        if (mid * mid <= value) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return low;
}

// Distances in 64 bits: squares of map-wide differences overflow 32.
uint64_t Distance(const Coordinate& a, const Coordinate& b)
{
    const int64_t dx = int64_t(a.X) - b.X;
    const int64_t dy = int64_t(a.Y) - b.Y;
    const int64_t dz = int64_t(a.Z) - b.Z;
    return Root(uint64_t(dx * dx) + uint64_t(dy * dy) + uint64_t(dz * dz));
}

}  // namespace

void Clear_Object_Lists()
{
    ++LogicCounter;
    Objects.Clear();
    Empty_Target_Index();

    // Release keeps a bullet alive: one still first afterwards is deleted.
    Empty_List(Bullets, [](BulletClass* bullet) {
        bullet->Release();
        if (Bullets.Count() > 0 && Bullets[0] == bullet) {
            delete bullet;
        }
    });
    Delete_All<ObjectClass>(Logic);
    Delete_All(Tags);
    Delete_All(Triggers);
    Delete_All(Tubes);
    Delete_All(BuildingLights);
    Delete_All(Overlays);
    Delete_All(ParticleSystemList);
    Delete_All(Waves);
    Delete_All(Factories);
    Delete_All(SideHeap);
    Delete_All(Teams);
    Delete_All(Houses);
    // A house deletes its own supers; one that no house held (read before
    // a load failed, its owner not yet fixed up) goes here.
    Delete_All(SuperHeap);
    Delete_All(AnimList);
    Delete_All(VoxelAnimList);
    Delete_All(Scripts);
    Delete_All(RadSites);
    Delete_All(LightSources);
    Delete_All(EMPulses);
    Delete_All(CaptureManagers);
    Delete_All(Parasites);
    // A techno deletes its own temporal effect; one that no techno held
    // goes here.
    Delete_All(Temporals);
    // The bomb list holds no bomb once they are gone.
    BombList.BombList_Clear();
    Delete_All(Bombs);
    Delete_All(SpawnManagers);
    Delete_All(ReservedObjects);
    Delete_Dead_Objects();
    SpotLightClass::Delete_All();
    Delete_All(FoggedObjects);
    // Alpha shapes have no registry yet.
    Delete_All(Terrains);

    Run(SetupRows.Clear_Electric_Bolts);
    Run(SetupRows.Clear_Line_Trails);
    Run(SetupRows.Clear_Laser_Drawings);

    // The rules' registries go in bulk: one by one, each type's removal
    // would walk every holder of type pointers, the other types among them.
    Empty_Type_Registries();
    Delete_All(AbstractTypes);

    delete TacticalMap;
    TacticalMap = nullptr;
    TheMap.Free_Cells();
    Delete_Dead_Objects();
    --LogicCounter;
}

ObjectClass* Best_Selected_Object(const ObjectClass* object, const Cell* cell)
{
    Coordinate centre;
    if (object != nullptr) {
        centre = object->Center_Coord();
    } else if (cell != nullptr) {
        centre = Coordinate(cell->X * 256 + 128, cell->Y * 256 + 128, 0);
    } else {
        return nullptr;
    }
    ObjectClass* best = nullptr;
    int32_t best_priority = 0;
    uint64_t best_distance = 0;
    for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
        ObjectClass* const candidate = CurrentObjects[i];
        const int32_t priority = Pick_Priority(candidate);
        if (priority == 0 || priority < best_priority) {
            continue;
        }
        const uint64_t distance = Distance(candidate->Center_Coord(), centre);
        if (priority > best_priority || distance < best_distance) {
            best = candidate;
            best_priority = priority;
            best_distance = distance;
        }
    }
    return best;
}

void Execute_Command_By_Name(const char* name)
{
    if (name == nullptr) {
        return;
    }
    for (int32_t i = 0; i < Commands.Count(); ++i) {
        const char* const own = Commands[i]->Get_Name();
        if (own != nullptr && std::strcmp(own, name) == 0) {
            Commands[i]->Execute(0);
            return;
        }
    }
}
