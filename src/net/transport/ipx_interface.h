#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/test_hooks.h"
#include "net/transport/winsock_interface.h"

constexpr uint32_t IPX_SOCKET_MESSAGE = 0x473;

// The LAN transport: IPX emulated over UDP on the machine's IPv4 interfaces.
//
// A network card is an interface that is up and can broadcast, in order of
// interface name, with the loopback interface last; its network number is
// its address AND its mask. A node is an IPv4 address and a UDP port (both
// network byte order). An IPX socket number selects eight UDP ports from
// that number (numbers below 1,024 move up by 49,152; a range past 65,535
// starts at 65,528); the transport binds the first free one, so several
// copies run on one machine, and a broadcast goes to every port of the range
// at the card's broadcast address and at 127.0.0.1.
class IPXInterfaceClass : public WinsockInterfaceClass {
public:
    static constexpr int32_t PORT_RANGE = 8;

    struct CardType {
        std::string Name;
        uint8_t Address[4];
        uint8_t Mask[4];
        uint8_t Broadcast[4];
    };

    // The hooks default to the program's own.
    IPXInterfaceClass();
    explicit IPXInterfaceClass(const TestHooksType& hooks);
    ~IPXInterfaceClass() override;

    int32_t Get_Protocol() override { return 1; }
    int32_t Get_Message_Number(SOCKET socket) override;
    bool Open_Socket(uint16_t socket_number) override;
    LRESULT Message_Handler(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;

    // The network number and node of a card; false for a card that does not
    // exist. The node's port is the bound one once the socket is open, else
    // the first of SocketNumber's range.
    bool Get_Network_Card_Address(int32_t card, uint8_t network[4], uint8_t node[6]);
    // "%02x %02x %02x %02x : %02x %02x %02x %02x %02x %02x" when it fits size.
    bool Get_Network_Card_Address_String(int32_t card, char* buffer, int32_t size);

    // The machine's cards now (or the bound address alone).
    std::vector<CardType> Cards() const;
    // The first UDP port of a socket number's range.
    static uint16_t First_Port(uint16_t socket_number);

    uint8_t LocalNetwork[4];
    uint8_t BroadcastNode[6];
    uint8_t LocalNode[6];
    uint32_t SocketNumber = 0;

private:
    void Handle_Write();
    void Handle_Read();
    // A datagram from this endpoint is this machine's own broadcast.
    bool Is_Own(const Ipv4Endpoint& from) const;

    TestHooksType Hooks;
    CardType Card{};
    uint16_t BoundPort = 0;
};
