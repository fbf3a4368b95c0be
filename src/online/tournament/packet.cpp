/*
 * Turns tagged messages from wire bytes into a linked list of fields and back. Parse checks each
 * field against the stated total before allocating it, brings it to host order and hands it to
 * Add_Field. The getters look a field up by tag through Find_Field and copy its value out, while
 * Build_Buffer measures the whole list before writing it. Fields stay in host order between calls,
 * and the packet owns them until Clear deletes them.
 */
#include "online/tournament/packet.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/field.h"

namespace {

constexpr int32_t HEADER_SIZE = 4;
constexpr int32_t FIELD_HEADER_SIZE = 8;
constexpr int32_t MAXIMUM_SIZE = 0xFFFF;

// The field's bytes on the wire, its padding included.
int32_t Field_Span(int32_t value_length)
{
    // Adding 3 and masking the low two bits rounds up to a multiple of 4: a 4-byte value gives 15,
    // masked to 12, and a 5-byte value gives 16, which stays 16.
    return (FIELD_HEADER_SIZE + value_length + 3) & ~3;
}

// The width a number type's value must have; 0 for the other types.
int32_t Number_Width(uint16_t type)
{
    switch (type) {
    case FieldClass::TYPE_CHAR:
    case FieldClass::TYPE_UNSIGNED_CHAR:
        return 1;
    case FieldClass::TYPE_SHORT:
    case FieldClass::TYPE_UNSIGNED_SHORT:
        return 2;
    case FieldClass::TYPE_INT:
    case FieldClass::TYPE_UNSIGNED_INT:
        return 4;
    default:
        return 0;
    }
}

}  // namespace

PacketClass::~PacketClass()
{
    Clear();
}

void PacketClass::Clear()
{
    while (Head != nullptr) {
        // The link is read before the delete, since the field's memory is gone afterwards.
        FieldClass* next = Head->Next;
        delete Head;
        Head = next;
    }
    Size = 0;
    ID = 0;
}

bool PacketClass::Parse(const void* bytes, int32_t length)
{
    // The old contents go first, so they are lost even when the new message is refused.
    Clear();
    if (bytes == nullptr || length < HEADER_SIZE) {
        return false;
    }
    const auto* in = static_cast<const uint8_t*>(bytes);
    const int32_t total = Read_BE16(in);
    // Bytes past the stated total are ignored: 20 bytes received with a total of 12 are read as
    // 12.
    if (total < HEADER_SIZE || total > length) {
        return false;
    }
    for (int32_t at = HEADER_SIZE; at < total;) {
        // The type and length may be read only when a whole field header is left. A total of 14
        // whose first field spans 8 leaves 2 bytes here and is refused.
        if (total - at < FIELD_HEADER_SIZE) {
            Clear();
            return false;
        }
        const uint16_t type = Read_BE16(in + at + 4);
        const int32_t value_length = Read_BE16(in + at + 6);
        const int32_t width = Number_Width(type);
        // The padding counts too: a 5-byte value needs 16 bytes, so 13 left are not enough. A
        // width of 0 switches the width test off, so other types may have any length, even 0.
        if (Field_Span(value_length) > total - at || (width != 0 && value_length != width)) {
            Clear();
            return false;
        }
        auto* field = new FieldClass;
        std::memcpy(field->ID, in + at, sizeof(field->ID));
        // As they stand on the wire; Net_To_Host turns them and the value.
        std::memcpy(&field->DataType, in + at + 4, 2);
        std::memcpy(&field->Size, in + at + 6, 2);
        field->Data = new uint8_t[size_t(value_length)];
        std::memcpy(field->Data, in + at + FIELD_HEADER_SIZE, size_t(value_length));
        field->Net_To_Host();
        Add_Field(field);
        at += Field_Span(value_length);
    }
    // Set only after the last field has passed, so a refused message keeps the zeros that Clear
    // wrote.
    Size = uint16_t(total);
    ID = Read_BE16(in + 2);
    return true;
}

FieldClass* PacketClass::Add_Field(FieldClass* field)
{
    if (field != nullptr) {
        // The field's own Next is overwritten, so a field that is already in a list must not be
        // passed.
        field->Next = Head;
        Head = field;
    }
    return field;
}

FieldClass* PacketClass::Find_Field(const char* tag) const
{
    if (tag == nullptr) {
        return nullptr;
    }
    for (FieldClass* field = Head; field != nullptr; field = field->Next) {
        // The comparison stops after the tag's bytes, so a full tag needs no terminator. With
        // duplicate tags the field added last wins, which after Parse is the last one on the wire.
        if (std::strncmp(field->ID, tag, sizeof(field->ID)) == 0) {
            return field;
        }
    }
    return nullptr;
}

const uint8_t* PacketClass::Value_Of(const char* tag, int32_t width) const
{
    const FieldClass* field = Find_Field(tag);
    if (field == nullptr || field->Size < width) {
        return nullptr;
    }
    return field->Data;
}

template <class T>
bool PacketClass::Get_Number(const char* tag, T& value) const
{
    const uint8_t* data = Value_Of(tag, int32_t(sizeof(T)));
    if (data != nullptr) {
        std::memcpy(&value, data, sizeof(T));
    }
    return data != nullptr;
}

bool PacketClass::Get_Field(const char* tag, int8_t& value) const { return Get_Number(tag, value); }
bool PacketClass::Get_Field(const char* tag, uint8_t& value) const { return Get_Number(tag, value); }
bool PacketClass::Get_Field(const char* tag, int16_t& value) const { return Get_Number(tag, value); }
bool PacketClass::Get_Field(const char* tag, uint16_t& value) const { return Get_Number(tag, value); }
bool PacketClass::Get_Field(const char* tag, int32_t& value) const { return Get_Number(tag, value); }
bool PacketClass::Get_Field(const char* tag, uint32_t& value) const { return Get_Number(tag, value); }

bool PacketClass::Get_Field(const char* tag, char* text, int32_t size) const
{
    const FieldClass* field = Find_Field(tag);
    if (field == nullptr || text == nullptr || size < 1) {
        return false;
    }
    const auto* value = reinterpret_cast<const char*>(field->Data);
    // The search for the terminator is bounded by the field's size. A value of HELLO read with
    // size 4 gives length 5, copies 3 characters and leaves HEL.
    const int32_t length = value != nullptr ? int32_t(strnlen(value, field->Size)) : 0;
    const int32_t copied = std::min(length, size - 1);
    if (copied > 0) {
        std::memcpy(text, value, size_t(copied));
    }
    text[copied] = 0;
    return true;
}

bool PacketClass::Get_Field(const char* tag, void* buffer, int32_t& length) const
{
    const FieldClass* field = Find_Field(tag);
    if (field == nullptr) {
        return false;
    }
    // A negative length counts as 0. With a length of 0 or a null buffer nothing is copied, yet
    // length still receives the full size, so a caller can ask for the size first.
    const int32_t copied = std::clamp<int32_t>(length, 0, field->Size);
    if (copied > 0 && buffer != nullptr) {
        std::memcpy(buffer, field->Data, size_t(copied));
    }
    length = field->Size;
    return true;
}

std::unique_ptr<uint8_t[]> PacketClass::Build_Buffer(int32_t& length) const
{
    // Summed in 64 bits so that a long list cannot overflow before the limit is tested.
    int64_t total = HEADER_SIZE;
    for (const FieldClass* field = Head; field != nullptr; field = field->Next) {
        total += Field_Span(field->Size);
    }
    // The total must fit the header's 16-bit length.
    if (total > MAXIMUM_SIZE) {
        length = 0;
        return nullptr;
    }
    auto buffer = std::make_unique<uint8_t[]>(size_t(total));  // zeroed: the padding
    Write_BE16(buffer.get(), uint16_t(total));
    Write_BE16(buffer.get() + 2, ID);
    uint8_t* out = buffer.get() + HEADER_SIZE;
    for (FieldClass* field = Head; field != nullptr; field = field->Next) {
        // Kept in a local because Host_To_Net may turn the field's own size along with its value,
        // and the copy after it needs the host-order number.
        const uint16_t size = field->Size;
        std::memcpy(out, field->ID, sizeof(field->ID));
        Write_BE16(out + 4, field->DataType);
        Write_BE16(out + 6, size);
        // The value in network order, then back: the packet is left as it was.
        field->Host_To_Net();
        if (size > 0) {
            std::memcpy(out + FIELD_HEADER_SIZE, field->Data, size);
        }
        field->Net_To_Host();
        out += Field_Span(size);
    }
    length = int32_t(total);
    return buffer;
}

std::vector<PacketUserOwner> Missing_Packet_Users()
{
    constexpr const char* TOURNAMENT = "Tournament state, campaign, conflicts, results report, net-utility events";
    return {
        {"the received tournament state, read from tagged fields", TOURNAMENT},
        {"the game results report, built as tagged fields", TOURNAMENT},
    };
}
