#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

// Winsock 1.1 as the network transports use it: non-blocking IPv4 datagram
// sockets whose readiness arrives as window messages (WSAAsyncSelect).
//
// Event rules: a registered socket has at most one FD_READ waiting in the
// message queue; receiving from it allows the next, which is posted while
// data remain. FD_WRITE comes once at registration and again when a send
// that would have blocked can go on. Every peek of the main queue first
// looks at the registered sockets, so a datagram that arrived before a pump
// is seen by that pump, and GetMessageA/WaitMessage wake when one becomes
// readable.
//
// A socket lives on the host's BSD sockets, or on a LoopbackFabric while one
// is installed (tests that need senders a machine cannot own, fuzz targets).

using SOCKET = uintptr_t;
constexpr SOCKET INVALID_SOCKET = ~SOCKET(0);
constexpr int32_t SOCKET_ERROR = -1;

constexpr int32_t FD_READ = 0x01;
constexpr int32_t FD_WRITE = 0x02;
constexpr uint32_t WSAGETSELECTEVENT(LPARAM lparam) { return LOWORD(uintptr_t(lparam)); }
constexpr uint32_t WSAGETSELECTERROR(LPARAM lparam) { return HIWORD(uintptr_t(lparam)); }

constexpr int32_t WSAEINTR = 10004;
constexpr int32_t WSAEACCES = 10013;
constexpr int32_t WSAEFAULT = 10014;
constexpr int32_t WSAEINVAL = 10022;
constexpr int32_t WSAEMFILE = 10024;
constexpr int32_t WSAEWOULDBLOCK = 10035;
constexpr int32_t WSAENOTSOCK = 10038;
constexpr int32_t WSAEMSGSIZE = 10040;
constexpr int32_t WSAEADDRINUSE = 10048;
constexpr int32_t WSAEADDRNOTAVAIL = 10049;
constexpr int32_t WSAENETDOWN = 10050;
constexpr int32_t WSAENETUNREACH = 10051;
constexpr int32_t WSAENOBUFS = 10055;
constexpr int32_t WSAEHOSTUNREACH = 10065;
constexpr int32_t WSAVERNOTSUPPORTED = 10092;
constexpr int32_t WSANOTINITIALISED = 10093;

struct WSADATA {
    uint16_t wVersion;
    uint16_t wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    uint16_t iMaxSockets;
    uint16_t iMaxUdpDg;
};

// Grants version 1.1 (0x0101) to any request of 1.1 or more; 0 or an error
// code. Each successful start wants its WSACleanup.
int32_t WSAStartup(uint16_t requested, WSADATA* data);
int32_t WSACleanup();
int32_t WSAGetLastError();
void WSASetLastError(int32_t error);
// Registers the socket's events (FD_READ, FD_WRITE) as `message` to the
// window, wparam the socket, lparam the event in the low and an error in the
// high word; events 0 stops them. 0 or SOCKET_ERROR.
int32_t WSAAsyncSelect(SOCKET socket, HWND window, uint32_t message, int32_t events);
// Closes the socket and cancels its events; 0 or SOCKET_ERROR.
int32_t closesocket(SOCKET socket);

// An IPv4 endpoint: the address most significant byte first, the port in
// host order.
struct Ipv4Endpoint {
    uint8_t Address[4] = {};
    uint16_t Port = 0;

    bool operator==(const Ipv4Endpoint&) const = default;
};
Ipv4Endpoint Ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port = 0);
// "a.b.c.d" into address; false for other text.
bool Parse_Ipv4(const char* text, uint8_t address[4]);

namespace winsock {

// A non-blocking IPv4 datagram socket with broadcasts allowed; INVALID_SOCKET
// when none can be made (WSAGetLastError says why).
SOCKET Open_Datagram();
// Address 0.0.0.0: every local address. 0 or SOCKET_ERROR (WSAEADDRINUSE
// when another socket holds it).
int32_t Bind(SOCKET socket, const Ipv4Endpoint& local);
// The bound endpoint; false for a socket not bound.
bool Bound_Endpoint(SOCKET socket, Ipv4Endpoint& local);
// Bytes sent, or SOCKET_ERROR (WSAEWOULDBLOCK: try at the next FD_WRITE).
int32_t Send_To(SOCKET socket, const void* data, int32_t length, const Ipv4Endpoint& to);
// One datagram: its length, or SOCKET_ERROR (WSAEWOULDBLOCK when none waits,
// WSAEMSGSIZE when it was longer than size: the datagram is gone and
// nothing of it is kept).
int32_t Receive_From(SOCKET socket, void* buffer, int32_t size, Ipv4Endpoint* from);
// SO_RCVBUF and SO_SNDBUF; false when either is refused.
bool Set_Buffer_Sizes(SOCKET socket, int32_t bytes);
// The socket's pending error (SO_ERROR), which reading clears.
int32_t Take_Error(SOCKET socket);
// gethostname; false when it does not fit.
bool Host_Name(char* buffer, int32_t size);

// An IPv4 address of one of the machine's interfaces.
struct LocalInterface {
    std::string Name;
    uint8_t Address[4] = {};
    uint8_t Mask[4] = {};
    uint8_t Broadcast[4] = {};
    bool Up = false;
    bool Can_Broadcast = false;
    bool Loopback = false;
};
// getifaddrs' IPv4 addresses, sorted by interface name (then address).
std::vector<LocalInterface> Local_Interfaces();

// Sockets open now (tests).
int32_t Open_Socket_Count();

}  // namespace winsock

// In-memory datagram endpoints of any address. While installed, every new
// socket lives here; a datagram goes to the socket bound to its destination
// (or to the port on 0.0.0.0) once LatencyMsec has passed on Get_Msec_Count.
// Nothing leaves the process.
class LoopbackFabric {
public:
    struct Datagram {
        Ipv4Endpoint From;
        Ipv4Endpoint To;
        std::vector<uint8_t> Bytes;
        uint32_t Due = 0;
    };

    // Null uninstalls; sockets already open stay where they are.
    static void Install(LoopbackFabric* fabric);
    static LoopbackFabric* Installed();

    // A datagram from any endpoint, as if it had been sent; false when
    // nothing is bound there.
    bool Inject(const Ipv4Endpoint& from, const Ipv4Endpoint& to, const void* data, int32_t length);

    uint32_t LatencyMsec = 0;
    // Everything fabric sockets sent, oldest first (Inject not included).
    std::vector<Datagram> Sent;
    // Sent datagrams that found no socket.
    int32_t Undelivered = 0;
};
