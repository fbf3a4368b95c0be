#pragma once
#include <cstdint>

// The network transport of local-network and internet games. So far only
// its packet-loss simulation rate, which the command line sets before any
// transport exists.
class WinsockInterfaceClass {
public:
    // Percent of packets dropped on purpose; 0 is off.
    static void Set_Packet_Loss_Rate(int32_t rate) { PacketLossRate = rate; }

    inline static int32_t PacketLossRate = 0;
};
