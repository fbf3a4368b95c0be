/*
 * Takes a session from set-up through connection into play and out again. Set-up stores country
 * and colour choices, Resolve_Random_Choices replaces the random ones, Create_Connections matches
 * players to houses and finds the host, and Begin_Play and End_Play switch speed, input, mouse and
 * sound as a pair guarded by InGame. Work done by other modules goes through the SessionRows
 * table, whose null entries are passed over. Countries and colours come from the synchronised
 * generator, so machines agree only if they make the same draws in the same order; the game token
 * comes from the operating system instead.
 */
#include "net/session/session.h"

#include <strings.h>
#include <sys/random.h>

#include "ai/house.h"
#include "app/globals.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "foundation/text_ops.h"
#include "game/game_crc.h"
#include "graphics/mouse/mouse_cursor.h"
#include "io/text/string_table.h"
#include "net/modes/game_mode.h"
#include "net/session/map_list.h"
#include "rules/house_type.h"
#include "scenario/scenario.h"
#include "scenario/scenario_rows.h"
#include "ui/options.h"

SessionRowTable SessionRows;

namespace {

// Input stays locked this many frames into play.
constexpr int32_t UNLOCK_DELAY = 3;
constexpr int32_t SINGLE_PLAYER_SPEED = 2;
constexpr int32_t FULL_AUDIO_LEVEL = 16384;
// Colours are numbered 0 to 7.
constexpr int32_t COLORS = 8;
// A random pick draws at most this often before it takes the first value
// that qualifies, so that it ends when few or none do.
constexpr int32_t MAX_DRAWS = 1000;

constexpr const char* RANDOM_MAP_FILE = "RandMap.Sed";
constexpr const char* CALL_WAIT_LABELS[] = {"TXT_CWAIT_STAR70", "TXT_CWAIT_70NUM", "TXT_CWAIT_1170", "TXT_CUSTOM"};

void Run(void (*step)())
{
    if (step != nullptr) {
        step();
    }
}

// The first value of 0..count-1 that qualifies, drawn from the synchronised
// generator MAX_DRAWS times at most, then looked for in order; -1 for none.
template <typename Qualifies>
int32_t Draw_Qualifying(int32_t count, Qualifies qualifies)
{
    // Leaves before the generator is touched, since the range 0 to -1 holds nothing to draw.
    if (count <= 0) {
        return -1;
    }
    // The number of draws depends on the answers of `qualifies`. It must answer alike on every
    // machine, or their generators fall out of step from here on.
    for (int32_t draw = 0; draw < MAX_DRAWS; ++draw) {
        const int32_t value = Scen->RandomNumber(0, count - 1);
        if (qualifies(value)) {
            return value;
        }
    }
    // If only colour 5 is free and 1000 draws miss it, this loop still finds it.
    for (int32_t value = 0; value < count; ++value) {
        if (qualifies(value)) {
            return value;
        }
    }
    return -1;
}

void Set_Audio_Level()
{
    if (Audio_Game_Fader != nullptr) {
        AudioLevel_Set(&Audio_Game_Fader->Volume, FULL_AUDIO_LEVEL);
    }
}

}  // namespace

SessionClass::SessionClass()
{
    // The hook names the global Session instead of capturing this, so it refills the global's
    // texts whichever object registered it.
    StringTable_Add_Load_Hook([] { Session.Load_Call_Wait_Strings(); });
}

SessionClass::~SessionClass()
{
    // These entries are arrays and need delete[]. Each is freed before Delete(0) moves the next
    // one to the front.
    while (InitStrings.Count() > 0) {
        delete[] InitStrings[0];
        InitStrings.Delete(0);
    }
    while (CallWaitStrings.Count() > 0) {
        delete[] CallWaitStrings[0];
        CallWaitStrings.Delete(0);
    }
    Clear_Pointer_List(PhoneBook);
    Clear_Pointer_List(Scenarios);
    LobbyPlayers.Clear();
    Games.Clear();
    Players.Clear();
}

void SessionClass::Load_Call_Wait_Strings()
{
    // A table loaded again (another language) replaces the texts: index 3
    // stays the custom string.
    while (CallWaitStrings.Count() > 0) {
        delete[] CallWaitStrings[0];
        CallWaitStrings.Delete(0);
    }
    for (const char* label : CALL_WAIT_LABELS) {
        const WideChar* text = StringTable_Fetch(label, __FILE__, __LINE__);
        const std::size_t length = Wide_Length(text);
        WideChar* copy = new WideChar[length + 1];
        Wide_Copy(copy, text, length + 1);
        // A list that cannot grow has not taken the copy, so it is freed here.
        if (!CallWaitStrings.Add(copy)) {
            delete[] copy;
        }
    }
}

void SessionClass::Loading_Callback(int32_t percent)
{
    // Halved before both uses, so peers and the local screen get the same figure: 80 becomes 40 on
    // a random map.
    if (Scen != nullptr && Scen->IsRandom) {
        percent /= 2;
    }
    // The range test relies on the order of the game types: any type placed between GAME_MODEM and
    // GAME_INTERNET reports to peers as well.
    if (Session.Type >= GAME_MODEM && Session.Type <= GAME_INTERNET && SessionRows.Report_Peer_Progress != nullptr) {
        SessionRows.Report_Peer_Progress(percent);
    }
    if (SessionRows.Loading_Screen != nullptr) {
        SessionRows.Loading_Screen(percent);
    }
}

bool SessionClass::Create_Connections()
{
    if (Type != GAME_IPX && Type != GAME_INTERNET) {
        return false;
    }
    Run(SessionRows.Clear_Transport_Buffers);
    // Checking and connecting share one pass. A player without a house of the same ID and name
    // ends it with false, while the players before that row have already been handed to
    // Connect_Player. Houses must therefore exist and carry their names before this is called.
    for (int32_t i = 0; i < Players.Count(); ++i) {
        NodeNameType& player = *Players[i];
        HouseClass* house = HouseClass::Find_By_ID(player.ID);
        if (house == nullptr || !text_ops::Equal(player.Name, house->WideUIName, true)) {
            return false;
        }
        // Records the host for the rest of the session; the Is_Host_House calls below compare with
        // this ID.
        if (text_ops::Equal(player.Name, HostName, true)) {
            HostHouseID = player.ID;
            RouterAddress = player.Address;
        }
        if (SessionRows.Connect_Player != nullptr) {
            SessionRows.Connect_Player(i, house);
        }
    }
    if (Type == GAME_INTERNET && Is_Host_House()) {
        Draw_Game_Token(GameToken);
    }
    if (Type == GAME_INTERNET && RouterAllowed) {
        LocalRouterAddress = IPXAddressClass::Zero();
        // Set before Connect_Router runs, so the row already sees the flag as true; it is taken
        // back when the link fails.
        ViaPacketRouter = true;
        Reserved_60 = 0;
        RouterWords[0] = 20;
        RouterWords[3] = -1;
        // Without the router link the packets go straight to the players.
        if (SessionRows.Connect_Router == nullptr || !SessionRows.Connect_Router(Is_Host_House())) {
            ViaPacketRouter = false;
        }
    } else {
        ViaPacketRouter = false;
    }
    return true;
}

void Draw_Game_Token(uint8_t (&token)[8])
{
    // Not the synchronised generator: no other machine may foresee it.
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked. After 3 of 8 the next turn asks for 5 more at
    // offset 3.
    while (got < sizeof(token)) {
        const ssize_t n = getrandom(token + got, sizeof(token) - got, 0);
        if (n <= 0) {
            break;
        }
        got += std::size_t(n);
    }
}

bool SessionClass::Is_Host_House(const HouseClass* house) const
{
    // A null house asks about the local player; before PlayerPtr is set the answer is false.
    if (house == nullptr) {
        house = PlayerPtr;
    }
    if (house == nullptr) {
        return false;
    }
    if (Type == GAME_INTERNET) {
        // Once known, the ID alone decides, even if that house is defeated or another bears the
        // host's name.
        if (HostHouseID != -1) {
            return house->ID == HostHouseID;
        }
        // Only one machine may take the host's work: while a house carries
        // the host's name, no other house hosts.
        for (int32_t i = 0; i < Houses.Count() && HostName[0] != 0; ++i) {
            if (text_ops::Equal(Houses[i]->WideUIName, HostName, true)) {
                return text_ops::Equal(house->WideUIName, HostName, true);
            }
        }
    }
    // Reached by other game types, and by internet games where neither the ID nor the name finds a
    // host. The first undefeated human in Houses hosts: with an AI at 0, a defeated human at 1 and
    // a living one at 2, it is house 2. The role thus moves on as players fall, and machines agree
    // only while their Houses match.
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass* candidate = Houses[i];
        if (candidate->IsHuman && !candidate->IsDefeated) {
            return candidate == house;
        }
    }
    return false;
}

void SessionClass::Ally_Squads()
{
    // Cleared first, so a game of another type, or one without the row, ends with no squads
    // allied.
    SquadsAllied = false;
    if (Type == GAME_INTERNET) {
        Run(SessionRows.Ally_Online_Squads);
    }
}

void SessionClass::Reset_AI_Slots()
{
    Options.AIPlayers = 0;
    for (int32_t i = 0; i < SessionOptions::SLOTS; ++i) {
        Options.AISlotCountry[i] = -1;
        Options.AISlotColor[i] = -1;
    }
}

bool SessionClass::Set_Country(int32_t country, bool pick_now)
{
    bool picked = true;
    if (country != CHOICE_RANDOM) {
        PrefHouse = country;
        PrefHouseMode = CHOICE_CHOSEN;
    } else {
        PrefHouse = 0;
        PrefHouseMode = CHOICE_RANDOM;
        if (pick_now) {
            // A failed draw stores country 0 and returns false, so PrefHouse never holds -1 from
            // here. The mode stays CHOICE_RANDOM even when a country was drawn.
            const int32_t drawn = Random_Multiplayer_Country();
            picked = drawn >= 0;
            PrefHouse = picked ? drawn : 0;
        }
    }
    House = PrefHouse;
    HouseMode = PrefHouseMode;
    return picked;
}

void SessionClass::Set_Color(int32_t color, bool pick_now)
{
    if (color != CHOICE_RANDOM) {
        PrefColor = color;
        PrefColorMode = CHOICE_CHOSEN;
    } else {
        // Free means free at this moment: the draw looks at the current Players and AI slots, not
        // at anyone who joins later.
        PrefColor = pick_now ? Random_Free_Color() : 0;
        PrefColorMode = CHOICE_RANDOM;
    }
    ColorIdx = PrefColor;
    ColorIdxMode = PrefColorMode;
}

bool SessionClass::Is_Color_Taken(int32_t color) const
{
    // Any number of players may leave their colour to chance, so the marker itself is never taken.
    if (color == CHOICE_RANDOM) {
        return false;
    }
    for (int32_t i = 0; i < Players.Count(); ++i) {
        if (Players[i]->Get_Drawn_Color() == color) {
            return true;
        }
    }
    for (const int32_t slot : Options.AISlotColor) {
        if (slot == color) {
            return true;
        }
    }
    return false;
}

bool SessionClass::Resolve_Random_Choices()
{
    // Players are served in list order, country before colour, and the AI slots after them. That
    // order decides who gets which draw, so it must be the same on every machine. A false return
    // leaves the choices made so far in place.
    for (int32_t i = 0; i < Players.Count(); ++i) {
        NodeNameType& player = *Players[i];
        if (player.CountryMode == CHOICE_RANDOM) {
            player.CountryMode = CHOICE_CHOSEN;
            player.Country = GameMode != nullptr ? GameMode->Choose_Player_House() : Random_Multiplayer_Country();
            if (player.Country < 0) {
                return false;
            }
        }
        if (player.ColorMode == CHOICE_RANDOM) {
            player.ColorMode = CHOICE_CHOSEN;
            // Random_Free_Color scans this player too. The mode already says chosen, so a leftover
            // Color could count as taken; -1 matches none of 0 to 7.
            player.Color = -1;
            player.Color = Random_Free_Color();
        }
    }
    for (int32_t slot = 0; slot < SessionOptions::SLOTS; ++slot) {
        int32_t& country = Options.AISlotCountry[slot];
        if (country == CHOICE_RANDOM) {
            country = GameMode != nullptr ? GameMode->Choose_AI_House() : Random_Multiplayer_Country();
            if (country < 0) {
                return false;
            }
        }
        // A reference into the options that Is_Color_Taken scans, so each colour stored here is
        // closed to the slots after it. Colours that players chose themselves are refused as well:
        // if one holds 2, no slot draws 2.
        int32_t& color = Options.AISlotColor[slot];
        if (color == CHOICE_RANDOM) {
            color = -1;
            color = Random_Free_Color();
        }
    }
    return true;
}

bool SessionClass::Is_Random_Map() const
{
    return strcasecmp(ScenarioFile, RANDOM_MAP_FILE) == 0;
}

void SessionClass::Begin_Play()
{
    if (InGame) {
        return;
    }
    InGame = true;
    // -1 means nothing is saved. The user's speed must be stored before the single-player speed
    // overwrites it, or End_Play would restore the wrong one.
    if (SavedGameSpeed == -1) {
        SavedGameSpeed = ::Options.GameSpeed;
    }
    if (Type == GAME_NORMAL) {
        ::Options.GameSpeed = SINGLE_PLAYER_SPEED;
    }
    // The unlock frame is set only when the lock is taken here; a lock someone else holds keeps
    // its own course. Play that begins at frame 100 gets 103.
    if (Scen != nullptr && !Scen->InputLocked) {
        Scen->Lock_Input();
        InputUnlockFrame = GameFrame + UNLOCK_DELAY;
    }
    if (Mouse != nullptr && !Mouse->Is_Captured()) {
        Mouse->Capture_Mouse();
    }
    Set_Audio_Level();
}

void SessionClass::End_Play()
{
    if (!InGame) {
        return;
    }
    InGame = false;
    if (SavedGameSpeed != -1) {
        ::Options.GameSpeed = SavedGameSpeed;
        // Back to -1, so that the next Begin_Play saves the speed afresh.
        SavedGameSpeed = -1;
    }
    Run(SessionRows.Close_All_Movies);
    Audio_Stop_All_Events();
    Run(SessionRows.Stop_Sound_Effects);
    Run(SessionRows.Stop_Speech);
    Run(SessionRows.Stop_Taunts);
    Set_Audio_Level();
    if (ScenarioRows.Set_Tool_Tips != nullptr) {
        ScenarioRows.Set_Tool_Tips(false);
    }
    // The mouse is hidden even when it was not captured; only the release depends on the capture.
    if (Mouse != nullptr) {
        if (Mouse->Is_Captured()) {
            Mouse->Release_Mouse();
        }
        Mouse->Hide_Mouse();
    }
    InputUnlockFrame = 0;
}

uint32_t Machine_Unique_ID(uint32_t msec, uint32_t disk_kilobytes, const char* path)
{
    uint32_t id = msec;
    Add_CRC(id, disk_kilobytes);
    if (path != nullptr) {
        for (const char* c = path; *c != '\0'; ++c) {
            // Sign extension is spelled out because plain char is unsigned on some platforms: byte
            // 0xE9 goes in as 0xFFFFFFE9 everywhere, so the same path gives the same ID.
            Add_CRC(id, uint32_t(int32_t(static_cast<signed char>(*c))));
        }
    }
    return id;
}

// The result is an index into HouseTypeRegistry, or -1 when no country is playable; Set_Country
// and Resolve_Random_Choices turn that into false.
int32_t Random_Multiplayer_Country()
{
    return Draw_Qualifying(HouseTypeRegistry.Count(), [](int32_t index) {
        const HouseTypeClass* country = HouseTypeRegistry[index];
        return country->Multiplay && !country->MultiplayPassive;
    });
}

int32_t Random_Free_Color()
{
    // With all eight colours taken the result is -1, after 1000 draws that have still advanced the
    // generator.
    return Draw_Qualifying(COLORS, [](int32_t color) { return !Session.Is_Color_Taken(color); });
}

// The result is never empty: the token's entry is added without a test, beside the rows that the
// macro checks.
std::vector<RowOwner> Session_Missing_Rows()
{
    constexpr const char* SPEECH = "Speech, music themes, audio content";
    constexpr const char* SOUNDS = "Sound definitions, audio events, play lists, sound effects";
    constexpr const char* MANAGER = "Connection manager, packet router, connection loss, kick voting";
    constexpr const char* ONLINE = "Online service stand-in, API, containers, sinks, client core, options, persona file";
    constexpr const char* LOADING = "Loading screens, campaign map select, graphic menus, score screens";
    std::vector<RowOwner> missing;
#define SESSION_ROW(name, owner) LIST_MISSING_ROW(missing, SessionRows, name, owner)
    SESSION_ROW(Stop_Sound_Effects, SOUNDS)
    SESSION_ROW(Stop_Speech, SPEECH)
    SESSION_ROW(Stop_Taunts, SPEECH)
    // Only the host draws the game's token; the other players learn it
    // from the start handshake.
    missing.push_back({"the game token's distribution (GameToken)",
                       "Welcome screens, custom lobby, channel events, create/join, set-up screens, start "
                       "handshake, timing"});
    SESSION_ROW(Ally_Online_Squads, ONLINE)
    SESSION_ROW(Loading_Screen, LOADING)
#undef SESSION_ROW
    return missing;
}
