/*
 * Turns the scenario's text lines into trigger types and back, and answers questions about their
 * events, actions and chains. Read_Scenario_INI makes a type for each usable key and Read_INI
 * fills it; a line may name a next type whose own line comes later, and both meet in Find_Or_Make.
 * A type owns its events and actions. Events are mostly walked through the bounded copy that
 * Event_List makes, while reading, writing, running and deleting actions goes through TriggerRows,
 * whose entries may be null.
 */
#include "scenario/trigger_type.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/kstring.h"
#include "foundation/text_ops.h"
#include "io/text/game_ini.h"
#include "objects/core/detach.h"
#include "rules/house_type.h"
#include "scenario/comma_tokens.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/trigger_rows.h"

namespace {

constexpr const char* TRIGGERS_SECTION = "Triggers";
constexpr const char* EVENTS_SECTION = "Events";
constexpr const char* ACTIONS_SECTION = "Actions";
constexpr const char* NONE = "<none>";
// Room for MAX_EVENTS events of the longest fields.
constexpr int32_t WRITE_LIMIT = 2048;

// The position is the persistence number, and the spelling is what gets compared. A changed
// spelling would make lines with the old one read as 0.
constexpr const char* PersistenceNames[] = {"Volatile", "Semi-persistant", "Persistent"};

bool Names_None(const char* text)
{
    return text_ops::Equal(text, "<none>", true) || text_ops::Equal(text, "none", true);
}

// N comes from the array itself, so the limit always matches the buffer; a plain pointer does not
// compile.
template <std::size_t N>
void Copy_Name(char (&destination)[N], const char* source)
{
    CommaTokens::Copy_Cut(destination, N, source);
}

// The country of a "Triggers" house field; "<none>" is the first country,
// an unknown name or "<random>" none.
HouseTypeClass* Country_Of(const char* field)
{
    if (text_ops::Equal(field, NONE, true)) {
        return HouseTypeRegistry.Count() > 0 ? HouseTypeRegistry[0] : nullptr;
    }
    const int32_t country = HouseTypeClass::From_Name(field);
    return country >= 0 ? HouseTypeClass::From_Index(country) : nullptr;
}

}  // namespace

TriggerTypeClass::TriggerTypeClass(const char* id)
    : AbstractTypeClass(id)
{
    Create_ID();
    TriggerTypes.Add(this);
    // Looked up after Add, since the type has no place in the list before that.
    ArrayIndex = TriggerTypes.ID(this);
    ActionEventTrackers.Add(this);
    TypeTrackers.Add(this);
}

TriggerTypeClass::~TriggerTypeClass()
{
    Detach_This_From_All(this, true);
    TriggerTypes.Delete(this);
    if (TriggerRows.Delete_Actions != nullptr) {
        TriggerRows.Delete_Actions(*this);
    }
    // The whole list, each event once, unlinked before any goes.
    std::vector<TEventClass*> events;
    // Walks the links itself because Event_List stops at MAX_EVENTS and would leave the rest of a
    // longer list undeleted. The search ends a looping list, so no event is deleted twice.
    for (TEventClass* event = Events; event != nullptr && events.size() <= size_t(TEvents.Count()); event = event->Next) {
        if (std::find(events.begin(), events.end(), event) != events.end()) {
            break;
        }
        events.push_back(event);
    }
    // The head and all links are cleared before the first delete, so a Detach that runs meanwhile
    // finds no list to walk.
    Events = nullptr;
    for (TEventClass* const event : events) {
        event->Next = nullptr;
    }
    for (TEventClass* const event : events) {
        delete event;
    }
    ActionEventTrackers.Delete(this);
    Unlist_Type(TypeTrackers, this);
}

void TriggerTypeClass::Detach(AbstractClass* target, bool all)
{
    if (target == nullptr) {
        return;
    }
    if (Next != nullptr && static_cast<AbstractClass*>(Next) == target) {
        Next = Next->Next;
    }
    if (House != nullptr && static_cast<AbstractClass*>(House) == target) {
        House = nullptr;
    }
    // Working on a copy keeps the walk independent of links that the events may change in their
    // own Detach.
    const EventList events = Event_List();
    for (int32_t i = 0; i < events.Count; ++i) {
        events.Items[i]->Detach(target, all);
    }
    // The first event has no event before it to relink it, so the type moves its own head on.
    if (Events != nullptr && static_cast<AbstractClass*>(Events) == target) {
        Events = Events->Next;
    }
    for (TActionClass* const action : TAction_Chain(Actions)) {
        action->Detach(target, all);
    }
    if (Actions != nullptr && static_cast<AbstractClass*>(Actions) == target) {
        Actions = Actions->Next;
    }
}

void TriggerTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    // IDs are added instead of addresses, which differ between runs. The array order is the order
    // in the checksum, and a null link adds nothing.
    const AbstractClass* const links[] = {House, Next, Events, Actions};
    for (const AbstractClass* const link : links) {
        if (link != nullptr) {
            crc.Add_Long(link->ID);
        }
    }
}

bool TriggerTypeClass::Read_INI(GameINIClass& ini)
{
    // Lines are read whole: a written line always reads back.
    Kstring line;
    if (ini.Get_String(TRIGGERS_SECTION, IniName, "", line) <= 0) {
        return false;
    }
    CommaTokens tokens(line.Peek());
    const char* const house = tokens.Next();
    const char* const next = tokens.Next();
    const char* const name = tokens.Next();
    // Fields are taken in order, so a missing third one covers a line with only one or two.
    // Nothing in the type has changed up to here.
    if (name == nullptr) {
        Mono_Printf("Trigger %s skipped: fewer than three fields\n", IniName);
        return false;
    }
    House = Country_Of(house);
    // May make a type whose line has not been read yet; that line later finds the same type by its
    // ID and fills it.
    Next = Find_Or_Make(next);
    Copy_Name(Name, name);
    bool missing = false;
    const int32_t disabled = tokens.Next_Number(&missing);
    IsEnabled = !missing && disabled == 0;
    bool* const difficulties[] = {&Easy, &Medium, &Hard};
    for (bool* const allowed : difficulties) {
        const int32_t value = tokens.Next_Number(&missing);
        *allowed = !missing && value != 0;
    }
    if (tokens.Next_Number(&missing) != 0 && !missing) {
        PassesTagToSurvivor = true;
    }

    if (ini.Get_String(EVENTS_SECTION, IniName, "", line) > 0) {
        Read_Events(line.Peek());
    }
    if (TriggerRows.Read_Actions != nullptr) {
        TriggerRows.Read_Actions(*this, ini);
    }
    return true;
}

void TriggerTypeClass::Read_Events(const char* line)
{
    CommaTokens tokens(line);
    const int32_t count = tokens.Next_Number();
    // Counting starts from the events already held, because new ones join them and do not replace
    // them.
    int32_t held = Event_Count();
    // A count past the fields present reads what is there; a negative one
    // reads nothing.
    for (int32_t i = 0; i < count && tokens.Has_More(); ++i) {
        // With 30 held and five more in the line, two are taken and the third ends the reading.
        if (held >= MAX_EVENTS) {
            Mono_Printf("Trigger %s: events past %d refused\n", IniName, MAX_EVENTS);
            return;
        }
        TEventClass* const event = new TEventClass();
        // The event takes its fields from the shared tokens, which leaves them at the start of the
        // next event.
        event->Read_INI(tokens);
        // Each event goes to the front: a line with A then B gives the list B, A.
        event->Next = Events;
        Events = event;
        ++held;
    }
}

bool TriggerTypeClass::Write_INI(GameINIClass& ini)
{
    char line[WRITE_LIMIT];
    std::snprintf(line, sizeof(line), "%s,%s,%s,%d,%d,%d,%d,%d", House != nullptr ? House->IniName : NONE,
                  Next != nullptr ? Next->IniName : NONE, Name, IsEnabled ? 0 : 1, Easy ? 1 : 0, Medium ? 1 : 0,
                  Hard ? 1 : 0, PassesTagToSurvivor ? 1 : 0);
    ini.Put_String(TRIGGERS_SECTION, IniName, line);

    // The count and the events below both come from Event_List, so the number always matches what
    // follows it.
    std::snprintf(line, sizeof(line), "%d", Event_Count());
    const EventList events = Event_List();
    for (int32_t i = 0; i < events.Count; ++i) {
        const std::size_t used = std::strlen(line);
        // Needs room for the comma and the terminator: at 2046 characters both still fit in the
        // 2048 bytes, at 2047 they do not.
        if (used + 1 < sizeof(line)) {
            line[used] = ',';
            line[used + 1] = '\0';
        }
        events.Items[i]->Write_INI(line, sizeof(line));
    }
    ini.Put_String(EVENTS_SECTION, IniName, line);

    if (TriggerRows.Write_Actions != nullptr) {
        TriggerRows.Write_Actions(*this, ini);
    }
    return true;
}

void TriggerTypeClass::Read_Scenario_INI(GameINIClass& ini)
{
    const int32_t count = ini.Entry_Count(TRIGGERS_SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const key = ini.Get_Entry(TRIGGERS_SECTION, i);
        if (!Is_Line_Key(key)) {
            Mono_Printf("Trigger key %s names no trigger: skipped\n", key != nullptr ? key : "");
            continue;
        }
        // A longer key names the type of its first characters, which may
        // be none.
        if (TriggerTypeClass* const type = Find_Or_Make(key)) {
            type->Read_INI(ini);
        }
    }
}

void TriggerTypeClass::Write_Scenario_INI(GameINIClass& ini)
{
    // Cleared first, so lines of types that no longer exist do not stay in the file.
    ini.Clear(TRIGGERS_SECTION);
    ini.Clear(EVENTS_SECTION);
    ini.Clear(ACTIONS_SECTION);
    for (int32_t i = 0; i < TriggerTypes.Count(); ++i) {
        TriggerTypes[i]->Write_INI(ini);
    }
}

TriggerTypeClass* TriggerTypeClass::From_Name(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < TriggerTypes.Count(); ++i) {
        TriggerTypeClass* const type = TriggerTypes[i];
        // Both texts of one type are tested before the next type, so an earlier type with this
        // Name wins over a later one with this ID.
        if (text_ops::Equal(type->IniName, name, true) || text_ops::Equal(type->Name, name, true)) {
            return type;
        }
    }
    return nullptr;
}

TriggerTypeClass* TriggerTypeClass::Find_Or_Make(const char* id)
{
    if (id == nullptr) {
        return nullptr;
    }
    // A longer name stands for the type its first characters name.
    char name[INI_NAME_LENGTH + 1];
    // Cut before comparing: an overlong name would match no stored ID, and each call would make
    // another type.
    Copy_Name(name, id);
    if (name[0] == '\0' || Names_None(name)) {
        return nullptr;
    }
    for (int32_t i = 0; i < TriggerTypes.Count(); ++i) {
        if (text_ops::Equal(TriggerTypes[i]->IniName, name, true)) {
            return TriggerTypes[i];
        }
    }
    // The constructor lists the new type in TriggerTypes, so the next call with this name finds
    // it.
    return new TriggerTypeClass(name);
}

bool TriggerTypeClass::Is_Line_Key(const char* key)
{
    // The null test must come first, since strchr may not be given null.
    return key != nullptr && std::strchr(key, ',') == nullptr && !Names_None(key);
}

int32_t TriggerTypeClass::Persistence_From_Name(const char* name)
{
    for (int32_t i = 0; i < int32_t(std::size(PersistenceNames)); ++i) {
        if (text_ops::Equal(name, PersistenceNames[i], true)) {
            return i;
        }
    }
    return 0;
}

const char* TriggerTypeClass::Persistence_Name(int32_t persistence)
{
    return persistence >= 0 && persistence < int32_t(std::size(PersistenceNames)) ? PersistenceNames[persistence]
                                                                                    : "";
}

int32_t TriggerTypeClass::Chain_Length(const TriggerTypeClass* first)
{
    int32_t length = 0;
    for (const TriggerTypeClass* type = first; type != nullptr; type = type->Next) {
        // Each type is compared with those already counted, by walking again from the start. For
        // A, B, C with C leading back to B, the second meeting with B returns 3. The cost grows
        // with the square of the length.
        const TriggerTypeClass* seen = first;
        for (int32_t i = 0; i < length; ++i, seen = seen->Next) {
            if (seen == type) {
                return length;
            }
        }
        ++length;
    }
    return length;
}

int32_t TriggerTypeClass::Attaches_To() const
{
    int32_t bits = 0;
    const TriggerTypeClass* type = this;
    // Counts down from the measured length instead of waiting for null, which a looping chain
    // never reaches. After the last step `type` may be null, but it is not used again.
    for (int32_t left = Chain_Length(this); left > 0; --left, type = type->Next) {
        const EventList events = type->Event_List();
        for (int32_t i = 0; i < events.Count; ++i) {
            bits |= events.Items[i]->Attaches_To();
        }
        if (TriggerRows.Action_Attaches_To != nullptr) {
            bits |= TriggerRows.Action_Attaches_To(*type);
        }
    }
    return bits;
}

bool TriggerTypeClass::Has_Event(int32_t event) const
{
    const EventList events = Event_List();
    for (int32_t i = 0; i < events.Count; ++i) {
        if (events.Items[i]->Event == event) {
            return true;
        }
    }
    return false;
}

bool TriggerTypeClass::Has_Global_Event(int32_t variable) const
{
    return Has_Variable_Event(EVENT_GLOBAL_SET, EVENT_GLOBAL_CLEAR, variable);
}

bool TriggerTypeClass::Has_Local_Event(int32_t variable) const
{
    return Has_Variable_Event(EVENT_LOCAL_SET, EVENT_LOCAL_CLEAR, variable);
}

bool TriggerTypeClass::Has_Variable_Event(int32_t set, int32_t clear, int32_t variable) const
{
    const EventList events = Event_List();
    for (int32_t i = 0; i < events.Count; ++i) {
        const TEventClass* const e = events.Items[i];
        // Either direction counts: an event waiting for the variable to be set and one waiting for
        // it to be cleared both match.
        if ((e->Event == set || e->Event == clear) && e->Value == variable) {
            return true;
        }
    }
    return false;
}

bool TriggerTypeClass::Has_Action(int32_t action) const
{
    return TriggerRows.Has_Action != nullptr && TriggerRows.Has_Action(*this, action);
}

bool TriggerTypeClass::Remove_Event(TEventClass* event)
{
    const EventList events = Event_List();
    for (int32_t i = 0; i < events.Count; ++i) {
        // The copy gives the event before it: removing B from A, B, C points A's Next at C, and
        // removing A moves the head to B. An event past MAX_EVENTS is not found.
        if (events.Items[i] == event) {
            (i == 0 ? Events : events.Items[i - 1]->Next) = event->Next;
            // Cleared only after the neighbour has taken the link over, so the deleted event no
            // longer leads into the remaining list.
            event->Next = nullptr;
            delete event;
            return true;
        }
    }
    return false;
}

bool TriggerTypeClass::Remove_Action(TActionClass* action)
{
    // A copy of the chain, so the action before the removed one can be reached by position.
    const std::vector<TActionClass*> chain = TAction_Chain(Actions);
    const auto at = std::find(chain.begin(), chain.end(), action);
    if (at == chain.end()) {
        return false;
    }
    (at == chain.begin() ? Actions : (*(at - 1))->Next) = action->Next;
    action->Next = nullptr;
    delete action;
    return true;
}

int32_t TriggerTypeClass::Event_Count() const
{
    return Event_List().Count;
}

TriggerTypeClass::EventList TriggerTypeClass::Event_List() const
{
    // Returned by value, so callers may relink or delete events while they walk it. Items at or
    // past Count are not set and must not be read.
    EventList list;
    for (TEventClass* event = Events; event != nullptr && list.Count < MAX_EVENTS; event = event->Next) {
        if (std::find(list.Items, list.Items + list.Count, event) != list.Items + list.Count) {
            break;
        }
        list.Items[list.Count++] = event;
    }
    return list;
}
