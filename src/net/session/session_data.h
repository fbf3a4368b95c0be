#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "net/serial/serial_settings.h"
#include "net/transport/ipx_address.h"
#include "ui/message_list.h"

class CellClass;
class FileClass;
class GameINIClass;
class MultiplayerGameMode;
class MultiMission;

// The kind of game being played; stored in recordings and saves.
enum GameType : int32_t {
    GAME_NORMAL = 0,  // no other players: a campaign mission
    GAME_MODEM = 1,
    GAME_NULL_MODEM = 2,
    GAME_IPX = 3,  // a local network game
    GAME_INTERNET = 4,
    GAME_SKIRMISH = 5,  // one human against computer players
};

// The mode word of a country or colour choice.
constexpr int32_t CHOICE_CHOSEN = -1;
constexpr int32_t CHOICE_RANDOM = -2;

// One player of a game, and one entry of the two lobby lists. Kept with its
// natural alignment in memory: a message that carries it writes the fields
// one after another, without gaps.
struct NodeNameType {
    // The player's name, always terminated, and network address.
    WideChar Name[20] = {};
    IPXAddressClass Address;
    // The lobby lists' own bookkeeping (flags, when the entry was last heard).
    uint8_t Reserved_Lobby[23] = {};
    // The country (house type index) and colour (0..7), each with its mode
    // word: CHOICE_CHOSEN or CHOICE_RANDOM.
    int32_t Country = 0;
    int32_t CountryMode = CHOICE_CHOSEN;
    int32_t Color = 0;
    int32_t ColorMode = CHOICE_CHOSEN;
    // The team number of the current game mode: -1 observer.
    int32_t Team = 0;
    // The house the player controls once the scenario has started.
    int32_t ID = -1;
    // The player's last reported frame processing time in milliseconds;
    // -1 until reported (set when the player's connection is made).
    int32_t ProcessTime = -1;
    // The lobby's acceptance word; a lobby adding a human sets it to 1.
    int32_t Accepted = 0;
    // The player's clan (online games).
    int32_t Clan = 0;
    // The lobby's has-the-map flag.
    int32_t HasMap = 0;

    // CHOICE_RANDOM while the choice is random, else the value.
    int32_t Get_Country() const { return CountryMode == CHOICE_RANDOM ? CHOICE_RANDOM : Country; }
    int32_t Get_Color() const { return ColorMode == CHOICE_RANDOM ? CHOICE_RANDOM : Color; }
    // A random colour that has already been drawn counts as that colour.
    int32_t Get_Drawn_Color() const
    {
        return ColorMode == CHOICE_RANDOM && Color == -1 ? CHOICE_RANDOM : Color;
    }
    void Set_Country(int32_t country)
    {
        Country = country == CHOICE_RANDOM ? 0 : country;
        CountryMode = country == CHOICE_RANDOM ? CHOICE_RANDOM : CHOICE_CHOSEN;
    }
    void Set_Color(int32_t color)
    {
        Color = color == CHOICE_RANDOM ? -1 : color;
        ColorMode = color == CHOICE_RANDOM ? CHOICE_RANDOM : CHOICE_CHOSEN;
    }
};

struct IStream;

// The options all players of a game agree on. Skirmish saves store the
// record whole, so its layout is part of the save format.
struct SessionOptions {
    static constexpr int32_t SLOTS = 8;
    static constexpr int32_t DESCRIPTION_LENGTH = 44;

    int32_t GameModeIndex = 0;
    // Index of the chosen map in Session.Scenarios.
    int32_t ScenarioIndex = 0;
    // Players start with and may rebuild bases.
    bool Bases = true;
    int32_t Credits = 0;
    bool BridgeDestruction = false;
    // Crates appear.
    bool Goodies = false;
    bool ShortGame = false;
    bool SuperWeaponsAllowed = false;
    bool BuildOffAlly = false;
    // 0 (fastest) to 6.
    int32_t GameSpeed = 0;
    // An engineer damages an enemy building instead of capturing it.
    bool MultiEngineer = false;
    bool Ghosts = false;
    int32_t UnitCount = 0;
    int32_t AIPlayers = 0;
    int32_t AIDifficulty = 1;
    // Per lobby slot: the computer player's difficulty (2 easy, 1 normal,
    // 0 hard, -1 none), country and colour (-1 unset, -2 random).
    int32_t AISlotKind[SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t AISlotCountry[SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t AISlotColor[SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool Reserved_140[4] = {};
    // A construction yard may pack up into its vehicle again.
    bool MCVRepacks = false;
    WideChar ScenarioDescription[DESCRIPTION_LENGTH] = {};

    // The length word 236 and the record; false for a null stream or any
    // stream failure.
    bool Save(IStream* stream) const;
    // Refuses a length word other than 236. The map index is not kept
    // across a save: it is -1 after a load, also a failed one.
    bool Load(IStream* stream);
};
static_assert(sizeof(SessionOptions) == 236);
static_assert(offsetof(SessionOptions, GameModeIndex) == 0);
static_assert(offsetof(SessionOptions, ScenarioIndex) == 4);
static_assert(offsetof(SessionOptions, Bases) == 8);
static_assert(offsetof(SessionOptions, Credits) == 12);
static_assert(offsetof(SessionOptions, BridgeDestruction) == 16);
static_assert(offsetof(SessionOptions, Goodies) == 17);
static_assert(offsetof(SessionOptions, ShortGame) == 18);
static_assert(offsetof(SessionOptions, SuperWeaponsAllowed) == 19);
static_assert(offsetof(SessionOptions, BuildOffAlly) == 20);
static_assert(offsetof(SessionOptions, GameSpeed) == 24);
static_assert(offsetof(SessionOptions, MultiEngineer) == 28);
static_assert(offsetof(SessionOptions, Ghosts) == 29);
static_assert(offsetof(SessionOptions, UnitCount) == 32);
static_assert(offsetof(SessionOptions, AIPlayers) == 36);
static_assert(offsetof(SessionOptions, AIDifficulty) == 40);
static_assert(offsetof(SessionOptions, AISlotKind) == 44);
static_assert(offsetof(SessionOptions, AISlotCountry) == 76);
static_assert(offsetof(SessionOptions, AISlotColor) == 108);
static_assert(offsetof(SessionOptions, Reserved_140) == 140);
static_assert(offsetof(SessionOptions, MCVRepacks) == 144);
static_assert(offsetof(SessionOptions, ScenarioDescription) == 146);

// The remembered set-up of one kind of game (skirmish, LAN, online).
struct LobbySettings {
    int32_t GameMode = 0;
    int32_t ScenIndex = 0;
    int32_t GameSpeed = 0;
    int32_t Credits = 10000;
    int32_t UnitCount = 10;
    bool ShortGame = true;
    bool SuperWeaponsAllowed = true;
    bool BuildOffAlly = true;
    bool MCVRepacks = true;
    bool CratesAppear = true;
    // Slot 0 is never stored.
    struct Slot {
        int32_t Kind = 0;
        int32_t Country = 0;
        int32_t Color = 0;
    };
    Slot Slots[8] = {};

    // One section of the settings file; slot 1 and slots 2 to 7 take their
    // own kind default.
    void Read(const GameINIClass& ini, const char* section, int32_t slot1_kind, int32_t other_kind);
    void Write(GameINIClass& ini, const char* section) const;
};

// The session record, its fields in their order.
struct SessionData {
    // 1-6
    GameType Type = GAME_NORMAL;
    // The current game mode; one of the registry's, or null.
    MultiplayerGameMode* GameMode = nullptr;
    int32_t Reserved_3 = 0;
    int32_t Reserved_4[2] = {};
    // 2: MaxAhead is rounded up to a multiple of FrameSendRate at game start.
    int32_t FrameSyncMode = 2;
    SessionOptions Options;
    // 7-13
    // This machine's identifier.
    uint32_t UniqueID = 0;
    // The local player's name, always terminated.
    char Handle[20] = {};
    // The local player's current and preferred colour and country choices,
    // each with its mode word.
    int32_t ColorIdx = 2;
    int32_t ColorIdxMode = CHOICE_CHOSEN;
    int32_t House = 0;
    int32_t HouseMode = CHOICE_CHOSEN;
    int32_t PrefColor = 2;
    int32_t PrefColorMode = CHOICE_CHOSEN;
    int32_t PrefHouse = 0;
    int32_t PrefHouseMode = CHOICE_CHOSEN;
    LobbySettings SkirmishSettings;
    LobbySettings LANSettings;
    LobbySettings KxonlinePrefSettings;
    // 14-21
    // A debug switch of the houses and the radar.
    int32_t Veldor = 0;
    int32_t Reserved_15 = 0;
    // Online screens limit the video resolution.
    bool KXNLimitResolution = false;
    int32_t LastNickSlot = -1;
    int32_t MaxPlayers = 8;
    int32_t NumPlayers = 0;
    // Frames between queueing an order and executing it in a network game.
    int32_t MaxAhead = 15;
    // Frames between two sends of events under protocol 2.
    int32_t FrameSendRate = 5;
    // 22-23: the frame loop's. Events are sent whole (0), compressed (1), or
    // compressed and only every FrameSendRate frames (2).
    int32_t CommProtocol = 0;
    // The largest MaxAhead of the game.
    int32_t MaxMaxAhead = 0;
    // 0..3: how much the measured response time is stretched.
    int32_t LatencyFudge = 0;
    // Ticks left on the frame countdown when each frame's wait began, summed.
    int32_t IdleTicks = 0;
    int32_t DesiredFrameRate = 15;
    // Milliseconds of frame processing and the frames they cover, since the
    // last processing-time report.
    int32_t ProcessTimeSum = 0;
    int32_t ProcessTimeCount = 0;
    // 24: per player of an internet game, what the statistics file reports.
    struct PlayerStats {
        char Name[64];
        uint8_t Address[4];
        int32_t MaxAvgRoundTrip, MaxRoundTrip, Resends, FrameSyncStalls, CommandCountStalls, Lost, PercentLost;
    };
    PlayerStats Stats[8] = {};
    // 25-26
    // The game is starting, or a wait for the other players is in progress.
    bool GameStarting = false;
    bool Reserved_25 = false;
    // Non-zero when the game comes from a save.
    int32_t LoadGame = 0;
    int32_t WaitCount = 0;
    // The online squads were allied.
    bool SquadsAllied = false;
    bool Reserved_26[2] = {};
    int32_t Reserved_26b = 0;
    // 27-31: the map list (its entries are not freed by clearing it) and the
    // chosen map.
    DynamicVectorClass<MultiMission*> Scenarios;
    char ScenarioFile[514] = {};
    char ScenarioDigest[34] = {};
    int32_t ScenarioFileSize = 0;
    bool ScenarioOfficial = false;
    int32_t ScenarioMaxPlayers = 0;
    // The players that asked for the map, and the host sending it.
    uint8_t ScenarioRequests[8] = {};
    int32_t ScenarioRequestCount = 0;
    IPXAddressClass HostAddress;
    // 32-36
    int32_t Reserved_32a[8] = {};
    int32_t Reserved_32b[64] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The in-game message list: the one global list, never a second.
    static inline MessageListClass& Messages = MessageList;
    // The last chat line sent or shown; always terminated.
    WideChar LastMessage[112] = {};
    // Taunts are played in local-network and in online games.
    bool LANTaunts = true;
    bool KXNTaunts = true;
    // 37-38
    // The recording written or played back; not owned.
    FileClass* RecordFile = nullptr;
    // Bits of DebugFlags: recording, play back (which also makes the
    // settings reader read the synchronisation-debugging section), attract.
    enum : uint32_t {
        RECORD_ON = 1,
        RECORD_PLAYBACK = 2,
        RECORD_ATTRACT = 4,
    };
    uint32_t DebugFlags = 0;
    // 39-43: "-DESTNET": every lobby broadcast also goes to this network.
    int32_t DestNetSet = 0;
    IPXAddressClass DestNetAddress;
    // "-STEALTH" sets it; "-MESSAGES" clears the next.
    bool IsStealth = false;
    bool IsMessages = true;
    // A lobby dialog of the network game runs and reads the global channel
    // itself.
    bool GlobalChannelOwned = false;
    // "-ATTRACT" sets OPTION_ATTRACT.
    uint32_t OptionBits = 0;
    static constexpr uint32_t OPTION_ATTRACT = 4;
    // The name of the LAN game, always terminated.
    WideChar GameName[20] = {};
    // The global-channel packet being built or read, its length, its sender
    // and product word.
    static constexpr int32_t GLOBAL_PACKET_SIZE = 455;
    uint8_t GPacket[GLOBAL_PACKET_SIZE] = {};
    int32_t GPacketLength = 0;
    IPXAddressClass GAddress;
    uint16_t GProductID = 0;
    // The frame loop's packet buffer and its size; held in the record, so
    // that copies of a record neither share nor lose it.
    static constexpr int32_t PACKET_BUFFER_SIZE = 564;
    uint8_t PacketBuffer[PACKET_BUFFER_SIZE] = {};
    int32_t PacketBufferSize = PACKET_BUFFER_SIZE;
    // 44-48: the players heard in the LAN lobby, the games heard (entry 0 is
    // the lobby itself), the players of the game (entry 0 the local player).
    DynamicVectorClass<NodeNameType*> LobbyPlayers;
    DynamicVectorClass<NodeNameType*> Games;
    DynamicVectorClass<NodeNameType*> Players;
    int32_t LocalSlot = 0;
    char* SlotTexts[8] = {};
    bool GoReceived = false;
    // Raised while the end routines or the event queue's boxes run: dialogs
    // of a network game then run no game frames.
    int32_t DialogNesting = 0;
    // 49-56: serial play.
    enum : uint32_t { SERIAL_LINK = 1 };
    uint32_t SerialFlags = SERIAL_LINK;
    int32_t PhoneIndex = 0;
    SerialSettingsType SerialDefaults;
    // 0 null-modem host, 1 null-modem guest, 2 modem caller, 3 modem answerer.
    int32_t SerialRole = 0;
    // Owned.
    DynamicVectorClass<PhoneEntryClass*> PhoneBook;
    DynamicVectorClass<char*> InitStrings;
    DynamicVectorClass<WideChar*> CallWaitStrings;
    int32_t Reserved_56a = 0;
    int32_t Reserved_56b = 1;
    // 57-60: the packet router.
    bool ViaPacketRouter = false;
    IPXAddressClass RouterAddress;
    IPXAddressClass LocalRouterAddress;
    WideChar HostName[21] = {};
    // The house of the game's host, and the house to take over hosting
    // (the fallback host); -1 for none.
    int32_t HostHouseID = -1;
    int32_t Reserved_60 = 0;
    // "-NOROUTER" clears it.
    bool RouterAllowed = true;
    int32_t RouterHouseID = -1;
    // Router messages are not processed while it is set.
    bool RouterLinkPaused = false;
    int32_t RouterWords[4] = {20, 0, 0, -1};
    // Drawn by the internet host from the system's randomness at start: a
    // frame-sync packet that moves a player to a new address must carry it.
    uint8_t GameToken[8] = {};
    // 61: synchronisation debugging ("SyncBug"): the frame from which to
    // trace, the object kind, the target, the cell, and the frame at which a
    // play back writes its dump and ends.
    int32_t SyncBugFrame = 2147483647;
    int32_t SyncBugKind = 0;
    int32_t Reserved_61 = 0;
    int32_t SyncBugTarget = -1;
    int32_t SyncBugCellX = 0;
    int32_t SyncBugCellY = 0;
    // The map's cell at that position when the map held one as the
    // settings were read; null for the cell 0,0.
    CellClass* SyncBugCell = nullptr;
    int32_t CheckHeap = 0;
    int32_t PrintCRCFrame = 2147483647;
    // 62: a game is running.
    bool InGame = false;

    // ---- Chat ----
    // The text whose checksum (Identity_Checksum) marks this game's chat
    // lines and taunts; always terminated.
    WideChar IdentityText[64] = {};
    // The houses, by ID, that chat mode 1 and the taunts reach.
    static constexpr int32_t CHAT_HOUSES = 64;
    bool ChatRecipient[CHAT_HOUSES] = {};
};
