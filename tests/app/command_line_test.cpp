/*
 * Feeds word lists to the command-line parser and compares the settings it leaves behind with an
 * expected state. The parser writes to globals of many modules, so each case runs the same round:
 * Reset brings the globals to a known start, Parse runs the words, and Snapshot gathers the
 * globals into one comparable State. A table row then only has to say what differs from the
 * defaults. Further tests cover the help output, the parses used for socket and bridge, and the
 * digest by which an option word is recognised.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "audio/audio_engine.h"
#include "game/game_loop.h"
#include "game/input_recorder.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/winsock_interface.h"
#include "objects/core/game_flags.h"
#include "scenario/options_word.h"
#include "ui/option_word.h"
#include "ui/options.h"

namespace {

// Goes in through Set_Socket and comes back through Snapshot, so it is written in the readable
// byte order, not the stored one.
constexpr uint16_t DEFAULT_SOCKET = 0x8813;
// Not zero, so that a parse that left packet loss alone can be told from one that turned it off.
constexpr int32_t LOSS_BEFORE = 99;

// Everything the command line may set.
struct State {
    // The initial values are those expected after a parse that changes nothing. They match Reset
    // except for two: Loss is 0 where Reset sets 99, and Override is false where Reset sets true.
    // A setting added here needs a line in both Reset and Snapshot.
    bool Result = true;
    bool Audio = true;
    int32_t Session = 0;
    bool ReverseWords = false;
    bool TextFallback = true;
    bool Windowed = false;
    bool Quiet = false;
    bool SixteenBit = false;
    int32_t Width = -1;
    int32_t Height = -1;
    uint16_t Socket = DEFAULT_SOCKET;
    bool Bridge = false;
    uint8_t Network[4] = {};
    uint8_t Node[6] = {};
    bool Router = true;
    bool Stealth = false;
    bool Messages = true;
    uint32_t OptionBits = 0;
    bool MPDebug = false;
    bool SyncLog = false;
    int32_t Loss = 0;
    bool Intro = false;
    bool Override = false;

    // Compares member by member, so a new field takes part without a change here.
    bool operator==(const State&) const = default;
};

void Reset()
{
    AudioEnabled = true;
    InputSessionMode = 0;
    StringTable_Set_Reverse_Words(false);
    StringTable_Set_Text_Fallback(true);
    WindowedMode = false;
    QuietMode = false;
    ScreenIs16Bit = false;
    Options.ScreenWidth = -1;
    Options.ScreenHeight = -1;
    IPXManager.Set_Socket(DEFAULT_SOCKET);
    Session.DestNetSet = 0;
    Session.DestNetAddress = IPXAddressClass::Zero();
    Session.RouterAllowed = true;
    Session.IsStealth = false;
    Session.IsMessages = true;
    Session.OptionBits = 0;
    MultiplayerDebug = false;
    ExtraSyncLogging = false;
    WinsockInterfaceClass::Set_Packet_Loss(LOSS_BEFORE);
    GlobalSpecial.IsIntro = 0;
    // Raised on purpose: State expects false, so each row of the table also shows that the parse
    // cleared it.
    GlobalOverride = true;
}

// The parse result is passed in as an argument, so in Snapshot(Parse(words)) the parse has
// finished before the first global is read.
State Snapshot(bool result)
{
    State s;
    s.Result = result;
    s.Audio = AudioEnabled;
    s.Session = InputSessionMode;
    s.ReverseWords = StringTable_Reverse_Words();
    s.TextFallback = StringTable_Text_Fallback();
    s.Windowed = WindowedMode;
    s.Quiet = QuietMode;
    s.SixteenBit = ScreenIs16Bit;
    s.Width = Options.ScreenWidth;
    s.Height = Options.ScreenHeight;
    // The manager holds the number in network byte order. Swapping the two bytes turns a stored
    // 0x1388 back into 0x8813, and the cast drops the bits that the left shift pushed above 16.
    s.Socket = uint16_t((IPXManager.Socket << 8) | (IPXManager.Socket >> 8));
    s.Bridge = (Session.DestNetSet != 0);
    std::memcpy(s.Network, Session.DestNetAddress.NetworkNumber, 4);
    std::memcpy(s.Node, Session.DestNetAddress.NodeAddress, 6);
    s.Router = Session.RouterAllowed;
    s.Stealth = Session.IsStealth;
    s.Messages = Session.IsMessages;
    s.OptionBits = Session.OptionBits;
    s.MPDebug = MultiplayerDebug;
    s.SyncLog = ExtraSyncLogging;
    s.Loss = WinsockInterfaceClass::Get_Packet_Loss();
    s.Intro = GlobalSpecial.IsIntro != 0;
    s.Override = GlobalOverride;
    return s;
}

// Takes the words by value, because the parser writes upper-case letters into them. The program
// name goes in front, since the parser expects its options after it.
bool Parse(std::vector<std::string> words)
{
    words.insert(words.begin(), "game");
    // Collected only after the insert above, which can move the strings and would leave earlier
    // pointers dangling.
    std::vector<char*> vector;
    for (std::string& word : words) {
        vector.push_back(word.data());
    }
    return Parse_Command_Line(int32_t(vector.size()), vector.data());
}

// The state expected for an accepted bridge address: the four network bytes given, and a node of
// all 0xFF, the IPX broadcast node. The list must not hold more than four bytes. Rows with a
// refused address keep the zero address from Reset.
void Bridge(State& s, std::initializer_list<uint8_t> network)
{
    s.Bridge = true;
    std::copy(network.begin(), network.end(), s.Network);
    std::memset(s.Node, 0xFF, sizeof(s.Node));
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        Reset();
        // Reset suits these tests and not the rest of the program: it leaves the override raised
        // and the loss at 99, so these values are set differently for whatever runs next in the
        // process.
        ScreenIs16Bit = true;
        GlobalOverride = false;
        WinsockInterfaceClass::Set_Packet_Loss(0);
    }
};

// Each row: the words, and what they change from the state every parse
// starts from (the override cleared; any word past the network options
// turns packet loss off).
TEST_F(CommandLineTest, OptionTable)
{
    // Width and height are judged separately: "-8193x8192" drops the width and keeps the height,
    // "-0x600" and "-640x-480" each set one side, and a width too long for an integer leaves the 5
    // behind it valid. A number alone can mean a height (480), a width (800) or the colour depth
    // (16).
    const struct {
        // Order matters within a row. The last of "-play" and "-record" wins. "-DROP=20" lasts
        // only when no later word turns the loss off again, so it gives 20 after "-WIN" and 0
        // before it. In "-XQA" the Q takes effect, then the A stops the parse, and "-WIN" is never
        // read.
        std::vector<std::string> words;
        // Edits the default state into the expected one. A socket number is added to 0x4000, so 5
        // gives 0x4005 and 16383 gives 0x7FFF, while 16384 is refused and the default stays.
        // Bridge parts are hexadecimal and keep their low byte: "100" becomes 0x00. Empty parts
        // are skipped and those after the fourth ignored, but fewer than four set nothing.
        void (*change)(State&);
    } cases[] = {
        {{}, [](State& s) { s.Loss = LOSS_BEFORE; }},
        {{"-play", "-record"}, [](State& s) { s.Session = 1, s.Loss = LOSS_BEFORE; }},
        {{"-Play"}, [](State& s) { s.Session = 2, s.Loss = LOSS_BEFORE; }},
        {{"-JABBER", "-nostr"}, [](State& s) { s.ReverseWords = true, s.TextFallback = false, s.Loss = LOSS_BEFORE; }},
        {{"-nostr", "-Str"}, [](State& s) { s.Loss = LOSS_BEFORE; }},
        {{"-noaudio"}, [](State& s) { s.Audio = false, s.Loss = LOSS_BEFORE; }},
        {{"-intro"}, [](State& s) { s.Intro = true, s.Loss = LOSS_BEFORE; }},
        {{"-1024x768"}, [](State& s) { s.Width = 1024, s.Height = 768; }},
        {{"-480"}, [](State& s) { s.Height = 480; }},
        {{"-800"}, [](State& s) { s.Width = 800; }},
        {{"-16"}, [](State& s) { s.SixteenBit = true; }},
        {{"-0x600"}, [](State& s) { s.Height = 600; }},
        {{"-8193x8192"}, [](State& s) { s.Height = 8192; }},
        {{"-99999999999999999999x5"}, [](State& s) { s.Height = 5; }},
        {{"-640x-480"}, [](State& s) { s.Width = 640; }},
        {{"-DROP=20", "-WIN"}, [](State& s) { s.Windowed = true; }},
        {{"-WIN", "-DROP=20"}, [](State& s) { s.Windowed = true, s.Loss = 20; }},
        {{"-DROP=99999"}, [](State&) {}},
        {{"-SOCKET5"}, [](State& s) { s.Socket = 0x4005, s.Loss = LOSS_BEFORE; }},
        {{"-SOCKET16383"}, [](State& s) { s.Socket = 0x7FFF, s.Loss = LOSS_BEFORE; }},
        {{"-SOCKET16384"}, [](State& s) { s.Loss = LOSS_BEFORE; }},
        {{"-SOCKET20000"}, [](State& s) { s.Loss = LOSS_BEFORE; }},
        {{"-SOCKET-65537"}, [](State& s) { s.Loss = LOSS_BEFORE; }},
        {{"-SOCKET4294983685"}, [](State& s) { s.Loss = LOSS_BEFORE; }},
        {{"-DESTNET1.2.3.4"}, [](State& s) { Bridge(s, {1, 2, 3, 4}), s.Loss = LOSS_BEFORE; }},
        {{"-DESTNET1.2.3"}, [](State& s) { s.Loss = LOSS_BEFORE; }},
        {{"-destnet0a..ff.100.7.1.2.3.4.5.6.7"}, [](State& s) { Bridge(s, {0x0A, 0xFF, 0x00, 0x07}), s.Loss = LOSS_BEFORE; }},
        {{"-DESTNETFFFFFFFFFFFFFFFFFFF1.2.3.4"}, [](State& s) { Bridge(s, {0xF1, 2, 3, 4}), s.Loss = LOSS_BEFORE; }},
        {{"-MPDEBUG"}, [](State& s) { s.MPDebug = true, s.SyncLog = true; }},
        {{"-NOROUTER"}, [](State& s) { s.Router = false; }},
        {{"-stealth", "-MESSAGES", "-ATTRACT"}, [](State& s) { s.Stealth = true, s.Messages = false, s.OptionBits = 4; }},
        {{"-XQ"}, [](State& s) { s.Quiet = true; }},
        {{"-xq"}, [](State& s) { s.Quiet = true; }},
        {{"-X"}, [](State&) {}},
        {{"-XQA", "-WIN"}, [](State& s) { s.Quiet = true, s.Result = false; }},
        {{"-unknown"}, [](State&) {}},
    };
    // Keeps the message that the "-XQA" row prints out of the test output. The captured text is
    // dropped after the loop.
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        // The globals keep what the previous row set, so each row has to start over.
        Reset();
        State expected;
        c.change(expected);
        EXPECT_EQ(Snapshot(Parse(c.words)), expected) << (c.words.empty() ? "" : c.words[0]);
    }
    testing::internal::GetCapturedStdout();
}

// Words are read upper-cased in place; help and a bad quiet letter print
// built-in texts while no string table is loaded, and stop the parse.
TEST_F(CommandLineTest, HelpAndInvalidLettersPrintAndStop)
{
    // The output checked below comes from the built-in texts, which are used only while no table
    // is loaded.
    ASSERT_FALSE(StringTable_Is_Loaded());
    // Arrays and not pointers to literals, because the parser writes into the words.
    char program[] = "game";
    char win[] = "-win";
    char* words[] = {program, win};
    EXPECT_TRUE(Parse_Command_Line(2, words));
    EXPECT_STREQ(win, "-WIN");

    for (const char* help : {"/?", "-?", "-h", "/H"}) {
        Reset();
        testing::internal::CaptureStdout();
        // "-WIN" stands after the help word to show that the parse stopped: the windowed flag must
        // still be down afterwards.
        EXPECT_FALSE(Parse({help, "-WIN"}));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6) << help;
        EXPECT_EQ(out.find("MISSING"), std::string::npos);
        EXPECT_FALSE(WindowedMode);
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Parse({"-XZ"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid command line option.\n");
}

// The settings file reads its "Socket" and "DestNet" with the same parses.
TEST_F(CommandLineTest, SharedParsesOfSocketAndBridge)
{
    // Starts at a value that no accepted number can give, as those begin at 0x4000, so the first
    // success must really have written it.
    uint16_t socket = 1;
    EXPECT_TRUE(Parse_Socket_Number("0", socket));
    EXPECT_EQ(socket, 0x4000);
    // Like atoi, the digits up to the first other character.
    EXPECT_TRUE(Parse_Socket_Number("12x", socket));
    // 12 is 0x0C, and added to 0x4000 it gives 0x400C; the "x" ends the number without making it
    // invalid.
    EXPECT_EQ(socket, 0x400C);
    EXPECT_FALSE(Parse_Socket_Number("-1", socket));
    IPXAddressClass address;
    // A part without hexadecimal digits leaves only three usable ones, too few for an address.
    EXPECT_FALSE(Parse_Bridge_Address("zz.1.2.3", address));
    EXPECT_TRUE(Parse_Bridge_Address("c0.a8.1.2", address));
    EXPECT_EQ(address.NetworkNumber[0], 0xC0);
    EXPECT_EQ(address.NodeAddress[5], 0xFF);
}

TEST(OptionWordDigest, IgnoresLetterCase)
{
    EXPECT_EQ(Option_Word_Digest("-intro"), INTRO_OPTION_DIGEST);
    EXPECT_EQ(Option_Word_Digest("-InTrO"), INTRO_OPTION_DIGEST);
    // One more character must change the digest, so a longer word that begins with the option is
    // not taken for it.
    EXPECT_NE(Option_Word_Digest("-INTRO2"), INTRO_OPTION_DIGEST);
    EXPECT_EQ(Option_Word_Digest(""), 0u);
}

}  // namespace
