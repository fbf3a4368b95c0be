#include "objects/core/crc_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

int32_t Crc_Of(const Bytes& bytes)
{
    CRCAccumulator crc;
    crc.Add_Buffer(bytes.data(), int32_t(bytes.size()));
    return crc.Value();
}

// Writes the bytes in pieces of the given lengths (the rest, if any, in one
// last piece) and answers the CRC the stream leaves.
int32_t Crc_In_Pieces(const Bytes& bytes, const std::vector<uint32_t>& pieces)
{
    CRCAccumulator crc;
    {
        CRCStream stream(crc);
        size_t at = 0;
        for (uint32_t piece : pieces) {
            uint32_t done = 99;
            EXPECT_EQ(stream.Write(bytes.data() + at, piece, &done), piece > 0 ? S_OK : S_FALSE);
            EXPECT_EQ(done, piece);
            at += piece;
        }
        if (at < bytes.size()) {
            EXPECT_EQ(stream.Write(bytes.data() + at, uint32_t(bytes.size() - at), nullptr), S_OK);
        }
    }
    return crc.Value();
}

// The zlib check value of "12345678": a whole number of four-byte groups,
// so the accumulator's value is zlib's.
TEST(CRCStream, HandsOnTheBytesInOrder)
{
    const Bytes digits = {'1', '2', '3', '4', '5', '6', '7', '8'};
    EXPECT_EQ(uint32_t(Crc_In_Pieces(digits, {3, 0, 1, 2})), 0x9AE0DAAFu);
    EXPECT_EQ(uint32_t(Crc_In_Pieces(digits, {8})), 0x9AE0DAAFu);
    EXPECT_EQ(Crc_In_Pieces({}, {}), 0);
}

// Any split, around the staging buffer's size too, gives the CRC of the
// whole buffer added at once.
TEST(CRCStream, EverySplitGivesTheWholeBuffersCrc)
{
    constexpr uint32_t B = CRCStream::BUFFER_SIZE;
    Bytes bytes(3 * B + 17);
    std::iota(bytes.begin(), bytes.end(), uint8_t(7));
    const int32_t whole = Crc_Of(bytes);
    const std::vector<std::vector<uint32_t>> splits = {
        {},
        {1},
        {1, 2, 3, 4, 5, 6, 7},
        {B - 1, 1, 1},
        {B, B},
        {B - 3, B + 5},
        {1, 2 * B + 9},
        {uint32_t(bytes.size())},
        {0, 0, 5, 0, B},
    };
    for (const auto& split : splits) {
        SCOPED_TRACE(::testing::PrintToString(split));
        EXPECT_EQ(Crc_In_Pieces(bytes, split), whole);
    }
}

// Staged bytes reach the accumulator at Flush; the stream goes on after it.
TEST(CRCStream, FlushHandsOnWhatIsStaged)
{
    const Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    CRCAccumulator crc;
    CRCStream stream(crc);
    ASSERT_EQ(stream.Write(bytes.data(), 5, nullptr), S_OK);
    EXPECT_EQ(crc.Value(), 0);
    stream.Flush();
    EXPECT_EQ(crc.Value(), Crc_Of({1, 2, 3, 4, 5}));
    ASSERT_EQ(stream.Write(bytes.data() + 5, 4, nullptr), S_OK);
    stream.Flush();
    EXPECT_EQ(crc.Value(), Crc_Of(bytes));
}

TEST(CRCStream, OnlyWritesAreTaken)
{
    CRCAccumulator crc;
    CRCStream stream(crc);
    uint32_t done = 5;
    EXPECT_EQ(stream.Write(nullptr, 4, &done), E_POINTER);
    EXPECT_EQ(done, 0u);
    uint8_t byte = 0;
    done = 5;
    EXPECT_EQ(stream.Read(&byte, 1, &done), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(stream.Seek(0, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream.SetSize(0), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream.Commit(STGC_DEFAULT), STG_E_INVALIDFUNCTION);
    STATSTG stat;
    EXPECT_EQ(stream.Stat(&stat, STATFLAG_NONAME), STG_E_INVALIDFUNCTION);
    IStream* clone = &stream;
    EXPECT_EQ(stream.Clone(&clone), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(clone, nullptr);

    void* face = nullptr;
    EXPECT_EQ(stream.QueryInterface(IID_IStream, &face), S_OK);
    EXPECT_EQ(face, static_cast<IStream*>(&stream));
    stream.Flush();
    EXPECT_EQ(crc.Value(), 0);
}

}  // namespace
