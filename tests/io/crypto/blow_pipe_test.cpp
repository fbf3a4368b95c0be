/*
 * Checks the Blowfish pipe and straw against a plain reference that ciphers whole 8-byte groups
 * and copies a short tail unchanged. A pipe pushes data into a BufferPipe and a straw pulls it
 * from a BufferStraw, so the tests link the two ends, set the key, and then move data in uneven
 * pieces. How the data is cut must not change the bytes that come out. Without a key both filters
 * hand data through as it is.
 */
#include "io/crypto/blow_pipe.h"
#include "io/crypto/blow_straw.h"

#include "io/stream/buffer_pipe.h"
#include "io/stream/buffer_straw.h"
#include "platform/cipher/blowfish_component.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// 56 bytes, or 448 bits, is the longest key Blowfish takes.
const uint8_t KEY[56] = {
    0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x01,
    0x12, 0x23, 0x34, 0x45, 0x56, 0x67, 0x78, 0x89, 0x9A, 0xAB, 0xBC, 0xCD, 0xDE, 0xEF, 0xF1, 0x02,
    0x13, 0x24, 0x35, 0x46, 0x57, 0x68, 0x79, 0x8A, 0x9B, 0xAC, 0xBD, 0xCE, 0xDF, 0xE0, 0xF2, 0x03,
    0x14, 0x25, 0x36, 0x47, 0x58, 0x69, 0x7A, 0x8B,
};

std::vector<uint8_t> Plain(size_t n)
{
    std::vector<uint8_t> v(n);
    // 29 is odd, so byte values repeat only after 256 positions. A group that is lost or put in
    // the wrong place therefore shows in the comparison.
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 29 + 7);
    return v;
}

// ECB over whole groups, a short tail unchanged: what both filters produce.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& in, bool decrypt)
{
    BlowfishComponent* bf = BlowfishComponent::Create();
    bf->Set_Key(KEY, 56);
    std::vector<uint8_t> out = in;
    // For 45 bytes the loop ciphers offsets 0 to 39 in place and leaves the last 5 as copied.
    for (size_t i = 0; i + 8 <= out.size(); i += 8) {
        if (decrypt) bf->Decrypt(&out[i], &out[i]);
        else bf->Encrypt(&out[i], &out[i]);
    }
    bf->Release();
    return out;
}

TEST(BlowPipe, PassesThroughWithoutAKey)
{
    const auto data = Plain(21);
    std::vector<uint8_t> out(64);
    BufferPipe sink(out.data(), int32_t(out.size()));
    BlowPipe pipe(BlowPipe::ENCRYPT);
    pipe.Put_To(&sink);
    EXPECT_EQ(pipe.Put(data.data(), 21), 21);
    EXPECT_EQ(std::memcmp(out.data(), data.data(), 21), 0);
    pipe.Key(nullptr, 56);
    pipe.Key(KEY, 0);
    // Neither a null key nor a zero length creates a cipher, so the pipe stays in pass-through.
    EXPECT_EQ(pipe.BF, nullptr);
}

TEST(BlowPipe, GroupsAcrossPiecesAndFlushTheTail)
{
    const auto data = Plain(45);
    const auto expected = Reference(data, false);
    for (const std::vector<int>& pieces : {std::vector<int>{45}, {1}, {3, 5, 1, 11}, {7, 9}}) {
        std::vector<uint8_t> out(64, 0xEE);
        BufferPipe sink(out.data(), int32_t(out.size()));
        BlowPipe pipe(BlowPipe::ENCRYPT);
        pipe.Put_To(&sink);
        pipe.Key(KEY, 56);
        int32_t put = 0;
        size_t pos = 0;
        for (size_t k = 0; pos < data.size(); ++k) {
            // Piece sizes are used in rotation until the data runs out; 3, 5, 1, 11 first
            // completes a group exactly, then starts one and overruns it.
            const size_t n = std::min(size_t(pieces[k % pieces.size()]), data.size() - pos);
            put += pipe.Put(&data[pos], int32_t(n));
            pos += n;
        }
        EXPECT_EQ(put, 40);                   // the 5-byte tail is held
        EXPECT_EQ(sink.Index, 40);
        EXPECT_EQ(pipe.Flush(), 5);           // and leaves unchanged
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 45), expected) << pieces[0];
    }
}

TEST(BlowPipe, DecipherRestoresThePlainText)
{
    const auto data = Plain(30);
    const auto cipher = Reference(data, false);
    std::vector<uint8_t> out(30);
    BufferPipe sink(out.data(), 30);
    BlowPipe pipe(BlowPipe::DECRYPT);
    pipe.Put_To(&sink);
    pipe.Key(KEY, 56);
    pipe.Put(cipher.data(), 30);
    // 30 bytes are three groups and a 6-byte tail, and End has to push that tail out.
    pipe.End();
    EXPECT_EQ(out, data);
}

TEST(BlowStraw, PassesThroughWithoutAKey)
{
    const auto data = Plain(13);
    BufferStraw source(data.data(), 13);
    BlowStraw straw(BlowStraw::DECRYPT);
    straw.Get_From(&source);
    std::vector<uint8_t> out(20);
    EXPECT_EQ(straw.Get(out.data(), 20), 13);
    EXPECT_EQ(std::memcmp(out.data(), data.data(), 13), 0);
}

TEST(BlowStraw, OddReadsDecipherWholeGroupsAndKeepTheShortTail)
{
    const auto data = Plain(45);
    const auto cipher = Reference(data, false);
    for (const std::vector<int>& reads : {std::vector<int>{64}, {1}, {3, 8, 5, 16}, {9}}) {
        BufferStraw source(cipher.data(), 45);
        BlowStraw straw(BlowStraw::DECRYPT);
        straw.Get_From(&source);
        straw.Key(KEY, 56);
        std::vector<uint8_t> out;
        for (size_t k = 0;; ++k) {
            uint8_t buf[64];
            const int32_t got = straw.Get(buf, reads[k % reads.size()]);
            // A count of 0 marks the end of the data; shorter counts than asked for are normal
            // near it.
            if (got == 0) break;
            out.insert(out.end(), buf, buf + got);
        }
        EXPECT_EQ(out, data) << reads[0];
    }
}

TEST(BlowStraw, PullsWholeGroupsFromItsSource)
{
    const auto data = Plain(64);
    BufferStraw source(data.data(), 64);
    BlowStraw straw(BlowStraw::ENCRYPT);
    straw.Get_From(&source);
    straw.Key(KEY, 56);
    uint8_t buf[16];
    EXPECT_EQ(straw.Get(buf, 3), 3);
    // Three bytes asked for cost one whole group and leave 5 over. The next 6 use those and one
    // byte of a second group, leaving 7; the last 16 need two more groups, hence 8, 16 and 32.
    EXPECT_EQ(source.Index, 8);
    EXPECT_EQ(straw.Get(buf, 6), 6);
    EXPECT_EQ(source.Index, 16);
    EXPECT_EQ(straw.Get(buf, 16), 16);
    EXPECT_EQ(source.Index, 32);
    const auto expected = Reference(data, false);
    // 3 + 6 = 9 bytes were handed out before this read.
    EXPECT_EQ(std::memcmp(buf, &expected[9], 16), 0);
}

} // namespace
