#include "game/key_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/tactical.h"
#include "foundation/byte_order.h"
#include "foundation/sorted_index.h"
#include "game/chat_spy.h"
#include "game/command.h"
#include "game/event.h"
#include "game/queue.h"
#include "game/identity.h"
#include "game/keyboard.h"
#include "world/test_world.h"

using namespace chat_spy;

namespace {

constexpr int32_t SHIFT = 0x100, CTRL = 0x200, RELEASE = 0x800;
constexpr int32_t KEY_A = 0x41, KEY_ENTER = 0x0D, KEY_END = 0x23, KEY_HOME = 0x24, KEY_ESCAPE = 0x1B;

// A command that notes the keys it ran with.
class NoteCommand : public CommandClass {
public:
    NoteCommand(const char* name, int32_t modifiers = 0, const char16_t* category = u"Control", bool drains = false)
        : Name(name), Modifiers(modifiers), Category(category), Drains(drains)
    {
    }
    const WideChar* Get_Category() const override { return Category; }
    bool Accepts_Modified_Key(int32_t key) const override { return (key & Modifiers) != 0; }
    bool Drains_Repeats(int32_t) const override { return Drains; }
    void Execute(int32_t key) const override { Ran.push_back(std::string(Name) + ":" + std::to_string(key)); }

    static inline std::vector<std::string> Ran;
    const char* Name;
    int32_t Modifiers;
    const char16_t* Category;
    bool Drains;
};

class KeyDispatch : public ChatTest {
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        Session.Type = GAME_NORMAL;
        NoteCommand::Ran.clear();
        HotkeyIndex.Clear();
        OutList.Clear();
        Keyboard = &Queue;
    }
    void TearDown() override
    {
        HotkeyIndex.Clear();
        OutList.Clear();
        Keyboard = nullptr;
        ChatTest::TearDown();
    }
    // The words queued, head first, without taking them.
    std::vector<int32_t> Queued() const
    {
        std::vector<int32_t> words;
        for (int32_t i = Queue.Head; i != Queue.Tail; i = (i + 1) % KeyboardClass::BUFFER_SIZE) {
            words.push_back(Queue.Buffer[i]);
        }
        return words;
    }
    static int32_t Press(int32_t key)
    {
        Keyboard_Process(key);
        return key;
    }

    KeyboardClass Queue;
};

// The bare key's command runs when it takes the modifiers; otherwise only a
// command bound to the modified key itself, never the bare one.
TEST_F(KeyDispatch, BareOrFullBinding)
{
    NoteCommand shifty("shifty", SHIFT), plain("plain"), ctrl_a("ctrl_a"), shift_b("shift_b");
    HotkeyIndex.Add_Index(KEY_A, &shifty);
    HotkeyIndex.Add_Index(KEY_A | SHIFT, &shift_b);  // hidden behind shifty
    HotkeyIndex.Add_Index('B', &plain);
    HotkeyIndex.Add_Index('B' | CTRL, &ctrl_a);
    const struct {
        int32_t Key;
        const char* Ran;  // "" none
    } cases[] = {
        {KEY_A, "shifty:65"},
        {KEY_A | SHIFT, "shifty:321"},
        {'B', "plain:66"},
        {'B' | CTRL, "ctrl_a:578"},
        {'B' | SHIFT, ""},
        {'B' | RELEASE, ""},  // press-only command: consumed, not run
        {'B' | CTRL | 0x1000, ""},
    };
    for (const auto& c : cases) {
        NoteCommand::Ran.clear();
        Press(c.Key);
        EXPECT_EQ(NoteCommand::Ran, c.Ran[0] != 0 ? std::vector<std::string>{c.Ran} : std::vector<std::string>{})
            << std::hex << c.Key;
    }
}

// A locked interface runs only debug commands; Escape without a command that
// may run still asks for the options menu.
TEST_F(KeyDispatch, LockedInputRunsOnlyDebugCommands)
{
    World.Set_Player(House("Azure"));
    NoteCommand debug("debug", 0, u"Debug"), control("control"), escape("escape");
    HotkeyIndex.Add_Index(KEY_A, &debug);
    HotkeyIndex.Add_Index('B', &control);
    HotkeyIndex.Add_Index(KEY_ESCAPE, &escape);
    InputLocked = true;
    Press(KEY_A);
    Press('B');
    Press(KEY_ESCAPE);
    EXPECT_EQ(NoteCommand::Ran, std::vector<std::string>{"debug:65"});
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList.First().Type(), EventType::OPTIONS);

    InputLocked = false;
    Press(KEY_ESCAPE);
    EXPECT_EQ(NoteCommand::Ran.back(), "escape:27");
    EXPECT_EQ(OutList.Count, 1);
}

// A held key's burst runs a draining command once and takes at most ten of
// its repeats from the queue; other keys stay.
TEST_F(KeyDispatch, DrainsAtMostTenRepeats)
{
    NoteCommand drainer("drain", 0, u"Control", true), keeper("keep");
    HotkeyIndex.Add_Index(KEY_A, &drainer);
    HotkeyIndex.Add_Index('B', &keeper);
    for (int32_t i = 0; i < 12; ++i) {
        Queue.Put(KEY_A);
    }
    Queue.Put('B');
    Press(KEY_A);
    EXPECT_EQ(NoteCommand::Ran.size(), 1u);
    EXPECT_EQ(Queued(), (std::vector<int32_t>{KEY_A, KEY_A, 'B'}));

    Press('B');
    EXPECT_EQ(Queued(), (std::vector<int32_t>{KEY_A, KEY_A, 'B'}));  // no draining: left alone
}

// Keys no command takes: arrows move the view one step, Tab asks the
// sidebar, anything else does nothing.
TEST_F(KeyDispatch, ArrowsScrollAndTabAsksTheSidebar)
{
    static int32_t tabs;
    tabs = 0;
    ChatRows.Tab_Key = [] { ++tabs; };
    Tactical view;
    TacticalMap = &view;
    const struct {
        int32_t Key;
        Point2D Step;
    } cases[] = {{0x25, {-7, 0}}, {0x27, {7, 0}}, {0x26, {0, -7}}, {0x28, {0, 7}}, {0x25 | SHIFT, {-7, 0}}};
    for (const auto& c : cases) {
        view.RequestedCentre = Point2D(100, 100);
        Press(c.Key);
        EXPECT_EQ(view.RequestedCentre, Point2D(100, 100) + c.Step) << std::hex << c.Key;
    }
    NoteCommand left("left");
    HotkeyIndex.Add_Index(0x25, &left);
    view.RequestedCentre = Point2D(100, 100);
    Press(0x25);
    EXPECT_EQ(view.RequestedCentre, Point2D(100, 100));  // a command took it
    Press(0x09);
    EXPECT_EQ(tabs, 1);
    TacticalMap = nullptr;
}

// Single-player and skirmish games never open chat lines: the keys reach
// their commands.
TEST_F(KeyDispatch, NoChatInSinglePlayerOrSkirmish)
{
    NoteCommand enter("enter");
    HotkeyIndex.Add_Index(KEY_ENTER, &enter);
    for (const GameType type : {GAME_NORMAL, GAME_SKIRMISH}) {
        Session.Type = type;
        Press(KEY_ENTER);
    }
    EXPECT_EQ(NoteCommand::Ran.size(), 2u);
    EXPECT_TRUE(Spy.Edits.empty());

    Session.Type = GAME_IPX;
    EXPECT_EQ(Press(KEY_ENTER), 0);
    EXPECT_EQ(NoteCommand::Ran.size(), 2u);
    EXPECT_EQ(Spy.Edits.size(), 1u);
    EXPECT_FALSE(Spy.EditBeacon[0]);
}

class ChatEntry : public KeyDispatch {
protected:
    void SetUp() override
    {
        KeyDispatch::SetUp();
        Session.Type = GAME_IPX;
        World.Set_Player(House("Azure"));
    }
    // Opens a line with the key and finishes it with the text.
    void Say(int32_t open, const std::u16string& text)
    {
        Press(open);
        Spy.EditText = text;
        Spy.Answer = 3;
        Press(KEY_ENTER);
        Spy.Answer = 0;
        MessageList.IsEdit = false;
    }
    std::vector<int32_t> Receivers() const
    {
        std::vector<int32_t> to;
        for (const Sent& sent : Spy.Private) {
            to.push_back(sent.To);
        }
        return to;
    }
};

// The chat packet, byte by byte: command 12, the sender's 8-bit name, the
// router mask, the text, the colour and the check word of the game.
TEST_F(ChatEntry, NetworkPacketLayout)
{
    Session.ChatRecipient[House("Cobalt")->ID] = true;
    Say(KEY_ENTER, u"Hi");
    ASSERT_EQ(Spy.Private.size(), 1u);
    const std::vector<uint8_t>& p = Spy.Private[0].Bytes;
    ASSERT_EQ(p.size(), 455u);
    EXPECT_TRUE(Spy.Private[0].Acknowledged);
    std::vector<uint8_t> expected(455, 0);
    expected[0] = 12;
    expected[4] = 'A', expected[5] = 'n', expected[6] = 'n';
    expected[48] = 'H', expected[50] = 'i';
    expected[272] = 2;
    // "game" folded by rotate-and-add: 103, 303, 715, 1531.
    Write_LE32(&expected[276], 1531);
    EXPECT_EQ(p, expected);
    EXPECT_EQ(Identity_Checksum(u"GaMe"), 1531u);
    ASSERT_EQ(Spy.Messages.size(), 1u);
    EXPECT_EQ(Spy.Messages[0].Name, "Ann");
    EXPECT_EQ(Spy.Messages[0].Text, u"Hi");
    EXPECT_EQ(Spy.Messages[0].Scheme, Color_To_Scheme(2));
    EXPECT_EQ(Text(Session.LastMessage), u"Hi");
    EXPECT_EQ(ChatMode, CHAT_NONE);
}

// The serial packet: 250 bytes, command 104, name, colour byte at 24 and the
// text from the odd offset 25.
TEST_F(ChatEntry, SerialPacketLayout)
{
    Session.Type = GAME_NULL_MODEM;
    Say(KEY_ENTER, u"Yo");
    ASSERT_EQ(Spy.Serial.size(), 1u);
    std::vector<uint8_t> expected(250, 0);
    expected[0] = 104;
    expected[4] = 'A', expected[5] = 'n', expected[6] = 'n';
    expected[24] = 2;
    expected[25] = 'Y', expected[27] = 'o';
    EXPECT_EQ(Spy.Serial[0].Bytes, expected);
    EXPECT_TRUE(Spy.Serial[0].Acknowledged);
    EXPECT_TRUE(Spy.Private.empty());
    EXPECT_EQ(Text(Session.LastMessage), u"Yo");
}

// Enter reaches the marked players, End (backslash) everyone of a
// multiplayer country, Home (Backspace) the allies. Through the router one
// packet goes, to our own address, with their bits.
TEST_F(ChatEntry, RecipientsPerChatMode)
{
    Session.ChatRecipient[House("Crimson")->ID] = true;
    Session.ChatRecipient[House("Neutral")->ID] = true;  // no multiplayer country
    House("Azure")->Make_Ally(House("Cobalt"), false);
    const struct {
        int32_t Key;
        int32_t Mode;
        std::vector<int32_t> To;
    } cases[] = {{KEY_ENTER, CHAT_RECIPIENTS, {2}}, {KEY_END, CHAT_EVERYONE, {1, 2}}, {KEY_HOME, CHAT_ALLIES, {1}}};
    for (const auto& c : cases) {
        Spy.Private.clear();
        Press(c.Key);
        EXPECT_EQ(ChatMode, c.Mode);
        Spy.EditText = u"x";
        Spy.Answer = 3;
        Press(KEY_ENTER);
        Spy.Answer = 0;
        MessageList.IsEdit = false;
        EXPECT_EQ(Receivers(), c.To) << std::hex << c.Key;
    }

    Session.ViaPacketRouter = true;
    Spy.Private.clear();
    Say(KEY_END, u"all");
    ASSERT_EQ(Spy.Private.size(), 1u);
    EXPECT_EQ(Spy.Private[0].To, 0);
    EXPECT_EQ(Spy.Private[0].Bytes[47], (1 << 1) | (1 << 2));
}

// The text field holds 112 units: a longer line goes out as 111 and the
// terminator, in both packets.
TEST_F(ChatEntry, LongLinesAreCutToTheField)
{
    Session.ChatRecipient[House("Cobalt")->ID] = true;
    const std::u16string longer(150, u'w');
    Say(KEY_ENTER, longer);
    ASSERT_EQ(Spy.Private.size(), 1u);
    const std::vector<uint8_t>& p = Spy.Private[0].Bytes;
    EXPECT_EQ(Read_LE16(&p[48 + 2 * 110]), u'w');
    EXPECT_EQ(Read_LE16(&p[48 + 2 * 111]), 0);
    EXPECT_EQ(p[272], 2);  // the colour is not overwritten
    EXPECT_EQ(Spy.Messages.back().Text, longer.substr(0, 111));

    Session.Type = GAME_MODEM;
    Say(KEY_ENTER, longer);
    ASSERT_EQ(Spy.Serial.size(), 1u);
    const std::vector<uint8_t>& s = Spy.Serial[0].Bytes;
    EXPECT_EQ(Read_LE16(&s[25 + 2 * 110]), u'w');
    EXPECT_EQ(Read_LE16(&s[25 + 2 * 111]), 0);
}

// An overflowing line goes in pieces, each from the pending text, which is
// emptied; Escape ends a line without sending and resets the chat mode.
TEST_F(ChatEntry, PiecesAndEscape)
{
    Session.ChatRecipient[House("Cobalt")->ID] = true;
    Press(KEY_ENTER);
    Spy.Pending = u"piece one";
    Spy.Answer = 4;
    Press('Q');
    EXPECT_EQ(Spy.Pending[0], 0);
    EXPECT_EQ(ChatMode, CHAT_RECIPIENTS);  // still typing
    Spy.Answer = 2;
    Press(KEY_ESCAPE);
    EXPECT_EQ(ChatMode, CHAT_NONE);
    ASSERT_EQ(Spy.Private.size(), 1u);
    EXPECT_EQ(Read_LE16(&Spy.Private[0].Bytes[48]), u'p');
    EXPECT_EQ(Spy.Messages.size(), 1u);
}

// While a beacon is being placed the line is its text: opened with the
// empty text, shown as typed (with the composition), kept on Enter and
// never sent; Escape cancels it.
TEST_F(ChatEntry, BeaconLines)
{
    Spy.Placing = true;
    Press(KEY_ENTER);
    ASSERT_EQ(Spy.EditBeacon.size(), 1u);
    EXPECT_TRUE(Spy.EditBeacon[0]);
    Spy.EditText = u"her";
    Spy.Answer = 1;
    Press('E');
    Spy.Answer = 3;
    Press(KEY_ENTER);
    Spy.Answer = 2;
    Press(KEY_ESCAPE);
    ASSERT_EQ(Spy.Beacons.size(), 4u);
    EXPECT_EQ(Spy.Beacons[0].Text, u"");
    EXPECT_EQ(Spy.Beacons[1].Text, u"her");
    EXPECT_EQ(Spy.Beacons[2].Text, u"her");
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Spy.Beacons[i].Send);
        EXPECT_EQ(Spy.Beacons[i].House, -1);
    }
    EXPECT_FALSE(Spy.Beacons[3].Send);  // cancelled
    EXPECT_TRUE(Spy.Private.empty());
    EXPECT_TRUE(Spy.Messages.empty());
}

// The input method's characters reach the message list before the key, and
// the buffer is emptied.
TEST_F(ChatEntry, InputMethodCharacters)
{
    IME_Add_Typed_Char(0x4E2D);
    IME_Add_Typed_Char(0x6587);
    int32_t none = 0;
    Chat_Input(none);
    EXPECT_EQ(Spy.Typed, (std::vector<WideChar>{0x4E2D, 0x6587}));
    EXPECT_EQ(IMETypedText[0], 0);
}

}  // namespace
