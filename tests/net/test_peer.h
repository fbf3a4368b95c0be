#pragma once
// The other machine of in-process network tests: a plain UDP socket at its
// own loopback address that frames datagrams as the transport does (a
// check word before each packet) and builds connection headers and
// acknowledgements.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "graphics/surface/ddraw_setup.h"
#include "platform/win32/win32.h"
#include "net/transport/winsock_interface.h"

class TestPeer {
public:
    struct Datagram {
        std::vector<uint8_t> Packet;  // without the check word
        Ipv4Endpoint From;
        bool CrcGood = false;
    };

    // Bound to address:port (port 0: any free one).
    explicit TestPeer(const Ipv4Endpoint& at)
    {
        Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Sockaddr(at);
        Bound = ::bind(Fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
        socklen_t len = sizeof(a);
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&a), &len);
        Self = at;
        Self.Port = ntohs(a.sin_port);
    }
    ~TestPeer() { ::close(Fd); }
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    // Check word and packet; a damaged check word when asked.
    void Send(const std::vector<uint8_t>& packet, const Ipv4Endpoint& to, bool damage = false) const
    {
        std::vector<uint8_t> datagram(4 + packet.size());
        uint32_t crc = WinsockInterfaceClass::Packet_CRC(packet.data(), int32_t(packet.size()));
        if (damage) {
            crc ^= 0x10;
        }
        Write_LE32(datagram.data(), crc);
        std::copy(packet.begin(), packet.end(), datagram.begin() + 4);
        Send_Raw(datagram, to);
    }
    void Send_Raw(const std::vector<uint8_t>& datagram, const Ipv4Endpoint& to) const
    {
        const sockaddr_in a = Sockaddr(to);
        ::sendto(Fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
    }

    // The next datagram within wait_msec, if any.
    std::optional<Datagram> Receive(int32_t wait_msec = 2000) const
    {
        pollfd p{Fd, POLLIN, 0};
        if (::poll(&p, 1, wait_msec) <= 0) {
            return std::nullopt;
        }
        uint8_t buffer[2048];
        sockaddr_in a{};
        socklen_t len = sizeof(a);
        const ssize_t got = ::recvfrom(Fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&a), &len);
        if (got < 4) {
            return std::nullopt;
        }
        Datagram d;
        d.Packet.assign(buffer + 4, buffer + got);
        std::memcpy(d.From.Address, &a.sin_addr.s_addr, 4);
        d.From.Port = ntohs(a.sin_port);
        d.CrcGood = Read_LE32(buffer) == WinsockInterfaceClass::Packet_CRC(d.Packet.data(), int32_t(d.Packet.size()));
        return d;
    }

    // A connection header (and a global channel's product ID when asked)
    // before the payload.
    static std::vector<uint8_t> Packet(uint16_t magic, uint8_t code, uint32_t id, const std::vector<uint8_t>& payload,
                                       std::optional<uint16_t> product = std::nullopt)
    {
        std::vector<uint8_t> p(8);
        Write_LE16(p.data(), magic);
        p[2] = code;
        p[3] = 0;
        Write_LE32(p.data() + 4, id);
        if (product) {
            p.push_back(uint8_t(*product));
            p.push_back(uint8_t(*product >> 8));
        }
        p.insert(p.end(), payload.begin(), payload.end());
        return p;
    }

    int Fd = -1;
    bool Bound = false;
    Ipv4Endpoint Self;

private:
    static sockaddr_in Sockaddr(const Ipv4Endpoint& e)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(e.Port);
        std::memcpy(&a.sin_addr.s_addr, e.Address, 4);
        return a;
    }
};

// A main window that hands the program's transport its socket events, as
// the shell's does. Undone by Reset_Window_Layer.
inline bool Open_Transport_Window()
{
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = [](HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        if (Transport_Socket_Event(window, message, wparam, lparam) == 0) {
            return 0;
        }
        return DefWindowProcA(window, message, wparam, lparam);
    };
    window_class.lpszClassName = "TransportMain";
    if (RegisterClassA(&window_class) == 0) {
        return false;
    }
    MainWindow = CreateWindowExA(0, "TransportMain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return MainWindow != nullptr;
}
