/*
 * Turns a set of typed values into the bytes of a property set stream and back, and moves those
 * bytes through a storage. Encode lays out the values first, because the offsets and sizes written
 * ahead of them depend on their lengths, and Write passes the result to Write_Stream. Read gathers
 * the summary stream into a buffer and leaves the checking to Decode. Format names the section in
 * both directions, so it has to be right before either runs.
 */
#include "platform/com/storage/property_set.h"

#include <algorithm>

#include "foundation/byte_order.h"
#include "platform/com/storage/compound_file.h"

namespace {

constexpr uint16_t BYTE_ORDER_MARK = 0xFFFE;
constexpr uint32_t SYSTEM_ID = 0x00020006;
// Mark 2, version 2, system id 4, class id 16 and set count 4 make 28 bytes.
constexpr uint32_t HEADER_SIZE = 28;
constexpr uint32_t ENTRY_SIZE = 20;
constexpr uint32_t SECTION_HEADER = 8;
// Id 0 is a name dictionary, which has no type.
constexpr uint32_t DICTIONARY_ID = 0;

// The first three fields are numbers and go out low byte first; Data4 is a byte array and keeps
// its order. Read_GUID mirrors this.
void Append_GUID(std::vector<uint8_t>& out, const GUID& id)
{
    Append_LE32(out, id.Data1);
    Append_LE16(out, id.Data2);
    Append_LE16(out, id.Data3);
    out.insert(out.end(), std::begin(id.Data4), std::end(id.Data4));
}

GUID Read_GUID(const uint8_t* p)
{
    GUID id;
    id.Data1 = Read_LE32(p);
    id.Data2 = Read_LE16(p + 4);
    id.Data3 = Read_LE16(p + 6);
    std::copy(p + 8, p + 16, id.Data4);
    return id;
}

// Aligns by the length of out itself, which suits the section because its values begin at a
// multiple of 8.
void Pad(std::vector<uint8_t>& out)
{
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

void Append_Value(std::vector<uint8_t>& out, const PropertyValue& value)
{
    Append_LE16(out, value.Type);
    Append_LE16(out, 0);
    switch (value.Type) {
    case VT_I2:
        Append_LE16(out, static_cast<uint16_t>(value.Integer));
        break;
    case VT_I4:
        Append_LE32(out, static_cast<uint32_t>(value.Integer));
        break;
    case VT_FILETIME:
        Append_LE32(out, value.Time.dwLowDateTime);
        Append_LE32(out, value.Time.dwHighDateTime);
        break;
    case VT_LPWSTR:
        // The count includes the terminator: "Hi" gives 3, and 4 + 4 + 6 = 14 bytes are padded to
        // 16.
        Append_LE32(out, static_cast<uint32_t>(value.Text.size() + 1));
        for (const char16_t unit : value.Text) {
            Append_LE16(out, unit);
        }
        Append_LE16(out, 0);
        break;
    default:
        break;
    }
    Pad(out);
}

// The value at `at` of a section of `size` bytes; false when its data reach
// past the section.
bool Read_Value(const uint8_t* section, uint32_t size, uint32_t at, PropertyValue& value)
{
    // The first test keeps the unsigned size - at from wrapping; the 4 bytes are the type and its
    // padding.
    if (at > size || size - at < 4) {
        return false;
    }
    const uint8_t* p = section + at;
    const uint32_t left = size - at - 4;
    value.Type = Read_LE16(p);
    p += 4;
    switch (value.Type) {
    case VT_I2:
        if (left < 2) {
            return false;
        }
        // The cast through int16_t keeps the sign: FF FF reads as -1, not 65535.
        value.Integer = static_cast<int16_t>(Read_LE16(p));
        return true;
    case VT_I4:
        if (left < 4) {
            return false;
        }
        value.Integer = static_cast<int32_t>(Read_LE32(p));
        return true;
    case VT_FILETIME:
        if (left < 8) {
            return false;
        }
        value.Time.dwLowDateTime = Read_LE32(p);
        value.Time.dwHighDateTime = Read_LE32(p + 4);
        return true;
    case VT_LPWSTR: {
        if (left < 4) {
            return false;
        }
        const uint32_t units = Read_LE32(p);
        // Dividing the room instead of doubling units keeps a huge count from overflowing. With
        // left at 12, at most 4 units pass.
        if (units > (left - 4) / 2) {
            return false;
        }
        for (uint32_t i = 0; i < units; ++i) {
            const char16_t unit = Read_LE16(p + 4 + 2 * i);
            if (unit == 0) {
                break;
            }
            value.Text.push_back(unit);
        }
        return true;
    }
    default:
        return true;
    }
}

}  // namespace

// Clears a value found again, so no field of its earlier type remains. The reference holds until
// Values grows; the Put methods use it at once.
PropertyValue& PropertySetClass::Slot(uint32_t id, uint16_t type)
{
    auto found = std::find_if(Values.begin(), Values.end(), [id](const PropertyValue& v) { return v.Id == id; });
    if (found == Values.end()) {
        Values.push_back({});
        found = Values.end() - 1;
    }
    *found = PropertyValue{};
    found->Id = id;
    found->Type = type;
    return *found;
}

void PropertySetClass::Put_Integer(uint32_t id, int32_t value)
{
    Slot(id, VT_I4).Integer = value;
}

// The right side of the assignment is built before Slot runs, so a text viewed from the value
// being replaced is copied before it is cleared.
void PropertySetClass::Put_Text(uint32_t id, std::u16string_view text)
{
    // A text ends at its first zero.
    Slot(id, VT_LPWSTR).Text = std::u16string(text.substr(0, text.find(u'\0')));
}

void PropertySetClass::Put_Time(uint32_t id, const FILETIME& time)
{
    Slot(id, VT_FILETIME).Time = time;
}

// Decode keeps repeated ids, and the first wins here, as in Slot. The pointer goes stale when
// Values grows or is replaced.
const PropertyValue* PropertySetClass::Find(uint32_t id) const
{
    for (const PropertyValue& value : Values) {
        if (value.Id == id) {
            return &value;
        }
    }
    return nullptr;
}

std::vector<uint8_t> PropertySetClass::Encode() const
{
    std::vector<PropertyValue> written;
    PropertyValue code_page;
    code_page.Id = CODE_PAGE_ID;
    code_page.Type = VT_I2;
    code_page.Integer = CODE_PAGE_UNICODE;
    written.push_back(code_page);
    for (const PropertyValue& value : Values) {
        // Ids 0 and 1 are skipped, so a decoded set encodes again without a second code page.
        if (value.Id != CODE_PAGE_ID && value.Id != DICTIONARY_ID) {
            written.push_back(value);
        }
    }

    std::vector<uint8_t> data;
    std::vector<uint32_t> offsets;
    // Offsets count from the section's start. For { 2 = "Hi", 100 = 5 } table is 8 + 8 * 3 = 32,
    // the values take 8 + 16 + 8 bytes, the offsets are 32, 40 and 56, and the section size is 64.
    const uint32_t table = SECTION_HEADER + 8 * static_cast<uint32_t>(written.size());
    for (const PropertyValue& value : written) {
        offsets.push_back(table + static_cast<uint32_t>(data.size()));
        Append_Value(data, value);
    }

    std::vector<uint8_t> out;
    Append_LE16(out, BYTE_ORDER_MARK);
    Append_LE16(out, 0);
    Append_LE32(out, SYSTEM_ID);
    Append_GUID(out, GUID{});
    Append_LE32(out, 1);
    Append_GUID(out, Format);
    Append_LE32(out, HEADER_SIZE + ENTRY_SIZE);
    Append_LE32(out, table + static_cast<uint32_t>(data.size()));
    Append_LE32(out, static_cast<uint32_t>(written.size()));
    for (size_t i = 0; i < written.size(); ++i) {
        Append_LE32(out, written[i].Id);
        Append_LE32(out, offsets[i]);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool PropertySetClass::Decode(std::span<const uint8_t> bytes)
{
    const uint64_t size = bytes.size();
    // The size tests come first so that the reads stay inside the bytes.
    if (size < HEADER_SIZE || size > MAX_STREAM_SIZE || Read_LE16(bytes.data()) != BYTE_ORDER_MARK ||
        Read_LE16(bytes.data() + 2) > 1) {
        return false;
    }
    const uint32_t sets = Read_LE32(bytes.data() + 24);
    // 112 bytes leave room for (112 - 28) / 20 = 4 entries, so each entry read below lies in the
    // stream.
    if (sets > (size - HEADER_SIZE) / ENTRY_SIZE) {
        return false;
    }
    const uint8_t* section = nullptr;
    uint32_t section_size = 0;
    for (uint32_t i = 0; i < sets && section == nullptr; ++i) {
        const uint8_t* entry = bytes.data() + HEADER_SIZE + i * ENTRY_SIZE;
        if (!(Read_GUID(entry) == Format)) {
            continue;
        }
        const uint32_t offset = Read_LE32(entry + 16);
        // The offset is tested before the subtraction can wrap, and 8 bytes must remain for the
        // size and count.
        if (offset > size || size - offset < SECTION_HEADER) {
            return false;
        }
        section = bytes.data() + offset;
        section_size = Read_LE32(section);
        if (section_size < SECTION_HEADER || section_size > size - offset) {
            return false;
        }
    }
    if (section == nullptr) {
        return false;
    }

    const uint32_t count = Read_LE32(section + 4);
    // A pair takes 8 bytes, so a section of 64 has room for 7. This also bounds the reserve below.
    if (count > (section_size - SECTION_HEADER) / 8) {
        return false;
    }
    std::vector<PropertyValue> values;
    values.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* pair = section + SECTION_HEADER + 8 * i;
        PropertyValue value;
        value.Id = Read_LE32(pair);
        // Skipped before Read_Value, which would take the dictionary's first bytes for a type.
        if (value.Id == DICTIONARY_ID) {
            continue;
        }
        if (!Read_Value(section, section_size, Read_LE32(pair + 4), value)) {
            return false;
        }
        values.push_back(std::move(value));
    }
    Values = std::move(values);
    return true;
}

// Commits the stream alone; a storage from StgCreateDocfile puts the bytes in the file at its own
// Commit, which is left to the caller.
HRESULT Write_Stream(IStorage* storage, const char16_t* name, uint32_t mode, std::span<const uint8_t> bytes)
{
    if (storage == nullptr) {
        return E_POINTER;
    }
    IStream* stream = nullptr;
    HRESULT result = storage->CreateStream(name, mode, 0, 0, &stream);
    if (FAILED(result)) {
        return result;
    }
    uint32_t done = 0;
    result = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    if (SUCCEEDED(result) && done != bytes.size()) {
        result = STG_E_WRITEFAULT;
    }
    if (SUCCEEDED(result)) {
        result = stream->Commit(STGC_DEFAULT);
    }
    stream->Release();
    return result;
}

HRESULT PropertySetClass::Write(IStorage* storage) const
{
    // STGM_CREATE lets a second Write replace the earlier summary instead of failing.
    return Write_Stream(storage, SUMMARY_STREAM_NAME, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, Encode());
}

HRESULT PropertySetClass::Read(IStorage* storage)
{
    if (storage == nullptr) {
        return E_POINTER;
    }
    IStream* stream = nullptr;
    HRESULT result = storage->OpenStream(SUMMARY_STREAM_NAME, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                         &stream);
    if (FAILED(result)) {
        return result;
    }
    // One byte past the limit tells a stream that is too long.
    std::vector<uint8_t> bytes(MAX_STREAM_SIZE + 1);
    uint32_t filled = 0;
    // A read may deliver less than asked, so the loop runs until a failure, a read of zero bytes
    // or a full buffer. A stream of 65536 bytes leaves one byte unfilled; a longer one fills all
    // 65537, a size that Decode refuses.
    for (;;) {
        uint32_t done = 0;
        result = stream->Read(bytes.data() + filled, static_cast<uint32_t>(bytes.size()) - filled, &done);
        filled += done;
        if (FAILED(result) || done == 0 || filled == bytes.size()) {
            break;
        }
    }
    stream->Release();
    if (FAILED(result)) {
        return result;
    }
    bytes.resize(filled);
    return Decode(bytes) ? S_OK : STG_E_INVALIDHEADER;
}
