#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "objects/core/forward.h"
#include "platform/com/com.h"

// Field-by-field writing and reading of saved records over an IStream.
// Values are little-endian with the width of their type (bool is one byte),
// texts are fixed-size fields, pointers are 32-bit save keys.
//
// Containers: a TypeList is its 32-bit count, then each entry in 4 bytes
// (integers as they are, pointers as save keys); a CounterClass is its
// 32-bit slot count, then each count.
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

    template <class T>
    HRESULT Write(const TypeList<T>& list)
    {
        static_assert(sizeof(T) == 4 || std::is_pointer_v<T>, "list entries are saved in 4 bytes");
        Write(list.Count());
        for (int32_t i = 0; i < list.Count() && SUCCEEDED(State); ++i) {
            if constexpr (std::is_pointer_v<T>) {
                Write_Pointer(list[i]);
            } else {
                Write(list[i]);
            }
        }
        return State;
    }

    HRESULT Write(const CounterClass& counter);

private:
    HRESULT Write_Unsigned(uint64_t value, uint32_t width);
};

// The value of a field read as its little-endian bytes.
template <SavedValue T>
T Saved_Value(uint64_t raw)
{
    if constexpr (std::is_same_v<T, bool>) {
        return raw != 0;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(raw));
    } else {
        return static_cast<T>(raw);
    }
}

// The records of `size` bytes left in the stream from where it stands, at
// most `most`; `most` when the stream cannot tell. Bounds a saved count
// before anything is allocated for it.
int32_t Records_Left(IStream* stream, int32_t most, uint32_t size);

class LoadStream : public RecordStream {
public:
    explicit LoadStream(IStream* stream)
        : RecordStream(stream)
    {
    }

    // A value read whole but out of its range refuses the record.
    using RecordStream::Fail;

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
            value = Saved_Value<T>(raw);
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
    // announced under that key when the load is resolved. A field of a game
    // class takes only an object of that class (its header must be included).
    template <class T>
    HRESULT Read_Pointer(T*& field)
    {
        int32_t key = 0;
        const HRESULT result = Read(key);
        if (FAILED(result)) {
            return result;
        }
        return Queue_Pointer(key, field);
    }

    // Queues the field under a save key read already, as Read_Pointer does.
    template <class T>
    HRESULT Read_Pointer_Key(int32_t key, T*& field)
    {
        return Queue_Pointer(key, field);
    }

    // A count from 0 to maximum; anything else is E_FAIL.
    HRESULT Read_Count(int32_t& count, int32_t maximum);

    // Replaces the list by one of at most `maximum` entries, checked before
    // anything is allocated; pointer entries are queued for fix-up. A
    // failure leaves the list and the swizzle manager as they were.
    template <class T>
    HRESULT Read(TypeList<T>& list, int32_t maximum)
    {
        static_assert(sizeof(T) == 4 || std::is_pointer_v<T>, "list entries are saved in 4 bytes");
        std::vector<int32_t> words;
        if (FAILED(Read_Words(words, maximum))) {
            return State;
        }
        const int32_t count = static_cast<int32_t>(words.size());
        TypeList<T> loaded;
        if (count > 0 && !loaded.Resize(count)) {
            return Fail(E_OUTOFMEMORY);
        }
        for (int32_t i = 0; i < count; ++i) {
            if constexpr (std::is_pointer_v<T>) {
                loaded.Add(nullptr);
            } else {
                loaded.Add(static_cast<T>(words[i]));
            }
        }
        // The storage moves over whole, so the fields queued below stay put.
        list = std::move(loaded);
        if constexpr (std::is_pointer_v<T>) {
            for (int32_t i = 0; i < count; ++i) {
                Queue_Pointer(words[i], list[i]);
            }
        }
        return State;
    }

    // Replaces the counts by a table of at most `maximum` slots; a failure
    // leaves the counter as it was.
    HRESULT Read(CounterClass& counter, int32_t maximum);

    // A count from 0 to maximum, then that many 32-bit words, gathered as
    // they arrive; a failure leaves `words` as they were.
    HRESULT Read_Words(std::vector<int32_t>& words, int32_t maximum);

private:
    HRESULT Read_Unsigned(uint64_t& value, uint32_t width);

    // Queues the field with the swizzle manager; `cast` as its typed
    // Swizzle takes it.
    HRESULT Queue_Field(int32_t key, void** field, void* (*cast)(AbstractClass*));

    template <class T>
    HRESULT Queue_Pointer(int32_t key, T*& field)
    {
        void** const slot = reinterpret_cast<void**>(&field);
        if constexpr (std::is_class_v<T> && std::is_base_of_v<AbstractClass, T>) {
            return Queue_Field(key, slot, [](AbstractClass* object) -> void* { return dynamic_cast<T*>(object); });
        } else {
            return Queue_Field(key, slot, nullptr);
        }
    }
};

// Field transfers, one overload per direction, so that a record's field list
// is written once for both saving and loading.
template <SavedValue T>
void Transfer(SaveStream& out, const T& value)
{
    out.Write(value);
}
template <SavedValue T>
void Transfer(LoadStream& in, T& value)
{
    in.Read(value);
}

// Reals as their IEEE bits.
inline void Transfer(SaveStream& out, const float& value)
{
    out.Write(std::bit_cast<uint32_t>(value));
}
inline void Transfer(LoadStream& in, float& value)
{
    uint32_t bits = std::bit_cast<uint32_t>(value);
    in.Read(bits);
    value = std::bit_cast<float>(bits);
}
inline void Transfer(SaveStream& out, const double& value)
{
    out.Write(std::bit_cast<uint64_t>(value));
}
inline void Transfer(LoadStream& in, double& value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    in.Read(bits);
    value = std::bit_cast<double>(bits);
}

template <std::size_t N>
void Transfer(SaveStream& out, const char (&text)[N])
{
    out.Write_Text(text);
}
template <std::size_t N>
void Transfer(LoadStream& in, char (&text)[N])
{
    in.Read_Text(text);
}

// Pointer fields as save keys.
template <class T>
void Transfer(SaveStream& out, T* const& object)
{
    out.Write_Pointer(object);
}
template <class T>
void Transfer(LoadStream& in, T*& field)
{
    in.Read_Pointer(field);
}
