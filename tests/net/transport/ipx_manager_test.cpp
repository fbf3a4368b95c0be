/*
 * Drives the IPX connection manager end to end over an in-memory loopback network: a test injects
 * raw datagrams, lets the manager service them, then inspects its queues, counters and addresses.
 * The fixture owns the fabric, the transport bound to it and a manager on top, built and torn down
 * in that order and its reverse. Later tests use the global IPXManager instead, because the
 * session, owner-talk and loss code reach the network through it. Most state is process-wide
 * (Session, OwnerTalk, OutList, the row tables), so what a test changes has to be put back before
 * the next one runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "foundation/countdown.h"
#include "game/chat_rows.h"
#include "game/event.h"
#include "game/event_type.h"
#include "game/queue.h"
#include "game/frame_sync.h"
#include "graphics/surface/ddraw_setup.h"
#include "net/session/connection_loss.h"
#include "net/session/net_players.h"
#include "net/session/session.h"
#include "net/test_peer.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/ipx_global_conn.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/owner_talk.h"
#include "net/transport/udp_interface.h"
#include "objects/core/game_flags.h"
#include "platform/win32/win32.h"
#include "world/test_world.h"

namespace {

// Given to the manager as its own magic number and stamped on the private packets, so a datagram
// with this value is taken as connection data. The global and router channels have magics of their
// own and carry this value as a separate field.
constexpr uint16_t PRODUCT = 0xAA03;
constexpr uint8_t SELF = 5;

// The IPv4 address sits in the first four node bytes, with the network number and the last two
// node bytes zero. At(13) is therefore 127.0.0.13.
IPXAddressClass At(uint8_t last)
{
    const uint8_t zero[4] = {};
    const uint8_t node[6] = {127, 0, 0, last, 0, 0};
    return IPXAddressClass(zero, node);
}

// The manager of one machine at 127.0.0.5 on the loopback fabric, whose
// peers exist only as the datagrams the test injects from them.
class ManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Window_Layer();
        ASSERT_TRUE(Open_Transport_Window());
        LoopbackFabric::Install(&Fabric);
        TestHooksType hooks;
        hooks.HasNetBind = true;
        hooks.NetBind = {127, 0, 0, SELF};
        Transport = std::make_unique<UDPInterfaceClass>(hooks);
        ASSERT_TRUE(Transport->Open_Socket(0));
        ASSERT_TRUE(Transport->Set_Socket_Async());
        PacketTransport = Transport.get();
        Session.Type = GAME_INTERNET;
        Session.ViaPacketRouter = false;
        Session.RouterAddress = At(2);
        Session.LocalRouterAddress = IPXAddressClass::Zero();
        GameFrame = 0;
        ScenarioInit = 0;
    }
    // Goes from the top layer down: the manager goes while its transport still exists, and
    // PacketTransport is cleared before the object it points to is destroyed. The session fields
    // are globals and would otherwise leak into the next test.
    void TearDown() override
    {
        Manager.reset();
        Clear_Pointer_List(Session.Players);
        Clear_Pointer_List(OwnerTalk.Connections);
        std::memset(Session.GameToken, 0, sizeof(Session.GameToken));
        Session.ViaPacketRouter = false;
        Session.Type = GAME_NORMAL;
        GameFrame = 0;
        PacketTransport = nullptr;
        Transport.reset();
        LoopbackFabric::Install(nullptr);
        MainWindow = nullptr;
        Reset_Window_Layer();
    }

    // The program's sizes, or smaller queues where a test fills them.
    void Make_Manager(int32_t glb_num = 160, int32_t pvt_num = 32)
    {
        // When a test calls this again, the assignment destroys the old manager after the new one
        // is constructed but before Init runs. That is why the socket events are switched on again
        // last.
        Manager = std::make_unique<IPXManagerClass>(455, 564, glb_num, pvt_num, 0x8813, PRODUCT);
        ASSERT_TRUE(Manager->Init());
        // The manager before it stopped the transport's events.
        ASSERT_TRUE(Transport->Set_Socket_Async());
    }
    // Connection ID n gets the address 127.0.0.(10 + n), so ID 4 is at .14; the tests rely on this
    // when they inject from a peer. The order of the list is the order of the connection indexes.
    // A failed assertion here leaves only this helper, not the calling test.
    void Connect(std::initializer_list<int32_t> ids)
    {
        for (int32_t id : ids) {
            const IPXAddressClass a = At(uint8_t(10 + id));
            ASSERT_TRUE(Manager->Create_Connection(id, nullptr, &a));
        }
    }
    // Collected by index, so comparing the result checks the order of the connections as well as
    // which ones remain.
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < Manager->Num_Connections(); ++i) {
            ids.push_back(Manager->Connection_ID(i));
        }
        return ids;
    }

    // A datagram from 127.0.0.<from>.
    void Inject(uint8_t from, const std::vector<uint8_t>& packet)
    {
        // On the wire a little-endian CRC of the packet fills the first four bytes and the packet
        // itself starts at offset 4. The CRC is taken here, after the test has finished editing
        // header bytes, so a changed mask is covered by it.
        std::vector<uint8_t> datagram(4 + packet.size());
        Write_LE32(datagram.data(), WinsockInterfaceClass::Packet_CRC(packet.data(), int32_t(packet.size())));
        std::copy(packet.begin(), packet.end(), datagram.begin() + 4);
        ASSERT_TRUE(Fabric.Inject(Ipv4(127, 0, 0, from, 1234), Ipv4(127, 0, 0, SELF, 1234), datagram.data(),
                                  int32_t(datagram.size())));
    }
    // Byte 3 of the header is the router mask, after the two magic bytes and the packet code. It
    // stays 0 for packets that do not come through a router.
    static std::vector<uint8_t> Private(uint8_t code, uint32_t id, std::vector<uint8_t> payload, uint8_t mask = 0)
    {
        std::vector<uint8_t> p = TestPeer::Packet(PRODUCT, code, id, payload);
        p[3] = mask;
        return p;
    }

    // Declared first so that it is destroyed last: members go in reverse order, and the transport
    // and manager must not outlive the fabric they run on.
    LoopbackFabric Fabric;
    std::unique_ptr<UDPInterfaceClass> Transport;
    std::unique_ptr<IPXManagerClass> Manager;
};

TEST_F(ManagerTest, AnEighthConnectionFailsAndDeletingKeepsTheOrder)
{
    Make_Manager();
    Connect({0, 1, 2, 3, 4, 5, 6});
    const IPXAddressClass a = At(30);
    EXPECT_FALSE(Manager->Create_Connection(7, nullptr, &a));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    // The connections take the manager's timing.
    EXPECT_EQ(Manager->Connection[6]->RetryDelta, 2u);
    EXPECT_EQ(Manager->Connection[6]->MaxRetries, 0xFFFFFFFFu);
    EXPECT_EQ(Manager->Connection[6]->Timeout, 60u);

    // New timing reaches connections that already exist, and with the last argument true it
    // reaches the global channel too.
    Manager->Set_Timing(5, 9, 120, true);
    EXPECT_EQ(Manager->Connection[3]->RetryDelta, 5u);
    EXPECT_EQ(Manager->GlobalChannel->Timeout, 120u);

    struct Case {
        int32_t Delete;
        int32_t CurBefore;
        bool Found;
        std::vector<int32_t> Left;
        int32_t CurAfter;
    };
    // The cases run in sequence on one manager, so each Left builds on the deletion before it.
    // Deleting ID 3 leaves six connections, indexes 0 to 5, so a cursor of 6 wraps to 0. Deleting
    // ID 1 leaves five and a cursor of 2 is still valid, so it stays 2 even though that index now
    // holds ID 4 instead of ID 2.
    const Case cases[] = {
        {3, 6, true, {0, 1, 2, 4, 5, 6}, 0},  // points past the end now
        {9, 2, false, {0, 1, 2, 4, 5, 6}, 2},
        {1, 2, true, {0, 2, 4, 5, 6}, 2},
    };
    for (const Case& c : cases) {
        Manager->CurConnection = c.CurBefore;
        EXPECT_EQ(Manager->Delete_Connection(c.Delete), c.Found) << c.Delete;
        EXPECT_EQ(Ids(), c.Left) << c.Delete;
        EXPECT_EQ(Manager->CurConnection, c.CurAfter) << c.Delete;
    }
    // These lookups go by ID and not by index: ID 4 has slid down to index 2 but still answers
    // with its own address .14, while the deleted ID 3 gives null.
    EXPECT_EQ(Manager->Connection_Address(3), nullptr);
    ASSERT_NE(Manager->Connection_Address(4), nullptr);
    EXPECT_TRUE(Manager->Connection_Address(4)->Same_Bytes(At(14)));
    EXPECT_EQ(Manager->Response_Time_Of(5), 0u);
    EXPECT_EQ(Manager->Response_Time_Of(-1), 0u);
}

TEST_F(ManagerTest, SendingToAllWithOneQueueFullQueuesNothing)
{
    Make_Manager(160, 4);
    Connect({1, 2, 3});
    const uint8_t payload[3] = {1, 2, 3};
    // Nothing calls Service in this test, so the four messages stay queued and fill ID 2's send
    // queue of 4.
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(Manager->Send_Private_Message(payload, 3, true, 2));
    }
    EXPECT_FALSE(Manager->Send_Private_Message(payload, 3, true, 2));
    EXPECT_EQ(Manager->SendOverflows, 1);
    // ID -1 means every connection. ID 2 has no room, so the whole send is refused and counted as
    // one overflow; the zero counts for IDs 1 and 3 show that no connection got a partial copy.
    EXPECT_FALSE(Manager->Send_Private_Message(payload, 3, true, -1));
    EXPECT_EQ(Manager->SendOverflows, 2);
    EXPECT_EQ(Manager->Private_Num_Send(1), 0);
    EXPECT_EQ(Manager->Private_Num_Send(3), 0);
    // With queues of 0, 4 and 0 messages, asking for all connections gives 4.
    EXPECT_EQ(Manager->Private_Num_Send(-1), 4);
    // An ID without a connection is refused and counted.
    EXPECT_FALSE(Manager->Send_Private_Message(payload, 3, true, 9));
    EXPECT_EQ(Manager->SendOverflows, 3);
    // Once the full connection is gone, the same send to everyone succeeds and puts one message in
    // each remaining queue.
    ASSERT_TRUE(Manager->Delete_Connection(2));
    EXPECT_TRUE(Manager->Send_Private_Message(payload, 3, true, -1));
    EXPECT_EQ(Manager->Private_Num_Send(1), 1);
    EXPECT_EQ(Manager->Private_Num_Send(3), 1);
}

TEST_F(ManagerTest, ConnectionsAreReadInTurn)
{
    Make_Manager();
    Connect({4, 5, 6});
    // Each payload is the sender's ID, which lets the read loop check that the ID reported with a
    // message matches the connection it came in on.
    for (uint8_t id : {4, 5, 6}) {
        Inject(uint8_t(10 + id), Private(PACKET_DATA_NOACK, 0, {id}));
    }
    ASSERT_TRUE(Manager->Service());
    // Reading starts at the cursor: index 1 is ID 5, then comes ID 6, and the turn wraps round to
    // index 0, ID 4.
    Manager->CurConnection = 1;
    std::vector<int32_t> from;
    uint8_t buffer[600];
    int32_t length = 0;
    int32_t id = -1;
    // Ends when no connection has a message left, so the vector holds the complete reading order.
    while (Manager->Get_Private_Message(buffer, int32_t(sizeof(buffer)), &length, &id)) {
        ASSERT_EQ(length, 1);
        EXPECT_EQ(buffer[0], id);
        from.push_back(id);
    }
    EXPECT_EQ(from, (std::vector<int32_t>{5, 6, 4}));
}

// Where each datagram goes, by magic number, router play, router mask and
// sender.
TEST_F(ManagerTest, ServiceDispatchesByMagicRouterAndSender)
{
    enum Where { NOWHERE, GLOBAL, ROUTER, CONN0, CONN1 };
    struct Case {
        const char* Name;
        uint16_t Magic;
        bool Router;
        uint8_t Mask;
        uint8_t From;
        Where Lands;
        int32_t Overflows;
    };
    // Connection 0 is player 1 at .11, connection 1 player 2 at .12; the
    // router host is .2.
    const Case cases[] = {
        {"global from anyone", IPXManagerClass::GLOBAL_MAGIC, false, 0, 40, GLOBAL, 0},
        {"router channel without a router", IPXManagerClass::ROUTER_MAGIC, false, 0, 2, NOWHERE, 1},
        {"router channel from the router", IPXManagerClass::ROUTER_MAGIC, true, 0, 2, ROUTER, 0},
        {"router channel from a stranger", IPXManagerClass::ROUTER_MAGIC, true, 0, 40, NOWHERE, 0},
        {"private from a known sender", PRODUCT, false, 0, 12, CONN1, 0},
        {"private from an unknown sender", PRODUCT, false, 0, 40, NOWHERE, 0},
        {"routed private by mask", PRODUCT, true, 1 << 1, 2, CONN0, 0},
        {"routed private, unknown mask", PRODUCT, true, 1 << 6, 2, NOWHERE, 0},
        {"routed private not from the router", PRODUCT, true, 1 << 2, 12, NOWHERE, 0},
        {"routed to everyone", PRODUCT, true, 0xFF, 2, CONN0, 0},
        {"another magic", 0x4444, false, 0, 11, NOWHERE, 0},
    };
    // Each case gets a fresh manager, so the receive and overflow counts start from zero and can
    // be compared as absolute numbers.
    for (const Case& c : cases) {
        Make_Manager();
        Connect({1, 2});
        ASSERT_TRUE(Manager->Create_Multicast_Connection());
        Clear_Pointer_List(OwnerTalk.Connections);
        for (int32_t house : {1, 2}) {
            auto* record = new ConnectionListStruct{};
            record->HouseIndex = int8_t(house);
            record->IPAddress[0] = 127;
            record->IPAddress[3] = uint8_t(10 + house);
            record->RouterBit = uint8_t(1 << house);
            record->IsActive = 1;
            OwnerTalk.Connections.Add(record);
        }
        Session.ViaPacketRouter = c.Router;
        // Packets on the other magics carry the product number as an extra header field. A private
        // packet leaves it out because its magic already is the product number.
        std::vector<uint8_t> packet = TestPeer::Packet(c.Magic, PACKET_DATA_NOACK, 0, {7, 7},
                                                       c.Magic == PRODUCT ? std::nullopt
                                                                          : std::optional<uint16_t>(PRODUCT));
        packet[3] = c.Mask;
        Inject(c.From, packet);
        Manager->Service();
        // All four queues are checked in every case, so a packet that lands in the wrong place, or
        // in two places, fails as surely as one that is lost.
        EXPECT_EQ(Manager->GlobalChannel->Queue->ReceiveCount, c.Lands == GLOBAL ? 1 : 0) << c.Name;
        EXPECT_EQ(Manager->RouterChannel->Queue->ReceiveCount, c.Lands == ROUTER ? 1 : 0) << c.Name;
        EXPECT_EQ(Manager->Connection[0]->Queue->ReceiveCount, c.Lands == CONN0 ? 1 : 0) << c.Name;
        EXPECT_EQ(Manager->Connection[1]->Queue->ReceiveCount, c.Lands == CONN1 ? 1 : 0) << c.Name;
        EXPECT_EQ(Manager->ReceiveOverflows, c.Overflows) << c.Name;
    }
}

TEST_F(ManagerTest, ARefusedGlobalPacketLeavesTheLaterDatagramsForTheNextService)
{
    Make_Manager();
    Connect({1});
    Inject(40, TestPeer::Packet(IPXManagerClass::GLOBAL_MAGIC, PACKET_DATA_NOACK, 0, {1}, PRODUCT));
    // The global magic, but too short for the channel's header.
    Inject(40, {0x36, 0x12, PACKET_DATA_NOACK, 0, 1, 0, 0, 0, 0xAA});
    Inject(11, Private(PACKET_DATA_NOACK, 0, {9}));
    // The first call takes the good global packet, counts the short one as an overflow and stops
    // there. The private packet from .11 is still in the transport's input buffers, and the second
    // call delivers it.
    Manager->Service();
    EXPECT_EQ(Manager->GlobalChannel->Queue->ReceiveCount, 1);
    EXPECT_EQ(Manager->ReceiveOverflows, 1);
    EXPECT_EQ(Manager->Private_Num_Receive(1), 0);
    EXPECT_EQ(Transport->InBuffers.Count(), 1);
    Manager->Service();
    EXPECT_EQ(Manager->Private_Num_Receive(1), 1);
}

// A frame-sync packet from an address no connection has moves its player
// only with the whole frame record and the game's token, after frame 8.
TEST_F(ManagerTest, AnAddressChangeNeedsTheGamesToken)
{
    const uint8_t token[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Builds a frame-sync payload: event type in byte 0, player ID in byte 2, zeros up to
    // FRAME_RECORD_SIZE, then the eight token bytes unless key is null. A nonzero extra would
    // lengthen or trim the result; the cases here pass 0.
    const auto frame_sync = [&token](int32_t player, int32_t extra, const uint8_t* key) {
        std::vector<uint8_t> payload(FRAME_RECORD_SIZE, 0);
        payload[0] = uint8_t(EventType::FRAMESYNC);
        payload[2] = uint8_t(player);
        if (key != nullptr) {
            payload.insert(payload.end(), key, key + 8);
        }
        payload.resize(size_t(int32_t(payload.size()) + extra));
        (void)token;
        return payload;
    };
    // Differs from the real token in the last byte only, so comparing just the first seven bytes
    // would wrongly accept it.
    const uint8_t wrong[8] = {1, 2, 3, 4, 5, 6, 7, 9};
    struct Case {
        const char* Name;
        int32_t Frame;
        std::vector<uint8_t> Payload;
        uint8_t Code;
        bool Moves;
    };
    // Each refused case breaks one condition of the accepted one. Two bytes end before the player
    // ID at offset 2; three bytes include it but lack the rest of the record and the token.
    const Case cases[] = {
        {"frame 8", 8, frame_sync(3, 0, token), PACKET_DATA_NOACK, false},
        {"frame 9", 9, frame_sync(3, 0, token), PACKET_DATA_NOACK, true},
        {"without the token", 9, frame_sync(3, 0, nullptr), PACKET_DATA_NOACK, false},
        {"a wrong token", 9, frame_sync(3, 0, wrong), PACKET_DATA_NOACK, false},
        {"acknowledged data", 9, frame_sync(3, 0, token), PACKET_DATA_ACK, false},
        {"the local player's ID", 9, frame_sync(0, 0, token), PACKET_DATA_NOACK, false},
        {"two bytes", 9, {uint8_t(EventType::FRAMESYNC), 0}, PACKET_DATA_NOACK, false},
        {"three bytes", 9, {uint8_t(EventType::FRAMESYNC), 0, 3}, PACKET_DATA_NOACK, false},
    };
    for (const Case& c : cases) {
        Make_Manager();
        Clear_Pointer_List(Session.Players);
        // Players[0] is the local player, ID 0 at .10, and gets no connection. Players[1] is ID 3
        // at .13, the one whose address may move.
        for (int32_t id : {0, 3}) {
            auto* player = new NodeNameType;
            player->ID = id;
            player->Address = At(uint8_t(10 + id));
            Session.Players.Add(player);
        }
        Connect({3});
        std::memcpy(Session.GameToken, token, 8);
        GameFrame = c.Frame;
        Inject(99, Private(c.Code, 0, c.Payload));
        Manager->Service();
        // A move must change the connection and the player's node together, or the two would
        // disagree about where player 3 is. The local player's address stays put in every case.
        const IPXAddressClass expected = c.Moves ? At(99) : At(13);
        EXPECT_TRUE(Manager->Connection_Address(3)->Same_Bytes(expected)) << c.Name;
        EXPECT_TRUE(Session.Players[1]->Address.Same_Bytes(expected)) << c.Name;
        EXPECT_TRUE(Session.Players[0]->Address.Same_Bytes(At(10))) << c.Name;
        // The packet is not queued as a message for player 3, even when it has moved the address.
        EXPECT_EQ(Manager->Private_Num_Receive(3), 0) << c.Name;
    }
}

// The sender check of the in-game messages: the player whose connection
// has the address; the local player has none.
TEST_F(ManagerTest, TheSessionPlayerOfAnAddressIsTheOneItsConnectionNames)
{
    // Session_Player_Of takes only an address, so the connections it consults have to be in the
    // global manager. The fixture's TearDown does not touch that one, hence the Shutdown at the
    // end.
    ASSERT_TRUE(IPXManager.Init());
    for (int32_t id : {0, 3, 5}) {
        auto* player = new NodeNameType;
        player->ID = id;
        player->Address = At(uint8_t(10 + id));
        Session.Players.Add(player);
        if (id != 0) {
            ASSERT_TRUE(IPXManager.Create_Connection(id, nullptr, &player->Address));
        }
    }
    struct Case {
        uint8_t Last;
        int32_t Player;  // index into Players, -1 none
    };
    // .10 is the address of player 0 but gives null, because the match goes through connections
    // and that player has none. .16 belongs to nobody.
    for (const Case& c : {Case{13, 1}, Case{15, 2}, Case{10, -1}, Case{16, -1}}) {
        EXPECT_EQ(Session_Player_Of(At(c.Last)), c.Player < 0 ? nullptr : Session.Players[c.Player]) << int(c.Last);
    }
    IPXManager.Shutdown();
}

TEST_F(ManagerTest, RouterBitsOfTheListedPlayers)
{
    Clear_Pointer_List(OwnerTalk.Connections);
    auto* record = new ConnectionListStruct{};
    record->HouseIndex = 3;
    // A record keeps only the four IPv4 bytes, here 127, 0, 0, 13, so the last two node bytes are
    // left out of the copy.
    std::memcpy(record->IPAddress, At(13).NodeAddress, 4);
    record->RouterBit = 1 << 3;
    record->IsActive = 1;
    OwnerTalk.Connections.Add(record);
    // A default-constructed address counts as broadcast. Like a null pointer it yields 0xFF, every
    // router bit, while an address not in the list yields 0.
    const IPXAddressClass broadcast;
    struct Case {
        const IPXAddressClass* Address;
        uint8_t Mask;
    };
    const IPXAddressClass listed = At(13), unknown = At(14);
    for (const Case& c : {Case{nullptr, 0xFF}, Case{&broadcast, 0xFF}, Case{&listed, 1 << 3}, Case{&unknown, 0}}) {
        EXPECT_EQ(OwnerTalk.Router_Mask_Of(c.Address), c.Mask);
    }
}

// Each reading is 64 later than the one before, so a loop that waits for a time limit ends after a
// few readings with no real delay. The count carries on between uses, so only differences between
// readings mean anything.
uint32_t Fast_Clock()
{
    static uint32_t now = 0;
    now += 64;
    return now;
}

TEST_F(ManagerTest, EightPlayersFillTheListAndLeaversGoOutInactive)
{
    Session.ViaPacketRouter = true;
    ASSERT_TRUE(IPXManager.Init());
    ASSERT_TRUE(Transport->Set_Socket_Async());
    IPXManager.Set_Router_Address(At(2));
    for (int32_t house = 1; house <= 6; ++house) {
        const IPXAddressClass a = At(uint8_t(10 + house));
        ASSERT_TRUE(IPXManager.Create_Connection(house, nullptr, &a));
    }
    Clear_Pointer_List(OwnerTalk.Connections);
    // Nine records, houses 0 to 8, are one more than the message holds. House 8 also has no router
    // bit, since 1 << 8 does not fit in a byte.
    for (int32_t house = 0; house <= 8; ++house) {
        auto* record = new ConnectionListStruct{};
        record->HouseIndex = int8_t(house);
        record->IsActive = 1;
        record->IsHost = house == 7 ? 1 : 0;
        record->RouterBit = house < 8 ? uint8_t(1 << house) : 0;
        OwnerTalk.Connections.Add(record);
    }
    OwnerTalk.RouterRunning = true;
    Install_Network_Manager_Rows();
    Set_Clock_Source(Fast_Clock);  // nobody acknowledges: the send wait runs out
    EXPECT_TRUE(OwnerTalk.Send_Player_List());
    Set_Clock_Source(nullptr);
    // The row tables and RouterRunning are globals that TearDown leaves alone, so they are reset
    // here before other tests can see them.
    ChatRows = ChatRowTable{};
    ConnectionRows = ConnectionRowTable{};
    OwnerTalk.RouterRunning = false;
    ASSERT_FALSE(Fabric.Sent.empty());
    const LoopbackFabric::Datagram& sent = Fabric.Sent.back();
    EXPECT_EQ(sent.To, Ipv4(127, 0, 0, 1, UDP_Router_Local_Port));
    // The datagram is the four CRC bytes, the global channel's header and a router message of
    // fixed size, which is why the message starts at 4 + HEADER.
    ASSERT_EQ(sent.Bytes.size(), size_t(4 + IPXGlobalConnClass::HEADER + ROUTER_MESSAGE_SIZE));
    const uint8_t* message = sent.Bytes.data() + 4 + IPXGlobalConnClass::HEADER;
    EXPECT_EQ(Read_LE16(sent.Bytes.data() + 4), IPXManagerClass::ROUTER_MAGIC);
    EXPECT_EQ(message[0], TALK_PLAYER_LIST);
    EXPECT_EQ(message[1], 8);
    for (int32_t i = 0; i < 8; ++i) {
        ConnectionListStruct r;
        // Two bytes, the message type and the count, come before the records, and each record
        // takes 40 bytes: record 3 starts at 2 + 3 * 40 = 122. Copying it out avoids reading a
        // struct at an unaligned address.
        std::memcpy(&r, message + 2 + i * 40, 40);
        EXPECT_EQ(r.HouseIndex, i);
        // Houses 0 and 7 have no connection (and 0 is not this machine's).
        const bool active = i >= 1 && i <= 6;
        EXPECT_EQ(r.IsActive, active ? 1 : 0) << i;
        EXPECT_EQ(r.IsHost, 0) << i;
    }
    // The cleared flags exist only in the message that was sent. The stored record of house 7
    // keeps its host and active marks.
    EXPECT_EQ(OwnerTalk.Connections[7]->IsHost, 1);
    EXPECT_EQ(OwnerTalk.Connections[7]->IsActive, 1);
    IPXManager.Shutdown();
}

// The router's address notices become the local player's ADDRESSCHANGE
// orders, only from the router, once the game runs, and only for a house
// 0..7 that is still listed.
TEST_F(ManagerTest, AddressNoticesOfTheRouterBecomeOrders)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    world.Set_Player(world.House("Azure"));
    // Loading the world set up a game of its own.
    Session.Type = GAME_INTERNET;
    PacketTransport = Transport.get();
    Session.ViaPacketRouter = true;
    Session.RouterAddress = At(2);
    ASSERT_TRUE(IPXManager.Init());
    ASSERT_TRUE(Transport->Set_Socket_Async());
    Install_Network_Manager_Rows();
    Clear_Pointer_List(OwnerTalk.Connections);
    // Both houses are listed but only house 1 is active, which makes house 2 stand for a player
    // who has left.
    for (int32_t house : {1, 2}) {
        auto* record = new ConnectionListStruct{};
        record->HouseIndex = int8_t(house);
        record->IsActive = house == 1 ? 1 : 0;
        OwnerTalk.Connections.Add(record);
    }
    OutList.Clear();
    const auto notice = [](std::vector<uint8_t> message) {
        return TestPeer::Packet(IPXManagerClass::ROUTER_MAGIC, PACKET_DATA_NOACK, 0, message, PRODUCT);
    };
    // Before the game runs the notices wait.
    GameFrame = 0;
    Inject(2, notice({TALK_ADDRESS_CHANGE, 1, 10, 9, 8, 7}));
    IPXManager.Service();
    EXPECT_EQ(OutList.Count, 0);
    GameFrame = 5;
    Inject(40, notice({TALK_ADDRESS_CHANGE, 1, 1, 1, 1, 1}));  // not the router
    Inject(2, notice({TALK_ADDRESS_CHANGE, 2, 1, 1, 1, 1}));   // a house that left
    Inject(2, notice({TALK_ADDRESS_CHANGE, 9, 1, 1, 1, 1}));   // no such house
    // Read as a signed byte 0xFF is -1, read as unsigned it is 255; neither is a house from 0 to
    // 7.
    Inject(2, notice({TALK_ADDRESS_CHANGE, 0xFF, 1, 1, 1, 1}));
    Inject(2, notice({TALK_ADDRESS_CHANGE, 1, 1}));            // cut short
    Inject(2, notice({TALK_HELLO}));
    // Only the notice held back since frame 0 passes every check, so it alone becomes an order.
    // The address bytes checked below, 10, 9, 8 and 7, identify it.
    IPXManager.Service();
    ASSERT_EQ(OutList.Count, 1);
    const EventClass& order = OutList[0];
    EXPECT_EQ(order.Type(), EventType::ADDRESSCHANGE);
    EXPECT_EQ(order.ID(), PlayerPtr->ID);
    EXPECT_EQ(order.U8(EventClass::Address::PLAYER), 1);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(order.U8(EventClass::Address::NETWORK + i), 10 - i);
    }
    OutList.Clear();
    IPXManager.Shutdown();
    ChatRows = ChatRowTable{};
    ConnectionRows = ConnectionRowTable{};
}

}  // namespace

namespace {

// A player lost in play takes its connection out of the manager: the loss
// handling reaches the manager through its rows.
TEST_F(ManagerTest, ALostPlayersConnectionLeavesTheManager)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    Add_Net_Players(world, {{"Azure", u"Ann"}, {"Crimson", u"Bob"}}, 1);
    world.Set_Player(world.House("Azure"));
    HouseClass* const bob = world.House("Crimson");
    // Loading the world set up a game of its own.
    Session.Type = GAME_INTERNET;
    PacketTransport = Transport.get();
    ASSERT_TRUE(IPXManager.Init());
    ASSERT_TRUE(Transport->Set_Socket_Async());
    const IPXAddressClass address = At(11);
    // The connection ID is the house's own ID, which is how the loss handling, given only a house
    // ID, finds the connection to remove.
    ASSERT_TRUE(IPXManager.Create_Connection(bob->ID, nullptr, &address));
    ASSERT_EQ(IPXManager.Num_Connections(), 1);
    Install_Network_Manager_Rows();
    GameFrame = 40;
    OutList.Clear();
    Destroy_Connection(bob->ID, CONNECTION_DROPPED);
    EXPECT_EQ(IPXManager.Num_Connections(), 0);
    // An ID without a connection gives a negative index.
    EXPECT_LT(IPXManager.Connection_Index(bob->ID), 0);
    ChatRows = ChatRowTable{};
    ConnectionRows = ConnectionRowTable{};
    ConnectionLossRows = ConnectionLossRowTable{};
    OutList.Clear();
    IPXManager.Shutdown();
}

}  // namespace

namespace {

// Only the network games play through this manager; the serial ones and the
// games without other players have none here.
TEST(NetworkManagerRow, IsTheManagerOfTheNetworkGamesOnly)
{
    // This test runs without the fixture, so it saves the session type and the installed row
    // itself and puts both back at the end.
    const GameType saved = Session.Type;
    auto* const saved_row = Network_Manager;
    Install_Network_Manager_Rows();
    ASSERT_NE(Network_Manager, nullptr);
    const struct {
        GameType Type;
        bool Managed;
    } cases[] = {{GAME_NORMAL, false},  {GAME_MODEM, false},   {GAME_NULL_MODEM, false},
                 {GAME_IPX, true},      {GAME_INTERNET, true}, {GAME_SKIRMISH, false}};
    // The row is installed once, before the loop, so it has to look at Session.Type on every call
    // rather than settle on a manager when it is installed.
    for (const auto& c : cases) {
        Session.Type = c.Type;
        EXPECT_EQ(Network_Manager(), c.Managed ? static_cast<ConnManClass*>(&IPXManager) : nullptr) << c.Type;
    }
    Network_Manager = saved_row;
    Session.Type = saved;
}

}  // namespace
