#pragma once
#include <cstdint>

#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// The scenario's template of one rule: when all its events hold, its
// actions run, for the house of its country. Trigger types of one tag type
// are chained through Next. Every trigger type is listed in TriggerTypes.
//
// Lines, under the type's ID:
//   [Triggers] ID=house,next,name,disabled,easy,medium,hard,survivor
//       ("<none>" for no country or no next type; flags 1 or 0)
//   [Events]   ID=count,event,kind,argument,...
//       (read onto the front of the list, so written back reversed)
//   [Actions]  ID=count,... (the actions' own fields)
// Fields are split at runs of commas: an empty field is no field.
//
// Saved record after the type part: Easy, Medium, Hard, IsEnabled,
// PassesTagToSurvivor, House, Next, Events, Actions.
class TriggerTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("C02D1591-0A2A-11D2-ACA7-006008055BB5");
    // Bits of the triggers' EventsOccurred: a type takes no more events.
    static constexpr int32_t MAX_EVENTS = 32;

    explicit TriggerTypeClass(const char* id = nullptr);
    // Every holder lets go; the actions, then the events, are deleted.
    ~TriggerTypeClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_TRIGGERTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part, then the IDs of House, Next, the first event and the
    // first action, each when set.
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return ArrayIndex; }
    // False, with nothing changed, without a "Triggers" entry or with one
    // of fewer than three fields.
    bool Read_INI(GameINIClass& ini) override;
    bool Write_INI(GameINIClass& ini) override;

    // Every key of "Triggers" in file order, made when unknown and read.
    static void Read_Scenario_INI(GameINIClass& ini);
    // Replaces the three sections by every type's lines.
    static void Write_Scenario_INI(GameINIClass& ini);
    // The first type whose ID, else Name, is the text (case ignored).
    static TriggerTypeClass* From_Name(const char* name);
    // Null for "<none>" and "none"; the type of that ID (its first
    // INI_NAME_LENGTH characters), made when unknown.
    static TriggerTypeClass* Find_Or_Make(const char* id);
    // A key that can name a type in lines: not "<none>" or "none", and no
    // comma (lines list IDs between commas).
    static bool Is_Line_Key(const char* key);
    // 0 "Volatile", 1 "Semi-persistant", 2 "Persistent"; an unknown name
    // is 0 and an unknown number the empty text.
    static int32_t Persistence_From_Name(const char* name);
    static const char* Persistence_Name(int32_t persistence);

    // The events in list order: at most MAX_EVENTS and none twice (a list
    // from a damaged save may loop).
    struct EventList {
        TEventClass* Items[MAX_EVENTS];
        int32_t Count = 0;
    };
    EventList Event_List() const;

    // How many trigger types the chain from `first` through Next holds
    // before it ends or comes back to one met already (a chain read from a
    // file may loop).
    static int32_t Chain_Length(const TriggerTypeClass* first);

    // The attach bits of the events, the actions and the rest of the chain.
    int32_t Attaches_To() const;
    bool Has_Event(int32_t event) const;
    // An event 27 or 28 (36 or 37) on that variable.
    bool Has_Global_Event(int32_t variable) const;
    bool Has_Local_Event(int32_t variable) const;
    bool Has_Action(int32_t action) const;
    // Unlinks the event and deletes it; false when it is not in the list.
    bool Remove_Event(TEventClass* event);
    int32_t Event_Count() const;
    // Unlinks the action and deletes it; false when it is not in the chain.
    bool Remove_Action(TActionClass* action);

    int32_t ArrayIndex = -1;
    bool Easy = true;
    bool Medium = true;
    bool Hard = true;
    bool IsEnabled = true;
    bool PassesTagToSurvivor = false;
    HouseTypeClass* House = nullptr;
    TriggerTypeClass* Next = nullptr;
    TEventClass* Events = nullptr;
    TActionClass* Actions = nullptr;

private:
    void Read_Events(const char* line);
    bool Has_Variable_Event(int32_t set, int32_t clear, int32_t variable) const;
};
