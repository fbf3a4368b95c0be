#include "objects/core/detach.h"

#include <typeinfo>
#include <unordered_set>

#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "game/logic.h"
#include "map/map.h"
#include "objects/core/abstract.h"
#include "objects/core/abstract_type.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_tracker.h"
#include "objects/core/techno_type.h"
#include "objects/effects/bomb_answers.h"
#include "objects/effects/particle_system.h"
#include "objects/units/aircraft.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/rules.h"

namespace {

using TrackerList = DynamicVectorClass<AbstractClass*>;
using DetachService = void (*)(AbstractClass* object, bool all);

// In the order of DetachStep.
struct TrackerRow {
    const char* Name;
    TrackerList* List;
};

const TrackerRow TrackerRows[] = {
    {"ObjectTrackers", &ObjectTrackers},
    {"AnimTrackers", &AnimTrackers},
    {"HouseTrackers", &HouseTrackers},
    {"TypeTrackers", &TypeTrackers},
    {"FactoryTrackers", &FactoryTrackers},
    {"TeamTrackers", &TeamTrackers},
    {"TriggerTrackers", &TriggerTrackers},
    {"TagTrackers", &TagTrackers},
    {"ActionEventTrackers", &ActionEventTrackers},
    {"WaypointTrackers", &WaypointTrackers},
    {"NeuronTrackers", &NeuronTrackers},
};

struct ServiceRow {
    const char* Name;
    DetachService Call;
};

// The services that keep pointers of their own, in the order of DetachStep.
// Each owner fills its row's call; a row without one is told nothing.
constexpr ServiceRow ServiceRows[] = {
    // The display's two pending-placement pointers; clearing the second also
    // clears the placement cursor.
    {"pending placement",
     [](AbstractClass* object, bool) {
         if (GameMap.QueuedObject == object) {
             GameMap.QueuedObject = nullptr;
         }
         if (GameMap.PlaceObject == object) {
             GameMap.PlaceObject = nullptr;
             GameMap.Set_Cursor_Shape(nullptr);
         }
     }},
    // The scenario's shared gas-cloud particle system.
    {"gas cloud", ::Gas_Cloud_Forget},
    {"bomb list", ::Bomb_List_Forget},
    {"kamikaze tracker", nullptr},
    // The region lists of TechnoTracker.
    {"techno tracker", [](AbstractClass* object, bool) { TechnoTracker.Detach(object); }},
    // The user interface's command object list, when it exists.
    {"command list", nullptr},
    // Tactical's Detach(object, true), when the view exists.
    {"tactical",
     [](AbstractClass* object, bool) {
         if (TacticalMap != nullptr) {
             TacticalMap->Detach(object, true);
         }
     }},
    // LogicClass::Detach(object, all) on Logic.
    {"logic", [](AbstractClass* object, bool all) { Logic.Detach(object, all); }},
    // RulesClass::Detach(object, all) on the rules object, when it exists.
    {"rules",
     [](AbstractClass* object, bool all) {
         if (Rules != nullptr) {
             Rules->Detach(object, all);
         }
     }},
    // MapClass::Detach(object, true) on the map.
    {"map", [](AbstractClass* object, bool) { TheMap.Detach(object, true); }},
};
static_assert(FIRST_DETACH_SERVICE == static_cast<int32_t>(sizeof(TrackerRows) / sizeof(TrackerRows[0])));
static_assert(FIRST_DETACH_SERVICE + static_cast<int32_t>(sizeof(ServiceRows) / sizeof(ServiceRows[0])) ==
              static_cast<int32_t>(DetachStep::COUNT));

bool Is_Service(DetachStep step)
{
    return static_cast<int32_t>(step) >= FIRST_DETACH_SERVICE;
}

const TrackerRow& Tracker(DetachStep step)
{
    return TrackerRows[static_cast<int32_t>(step)];
}

const ServiceRow& Service(DetachStep step)
{
    return ServiceRows[static_cast<int32_t>(step) - FIRST_DETACH_SERVICE];
}

// The index of `entry` at or below `from`, else -1.
int32_t Find_Down(const TrackerList& list, const AbstractClass* entry, int32_t from)
{
    for (int32_t i = from < list.Count() ? from : list.Count() - 1; i >= 0; --i) {
        if (list.Items[i] == entry) {
            return i;
        }
    }
    return -1;
}

// Tells every member of the list, in order. A member's Detach may take itself
// or others out of the list; entries keep their order, so the member, or else
// the one after it, still listed marks where the members not yet told begin:
// none is skipped or told twice. (Only a member that takes out itself, the
// one after it and one before it at once loses its place.)
void Walk(TrackerList& list, AbstractClass* object, bool all)
{
    // Items is read afresh after each call: a member may have grown the list.
    for (int32_t i = 0; i < list.Count();) {
        AbstractClass* const member = list.Items[i];
        AbstractClass* const next = i + 1 < list.Count() ? list.Items[i + 1] : nullptr;
        member->Detach(object, all);
        if (i < list.Count() && list.Items[i] == member) {
            ++i;
        } else if (i < list.Count() && list.Items[i] == next) {
            // It left, or one before it did: the next one is in its place.
        } else if (const int32_t at = Find_Down(list, member, i); at >= 0) {
            i = at + 1;
        } else if (next != nullptr) {
            const int32_t after = Find_Down(list, next, i);
            if (after >= 0) {
                i = after;
            }
        }
    }
}

// The removals started so far, and the one being walked.
uint32_t RemovalsStarted = 0;
uint32_t RemovalNow = 0;

// The type Delete_Types is deleting, taken out of the type lists already.
const AbstractClass* GoingNow = nullptr;

// The lists of the kinds that are neither map objects nor types.
struct KindRow {
    RTTIType Kind;
    DetachStep List;
};
constexpr KindRow KindRows[] = {
    {RTTI_FACTORY, DetachStep::FACTORY_TRACKERS},   {RTTI_TEAM, DetachStep::TEAM_TRACKERS},
    {RTTI_TRIGGER, DetachStep::TRIGGER_TRACKERS},   {RTTI_TAG, DetachStep::TAG_TRACKERS},
    {RTTI_ACTION, DetachStep::ACTION_EVENT_TRACKERS}, {RTTI_EVENT, DetachStep::ACTION_EVENT_TRACKERS},
    {RTTI_WAYPOINT, DetachStep::WAYPOINT_TRACKERS}, {RTTI_NEURON, DetachStep::NEURON_TRACKERS},
};

}  // namespace

const char* Detach_Step_Name(DetachStep step)
{
    if (step >= DetachStep::COUNT) {
        return "unknown";
    }
    return Is_Service(step) ? Service(step).Name : Tracker(step).Name;
}

DynamicVectorClass<AbstractClass*>& Detach_List(DetachStep step)
{
    return *Tracker(step).List;
}

DetachPlan Plan_Detach(AbstractClass* object)
{
    DetachPlan plan;
    const auto add = [&plan](DetachStep step) { plan.Steps[plan.Count++] = step; };
    const RTTIType kind = object->Get_RTTI();
    add(DetachStep::PENDING_PLACEMENT);

    if (kind == RTTI_HOUSE) {
        add(DetachStep::HOUSE_TRACKERS);
        add(DetachStep::LOGIC);
        return plan;
    }
    if (kind == RTTI_ANIM) {
        add(DetachStep::ANIM_TRACKERS);
        return plan;
    }
    if (kind == RTTI_PARTICLESYSTEM) {
        add(DetachStep::GAS_CLOUD);
    }

    if (object->IsObject) {
        add(DetachStep::OBJECT_TRACKERS);
        add(DetachStep::BOMB_LIST);
        add(DetachStep::KAMIKAZE_TRACKER);
        if (kind == RTTI_INFANTRY || kind == RTTI_UNIT || kind == RTTI_AIRCRAFT) {
            add(DetachStep::TECHNO_TRACKER);
        }
        add(DetachStep::COMMAND_LIST);
        add(DetachStep::TACTICAL);
        add(DetachStep::LOGIC);
        return plan;
    }

    if (dynamic_cast<AbstractTypeClass*>(object) != nullptr) {
        add(DetachStep::TYPE_TRACKERS);
        add(DetachStep::RULES);
        return plan;
    }

    for (const KindRow& row : KindRows) {
        if (row.Kind == kind) {
            add(row.List);
        }
    }
    if (kind == RTTI_FACTORY || kind == RTTI_TAG) {
        add(DetachStep::MAP);
    }
    if (kind == RTTI_TAG) {
        add(DetachStep::LOGIC);
    }
    return plan;
}

void Detach_This_From_All(AbstractClass* object, bool all)
{
    const uint32_t outer = RemovalNow;
    RemovalNow = ++RemovalsStarted;
    const DetachPlan plan = Plan_Detach(object);
    for (int32_t i = 0; i < plan.Count; ++i) {
        const DetachStep step = plan.Steps[i];
        if (!Is_Service(step)) {
            Walk(Detach_List(step), object, all);
        } else if (Service(step).Call != nullptr) {
            Service(step).Call(object, all);
        }
    }
    RemovalNow = outer;
}

uint32_t Detach_Removal_Number()
{
    return RemovalNow;
}

void Delete_Dead_Objects()
{
    for (int32_t i = 0; i < DeadObjects.Count();) {
        AbstractClass* const object = DeadObjects[i];
        if (!object->Is_Inactive()) {
            ++i;
            continue;
        }
        // Every listing of it goes; the next member moves into place.
        while (DeadObjects.Delete(object) >= 0) {
        }
        if (object->Release() == 0) {
            continue;
        }
        // The four techno classes are deleted as live objects, by exact class
        // (a class derived from one of them is not).
        const std::type_info& exact = typeid(*object);
        if (exact == typeid(UnitClass) || exact == typeid(InfantryClass) || exact == typeid(AircraftClass) ||
            exact == typeid(BuildingClass)) {
            if (auto* const techno = dynamic_cast<ObjectClass*>(object)) {
                techno->IsActive = true;
            }
        }
        delete object;
    }
}

std::vector<const char*> Missing_Detach_Services()
{
    std::vector<const char*> missing;
    for (const ServiceRow& row : ServiceRows) {
        if (row.Call == nullptr) {
            missing.push_back(row.Name);
        }
    }
    return missing;
}

bool Is_Going_Together(const AbstractClass* type)
{
    return type == GoingNow && type != nullptr;
}

void Delete_Types(std::span<AbstractTypeClass* const> types)
{
    std::unordered_set<const AbstractClass*> going;
    going.reserve(types.size());
    std::vector<AbstractTypeClass*> order;
    order.reserve(types.size());
    for (AbstractTypeClass* const type : types) {
        if (type != nullptr && going.insert(type).second) {
            order.push_back(type);
        }
    }
    const auto listed = [&going](const AbstractClass* entry) { return going.count(entry) != 0; };
    Drop_Entries(AbstractTypes, listed);
    Drop_Entries(ObjectTypes, listed);
    Drop_Entries(TechnoTypeRegistry, listed);
    Drop_Entries(TypeTrackers, listed);
    going = {};
    // A destructor that deletes a type itself leaves it to the plain path.
    const AbstractClass* const outer = GoingNow;
    for (AbstractTypeClass* const type : order) {
        GoingNow = type;
        delete type;
    }
    GoingNow = outer;
}
