#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/com/com.h"

// Field-by-field writing and reading of saved records over an IStream.
// Values are little-endian with the width of their type (bool is one byte),
// texts are fixed-size fields, pointers are 32-bit save keys.
//
// Both keep the first failure: once an operation fails every later one does
// nothing and answers that failure, so a record can be written or read field
// after field and checked once through Result(). A null stream is E_POINTER.

template <class T>
concept SavedValue = std::is_integral_v<T> || std::is_enum_v<T>;

// The stream and the first failure met on it.
class RecordStream {
public:
    HRESULT Result() const { return State; }

protected:
    explicit RecordStream(IStream* stream)
        : Stream(stream)
        , State(stream != nullptr ? S_OK : E_POINTER)
    {
    }

    HRESULT Fail(HRESULT result)
    {
        State = result;
        return result;
    }

    IStream* Stream;
    HRESULT State;
};

class SaveStream : public RecordStream {
public:
    explicit SaveStream(IStream* stream)
        : RecordStream(stream)
    {
    }

    HRESULT Write_Bytes(const void* data, uint32_t size);

    template <SavedValue T>
    HRESULT Write(T value)
    {
        if constexpr (std::is_enum_v<T>) {
            return Write_Unsigned(static_cast<uint64_t>(static_cast<std::underlying_type_t<T>>(value)), sizeof(T));
        } else {
            return Write_Unsigned(static_cast<uint64_t>(value), sizeof(T));
        }
    }

    // The whole field: the text cut to size - 1 characters, then zeros.
    HRESULT Write_Text(const char* text, uint32_t size);
    template <std::size_t N>
    HRESULT Write_Text(const char (&text)[N])
    {
        return Write_Text(text, static_cast<uint32_t>(N));
    }

    // The object's save key (0 for null).
    HRESULT Write_Pointer(const void* object);

private:
    HRESULT Write_Unsigned(uint64_t value, uint32_t width);
};

class LoadStream : public RecordStream {
public:
    explicit LoadStream(IStream* stream)
        : RecordStream(stream)
    {
    }

    // Fewer bytes than asked for is E_FAIL, also when the stream calls it a
    // success.
    HRESULT Read_Bytes(void* data, uint32_t size);

    // A failed read leaves the value as it was.
    template <SavedValue T>
    HRESULT Read(T& value)
    {
        uint64_t raw = 0;
        const HRESULT result = Read_Unsigned(raw, sizeof(T));
        if (SUCCEEDED(result)) {
            if constexpr (std::is_same_v<T, bool>) {
                value = raw != 0;
            } else if constexpr (std::is_enum_v<T>) {
                value = static_cast<T>(static_cast<std::underlying_type_t<T>>(raw));
            } else {
                value = static_cast<T>(raw);
            }
        }
        return result;
    }

    // The whole field; the last byte is made a terminator whatever came.
    HRESULT Read_Text(char* text, uint32_t size);
    template <std::size_t N>
    HRESULT Read_Text(char (&text)[N])
    {
        return Read_Text(text, static_cast<uint32_t>(N));
    }

    // Reads a save key: the field becomes null and, for a key other than 0,
    // is queued with the swizzle manager, which points it at the object
    // announced under that key when the load is resolved.
    template <class T>
    HRESULT Read_Pointer(T*& field)
    {
        return Read_Pointer_Field(reinterpret_cast<void**>(&field));
    }

    // A count from 0 to maximum; anything else is E_FAIL.
    HRESULT Read_Count(int32_t& count, int32_t maximum);

private:
    HRESULT Read_Unsigned(uint64_t& value, uint32_t width);
    HRESULT Read_Pointer_Field(void** field);
};
