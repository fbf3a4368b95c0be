/*
 * Holds a ten-byte network and node address and offers two ways to compare it: operator== lets a
 * zero network number match any other, while Same_Bytes demands all ten bytes. A
 * default-constructed address is the broadcast address, which Is_Broadcast recognises.
 */
#include "net/transport/ipx_address.h"

#include <cstdio>
#include <cstring>

IPXAddressClass::IPXAddressClass()
{
    std::memset(NetworkNumber, 0xFF, sizeof(NetworkNumber));
    std::memset(NodeAddress, 0xFF, sizeof(NodeAddress));
}

IPXAddressClass::IPXAddressClass(const uint8_t network[4], const uint8_t node[6])
{
    Set_Address(network, node);
}

IPXAddressClass IPXAddressClass::Zero()
{
    const uint8_t zero[6] = {};
    // The six zero bytes serve for both parts, as only the first four are read for the network.
    return IPXAddressClass(zero, zero);
}

void IPXAddressClass::Set_Address(const uint8_t network[4], const uint8_t node[6])
{
    std::memcpy(NetworkNumber, network, sizeof(NetworkNumber));
    std::memcpy(NodeAddress, node, sizeof(NodeAddress));
}

void IPXAddressClass::Get_Address(uint8_t network[4], uint8_t node[6]) const
{
    std::memcpy(network, NetworkNumber, sizeof(NetworkNumber));
    std::memcpy(node, NodeAddress, sizeof(NodeAddress));
}

bool IPXAddressClass::Is_Broadcast() const
{
    for (const uint8_t b : NetworkNumber) {
        if (b != 0xFF) {
            return false;
        }
    }
    for (const uint8_t b : NodeAddress) {
        if (b != 0xFF) {
            return false;
        }
    }
    return true;
}

std::string IPXAddressClass::As_String() const
{
    // The text is 31 characters and a terminator, so it fits with room to spare.
    char text[40];
    std::snprintf(text, sizeof(text), "%02X %02X %02X %02X : %02X %02X %02X %02X %02X %02X", NetworkNumber[0],
                  NetworkNumber[1], NetworkNumber[2], NetworkNumber[3], NodeAddress[0], NodeAddress[1],
                  NodeAddress[2], NodeAddress[3], NodeAddress[4], NodeAddress[5]);
    return text;
}

// Because a zero network matches any, equality does not carry over: with the same node, networks 1
// and 2 each equal network 0 but not each other. That rules it out as a key for sorting or
// hashing.
bool IPXAddressClass::operator==(const IPXAddressClass& other) const
{
    static const uint8_t zero[4] = {};
    if (std::memcmp(NodeAddress, other.NodeAddress, sizeof(NodeAddress)) != 0) {
        return false;
    }
    if (std::memcmp(NetworkNumber, zero, 4) == 0 || std::memcmp(other.NetworkNumber, zero, 4) == 0) {
        return true;
    }
    return std::memcmp(NetworkNumber, other.NetworkNumber, sizeof(NetworkNumber)) == 0;
}

bool IPXAddressClass::Same_Bytes(const IPXAddressClass& other) const
{
    // Comparing the whole object works because the class is exactly its ten address bytes, with no
    // padding.
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}
