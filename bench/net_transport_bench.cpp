// The datagram transport's speed: the check word over 8 to 636 bytes against
// memcpy and zlib's crc32; coding 100 events into a game packet and back
// against memcpy of their records; a loopback round trip through two
// transports (Write, FD_WRITE, FD_READ, Read) against bare sendto/recvfrom.
// "time_ratio" is our time over the reference's.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/event.h"
#include "game/frame_sync.h"
#include "game/queue.h"
#include "graphics/surface/ddraw_setup.h"
#include "net/transport/ipx_interface.h"
#include "platform/win32/win32.h"
#include "time_ratio.h"

namespace {

// Times three layers of the transport: the check word over a flat buffer, the packing of events
// into a packet and their unpacking, and a datagram sent from one transport to another. The first
// two work in memory and go through Time_Ratio with a plain copy or crc32 as the reference. The
// round trip needs a window, because socket notifications arrive as messages: Proc passes them to
// the transport in Live that owns the socket, and the timed loop pumps messages until the receiver
// has a packet.
void BM_CheckWord_vs_memcpy(benchmark::State& state)
{
    std::vector<uint8_t> data(size_t(state.range(0)), 0x5A);
    std::vector<uint8_t> copy(data.size());
    Time_Ratio(
        state,
        [&] { benchmark::DoNotOptimize(WinsockInterfaceClass::Packet_CRC(data.data(), int32_t(data.size()))); },
        [&] {
            std::memcpy(copy.data(), data.data(), data.size());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_CheckWord_vs_memcpy)->Arg(8)->Arg(64)->Arg(636);

void BM_CheckWord_vs_crc32(benchmark::State& state)
{
    std::vector<uint8_t> data(size_t(state.range(0)), 0x5A);
    Time_Ratio(
        state,
        [&] { benchmark::DoNotOptimize(WinsockInterfaceClass::Packet_CRC(data.data(), int32_t(data.size()))); },
        [&] { benchmark::DoNotOptimize(crc32(0, data.data(), uInt(data.size()))); });
}
BENCHMARK(BM_CheckWord_vs_crc32)->Arg(8)->Arg(64)->Arg(636);

// 100 events: runs of orders for 5 units, sales and their frame record.
void BM_Code_100_Events_vs_memcpy(benchmark::State& state)
{
    std::vector<EventClass> events;
    for (int32_t i = 0; i < 100; ++i) {
        uint8_t r[EventClass::SIZE] = {};
        // Every third event is a sale, so the 100 events hold 34 sales and 66 missions.
        r[0] = uint8_t(i % 3 == 0 ? EventType::SELL : EventType::MEGAMISSION);
        r[EventClass::HEADER] = uint8_t(i);
        // This byte changes after five events: i = 10 to 14 all give 2.
        r[EventClass::HEADER + 5] = uint8_t(i / 5);
        events.push_back(EventClass::From_Bytes(r));
    }
    std::vector<uint8_t> packet(16384);
    std::vector<uint8_t> records(100 * EventClass::SIZE);
    std::vector<uint8_t> copy(records.size());
    Time_Ratio(
        state,
        [&] {
            OutList.Clear();
            DoList.Clear();
            Clear_Unit_Lists();
            // Packing starts behind the space of the frame record, whose type byte is filled in
            // once the events are in place.
            int32_t used = FRAME_RECORD_SIZE;
            // The loop has no step of its own; the inner loop advances i. Each round fills OutList
            // until it is full or the events run out, then packs from it, so the code does not
            // depend on the queue holding all 100.
            for (size_t i = 0; i < events.size();) {
                for (; i < events.size() && !OutList.Is_Full(); ++i) {
                    OutList.Add(events[i]);
                }
                int32_t taken = 0;
                // The length so far goes in and the new length comes back, so each round appends
                // to the same packet. The taken events are then removed from the queue.
                used = Build_Send_Packet(15, packet.data(), int32_t(packet.size()), used, 1000, taken);
                while (taken-- > 0) {
                    OutList.Next();
                }
            }
            packet[0] = uint8_t(EventType::FRAMEINFO);
            // Cleared again so that unpacking starts from the same empty lists as packing did.
            Clear_Unit_Lists();
            benchmark::DoNotOptimize(Breakup_Receive_Packet(packet.data(), used));
        },
        [&] {
            // The reference copies record by record into one block, then copies the block,
            // standing for the way in and the way out.
            for (size_t i = 0; i < events.size(); ++i) {
                std::memcpy(records.data() + i * EventClass::SIZE, events[i].Bytes(), EventClass::SIZE);
            }
            std::memcpy(copy.data(), records.data(), records.size());
            benchmark::ClobberMemory();
        });
    OutList.Clear();
    DoList.Clear();
}
BENCHMARK(BM_Code_100_Events_vs_memcpy);

// Borrowed pointers for Proc; the round-trip benchmark owns the transports through its
// unique_ptrs.
std::vector<WinsockInterfaceClass*> Live;

// For socket messages wparam carries the socket, which selects the transport. A handler result of
// 0 means the message is dealt with; anything else goes on to the default procedure.
LRESULT Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    for (WinsockInterfaceClass* t : Live) {
        if (SOCKET(wparam) == t->Socket && t->Message_Handler(window, message, wparam, lparam) == 0) {
            return 0;
        }
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

void BM_Loopback_Round_Trip_vs_sendto(benchmark::State& state)
{
    Reset_Window_Layer();
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = Proc;
    window_class.lpszClassName = "BenchNet";
    RegisterClassA(&window_class);
    MainWindow = CreateWindowExA(0, "BenchNet", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    TestHooksType hooks;
    hooks.HasNetBind = true;
    hooks.NetBind = {127, 0, 0, 1};
    auto a = std::make_unique<IPXInterfaceClass>(hooks);
    auto b = std::make_unique<IPXInterfaceClass>(hooks);
    Live = {a.get(), b.get()};
    if (!a->Open_Socket(0x7100) || !b->Open_Socket(0x7100) || !a->Set_Socket_Async() || !b->Set_Socket_Async()) {
        state.SkipWithError("no loopback sockets");
        return;
    }
    const int fa = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int fb = ::socket(AF_INET, SOCK_DGRAM, 0);
    // The port stays 0, so bind lets the system pick a free one, and getsockname then writes it
    // back into at for sendto to use.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fb, reinterpret_cast<sockaddr*>(&at), sizeof(at));
    socklen_t len = sizeof(at);
    ::getsockname(fb, reinterpret_cast<sockaddr*>(&at), &len);

    std::vector<uint8_t> packet(100, 3);
    uint8_t to[10];
    // The ten-byte destination is four bytes of network followed by six bytes of node, taken from
    // the receiver.
    std::memcpy(to, b->LocalNetwork, 4);
    std::memcpy(to + 4, b->LocalNode, 6);
    uint8_t buffer[640];
    uint8_t address[64];
    Time_Ratio(
        state,
        [&] {
            a->Write(packet.data(), int32_t(packet.size()), to, 10, false, false);
            MSG msg;
            // Dispatching messages is what lets the transports send and receive, through Proc. The
            // spin limit ends the wait if the datagram never arrives.
            for (int32_t spins = 0; b->InBuffers.Count() == 0 && spins < 100000; ++spins) {
                if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    DispatchMessageA(&msg);
                }
            }
            // Both lengths are passed by address, so they are set afresh for each read.
            int32_t length = sizeof(buffer);
            int32_t address_length = sizeof(address);
            benchmark::DoNotOptimize(b->Read(buffer, &length, address, &address_length));
        },
        [&] {
            ::sendto(fa, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&at), sizeof(at));
            // Waits up to 1,000 ms for the datagram to become readable.
            pollfd p{fb, POLLIN, 0};
            ::poll(&p, 1, 1000);
            benchmark::DoNotOptimize(::recv(fb, buffer, sizeof(buffer), 0));
        });
    ::close(fa);
    ::close(fb);
    // Emptied before the transports are destroyed, so that a late message cannot lead Proc to a
    // deleted object.
    Live.clear();
    a.reset();
    b.reset();
    MainWindow = nullptr;
    Reset_Window_Layer();
}
BENCHMARK(BM_Loopback_Round_Trip_vs_sendto);

}  // namespace
