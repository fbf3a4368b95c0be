#include "dlgc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <utility>

#include "io/file/tool_file_writer.h"
#include "platform/win32/user/dialog_template_writer.h"

namespace dlgc {
namespace {

constexpr uint8_t DEFAULT_CHARSET = 1;

struct Constant {
    const char* Name;
    int64_t Value;
};

// The names a template may use, at their window-system values.
constexpr Constant CONSTANTS[] = {
    {"WS_OVERLAPPED", 0},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_EX_DLGMODALFRAME", 0x1},
    {"WS_EX_NOPARENTNOTIFY", 0x4},
    {"WS_EX_TOPMOST", 0x8},
    {"WS_EX_ACCEPTFILES", 0x10},
    {"WS_EX_TRANSPARENT", 0x20},
    {"WS_EX_TOOLWINDOW", 0x80},
    {"WS_EX_WINDOWEDGE", 0x100},
    {"WS_EX_CLIENTEDGE", 0x200},
    {"WS_EX_CONTEXTHELP", 0x400},
    {"WS_EX_RIGHT", 0x1000},
    {"WS_EX_CONTROLPARENT", 0x10000},
    {"WS_EX_STATICEDGE", 0x20000},
    {"WS_EX_APPWINDOW", 0x40000},
    {"DS_ABSALIGN", 0x1},
    {"DS_SYSMODAL", 0x2},
    {"DS_3DLOOK", 0x4},
    {"DS_FIXEDSYS", 0x8},
    {"DS_NOFAILCREATE", 0x10},
    {"DS_LOCALEDIT", 0x20},
    {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80},
    {"DS_NOIDLEMSG", 0x100},
    {"DS_SETFOREGROUND", 0x200},
    {"DS_CONTROL", 0x400},
    {"DS_CENTER", 0x800},
    {"DS_CENTERMOUSE", 0x1000},
    {"DS_CONTEXTHELP", 0x2000},
    {"DS_SHELLFONT", 0x48},
    {"BS_PUSHBUTTON", 0x0},
    {"BS_DEFPUSHBUTTON", 0x1},
    {"BS_CHECKBOX", 0x2},
    {"BS_AUTOCHECKBOX", 0x3},
    {"BS_RADIOBUTTON", 0x4},
    {"BS_3STATE", 0x5},
    {"BS_AUTO3STATE", 0x6},
    {"BS_GROUPBOX", 0x7},
    {"BS_USERBUTTON", 0x8},
    {"BS_AUTORADIOBUTTON", 0x9},
    {"BS_OWNERDRAW", 0xB},
    {"BS_LEFTTEXT", 0x20},
    {"BS_TEXT", 0x0},
    {"BS_ICON", 0x40},
    {"BS_BITMAP", 0x80},
    {"BS_LEFT", 0x100},
    {"BS_RIGHT", 0x200},
    {"BS_CENTER", 0x300},
    {"BS_TOP", 0x400},
    {"BS_BOTTOM", 0x800},
    {"BS_VCENTER", 0xC00},
    {"BS_PUSHLIKE", 0x1000},
    {"BS_MULTILINE", 0x2000},
    {"BS_NOTIFY", 0x4000},
    {"BS_FLAT", 0x8000},
    {"SS_LEFT", 0x0},
    {"SS_CENTER", 0x1},
    {"SS_RIGHT", 0x2},
    {"SS_ICON", 0x3},
    {"SS_BLACKRECT", 0x4},
    {"SS_GRAYRECT", 0x5},
    {"SS_WHITERECT", 0x6},
    {"SS_BLACKFRAME", 0x7},
    {"SS_GRAYFRAME", 0x8},
    {"SS_WHITEFRAME", 0x9},
    {"SS_SIMPLE", 0xB},
    {"SS_LEFTNOWORDWRAP", 0xC},
    {"SS_OWNERDRAW", 0xD},
    {"SS_BITMAP", 0xE},
    {"SS_ETCHEDHORZ", 0x10},
    {"SS_ETCHEDVERT", 0x11},
    {"SS_ETCHEDFRAME", 0x12},
    {"SS_NOPREFIX", 0x80},
    {"SS_NOTIFY", 0x100},
    {"SS_CENTERIMAGE", 0x200},
    {"SS_SUNKEN", 0x1000},
    {"ES_LEFT", 0x0},
    {"ES_CENTER", 0x1},
    {"ES_RIGHT", 0x2},
    {"ES_MULTILINE", 0x4},
    {"ES_UPPERCASE", 0x8},
    {"ES_LOWERCASE", 0x10},
    {"ES_PASSWORD", 0x20},
    {"ES_AUTOVSCROLL", 0x40},
    {"ES_AUTOHSCROLL", 0x80},
    {"ES_NOHIDESEL", 0x100},
    {"ES_OEMCONVERT", 0x400},
    {"ES_READONLY", 0x800},
    {"ES_WANTRETURN", 0x1000},
    {"ES_NUMBER", 0x2000},
    {"LBS_NOTIFY", 0x1},
    {"LBS_SORT", 0x2},
    {"LBS_NOREDRAW", 0x4},
    {"LBS_MULTIPLESEL", 0x8},
    {"LBS_OWNERDRAWFIXED", 0x10},
    {"LBS_OWNERDRAWVARIABLE", 0x20},
    {"LBS_HASSTRINGS", 0x40},
    {"LBS_USETABSTOPS", 0x80},
    {"LBS_NOINTEGRALHEIGHT", 0x100},
    {"LBS_MULTICOLUMN", 0x200},
    {"LBS_WANTKEYBOARDINPUT", 0x400},
    {"LBS_EXTENDEDSEL", 0x800},
    {"LBS_DISABLENOSCROLL", 0x1000},
    {"LBS_NODATA", 0x2000},
    {"LBS_NOSEL", 0x4000},
    {"LBS_STANDARD", 0xA00003},
    {"CBS_SIMPLE", 0x1},
    {"CBS_DROPDOWN", 0x2},
    {"CBS_DROPDOWNLIST", 0x3},
    {"CBS_OWNERDRAWFIXED", 0x10},
    {"CBS_OWNERDRAWVARIABLE", 0x20},
    {"CBS_AUTOHSCROLL", 0x40},
    {"CBS_OEMCONVERT", 0x80},
    {"CBS_SORT", 0x100},
    {"CBS_HASSTRINGS", 0x200},
    {"CBS_NOINTEGRALHEIGHT", 0x400},
    {"CBS_DISABLENOSCROLL", 0x800},
    {"CBS_UPPERCASE", 0x2000},
    {"CBS_LOWERCASE", 0x4000},
    {"SBS_HORZ", 0x0},
    {"SBS_VERT", 0x1},
    {"TBS_HORZ", 0x0},
    {"TBS_AUTOTICKS", 0x1},
    {"TBS_VERT", 0x2},
    {"TBS_TOP", 0x4},
    {"TBS_BOTH", 0x8},
    {"TBS_NOTICKS", 0x10},
    {"TBS_ENABLESELRANGE", 0x20},
    {"TBS_FIXEDLENGTH", 0x40},
    {"TBS_NOTHUMB", 0x80},
    {"TBS_TOOLTIPS", 0x100},
    {"PBS_SMOOTH", 0x1},
    {"PBS_VERTICAL", 0x4},
    {"LVS_ICON", 0x0},
    {"LVS_REPORT", 0x1},
    {"LVS_SMALLICON", 0x2},
    {"LVS_LIST", 0x3},
    {"LVS_SINGLESEL", 0x4},
    {"LVS_SHOWSELALWAYS", 0x8},
    {"LVS_OWNERDRAWFIXED", 0x400},
    {"LVS_NOCOLUMNHEADER", 0x4000},
    {"LVS_NOSORTHEADER", 0x8000},
    {"TVS_HASBUTTONS", 0x1},
    {"TVS_HASLINES", 0x2},
    {"TVS_LINESATROOT", 0x4},
    {"TVS_SHOWSELALWAYS", 0x20},
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDC_STATIC", -1},
};

// The control classes a template names by their atom.
constexpr std::pair<const char*, uint16_t> CLASS_ATOMS[] = {
    {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85},
};

// The statements that make a control of a fixed class.
struct ControlKind {
    const char* Keyword;
    uint16_t Atom;
    uint32_t Style;
    bool HasText;
};

constexpr ControlKind CONTROL_KINDS[] = {
    {"LTEXT", 0x82, 0x0 | WS_GROUP, true},
    {"RTEXT", 0x82, 0x2 | WS_GROUP, true},
    {"CTEXT", 0x82, 0x1 | WS_GROUP, true},
    {"PUSHBUTTON", 0x80, 0x0 | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", 0x80, 0x1 | WS_TABSTOP, true},
    {"CHECKBOX", 0x80, 0x2 | WS_TABSTOP, true},
    {"AUTOCHECKBOX", 0x80, 0x3 | WS_TABSTOP, true},
    {"RADIOBUTTON", 0x80, 0x4, true},
    {"AUTORADIOBUTTON", 0x80, 0x9, true},
    {"GROUPBOX", 0x80, 0x7, true},
    {"EDITTEXT", 0x81, 0x0 | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", 0x83, 0x1 | WS_BORDER, false},
    {"COMBOBOX", 0x85, 0x1 | WS_TABSTOP, false},
    {"SCROLLBAR", 0x84, 0x0, false},
};

enum class Token { END, NUMBER, NAME, STRING, PUNCT };

struct Lexeme {
    Token Kind = Token::END;
    int32_t Line = 1;
    int64_t Number = 0;
    std::string Text;  // the name (upper case), the string's bytes, or the punctuation
};

struct Failure {
    int32_t Line;
    std::string Message;
};

bool Same_Word(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : Text(text) {}

    Lexeme Next()
    {
        Skip_Blanks();
        Lexeme lexeme;
        lexeme.Line = Line;
        if (Position >= Text.size()) {
            return lexeme;
        }
        const char c = Text[Position];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            return Number(lexeme);
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            lexeme.Kind = Token::NAME;
            while (Position < Text.size() &&
                   (std::isalnum(static_cast<unsigned char>(Text[Position])) || Text[Position] == '_')) {
                lexeme.Text += char(std::toupper(static_cast<unsigned char>(Text[Position++])));
            }
            return lexeme;
        }
        if (c == '"') {
            return String(lexeme);
        }
        if (std::string_view(",|+-(){}").find(c) != std::string_view::npos) {
            lexeme.Kind = Token::PUNCT;
            lexeme.Text = std::string(1, c);
            ++Position;
            return lexeme;
        }
        char shown[32];
        std::snprintf(shown, sizeof(shown), std::isprint(static_cast<unsigned char>(c)) ? "'%c'" : "byte 0x%02X",
                      std::isprint(static_cast<unsigned char>(c)) ? c : static_cast<unsigned char>(c));
        throw Failure{Line, std::string("unexpected ") + shown};
    }

private:
    void Skip_Blanks()
    {
        while (Position < Text.size()) {
            const char c = Text[Position];
            if (c == '\n') {
                ++Line;
                ++Position;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++Position;
            } else if (Text.substr(Position, 2) == "//") {
                while (Position < Text.size() && Text[Position] != '\n') {
                    ++Position;
                }
            } else if (Text.substr(Position, 2) == "/*") {
                const int32_t start = Line;
                const size_t end = Text.find("*/", Position + 2);
                if (end == std::string_view::npos) {
                    throw Failure{start, "comment not closed"};
                }
                Line += int32_t(std::count(Text.begin() + Position, Text.begin() + end, '\n'));
                Position = end + 2;
            } else {
                return;
            }
        }
    }

    Lexeme Number(Lexeme& lexeme)
    {
        lexeme.Kind = Token::NUMBER;
        int base = 10;
        if (Text.substr(Position, 2) == "0x" || Text.substr(Position, 2) == "0X") {
            base = 16;
            Position += 2;
        }
        uint64_t value = 0;
        size_t digits = 0;
        while (Position < Text.size() && std::isxdigit(static_cast<unsigned char>(Text[Position]))) {
            const char c = Text[Position];
            const int digit = std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
            if (digit >= base) {
                break;
            }
            value = value * base + digit;
            if (value > 0xFFFFFFFFu) {
                throw Failure{Line, "number too large"};
            }
            ++digits;
            ++Position;
        }
        if (digits == 0) {
            throw Failure{Line, "hexadecimal number without digits"};
        }
        if (Position < Text.size() && (Text[Position] == 'L' || Text[Position] == 'l')) {
            ++Position;
        }
        if (Position < Text.size() &&
            (std::isalnum(static_cast<unsigned char>(Text[Position])) || Text[Position] == '_')) {
            throw Failure{Line, "bad number"};
        }
        lexeme.Number = int64_t(value);
        return lexeme;
    }

    Lexeme String(Lexeme& lexeme)
    {
        lexeme.Kind = Token::STRING;
        ++Position;
        for (;;) {
            if (Position >= Text.size() || Text[Position] == '\n') {
                throw Failure{Line, "string not closed"};
            }
            const char c = Text[Position++];
            // It would end the text early in the template.
            if (c == '\0') {
                throw Failure{Line, "NUL byte in a string"};
            }
            if (c == '"') {
                if (Position < Text.size() && Text[Position] == '"') {
                    lexeme.Text += '"';
                    ++Position;
                    continue;
                }
                return lexeme;
            }
            if (c == '\\') {
                if (Position >= Text.size()) {
                    throw Failure{Line, "string not closed"};
                }
                const char e = Text[Position++];
                switch (e) {
                case 'n': lexeme.Text += '\n'; break;
                case 't': lexeme.Text += '\t'; break;
                case '\\': lexeme.Text += '\\'; break;
                case '"': lexeme.Text += '"'; break;
                default: throw Failure{Line, std::string("unknown escape \\") + e};
                }
                continue;
            }
            lexeme.Text += c;
        }
    }

    std::string_view Text;
    size_t Position = 0;
    int32_t Line = 1;
};

// Latin-1: each byte is its own code unit.
std::u16string Widen(const std::string& text)
{
    std::u16string wide;
    for (char c : text) {
        wide += char16_t(static_cast<unsigned char>(c));
    }
    return wide;
}

struct Dialog {
    uint16_t ID = 0;
    int32_t Line = 0;
    DialogTemplate Form;
};

class Parser {
public:
    explicit Parser(std::string_view text) : Lex(text) { Advance(); }

    std::vector<Dialog> File()
    {
        std::vector<Dialog> dialogs;
        while (Current.Kind != Token::END) {
            dialogs.push_back(Parse_Dialog());
        }
        return dialogs;
    }

private:
    void Advance() { Current = Lex.Next(); }

    [[noreturn]] void Fail(const std::string& message) const { throw Failure{Current.Line, message}; }

    std::string Describe() const
    {
        switch (Current.Kind) {
        case Token::END: return "the end of the text";
        case Token::NUMBER: return "a number";
        case Token::STRING: return "a string";
        default: return "'" + Current.Text + "'";
        }
    }

    bool Is_Punct(char c) const { return Current.Kind == Token::PUNCT && Current.Text[0] == c; }
    bool Is_Word(const char* word) const { return Current.Kind == Token::NAME && Current.Text == word; }

    void Expect_Punct(char c)
    {
        if (!Is_Punct(c)) {
            Fail(std::string("expected '") + c + "', found " + Describe());
        }
        Advance();
    }

    bool Take_Comma()
    {
        if (!Is_Punct(',')) {
            return false;
        }
        Advance();
        return true;
    }

    std::string Expect_String(const char* what)
    {
        if (Current.Kind != Token::STRING) {
            Fail(std::string("expected ") + what + " (a string), found " + Describe());
        }
        std::string text = std::move(Current.Text);
        Advance();
        return text;
    }

    int64_t Term()
    {
        // Deep nesting is refused before it can exhaust the stack.
        if (++Depth > MAX_DEPTH) {
            Fail("expression nested too deeply");
        }
        const int64_t value = Plain_Term();
        --Depth;
        return value;
    }

    int64_t Plain_Term()
    {
        if (Is_Punct('-')) {
            Advance();
            return -Term();
        }
        if (Is_Punct('(')) {
            Advance();
            const int64_t value = Expression();
            Expect_Punct(')');
            return value;
        }
        if (Current.Kind == Token::NUMBER) {
            const int64_t value = Current.Number;
            Advance();
            return value;
        }
        if (Current.Kind == Token::NAME) {
            for (const Constant& constant : CONSTANTS) {
                if (Current.Text == constant.Name) {
                    Advance();
                    return constant.Value;
                }
            }
            Fail("unknown name '" + Current.Text + "'");
        }
        Fail("expected a value, found " + Describe());
    }

    // Terms are at most 32 bits, so no combination of them overflows.
    int64_t Expression()
    {
        int64_t value = Term();
        while (Is_Punct('|') || Is_Punct('+')) {
            const bool plus = Is_Punct('+');
            Advance();
            const int64_t term = Term();
            value = plus ? value + term : int64_t(uint32_t(value) | uint32_t(term));
            if (value > 0xFFFFFFFFll || value < -0x80000000ll) {
                Fail("value out of range");
            }
        }
        return value;
    }

    uint32_t Style(uint32_t base)
    {
        uint32_t style = base;
        for (;;) {
            const bool clear = Is_Word("NOT");
            if (clear) {
                Advance();
            }
            const auto bits = uint32_t(Term());
            style = clear ? style & ~bits : style | bits;
            if (!Is_Punct('|')) {
                return style;
            }
            Advance();
        }
    }

    int64_t Ranged(int64_t low, int64_t high, const char* what)
    {
        const int32_t line = Current.Line;
        const int64_t value = Expression();
        if (value < low || value > high) {
            throw Failure{line, std::string(what) + " out of range"};
        }
        return value;
    }

    int16_t Coordinate() { return int16_t(Ranged(-32768, 32767, "coordinate")); }

    void Rectangle(int16_t& x, int16_t& y, int16_t& cx, int16_t& cy)
    {
        x = Coordinate();
        Expect_Punct(',');
        y = Coordinate();
        Expect_Punct(',');
        cx = Coordinate();
        Expect_Punct(',');
        cy = Coordinate();
    }

    uint32_t Control_ID(bool extended)
    {
        return extended ? uint32_t(Ranged(-0x80000000ll, 0xFFFFFFFFll, "control id"))
                        : uint16_t(Ranged(-32768, 65535, "control id"));
    }

    uint32_t Help_ID() { return uint32_t(Ranged(-0x80000000ll, 0xFFFFFFFFll, "help id")); }

    // [, exstyle [, helpid]] after a control's rectangle or style.
    void Control_Tail(DialogItem& item, bool extended)
    {
        if (!Take_Comma()) {
            return;
        }
        item.ExStyle = Style(0);
        if (Take_Comma()) {
            if (!extended) {
                Fail("a help id needs DIALOGEX");
            }
            item.HelpId = Help_ID();
        }
    }

    DialogItem Parse_Control(bool extended)
    {
        DialogItem item;
        if (Is_Word("CONTROL")) {
            Advance();
            item.Title.Text = Widen(Expect_String("the control's text"));
            Expect_Punct(',');
            item.Id = Control_ID(extended);
            Expect_Punct(',');
            const std::string class_name = Expect_String("the control's class");
            if (class_name.empty()) {
                Fail("empty class name");
            }
            item.Class.Text = Widen(class_name);
            for (const auto& [name, atom] : CLASS_ATOMS) {
                if (Same_Word(class_name, name)) {
                    item.Class = {atom, {}};
                }
            }
            Expect_Punct(',');
            item.Style = Style(WS_CHILD | WS_VISIBLE);
            Expect_Punct(',');
            Rectangle(item.X, item.Y, item.Width, item.Height);
            Control_Tail(item, extended);
            return item;
        }
        const ControlKind* kind = nullptr;
        for (const ControlKind& k : CONTROL_KINDS) {
            if (Is_Word(k.Keyword)) {
                kind = &k;
            }
        }
        if (kind == nullptr) {
            Fail("expected a control statement or END, found " + Describe());
        }
        Advance();
        item.Class.Ordinal = kind->Atom;
        if (kind->HasText) {
            item.Title.Text = Widen(Expect_String("the control's text"));
            Expect_Punct(',');
        }
        item.Id = Control_ID(extended);
        Expect_Punct(',');
        Rectangle(item.X, item.Y, item.Width, item.Height);
        item.Style = WS_CHILD | WS_VISIBLE | kind->Style;
        if (Take_Comma()) {
            item.Style = Style(item.Style);
            Control_Tail(item, extended);
        }
        return item;
    }

    // STYLE, EXSTYLE, CAPTION and FONT, in any order.
    void Options(DialogTemplate& form)
    {
        bool caption = false;
        for (;;) {
            if (Is_Word("STYLE")) {
                Advance();
                form.Style = Style(0);
            } else if (Is_Word("EXSTYLE")) {
                Advance();
                form.ExStyle = Style(0);
            } else if (Is_Word("CAPTION")) {
                Advance();
                form.Title = Widen(Expect_String("the caption"));
                caption = true;
            } else if (Is_Word("FONT")) {
                Advance();
                form.HasFont = true;
                form.PointSize = uint16_t(Ranged(0, 0xFFFF, "point size"));
                Expect_Punct(',');
                form.Typeface = Widen(Expect_String("the typeface"));
                if (Take_Comma()) {
                    if (!form.Extended) {
                        Fail("font weight, italic and charset need DIALOGEX");
                    }
                    form.Weight = uint16_t(Ranged(0, 0xFFFF, "font weight"));
                    if (Take_Comma()) {
                        form.Italic = uint8_t(Ranged(0, 0xFF, "italic flag"));
                        if (Take_Comma()) {
                            form.Charset = uint8_t(Ranged(0, 0xFF, "charset"));
                        }
                    }
                }
            } else {
                break;
            }
        }
        if (caption) {
            form.Style |= WS_CAPTION;
        }
        if (form.HasFont) {
            form.Style |= DS_SETFONT;
        } else if ((form.Style & DS_SETFONT) != 0) {
            Fail("DS_SETFONT without a FONT statement");
        }
    }

    Dialog Parse_Dialog()
    {
        Dialog dialog;
        DialogTemplate& form = dialog.Form;
        form.Style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        form.Charset = DEFAULT_CHARSET;
        dialog.Line = Current.Line;
        if (Current.Kind != Token::NUMBER) {
            Fail("expected a dialog id, found " + Describe());
        }
        if (Current.Number < 1 || Current.Number > 0xFFFF) {
            Fail("dialog id out of range");
        }
        dialog.ID = uint16_t(Current.Number);
        Advance();
        if (Is_Word("DIALOGEX")) {
            form.Extended = true;
        } else if (!Is_Word("DIALOG")) {
            Fail("expected DIALOG or DIALOGEX, found " + Describe());
        }
        Advance();
        Rectangle(form.X, form.Y, form.Width, form.Height);
        if (Take_Comma()) {
            if (!form.Extended) {
                Fail("a help id needs DIALOGEX");
            }
            form.HelpId = Help_ID();
        }
        Options(form);
        if (!Is_Word("BEGIN") && !Is_Punct('{')) {
            Fail("expected BEGIN, found " + Describe());
        }
        const bool brace = Is_Punct('{');
        Advance();
        while (!(brace ? Is_Punct('}') : Is_Word("END"))) {
            if (Current.Kind == Token::END) {
                Fail(brace ? "expected '}'" : "expected END");
            }
            if (form.Items.size() == 0xFFFF) {
                Fail("too many controls");
            }
            form.Items.push_back(Parse_Control(form.Extended));
        }
        Advance();
        return dialog;
    }

    static constexpr int32_t MAX_DEPTH = 64;
    Lexer Lex;
    Lexeme Current;
    int32_t Depth = 0;
};

constexpr char USAGE[] = "usage: dlgc OUTPUT.cpp INPUT.dlg...\n";

int Fail(const std::string& error)
{
    std::fprintf(stderr, "dlgc: %s\n", error.c_str());
    return 1;
}

}  // namespace

bool Compile(std::string_view text, std::vector<Template>& templates, Error& error)
{
    try {
        Parser parser(text);
        std::vector<Template> made;
        std::set<uint16_t> ids;
        for (const Dialog& dialog : parser.File()) {
            if (!ids.insert(dialog.ID).second) {
                throw Failure{dialog.Line, "dialog " + std::to_string(dialog.ID) + " defined twice"};
            }
            made.push_back({dialog.ID, dialog.Form.Extended, dialog.Line, Write_Dialog_Template(dialog.Form)});
        }
        templates.insert(templates.end(), made.begin(), made.end());
        return true;
    } catch (const Failure& failure) {
        error = {failure.Line, failure.Message};
        return false;
    }
}

std::string Generate_Source(std::vector<Template> templates)
{
    std::sort(templates.begin(), templates.end(), [](const Template& a, const Template& b) { return a.ID < b.ID; });
    std::ostringstream out;
    out << "// Written by dlgc from the dialog templates; do not edit.\n"
           "#include \"io/resources.h\"\n\n"
           "namespace {\n";
    for (const Template& t : templates) {
        out << "alignas(4) const uint8_t Dialog_" << t.ID << "[] = {";
        for (size_t i = 0; i < t.Bytes.size(); ++i) {
            out << (i % 16 == 0 ? "\n   " : "") << ' ' << unsigned(t.Bytes[i]) << ',';
        }
        out << "\n};\n";
    }
    out << "}  // namespace\n\n"
           "extern const ResourceEntry Compiled_Resources[];\n"
           "extern const size_t Compiled_Resource_Count;\n"
           "const ResourceEntry Compiled_Resources[] = {\n";
    for (const Template& t : templates) {
        out << "    {RESOURCE_TYPE_DIALOG, " << t.ID << ", Dialog_" << t.ID << ", sizeof(Dialog_" << t.ID << ")},\n";
    }
    if (templates.empty()) {
        out << "    {0, 0, nullptr, 0},\n";
    }
    out << "};\n"
           "const size_t Compiled_Resource_Count = "
        << templates.size() << ";\n";
    return out.str();
}

int Dlgc_Main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        std::string error;
        return ToolFile::Flush_Standard_Output(error) ? 0 : Fail(error);
    }
    // An option is never taken for the output's name.
    if (argc < 2 || argv[1][0] == '-') {
        std::fputs(USAGE, stderr);
        return 1;
    }
    std::vector<Template> templates;
    std::vector<std::pair<uint16_t, std::string>> origins;
    for (int i = 2; i < argc; ++i) {
        std::string text;
        std::string why;
        if (!ToolFile::Read(argv[i], text, why)) {
            return Fail(why);
        }
        const size_t first = templates.size();
        Error error;
        if (!Compile(text, templates, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[i], error.Line, error.Message.c_str());
            return 1;
        }
        for (size_t t = first; t < templates.size(); ++t) {
            for (const auto& [id, where] : origins) {
                if (id == templates[t].ID) {
                    std::fprintf(stderr, "%s:%d: dialog %u already defined at %s\n", argv[i], templates[t].Line,
                                 unsigned(id), where.c_str());
                    return 1;
                }
            }
            origins.emplace_back(templates[t].ID, std::string(argv[i]) + ":" + std::to_string(templates[t].Line));
        }
    }
    std::string error;
    return ToolFile::Write(argv[1], Generate_Source(std::move(templates)), error) ? 0 : Fail(error);
}

}  // namespace dlgc
