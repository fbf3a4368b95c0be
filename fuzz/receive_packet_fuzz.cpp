// Arbitrary packets into Process_Receive_Packet, router tables among them.
// The input's first byte picks the game's protocol, the router flag and the
// connection the packet came on; the rest is the packet. A refused packet
// leaves the peer table and DoList as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/event.h"
#include "game/frame_sync.h"
#include "game/queue.h"
#include "net/session/session.h"
#include "net/transport/conn_man.h"

namespace {

// Three connections, IDs 0 to 2.
class ThreeConnections : public ConnManClass {
public:
    int32_t Num_Connections() override { return 3; }
    int32_t Connection_ID(int32_t index) override { return index >= 0 && index < 3 ? index : -1; }
    int32_t Connection_Index(int32_t id) override { return id >= 0 && id < 3 ? id : -1; }
};

void Clean()
{
    DoList.Clear();
    OutList.Clear();
    AttachedData.Clear();
    Clear_Unit_Lists();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool once = (std::atexit(Clean), true);
    (void)once;
    if (size < 1) {
        return 0;
    }
    Clean();
    Session.CommProtocol = (data[0] & 1) != 0 ? 0 : 2;
    Session.ViaPacketRouter = (data[0] & 2) != 0;
    const int32_t from = (data[0] >> 2) & 3;
    ThreeConnections manager;
    PeerTiming peers[PEER_RECORDS];
    Reset_Peer_Table(peers);
    const int32_t length = int32_t(size - 1 > 65536 ? 65536 : size - 1);
    const int32_t result = Process_Receive_Packet(manager, data + 1, length, from, peers, 0);
    if (result == RECEIVE_REFUSED) {
        for (const PeerTiming& p : peers) {
            if (p.TheirFrame != -1 || p.CommandsReceived != 0 || p.RouterResponse != 20) {
                std::abort();
            }
        }
        if (DoList.Count != 0) {
            std::abort();
        }
    }
    if (result < RECEIVE_NORMAL || result > RECEIVE_REFUSED) {
        std::abort();
    }
    Session.ViaPacketRouter = false;
    Session.CommProtocol = 0;
    Clean();
    return 0;
}
