/*
 * Keeps networked machines in step: queued orders leave OutList in packets and enter this
 * machine's own DoList under the same future frame, while peers' packets are decoded whole and
 * then committed to DoList. Frame numbers and command counts from those packets go into a
 * per-connection timing table, which the waiting loops read to decide whether the game may
 * advance. Repeated unit selections are shortened through numbered list slots that sender and
 * receiver must hold identically. Call Reset_Peer_Table and Clear_Unit_Lists before a new game,
 * since the timing and slots persist between calls.
 */
#include "game/frame_sync.h"

#include <algorithm>
#include <cstring>

#include "ai/house.h"
#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "game/event.h"
#include "game/queue.h"
#include "game/game_crc.h"
#include "game/game_loop.h"
#include "game/key_dispatch.h"
#include "game/main_loop.h"
#include "game/queue_ai.h"
#include "net/session/session.h"
#include "net/transport/conn_man.h"

// Indexed by connection index, not by house; Connection_Index translates. A TheirFrame of -1 means
// that nothing has been heard from that peer yet.
PeerTiming PeerTable[PEER_RECORDS];
// Travels in the CRC field of FRAMESYNC packets; a receiver holding a different value reports
// RECEIVE_MISMATCH.
uint32_t ScenarioCheckValue = 0;
uint32_t LocalRouterResponse = 0;
uint32_t MaxRouterResponse = 0;
// The sender alone picks slot numbers and writes them into its packets. Each peer mirrors these
// slots in ReceivedUnitLists under the sender's house, so both sides have to store lists by the
// same rule.
UnitListSlot SentUnitLists[UNIT_LIST_SLOTS];
UnitListSlot ReceivedUnitLists[8][UNIT_LIST_SLOTS];
// Optional hooks. The code below tests an entry for null before calling it, so an unfilled one
// just skips its step.
FrameSyncRowTable FrameSyncRows;
ConnManClass* (*Network_Manager)() = nullptr;

namespace {

using Mega = EventClass::Mega;

// Bytes of a MEGAMISSION body on the wire after the type and count bytes. They include the first
// Whom and the list slot; further targets of a run follow as bare Whom entries.
constexpr int32_t MEGA_PAYLOAD = 23;
constexpr int32_t WHOM_SIZE = 5;
// Free DoList room that Send_Packets leaves for the other players' events.
constexpr int32_t SEND_ALLOWANCE = 8192;
// The house of the last FALLBACKHOST this machine queued.
int32_t FallbackHouse = -1;

// Falls back to house 0 while there is no player house, so packet headers can still be written.
int32_t Local_House()
{
    return PlayerPtr != nullptr ? PlayerPtr->ID : 0;
}

// Orders that may share one run: everything but Whom and the list slot.
bool Same_Orders(const EventClass& a, const EventClass& b)
{
    // The fields from TARGET through PLANNED are compared as one block, with + 1 to take in the
    // PLANNED byte itself. A field added inside that range becomes part of the comparison.
    const uint8_t* pa = a.Bytes() + EventClass::HEADER;
    const uint8_t* pb = b.Bytes() + EventClass::HEADER;
    return pa[Mega::MISSION] == pb[Mega::MISSION] &&
           std::memcmp(pa + Mega::TARGET, pb + Mega::TARGET, Mega::PLANNED + 1 - Mega::TARGET) == 0;
}

// Gives 0 when the handle has no block. Callers copy data only for a length above 0, so they never
// dereference a failed Find.
int32_t Attached_Length(const EventClass& e)
{
    const std::vector<uint8_t>* block = AttachedData.Find(e.U32(EventClass::Attached::HANDLE));
    return block != nullptr ? int32_t(block->size()) : 0;
}

// One decoded packet, applied only when all of it was valid.
struct Decoded {
    std::vector<EventClass> Events;
    // Attached data of the ADDPLAYER events, by event index.
    std::vector<std::pair<size_t, std::vector<uint8_t>>> Attached;
    // The sender's unit lists as the packet leaves them.
    int32_t House = -1;
    // A working copy: decoding changes only this, and Commit copies it back. A packet refused
    // halfway therefore leaves the stored slots as they were.
    UnitListSlot Lists[UNIT_LIST_SLOTS];
    bool ListsChanged = false;
};

// A frame record on the wire is shorter than a full event, so it is widened with zeros, and its
// second byte is cleared whatever the sender put there.
EventClass Frame_Record_Event(const uint8_t* packet)
{
    uint8_t record[EventClass::SIZE] = {};
    std::memcpy(record, packet, FRAME_RECORD_SIZE);
    record[1] = 0;
    return EventClass::From_Bytes(record);
}

// Types that only a frame record or the router sends.
bool Frame_Or_Router_Type(uint8_t type)
{
    return type == uint8_t(EventType::FRAMESYNC) || type == uint8_t(EventType::FRAMEINFO) ||
           type == uint8_t(EventType::MEGAFRAMEINFO) || type == uint8_t(EventType::PACKETTIMING);
}

// Reads a frame record followed by type bytes with their packed bodies. House and frame come from
// the frame record alone and are stamped on each event after it. On false, the output may be half
// filled and must be thrown away. A packet too short for a frame record counts as valid but yields
// no events.
bool Decode_Compressed(const uint8_t* packet, int32_t length, Decoded& out)
{
    if (length < FRAME_RECORD_SIZE) {
        return true;
    }
    if (packet[0] != uint8_t(EventType::FRAMEINFO)) {
        return false;
    }
    // Read as signed, so 0xFF becomes -1 and is refused. The range check must precede the lookup
    // in ReceivedUnitLists, which has eight houses.
    const int32_t house = int8_t(packet[2]);
    if (house < 0 || house >= 8) {
        return false;
    }
    out.House = house;
    std::memcpy(out.Lists, ReceivedUnitLists[house], sizeof(out.Lists));
    const int32_t frame = int32_t(Read_LE32(packet + 3));
    out.Events.push_back(Frame_Record_Event(packet));
    auto fresh = [&](uint8_t type) {
        EventClass e;
        e.Set_Type(EventType(type));
        e.Set_ID(int8_t(house));
        e.Set_Frame(frame);
        return e;
    };
    int32_t pos = FRAME_RECORD_SIZE;
    while (pos < length) {
        const uint8_t type = packet[pos];
        // Also keeps the later index into Event_Length_Table within bounds. Frame and router
        // records may not be nested among the orders.
        if (type == 0 || type >= uint8_t(EventType::COUNT) || Frame_Or_Router_Type(type)) {
            return false;
        }
        // Bytes remaining after the type byte; the length checks below are made against this
        // before a body is read.
        const int32_t left = length - pos - 1;
        const uint8_t* body = packet + pos + 1;
        EventClass e = fresh(type);
        uint8_t* payload = e.Bytes() + EventClass::HEADER;
        if (type == uint8_t(EventType::MEGAMISSION)) {
            if (left < 1 + MEGA_PAYLOAD) {
                return false;
            }
            // The number of targets. 0 means that the targets are those already stored in the
            // named slot.
            const int32_t count = body[0];
            std::memcpy(payload, body + 1, MEGA_PAYLOAD);
            const int32_t slot = payload[Mega::LIST_SLOT];
            // Both values come off the wire: the slot indexes out.Lists, and the count bounds the
            // copy into the whom buffer.
            if (slot >= UNIT_LIST_SLOTS || count > UNIT_LIST_MAX) {
                return false;
            }
            UnitListSlot& list = out.Lists[slot];
            if (count == 0) {
                // A reference to a slot that was never filled has nothing to expand, so the two
                // sides disagree and the packet is refused.
                if (list.Count == 0) {
                    return false;
                }
                for (int32_t k = 0; k < list.Count; ++k) {
                    std::memcpy(payload + Mega::WHOM, list.Whom + k * WHOM_SIZE, WHOM_SIZE);
                    out.Events.push_back(e);
                }
                // Type byte, count byte and payload: 25 bytes, however many events the stored list
                // produced.
                pos += 2 + MEGA_PAYLOAD;
                continue;
            }
            // The first target is inside the payload, so only count - 1 follow. For 3 targets: 1 +
            // 23 + 10 = 34 bytes, and pos moves by 35 with the type byte.
            const int32_t need = 1 + MEGA_PAYLOAD + (count - 1) * WHOM_SIZE;
            if (left < need) {
                return false;
            }
            uint8_t whom[UNIT_LIST_MAX * WHOM_SIZE];
            // Gathers the targets into one contiguous list, because the loop below overwrites the
            // payload's Whom for each event.
            std::memcpy(whom, payload + Mega::WHOM, WHOM_SIZE);
            std::memcpy(whom + WHOM_SIZE, body + 1 + MEGA_PAYLOAD, size_t((count - 1) * WHOM_SIZE));
            for (int32_t k = 0; k < count; ++k) {
                std::memcpy(payload + Mega::WHOM, whom + k * WHOM_SIZE, WHOM_SIZE);
                out.Events.push_back(e);
            }
            // Single targets are not stored, matching Save_Unit_List on the sending side. Changing
            // the limit on one side only would make the slots drift apart.
            if (count >= 2) {
                list.Count = count;
                std::memcpy(list.Whom, whom, size_t(count * WHOM_SIZE));
                out.ListsChanged = true;
            }
            pos += 1 + need;
            continue;
        }
        if (type == uint8_t(EventType::RESPONSE_TIME)) {
            if (left < 1) {
                return false;
            }
            payload[EventClass::RESPONSE_TIME] = body[0];
            pos += 2;
        } else if (type == uint8_t(EventType::ADDPLAYER)) {
            if (left < 4) {
                return false;
            }
            const uint32_t n = Read_LE32(body);
            // The unsigned comparison also refuses huge lengths that would turn negative as
            // int32_t. left is at least 4 here, so the subtraction cannot wrap.
            if (n > uint32_t(left - 4) || n > uint32_t(ADDPLAYER_MAX)) {
                return false;
            }
            e.Put_U32(EventClass::Attached::LENGTH, n);
            // The index is taken before the event is pushed, so it is the position this event is
            // about to get. The handle is not set until Commit stores the block.
            out.Attached.emplace_back(out.Events.size(), std::vector<uint8_t>(body + 4, body + 4 + n));
            pos += 5 + int32_t(n);
        } else {
            const int32_t l = Event_Length_Table[type];
            if (left < l) {
                return false;
            }
            std::memcpy(payload, body, size_t(l));
            pos += 1 + l;
        }
        out.Events.push_back(e);
    }
    return true;
}

// The uncompressed form: full-size records, each with its own header, and ADDPLAYER data directly
// behind its record. On false the output is to be discarded, as with Decode_Compressed.
bool Decode_Whole_Records(const uint8_t* packet, int32_t length, Decoded& out)
{
    int32_t pos = 0;
    while (pos < length) {
        if (length - pos < EventClass::SIZE) {
            return false;
        }
        EventClass e = EventClass::From_Bytes(packet + pos);
        pos += EventClass::SIZE;
        const uint8_t type = uint8_t(e.Type());
        // House starts at -1, so the first record sets it and later ones must agree: one packet
        // carries one house's events.
        if (type == 0 || type >= uint8_t(EventType::COUNT) || e.ID() < 0 || e.ID() >= 8 ||
            (out.House >= 0 && e.ID() != out.House)) {
            return false;
        }
        out.House = e.ID();
        e.Set_Executed(false);
        if (e.Type() == EventType::ADDPLAYER) {
            const uint32_t n = e.U32(EventClass::Attached::LENGTH);
            // pos has already passed the record, so length - pos is exactly what is left for the
            // attached data.
            if (n > uint32_t(length - pos) || n > uint32_t(ADDPLAYER_MAX)) {
                return false;
            }
            out.Attached.emplace_back(out.Events.size(), std::vector<uint8_t>(packet + pos, packet + pos + n));
            pos += int32_t(n);
        }
        // FRAMESYNC carries timing only and is left out of the queue.
        if (e.Type() != EventType::FRAMESYNC) {
            out.Events.push_back(e);
        }
    }
    return true;
}

// Into DoList; -1 when it filled up, else the events added.
int32_t Commit(Decoded& d)
{
    // Callers get here only after the whole packet decoded, so the slots change for accepted
    // packets alone.
    if (d.ListsChanged && d.House >= 0) {
        std::memcpy(ReceivedUnitLists[d.House], d.Lists, sizeof(d.Lists));
    }
    size_t next_attached = 0;
    int32_t added = 0;
    for (size_t i = 0; i < d.Events.size(); ++i) {
        EventClass& e = d.Events[i];
        if (e.Frame() == 0 || e.Type() == EventType::EMPTY) {
            Mono_Printf("Frame %d: Empty event being added to queue\n", GameFrame);
        }
        // Attached entries were appended in event order, so one cursor is enough to pair them with
        // their events.
        if (next_attached < d.Attached.size() && d.Attached[next_attached].first == i) {
            // Tested before the block is handed to AttachedData; otherwise a full queue would
            // leave a stored block that no queued event refers to.
            if (DoList.Is_Full()) {
                return -1;
            }
            e.Put_U32(EventClass::Attached::HANDLE, AttachedData.Add(std::move(d.Attached[next_attached].second)));
            ++next_attached;
        }
        if (!DoList.Add(e)) {
            return -1;
        }
        ++added;
    }
    return added;
}

// Moves a peer's frame forward only, so late or duplicated packets change nothing. RECEIVE_READY
// is set just once per peer, on the step away from -1, which is what the first wait counts.
void Note_Their_Frame(PeerTiming& peer, int32_t index, int32_t reached, int32_t& result)
{
    if (reached > peer.TheirFrame) {
        if (peer.TheirFrame == -1) {
            Mono_Printf("Player ready\n");
            result = RECEIVE_READY;
        }
        peer.TheirFrame = reached;
        // Computed in 64 bits so that the difference cannot overflow. At GameFrame 100, a peer
        // that reached 97 lags 3; one that reached 104 is clamped to 0.
        LagFrames[index] = int32_t(std::clamp<int64_t>(int64_t(GameFrame) - reached, 0, INT32_MAX));
    }
}

// Handles both router tables: a 7-byte header, then entries of 13 bytes for frame progress or 6
// for response times. The first pass checks the houses and the second applies the entries, so a
// bad entry cannot leave a half-applied table.
int32_t Router_Tables(ConnManClass& manager, const uint8_t* packet, int32_t length, PeerTiming* peers,
                      uint32_t wait_start)
{
    if (length < 7) {
        return RECEIVE_REFUSED;
    }
    const bool frames = packet[0] == uint8_t(EventType::MEGAFRAMEINFO);
    const int32_t entry = frames ? 13 : 6;
    const int32_t count = packet[2];
    // The claimed count must fit the bytes received: a 33-byte frame table holds at most (33 - 7)
    // / 13 = 2 entries.
    if (count > std::min(8, (length - 7) / entry)) {
        return RECEIVE_REFUSED;
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = packet + 7 + i * entry;
        if ((frames ? e[11] : e[0]) >= 8) {
            return RECEIVE_REFUSED;
        }
    }
    int32_t result = RECEIVE_NORMAL;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = packet + 7 + i * entry;
        const int32_t house = frames ? e[11] : e[0];
        const int32_t index = manager.Connection_Index(house);
        if (frames) {
            // Entries for houses without a connection record here are passed over.
            if (index < 0 || index >= PEER_RECORDS) {
                continue;
            }
            PeerTiming& peer = peers[index];
            // Byte 10 is subtracted from the entry's frame just as the max-ahead byte is in a
            // direct frame record.
            Note_Their_Frame(peer, index, int32_t(Read_LE32(e) - e[10]), result);
            peer.TheirCommandCount = std::max<uint32_t>(peer.TheirCommandCount, Read_LE16(e + 8));
            if ((e[12] & 1) == 0) {
                peer.SyncTime = int32_t(Get_Tick_Count() - wait_start);
            }
            continue;
        }
        const uint32_t value = Read_LE32(e + 2);
        if (house == Local_House()) {
            LocalRouterResponse = value;
            // The value is in ticks of 1/60 second: 30 ticks print as 500 ms.
            Mono_Printf("Router response %u ms\n", value * 1000 / 60);
        } else if (index >= 0 && index < PEER_RECORDS) {
            peers[index].RouterResponse = value;
        }
        MaxRouterResponse = std::max(MaxRouterResponse, value);
        // Only the host's machine queues the event, and FallbackHouse holds back repeats while the
        // router keeps flagging the same house.
        if (e[1] != 0 && Session.Is_Host_House() && house != Session.RouterHouseID && house != FallbackHouse) {
            FallbackHouse = house;
            OutList.Add(EventClass(Local_House(), EventType::FALLBACKHOST, uint32_t(house)));
        }
    }
    return result;
}

struct ListSearch {
    int32_t Slot = -1;
    bool Found = false;
};

}  // namespace

void Reset_Peer_Table(PeerTiming* peers)
{
    for (int32_t i = 0; i < PEER_RECORDS; ++i) {
        peers[i] = PeerTiming{};
    }
}

// Takes milliseconds, the unit Wait_For_Players also puts in LastHeard, unlike the tick-based
// SyncTime. An index outside the table is ignored.
void Stamp_Peer_Heard(int32_t index, uint32_t time)
{
    if (index >= 0 && index < PEER_RECORDS) {
        PeerTable[index].LastHeard = time;
    }
}

// Sent and received slots are emptied together. A machine that kept old sent slots could send a
// count of 0 for a list its peers no longer hold, and they would refuse the packet. Forgetting
// FallbackHouse lets the same house be reported again.
void Clear_Unit_Lists()
{
    for (UnitListSlot& s : SentUnitLists) {
        s = UnitListSlot{};
    }
    for (auto& house : ReceivedUnitLists) {
        for (UnitListSlot& s : house) {
            s = UnitListSlot{};
        }
    }
    FallbackHouse = -1;
}

// Finds the slot holding exactly this list, or -1. Without commit it only looks. With commit it
// refreshes a match or stores a new list, and found tells the two apart: the peer already has a
// matched list, while a newly stored one must be sent in full.
int32_t Save_Unit_List(const uint8_t* whom, int32_t count, bool commit, bool& found)
{
    found = false;
    for (int32_t i = 0; i < UNIT_LIST_SLOTS; ++i) {
        UnitListSlot& s = SentUnitLists[i];
        // Bytes are compared in order, so the same units selected in another order count as a
        // different list.
        if (s.Count == count && count > 0 && std::memcmp(s.Whom, whom, size_t(count * WHOM_SIZE)) == 0) {
            found = true;
            if (commit) {
                // Refreshing the frame keeps a list in use from being the next one replaced.
                s.Frame = GameFrame;
            }
            return i;
        }
    }
    if (!commit || count < 2) {
        return -1;
    }
    int32_t slot = -1;
    for (int32_t i = 0; i < UNIT_LIST_SLOTS && slot < 0; ++i) {
        if (SentUnitLists[i].Count == 0) {
            slot = i;
        }
    }
    // With no empty slot, the least recently used one is overwritten, the lowest index winning
    // ties. Frames 40, 12, 30 give slot 1.
    if (slot < 0) {
        slot = 0;
        for (int32_t i = 1; i < UNIT_LIST_SLOTS; ++i) {
            if (SentUnitLists[i].Frame < SentUnitLists[slot].Frame) {
                slot = i;
            }
        }
    }
    SentUnitLists[slot].Count = count;
    SentUnitLists[slot].Frame = GameFrame;
    std::memcpy(SentUnitLists[slot].Whom, whom, size_t(count * WHOM_SIZE));
    return slot;
}

// Packs orders from the front of OutList behind offset and returns the end position. OutList
// itself is not changed; taken tells Send_Packets how many entries to move out. Consecutive
// MEGAMISSION orders differing only in Whom are folded into one run.
int32_t Build_Send_Packet(int32_t, uint8_t* buffer, int32_t size, int32_t offset, int32_t most, int32_t& taken)
{
    taken = 0;
    int32_t pos = offset;
    bool run_open = false;
    bool force_new = false;
    int32_t run_start = 0;
    int32_t run_count = 0;
    EventClass run_first;
    uint8_t run_whom[UNIT_LIST_MAX * WHOM_SIZE];

    // Settles an open run: its count byte and slot are known only once its last target is in. It
    // can move pos backwards, so it must run before anything is written after the run.
    auto close_run = [&] {
        if (!run_open) {
            return;
        }
        run_open = false;
        bool found = false;
        const int32_t slot = Save_Unit_List(run_whom, run_count, true, found);
        uint8_t* payload = buffer + run_start + 2;
        if (slot >= 0) {
            payload[Mega::LIST_SLOT] = uint8_t(slot);
        }
        if (slot >= 0 && found) {
            // The receiver holds this list: the targets after the first go.
            buffer[run_start + 1] = 0;
            // Drops the extra targets already written. A run of 4 took 2 + 23 + 15 = 40 bytes and
            // shrinks to 25.
            pos = run_start + 2 + MEGA_PAYLOAD;
        } else {
            buffer[run_start + 1] = uint8_t(run_count);
        }
    };

    for (int32_t i = 0; i < OutList.Count && taken < most; ++i) {
        const EventClass& e = OutList[i];
        const uint8_t type = uint8_t(e.Type());
        const uint8_t* payload = e.Bytes() + EventClass::HEADER;
        if (type == uint8_t(EventType::MEGAMISSION) && run_open && !force_new && run_count < UNIT_LIST_MAX &&
            Same_Orders(e, run_first)) {
            // Stopping here leaves this order in OutList for the next packet; the run so far is
            // still closed after the loop.
            if (pos + WHOM_SIZE > size) {
                break;
            }
            std::memcpy(buffer + pos, payload + Mega::WHOM, WHOM_SIZE);
            std::memcpy(run_whom + run_count * WHOM_SIZE, payload + Mega::WHOM, WHOM_SIZE);
            ++run_count;
            pos += WHOM_SIZE;
            ++taken;
            bool found = false;
            // If the targets gathered so far already form a sent list, the run ends now so that it
            // shrinks to a slot reference. With A, B, C stored, orders for A, B, C, D become a
            // reference plus a new run starting at D. On the last order this is skipped, as the
            // final close_run does the same.
            if (i + 1 < OutList.Count && taken < most && Save_Unit_List(run_whom, run_count, false, found) >= 0) {
                Mono_Printf("Found early repeat megamission\n");
                close_run();
                force_new = true;
            }
            continue;
        }
        // Must come before the room check, because closing a run may free bytes that let the next
        // order fit.
        close_run();
        force_new = false;
        // An out-of-range type borrows entry 0's length, so the table is not read past its end.
        int32_t need = 1 + Event_Length_Table[type < uint8_t(EventType::COUNT) ? type : 0];
        if (type == uint8_t(EventType::MEGAMISSION)) {
            need = 2 + MEGA_PAYLOAD;
        } else if (type == uint8_t(EventType::RESPONSE_TIME)) {
            need = 2;
        } else if (type == uint8_t(EventType::ADDPLAYER)) {
            // Type byte, four length bytes, then the attached data.
            need = 5 + Attached_Length(e);
        }
        if (pos + need > size) {
            break;
        }
        buffer[pos] = type;
        if (type == uint8_t(EventType::MEGAMISSION)) {
            run_open = true;
            run_start = pos;
            run_count = 1;
            run_first = e;
            // A provisional count that close_run replaces.
            buffer[pos + 1] = 1;
            std::memcpy(buffer + pos + 2, payload, MEGA_PAYLOAD);
            std::memcpy(run_whom, payload + Mega::WHOM, WHOM_SIZE);
        } else if (type == uint8_t(EventType::RESPONSE_TIME)) {
            buffer[pos + 1] = payload[EventClass::RESPONSE_TIME];
        } else if (type == uint8_t(EventType::ADDPLAYER)) {
            const int32_t n = need - 5;
            Write_LE32(buffer + pos + 1, uint32_t(n));
            if (n > 0) {
                std::memcpy(buffer + pos + 5, AttachedData.Find(e.U32(EventClass::Attached::HANDLE))->data(),
                            size_t(n));
            }
        } else {
            std::memcpy(buffer + pos + 1, payload, size_t(need - 1));
        }
        pos += need;
        ++taken;
    }
    close_run();
    return pos;
}

// Queues a compressed packet without touching peer timing. Returns the events added, frame record
// included, 0 for a FRAMESYNC or too short a packet, BREAKUP_MALFORMED for a refused one, or -1 if
// DoList filled up.
int32_t Breakup_Receive_Packet(const uint8_t* packet, int32_t length)
{
    if (packet == nullptr || length < FRAME_RECORD_SIZE) {
        return 0;
    }
    if (packet[0] == uint8_t(EventType::FRAMESYNC)) {
        return 0;
    }
    Decoded d;
    if (!Decode_Compressed(packet, length, d)) {
        return BREAKUP_MALFORMED;
    }
    return Commit(d);
}

namespace {

// Layout: type at 0, zero at 1, house at 2, frame at 3, CRC at 7, command count at 11, max ahead
// at 13, numbers in little-endian order. Receivers read the same offsets directly. Max ahead has a
// single byte, so its range is 0 to 255.
void Write_Frame_Record(uint8_t* buffer, EventType type, int32_t frame, uint32_t crc, uint16_t commands,
                        int32_t max_ahead)
{
    buffer[0] = uint8_t(type);
    buffer[1] = 0;
    buffer[2] = uint8_t(Local_House());
    Write_LE32(buffer + 3, uint32_t(frame));
    Write_LE32(buffer + 7, crc);
    Write_LE16(buffer + 11, commands);
    buffer[13] = uint8_t(max_ahead);
}

}  // namespace

// Sends at least one packet even with no orders, since the frame record itself tells peers how far
// this machine is. Sent orders move from OutList to DoList, so this machine executes its own
// orders from the same queue as everyone else's.
int32_t Send_Packets(ConnManClass& manager, uint8_t* buffer, int32_t size, int32_t max_ahead,
                     uint16_t& commands_sent)
{
    // With 8000 events in DoList, at most 192 orders may leave. At 0 the frame record still goes
    // out.
    int32_t allowance = std::max(0, std::min(OutList.Count, SEND_ALLOWANCE - DoList.Count));
    const int32_t frame = Execution_Frame(GameFrame);
    const int8_t house = int8_t(Local_House());
    int32_t sent = 0;
    bool carried = false;
    for (;;) {
        const int32_t before = OutList.Count;
        // Written before this packet's orders are added to commands_sent, so the count covers
        // earlier packets only. A receiver whose own tally is lower knows that one of those is
        // missing.
        Write_Frame_Record(buffer, EventType::FRAMEINFO, frame, GameCRC, commands_sent, max_ahead);
        int32_t used = FRAME_RECORD_SIZE;
        int32_t taken = 0;
        if (Session.CommProtocol == 0) {
            while (taken < allowance && taken < OutList.Count) {
                const EventClass& e = OutList[taken];
                const int32_t extra = e.Type() == EventType::ADDPLAYER ? Attached_Length(e) : 0;
                if (used + EventClass::SIZE + extra > size) {
                    break;
                }
                EventClass copy = e;
                copy.Set_Frame(frame);
                copy.Set_ID(house);
                copy.Set_Executed(false);
                std::memcpy(buffer + used, copy.Bytes(), EventClass::SIZE);
                used += EventClass::SIZE;
                if (extra > 0) {
                    std::memcpy(buffer + used, AttachedData.Find(e.U32(EventClass::Attached::HANDLE))->data(),
                                size_t(extra));
                    used += extra;
                }
                ++taken;
            }
            // The frame record travels as a whole record too.
            uint8_t head[EventClass::SIZE] = {};
            std::memcpy(head, buffer, FRAME_RECORD_SIZE);
            std::memmove(buffer + EventClass::SIZE, buffer + FRAME_RECORD_SIZE, size_t(used - FRAME_RECORD_SIZE));
            std::memcpy(buffer, head, EventClass::SIZE);
            used += EventClass::SIZE - FRAME_RECORD_SIZE;
        } else {
            used = Build_Send_Packet(max_ahead, buffer, size, FRAME_RECORD_SIZE, allowance, taken);
        }
        // The local copies get the same frame and house as the ones sent; a different frame here
        // would make this machine execute its orders out of step with its peers.
        for (int32_t i = 0; i < taken; ++i) {
            EventClass e = OutList.First();
            e.Set_Frame(frame);
            e.Set_ID(house);
            e.Set_Executed(false);
            if (DoList.Count < DoList.SIZE) {
                // The queue time is read before Next removes the entry and is carried over to the
                // copy in DoList.
                const uint32_t time = OutList.Time_Of(0);
                DoList.Add(e);
                DoList.Set_Time(DoList.Count - 1, time);
            }
            OutList.Next();
        }
        // Stays true for the rest of the call once a packet has carried orders.
        carried = carried || taken > 0;
        manager.Send_Private_Message(buffer, used, carried, -1);
        if (Session.CommProtocol != 0) {
            commands_sent = uint16_t(commands_sent + taken);
        }
        sent += taken;
        allowance -= taken;
        manager.Service();
        // New orders wait for the next frame; a packet that took nothing ends it.
        if (OutList.Count == 0 || OutList.Count != before - taken || allowance <= 0 || taken == 0) {
            break;
        }
    }
    return sent;
}

// Announces this machine's frame without any orders, with ScenarioCheckValue in the CRC field. It
// is sent repeatedly while waiting, so peers blocked on this machine learn its progress.
void Send_FrameSync(ConnManClass& manager, uint16_t commands_sent)
{
    // Internet games add the game's token, by which a player whose address
    // changed is known again.
    uint8_t packet[FRAME_RECORD_SIZE + sizeof(Session.GameToken)];
    Write_Frame_Record(packet, EventType::FRAMESYNC, Execution_Frame(GameFrame), ScenarioCheckValue, commands_sent,
                       Session.MaxAhead);
    int32_t length = FRAME_RECORD_SIZE;
    if (Session.Type == GAME_INTERNET) {
        std::memcpy(packet + FRAME_RECORD_SIZE, Session.GameToken, sizeof(Session.GameToken));
        length += int32_t(sizeof(Session.GameToken));
    }
    manager.Send_Private_Message(packet, length, false, -1);
}

// Checks the sender and decodes the whole packet before recording anything, so RECEIVE_REFUSED
// leaves timing, lists and DoList untouched. Timing is noted next, and only then are orders
// queued. RECEIVE_READY marks the first packet that moves a peer off -1.
int32_t Process_Receive_Packet(ConnManClass& manager, const uint8_t* packet, int32_t length, int32_t from_id,
                               PeerTiming* peers, uint32_t wait_start)
{
    const int32_t index = manager.Connection_Index(from_id);
    if (packet == nullptr || index < 0 || index >= PEER_RECORDS || length < 1) {
        return RECEIVE_REFUSED;
    }
    const uint8_t type = packet[0];
    if (type == uint8_t(EventType::MEGAFRAMEINFO) || type == uint8_t(EventType::PACKETTIMING)) {
        // Router tables speak for several houses, so they skip the one-house check below and are
        // accepted only in games that run through the router.
        if (!Session.ViaPacketRouter) {
            return RECEIVE_REFUSED;
        }
        return Router_Tables(manager, packet, length, peers, wait_start);
    }
    if (length < FRAME_RECORD_SIZE) {
        return RECEIVE_REFUSED;
    }
    // A player speaks for its own house only.
    if (int8_t(packet[2]) != from_id) {
        return RECEIVE_REFUSED;
    }
    const bool sync = type == uint8_t(EventType::FRAMESYNC);
    Decoded d;
    if (!sync) {
        const bool valid = Session.CommProtocol == 0 ? Decode_Whole_Records(packet, length, d)
                                                     : Decode_Compressed(packet, length, d);
        // Events inside the packet must belong to the sender too, not just the header.
        if (!valid || (d.House >= 0 && d.House != from_id)) {
            return RECEIVE_REFUSED;
        }
    } else if (length != FRAME_RECORD_SIZE) {
        return RECEIVE_REFUSED;
    }
    int32_t result = RECEIVE_NORMAL;
    PeerTiming& peer = peers[index];
    // The record holds the frame on which orders execute; taking off the sender's max ahead gives
    // the frame it has reached. Execution frame 110 with max ahead 10 gives 100.
    Note_Their_Frame(peer, index, int32_t(Read_LE32(packet + 3) - packet[13]), result);
    peer.TheirCommandCount = std::max<uint32_t>(peer.TheirCommandCount, Read_LE16(packet + 11));
    if (sync) {
        if (Read_LE32(packet + 7) != ScenarioCheckValue) {
            return RECEIVE_MISMATCH;
        }
        peer.SyncTime = int32_t(Get_Tick_Count() - wait_start);
        return result;
    }
    // Frame records are left out because the sender's command count covers orders only; counting
    // them would hide missing orders from Wait_For_Players.
    const int32_t events = int32_t(std::count_if(d.Events.begin(), d.Events.end(), [](const EventClass& e) {
        return e.Type() != EventType::FRAMEINFO;
    }));
    if (Commit(d) < 0) {
        return RECEIVE_DOLIST_FULL;
    }
    peer.CommandsReceived += uint32_t(std::max(events, 0));
    return result;
}

// Sorts a serial message before game decoding. 0 lets it go on as a game packet, 4 means there is
// nothing to decode, 5 means the link ended, and 6 means a game packet that bears this machine's
// own house.
int32_t Serial_Message_Check(const uint8_t* message, int32_t length, int32_t players_left)
{
    if (message == nullptr || length < 4) {
        return 4;
    }
    const uint32_t code = Read_LE32(message);
    if (code == 102 || code == 105 || code == 106) {
        if (FrameSyncRows.Serial_End_Link != nullptr) {
            FrameSyncRows.Serial_End_Link();
        }
        return 5;
    }
    if (code == 104) {
        if (FrameSyncRows.Serial_Chat_Line != nullptr) {
            FrameSyncRows.Serial_Chat_Line(message, length);
        }
        return 4;
    }
    const bool link_code = (code >= 100 && code <= 108) || (code >= 110 && code <= 116);
    if (!link_code && message[0] >= 1 && message[0] <= 45 && players_left > 1 && length >= 3) {
        return int8_t(message[2]) == Local_House() ? 6 : 0;
    }
    return 4;
}

namespace {

bool Serial_Game()
{
    return Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM;
}

bool Router_Game()
{
    return Session.Type == GAME_INTERNET && Session.ViaPacketRouter;
}

// The connection furthest behind, -1 without connections.
int32_t Furthest_Behind(ConnManClass& manager, const PeerTiming* peers)
{
    int32_t behind = -1;
    for (int32_t i = 0; i < manager.Num_Connections() && i < PEER_RECORDS; ++i) {
        // The strict comparison keeps the lowest index on ties, and a peer still at -1 counts as
        // furthest behind.
        if (behind < 0 || peers[i].TheirFrame < peers[behind].TheirFrame) {
            behind = i;
        }
    }
    return behind;
}

// Null for a connection ID outside 0 to 7, so callers must test the result.
SessionData::PlayerStats* Stats_Of(ConnManClass& manager, int32_t index)
{
    const int32_t id = manager.Connection_ID(index);
    return id >= 0 && id < 8 ? &Session.Stats[id] : nullptr;
}

}  // namespace

// On the first wait, returns once each connection has reported ready. Later waits need two things:
// the slowest peer within MaxAhead frames, and the announced commands of all peers received.
// Meanwhile it keeps receiving, resending FRAMESYNC and running the dialog and give-up timers.
int32_t Wait_For_Players(bool first, ConnManClass& manager, uint32_t resend_ticks, uint32_t dialog_ticks,
                         uint32_t give_up_ticks, uint8_t* buffer, int32_t size, uint16_t& commands_sent,
                         PeerTiming* peers)
{
    const uint32_t start = Get_Tick_Count();
    const uint32_t start_msec = Get_Msec_Count();
    // Restarts the silence measurement for this wait. LastHeard is in milliseconds, while the
    // timers below count ticks.
    for (int32_t i = 0; i < PEER_RECORDS; ++i) {
        peers[i].LastHeard = start_msec;
    }
    uint32_t resend_from = start;
    uint32_t dialog_from = start;
    uint32_t give_up_from = start;
    uint32_t progress_from = start;
    int32_t ready = 0;
    bool dialog_open = false;
    const bool internet = Session.Type == GAME_INTERNET;
    if (internet && FrameSyncRows.Global_Router_Redirect_Off != nullptr) {
        FrameSyncRows.Global_Router_Redirect_Off();
    }
    // Returns go through here so that an open dialog is closed and the router redirect switched
    // off above is switched on again.
    auto finish = [&](int32_t result) {
        if (dialog_open && FrameSyncRows.Close_Reconnect_Dialog != nullptr) {
            FrameSyncRows.Close_Reconnect_Dialog();
        }
        if (internet && FrameSyncRows.Global_Router_Redirect_On != nullptr) {
            FrameSyncRows.Global_Router_Redirect_On();
        }
        return result;
    };
    // Returns true when the wait goes on.
    auto give_up = [&](uint32_t now) {
        // The first wait is never extended. Later, the hook may choose to go on, which restarts
        // both the give-up and the dialog timers.
        if (!first && FrameSyncRows.Handle_Wait_Timeout != nullptr &&
            FrameSyncRows.Handle_Wait_Timeout(manager, Furthest_Behind(manager, peers))) {
            give_up_from = now;
            dialog_from = now;
            return true;
        }
        return false;
    };

    for (;;) {
        int32_t length = 0;
        int32_t from = -1;
        bool end_pass = false;
        // The cap of 64 messages a pass lets resending and the timers run even when messages keep
        // pouring in.
        for (int32_t n = 0; n < 64 && !end_pass && manager.Get_Private_Message(buffer, size, &length, &from); ++n) {
            if (Serial_Game()) {
                const int32_t check = Serial_Message_Check(buffer, length, manager.Num_Connections() + 1);
                if (check == 4) {
                    // Link traffic shows that the other side is alive, so the resend, dialog and
                    // give-up timers start over.
                    resend_from = dialog_from = give_up_from = Get_Tick_Count();
                    continue;
                }
                if (check == 5) {
                    // An ended link counts as ready, so the first wait does not hold out for a
                    // peer that will not report.
                    if (first) {
                        ++ready;
                    }
                    end_pass = true;
                    continue;
                }
                if (check == 6) {
                    if (!give_up(Get_Tick_Count())) {
                        return finish(WAIT_GAVE_UP);
                    }
                    continue;
                }
                if (check != 0) {
                    end_pass = true;
                    continue;
                }
            }
            const int32_t result = Process_Receive_Packet(manager, buffer, length, from, peers, start);
            if (result == RECEIVE_MISMATCH || result == RECEIVE_DOLIST_FULL) {
                return finish(result);
            }
            if (result == RECEIVE_READY) {
                ++ready;
            }
        }
        manager.Service();
        Call_Back();
        if (!first && !dialog_open) {
            int32_t key = 0;
            Keyboard_Process(key);
        }

        const int32_t connections = std::min(manager.Num_Connections(), PEER_RECORDS);
        if (first) {
            // The connection count is taken anew each pass, so a dropped peer lowers the target.
            if (ready >= connections) {
                return finish(WAIT_DONE);
            }
        } else {
            // Must precede the use of behind, which is -1 without connections and would index
            // outside peers.
            if (connections == 0) {
                return finish(WAIT_DONE);
            }
            const int32_t behind = Furthest_Behind(manager, peers);
            bool commands_missing = false;
            for (int32_t i = 0; i < connections; ++i) {
                // The peer announced more orders than were received, so advancing now could miss
                // one due to be executed. The stall statistics grow once per pass, not once per
                // wait.
                if (peers[i].TheirCommandCount > peers[i].CommandsReceived) {
                    commands_missing = true;
                    if (SessionData::PlayerStats* stats = Stats_Of(manager, i)) {
                        ++stats->CommandCountStalls;
                    }
                }
            }
            // With the slowest peer at 90 and MaxAhead 10, frame 99 may run but frame 100 must
            // wait.
            const bool caught_up = GameFrame < peers[behind].TheirFrame + Session.MaxAhead;
            if (caught_up && !commands_missing) {
                return finish(WAIT_DONE);
            }
            if (!caught_up) {
                if (SessionData::PlayerStats* stats = Stats_Of(manager, behind)) {
                    ++stats->FrameSyncStalls;
                }
            }
        }

        const uint32_t now = Get_Tick_Count();
        // Unsigned subtraction gives the right elapsed time even across a wrap of the tick
        // counter.
        if (now - resend_from >= resend_ticks) {
            Send_FrameSync(manager, commands_sent);
            if (Router_Game() && FrameSyncRows.Send_Still_Here != nullptr) {
                FrameSyncRows.Send_Still_Here();
            }
            resend_from = now;
        }
        // Reports start after 300 ticks or half the give-up time, whichever is later, then repeat
        // every 60 ticks. With a give-up time of 1200 they start at 600.
        if (first && now - start >= 300 && now - start >= give_up_ticks / 2 && now - progress_from >= 60) {
            progress_from = now;
            if (Serial_Game() && FrameSyncRows.Serial_Progress_Report != nullptr) {
                FrameSyncRows.Serial_Progress_Report(100);
            } else if (Router_Game() && FrameSyncRows.Progress_Report != nullptr) {
                FrameSyncRows.Progress_Report(100);
            }
        }
        // If the dialog does not open, it is tried again on the next pass. Once open, it is
        // updated each pass with the ticks left, floored at 0, and a true result from the update
        // cancels the wait.
        if (now - dialog_from >= dialog_ticks) {
            if (!dialog_open) {
                dialog_open =
                    FrameSyncRows.Open_Reconnect_Dialog != nullptr && FrameSyncRows.Open_Reconnect_Dialog(now - start);
            } else if (FrameSyncRows.Update_Reconnect_Dialog != nullptr &&
                       FrameSyncRows.Update_Reconnect_Dialog(
                           Furthest_Behind(manager, peers),
                           now - give_up_from < give_up_ticks ? give_up_ticks - (now - give_up_from) : 0)) {
                return finish(WAIT_CANCELLED);
            }
        }
        if (now - give_up_from >= give_up_ticks && !give_up(now)) {
            return finish(WAIT_GAVE_UP);
        }
    }
}

// Sends the remaining orders, then waits up to 600 ticks for the slowest peer to come near this
// machine's frame. The receive buffer is the session's packet buffer, also used for sending, so
// nothing in it outlives the next call.
void Wait_For_Game_Exit()
{
    Mono_Printf("Waiting to exit game\n");
    if (FrameSyncRows.Game_Exit_Begin != nullptr) {
        FrameSyncRows.Game_Exit_Begin();
    }
    ConnManClass* manager = Network_Manager != nullptr ? Network_Manager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    uint8_t* buffer = Session.PacketBuffer;
    const int32_t size = Session.PacketBufferSize;
    Send_Packets(*manager, buffer, size, Session.MaxAhead, CommandsSent);
    const uint32_t start = Get_Tick_Count();
    uint32_t resend_from = start;
    for (;;) {
        const uint32_t now = Get_Tick_Count();
        if (now - start >= 600) {
            Mono_Printf("Timed out waiting for end game!\n");
            break;
        }
        if (now - resend_from >= 15) {
            Send_FrameSync(*manager, CommandsSent);
            resend_from = now;
        }
        int32_t length = 0;
        int32_t from = -1;
        for (int32_t n = 0; n < 64 && manager->Get_Private_Message(buffer, size, &length, &from); ++n) {
            // Only a full DoList ends the wait; refused or mismatched packets are passed over.
            if (Process_Receive_Packet(*manager, buffer, length, from, PeerTable, start) == RECEIVE_DOLIST_FULL) {
                Mono_Printf("Dolist is full!\n");
                return;
            }
        }
        manager->Service();
        Call_Back();
        const int32_t connections = std::min(manager->Num_Connections(), PEER_RECORDS);
        const int32_t behind = Furthest_Behind(*manager, PeerTable);
        // The empty case is tested first because behind is then -1. With a FrameSendRate of 3 and
        // GameFrame 200, a peer at 197 is close enough.
        if (connections == 0 || PeerTable[behind].TheirFrame + Session.FrameSendRate >= GameFrame) {
            Mono_Printf("All players have finished - ready to proceed to score screen\n");
            // Sent several times because this machine stops answering afterwards, while others may
            // still be waiting for its frame.
            for (int32_t i = 0; i < 4; ++i) {
                Send_FrameSync(*manager, CommandsSent);
            }
            break;
        }
    }
    if (FrameSyncRows.Game_Exit_End != nullptr) {
        FrameSyncRows.Game_Exit_End();
    }
}

// Returns the listed hooks that are still null, paired with the work that fills them. The list is
// kept by hand, so a new hook is reported only once it has a line here.
std::vector<RowOwner> Frame_Sync_Missing_Rows()
{
    static constexpr const char* MANAGER = "Connection manager, packet router, connection loss, kick voting";
    static constexpr const char* SERIAL = "Serial port, modem settings, phone book, null-modem link";
    static constexpr const char* ENDING = "Reinforcements, remaining trigger actions, mission end, carry-over, neurons";
    std::vector<RowOwner> missing;
#define SYNC_ROW(name, owner) LIST_MISSING_ROW(missing, FrameSyncRows, name, owner)
    SYNC_ROW(Send_Still_Here, MANAGER)
    SYNC_ROW(Progress_Report, MANAGER)
    SYNC_ROW(Serial_End_Link, SERIAL)
    SYNC_ROW(Serial_Chat_Line, SERIAL)
    SYNC_ROW(Serial_Progress_Report, SERIAL)
    SYNC_ROW(Game_Exit_Begin, ENDING)
    SYNC_ROW(Game_Exit_End, ENDING)
#undef SYNC_ROW
    return missing;
}
