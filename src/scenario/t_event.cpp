/*
 * Keeps the events that triggers wait for and decides whether a report meets one. An event's
 * number and argument come from map text, and 64-bit masks indexed by that number say where it
 * attaches and which tests it gets. The call operator works in stages: conditions that stand
 * alone, a match with the reported number, tests on the object or source, the trigger's own house,
 * then the house numbered Value. A failed stage ends in false, and an event that no stage refuses
 * holds. From construction to destruction each event is listed in TEvents, ActionEventTrackers and
 * TypeTrackers.
 */
#include "scenario/t_event.h"

#include <cstdio>
#include <cstring>

#include "ai/house.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/crc.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "scenario/comma_tokens.h"
#include "scenario/scenario.h"
#include "scenario/trigger_rows.h"

DynamicVectorClass<TEventClass*> TEvents;

namespace {

// The reach of "near a waypoint", in leptons (five cells).
constexpr int32_t NEAR_WAYPOINT_RANGE = 1280;
// Timed arguments are in units of 15 frames.
constexpr int32_t FRAMES_PER_UNIT = 15;

// A set of event numbers as a 64-bit mask.
constexpr uint64_t Events_Of(std::initializer_list<int32_t> events)
{
    uint64_t mask = 0;
    for (const int32_t event : events) {
        // Event n is bit n, so {1, 6} gives 2 + 64 = 66. The one must be widened before the shift,
        // since numbers from 32 up do not fit an int. The mask holds numbers 0 to 63, enough while
        // EVENT_COUNT stays at or below 64.
        mask |= uint64_t(1) << event;
    }
    return mask;
}

constexpr uint64_t Range_Of(int32_t first, int32_t last)
{
    // Both ends are included: Range_Of(38, 43) sets six bits.
    uint64_t mask = 0;
    for (int32_t event = first; event <= last; ++event) {
        mask |= uint64_t(1) << event;
    }
    return mask;
}

bool In(uint64_t set, int32_t event)
{
    // The range is tested before the shift, because Event comes from map text and shifting by a
    // negative or too large count is undefined. An unknown number is in no set.
    return event >= 0 && event < EVENT_COUNT && ((set >> event) & 1) != 0;
}

struct AttachRow {
    int32_t Bit;
    uint64_t Events;
};
// An event may stand in several rows and then collects all their bits; number 8 stands in every
// row.
constexpr AttachRow AttachRows[] = {
    {ATTACH_CELL, Events_Of({0, 1, 4, 8, 24, 25, 26, 31, 53, 54})},
    {ATTACH_OBJECT, Events_Of({0, 1, 2, 4, 6, 7, 8, 29, 33, 34, 35, 38, 39, 40, 41, 42, 43, 44, 48, 49})},
    {ATTACH_CELL_ENTRY, Events_Of({8, 24})},
    {ATTACH_HOUSE, Events_Of({3, 5, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 30, 32, 52, 55, 56, 57})},
    {ATTACH_LOGIC, Events_Of({8, 13, 14, 23, 27, 28, 36, 37, 45, 46, 47, 50, 51})},
};

constexpr uint64_t OCCURRENCES = Events_Of({1, 2, 3, 4, 6, 7, 29, 31, 33, 34, 35, 48, 49, 50, 53, 54}) |
                                 Range_Of(18, 26) | Range_Of(38, 44);
// Can_Latch answers no for these and yes for any other number, even one outside the known range.
constexpr uint64_t UNLATCHED = Events_Of({1, 6, 44});
// Events that must be the very event reported, and are not while the map
// reader places objects.
constexpr uint64_t REPORT_MATCHED = Events_Of({2, 3, 4, 6, 7, 18, 23, 29, 31, 33, 35, 48, 49, 50}) |
                                    Range_Of(38, 43);
// For these events Value is a house number, or -1 for any owner.
constexpr uint64_t OWNER_RULE = Events_Of({1, 24, 25, 26});

// A type number of an event's argument, checked against its registry.
template <class T>
bool Is_Type_Number(const DynamicVectorClass<T*>& registry, int32_t number)
{
    return number >= 0 && number < registry.Count();
}

int32_t Building_Type_Count(const HouseClass& house, int32_t type)
{
    // An unknown type number counts as none owned, so "owns" fails and "lacks" is met.
    return Is_Type_Number(BuildingTypeRegistry, type) ? house.BuildingsActive.Value(type) : 0;
}

// The house's last finished object of the event's kind is of type `type`.
bool Built_Last(const HouseClass& house, int32_t event, int32_t type)
{
    // The caller passes only the four built events, so the default case stands for aircraft.
    switch (event) {
    case EVENT_BUILT_BUILDING:
        return Is_Type_Number(BuildingTypeRegistry, type) && house.JustBuiltStructure == type;
    case EVENT_BUILT_VEHICLE:
        return Is_Type_Number(UnitTypeHeap, type) && house.JustBuiltUnit == type;
    case EVENT_BUILT_INFANTRY:
        return Is_Type_Number(InfantryTypeRegistry, type) && house.JustBuiltInfantry == type;
    default:
        return Is_Type_Number(AircraftTypeRegistry, type) && house.JustBuiltAircraft == type;
    }
}

bool Has_Factory_On_Map(const HouseClass& house)
{
    const TypeList<BuildingClass*>& list = house.BuildingLists[HouseClass::OwnedBuildings];
    for (int32_t i = 0; i < list.Count(); ++i) {
        const BuildingClass* const building = list[i];
        // Buildings in limbo are off the map and do not count, even if they are factories.
        if (building != nullptr && !building->InLimbo && building->Type != nullptr &&
            building->Type->Factory != RTTI_NONE) {
            return true;
        }
    }
    return false;
}

bool Variable_Is(bool global, int32_t number, bool wanted)
{
    // With no scenario or no such variable the answer is false for either wanted value, so a
    // missing variable does not pass as cleared.
    bool value = false;
    if (Scen == nullptr ||
        !(global ? Scen->Get_Global_Variable(number, value) : Scen->Get_Local_Variable(number, value))) {
        return false;
    }
    return value == wanted;
}

}  // namespace

TEventClass::TEventClass()
{
    Create_ID();
    TEvents.Add(this);
    // Must follow the Add, since the index is looked up in the list.
    HeapIndex = TEvents.ID(this);
    ActionEventTrackers.Add(this);
    TypeTrackers.Add(this);
}

TEventClass::~TEventClass()
{
    // Comes first, so that others let go of the event while it is still whole and listed.
    Detach_This_From_All(this, true);
    ActionEventTrackers.Delete(this);
    TypeTrackers.Delete(this);
    TEvents.Delete(this);
}

void TEventClass::Detach(AbstractClass* target, bool)
{
    if (target == nullptr) {
        return;
    }
    // Closes the gap in the chain: with A, B, C linked and B going away, A then points to C. The
    // target's own Next is still readable at this point.
    if (Next != nullptr && static_cast<AbstractClass*>(Next) == target) {
        Next = Next->Next;
    }
    if (TeamType != nullptr && static_cast<AbstractClass*>(TeamType) == target) {
        TeamType = nullptr;
    }
}

void TEventClass::Compute_CRC(CRCAccumulator& crc) const
{
    // Linked objects go in by ID, as pointer values differ from one run to the next. The order of
    // the additions is part of the result.
    AbstractClass::Compute_CRC(crc);
    if (Next != nullptr) {
        crc.Add_Long(Next->ID);
    }
    crc.Add_Long(Event);
    if (TeamType != nullptr) {
        crc.Add_Long(TeamType->ID);
    }
    crc.Add_Long(Value);
}

void TEventClass::Read_INI(CommaTokens& tokens)
{
    Value = 0;
    Event = tokens.Next_Number();
    // All three tokens are taken whatever the kind, which leaves the running split at the start of
    // the next event. "12,0,5000" gives Event 12 and Value 5000.
    const int32_t kind = tokens.Next_Number();
    const char* const argument = tokens.Next();
    if (kind == 0) {
        Value = CommaTokens::Number_Of(argument);
    } else if (kind == 1) {
        TeamType = (argument != nullptr && TriggerRows.Team_Type_From_Name != nullptr)
                       ? TriggerRows.Team_Type_From_Name(argument)
                       : nullptr;
    }
}

void TEventClass::Write_INI(char* line, int32_t size) const
{
    // The search for the end of the text stays within the buffer, even if no terminator is found.
    const std::size_t used = strnlen(line, static_cast<std::size_t>(size));
    // Needs space for at least one character and the terminator. With size 10 and 9 characters
    // used, the line is left as it is.
    if (used + 1 >= static_cast<std::size_t>(size)) {
        return;
    }
    char* const end = line + used;
    // Includes the terminator, so a long entry is cut to fit. No separator is written; the caller
    // puts one between events.
    const std::size_t room = static_cast<std::size_t>(size) - used;
    if (TeamType != nullptr) {
        std::snprintf(end, room, "%d,%d,%s", Event, 1, TeamType->IniName);
    } else {
        std::snprintf(end, room, "%d,%d,%d", Event, 0, Value);
    }
}

// Joins the bits of each row that lists the event. Event 24 is in the cell and cell-entry rows,
// giving 0x01 | 0x04 = 0x05.
int32_t TEventClass::Attaches_To() const
{
    int32_t bits = 0;
    for (const AttachRow& row : AttachRows) {
        if (In(row.Events, Event)) {
            bits |= row.Bit;
        }
    }
    return bits;
}

bool TEventClass::Is_Occurrence() const
{
    return In(OCCURRENCES, Event);
}

bool TEventClass::Can_Latch() const
{
    return !In(UNLATCHED, Event);
}

// Any pointer argument may be null and is tested before use. The flag `persistent` is only ever
// raised here, so the caller must clear it beforehand. The stages run in order, and later ones
// rely on earlier ones having turned away the wrong reports.
bool TEventClass::operator()(int32_t reported, HouseClass* house, ObjectClass* object, FrameCountdown* timer,
                             bool& persistent, ObjectClass* source) const
{
    // Conditions that stand on their own.
    switch (Event) {
    case EVENT_ELAPSED_TIME:
    case EVENT_RANDOM_DELAY:
        // This first group ignores the reported number, so any report will do to check these
        // conditions.
        return timer != nullptr && timer->Expired();
    case EVENT_MISSION_TIMER_EXPIRED:
        // A stopped timer, with Started at -1, does not count as expired.
        return Scen != nullptr && Scen->MissionTimer.Started != -1 && Scen->MissionTimer.Expired();
    case EVENT_GLOBAL_SET:
        return Variable_Is(true, Value, true);
    case EVENT_GLOBAL_CLEAR:
        return Variable_Is(true, Value, false);
    case EVENT_LOCAL_SET:
        return Variable_Is(false, Value, true);
    case EVENT_LOCAL_CLEAR:
        return Variable_Is(false, Value, false);
    case EVENT_AMBIENT_AT_MOST:
        return Scen != nullptr && Scen->AmbientCurrent <= Value;
    case EVENT_AMBIENT_AT_LEAST:
        return Scen != nullptr && Scen->AmbientCurrent >= Value;
    case EVENT_GAME_TIME:
        // Whole units only: for Value 10, frame 149 gives 9 and fails, frame 150 gives 10 and
        // holds from then on.
        return GameFrame / FRAMES_PER_UNIT >= Value;
    case EVENT_NONE:
        return false;
    default:
        break;
    }

    // Events outside this set may go on under another report's number. "Credits at least", for
    // example, is checked on whatever report arrives.
    if (In(REPORT_MATCHED, Event) && (reported != Event || ObjectPlacementActive)) {
        return false;
    }

    if (In(OWNER_RULE, Event)) {
        if (reported != Event) {
            return false;
        }
        // Value -1 accepts any owner. Any other value must name an existing house, or the event
        // fails before owner->ID is read below.
        HouseClass* const owner = Value != -1 ? HouseClass::As_Pointer(Value) : nullptr;
        if ((Value != -1 && owner == nullptr) || object == nullptr) {
            return false;
        }
        if (Value != -1 && object->Owner_House_Index() != owner->ID) {
            return false;
        }
        persistent = true;
        return true;
    }

    switch (Event) {
    case EVENT_SPY_AS_HOUSE: {
        if (reported != Event || object == nullptr || Value == -1) {
            return false;
        }
        const HouseClass* const wanted = HouseClass::As_Pointer(Value);
        // An unknown house leaves `posed` null too, so the one null test below covers both
        // pointers.
        const HouseClass* const posed = wanted != nullptr ? object->Get_Disguise_House(true) : nullptr;
        if (posed == nullptr || posed->ID != wanted->ID) {
            return false;
        }
        persistent = true;
        return true;
    }
    case EVENT_SPY_AS_INFANTRY: {
        if (reported != Event || object == nullptr) {
            return false;
        }
        const ObjectTypeClass* const disguise = object->Get_Disguise(true);
        // The kind is checked along with the number, because another kind of type could have the
        // same heap number as the wanted infantry.
        if (disguise == nullptr || disguise->Get_RTTI() != RTTI_INFANTRYTYPE || disguise->Get_Heap_ID() != Value) {
            return false;
        }
        persistent = true;
        return true;
    }
    case EVENT_NEAR_WAYPOINT: {
        if (reported != Event || object == nullptr || Scen == nullptr) {
            return false;
        }
        Coordinate waypoint;
        Scen->Get_Waypoint_Coord(waypoint, Value);
        // The limit is inclusive and height counts towards the distance. A hit here does not set
        // `persistent`.
        return Coord_Distance_3D(waypoint, object->Center_Coord()) <= NEAR_WAYPOINT_RANGE;
    }
    case EVENT_ATTACKED_BY_HOUSE:
        if (reported != Event || source == nullptr || source->Owner_House_Index() != Value) {
            return false;
        }
        // Leaves the switch instead of returning; no later stage has a test for this event, so it
        // ends as true.
        break;
    default:
        break;
    }

    // Conditions on the trigger's own house; met when it has none.
    if (house != nullptr) {
        // Starts as true so that events without a case here pass on to the next stage.
        bool met = true;
        bool remember = false;
        switch (Event) {
        case EVENT_CREDITS_AT_LEAST:
            met = house->Available_Money() >= Value;
            break;
        case EVENT_CREDITS_AT_MOST:
            met = house->Available_Money() <= Value;
            break;
        case EVENT_BUILDINGS_LOST:
            met = house->BuildingScore.Lost >= Value;
            break;
        case EVENT_UNITS_LOST:
            met = house->UnitScore.Lost >= Value;
            break;
        case EVENT_UNREPORTED_18:
            // The flag that follows IsToLose.
            met = house->ReservedFlags2[0];
            break;
        case EVENT_NO_FACTORIES:
            // The count is tested first, which spares the walk over the list for a house without
            // buildings.
            met = house->CurBuildings == 0 || !Has_Factory_On_Map(*house);
            break;
        case EVENT_BUILT_BUILDING:
        case EVENT_BUILT_VEHICLE:
        case EVENT_BUILT_INFANTRY:
        case EVENT_BUILT_AIRCRAFT:
            met = Built_Last(*house, Event, Value);
            remember = true;
            break;
        case EVENT_TEAM_LEFT_MAP:
            // A missing team type or row means not met, rather than being passed over.
            met = TriggerRows.Team_Left_Map != nullptr && TeamType != nullptr && TriggerRows.Team_Left_Map(TeamType);
            remember = true;
            break;
        case EVENT_OWNS_BUILDING_TYPE:
            met = Building_Type_Count(*house, Value) != 0;
            remember = true;
            break;
        case EVENT_LACKS_BUILDING_TYPE:
            met = Building_Type_Count(*house, Value) == 0;
            remember = true;
            break;
        default:
            break;
        }
        if (!met) {
            return false;
        }
        // Reached only once the condition is met, so a failed report leaves `persistent`
        // untouched.
        if (remember) {
            persistent = true;
        }
    }

    // Conditions on house Value; met when there is no such house.
    const HouseClass* const other = HouseClass::As_Pointer(Value);
    // Value is not a house number for every event. For credits of 5000 the lookup does no harm, as
    // either this return or the default case below gives true.
    if (other == nullptr) {
        return true;
    }
    switch (Event) {
    case EVENT_UNREPORTED_3:
        return other->InfantryEnteredBuilding;
    case EVENT_HOUSE_DISCOVERED:
        return other->DiscoveryFlags[0];
    case EVENT_NO_UNITS:
        return other->CurUnits <= 0 && other->CurInfantry <= 0;
    case EVENT_NO_BUILDINGS:
        return other->CurBuildings <= 0;
    case EVENT_NOTHING_LEFT:
        return other->CurBuildings <= 0 && other->CurUnits <= 0 && other->CurInfantry <= 0;
    case EVENT_LOW_POWER:
        return other->Power_Fraction() < 1.0;
    case EVENT_NO_NAVAL_UNITS:
        return other->CurNavalUnits <= 0;
    case EVENT_NO_LAND_UNITS:
        // CurUnits includes the naval units, so they are subtracted. With 5 units, 5 of them
        // naval, and no infantry, the house has no land units left.
        return other->CurUnits - other->CurNavalUnits <= 0 && other->CurInfantry <= 0;
    default:
        // Events already decided by an earlier stage end here, as does "any", which accepts every
        // report.
        return true;
    }
}
