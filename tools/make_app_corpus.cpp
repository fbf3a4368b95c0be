// Writes seed inputs for the application shell's fuzz targets:
//   make_app_corpus <corpus folder>
// fills <corpus folder>/command_line_fuzz/ with command lines (one word a
// line), <corpus folder>/mono_page_fuzz/ with debug screen writes and
// <corpus folder>/input_translator_fuzz/ with input record streams (typing
// with shift and alt, mouse clicks and wheel, an input method's
// composition, window events).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "platform/win32/input_record.h"

namespace {

using CorpusWriter::Bytes;

// Command lines as start-up gets them, one word a line: options, screen
// sizes, network and debug switches, help, a bad quiet letter, junk numbers.
std::vector<Bytes> Command_Lines()
{
    const std::vector<std::vector<const char*>> lines = {
        {"-WIN", "-1024x768", "-16", "-noaudio"},
        {"-play", "-record", "-JABBER", "-nostr", "-intro"},
        {"-SOCKET5", "-DESTNET1.2.3.4", "-DROP=20", "-MPDEBUG", "-NOROUTER"},
        {"-stealth", "-MESSAGES", "-ATTRACT", "-XQ", "-480", "-800"},
        {"-99999999999999999999x5", "-640x-480", "-SOCKET4294983685", "-destnet0a..ff.100.7.1.2.3.4.5.6.7"},
        {"-XQA", "-WIN"},
        {"/?", "-WIN"},
    };
    std::vector<Bytes> seeds;
    for (const std::vector<const char*>& words : lines) {
        Bytes bytes;
        for (const char* word : words) {
            bytes.insert(bytes.end(), word, word + std::strlen(word));
            bytes.push_back('\n');
        }
        seeds.push_back(bytes);
    }
    return seeds;
}

// mono_page_fuzz's records: an operation byte, then two numbers, then what
// the operation takes (more numbers, or as many text bytes as the low byte of
// the first number says).
class PageWrites {
public:
    PageWrites& Window(int32_t column, int32_t row, int32_t width, int32_t height)
    {
        return Op(0, {column, row, width, height});
    }
    PageWrites& Cursor(int32_t column, int32_t row) { return Op(1, {column, row}); }
    PageWrites& Fill(int32_t column, int32_t row, int32_t width, int32_t height, int32_t attribute)
    {
        return Op(2, {column, row, width, height, attribute});
    }
    PageWrites& Scroll(int32_t columns, int32_t rows) { return Op(3, {columns, rows}); }
    PageWrites& Print(const std::string& text) { return Op(4, {int32_t(text.size()), 0}).Text(text); }
    // At the column, on the row that the text's length gives, in that
    // attribute.
    PageWrites& Print_At(const std::string& text, int32_t column)
    {
        return Op(5, {int32_t(text.size()), column}).Text(text);
    }
    Bytes Data;

private:
    PageWrites& Op(uint8_t op, std::initializer_list<int32_t> numbers)
    {
        Data.push_back(op);
        for (const int32_t n : numbers) {
            Append_LE32(Data, uint32_t(n));
        }
        return *this;
    }
    PageWrites& Text(const std::string& text)
    {
        Data.insert(Data.end(), text.begin(), text.end());
        return *this;
    }
};

std::vector<Bytes> Page_Writes()
{
    PageWrites lines;
    lines.Window(10, 20, 30, 3).Print(std::string(50, 'x')).Print("ab\ncd").Print("line\n").Print("line\n");
    PageWrites edges;
    edges.Window(-5, 30, 500, 500).Print_At("edge", 78).Fill(-10, -10, 1000, 1000, -4);
    edges.Fill(1909458713, 2000000000, 1246884096, 1246884096, 1).Cursor(79, 24).Print("end");
    PageWrites scrolls;
    scrolls.Window(0, 0, 4, 2).Print_At("abcd", 0).Print_At("efgh", 0).Scroll(1, 0).Scroll(-1, 1).Scroll(0, -1);
    scrolls.Cursor(-3, 100).Print("\n\n\n");
    return {lines.Data, edges.Data, scrolls.Data};
}

// input_translator_fuzz's windows: none (the active one), a popup, a popup
// taking double clicks, its child, and a destroyed one.
enum Window : uint8_t { ACTIVE = 0, POPUP = 1, CLICKY = 2, CHILD = 3, GONE = 4 };
// Flag bits 4 to 7: what the target does after the record.
enum Then : uint8_t { NOTHING = 0, CAPTURE = 0x10, RELEASE = 0x20, SWAP_BUTTONS = 0x30, SHOW = 0x40, END_COMPOSITION = 0x50 };

// A record as the target makes it from its bytes, with what it does next.
struct Step {
    InputRecord Record;
    uint8_t Window = POPUP;
    uint8_t Then = NOTHING;
    // Hides, swaps back or cancels, with Then.
    bool Undo = false;
    // The messages made so far are taken and dispatched.
    bool Take = true;
};

Step On(uint8_t window, InputRecord record, uint8_t then = NOTHING, bool undo = false)
{
    return Step{std::move(record), window, then, undo};
}

InputRecord Typed(InputKind kind, std::u16string text, int32_t caret = 0)
{
    InputRecord record = Text_Record(std::move(text));
    record.Kind = kind;
    record.Caret = caret;
    return record;
}

// The layout of the target's reads. The kind is the first byte modulo 12;
// its top bit takes the messages.
Bytes Stream(const std::vector<Step>& steps)
{
    Bytes bytes;
    for (const Step& s : steps) {
        const InputRecord& r = s.Record;
        const uint8_t kind = uint8_t(r.Kind);
        bytes.push_back(uint8_t(s.Take ? 132 + kind : kind));
        bytes.push_back(s.Window);
        bytes.push_back(
            uint8_t((r.Down ? 1 : 0) | (r.Repeat ? 2 : 0) | (r.Flipped ? 4 : 0) | (s.Undo ? 8 : 0) | s.Then));
        bytes.push_back(uint8_t(r.Button));
        bytes.push_back(r.Clicks);
        Append_LE16(bytes, r.Usage);
        bytes.push_back(uint8_t(r.Symbol));
        for (const int32_t n : {r.X, r.Y, r.Delta, r.Caret}) {
            Append_LE16(bytes, uint16_t(n));
        }
        bytes.push_back(uint8_t(r.Text.size()));
        for (const char16_t unit : r.Text) {
            Append_LE16(bytes, uint16_t(unit));
        }
    }
    return bytes;
}

// USB usages of the keys used below.
constexpr uint16_t KEY_A = 4, KEY_X = 27, KEY_ENTER = 40, KEY_ESCAPE = 41, KEY_BACKSPACE = 42, KEY_CAPS = 57,
                   KEY_F4 = 61, KEY_F10 = 67, KEY_RIGHT = 79, KEY_LCTRL = 224, KEY_LSHIFT = 225, KEY_LALT = 226;

Step Key(uint16_t usage, bool down, char symbol = 0, bool repeat = false)
{
    return On(POPUP, Key_Record(usage, down, repeat, uint8_t(symbol)));
}

Step Click(uint8_t window, InputButton button, bool down, uint8_t clicks = 1)
{
    return On(window, Button_Record(button, down, 5, 6, clicks));
}

std::vector<Bytes> Input_Streams()
{
    using enum InputButton;
    Step held = Key(KEY_X, true, 'x', true);
    held.Take = false;
    const Step move = On(POPUP, Move_Record(0, 0));
    return {
        Stream({Key(KEY_LSHIFT, true), Key(KEY_A, true, 'a'), Key(KEY_A, false, 'a'), Key(KEY_LSHIFT, false),
                held, held, Key(KEY_X, false, 'x'), Key(KEY_ENTER, true), Key(KEY_BACKSPACE, true),
                Key(KEY_ESCAPE, true), Key(KEY_CAPS, true), Key(KEY_CAPS, false), Key(KEY_RIGHT, true),
                Key(KEY_F10, true), Key(KEY_LCTRL, true), Key(KEY_LALT, true), Key(KEY_X, true, 'x'),
                Key(KEY_LALT, true), Key(KEY_F4, true), Key(300, true)}),
        Stream({On(POPUP, Move_Record(1, 1)), Click(POPUP, Left, true), Click(POPUP, Left, false),
                Click(CLICKY, Left, true), Click(CLICKY, Left, false), Click(CLICKY, Left, true, 2),
                Click(CLICKY, Left, false), Click(CHILD, Right, true), Click(CHILD, X2, true),
                On(POPUP, Wheel_Record(1)), On(POPUP, Wheel_Record(-2, true)), On(POPUP, move.Record, CAPTURE),
                On(CLICKY, Move_Record(-20, 400)), On(POPUP, move.Record, RELEASE),
                On(POPUP, move.Record, SWAP_BUTTONS, true), Click(POPUP, Left, true),
                On(POPUP, move.Record, SWAP_BUTTONS)}),
        Stream({On(ACTIVE, Typed(InputKind::Composition, u"ni", 1)), On(ACTIVE, Typed(InputKind::Commit, u"\u4F60a")),
                On(ACTIVE, Typed(InputKind::Composition, u"n", 1)), On(ACTIVE, Text_Record(u"n")),
                On(ACTIVE, Typed(InputKind::Composition, u"ni", 2)), On(ACTIVE, Typed(InputKind::Composition, u"")),
                On(ACTIVE, Text_Record(u"a\u00E9")), On(ACTIVE, Text_Record(u"\u4E2D")),
                On(ACTIVE, Typed(InputKind::Composition, u"abc", 3)), On(ACTIVE, move.Record, END_COMPOSITION),
                On(ACTIVE, Typed(InputKind::Composition, u"de", 1)), On(ACTIVE, move.Record, END_COMPOSITION, true)}),
        Stream({On(POPUP, Focus_Record(false)), On(CLICKY, Focus_Record(true)),
                On(POPUP, Window_Record(InputKind::Expose, nullptr)), On(CLICKY, move.Record, SHOW, true),
                On(CLICKY, move.Record, SHOW), On(ACTIVE, Window_Record(InputKind::DesktopSize, nullptr, 1920, 1080)),
                On(POPUP, Window_Record(InputKind::WindowPosition, nullptr, 40, 30)), Key(KEY_A, true, 'a'),
                On(GONE, Key_Record(KEY_A, true)), Click(GONE, Left, true),
                On(CLICKY, Window_Record(InputKind::Close, nullptr)), On(POPUP, Window_Record(InputKind::Close, nullptr))}),
    };
}

// Settings files: each key of the start-up's reads, in range and past it.
std::vector<Bytes> Settings_Files()
{
    const std::string texts[] = {
        "[Video]\nVideoBackBuffer=no\nAllowModeToggle=yes\nScreenWidth=800\nScreenHeight=600\n",
        "[Network]\nSocket=1\nDestNet=1.2.3.4\n",
        "[Network]\nSocket=16384\nDestNet=1.2.3\n",
        "[Video]\nScreenWidth=-7\n[Network]\nSocket=-1\nDestNet=" + std::string(600, 'f') + "\n",
    };
    std::vector<Bytes> seeds;
    for (const std::string& text : texts) {
        seeds.emplace_back(text.begin(), text.end());
    }
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_app_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_app_corpus");
    maker.Save_Seeds(folder, "command_line_fuzz", Command_Lines());
    maker.Save_Seeds(folder, "mono_page_fuzz", Page_Writes());
    maker.Save_Seeds(folder, "input_translator_fuzz", Input_Streams());
    maker.Save_Seeds(folder, "startup_settings_fuzz", Settings_Files());
    return maker.Status();
}
