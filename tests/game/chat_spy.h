/*
 * Stands in for the message list, the network connections and the house rows, so that chat code
 * can run without any of them. Install_Rows points the row tables at small lambdas that append
 * their arguments to the global Spy or answer from the fixed players. A test drives the chat code
 * and then reads what Spy collected, or first sets the answers in Spy that the rows hand back.
 * ChatTest empties Spy before it installs the rows, builds the session from its own Nodes, and
 * takes both down again after the test.
 */
#pragma once
// Spies on the rows that chat entry and the global channel call, and a
// session of three network players: the local Ann (house Azure), Bo
// (Cobalt) and Cy (Crimson), with connections 1 and 2 at addresses whose
// last node byte is the connection ID (Ann's is 0, and no connection's). Neutral's player Ned has a
// connection too, but his country takes no part in multiplayer chat.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/ime.h"
#include "game/chat_rows.h"
#include "game/key_dispatch.h"
#include "net/session/session.h"
#include "scenario/scenario.h"
#include "world/test_world.h"
#include "ui/message_list.h"

namespace chat_spy {

// The bytes are copied during the call, so a test can read them after the sender's buffer is gone.
// To is -1 for serial packets, which carry no address.
struct Sent {
    std::vector<uint8_t> Bytes;
    bool Acknowledged;
    int32_t To;  // the last node byte of the address
};
struct Shown {
    std::string Name;
    std::u16string Text;
    int32_t Scheme;
};
// Call is "place", "remove" or "text", and tells which fields count: only "place" fills X, Y and
// Z, only "text" fills Text and Send, and the others keep their empty values.
struct Beacon {
    std::string Call;
    int32_t House, Slot;
    std::u16string Text;
    bool Send;
    int32_t X = 0, Y = 0, Z = 0;
};

struct Calls {
    std::vector<Sent> Private;
    std::vector<Sent> Serial;
    std::vector<Shown> Messages;
    std::vector<Beacon> Beacons;
    // Progress packs two numbers into one, player * 1000 + value: player 2 at 50 is stored as
    // 2050. The pair can be read back only while the value stays within 0 to 999.
    std::vector<int32_t> Sounds, Taunts, Destroyed, Progress;
    std::vector<std::pair<int32_t, uint32_t>> Stamps;
    std::vector<std::vector<uint8_t>> Kicks, Others;
    std::vector<std::u16string> Edits;  // the prompts of the lines opened
    std::vector<bool> EditBeacon;
    int32_t Services = 0;
    // What the message list answers and holds.
    int32_t Answer = 0;
    // The rows hand out pointers into these two strings. Pending's is writable, so a test must
    // give it its full length before the chat code writes there.
    std::u16string EditText, Pending;
    std::vector<WideChar> Typed;
    bool Placing = false;
};
// The lambdas capture nothing and reach their records through this one object, which is shared by
// the source files that include the header.
inline Calls Spy;

inline IPXAddressClass Address(uint8_t id)
{
    IPXAddressClass address;
    address.NodeAddress[5] = id;
    return address;
}

// Null becomes an empty string, because constructing a u16string from null is undefined. A record
// therefore can't tell a null text from an empty one.
inline std::u16string Text(const WideChar* text)
{
    return text != nullptr ? std::u16string(text) : std::u16string();
}

inline void Install_Rows()
{
    ChatRows = ChatRowTable{};
    ChatRows.Service_Private = [] { ++Spy.Services; };
    ChatRows.Send_Private = [](const uint8_t* bytes, int32_t length, bool ack, const IPXAddressClass& to) {
        Spy.Private.push_back({std::vector<uint8_t>(bytes, bytes + length), ack, to.NodeAddress[5]});
    };
    ChatRows.Connection_By_Name = [](const WideChar* name) {
        const std::u16string n = Text(name);
        // Ann has no connection to herself, so her name gives -1 just as an unknown or null name
        // does.
        return n == u"Bo" ? 1 : n == u"Cy" ? 2 : n == u"Ned" ? 3 : -1;
    };
    ChatRows.Connection_By_Address = [](const IPXAddressClass& a) {
        const int32_t id = a.NodeAddress[5];
        // The last node byte picks the candidate, then the whole address must match: one ending in
        // 2 but differing elsewhere gives -1, not Cy's connection.
        return id >= 1 && id <= 3 && a == Address(uint8_t(id)) ? id : -1;
    };
    ChatRows.Connection_Address = [](int32_t id, IPXAddressClass& a) {
        // The address is written even for an ID outside 1 to 3; only the result tells the caller
        // that there is no such connection.
        a = Address(uint8_t(id));
        return id >= 1 && id <= 3;
    };
    // One bit for each player: Ann's 0 gives 1, Bo's 1 gives 2, Cy's 2 gives 4.
    ChatRows.Router_Mask_Of = [](const IPXAddressClass& a) { return uint8_t(1u << a.NodeAddress[5]); };
    ChatRows.Destroy_Connection = [](int32_t id, int32_t) { Spy.Destroyed.push_back(id); };
    // The row is given no length and copies a fixed 455 bytes, so the message passed in must be at
    // least that long.
    ChatRows.Store_Kick_Message = [](const uint8_t* m, const IPXAddressClass&) { Spy.Kicks.emplace_back(m, m + 455); };
    ChatRows.Stamp_Connection = [](int32_t id, uint32_t time) { Spy.Stamps.emplace_back(id, time); };
    ChatRows.Handle_Global_Message = [](const uint8_t* m, int32_t length, const IPXAddressClass&) {
        Spy.Others.emplace_back(m, m + length);
    };
    ChatRows.Serial_Send_Packet = [](const uint8_t* bytes, int32_t length, bool ack) {
        Spy.Serial.push_back({std::vector<uint8_t>(bytes, bytes + length), ack, -1});
    };
    // With no line open the key is left alone and the result is 0. With one open the key is used
    // up (set to 0) and the test's Spy.Answer is returned.
    ChatRows.Input = [](int32_t& key) {
        if (!MessageList.IsEdit) {
            return 0;
        }
        key = 0;
        return Spy.Answer;
    };
    ChatRows.Input_Char = [](WideChar c) {
        Spy.Typed.push_back(c);
        return 1;
    };
    ChatRows.Add_Edit = [](int32_t, uint32_t, const WideChar* prompt, int32_t, bool beacon) {
        Spy.Edits.push_back(Text(prompt));
        Spy.EditBeacon.push_back(beacon);
        // From here on the Input row answers as for an open line. No row closes it again; a test
        // does that itself, or the fixture does between tests.
        MessageList.IsEdit = true;
    };
    ChatRows.Get_Edit_Text = [] { return static_cast<const WideChar*>(Spy.EditText.c_str()); };
    ChatRows.Pending_Text = [] { return Spy.Pending.data(); };
    ChatRows.Beacon_Is_Placing = [](int32_t) { return Spy.Placing; };
    ChatRows.Beacon_Place = [](int32_t house, int32_t x, int32_t y, int32_t z, int32_t slot) {
        Spy.Beacons.push_back({"place", house, slot, u"", false, x, y, z});
    };
    ChatRows.Beacon_Remove = [](int32_t house, int32_t slot) { Spy.Beacons.push_back({"remove", house, slot, u"", false}); };
    ChatRows.Beacon_Set_Text = [](const WideChar* text, int32_t house, int32_t slot, bool send) {
        Spy.Beacons.push_back({"text", house, slot, Text(text), send});
    };
    ChatRows.Play_Taunt = [](uint8_t taunt) { Spy.Taunts.push_back(taunt); };
    ChatRows.Progress_Update = [](int32_t player, int32_t value) { Spy.Progress.push_back(player * 1000 + value); };
    HouseRows.Add_Message = [](const char* name, int32_t, const WideChar* text, int32_t scheme, uint32_t, int32_t,
                               bool) { Spy.Messages.push_back({name != nullptr ? name : "", Text(text), scheme}); };
    HouseRows.Play_Sound = [](int32_t sound, float, int32_t) { Spy.Sounds.push_back(sound); };
}

// SetUp looks these houses up by name, so its players table must change along with them.
inline const char* WORLD =
    "world chat\nplayer Azure\n"
    "house Azure country=Azure credits=0 control=player\n"
    "house Cobalt country=Cobalt credits=0 control=computer\n"
    "house Crimson country=Crimson credits=0 control=computer\n"
    "house Neutral country=Neutral credits=0 control=computer\n"
    "picture\n....\n....\n";

// A local-network game of the world's houses; everything it changes goes
// back to its plain state afterwards.
class ChatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Spy = Calls{};
        Install_Rows();
        const struct {
            const char* House;
            const char16_t* Name;
            int32_t Color;
        } players[] = {{"Azure", u"Ann", 2}, {"Cobalt", u"Bo", 4}, {"Crimson", u"Cy", 6}, {"Neutral", u"Ned", 7}};
        for (int32_t i = 0; i < 4; ++i) {
            HouseClass* house = World.House(players[i].House);
            ASSERT_NE(house, nullptr);
            Wide_Copy(house->WideUIName, players[i].Name, HouseClass::WIDE_NAME_LENGTH + 1);
            // The shared ID ties a player to a house, while the loop index becomes the address
            // byte and so the connection: Bo is 1, Cy 2 and Ned 3.
            Nodes[i].ID = house->ID;
            Wide_Copy(Nodes[i].Name, players[i].Name, 20);
            Nodes[i].Address = Address(uint8_t(i));
            Nodes[i].Color = players[i].Color;
            // Session keeps pointers into this fixture's Nodes, which is why TearDown must clear
            // the list before the fixture is destroyed.
            Session.Players.Add(&Nodes[i]);
        }
        Session.Type = GAME_IPX;
        Session.ColorIdx = 2;
        Wide_Copy(Session.IdentityText, u"Game", 64);
        ChatMode = CHAT_NONE;
        InputLocked = false;
        MessageList.IsEdit = false;
        IME_Clear_Typed_Text();
    }
    void TearDown() override
    {
        // Fields go back to those of a default session, not to what they held before the test. A
        // test that changes a Session field not listed here has to put it back itself.
        const SessionData plain;
        Session.Players.Clear();
        Session.Type = plain.Type;
        Session.ViaPacketRouter = plain.ViaPacketRouter;
        Session.ColorIdx = plain.ColorIdx;
        std::memset(Session.ChatRecipient, 0, sizeof(Session.ChatRecipient));
        Session.LANTaunts = plain.LANTaunts;
        Session.KXNTaunts = plain.KXNTaunts;
        Session.GlobalChannelOwned = plain.GlobalChannelOwned;
        Session.IdentityText[0] = 0;
        Session.LastMessage[0] = 0;
        ChatRows = ChatRowTable{};
        // Only the two house rows that Install_Rows replaced are emptied; the rest of that table
        // is left as it was.
        HouseRows.Add_Message = nullptr;
        HouseRows.Play_Sound = nullptr;
        ChatMode = CHAT_NONE;
        InputLocked = false;
        MessageList.IsEdit = false;
    }

    HouseClass* House(const char* name) const { return World.House(name); }

    TestWorld World = TestWorld::From_Text(WORLD);
    NodeNameType Nodes[4];
};

}  // namespace chat_spy
