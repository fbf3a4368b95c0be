#pragma once
#include <cstdint>
#include <vector>

#include "platform/com/com.h"
#include "platform/com/com_object.h"

// An IStream over a growable byte buffer: seekable, reference counted, and
// able to fail on demand so that callers' error paths can be driven.
//
// Reads past the end deliver what is there and report success with the count
// delivered, as stream reads do; a write past the end grows the buffer (a gap
// left by a seek reads as zeros).
class MemoryStream final : public ComObject<IStream> {
public:
    // A new stream holding the bytes, positioned at 0, with a count of one;
    // null when out of memory.
    static MemoryStream* Create(std::vector<uint8_t> bytes = {});

    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // IUnknown, ISequentialStream and IStream; the stream is deleted when
    // the last count goes.
    HRESULT QueryInterface(const IID& iid, void** object) override { return Query_Stream(this, iid, object); }

    HRESULT Read(void* buffer, uint32_t count, uint32_t* done) override;
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) override;
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* new_position) override;
    HRESULT SetSize(uint64_t size) override;
    HRESULT CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written) override;
    // Nothing is buffered: both are S_OK (or the injected failure of
    // Commit) and change nothing.
    HRESULT Commit(uint32_t flags) override;
    HRESULT Revert() override;
    // Regions cannot be locked: STG_E_INVALIDFUNCTION.
    HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t lock_type) override;
    HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t lock_type) override;
    // Size and type; the stream has no name.
    HRESULT Stat(STATSTG* stat, uint32_t flags) override;
    // A new stream with a copy of the bytes at the same position; what
    // happens to one afterwards does not touch the other. Injected failures
    // are not copied.
    HRESULT Clone(IStream** clone) override;

    // Injected failures. A read or write whose span would reach the byte at
    // `position` (or go past it) fails with `result`, moving nothing.
    void Fail_Reads_At(uint64_t position, HRESULT result);
    void Fail_Writes_At(uint64_t position, HRESULT result);
    // Reads stop short at `position` yet report success with the count that
    // came, as if the data ended there.
    void Short_Reads_At(uint64_t position);
    // Commit answers `result` (S_OK again to stop).
    void Fail_Commits(HRESULT result) { CommitResult = result; }

    const std::vector<uint8_t>& Bytes() const { return Data; }
    uint64_t Position() const { return At; }

private:
    static constexpr uint64_t NEVER = UINT64_MAX;

    explicit MemoryStream(std::vector<uint8_t> bytes);
    ~MemoryStream() override = default;

    // What a transfer of count bytes at the position meets before anything
    // moves: S_OK to go on, S_FALSE for nothing to move, else its failure.
    // *done becomes 0.
    HRESULT Check_Transfer(const void* buffer, uint32_t count, uint32_t* done, uint64_t fail_at,
                           HRESULT failure) const;

    std::vector<uint8_t> Data;
    uint64_t At = 0;
    uint64_t ReadFailAt = NEVER;
    HRESULT ReadFailure = S_OK;
    uint64_t WriteFailAt = NEVER;
    HRESULT WriteFailure = S_OK;
    uint64_t ShortReadAt = NEVER;
    HRESULT CommitResult = S_OK;
};
