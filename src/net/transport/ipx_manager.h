#pragma once
#include <cstdint>

#include "net/transport/conn_man.h"

// The connections to the other players over IPX or UDP.
class IPXManagerClass : public ConnManClass {
public:
    IPXManagerClass() = default;
    // The socket is kept with its two bytes exchanged.
    IPXManagerClass(int32_t glb_max_len, int32_t pvt_max_len, int32_t glb_num, int32_t pvt_num, uint16_t socket,
                    uint16_t product_id)
        : Glb_MaxPacketLen(glb_max_len)
        , Glb_NumPackets(glb_num)
        , Pvt_MaxPacketLen(pvt_max_len)
        , Pvt_NumPackets(pvt_num)
        , Rtr_MaxPacketLen(glb_max_len)
        , Rtr_NumPackets(pvt_num)
        , ProductID(product_id)
        , Socket(uint16_t((socket << 8) | (socket >> 8)))
    {
    }

    // Largest payload and send-queue size of the global, private and router
    // channels.
    int32_t Glb_MaxPacketLen = 0;
    int32_t Glb_NumPackets = 0;
    int32_t Pvt_MaxPacketLen = 0;
    int32_t Pvt_NumPackets = 0;
    int32_t Rtr_MaxPacketLen = 0;
    int32_t Rtr_NumPackets = 0;
    // The socket number, kept in network byte order as the constructor keeps
    // it.
    void Set_Socket(uint16_t socket) { Socket = uint16_t((socket << 8) | (socket >> 8)); }

    // Magic number of the private connections and product of global packets.
    uint16_t ProductID = 0;
    uint16_t Socket = 0;
};

// The network manager of LAN and internet games.
extern IPXManagerClass IPXManager;
