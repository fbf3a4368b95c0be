// The network manager's share of the network frame. Service of seven
// connections, 32 datagrams each, against the transport's Read of the same
// datagrams (the manager's dispatch over the reading it cannot avoid); and
// Send_Private_Message to every connection against seven Send_Packet calls
// (the check that no queue is full over the queueing itself).
// "time_ratio" is ours over the reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/byte_order.h"
#include "net/session/session.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/connection.h"
#include "net/transport/ipx_conn.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/winsock_interface.h"
#include "time_ratio.h"

namespace {

// Seven connections of 32 datagrams make 224 datagrams for one Service call.
constexpr int32_t CONNECTIONS = 7;
constexpr int32_t PER_CONNECTION = 32;
constexpr int32_t PAYLOAD = 40;
constexpr uint16_t PRODUCT = 0xAA03;

// Only the fourth node byte varies, so At(10) is 10,0,0,10,0,0. The Game constructor and the
// datagram list both use 10 plus the connection's number, which is how a datagram's sender matches
// its connection.
IPXAddressClass At(uint8_t last)
{
    const uint8_t zero[4] = {};
    const uint8_t node[6] = {10, 0, 0, last, 0, 0};
    return IPXAddressClass(zero, node);
}

// Hands out a prepared list of datagrams; sends nothing.
class ListTransport : public WinsockInterfaceClass {
public:
    // An exhausted list gives length 0 and returns 0, which ends a caller's read loop. The
    // incoming lengths are not looked at, so both buffers must be large enough for a whole packet
    // and a whole address.
    int32_t Read(void* buf, int32_t* length, void* address, int32_t* address_length) override
    {
        if (Next >= Datagrams.size()) {
            *length = 0;
            return 0;
        }
        // Reading only moves the index and leaves the list intact, so setting Next back to 0
        // offers the same datagrams again.
        const auto& [packet, from] = Datagrams[Next++];
        std::memcpy(buf, packet.data(), packet.size());
        std::memcpy(address, &from, sizeof(from));
        *length = int32_t(packet.size());
        *address_length = int32_t(sizeof(from));
        return *length;
    }
    void Write(const void*, int32_t, const void*, int32_t, bool, bool) override {}

    std::vector<std::pair<std::vector<uint8_t>, IPXAddressClass>> Datagrams;
    size_t Next = 0;
};

// Sets the global transport and session up for one benchmark and puts them back on leaving. Only
// one may exist at a time, since both globals are shared.
struct Game {
    Game()
    {
        // Set before Init so that the manager has this transport in place from its first call.
        PacketTransport = &Transport;
        Session.Type = GAME_INTERNET;
        Session.ViaPacketRouter = false;
        Manager.Init();
        for (int32_t id = 0; id < CONNECTIONS; ++id) {
            const IPXAddressClass a = At(uint8_t(10 + id));
            Manager.Create_Connection(id, nullptr, &a);
        }
    }
    ~Game()
    {
        // Shutdown runs while the global still points at the live transport; only then is the
        // pointer cleared.
        Manager.Shutdown();
        PacketTransport = nullptr;
        Session.Type = GAME_NORMAL;
    }
    // Declared before the manager, so it is destroyed after it.
    ListTransport Transport;
    // Unacknowledged data leaves one receive slot free: room for 32.
    IPXManagerClass Manager{455, 564, 160, PER_CONNECTION + 1, 0x8813, PRODUCT};
};

void BM_Service_vs_Read(benchmark::State& state)
{
    Game game;
    // Kept outside the lambda and never reset, so packet numbers run on: the first fill uses 0 to
    // 31, the next 32 to 63.
    uint32_t id = 0;
    const auto fill = [&] {
        game.Transport.Datagrams.clear();
        game.Transport.Next = 0;
        for (int32_t n = 0; n < PER_CONNECTION; ++n, ++id) {
            // All connections get the same number in each round, each from its own address, so
            // their datagrams arrive interleaved.
            for (int32_t c = 0; c < CONNECTIONS; ++c) {
                std::vector<uint8_t> packet(CommHeaderType::SIZE + PAYLOAD, uint8_t(n));
                CommHeaderType{PRODUCT, PACKET_DATA_NOACK, 0, id}.Write(packet.data());
                game.Transport.Datagrams.emplace_back(std::move(packet), At(uint8_t(10 + c)));
            }
        }
    };
    bool lost = false;
    uint8_t buffer[600];
    // The first Service call needs a full list before the callbacks have run.
    fill();
    Time_Ratio(
        state, [&] { game.Manager.Service(); },
        [&] {
            int32_t length = 0;
            int32_t from = 0;
            int32_t got = 0;
            // Takes out what Service delivered, so that the queues have room for the next batch.
            while (game.Manager.Get_Private_Message(buffer, int32_t(sizeof(buffer)), &length, &from)) {
                ++got;
            }
            // Anything but 224 messages marks the run. The flag is only ever set, so one bad pass
            // is still reported after the loop.
            lost |= got != CONNECTIONS * PER_CONNECTION;
            for (int32_t c = 0; c < CONNECTIONS; ++c) {
                game.Manager.Connection[c]->Service_Receive_Queue();
            }
            fill();
        },
        [&] {
            uint8_t address[128];
            int32_t length = int32_t(sizeof(buffer));
            int32_t address_length = int32_t(sizeof(address));
            while (game.Transport.Read(buffer, &length, address, &address_length) > 0) {
                benchmark::DoNotOptimize(buffer);
                // The length is both input and output: Read has overwritten it with the packet's
                // size, so the full room is given again.
                length = int32_t(sizeof(buffer));
            }
            // Rewinds the list just read, so that the next Service finds it full.
            game.Transport.Next = 0;
        });
    if (lost) {
        state.SkipWithError("not every datagram reached its connection");
    }
}

void BM_Send_To_All_vs_Send_Packet(benchmark::State& state)
{
    Game game;
    uint8_t payload[PAYLOAD] = {};
    bool refused = false;
    // Payload, size and the false flag are the same as in the reference's Send_Packet calls, so
    // both sides queue the same kind of packet.
    Time_Ratio(
        state, [&] { refused |= !game.Manager.Send_Private_Message(payload, PAYLOAD, false, -1); },
        [&] {
            for (int32_t c = 0; c < CONNECTIONS; ++c) {
                // Without this clearing, packets would pile up from pass to pass until a queue was
                // full and the send was refused.
                game.Manager.Connection[c]->Queue->Init_Send_Queue();
            }
        },
        [&] {
            // One packet more on each queue, which the next clearing takes.
            for (int32_t c = 0; c < CONNECTIONS; ++c) {
                game.Manager.Connection[c]->Send_Packet(payload, PAYLOAD, false);
            }
        });
    if (refused) {
        state.SkipWithError("a send was refused");
    }
}

BENCHMARK(BM_Service_vs_Read);
BENCHMARK(BM_Send_To_All_vs_Send_Packet);

}  // namespace
