// The typed getters and setters of the INI database, and the value readers
// they share.
#include "io/text/ini.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/byte_order.h"
#include "foundation/hex_digit.h"
#include "foundation/kstring.h"
#include "foundation/string_util.h"
#include "io/crypto/mp_math.h"
#include "io/crypto/pkey.h"
#include "io/stream/base64.h"
#include "io/text/ini_internal.h"
#include "io/text/string_table.h"

using namespace ini_internal;

namespace {

// Leading hexadecimal digits, wrapping in 32 bits.
bool Parse_Hex(std::string_view text, int32_t& value)
{
    // Digits are taken up to the first character that is not one, so "1Fx" reads as 31 and the
    // rest is ignored.
    uint32_t v = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const int d = Hex_Digit(text[i]);
        if (d < 0) {
            break;
        }
        // The unsigned shift drops digits off the top, so FFFFFFFF becomes -1 at the cast below
        // and only the last eight of nine digits count. The hexadecimal forms Put_Int writes for
        // negative numbers therefore read back unchanged.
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
    // One past the largest int32, because 2147483648 is also the magnitude of the smallest one.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once v reaches the limit, further digits are stepped over but not added. v thus stays at
        // or below 21474836479 and cannot overflow 64 bits, however long the number is.
        if (v < limit) {
            v = v * 10 + (text[i] - '0');
        }
    }
    // A lone sign or no digit at all fails without touching value, so the multi-field getters keep
    // the default they put there beforehand.
    if (i == first) {
        return false;
    }
    if (v > limit) {
        v = limit;
    }
    v = negative ? -v : v;
    // The negative limit fits int32 as it is, the positive one is one too large: 3000000000 gives
    // 2147483647 and -3000000000 gives -2147483648.
    if (v > std::numeric_limits<int32_t>::max()) {
        v = std::numeric_limits<int32_t>::max();
    }
    value = static_cast<int32_t>(v);
    return true;
}

// Fields split by separator into values[0..count), each read by parse; stops
// at the first field that does not read and returns the count read.
template <class T, class Parse>
int32_t Parse_Fields(std::string_view text, char separator, T* values, int32_t count, Parse&& parse)
{
    // got is both the index of the next slot and the result. "10,,5" with a count of 3 sets
    // values[0] to 10, stops at the empty second field and returns 1; the other slots keep what
    // the caller had in them.
    int32_t got = 0;
    while (got < count) {
        const std::size_t end = text.find(separator);
        // With no separator left, end is npos and substr takes the whole remainder, so the last
        // field needs no separator after it. Text beyond the last wanted field is not looked at.
        if (!parse(text.substr(0, end), values[got])) {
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

// The bounds are tested before the cast because converting a double outside the int32 range is
// undefined behaviour.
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

// Refuses names that would not come back the same from INI text. Put_String applies it to sections
// and entries before anything is changed, Put_UUBlock to its section.
bool Good_Name(const char* name, bool is_section)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    const std::size_t length = std::strlen(name);
    // Blanks at either end are trimmed on reading, so such a name could not be found again. Blanks
    // inside a name are allowed.
    if (Is_Blank(name[0]) || Is_Blank(name[length - 1])) {
        return false;
    }
    // An entry line starting with a bracket would look like a section header.
    if (!is_section && name[0] == '[') {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char c = name[i];
        // A line break would split the line and a semicolon would start a comment. The fourth
        // character depends on the kind of name: "]" closes a section header, "=" ends an entry
        // name, and each is allowed in the other kind.
        if (c == '\r' || c == '\n' || c == ';' || (is_section ? c == ']' : c == '=')) {
            return false;
        }
    }
    return true;
}

// Blanks at the ends are not refused here, since Put_String trims them before storing. "=" is
// allowed, as a value may contain it.
bool Good_Value(const char* text)
{
    for (; *text != '\0'; ++text) {
        if (*text == '\r' || *text == '\n' || *text == ';') {
            return false;
        }
    }
    return true;
}

// Writes the numbers through Put_String, so the name checks there apply to every caller. The
// buffer suits the short fixed formats used below: the longest, four int32 values with commas,
// takes 47 characters.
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

bool INI_Parse_Int(std::string_view text, int32_t& value)
{
    text = INI_Trim(text);
    if (text.empty()) {
        return false;
    }
    // The prefix is tested before the suffix. "$1F" and "1Fh" both give 31, while "1F" without a
    // mark is decimal and gives 1.
    if (text.front() == '$') {
        return Parse_Hex(text.substr(1), value);
    }
    if (text.back() == 'h' || text.back() == 'H') {
        return Parse_Hex(text.substr(0, text.size() - 1), value);
    }
    return Parse_Decimal(text, value);
}

// Each field is trimmed on its own, so "10 , 20" reads as two values. The hexadecimal forms of
// INI_Parse_Int are not accepted here: a field such as "$10" ends the reading.
int32_t INI_Parse_Decimals(std::string_view text, char separator, int32_t* values, int32_t count)
{
    return Parse_Fields(text, separator, values, count,
                        [](std::string_view field, int32_t& value) { return Parse_Decimal(INI_Trim(field), value); });
}

bool INI_Parse_Float(std::string_view text, float& value)
{
    text = INI_Trim(text);
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float v = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // std::from_chars also reads "inf" and "nan", which the finite test turns away. Text after the
    // number is allowed, which lets Get_Double read "50%".
    if (error != std::errc() || end == text.data() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

int32_t INI_Parse_Floats(std::string_view text, char separator, float* values, int32_t count)
{
    return Parse_Fields(text, separator, values, count, INI_Parse_Float);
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
    // One place is kept for the terminator, so a buffer of size 1 receives an empty string.
    const std::size_t room = static_cast<std::size_t>(size - 1);
    if (length > room) {
        length = room;
    }
    if (length > 0) {
        std::memmove(buffer, source, length);  // the default may be the buffer
    }
    buffer[length] = '\0';
    // Trimming comes after the cut and covers the default as well. The returned length is
    // therefore measured afresh, not taken from the copy.
    String_Trim(buffer);
    return static_cast<int32_t>(std::strlen(buffer));
}

// Unlike the buffer form, this one has no size limit. The trimmed view need not end in a
// terminator, so it passes through a std::string before it is assigned.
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

// Only the first character after trimming counts, in either case, so "yes", "True" and "1" are
// true. "on" and "off" both begin with O and give the default.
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

// The number is read with float precision and then widened. A percent sign anywhere in the value
// divides by 100, so "50%" gives 0.5; the default is returned unscaled.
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
    // The defaults are loaded first and overwritten field by field, so "10" alone sets X and
    // leaves Y at its default. Get_Coordinate_Triple and Get_Rect work the same way.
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
    // defvalue was copied into v beforehand, so out may be the same object as defvalue.
    out = TRect<int32_t>(v[0], v[1], v[2], v[3]);
    return out;
}

int32_t INIClass::Get_Time(const char* section, const char* entry, int32_t defvalue) const
{
    const std::string* value = Value_Of(section, entry);
    int32_t v[3] = {};
    // All three fields are needed: "1:30" gives the default instead of a partial time.
    if (value == nullptr || INI_Parse_Decimals(*value, ':', v, 3) != 3) {
        return defvalue;
    }
    // "01:02:03" gives 3600 + 120 + 3 = 3723. The sum is formed in double, which holds these
    // products exactly where int32 would overflow, and is clamped at the end.
    return Clamp_To_Int32(double(v[0]) * 3600.0 + double(v[1]) * 60.0 + double(v[2]));
}

// The stored value is a label, not the text itself: it is looked up in the string table and the
// text found there is copied. A missing or empty entry gives an empty string without a lookup.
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

// Reads the form Put_Wide_String writes, hexadecimal character codes split by commas: "48,69"
// gives "Hi". The default is used only if the entry is missing; an entry with an empty value gives
// an empty string.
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
    // The extra place in the test is for the terminator written after the loop.
    while (length + 1 < size && !INI_Trim(text).empty()) {
        const std::size_t end = text.find(',');
        const std::string_view piece = INI_Trim(text.substr(0, end));
        uint32_t unit = 0;
        const auto [stop, error] = std::from_chars(piece.data(), piece.data() + piece.size(), unit, 16);
        // A piece must be a hexadecimal number from 1 to FFFF with nothing after it; 0 would end
        // the string early. The first bad piece stops the reading, and the characters before it
        // are kept.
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

// The output fields are written only after the whole text has been checked, so a false return
// leaves them as they were.
bool INIClass::Get_GUID_Fields(const char* section, const char* entry, uint32_t& data1, uint16_t& data2,
                               uint16_t& data3, uint8_t (&data4)[8]) const
{
    const std::string* value = Value_Of(section, entry);
    if (value == nullptr) {
        return false;
    }
    std::string_view text = INI_Trim(*value);
    if (!text.empty() && text.front() == '{') {
        // The braces may be absent, but an opening one needs its closing one. A lone "{" fails
        // here too, so the text has at least two characters when both are cut off.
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
            // Two digits fill one byte: the first is shifted into the high half when the second
            // arrives, so "A5" becomes 0xA5. nibble counts digits only, while at also steps over
            // the dashes.
            bytes[nibble / 2] = static_cast<uint8_t>((bytes[nibble / 2] << 4) | d);
        }
    }
    // Text left over after the last digit makes the whole value invalid.
    if (at != text.size()) {
        return false;
    }
    // The text is big-endian: Data1, then Data2 and Data3 in one word.
    data1 = Read_BE32(bytes);
    const uint32_t middle = Read_BE32(bytes + 4);
    data2 = static_cast<uint16_t>(middle >> 16);
    data3 = static_cast<uint16_t>(middle);
    std::memcpy(data4, bytes + 8, 8);
    return true;
}

// Joins the values of the entries named "1", "2", "3" and so on, as Put_UUBlock numbers them, and
// decodes the joined text in one go.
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
    // Entries are found by name, so their order in the section does not matter, but the first
    // missing number ends the block.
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

// der serves both sections in turn, which works because each result is handed to the key before
// the next read. A section that yields no data leaves that part of the key as the constructor set
// it.
PKey INIClass::Get_PKey(bool fast) const
{
    PKey key;
    uint8_t der[512];
    // The fast key takes its exponent from a constant instead of the "PrivateKey" section. It is
    // encoded to DER first because that is the form Exponent_From_DER reads.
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
    // Null removes the entry, whereas an empty string stores an empty value.
    if (text == nullptr) {
        return Clear(section, entry);
    }
    if (!Good_Value(text)) {
        return false;
    }
    // The section is made only after every check has passed, so a refused name or value changes
    // nothing.
    Store(*Make_Section(section), entry, INI_Trim(text));
    return true;
}

bool INIClass::Put_String(const Kstring& section, const Kstring& entry, const Kstring& text)
{
    return Put_String(section.Peek(), entry.Peek(), text.Peek());
}

bool INIClass::Put_Int(const char* section, const char* entry, int32_t value, int32_t format)
{
    // 31 is written as "1Fh" for format 1, "$1F" for format 2 and "31" otherwise. The hexadecimal
    // forms show the 32-bit pattern, so -1 becomes "FFFFFFFFh", and INI_Parse_Int reads them all
    // back.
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
    // The largest double has 309 digits before the point, so with sign, point and six decimals it
    // takes 317 characters. The last byte is held back for the terminator, which std::to_chars
    // does not write.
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

// 3723 is written as "01:02:03", the form Get_Time reads. Hours do not wrap at 24: 360000 gives
// "100:00:00".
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
        // value is empty only before the first character, so the comma goes between codes and
        // never in front.
        std::snprintf(unit, sizeof(unit), value.empty() ? "%X" : ",%X", unsigned(*text));
        value += unit;
    }
    return Put_String(section, entry, value.c_str());
}

// Gives the grouping Get_GUID_Fields expects: the first two bytes of data4 form the fourth group,
// the other six the fifth.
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
    // The old lines go first. If a shorter block merely overwrote them, Get_UUBlock would run on
    // into the numbered lines left from the longer one. A call without data thus leaves the
    // section cleared and returns false.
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
    // Cuts the encoded text into pieces of UU_LINE_LENGTH, the last one possibly shorter, and
    // numbers them from 1 as Get_UUBlock expects. Text of two and a half lines gives entries "1",
    // "2" and "3".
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
    // The conversion fills der and returns its length while the arguments are evaluated, so der is
    // ready when Put_UUBlock starts. The second call can then reuse it.
    Put_UUBlock("PublicKey", der, key.Modulus_To_DER(der));
    Put_UUBlock("PrivateKey", der, key.Exponent_To_DER(der));
    return true;
}
