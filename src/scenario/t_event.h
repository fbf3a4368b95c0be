#pragma once
#include <cstdint>

#include "foundation/countdown.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

class CommaTokens;

// The events a trigger waits for, by number.
enum TEventType : int32_t {
    EVENT_NONE = 0,
    EVENT_ENTERED_BY = 1,
    EVENT_UNREPORTED_2 = 2,
    EVENT_UNREPORTED_3 = 3,
    EVENT_DISCOVERED = 4,
    EVENT_HOUSE_DISCOVERED = 5,
    EVENT_ATTACKED = 6,
    EVENT_DESTROYED_BY_ATTACK = 7,
    EVENT_ANY = 8,
    EVENT_NO_UNITS = 9,
    EVENT_NO_BUILDINGS = 10,
    EVENT_NOTHING_LEFT = 11,
    EVENT_CREDITS_AT_LEAST = 12,
    EVENT_ELAPSED_TIME = 13,
    EVENT_MISSION_TIMER_EXPIRED = 14,
    EVENT_BUILDINGS_LOST = 15,
    EVENT_UNITS_LOST = 16,
    EVENT_NO_FACTORIES = 17,
    EVENT_UNREPORTED_18 = 18,
    EVENT_BUILT_BUILDING = 19,
    EVENT_BUILT_VEHICLE = 20,
    EVENT_BUILT_INFANTRY = 21,
    EVENT_BUILT_AIRCRAFT = 22,
    EVENT_TEAM_LEFT_MAP = 23,
    EVENT_ENTERED_ZONE = 24,
    EVENT_CROSSED_ROW = 25,
    EVENT_CROSSED_COLUMN = 26,
    EVENT_GLOBAL_SET = 27,
    EVENT_GLOBAL_CLEAR = 28,
    EVENT_DESTROYED = 29,
    EVENT_LOW_POWER = 30,
    EVENT_BRIDGE_DESTROYED = 31,
    EVENT_OWNS_BUILDING_TYPE = 32,
    EVENT_SELECTED = 33,
    EVENT_NEAR_WAYPOINT = 34,
    EVENT_UNREPORTED_35 = 35,
    EVENT_LOCAL_SET = 36,
    EVENT_LOCAL_CLEAR = 37,
    EVENT_FIRST_DAMAGE_BY = 38,
    EVENT_HALF_HEALTH_BY = 39,
    EVENT_MAJOR_DAMAGE_BY = 40,
    EVENT_FIRST_DAMAGE = 41,
    EVENT_HALF_HEALTH = 42,
    EVENT_MAJOR_DAMAGE = 43,
    EVENT_ATTACKED_BY_HOUSE = 44,
    EVENT_AMBIENT_AT_MOST = 45,
    EVENT_AMBIENT_AT_LEAST = 46,
    EVENT_GAME_TIME = 47,
    EVENT_DESTROYED_ALT = 48,
    EVENT_CRATE_HERE = 49,
    EVENT_CRATE_ANYWHERE = 50,
    EVENT_RANDOM_DELAY = 51,
    EVENT_CREDITS_AT_MOST = 52,
    EVENT_SPY_AS_HOUSE = 53,
    EVENT_SPY_AS_INFANTRY = 54,
    EVENT_NO_NAVAL_UNITS = 55,
    EVENT_NO_LAND_UNITS = 56,
    EVENT_LACKS_BUILDING_TYPE = 57,
    EVENT_COUNT = 58,
};

// The attach bits of events and actions: where the scenario start puts a
// tag whose triggers have them.
enum : int32_t {
    ATTACH_CELL = 0x01,
    ATTACH_OBJECT = 0x02,
    // The cell-entry tag list (TagListA).
    ATTACH_CELL_ENTRY = 0x04,
    // The HouseClass::Tags of the house of the first trigger type's country.
    ATTACH_HOUSE = 0x08,
    // The per-frame tag list (TagListB).
    ATTACH_LOGIC = 0x10,
};

// One event a trigger waits for: its number and its argument, a number or
// a team type. Every event is listed in TEvents.
//
// Line: "event,kind,argument" inside the trigger type's "Events" entry;
// kind 0 is a number, kind 1 a team type's ID or Name (case ignored; a
// name no team type has gives none, and none is made), any other kind is
// read and ignored ("27,0,5" waits for global variable 5).
//
// Saved record after the common part: Next, Event, TeamType, Value.
class TEventClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4F0EC393-0A55-11D2-ACA7-006008055BB5");

    TEventClass();
    ~TEventClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Next takes the removed event's Next; TeamType lets go.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_EVENT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The common part, Next's ID (when set), Event, TeamType's ID (when
    // set), Value.
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapIndex; }

    // The event's three fields from the running split; Value is 0 unless
    // the argument is a number.
    void Read_INI(CommaTokens& tokens);
    // Appends "event,kind,argument" to the text in the line buffer; kind 1
    // with the team type's ID when there is one, else kind 0 with Value.
    void Write_INI(char* line, int32_t size) const;

    // Whether the event holds for this report (`reported` the event number
    // reported, `house` the trigger type's house, `source` what caused
    // it). Sets `persistent` when the report is to be remembered.
    bool operator()(int32_t reported, HouseClass* house, ObjectClass* object, FrameCountdown* timer,
                    bool& persistent, ObjectClass* source) const;

    int32_t Attaches_To() const;
    // An occurrence that a trigger of a persistent report may keep.
    bool Is_Occurrence() const;
    bool Can_Latch() const;

    int32_t HeapIndex = -1;
    TEventClass* Next = nullptr;
    int32_t Event = EVENT_NONE;
    TeamTypeClass* TeamType = nullptr;
    int32_t Value = 0;
};

// Every event.
extern DynamicVectorClass<TEventClass*> TEvents;
