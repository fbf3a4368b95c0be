#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "foundation/type_list.h"
#include "io/text/ini.h"

// The game's INI database: INIClass with a content digest, the digest check of
// signed files and the typed getters of rules and art data.
//
// The digest is the SHA-1 of the text that Save writes for every section but
// "Digest"; a signed file carries it as the binary block of section "Digest".
// Colors are plain byte triples (red, green, blue or hue, saturation, value)
// so that this library needs no graphics types.
class GameINIClass : public INIClass {
public:
    using ByteTriple = std::array<uint8_t, 3>;
    using FloatTriple = std::array<float, 3>;

    static constexpr const char* DIGEST_SECTION = "Digest";

    GameINIClass() = default;

    // Loads the text into the database (adding to what is held). Returns 0
    // when the text held no section (or could not be read); with check_digest,
    // 2 when the text's "Digest" block is missing or differs from the digest
    // of its other sections; else 1. The "Digest" section stays in the
    // database only with record_digest.
    int32_t Load(FileClass& file, bool check_digest, bool record_digest);
    int32_t Load_Straw(Straw& straw, bool check_digest, bool record_digest);

    // Writes the database as INIClass::Save does; with_digest replaces any held
    // "Digest" section by a fresh one, written last.
    using INIClass::Save;
    int32_t Save(FileClass& file, bool with_digest) const;
    int32_t Save(Pipe& pipe, bool with_digest) const;

    // CRC-32 of the digest of the contents; computed on first request and
    // kept until the next load.
    uint32_t Get_Unique_ID() const;

    // "a,b,c": a missing or short entry leaves the defaults of the fields it
    // does not give.
    void Get_Int_Triple(const char* section, const char* entry, int32_t& a, int32_t& b, int32_t& c,
                        int32_t default_a, int32_t default_b, int32_t default_c) const;
    bool Put_Int_Triple(const char* section, const char* entry, int32_t a, int32_t b, int32_t c);

    // An integer percentage as a fraction of 256: clamped to 0..100, times
    // 256 / 100 (truncated), at most 255. -1 (also written) keeps the default.
    int32_t Get_Fixed(const char* section, const char* entry, int32_t defvalue) const;
    // The smallest percentage that reads back as at least value.
    bool Put_Fixed(const char* section, const char* entry, int32_t value);

    // A real number of cells as leptons (times 256, truncated; clamped to the
    // int32 range). -1.0 (also written) keeps the default.
    int32_t Get_Lepton(const char* section, const char* entry, int32_t defvalue) const;
    bool Put_Lepton(const char* section, const char* entry, int32_t leptons);

    // "%d,%d,%d", each number kept to its low 8 bits; fields as Get_Int_Triple.
    ByteTriple Get_RGB(const char* section, const char* entry, const ByteTriple& defvalue) const;
    bool Put_RGB(const char* section, const char* entry, const ByteTriple& color);
    ByteTriple Get_HSV(const char* section, const char* entry, const ByteTriple& defvalue) const;
    bool Put_HSV(const char* section, const char* entry, const ByteTriple& color);

    // Colors from the first 511 characters: the integers in order, three to a
    // color (anything that is no digit or '-' separates them, so "(1,2,3)"
    // forms read too); a last incomplete color is dropped.
    TypeList<ByteTriple> Get_Color_List(const char* section, const char* entry,
                                        const TypeList<ByteTriple>& defvalue) const;
    // "r,g,b,r,g,b..."; "<none>" for an empty list.
    bool Put_Color_List(const char* section, const char* entry, const TypeList<ByteTriple>& list);

    // Comma-separated integers (Get_Int's forms) from the first 511
    // characters; pieces that are no number are skipped.
    TypeList<int32_t> Get_Integer_List(const char* section, const char* entry,
                                       const TypeList<int32_t>& defvalue) const;
    // "<none>" for an empty list.
    bool Put_Integer_List(const char* section, const char* entry, const TypeList<int32_t>& list);

    // Three reals; fields as Get_Int_Triple.
    FloatTriple Get_Float_Triple(const char* section, const char* entry, const FloatTriple& defvalue) const;
    bool Put_Float_Triple(const char* section, const char* entry, const FloatTriple& value);

    // "Underground", "Surface", "Ground", "Air", "Top" (any case) as 0 to 4;
    // any other text -1.
    int32_t Get_Layer(const char* section, const char* entry, int32_t defvalue) const;
    // "<none>" for a layer outside 0 to 4.
    bool Put_Layer(const char* section, const char* entry, int32_t layer);

private:
    int32_t Load_Text(std::string_view text, bool check_digest, bool record_digest);
    // The digest of the text written for every section but "Digest".
    void Content_Digest(uint8_t (&digest)[20]) const;
    bool Put_Text(const char* section, const char* entry, std::string_view text);

    mutable bool IsDigestComputed = false;
    mutable uint32_t DigestLoads = 0;
    mutable uint32_t UniqueID = 0;
};

// TypeList::Read_INI: the entry's value (at most 127 characters) split at ',';
// each trimmed, non-empty piece goes to find(const char*), whose answer is a
// std::optional (empty: unknown name), a pointer (null: unknown) or an
// integer index (below 0: unknown). Known pieces are appended in order,
// unknown ones skipped. An empty or absent entry gives a copy of defvalue.
template <class T, class Find>
TypeList<T> Read_INI_List(const INIClass& ini, const char* section, const char* entry, const TypeList<T>& defvalue,
                          Find&& find)
{
    char text[128];
    if (ini.Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    TypeList<T> list;
    char* piece = text;
    for (;;) {
        char* comma = piece;
        while (*comma != '\0' && *comma != ',') {
            ++comma;
        }
        const bool last = *comma == '\0';
        *comma = '\0';
        const std::string_view trimmed = INI_Trim(piece);
        if (!trimmed.empty()) {
            char* name = piece + (trimmed.data() - piece);
            name[trimmed.size()] = '\0';
            auto found = find(static_cast<const char*>(name));
            using Found = std::remove_cvref_t<decltype(found)>;
            if constexpr (std::is_pointer_v<Found> || std::is_null_pointer_v<Found>) {
                if (found != nullptr) {
                    list.Add(static_cast<T>(found));
                }
            } else if constexpr (std::is_integral_v<Found> || std::is_enum_v<Found>) {
                if (static_cast<int64_t>(found) >= 0) {
                    list.Add(static_cast<T>(found));
                }
            } else {
                if (found.has_value()) {
                    list.Add(static_cast<T>(*found));
                }
            }
        }
        if (last) {
            break;
        }
        piece = comma + 1;
    }
    return list;
}

// The layer names Get_Layer reads, indexed 0 to 4.
std::span<const char* const> Layer_Names();
