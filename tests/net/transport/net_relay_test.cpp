/*
 * Runs the net_relay program as a child process and checks, over loopback UDP, that it forwards
 * datagrams between its endpoints, puts an alias in place of the sender's address and repeats its
 * faults for an equal seed. Start_Relay looks for free ports and hands back the one on which
 * Relay::Start succeeded, or 0. The endpoints are then plain TestPeer sockets or, in the last
 * test, two Machine objects that run the UDP transport and a connection in two processes. Endpoint
 * 127.0.0.n is reached as 127.0.1.n, so a datagram sent to the alias passes through the relay. The
 * relay must be stopped before its log is read.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/surface/ddraw_setup.h"
#include "net/session/session.h"
#include "net/test_peer.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/ipx_conn.h"
#include "net/transport/udp_interface.h"
#include "platform/win32/win32.h"

// POSIX leaves the declaration of environ to the program that uses it; posix_spawn below passes it
// on.
extern char** environ;

namespace {

// A net_relay process: started with its arguments, stopped by closing its
// standard input.
class Relay {
public:
    // False when it did not come up (a port taken): try other ports.
    bool Start(const std::vector<std::string>& args)
    {
        int in[2];
        int out[2];
        // Close-on-exec keeps these four descriptors out of the child; the copies made by adddup2
        // do not carry the flag. Without it the child would hold the write end of its own standard
        // input and never see it end.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> all = {NET_RELAY_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers refer to the strings inside all, so that vector must be complete before
        // this loop and must not grow until the spawn is done.
        for (std::string& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&Pid, NET_RELAY_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // The child's ends are closed here by now. If out[1] stayed open in this process, the read
        // below could not report the end of file when the child exits early.
        In = in[1];
        Out = out[0];
        if (spawned != 0) {
            Pid = -1;
            return false;
        }
        // "ready" within five seconds.
        std::string text;
        pollfd p{Out, POLLIN, 0};
        while (text.find("ready\n") == std::string::npos && ::poll(&p, 1, 5000) > 0) {
            char c[64];
            const ssize_t n = ::read(Out, c, sizeof(c));
            // Zero means the program ended without reporting ready, as with a taken port or bad
            // arguments, so there is no need to wait out the poll.
            if (n <= 0) {
                break;
            }
            // The word may arrive split over several reads, so the search runs over the text
            // gathered so far.
            text.append(c, size_t(n));
        }
        if (text.find("ready\n") == std::string::npos) {
            Stop();
            return false;
        }
        return true;
    }
    // The exit status.
    int Stop()
    {
        // Closing the pipe is the request to end, so it has to come before waitpid; the other way
        // round both processes would wait for each other.
        if (In >= 0) {
            ::close(In);
            In = -1;
        }
        // This value is returned when there is no process to wait for, as on a second call.
        // Otherwise it is the raw wait status: 0 is a normal exit with code 0, while exit code 2
        // reads as 512 on Linux.
        int status = -1;
        if (Pid > 0) {
            ::waitpid(Pid, &status, 0);
            Pid = -1;
        }
        if (Out >= 0) {
            ::close(Out);
            Out = -1;
        }
        return status;
    }
    // A failed ASSERT returns from the test early; the process is still ended and reaped here.
    ~Relay() { Stop(); }

    pid_t Pid = -1;
    int In = -1;
    int Out = -1;
};

// A file that cannot be opened gives an empty string, not an error.
std::string Read_File(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A port base unlikely to be taken by another test program at the moment.
uint16_t Port_Base(int attempt)
{
    // Process 1000 at attempt 1 gets 7000 + 97 = 7097, so port 27097. The result lies in 20000 to
    // 49999, which leaves room for P + 1.
    return uint16_t(20000 + ((::getpid() * 7 + attempt * 97) % 30000));
}

// A relay for endpoints 127.0.0.1..n on port P (and P + 1), with faults.
uint16_t Start_Relay(Relay& relay, int n, const std::vector<std::string>& faults, const std::string& log = "")
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const uint16_t port = Port_Base(attempt);
        std::vector<std::string> args;
        for (int k = 1; k <= n; ++k) {
            args.insert(args.end(), {"--endpoint", "127.0.0." + std::to_string(k)});
        }
        args.insert(args.end(), {"--ports", std::to_string(port) + "-" + std::to_string(port + 1), "--max-seconds",
                                 "60"});
        args.insert(args.end(), faults.begin(), faults.end());
        if (!log.empty()) {
            args.insert(args.end(), {"--log", log});
        }
        if (relay.Start(args)) {
            return port;
        }
    }
    // Port_Base never yields 0, so callers can test for it as failure.
    return 0;
}

TEST(NetRelay, EndpointsSeeEachOtherAtTheirAliasesAndStrangersAreDropped)
{
    const std::string log = testing::TempDir() + "relay_aliases.log";
    Relay relay;
    const uint16_t port = Start_Relay(relay, 3, {}, log);
    ASSERT_NE(port, 0);
    TestPeer a(Ipv4(127, 0, 0, 1, port));
    TestPeer b(Ipv4(127, 0, 0, 2, port));
    TestPeer c(Ipv4(127, 0, 0, 3, port + 1));
    TestPeer stranger(Ipv4(127, 0, 0, 9, port));
    ASSERT_TRUE(a.Bound && b.Bound && c.Bound && stranger.Bound);

    a.Send({1, 2, 3}, Ipv4(127, 0, 1, 2, port));
    auto got = b.Receive();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->From, Ipv4(127, 0, 1, 1, port));
    EXPECT_EQ(got->Packet, (std::vector<uint8_t>{1, 2, 3}));

    // From c's second port to a: a sees it at c's alias, that port.
    c.Send({4}, Ipv4(127, 0, 1, 1, port));
    got = a.Receive();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->From, Ipv4(127, 0, 1, 3, port + 1));

    // The stranger sends first: if its packet were forwarded, b would read {9} before {5}. That
    // shows the drop without waiting for a timeout.
    stranger.Send({9}, Ipv4(127, 0, 1, 2, port));
    a.Send({5}, Ipv4(127, 0, 1, 2, port));
    got = b.Receive();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Packet, (std::vector<uint8_t>{5}));
    EXPECT_EQ(relay.Stop(), 0);
    EXPECT_NE(Read_File(log).find("strangers 1\n"), std::string::npos);
    EXPECT_NE(Read_File(log).find("127.0.0.1 -> 127.0.0.2: forwarded 2 dropped 0"), std::string::npos);
}

TEST(NetRelay, EqualSeedsGiveEqualFaults)
{
    auto run = [](const std::string& seed) {
        const std::string log = testing::TempDir() + "relay_seed_" + seed + ".log";
        Relay relay;
        const uint16_t port =
            Start_Relay(relay, 2, {"--loss", "20", "--dup", "10", "--reorder", "10", "--seed", seed}, log);
        // EXPECT is used because ASSERT cannot return from a lambda that yields a value.
        EXPECT_NE(port, 0);
        TestPeer a(Ipv4(127, 0, 0, 1, port));
        TestPeer b(Ipv4(127, 0, 0, 2, port));
        // Few enough to fit the relay's socket buffer before it reads them.
        for (int i = 0; i < 100; ++i) {
            a.Send({uint8_t(i)}, Ipv4(127, 0, 1, 2, port));
        }
        EXPECT_EQ(relay.Stop(), 0);
        return Read_File(log);
    };
    const std::string first = run("7");
    // An unreadable log would be an empty string, and two of those would compare equal below.
    EXPECT_NE(first.find("dropped"), std::string::npos);
    EXPECT_EQ(first, run("7"));
    EXPECT_NE(first, run("8"));
}

TEST(NetRelay, RefusesBadArguments)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--endpoint", "127.0.0.1", "--ports", "5000"},
             {"--endpoint", "127.0.0.1", "--endpoint", "10.0.0.2", "--ports", "5000"},
             {"--endpoint", "127.0.0.1", "--endpoint", "127.0.0.2", "--ports", "0"},
             {"--endpoint", "127.0.0.1", "--endpoint", "127.0.0.2", "--ports", "5000", "--loss", "101"},
         }) {
        Relay relay;
        // A program that exits closes its end of the pipe, so Start returns at once instead of
        // after five seconds.
        EXPECT_FALSE(relay.Start(args));
        EXPECT_NE(relay.Stop(), 0);
    }
}

// One machine of the connection test: a UDP transport bound to its
// endpoint and a private connection to the other machine's alias.
struct Machine {
    static LRESULT Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
    {
        if (Transport_Socket_Event(window, message, wparam, lparam) == 0) {
            return 0;
        }
        return DefWindowProcA(window, message, wparam, lparam);
    }

    // The window, the port numbers and PacketTransport are globals of the process, so a process
    // can hold one Machine at a time; the test forks to get two.
    Machine(uint8_t self, uint8_t other, uint16_t port)
    {
        Reset_Window_Layer();
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = Proc;
        window_class.lpszClassName = "RelayMain";
        RegisterClassA(&window_class);
        MainWindow = CreateWindowExA(0, "RelayMain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        UDP_Game_Port = port;
        UDP_Alternate_Port = uint16_t(port + 1);
        TestHooksType hooks;
        hooks.HasNetBind = true;
        hooks.NetBind = {127, 0, 0, self};
        Transport = std::make_unique<UDPInterfaceClass>(hooks);
        PacketTransport = Transport.get();
        Opened = Transport->Open_Socket(0) && Transport->Set_Socket_Async();
        const uint8_t zero[4] = {};
        // This is the relay's alias of the other machine. With 127.0.0.other the packets would go
        // straight there and meet no faults.
        const uint8_t node[6] = {127, 0, 1, other, 0, 0};
        const IPXAddressClass peer(zero, node);
        Connection = std::make_unique<IPXConnClass>(16, 16, 64, 0x7777, &peer, other, nullptr);
        Connection->Init();
    }
    ~Machine()
    {
        // The connection goes first, and the global pointer is cleared before the transport it
        // points to is freed.
        Connection.reset();
        PacketTransport = nullptr;
        Transport.reset();
        MainWindow = nullptr;
        Reset_Window_Layer();
        UDP_Game_Port = 1234;
        UDP_Alternate_Port = 1236;
    }
    // Pumps, hands every datagram to the connection and services it.
    void Step()
    {
        MSG msg;
        // Dispatching reaches Proc, which lets the transport take in waiting datagrams; the Read
        // loop below then finds them queued.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        uint8_t buffer[640];
        uint8_t address[64];
        bool any = false;
        for (;;) {
            int32_t length = sizeof(buffer);
            int32_t address_length = sizeof(address);
            if (Transport->Read(buffer, &length, address, &address_length) == 0) {
                break;
            }
            Connection->Receive_Packet(buffer, length);
            any = true;
        }
        Connection->Service();
        // Pacing while nothing arrives: resends are due by the clock.
        if (!any) {
            ::poll(nullptr, 0, 2);
        }
    }

    std::unique_ptr<UDPInterfaceClass> Transport;
    std::unique_ptr<IPXConnClass> Connection;
    bool Opened = false;
};

TEST(NetRelay, AcknowledgedPacketsArriveOnceInOrderThroughFaults)
{
    constexpr int32_t COUNT = 100;
    Relay relay;
    const uint16_t port = Start_Relay(relay, 2, {"--loss", "10", "--dup", "5", "--reorder", "5", "--seed", "3"});
    ASSERT_NE(port, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so the relay's destructor and the test framework's own
    // ending do not run in it as well. The inner block destroys its Machine first.
    if (child == 0) {
        // The other machine: sends COUNT acknowledged packets, done when all
        // are acknowledged.
        int code = 1;
        {
            Machine m(2, 1, port);
            int32_t next = 0;
            const uint32_t start = Get_Msec_Count();
            while (m.Opened && Get_Msec_Count() - start < 20000) {
                // When the packet is refused, next keeps its value and the same number is tried
                // again after a Step has made room.
                while (next < COUNT && m.Connection->Send_Packet(&next, 4, true)) {
                    ++next;
                }
                m.Step();
                if (next == COUNT && m.Connection->Queue->SendCount == 0) {
                    code = 0;
                    break;
                }
            }
        }
        ::_exit(code);
    }
    Machine m(1, 2, port);
    ASSERT_TRUE(m.Opened);
    std::vector<int32_t> got;
    int status = -1;
    bool child_done = false;
    const uint32_t start = Get_Msec_Count();
    // The limit is longer than the child's 20 seconds, so a stuck child can still report code 1
    // itself. The parent keeps stepping until the child is gone, because the child needs the last
    // acknowledgements.
    while (Get_Msec_Count() - start < 25000 && !child_done) {
        m.Step();
        int32_t value = 0;
        int32_t length = 0;
        while (m.Connection->Get_Packet(&value, 4, &length)) {
            got.push_back(value);
        }
        child_done = ::waitpid(child, &status, WNOHANG) == child;
    }
    int32_t value = 0;
    int32_t length = 0;
    while (m.Connection->Get_Packet(&value, 4, &length)) {
        got.push_back(value);
    }
    if (!child_done) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(child_done);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<int32_t> expected(COUNT);
    for (int32_t i = 0; i < COUNT; ++i) {
        expected[size_t(i)] = i;
    }
    // A lost, repeated or swapped packet makes the two lists differ.
    EXPECT_EQ(got, expected);
}

}  // namespace
