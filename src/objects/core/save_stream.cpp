/*
 * Moves record fields between memory and an IStream. Outgoing bytes pass through Write_Bytes and
 * incoming ones through Read_Bytes; both turn a short transfer into a failure kept in State, which
 * stops later transfers. Counted lists come in through Read_Words, built on Read_Count. Pointers
 * leave as keys from SwizzleManager and come back as fields queued there, null until it resolves
 * them.
 */
#include "objects/core/save_stream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/counter.h"
#include "objects/core/swizzle.h"

HRESULT SaveStream::Write_Bytes(const void* data, uint32_t size)
{
    if (FAILED(State)) {
        return State;
    }
    // No bytes move, whatever the stream thinks of a null buffer.
    if (size == 0) {
        return S_OK;
    }
    uint32_t done = 0;
    const HRESULT result = Stream->Write(data, size, &done);
    if (FAILED(result)) {
        return Fail(result);
    }
    // A stream may report success after taking fewer bytes, so the count is checked too; otherwise
    // the fields that follow would sit at wrong offsets.
    return done == size ? S_OK : Fail(E_FAIL);
}

HRESULT SaveStream::Write_Unsigned(uint64_t value, uint32_t width)
{
    uint8_t bytes[8];
    // Low byte first, so the first width bytes hold the value: an int16_t of -2 arrives
    // sign-extended as 0xFFFFFFFFFFFFFFFE and leaves as FE FF.
    Write_LE64(bytes, value);
    return Write_Bytes(bytes, width);
}

HRESULT SaveStream::Write_Text(const char* text, uint32_t size)
{
    if (size == 0) {
        return State;
    }
    const uint32_t length = text != nullptr ? static_cast<uint32_t>(strnlen(text, size - 1)) : 0;
    if (length > 0) {
        Write_Bytes(text, length);
    }
    static constexpr uint8_t zeros[64] = {};
    // At least one zero follows the text, since length stops at size - 1. Ten characters in a
    // field of 100 leave 90 zeros, sent as 64 and then 26.
    for (uint32_t left = size - length; left > 0;) {
        const uint32_t part = left < sizeof(zeros) ? left : static_cast<uint32_t>(sizeof(zeros));
        Write_Bytes(zeros, part);
        left -= part;
    }
    return State;
}

HRESULT SaveStream::Write_Pointer(const void* object)
{
    return Write(SwizzleManager.Save_Key(object));
}

HRESULT LoadStream::Read_Bytes(void* data, uint32_t size)
{
    if (FAILED(State)) {
        return State;
    }
    if (size == 0) {
        return S_OK;
    }
    uint32_t done = 0;
    const HRESULT result = Stream->Read(data, size, &done);
    if (FAILED(result)) {
        return Fail(result);
    }
    return done == size ? S_OK : Fail(E_FAIL);
}

HRESULT LoadStream::Read_Unsigned(uint64_t& value, uint32_t width)
{
    uint8_t bytes[8] = {};
    const HRESULT result = Read_Bytes(bytes, width);
    if (SUCCEEDED(result)) {
        value = Read_LE64(bytes);
    }
    return result;
}

HRESULT LoadStream::Read_Text(char* text, uint32_t size)
{
    if (size == 0 || FAILED(State)) {
        return State;
    }
    const HRESULT result = Read_Bytes(text, size);
    // Done after a failed read too, so a field that arrived only in part is still terminated.
    text[size - 1] = '\0';
    return result;
}

HRESULT LoadStream::Queue_Field(int32_t key, void** field, void* (*cast)(AbstractClass*))
{
    // The manager keeps the field's address, so the field must not move or be freed before the
    // manager resolves.
    return SwizzleManager.Swizzle(key, field, cast);
}

HRESULT LoadStream::Read_Count(int32_t& count, int32_t maximum)
{
    int32_t value = 0;
    const HRESULT result = Read(value);
    if (FAILED(result)) {
        return result;
    }
    if (value < 0 || value > maximum) {
        return Fail(E_FAIL);
    }
    count = value;
    return S_OK;
}

HRESULT LoadStream::Read_Words(std::vector<int32_t>& words, int32_t maximum)
{
    int32_t count = 0;
    if (FAILED(Read_Count(count, maximum))) {
        return State;
    }
    // Gathered as they arrive: the count is only a claim.
    std::vector<int32_t> read;
    try {
        for (int32_t i = 0; i < count; ++i) {
            int32_t word = 0;
            // An allowed count of 1000000 with eight bytes behind it fails here on the third word,
            // with two stored.
            if (FAILED(Read(word))) {
                return State;
            }
            read.push_back(word);
        }
    } catch (const std::bad_alloc&) {
        return Fail(E_OUTOFMEMORY);
    }
    words = std::move(read);
    return S_OK;
}

HRESULT SaveStream::Write(const CounterClass& counter)
{
    const VectorClass<int32_t>& counts = counter.Table();
    Write(counts.Length());
    for (int32_t i = 0; i < counts.Length() && SUCCEEDED(State); ++i) {
        Write(counts[i]);
    }
    return State;
}

HRESULT LoadStream::Read(CounterClass& counter, int32_t maximum)
{
    std::vector<int32_t> words;
    if (FAILED(Read_Words(words, maximum))) {
        return State;
    }
    VectorClass<int32_t> counts;
    if (!counts.Resize(static_cast<int32_t>(words.size()))) {
        return Fail(E_OUTOFMEMORY);
    }
    for (int32_t i = 0; i < counts.Length(); ++i) {
        counts[i] = words[i];
    }
    counter.Table() = std::move(counts);
    return S_OK;
}

int32_t Records_Left(IStream* stream, int32_t most, uint32_t size)
{
    uint64_t position = 0;
    STATSTG stat;
    // A zero size would divide by zero, and a position past the end would wrap the subtraction
    // below.
    if (size == 0 || FAILED(stream->Seek(0, STREAM_SEEK_CUR, &position)) ||
        FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize < position) {
        return most;
    }
    // A partial record does not count: 250 bytes left at 100 each give 2.
    return static_cast<int32_t>(std::min<uint64_t>(uint64_t(most), (stat.cbSize - position) / size));
}
