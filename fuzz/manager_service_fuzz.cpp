// The network manager's receive loop: arbitrary datagrams from any sender
// into a UDP transport on the loopback fabric, dispatched to the global and
// router channels and three private connections, then read; the router
// channel's messages go through the router link. The first byte chooses
// router play (bit 0) and the game frame (bits 1..4, times 2); then a list
// of datagrams: a flags byte (bit 0: a correct check word; bits 1..3: the
// sender, 0 the local router, 1 the router host, 2..4 the players), a
// length byte, and that many bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "datagram_list.h"
#include "foundation/countdown.h"
#include "game/event.h"
#include "game/queue.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/owner_talk.h"
#include "net/transport/udp_interface.h"

namespace {

IPXAddressClass At(uint8_t last)
{
    const uint8_t zero[4] = {};
    const uint8_t node[6] = {10, 0, 0, last, 0, 0};
    return IPXAddressClass(zero, node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    LoopbackFabric fabric;
    LoopbackFabric::Install(&fabric);
    TestHooksType hooks;
    hooks.HasNetBind = true;
    hooks.NetBind = {10, 0, 0, 1};
    Session.Type = GAME_INTERNET;
    Session.ViaPacketRouter = (data[0] & 1) != 0;
    Session.RouterAddress = At(1);
    Session.LocalRouterAddress = IPXAddressClass::Zero();
    GameFrame = (data[0] >> 1 & 15) * 2;
    {
        UDPInterfaceClass transport(hooks);
        PacketTransport = &transport;
        if (!transport.Open_Socket(0)) {
            std::abort();
        }
        IPXManagerClass manager(455, 564, 8, 8, 0x8813, 0xAA03);
        if (!manager.Init() || !manager.Create_Multicast_Connection()) {
            std::abort();
        }
        for (uint8_t id = 2; id <= 4; ++id) {
            const IPXAddressClass a = At(id);
            manager.Create_Connection(id, nullptr, &a);
            auto* player = new NodeNameType;
            player->ID = id;
            player->Address = a;
            Session.Players.Add(player);
            auto* record = new ConnectionListStruct{};
            record->HouseIndex = int8_t(id);
            std::memcpy(record->IPAddress, a.NodeAddress, 4);
            record->RouterBit = uint8_t(1 << id);
            record->IsActive = 1;
            OwnerTalk.Connections.Add(record);
        }
        For_Each_Datagram(data, size, 1, [&](uint8_t sender, const std::vector<uint8_t>& datagram) {
            const Ipv4Endpoint from = sender == 0 ? Ipv4(127, 0, 0, 1, 1235) : Ipv4(10, 0, 0, sender, 1234);
            fabric.Inject(from, Ipv4(10, 0, 0, 1, UDP_Game_Port), datagram.data(), int32_t(datagram.size()));
            transport.Message_Handler(nullptr, UDP_SOCKET_MESSAGE, WPARAM(transport.Socket), FD_READ);
            manager.Service();
            uint8_t buffer[600];
            int32_t got = 0;
            int32_t id = 0;
            while (manager.Get_Private_Message(buffer, int32_t(sizeof(buffer)), &got, &id)) {
                if (got < 0 || got > int32_t(sizeof(buffer)) || manager.Connection_Index(id) < 0) {
                    std::abort();
                }
            }
            IPXAddressClass who;
            uint16_t product = 0;
            while (manager.Get_Global_Message(buffer, int32_t(sizeof(buffer)), &got, &who, &product)) {
                if (got < 0 || got > int32_t(sizeof(buffer))) {
                    std::abort();
                }
            }
            transport.Clear_Out_Buffers();
        });
        manager.Shutdown();
        PacketTransport = nullptr;
    }
    Clear_Pointer_List(Session.Players);
    OwnerTalk.Clear();
    OutList.Clear();
    Session.ViaPacketRouter = false;
    Session.Type = GAME_NORMAL;
    LoopbackFabric::Install(nullptr);
    return 0;
}
