#pragma once
#include <cstdint>

#include "net/transport/conn_man.h"

// The connection to the other player over a serial line or a modem.
class NullModemClass : public ConnManClass {
public:
    NullModemClass() = default;
    NullModemClass(int32_t num_send, int32_t num_receive, int32_t max_len, uint16_t magic_num)
        : MaxLen(max_len)
        , NumSend(num_send)
        , NumReceive(num_receive)
        , MagicNum(magic_num)
    {
    }

    // Largest packet, header included, that a received frame may carry.
    int32_t MaxLen = 0;
    // Queue sizes of the connection.
    int32_t NumSend = 0;
    int32_t NumReceive = 0;
    // Heads every packet.
    uint16_t MagicNum = 0;
};

extern NullModemClass NullModem;
