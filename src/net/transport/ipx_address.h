#pragma once
#include <cstdint>

// An address of the IPX emulation: a 4-byte network and a 6-byte node
// (all FF: every node of the network).
class IPXAddressClass {
public:
    uint8_t NetworkNumber[4] = {};
    uint8_t NodeAddress[6] = {};

    bool operator==(const IPXAddressClass&) const = default;
};
