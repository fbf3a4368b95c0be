#pragma once

#include <cstddef>
#include <cstdint>

// One node of a tagged-field message: a 4-character tag and a typed value.
// The value block is held in host byte order; Host_To_Net and Net_To_Host
// turn the type code, the length and (for 16- and 32-bit numbers) the value
// into and out of network (big-endian) order in place.  The first 8 bytes
// (tag, type code, length) are the field's header as it travels.
//
// Data is a heap block of exactly Size bytes made with new std::uint8_t[],
// owned by the field and freed by its destructor; a reader that fills a
// default-constructed field allocates it the same way.
class FieldClass {
public:
    enum : uint16_t {
        TYPE_CHAR = 1,      // signed 8-bit
        TYPE_UNSIGNED_CHAR = 2,
        TYPE_SHORT = 3,     // signed 16-bit
        TYPE_UNSIGNED_SHORT = 4,
        TYPE_INT = 5,       // signed 32-bit
        TYPE_UNSIGNED_INT = 6,
        TYPE_STRING = 7,    // text and its terminator
        TYPE_CHUNK = 20,    // data block of a given length
    };

    // A field with an empty tag, type 0 and no value.
    FieldClass() = default;
    FieldClass(const char* tag, int8_t value);
    FieldClass(const char* tag, uint8_t value);
    FieldClass(const char* tag, int16_t value);
    FieldClass(const char* tag, uint16_t value);
    FieldClass(const char* tag, int32_t value);
    FieldClass(const char* tag, uint32_t value);
    // A null text is stored as the empty text; a text longer than 65,534
    // characters is cut so that it and its terminator fit the 16-bit length.
    FieldClass(const char* tag, const char* text);
    // A negative length counts as 0, a length above 65,535 is cut to it; a
    // null data pointer gives a block of zeros.
    FieldClass(const char* tag, const void* data, int32_t length);
    ~FieldClass();

    FieldClass(const FieldClass&) = delete;
    FieldClass& operator=(const FieldClass&) = delete;

    // Value first (chosen by the host-order type code), then type and length.
    void Host_To_Net();
    // Length and type first, then the value by the converted type code.
    // A number is converted only when the block is at least its width.
    void Net_To_Host();

    char ID[4] = {};
    uint16_t DataType = 0;
    uint16_t Size = 0;
    uint8_t* Data = nullptr;
    FieldClass* Next = nullptr;

private:
    void Set(const char* tag, uint16_t type, const void* value, uint16_t size);
    void Convert_Value();
};

static_assert(offsetof(FieldClass, DataType) == 4 && offsetof(FieldClass, Size) == 6,
              "the tag, type code and length form the 8-byte field header");
