/*
 * Feeds written bytes to a checksum instead of storing them. Write gathers short pieces in Buffer
 * and passes long ones straight on, flushing first so that the bytes keep their order. The
 * checksum lags behind by the Staged bytes until Flush or the destructor runs.
 */
#include "objects/core/crc_stream.h"

#include <cstring>

#include "platform/com/com_object.h"

void CRCStream::Flush()
{
    if (Staged > 0) {
        CRC.Add_Buffer(Buffer, static_cast<int32_t>(Staged));
        Staged = 0;
    }
}

HRESULT CRCStream::QueryInterface(const IID& iid, void** object)
{
    return Query_Stream(this, iid, object);
}

HRESULT CRCStream::Write(const void* buffer, uint32_t count, uint32_t* done)
{
    // Zeroed before the checks, so a refused write reports no bytes.
    if (done != nullptr) {
        *done = 0;
    }
    if (count == 0) {
        return S_FALSE;
    }
    if (buffer == nullptr) {
        return E_POINTER;
    }
    // Written as a subtraction because Staged + count could wrap; Staged does not exceed
    // BUFFER_SIZE. With 4000 bytes staged, 96 more just fit and stay staged, while 97 force a
    // flush.
    if (count <= BUFFER_SIZE - Staged) {
        std::memcpy(Buffer + Staged, buffer, count);
        Staged += count;
    } else {
        // Too long to stage: what is staged goes first, then the bytes as
        // they are, in pieces Add_Buffer's signed count can hold.
        Flush();
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        // The largest count, 4294967295, goes in three pieces of 1073741824 and one of 1073741823,
        // each within int32_t.
        constexpr uint32_t PIECE = uint32_t(1) << 30;
        for (uint32_t left = count; left > 0;) {
            const uint32_t part = left < PIECE ? left : PIECE;
            CRC.Add_Buffer(bytes, static_cast<int32_t>(part));
            bytes += part;
            left -= part;
        }
    }
    if (done != nullptr) {
        *done = count;
    }
    return S_OK;
}

HRESULT CRCStream::Read(void*, uint32_t, uint32_t* done)
{
    if (done != nullptr) {
        *done = 0;
    }
    return STG_E_INVALIDFUNCTION;
}

HRESULT CRCStream::Seek(int64_t, uint32_t, uint64_t*)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT CRCStream::SetSize(uint64_t)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT CRCStream::CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT CRCStream::Commit(uint32_t)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT CRCStream::Revert()
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT CRCStream::LockRegion(uint64_t, uint64_t, uint32_t)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT CRCStream::UnlockRegion(uint64_t, uint64_t, uint32_t)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT CRCStream::Stat(STATSTG*, uint32_t)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT CRCStream::Clone(IStream** clone)
{
    if (clone != nullptr) {
        *clone = nullptr;
    }
    return STG_E_INVALIDFUNCTION;
}
