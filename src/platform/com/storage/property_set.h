#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/com.h"

struct IStorage;

// A property set of one section, as a compound file keeps it in a stream of
// its root: the summary information of a save game is one. Every value is
// named by a 32-bit property id and has a type; this set writes 16-bit and
// 32-bit integers, wide texts and file times, and reads every type,
// keeping only the type of those it does not know.
//
// The stream, little-endian throughout:
//   header   byte order FE FF, version 0 (2 bytes), system id 00020006,
//            a class id of 16 zeros, a set count of 1;
//   entry    the section's format id (16 bytes, the GUID's first three
//            fields little-endian) and its offset from the stream's start,
//            48;
//   section  its size in bytes (from its own start), its property count n,
//            n pairs of (id, offset from the section's start), then each
//            value: its type (2 bytes), 2 bytes of padding, its data,
//            padded with zeros to a multiple of 4 bytes.
//   data     VT_I2 2 bytes; VT_I4 4; VT_FILETIME 8 (low half first);
//            VT_LPWSTR a count of units with the terminator, the units.
// Written values come in the order they were put, a code page of 1200 (all
// texts wide) as id 1 first.
//
// A worked example, the set of { 2 = "Hi", 100 = 5 } (112 bytes), which
// the test builds byte by byte:
//   FE FF 00 00  06 00 02 00  00 x16  01 00 00 00           header (28)
//   E0 85 9F F2 F9 4F 68 10 AB 91 08 00 2B 27 B3 D9  30 00 00 00
//   40 00 00 00  03 00 00 00                     section: 64 bytes, 3 values
//   01 00 00 00 20 00 00 00  02 00 00 00 28 00 00 00  64 00 00 00 38 00 00 00
//   02 00 00 00 B0 04 00 00                      code page 1200
//   1F 00 00 00 03 00 00 00 48 00 69 00 00 00 00 00   "Hi", zero, padding
//   03 00 00 00 05 00 00 00                      5
//
// Reading refuses (false, set untouched) a stream whose header, offsets,
// counts or value sizes reach past its bytes or past its section; a set
// without a section of its format id; and a stream longer than
// MAX_STREAM_SIZE.
constexpr uint16_t VT_I2 = 2;
constexpr uint16_t VT_I4 = 3;
constexpr uint16_t VT_LPSTR = 30;
constexpr uint16_t VT_LPWSTR = 31;
constexpr uint16_t VT_FILETIME = 64;

inline constexpr GUID FMTID_SummaryInformation = Make_GUID("F29F85E0-4FF9-1068-AB91-08002B27B3D9");
// The root stream that holds the summary information.
inline constexpr char16_t SUMMARY_STREAM_NAME[] = u"\u0005SummaryInformation";

struct PropertyValue {
    uint32_t Id = 0;
    uint16_t Type = 0;
    // VT_I2 (sign-extended) and VT_I4.
    int32_t Integer = 0;
    FILETIME Time;
    // VT_LPWSTR, up to the first zero unit.
    std::u16string Text;
};

class PropertySetClass {
public:
    static constexpr uint32_t CODE_PAGE_ID = 1;
    static constexpr int32_t CODE_PAGE_UNICODE = 1200;
    static constexpr uint32_t MAX_STREAM_SIZE = 64 * 1024;

    explicit PropertySetClass(const GUID& format = FMTID_SummaryInformation)
        : Format(format)
    {
    }

    // A value put again replaces the earlier one in its place.
    void Put_Integer(uint32_t id, int32_t value);
    void Put_Text(uint32_t id, std::u16string_view text);
    void Put_Time(uint32_t id, const FILETIME& time);
    // The value of that id, or null.
    const PropertyValue* Find(uint32_t id) const;

    std::vector<uint8_t> Encode() const;
    bool Decode(std::span<const uint8_t> bytes);

    // The set as the root's summary stream: created, written and committed,
    // the first failure answered. The storage must be a new file.
    HRESULT Write(IStorage* storage) const;
    // The summary stream of an opened file: the failure of opening or
    // reading it, STG_E_INVALIDHEADER when its bytes are not such a set.
    HRESULT Read(IStorage* storage);

    GUID Format;
    std::vector<PropertyValue> Values;

private:
    PropertyValue& Slot(uint32_t id, uint16_t type);
};

// A new stream of the storage holding the bytes, committed; the first
// failure of creating, writing or committing it is answered.
HRESULT Write_Stream(IStorage* storage, const char16_t* name, uint32_t mode, std::span<const uint8_t> bytes);
