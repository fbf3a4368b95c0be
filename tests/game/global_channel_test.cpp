#include "game/global_channel.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "foundation/byte_order.h"
#include "game/chat_spy.h"
#include "game/identity.h"
#include "rules/rules.h"
#include "world/test_world.h"

using namespace chat_spy;
namespace GM = GlobalMessage;

namespace {

// A message of the command, `size` bytes, the rest zero.
std::vector<uint8_t> Message(uint32_t command, int32_t size)
{
    std::vector<uint8_t> m(static_cast<size_t>(size), 0);
    Write_LE32(m.data(), command);
    return m;
}

void Put_Text(std::vector<uint8_t>& m, int32_t at, const std::u16string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        Write_LE16(&m[at + 2 * i], text[i]);
    }
}

// A chat line as a player sends it, under a name that is not the sender's.
std::vector<uint8_t> Chat(const std::u16string& text, uint32_t check = Identity_Checksum(u"game"))
{
    std::vector<uint8_t> m = Message(GM::CHAT, GM::SIZE);
    std::memcpy(&m[GM::NAME], "Mallory", 7);
    Put_Text(m, GM::CHAT_TEXT, text);
    Write_LE32(&m[GM::CHAT_COLOR], 8);
    Write_LE32(&m[GM::CHAT_CHECK], check);
    return m;
}

std::vector<uint8_t> Taunt(uint8_t taunt)
{
    std::vector<uint8_t> m = Message(GM::TAUNT, GM::TAUNT_SIZE);
    m[GM::TAUNT_BYTE] = taunt;
    Write_LE32(&m[GM::TAUNT_CHECK], Identity_Checksum(u"GAME"));
    return m;
}

void Process(const std::vector<uint8_t>& m, uint8_t from)
{
    Process_Global_Message(m.data(), static_cast<int32_t>(m.size()), Address(from));
}

using GlobalChannel = ChatTest;

// A chat line shows under the sending player's own name and colour, with the
// message sound; the sound and the kept line follow it.
TEST_F(GlobalChannel, ChatShowsTheSendersOwnName)
{
    Process(Chat(u"hello"), 2);
    ASSERT_EQ(Spy.Messages.size(), 1u);
    EXPECT_EQ(Spy.Messages[0].Name, "Cy");
    EXPECT_EQ(Spy.Messages[0].Text, u"hello");
    EXPECT_EQ(Spy.Messages[0].Scheme, Color_To_Scheme(6));
    EXPECT_EQ(Spy.Sounds, std::vector<int32_t>{Rules->IncomingMessage});
    EXPECT_EQ(Text(Session.LastMessage), u"hello");
}

// Chat, taunts, beacons and "still here" count only from a player's
// connection; chat and taunts only with the game's check word, and through
// the router only with our bit.
TEST_F(GlobalChannel, SenderChecks)
{
    std::vector<uint8_t> routed = Chat(u"r");
    routed[GM::CHAT_MASK] = 1 << 0 | 1 << 2;  // our bit and Cy's
    std::vector<uint8_t> beacon = Message(GM::BEACON_REMOVE, GM::BEACON_SIZE);
    std::vector<uint8_t> here = Message(GM::STILL_HERE, 51);
    here[GM::FIELDS] = 1;
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
        uint8_t From;
        bool Router;
        bool Taken;
    } cases[] = {
        {"chat from a player", Chat(u"a"), 1, false, true},
        {"chat from no connection", Chat(u"a"), 7, false, false},
        {"chat from a connection of no player", Chat(u"a"), 3, false, false},
        {"chat with another game's check word", Chat(u"a", 1234), 1, false, false},
        {"chat routed to us", routed, 1, true, true},
        {"chat routed to others", Chat(u"a"), 1, true, false},
        {"taunt from a player", Taunt(0x23), 2, false, true},
        {"taunt from no connection", Taunt(0x23), 8, false, false},
        {"beacon from a player", beacon, 1, false, true},
        {"beacon from our own address", beacon, 0, false, false},
        {"still here from its connection", here, 1, false, true},
        {"still here naming another connection", here, 2, false, false},
    };
    Nodes[3].Address = Address(5);  // Ned's connection 3 has no player now
    for (const auto& c : cases) {
        Spy = Calls{};
        Session.ViaPacketRouter = c.Router;
        Process(c.Bytes, c.From);
        const size_t taken = Spy.Messages.size() + Spy.Taunts.size() + Spy.Beacons.size() + Spy.Stamps.size();
        EXPECT_EQ(taken, c.Taken ? 1u : 0u) << c.Name;
    }
}

// Without the connection manager no sender is known: everything that needs
// one is dropped.
TEST_F(GlobalChannel, NothingCountsWithoutConnections)
{
    ChatRows.Connection_By_Address = nullptr;
    Process(Chat(u"a"), 1);
    Process(Taunt(1), 1);
    Process(Message(GM::BEACON_PLACE, GM::BEACON_SIZE), 1);
    EXPECT_TRUE(Spy.Messages.empty());
    EXPECT_TRUE(Spy.Taunts.empty());
    EXPECT_TRUE(Spy.Beacons.empty());
}

// "-MESSAGES" waives the check word in debug builds only.
TEST_F(GlobalChannel, MessagesSwitchOnlyInDebugBuilds)
{
    Session.IsMessages = false;
    Process(Chat(u"a", 99), 1);
    Session.IsMessages = true;
#ifdef NDEBUG
    EXPECT_TRUE(Spy.Messages.empty());
#else
    EXPECT_EQ(Spy.Messages.size(), 1u);
#endif
}

// Each command needs its fields: one byte short and nothing happens.
TEST_F(GlobalChannel, ShortMessagesAreDropped)
{
    std::vector<uint8_t> here = Message(GM::STILL_HERE, 51);
    here[GM::FIELDS] = 1;
    std::vector<uint8_t> taunt = Taunt(1);
    std::vector<uint8_t> chat = Chat(u"a");
    chat.resize(GM::CHAT_NEEDED);
    const struct {
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {chat},
        {taunt},
        {Message(GM::LOADING_PROGRESS, 51)},
        {Message(GM::KICK_VOTE, 55)},
        {Message(GM::BEACON_PLACE, 61)},
        {Message(GM::BEACON_REMOVE, 61)},
        {Message(GM::BEACON_TEXT, 49)},
        {here},
        {Message(GM::SIGN_OFF, 4)},
    };
    Session.Type = GAME_IPX;
    const auto count = [] {
        return Spy.Messages.size() + Spy.Taunts.size() + Spy.Progress.size() + Spy.Kicks.size() +
               Spy.Beacons.size() + Spy.Stamps.size() + Spy.Destroyed.size();
    };
    for (const auto& c : cases) {
        const uint32_t command = Read_LE32(c.Bytes.data());
        Spy = Calls{};
        std::vector<uint8_t> shorter(c.Bytes.begin(), c.Bytes.end() - 1);
        Process(shorter, 1);
        EXPECT_EQ(count(), 0u) << command;
        Process(c.Bytes, 1);
        EXPECT_EQ(count(), 1u) << command;
    }
}

// Texts stay within their fields: a chat field without its terminator gives
// 111 units, a full beacon field its 75.
TEST_F(GlobalChannel, TextsAreBoundedAndTerminated)
{
    std::vector<uint8_t> chat = Chat(std::u16string(112, u'c'));
    Write_LE32(&chat[GM::CHAT_COLOR], 0x00410041);  // more letters after the field
    Process(chat, 1);
    ASSERT_EQ(Spy.Messages.size(), 1u);
    EXPECT_EQ(Spy.Messages[0].Text, std::u16string(111, u'c'));

    std::vector<uint8_t> beacon = Message(GM::BEACON_TEXT, 199);
    Put_Text(beacon, GM::BEACON_TEXT_AT, std::u16string(75, u'b'));
    beacon.push_back('z');
    beacon.push_back(0);
    Process(beacon, 1);
    std::vector<uint8_t> cut = Message(GM::BEACON_TEXT, 54);  // two units and half of a third
    Put_Text(cut, GM::BEACON_TEXT_AT, u"ab");
    cut[53] = 'x';
    Process(cut, 1);
    ASSERT_EQ(Spy.Beacons.size(), 2u);
    EXPECT_EQ(Spy.Beacons[0].Text, std::u16string(75, u'b'));
    EXPECT_EQ(Spy.Beacons[1].Text, u"ab");
}

// Beacons belong to the sender's house whatever the message says; "still
// here" stamps the sender's connection; the others reach their handlers.
TEST_F(GlobalChannel, CommandsReachTheirOwners)
{
    Session.Type = GAME_IPX;
    const int32_t cobalt = House("Cobalt")->ID;
    std::vector<uint8_t> place = Message(GM::BEACON_PLACE, GM::BEACON_SIZE);
    Write_LE32(&place[47], 100), Write_LE32(&place[51], 200), Write_LE32(&place[55], 0xFFFFFFF0u);
    place[59] = 0xFF, place[60] = uint8_t(House("Crimson")->ID);
    Process(place, 1);
    std::vector<uint8_t> text = Message(GM::BEACON_TEXT, 199);
    text[47] = 2, text[48] = 0;
    Process(text, 1);
    ASSERT_EQ(Spy.Beacons.size(), 2u);
    EXPECT_EQ(Spy.Beacons[0].House, cobalt);
    EXPECT_EQ(Spy.Beacons[0].Slot, -1);
    EXPECT_EQ(Spy.Beacons[0].X, 100);
    EXPECT_EQ(Spy.Beacons[0].Z, -16);
    EXPECT_EQ(Spy.Beacons[1].House, cobalt);
    EXPECT_EQ(Spy.Beacons[1].Slot, 2);
    EXPECT_FALSE(Spy.Beacons[1].Send);

    std::vector<uint8_t> progress = Message(GM::LOADING_PROGRESS, 51);
    progress[47] = 40;
    Process(progress, 2);
    EXPECT_EQ(Spy.Progress, std::vector<int32_t>{2040});
    std::vector<uint8_t> kick = Message(GM::KICK_VOTE, 60);
    kick[59] = 7;
    Process(kick, 1);
    ASSERT_EQ(Spy.Kicks.size(), 1u);
    EXPECT_EQ(Spy.Kicks[0][59], 7);
    EXPECT_EQ(Spy.Kicks[0][454], 0);
    Process(Message(GM::SIGN_OFF, 4), 2);
    EXPECT_EQ(Spy.Destroyed, std::vector<int32_t>{2});
    Process(Message(GM::MAP_TRANSFER, 60), 1);
    Process(Message(GM::READY_TO_GO, 60), 1);
    Process(Message(1, 60), 1);
    ASSERT_EQ(Spy.Others.size(), 1u);
    EXPECT_EQ(Spy.Others[0].size(), 60u);
}

// Taunts are heard when the game type's option allows them.
TEST_F(GlobalChannel, TauntsFollowTheOptions)
{
    const struct {
        GameType Type;
        bool Lan, Internet, Heard;
    } cases[] = {{GAME_IPX, true, false, true},
                 {GAME_IPX, false, true, false},
                 {GAME_INTERNET, false, true, true},
                 {GAME_INTERNET, true, false, false}};
    for (const auto& c : cases) {
        Spy.Taunts.clear();
        Session.Type = c.Type;
        Session.LANTaunts = c.Lan;
        Session.KXNTaunts = c.Internet;
        Process(Taunt(0x35), 1);
        EXPECT_EQ(Spy.Taunts, c.Heard ? std::vector<int32_t>{0x35} : std::vector<int32_t>{});
    }
}

// The channel takes every waiting message of the game's product, servicing
// the private channel after each, and leaves them to a set-up dialog that
// reads them itself.
TEST_F(GlobalChannel, ServiceTakesTheGamesMessages)
{
    struct Waiting {
        std::vector<uint8_t> Bytes;
        uint16_t Product;
    };
    static std::deque<Waiting> waiting;
    ChatRows.Get_Global_Message = [](uint8_t* buffer, int32_t capacity, int32_t& length, IPXAddressClass& sender,
                                     uint16_t& product) {
        if (waiting.empty()) {
            return false;
        }
        length = std::min<int32_t>(capacity, int32_t(waiting.front().Bytes.size()));
        std::memcpy(buffer, waiting.front().Bytes.data(), size_t(length));
        product = waiting.front().Product;
        sender = Address(1);
        waiting.pop_front();
        return true;
    };
    waiting = {{Chat(u"one"), GM::PRODUCT}, {Chat(u"other"), 0x1234}, {Chat(u"two"), GM::PRODUCT}};
    Service_Global_Channel();
    ASSERT_EQ(Spy.Messages.size(), 2u);
    EXPECT_EQ(Spy.Messages[1].Text, u"two");
    EXPECT_EQ(Spy.Services, 4);

    Session.GlobalChannelOwned = true;
    waiting = {{Chat(u"three"), GM::PRODUCT}};
    Service_Global_Channel();
    EXPECT_EQ(waiting.size(), 1u);
    EXPECT_EQ(Spy.Messages.size(), 2u);
}

TEST(Identity, ChecksumAndColourSchemes)
{
    EXPECT_EQ(Identity_Checksum(nullptr), 0u);
    EXPECT_EQ(Identity_Checksum(u"Game"), Identity_Checksum(u"gAME"));
    EXPECT_EQ(Identity_Checksum(u"\u00C9"), 0xE9u);  // Latin-1 capitals too
    EXPECT_NE(Identity_Checksum(u"ab"), Identity_Checksum(u"ba"));
    const int32_t schemes[] = {3, 11, 21, 29, 13, 25, 17, 15, 5};
    for (int32_t color = 0; color < 9; ++color) {
        EXPECT_EQ(Color_To_Scheme(color), schemes[color]);
    }
    EXPECT_EQ(Color_To_Scheme(-2), 5);
    EXPECT_EQ(Color_To_Scheme(-1), -1);
    EXPECT_EQ(Color_To_Scheme(9), 9);
}

// Until their owners arrive these steps are skipped.
TEST(ChatRows, MissingRowsAndTheirOwners)
{
    ChatRows = ChatRowTable{};
    std::vector<std::string> rows;
    for (const RowOwner& row : Chat_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + " -> " + row.Owner);
    }
    const std::string CONNECTIONS = "Connection manager, packet router, connection loss, kick voting";
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Handle_Global_Message -> Session, game modes, teams, start points and forces, map list, "
                        "settings file",
                        "Serial_Send_Packet -> Serial port, modem settings, phone book, null-modem link",
                        "Beacon_Is_Placing -> Running/input/drawing plans, player list, beacons",
                        "Beacon_Place -> Running/input/drawing plans, player list, beacons",
                        "Beacon_Remove -> Running/input/drawing plans, player list, beacons",
                        "Beacon_Set_Text -> Running/input/drawing plans, player list, beacons",
                        "Tab_Key -> Power bar, sidebar, cameo clicks, sidebar drawing",
                        "Play_Taunt -> Speech, music themes, audio content",
                    }));
}

}  // namespace
