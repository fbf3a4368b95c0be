/*
 * Routes one frame's key through the chat line, then the hotkey commands, then the fixed
 * fallbacks. Keyboard_Process hands the key to Chat_Input first, which feeds input-method text and
 * the key to the message list and sets the key to 0 when it opens an edit line. A finished line
 * goes through Send_Line to the placed beacon, the network or the serial link, and ChatMode
 * decides which houses a network line reaches. ChatMode is set when a line opens and must last
 * until the line is sent. The calls in ChatRows and HouseRows are optional hooks, tested for null
 * before use.
 */
#include "game/key_dispatch.h"

#include <cstring>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "app/ime.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/byte_order.h"
#include "foundation/debug.h"
#include "foundation/sorted_index.h"
#include "game/chat_rows.h"
#include "game/chat_text.h"
#include "game/command.h"
#include "game/global_channel.h"
#include "game/identity.h"
#include "game/keyboard.h"
#include "game/queue_ai.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "rules/house_type.h"
#include "scenario/scenario.h"
#include "ui/message_list.h"

namespace GM = GlobalMessage;

namespace {

// Key codes and their bits.
constexpr int32_t RELEASE_BIT = 0x0800;
// Shift, Ctrl, Alt and the reserved 0x1000: cleared to make the bare key.
constexpr int32_t MODIFIER_BITS = 0x1700;
// A key carrying this bit does not open an edit line in Chat_Input.
constexpr int32_t NO_CHAT_BIT = 0x8000;
constexpr int32_t KEY_TAB = 0x09;
constexpr int32_t KEY_ESCAPE = 0x1B;
constexpr int32_t KEY_LEFT = 0x25;
constexpr int32_t KEY_UP = 0x26;
constexpr int32_t KEY_RIGHT = 0x27;
constexpr int32_t KEY_DOWN = 0x28;
// An arrow key scrolls this far at once.
constexpr int32_t SCROLL_STEP = 7;
// Held keys repeat; a command that drains repeats swallows this many.
constexpr int32_t MAX_DRAINED = 10;

// Edit lines: a beacon text is long, a chat line as long as it goes.
constexpr int32_t BEACON_LINE_LIMIT = 10000;
constexpr int32_t NO_LIMIT = -1;
// A beacon shows at most this much of the edit line.
constexpr int32_t BEACON_EDIT_UNITS = 162;

// The serial chat packet: command, the sender's name, the colour byte and
// the text field, 250 bytes in all.
constexpr uint32_t SERIAL_CHAT = 104;
constexpr int32_t SERIAL_NAME = 4;
constexpr int32_t SERIAL_NAME_SIZE = 20;
constexpr int32_t SERIAL_COLOR = 24;
constexpr int32_t SERIAL_TEXT = 25;
constexpr int32_t SERIAL_SIZE = 250;
// (250 - 25) / 2 = 112 units, so a line keeps at most 111 characters and a terminator; the
// packet's odd last byte stays 0.
constexpr int32_t SERIAL_TEXT_UNITS = (SERIAL_SIZE - SERIAL_TEXT) / 2;

// Modem and null-modem games count as network games here, since just the normal and skirmish types
// are excluded.
bool Is_Network_Game()
{
    return Session.Type != GAME_NORMAL && Session.Type != GAME_SKIRMISH;
}

// The local player is the first entry of Session.Players; null while that list is empty.
const NodeNameType* Local_Player()
{
    return Session.Players.Count() > 0 ? Session.Players[0] : nullptr;
}

const WideChar* Local_Name()
{
    const NodeNameType* player = Local_Player();
    return player != nullptr ? player->Name : u"";
}

int32_t Local_Scheme()
{
    return Color_To_Scheme(Session.ColorIdx);
}

bool Placing_Beacon()
{
    return ChatRows.Beacon_Is_Placing != nullptr && PlayerPtr != nullptr && ChatRows.Beacon_Is_Placing(PlayerPtr->ID);
}

void Set_Beacon_Text(const WideChar* text, bool cancel)
{
    if (ChatRows.Beacon_Set_Text != nullptr) {
        ChatRows.Beacon_Set_Text(text, -1, -1, !cancel);
    }
}

// The pattern with its first "%s" (or "%ls") replaced by the name and "%%"
// by "%", cut to the buffer.
void Fill_Name(WideChar* out, int32_t capacity, const WideChar* pattern, const WideChar* name)
{
    int32_t at = 0;
    bool filled = false;
    // Drops whatever does not fit and keeps one unit back for the terminator, so capacity must be
    // at least 1.
    const auto put = [&](WideChar c) {
        if (at + 1 < capacity) {
            out[at++] = c;
        }
    };
    for (const WideChar* p = pattern; p != nullptr && *p != 0; ++p) {
        // spec is the number of units after the percent sign to skip: 1 for "%s", 2 for "%ls", 0
        // for no placeholder. With the name "Ann", "From %s:" becomes "From Ann:". A second
        // placeholder is copied as it stands, because filled is already true.
        const int32_t spec = p[0] != u'%' ? 0 : p[1] == u's' ? 1 : (p[1] == u'l' && p[2] == u's') ? 2 : 0;
        if (spec != 0 && !filled) {
            for (const WideChar* n = name; *n != 0; ++n) {
                put(*n);
            }
            filled = true;
            p += spec;
        } else if (p[0] == u'%' && p[1] == u'%') {
            put(u'%');
            ++p;
        } else {
            put(*p);
        }
    }
    out[at] = 0;
}

// `units` wide units at `at`, the text cut to units - 1 and zero-filled.
void Write_Wide_Field(uint8_t* at, const WideChar* text, int32_t units)
{
    std::memset(at, 0, static_cast<size_t>(units) * 2);
    // Stopping at units - 1 leaves the last unit zero, so the field always ends in a terminator;
    // null text leaves the whole field zero.
    for (int32_t i = 0; i + 1 < units && text != nullptr && text[i] != 0; ++i) {
        Write_LE16(at + 2 * i, text[i]);
    }
}

// size must not exceed GM::NAME_SIZE, the size of the local buffer. The terminator is not copied,
// so the caller must have zeroed the field beforehand.
void Write_Narrow_Field(uint8_t* at, const WideChar* name, int32_t size)
{
    char narrow[GM::NAME_SIZE];
    Narrow_Name(narrow, static_cast<size_t>(size), name);
    std::memcpy(at, narrow, std::strlen(narrow));
}

// Decides by the current ChatMode whether a house gets the line. With no chat mode set it reaches
// nobody, and a house ID outside the recipient table counts as not chosen.
bool Chat_Reaches(const HouseClass& house)
{
    switch (ChatMode) {
    case CHAT_RECIPIENTS:
        return house.ID >= 0 && house.ID < SessionData::CHAT_HOUSES && Session.ChatRecipient[house.ID];
    case CHAT_ALLIES:
        return PlayerPtr != nullptr && PlayerPtr->Is_Ally(&house);
    case CHAT_EVERYONE:
        return true;
    default:
        return false;
    }
}

// The local-network and internet chat line: one private packet to each
// player it reaches, or one packet to the router with their bits; then the
// line shows here too.
void Send_Network_Chat(const WideChar* text)
{
    // The packet is built in the session's shared buffer, so it is cleared first: bytes left from
    // an earlier packet would otherwise follow the name.
    uint8_t* packet = Session.GPacket;
    std::memset(packet, 0, GM::SIZE);
    Write_LE32(packet, GM::CHAT);
    Write_Narrow_Field(packet + GM::NAME, Local_Name(), GM::NAME_SIZE);
    Write_LE32(packet + GM::CHAT_COLOR, static_cast<uint32_t>(Session.ColorIdx));
    Write_LE32(packet + GM::CHAT_CHECK, Identity_Checksum(Session.IdentityText));
    Write_Wide_Field(packet + GM::CHAT_TEXT, text, GM::CHAT_TEXT_UNITS);
    Session.GPacketLength = GM::SIZE;

    // Without these three hooks every house is skipped and nothing is sent, but the line still
    // shows on this screen.
    const bool connected = ChatRows.Connection_By_Name != nullptr && ChatRows.Connection_Address != nullptr &&
                           ChatRows.Send_Private != nullptr;
    uint8_t mask = 0;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass* house = Houses[i];
        if (!connected || house == nullptr || house->Type == nullptr || !house->Type->Multiplay ||
            !Chat_Reaches(*house)) {
            continue;
        }
        IPXAddressClass address;
        const int32_t id = ChatRows.Connection_By_Name(house->WideUIName);
        if (id < 0 || !ChatRows.Connection_Address(id, address)) {
            continue;
        }
        if (Session.ViaPacketRouter) {
            if (ChatRows.Router_Mask_Of != nullptr) {
                // Through the router the loop just gathers bits, and one packet goes out after it:
                // players with bits 0x02 and 0x08 give mask 0x0A.
                mask |= ChatRows.Router_Mask_Of(address);
            }
        } else {
            ChatRows.Send_Private(packet, GM::SIZE, true, address);
            if (ChatRows.Service_Private != nullptr) {
                ChatRows.Service_Private();
            }
        }
    }
    // A mask other than 0 also proves that connected was true, so Send_Private needs no null test
    // of its own here.
    if (Session.ViaPacketRouter && mask != 0 && Local_Player() != nullptr) {
        packet[GM::CHAT_MASK] = mask;
        Mono_Printf("Sending chat, mask = %d\n", mask);
        ChatRows.Send_Private(packet, GM::SIZE, true, Local_Player()->Address);
    }

    char name[GM::NAME_SIZE];
    Narrow_Name(name, sizeof(name), Local_Name());
    if (HouseRows.Add_Message != nullptr) {
        HouseRows.Add_Message(name, 0, text, Local_Scheme(), CHAT_STYLE, Chat_Message_Ticks(), true);
    }
}

void Send_Serial_Chat(const WideChar* text)
{
    uint8_t packet[SERIAL_SIZE] = {};
    Write_LE32(packet, SERIAL_CHAT);
    Write_Narrow_Field(packet + SERIAL_NAME, Local_Name(), SERIAL_NAME_SIZE);
    // The colour has a single byte in this packet, against four in the network packet.
    packet[SERIAL_COLOR] = static_cast<uint8_t>(Session.ColorIdx);
    Write_Wide_Field(packet + SERIAL_TEXT, text, SERIAL_TEXT_UNITS);
    if (ChatRows.Serial_Send_Packet != nullptr) {
        ChatRows.Serial_Send_Packet(packet, SERIAL_SIZE, true);
    }
}

// Opens a chat or beacon line for Enter, backslash or Backspace; true when
// it did.
bool Open_Edit_Line(int32_t key)
{
    if (ChatRows.Add_Edit == nullptr || Keyboard == nullptr) {
        return false;
    }
    // To_ASCII turns Home into Backspace and End into a backslash, so those keys open a line too.
    // It answers 0 for a key release, which therefore opens nothing.
    const char c = Keyboard->To_ASCII(static_cast<uint16_t>(key));
    if (c != '\r' && c != '\\' && c != '\b') {
        return false;
    }
    if (Placing_Beacon()) {
        ChatRows.Add_Edit(Local_Scheme(), CHAT_STYLE, StringTable_Fetch("TXT_BEACON_MESSAGE", __FILE__, __LINE__),
                          BEACON_LINE_LIMIT, true);
        Set_Beacon_Text(u"", false);
    } else {
        WideChar prompt[GM::CHAT_TEXT_UNITS];
        Fill_Name(prompt, GM::CHAT_TEXT_UNITS, StringTable_Fetch("TXT_FROM", __FILE__, __LINE__), Local_Name());
        ChatRows.Add_Edit(Local_Scheme(), CHAT_STYLE, prompt, NO_LIMIT, false);
        // The opening key picks the audience: Enter the chosen recipients, backslash everyone,
        // Backspace (or Home) the allies. A beacon text leaves ChatMode alone, as it is not sent
        // as chat.
        ChatMode = c == '\r' ? CHAT_RECIPIENTS : c == '\\' ? CHAT_EVERYONE : CHAT_ALLIES;
    }
    GameMap.Flag_To_Redraw(1);
    // Text the input method left from before the line opened would otherwise be typed into it on
    // the next Chat_Input.
    IME_Clear_Typed_Text();
    return true;
}

// The placed beacon shows the edit line and what the input method is
// composing.
void Show_Beacon_Edit()
{
    // Room for 162 units of edit text, the composition and one terminator. The composition is
    // written from the offset the first copy returns, over that copy's terminator.
    WideChar text[BEACON_EDIT_UNITS + IME_COMPOSITION_SIZE + 1];
    const size_t edit = Wide_Copy(text, ChatRows.Get_Edit_Text != nullptr ? ChatRows.Get_Edit_Text() : nullptr,
                                  BEACON_EDIT_UNITS + 1);
    Wide_Copy(text + edit, IMEComposing ? IMECompositionText : nullptr, IME_COMPOSITION_SIZE + 1);
    Set_Beacon_Text(text, false);
}

// In an IPX or internet game a line typed while placing a beacon becomes the beacon's text and is
// neither sent as chat nor kept in LastMessage. Other game types than the four tested just get the
// redraw.
void Send_Line(const WideChar* text)
{
    if (Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) {
        if (Placing_Beacon()) {
            Set_Beacon_Text(text, false);
        } else {
            Send_Network_Chat(text);
            Wide_Copy(Session.LastMessage, text, GM::CHAT_TEXT_UNITS);
        }
    } else if (Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM) {
        Send_Serial_Chat(text);
        Wide_Copy(Session.LastMessage, text, GM::CHAT_TEXT_UNITS);
    }
    GameMap.Flag_To_Redraw(1);
}

// Commands in this category still run while InputLocked is set.
bool Is_Debug(const CommandClass& command)
{
    const WideChar* category = command.Get_Category();
    return category != nullptr && Wide_Compare(category, u"Debug") == 0;
}

}  // namespace

void Chat_Input(int32_t& key)
{
    // Typed text is passed on before the test for key 0, because the input method can deliver
    // characters in a frame that has no key.
    if (ChatRows.Input_Char != nullptr) {
        for (const WideChar* c = IMETypedText; *c != 0; ++c) {
            ChatRows.Input_Char(*c);
        }
    }
    IME_Clear_Typed_Text();
    if (key == 0) {
        return;
    }
    const bool network = Is_Network_Game();
    if (network && !MessageList.IsEdit && (key & NO_CHAT_BIT) == 0 && Open_Edit_Line(key)) {
        key = 0;
        return;
    }

    const int32_t given = key;
    // Keeps the key as it came, since the beacon code below needs it after Input has run. Masking
    // 0x1F00 makes Escape count with any modifier and on release: 0x091B becomes 0x1B.
    const bool escape = (given & ~(RELEASE_BIT | MODIFIER_BITS)) == KEY_ESCAPE;
    // The answer drives the rest: 1 redraws in a network game; 2 redraws and, on Escape, ends the
    // chat mode; 3 sends the edit text and ends the chat mode; 4 sends the pending text and keeps
    // the chat mode for what follows.
    const int32_t answer = ChatRows.Input != nullptr ? ChatRows.Input(key) : 0;
    if (answer == 1 && network) {
        GameMap.Flag_To_Redraw(1);
    } else if (answer == 2) {
        GameMap.Flag_To_Redraw(escape ? 2 : 1);
        if (escape) {
            ChatMode = CHAT_NONE;
        }
    }

    if (Placing_Beacon() && ((given != 0 && answer == 1) || answer == 2 || answer == 4 || IMEComposing)) {
        if (escape) {
            Set_Beacon_Text(nullptr, true);
        } else {
            Show_Beacon_Edit();
        }
    }

    if ((answer == 3 || answer == 4) && network) {
        WideChar line[GM::CHAT_TEXT_UNITS];
        if (answer == 3) {
            Wide_Copy(line, ChatRows.Get_Edit_Text != nullptr ? ChatRows.Get_Edit_Text() : nullptr,
                      GM::CHAT_TEXT_UNITS);
        } else {
            WideChar* pending = ChatRows.Pending_Text != nullptr ? ChatRows.Pending_Text() : nullptr;
            Wide_Copy(line, pending, GM::CHAT_TEXT_UNITS);
            // Emptied once copied, so the same text is not sent a second time.
            if (pending != nullptr) {
                pending[0] = 0;
            }
        }
        Send_Line(line);
    }
    // Must come after Send_Line, because Chat_Reaches reads ChatMode while the line is sent.
    if (answer == 3) {
        ChatMode = CHAT_NONE;
    }
}

void Keyboard_Process(int32_t& key)
{
    Chat_Input(key);
    if (key == 0) {
        return;
    }
    // For 0x0941, full is 0x0141 (release dropped) and base is 0x41 (modifiers dropped as well).
    const int32_t full = key & ~RELEASE_BIT;
    const int32_t base = full & ~MODIFIER_BITS;

    // The bare key's command goes first if it accepts the modifiers held; otherwise the command
    // bound to the exact combination is looked up.
    const CommandClass* command = HotkeyIndex.Fetch_Index(base);
    if (command == nullptr || !command->Accepts_Modified_Key(full)) {
        command = HotkeyIndex.Fetch_Index(full);
    }
    // A command that gets in here uses up the key, even when it declines the event, so the
    // fallbacks below do not run.
    if (command != nullptr && (!InputLocked || Is_Debug(*command))) {
        if (command->Handles_Key_Event(key)) {
            command->Execute(key);
        }
        if (command->Drains_Repeats(key) && Keyboard != nullptr) {
            // Check leaves the word in the ring and Get removes it; the loop stops at the first
            // different word, so other input stays queued.
            for (int32_t i = 0; i < MAX_DRAINED && Keyboard->Check() == static_cast<uint16_t>(key); ++i) {
                Keyboard->Get();
            }
        }
        return;
    }

    if (base == KEY_ESCAPE) {
        Queue_Options_Event();
    } else if (base == KEY_TAB && ChatRows.Tab_Key != nullptr) {
        ChatRows.Tab_Key();
    }
    // Directions run clockwise from up: 0 up, 2 right, 4 down, 6 left; -1 means no arrow key.
    const int32_t direction = base == KEY_LEFT    ? 6
                              : base == KEY_RIGHT ? 2
                              : base == KEY_UP    ? 0
                              : base == KEY_DOWN  ? 4
                                                  : -1;
    if (direction >= 0) {
        int32_t distance = SCROLL_STEP;
        GameMap.Scroll_Map(direction, distance, true);
    }
}
