/*
 * Adds a content digest and typed values to the INI database. Loading parses text into this object
 * and can compare the stored digest with one computed from the same text; saving writes the
 * entries, hashes that text and appends the digest as a section of its own. The typed getters read
 * an entry's text and fall back to the caller's default, while the setters format a value so that
 * the matching getter can read it. Content_Digest also feeds Get_Unique_ID, which caches its
 * result per load.
 */
#include "io/text/game_ini.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/crc.h"
#include "io/file/file.h"
#include "io/stream/pipe.h"
#include "io/crypto/sha.h"

namespace {

// The index is the layer number that Get_Layer returns and Put_Layer takes, so the order matters;
// both also hard-code the count of 5.
constexpr const char* LayerNames[] = {"Underground", "Surface", "Ground", "Air", "Top"};

bool Same_Text_No_Case(std::string_view a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i];
        char y = b[i];
        // Folds ASCII letters by hand, so the result does not depend on the locale.
        x = (x >= 'a' && x <= 'z') ? char(x - 32) : x;
        y = (y >= 'a' && y <= 'z') ? char(y - 32) : y;
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The shortest text that reads back as the same value.
template <class Real>
void Append_Real(std::string& out, Real value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    if (error == std::errc()) {
        // to_chars writes no terminator, so the end pointer bounds the text.
        out.append(text, end);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading, saving and the digest

int32_t GameINIClass::Load_Text(std::string_view text, bool check_digest, bool record_digest)
{
    // The result is 0 when Parse reports nothing, 1 for a load, and 2 when the requested digest
    // check fails. A 2 does not undo the parse: the entries stay in the database.
    int32_t result = Parse(text) > 0 ? 1 : 0;
    if (result != 0 && check_digest) {
        // The check covers this text alone, whatever the database held before.
        GameINIClass part;
        part.Parse(text);
        uint8_t computed[20];
        part.Content_Digest(computed);
        // One byte more than a digest, leaving room for an overlong stored block to show a length
        // other than 20.
        uint8_t stored[21];
        const int32_t length = part.Get_UUBlock(DIGEST_SECTION, stored, sizeof(stored));
        if (length != 20 || std::memcmp(stored, computed, 20) != 0) {
            result = 2;
        }
    }
    // Must follow the parse, which may have brought the section in; it also drops a digest left by
    // an earlier load.
    if (!record_digest) {
        Clear(DIGEST_SECTION);
    }
    return result;
}

int32_t GameINIClass::Load(FileClass& file, bool check_digest, bool record_digest)
{
    std::string text;
    if (!Read_Text(file, text)) {
        return 0;
    }
    return Load_Text(text, check_digest, record_digest);
}

int32_t GameINIClass::Load_Straw(Straw& straw, bool check_digest, bool record_digest)
{
    return Load_Text(Read_Text(straw), check_digest, record_digest);
}

void GameINIClass::Content_Digest(uint8_t (&digest)[20]) const
{
    std::string text;
    // The hash covers the database as written back out, not the bytes that were loaded, and skips
    // the digest section because a digest cannot cover itself.
    Write_Text(text, DIGEST_SECTION);
    SHAHasher sha;
    sha.Hash(text.data(), static_cast<int32_t>(text.size()));
    sha.Result(digest);
}

int32_t GameINIClass::Save(Pipe& pipe, bool with_digest) const
{
    if (!with_digest) {
        return INIClass::Save(pipe);
    }
    std::string text;
    Write_Text(text, DIGEST_SECTION);
    uint8_t digest[20];
    SHAHasher sha;
    sha.Hash(text.data(), static_cast<int32_t>(text.size()));
    sha.Result(digest);
    GameINIClass block;
    block.Put_UUBlock(DIGEST_SECTION, digest, sizeof(digest));
    // Appended after hashing, so the digest covers just the text ahead of it.
    block.Write_Text(text, nullptr);
    int32_t total = 0;
    constexpr std::size_t chunk = 1 << 20;
    // Pieces of at most 1 MiB keep each count within int32_t: 2.5 MiB goes out as 1, 1 and 0.5.
    // The total adds up what Put returns, and this path neither flushes nor ends the pipe.
    for (std::size_t at = 0; at < text.size(); at += chunk) {
        const std::size_t n = text.size() - at < chunk ? text.size() - at : chunk;
        total += pipe.Put(text.data() + at, static_cast<int32_t>(n));
    }
    return total;
}

int32_t GameINIClass::Save(FileClass& file, bool with_digest) const
{
    if (!with_digest) {
        return INIClass::Save(file);
    }
    // Through a pipe that ends in the file.
    struct FileEnd : Pipe {
        explicit FileEnd(FileClass& f) : File(f) {}
        int32_t Put(const void* source, int32_t length) override { return File.Write(source, length); }
        FileClass& File;
    };
    // A file that was already open is left open for the caller; one opened here is closed again.
    bool opened = false;
    if (!file.Is_Open()) {
        if (file.Open(FILE_WRITE) == 0) {
            return 0;
        }
        opened = true;
    }
    FileEnd end(file);
    const int32_t written = Save(end, true);
    if (opened) {
        file.Close();
    }
    return written;
}

uint32_t GameINIClass::Get_Unique_ID() const
{
    // The cached ID holds while Loads equals the count noted when it was computed.
    if (!IsDigestComputed || DigestLoads != Loads) {
        uint8_t digest[20];
        Content_Digest(digest);
        CRCAccumulator crc;
        crc.Add_Buffer(digest, sizeof(digest));
        UniqueID = static_cast<uint32_t>(crc.Value());
        IsDigestComputed = true;
        DigestLoads = Loads;
    }
    return UniqueID;
}

// ---------------------------------------------------------------------------
// Typed getters and setters

bool GameINIClass::Put_Text(const char* section, const char* entry, std::string_view text)
{
    // A string_view need not end in a null, so a terminated copy is passed on; text after an
    // embedded null is lost.
    return Put_String(section, entry, std::string(text).c_str());
}

void GameINIClass::Get_Int_Triple(const char* section, const char* entry, int32_t& a, int32_t& b, int32_t& c,
                                int32_t default_a, int32_t default_b, int32_t default_c) const
{
    // Defaults go in first, so numbers that the parse does not write keep them.
    int32_t v[3] = {default_a, default_b, default_c};
    if (const std::string* value = Value_Of(section, entry)) {
        INI_Parse_Decimals(*value, ',', v, 3);
    }
    a = v[0];
    b = v[1];
    c = v[2];
}

bool GameINIClass::Put_Int_Triple(const char* section, const char* entry, int32_t a, int32_t b, int32_t c)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%d,%d,%d", int(a), int(b), int(c));
    return Put_String(section, entry, text);
}

// Turns a percentage into 0 to 255: 50 becomes 12800 / 100 = 128, and 100 becomes 256, capped to
// 255. As -1 marks a missing entry, a stored -1 also gives the default, while -2 is clamped to 0.
int32_t GameINIClass::Get_Fixed(const char* section, const char* entry, int32_t defvalue) const
{
    int32_t value = Get_Int(section, entry, -1);
    if (value == -1) {
        return defvalue;
    }
    value = value < 0 ? 0 : (value > 100 ? 100 : value);
    value = value * 256 / 100;
    return value > 255 ? 255 : value;
}

bool GameINIClass::Put_Fixed(const char* section, const char* entry, int32_t value)
{
    value = value < 0 ? 0 : (value > 255 ? 255 : value);
    // Adding 255 rounds up, so a percentage read by Get_Fixed is written back unchanged: 33 reads
    // as 84, and (8400 + 255) / 256 is 33 again.
    return Put_Int(section, entry, (value * 100 + 255) / 256);
}

int32_t GameINIClass::Get_Lepton(const char* section, const char* entry, int32_t defvalue) const
{
    const double cells = Get_Double(section, entry, -1.0);
    // A stored -1 cannot be told from a missing entry.
    if (cells == -1.0) {
        return defvalue;
    }
    const double leptons = cells * 256.0;
    // Limits are tested before the cast, which is undefined for a double outside int32_t. Within
    // them the fraction is cut toward zero: 1.5 cells give 384.
    if (leptons >= 2147483647.0) {
        return INT32_MAX;
    }
    if (leptons <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(leptons);
}

bool GameINIClass::Put_Lepton(const char* section, const char* entry, int32_t leptons)
{
    std::string text;
    // Dividing by 256 is exact in a double, so the value survives a round trip through Get_Lepton.
    Append_Real(text, static_cast<double>(leptons) / 256.0);
    return Put_Text(section, entry, text);
}

GameINIClass::ByteTriple GameINIClass::Get_RGB(const char* section, const char* entry, const ByteTriple& defvalue) const
{
    int32_t v[3];
    Get_Int_Triple(section, entry, v[0], v[1], v[2], defvalue[0], defvalue[1], defvalue[2]);
    // Keeps the low byte and does not clamp: 256 becomes 0 and -1 becomes 255.
    return ByteTriple{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])};
}

bool GameINIClass::Put_RGB(const char* section, const char* entry, const ByteTriple& color)
{
    return Put_Int_Triple(section, entry, color[0], color[1], color[2]);
}

GameINIClass::ByteTriple GameINIClass::Get_HSV(const char* section, const char* entry, const ByteTriple& defvalue) const
{
    // No colour conversion takes place; the three bytes are stored in the same form as RGB.
    return Get_RGB(section, entry, defvalue);
}

bool GameINIClass::Put_HSV(const char* section, const char* entry, const ByteTriple& color)
{
    return Put_RGB(section, entry, color);
}

TypeList<GameINIClass::ByteTriple> GameINIClass::Get_Color_List(const char* section, const char* entry,
                                                            const TypeList<ByteTriple>& defvalue) const
{
    char text[512];
    if (Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    TypeList<ByteTriple> list;
    ByteTriple color{};
    int held = 0;
    for (const char* p = text; *p != '\0';) {
        const bool sign = *p == '-' && p[1] >= '0' && p[1] <= '9';
        if (!sign && !(*p >= '0' && *p <= '9')) {
            ++p;
            continue;
        }
        int32_t number = 0;
        const char* end = p + (sign ? 1 : 0);
        while (*end >= '0' && *end <= '9') {
            ++end;
        }
        INI_Parse_Int(std::string_view(p, static_cast<std::size_t>(end - p)), number);
        p = end;
        color[held++] = uint8_t(number);
        // Numbers are grouped by threes across the whole text; one or two left at the end are
        // dropped.
        if (held == 3) {
            list.Add(color);
            held = 0;
        }
    }
    return list;
}

bool GameINIClass::Put_Color_List(const char* section, const char* entry, const TypeList<ByteTriple>& list)
{
    // A marker without digits reads back as an empty list, whereas empty text would bring the
    // reader's default.
    if (list.Count() == 0) {
        return Put_String(section, entry, "<none>");
    }
    std::string text;
    char color[48];
    for (int32_t i = 0; i < list.Count(); ++i) {
        std::snprintf(color, sizeof(color), i == 0 ? "%d,%d,%d" : ",%d,%d,%d", int(list[i][0]), int(list[i][1]),
                      int(list[i][2]));
        text += color;
    }
    return Put_Text(section, entry, text);
}

TypeList<int32_t> GameINIClass::Get_Integer_List(const char* section, const char* entry,
                                               const TypeList<int32_t>& defvalue) const
{
    char text[512];
    if (Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    TypeList<int32_t> list;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        int32_t number = 0;
        // Pieces that do not parse are skipped, so "5,x,7" gives 5 and 7. The last piece has comma
        // at npos, and substr then takes all that remains.
        if (INI_Parse_Int(rest.substr(0, comma), number)) {
            list.Add(number);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return list;
}

bool GameINIClass::Put_Integer_List(const char* section, const char* entry, const TypeList<int32_t>& list)
{
    if (list.Count() == 0) {
        return Put_String(section, entry, "<none>");
    }
    std::string text;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (i > 0) {
            text += ',';
        }
        // Joined by bare commas, the separator Get_Integer_List splits on.
        text += std::to_string(list[i]);
    }
    return Put_Text(section, entry, text);
}

GameINIClass::FloatTriple GameINIClass::Get_Float_Triple(const char* section, const char* entry,
                                                     const FloatTriple& defvalue) const
{
    // Starts as the default, so components the parse leaves alone keep it.
    FloatTriple result = defvalue;
    if (const std::string* value = Value_Of(section, entry)) {
        INI_Parse_Floats(*value, ',', result.data(), 3);
    }
    return result;
}

bool GameINIClass::Put_Float_Triple(const char* section, const char* entry, const FloatTriple& value)
{
    std::string text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            text += ',';
        }
        // Shortest round-trip text avoids the loss that a fixed number of decimals could cause.
        Append_Real(text, value[i]);
    }
    return Put_Text(section, entry, text);
}

int32_t GameINIClass::Get_Layer(const char* section, const char* entry, int32_t defvalue) const
{
    const std::string* value = Value_Of(section, entry);
    if (value == nullptr) {
        return defvalue;
    }
    // Blank text counts as missing and gives the default, but an unknown name gives -1; "air"
    // gives 3.
    const std::string_view text = INI_Trim(*value);
    if (text.empty()) {
        return defvalue;
    }
    for (int32_t i = 0; i < 5; ++i) {
        if (Same_Text_No_Case(text, LayerNames[i])) {
            return i;
        }
    }
    return -1;
}

std::span<const char* const> Layer_Names()
{
    // The span views a static array, so it stays valid for the whole run.
    return LayerNames;
}

bool GameINIClass::Put_Layer(const char* section, const char* entry, int32_t layer)
{
    return Put_String(section, entry, (layer >= 0 && layer < 5) ? LayerNames[layer] : "<none>");
}
