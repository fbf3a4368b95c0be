/*
 * Creates live triggers from their types, tests reported events against the type's event list, and
 * runs the actions through TriggerRows. Spring only answers whether the events hold, and Fire only
 * runs the actions, so a caller has to use both. The timer and the latched bits belong to each
 * trigger, while the events are read from Type on each call; bit i therefore means the i-th event
 * in the type's current order. Destroy stops a trigger at once, but it stays listed until its
 * destructor runs.
 */
#include "scenario/trigger.h"

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "objects/core/detach.h"
#include "rules/house_type.h"
#include "scenario/scenario.h"
#include "scenario/t_event.h"
#include "scenario/trigger_rows.h"
#include "scenario/trigger_type.h"

namespace {

constexpr int32_t FRAMES_PER_UNIT = 15;

// The type names a country, not a house, so the country's index picks the house. Null without a
// type or a country.
HouseClass* House_Of(const TriggerTypeClass* type)
{
    return type != nullptr && type->House != nullptr ? HouseClass::As_Pointer(type->House->CountryIndex) : nullptr;
}

// Keeps the shifts below inside the 32 bits of EventsOccurred; shifting by a negative amount or by
// 32 is undefined.
bool Latchable(int32_t index)
{
    return index >= 0 && index < TriggerTypeClass::MAX_EVENTS;
}

// Walks a trigger list from `first` through Next; a list damaged into a
// loop ends after every live trigger was met once.
template <class Visit>
void Each_From(TriggerClass* first, Visit visit)
{
    int32_t steps = 0;
    for (TriggerClass* trigger = first; trigger != nullptr && steps < Triggers.Count();
         trigger = trigger->Next, ++steps) {
        visit(*trigger);
    }
}

}  // namespace

TriggerClass::TriggerClass(TriggerTypeClass* type)
    : Type(type)
    , Timer(0)
{
    Create_ID();
    Triggers.Add(this);
    TypeTrackers.Add(this);
    TriggerTrackers.Add(this);
    if (type != nullptr) {
        Reset_Timers();
        IsEnabled = type->IsEnabled && Allows_Difficulty();
    }
}

TriggerClass::~TriggerClass()
{
    Detach_This_From_All(this, true);
    // Destroy adds without looking for an earlier entry, so removal repeats until Delete answers
    // below zero. An entry left behind would point at freed memory.
    while (DeadObjects.Delete(this) >= 0) {
    }
    Triggers.Delete(this);
    TypeTrackers.Delete(this);
    TriggerTrackers.Delete(this);
}

void TriggerClass::Detach(AbstractClass* target, bool)
{
    if (target == nullptr) {
        return;
    }
    if (Type != nullptr && static_cast<AbstractClass*>(Type) == target) {
        Type = nullptr;
    }
    // With A, B, C chained and B going, A links on to C. This reads B's own Next, so B must still
    // be intact here.
    if (Next != nullptr && static_cast<AbstractClass*>(Next) == target) {
        Next = Next->Next;
    }
}

void TriggerClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    if (Type != nullptr) {
        crc.Add_Long(Type->ID);
    }
    if (Next != nullptr) {
        crc.Add_Long(Next->ID);
    }
    crc.Add_Bool(IsDestroyed);
    crc.Add_Bool(IsEnabled);
    crc.Add_Long(Timer.Remaining());
    crc.Add_Long(static_cast<int32_t>(EventsOccurred));
}

bool TriggerClass::Allows_Difficulty() const
{
    if (Type == nullptr || Scen == nullptr) {
        return true;
    }
    switch (Scen->Difficulty) {
    case 0:
        return Type->Easy;
    case 1:
        return Type->Medium;
    case 2:
        return Type->Hard;
    default:
        return true;
    }
}

bool TriggerClass::Spring(int32_t event, ObjectClass* object, bool forced, bool persistent, ObjectClass* source)
{
    if (!IsEnabled || IsDestroyed || Type == nullptr) {
        return false;
    }
    // Stays true for a type without events, which springs on the first report.
    bool result = true;
    HouseClass* const house = House_Of(Type);
    if (!forced) {
        const TriggerTypeClass::EventList events = Type->Event_List();
        for (int32_t index = 0; index < events.Count; ++index) {
            const TEventClass* const e = events.Items[index];
            bool satisfied = Has_Event_Occurred(index);
            if (!satisfied) {
                // The test gets the address of `persistent`, so a change made by one event also
                // holds for the events after it and for the timer restart below.
                satisfied = (*e)(event, house, object, &Timer, persistent, source);
                if (!satisfied) {
                    result = false;
                    // The walk goes on after a failure so that later events can still latch. If
                    // one report satisfies only event 0 and a later one only event 1, the second
                    // springs the trigger, because event 0 is read from its bit.
                    continue;
                }
            }
            if (persistent && e->Is_Occurrence() && e->Can_Latch()) {
                Set_Event_Occurred(index);
            }
        }
    }
    if (result && persistent) {
        // Only the timed events lose their bits here; other latched bits stay set.
        Reset_Timers();
    }
    return result;
}

bool TriggerClass::Fire(ObjectClass* object, const Cell& cell)
{
    if (!IsEnabled || IsDestroyed || Type == nullptr || TriggerRows.Fire_Actions == nullptr) {
        return false;
    }
    return TriggerRows.Fire_Actions(*this, House_Of(Type), object, cell);
}

void TriggerClass::Enable()
{
    IsEnabled = true;
    Reset_Timers();
}

void TriggerClass::Disable()
{
    IsEnabled = false;
}

void TriggerClass::Destroy()
{
    // Spring and Fire refuse the trigger from here on, before it is deleted.
    IsDestroyed = true;
    DeadObjects.Add(this);
}

void TriggerClass::Reset_Timers()
{
    if (Type == nullptr) {
        return;
    }
    const TriggerTypeClass::EventList events = Type->Event_List();
    for (int32_t index = 0; index < events.Count; ++index) {
        const TEventClass* const e = events.Items[index];
        if (e->Event == EVENT_ELAPSED_TIME) {
            Timer.Start(e->Value * FRAMES_PER_UNIT);
        } else if (e->Event == EVENT_RANDOM_DELAY) {
            const int32_t draw = Scen != nullptr ? Scen->RandomNumber(0, e->Value) : 0;
            // For a value of 10 and a draw of 4 this is (5 + 4) * 15 = 135; without a scenario the
            // draw is 0, giving 75.
            Timer.Start((e->Value / 2 + draw) * FRAMES_PER_UNIT);
        } else {
            continue;
        }
        Clear_Event_Occurred(index);
    }
}

void TriggerClass::Notify_Global_Variable(int32_t variable)
{
    Each_From(this, [variable](TriggerClass& trigger) {
        if (trigger.Type != nullptr && trigger.Type->Has_Global_Event(variable)) {
            trigger.Reset_Timers();
        }
    });
}

void TriggerClass::Notify_Local_Variable(int32_t variable)
{
    Each_From(this, [variable](TriggerClass& trigger) {
        if (trigger.Type != nullptr && trigger.Type->Has_Local_Event(variable)) {
            trigger.Reset_Timers();
        }
    });
}

TriggerClass* TriggerClass::Find_Or_Make(TriggerTypeClass* type)
{
    // Types are compared by address, so a null type finds a trigger that has none.
    for (int32_t i = 0; i < Triggers.Count(); ++i) {
        if (Triggers[i]->Type == type) {
            return Triggers[i];
        }
    }
    return new TriggerClass(type);
}

void TriggerClass::Set_Event_Occurred(int32_t index)
{
    if (Latchable(index)) {
        // The 1 is unsigned so that index 31 can be shifted into the top bit.
        EventsOccurred |= uint32_t(1) << index;
    }
}

void TriggerClass::Clear_Event_Occurred(int32_t index)
{
    if (Latchable(index)) {
        EventsOccurred &= ~(uint32_t(1) << index);
    }
}

bool TriggerClass::Has_Event_Occurred(int32_t index) const
{
    return Latchable(index) && ((EventsOccurred >> index) & 1) != 0;
}
