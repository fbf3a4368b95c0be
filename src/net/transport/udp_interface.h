#pragma once
#include <array>
#include <cstdint>

#include "app/test_hooks.h"
#include "net/transport/winsock_interface.h"

constexpr uint32_t UDP_SOCKET_MESSAGE = 0x474;
constexpr uint32_t UDP_ALTERNATE_MESSAGE = 0x475;

// The program's UDP ports, which the online start sets: the primary socket's
// and every peer's, the local packet router's (the alternate socket sends
// there, always at 127.0.0.1), the alternate socket's, and the router's,
// where primary sends go while the session plays through it.
extern uint16_t UDP_Game_Port;
extern uint16_t UDP_Router_Local_Port;
extern uint16_t UDP_Alternate_Port;
extern uint16_t UDP_Router_Port;

// The internet transport: a peer is network 0 with its IPv4 address in the
// first four node bytes. A "broadcast" goes to each address of a list that
// the online client fills. The alternate socket talks to the packet router
// running on this machine.
class UDPInterfaceClass : public WinsockInterfaceClass {
public:
    UDPInterfaceClass();
    explicit UDPInterfaceClass(const TestHooksType& hooks);
    ~UDPInterfaceClass() override;

    void Write(const void* buf, int32_t length, const void* address, int32_t address_length, bool alternate,
               bool direct) override;
    void Broadcast(const void* buf, int32_t length, bool alternate) override;
    // "a.b.c.d"; other text adds nothing.
    void Add_Broadcast_Address(const char* text) override;
    void Clear_Broadcast_Addresses() override;
    int32_t Get_Protocol() override { return 2; }
    int32_t Get_Message_Number(SOCKET socket) override;
    bool Open_Socket(uint16_t socket_number) override;
    LRESULT Message_Handler(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;
    int32_t Num_Local_Addresses() override { return int32_t(LocalAddresses.size()); }
    const uint8_t* Local_Address(int32_t index) override;

    // Where a record of the primary (alternate false) or alternate socket
    // goes.
    Ipv4Endpoint Destination_Of(const WinsockBufferType& record, bool alternate) const;

    std::vector<std::array<uint8_t, 4>> BroadcastAddresses;
    std::vector<std::array<uint8_t, 4>> LocalAddresses;

private:
    bool Open_One(SOCKET& socket, uint16_t port);
    void Handle_Write(bool alternate);
    void Handle_Read(bool alternate);

    TestHooksType Hooks;
};
