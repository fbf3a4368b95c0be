/*
 * Turns the words of the command line into global flags, session settings and screen options.
 * Parse_Command_Line upper-cases a word and then runs it through a fixed chain of tests:
 * whole-word options first, then options found anywhere inside the word, then the numeric and
 * letter forms. The number readers move a text pointer forward as they go, so one reader can carry
 * on where another stopped. Parse_Socket_Number and Parse_Bridge_Address write their result only
 * on success, which lets a bad value leave the earlier setting in place. Messages go to the
 * standard output as UTF-8, taken from built-in texts as long as the string table is not loaded.
 */
#include "app/command_line.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/audio_engine.h"
#include "game/game_loop.h"
#include "game/input_recorder.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/winsock_interface.h"
#include "objects/core/game_flags.h"
#include "objects/effects/particle.h"
#include "scenario/options_word.h"
#include "ui/option_word.h"
#include "ui/options.h"

namespace {

// Upper limit for width and height alike; a number above it leaves that side of the screen size as
// it was.
constexpr int32_t SCREEN_SIZE_LIMIT = 8192;
// With the range below, the sockets run from 0x4000 to 0x7FFF, so the sum fits the 16-bit result.
constexpr int32_t SOCKET_BASE = 0x4000;
constexpr int32_t SOCKET_RANGE = 0x4000;
// A number read past this many digits no longer fits any value taken here.
constexpr int64_t DECIMAL_CAP = int64_t(1) << 40;

// The texts the command line prints while the string table is not loaded.
struct BuiltInText {
    const char* Label;
    const char16_t* Text;
};
// The labels must match those asked for in Parse_Command_Line letter by letter, since Label_Text
// compares them with strcmp.
constexpr BuiltInText BUILT_IN_TEXTS[] = {
    {"TXT_OPTION_HELP_01", u"Options (any letter case):"},
    {"TXT_OPTION_HELP_02", u"  -WIN              play in a window; -<width>x<height> sets the screen size"},
    {"TXT_OPTION_HELP_03", u"  -NOAUDIO          no sound; -XQ no music and no speech"},
    {"TXT_OPTION_HELP_04", u"  -RECORD, -PLAY    record or play back the input session (session.ipb)"},
    {"TXT_OPTION_HELP_05", u"  -SOCKET<n>        network socket 0x4000 + n; -DESTNET<a.b.c.d> bridge network"},
    {"TXT_OPTION_HELP_06", u"  -MPDEBUG          network synchronisation debugging; -DROP=<n> packet loss"},
    {"TXT_INVALID", u"Invalid command line option."},
};

// The built-in list is searched only while no table is loaded. A label that is not in it, and any
// label once the table is there, goes to StringTable_Fetch.
const char16_t* Label_Text(const char* label)
{
    if (!StringTable_Is_Loaded()) {
        for (const BuiltInText& text : BUILT_IN_TEXTS) {
            if (std::strcmp(text.Label, label) == 0) {
                return text.Text;
            }
        }
    }
    return StringTable_Fetch(label, __FILE__, __LINE__);
}

// Writes the text and a line break to the standard output as UTF-8.
void Write_Line(const char16_t* text)
{
    std::string out;
    for (const char16_t* p = text; *p != 0; ++p) {
        uint32_t code = *p;
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. Reading p[1] stays inside the text, because *p is not
        // the terminator.
        if (code >= 0xD800 && code < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t(p[1]) - 0xDC00);
            ++p;
        } else if (code >= 0xD800 && code < 0xE000) {
            // Half a surrogate pair has no UTF-8 form, so the replacement character stands in for
            // it.
            code = 0xFFFD;
        }
        // The number of bytes follows from the size of the code point: 0xE9 takes two, 0xC0 | 3
        // and 0x80 | 0x29, that is C3 A9.
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Flushed line by line, so the text also appears promptly when the output is a pipe or a file.
    std::fflush(stdout);
}

// What a number read by atoi or "%x" may start with: spaces and a sign.
// True for a minus.
bool Skip_Space_And_Sign(const char*& text)
{
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    // Noted before the pointer moves past the sign. Only one sign is taken: "--5" leaves the
    // pointer on the second minus, where no digit follows.
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    return negative;
}

// A decimal number as atoi reads one (spaces, a sign, the leading digits; no
// digits reads 0), without overflow: false when it lies outside [low, high].
bool Read_Decimal(const char*& text, int64_t low, int64_t high, int64_t& value)
{
    const bool negative = Skip_Space_And_Sign(text);
    int64_t magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        // Once the cap is reached, further digits are passed over but no longer added. The
        // magnitude therefore stays below ten times 2^40 plus ten, far from overflow, and the
        // pointer still ends after the last digit.
        if (magnitude < DECIMAL_CAP) {
            magnitude = magnitude * 10 + (*text - '0');
        }
    }
    // Written even when the result is false, so callers must test the return before using it.
    value = negative ? -magnitude : magnitude;
    return magnitude < DECIMAL_CAP && value >= low && value <= high;
}

// One hexadecimal number as "%x" reads one, kept to its low byte (so no
// length overflows); false when the text holds none.
bool Read_Hex_Byte(const char* text, uint8_t& byte)
{
    const bool negative = Skip_Space_And_Sign(text);
    // The prefix is skipped only when a hexadecimal digit follows it; "0x" alone reads as the
    // digit 0. The tests stop at the first mismatch and so never look past the terminator.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && std::isxdigit(static_cast<unsigned char>(text[2]))) {
        text += 2;
    }
    if (!std::isxdigit(static_cast<unsigned char>(*text))) {
        return false;
    }
    uint32_t value = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*text)); ++text) {
        const int digit = std::isdigit(static_cast<unsigned char>(*text)) ? *text - '0'
                                                                          : std::toupper(*text) - 'A' + 10;
        // Masking at each digit keeps the low byte: "1FF" goes 0x01, 0x1F, 0xFF.
        value = ((value << 4) | uint32_t(digit)) & 0xFF;
    }
    // A minus gives the two's complement within the byte: "-1" becomes 0xFF and "-0" stays 0.
    byte = uint8_t(negative ? (0x100 - value) & 0xFF : value);
    return true;
}

// "-<width>X<height>": each number read within 1..8192 is kept, so "-800"
// sets only the width.
void Read_Screen_Size(const char* word)
{
    // The caller has checked only that the second character is a digit, so a word such as "/800"
    // gets here and changes nothing.
    if (word[0] != '-') {
        return;
    }
    const char* text = word + 1;
    int64_t value = 0;
    // The pointer moves past the digits even when the number is refused, so "-9000X600" keeps the
    // width and still sets the height to 600.
    if (Read_Decimal(text, 1, SCREEN_SIZE_LIMIT, value)) {
        Options.ScreenWidth = int32_t(value);
    }
    // Only a capital X is looked for, which relies on the word having been upper-cased.
    if (*text != 'X') {
        return;
    }
    ++text;
    if (Read_Decimal(text, 1, SCREEN_SIZE_LIMIT, value)) {
        Options.ScreenHeight = int32_t(value);
    }
}

// Compares the whole word without regard to case, which is why options may be spelled in small
// letters here although the word is already in capitals.
bool Is(const char* word, const char* option)
{
    return strcasecmp(word, option) == 0;
}

// Finds the option anywhere in the word and minds the case, so the option must be given in
// capitals.
bool Has(const char* word, const char* option)
{
    return std::strstr(word, option) != nullptr;
}

// The text after an option that the word contains: after its first
// `length` characters.
const char* After(const char* word, size_t length)
{
    // Counts from the start of the word: "-SOCKET5" with length 7 gives "5". A word shorter than
    // that gives its empty end rather than a pointer beyond it.
    return std::strlen(word) >= length ? word + length : word + std::strlen(word);
}

}  // namespace

// "5" gives 0x4005. A text without digits reads as 0, so a bare "-SOCKET" gives 0x4000, while
// 16384 is one past the range and is refused.
bool Parse_Socket_Number(const char* text, uint16_t& socket)
{
    int64_t value = 0;
    if (text == nullptr || !Read_Decimal(text, 0, SOCKET_RANGE - 1, value)) {
        return false;
    }
    socket = uint16_t(SOCKET_BASE + value);
    return true;
}

bool Parse_Bridge_Address(const char* text, IPXAddressClass& address)
{
    if (text == nullptr) {
        return false;
    }
    uint8_t network[4] = {};
    int32_t count = 0;
    std::string piece;
    // The loop runs on to the terminator itself, so the last piece is handled by the same code as
    // one that ends in a dot.
    for (const char* p = text;; ++p) {
        if (*p != '.' && *p != '\0') {
            piece += *p;
            continue;
        }
        // Empty pieces are not counted, so "1..2.3.4" still holds four numbers.
        if (!piece.empty()) {
            uint8_t byte = 0;
            if (!Read_Hex_Byte(piece.c_str(), byte)) {
                // An unreadable piece ends the reading but keeps the count: after four good
                // numbers the address still stands, before that the call fails.
                break;
            }
            // Numbers after the fourth are read and counted but not stored.
            if (count < 4) {
                network[count] = byte;
            }
            ++count;
            piece.clear();
        }
        if (*p == '\0') {
            break;
        }
    }
    if (count < 4) {
        return false;
    }
    // The address is touched only from here on, after the last way to fail.
    std::memcpy(address.NetworkNumber, network, sizeof(network));
    std::memset(address.NodeAddress, 0xFF, sizeof(address.NodeAddress));
    return true;
}

bool Parse_Command_Line(int32_t count, char* words[])
{
    // Reset before the loop, because the words below may set IsIntro in GlobalSpecial.
    GlobalSpecial.Init();
    GlobalOverride = false;

    for (int32_t index = 1; index < count; ++index) {
        char* word = words[index];
        if (word == nullptr) {
            continue;
        }
        // Changes the caller's own text, so the words must be writable. The Has and strcmp tests
        // below match only capitals.
        for (char* p = word; *p != '\0'; ++p) {
            *p = char(std::toupper(static_cast<unsigned char>(*p)));
        }

        if (Is(word, "-jabber")) {
            StringTable_Set_Reverse_Words(true);
            continue;
        }
        if (Is(word, "-str")) {
            StringTable_Set_Text_Fallback(true);
            continue;
        }
        if (Is(word, "-nostr")) {
            StringTable_Set_Text_Fallback(false);
            continue;
        }
        // Debug builds draw particles under the fog (never in a multiplayer
        // game).
        if (Is(word, "-particlefog")) {
            ParticlesIgnoreFog = true;
            continue;
        }
        if (Is(word, "-noaudio")) {
            AudioEnabled = false;
            continue;
        }
        if (Is(word, "-record")) {
            InputSessionMode = 1;
            continue;
        }
        if (Is(word, "-play")) {
            InputSessionMode = 2;
            continue;
        }
        // Stops at once: later words are not read, and flags set by earlier ones remain set.
        if (Is(word, "/?") || Is(word, "-?") || Is(word, "-h") || Is(word, "/h")) {
            for (const char* label : {"TXT_OPTION_HELP_01", "TXT_OPTION_HELP_02", "TXT_OPTION_HELP_03",
                                      "TXT_OPTION_HELP_04", "TXT_OPTION_HELP_05", "TXT_OPTION_HELP_06"}) {
                Write_Line(Label_Text(label));
            }
            return false;
        }
        // The word is recognised by its digest. A set IsIntro makes Play_Intro_Once skip its look
        // into the settings.
        if (Option_Word_Digest(word) == INTRO_OPTION_DIGEST) {
            GlobalSpecial.IsIntro = 1;
            continue;
        }
        if (Has(word, "-DESTNET")) {
            IPXAddressClass address;
            // The flag and the address change together, or neither does when the text is refused.
            if (Parse_Bridge_Address(After(word, 8), address)) {
                Session.DestNetSet = 1;
                Session.DestNetAddress = address;
            }
            continue;
        }
        if (Has(word, "-SOCKET")) {
            uint16_t socket = 0;
            if (Parse_Socket_Number(After(word, 7), socket)) {
                IPXManager.Set_Socket(socket);
            }
            continue;
        }
        WinsockInterfaceClass::Set_Packet_Loss(0);
        // No continue here, so the same word may go on to match a later test: "-MPDEBUG-STEALTH"
        // sets the flags of both.
        if (Has(word, "-MPDEBUG")) {
            ExtraSyncLogging = true;
            MultiplayerDebug = true;
        }
        if (Has(word, "-DROP=")) {
            const char* text = After(word, 6);
            int64_t rate = 0;
            // A rate outside the 16-bit range is dropped, and the 0 set just above stays in force.
            if (Read_Decimal(text, INT16_MIN, INT16_MAX, rate)) {
                WinsockInterfaceClass::Set_Packet_Loss(int32_t(rate));
            }
            continue;
        }
        if (Has(word, "-NOROUTER")) {
            Session.RouterAllowed = false;
        }
        if (Has(word, "-STEALTH")) {
            Session.IsStealth = true;
            continue;
        }
        if (Has(word, "-MESSAGES")) {
            Session.IsMessages = false;
            continue;
        }
        if (Has(word, "-ATTRACT")) {
            Session.OptionBits |= SessionData::OPTION_ATTRACT;
            continue;
        }
        // Must come before the digit test, which would take 480 as a width.
        if (std::strcmp(word, "-480") == 0) {
            Options.ScreenHeight = 480;
            continue;
        }
        // Also ahead of the digit test, or it would make the screen 16 pixels wide.
        if (std::strcmp(word, "-16") == 0) {
            ScreenIs16Bit = true;
            continue;
        }
        // The check for an empty word keeps word[1] from being read past the terminator.
        if (std::isdigit(static_cast<unsigned char>(word[0] != '\0' ? word[1] : '\0'))) {
            Read_Screen_Size(word);
            continue;
        }
        if (Is(word, "-WIN")) {
            WindowedMode = true;
            continue;
        }
        // The letters after "-X" are taken one by one. "-XQ" sets quiet mode, "-X" alone does
        // nothing, and "-XQA" sets it and then stops the program at the A.
        if (std::strncmp(word, "-X", 2) == 0) {
            for (const char* letter = word + 2; *letter != '\0'; ++letter) {
                if (*letter != 'Q') {
                    Write_Line(Label_Text("TXT_INVALID"));
                    return false;
                }
                QuietMode = true;
            }
        }
    }
    return true;
}
