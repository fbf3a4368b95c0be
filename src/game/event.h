#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "game/event_type.h"
#include "objects/core/forward.h"

struct Cell;
struct Point2D;
enum MissionType : int32_t;
enum RTTIType : int32_t;

// A player order or a piece of synchronisation traffic, executed by every
// player on the frame stamped in it.
//
// The record is its 111 bytes exactly as they travel to peers and into
// recordings: a 7-byte header and a payload whose form depends on the type.
// Every field is read and written through little-endian accessors at its
// byte offset; nothing here is a C++ field of the record.
//
//   header   0 u8 type   1 u8 flags (bit 0: executed)   2 s8 house ID
//            3 u32 frame (signed; at an odd offset, so never read aligned)
//   payload  7..110, offsets below are from byte 7:
//     target         0 target (u32 value, u8 kind)
//     two targets    0 first target, 5 second target
//     value          0 u32 (house index, speed, options word, latency, host)
//     cell           0 s16 x, 2 s16 y
//     mega-mission   0 whom, 5 u8 mission, 6 u8 list slot, 7 target,
//                    12 dest, 17 aux, 22 u8 planned
//     with speeds    0 whom, 5 u8 mission, 6 target, 11 dest, 16 u32, 20 u32
//     place          0 u32 kind, 4 s32 type index (-1: none), 8 u32 flag,
//                    12 cell
//     production     0 u32 kind, 4 u32 type index, 8 u32 flag
//     special place  0 u32 super weapon index, 4 cell
//     animation      0 s32 type (-1: default), 4 s32 owner (-1: none),
//                    8 s32 x, 12 s32 y
//     frame info     0 u32 crc, 4 u16 command count, 6 u8 delay
//     response time  6 u8 (the delay's place; 0..5 stay 0)
//     attached data  0 u32 handle into AttachedData, 4 u32 length
//     timing         0 u16 frame rate, 2 u16 max ahead, 4 u8 send rate
//     process time   0 u16 milliseconds
//     address        0 u8 player index, 1 u32 network number
//
// Worked example: house 2 sells the object with ID 0x1234 on frame 0x0105:
//   16 00 02 05 01 00 00 34 12 00 00 34 00 ... 00   (111 bytes)
//   SELL, not executed, house 2, frame 261, target 0x1234 of kind 52.
//
// Every constructor starts from a zeroed record, so the bytes a form leaves
// unnamed and the flags are 0 on every machine. A house ID outside 0..127
// gives an EMPTY record of house 0xFF on the current frame, whatever else
// was asked.
class EventClass {
public:
    static constexpr int32_t SIZE = 111;
    static constexpr int32_t HEADER = 7;
    static constexpr int32_t PAYLOAD = SIZE - HEADER;

    // Payload offsets of the forms the executor and the queue read.
    struct Mega {
        static constexpr int32_t WHOM = 0, MISSION = 5, LIST_SLOT = 6, TARGET = 7, DEST = 12, AUX = 17,
                                 PLANNED = 22;
    };
    struct MegaSpeeds {
        static constexpr int32_t WHOM = 0, MISSION = 5, TARGET = 6, DEST = 11, SPEED1 = 16, SPEED2 = 20;
    };
    struct Place {
        static constexpr int32_t KIND = 0, INDEX = 4, FLAG = 8, CELL = 12;
    };
    struct Production {
        static constexpr int32_t KIND = 0, INDEX = 4, FLAG = 8;
    };
    struct SpecialPlace {
        static constexpr int32_t INDEX = 0, CELL = 4;
    };
    struct Animation {
        static constexpr int32_t TYPE = 0, OWNER = 4, X = 8, Y = 12;
    };
    struct FrameInfo {
        static constexpr int32_t CRC = 0, COMMAND_COUNT = 4, DELAY = 6;
    };
    struct Timing {
        static constexpr int32_t FRAME_RATE = 0, MAX_AHEAD = 2, SEND_RATE = 4;
    };
    struct Attached {
        static constexpr int32_t HANDLE = 0, LENGTH = 4;
    };
    struct Address {
        static constexpr int32_t PLAYER = 0, NETWORK = 1;
    };
    // The second target of ARCHIVE and PLANCONNECT.
    static constexpr int32_t SECOND_TARGET = 5;
    // RESPONSE_TIME's byte sits where frame info keeps its delay.
    static constexpr int32_t RESPONSE_TIME = FrameInfo::DELAY;

    // EMPTY, house 0, frame 0, all zero.
    EventClass() = default;

    // The typed constructors; `house` first, the current GameFrame stamped.
    EventClass(int32_t house, EventType type);
    EventClass(int32_t house, EventType type, uint32_t value);
    EventClass(int32_t house, EventType type, TargetClass target);
    EventClass(int32_t house, EventType type, TargetClass first, TargetClass second);
    EventClass(int32_t house, EventType type, const Cell& cell);
    // Production form.
    EventClass(int32_t house, EventType type, uint32_t kind, uint32_t index, uint32_t flag);
    // Place form: type index -1 and flag 0 unless given.
    EventClass(int32_t house, EventType type, RTTIType kind, const Cell& cell);
    EventClass(int32_t house, EventType type, RTTIType kind, int32_t index, const Cell& cell);
    EventClass(int32_t house, EventType type, RTTIType kind, int32_t index, uint32_t flag, const Cell& cell);
    // Special place form.
    EventClass(int32_t house, EventType type, uint32_t index, const Cell& cell);
    // Two values at payload offsets 0 and 4 (ADDPLAYER's handle and length).
    EventClass(int32_t house, EventType type, uint32_t first, uint32_t second);
    // SPECIAL with the special-options word.
    EventClass(int32_t house, uint32_t special);
    // MEGAMISSION, not planned.
    EventClass(int32_t house, TargetClass whom, MissionType mission, TargetClass target, TargetClass dest,
               TargetClass aux);
    // MEGAMISSION_F.
    EventClass(int32_t house, TargetClass whom, MissionType mission, TargetClass target, TargetClass dest,
               uint32_t speed1, uint32_t speed2);
    // ANIMATION at X, Y in leptons.
    EventClass(int32_t house, int32_t anim, int32_t owner, const Point2D& xy);
    // ADDRESSCHANGE: the player index and the address's IPv4 host (the
    // node's first four bytes).
    EventClass(int32_t house, const IPXAddressClass& address, int32_t player);

    // A record from a file or a packet, byte for byte, except that an
    // ADDPLAYER handle is cleared: it named a block of another process.
    static EventClass From_Bytes(const uint8_t* bytes);
    // The 111 bytes as they travel.
    const uint8_t* Bytes() const { return Data; }
    uint8_t* Bytes() { return Data; }

    // The header.
    EventType Type() const { return static_cast<EventType>(Data[0]); }
    void Set_Type(EventType type) { Data[0] = static_cast<uint8_t>(type); }
    bool Is_Executed() const { return (Data[1] & 1) != 0; }
    void Set_Executed(bool executed) { Data[1] = static_cast<uint8_t>(executed ? (Data[1] | 1) : (Data[1] & ~1)); }
    int8_t ID() const { return static_cast<int8_t>(Data[2]); }
    void Set_ID(int8_t id) { Data[2] = static_cast<uint8_t>(id); }
    int32_t Frame() const;
    void Set_Frame(int32_t frame);
    // The entry count of the router's tables, in the house ID's byte.
    uint8_t Entry_Count() const { return Data[2]; }

    // Payload fields at a payload offset; out-of-range offsets are a bug.
    uint8_t U8(int32_t offset) const { return Data[HEADER + offset]; }
    uint16_t U16(int32_t offset) const;
    uint32_t U32(int32_t offset) const;
    TargetClass Target(int32_t offset) const;
    Cell Cell_At(int32_t offset) const;
    void Put_U8(int32_t offset, uint8_t value) { Data[HEADER + offset] = value; }
    void Put_U16(int32_t offset, uint16_t value);
    void Put_U32(int32_t offset, uint32_t value);
    void Put_Target(int32_t offset, const TargetClass& target);
    void Put_Cell(int32_t offset, const Cell& cell);

    // The fields most forms share.
    // Target form: the object acted on; mega-missions: `Whom`.
    TargetClass Whom() const;
    // Value and house index forms.
    uint32_t Value() const { return U32(0); }
    MissionType Mission() const;
    bool Is_Planned() const { return U8(Mega::PLANNED) != 0; }
    void Set_Planned(bool planned) { Put_U8(Mega::PLANNED, planned ? 1 : 0); }

    bool operator==(const EventClass& other) const;

    // Carries the event out, identically on every machine. A record that
    // names no house, an object of another house, or a kind, index or
    // value out of its range does nothing.
    void Execute() const;

private:
    void Header(int32_t house, EventType type);

    uint8_t Data[SIZE] = {};
};
static_assert(sizeof(EventClass) == EventClass::SIZE);

// The 46 type names and payload lengths (the bytes compressed packets
// carry), by type number.
extern const char* const Event_Name_Table[int32_t(EventType::COUNT)];
extern const uint8_t Event_Length_Table[int32_t(EventType::COUNT)];
// The type's name, "?" for a number past the table.
const char* Event_Name(EventType type);

// The blocks ADDPLAYER records carry, by handle. A record holds the 32-bit
// handle, never an address; handles count up from 1 and are never reused
// while the table lives, so a stale or foreign handle finds nothing.
class AttachedDataTable {
public:
    // Keeps the block; its handle, never 0.
    uint32_t Add(std::vector<uint8_t> block);
    // The block of a handle, null for a handle the table does not hold.
    const std::vector<uint8_t>* Find(uint32_t handle) const;
    // False when the handle names nothing.
    bool Free(uint32_t handle);
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(Blocks.size()); }

private:
    std::map<uint32_t, std::vector<uint8_t>> Blocks;
    uint32_t Next = 1;
};
extern AttachedDataTable AttachedData;

// The local player's orders not yet scheduled.
extern QueueClass<EventClass, 128> OutList;
// Every player's scheduled events until they are executed and cleaned.
extern QueueClass<EventClass, 16384> DoList;
// One house's mission orders of a frame, gathered to spread them out.
extern QueueClass<EventClass, 256> MissionBatch;

// While one house's records of a frame are executed, its MEGAMISSION
// records join MissionBatch. A full batch is executed and emptied first,
// so that no order is lost.
void Mission_Batch_Add(const EventClass& event);
// After each house's records: every run of two or more records with one
// mission, target and destination is spread over the cells around it, then
// the records are executed in batch order and the batch emptied.
void Mission_Batch_Execute();
