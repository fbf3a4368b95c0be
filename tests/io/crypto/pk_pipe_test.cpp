/*
 * Checks that the pipe (push) and straw (pull) forms of the public-key filter produce and accept
 * the same stream: an 80-byte enciphered key block, then data in 8-byte Blowfish groups, then a
 * tail of under 8 bytes left plain. Constructor argument 0 makes a filter encipher and 1 makes it
 * decipher. The tests link a filter to memory buffers first, then set the key, then move bytes;
 * pipes need a final flush to release the tail. Enciphering uses the Slow key of the shared test
 * pair and deciphering the Fast one.
 */
#include "io/crypto/pk_pipe.h"
#include "io/crypto/pk_straw.h"

#include "io/stream/buffer_pipe.h"
#include "io/stream/buffer_straw.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/test_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> Data(size_t n)
{
    std::vector<uint8_t> v(n);
    // Multiplying by an odd number modulo 256 gives 256 different values before repeating (5, 18,
    // 31, ...), so a shifted, dropped or swapped byte shows up in a comparison.
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 13 + 5);
    return v;
}

// Enciphers with the private key, as enciphered archives are written.
std::vector<uint8_t> Encipher(const std::vector<uint8_t>& plain, const std::vector<int>& pieces = {1 << 20})
{
    RandomStraw rnd;
    // The output is 80 bytes longer than the input, so 256 spare bytes are ample.
    std::vector<uint8_t> out(plain.size() + 256);
    BufferPipe sink(out.data(), int32_t(out.size()));
    PKPipe pipe(0, rnd);
    pipe.Put_To(&sink);
    pipe.Key(&Test_Key_Pair().Slow);
    size_t pos = 0;
    // Piece sizes are reused in rotation until the input runs out: {7, 80, 3} sends 7, 80, 3, 7
    // and so on, the last piece being cut to what remains. The default single piece of 1 << 20
    // sends inputs up to that size in one Put.
    for (size_t k = 0; pos < plain.size(); ++k) {
        const size_t n = std::min(size_t(pieces[k % pieces.size()]), plain.size() - pos);
        pipe.Put(&plain[pos], int32_t(n));
        pos += n;
    }
    // Without this the last size % 8 bytes would still be held back and missing from the sink's
    // count, which sets the length returned below.
    pipe.Flush();
    out.resize(size_t(sink.Index));
    return out;
}

// Drains the straw until a Get returns 0, cycling through the read sizes. No size may exceed the
// 512-byte local buffer.
std::vector<uint8_t> Read_All(Straw& straw, const std::vector<int>& reads)
{
    std::vector<uint8_t> out;
    for (size_t k = 0;; ++k) {
        uint8_t buf[512];
        const int32_t got = straw.Get(buf, reads[k % reads.size()]);
        if (got == 0) break;
        out.insert(out.end(), buf, buf + got);
    }
    return out;
}

TEST(PKFilters, WithoutAKeyBytesPassUnchanged)
{
    RandomStraw rnd;
    const auto data = Data(21);
    std::vector<uint8_t> out(32);
    BufferPipe sink(out.data(), 32);
    PKPipe pipe(0, rnd);
    pipe.Put_To(&sink);
    EXPECT_EQ(pipe.Put(data.data(), 21), 21);
    EXPECT_EQ(std::memcmp(out.data(), data.data(), 21), 0);
    EXPECT_EQ(pipe.Encrypted_Key_Length(), 0);
    EXPECT_EQ(pipe.Plain_Key_Length(), 0);

    BufferStraw source(data.data(), 21);
    PKStraw straw(1, rnd);
    straw.Get_From(&source);
    EXPECT_EQ(Read_All(straw, {5}), data);

    // A key too small to encipher anything counts as no key.
    PKey tiny;
    BufferStraw again(data.data(), 21);
    PKStraw small(1, rnd);
    small.Get_From(&again);
    small.Key(&tiny);
    EXPECT_EQ(Read_All(small, {64}), data);
}

TEST(PKFilters, EncipheringPipeWritesKeyBlockThenData)
{
    RandomStraw rnd;
    PKPipe pipe(0, rnd);
    pipe.Key(&Test_Key_Pair().Slow);
    // The lengths are known once the key is set, before any data moves. With 39-byte plain and
    // 40-byte cipher blocks, 56 key bytes need two blocks: 2 * 39 = 78 plain, 2 * 40 = 80
    // enciphered.
    EXPECT_EQ(pipe.Encrypted_Key_Length(), 80);
    EXPECT_EQ(pipe.Plain_Key_Length(), 78);

    const auto data = Data(45);
    const auto cipher = Encipher(data);
    EXPECT_EQ(cipher.size(), 80u + 45u);
    // The key block deciphers with the public key to 56 key bytes and zeros.
    uint8_t plain[78];
    ASSERT_EQ(Test_Key_Pair().Fast.Decrypt(cipher.data(), 80, plain), 78);
    for (int i = 56; i < 78; ++i) EXPECT_EQ(plain[i], 0) << i;
    // Whole groups are enciphered, the 5-byte tail left as it was.
    EXPECT_NE(std::memcmp(&cipher[80], data.data(), 40), 0);
    EXPECT_EQ(std::memcmp(&cipher[120], &data[40], 5), 0);
    // Two streams never share a Blowfish key.
    EXPECT_NE(Encipher(data), cipher);
}

TEST(PKFilters, PipeToStrawRoundTrip)
{
    const auto data = Data(301);
    // 301 is 37 groups of 8 plus 5, so each run covers a plain tail as well. Cutting the input
    // differently must not move the group boundaries.
    for (const std::vector<int>& pieces : {std::vector<int>{301}, {1}, {7, 80, 3}}) {
        const auto cipher = Encipher(data, pieces);
        // Sizes 79 and 81 straddle the key block length, while 1, 6 and 12 make reads end inside a
        // group.
        for (const std::vector<int>& reads : {std::vector<int>{512}, {1}, {6, 12}, {79, 81}}) {
            RandomStraw rnd;
            BufferStraw source(cipher.data(), int32_t(cipher.size()));
            PKStraw straw(1, rnd);
            straw.Get_From(&source);
            straw.Key(&Test_Key_Pair().Fast);
            EXPECT_EQ(Read_All(straw, reads), data) << pieces[0] << " " << reads[0];
        }
    }
}

TEST(PKFilters, StrawPullsWholeGroupsAfterTheKeyBlock)
{
    const auto cipher = Encipher(Data(200));
    for (int count = 0; count < 6; ++count) {
        RandomStraw rnd;
        BufferStraw source(cipher.data(), int32_t(cipher.size()));
        PKStraw straw(1, rnd);
        straw.Get_From(&source);
        straw.Key(&Test_Key_Pair().Fast);
        uint8_t buf[128];
        ASSERT_EQ(straw.Get(buf, 6), 6);
        if (count > 0) {
            ASSERT_EQ(straw.Get(buf, 12 * count), 12 * count);
        }
        const int delivered = 6 + 12 * count;
        // Delivered bytes are rounded up to whole groups. For count 1, 18 bytes are delivered, so
        // 24 are pulled and the source stands at 104; for count 0, 6 delivered means 8 pulled,
        // giving 88.
        EXPECT_EQ(source.Index, 80 + 8 * ((delivered + 7) / 8)) << count;
    }
}

TEST(PKFilters, StrawWaitsWhenTheSourceEndsInsideTheKeyBlock)
{
    const auto cipher = Encipher(Data(16));
    RandomStraw rnd;
    // One byte short of the 80-byte key block.
    BufferStraw source(cipher.data(), 79);
    PKStraw straw(1, rnd);
    straw.Get_From(&source);
    straw.Key(&Test_Key_Pair().Fast);
    uint8_t buf[64];
    EXPECT_EQ(straw.Get(buf, 64), 0);
    EXPECT_TRUE(straw.IsGettingKey);
}

TEST(PKFilters, DecipheringPipeTakesTheKeyBlockByteByByte)
{
    const auto data = Data(64);
    const auto cipher = Encipher(data);
    RandomStraw rnd;
    std::vector<uint8_t> out(128);
    BufferPipe sink(out.data(), int32_t(out.size()));
    PKPipe pipe(1, rnd);
    pipe.Put_To(&sink);
    pipe.Key(&Test_Key_Pair().Fast);
    for (int i = 0; i < 80; ++i) {
        // Key block bytes are kept by the pipe and yield no output, hence the 0; the 80th
        // completes the key and clears IsGettingKey.
        EXPECT_EQ(pipe.Put(&cipher[i], 1), 0) << i;
    }
    EXPECT_EQ(sink.Index, 0);
    EXPECT_FALSE(pipe.IsGettingKey);
    // 64 bytes are exactly eight groups, so everything comes out without a flush.
    EXPECT_EQ(pipe.Put(&cipher[80], int32_t(cipher.size() - 80)), 64);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 64), data);
}

TEST(PKFilters, StrawEnciphersForAPipeToDecipher)
{
    const auto data = Data(77);
    RandomStraw rnd;
    BufferStraw source(data.data(), int32_t(data.size()));
    PKStraw straw(0, rnd);
    straw.Get_From(&source);
    straw.Key(&Test_Key_Pair().Slow);
    const auto cipher = Read_All(straw, {3, 50});
    ASSERT_EQ(cipher.size(), 80u + 77u);

    std::vector<uint8_t> out(128);
    BufferPipe sink(out.data(), int32_t(out.size()));
    PKPipe pipe(1, rnd);
    pipe.Put_To(&sink);
    pipe.Key(&Test_Key_Pair().Fast);
    // A single Put carries the key block and the data together, so the pipe has to switch from one
    // to the other mid-call.
    pipe.Put(cipher.data(), int32_t(cipher.size()));
    // 77 is nine groups plus 5 bytes; ending the stream pushes out those last 5.
    pipe.End();
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 77), data);
}

TEST(PKFilters, SecondKeyStartsAFreshKeyBlock)
{
    // Two segments, each with its own key block; the second key block must
    // not pass through the first segment's Blowfish key.
    const auto first = Data(21), second = Data(35);
    RandomStraw rnd;
    std::vector<uint8_t> cipher(512);
    BufferPipe sink(cipher.data(), int32_t(cipher.size()));
    {
        PKPipe pipe(0, rnd);
        pipe.Put_To(&sink);
        pipe.Key(&Test_Key_Pair().Slow);
        pipe.Put(first.data(), int32_t(first.size()));
        // Setting a key again first releases the pending 5-byte tail of the 21-byte segment, so it
        // lands before the second key block.
        pipe.Key(&Test_Key_Pair().Slow);
        pipe.Put(second.data(), int32_t(second.size()));
        pipe.Flush();
    }
    ASSERT_EQ(sink.Index, 80 + 21 + 80 + 35);

    std::vector<uint8_t> out(128);
    BufferPipe plain(out.data(), int32_t(out.size()));
    PKPipe pipe(1, rnd);
    pipe.Put_To(&plain);
    pipe.Key(&Test_Key_Pair().Fast);
    pipe.Put(cipher.data(), 80 + 21);
    // The caller must set the key again exactly at the segment boundary, offset 80 + 21 = 101, so
    // that the next 80 bytes are taken as a key block and not as data.
    pipe.Key(&Test_Key_Pair().Fast);
    pipe.Put(cipher.data() + 101, 80 + 35);
    pipe.Flush();
    ASSERT_EQ(plain.Index, 56);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 21), first);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 21, out.begin() + 56), second);
}

TEST(PKFilters, ClearingTheKeyEndsTheEncipheredPart)
{
    const auto data = Data(20);
    RandomStraw rnd;
    std::vector<uint8_t> out(256);
    BufferPipe sink(out.data(), int32_t(out.size()));
    PKPipe pipe(0, rnd);
    pipe.Put_To(&sink);
    pipe.Key(&Test_Key_Pair().Slow);
    pipe.Put(data.data(), 20);
    pipe.Key(nullptr);  // flushes the 4-byte tail
    // 80 bytes of key block, 16 enciphered and 4 of tail.
    EXPECT_EQ(sink.Index, 100);
    pipe.Put(data.data(), 20);
    EXPECT_EQ(std::memcmp(&out[100], data.data(), 20), 0);
}

TEST(PKFilters, LinkingAndSplicing)
{
    RandomStraw rnd;
    uint8_t a[8], b[8];
    BufferPipe first(a, 8), second(b, 8);
    Pipe head;
    // Held by pointer so that it can be destroyed while its neighbours in the chain are still
    // alive.
    auto pipe = std::make_unique<PKPipe>(0, rnd);
    head.Put_To(pipe.get());
    pipe->Put_To_Ref(first);
    EXPECT_EQ(pipe->ChainTo, &pipe->BF);
    EXPECT_EQ(pipe->BF.ChainTo, &first);
    EXPECT_EQ(first.ChainFrom, &pipe->BF);
    pipe->Put_To(&second);  // relinking detaches the old output
    EXPECT_EQ(first.ChainFrom, nullptr);
    EXPECT_EQ(second.ChainFrom, &pipe->BF);
    pipe.reset();           // the chain closes around the dead pipe
    EXPECT_EQ(head.ChainTo, &second);
    EXPECT_EQ(second.ChainFrom, &head);

    const auto data = Data(10);
    BufferStraw source(data.data(), 10);
    Straw tail;
    auto straw = std::make_unique<PKStraw>(1, rnd);
    straw->Get_From_Ref(source);
    tail.Get_From(straw.get());
    EXPECT_EQ(straw->ChainTo, &straw->BF);
    EXPECT_EQ(straw->BF.ChainTo, &source);
    // Unlike the pipe side, the source's back link names the outer straw and not its inner member.
    EXPECT_EQ(source.ChainFrom, straw.get());
    straw.reset();
    EXPECT_EQ(tail.ChainTo, &source);
    EXPECT_EQ(source.ChainFrom, &tail);
    uint8_t buf[16];
    // Asking for 16 returns the 10 the source holds, which shows the closed chain still carries
    // data.
    EXPECT_EQ(tail.Get(buf, 16), 10);
}

} // namespace
