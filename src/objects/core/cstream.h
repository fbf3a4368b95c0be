#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "objects/core/link_stream.h"
#include "platform/com/com.h"
#include "platform/com/com_ptr.h"

// The compressed stream of a save game: a stream of its own over the linked
// stream that holds the packed bytes. Data go in blocks of BLOCK_SIZE bytes,
// each packed with LZO1X-1 and written as
//   packed size N (4 bytes LE), BLOCK_SIZE (4 bytes LE), N packed bytes,
// one after another with no count and no end mark; the last block stands for
// the rest of the data (its header still says BLOCK_SIZE), and no data make
// no block. One object serves one direction: its first Write makes it a
// writer, its first Read a reader, and the other is E_FAIL from then on.
//
// Created only by the program (through its class factory), never by a class
// id read from a file. Reference counted; each AddRef and Release moves the
// module's count too.
class CStreamClass : public IStream, public ILinkStream {
public:
    static constexpr CLSID ClassID = Make_GUID("B48FA168-646F-11D2-9B74-00104B972FE8");
    static constexpr int32_t BLOCK_SIZE = 65536;
    static constexpr uint32_t HEADER_SIZE = 8;

    // Unlinked, count 0, with its three buffers.
    CStreamClass();
    // A writer's pending bytes are written as the last block and the linked
    // stream is committed; failures are logged.
    virtual ~CStreamClass();

    CStreamClass(const CStreamClass&) = delete;
    CStreamClass& operator=(const CStreamClass&) = delete;

    // IUnknown and IStream give the stream, ILinkStream the link face.
    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    // Deletes the object at 0.
    uint32_t Release() override;

    // Whole or nothing: a read delivers every byte asked for or fails
    // (E_FAIL past the last written byte and for a damaged block). A count
    // above 2^31 - 1 is E_INVALIDARG; no linked stream is E_FAIL.
    HRESULT Read(void* buffer, uint32_t count, uint32_t* done) override;
    // Gathers small writes until a block is full; whole blocks of a large
    // write are packed straight from the caller's buffer (and unpacked
    // straight into it by a large read).
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) override;
    // E_FAIL once anything was read or written; before, passed on.
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* new_position) override;
    HRESULT SetSize(uint64_t size) override;
    // Passed on to the linked stream at any time; with none linked, E_POINTER.
    // Commit does not write the pending block.
    HRESULT CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written) override;
    HRESULT Commit(uint32_t flags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t lock_type) override;
    HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t lock_type) override;
    HRESULT Stat(STATSTG* stat, uint32_t flags) override;
    HRESULT Clone(IStream** clone) override;

    // E_POINTER for null, E_FAIL when linked already. An object that offers
    // no IStream leaves this one unlinked, and the answer is still S_OK.
    HRESULT Link_Stream(IUnknown* stream) override;
    // A writer's pending bytes go out as the last block first, and that
    // write's failure is the answer (the stream stays linked). E_FAIL when
    // nothing is linked; a failed commit is answered too, still linked.
    HRESULT Unlink_Stream(IStream** stream) override;

private:
    // The checks of Read and Write: the buffer, the count, a linked stream
    // and no use in the other direction yet.
    HRESULT Check_Transfer(const void* buffer, uint32_t count, bool other_direction) const;
    // Packs and writes one block of 1 to BLOCK_SIZE bytes.
    HRESULT Write_Block(const uint8_t* data, int32_t length);
    // Reads the next block and unpacks it into BLOCK_SIZE bytes at `into`;
    // `length` becomes its byte count.
    HRESULT Read_Block(uint8_t* into, int32_t& length);

    ComPtr<IStream> Linked;
    std::atomic<int32_t> References{0};
    bool Reading = false;
    bool Writing = false;
    // Writer: bytes waiting in Unpacked. Reader: bytes of the current block
    // not handed out yet.
    int32_t Count = 0;
    // Reader: the bytes the current block unpacked to.
    int32_t BlockLength = 0;
    std::unique_ptr<uint8_t[]> Unpacked;
    std::unique_ptr<uint8_t[]> Packed;
    std::unique_ptr<uint8_t[]> WorkMemory;
};
