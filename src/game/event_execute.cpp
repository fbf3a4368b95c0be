// Event execution: one switch over the event types. What this file does
// itself is the session's, the house's and the game loop's part; the rest
// goes through EventRows to the parts that own it, after the guards that
// keep a record from outside (a packet, a recording) from acting on what
// its house does not own.
#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "foundation/float_to_long.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "game/game_loop.h"
#include "game/game_services.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/object.h"
#include "objects/core/rtti.h"
#include "objects/core/target.h"
#include "objects/core/techno.h"
#include "objects/units/building.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/options_word.h"
#include "ui/options.h"
#include "scenario/scenario.h"

// Function pointers through which an event reaches the code that owns it. Each call made here
// tests its entry for null first, so an event whose row is not set is dropped without a message.
// The table has to be filled alike on every machine, or an event would act on some of them and not
// on others.
EventRowTable EventRows;

namespace {

// Owner labels, which only Event_Missing_Rows uses, to tell who supplies a row.
constexpr const char* BUILDINGS =
    "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
constexpr const char* PLANNING = "Command bar, credits counter, planning model and building plans";

// Special-options bit that gives every timing event 10 frames of extra
// delay, which the receiver takes off again.
constexpr uint32_t SPECIAL_EXTRA_DELAY = 1u << 12;
// A frame record's delay is one byte.
constexpr int32_t MAX_AHEAD_LIMIT = 255;
// Latency settings 0..3.
constexpr uint32_t LATENCY_LIMIT = 3;
// Frames the options-change warning stays, and 16-ms ticks per minute of
// the rules' message delay.
constexpr int32_t SPECIAL_WARNING_TICKS = 1200;
// 60000 ms / 16 ms = 3750.
constexpr double TICKS_PER_MINUTE = 3750.0;
constexpr uint32_t MESSAGE_STYLE = 0x4046;
// Counts the terminating zero, so at most 255 characters of text are shown.
constexpr int32_t MESSAGE_LENGTH = 256;
// The in-game menus an event asks for.
constexpr int32_t MENU_OPTIONS = 1;
constexpr int32_t MENU_ONLINE_PAGE = 7;

// Null for a negative ID. The house 0xFF of a refused record reads as -1 through the signed byte,
// so it names nobody. Callers test the result before they use it.
HouseClass* Event_House(const EventClass& event)
{
    return event.ID() < 0 ? nullptr : HouseClass::Find_By_ID(event.ID());
}

// A house named by a payload word.
HouseClass* House_Of(uint32_t id)
{
    // The word is unsigned, and a value above INT32_MAX would turn negative in the cast, so it is
    // refused before the lookup.
    return id > uint32_t(INT32_MAX) ? nullptr : HouseClass::Find_By_ID(static_cast<int32_t>(id));
}

bool Is_Local(const EventClass& event)
{
    // Without a local player no event is local: ADDPLAYER then frees its block and setting changes
    // are announced whoever made them.
    return PlayerPtr != nullptr && PlayerPtr->ID == event.ID();
}

bool Is_Network_Game()
{
    // Every session type except these two counts as a network game, so a new local-only type would
    // have to be added here or From_Host would demand a host for it.
    return Session.Type != GAME_NORMAL && Session.Type != GAME_SKIRMISH;
}

// TIMING and FALLBACKHOST steer every player's scheduling: in a network
// game only the host may send them.
bool From_Host(const EventClass& event)
{
    // The sign test keeps a record of house 0xFF, read as -1, from matching a HostHouseID that is
    // itself -1.
    return !Is_Network_Game() || (event.ID() >= 0 && event.ID() == Session.HostHouseID);
}

// The techno an event acts on: there, in the game and owned by the event's
// house. Anything else (a dead unit, another player's unit, a forged
// target) makes the event do nothing.
TechnoClass* Owned_Techno(const EventClass& event, const TargetClass& target)
{
    // The target is resolved when the event executes, not when it was ordered, so the object may
    // have died or changed owner in between; the tests below use its present state.
    TechnoClass* const techno = target.As_Techno();
    if (techno == nullptr || !techno->IsActive || techno->Owner == nullptr || event.ID() < 0 ||
        techno->Owner->ID != event.ID()) {
        return nullptr;
    }
    // Success has a side effect: the techno's plan is dropped, with no event named as the cause.
    // Calling this just to ask a question therefore changes the game, and a caller that refuses
    // the techno afterwards has already dropped its plan.
    if (EventRows.Planning_Drop_Plan != nullptr) {
        EventRows.Planning_Drop_Plan(*techno, nullptr);
    }
    return techno;
}

BuildingClass* Owned_Building(const EventClass& event)
{
    BuildingClass* const building = event.Whom().As_Building();
    // Limbo is tested before Owned_Techno runs, so a building that is off the map is refused with
    // its plan untouched.
    if (building == nullptr || building->InLimbo || Owned_Techno(event, event.Whom()) == nullptr) {
        return nullptr;
    }
    return building;
}

// A techno type that the kind and index name, as production and placement
// hand them on.
bool Valid_Techno_Type(uint32_t kind, uint32_t index)
{
    // Both range tests come before the casts, which would otherwise turn large words into negative
    // numbers. The && chain makes sure Fetch_Techno_Type is called only with numbers of 0 or more.
    return kind <= uint32_t(INT32_MAX) && index <= uint32_t(INT32_MAX) &&
           Fetch_Techno_Type(static_cast<RTTIType>(kind), static_cast<int32_t>(index)) != nullptr;
}

bool Valid_Cell(const Cell& cell)
{
    return TheMap.In_Map(cell);
}

}  // namespace

// Shows the text of the label with the house's name in place of the first %s or %ls. Later
// placeholders are copied as they stand. Text or name that does not fit the buffer is cut off, and
// the result is still terminated.
void House_Message(const char* label, const HouseClass& house, int32_t ticks)
{
    if (HouseRows.Add_Message == nullptr) {
        return;
    }
    WideChar text[MESSAGE_LENGTH];
    int32_t at = 0;
    bool named = false;
    for (const WideChar* p = StringTable_Fetch(label, __FILE__, __LINE__); *p != 0 && at < MESSAGE_LENGTH - 1; ++p) {
        // Reading ahead stays inside the string: each && goes on only after a character that is
        // not the terminator.
        const bool wide = p[0] == u'%' && p[1] == u'l' && p[2] == u's';
        if (!named && p[0] == u'%' && (p[1] == u's' || wide)) {
            for (const WideChar* n = house.WideUIName; *n != 0 && at < MESSAGE_LENGTH - 1; ++n) {
                text[at++] = *n;
            }
            named = true;
            // The loop's own ++p takes the last character of the placeholder, so this adds one
            // less than its length: 2 for %ls, 1 for %s. "%s left" with the name "Red" becomes
            // "Red left".
            p += wide ? 2 : 1;
        } else {
            text[at++] = *p;
        }
    }
    text[at] = 0;
    // A house without a type falls back on its own color scheme.
    const int32_t color = house.Type != nullptr ? house.Type->Color : house.ColorSchemeIndex;
    HouseRows.Add_Message(nullptr, 0, text, color, MESSAGE_STYLE, ticks, false);
}

int32_t Message_Ticks()
{
    // A message delay of 0.5 minutes gives 0.5 * 3750 = 1875 ticks. Without rules the result is 0.
    return static_cast<int32_t>(Float_To_Long((Rules != nullptr ? Rules->MessageDelay : 0.0) * TICKS_PER_MINUTE));
}

namespace {

// Another player's change of a shared setting is told to the local one.
void Tell_Change(const EventClass& event, const char* label)
{
    HouseClass* const house = Event_House(event);
    // The player who made the change is not told of it, and a record without a known house has no
    // name to put in the text.
    if (house != nullptr && !Is_Local(event)) {
        House_Message(label, *house, Message_Ticks());
    }
}

void Execute_Ally(const EventClass& event)
{
    HouseClass* const house = Event_House(event);
    HouseClass* const other = House_Of(event.Value());
    // An unknown house on either side, or a house naming itself, changes nothing.
    if (house == nullptr || other == nullptr || other == house) {
        return;
    }
    // The record does not say which state is wanted; the event flips the present one. If house 2
    // names house 5 twice, the second event undoes the first, so a record must be executed exactly
    // once.
    if (house->Is_Ally(other)) {
        house->Make_Enemy(other, true);
    } else {
        house->Make_Ally(other, true);
    }
}

void Execute_Sell(const EventClass& event)
{
    TechnoClass* const techno = Owned_Techno(event, event.Whom());
    if (techno == nullptr) {
        return;
    }
    // Any other kind is ignored, though Owned_Techno has already dropped its plan by now.
    switch (techno->Get_RTTI()) {
    case RTTI_BUILDING:
        techno->Sell_Back(-1);
        break;
    case RTTI_UNIT:
    case RTTI_AIRCRAFT: {
        // Vehicles and aircraft are sold only on a building (a repair
        // depot or a helipad), never on open ground.
        CellClass* const cell = techno->Get_Cell_Ptr();
        if (cell != nullptr && cell->Cell_Building() != nullptr) {
            techno->Sell_Back(-1);
        }
        break;
    }
    default:
        break;
    }
}

void Execute_Special(const EventClass& event)
{
    HouseClass* const house = Event_House(event);
    if (house == nullptr) {
        return;
    }
    if (Scen != nullptr) {
        // The whole word is replaced, not single bits. Execute_Timing reads the scenario's copy,
        // so this event also decides whether later TIMING events have their extra 10 frames taken
        // off.
        Scen->Special.Set_Word(event.Value());
    }
    GlobalSpecial.Set_Word(event.Value());
    House_Message("TXT_SPECIAL_WARNING", *house, SPECIAL_WARNING_TICKS);
    GameMap.Flag_To_Redraw(1);
}

void Execute_Timing(const EventClass& event)
{
    if (!From_Host(event)) {
        return;
    }
    const int32_t rate = event.U16(EventClass::Timing::FRAME_RATE);
    int32_t ahead = event.U16(EventClass::Timing::MAX_AHEAD);
    const int32_t send = event.U8(EventClass::Timing::SEND_RATE);
    // The extra frames come off before the range test, so the limits apply to the real delay. With
    // the bit set, a sent 15 becomes 5, a sent 265 becomes 255 and is still accepted, and a sent
    // 10 becomes 0 and is refused.
    if (Scen != nullptr && (Scen->Special.Word() & SPECIAL_EXTRA_DELAY) != 0) {
        ahead -= 10;
    }
    // A send rate of 0 would divide by zero and a delay past a byte would
    // not fit the frame records: such a record changes nothing anywhere.
    if (send == 0 || ahead < 1 || ahead > MAX_AHEAD_LIMIT) {
        return;
    }
    const int32_t frame = event.Frame();
    // Compares with the values still in force, so it has to run before the Session fields are
    // overwritten below. The window is set when either value grows and reset to its default
    // otherwise.
    if (ahead > Session.MaxAhead || send > Session.FrameSendRate) {
        MoveWindow.From = frame;
        // Rounds frame + ahead up to a multiple of the send rate. For frame 100, ahead 10 and send
        // 4: (10 + 100 - 1 + 4) / 4 = 28 in whole numbers, times 4 is 112, the first multiple of 4
        // not below 110.
        MoveWindow.To = ((ahead + frame - 1 + send) / send) * send;
    } else {
        MoveWindow = MoveWindowStruct();
    }
    Session.DesiredFrameRate = rate;
    Session.MaxAhead = ahead;
    // Keeps the largest delay seen; a smaller one never lowers it here.
    Session.MaxMaxAhead = std::max(Session.MaxMaxAhead, ahead);
    Session.FrameSendRate = send;
}

void Execute_Process_Time(const EventClass& event)
{
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        NodeNameType* const player = Session.Players[i];
        // Empty slots are skipped and the first entry with the sender's ID takes the value. The
        // sign test keeps a record of house 0xFF from matching an entry whose ID is -1.
        if (player != nullptr && event.ID() >= 0 && player->ID == event.ID()) {
            player->ProcessTime = event.U16(0);
            return;
        }
    }
}

void Execute_Latency_Fudge(const EventClass& event)
{
    Mono_Printf("Executing LATENCYFUDGE event. Frame is %d\n", GameFrame);
    // Tested on the unsigned word before the cast: 3 is accepted, while 4 or 0xFFFFFFFF leaves the
    // setting alone and announces nothing.
    if (event.Value() > LATENCY_LIMIT) {
        return;
    }
    Mono_Printf("LatencyFudge is %u\n", event.Value());
    Session.LatencyFudge = static_cast<int32_t>(event.Value());
    Tell_Change(event, "TXT_PLAYER_CHANGED_LATENCY");
}

// MEGAMISSION and MEGAMISSION_F: a planned order goes to the planning
// mode; any other reaches its row for a live techno of the house on the map.
void Execute_Mega_Mission(const EventClass& event, void (*row)(const EventClass&, TechnoClass&))
{
    const TargetClass whom = event.Whom();
    TechnoClass* const techno = whom.As_Techno();
    // Repeats the ownership test instead of calling Owned_Techno, which would drop the techno's
    // plan even when this order is itself a planned one. Whether the techno is active is tested
    // only further down, for orders that are carried out now.
    if (techno == nullptr || event.ID() < 0 || techno->Owner == nullptr || techno->Owner->ID != event.ID()) {
        return;
    }
    // The type has to be tested first: only MEGAMISSION has the planned byte. In MEGAMISSION_F
    // payload byte 22 lies inside the second speed word (20..23), so a speed could pass for a
    // planned order.
    if (event.Type() == EventType::MEGAMISSION && event.Is_Planned()) {
        if (EventRows.Planning_Execute != nullptr) {
            EventRows.Planning_Execute(event);
        }
        return;
    }
    if (EventRows.Planning_Drop_Plan != nullptr) {
        // An order for now replaces the plan, and here the row is given the event that causes it.
        // This happens before the tests for a live techno on the map, so the plan goes even if the
        // order is then refused.
        EventRows.Planning_Drop_Plan(*techno, &event);
    }
    if (!techno->IsActive || techno->Strength <= 0 || techno->InLimbo || row == nullptr) {
        return;
    }
    row(event, *techno);
}

void Execute_Object_Order(const EventClass& event, void (*row)(TechnoClass&), bool mobile_only)
{
    TechnoClass* const techno = Owned_Techno(event, event.Whom());
    if (techno == nullptr || techno->InLimbo || row == nullptr) {
        return;
    }
    // With mobile_only (IDLE, SCATTER) only foot objects pass. Without it (DEPLOY) everything but
    // aircraft passes, buildings included.
    if (mobile_only ? !techno->IsFoot : techno->Get_RTTI() == RTTI_AIRCRAFT) {
        return;
    }
    row(*techno);
}

void Execute_Building_Order(const EventClass& event, void (*row)(BuildingClass&))
{
    BuildingClass* const building = Owned_Building(event);
    if (building != nullptr && row != nullptr) {
        row(*building);
    }
}

void Execute_Production(const EventClass& event)
{
    HouseClass* const house = Event_House(event);
    const uint32_t kind = event.U32(EventClass::Production::KIND);
    const uint32_t index = event.U32(EventClass::Production::INDEX);
    // One guard serves all three production types, so the casts below are in range and the rows
    // get an existing techno type.
    if (house == nullptr || !Valid_Techno_Type(kind, index)) {
        return;
    }
    const auto rtti = static_cast<RTTIType>(kind);
    const auto slot = static_cast<int32_t>(index);
    switch (event.Type()) {
    case EventType::PRODUCE:
        if (EventRows.Produce != nullptr) {
            EventRows.Produce(*house, rtti, slot, event.U32(EventClass::Production::FLAG));
        }
        break;
    case EventType::SUSPEND:
        if (EventRows.Suspend != nullptr) {
            EventRows.Suspend(*house, rtti, slot, event.U32(EventClass::Production::FLAG));
        }
        break;
    // Execute sends only PRODUCE, SUSPEND and ABANDON here, so this branch is ABANDON. A further
    // type routed to this function would need its own case, or it would abandon production.
    default:
        if (EventRows.Abandon != nullptr) {
            EventRows.Abandon(*house, rtti, slot, event.U32(EventClass::Production::FLAG));
        }
        break;
    }
}

void Execute_Place(const EventClass& event)
{
    HouseClass* const house = Event_House(event);
    const uint32_t kind = event.U32(EventClass::Place::KIND);
    const uint32_t index = event.U32(EventClass::Place::INDEX);
    const Cell cell = event.Cell_At(EventClass::Place::CELL);
    if (house != nullptr && EventRows.Place != nullptr && Valid_Techno_Type(kind, index) && Valid_Cell(cell)) {
        EventRows.Place(*house, static_cast<RTTIType>(kind), static_cast<int32_t>(index),
                        event.U32(EventClass::Place::FLAG), cell);
    }
}

void Execute_Special_Place(const EventClass& event)
{
    HouseClass* const house = Event_House(event);
    const uint32_t index = event.U32(EventClass::SpecialPlace::INDEX);
    const Cell cell = event.Cell_At(EventClass::SpecialPlace::CELL);
    // The unsigned comparison against this house's own list refuses both too large an index and a
    // word that would be negative once cast.
    if (house != nullptr && EventRows.Special_Place != nullptr && index < uint32_t(house->Supers.Count()) &&
        Valid_Cell(cell)) {
        EventRows.Special_Place(*house, static_cast<int32_t>(index), cell);
    }
}

void Execute_Animation(const EventClass& event)
{
    if (EventRows.Animation == nullptr) {
        return;
    }
    const auto type = static_cast<int32_t>(event.U32(EventClass::Animation::TYPE));
    const auto owner = static_cast<int32_t>(event.U32(EventClass::Animation::OWNER));
    // Accepts -1 up to Count - 1; -1 stands for the default and is handed on as a null type.
    if (type < -1 || type >= AnimTypeRegistry.Count()) {
        return;
    }
    // Only -1 means no owner. Another negative number, such as -2, becomes 0xFFFFFFFE and is
    // refused by House_Of, so the event is dropped rather than played without an owner.
    HouseClass* const house = owner == -1 ? nullptr : House_Of(static_cast<uint32_t>(owner));
    if (owner != -1 && house == nullptr) {
        return;
    }
    // The place is a lepton point, which must lie on the map as a cell does.
    const auto x = static_cast<int32_t>(event.U32(EventClass::Animation::X));
    const auto y = static_cast<int32_t>(event.U32(EventClass::Animation::Y));
    constexpr int32_t EDGE = MapClass::GRID_SIDE * 256;
    // A cell is 256 leptons wide: the point 2688, 1300 lies in cell 10, 5. The sign has to be
    // tested before dividing, because -1 / 256 is 0 and a point just off the map would pass as
    // cell 0. The upper edge keeps the quotients within the grid.
    if (x < 0 || y < 0 || x >= EDGE || y >= EDGE || !Valid_Cell(Cell(x / 256, y / 256))) {
        return;
    }
    // The row gets the exact lepton point; the cell served only for the test.
    EventRows.Animation(type == -1 ? nullptr : AnimTypeRegistry[type], house, x, y);
}

// Rows that take the house of the event, when it has one.
void Execute_House_Row(const EventClass& event, void (*row)(HouseClass&))
{
    HouseClass* const house = Event_House(event);
    if (house != nullptr && row != nullptr) {
        row(*house);
    }
}

// Hands on the record as it is, with no house looked up, so the row has to make out the sender and
// the payload for itself.
void Execute_Event_Row(const EventClass& event, void (*row)(const EventClass&))
{
    if (row != nullptr) {
        row(event);
    }
}

}  // namespace

// Neither reads nor sets the executed flag. The caller has to see that a record runs once, since a
// second run would, for example, turn an ALLY back.
void EventClass::Execute() const
{
    switch (Type()) {
    case EventType::ALLY:
        Execute_Ally(*this);
        break;
    case EventType::MEGAMISSION:
        Execute_Mega_Mission(*this, EventRows.Mega_Mission);
        break;
    case EventType::MEGAMISSION_F:
        Execute_Mega_Mission(*this, EventRows.Mega_Mission_F);
        break;
    case EventType::POWERON:
        Execute_Building_Order(*this, EventRows.Power_On);
        break;
    case EventType::POWEROFF:
        Execute_Building_Order(*this, EventRows.Power_Off);
        break;
    case EventType::PRIMARY:
        Execute_Building_Order(*this, EventRows.Primary);
        break;
    case EventType::IDLE:
        Execute_Object_Order(*this, EventRows.Idle, true);
        break;
    case EventType::SCATTER:
        Execute_Object_Order(*this, EventRows.Scatter, true);
        break;
    case EventType::DEPLOY:
        Execute_Object_Order(*this, EventRows.Deploy, false);
        break;
    case EventType::DESTRUCT:
        Execute_House_Row(*this, EventRows.Destruct);
        break;
    case EventType::DETONATE: {
        // Owned_Techno is not used, because the techno carrying the bomb need not belong to the
        // event's house. The row is given both, and the techno's plan is left alone.
        TechnoClass* const techno = Whom().As_Techno();
        HouseClass* const house = Event_House(*this);
        if (techno != nullptr && techno->IsActive && techno->AttachedBomb != nullptr && house != nullptr &&
            EventRows.Detonate != nullptr) {
            EventRows.Detonate(*house, *techno);
        }
        break;
    }
    case EventType::PLACE:
        Execute_Place(*this);
        break;
    case EventType::OPTIONS:
        if ((Session.DebugFlags & SessionData::RECORD_PLAYBACK) == 0) {
            MenuRequest = MENU_OPTIONS;
        }
        break;
    case EventType::GAMESPEED:
        Options.GameSpeed = static_cast<int32_t>(Value());
        Tell_Change(*this, "TXT_PLAYER_CHANGED_SPEED");
        break;
    case EventType::PRODUCE:
    case EventType::SUSPEND:
    case EventType::ABANDON:
        Execute_Production(*this);
        break;
    case EventType::SPECIAL_PLACE:
        Execute_Special_Place(*this);
        break;
    case EventType::EXIT:
        Mono_Printf("Processing EXIT event on frame %d\n", GameFrame);
        PlayerAborts = true;
        break;
    case EventType::ANIMATION:
        Execute_Animation(*this);
        break;
    case EventType::REPAIR:
        if (TechnoClass* const techno = Owned_Techno(*this, Whom())) {
            techno->Repair(-1);
        }
        break;
    case EventType::SELL:
        Execute_Sell(*this);
        break;
    case EventType::SELLCELL: {
        HouseClass* const house = Event_House(*this);
        const Cell cell = Cell_At(0);
        if (house != nullptr && EventRows.Sell_Cell != nullptr && Valid_Cell(cell)) {
            EventRows.Sell_Cell(*house, cell);
        }
        break;
    }
    case EventType::SPECIAL:
        Execute_Special(*this);
        break;
    case EventType::RESPONSE_TIME:
        // 0 would schedule events on the frame they are sent.
        if (U8(RESPONSE_TIME) != 0) {
            // A byte cannot exceed MAX_AHEAD_LIMIT, so only 0 has to be refused.
            Session.MaxAhead = U8(RESPONSE_TIME);
        }
        break;
    case EventType::SAVEGAME:
        if (EventRows.Save_Game != nullptr) {
            EventRows.Save_Game();
        }
        break;
    case EventType::ARCHIVE:
        if (TechnoClass* const techno = Owned_Techno(*this, Whom())) {
            if (EventRows.Archive != nullptr) {
                // Only the first target has to belong to the house; the second is passed on
                // unresolved.
                EventRows.Archive(*techno, Target(SECOND_TARGET));
            }
        }
        break;
    case EventType::ADDPLAYER:
        // The sender keeps its own block; every other player frees the
        // copy it received.
        if (!Is_Local(*this)) {
            // From_Bytes clears the handle to 0 and the table's handles start at 1, so a record
            // whose handle was not filled in again frees nothing. Free merely returns false then.
            AttachedData.Free(U32(Attached::HANDLE));
        }
        break;
    case EventType::TIMING:
        Execute_Timing(*this);
        break;
    case EventType::PROCESS_TIME:
        Execute_Process_Time(*this);
        break;
    case EventType::PAGEUSER:
        if ((Session.DebugFlags & SessionData::RECORD_PLAYBACK) == 0) {
            MenuRequest = MENU_ONLINE_PAGE;
        }
        break;
    case EventType::REMOVEPLAYER: {
        // The house to remove comes from the payload and may differ from the sender, which the row
        // can read from the record.
        HouseClass* const house = House_Of(Value());
        if (house != nullptr && EventRows.Remove_Player != nullptr) {
            EventRows.Remove_Player(*this, *house);
        }
        break;
    }
    case EventType::LATENCYFUDGE:
        Execute_Latency_Fudge(*this);
        break;
    case EventType::ABOUTTOEXIT:
        Execute_Event_Row(*this, EventRows.About_To_Exit);
        break;
    case EventType::FALLBACKHOST:
        Mono_Printf("Received FALLBACKHOST event\n");
        if (From_Host(*this)) {
            // The sender itself becomes the router; the payload is not read.
            Session.RouterHouseID = ID();
        }
        break;
    case EventType::ADDRESSCHANGE:
        Execute_Event_Row(*this, EventRows.Address_Change);
        break;
    case EventType::PLANCONNECT:
    case EventType::PLANCOMMIT:
    case EventType::PLANNODEDELETE:
        // These share the row that planned MEGAMISSION records go to, so it has to tell them apart
        // by the event's type.
        Execute_Event_Row(*this, EventRows.Planning_Execute);
        break;
    case EventType::ALLCHEER:
        Execute_House_Row(*this, EventRows.All_Cheer);
        break;
    case EventType::EMPTY:
    case EventType::FRAMESYNC:
    case EventType::MESSAGE:
    case EventType::FRAMEINFO:
    case EventType::MEGAFRAMEINFO:
    case EventType::PACKETTIMING:
    default:
        // Frame traffic is the queue's; nothing else is an event.
        break;
    }
}

namespace {

// Runs agree on the order and where it leads.
bool Same_Order(const EventClass& a, const EventClass& b)
{
    // Reads at the MEGAMISSION offsets, so both records must be of that type; MEGAMISSION_F keeps
    // its targets one byte earlier. Whom and the auxiliary target are not compared. Kind counts
    // along with value, as the same number under another kind is a different target.
    const TargetClass a_target = a.Target(EventClass::Mega::TARGET);
    const TargetClass b_target = b.Target(EventClass::Mega::TARGET);
    const TargetClass a_dest = a.Target(EventClass::Mega::DEST);
    const TargetClass b_dest = b.Target(EventClass::Mega::DEST);
    return a.Mission() == b.Mission() && a_target.Value == b_target.Value && a_target.Kind == b_target.Kind &&
           a_dest.Value == b_dest.Value && a_dest.Kind == b_dest.Kind;
}

}  // namespace

void Mission_Batch_Add(const EventClass& event)
{
    // Making room carries out the waiting orders early, so a run of equal orders that crosses this
    // point is spread in two separate parts.
    if (MissionBatch.Is_Full()) {
        Mission_Batch_Execute();
    }
    MissionBatch.Add(event);
}

void Mission_Batch_Execute()
{
    // The batch is taken out first: the spread rewrites destinations of a
    // run in one piece, and the ring may wrap.
    static EventClass batch[decltype(MissionBatch)::SIZE];
    // The records are copied in queue order into one plain array, and the queue is emptied before
    // any of them runs, so a record added meanwhile starts a new batch instead of being wiped. The
    // array is static, so nothing called from here may enter this function again: it would
    // overwrite the records still to be run.
    const int32_t count = MissionBatch.Count;
    for (int32_t i = 0; i < count; ++i) {
        batch[i] = MissionBatch[i];
    }
    MissionBatch.Clear();

    if (EventRows.Group_Spread != nullptr) {
        // Only neighbours form a run. For orders A A B A A the runs are 0..1, 2 and 3..4: the two
        // pairs are spread separately and the lone B keeps its destination.
        for (int32_t start = 0; start < count;) {
            int32_t end = start + 1;
            while (end < count && Same_Order(batch[start], batch[end])) {
                ++end;
            }
            if (end - start >= 2) {
                // The row gets a pointer into the array, so the destinations it rewrites are the
                // ones executed below.
                EventRows.Group_Spread(batch + start, end - start);
            }
            start = end;
        }
    }
    // Runs only after every run has been spread, so no order's effect can influence where a later
    // run is sent. Single records and batches without a spread row are executed here too.
    for (int32_t i = 0; i < count; ++i) {
        batch[i].Execute();
    }
}

// Looks only at the rows named below. Another row left null is not reported here; its events
// simply do nothing.
std::vector<EventRowOwner> Event_Missing_Rows()
{
    std::vector<EventRowOwner> missing;
#define EVENT_ROW(name, owner) LIST_MISSING_ROW(missing, EventRows, name, owner)
    EVENT_ROW(Planning_Drop_Plan, PLANNING)
    EVENT_ROW(Planning_Execute, PLANNING)
    EVENT_ROW(No_Deploy_Cell, BUILDINGS)
    EVENT_ROW(Spawn_Recall, "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager")
#undef EVENT_ROW
    return missing;
}
