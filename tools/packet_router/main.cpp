// packet_router ADDRESS: passes the private packets of an internet game on
// between its players. The game that starts it talks to it on the loopback
// and ends it with TALK_SHUTDOWN; it also ends when that game does.
//
// GAME_TEST_NET_PORT_BASE=N moves its four ports to N .. N + 3, so that
// tests can run several at once.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "net/transport/winsock_interface.h"
#include "router.h"

int main(int argc, char** argv)
{
    uint8_t address[4];
    if (argc != 2 || !Parse_Ipv4(argv[1], address)) {
        std::fprintf(stderr, "usage: packet_router a.b.c.d\n");
        return 2;
    }
    PacketRouter::Ports ports;
    if (const char* base = std::getenv("GAME_TEST_NET_PORT_BASE")) {
        char* end = nullptr;
        const long n = std::strtol(base, &end, 10);
        if (end == base || *end != '\0' || n < 1024 || n > 65532) {
            std::fprintf(stderr, "packet_router: GAME_TEST_NET_PORT_BASE must be 1024 .. 65532\n");
            return 2;
        }
        ports = {uint16_t(n), uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 3)};
    }
    const pid_t parent = getppid();
    PacketRouter router(address, ports);
    if (!router.Open()) {
        return 1;
    }
    router.Run(parent);
    return 0;
}
