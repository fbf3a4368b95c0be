/*
 * Drives the frame-synchronisation code with no network and no real time: a scripted connection
 * manager hands over queued packets and keeps what is sent, and each service pass moves a virtual
 * clock on. Orders put in OutList come out as packet bytes, and packets that are broken up land as
 * records in DoList, so the tests compare bytes on one side and records on the other. The queues,
 * unit lists, session settings and frame number are globals, so the fixture sets them before each
 * test and the expected numbers follow from its values. The waiting tests count service passes,
 * which makes timeouts and resends exact.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "foundation/clock.h"
#include "foundation/countdown.h"
#include "game/event.h"
#include "game/frame_sync.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "net/session/session.h"
#include "net/transport/conn_man.h"

namespace {

// Shared by the clock function and the manager. Time moves only when Service runs, so a wait loop
// that stopped calling Service would never reach its timeout.
uint32_t Now = 0;
uint32_t Virtual_Clock()
{
    return Now;
}

// A connection manager whose peers are a script: messages queued by the
// test, everything sent kept; each service is one tick of the virtual
// clock.
class ScriptedManager : public ConnManClass {
public:
    struct Message {
        std::vector<uint8_t> Bytes;
        int32_t From;
    };
    // The bytes are copied, because the senders under test reuse one buffer for packet after
    // packet.
    struct Sent {
        std::vector<uint8_t> Bytes;
        bool Ack;
    };

    // The clock and the pass count move before the script runs, so On_Pass sees 1 on the first
    // pass, and a message it queues can be read as soon as Service returns.
    bool Service() override
    {
        Now += 16;
        ++Passes;
        if (On_Pass) {
            On_Pass(*this);
        }
        return true;
    }
    // The destination is ignored: one call makes one log entry, whichever connection it was meant
    // for.
    bool Send_Private_Message(const void* buf, int32_t length, bool ack, int32_t) override
    {
        const auto* b = static_cast<const uint8_t*>(buf);
        Log.push_back({{b, b + length}, ack});
        return true;
    }
    // A message larger than the caller's buffer is reported like an empty inbox and stays at the
    // front, holding back those behind it. The outputs are written only on success.
    bool Get_Private_Message(void* buf, int32_t size, int32_t* length, int32_t* from) override
    {
        if (Inbox.empty() || int32_t(Inbox.front().Bytes.size()) > size) {
            return false;
        }
        std::memcpy(buf, Inbox.front().Bytes.data(), Inbox.front().Bytes.size());
        *length = int32_t(Inbox.front().Bytes.size());
        *from = Inbox.front().From;
        Inbox.pop_front();
        return true;
    }
    int32_t Num_Connections() override { return int32_t(Ids.size()); }
    int32_t Connection_ID(int32_t index) override
    {
        return index >= 0 && index < int32_t(Ids.size()) ? Ids[size_t(index)] : -1;
    }
    // The reverse of Connection_ID. A peer's place in Ids is also its row in the peer table: with
    // Ids {1, 2}, house 2 is row 1.
    int32_t Connection_Index(int32_t id) override
    {
        for (size_t i = 0; i < Ids.size(); ++i) {
            if (Ids[i] == id) {
                return int32_t(i);
            }
        }
        return -1;
    }

    std::vector<int32_t> Ids = {1};
    std::deque<Message> Inbox;
    std::vector<Sent> Log;
    int32_t Passes = 0;
    std::function<void(ScriptedManager&)> On_Pass;
};

// A MEGAMISSION for unit `unit` (kind 2): mission 3, target 0x55, dest 0x66.
EventClass Mega(uint8_t unit, bool planned = false, uint8_t aux = 0)
{
    // Starts from zero, so house, frame and the list slot byte (payload offset 6) stay 0. The
    // target sits at offset 7 and the destination at 12, each four value bytes and a kind byte.
    uint8_t r[EventClass::SIZE] = {};
    r[0] = uint8_t(EventType::MEGAMISSION);
    uint8_t* p = r + EventClass::HEADER;
    p[0] = unit;
    p[4] = 2;
    p[5] = 3;
    p[7] = 0x55;
    p[11] = 1;
    p[12] = 0x66;
    p[16] = 1;
    p[17] = aux;
    p[22] = planned ? 1 : 0;
    return EventClass::From_Bytes(r);
}

// A SELL order whose target is the object `id`; kind 52 is 0x34, the kind byte of an object
// target.
EventClass Sell(uint8_t id)
{
    uint8_t r[EventClass::SIZE] = {};
    r[0] = uint8_t(EventType::SELL);
    r[EventClass::HEADER] = id;
    r[EventClass::HEADER + 4] = 52;
    return EventClass::From_Bytes(r);
}

// Lays out the 14 bytes by hand: a 7-byte header, then a 4-byte check value, a 2-byte command
// count and a 1-byte delay, low byte first. Written without EventClass, so a layout mistake there
// cannot cancel itself out here.
std::vector<uint8_t> Frame_Record(uint8_t type, int8_t house, uint32_t frame, uint32_t crc, uint16_t count,
                                  uint8_t delay)
{
    return {type,
            0,
            uint8_t(house),
            uint8_t(frame),
            uint8_t(frame >> 8),
            uint8_t(frame >> 16),
            uint8_t(frame >> 24),
            uint8_t(crc),
            uint8_t(crc >> 8),
            uint8_t(crc >> 16),
            uint8_t(crc >> 24),
            uint8_t(count),
            uint8_t(count >> 8),
            delay};
}

void Append(std::vector<uint8_t>& to, std::initializer_list<uint8_t> bytes)
{
    to.insert(to.end(), bytes);
}

class FrameSyncTest : public testing::Test {
protected:
    void SetUp() override
    {
        Now = 100000;
        // Installed before anything reads the time, so start times and later readings come from
        // the same clock.
        Set_Clock_Source(Virtual_Clock);
        OutList.Clear();
        DoList.Clear();
        Clear_Unit_Lists();
        Reset_Peer_Table(Peers);
        // With MaxAhead 15 and a send rate of 5, orders issued now execute on frame 55, the number
        // most expectations below rest on.
        GameFrame = 40;
        Session.Type = GAME_IPX;
        Session.CommProtocol = 2;
        Session.MaxAhead = 15;
        Session.FrameSendRate = 5;
        Session.ViaPacketRouter = false;
        // Frame-sync records (type 25) must carry this value in their check field; another value
        // is answered with RECEIVE_MISMATCH.
        ScenarioCheckValue = 0xCAFE;
        Sent = 0;
        FrameSyncRows = FrameSyncRowTable{};
    }
    void TearDown() override
    {
        // These are process-wide, so the virtual clock and the test's network manager must not
        // stay behind for tests that run afterwards.
        Set_Clock_Source(nullptr);
        OutList.Clear();
        DoList.Clear();
        GameFrame = 0;
        Session.Type = GAME_NORMAL;
        FrameSyncRows = FrameSyncRowTable{};
        Network_Manager = nullptr;
    }

    // Encodes what OutList holds and returns only the event bytes, without the room kept in front
    // for the frame record.
    std::vector<uint8_t> Build()
    {
        std::vector<uint8_t> buffer(564);
        int32_t taken = 0;
        const int32_t used = Build_Send_Packet(15, buffer.data(), int32_t(buffer.size()), FRAME_RECORD_SIZE, 1000,
                                               taken);
        buffer.resize(size_t(used));
        // Build_Send_Packet reports how many records it took but leaves them queued. Dropping them
        // here lets a test call Build again with new orders only.
        for (int32_t i = 0; i < taken; ++i) {
            OutList.Next();
        }
        return {buffer.begin() + FRAME_RECORD_SIZE, buffer.end()};
    }

    PeerTiming Peers[PEER_RECORDS];
    // The running count of commands sent, which Send_Packets updates. It is 16 bits wide, like the
    // count field in the frame record.
    uint16_t Sent = 0;
};

TEST_F(FrameSyncTest, FrameSyncPacketIsTheFourteenByteRecord)
{
    ScriptedManager manager;
    Session.MaxAhead = 15;
    // Protocol 2: frame 40 + 15 rounds up to 55.
    Send_FrameSync(manager, 0x0203);
    // In the bytes below, 55 is the execution frame, FE CA is the check value 0xCAFE, 3 and 2 are
    // the count 0x0203, and the last byte is the delay of 15.
    ASSERT_EQ(manager.Log.size(), 1u);
    EXPECT_FALSE(manager.Log[0].Ack);
    EXPECT_EQ(manager.Log[0].Bytes, (std::vector<uint8_t>{25, 0, 0, 55, 0, 0, 0, 0xFE, 0xCA, 0, 0, 3, 2, 15}));
}

TEST_F(FrameSyncTest, EncodingsByHand)
{
    const uint32_t handle = AttachedData.Add({9, 8, 7});
    OutList.Add(Sell(0x34));
    EventClass response;
    response.Set_Type(EventType::RESPONSE_TIME);
    response.Put_U8(EventClass::RESPONSE_TIME, 0x2A);
    OutList.Add(response);
    OutList.Add(EventClass(0, EventType::ADDPLAYER, handle, 3u));
    EventClass destruct;
    destruct.Set_Type(EventType::DESTRUCT);
    OutList.Add(destruct);
    // Each event is its type byte and then its payload: five target bytes for SELL, one byte for
    // RESPONSE_TIME, none for DESTRUCT. ADDPLAYER sends the block's length and the block itself;
    // the handle does not travel, as it means something only in this process's table.
    std::vector<uint8_t> expected = {22, 0x34, 0, 0, 0, 52, 27, 0x2A, 31, 3, 0, 0, 0, 9, 8, 7, 8};
    EXPECT_EQ(Build(), expected);
    // Building a packet does not use up the block, so the owner of the handle still has to free
    // it.
    AttachedData.Free(handle);
}

TEST_F(FrameSyncTest, RunsOfOrdersAndTheirUnitLists)
{
    for (uint8_t u = 1; u <= 5; ++u) {
        OutList.Add(Mega(u));
    }
    const std::vector<uint8_t> first = Build();
    // Type and count make 2 bytes, the shared payload with the first unit 23, and the four other
    // units 5 each: 2 + 23 + 20 = 45.
    ASSERT_EQ(first.size(), 45u);
    std::vector<uint8_t> expected = {4, 5, 1, 0, 0, 0, 2, 3, 0 /* slot */, 0x55, 0, 0, 0, 1, 0x66, 0, 0, 0, 1};
    expected.resize(2 + 23, 0);
    for (uint8_t u = 2; u <= 5; ++u) {
        Append(expected, {u, 0, 0, 0, 2});
    }
    EXPECT_EQ(first, expected);
    // The run was also remembered in slot 0, which is what lets the next packet name these units
    // by slot.
    EXPECT_EQ(SentUnitLists[0].Count, 5);

    // The same units later: by their list, 25 bytes.
    for (uint8_t u = 1; u <= 5; ++u) {
        OutList.Add(Mega(u));
    }
    const std::vector<uint8_t> again = Build();
    ASSERT_EQ(again.size(), 25u);
    // A count of 0 means that no units follow and that the payload's slot byte says which stored
    // list to use.
    EXPECT_EQ(again[1], 0);
    EXPECT_EQ(again[2 + EventClass::Mega::LIST_SLOT], 0);

    // The list recognised before the run ends closes the run there.
    for (uint8_t u = 1; u <= 6; ++u) {
        OutList.Add(Mega(u));
    }
    const std::vector<uint8_t> early = Build();
    // Units 1 to 5 match the stored list and go out as 25 bytes. Unit 6 then opens a run of its
    // own, another 25 bytes with a count of 1.
    ASSERT_EQ(early.size(), 50u);
    EXPECT_EQ(early[1], 0);
    EXPECT_EQ(early[25], 4);
    EXPECT_EQ(early[26], 1);
    EXPECT_EQ(early[27], 6);
}

// A run has one payload for all its units, so orders that differ in more than the unit must not be
// merged or the difference would be lost. Three runs of one unit make 3 x 25 = 75 bytes.
TEST_F(FrameSyncTest, PlannedOrAuxDifferencesStartANewRun)
{
    OutList.Add(Mega(1));
    OutList.Add(Mega(2, true));
    OutList.Add(Mega(3, true, 7));
    const std::vector<uint8_t> bytes = Build();
    ASSERT_EQ(bytes.size(), 75u);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[26], 1);
    EXPECT_EQ(bytes[51], 1);
}

TEST_F(FrameSyncTest, TheOldestUnitListGivesWay)
{
    bool found = false;
    for (int32_t i = 0; i < UNIT_LIST_SLOTS; ++i) {
        // Slot 3 is stamped with frame 50 and the others with 100 or later, so the slot given up
        // below shows that age decides and not position.
        GameFrame = 100 + (i == 3 ? -50 : i);
        const uint8_t whom[10] = {uint8_t(i), 0, 0, 0, 2, uint8_t(i + 100), 0, 0, 0, 2};
        EXPECT_EQ(Save_Unit_List(whom, 2, true, found), i);
        EXPECT_FALSE(found);
    }
    const uint8_t fresh[10] = {77, 0, 0, 0, 2, 78, 0, 0, 0, 2};
    // With the third argument false this is only a lookup: an unknown list gives -1 and displaces
    // nothing.
    EXPECT_EQ(Save_Unit_List(fresh, 2, false, found), -1);
    EXPECT_EQ(Save_Unit_List(fresh, 2, true, found), 3);
    EXPECT_EQ(Save_Unit_List(fresh, 2, false, found), 3);
    EXPECT_TRUE(found);
    // A list of a single unit gets no slot, even when storing is asked for.
    EXPECT_EQ(Save_Unit_List(fresh, 1, true, found), -1);
}

TEST_F(FrameSyncTest, EncodedPacketsDecodeToTheSameRecords)
{
    const uint32_t handle = AttachedData.Add({1, 2, 3, 4});
    std::vector<EventClass> sent;
    for (uint8_t u = 1; u <= 4; ++u) {
        sent.push_back(Mega(u));
    }
    sent.push_back(Sell(9));
    sent.push_back(EventClass(0, EventType::ADDPLAYER, handle, 4u));
    // The same units again, so their second run travels as a slot number, and decoding it depends
    // on the first run having been stored by the receiver.
    for (uint8_t u = 1; u <= 4; ++u) {
        sent.push_back(Mega(u));  // by list the second time
    }
    for (const EventClass& e : sent) {
        OutList.Add(e);
    }
    // The frame record in front gives the house and the execution frame for the events behind it,
    // which carry neither themselves.
    std::vector<uint8_t> packet = Frame_Record(28, 0, 55, 0x1111, 0, 15);
    const std::vector<uint8_t> events = Build();
    packet.insert(packet.end(), events.begin(), events.end());
    // Forgets the lists kept while encoding, so the second run has to be resolved from what this
    // packet delivers.
    Clear_Unit_Lists();
    // The frame record counts as a record too, hence one more than was sent.
    ASSERT_EQ(Breakup_Receive_Packet(packet.data(), int32_t(packet.size())), int32_t(sent.size()) + 1);
    ASSERT_EQ(DoList.Count, int32_t(sent.size()) + 1);
    EXPECT_EQ(DoList[0].Type(), EventType::FRAMEINFO);
    EXPECT_EQ(DoList[0].U32(EventClass::FrameInfo::CRC), 0x1111u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EventClass expected = sent[i];
        expected.Set_Frame(55);
        expected.Set_ID(0);
        EventClass got = DoList[int32_t(i) + 1];
        if (expected.Type() == EventType::ADDPLAYER) {
            // The received block sits in the table under a handle of its own, so the contents are
            // compared, the block is freed, and the handles are zeroed on both sides before the
            // records are compared.
            const std::vector<uint8_t>* block = AttachedData.Find(got.U32(EventClass::Attached::HANDLE));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(*block, (std::vector<uint8_t>{1, 2, 3, 4}));
            AttachedData.Free(got.U32(EventClass::Attached::HANDLE));
            got.Put_U32(EventClass::Attached::HANDLE, 0);
            expected.Put_U32(EventClass::Attached::HANDLE, 0);
        }
        // The list slot byte names where the receiver keeps the units.
        got.Put_U8(EventClass::Mega::LIST_SLOT, 0);
        expected.Put_U8(EventClass::Mega::LIST_SLOT, 0);
        EXPECT_TRUE(got == expected) << i;
    }
    AttachedData.Free(handle);
}

TEST_F(FrameSyncTest, MalformedPacketsAreRefusedWhole)
{
    const std::vector<uint8_t> head = Frame_Record(28, 1, 55, 0, 0, 15);
    // Puts a valid frame record and a valid SELL in front of each bad tail. Decoding that wrote to
    // DoList as it went would leave those two behind.
    auto with = [&](std::initializer_list<uint8_t> tail) {
        std::vector<uint8_t> p = head;
        // A good event first: nothing of it may reach DoList.
        Append(p, {22, 1, 0, 0, 0, 52});
        p.insert(p.end(), tail);
        return p;
    };
    std::vector<uint8_t> mega_payload(23, 0);
    // Count, slot and number of extra units are set independently, so the count can disagree with
    // the bytes that follow. For example, mega(3, 0, 1) announces three units but holds the first
    // and one more.
    auto mega = [&](uint8_t count, uint8_t slot, int32_t extra_whoms) {
        std::vector<uint8_t> p = with({4, count});
        std::vector<uint8_t> payload = mega_payload;
        payload[EventClass::Mega::LIST_SLOT] = slot;
        p.insert(p.end(), payload.begin(), payload.end());
        p.resize(p.size() + size_t(extra_whoms * 5), 1);
        return p;
    };
    std::vector<uint8_t> bad_house = head;
    bad_house[2] = 8;
    std::vector<std::vector<uint8_t>> cases = {
        with({0}),                          // type 0
        with({46}),                         // past the last type
        with({22, 1, 0}),                   // event past the end
        with({28, 0, 0, 0, 0, 0, 0, 0}),    // a second frame record
        mega(3, 0, 1),                      // run past the end
        mega(129, 0, 128),                  // more units than a list holds
        mega(2, 8, 1),                      // no such list slot
        mega(0, 2, 0),                      // a list never stored
        with({31, 5, 0, 0, 0, 1, 2}),       // attached data past the end
        bad_house,
    };
    // The length reads 0x1001, which is 4,097, and all those bytes are supplied below, so only the
    // size limit can refuse this packet.
    std::vector<uint8_t> big = with({31, 0x01, 0x10, 0, 0});  // attached data over 4,096 bytes
    big.resize(big.size() + 4097, 0);
    cases.push_back(big);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Breakup_Receive_Packet(cases[i].data(), int32_t(cases[i].size())), BREAKUP_MALFORMED) << i;
        EXPECT_EQ(DoList.Count, 0) << i;
    }
    // A run stored, then a bad event after it: the list stays unstored.
    std::vector<uint8_t> p = mega(2, 4, 1);
    Append(p, {0});
    EXPECT_EQ(Breakup_Receive_Packet(p.data(), int32_t(p.size())), BREAKUP_MALFORMED);
    // Indexed by house, then slot. Lists are taken over only once the whole packet has been
    // accepted, just like the events.
    EXPECT_EQ(ReceivedUnitLists[1][4].Count, 0);
    p.pop_back();
    // Without the stray byte the same packet is good: one frame record, one SELL and two orders
    // make 4.
    EXPECT_EQ(Breakup_Receive_Packet(p.data(), int32_t(p.size())), 4);
    EXPECT_EQ(ReceivedUnitLists[1][4].Count, 2);
}

TEST_F(FrameSyncTest, ReceivedPacketsUpdateThePeerTable)
{
    ScriptedManager manager;
    manager.Ids = {1, 2};
    std::vector<uint8_t> p = Frame_Record(28, 1, 60, 0, 3, 15);
    Append(p, {22, 1, 0, 0, 0, 52});
    // First packet of the player: ready, TheirFrame 45.
    EXPECT_EQ(Process_Receive_Packet(manager, p.data(), int32_t(p.size()), 1, Peers, Now), RECEIVE_READY);
    // Frame 60 less the delay of 15 gives 45.
    EXPECT_EQ(Peers[0].TheirFrame, 45);
    EXPECT_EQ(Peers[0].TheirCommandCount, 3u);
    // Three commands are announced but only the SELL has come, so the two counts stay apart until
    // the others arrive. The frame record is not counted as a command.
    EXPECT_EQ(Peers[0].CommandsReceived, 1u);
    EXPECT_EQ(DoList.Count, 2);
    // An older packet lowers nothing.
    std::vector<uint8_t> old = Frame_Record(25, 1, 50, 0xCAFE, 1, 15);
    // This one works out to 50 - 15 = 35 with a count of 1, both below what is stored. The start
    // tick lies two ticks back, which becomes the SyncTime of 2.
    EXPECT_EQ(Process_Receive_Packet(manager, old.data(), int32_t(old.size()), 1, Peers, Get_Tick_Count() - 2), RECEIVE_NORMAL);
    EXPECT_EQ(Peers[0].TheirFrame, 45);
    EXPECT_EQ(Peers[0].TheirCommandCount, 3u);
    EXPECT_EQ(Peers[0].SyncTime, 2);
    // Another scenario.
    old[7] = 0;
    // Byte 7 is the low byte of the check value, so the record now says 0xCA00 and not 0xCAFE.
    EXPECT_EQ(Process_Receive_Packet(manager, old.data(), int32_t(old.size()), 1, Peers, Now), RECEIVE_MISMATCH);
    // A packet speaking for another house, or from no connection, changes nothing.
    std::vector<uint8_t> spoof = Frame_Record(28, 2, 90, 0, 9, 15);
    Append(spoof, {19});
    // The record's house must be the connection it came in on: here house 2 arrives on connection
    // 1, and next on connection 5, which does not exist.
    EXPECT_EQ(Process_Receive_Packet(manager, spoof.data(), int32_t(spoof.size()), 1, Peers, Now), RECEIVE_REFUSED);
    EXPECT_EQ(Process_Receive_Packet(manager, spoof.data(), int32_t(spoof.size()), 5, Peers, Now), RECEIVE_REFUSED);
    EXPECT_EQ(Peers[0].TheirFrame, 45);
    EXPECT_EQ(Peers[1].TheirFrame, -1);
    EXPECT_EQ(DoList.Count, 2);
    // Router tables only in router games.
    // One packet-timing entry from byte 7: house 2, no host flag, 9 ticks.
    std::vector<uint8_t> table = {38, 0, 1, 0, 0, 0, 0, 2, 0, 9, 0, 0, 0};
    EXPECT_EQ(Process_Receive_Packet(manager, table.data(), int32_t(table.size()), 1, Peers, Now), RECEIVE_REFUSED);
    Session.ViaPacketRouter = true;
    EXPECT_EQ(Process_Receive_Packet(manager, table.data(), int32_t(table.size()), 1, Peers, Now), RECEIVE_NORMAL);
    EXPECT_EQ(Peers[1].RouterResponse, 9u);
    table[2] = 2;  // two entries in a packet holding one
    EXPECT_EQ(Process_Receive_Packet(manager, table.data(), int32_t(table.size()), 1, Peers, Now), RECEIVE_REFUSED);
    EXPECT_EQ(Process_Receive_Packet(manager, table.data(), 2, 1, Peers, Now), RECEIVE_REFUSED);  // no count byte room
    Session.ViaPacketRouter = false;

    // DoList full.
    while (!DoList.Is_Full()) {
        DoList.Add(Sell(1));
    }
    // The same packet was accepted above, so the full queue is the only reason for this result.
    EXPECT_EQ(Process_Receive_Packet(manager, p.data(), int32_t(p.size()), 1, Peers, Now), RECEIVE_DOLIST_FULL);
}

TEST_F(FrameSyncTest, WholeRecordsUnderProtocolZero)
{
    Session.CommProtocol = 0;
    ScriptedManager manager;
    OutList.Add(Sell(5));
    std::vector<uint8_t> buffer(564);
    // Returns the number of orders sent, so the frame record in front is not included.
    EXPECT_EQ(Send_Packets(manager, buffer.data(), int32_t(buffer.size()), 15, Sent), 1);
    EXPECT_EQ(Sent, 0);  // not counted under protocol 0
    ASSERT_EQ(manager.Log.size(), 1u);
    // Under this protocol each event travels as a full fixed-size record, the frame record as
    // well, so one order makes two records.
    ASSERT_EQ(manager.Log[0].Bytes.size(), size_t(2 * EventClass::SIZE));
    EXPECT_EQ(manager.Log[0].Bytes[EventClass::SIZE], 22);
    EXPECT_EQ(manager.Log[0].Bytes[EventClass::SIZE + 3], 55);  // the execution frame
    // Back in as if from player 0's connection.
    DoList.Clear();
    // The records were sent as house 0, and the sender check lets them in only on a connection
    // with that id.
    manager.Ids = {0};
    EXPECT_EQ(Process_Receive_Packet(manager, manager.Log[0].Bytes.data(), int32_t(manager.Log[0].Bytes.size()), 0,
                                     Peers, Now),
              RECEIVE_READY);
    ASSERT_EQ(DoList.Count, 2);
    EXPECT_EQ(DoList[1].Type(), EventType::SELL);
}

TEST_F(FrameSyncTest, SendingMovesOrdersIntoDoListAndCountsThem)
{
    ScriptedManager manager;
    OutList.Add(Sell(5));
    OutList.Add(Sell(6));
    std::vector<uint8_t> buffer(564);
    EXPECT_EQ(Send_Packets(manager, buffer.data(), int32_t(buffer.size()), 15, Sent), 2);
    EXPECT_EQ(Sent, 2);
    EXPECT_EQ(OutList.Count, 0);
    ASSERT_EQ(DoList.Count, 2);
    // The local copy carries the execution frame, 40 + 15, and not the frame on which the order
    // was given.
    EXPECT_EQ(DoList[0].Frame(), 55);
    ASSERT_EQ(manager.Log.size(), 1u);
    EXPECT_TRUE(manager.Log[0].Ack);
    // The 14-byte frame record and two SELL events of 6 bytes each.
    EXPECT_EQ(manager.Log[0].Bytes.size(), size_t(FRAME_RECORD_SIZE + 12));
    // Nothing to send: a bare frame record, unacknowledged.
    EXPECT_EQ(Send_Packets(manager, buffer.data(), int32_t(buffer.size()), 15, Sent), 0);
    EXPECT_FALSE(manager.Log.back().Ack);
}

TEST_F(FrameSyncTest, FirstWaitEndsWhenEveryoneIsReady)
{
    ScriptedManager manager;
    manager.Ids = {1, 2};
    // Player 1 answers on pass 3 and player 2 on pass 200, so the wait must not end at the first
    // answer. Each record gives TheirFrame 15 - 15 = 0, which is enough to count as ready.
    manager.On_Pass = [](ScriptedManager& m) {
        if (m.Passes == 3) {
            m.Inbox.push_back({Frame_Record(25, 1, 15, 0xCAFE, 0, 15), 1});
        }
        if (m.Passes == 200) {
            m.Inbox.push_back({Frame_Record(25, 2, 15, 0xCAFE, 0, 15), 2});
        }
    };
    std::vector<uint8_t> buffer(564);
    EXPECT_EQ(Wait_For_Players(true, manager, 180, 100000, 100000, buffer.data(), 564, Sent, Peers), WAIT_DONE);
    EXPECT_EQ(manager.Passes, 201);
    // Frame-sync packets every 180 ticks of the wait.
    EXPECT_EQ(manager.Log.size(), 1u);

    // Nobody answers: give up after the give-up time.
    ScriptedManager silent;
    // The wait above left the peers marked as ready, which would end this one at once.
    Reset_Peer_Table(Peers);
    EXPECT_EQ(Wait_For_Players(true, silent, 180, 100000, 400, buffer.data(), 564, Sent, Peers), WAIT_GAVE_UP);
    EXPECT_EQ(silent.Passes, 400);
    // A pass is one tick, so 400 passes hold two resend times, at 180 and 360.
    EXPECT_EQ(silent.Log.size(), 2u);
}

TEST_F(FrameSyncTest, PerFrameWaitOnFramesAndCommands)
{
    ScriptedManager manager;
    // The limit comes from TheirFrame + MaxAhead having to exceed GameFrame: 26 + 15 = 41 passes,
    // 25 + 15 = 40 does not.
    Peers[0].TheirFrame = 20;  // GameFrame 40 needs 26 or more
    Session.Stats[1] = SessionData::PlayerStats{};
    manager.On_Pass = [](ScriptedManager& m) {
        if (m.Passes == 5) {
            // Frame reached, but four commands announced and none here yet.
            m.Inbox.push_back({Frame_Record(25, 1, 45, 0xCAFE, 4, 15), 1});
        }
        if (m.Passes == 9) {
            std::vector<uint8_t> p = Frame_Record(28, 1, 45, 0, 0, 15);
            // Type 19 is EXIT, which has no payload, so each byte is a whole command and four of
            // them meet the announced count. The record's own count of 0 does not lower the 4
            // already known.
            Append(p, {19, 19, 19, 19});
            m.Inbox.push_back({p, 1});
        }
    };
    std::vector<uint8_t> buffer(564);
    EXPECT_EQ(Wait_For_Players(false, manager, 180, 100000, 100000, buffer.data(), 564, Sent, Peers), WAIT_DONE);
    EXPECT_EQ(manager.Passes, 10);
    // Nine of the ten passes stall: five because the frame is too far behind, then four because
    // commands are missing. The two causes are counted separately.
    EXPECT_EQ(Session.Stats[1].FrameSyncStalls, 5);
    EXPECT_EQ(Session.Stats[1].CommandCountStalls, 4);

    // The other player gone: at once.
    ScriptedManager alone;
    alone.Ids.clear();
    EXPECT_EQ(Wait_For_Players(false, alone, 180, 100000, 100000, buffer.data(), 564, Sent, Peers), WAIT_DONE);
    EXPECT_EQ(alone.Passes, 1);
}

TEST_F(FrameSyncTest, GameExitWaitsForEveryoneOrTimesOut)
{
    // Static, so that the lambda below can read it without a capture, and pointing it elsewhere
    // swaps the manager.
    static ScriptedManager* current = nullptr;
    Network_Manager = [] { return static_cast<ConnManClass*>(current); };
    ScriptedManager slow;
    current = &slow;
    Peers[0] = PeerTiming{};
    // Wait_For_Game_Exit takes no table and works on the global PeerTable, which the fixture does
    // not reset.
    PeerTable[0] = PeerTiming{};
    PeerTable[0].TheirFrame = 0;
    Wait_For_Game_Exit();
    // With no answer the wait ends after about 600 ticks; the range allows for one pass either
    // way.
    EXPECT_GE(slow.Passes, 599);
    EXPECT_LE(slow.Passes, 601);

    ScriptedManager quick;
    current = &quick;
    quick.On_Pass = [](ScriptedManager& m) {
        if (m.Passes == 10) {
            m.Inbox.push_back({Frame_Record(25, 1, 50, 0xCAFE, 0, 15), 1});
        }
    };
    Wait_For_Game_Exit();
    EXPECT_EQ(quick.Passes, 11);
    // Four frame-sync packets close it.
    ASSERT_GE(quick.Log.size(), 5u);
    EXPECT_EQ(quick.Log.back().Bytes[0], 25);
    // Both managers are locals of this test, so no pointer to them may outlive it.
    current = nullptr;
}

TEST(FrameSyncRows, RowsLeftForLaterOwners)
{
    // The table is global: it is emptied so that each row counts as missing, and put back at the
    // end for the other tests.
    const FrameSyncRowTable saved = FrameSyncRows;
    FrameSyncRows = FrameSyncRowTable{};
    std::vector<std::string> rows;
    for (const RowOwner& row : Frame_Sync_Missing_Rows()) {
        rows.push_back(row.Row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Send_Still_Here", "Progress_Report", "Serial_End_Link", "Serial_Chat_Line",
                        "Serial_Progress_Report", "Game_Exit_Begin", "Game_Exit_End"}));
    FrameSyncRows = saved;
}

}  // namespace
