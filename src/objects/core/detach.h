#pragma once
#include <cstdint>
#include <span>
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

// The number of the Detach_This_From_All being walked (1, 2, ... over the
// run; 0 outside one): a holder reached several times in one removal, through
// several objects that share it, acts once. A removal started from inside a
// holder's Detach has its own number until it ends.
uint32_t Detach_Removal_Number();

// Deletes the members of DeadObjects that have become inactive (each once,
// however often it was listed); active ones stay for a later call.
void Delete_Dead_Objects();

// The services that no row calls yet, by name in row order.
std::vector<const char*> Missing_Detach_Services();

// Deletes many types at once, in order, leaving what deleting them one by one
// leaves. One by one, every type tells every holder of type pointers to let
// go of it, and the types hold type pointers themselves: the work grows with
// the square of the count. Here the types first leave AbstractTypes,
// ObjectTypes, TechnoTypeRegistry and TypeTrackers in one pass each; then each
// is deleted, its destructor telling the holders that stay (the types going
// too need not hear), and its own removals from those lists are skipped
// (Unlist_Type). A type destructor must therefore not read the type pointers
// it holds. Null and repeated entries are deleted once at most. The caller
// takes the types out of their registries first.
void Delete_Types(std::span<AbstractTypeClass* const> types);

// True while Delete_Types deletes this type.
bool Is_Going_Together(const AbstractClass* type);

// A type destructor's removal from a shared type list: skipped while
// Delete_Types has taken the type out already.
template <class Entry, class Type>
void Unlist_Type(DynamicVectorClass<Entry*>& list, Type* type)
{
    if (!Is_Going_Together(type)) {
        list.Delete(type);
    }
}

// Takes every entry that `drop` names out of the list in one pass, keeping
// the order of the others; the freed slots are emptied as Delete empties
// them.
template <class T, class Drop>
void Drop_Entries(DynamicVectorClass<T>& list, Drop drop)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (!drop(list.Items[i])) {
            list.Items[kept++] = list.Items[i];
        }
    }
    for (int32_t i = kept; i < list.Count(); ++i) {
        list.Items[i] = T();
    }
    list.ActiveCount = kept;
}
