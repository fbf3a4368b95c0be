/*
 * Drives a MemoryStream through its COM interface and checks results, counts, position and stored
 * bytes together. StreamRef owns one count of a new stream and gives it back when the test ends.
 * Read_All turns a Read into a byte list that can be compared. Steps within a test depend on the
 * position and bytes left by the steps before them, so reordering them changes the expected
 * values.
 */
#include "platform/com/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/memory_stream_ref.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The fill byte and the odd starting count are markers: a Read that leaves the count unset resizes
// the result to 12345 bytes, and one that counts bytes it did not store shows 0xEE. Failing reads
// must set the count too.
Bytes Read_All(IStream* stream, uint32_t count, HRESULT expected = S_OK)
{
    Bytes bytes(count, 0xEE);
    uint32_t done = 12345;
    EXPECT_EQ(stream->Read(bytes.data(), count, &done), expected);
    bytes.resize(done);
    return bytes;
}

TEST(MemoryStream, ReadsWritesAndSeeks)
{
    StreamRef stream(Bytes{1, 2, 3, 4, 5});
    EXPECT_EQ(Read_All(stream, 2), (Bytes{1, 2}));

    uint64_t at = 0;
    // One back from the end of five bytes is position 4, so a single byte is left.
    ASSERT_EQ(stream->Seek(-1, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at, 4u);
    EXPECT_EQ(Read_All(stream, 3), (Bytes{5}));  // the end: short, still a success
    EXPECT_EQ(Read_All(stream, 3), Bytes{});

    // A write past the end leaves zeros in the gap.
    ASSERT_EQ(stream->Seek(2, STREAM_SEEK_CUR, &at), S_OK);
    // Seeking past the end is allowed: 5 + 2 = 7, while the size stays 5 until the write.
    EXPECT_EQ(at, 7u);
    const uint8_t tail[2] = {8, 9};
    uint32_t done = 0;
    ASSERT_EQ(stream->Write(tail, 2, &done), S_OK);
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(stream->Bytes(), (Bytes{1, 2, 3, 4, 5, 0, 0, 8, 9}));

    // From position 9, ten back would be -1, before the start. Origin 3 is none of SET, CUR and
    // END. Both are refused and must leave the position at 9.
    EXPECT_EQ(stream->Seek(-10, STREAM_SEEK_CUR, &at), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(0, 3, &at), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Position(), 9u);

    ASSERT_EQ(stream->SetSize(3), S_OK);
    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize, 3u);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    EXPECT_EQ(stat.pwcsName, nullptr);
    EXPECT_EQ(stream->Stat(nullptr, 0), E_POINTER);
}

TEST(MemoryStream, CopiesAndClones)
{
    StreamRef source(Bytes{1, 2, 3, 4, 5, 6});
    StreamRef target;
    ASSERT_EQ(source->Seek(1, STREAM_SEEK_SET, nullptr), S_OK);
    uint64_t read = 0;
    uint64_t written = 0;
    ASSERT_EQ(source->CopyTo(target, 3, &read, &written), S_OK);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(target->Bytes(), (Bytes{2, 3, 4}));
    // The first copy moved the source from 1 to 4, so two of its six bytes remain, and they are
    // appended at the target's position 3.
    ASSERT_EQ(source->CopyTo(target, 100, &read, &written), S_OK);  // up to the end
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(target->Bytes(), (Bytes{2, 3, 4, 5, 6}));

    IStream* clone = nullptr;
    ASSERT_EQ(target->Clone(&clone), S_OK);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(target->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    const uint8_t other = 0x77;
    ASSERT_EQ(target->Write(&other, 1, nullptr), S_OK);
    // The clone kept its own bytes and position.
    EXPECT_EQ(Read_All(clone, 4), Bytes{});
    ASSERT_EQ(clone->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(Read_All(clone, 1), Bytes{2});
    // No StreamRef holds the clone, so it is released by hand; 0 proves this was its last count.
    EXPECT_EQ(clone->Release(), 0u);

    EXPECT_EQ(source->Commit(0), S_OK);
    EXPECT_EQ(source->Revert(), S_OK);
    EXPECT_EQ(source->LockRegion(0, 1, 0), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(source->UnlockRegion(0, 1, 0), STG_E_INVALIDFUNCTION);
}

TEST(MemoryStream, AnswersItsInterfacesAndCounts)
{
    StreamRef stream;
    for (const IID& iid : {IID_IUnknown, IID_ISequentialStream, IID_IStream}) {
        void* object = nullptr;
        ASSERT_EQ(stream->QueryInterface(iid, &object), S_OK);
        EXPECT_EQ(object, static_cast<IStream*>(stream.Stream));
        // Each successful query adds a count, and giving it back returns to the one StreamRef
        // holds.
        EXPECT_EQ(stream->Release(), 1u);
    }
    // Starts non-null so that the check for null proves a refused query clears it.
    void* object = &object;
    EXPECT_EQ(stream->QueryInterface(IID_IPersistStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(stream->QueryInterface(IID_IStream, nullptr), E_POINTER);
    EXPECT_EQ(stream->AddRef(), 2u);
    EXPECT_EQ(stream->Release(), 1u);
}

TEST(MemoryStream, InjectedFailuresStartAtTheirPosition)
{
    StreamRef stream(Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    // A read fails if it would touch byte 4 or later. From position 3, two bytes reach it and
    // nothing is delivered; one byte ends just before it and succeeds.
    stream->Fail_Reads_At(4, STG_E_READFAULT);
    EXPECT_EQ(Read_All(stream, 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(Read_All(stream, 2, STG_E_READFAULT), Bytes{});  // would take byte 4
    EXPECT_EQ(stream->Position(), 3u);
    EXPECT_EQ(Read_All(stream, 1), (Bytes{4}));
    EXPECT_EQ(Read_All(stream, 1, STG_E_READFAULT), Bytes{});

    StreamRef written;
    written->Fail_Writes_At(2, STG_E_WRITEFAULT);
    const uint8_t bytes[3] = {1, 2, 3};
    uint32_t done = 9;
    // The refused write stores none of its three bytes, so the next one still starts at 0 and ends
    // exactly at the limit.
    EXPECT_EQ(written->Write(bytes, 3, &done), STG_E_WRITEFAULT);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(written->Write(bytes, 2, &done), S_OK);
    EXPECT_EQ(written->Bytes(), (Bytes{1, 2}));

    StreamRef cut(Bytes{1, 2, 3, 4, 5, 6});
    // Unlike an injected failure, a short read reports S_OK with fewer bytes, then with none.
    cut->Short_Reads_At(2);
    EXPECT_EQ(Read_All(cut, 4), (Bytes{1, 2}));
    EXPECT_EQ(Read_All(cut, 4), Bytes{});
}

}  // namespace
