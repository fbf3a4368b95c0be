#include "io/text/ini.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/crc.h"
#include "foundation/hex_digit.h"
#include "foundation/kstring.h"
#include "foundation/string_util.h"
#include "io/stream/base64.h"
#include "io/file/file.h"
#include "io/crypto/mp_math.h"
#include "io/crypto/pkey.h"
#include "io/stream/pipe.h"
#include "io/stream/straw.h"
#include "io/text/string_table.h"

namespace {

bool Is_Blank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

bool Same_Name(const std::string& held, std::string_view name)
{
    if (held.size() != name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (Upper(held[i]) != Upper(name[i])) {
            return false;
        }
    }
    return true;
}

// Leading hexadecimal digits, wrapping in 32 bits.
bool Parse_Hex(std::string_view text, int32_t& value)
{
    uint32_t v = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const int d = Hex_Digit(text[i]);
        if (d < 0) {
            break;
        }
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    if (i == 0) {
        return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

// An optional sign and leading decimal digits, saturating at the int32 range.
bool Parse_Decimal(std::string_view text, int32_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t first = i;
    int64_t v = 0;
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (v < limit) {
            v = v * 10 + (text[i] - '0');
        }
    }
    if (i == first) {
        return false;
    }
    if (v > limit) {
        v = limit;
    }
    v = negative ? -v : v;
    if (v > std::numeric_limits<int32_t>::max()) {
        v = std::numeric_limits<int32_t>::max();
    }
    value = static_cast<int32_t>(v);
    return true;
}

int32_t Clamp_To_Int32(double value)
{
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

bool Good_Name(const char* name, bool is_section)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    const std::size_t length = std::strlen(name);
    if (Is_Blank(name[0]) || Is_Blank(name[length - 1])) {
        return false;
    }
    if (!is_section && name[0] == '[') {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char c = name[i];
        if (c == '\r' || c == '\n' || c == ';' || (is_section ? c == ']' : c == '=')) {
            return false;
        }
    }
    return true;
}

bool Good_Value(const char* text)
{
    for (; *text != '\0'; ++text) {
        if (*text == '\r' || *text == '\n' || *text == ';') {
            return false;
        }
    }
    return true;
}

template <std::size_t N>
bool Put_Formatted(INIClass& ini, const char* section, const char* entry, const char (&format)[N], auto... values)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, values...);
    return ini.Put_String(section, entry, text);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared value readers.

int32_t INI_Name_ID(std::string_view name)
{
    CRCAccumulator crc;
    char chunk[64];
    while (!name.empty()) {
        const std::size_t n = name.size() < sizeof(chunk) ? name.size() : sizeof(chunk);
        for (std::size_t i = 0; i < n; ++i) {
            chunk[i] = Upper(name[i]);
        }
        crc.Add_Buffer(chunk, static_cast<int32_t>(n));
        name.remove_prefix(n);
    }
    return crc.Value();
}

std::string_view INI_Trim(std::string_view text)
{
    while (!text.empty() && Is_Blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Is_Blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool INI_Parse_Int(std::string_view text, int32_t& value)
{
    text = INI_Trim(text);
    if (text.empty()) {
        return false;
    }
    if (text.front() == '$') {
        return Parse_Hex(text.substr(1), value);
    }
    if (text.back() == 'h' || text.back() == 'H') {
        return Parse_Hex(text.substr(0, text.size() - 1), value);
    }
    return Parse_Decimal(text, value);
}

int32_t INI_Parse_Decimals(std::string_view text, char separator, int32_t* values, int32_t count)
{
    int32_t got = 0;
    while (got < count) {
        const std::size_t end = text.find(separator);
        if (!Parse_Decimal(INI_Trim(text.substr(0, end)), values[got])) {
            break;
        }
        ++got;
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return got;
}

bool INI_Parse_Float(std::string_view text, float& value)
{
    text = INI_Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float v = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end == text.data() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

int32_t INI_Parse_Floats(std::string_view text, char separator, float* values, int32_t count)
{
    int32_t got = 0;
    while (got < count) {
        const std::size_t end = text.find(separator);
        if (!INI_Parse_Float(text.substr(0, end), values[got])) {
            break;
        }
        ++got;
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return got;
}

// ---------------------------------------------------------------------------
// INIIndex

void INIIndex::Add(int32_t id, int32_t position)
{
    if (static_cast<std::size_t>(Used + 1) * 2 > Slots.size()) {
        Grow();
    }
    const std::size_t mask = Slots.size() - 1;
    std::size_t i = Home(id) & mask;
    while (Slots[i].Position >= 0) {
        i = (i + 1) & mask;
    }
    Slots[i] = Slot{id, position};
    ++Used;
}

void INIIndex::Clear()
{
    Slots.clear();
    Used = 0;
}

void INIIndex::Grow()
{
    std::vector<Slot> old;
    old.swap(Slots);
    Slots.assign(old.empty() ? 8 : old.size() * 2, Slot{0, -1});
    Used = 0;
    for (const Slot& slot : old) {
        if (slot.Position >= 0) {
            Add(slot.ID, slot.Position);
        }
    }
}

// ---------------------------------------------------------------------------
// INIClass: the store

INIClass::INIClass() = default;
INIClass::~INIClass() = default;

INIClass::INISection* INIClass::Section_Of(std::string_view name) const
{
    if (LastHit != nullptr && Same_Name(LastHit->Section, name)) {
        return const_cast<INISection*>(LastHit);
    }
    const int32_t at = SectionIndex.Find(INI_Name_ID(name),
                                         [&](int32_t p) { return Same_Name(Sections[p]->Section, name); });
    if (at < 0) {
        return nullptr;
    }
    LastHit = Sections[at].get();
    return Sections[at].get();
}

int32_t INIClass::Find_In(const INISection& section, std::string_view entry)
{
    return section.Index.Find(INI_Name_ID(entry),
                              [&](int32_t p) { return Same_Name(section.Entries[p].Entry, entry); });
}

const INIClass::INIEntry* INIClass::Entry_Of(const char* section, const char* entry) const
{
    if (section == nullptr || entry == nullptr) {
        return nullptr;
    }
    const INISection* s = Section_Of(section);
    if (s == nullptr) {
        return nullptr;
    }
    const int32_t at = Find_In(*s, entry);
    return at < 0 ? nullptr : &s->Entries[at];
}

const std::string* INIClass::Value_Of(const char* section, const char* entry) const
{
    const INIEntry* e = Entry_Of(section, entry);
    return e == nullptr ? nullptr : &e->Value;
}

INIClass::INISection* INIClass::Make_Section(std::string_view name)
{
    const int32_t id = INI_Name_ID(name);
    const int32_t at = SectionIndex.Find(id, [&](int32_t p) { return Same_Name(Sections[p]->Section, name); });
    if (at >= 0) {
        return Sections[at].get();
    }
    auto section = std::make_unique<INISection>();
    section->Section.assign(name);
    section->ID = id;
    Sections.push_back(std::move(section));
    SectionIndex.Add(id, static_cast<int32_t>(Sections.size() - 1));
    return Sections.back().get();
}

void INIClass::Store(INISection& section, std::string_view entry, std::string_view value)
{
    const int32_t id = INI_Name_ID(entry);
    const int32_t at =
        section.Index.Find(id, [&](int32_t p) { return Same_Name(section.Entries[p].Entry, entry); });
    if (at >= 0) {
        section.Entries[at].Value.assign(value);
        return;
    }
    section.Entries.push_back(INIEntry{std::string(entry), std::string(value), id});
    section.Index.Add(id, static_cast<int32_t>(section.Entries.size() - 1));
}

void INIClass::Reindex_Sections()
{
    SectionIndex.Clear();
    for (std::size_t i = 0; i < Sections.size(); ++i) {
        SectionIndex.Add(Sections[i]->ID, static_cast<int32_t>(i));
    }
}

void INIClass::Reindex_Entries(INISection& section)
{
    section.Index.Clear();
    for (std::size_t i = 0; i < section.Entries.size(); ++i) {
        section.Index.Add(section.Entries[i].ID, static_cast<int32_t>(i));
    }
}

bool INIClass::Clear(const char* section, const char* entry)
{
    if (section == nullptr) {
        if (entry != nullptr) {
            return false;
        }
        Sections.clear();
        SectionIndex.Clear();
        LastHit = nullptr;
        return true;
    }
    const int32_t at = SectionIndex.Find(INI_Name_ID(section),
                                         [&](int32_t p) { return Same_Name(Sections[p]->Section, section); });
    if (at < 0) {
        return false;
    }
    if (entry == nullptr) {
        LastHit = nullptr;
        Sections.erase(Sections.begin() + at);
        Reindex_Sections();
        return true;
    }
    INISection& s = *Sections[at];
    const int32_t e = Find_In(s, entry);
    if (e < 0) {
        return false;
    }
    s.Entries.erase(s.Entries.begin() + e);
    Reindex_Entries(s);
    return true;
}

const INIClass::INISection* INIClass::Find_Section(const char* section) const
{
    return section == nullptr ? nullptr : Section_Of(section);
}

bool INIClass::Is_Present(const char* section, const char* entry) const
{
    if (entry == nullptr) {
        return Find_Section(section) != nullptr;
    }
    return Entry_Of(section, entry) != nullptr;
}

int32_t INIClass::Entry_Count(const char* section) const
{
    const INISection* s = Find_Section(section);
    return s == nullptr ? 0 : s->Count();
}

const char* INIClass::Get_Entry(const char* section, int32_t index) const
{
    const INISection* s = Find_Section(section);
    if (s == nullptr || index < 0 || index >= s->Count()) {
        return nullptr;
    }
    return s->Entries[index].Entry.c_str();
}

// ---------------------------------------------------------------------------
// Loading and saving

int32_t INIClass::Parse(std::string_view text)
{
    constexpr std::size_t none = std::string_view::npos;
    ++Loads;
    int32_t headers = 0;
    INISection* current = nullptr;
    const std::size_t n = text.size();
    std::size_t pos = 0;
    while (pos < n) {
        // One pass over the line finds its end, the first '=' and where a
        // comment or NUL cuts it.
        std::size_t cut = none;
        std::size_t equals = none;
        std::size_t i = pos;
        for (; i < n; ++i) {
            const char c = text[i];
            if (c == '\n' || c == '\r') {
                break;
            }
            if (cut == none) {
                if (c == ';' || c == '\0') {
                    cut = i;
                } else if (c == '=' && equals == none) {
                    equals = i;
                }
            }
        }
        std::string_view line = text.substr(pos, (cut == none ? i : cut) - pos);
        pos = i + 1;

        std::size_t lead = 0;
        while (lead < line.size() && Is_Blank(line[lead])) {
            ++lead;
        }
        if (lead == line.size()) {
            continue;
        }
        if (line[lead] == '[') {
            const std::size_t close = line.find(']', lead);
            current = nullptr;
            if (close != none) {
                const std::string_view name = INI_Trim(line.substr(lead + 1, close - lead - 1));
                if (!name.empty()) {
                    current = Make_Section(name);
                    ++headers;
                }
            }
            continue;
        }
        if (current == nullptr || equals == none) {
            continue;
        }
        const std::size_t split = equals - static_cast<std::size_t>(line.data() - text.data());
        const std::string_view entry = INI_Trim(line.substr(0, split));
        if (entry.empty()) {
            continue;
        }
        Store(*current, entry, INI_Trim(line.substr(split + 1)));
    }
    return headers;
}

std::string INIClass::Read_Text(Straw& straw)
{
    std::string text;
    constexpr int32_t chunk = 1 << 16;
    for (;;) {
        const std::size_t old = text.size();
        text.resize(old + chunk);
        int32_t got = straw.Get(text.data() + old, chunk);
        got = got < 0 ? 0 : (got > chunk ? chunk : got);
        text.resize(old + static_cast<std::size_t>(got));
        if (got == 0) {
            return text;
        }
    }
}

bool INIClass::Read_Text(FileClass& file, std::string& text)
{
    bool opened = false;
    if (!file.Is_Open()) {
        if (file.Open(FILE_READ) == 0) {
            return false;
        }
        opened = true;
    }
    constexpr int32_t chunk = 1 << 16;
    for (;;) {
        const std::size_t old = text.size();
        text.resize(old + chunk);
        int32_t got = file.Read(text.data() + old, chunk);
        got = got < 0 ? 0 : (got > chunk ? chunk : got);
        text.resize(old + static_cast<std::size_t>(got));
        if (got == 0) {
            break;
        }
    }
    if (opened) {
        file.Close();
    }
    return true;
}

int32_t INIClass::Load(Straw& straw)
{
    return Parse(Read_Text(straw)) > 0 ? 1 : 0;
}

int32_t INIClass::Load(FileClass& file)
{
    std::string text;
    if (!Read_Text(file, text)) {
        return 0;
    }
    return Parse(text) > 0 ? 1 : 0;
}

void INIClass::Write_Text(std::string& out, const char* skip) const
{
    for (const auto& section : Sections) {
        if (skip != nullptr && Same_Name(section->Section, skip)) {
            continue;
        }
        out += '[';
        out += section->Section;
        out += "]\r\n";
        for (const INIEntry& e : section->Entries) {
            out += e.Entry;
            out += '=';
            out += e.Value;
            out += "\r\n";
        }
        out += "\r\n";
    }
}

int32_t INIClass::Save(Pipe& pipe) const
{
    std::string text;
    Write_Text(text, nullptr);
    int32_t total = 0;
    constexpr std::size_t chunk = 1 << 20;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
        const std::size_t n = text.size() - at < chunk ? text.size() - at : chunk;
        total += pipe.Put(text.data() + at, static_cast<int32_t>(n));
    }
    return total;
}

int32_t INIClass::Save(FileClass& file) const
{
    std::string text;
    Write_Text(text, nullptr);
    bool opened = false;
    if (!file.Is_Open()) {
        if (file.Open(FILE_WRITE) == 0) {
            return 0;
        }
        opened = true;
    }
    const int32_t written = file.Write(text.data(), static_cast<int32_t>(text.size()));
    if (opened) {
        file.Close();
    }
    return written;
}

// ---------------------------------------------------------------------------
// Getters

int32_t INIClass::Get_String(const char* section, const char* entry, const char* defvalue, char* buffer,
                             int32_t size) const
{
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const std::string* value = Value_Of(section, entry);
    const char* source = value != nullptr ? value->c_str() : defvalue;
    std::size_t length = value != nullptr ? value->size() : (defvalue != nullptr ? std::strlen(defvalue) : 0);
    const std::size_t room = static_cast<std::size_t>(size - 1);
    if (length > room) {
        length = room;
    }
    if (length > 0) {
        std::memmove(buffer, source, length);  // the default may be the buffer
    }
    buffer[length] = '\0';
    String_Trim(buffer);
    return static_cast<int32_t>(std::strlen(buffer));
}

int32_t INIClass::Get_String(const Kstring& section, const Kstring& entry, const Kstring& defvalue,
                             Kstring& result) const
{
    const std::string* value = Value_Of(section.Peek(), entry.Peek());
    if (value == nullptr) {
        // Through a copy: result may be defvalue itself.
        std::string text(INI_Trim(defvalue.Peek()));
        result = text.c_str();
    } else {
        result = std::string(INI_Trim(*value)).c_str();
    }
    return result.Length();
}

int32_t INIClass::Get_Int(const char* section, const char* entry, int32_t defvalue) const
{
    const std::string* value = Value_Of(section, entry);
    int32_t result = defvalue;
    if (value == nullptr || !INI_Parse_Int(*value, result)) {
        return defvalue;
    }
    return result;
}

int32_t INIClass::Get_Int(const Kstring& section, const Kstring& entry, int32_t defvalue) const
{
    return Get_Int(section.Peek(), entry.Peek(), defvalue);
}

bool INIClass::Get_Bool(const char* section, const char* entry, bool defvalue) const
{
    const std::string* value = Value_Of(section, entry);
    if (value == nullptr) {
        return defvalue;
    }
    const std::string_view text = INI_Trim(*value);
    if (text.empty()) {
        return defvalue;
    }
    switch (Upper(text.front())) {
    case '1':
    case 'T':
    case 'Y':
        return true;
    case '0':
    case 'F':
    case 'N':
        return false;
    default:
        return defvalue;
    }
}

double INIClass::Get_Double(const char* section, const char* entry, double defvalue) const
{
    const std::string* value = Value_Of(section, entry);
    float f = 0.0f;
    if (value == nullptr || !INI_Parse_Float(*value, f)) {
        return defvalue;
    }
    double result = f;
    if (value->find('%') != std::string::npos) {
        result *= 0.01;
    }
    return result;
}

Point2D INIClass::Get_Point(const char* section, const char* entry, const Point2D& defvalue) const
{
    int32_t v[2] = {defvalue.X, defvalue.Y};
    if (const std::string* value = Value_Of(section, entry)) {
        INI_Parse_Decimals(*value, ',', v, 2);
    }
    return Point2D(v[0], v[1]);
}

Coordinate INIClass::Get_Coordinate_Triple(const char* section, const char* entry, const Coordinate& defvalue) const
{
    int32_t v[3] = {defvalue.X, defvalue.Y, defvalue.Z};
    if (const std::string* value = Value_Of(section, entry)) {
        INI_Parse_Decimals(*value, ',', v, 3);
    }
    return Coordinate(v[0], v[1], v[2]);
}

TRect<int32_t>& INIClass::Get_Rect(TRect<int32_t>& out, const char* section, const char* entry,
                                   const TRect<int32_t>& defvalue) const
{
    int32_t v[4] = {defvalue.X, defvalue.Y, defvalue.Width, defvalue.Height};
    if (const std::string* value = Value_Of(section, entry)) {
        INI_Parse_Decimals(*value, ',', v, 4);
    }
    out = TRect<int32_t>(v[0], v[1], v[2], v[3]);
    return out;
}

int32_t INIClass::Get_Time(const char* section, const char* entry, int32_t defvalue) const
{
    const std::string* value = Value_Of(section, entry);
    int32_t v[3] = {};
    if (value == nullptr || INI_Parse_Decimals(*value, ':', v, 3) != 3) {
        return defvalue;
    }
    return Clamp_To_Int32(double(v[0]) * 3600.0 + double(v[1]) * 60.0 + double(v[2]));
}

int32_t INIClass::Get_Text(const char* section, const char* entry, WideChar* buffer, int32_t size) const
{
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    char label[128];
    if (Get_String(section, entry, "", label, int32_t(sizeof(label))) == 0) {
        buffer[0] = 0;
        return 0;
    }
    return static_cast<int32_t>(
        Wide_Copy(buffer, StringTable_Fetch(label, __FILE__, __LINE__), static_cast<std::size_t>(size)));
}

int32_t INIClass::Get_Wide_String(const char* section, const char* entry, const WideChar* defvalue,
                                  WideChar* buffer, int32_t size) const
{
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const std::string* value = Value_Of(section, entry);
    if (value == nullptr) {
        return static_cast<int32_t>(Wide_Copy(buffer, defvalue, static_cast<std::size_t>(size)));
    }
    int32_t length = 0;
    std::string_view text = *value;
    while (length + 1 < size && !INI_Trim(text).empty()) {
        const std::size_t end = text.find(',');
        const std::string_view piece = INI_Trim(text.substr(0, end));
        uint32_t unit = 0;
        const auto [stop, error] = std::from_chars(piece.data(), piece.data() + piece.size(), unit, 16);
        if (piece.empty() || error != std::errc() || stop != piece.data() + piece.size() || unit == 0 ||
            unit > 0xFFFF) {
            break;
        }
        buffer[length++] = static_cast<WideChar>(unit);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    buffer[length] = 0;
    return length;
}

bool INIClass::Get_GUID_Fields(const char* section, const char* entry, uint32_t& data1, uint16_t& data2,
                               uint16_t& data3, uint8_t (&data4)[8]) const
{
    const std::string* value = Value_Of(section, entry);
    if (value == nullptr) {
        return false;
    }
    std::string_view text = INI_Trim(*value);
    if (!text.empty() && text.front() == '{') {
        if (text.back() != '}') {
            return false;
        }
        text = text.substr(1, text.size() - 2);
    }
    // 8-4-4-4-12 hexadecimal digits.
    static constexpr int groups[5] = {8, 4, 4, 4, 12};
    uint8_t bytes[16] = {};
    int nibble = 0;
    std::size_t at = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (at >= text.size() || text[at] != '-') {
                return false;
            }
            ++at;
        }
        for (int k = 0; k < groups[g]; ++k, ++at, ++nibble) {
            const int d = at < text.size() ? Hex_Digit(text[at]) : -1;
            if (d < 0) {
                return false;
            }
            bytes[nibble / 2] = static_cast<uint8_t>((bytes[nibble / 2] << 4) | d);
        }
    }
    if (at != text.size()) {
        return false;
    }
    data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(data4, bytes + 8, 8);
    return true;
}

int32_t INIClass::Get_UUBlock(const char* section, void* buffer, int32_t size) const
{
    if (section == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    const INISection* s = Section_Of(section);
    if (s == nullptr) {
        return 0;
    }
    std::string text;
    char name[16];
    for (int32_t k = 1;; ++k) {
        std::snprintf(name, sizeof(name), "%d", k);
        const int32_t at = Find_In(*s, name);
        if (at < 0) {
            break;
        }
        text += s->Entries[at].Value;
    }
    return Base64_Decode(text.data(), static_cast<int32_t>(text.size()), buffer, size);
}

PKey INIClass::Get_PKey(bool fast) const
{
    PKey key;
    uint8_t der[512];
    if (fast) {
        uint32_t exponent[PKey::PRECISION];
        MPMath_Init(exponent, PKey::FAST_EXPONENT, PKey::PRECISION);
        uint8_t encoded[PKey::DER_MAX];
        key.Exponent_From_DER(encoded, MPMath_DER_Encode(exponent, encoded, PKey::PRECISION));
    } else {
        const int32_t length = Get_UUBlock("PrivateKey", der, sizeof(der));
        if (length > 0) {
            key.Exponent_From_DER(der, length);
        }
    }
    const int32_t length = Get_UUBlock("PublicKey", der, sizeof(der));
    if (length > 0) {
        key.Modulus_From_DER(der, length);
    }
    return key;
}

// ---------------------------------------------------------------------------
// Setters

bool INIClass::Put_String(const char* section, const char* entry, const char* text)
{
    if (!Good_Name(section, true) || !Good_Name(entry, false)) {
        return false;
    }
    if (text == nullptr) {
        return Clear(section, entry);
    }
    if (!Good_Value(text)) {
        return false;
    }
    Store(*Make_Section(section), entry, INI_Trim(text));
    return true;
}

bool INIClass::Put_String(const Kstring& section, const Kstring& entry, const Kstring& text)
{
    return Put_String(section.Peek(), entry.Peek(), text.Peek());
}

bool INIClass::Put_Int(const char* section, const char* entry, int32_t value, int32_t format)
{
    switch (format) {
    case 1:
        return Put_Formatted(*this, section, entry, "%Xh", static_cast<unsigned>(static_cast<uint32_t>(value)));
    case 2:
        return Put_Formatted(*this, section, entry, "$%X", static_cast<unsigned>(static_cast<uint32_t>(value)));
    default:
        return Put_Formatted(*this, section, entry, "%d", static_cast<int>(value));
    }
}

bool INIClass::Put_Int(const Kstring& section, const Kstring& entry, int32_t value, int32_t format)
{
    return Put_Int(section.Peek(), entry.Peek(), value, format);
}

bool INIClass::Put_Bool(const char* section, const char* entry, bool value)
{
    return Put_String(section, entry, value ? "yes" : "no");
}

bool INIClass::Put_Double(const char* section, const char* entry, double value)
{
    if (!std::isfinite(value)) {
        return false;
    }
    // "%f" without the locale's decimal mark.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::fixed, 6);
    if (error != std::errc()) {
        return false;
    }
    *end = '\0';
    return Put_String(section, entry, text);
}

bool INIClass::Put_Point(const char* section, const char* entry, const Point2D& value)
{
    return Put_Formatted(*this, section, entry, "%d,%d", int(value.X), int(value.Y));
}

bool INIClass::Put_Coordinate_Triple(const char* section, const char* entry, const Coordinate& value)
{
    return Put_Formatted(*this, section, entry, "%d,%d,%d", int(value.X), int(value.Y), int(value.Z));
}

bool INIClass::Put_Rect(const char* section, const char* entry, const TRect<int32_t>& value)
{
    return Put_Formatted(*this, section, entry, "%d,%d,%d,%d", int(value.X), int(value.Y), int(value.Width),
                         int(value.Height));
}

bool INIClass::Put_Time(const char* section, const char* entry, int32_t seconds)
{
    return Put_Formatted(*this, section, entry, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                         int(seconds % 60));
}

bool INIClass::Put_Wide_String(const char* section, const char* entry, const WideChar* text)
{
    if (text == nullptr) {
        return Put_String(section, entry, nullptr);
    }
    std::string value;
    char unit[8];
    for (; *text != 0; ++text) {
        std::snprintf(unit, sizeof(unit), value.empty() ? "%X" : ",%X", unsigned(*text));
        value += unit;
    }
    return Put_String(section, entry, value.c_str());
}

bool INIClass::Put_GUID_Fields(const char* section, const char* entry, uint32_t data1, uint16_t data2,
                               uint16_t data3, const uint8_t (&data4)[8])
{
    return Put_Formatted(*this, section, entry, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                         unsigned(data1), unsigned(data2), unsigned(data3), unsigned(data4[0]), unsigned(data4[1]),
                         unsigned(data4[2]), unsigned(data4[3]), unsigned(data4[4]), unsigned(data4[5]),
                         unsigned(data4[6]), unsigned(data4[7]));
}

bool INIClass::Put_UUBlock(const char* section, const void* data, int32_t length)
{
    if (!Good_Name(section, true)) {
        return false;
    }
    Clear(section);
    const int32_t encoded = Base64_Encoded_Length(length);
    if (data == nullptr || encoded == 0) {
        return false;
    }
    std::string text(static_cast<std::size_t>(encoded), '\0');
    Base64_Encode(data, length, text.data(), encoded);
    INISection& s = *Make_Section(section);
    char name[16];
    int32_t number = 1;
    for (int32_t at = 0; at < encoded; at += UU_LINE_LENGTH, ++number) {
        const int32_t n = encoded - at < UU_LINE_LENGTH ? encoded - at : UU_LINE_LENGTH;
        std::snprintf(name, sizeof(name), "%d", number);
        Store(s, name, std::string_view(text).substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n)));
    }
    return true;
}

bool INIClass::Put_PKey(const PKey& key)
{
    uint8_t der[PKey::DER_MAX];
    Put_UUBlock("PublicKey", der, key.Modulus_To_DER(der));
    Put_UUBlock("PrivateKey", der, key.Exponent_To_DER(der));
    return true;
}
