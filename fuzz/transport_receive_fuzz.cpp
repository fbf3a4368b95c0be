// The receive path: arbitrary datagrams from any address into a UDP
// transport on the loopback fabric, then into a private connection and the
// global channel, whose readers take what is due. The input is a list of
// datagrams: a flags byte (bit 0: give it a correct check word; bits 1..3:
// the sender, 127.0.0.1 among them), a length byte, and that many bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "datagram_list.h"
#include "foundation/byte_order.h"
#include "net/session/session.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/ipx_conn.h"
#include "net/transport/ipx_global_conn.h"
#include "net/transport/udp_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    LoopbackFabric fabric;
    LoopbackFabric::Install(&fabric);
    TestHooksType hooks;
    hooks.HasNetBind = true;
    hooks.NetBind = {10, 0, 0, 1};
    {
        UDPInterfaceClass transport(hooks);
        PacketTransport = &transport;
        if (!transport.Open_Socket(0)) {
            std::abort();
        }
        IPXConnClass connection(4, 6, 64, 0x1111, nullptr, 1, nullptr);
        connection.Init();
        IPXGlobalConnClass global(4, 6, 64, 0x2222, 0x3333);
        global.Init();
        For_Each_Datagram(data, size, 0, [&](uint8_t sender, const std::vector<uint8_t>& datagram) {
            const Ipv4Endpoint from = sender == 0 ? Ipv4(127, 0, 0, 1, 1237) : Ipv4(10, 0, 0, sender, 1234);
            fabric.Inject(from, Ipv4(10, 0, 0, 1, UDP_Game_Port), datagram.data(), int32_t(datagram.size()));
            transport.Message_Handler(nullptr, UDP_SOCKET_MESSAGE, WPARAM(transport.Socket), FD_READ);
            uint8_t buffer[640];
            uint8_t address[64];
            for (;;) {
                int32_t got = sizeof(buffer);
                int32_t address_length = sizeof(address);
                if (transport.Read(buffer, &got, address, &address_length) == 0) {
                    break;
                }
                if (got < 0 || got > WinsockInterfaceClass::MAX_PACKET || address_length < 10) {
                    std::abort();
                }
                IPXAddressClass sender_address;
                std::memcpy(&sender_address, address, sizeof(sender_address));
                if (!global.Receive_Packet(buffer, got, sender_address)) {
                    connection.Receive_Packet(buffer, got);
                }
            }
            uint8_t payload[128];
            int32_t payload_length = 0;
            while (connection.Get_Packet(payload, sizeof(payload), &payload_length)) {
                if (payload_length < 0 || payload_length > int32_t(sizeof(payload))) {
                    std::abort();
                }
            }
            IPXAddressClass who;
            uint16_t product = 0;
            while (global.Get_Packet(payload, sizeof(payload), &payload_length, &who, &product)) {
                if (payload_length < 0 || payload_length > int32_t(sizeof(payload))) {
                    std::abort();
                }
                global.Service_Receive_Queue();
            }
            connection.Service_Receive_Queue();
            transport.Clear_Out_Buffers();
        });
        PacketTransport = nullptr;
    }
    LoopbackFabric::Install(nullptr);
    return 0;
}
