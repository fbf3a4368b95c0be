#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "net/transport/ipx_address.h"

class FileClass;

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
    // The house the player controls once the scenario has started.
    int32_t ID = -1;
    // The player's last reported frame processing time in milliseconds;
    // -1 until reported.
    int32_t ProcessTime = -1;
    // The player's name, always terminated, and network address.
    WideChar Name[20] = {};
    IPXAddressClass Address;
    // The player's colour (a colour index).
    int32_t Color = 0;
};

// The options all players of a game agree on, as far as they are used so
// far.
struct SessionOptions {
    // Crates appear.
    bool Goodies = false;
    // Players start with and may rebuild bases.
    bool Bases = false;
    // An engineer damages an enemy building instead of capturing it.
    bool MultiEngineer = false;
};

// The session record's fields read so far, in their order.
struct SessionData {
    GameType Type = GAME_NORMAL;
    SessionOptions Options;
    // The players of the game; entry 0 is the local player. Not owned.
    DynamicVectorClass<NodeNameType*> Players;
    // A construction yard may pack up into its vehicle again.
    bool MCVRepacks = false;
    // The game's packets go through the separate packet-router program.
    bool ViaPacketRouter = false;
    // The house of the game's host, and the house to take over hosting
    // (the fallback host); -1 for none.
    int32_t HostHouseID = -1;
    int32_t RouterHouseID = -1;

    // Values the event queue reads. Events are sent whole (0), compressed
    // (1), or compressed and only every FrameSendRate frames (2).
    int32_t CommProtocol = 0;
    // Frames between queueing an order and executing it in a network game.
    int32_t MaxAhead = 10;
    // Frames between two sends of events under protocol 2.
    int32_t FrameSendRate = 5;
    int32_t DesiredFrameRate = 60;
    // The largest MaxAhead of the game.
    int32_t MaxMaxAhead = 0;
    // Milliseconds of frame processing and the frames they cover, since the
    // last processing-time report.
    int32_t ProcessTimeSum = 0;
    int32_t ProcessTimeCount = 0;
    // 0..3: how much the measured response time is stretched.
    int32_t LatencyFudge = 0;
    // Bits of RecordFlags.
    enum : uint32_t {
        RECORD_ON = 1,
        RECORD_PLAYBACK = 2,
        RECORD_ATTRACT = 4,
    };
    uint32_t RecordFlags = 0;
    // The recording written or played back; not owned.
    FileClass* RecordFile = nullptr;
    // Ticks left on the frame countdown when each frame's wait began, summed.
    int32_t IdleTicks = 0;
    // Raised while the end routines or the event queue's boxes run: dialogs
    // of a network game then run no game frames.
    int32_t DialogNesting = 0;
    // The game is starting, or a wait for the other players is in progress.
    bool GameStarting = false;
    int32_t WaitCount = 0;
    // Per player of an internet game, what the statistics file reports.
    struct PlayerStats {
        char Name[64];
        uint8_t Address[4];
        int32_t MaxAvgRoundTrip, MaxRoundTrip, Resends, FrameSyncStalls, CommandCountStalls, Lost, PercentLost;
    };
    PlayerStats Stats[8] = {};
    // The frame at which a play back writes its dump and ends ("SyncBug",
    // "PrintCRC").
    int32_t PrintCRCFrame = 2147483647;

    // ---- Chat and the global channel ----
    // The local player's colour (a colour index).
    int32_t ColorIdx = 0;
    // The text whose checksum (Identity_Checksum) marks this game's chat
    // lines and taunts; always terminated.
    WideChar IdentityText[64] = {};
    // The houses, by ID, that chat mode 1 and the taunts reach.
    static constexpr int32_t CHAT_HOUSES = 64;
    bool ChatRecipient[CHAT_HOUSES] = {};
    // Taunts are played in local-network and in internet games.
    bool LANTaunts = true;
    bool InternetTaunts = true;
    // The global-channel packet being built or read, and the length read.
    static constexpr int32_t GLOBAL_PACKET_SIZE = 455;
    uint8_t GPacket[GLOBAL_PACKET_SIZE] = {};
    int32_t GPacketLength = 0;
    // A set-up dialog of the network game reads the global channel itself.
    bool GlobalChannelOwned = false;
    // The last chat line sent or shown; always terminated.
    WideChar LastMessage[112] = {};
};
