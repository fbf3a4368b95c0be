#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/wide_char.h"

class FileClass;
class Kstring;
class PKey;
class Pipe;
class Straw;

// Positions of named records, keyed by the CRC of the upper-cased name.
// Open addressing with linear probing; equal CRCs of different names are told
// apart by the caller's match test, so a collision never merges two names.
class INIIndex {
public:
    // Position of the record with this id that match(position) accepts, or -1.
    template <class Match>
    int32_t Find(int32_t id, Match&& match) const
    {
        if (Slots.empty()) {
            return -1;
        }
        const std::size_t mask = Slots.size() - 1;
        for (std::size_t i = Home(id) & mask;; i = (i + 1) & mask) {
            const Slot& slot = Slots[i];
            if (slot.Position < 0) {
                return -1;
            }
            if (slot.ID == id && match(slot.Position)) {
                return slot.Position;
            }
        }
    }

    void Add(int32_t id, int32_t position);
    void Clear();
    int32_t Count() const { return Used; }

private:
    struct Slot {
        int32_t ID;
        int32_t Position;  // -1: empty
    };

    static std::size_t Home(int32_t id) { return static_cast<std::size_t>(static_cast<uint32_t>(id) * 0x9E3779B1u); }
    void Grow();

    std::vector<Slot> Slots;
    int32_t Used = 0;
};

// The INI database: sections of "name=value" entries, both kept in the order
// in which they were first read or put, and found through the CRC of their
// names, letter case ignored.
//
// Text rules of Load: a line ends at LF or CR; a NUL byte ends its line too
// (the rest of that line is ignored); ';' starts a comment that runs to the
// end of the line; names and values are trimmed of characters 0x20 and below.
// "[name]" opens a section (text after ']' is ignored). A '[' line without
// ']' or with an empty name is not a section: the entries after it, up to
// the next good header, are dropped, as are entries before the first section,
// lines without '=' and entries with an empty name. Entries with an empty
// value are kept. A section read again adds to the one held; an entry read
// again replaces its value in place. Loading over a filled database therefore
// overrides only the entries the new text names.
//
// Typed getters give their default when the entry is absent, when its value
// is empty and when the value cannot be read as their type. Getters that take
// a buffer never write past its size.
//
// One thread at a time: even the getters update the last-hit cache.
class INIClass {
public:
    // Texts past this are refused: no INI of the game is near it, and a
    // name that reads without end (/dev/zero, a pipe) ends here.
    static constexpr std::size_t READ_LIMIT = std::size_t(64) << 20;

    struct INIEntry {
        std::string Entry;
        std::string Value;
        int32_t ID = 0;
    };

    class INISection {
    public:
        const char* Name() const { return Section.c_str(); }
        int32_t Count() const { return static_cast<int32_t>(Entries.size()); }

    private:
        friend class INIClass;
        std::string Section;
        int32_t ID = 0;
        std::vector<INIEntry> Entries;
        INIIndex Index;
    };

    // The binary blocks of Put_UUBlock are cut into entries of this length.
    static constexpr int32_t UU_LINE_LENGTH = 70;

    INIClass();
    INIClass(const INIClass&) = delete;
    INIClass& operator=(const INIClass&) = delete;
    virtual ~INIClass();

    // Reads INI text and adds it to the database. Returns 1 when the text held
    // at least one section, else 0 (also when nothing could be read). A closed
    // file is opened for reading and closed again.
    int32_t Load(FileClass& file);
    int32_t Load(Straw& straw);

    // Writes every section as "[name]", its "entry=value" lines and a blank
    // line, each ended by CR LF. Returns the bytes written. A closed file is
    // opened for writing (emptied) and closed again; a pipe is not flushed.
    int32_t Save(FileClass& file) const;
    int32_t Save(Pipe& pipe) const;

    // Both null: empties the database. A section alone: removes the section.
    // Both: removes the entry. False when there was nothing to remove.
    bool Clear(const char* section = nullptr, const char* entry = nullptr);

    const INISection* Find_Section(const char* section) const;
    bool Is_Present(const char* section, const char* entry) const;
    int32_t Section_Count() const { return static_cast<int32_t>(Sections.size()); }
    // Entries of the section; 0 when it is absent.
    int32_t Entry_Count(const char* section) const;
    // Name of the entry at index in file order; null when out of range.
    const char* Get_Entry(const char* section, int32_t index) const;

    // Copies the value (or the default when absent; an empty value gives the
    // empty text) into buffer, cut to size - 1 characters, then trims it;
    // returns its length. The default may be the buffer itself. A buffer of
    // size 1 gets the empty text; null or size 0 writes nothing.
    int32_t Get_String(const char* section, const char* entry, const char* defvalue, char* buffer,
                       int32_t size) const;
    int32_t Get_String(const Kstring& section, const Kstring& entry, const Kstring& defvalue,
                       Kstring& result) const;
    // Decimal, or hexadecimal with a leading '$' or a trailing 'h' ('H').
    // Decimal values beyond 32 bits saturate; hexadecimal keeps the low 32
    // bits, so "$FFFFFFFF" is -1.
    int32_t Get_Int(const char* section, const char* entry, int32_t defvalue) const;
    int32_t Get_Int(const Kstring& section, const Kstring& entry, int32_t defvalue) const;
    // First character, upper-cased: 1, T, Y true; 0, F, N false.
    bool Get_Bool(const char* section, const char* entry, bool defvalue) const;
    // A real at single precision, widened; a '%' anywhere multiplies by 0.01.
    // Values that are not finite give the default.
    double Get_Double(const char* section, const char* entry, double defvalue) const;
    // "x,y". From the first missing or unreadable field on, the default's
    // fields are kept.
    Point2D Get_Point(const char* section, const char* entry, const Point2D& defvalue) const;
    // "x,y,z" in leptons; fields as Get_Point.
    Coordinate Get_Coordinate_Triple(const char* section, const char* entry, const Coordinate& defvalue) const;
    // "x,y,width,height"; fields as Get_Point. Returns out.
    TRect<int32_t>& Get_Rect(TRect<int32_t>& out, const char* section, const char* entry,
                             const TRect<int32_t>& defvalue) const;
    // "hh:mm:ss" as seconds; all three fields are needed.
    int32_t Get_Time(const char* section, const char* entry, int32_t defvalue) const;
    // Comma-separated hexadecimal code units; a piece that is no hexadecimal
    // number of at most 16 bits, or a zero unit, ends the text. Cut to
    // size - 1 units and terminated; returns the length.
    int32_t Get_Wide_String(const char* section, const char* entry, const WideChar* defvalue, WideChar* buffer,
                            int32_t size) const;
    // The value is a string-table label; buffer receives its text, cut to
    // size - 1 units. An absent or empty value gives the empty text. Returns
    // the length.
    int32_t Get_Text(const char* section, const char* entry, WideChar* buffer, int32_t size) const;
    // A class id "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional)
    // into any type with the fields Data1 (32 bits), Data2, Data3 (16 bits)
    // and Data4 (8 bytes).
    template <class GUIDType>
    GUIDType Get_GUID(const char* section, const char* entry, const GUIDType& defvalue) const
    {
        uint32_t data1 = 0;
        uint16_t data2 = 0;
        uint16_t data3 = 0;
        uint8_t data4[8] = {};
        if (!Get_GUID_Fields(section, entry, data1, data2, data3, data4)) {
            return defvalue;
        }
        GUIDType result = defvalue;
        result.Data1 = data1;
        result.Data2 = data2;
        result.Data3 = data3;
        for (int i = 0; i < 8; ++i) {
            result.Data4[i] = data4[i];
        }
        return result;
    }
    // Joins the entries "1", "2", ... of the section (up to the first missing
    // number) and decodes them as Base64 into buffer; returns the bytes
    // decoded, at most size. 0 when the section is absent or empty.
    int32_t Get_UUBlock(const char* section, void* buffer, int32_t size) const;
    // A key from the DER INTEGERs in the binary blocks of "PublicKey" (the
    // modulus) and "PrivateKey" (the exponent; with fast, 65537 instead). A
    // missing or unreadable block leaves its number zero.
    PKey Get_PKey(bool fast) const;

    // Setters create the section and the entry when missing and return true
    // when the entry is stored. They refuse (false, nothing changed) a null or
    // empty name, a name with blanks at either end, a section name holding
    // ']' or ';', an entry name holding '=' or ';' or starting with '[', and
    // names or values holding CR, LF or ';', since those would not read back.
    // A null text removes the entry. Values are stored trimmed, as Load
    // would read them back.
    bool Put_String(const char* section, const char* entry, const char* text);
    bool Put_String(const Kstring& section, const Kstring& entry, const Kstring& text);
    // format 0 "%d", 1 hexadecimal with a trailing 'h', 2 with a leading '$'.
    bool Put_Int(const char* section, const char* entry, int32_t value, int32_t format = 0);
    bool Put_Int(const Kstring& section, const Kstring& entry, int32_t value, int32_t format = 0);
    // "yes" or "no".
    bool Put_Bool(const char* section, const char* entry, bool value);
    // "%f".
    bool Put_Double(const char* section, const char* entry, double value);
    bool Put_Point(const char* section, const char* entry, const Point2D& value);
    bool Put_Coordinate_Triple(const char* section, const char* entry, const Coordinate& value);
    bool Put_Rect(const char* section, const char* entry, const TRect<int32_t>& value);
    // "%02d:%02d:%02d".
    bool Put_Time(const char* section, const char* entry, int32_t seconds);
    // Upper-case hexadecimal code units joined by ','.
    bool Put_Wide_String(const char* section, const char* entry, const WideChar* text);
    template <class GUIDType>
    bool Put_GUID(const char* section, const char* entry, const GUIDType& value)
    {
        return Put_GUID_Fields(section, entry, value.Data1, value.Data2, value.Data3, value.Data4);
    }
    // Clears the section, then writes the bytes Base64-encoded as entries "1",
    // "2", ... of at most UU_LINE_LENGTH characters. False (section cleared)
    // for no data.
    bool Put_UUBlock(const char* section, const void* data, int32_t length);
    // The modulus as block "PublicKey", the exponent as block "PrivateKey".
    bool Put_PKey(const PKey& key);

protected:
    // The entry's value as held, or null when absent.
    const std::string* Value_Of(const char* section, const char* entry) const;
    // The text Save writes, leaving out the section named skip (if any).
    void Write_Text(std::string& out, const char* skip) const;
    // Adds the text's sections; returns the count of good section headers.
    int32_t Parse(std::string_view text);
    // The whole text a straw delivers (empty past READ_LIMIT), or a file
    // holds (false when the file cannot be opened or holds more).
    static std::string Read_Text(Straw& straw);
    static bool Read_Text(FileClass& file, std::string& text);

    // Counts the texts parsed, so that caches of derived classes can tell
    // that the contents were reloaded.
    uint32_t Loads = 0;

private:
    INISection* Section_Of(std::string_view name) const;
    const INIEntry* Entry_Of(const char* section, const char* entry) const;
    INISection* Make_Section(std::string_view name);
    static void Store(INISection& section, std::string_view entry, std::string_view value);
    static int32_t Find_In(const INISection& section, std::string_view entry);
    void Reindex_Sections();
    static void Reindex_Entries(INISection& section);

    bool Get_GUID_Fields(const char* section, const char* entry, uint32_t& data1, uint16_t& data2,
                         uint16_t& data3, uint8_t (&data4)[8]) const;
    bool Put_GUID_Fields(const char* section, const char* entry, uint32_t data1, uint16_t data2, uint16_t data3,
                         const uint8_t (&data4)[8]);

    std::vector<std::unique_ptr<INISection>> Sections;
    INIIndex SectionIndex;
    // The section found last: readers ask for one section many times in a row.
    mutable const INISection* LastHit = nullptr;
};

// The CRC number that identifies an INI name: the CRCAccumulator value of the
// name with a-z upper-cased.
int32_t INI_Name_ID(std::string_view name);

// Value readers shared by the typed getters.
// Removes characters 0x20 and below at both ends.
std::string_view INI_Trim(std::string_view text);
// Get_Int's rules; false when the text holds no number.
bool INI_Parse_Int(std::string_view text, int32_t& value);
// Decimal fields split by separator (blanks around them allowed) into
// values[0..count); stops at the first field that is no number and returns
// the count read. Values beyond 32 bits saturate.
int32_t INI_Parse_Decimals(std::string_view text, char separator, int32_t* values, int32_t count);
// A real at single precision (an optional '+', no hexadecimal form); false
// for no number or one that is not finite.
bool INI_Parse_Float(std::string_view text, float& value);
// Real fields as INI_Parse_Decimals.
int32_t INI_Parse_Floats(std::string_view text, char separator, float* values, int32_t count);
