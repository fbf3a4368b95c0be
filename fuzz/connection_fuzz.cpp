// Arbitrary datagrams into a connection: the input is a list of datagrams,
// each a length byte and that many bytes. After each one the reader takes
// what is due into a buffer of exactly the largest payload and the clock
// moves a tick on for a service call. Delivered acknowledged packets must
// come in ID order, and the queues must stay within their slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/clock.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/connection.h"

namespace {

uint32_t Msec = 0;
uint32_t Fuzz_Clock()
{
    return Msec;
}

class SilentConnection : public ConnectionClass {
public:
    SilentConnection() : ConnectionClass(4, 6, 40, 0x1234, 2, 5, 30) { Init(); }
    bool Send(const void* buf, int32_t buflen, const void*, int32_t, bool) override
    {
        // Whatever goes out is a whole header or a queued packet.
        if (buf == nullptr || buflen < CommHeaderType::SIZE || buflen > MaxPacketLen) {
            std::abort();
        }
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Set_Clock_Source(Fuzz_Clock);
    Msec = 16 * 100;
    SilentConnection connection;
    std::vector<uint8_t> payload(size_t(connection.MaxPacketLen - CommHeaderType::SIZE));
    connection.Send_Packet(payload.data(), int32_t(payload.size()), true);
    connection.Send_Packet(payload.data(), 3, false);

    size_t at = 0;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        connection.Receive_Packet(data + at + 1, int32_t(length));
        at += 1 + length;

        uint32_t read_before = connection.LastReadID;
        int32_t got = -1;
        while (connection.Get_Packet(payload.data(), int32_t(payload.size()), &got)) {
            if (got < 0 || got > int32_t(payload.size())) {
                std::abort();
            }
            if (connection.LastReadID != read_before && connection.LastReadID != read_before + 1) {
                std::abort();
            }
            read_before = connection.LastReadID;
        }
        Msec += 16;
        connection.Service();
        const CommBufferClass& queue = *connection.Queue;
        if (queue.ReceiveCount < 0 || queue.ReceiveCount > queue.MaxReceive || queue.SendCount < 0 ||
            queue.SendCount > queue.MaxSend || connection.NumLost < 0 || connection.PercentLost < 0 ||
            connection.PercentLost > 100) {
            std::abort();
        }
    }
    Set_Clock_Source(nullptr);
    return 0;
}
