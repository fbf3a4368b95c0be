/*
 * Turns the text of "subtitle.txt" into a list of timed lines and shows them as the movie time
 * moves on. The parser works in layers: bytes come from a chunk, UTF-16 units from bytes, lines
 * from units and entries from lines. The manager owns the resulting list and walks it once by
 * index, with Current pointing into it, so the list must outlive that pointer. Drawing remembers
 * the rectangle of the last text, which is what the next drawing or the end of the line erases.
 */
#include "graphics/movie/subtitles.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "foundation/byte_order.h"
#include "foundation/debug.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "io/file/game_file.h"
#include "io/stream/file_straw.h"
#include "io/stream/straw.h"

namespace {

constexpr WideChar BYTE_ORDER_MARK = 0xFEFF;
constexpr size_t NAME_LENGTH = 32;
// Only this much of a time value is read.
constexpr size_t TIME_VALUE_LENGTH = 11;

// Folds only A to Z; an accented letter matches nothing but itself.
WideChar Fold(WideChar unit)
{
    return (unit >= u'A' && unit <= u'Z') ? WideChar(unit - u'A' + u'a') : unit;
}

bool Same_No_Case(std::u16string_view text, std::u16string_view word)
{
    if (text.size() != word.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (Fold(text[i]) != Fold(word[i])) {
            return false;
        }
    }
    return true;
}

bool Starts_No_Case(std::u16string_view text, std::u16string_view word)
{
    return text.size() >= word.size() && Same_No_Case(text.substr(0, word.size()), word);
}

// Cuts every unit up to 0x20 at both ends, so tabs and control characters go as well as spaces.
std::u16string_view Trim(std::u16string_view text)
{
    while (!text.empty() && text.front() <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() <= 0x20) {
        text.remove_suffix(1);
    }
    return text;
}

// Decimal fields separated by ':'; each needs at least one digit. Text after
// the last wanted field is not looked at. Values saturate.
bool Read_Fields(std::u16string_view text, uint64_t* fields, int count)
{
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != u':') {
                return false;
            }
            ++at;
        }
        const size_t first = at;
        uint64_t value = 0;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            // The cap is applied after each digit, so the product stays far inside 64 bits however
            // many digits follow.
            value = std::min<uint64_t>(value * 10 + uint64_t(text[at] - u'0'), UINT32_MAX);
            ++at;
        }
        if (at == first) {
            return false;
        }
        fields[i] = value;
    }
    return true;
}

// h:m:s:f with f in hundredths of a second, into 1/60 s ticks.
bool Read_Time(std::u16string_view text, uint32_t& ticks)
{
    uint64_t f[4];
    // Eleven units hold "00:01:02:50"; a further digit is cut off, so "00:01:02:500" also reads as
    // 50 hundredths.
    if (!Read_Fields(text.substr(0, TIME_VALUE_LENGTH), f, 4)) {
        return false;
    }
    // For "0:1:2:50" this is 62 seconds times 60, or 3720, plus 50 * 60 / 100 = 30, together 3750
    // ticks. Large hours can pass 32 bits, hence the 64-bit sum and the cap below.
    const uint64_t value = ((f[0] * 60 + f[1]) * 60 + f[2]) * 60 + f[3] * 60 / 100;
    ticks = uint32_t(std::min<uint64_t>(value, UINT32_MAX));
    return true;
}

// An optional sign and decimal digits, nothing else; values saturate.
bool Read_Int(std::u16string_view text, int32_t& value)
{
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    // Catches a lone sign as well as an empty text. On every failure value is left untouched,
    // which the row of a position relies on.
    if (text.empty()) {
        return false;
    }
    int64_t result = 0;
    for (const WideChar unit : text) {
        if (unit < u'0' || unit > u'9') {
            return false;
        }
        result = std::min<int64_t>(result * 10 + (unit - u'0'), INT32_MAX);
    }
    value = int32_t(negative ? -result : result);
    return true;
}

}  // namespace

void SubTitle::Set_Color(uint32_t red, uint32_t green, uint32_t blue)
{
    // The masks keep a large component out of its neighbours: 300 becomes 44, and 255, 128, 0
    // gives 0xFF8000.
    Color = (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
}

SubTitleList::~SubTitleList()
{
    // The vector holds plain pointers, so the lines are deleted here one by one.
    for (int32_t i = 0; i < Count(); ++i) {
        delete (*this)[i];
    }
}

SubTitleParser::SubTitleParser(Straw& straw) : Input(&straw)
{
    WideChar mark = 0;
    // A first unit that is not the mark belongs to the text: it is held, and the next Read_Unit
    // hands it out before any new byte. Empty input holds nothing and prints no error.
    if (Read_Unit(mark) && mark != BYTE_ORDER_MARK) {
        Mono_Printf("Error: Subtitle control file is not unicode!\n");
        HasHeldUnit = true;
        HeldUnit = mark;
    }
}

bool SubTitleParser::Read_Byte(uint8_t& byte)
{
    if (ChunkAt >= ChunkCount) {
        ChunkAt = 0;
        // The clamp turns a negative count into the end of the data and keeps ChunkAt inside the
        // chunk.
        ChunkCount = std::clamp<int32_t>(Input->Get(Chunk, int32_t(sizeof(Chunk))), 0, int32_t(sizeof(Chunk)));
        if (ChunkCount == 0) {
            return false;
        }
    }
    byte = Chunk[ChunkAt++];
    return true;
}

bool SubTitleParser::Read_Unit(WideChar& unit)
{
    if (HasHeldUnit) {
        HasHeldUnit = false;
        unit = HeldUnit;
        return true;
    }
    uint8_t bytes[2] = {};
    // A single byte left at the end of the data makes no unit and is dropped.
    if (!Read_Byte(bytes[0]) || !Read_Byte(bytes[1])) {
        return false;
    }
    unit = WideChar(Read_LE16(bytes));
    return true;
}

bool SubTitleParser::Read_Line()
{
    int32_t length = 0;
    bool any = false;
    WideChar unit = 0;
    // The length is tested before a unit is read, so a full line loses nothing: the next unit
    // starts the following line. Each piece of a split line counts in LineNumber.
    while (length < LINE_LENGTH && Read_Unit(unit)) {
        any = true;
        if (unit == u'\n') {
            break;
        }
        if (unit != u'\r') {
            Line[length++] = unit;
        }
    }
    // The array has one element more than LINE_LENGTH, so the terminator fits after a full line.
    Line[length] = 0;
    // Tells an empty line, which took at least its line end, from the end of the data, where
    // nothing was read.
    if (any) {
        ++LineNumber;
    }
    return any;
}

// The result points into Line, which the next call overwrites; views made from it must not be kept
// longer than that.
WideChar* SubTitleParser::Next_Line()
{
    while (Read_Line()) {
        Wide_String_Trim(Line);
        if (Line[0] != 0 && Line[0] != u';') {
            return Line;
        }
    }
    return nullptr;
}

// Searches forward only, from where the parser stands. A section that has already been passed is
// not found again, so a second search needs a new parser on a fresh straw.
bool SubTitleParser::Find_Movie(const char* movie_name)
{
    if (movie_name == nullptr) {
        return false;
    }
    const size_t name_length = std::strlen(movie_name);
    while (const WideChar* line = Next_Line()) {
        const std::u16string_view text(line);
        if (!Starts_No_Case(text, u"BeginMovie")) {
            continue;
        }
        // The first space divides keyword and name, so a line with only a tab between them is
        // passed over.
        const size_t space = text.find(u' ');
        if (space == std::u16string_view::npos) {
            continue;
        }
        const std::u16string_view name = Trim(text.substr(space + 1));
        // The lengths must agree first, so a name that merely begins like the wanted one does not
        // match.
        if (name.size() != name_length) {
            continue;
        }
        bool same = true;
        for (size_t i = 0; i < name_length && same; ++i) {
            same = Fold(name[i]) == Fold(Narrow_To_Wide_Char(movie_name[i]));
        }
        if (same) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<SubTitleList> SubTitleParser::Read_Entries(const char* movie_name)
{
    if (!Find_Movie(movie_name)) {
        return nullptr;
    }
    Mono_Printf("Found movie entry %s\n", movie_name);
    std::unique_ptr<SubTitleList> lines(new (std::nothrow) SubTitleList);
    if (lines == nullptr) {
        return nullptr;
    }
    while (const WideChar* line = Next_Line()) {
        std::u16string_view text(line);
        // Without an "EndMovie" line the section runs on to the end of the data.
        if (Starts_No_Case(text, u"EndMovie")) {
            break;
        }
        if (text.size() < 2 || text.front() != u'<' || text.back() != u'>') {
            continue;
        }
        text = Trim(text.substr(1, text.size() - 2));
        if (text.empty()) {
            continue;
        }
        if (lines->Count() >= MAX_ENTRIES) {
            Mono_Printf("Error on line %d: too many subtitles\n", int(LineNumber));
            break;
        }
        SubTitle* subtitle = new (std::nothrow) SubTitle;
        if (subtitle == nullptr) {
            Mono_Printf("***** Failed to create SubTitle!\n");
            break;
        }
        // The list owns a line only once Add has succeeded; until then it must be deleted here. A
        // bad entry costs only itself, and reading goes on with the next line.
        if (!Parse_Entry(text, *subtitle) || !lines->Add(subtitle)) {
            delete subtitle;
        }
    }
    if (lines->Count() == 0) {
        return nullptr;
    }
    return lines;
}

// Each pass takes one pair off the front of rest. With Time=0:0:1:0, Text="Hi, you" the first
// value ends at the comma, and the second keeps its comma because the closing quote ends it. Then
// rest is empty and the entry is complete. The key is looked at only after the value has been cut
// off, so an unknown key is stepped over as a whole.
bool SubTitleParser::Parse_Entry(std::u16string_view entry, SubTitle& line)
{
    std::u16string_view rest = Trim(entry);
    for (;;) {
        const size_t equals = rest.find(u'=');
        if (equals == std::u16string_view::npos) {
            Mono_Printf("Error on line %d: syntax error\n", int(LineNumber));
            return false;
        }
        const std::u16string_view key = Trim(rest.substr(0, equals));
        std::u16string_view value = Trim(rest.substr(equals + 1));
        if (!value.empty() && value.front() == u'"') {
            const size_t close = value.find(u'"', 1);
            if (close == std::u16string_view::npos) {
                Mono_Printf("Error on line %d: mismatched quotes\n", int(LineNumber));
                return false;
            }
            rest = Trim(value.substr(close + 1));
            if (!rest.empty() && rest.front() == u',') {
                rest.remove_prefix(1);
            }
            // The closing quote's index counts from the opening one, so close - 1 units lie
            // between them: in "Hi" it is at 3 and the length is 2.
            value = value.substr(1, close - 1);
        } else {
            const size_t end = value.find_first_of(u", ");
            rest = end == std::u16string_view::npos ? std::u16string_view() : value.substr(end + 1);
            value = value.substr(0, end);
        }
        if (key.empty()) {
            Mono_Printf("Error on line %d: missing token\n", int(LineNumber));
            return false;
        }

        bool valid = true;
        if (Same_No_Case(key, u"Time")) {
            valid = Read_Time(value, line.Time);
        } else if (Same_No_Case(key, u"Duration")) {
            uint32_t duration = 0;
            valid = Read_Time(value, duration);
            // A duration of 0 leaves the 1200 ticks the line began with, which are 20 seconds.
            if (valid && duration > 0) {
                line.Duration = duration;
            }
        } else if (Same_No_Case(key, u"Position")) {
            std::u16string_view word = value;
            const size_t colon = value.find(u':');
            if (colon != std::u16string_view::npos) {
                // A row that is not a number leaves the row as it was.
                Read_Int(Trim(value.substr(0, colon)), line.Row);
                word = Trim(value.substr(colon + 1));
            }
            // Any other word centers the line. Without a colon the whole value is the word, so a
            // bare "3" centers the text and does not set the row.
            if (Same_No_Case(word, u"Left")) {
                line.Alignment = SubTitle::ALIGN_LEFT;
            } else if (Same_No_Case(word, u"Right")) {
                line.Alignment = SubTitle::ALIGN_RIGHT;
            } else {
                line.Alignment = SubTitle::ALIGN_CENTER;
            }
        } else if (Same_No_Case(key, u"Color")) {
            uint64_t rgb[3];
            valid = Read_Fields(value, rgb, 3);
            if (valid) {
                line.Set_Color(uint32_t(rgb[0]), uint32_t(rgb[1]), uint32_t(rgb[2]));
            }
        } else if (Same_No_Case(key, u"Text")) {
            // The value is a view into the line buffer without a terminator of its own, so a
            // terminated string is made for the call.
            line.Set_Text(std::u16string(value).c_str());
        }
        if (!valid) {
            Mono_Printf("Error on line %d: syntax error\n", int(LineNumber));
            return false;
        }

        rest = Trim(rest);
        if (rest.empty()) {
            return true;
        }
    }
}

// Defined here because destroying the surface pointer needs the full BSurface type, which the
// header only declares.
SubTitleManager::~SubTitleManager() = default;

std::unique_ptr<SubTitleManager> SubTitleManager::Create(const char* movie_file_name)
{
    if (movie_file_name == nullptr || movie_file_name[0] == 0) {
        return nullptr;
    }
    std::string_view name(movie_file_name);
    // "movies/INTRO.VQA" becomes "INTRO". Only the last extension goes, so "a.b.vqa" gives "a.b",
    // and a bare ".vqa" leaves nothing and is refused below.
    const size_t folder = name.find_last_of("/\\:");
    if (folder != std::string_view::npos) {
        name.remove_prefix(folder + 1);
    }
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    const std::string base(name.substr(0, NAME_LENGTH));
    if (base.empty()) {
        return nullptr;
    }

    std::unique_ptr<SubTitleManager> manager(new (std::nothrow) SubTitleManager);
    if (manager == nullptr || !manager->Load(base.c_str())) {
        return nullptr;
    }
    manager->Surface.reset(new (std::nothrow) BSurface(SURFACE_WIDTH, SURFACE_HEIGHT, 2));
    // A surface that could not be made is no failure: a callback still receives its lines, and
    // Render returns at once.
    if (manager->Surface != nullptr) {
        manager->Surface->Fill(0);
    }
    return manager;
}

bool SubTitleManager::Load(const char* movie_name)
{
    Lines.reset();
    // Current pointed into the list just deleted, so it has to be cleared with it.
    Rewind();
    GameFileClass file("subtitle.txt");
    if (!file.Is_Available()) {
        return false;
    }
    FileStraw straw(file);
    SubTitleParser parser(straw);
    Lines = parser.Read_Entries(movie_name);
    return Lines != nullptr;
}

void SubTitleManager::Rewind()
{
    NextIndex = 0;
    Current = nullptr;
}

// Expects the list in order of time, as a line not yet due holds back all those behind it. After a
// jump each line passed is started in turn, and the last one may end in the same call. With lines
// at 60 and 120 lasting 30 ticks, a first call with 200 starts both and, as 200 is past 150,
// clears the second again.
bool SubTitleManager::Update(uint32_t time)
{
    if (Lines == nullptr) {
        return false;
    }
    bool changed = false;
    while (NextIndex < Lines->Count() && (*Lines)[NextIndex]->Time <= time) {
        Current = (*Lines)[NextIndex++];
        if (Callback != nullptr) {
            Callback(Current);
        } else {
            Render(*Current);
            changed = true;
        }
    }
    // Added in 64 bits, as a late start plus a long duration could wrap in 32 and end the line at
    // once.
    if (Current != nullptr && uint64_t(time) >= uint64_t(Current->Time) + Current->Duration) {
        Current = nullptr;
        // A callback hears only of starts; the end of a line just clears Current.
        if (Callback == nullptr && Surface != nullptr) {
            Surface->Fill_Rect(TextRect, 0);
            PreviousRect = TextRect;
            TextRect = TRect<int>();
            changed = true;
        }
    }
    return changed;
}

void SubTitleManager::Render(const SubTitle& line)
{
    if (Surface == nullptr) {
        return;
    }
    // Erasing comes before the font test, so the old text goes even when the new one cannot be
    // drawn.
    Surface->Fill_Rect(TextRect, 0);
    PreviousRect = TextRect;
    TextRect = TRect<int>();
    if (GameFont == nullptr || GameText == nullptr) {
        return;
    }

    const uint32_t color = line.Color;
    GameFont->Set_Color(DSurface::Pack_RGB(int(color >> 16 & 0xFF), int(color >> 8 & 0xFF), int(color & 0xFF)));
    const int width = Surface->Get_Width();
    const int height = Surface->Get_Height();
    GameFont->Set_Clip_Rect(0, 0, width, height);
    const WideChar* text = line.Text.Peek();
    int text_width = 0;
    int text_height = 0;
    GameFont->Text_Extent(text, &text_width, &text_height, width);

    // Rows far off the surface are held at a distance that still draws
    // nothing, so the arithmetic stays in range.
    const int64_t top = (int64_t(line.Row) - 1) * GameFont->LineHeight;
    const int y = int(std::clamp<int64_t>(top, -(int64_t(1) << 20), int64_t(1) << 20));
    // On a surface 640 wide, a text of 200 starts at 220 when centered and at 440 when set to the
    // right.
    int x = (width - text_width) / 2;
    if (line.Alignment == SubTitle::ALIGN_LEFT) {
        x = 0;
    } else if (line.Alignment == SubTitle::ALIGN_RIGHT) {
        x = width - text_width;
    }
    GameText->Print_Rect(GameFont, Surface.get(), text, x, y, width, height, 0, 0, 0);
    TextRect = TRect<int>(x, y, text_width, text_height);
}
