/*
 * Empties the global channel's queue one packet at a time into the session's buffer, drops packets
 * of other products and acts on the rest by the command in their first four bytes. Lengths are
 * checked before any field past the command is read. Chat, taunts, beacons and still-here packets
 * also need a sender who has a connection and is a session player. The actions go through the
 * function pointers of ChatRows and HouseRows; a pointer may be null, so it is tested before the
 * call and the action is then left out.
 */
#include "game/global_channel.h"

#include <algorithm>
#include <cstring>

#include "ai/house_rows.h"
#include "app/command_line.h"
#include "app/message_pump.h"
#include "display/mouse.h"
#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "foundation/debug.h"
#include "game/chat_rows.h"
#include "game/chat_text.h"
#include "game/identity.h"
#include "net/session/session.h"
#include "rules/rules.h"

namespace GM = GlobalMessage;

namespace {

// The session player at the sender's address, when a connection comes from
// there too; null for anyone else.
const NodeNameType* Known_Sender(const IPXAddressClass& sender, int32_t& connection)
{
    // Set on every path: -1 without a lookup function, otherwise the lookup's answer. It can be 0
    // or more even when the result is null, if the address has a connection but no session player.
    connection = -1;
    if (ChatRows.Connection_By_Address == nullptr) {
        return nullptr;
    }
    connection = ChatRows.Connection_By_Address(sender);
    if (connection < 0) {
        return nullptr;
    }
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        const NodeNameType* player = Session.Players[i];
        if (player != nullptr && player->Address == sender) {
            return player;
        }
    }
    return nullptr;
}

// The word must equal the checksum of this machine's own identity text, so lines of another game
// on the same network are dropped.
bool Check_Word_Matches(uint32_t word)
{
#ifndef NDEBUG
    // Debug builds take any word while IsMessages is off; with NDEBUG defined the comparison is
    // always made.
    if (!Session.IsMessages) {
        return true;
    }
#endif
    return word == Identity_Checksum(Session.IdentityText);
}

// Through the packet router a line counts only when its mask names us.
bool Router_Lets_Through(uint8_t mask)
{
    if (!Session.ViaPacketRouter) {
        return true;
    }
    // Entry 0 of the player list stands for this machine. Without it or the mask lookup nothing
    // can be matched, so the line is refused.
    if (ChatRows.Router_Mask_Of == nullptr || Session.Players.Count() == 0 || Session.Players[0] == nullptr) {
        return false;
    }
    // One shared bit is enough: a mask of 0x05 passes when our mask is 0x04 and fails when it is
    // 0x02.
    return (mask & ChatRows.Router_Mask_Of(Session.Players[0]->Address)) != 0;
}

// The text must end in a zero, which Read_Wide_Field sees to. The message list and the sound are
// each optional; the redraw and the copy into LastMessage happen regardless.
void Show_Chat(const NodeNameType& player, const WideChar* text)
{
    // One byte for each wide character of the player's name field, terminator included.
    char name[sizeof(player.Name) / sizeof(player.Name[0])];
    Narrow_Name(name, sizeof(name), player.Name);
    if (HouseRows.Add_Message != nullptr) {
        HouseRows.Add_Message(name, 0, text, Color_To_Scheme(player.Color), CHAT_STYLE, Chat_Message_Ticks(), true);
    }
    if (HouseRows.Play_Sound != nullptr && Rules != nullptr) {
        HouseRows.Play_Sound(Rules->IncomingMessage, 1.0f, 0);
    }
    GameMap.Flag_To_Redraw(2);
    Wide_Copy(Session.LastMessage, text, sizeof(Session.LastMessage) / sizeof(Session.LastMessage[0]));
}

bool Taunts_Enabled()
{
    // Each network type has its own switch; in any other session type taunts stay off.
    return (Session.Type == GAME_IPX && Session.LANTaunts) || (Session.Type == GAME_INTERNET && Session.KXNTaunts);
}

}  // namespace

// Reads little-endian characters up to a zero or `units` of them, then adds the terminator, so
// `out` needs room for units + 1. With units 3, a field holding two characters and a zero ends at
// out[2], a full one at out[3].
void Read_Wide_Field(WideChar* out, const uint8_t* source, int32_t units)
{
    int32_t count = 0;
    for (; count < units; ++count) {
        const WideChar c = Read_LE16(source + 2 * count);
        if (c == 0) {
            break;
        }
        out[count] = c;
    }
    out[count] = 0;
}

void Process_Global_Message(const uint8_t* message, int32_t length, const IPXAddressClass& sender)
{
    // The command alone takes four bytes, so anything shorter cannot be told apart.
    if (message == nullptr || length < 4) {
        return;
    }
    const uint32_t command = Read_LE32(message);
    int32_t connection = -1;
    switch (command) {
    case GM::SIGN_OFF:
        if (ChatRows.Connection_By_Address != nullptr && ChatRows.Destroy_Connection != nullptr) {
            // A sign-off from an address without a connection changes nothing.
            connection = ChatRows.Connection_By_Address(sender);
            if (connection >= 0) {
                ChatRows.Destroy_Connection(connection, 0);
            }
        }
        return;
    case GM::CHAT: {
        if (length < GM::CHAT_NEEDED) {
            return;
        }
        const NodeNameType* player = Known_Sender(sender, connection);
        // The sender is looked up first; the check word and the mask are compared only for a known
        // player.
        if (player == nullptr || !Check_Word_Matches(Read_LE32(message + GM::CHAT_CHECK)) ||
            !Router_Lets_Through(message[GM::CHAT_MASK])) {
            return;
        }
        WideChar text[GM::CHAT_TEXT_UNITS];
        // One unit less than the array, which leaves the last one for the terminator.
        Read_Wide_Field(text, message + GM::CHAT_TEXT, GM::CHAT_TEXT_UNITS - 1);
        Show_Chat(*player, text);
        return;
    }
    case GM::LOADING_PROGRESS:
        if (length < GM::FIELDS + 4 || ChatRows.Progress_Update == nullptr) {
            return;
        }
        // The sender is matched by address alone, and the position in the player list, not the
        // player's ID, is what gets passed on.
        for (int32_t i = 0; i < Session.Players.Count(); ++i) {
            if (Session.Players[i] != nullptr && Session.Players[i]->Address == sender) {
                ChatRows.Progress_Update(i, static_cast<int32_t>(Read_LE32(message + GM::FIELDS)));
                return;
            }
        }
        return;
    // Taken here and ignored, so that they do not reach the default handler.
    case GM::MAP_TRANSFER:
    case GM::READY_TO_GO:
        return;
    case GM::KICK_VOTE: {
        if (length < GM::KICK_NEEDED || ChatRows.Store_Kick_Message == nullptr) {
            return;
        }
        // The handler gets a full-size packet: a shorter one is padded with zeros, a longer one is
        // cut at SIZE.
        uint8_t copy[GM::SIZE] = {};
        std::memcpy(copy, message, static_cast<size_t>(std::min(length, GM::SIZE)));
        ChatRows.Store_Kick_Message(copy, sender);
        return;
    }
    case GM::TAUNT:
        // A taunt carries its mask at the same offset as a chat line.
        if (length < GM::TAUNT_SIZE || Known_Sender(sender, connection) == nullptr ||
            !Check_Word_Matches(Read_LE32(message + GM::TAUNT_CHECK)) || !Router_Lets_Through(message[GM::CHAT_MASK])) {
            return;
        }
        if (Taunts_Enabled() && ChatRows.Play_Taunt != nullptr) {
            ChatRows.Play_Taunt(message[GM::TAUNT_BYTE]);
        }
        return;
    case GM::BEACON_PLACE:
    case GM::BEACON_REMOVE: {
        const NodeNameType* player = length >= GM::BEACON_SIZE ? Known_Sender(sender, connection) : nullptr;
        if (player == nullptr) {
            return;
        }
        // The slot is a signed byte: 0xFF is passed on as -1, not 255.
        const int32_t slot = static_cast<int8_t>(message[GM::BEACON_SLOT]);
        if (command == GM::BEACON_REMOVE) {
            if (ChatRows.Beacon_Remove != nullptr) {
                ChatRows.Beacon_Remove(player->ID, slot);
            }
        } else if (ChatRows.Beacon_Place != nullptr) {
            ChatRows.Beacon_Place(player->ID, static_cast<int32_t>(Read_LE32(message + GM::FIELDS)),
                                  static_cast<int32_t>(Read_LE32(message + GM::FIELDS + 4)),
                                  static_cast<int32_t>(Read_LE32(message + GM::FIELDS + 8)), slot);
        }
        return;
    }
    case GM::BEACON_TEXT: {
        const NodeNameType* player = length >= GM::BEACON_TEXT_AT ? Known_Sender(sender, connection) : nullptr;
        if (player == nullptr || ChatRows.Beacon_Set_Text == nullptr) {
            return;
        }
        WideChar text[GM::BEACON_TEXT_UNITS + 1];
        Read_Wide_Field(text, message + GM::BEACON_TEXT_AT,
                        std::min(GM::BEACON_TEXT_UNITS, (length - GM::BEACON_TEXT_AT) / 2));
        ChatRows.Beacon_Set_Text(text, player->ID, static_cast<int8_t>(message[GM::BEACON_TEXT_SLOT]), false);
        return;
    }
    case GM::STILL_HERE: {
        const NodeNameType* player = length >= GM::FIELDS + 4 ? Known_Sender(sender, connection) : nullptr;
        // The number in the packet must equal the connection found by the sender's address,
        // otherwise no time is stamped.
        if (player == nullptr || static_cast<int32_t>(Read_LE32(message + GM::FIELDS)) != connection) {
            return;
        }
        if (ChatRows.Stamp_Connection != nullptr) {
            ChatRows.Stamp_Connection(connection, Get_Msec_Count());
        }
        char name[sizeof(player->Name) / sizeof(player->Name[0])];
        Narrow_Name(name, sizeof(name), player->Name);
        Mono_Printf("Got NET_IM_STILL_HERE packet from %s\n", name);
        return;
    }
    default:
        // Every other command goes on unread, with its length and sender.
        if (ChatRows.Handle_Global_Message != nullptr) {
            ChatRows.Handle_Global_Message(message, length, sender);
        }
        return;
    }
}

void Service_Global_Channel()
{
    const auto service = [] {
        Message_Pump();
        if (ChatRows.Service_Private != nullptr) {
            ChatRows.Service_Private();
        }
    };
    // Runs even when the channel is not read below, so window messages and private traffic are
    // served on each call.
    service();
    // While the channel is marked as owned, its packets are left in the queue.
    if (Session.GlobalChannelOwned || ChatRows.Get_Global_Message == nullptr) {
        return;
    }
    IPXAddressClass sender;
    uint16_t product = 0;
    int32_t length = 0;
    while (ChatRows.Get_Global_Message(Session.GPacket, GM::SIZE, length, sender, product)) {
        // Keeps the stored length within the buffer, as the handlers trust it for their bounds: -1
        // becomes 0, and anything above SIZE becomes SIZE.
        Session.GPacketLength = std::clamp(length, 0, GM::SIZE);
        if (product == GM::PRODUCT) {
            Process_Global_Message(Session.GPacket, Session.GPacketLength, sender);
        }
        // Served again after each packet, so that a long queue does not hold up window messages or
        // private traffic.
        service();
    }
}
