/*
 * Packs game events into fixed-size byte records and reads them back. A constructor writes its
 * payload through the Put_ methods, then Header adds type, house and current frame; the typed
 * readers take the same payload offsets. Multi-byte values are stored little-endian, so a record
 * means the same on any machine. Variable-sized data lives outside the record, in AttachedData,
 * under a numeric handle.
 */
#include "game/event.h"

#include "foundation/byte_order.h"
#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "net/transport/ipx_address.h"
#include "objects/core/mission_type.h"
#include "objects/core/rtti.h"
#include "objects/core/target.h"

// Indexed by EventType, so the order must follow the enum. A forgotten name still compiles: later
// names shift and the last slot becomes null.
const char* const Event_Name_Table[int32_t(EventType::COUNT)] = {
    "EMPTY",        "POWERON",       "POWEROFF",     "ALLY",           "MEGAMISSION",  "MEGAMISSION_F",
    "IDLE",         "SCATTER",       "DESTRUCT",     "DEPLOY",         "DETONATE",     "PLACE",
    "OPTIONS",      "GAMESPEED",     "PRODUCE",      "SUSPEND",        "ABANDON",      "PRIMARY",
    "SPECIAL_PLACE", "EXIT",         "ANIMATION",    "REPAIR",         "SELL",         "SELLCELL",
    "SPECIAL",      "FRAMESYNC",     "MESSAGE",      "RESPONSE_TIME",  "FRAMEINFO",    "SAVEGAME",
    "ARCHIVE",      "ADDPLAYER",     "TIMING",       "PROCESS_TIME",   "PAGEUSER",     "REMOVEPLAYER",
    "LATENCYFUDGE", "MEGAFRAMEINFO", "PACKETTIMING", "ABOUTTOEXIT",    "FALLBACKHOST", "ADDRESSCHANGE",
    "PLANCONNECT",  "PLANCOMMIT",    "PLANNODEDELETE", "ALLCHEER",
};

// Payload bytes per type, header excluded, in the same order as the names. PLACE, for example, has
// three 32-bit values and a 4-byte cell: 3 * 4 + 4 = 16.
const uint8_t Event_Length_Table[int32_t(EventType::COUNT)] = {
    0, 5, 5, 4, 23, 24, 5, 5, 0, 5, 5, 16, 0, 4, 12, 12, 12, 5, 8, 0, 16, 5, 5,
    4, 4, 0, 0, 1, 7, 0, 10, 4, 5, 2, 0, 4, 4, 104, 48, 0, 4, 5, 10, 0, 5, 4,
};

const char* Event_Name(EventType type)
{
    // The unsigned cast turns a negative type into a huge index, so one comparison rejects both
    // ends.
    const auto index = static_cast<uint32_t>(type);
    return index < uint32_t(EventType::COUNT) ? Event_Name_Table[index] : "?";
}

// Must run after the payload is written: for a house outside 0..127 it replaces the whole event
// with a default one, so no payload survives under a bad ID. The limit is what a signed byte can
// hold; 128 would wrap to -128.
void EventClass::Header(int32_t house, EventType type)
{
    if (house < 0 || house > 127) {
        *this = EventClass();
        Set_ID(-1);
    } else {
        Set_Type(type);
        Set_ID(static_cast<int8_t>(house));
    }
    // Rejected events are stamped too, since the reset above also replaced the frame.
    Set_Frame(GameFrame);
}

EventClass::EventClass(int32_t house, EventType type)
{
    Header(house, type);
}

EventClass::EventClass(int32_t house, EventType type, uint32_t value)
{
    Put_U32(0, value);
    Header(house, type);
}

EventClass::EventClass(int32_t house, EventType type, TargetClass target)
{
    Put_Target(0, target);
    Header(house, type);
}

EventClass::EventClass(int32_t house, EventType type, TargetClass first, TargetClass second)
{
    Put_Target(0, first);
    Put_Target(SECOND_TARGET, second);
    Header(house, type);
}

EventClass::EventClass(int32_t house, EventType type, const Cell& cell)
{
    Put_Cell(0, cell);
    Header(house, type);
}

EventClass::EventClass(int32_t house, EventType type, uint32_t kind, uint32_t index, uint32_t flag)
{
    Put_U32(Production::KIND, kind);
    Put_U32(Production::INDEX, index);
    Put_U32(Production::FLAG, flag);
    Header(house, type);
}

// Index -1 is stored as 0xFFFFFFFF; the unsigned 0u selects the overload that takes a flag.
EventClass::EventClass(int32_t house, EventType type, RTTIType kind, const Cell& cell)
    : EventClass(house, type, kind, -1, 0u, cell)
{
}

EventClass::EventClass(int32_t house, EventType type, RTTIType kind, int32_t index, const Cell& cell)
    : EventClass(house, type, kind, index, 0u, cell)
{
}

EventClass::EventClass(int32_t house, EventType type, RTTIType kind, int32_t index, uint32_t flag,
                       const Cell& cell)
{
    Put_U32(Place::KIND, static_cast<uint32_t>(kind));
    Put_U32(Place::INDEX, static_cast<uint32_t>(index));
    Put_U32(Place::FLAG, flag);
    Put_Cell(Place::CELL, cell);
    Header(house, type);
}

EventClass::EventClass(int32_t house, EventType type, uint32_t index, const Cell& cell)
{
    Put_U32(SpecialPlace::INDEX, index);
    Put_Cell(SpecialPlace::CELL, cell);
    Header(house, type);
}

EventClass::EventClass(int32_t house, EventType type, uint32_t first, uint32_t second)
{
    Put_U32(0, first);
    Put_U32(4, second);
    Header(house, type);
}

EventClass::EventClass(int32_t house, uint32_t special) : EventClass(house, EventType::SPECIAL, special) {}

// The mission is narrowed to one byte, so it must fit a signed byte for Mission() to return it
// unchanged.
EventClass::EventClass(int32_t house, TargetClass whom, MissionType mission, TargetClass target, TargetClass dest,
                       TargetClass aux)
{
    Put_Target(Mega::WHOM, whom);
    Put_U8(Mega::MISSION, static_cast<uint8_t>(mission));
    Put_Target(Mega::TARGET, target);
    Put_Target(Mega::DEST, dest);
    Put_Target(Mega::AUX, aux);
    Header(house, EventType::MEGAMISSION);
}

EventClass::EventClass(int32_t house, TargetClass whom, MissionType mission, TargetClass target, TargetClass dest,
                       uint32_t speed1, uint32_t speed2)
{
    Put_Target(MegaSpeeds::WHOM, whom);
    Put_U8(MegaSpeeds::MISSION, static_cast<uint8_t>(mission));
    Put_Target(MegaSpeeds::TARGET, target);
    Put_Target(MegaSpeeds::DEST, dest);
    Put_U32(MegaSpeeds::SPEED1, speed1);
    Put_U32(MegaSpeeds::SPEED2, speed2);
    Header(house, EventType::MEGAMISSION_F);
}

// Negative numbers keep their bit pattern in the unsigned casts: -1 is stored as 0xFFFFFFFF and
// returns to -1 when cast back to int32_t.
EventClass::EventClass(int32_t house, int32_t anim, int32_t owner, const Point2D& xy)
{
    Put_U32(Animation::TYPE, static_cast<uint32_t>(anim));
    Put_U32(Animation::OWNER, static_cast<uint32_t>(owner));
    Put_U32(Animation::X, static_cast<uint32_t>(xy.X));
    Put_U32(Animation::Y, static_cast<uint32_t>(xy.Y));
    Header(house, EventType::ANIMATION);
}

EventClass::EventClass(int32_t house, const IPXAddressClass& address, int32_t player)
{
    Put_U8(Address::PLAYER, static_cast<uint8_t>(player));
    // The address is copied byte by byte in node order, with no endian conversion.
    for (int i = 0; i < 4; ++i) {
        // Both transports keep the IPv4 host in the node's first bytes.
        Put_U8(Address::NETWORK + i, address.NodeAddress[i]);
    }
    Header(house, EventType::ADDRESSCHANGE);
}

// Reads SIZE bytes whatever the event type, so a shorter record has to be padded by the caller
// first.
EventClass EventClass::From_Bytes(const uint8_t* bytes)
{
    EventClass event;
    for (int32_t i = 0; i < SIZE; ++i) {
        event.Data[i] = bytes[i];
    }
    // A handle means something only to the table that issued it. Zero is never issued by
    // AttachedDataTable::Add, so the copy refers to no block.
    if (event.Type() == EventType::ADDPLAYER) {
        event.Put_U32(Attached::HANDLE, 0);
    }
    return event;
}

int32_t EventClass::Frame() const
{
    // Offset 3 counts from the start of Data; the payload accessors below add HEADER instead.
    return static_cast<int32_t>(Read_LE32(Data + 3));
}

void EventClass::Set_Frame(int32_t frame)
{
    Write_LE32(Data + 3, static_cast<uint32_t>(frame));
}

uint16_t EventClass::U16(int32_t offset) const
{
    return Read_LE16(Data + HEADER + offset);
}

uint32_t EventClass::U32(int32_t offset) const
{
    return Read_LE32(Data + HEADER + offset);
}

// A target takes five bytes: the 32-bit value, then the kind. Put_Target must keep the same
// layout.
TargetClass EventClass::Target(int32_t offset) const
{
    TargetClass target;
    target.Value = U32(offset);
    target.Kind = U8(offset + 4);
    return target;
}

Cell EventClass::Cell_At(int32_t offset) const
{
    // The 16-bit casts restore the sign: 0xFFFF reads back as -1.
    return Cell(static_cast<int16_t>(U16(offset)), static_cast<int16_t>(U16(offset + 2)));
}

void EventClass::Put_U16(int32_t offset, uint16_t value)
{
    Write_LE16(Data + HEADER + offset, value);
}

void EventClass::Put_U32(int32_t offset, uint32_t value)
{
    Write_LE32(Data + HEADER + offset, value);
}

void EventClass::Put_Target(int32_t offset, const TargetClass& target)
{
    Put_U32(offset, target.Value);
    Put_U8(offset + 4, target.Kind);
}

void EventClass::Put_Cell(int32_t offset, const Cell& cell)
{
    Put_U16(offset, static_cast<uint16_t>(cell.X));
    Put_U16(offset + 2, static_cast<uint16_t>(cell.Y));
}

TargetClass EventClass::Whom() const
{
    // Offset 0 is where the one-target and two-target constructors put their first target.
    return Target(0);
}

MissionType EventClass::Mission() const
{
    // Going through int8_t extends the sign, so a stored 0xFF gives mission -1 rather than 255.
    return static_cast<MissionType>(static_cast<int8_t>(U8(Mega::MISSION)));
}

// Compares the full record, including the frame and bytes past the type's own payload, so the same
// order given on two different frames is not equal.
bool EventClass::operator==(const EventClass& other) const
{
    for (int32_t i = 0; i < SIZE; ++i) {
        if (Data[i] != other.Data[i]) {
            return false;
        }
    }
    return true;
}

uint32_t AttachedDataTable::Add(std::vector<uint8_t> block)
{
    // Skips 0 and handles still in use, which matters once the counter wraps: after 0xFFFFFFFF is
    // issued Next is 0, so the next call tries 1, then 2 if 1 is still held.
    while (Next == 0 || Blocks.count(Next) != 0) {
        ++Next;
    }
    const uint32_t handle = Next++;
    Blocks.emplace(handle, std::move(block));
    return handle;
}

// The result points into the table, which keeps ownership; do not use it after Free of that handle
// or Clear.
const std::vector<uint8_t>* AttachedDataTable::Find(uint32_t handle) const
{
    const auto found = Blocks.find(handle);
    return found == Blocks.end() ? nullptr : &found->second;
}

bool AttachedDataTable::Free(uint32_t handle)
{
    // False for an unknown handle, so freeing the same one twice is harmless unless it has been
    // reissued.
    return Blocks.erase(handle) != 0;
}

void AttachedDataTable::Clear()
{
    // Next is left alone, so numbering continues and old handles are not reissued at once.
    Blocks.clear();
}

AttachedDataTable AttachedData;
