#pragma once
#include <cstdint>
#include <vector>

#include "objects/core/forward.h"

// The global detach: when an object leaves the game, every holder that may
// point at it is told to let go. The holders are kept in the tracker lists of
// app/globals.h, one list per kind of thing held; a set of global services
// keeps pointers of its own and is told at fixed places.

// One step of a detach: a tracker list walked, or a service told.
enum class DetachStep : uint8_t {
    OBJECT_TRACKERS,
    ANIM_TRACKERS,
    HOUSE_TRACKERS,
    TYPE_TRACKERS,
    FACTORY_TRACKERS,
    TEAM_TRACKERS,
    TRIGGER_TRACKERS,
    TAG_TRACKERS,
    ACTION_EVENT_TRACKERS,
    WAYPOINT_TRACKERS,
    NEURON_TRACKERS,
    // The services, in the order of their rows.
    PENDING_PLACEMENT,
    GAS_CLOUD,
    BOMB_LIST,
    KAMIKAZE_TRACKER,
    TECHNO_TRACKER,
    COMMAND_LIST,
    TACTICAL,
    LOGIC,
    RULES,
    MAP,
    COUNT,
};
inline constexpr int32_t FIRST_DETACH_SERVICE = static_cast<int32_t>(DetachStep::PENDING_PLACEMENT);

const char* Detach_Step_Name(DetachStep step);
// The tracker list a step before FIRST_DETACH_SERVICE walks.
DynamicVectorClass<AbstractClass*>& Detach_List(DetachStep step);

// The steps for one object, in order.
struct DetachPlan {
    static constexpr int32_t MAXIMUM = 10;

    DetachStep Steps[MAXIMUM] = {};
    int32_t Count = 0;
};

// By the object's kind, its map-object flag (IsObject) and whether its class
// is a type:
// - a house: HouseTrackers, then Logic; an animation: AnimTrackers only;
// - a map object: ObjectTrackers, then the bomb list, the kamikaze tracker,
//   the techno tracker (infantry, units and aircraft), the command list, the
//   tactical view and Logic; a particle system first clears the gas cloud;
// - a type: TypeTrackers, then the rules;
// - else the list of its kind, then for a factory the map, for a tag the map
//   and Logic.
// The display's pending placement comes first for every kind.
DetachPlan Plan_Detach(AbstractClass* object);

// Drops every reference to `object` held by a tracked holder or a service.
// `all` goes unchanged to each holder's Detach. The object is never null.
void Detach_This_From_All(AbstractClass* object, bool all);

// Deletes the members of DeadObjects that have become inactive (each once,
// however often it was listed); active ones stay for a later call.
void Delete_Dead_Objects();

// The services that no row calls yet, by name in row order.
std::vector<const char*> Missing_Detach_Services();
