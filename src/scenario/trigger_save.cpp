// The saved records of the trigger system's six classes.
#include "ai/team_type.h"
#include "objects/core/fix_up_mark.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "rules/house_type.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"

namespace {

// Each template here serves both directions: Save passes a SaveStream and Load a LoadStream. The
// order of the calls is therefore the record's layout, and moving, adding or dropping one changes
// what existing records mean.
template <class Stream, class Countdown>
void Transfer_Timer(Stream& s, Countdown& timer)
{
    Transfer(s, timer.Started);
    Transfer(s, timer.Reserved);
    Transfer(s, timer.Duration);
}

// Only this event's own link is stored, not the events behind it; each of those carries its Next
// in its own record.
template <class Stream, class Event>
void Event_Fields(Stream& s, Event& e)
{
    Transfer(s, e.Next);
    Transfer(s, e.Event);
    Transfer(s, e.TeamType);
    Transfer(s, e.Value);
}

template <class Stream, class Action>
void Action_Fields(Stream& s, Action& a)
{
    Transfer(s, a.Next);
    Transfer(s, a.Action);
    Transfer(s, a.TeamType);
    // Every element goes in, so the size of Params is part of the record's layout.
    for (auto& param : a.Params) {
        Transfer(s, param);
    }
    Transfer(s, a.Waypoint);
    Transfer(s, a.Value2);
    Transfer(s, a.TagType);
    Transfer(s, a.TriggerType);
    Transfer(s, a.Text);
    Transfer(s, a.Value);
}

// Events and Actions are just the heads of their lists. The rest of a list comes back through the
// Next field of each event and action record.
template <class Stream, class Type>
void Trigger_Type_Fields(Stream& s, Type& t)
{
    Transfer(s, t.Easy);
    Transfer(s, t.Medium);
    Transfer(s, t.Hard);
    Transfer(s, t.IsEnabled);
    Transfer(s, t.PassesTagToSurvivor);
    Transfer(s, t.House);
    Transfer(s, t.Next);
    Transfer(s, t.Events);
    Transfer(s, t.Actions);
}

// The latched bits are stored by position, so they fit only if the type's events come back in the
// same order.
template <class Stream, class Trigger>
void Trigger_Fields(Stream& s, Trigger& t)
{
    Transfer(s, t.Type);
    Transfer(s, t.Next);
    Transfer(s, t.IsDestroyed);
    Transfer_Timer(s, t.Timer);
    Transfer(s, t.EventsOccurred);
    Transfer(s, t.IsEnabled);
}

template <class Stream, class Type>
void Tag_Type_Fields(Stream& s, Type& t)
{
    Transfer(s, t.Persistence);
    Transfer(s, t.FirstTriggerType);
}

template <class Stream, class Tag>
void Tag_Fields(Stream& s, Tag& t)
{
    Transfer(s, t.Type);
    Transfer(s, t.FirstTrigger);
    Transfer(s, t.AttachCount);
    // The cell goes in as two separate values, X before Y.
    Transfer(s, t.Cell.X);
    Transfer(s, t.Cell.Y);
    Transfer(s, t.IsDestroyed);
    Transfer(s, t.IsSpringing);
}

}  // namespace

HRESULT TEventClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    // The common part comes first, and Load must read it first as well. The transfers are not
    // checked one by one; the stream's Result answers for the whole record.
    Save_Common(out, clear_dirty != 0);
    Event_Fields(out, *this);
    return out.Result();
}

HRESULT TEventClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Made before anything is read, so that it spans the common part as well as the fields.
    const FixUpMark mark;
    Load_Common(in);
    Event_Fields(in, *this);
    // The lambda covers the pointers only, because a raw value read from a record must never be
    // followed. Event and Value keep what was read. A new pointer field needs a line here too.
    return mark.Finish(in, [this] {
        Next = nullptr;
        TeamType = nullptr;
    });
}

HRESULT TActionClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Action_Fields(out, *this);
    return out.Result();
}

HRESULT TActionClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixUpMark mark;
    Load_Common(in);
    Action_Fields(in, *this);
    // The text came from outside: it ends inside its field.
    Text[TEXT_LENGTH - 1] = '\0';
    // Besides the four links the text is emptied, so a dropped action carries no half-read string.
    return mark.Finish(in, [this] {
        Next = nullptr;
        TeamType = nullptr;
        TagType = nullptr;
        TriggerType = nullptr;
        Text[0] = '\0';
    });
}

HRESULT TriggerTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    // Types store the type part here instead of the plain common part, so Load has to pair this
    // with Load_Type.
    Save_Type(out, clear_dirty != 0);
    Trigger_Type_Fields(out, *this);
    return out.Result();
}

HRESULT TriggerTypeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixUpMark mark;
    Load_Type(in);
    Trigger_Type_Fields(in, *this);
    // With Events null the destructor has no event list to walk, so it cannot delete through an
    // unresolved link.
    return mark.Finish(in, [this] {
        House = nullptr;
        Next = nullptr;
        Events = nullptr;
        Actions = nullptr;
    });
}

HRESULT TriggerClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Trigger_Fields(out, *this);
    return out.Result();
}

HRESULT TriggerClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixUpMark mark;
    Load_Common(in);
    Trigger_Fields(in, *this);
    // A trigger left without a type is inert: Spring and Fire answer false and Reset_Timers
    // returns at once.
    return mark.Finish(in, [this] {
        Type = nullptr;
        Next = nullptr;
    });
}

HRESULT TagTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Type(out, clear_dirty != 0);
    Tag_Type_Fields(out, *this);
    return out.Result();
}

HRESULT TagTypeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixUpMark mark;
    Load_Type(in);
    Tag_Type_Fields(in, *this);
    // FirstTriggerType is the one pointer among the fields of Tag_Type_Fields.
    return mark.Finish(in, [this] { FirstTriggerType = nullptr; });
}

HRESULT TagClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Tag_Fields(out, *this);
    return out.Result();
}

HRESULT TagClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixUpMark mark;
    Load_Common(in);
    Tag_Fields(in, *this);
    // AttachCount, the cell and both flags are plain values and need no reset.
    return mark.Finish(in, [this] {
        Type = nullptr;
        FirstTrigger = nullptr;
    });
}
