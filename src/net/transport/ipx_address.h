#pragma once
#include <cstdint>
#include <string>

// A network address: a 4-byte network and a 6-byte node, compared and copied
// as a whole. All ten bytes FF is the broadcast address (the default). A UDP
// peer has network 0 and its IPv4 address (network byte order) in the first
// four node bytes, the last two 0; the IPX emulation keeps an IPv4 address
// and a UDP port there.
class IPXAddressClass {
public:
    IPXAddressClass();
    IPXAddressClass(const uint8_t network[4], const uint8_t node[6]);
    // Network and node all zero.
    static IPXAddressClass Zero();

    void Set_Address(const uint8_t network[4], const uint8_t node[6]);
    void Get_Address(uint8_t network[4], uint8_t node[6]) const;
    bool Is_Broadcast() const;
    // "%02X %02X %02X %02X : %02X %02X %02X %02X %02X %02X".
    std::string As_String() const;

    // When either network number is 0 only the nodes count: a UDP peer, or a
    // sender whose network is not known yet, matches on its node.
    bool operator==(const IPXAddressClass& other) const;
    bool operator!=(const IPXAddressClass& other) const { return !(*this == other); }
    // All ten bytes equal.
    bool Same_Bytes(const IPXAddressClass& other) const;

    uint8_t NetworkNumber[4];
    uint8_t NodeAddress[6];
};
static_assert(sizeof(IPXAddressClass) == 10);
