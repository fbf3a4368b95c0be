/*
 * Turns two environment variables into the test settings and keeps one copy for the whole program.
 * The first call of Hooks reads the environment; later calls return the same object until
 * Reload_Test_Hooks overwrites it in place.
 */
#include "app/test_hooks.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/debug.h"
#include "platform/winsock/winsock.h"

namespace {

TestHooksType Read_Hooks()
{
    TestHooksType hooks;
    if (const char* bind = std::getenv("GAME_TEST_NET_BIND"); bind != nullptr && *bind != '\0') {
        hooks.HasNetBind = Parse_Ipv4(bind, hooks.NetBind.data());
        if (!hooks.HasNetBind) {
            Mono_Printf("GAME_TEST_NET_BIND: not an IPv4 address: %s\n", bind);
        }
    }
    if (const char* peers = std::getenv("GAME_TEST_NET_PEERS"); peers != nullptr) {
        std::string list = peers;
        size_t start = 0;
        // The cap counts parsed addresses only, so empty or unreadable items do not use up a
        // place. Start may equal the length after a trailing comma; the item is then empty and is
        // skipped.
        while (start <= list.size() && hooks.NetPeers.size() < 8) {
            const size_t comma = list.find(',', start);
            const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            std::array<uint8_t, 4> address;
            if (!item.empty() && Parse_Ipv4(item.c_str(), address.data())) {
                hooks.NetPeers.push_back(address);
            } else if (!item.empty()) {
                Mono_Printf("GAME_TEST_NET_PEERS: not an IPv4 address: %s\n", item.c_str());
            }
            if (comma == std::string::npos) {
                break;
            }
            // The list "a,,b" gives the items "a", an empty one and "b", with start at 0, 2 and 3.
            start = comma + 1;
        }
    }
    return hooks;
}

TestHooksType& Hooks()
{
    static TestHooksType hooks = Read_Hooks();
    return hooks;
}

}  // namespace

const TestHooksType& Test_Hooks()
{
    return Hooks();
}

void Reload_Test_Hooks()
{
    // Assigned in place, so references from Test_Hooks stay valid and show the new values, but
    // iterators into the former NetPeers do not survive.
    Hooks() = Read_Hooks();
}
