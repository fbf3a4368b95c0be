#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "foundation/wide_char.h"
#include "net/transport/ipx_address.h"

// Connection-loss handling (net/session/connection_loss.cpp).
void Destroy_Connection(int32_t house_id, int32_t reason);
// The loading-progress screen's row of a player (ui/progress_screen.cpp).
void Progress_Update_Row(int32_t player, int32_t percent);
// A kick vote for the reconnect dialog (game/reconnect.cpp).
void Store_Kick_Message(const uint8_t* message, const IPXAddressClass& sender);

// What chat entry and the global channel have other parts of the game do.
// Each owner fills its entries as it arrives; while an entry is null its
// step is skipped as that owner's off state answers: no connections (no
// global message arrives, nothing is sent, every sender is unknown), no
// serial link, no edit line can open, no beacon is being placed, no taunt
// is heard.
struct ChatRowTable {
    // ---- Connections (the network manager) ----
    // IPXManagerClass::Send_Global in its fetch form: the next global-channel
    // message, at most `capacity` bytes, with its length, sender and product
    // word; false when none came.
    bool (*Get_Global_Message)(uint8_t* buffer, int32_t capacity, int32_t& length, IPXAddressClass& sender,
                               uint16_t& product) = nullptr;
    // IPXManagerClass::Get_Private_Message: services the channels.
    void (*Service_Private)() = nullptr;
    // IPXManagerClass::Send_Private: a private packet to an address.
    void (*Send_Private)(const uint8_t* buffer, int32_t length, bool acknowledged, const IPXAddressClass& to) =
        nullptr;
    // The connection of the player of that name, or at that address: its
    // ID, -1 for none.
    int32_t (*Connection_By_Name)(const WideChar* name) = nullptr;
    int32_t (*Connection_By_Address)(const IPXAddressClass& address) = nullptr;
    // The address of connection `id`; false for an unknown ID.
    bool (*Connection_Address)(int32_t id, IPXAddressClass& address) = nullptr;
    // The router bit of the player at that address.
    uint8_t (*Router_Mask_Of)(const IPXAddressClass& address) = nullptr;
    // A player who left: connection-loss handling for connection `id`.
    void (*Destroy_Connection)(int32_t id, int32_t error) = ::Destroy_Connection;
    // Keeps a copy of a kick vote (455 bytes) for the reconnection dialog.
    // Only the sender's vote counts.
    void (*Store_Kick_Message)(const uint8_t* message, const IPXAddressClass& sender) = ::Store_Kick_Message;
    // Stamps connection `id` as heard from at `time` (milliseconds).
    void (*Stamp_Connection)(int32_t id, uint32_t time) = nullptr;
    // The general handler of the other global messages.
    void (*Handle_Global_Message)(const uint8_t* message, int32_t length, const IPXAddressClass& sender) = nullptr;

    // ---- Serial link ----
    // NullModemClass::Send_Packet.
    void (*Serial_Send_Packet)(const uint8_t* buffer, int32_t length, bool acknowledged) = nullptr;

    // ---- The message list ----
    // MessageListClass::Input with a key code (0 when it took the key) and
    // with a character of the input method: 0 nothing, 1 the line changed,
    // 2 editing ended, 3 Enter completed the line, 4 a full line moved to
    // the pending text.
    int32_t (*Input)(int32_t& key) = nullptr;
    int32_t (*Input_Char)(WideChar character) = nullptr;
    // MessageListClass::Add_Edit: opens the edit line after the prompt, at
    // most `max_chars` characters (-1 no limit); a beacon line sets the
    // list's beacon-edit flag to 0, a chat line to 1.
    void (*Add_Edit)(int32_t scheme, uint32_t style, const WideChar* prompt, int32_t max_chars,
                     bool beacon_line) = nullptr;
    // The text of the edit line, and the pending text (the completed part
    // of an overflowing line), which the caller empties once sent.
    const WideChar* (*Get_Edit_Text)() = nullptr;
    WideChar* (*Pending_Text)() = nullptr;

    // ---- Beacons ----
    bool (*Beacon_Is_Placing)(int32_t house) = nullptr;
    void (*Beacon_Place)(int32_t house, int32_t x, int32_t y, int32_t z, int32_t slot) = nullptr;
    void (*Beacon_Remove)(int32_t house, int32_t slot) = nullptr;
    // BeaconManager::Set_Text; house and slot -1 for the selected beacon.
    void (*Beacon_Set_Text)(const WideChar* text, int32_t house, int32_t slot, bool send) = nullptr;

    // ---- Sidebar ----
    // SidebarClass::Tab_Key: in any game but single-player asks for the
    // diplomacy menu.
    void (*Tab_Key)() = nullptr;

    // ---- Speech ----
    // VoxClass::Play_Taunt with the taunt byte (low four bits the taunt,
    // high four the country).
    void (*Play_Taunt)(uint8_t taunt) = nullptr;
    // The loading-progress screen: player slot's bar to `value` percent.
    void (*Progress_Update)(int32_t player, int32_t value) = ::Progress_Update_Row;
};
extern ChatRowTable ChatRows;

// An entry still null and the work that fills it.
std::vector<RowOwner> Chat_Missing_Rows();
