/*
 * Packs what is written into LZO blocks on a linked stream and unpacks them again on reading.
 * Link_Stream comes first; the first Read or Write then fixes the direction, and the other one
 * fails from there on. Count serves both ways: bytes waiting to be packed when writing, bytes not
 * yet handed out when reading. A partly filled last block reaches the linked stream only through
 * Unlink_Stream or the destructor.
 */
#include "objects/core/cstream.h"

#include <algorithm>
#include <cstring>

#include "app/application.h"
#include "foundation/byte_order.h"
#include "foundation/debug.h"
#include "io/stream/lzo.h"

namespace {

// The largest packed block the reader accepts: what the packer can make of a
// whole block.
constexpr int32_t PACKED_SIZE = LZO_Worst_Case(CStreamClass::BLOCK_SIZE);

// Counts are 32-bit signed in the stream's own terms.
constexpr uint32_t MAX_COUNT = 0x7FFFFFFFu;

// Writes all of the bytes or fails; a short write is E_FAIL.
HRESULT Write_All(IStream* stream, const void* data, uint32_t size)
{
    // Starts at zero, so a stream that succeeds without reporting a count is taken as a short
    // write.
    uint32_t done = 0;
    const HRESULT result = stream->Write(data, size, &done);
    if (FAILED(result)) {
        return result;
    }
    return done == size ? S_OK : E_FAIL;
}

// Reads all of the bytes or fails; a short read is E_FAIL.
HRESULT Read_All(IStream* stream, void* data, uint32_t size)
{
    uint32_t done = 0;
    const HRESULT result = stream->Read(data, size, &done);
    if (FAILED(result)) {
        return result;
    }
    return done == size ? S_OK : E_FAIL;
}

}  // namespace

CStreamClass::CStreamClass()
    : Unpacked(new uint8_t[BLOCK_SIZE])
    , Packed(new uint8_t[PACKED_SIZE])
    , WorkMemory(new uint8_t[LZO_Work_Memory_Size()])
{
}

CStreamClass::~CStreamClass()
{
    if (!Linked) {
        return;
    }
    // A destructor cannot return a failure, so it is only printed. A caller that needs the result
    // calls Unlink_Stream first, which leaves nothing here to do when it succeeds.
    if (Writing && Count > 0) {
        const HRESULT last = Write_Block(Unpacked.get(), Count);
        if (FAILED(last)) {
            Mono_Printf("CStreamClass: the last block was not written (%08X)\n", static_cast<uint32_t>(last));
        }
    }
    const HRESULT committed = Linked->Commit(STGC_DEFAULT);
    if (FAILED(committed)) {
        Mono_Printf("CStreamClass: the linked stream was not committed (%08X)\n", static_cast<uint32_t>(committed));
    }
}

HRESULT CStreamClass::QueryInterface(const IID& iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IStream) {
        *object = static_cast<IStream*>(this);
    } else if (iid == IID_ILinkStream) {
        *object = static_cast<ILinkStream*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t CStreamClass::AddRef()
{
    ModuleReferences.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the old value, hence the + 1 for the new count.
    return static_cast<uint32_t>(References.fetch_add(1, std::memory_order_relaxed) + 1);
}

uint32_t CStreamClass::Release()
{
    ModuleReferences.fetch_sub(1, std::memory_order_relaxed);
    // The release half publishes this thread's writes and the acquire half lets the last holder
    // see those of the others before it deletes. The count is kept in a local because the members
    // are gone after the delete.
    const int32_t left = References.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return static_cast<uint32_t>(left);
}

// The null test comes first, so a null buffer is E_POINTER even for no bytes or without a link.
// Write passes Reading as other_direction and Read passes Writing.
HRESULT CStreamClass::Check_Transfer(const void* buffer, uint32_t count, bool other_direction) const
{
    if (buffer == nullptr) {
        return E_POINTER;
    }
    // The transfers count down in int32_t, where a larger count would turn negative.
    if (count > MAX_COUNT) {
        return E_INVALIDARG;
    }
    return !Linked || other_direction ? E_FAIL : S_OK;
}

HRESULT CStreamClass::Write(const void* buffer, uint32_t count, uint32_t* done)
{
    const HRESULT checked = Check_Transfer(buffer, count, Reading);
    if (FAILED(checked)) {
        return checked;
    }
    // Set even for a write of no bytes: from here on Read, Seek and SetSize fail.
    Writing = true;
    if (count == 0) {
        return S_OK;
    }
    if (done != nullptr) {
        *done = 0;
    }
    const auto* from = static_cast<const uint8_t*>(buffer);
    int32_t left = static_cast<int32_t>(count);
    // Tops up the waiting block first to keep the bytes in order. With 10 bytes of room and 25 to
    // write, 10 complete the block, it is written out, and 15 go on below.
    if (Count > 0) {
        const int32_t part = std::min(left, BLOCK_SIZE - Count);
        std::memcpy(Unpacked.get() + Count, from, static_cast<size_t>(part));
        Count += part;
        from += part;
        left -= part;
        if (Count == BLOCK_SIZE) {
            const HRESULT result = Write_Block(Unpacked.get(), BLOCK_SIZE);
            if (FAILED(result)) {
                return result;
            }
            Count = 0;
        }
    }
    // Whole blocks are packed from the caller's memory.
    for (; left >= BLOCK_SIZE; from += BLOCK_SIZE, left -= BLOCK_SIZE) {
        const HRESULT result = Write_Block(from, BLOCK_SIZE);
        if (FAILED(result)) {
            return result;
        }
    }
    if (left > 0) {
        // The copy may start at the front because Count is 0 whenever bytes are left here: the
        // buffer was empty, or it was just filled and written out.
        std::memcpy(Unpacked.get(), from, static_cast<size_t>(left));
        Count = left;
    }
    if (done != nullptr) {
        *done = count;
    }
    return S_OK;
}

HRESULT CStreamClass::Write_Block(const uint8_t* data, int32_t length)
{
    // Packed holds the worst case for a whole block, so data that does not shrink still fits.
    const int32_t packed = LZO_Compress(data, length, Packed.get(), WorkMemory.get());
    if (packed <= 0) {
        return E_FAIL;
    }
    uint8_t header[HEADER_SIZE];
    Write_LE32(header, static_cast<uint32_t>(packed));
    // The second field is BLOCK_SIZE even for a shorter last block, so it does not tell the real
    // length; Read_Block takes that from the unpacking.
    Write_LE32(header + 4, static_cast<uint32_t>(BLOCK_SIZE));
    const HRESULT result = Write_All(Linked.Get(), header, HEADER_SIZE);
    if (FAILED(result)) {
        return result;
    }
    return Write_All(Linked.Get(), Packed.get(), static_cast<uint32_t>(packed));
}

HRESULT CStreamClass::Read(void* buffer, uint32_t count, uint32_t* done)
{
    const HRESULT checked = Check_Transfer(buffer, count, Writing);
    if (FAILED(checked)) {
        return checked;
    }
    Reading = true;
    if (done != nullptr) {
        *done = 0;
    }
    auto* to = static_cast<uint8_t*>(buffer);
    int32_t left = static_cast<int32_t>(count);
    // Ends only with the full count delivered. If the linked stream runs out earlier the call
    // fails and done stays 0, although part of the caller's buffer may be filled.
    while (left > 0) {
        if (Count > 0) {
            const int32_t part = std::min(left, Count);
            // The unread bytes are the tail of the block: with BlockLength 100 and Count 30,
            // copying starts at offset 70.
            std::memcpy(to, Unpacked.get() + (BlockLength - Count), static_cast<size_t>(part));
            to += part;
            left -= part;
            Count -= part;
            continue;
        }
        // A whole block's room in the caller's memory takes the block as it
        // unpacks; otherwise it goes through the buffer.
        const bool direct = left >= BLOCK_SIZE;
        int32_t length = 0;
        // Unpacking may produce up to BLOCK_SIZE bytes, so the caller's memory is a target only
        // when that much room is left.
        const HRESULT result = Read_Block(direct ? to : Unpacked.get(), length);
        if (FAILED(result)) {
            return result;
        }
        if (direct) {
            to += length;
            left -= length;
        } else {
            // Nothing is copied yet; the next pass takes it from the buffer. Read_Block does not
            // succeed with a length of 0, so each pass makes progress.
            BlockLength = length;
            Count = length;
        }
    }
    if (done != nullptr) {
        *done = count;
    }
    return S_OK;
}

HRESULT CStreamClass::Read_Block(uint8_t* into, int32_t& length)
{
    uint8_t header[HEADER_SIZE];
    HRESULT result = Read_All(Linked.Get(), header, HEADER_SIZE);
    if (FAILED(result)) {
        return result;
    }
    // Both sizes are checked before the packed bytes are read, since packed sets how much goes
    // into the fixed Packed buffer.
    const uint32_t packed = Read_LE32(header);
    const uint32_t unpacked = Read_LE32(header + 4);
    // A block the writer cannot have made.
    if (packed == 0 || packed > static_cast<uint32_t>(PACKED_SIZE) || unpacked > static_cast<uint32_t>(BLOCK_SIZE)) {
        return E_FAIL;
    }
    result = Read_All(Linked.Get(), Packed.get(), packed);
    if (FAILED(result)) {
        return result;
    }
    // The header's byte count is not trusted: the block holds what it
    // unpacks to, so the last one ends at the last byte written.
    length = LZO_Uncompress(Packed.get(), static_cast<int32_t>(packed), into, BLOCK_SIZE);
    return length > 0 ? S_OK : E_FAIL;
}

HRESULT CStreamClass::Seek(int64_t move, uint32_t origin, uint64_t* new_position)
{
    // After a transfer the linked position stands at a block edge, not at the caller's byte, so
    // moving it would break the block sequence.
    if (Reading || Writing) {
        return E_FAIL;
    }
    return Linked ? Linked->Seek(move, origin, new_position) : E_POINTER;
}

HRESULT CStreamClass::SetSize(uint64_t size)
{
    if (Reading || Writing) {
        return E_FAIL;
    }
    return Linked ? Linked->SetSize(size) : E_POINTER;
}

HRESULT CStreamClass::CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written)
{
    // Works on the linked stream directly, so the bytes are copied as they are stored there,
    // without unpacking.
    return Linked ? Linked->CopyTo(target, count, read, written) : E_POINTER;
}

HRESULT CStreamClass::Commit(uint32_t flags)
{
    // A partly filled block stays in the buffer and is not part of this commit.
    return Linked ? Linked->Commit(flags) : E_POINTER;
}

HRESULT CStreamClass::Revert()
{
    return Linked ? Linked->Revert() : E_POINTER;
}

HRESULT CStreamClass::LockRegion(uint64_t offset, uint64_t count, uint32_t lock_type)
{
    return Linked ? Linked->LockRegion(offset, count, lock_type) : E_POINTER;
}

HRESULT CStreamClass::UnlockRegion(uint64_t offset, uint64_t count, uint32_t lock_type)
{
    return Linked ? Linked->UnlockRegion(offset, count, lock_type) : E_POINTER;
}

HRESULT CStreamClass::Stat(STATSTG* stat, uint32_t flags)
{
    return Linked ? Linked->Stat(stat, flags) : E_POINTER;
}

HRESULT CStreamClass::Clone(IStream** clone)
{
    return Linked ? Linked->Clone(clone) : E_POINTER;
}

HRESULT CStreamClass::Link_Stream(IUnknown* stream)
{
    if (stream == nullptr) {
        return E_POINTER;
    }
    // One link at a time: Unlink_Stream has to succeed before another stream can be linked.
    if (Linked) {
        return E_FAIL;
    }
    // An object that is no stream leaves this one unlinked; reads and writes
    // then fail.
    stream->QueryInterface(IID_IStream, Linked.Put_Void());
    return S_OK;
}

HRESULT CStreamClass::Unlink_Stream(IStream** stream)
{
    if (Linked && Writing && Count > 0) {
        // The count is saved first because Count is cleared before the write. After a failure here
        // the stream stays linked, and the destructor then has no block left to write.
        const int32_t pending = Count;
        // Whatever the outcome, the bytes are not written twice.
        Count = 0;
        const HRESULT last = Write_Block(Unpacked.get(), pending);
        if (FAILED(last)) {
            return last;
        }
    }
    if (!Linked) {
        return E_FAIL;
    }
    if (stream != nullptr) {
        // This reference belongs to the caller and is taken before Reset gives up the stream's
        // own, so the object outlives the unlinking.
        Linked->AddRef();
        *stream = Linked.Get();
    }
    const HRESULT committed = Linked->Commit(STGC_DEFAULT);
    // A failed commit keeps the link, so the destructor will try to commit again.
    if (FAILED(committed)) {
        return committed;
    }
    // Reading and Writing are not reset, so a stream linked later can only go on in the same
    // direction.
    Linked.Reset();
    return S_OK;
}
