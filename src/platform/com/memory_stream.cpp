/*
 * Implements a seekable stream over a byte vector, with failures that can be set to strike at
 * chosen positions. Read and Write share one position and first pass through Check_Transfer, which
 * settles empty, null and injected-failure cases before any byte moves. Write grows the vector
 * through SetSize, so the size limit and memory failures are handled in one place. CopyTo goes
 * through Read and therefore meets the same injected failures.
 */
#include "platform/com/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

namespace {

// The buffer stays addressable by 32-bit counts and never asks for more
// memory than a stream of the game can use.
constexpr uint64_t MAX_SIZE = uint64_t(1) << 32;

}  // namespace

MemoryStream* MemoryStream::Create(std::vector<uint8_t> bytes)
{
    // nothrow turns a failed allocation of the object into null. The vector is only moved here;
    // copying it happens at the call, which is why Clone has a try block.
    return new (std::nothrow) MemoryStream(std::move(bytes));
}

MemoryStream::MemoryStream(std::vector<uint8_t> bytes)
    : Data(std::move(bytes))
{
}

HRESULT MemoryStream::Check_Transfer(const void* buffer, uint32_t count, uint32_t* done, uint64_t fail_at,
                                     HRESULT failure) const
{
    if (done != nullptr) {
        *done = 0;
    }
    // Tested before the buffer, so a null buffer with a count of 0 is accepted. Read and Write
    // turn this S_FALSE into S_OK.
    if (count == 0) {
        return S_FALSE;
    }
    if (buffer == nullptr) {
        return E_POINTER;
    }
    // The end is exclusive: at position 10 a transfer of 4 passes with fail_at 14 and fails with
    // 13.
    return At + count > fail_at ? failure : S_OK;
}

HRESULT MemoryStream::Read(void* buffer, uint32_t count, uint32_t* done)
{
    const HRESULT checked = Check_Transfer(buffer, count, done, ReadFailAt, ReadFailure);
    if (checked != S_OK) {
        return FAILED(checked) ? checked : S_OK;
    }
    const uint64_t end = std::min<uint64_t>(Data.size(), ShortReadAt);
    // A seek may have left At beyond the end, where the subtraction would wrap. With 100 bytes,
    // ShortReadAt 60 and At 50, a read of 20 delivers 10.
    const uint64_t delivered = At < end ? std::min<uint64_t>(count, end - At) : 0;
    if (delivered > 0) {
        std::memcpy(buffer, Data.data() + At, delivered);
        At += delivered;
    }
    if (done != nullptr) {
        *done = static_cast<uint32_t>(delivered);
    }
    return S_OK;
}

HRESULT MemoryStream::Write(const void* buffer, uint32_t count, uint32_t* done)
{
    const HRESULT checked = Check_Transfer(buffer, count, done, WriteFailAt, WriteFailure);
    if (checked != S_OK) {
        return FAILED(checked) ? checked : S_OK;
    }
    const uint64_t end = At + count;
    if (end > Data.size()) {
        // If growing fails, position and data are unchanged and *done is still 0.
        const HRESULT grown = SetSize(end);
        if (FAILED(grown)) {
            return grown;
        }
    }
    std::memcpy(Data.data() + At, buffer, count);
    At = end;
    if (done != nullptr) {
        *done = count;
    }
    return S_OK;
}

HRESULT MemoryStream::Seek(int64_t move, uint32_t origin, uint64_t* new_position)
{
    int64_t base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(At);
        break;
    case STREAM_SEEK_END:
        base = static_cast<int64_t>(Data.size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    int64_t target = 0;
    // Rejects a sum outside the int64_t range as well as a target before the start; the position
    // then stays as it was.
    if (__builtin_add_overflow(base, move, &target) || target < 0) {
        return STG_E_INVALIDFUNCTION;
    }
    // May lie past the end. The data grows only when a later Write needs it.
    At = static_cast<uint64_t>(target);
    if (new_position != nullptr) {
        *new_position = At;
    }
    return S_OK;
}

HRESULT MemoryStream::SetSize(uint64_t size)
{
    if (size > MAX_SIZE) {
        return STG_E_MEDIUMFULL;
    }
    try {
        // Added bytes are zero. The position is left alone, even when the data shrinks to less
        // than it.
        Data.resize(size);
    } catch (const std::exception&) {
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT MemoryStream::CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written)
{
    uint64_t total_read = 0;
    uint64_t total_written = 0;
    HRESULT result = target != nullptr ? S_OK : E_POINTER;
    uint8_t chunk[4096];
    while (SUCCEEDED(result) && total_read < count) {
        uint32_t got = 0;
        result = Read(chunk, static_cast<uint32_t>(std::min<uint64_t>(sizeof(chunk), count - total_read)), &got);
        total_read += got;
        // A successful read of 0 bytes means the data has ended; without this stop a count larger
        // than the data would loop forever.
        if (FAILED(result) || got == 0) {
            break;
        }
        uint32_t put = 0;
        result = target->Write(chunk, got, &put);
        total_written += put;
    }
    // Reported on failure too, so the caller learns how far the copy got.
    if (read != nullptr) {
        *read = total_read;
    }
    if (written != nullptr) {
        *written = total_written;
    }
    return result;
}

HRESULT MemoryStream::Commit(uint32_t)
{
    return CommitResult;
}

HRESULT MemoryStream::Revert()
{
    return S_OK;
}

HRESULT MemoryStream::LockRegion(uint64_t, uint64_t, uint32_t)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStream::UnlockRegion(uint64_t, uint64_t, uint32_t)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStream::Stat(STATSTG* stat, uint32_t)
{
    if (stat == nullptr) {
        return E_POINTER;
    }
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize = Data.size();
    return S_OK;
}

HRESULT MemoryStream::Clone(IStream** clone)
{
    if (clone == nullptr) {
        return E_POINTER;
    }
    *clone = nullptr;
    MemoryStream* copy = nullptr;
    try {
        // Passing Data copies the vector and may throw; the empty handler leaves `copy` null,
        // which becomes E_OUTOFMEMORY below.
        copy = Create(Data);
    } catch (const std::exception&) {
    }
    if (copy == nullptr) {
        return E_OUTOFMEMORY;
    }
    copy->At = At;
    *clone = copy;
    return S_OK;
}

void MemoryStream::Fail_Reads_At(uint64_t position, HRESULT result)
{
    ReadFailAt = position;
    ReadFailure = result;
}

void MemoryStream::Fail_Writes_At(uint64_t position, HRESULT result)
{
    WriteFailAt = position;
    WriteFailure = result;
}

void MemoryStream::Short_Reads_At(uint64_t position)
{
    ShortReadAt = position;
}
