#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/clock.h"
#include "platform/win32/win32.h"
#include "platform/winsock/winsock.h"

namespace {

// Lies above WM_USER (0x400), where windows may define their own messages, so no system message is
// taken for it.
constexpr uint32_t SOCKET_MESSAGE = 0x474;

struct SocketEvent {
    SOCKET Socket;
    uint32_t Event;
};
std::vector<SocketEvent> Events;

LRESULT Socket_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == SOCKET_MESSAGE) {
        // The socket comes in wparam and the event in the low word of lparam; the high word, an
        // error code, is not kept.
        Events.push_back({SOCKET(wparam), WSAGETSELECTEVENT(lparam)});
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// Moves only when a test adds to it and is not set back between tests, so tests rely on
// differences and not on the value 5000.
uint32_t Now = 5000;
uint32_t Fake_Clock()
{
    return Now;
}

class WinsockTest : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Window_Layer();
        Events.clear();
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = Socket_Proc;
        window_class.lpszClassName = "Sockets";
        ASSERT_NE(RegisterClassA(&window_class), 0);
        Window = CreateWindowExA(0, "Sockets", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(Window, nullptr);
        WSADATA data;
        // Counts as one startup, which the WSACleanup of TearDown gives back.
        ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    }
    void TearDown() override
    {
        // TearDown runs even after a failed ASSERT, so a test that stops early leaves neither its
        // fabric nor its fake clock to the next one.
        LoopbackFabric::Install(nullptr);
        WSACleanup();
        Reset_Window_Layer();
        Set_Clock_Source(nullptr);
    }

    // A socket bound to a free port of 127.0.0.1, and that endpoint.
    SOCKET Bound(Ipv4Endpoint& at)
    {
        const SOCKET s = winsock::Open_Datagram();
        EXPECT_NE(s, INVALID_SOCKET);
        // Port 0 lets the system choose, so the real port is known only after Bind and has to be
        // asked for. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(winsock::Bind(s, Ipv4(127, 0, 0, 1, 0)), 0);
        EXPECT_TRUE(winsock::Bound_Endpoint(s, at));
        return s;
    }

    // Pumps until a message of the socket arrives; the events seen.
    std::vector<uint32_t> Pump_Until_Event(SOCKET s)
    {
        std::vector<uint32_t> seen;
        MSG msg;
        const uint32_t start = Get_Msec_Count();
        // Gives up after 5000 ms with an empty list, which then fails the caller's comparison with
        // FD_READ.
        while (seen.empty() && Get_Msec_Count() - start < 5000) {
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                WaitMessage();
                continue;
            }
            DispatchMessageA(&msg);
            for (const SocketEvent& e : Events) {
                if (e.Socket == s) {
                    seen.push_back(e.Event);
                }
            }
            // Also drops events of other sockets that came in the same round.
            Events.clear();
        }
        return seen;
    }

    // Every message now waiting, dispatched; the socket events among them.
    std::vector<uint32_t> Drain(SOCKET s)
    {
        MSG msg;
        // Does not wait for anything to arrive, so an empty result shows that no event was posted
        // up to now.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        std::vector<uint32_t> seen;
        for (const SocketEvent& e : Events) {
            if (e.Socket == s) {
                seen.push_back(e.Event);
            }
        }
        Events.clear();
        return seen;
    }

    HWND Window = nullptr;
};

TEST_F(WinsockTest, StartupGrantsOnePointOneOnly)
{
    WSADATA data;
    // The low byte is the major version and the high byte the minor: 2.2 is asked for and 1.1
    // granted, while 1.0 is refused below. This startup comes on top of the one from SetUp, so the
    // library stays started after its cleanup.
    EXPECT_EQ(WSAStartup(0x0202, &data), 0);
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSAStartup(0x0001, &data), WSAVERNOTSUPPORTED);
    WSACleanup();
    WSACleanup();
    // Not started: sockets cannot be made.
    EXPECT_EQ(winsock::Open_Datagram(), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    // Starts again so that the WSACleanup in TearDown has a startup to match.
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
}

TEST_F(WinsockTest, ReadEventsOnePendingAndPostedAgainWhileDataRemain)
{
    Ipv4Endpoint a_at, b_at;
    const SOCKET a = Bound(a_at);
    const SOCKET b = Bound(b_at);
    ASSERT_EQ(WSAAsyncSelect(b, Window, SOCKET_MESSAGE, FD_READ | FD_WRITE), 0);
    // Registration tells at once that sending may start.
    EXPECT_EQ(Drain(b), (std::vector<uint32_t>{FD_WRITE}));

    // The lengths 3 and 4 differ, so the result of each receive tells which datagram came out and
    // in which order.
    ASSERT_EQ(winsock::Send_To(a, "one", 3, b_at), 3);
    ASSERT_EQ(winsock::Send_To(a, "two!", 4, b_at), 4);
    EXPECT_EQ(Pump_Until_Event(b), (std::vector<uint32_t>{FD_READ}));
    // No receive yet: no second FD_READ, although two datagrams wait.
    EXPECT_TRUE(Drain(b).empty());

    char buffer[16];
    Ipv4Endpoint from;
    ASSERT_EQ(winsock::Receive_From(b, buffer, sizeof(buffer), &from), 3);
    EXPECT_EQ(from, a_at);
    // Taking the first datagram allows the event again, and since "two!" still waits it is posted
    // at once. After the second receive nothing is left and no event follows.
    EXPECT_EQ(Drain(b), (std::vector<uint32_t>{FD_READ}));
    ASSERT_EQ(winsock::Receive_From(b, buffer, sizeof(buffer), &from), 4);
    EXPECT_EQ(std::memcmp(buffer, "two!", 4), 0);
    EXPECT_TRUE(Drain(b).empty());
    // A socket under WSAAsyncSelect does not block, so an empty queue is an error here and not a
    // wait.
    EXPECT_EQ(winsock::Receive_From(b, buffer, sizeof(buffer), &from), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    // Stopped: nothing more is posted.
    ASSERT_EQ(WSAAsyncSelect(b, Window, 0, 0), 0);
    ASSERT_EQ(winsock::Send_To(a, "x", 1, b_at), 1);
    // The datagram sent while unregistered is still queued, and registering again reports it.
    ASSERT_EQ(WSAAsyncSelect(b, Window, SOCKET_MESSAGE, FD_READ), 0);
    EXPECT_EQ(Pump_Until_Event(b), (std::vector<uint32_t>{FD_READ}));
    closesocket(a);
    closesocket(b);
}

TEST_F(WinsockTest, ErrorsOfBindReceiveAndClosedSockets)
{
    Ipv4Endpoint a_at, b_at;
    const SOCKET a = Bound(a_at);
    const SOCKET b = Bound(b_at);
    const SOCKET c = winsock::Open_Datagram();
    EXPECT_EQ(winsock::Bind(c, a_at), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);

    // A datagram longer than the buffer is reported and gone.
    char big[100] = {};
    ASSERT_EQ(winsock::Send_To(a, big, sizeof(big), b_at), int32_t(sizeof(big)));
    ASSERT_EQ(winsock::Send_To(a, "ok", 2, b_at), 2);
    ASSERT_EQ(WSAAsyncSelect(b, Window, SOCKET_MESSAGE, FD_READ), 0);
    ASSERT_EQ(Pump_Until_Event(b), (std::vector<uint32_t>{FD_READ}));
    char small[10];
    // 100 bytes do not fit in 10. The rest is thrown away and not kept for the next call, which
    // therefore returns the 2 bytes of "ok".
    EXPECT_EQ(winsock::Receive_From(b, small, sizeof(small), nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
    EXPECT_EQ(winsock::Receive_From(b, small, sizeof(small), nullptr), 2);

    EXPECT_EQ(winsock::Take_Error(b), 0);
    const int32_t open = winsock::Open_Socket_Count();
    EXPECT_EQ(closesocket(c), 0);
    EXPECT_EQ(winsock::Open_Socket_Count(), open - 1);
    EXPECT_EQ(closesocket(c), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(winsock::Send_To(c, "x", 1, b_at), SOCKET_ERROR);
    closesocket(a);
    closesocket(b);
}

TEST_F(WinsockTest, LocalInterfacesHoldTheLoopbackSortedByName)
{
    const std::vector<winsock::LocalInterface> list = winsock::Local_Interfaces();
    bool loopback = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            // Equal names are allowed, as one interface may have several addresses.
            EXPECT_LE(list[i - 1].Name, list[i].Name);
        }
        if (list[i].Loopback && list[i].Address[0] == 127) {
            loopback = true;
            EXPECT_EQ(list[i].Mask[0], 255);
        }
    }
    EXPECT_TRUE(loopback);
    char name[256];
    EXPECT_TRUE(winsock::Host_Name(name, sizeof(name)));
}

TEST(Ipv4Text, ParsesFourNumbersOnly)
{
    uint8_t a[4];
    ASSERT_TRUE(Parse_Ipv4("192.168.0.255", a));
    EXPECT_EQ(std::vector<uint8_t>(a, a + 4), (std::vector<uint8_t>{0xC0, 0xA8, 0x00, 0xFF}));
    // In turn: empty, too few numbers, a number over 255, text after the last number, and no
    // digits.
    for (const char* bad : {"", "1.2.3", "1.2.3.256", "1.2.3.4x", "a.b.c.d"}) {
        EXPECT_FALSE(Parse_Ipv4(bad, a)) << bad;
    }
}

TEST_F(WinsockTest, FabricCarriesAnySenderAfterItsLatency)
{
    // Must be in place before Inject, as the latency is measured on this clock.
    Set_Clock_Source(Fake_Clock);
    LoopbackFabric fabric;
    fabric.LatencyMsec = 30;
    LoopbackFabric::Install(&fabric);
    const SOCKET s = winsock::Open_Datagram();
    ASSERT_EQ(winsock::Bind(s, Ipv4(0, 0, 0, 0, 1234)), 0);
    const SOCKET t = winsock::Open_Datagram();
    // The bind fails, yet t stays open and sends below without a port of its own choosing.
    EXPECT_EQ(winsock::Bind(t, Ipv4(10, 0, 0, 1, 1234)), SOCKET_ERROR);
    ASSERT_EQ(WSAAsyncSelect(s, Window, SOCKET_MESSAGE, FD_READ), 0);

    EXPECT_TRUE(fabric.Inject(Ipv4(10, 9, 8, 7, 99), Ipv4(192, 168, 1, 5, 1234), "abc", 3));
    EXPECT_FALSE(fabric.Inject(Ipv4(10, 9, 8, 7, 99), Ipv4(192, 168, 1, 5, 1235), "abc", 3));
    EXPECT_TRUE(Drain(s).empty());
    Now += 30;
    EXPECT_EQ(Drain(s), (std::vector<uint32_t>{FD_READ}));
    char buffer[8];
    Ipv4Endpoint from;
    ASSERT_EQ(winsock::Receive_From(s, buffer, sizeof(buffer), &from), 3);
    EXPECT_EQ(from, Ipv4(10, 9, 8, 7, 99));

    // What fabric sockets send is kept, delivered or not.
    ASSERT_EQ(winsock::Send_To(t, "hi", 2, Ipv4(1, 2, 3, 4, 5)), 2);
    ASSERT_EQ(fabric.Sent.size(), 1u);
    EXPECT_EQ(fabric.Sent[0].To, Ipv4(1, 2, 3, 4, 5));
    EXPECT_EQ(fabric.Undelivered, 1);
    closesocket(s);
    closesocket(t);
}

}  // namespace
