// Received kick proposals from any sender into the vote of a four-player
// game: no crash, every count within the table and each voter counted once,
// a removal only of a player the others all voted against.
//
// Input: records of one sender byte (the last node byte of its address) and
// a 455-byte message; a short tail is ignored.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/wide_char.h"
#include "game/event.h"
#include "game/frame_sync.h"
#include "game/queue.h"
#include "game/reconnect.h"
#include "net/session/connection_loss.h"
#include "net/session/session.h"
#include "net/transport/conn_man.h"
#include "world/test_world.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>
// Stores the input's kick messages, runs the vote count and aborts if the resulting tables break
// their rules. The world is built once and kept, while Reset rebuilds players, connections and
// vote state before each input, so one input's removals do not reach the next. Manager holds the
// connections as a plain list of house IDs, and the Delete_Connection hook edits that same list.
// The number of players is noted before the count, because a removal is recognised by its change.
#define KICK_FUZZ_LSAN 1
#endif
#endif

namespace {

constexpr std::size_t RECORD = 1 + KICK_MESSAGE_SIZE;
constexpr std::size_t MAX_RECORDS = 32;

class Manager : public ConnManClass {
public:
    int32_t Num_Connections() override { return int32_t(Ids.size()); }
    int32_t Connection_ID(int32_t index) override
    {
        // The index is a position in Ids, so removing an ID shifts the later ones down.
        return index >= 0 && index < Num_Connections() ? Ids[std::size_t(index)] : -1;
    }
    int32_t Connection_Index(int32_t id) override
    {
        const auto at = std::find(Ids.begin(), Ids.end(), id);
        return at != Ids.end() ? int32_t(at - Ids.begin()) : -1;
    }
    std::vector<int32_t> Ids;
};

struct World {
    TestWorld Game = TestWorld::From_Text("world votes\nplayer Azure\n"
                                          "house Azure country=Azure credits=0 control=player\n"
                                          "house Cobalt country=Cobalt credits=0 control=computer\n"
                                          "house Crimson country=Crimson credits=0 control=computer\n"
                                          "house Neutral country=Neutral credits=0 control=computer\n"
                                          "picture\n....\n....\n");
    Manager Connections;
};
World* Fuzz_World = nullptr;

void Free_World()
{
    Clear_Pointer_List(Session.Players);
    delete Fuzz_World;
    Fuzz_World = nullptr;
}

World& The_World()
{
    if (Fuzz_World == nullptr) {
#ifdef KICK_FUZZ_LSAN
        // Leak tracking is off only while the world is built; what later inputs allocate is still
        // tracked.
        __lsan_disable();
#endif
        Fuzz_World = new World;
#ifdef KICK_FUZZ_LSAN
        __lsan_enable();
#endif
        // Registered after the world is built, so Free_World runs before the destructors of static
        // objects whose construction finished during that building.
        std::atexit(Free_World);
        // The hook reads Fuzz_World on each call, so it must not run once Free_World has set that
        // to null.
        ConnectionLossRows.Delete_Connection = [](int32_t id) {
            std::vector<int32_t>& ids = Fuzz_World->Connections.Ids;
            ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        };
    }
    return *Fuzz_World;
}

// Four players on nodes 0..3, the local one first, every house in play.
void Reset(World& world)
{
    Clear_Pointer_List(Session.Players);
    world.Connections.Ids.clear();
    for (int32_t i = 0; i < 4 && i < Houses.Count(); ++i) {
        HouseClass* house = Houses[i];
        house->IsHuman = true;
        house->HasLeft = house->IsDisconnected = house->HasQuit = false;
        NodeNameType* player = new NodeNameType;
        player->ID = house->ID;
        player->Address.NodeAddress[5] = uint8_t(i);
        Session.Players.Add(player);
        // Player 0 is the local one and gets no connection, so four players give three IDs.
        if (i > 0) {
            world.Connections.Ids.push_back(house->ID);
        }
    }
    Session.NumPlayers = 4;
    Session.Type = GAME_IPX;
    GameFrame = 30;
    OutList.Clear();
    Reset_Peer_Table(PeerTable);
    Clear_Kick_Votes();
    Clear_Kick_Messages();
    ReconnectLines.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    World& world = The_World();
    Reset(world);
    // An input of 1000 bytes gives two records of 456, and the last 88 bytes are dropped; records
    // past the 32nd are ignored too.
    for (std::size_t at = 0, n = 0; at + RECORD <= size && n < MAX_RECORDS; at += RECORD, ++n) {
        IPXAddressClass sender = IPXAddressClass::Zero();
        // Values 0 to 3 match a player's node as set in Reset; other values are senders outside
        // the game.
        sender.NodeAddress[5] = data[at];
        Store_Kick_Message(data + at + 1, sender);
    }
    const int32_t players = Session.NumPlayers;
    Count_Kick_Votes(world.Connections, PeerTable);
    for (int32_t h = 0; h < KICK_HOUSES; ++h) {
        const int32_t count = KickVotes.Count[h];
        if (count < 0 || count > KICK_HOUSES) {
            std::abort();
        }
        const int32_t* voters = KickVotes.Voters[h];
        for (int32_t i = 0; i < count; ++i) {
            // Only the filled part of the row is searched: voters {2, 3, 2} abort at the first 2,
            // and so does a house listed as voting against itself.
            if (voters[i] < 0 || voters[i] >= KICK_HOUSES || voters[i] == h ||
                std::count(voters, voters + count, voters[i]) != 1) {
                std::abort();
            }
        }
    }
    // Someone went only with a vote from every other player.
    if (Session.NumPlayers != players && ReconnectLines.size() < std::size_t(players - 1)) {
        // Reset emptied ReconnectLines, so its lines come from this input: with four players, a
        // changed NumPlayers needs at least 3 of them.
        std::abort();
    }
    return 0;
}
