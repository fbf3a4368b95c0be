/*
 * Builds tagged fields from typed values and swaps them in place between host and big-endian
 * order. Every value-taking constructor goes through Set, which fills the tag and copies the value
 * into a fresh heap block owned by the field. The swap depends on the type code, so Convert_Value
 * must run while DataType and Size are in host order.
 */
#include "foundation/field.h"

#include <bit>
#include <cstring>

namespace {

uint16_t To_Big_Endian(uint16_t value)
{
    if constexpr (std::endian::native == std::endian::little) {
        return __builtin_bswap16(value);
    }
    return value;
}

uint32_t To_Big_Endian(uint32_t value)
{
    if constexpr (std::endian::native == std::endian::little) {
        return __builtin_bswap32(value);
    }
    return value;
}

}  // namespace

FieldClass::FieldClass(const char* tag, int8_t value) { Set(tag, TYPE_CHAR, &value, 1); }
FieldClass::FieldClass(const char* tag, uint8_t value) { Set(tag, TYPE_UNSIGNED_CHAR, &value, 1); }
FieldClass::FieldClass(const char* tag, int16_t value) { Set(tag, TYPE_SHORT, &value, 2); }
FieldClass::FieldClass(const char* tag, uint16_t value) { Set(tag, TYPE_UNSIGNED_SHORT, &value, 2); }
FieldClass::FieldClass(const char* tag, int32_t value) { Set(tag, TYPE_INT, &value, 4); }
FieldClass::FieldClass(const char* tag, uint32_t value) { Set(tag, TYPE_UNSIGNED_INT, &value, 4); }

FieldClass::FieldClass(const char* tag, const char* text)
{
    if (text == nullptr) {
        text = "";
    }
    size_t length = std::strlen(text);
    // 65,534 characters plus the terminator make 65,535, the largest length a 16-bit Size can
    // hold.
    if (length > 0xFFFE) {
        length = 0xFFFE;
    }
    Set(tag, TYPE_STRING, text, static_cast<uint16_t>(length + 1));
    // A cut text has an ordinary character in its last copied byte, so the terminator is written
    // over it.
    Data[length] = 0;
}

FieldClass::FieldClass(const char* tag, const void* data, int32_t length)
{
    if (length < 0) {
        length = 0;
    }
    if (length > 0xFFFF) {
        length = 0xFFFF;
    }
    Set(tag, TYPE_CHUNK, data, static_cast<uint16_t>(length));
}

FieldClass::~FieldClass()
{
    delete[] Data;
    Data = nullptr;
}

void FieldClass::Set(const char* tag, uint16_t type, const void* value, uint16_t size)
{
    // Bounded copy of up to four characters, NUL-padded when shorter.
    for (int i = 0; i < 4; ++i) {
        ID[i] = (tag != nullptr) ? tag[i] : 0;
        // Dropping the pointer at the first NUL stops reads past the end of a short tag: "AB"
        // gives 'A', 'B', 0, 0.
        if (ID[i] == 0) {
            tag = nullptr;
        }
    }
    DataType = type;
    Size = size;
    Data = new uint8_t[size]();
    if (value != nullptr && size > 0) {
        std::memcpy(Data, value, size);
    }
    Next = nullptr;
}

void FieldClass::Convert_Value()
{
    if (Data == nullptr) {
        return;
    }
    if ((DataType == TYPE_SHORT || DataType == TYPE_UNSIGNED_SHORT) && Size >= 2) {
        uint16_t value;
        std::memcpy(&value, Data, 2);
        value = To_Big_Endian(value);
        std::memcpy(Data, &value, 2);
    } else if ((DataType == TYPE_INT || DataType == TYPE_UNSIGNED_INT) && Size >= 4) {
        uint32_t value;
        std::memcpy(&value, Data, 4);
        value = To_Big_Endian(value);
        std::memcpy(Data, &value, 4);
    }
}

void FieldClass::Host_To_Net()
{
    // Swapping DataType first would hide the number from Convert_Value: on a little-endian machine
    // type 5 becomes 0x0500, which matches no case.
    Convert_Value();
    DataType = To_Big_Endian(DataType);
    Size = To_Big_Endian(Size);
}

void FieldClass::Net_To_Host()
{
    Size = To_Big_Endian(Size);
    DataType = To_Big_Endian(DataType);
    Convert_Value();
}
