#pragma once
#include <cstdint>

#include "foundation/crc.h"
#include "platform/com/com.h"

// A write-only stream that feeds what is written to a CRC, in order: the
// accumulator ends as if the same bytes had been gathered in a memory
// stream and added as one buffer (CRCAccumulator takes any split). Writes
// are staged in a small buffer, so checksumming a saved record costs
// neither memory nor a copy of the whole record; Flush hands the staged
// bytes on, and the destructor flushes.
//
//   CRCStream stream(crc);
//   cell.Save(&stream, 0);
//   stream.Flush();  // crc now includes the cell's saved bytes
//
// It lives in its owner's scope: AddRef and Release change nothing. Only
// Write does anything; every other stream operation is
// STG_E_INVALIDFUNCTION.
class CRCStream final : public IStream {
public:
    explicit CRCStream(CRCAccumulator& crc)
        : CRC(crc)
    {
    }
    ~CRCStream() { Flush(); }
    CRCStream(const CRCStream&) = delete;
    CRCStream& operator=(const CRCStream&) = delete;

    void Flush();

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    // A write of no bytes is S_FALSE, of a null buffer E_POINTER, as a
    // memory stream answers them.
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) override;
    HRESULT Read(void* buffer, uint32_t count, uint32_t* done) override;
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* new_position) override;
    HRESULT SetSize(uint64_t size) override;
    HRESULT CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written) override;
    HRESULT Commit(uint32_t flags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t lock_type) override;
    HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t lock_type) override;
    HRESULT Stat(STATSTG* stat, uint32_t flags) override;
    HRESULT Clone(IStream** clone) override;

    static constexpr uint32_t BUFFER_SIZE = 4096;

private:
    CRCAccumulator& CRC;
    uint32_t Staged = 0;
    uint8_t Buffer[BUFFER_SIZE];
};
