/*
 * Checks a stream that packs what is written into LZO blocks of up to 65,536 bytes on a linked
 * stream, and unpacks them again on reading. The expected bytes are built apart from it, by
 * calling the LZO functions directly and putting an 8-byte header before each packed block. Most
 * tests link a compressed stream to a memory stream, transfer in one direction and compare the
 * memory stream's bytes or the data read back. A full block goes out during the write that fills
 * it; a partial one waits until the stream is unlinked or released.
 */
#include "objects/core/cstream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/application.h"
#include "foundation/byte_order.h"
#include "io/stream/lzo.h"
#include "platform/com/com_ptr.h"
#include "platform/com/memory_stream.h"
#include "platform/memory_stream_ref.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The cases below also spell this size out, as in 131,073 for two blocks and a byte, so they hold
// only while it is 65,536.
constexpr int32_t BLOCK = CStreamClass::BLOCK_SIZE;

// Records of a few kinds of field, as objects save them: small counts, keys,
// repeated flags and some noise.
Bytes Object_Like(size_t n, uint32_t seed = 7)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // In each 16 bytes, the first 8 hold a number that changes every 48 bytes, the next 4 are
        // zero and the last 4 are noise. The seed advances on every byte, used or not, and wraps
        // as unsigned arithmetic does, so the same n and seed give the same bytes.
        bytes[i] = i % 16 < 8 ? static_cast<uint8_t>(i / 48) : i % 16 < 12 ? 0 : static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

Bytes Noise(size_t n, uint32_t seed = 3)
{
    Bytes bytes(n);
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // period, which would let the data be packed.
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// One block as the writer must make it: (N, 65,536), then the data packed.
Bytes Block_Of(const uint8_t* data, int32_t length)
{
    // The compressor may give out more than it takes in, so the buffer has the worst-case size;
    // only the first n bytes go into the block.
    Bytes packed(static_cast<size_t>(LZO_Worst_Case(length)));
    Bytes work(static_cast<size_t>(LZO_Work_Memory_Size()));
    const int32_t n = LZO_Compress(data, length, packed.data(), work.data());
    Bytes block(CStreamClass::HEADER_SIZE);
    Write_LE32(block.data(), static_cast<uint32_t>(n));
    // The header says a whole block whatever the length is. The tests of the last block and of
    // oversized data rely on this.
    Write_LE32(block.data() + 4, static_cast<uint32_t>(BLOCK));
    block.insert(block.end(), packed.begin(), packed.begin() + n);
    return block;
}

// The whole linked stream for the data.
Bytes Blocks_Of(const Bytes& data)
{
    Bytes blocks;
    for (size_t at = 0; at < data.size(); at += BLOCK) {
        // The last block takes what is left: 100,000 bytes make blocks of 65,536 and 34,464. Empty
        // data makes no block at all.
        const Bytes block = Block_Of(data.data() + at, static_cast<int32_t>(std::min<size_t>(BLOCK, data.size() - at)));
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    return blocks;
}

// A compressed stream linked to a memory stream.
struct Linked {
    Linked(Bytes bytes = {})
        : Target(std::move(bytes))
        , Stream(new CStreamClass)
    {
        EXPECT_EQ(Stream->Link_Stream(Target), S_OK);
    }

    HRESULT Write(const Bytes& data)
    {
        // data() of an empty vector may be null, so an empty write passes a real address and tests
        // the length alone.
        static const uint8_t none = 0;
        return Stream->Write(data.empty() ? &none : data.data(), static_cast<uint32_t>(data.size()), nullptr);
    }
    HRESULT Read(Bytes& data, size_t n)
    {
        data.assign(n, 0);
        // The odd starting value shows that Read sets the count itself. A failed read must report
        // 0, never a partial count.
        uint32_t done = 0xDEAD;
        const HRESULT result = Stream->Read(data.data(), static_cast<uint32_t>(n), &done);
        EXPECT_EQ(done, SUCCEEDED(result) ? n : 0u);
        return result;
    }

    // Declared before Stream and so destroyed after it: a writer released while still linked
    // writes its last block here.
    StreamRef Target;
    ComPtr<CStreamClass> Stream;
};

// The writes of each case in order, checked after each write for the blocks
// it must have filled (and only those), then after unlinking for the golden
// stream of all the data.
TEST(CStream, WritesMakeWholeBlocksAndUnlinkTheRest)
{
    const struct Case {
        const char* Name;
        std::vector<size_t> Writes;
    } cases[] = {
        {"nothing", {}},
        {"an empty write", {0}},
        {"one byte", {1}},
        {"one whole block", {65536}},
        {"100,000 in one call", {100000}},
        {"two blocks and a byte", {131073}},
        {"small writes gathered", std::vector<size_t>(66, 1000)},
        {"a write across a block edge", {65000, 1000, 70000}},
    };
    for (const Case& c : cases) {
        Linked linked;
        Bytes all;
        for (const size_t n : c.Writes) {
            // The bytes written so far serve as the seed, so successive writes differ in their
            // noise and a mix-up in order would show.
            const Bytes data = Object_Like(n, static_cast<uint32_t>(all.size()));
            ASSERT_EQ(linked.Write(data), S_OK) << c.Name;
            all.insert(all.end(), data.begin(), data.end());
            // Rounds down to whole blocks. In the last case 65,000 bytes make none, 66,000 make
            // one and 136,000 make two, with 4,928 bytes left for Unlink_Stream to write.
            const Bytes whole_blocks(all.begin(), all.begin() + all.size() / BLOCK * BLOCK);
            EXPECT_EQ(linked.Target->Bytes(), Blocks_Of(whole_blocks)) << c.Name << " after " << all.size();
        }
        ASSERT_EQ(linked.Stream->Unlink_Stream(nullptr), S_OK) << c.Name;
        EXPECT_EQ(linked.Target->Bytes(), Blocks_Of(all)) << c.Name;
    }
}

TEST(CStream, LastBlockHeaderStillSaysAWholeBlock)
{
    Linked linked;
    ASSERT_EQ(linked.Write({0x42}), S_OK);
    ASSERT_EQ(linked.Stream->Unlink_Stream(nullptr), S_OK);
    const Bytes& bytes = linked.Target->Bytes();
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(Read_LE32(bytes.data() + 4), 65536u);
    // The first header word is the packed size, so it alone tells where the block ends.
    EXPECT_EQ(bytes.size(), 8 + Read_LE32(bytes.data()));
}

// Reads of every size come back the same, across block edges, including an
// incompressible block larger packed than plain.
TEST(CStream, ReadsGiveBackWhatWasWritten)
{
    // The noise begins 18,928 bytes into the third block, fills the rest of it and makes up the
    // whole of the fourth, which is short.
    Bytes data = Object_Like(150000);
    const Bytes noise = Noise(BLOCK);
    data.insert(data.end(), noise.begin(), noise.end());
    const Bytes stream = Blocks_Of(data);

    // A piece of 65,535 meets each block edge one byte further along in the read, and one of
    // 70,000 always needs more than one block.
    for (const size_t piece : {size_t(1), size_t(4), size_t(1000), size_t(65535), size_t(65536), size_t(70000),
                               data.size()}) {
        Linked linked(stream);
        Bytes back;
        for (size_t at = 0; at < data.size(); at += piece) {
            Bytes part;
            ASSERT_EQ(linked.Read(part, std::min(piece, data.size() - at)), S_OK) << piece << " at " << at;
            back.insert(back.end(), part.begin(), part.end());
        }
        EXPECT_EQ(back, data) << piece;
        Bytes past;
        EXPECT_EQ(linked.Read(past, 1), E_FAIL) << piece;
    }
}

TEST(CStream, IncompressibleBlockFitsThePackedBuffer)
{
    const Bytes noise = Noise(BLOCK, 11);
    Linked writer;
    ASSERT_EQ(writer.Write(noise), S_OK);
    // No unlinking is needed before looking: the write filled the block exactly, so it has already
    // gone out.
    const Bytes& bytes = writer.Target->Bytes();
    const uint32_t packed = Read_LE32(bytes.data());
    // A reader must therefore accept a packed size above 65,536, up to the worst case; the damaged
    // blocks below go one past that limit.
    EXPECT_GT(packed, uint32_t(BLOCK));
    EXPECT_LE(packed, uint32_t(LZO_Worst_Case(BLOCK)));

    Linked reader(bytes);
    Bytes back;
    ASSERT_EQ(reader.Read(back, noise.size()), S_OK);
    EXPECT_EQ(back, noise);
}

// The block's byte count is what it unpacks to, not its header's: a read past
// the last written byte fails even though the header says 65,536.
TEST(CStream, ReadPastTheLastWrittenByteFails)
{
    const Bytes data = Object_Like(10);
    Bytes back;
    // One byte too many, as many as the header claims, and more than one block could hold.
    for (const size_t asked : {size_t(11), size_t(BLOCK), size_t(100000)}) {
        Linked linked(Blocks_Of(data));
        EXPECT_EQ(linked.Read(back, asked), E_FAIL) << asked;
    }

    Linked again(Blocks_Of(data));
    ASSERT_EQ(again.Read(back, 10), S_OK);
    EXPECT_EQ(back, data);
    EXPECT_EQ(again.Read(back, 1), E_FAIL);
}

TEST(CStream, DamagedBlocksAreRefused)
{
    const Bytes data = Object_Like(5000);
    const Bytes good = Blocks_Of(data);
    const uint32_t n = Read_LE32(good.data());
    const auto with = [&](const std::function<void(Bytes&)>& change) {
        Bytes bytes = good;
        change(bytes);
        return bytes;
    };
    // 65,537 bytes packed under a header that says one block.
    Bytes oversize = Object_Like(BLOCK + 1);
    // Both header words are in range here, so the extra byte shows only while unpacking, which
    // must stop at the end of the block buffer.
    oversize = Block_Of(oversize.data(), BLOCK + 1);

    const struct Case {
        const char* Name;
        Bytes Stream;
    } cases[] = {
        {"no block at all", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 5)},
        {"packed bytes cut short", Bytes(good.begin(), good.end() - 1)},
        {"packed size 0", with([](Bytes& b) { Write_LE32(b.data(), 0); })},
        {"packed size above the packed buffer",
         with([](Bytes& b) {
             Write_LE32(b.data(), uint32_t(LZO_Worst_Case(BLOCK)) + 1);
             // The added bytes keep the case from being one of packed bytes cut short: the size
             // itself must be refused.
             b.resize(80000);
         })},
        {"unpacked size above a block", with([](Bytes& b) { Write_LE32(b.data() + 4, 65537); })},
        {"end mark missing",
         with([&](Bytes& b) {
             // Size and data shrink together, so the packed bytes are read in full and the failure
             // comes from unpacking them.
             Write_LE32(b.data(), n - 1);
             b.pop_back();
         })},
        {"data unpacking past a block", oversize},
    };
    for (const Case& c : cases) {
        Linked linked(c.Stream);
        Bytes back;
        // Asking for one byte is enough, as a block has to be unpacked before any of it can be
        // handed out.
        EXPECT_EQ(linked.Read(back, 1), E_FAIL) << c.Name;
    }

    Linked failing(good);
    // Offset 10 lies past the 8-byte header, so the header is read and the packed bytes fail. The
    // linked stream's own error comes back, not E_FAIL.
    failing.Target->Fail_Reads_At(10, STG_E_READFAULT);
    Bytes back;
    EXPECT_EQ(failing.Read(back, 1), STG_E_READFAULT);
}

// One direction per object; Seek and SetSize pass on only before the first
// transfer.
TEST(CStream, DirectionIsFixedByTheFirstTransfer)
{
    const Bytes stream = Blocks_Of(Object_Like(100));
    uint8_t byte = 0;
    {
        Linked linked(stream);
        uint64_t at = 0;
        EXPECT_EQ(linked.Stream->Seek(4, STREAM_SEEK_SET, &at), S_OK);
        EXPECT_EQ(at, 4u);
        EXPECT_EQ(linked.Target->Position(), 4u);
        EXPECT_EQ(linked.Stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
        // The size is set to what it already is, so the blocks are still there for the read that
        // follows.
        EXPECT_EQ(linked.Stream->SetSize(stream.size()), S_OK);
        ASSERT_EQ(linked.Stream->Read(&byte, 1, nullptr), S_OK);
        EXPECT_EQ(linked.Stream->Write(&byte, 1, nullptr), E_FAIL);
        EXPECT_EQ(linked.Stream->Seek(0, STREAM_SEEK_SET, nullptr), E_FAIL);
        EXPECT_EQ(linked.Stream->SetSize(0), E_FAIL);
    }
    {
        // An empty write is enough to make a writer.
        Linked linked;
        ASSERT_EQ(linked.Stream->Write(&byte, 0, nullptr), S_OK);
        // The refusal comes from the direction, not from an empty stream: Seek and SetSize, which
        // worked before a transfer above, are refused as well.
        EXPECT_EQ(linked.Stream->Read(&byte, 1, nullptr), E_FAIL);
        EXPECT_EQ(linked.Stream->Seek(0, STREAM_SEEK_SET, nullptr), E_FAIL);
        EXPECT_EQ(linked.Stream->SetSize(0), E_FAIL);
        EXPECT_TRUE(linked.Target->Bytes().empty());
    }
}

TEST(CStream, BadArgumentsAndMissingLink)
{
    Linked linked;
    uint8_t byte = 0;
    uint32_t done = 5;
    EXPECT_EQ(linked.Stream->Write(nullptr, 1, &done), E_POINTER);
    EXPECT_EQ(linked.Stream->Read(nullptr, 1, &done), E_POINTER);
    // 0x80000000 is the first length that does not fit a signed 32-bit integer.
    EXPECT_EQ(linked.Stream->Write(&byte, 0x80000000u, &done), E_INVALIDARG);
    EXPECT_EQ(linked.Stream->Read(&byte, 0x80000000u, &done), E_INVALIDARG);
    // Refused arguments leave the count alone, unlike a failed read, which sets it to 0. They fix
    // no direction either: this stream still takes a write further down.
    EXPECT_EQ(done, 5u);

    ComPtr<CStreamClass> unlinked(new CStreamClass);
    EXPECT_EQ(unlinked->Write(&byte, 1, nullptr), E_FAIL);
    EXPECT_EQ(unlinked->Read(&byte, 1, nullptr), E_FAIL);
    EXPECT_EQ(unlinked->Unlink_Stream(nullptr), E_FAIL);
    // Calls passed on to no stream answer E_POINTER.
    STATSTG stat;
    IStream* clone = nullptr;
    const std::function<HRESULT(CStreamClass&)> passed_on[] = {
        [](CStreamClass& s) { return s.Seek(0, STREAM_SEEK_SET, nullptr); },
        [](CStreamClass& s) { return s.SetSize(0); },
        [](CStreamClass& s) { return s.CopyTo(nullptr, 1, nullptr, nullptr); },
        [](CStreamClass& s) { return s.Commit(STGC_DEFAULT); },
        [](CStreamClass& s) { return s.Revert(); },
        [](CStreamClass& s) { return s.LockRegion(0, 1, 0); },
        [](CStreamClass& s) { return s.UnlockRegion(0, 1, 0); },
        [&](CStreamClass& s) { return s.Stat(&stat, STATFLAG_NONAME); },
        [&](CStreamClass& s) { return s.Clone(&clone); },
    };
    for (size_t i = 0; i < std::size(passed_on); ++i) {
        EXPECT_EQ(passed_on[i](*unlinked.Get()), E_POINTER) << i;
    }
    // Linked, they reach the linked stream at any time.
    ASSERT_EQ(linked.Stream->Write(&byte, 1, nullptr), S_OK);
    // This is the memory stream's own answer; E_POINTER would mean that the call had not reached
    // it.
    EXPECT_EQ(linked.Stream->LockRegion(0, 1, 0), STG_E_INVALIDFUNCTION);
    ASSERT_EQ(linked.Stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    // The size is that of the linked stream, where the byte written above has not arrived yet.
    EXPECT_EQ(stat.cbSize, 0u);
    // Commit does not write the pending block.
    EXPECT_EQ(linked.Stream->Commit(STGC_DEFAULT), S_OK);
    EXPECT_TRUE(linked.Target->Bytes().empty());
}

TEST(CStream, LinkingAndUnlinking)
{
    Linked linked;
    StreamRef other;
    EXPECT_EQ(linked.Stream->Link_Stream(nullptr), E_POINTER);
    // A second link is refused while the first holds, and the first stays in place, as the
    // unlinking below shows.
    EXPECT_EQ(linked.Stream->Link_Stream(other), E_FAIL);

    // The out pointer receives the linked stream with a reference of its own.
    IStream* handed = nullptr;
    ASSERT_EQ(linked.Stream->Unlink_Stream(&handed), S_OK);
    EXPECT_EQ(handed, static_cast<IStream*>(linked.Target.Stream));
    // Gives back the extra reference; the linked stream would otherwise outlive the test.
    handed->Release();
    EXPECT_EQ(linked.Stream->Unlink_Stream(nullptr), E_FAIL);

    // An object that is no stream links nothing.
    struct NoStream final : IUnknown {
        // Link_Stream gets no IStream from this object. It lives on the stack, so its counts are
        // constants and nothing is deleted.
        HRESULT QueryInterface(const IID&, void** out) override
        {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
    } no_stream;
    ComPtr<CStreamClass> odd(new CStreamClass);
    // S_OK does not prove that a stream is linked: the calls below answer E_FAIL, just as on an
    // object never linked.
    EXPECT_EQ(odd->Link_Stream(&no_stream), S_OK);
    uint8_t byte = 0;
    EXPECT_EQ(odd->Write(&byte, 1, nullptr), E_FAIL);
    EXPECT_EQ(odd->Read(&byte, 1, nullptr), E_FAIL);
    EXPECT_EQ(odd->Unlink_Stream(nullptr), E_FAIL);
}

// A failure writing the last block is the answer of Unlink_Stream, which
// keeps the stream linked; the bytes are not written twice.
TEST(CStream, FailingLinkedStreamIsReported)
{
    {
        Linked linked;
        linked.Target->Fail_Writes_At(0, STG_E_MEDIUMFULL);
        // Ten bytes are only held back, so the write succeeds and the failure waits for the
        // unlinking.
        ASSERT_EQ(linked.Write(Object_Like(10)), S_OK);
        EXPECT_EQ(linked.Stream->Unlink_Stream(nullptr), STG_E_MEDIUMFULL);
        linked.Target->Fail_Writes_At(UINT64_MAX, S_OK);
        // Success shows that the stream was still linked, since unlinking with no link answers
        // E_FAIL. The pending block was given up at the first attempt, so the ten bytes are lost.
        EXPECT_EQ(linked.Stream->Unlink_Stream(nullptr), S_OK);
        EXPECT_TRUE(linked.Target->Bytes().empty());
    }
    {
        // A block that fills during a write fails that write.
        Linked linked;
        // Offset 4 falls inside the 8-byte header of the first block.
        linked.Target->Fail_Writes_At(4, STG_E_MEDIUMFULL);
        EXPECT_EQ(linked.Write(Object_Like(BLOCK)), STG_E_MEDIUMFULL);
    }
    {
        Linked linked;
        // Nothing has been written, so the error can only come from the commit that Unlink_Stream
        // makes on the linked stream. That failure keeps the link too.
        linked.Target->Fail_Commits(STG_E_WRITEFAULT);
        EXPECT_EQ(linked.Stream->Unlink_Stream(nullptr), STG_E_WRITEFAULT);
        linked.Target->Fail_Commits(S_OK);
        EXPECT_EQ(linked.Stream->Unlink_Stream(nullptr), S_OK);
    }
}

// Released while linked, a writer writes its last block itself.
TEST(CStream, DestructorWritesTheLastBlock)
{
    const Bytes data = Object_Like(300);
    StreamRef target;
    {
        ComPtr<CStreamClass> stream(new CStreamClass);
        ASSERT_EQ(stream->Link_Stream(target), S_OK);
        ASSERT_EQ(stream->Write(data.data(), static_cast<uint32_t>(data.size()), nullptr), S_OK);
        EXPECT_TRUE(target->Bytes().empty());
    }
    EXPECT_EQ(target->Bytes(), Blocks_Of(data));
}

TEST(CStream, InterfacesAndCounts)
{
    // The module count is compared with its value before, as other objects may be holding
    // references.
    const int32_t module_before = ModuleReferences.load();
    CStreamClass* object = new CStreamClass;
    // A new object starts with no reference, so the first AddRef answers 1. A raw pointer is used
    // to keep the counts in the test's hands.
    EXPECT_EQ(object->AddRef(), 1u);
    EXPECT_EQ(ModuleReferences.load(), module_before + 1);

    const struct {
        IID Iid;
        void* Face;
    } faces[] = {
        {IID_IUnknown, static_cast<IStream*>(object)},
        {IID_IStream, static_cast<IStream*>(object)},
        {IID_ILinkStream, static_cast<ILinkStream*>(object)},
        {IID_ISequentialStream, nullptr},
        {IID_IPersistStream, nullptr},
    };
    for (const auto& face : faces) {
        // Starts out non-null, so a refused query is seen to clear it. ISequentialStream is
        // refused even though IStream derives from it.
        void* out = object;
        EXPECT_EQ(object->QueryInterface(face.Iid, &out), face.Face != nullptr ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(out, face.Face);
        if (out != nullptr) {
            // The answer 1 shows that the query took exactly one reference, and that all faces
            // share one count.
            EXPECT_EQ(static_cast<IUnknown*>(static_cast<IStream*>(object))->Release(), 1u);
        }
    }
    EXPECT_EQ(object->QueryInterface(IID_IStream, nullptr), E_POINTER);
    // The module counts the object once, however many references were taken on it.
    EXPECT_EQ(ModuleReferences.load(), module_before + 1);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(ModuleReferences.load(), module_before);
}

}  // namespace
