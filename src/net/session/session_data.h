#pragma once
#include <cstdint>

#include "foundation/vector.h"

// The kind of game being played; stored in recordings and saves.
enum GameType : int32_t {
    GAME_NORMAL = 0,  // no other players: a campaign mission
    GAME_MODEM = 1,
    GAME_NULL_MODEM = 2,
    GAME_IPX = 3,  // a local network game
    GAME_INTERNET = 4,
    GAME_SKIRMISH = 5,  // one human against computer players
};

// One player of a game, as far as it is read so far.
struct NodeNameType {
    // The player's country (house type index).
    int32_t Country = 0;
};

// The session record's fields read so far, in their order.
struct SessionData {
    GameType Type = GAME_NORMAL;
    // The players of the game; entry 0 is the local player. Not owned.
    DynamicVectorClass<NodeNameType*> Players;
    // The game's packets go through the separate packet-router program.
    bool ViaPacketRouter = false;
};
