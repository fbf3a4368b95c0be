#pragma once
// The fuzz input of the receive paths: a list of datagrams, each a flags
// byte (bit 0: a correct check word over the first four bytes; bits 1..3:
// the sender's number), a length byte, and that many bytes (fewer at the
// end of the input).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/byte_order.h"
#include "net/transport/winsock_interface.h"

template <class Each>
void For_Each_Datagram(const uint8_t* data, std::size_t size, std::size_t at, Each each)
{
    std::vector<uint8_t> datagram;
    while (at + 2 <= size) {
        const uint8_t flags = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const uint8_t* body = data + at + 2;
        at += 2 + length;
        datagram.assign(body, body + length);
        if ((flags & 1) != 0 && length >= 4) {
            Write_LE32(datagram.data(), WinsockInterfaceClass::Packet_CRC(datagram.data() + 4, int32_t(length - 4)));
        }
        each(uint8_t((flags >> 1) & 7), datagram);
    }
}
