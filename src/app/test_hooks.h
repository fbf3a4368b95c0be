#pragma once
#include <array>
#include <cstdint>
#include <vector>

// Settings that let test drivers run several copies of the program on one
// machine. Read once from the environment; without it every field is off.
struct TestHooksType {
    // GAME_TEST_NET_BIND: the one local IPv4 address the transports bind and
    // take as this machine's only address.
    bool HasNetBind = false;
    std::array<uint8_t, 4> NetBind = {};
    // GAME_TEST_NET_PEERS: up to eight comma-separated IPv4 addresses that
    // replace every broadcast destination.
    std::vector<std::array<uint8_t, 4>> NetPeers;
};

const TestHooksType& Test_Hooks();
// Reads the environment again (tests that set it).
void Reload_Test_Hooks();
