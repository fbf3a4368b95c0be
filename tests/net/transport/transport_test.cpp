/*
 * Tests the socket transports from the check word up to the global channel. TransportTest gives a
 * window to which socket events are posted; Net_Proc passes them to the transport in Live that
 * owns the socket, so nothing is sent or received until a test pumps messages. Some tests use real
 * loopback sockets, others a LoopbackFabric that injects and records datagrams in memory.
 * GlobalChannelTest replaces the transport by SpyTransport and looks at the packets the
 * connections hand over. PacketTransport, Session and MainWindow are globals, so the fixtures and
 * tests reset them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/chat_rows.h"
#include "game/game_crc.h"
#include "graphics/surface/ddraw_setup.h"
#include "net/session/session.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/ipx_global_conn.h"
#include "net/transport/ipx_interface.h"
#include "net/transport/udp_interface.h"
#include "net/test_peer.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32.h"

namespace {

// Transports of this test; the window hands each its own sockets' events.
std::vector<WinsockInterfaceClass*> Live;

// Several transports can share the one window, so the socket in wparam decides whose event it is.
// A handler that does not return 0 leaves the message to DefWindowProcA.
LRESULT Net_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    for (WinsockInterfaceClass* t : Live) {
        if ((SOCKET(wparam) == t->Socket || SOCKET(wparam) == t->AltSocket) &&
            t->Message_Handler(window, message, wparam, lparam) == 0) {
            return 0;
        }
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

class TransportTest : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Window_Layer();
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = Net_Proc;
        window_class.lpszClassName = "NetMain";
        ASSERT_NE(RegisterClassA(&window_class), 0);
        MainWindow = CreateWindowExA(0, "NetMain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        Session.ViaPacketRouter = false;
        Session.LocalRouterAddress = IPXAddressClass::Zero();
    }
    void TearDown() override
    {
        // The test's own transports and fabric are already destroyed here, so the pointers to them
        // are dropped before anything else runs. Packet loss is a static setting and would
        // otherwise carry over into the next test.
        Live.clear();
        LoopbackFabric::Install(nullptr);
        WinsockInterfaceClass::Set_Packet_Loss(0);
        MainWindow = nullptr;
        Reset_Window_Layer();
    }

    template <class T>
    std::unique_ptr<T> Make(const TestHooksType& hooks)
    {
        auto t = std::make_unique<T>(hooks);
        // Live keeps a plain pointer while the caller owns the transport, so no messages may be
        // pumped after a transport is destroyed and before Live is cleared.
        Live.push_back(t.get());
        return t;
    }

    // Pumps until the condition holds or five seconds pass.
    template <class F>
    bool Pump_Until(F done)
    {
        // The unsigned difference stays right even when the millisecond counter wraps round.
        const uint32_t start = Get_Msec_Count();
        MSG msg;
        while (!done()) {
            if (Get_Msec_Count() - start > 5000) {
                return false;
            }
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&msg);
            } else {
                WaitMessage();
            }
        }
        return true;
    }
    // Pumps what is waiting now.
    void Pump_Now()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }

    static TestHooksType Bound_To(uint8_t last, std::vector<std::array<uint8_t, 4>> peers = {})
    {
        TestHooksType hooks;
        hooks.HasNetBind = true;
        hooks.NetBind = {127, 0, 0, last};
        hooks.NetPeers = std::move(peers);
        return hooks;
    }

    // A packet long enough to pass as a connection packet.
    static std::vector<uint8_t> Packet(uint8_t tag) { return {0x34, 0x12, 1, 0, tag, 0, 0, 0, tag, tag}; }
};

// For each word the sum is rotated left by one bit and the word is added. The words 1 and 2 give
// 1, then 2 + 2 = 4. A tail shorter than four bytes is filled with zeros: 'a', 'b', 'c' is
// 0x00636261.
TEST(CheckWord, RotatesAndAddsLittleEndianWords)
{
    struct Case {
        std::vector<uint8_t> Bytes;
        uint32_t Crc;
    };
    const Case cases[] = {
        {{}, 0},
        {{'a', 'b', 'c'}, 0x00636261},
        {{1, 0, 0, 0, 2, 0, 0, 0}, 4},
        {{0, 0, 0, 0x80, 1}, 0x00000002},  // the high bit rotates round
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinsockInterfaceClass::Packet_CRC(c.Bytes.data(), int32_t(c.Bytes.size())), c.Crc);
    }
}

// Network zero works as a wildcard, while the nodes must always agree. Equality is therefore not
// transitive: networks 7 and 8 differ although zero matches either, so this comparison does not
// suit a sorted or hashed key.
TEST(Addresses, NetworkZeroMatchesAnyNetwork)
{
    const uint8_t node[6] = {1, 2, 3, 4, 5, 6};
    const uint8_t other_node[6] = {1, 2, 3, 4, 5, 7};
    const uint8_t n0[4] = {0, 0, 0, 0}, n7[4] = {0, 0, 0, 7}, n8[4] = {0, 0, 0, 8};
    struct Case {
        const uint8_t* NetA;
        const uint8_t* NodeA;
        const uint8_t* NetB;
        const uint8_t* NodeB;
        bool Equal;
    };
    const Case cases[] = {
        {n0, node, n7, node, true},
        {n7, node, n0, node, true},
        {n7, node, n7, node, true},
        {n8, node, n7, node, false},
        {n0, node, n0, other_node, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IPXAddressClass(c.NetA, c.NodeA) == IPXAddressClass(c.NetB, c.NodeB), c.Equal);
        EXPECT_EQ(IPXAddressClass(c.NetA, c.NodeA) != IPXAddressClass(c.NetB, c.NodeB), !c.Equal);
    }
    // A default address is the broadcast address and not an empty one; Zero is the one to use for
    // no address.
    EXPECT_TRUE(IPXAddressClass().Is_Broadcast());
    EXPECT_FALSE(IPXAddressClass::Zero().Is_Broadcast());
    EXPECT_EQ(IPXAddressClass(n7, node).As_String(), "00 00 00 07 : 01 02 03 04 05 06");
}

TEST_F(TransportTest, QueuesTakeHeapRecordsUpToTheirCapAndRefuseLongPackets)
{
    const HWND window = MainWindow;
    MainWindow = nullptr;  // nothing transmits: the records stay queued
    auto t = std::make_unique<WinsockInterfaceClass>();
    std::vector<uint8_t> packet(WinsockInterfaceClass::MAX_PACKET, 7);
    // Six more than the cap are written, so exactly six must be refused and counted in QueueFull.
    for (int32_t i = 0; i < WinsockInterfaceClass::MAX_QUEUED + 6; ++i) {
        t->Write(packet.data(), int32_t(packet.size()), nullptr, 0, false, false);
    }
    EXPECT_EQ(t->OutBuffers.Count(), WinsockInterfaceClass::MAX_QUEUED);
    EXPECT_EQ(t->Pool_In_Use(WinsockInterfaceClass::POOL_OUT), WinsockInterfaceClass::POOL_SIZE);
    // The pool serves the first POOL_SIZE records and the heap the later ones. The two indexes
    // checked are the first heap record and the last pool record.
    EXPECT_TRUE(t->OutBuffers[WinsockInterfaceClass::POOL_SIZE]->IsAllocated);
    EXPECT_FALSE(t->OutBuffers[WinsockInterfaceClass::POOL_SIZE - 1]->IsAllocated);
    EXPECT_EQ(t->Stats.QueueFull, 6);
    // One byte more than MAX_PACKET. The packet is counted as oversized and does not enter the
    // alternate queue.
    packet.push_back(0);
    t->Broadcast(packet.data(), int32_t(packet.size()), true);
    EXPECT_EQ(t->Stats.Oversized, 1);
    EXPECT_EQ(t->AltOutBuffers.Count(), 0);
    t->Clear_Out_Buffers();
    EXPECT_EQ(t->Pool_In_Use(WinsockInterfaceClass::POOL_OUT), 0);
    MainWindow = window;
}

TEST_F(TransportTest, InitStartsOnceAndWarnsOfPacketLossOncePerRun)
{
    // The handler is a plain function pointer, so the lambda cannot capture; a static variable is
    // visible to it without that.
    static int boxes = 0;
    const auto old = Set_Message_Box_Handler([](HWND, const char* text, const char* caption, uint32_t) {
        EXPECT_STREQ(text, "Warning - Packet Loss Simulation mode enabled");
        EXPECT_STREQ(caption, "Note");
        ++boxes;
        return IDOK;
    });
    WinsockInterfaceClass::Set_Packet_Loss(10);
    auto a = std::make_unique<WinsockInterfaceClass>();
    // The frame size starts at 576 and becomes 546 in Init; the second Init must neither fail nor
    // lower it again.
    EXPECT_EQ(a->MaxFrameSize, 576);
    EXPECT_TRUE(a->Init());
    EXPECT_TRUE(a->Init());
    EXPECT_EQ(a->MaxFrameSize, 546);
    auto b = std::make_unique<WinsockInterfaceClass>();
    EXPECT_TRUE(b->Init());
    EXPECT_LE(boxes, 1);  // once per run: an earlier test may have shown it
    Set_Message_Box_Handler(old);
}

TEST_F(TransportTest, IpxEmulationBindsTheNextPortBroadcastsAndSendsByNode)
{
    auto a = Make<IPXInterfaceClass>(Bound_To(1));
    auto b = Make<IPXInterfaceClass>(Bound_To(1));
    const uint16_t first = IPXInterfaceClass::First_Port(0x4813);
    // Both transports ask for the same port on the same address. The first one takes it, so the
    // second moves on to the next.
    ASSERT_TRUE(a->Open_Socket(0x4813));
    ASSERT_TRUE(b->Open_Socket(0x4813));
    ASSERT_TRUE(a->Set_Socket_Async());
    ASSERT_TRUE(b->Set_Socket_Async());
    // The last two bytes of the node hold the bound port, high byte first: 0x48 and 0x13 make
    // 0x4813. The network part holds the IP address.
    EXPECT_EQ(a->LocalNode[4] << 8 | a->LocalNode[5], first);
    EXPECT_EQ(b->LocalNode[4] << 8 | b->LocalNode[5], first + 1);
    EXPECT_EQ(std::vector<uint8_t>(a->LocalNetwork, a->LocalNetwork + 4), (std::vector<uint8_t>{127, 0, 0, 1}));

    const std::vector<uint8_t> hello = Packet(1);
    a->Broadcast(hello.data(), int32_t(hello.size()), false);
    // The broadcast also comes back to its sender, which counts it as its own and drops it.
    // Waiting for that count makes the empty queue checked next mean something.
    ASSERT_TRUE(Pump_Until([&] { return b->InBuffers.Count() == 1 && a->Stats.Own == 1; }));
    EXPECT_EQ(a->InBuffers.Count(), 0);
    uint8_t buffer[640];
    uint8_t address[64];
    int32_t length = sizeof(buffer);
    int32_t address_length = sizeof(address);
    ASSERT_EQ(b->Read(buffer, &length, address, &address_length), int32_t(hello.size()));
    EXPECT_EQ(std::memcmp(address, a->LocalNetwork, 4), 0);
    EXPECT_EQ(std::memcmp(address + 4, a->LocalNode, 6), 0);

    // Back to the sender by its node.
    const std::vector<uint8_t> reply = Packet(2);
    // The ten bytes that Read filled in, four of network and six of node, can be passed straight
    // back as a destination.
    b->Write(reply.data(), int32_t(reply.size()), address, 10, false, false);
    ASSERT_TRUE(Pump_Until([&] { return a->InBuffers.Count() == 1; }));
    length = sizeof(buffer);
    address_length = sizeof(address);
    ASSERT_EQ(a->Read(buffer, &length, address, &address_length), int32_t(reply.size()));
    EXPECT_EQ(buffer[4], 2);
    EXPECT_EQ(std::memcmp(address + 4, b->LocalNode, 6), 0);

    // A send the socket refuses (port 0) keeps its record for the next
    // write event.
    uint8_t nowhere[10] = {127, 0, 0, 1, 127, 0, 0, 1, 0, 0};
    b->Write(reply.data(), int32_t(reply.size()), nowhere, 10, false, false);
    EXPECT_EQ(b->OutBuffers.Count(), 1);
    EXPECT_EQ(b->Stats.SendFailed, 1);
    b->Clear_Out_Buffers();

    char text[64];
    EXPECT_TRUE(a->Get_Network_Card_Address_String(0, text, sizeof(text)));
    // The text does not fit in ten characters and is refused, and a transport bound to one address
    // has no card with index 1.
    EXPECT_FALSE(a->Get_Network_Card_Address_String(0, text, 10));
    EXPECT_FALSE(a->Get_Network_Card_Address_String(1, text, sizeof(text)));
}

TEST_F(TransportTest, IpxCardsEndWithTheLoopbackAndPortRangesStayInside)
{
    IPXInterfaceClass t{TestHooksType{}};
    const std::vector<IPXInterfaceClass::CardType> cards = t.Cards();
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(cards.back().Address[0], 127);
    // The last card, the loopback, is left out of the name order. Writing i + 1 avoids a
    // subtraction on an unsigned size.
    for (size_t i = 1; i + 1 < cards.size(); ++i) {
        EXPECT_LE(cards[i - 1].Name, cards[i].Name);
    }
    // A usable number is kept. A low one is moved up, 5 to 49152 + 5 = 49157, and one near the top
    // is lowered, 65530 to 65528, so that there are seven further ports up to 65535.
    EXPECT_EQ(IPXInterfaceClass::First_Port(0x4813), 0x4813);
    EXPECT_EQ(IPXInterfaceClass::First_Port(5), 49157);
    EXPECT_EQ(IPXInterfaceClass::First_Port(65530), 65528);
}

TEST_F(TransportTest, IpxBroadcastGoesOnlyToTheListedPeers)
{
    auto a = Make<IPXInterfaceClass>(Bound_To(1, {{127, 0, 0, 3}}));
    auto b = Make<IPXInterfaceClass>(Bound_To(2));
    auto c = Make<IPXInterfaceClass>(Bound_To(3));
    for (IPXInterfaceClass* t : {a.get(), b.get(), c.get()}) {
        ASSERT_TRUE(t->Open_Socket(0x5000));
        ASSERT_TRUE(t->Set_Socket_Async());
    }
    const std::vector<uint8_t> hello = Packet(3);
    a->Broadcast(hello.data(), int32_t(hello.size()), false);
    ASSERT_TRUE(Pump_Until([&] { return c->InBuffers.Count() == 1; }));
    // b's datagram would have come by now, ahead of c's, on the loopback.
    b->Write(hello.data(), int32_t(hello.size()), nullptr, 0, false, false);
    Pump_Now();
    EXPECT_EQ(b->InBuffers.Count(), 0);
}

TEST_F(TransportTest, ReceivedDatagramsAreCheckedMeasuredAndFitTheReader)
{
    auto t = Make<IPXInterfaceClass>(Bound_To(1));
    ASSERT_TRUE(t->Open_Socket(0x6000));
    ASSERT_TRUE(t->Set_Socket_Async());
    // Port 0 lets the system pick a free one.
    TestPeer peer(Ipv4(127, 0, 0, 2, 0));
    const Ipv4Endpoint to = Ipv4(127, 0, 0, 1, t->LocalNode[4] << 8 | t->LocalNode[5]);
    peer.Send(Packet(1), to, true);                        // check word wrong
    peer.Send_Raw({1, 2, 3}, to);                          // shorter than a check word
    peer.Send_Raw({0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}, to);  // no room for a header
    peer.Send(std::vector<uint8_t>(700, 1), to);           // past the receive buffer
    std::vector<uint8_t> longer = Packet(1);
    longer.resize(20, 1);
    peer.Send(longer, to);
    peer.Send(Packet(2), to);
    peer.Send(Packet(3), to);
    // The bad datagrams were sent ahead of the three good ones, so once those are queued the
    // counters below are final. The two short ones are the three-byte datagram and the one with
    // seven bytes after its check word.
    ASSERT_TRUE(Pump_Until([&] { return t->InBuffers.Count() == 3; }));
    EXPECT_EQ(t->Stats.BadCRC, 1);
    EXPECT_EQ(t->Stats.Short, 2);
    EXPECT_EQ(t->Stats.Oversized, 1);

    // A reader whose buffer is too small loses that packet, not the next.
    uint8_t small[12];
    uint8_t buffer[640];
    uint8_t address[10];
    int32_t length = sizeof(small);
    int32_t address_length = sizeof(address);
    // The first packet in the queue has 20 bytes and does not fit in 12, so it is discarded and
    // the same call goes on to the next one, which has 10.
    EXPECT_EQ(t->Read(small, &length, address, &address_length), 10);
    EXPECT_EQ(small[4], 2);
    EXPECT_EQ(t->Stats.ReadTooSmall, 1);
    length = sizeof(buffer);
    // Four bytes cannot hold a ten-byte address. That discards the last packet, and with the queue
    // empty the result is 0.
    address_length = 4;
    EXPECT_EQ(t->Read(buffer, &length, address, &address_length), 0);
    EXPECT_EQ(t->Stats.ReadTooSmall, 2);
    EXPECT_EQ(t->Pool_In_Use(WinsockInterfaceClass::POOL_IN), 0);
}

TEST_F(TransportTest, PacketLossDropsDrawsUpToItsPercentage)
{
    LoopbackFabric fabric;
    LoopbackFabric::Install(&fabric);
    // With packet loss switched on, starting a transport can show a warning box, so a silent
    // handler answers it.
    const auto old = Set_Message_Box_Handler([](HWND, const char*, const char*, uint32_t) { return IDOK; });
    WinsockInterfaceClass::Set_Packet_Loss(10);
    auto t = Make<UDPInterfaceClass>(TestHooksType{});
    ASSERT_TRUE(t->Open_Socket(0));
    ASSERT_TRUE(t->Set_Socket_Async());
    // The copy has the same state as the generator the transport draws from, so it foretells the
    // draws. It must be taken after the socket is opened and before the first packet, and nothing
    // else may draw from NonSync_Random in between.
    R250RandomClass draws = NonSync_Random;
    int32_t expected = 0;
    const std::vector<uint8_t> packet = Packet(9);
    // On the wire a four-byte little-endian check word precedes the packet.
    std::vector<uint8_t> datagram(4 + packet.size());
    Write_LE32(datagram.data(), WinsockInterfaceClass::Packet_CRC(packet.data(), int32_t(packet.size())));
    std::copy(packet.begin(), packet.end(), datagram.begin() + 4);
    for (int32_t i = 0; i < 300; ++i) {
        // The comparison includes the limit, so a setting of 10 drops the draws 0 to 10, which are
        // 11 of 100 values or about 33 of the 300 packets.
        expected += draws(0, 99) <= 10 ? 1 : 0;
        ASSERT_TRUE(fabric.Inject(Ipv4(10, 0, 0, 9, 1234), Ipv4(10, 0, 0, 1, 1234), datagram.data(),
                                  int32_t(datagram.size())));
        Pump_Now();
    }
    EXPECT_EQ(t->Stats.Lost, expected);
    // Without a fair number of losses the equality above would say little.
    EXPECT_GT(expected, 10);
    EXPECT_EQ(t->InBuffers.Count(), 300 - expected);
    t->Shutdown();
    Set_Message_Box_Handler(old);
}

TEST_F(TransportTest, UdpDestinationsFollowTheRouterAndTheDirectFlag)
{
    UDPInterfaceClass t{TestHooksType{}};
    WinsockBufferType record{};
    const uint8_t peer[4] = {10, 1, 2, 3};
    // The node begins after the four network bytes, and its first four bytes are the IP address.
    std::memcpy(record.Address + 4, peer, 4);
    struct Case {
        bool Alternate;
        bool ViaRouter;
        bool Direct;
        Ipv4Endpoint To;
    };
    // Through the router the peer's address stays and just the port changes, from 1234 to 1237;
    // the direct flag cancels that. The alternate socket leads to port 1235 on the loopback
    // whatever the other two flags say.
    const Case cases[] = {
        {false, false, false, Ipv4(10, 1, 2, 3, 1234)}, {false, false, true, Ipv4(10, 1, 2, 3, 1234)},
        {false, true, false, Ipv4(10, 1, 2, 3, 1237)},  {false, true, true, Ipv4(10, 1, 2, 3, 1234)},
        {true, false, false, Ipv4(127, 0, 0, 1, 1235)}, {true, true, true, Ipv4(127, 0, 0, 1, 1235)},
    };
    for (const Case& c : cases) {
        Session.ViaPacketRouter = c.ViaRouter;
        record.IsDirect = c.Direct;
        EXPECT_EQ(t.Destination_Of(record, c.Alternate), c.To);
    }
    // The router running here is reached on the loopback.
    Session.ViaPacketRouter = false;
    // When the destination equals the local router's address, the loopback address replaces it.
    // SetUp zeroes that address again for the next test.
    std::memcpy(Session.LocalRouterAddress.NodeAddress, peer, 4);
    EXPECT_EQ(t.Destination_Of(record, false), Ipv4(127, 0, 0, 1, 1234));
}

TEST_F(TransportTest, UdpBroadcastGoesToEachListedAddress)
{
    const HWND window = MainWindow;
    MainWindow = nullptr;
    UDPInterfaceClass t{TestHooksType{}};
    const std::vector<uint8_t> packet = Packet(4);
    const IPXAddressClass everyone;
    // With no address listed, a broadcast queues nothing at all.
    t.Write(packet.data(), int32_t(packet.size()), &everyone, 10, false, false);
    EXPECT_EQ(t.OutBuffers.Count(), 0);
    t.Add_Broadcast_Address("192.168.0.255");
    // Text that is no address is ignored, so the list ends up with two entries and not three.
    t.Add_Broadcast_Address("not an address");
    t.Add_Broadcast_Address("10.0.0.2");
    ASSERT_EQ(t.BroadcastAddresses.size(), 2u);
    EXPECT_EQ(t.BroadcastAddresses[0], (std::array<uint8_t, 4>{0xC0, 0xA8, 0x00, 0xFF}));
    t.Write(packet.data(), int32_t(packet.size()), &everyone, 10, false, false);
    ASSERT_EQ(t.OutBuffers.Count(), 2);
    EXPECT_TRUE(t.OutBuffers[1]->IsBroadcast);
    EXPECT_EQ(t.OutBuffers[1]->Address[4], 10);
    EXPECT_EQ(t.OutBuffers[1]->Address[7], 2);
    t.Clear_Broadcast_Addresses();
    EXPECT_TRUE(t.BroadcastAddresses.empty());
    MainWindow = window;
}

TEST_F(TransportTest, UdpSourcesNameTheLocalRouterAndDropOwnAddresses)
{
    LoopbackFabric fabric;
    LoopbackFabric::Install(&fabric);
    auto t = Make<UDPInterfaceClass>(Bound_To(5));
    ASSERT_TRUE(t->Open_Socket(0));
    ASSERT_TRUE(t->Set_Socket_Async());
    ASSERT_EQ(t->Num_Local_Addresses(), 1);
    const uint8_t router_node[6] = {9, 9, 9, 9, 0, 0};
    const uint8_t zero[4] = {};
    Session.LocalRouterAddress = IPXAddressClass(zero, router_node);
    const std::vector<uint8_t> packet = Packet(5);
    std::vector<uint8_t> datagram(4 + packet.size());
    Write_LE32(datagram.data(), WinsockInterfaceClass::Packet_CRC(packet.data(), int32_t(packet.size())));
    std::copy(packet.begin(), packet.end(), datagram.begin() + 4);
    const Ipv4Endpoint to = Ipv4(127, 0, 0, 5, 1234);
    const int32_t n = int32_t(datagram.size());
    // The source is the transport's own bound address, so this datagram is counted in Own and not
    // queued.
    fabric.Inject(Ipv4(127, 0, 0, 5, 1234), to, datagram.data(), n);  // own
    fabric.Inject(Ipv4(127, 0, 0, 1, 1237), to, datagram.data(), n);  // the local router
    fabric.Inject(Ipv4(10, 7, 0, 1, 1234), to, datagram.data(), n);
    Pump_Now();
    EXPECT_EQ(t->Stats.Own, 1);
    ASSERT_EQ(t->InBuffers.Count(), 2);
    EXPECT_EQ(std::memcmp(t->InBuffers[0]->Address, &Session.LocalRouterAddress, 10), 0);
    // An ordinary sender is stored with network zero, its IP address in the node and two zero
    // bytes; its port is not kept.
    const uint8_t peer[10] = {0, 0, 0, 0, 10, 7, 0, 1, 0, 0};
    EXPECT_EQ(std::memcmp(t->InBuffers[1]->Address, peer, 10), 0);

    // Sent on the fabric: check word and packet, to port 1234 of the peer.
    const IPXAddressClass back(zero, peer + 4);
    t->Write(packet.data(), int32_t(packet.size()), &back, 10, false, false);
    Pump_Now();
    ASSERT_FALSE(fabric.Sent.empty());
    EXPECT_EQ(fabric.Sent.back().To, Ipv4(10, 7, 0, 1, 1234));
    // The bytes sent equal the ones injected before, so sending and receiving agree on the check
    // word and its place.
    EXPECT_EQ(fabric.Sent.back().Bytes, datagram);
    t->Shutdown();
}

// A transport that keeps what it is given.
class SpyTransport : public WinsockInterfaceClass {
public:
    // The bytes are copied, so a log entry stays valid after the caller changes or frees its
    // buffer.
    struct Sent {
        std::vector<uint8_t> Packet;
        IPXAddressClass To;
        bool Broadcast;
        bool Alternate;
        bool Direct;
    };
    void Write(const void* buf, int32_t length, const void* address, int32_t, bool alternate, bool direct) override
    {
        const auto* b = static_cast<const uint8_t*>(buf);
        // The address is read without a test, so this transport must be given one; a broadcast is
        // logged with a default address instead.
        Log.push_back({{b, b + length}, *static_cast<const IPXAddressClass*>(address), false, alternate, direct});
    }
    void Broadcast(const void* buf, int32_t length, bool alternate) override
    {
        const auto* b = static_cast<const uint8_t*>(buf);
        Log.push_back({{b, b + length}, IPXAddressClass(), true, alternate, false});
    }
    std::vector<Sent> Log;
};

class GlobalChannelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The connections send through this global, so it has to point to the spy before a test
        // sends anything.
        PacketTransport = &Spy;
        Session.ViaPacketRouter = false;
        Channel.Init();
    }
    void TearDown() override
    {
        PacketTransport = nullptr;
        Session.ViaPacketRouter = false;
        ChatRows.Router_Mask_Of = nullptr;
    }
    static IPXAddressClass Peer(uint8_t n)
    {
        const uint8_t net[4] = {0, 0, 0, 1};
        const uint8_t node[6] = {10, 0, 0, n, 0, 0};
        return IPXAddressClass(net, node);
    }

    SpyTransport Spy;
    // 100 is the longest payload accepted, 0x1234 the product number and 0xABCD the magic number
    // at the start of a packet; the tests below rely on these values.
    IPXGlobalConnClass Channel{4, 4, 100, 0x1234, 0xABCD};
};

TEST_F(GlobalChannelTest, PacketLayoutAndNoAckWithoutAddress)
{
    const uint8_t payload[3] = {7, 8, 9};
    const IPXAddressClass to = Peer(2);
    ASSERT_TRUE(Channel.Send_Packet(payload, 3, &to, true));
    // Without an address the packet is broadcast, and the wish for an acknowledgement is set
    // aside: it leaves as PACKET_DATA_NOACK.
    ASSERT_TRUE(Channel.Send_Packet(payload, 3, nullptr, true));
    EXPECT_FALSE(Channel.Send_Packet(payload, 101, &to, true));
    // Static, because the clock is a plain function and the lambda given for it cannot capture.
    static uint32_t now = 0;
    now = 100000;
    Set_Clock_Source([] { return now; });
    Channel.Service_Send_Queue();
    ASSERT_EQ(Spy.Log.size(), 2u);
    EXPECT_FALSE(Spy.Log[0].Broadcast);
    EXPECT_TRUE(Spy.Log[1].Broadcast);
    EXPECT_EQ(Spy.Log[1].Packet[2], PACKET_DATA_NOACK);
    EXPECT_EQ(Spy.Log[1].Packet[4], 1);  // one ID sequence for both codes
    Spy.Log.clear();
    // One second is enough for the resend to fall due.
    now += 1000;
    Channel.Service_Send_Queue();
    Set_Clock_Source(nullptr);
    // The acknowledged packet is resent, the other never.
    ASSERT_EQ(Spy.Log.size(), 1u);
    // The layout is the magic number, low byte first, then the packet code, the router mask, a
    // four-byte ID, the product number and the payload from byte 10.
    EXPECT_EQ(Spy.Log[0].Packet, (std::vector<uint8_t>{0xCD, 0xAB, 0, 0, 0, 0, 0, 0, 0x34, 0x12, 7, 8, 9}));
    EXPECT_TRUE(Spy.Log[0].To.Same_Bytes(to));
    EXPECT_EQ(Channel.Queue->SendCount, 1);
    // The packet sent without acknowledgement has left the queue, so slot 0 now holds the packet
    // to Peer(2), which is still waiting for its answer.
    const SendQueueType* broadcast_slot = Channel.Queue->Get_Send(0);
    EXPECT_EQ(broadcast_slot->Buffer[2], PACKET_DATA_ACK);
}

TEST_F(GlobalChannelTest, DuplicatesKnownBySenderAndIdReadInArrivalOrder)
{
    const std::vector<uint8_t> p5 = TestPeer::Packet(0xABCD, PACKET_DATA_ACK, 5, {1}, 0x1234);
    const std::vector<uint8_t> p1 = TestPeer::Packet(0xABCD, PACKET_DATA_NOACK, 1, {2}, 0x4321);
    EXPECT_TRUE(Channel.Receive_Packet(p5.data(), int32_t(p5.size()), Peer(1)));
    // A repeated packet is accepted and acknowledged again, since the first acknowledgement may
    // have been lost, but it is stored once. The same ID from another sender is a different
    // packet, which makes three stored in all.
    EXPECT_TRUE(Channel.Receive_Packet(p5.data(), int32_t(p5.size()), Peer(1)));
    EXPECT_TRUE(Channel.Receive_Packet(p5.data(), int32_t(p5.size()), Peer(2)));
    EXPECT_TRUE(Channel.Receive_Packet(p1.data(), int32_t(p1.size()), Peer(3)));
    EXPECT_EQ(Channel.Queue->ReceiveCount, 3);
    // Acknowledged each time, to its sender.
    ASSERT_EQ(Spy.Log.size(), 3u);
    EXPECT_EQ(Spy.Log[1].Packet, (std::vector<uint8_t>{0xCD, 0xAB, 2, 0, 5, 0, 0, 0, 0x34, 0x12}));
    EXPECT_TRUE(Spy.Log[2].To.Same_Bytes(Peer(2)));

    // Foreign magic and packets shorter than the header are refused.
    const std::vector<uint8_t> foreign = TestPeer::Packet(0x1111, PACKET_DATA_NOACK, 1, {}, 0);
    EXPECT_FALSE(Channel.Receive_Packet(foreign.data(), int32_t(foreign.size()), Peer(1)));
    // A length of 9 is one byte less than the header.
    EXPECT_FALSE(Channel.Receive_Packet(p1.data(), 9, Peer(1)));

    uint8_t buffer[64];
    int32_t length = 0;
    IPXAddressClass from;
    uint16_t product = 0;
    // ID 5 arrived ahead of ID 1 and is read first, so the order is that of arrival and not of the
    // IDs.
    const uint8_t expected_payload[3] = {1, 1, 2};
    const uint8_t expected_sender[3] = {1, 2, 3};
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(Channel.Get_Packet(buffer, sizeof(buffer), &length, &from, &product));
        // A packet can be read once, and the next one becomes available after
        // Service_Receive_Queue has removed it. A caller must therefore service the queue between
        // two reads.
        EXPECT_FALSE(Channel.Get_Packet(buffer, sizeof(buffer), &length, &from, &product));
        EXPECT_EQ(length, 1);
        EXPECT_EQ(buffer[0], expected_payload[i]);
        EXPECT_TRUE(from.Same_Bytes(Peer(expected_sender[i])));
        Channel.Service_Receive_Queue();
    }
    EXPECT_EQ(product, 0x4321);
    EXPECT_EQ(Channel.Queue->ReceiveCount, 0);
}

TEST_F(GlobalChannelTest, AcknowledgementsAndFailedPackets)
{
    const uint8_t payload[1] = {1};
    const IPXAddressClass to = Peer(4);
    ASSERT_TRUE(Channel.Send_Packet(payload, 1, &to, true));
    ASSERT_TRUE(Channel.Send_Packet(payload, 1, &to, true));
    // The acknowledgement names ID 1, the second packet sent, so slot 0 must stay unacknowledged.
    const std::vector<uint8_t> ack = TestPeer::Packet(0xABCD, PACKET_ACK, 1, {}, 0x1234);
    EXPECT_TRUE(Channel.Receive_Packet(ack.data(), int32_t(ack.size()), to));
    EXPECT_FALSE(Channel.Queue->Get_Send(0)->IsACK);
    EXPECT_TRUE(Channel.Queue->Get_Send(1)->IsACK);
    // Both records are marked as failed by hand and differ just in their acknowledgement; one of
    // them is discarded and one remains.
    Channel.Queue->Get_Send(0)->IsFailed = 1;
    Channel.Queue->Get_Send(1)->IsFailed = 1;
    EXPECT_EQ(Channel.Discard_Failed_Packets(), 1);
    EXPECT_EQ(Channel.Queue->SendCount, 1);
}

TEST_F(GlobalChannelTest, RouterGamesStampTheReceiversBitOrDrop)
{
    Session.ViaPacketRouter = true;
    const uint8_t router_node[6] = {1, 1, 1, 1, 0, 0};
    const uint8_t zero[4] = {};
    Session.RouterAddress = IPXAddressClass(zero, router_node);
    IPXConnClass connection(4, 4, 100, 0x5555, nullptr, 2, nullptr);
    connection.Address = Peer(6);
    // Router_Mask_Of is not set at this point, so no bit is found for the receiver and the packet
    // must be dropped, not sent with an empty mask.
    std::vector<uint8_t> packet = TestPeer::Packet(0x5555, PACKET_DATA_ACK, 0, {1, 2});
    // The router knows nobody.
    EXPECT_FALSE(connection.Send_To(packet.data(), int32_t(packet.size()), Peer(6), nullptr, false));
    EXPECT_TRUE(Spy.Log.empty());
    // For Peer(6) the fourth node byte is 6, so the mask is 1 << 6 = 0x40. It travels in byte 3
    // while the packet itself is addressed to the router.
    ChatRows.Router_Mask_Of = [](const IPXAddressClass& a) { return uint8_t(1u << (a.NodeAddress[3] % 8)); };
    EXPECT_TRUE(connection.Send(packet.data(), int32_t(packet.size()), nullptr, 0, false));
    ASSERT_EQ(Spy.Log.size(), 1u);
    EXPECT_EQ(Spy.Log[0].Packet[3], 1u << 6);
    EXPECT_TRUE(Spy.Log[0].To.Same_Bytes(Session.RouterAddress));
    // The global channel without redirection goes straight, marked direct.
    Channel.RouterRedirect = false;
    EXPECT_TRUE(Channel.Send_To(packet.data(), int32_t(packet.size()), Peer(6), nullptr, false));
    ASSERT_EQ(Spy.Log.size(), 2u);
    EXPECT_TRUE(Spy.Log[1].Direct);
    // The bit stamped by the earlier send must not remain in a packet that goes direct.
    EXPECT_EQ(Spy.Log[1].Packet[3], 0);
    EXPECT_TRUE(Spy.Log[1].To.Same_Bytes(Peer(6)));
}

}  // namespace

namespace {

TEST_F(TransportTest, TheMainWindowHandsOverOnlyTheTransportsMessages)
{
    // With no transport in PacketTransport there is nobody to take the message, and the answer is
    // -1.
    EXPECT_EQ(Transport_Socket_Event(MainWindow, UDP_SOCKET_MESSAGE, 0, FD_READ), -1);
    LoopbackFabric fabric;
    LoopbackFabric::Install(&fabric);
    auto t = std::make_unique<UDPInterfaceClass>(Bound_To(6));
    ASSERT_TRUE(t->Open_Socket(0));
    PacketTransport = t.get();
    struct Case {
        uint32_t Message;
        int32_t Answer;
    };
    // The answer 0 means the message was taken. A UDP transport takes its two own messages; the
    // IPX message and WM_PAINT are left to the window.
    for (const Case& c : {Case{UDP_SOCKET_MESSAGE, 0}, Case{UDP_ALTERNATE_MESSAGE, 0}, Case{IPX_SOCKET_MESSAGE, -1},
                          Case{WM_PAINT, -1}}) {
        EXPECT_EQ(Transport_Socket_Event(MainWindow, c.Message, WPARAM(t->Socket), FD_READ), c.Answer) << c.Message;
    }
    // The sync dump names the transport's local addresses.
    EXPECT_NE(Sync_Dump_Text(nullptr).find("Local address: 127.0.0.6\n"), std::string::npos);
    // The pointer is cleared after the sync dump, which needs the transport for its addresses, and
    // before the transport is destroyed.
    PacketTransport = nullptr;
    t->Shutdown();
}

}  // namespace
