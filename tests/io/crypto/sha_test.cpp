/*
 * Checks SHAHasher against known SHA-1 digests, then the pipe and the straw that feed it from a
 * stream. Digests are compared as hexadecimal text, so a failure prints both in readable form.
 * Several tests feed one message in different pieces, or through both the portable code and the
 * processor's instructions, and expect equal digests. The choice between those two paths is
 * static, shared by all hashers, so a test that changes it has to put it back.
 */
#include "io/crypto/sha.h"
#include "io/crypto/sha_pipe.h"
#include "io/crypto/sha_straw.h"

#include "io/stream/buffer_pipe.h"
#include "io/stream/buffer_straw.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Hex(const uint8_t* p, int n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string Digest_Of(const std::string& message)
{
    SHAHasher sha;
    sha.Hash(message.data(), int32_t(message.size()));
    uint8_t d[20];
    EXPECT_EQ(sha.Result(d), 20);
    return Hex(d, 20);
}

TEST(SHAHasher, StandardVectors)
{
    EXPECT_EQ(Digest_Of(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Digest_Of("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // At 56 bytes this message leaves no room for the padding in its own block, so two blocks are
    // processed.
    EXPECT_EQ(Digest_Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // One million 'a', fed in uneven pieces.
    SHAHasher sha;
    // 997 is 37 more than a multiple of 64, so each call starts at another fill of the block.
    // 1,003 full pieces and a last one of 9 bytes make the million.
    const std::string chunk(997, 'a');
    int left = 1000000;
    while (left > 0) {
        const int n = std::min(left, int(chunk.size()));
        sha.Hash(chunk.data(), n);
        left -= n;
    }
    uint8_t d[20];
    sha.Result(d);
    EXPECT_EQ(Hex(d, 20), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(SHAHasher, PaddingBoundaries)
{
    // Lengths around the one-block/two-block edge of the final padding.
    const struct { int length; const char* digest; } cases[] = {
        {55, "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {56, "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {64, "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {65, "11655326c708d70319be2610e8a57d9a5b959d3b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digest_Of(std::string(size_t(c.length), 'a')), c.digest) << c.length;
    }
}

TEST(SHAHasher, SplitFeedingMatchesWholeFeeding)
{
    std::vector<uint8_t> message(1000);
    for (size_t i = 0; i < message.size(); ++i) {
        message[i] = uint8_t(i * 7 + 3);
    }
    SHAHasher whole;
    whole.Hash(message.data(), int32_t(message.size()));
    uint8_t expected[20];
    whole.Result(expected);

    // The patterns stop just before, on and just after a block edge, or fill one block in several
    // steps, as 55 + 1 + 8 = 64 does.
    const std::vector<std::vector<int>> splits = {
        {1}, {63}, {64}, {65}, {55, 1, 8}, {56, 7, 1}, {1, 63, 64, 65, 128, 3},
    };
    for (const auto& pattern : splits) {
        SHAHasher sha;
        size_t pos = 0;
        for (size_t k = 0; pos < message.size(); ++k) {
            // The pattern repeats until the message is used up, and the last piece is cut to what
            // is left: with {63}, fifteen pieces give 945 bytes and the sixteenth has 55.
            const size_t n = std::min(size_t(pattern[k % pattern.size()]), message.size() - pos);
            sha.Hash(message.data() + pos, int32_t(n));
            pos += n;
        }
        uint8_t d[20];
        sha.Result(d);
        EXPECT_EQ(Hex(d, 20), Hex(expected, 20)) << "first piece " << pattern[0];
    }
}

TEST(SHAHasher, ResultDoesNotEndTheMessage)
{
    SHAHasher sha;
    sha.Hash("ab", 2);
    uint8_t first[20], second[20];
    // Result has to leave the running state as it was. If the padding stayed in it, the second
    // call would differ and the "c" added later would not complete "abc".
    sha.Result(first);
    sha.Result(second);
    EXPECT_EQ(Hex(first, 20), Hex(second, 20));
    sha.Hash("c", 1);
    sha.Hash(nullptr, 5);  // ignored
    sha.Hash("x", 0);      // ignored
    sha.Result(second);
    EXPECT_EQ(Hex(second, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// The processor's own account of its SHA instructions, where the system
// gives one.
TEST(SHAHasher, ChoosesInstructionsOnlyWhereTheProcessorHasThem)
{
    EXPECT_EQ(SHAHasher::Uses_Instructions(), SHAHasher::Has_Instructions());
    // The return value tells whether the request could be met: on a processor without the
    // instructions this gives false and the portable path stays in use.
    EXPECT_EQ(SHAHasher::Use_Instructions(true), SHAHasher::Has_Instructions());
    EXPECT_EQ(SHAHasher::Uses_Instructions(), SHAHasher::Has_Instructions());
    EXPECT_TRUE(SHAHasher::Use_Instructions(false));
    EXPECT_FALSE(SHAHasher::Uses_Instructions());
    // Puts the static choice back for the tests that run after this one.
    SHAHasher::Use_Instructions(true);

#if defined(__x86_64__) || defined(__i386__)
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) == 0) {
            // The space added at the end lets the flag match as the last word of the line too. The
            // spaces around the name keep longer flag names that contain it from matching.
            const bool listed = (line + " ").find(" sha_ni ") != std::string::npos;
            EXPECT_EQ(SHAHasher::Has_Instructions(), listed);
            break;
        }
    }
#endif
}

// Compares the two code paths, which makes sense only where both exist. TearDown also runs after a
// failed ASSERT has left the test early, so the portable path does not stay selected for later
// tests.
class SHAPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!SHAHasher::Has_Instructions()) {
            GTEST_SKIP() << "no SHA instructions on this processor: only the portable path runs";
        }
    }
    void TearDown() override { SHAHasher::Use_Instructions(true); }

    // The digest after each of a few random pieces of the message.
    static std::vector<std::string> Digests_In_Pieces(const std::vector<uint8_t>& message, uint32_t seed)
    {
        std::mt19937 random(seed);
        std::vector<std::string> digests;
        SHAHasher sha;
        size_t pos = 0;
        // The body runs at least once, so even an empty message yields one digest and the caller
        // may use back() on the list.
        do {
            // A piece has 0 to 299 bytes. An empty piece simply repeats the digest before it.
            const size_t n = std::min(size_t(random() % 300), message.size() - pos);
            sha.Hash(message.data() + pos, int32_t(n));
            pos += n;
            uint8_t d[20];
            sha.Result(d);
            digests.push_back(Hex(d, 20));
        } while (pos < message.size());
        return digests;
    }
};

TEST_F(SHAPaths, InstructionsMatchPortableCode)
{
    std::mt19937 random(0x5EED);
    for (int trial = 0; trial < 300; ++trial) {
        // Every length over the first few blocks, then longer messages.
        const size_t length = trial < 200 ? size_t(trial) : 200 + random() % 20000;
        std::vector<uint8_t> message(length);
        for (auto& b : message) {
            b = uint8_t(random());
        }
        // Drawn once for both runs, so both cut the message at the same places and their lists can
        // be compared entry by entry.
        const uint32_t seed = random();

        ASSERT_TRUE(SHAHasher::Use_Instructions(false));
        const auto portable = Digests_In_Pieces(message, seed);
        ASSERT_TRUE(SHAHasher::Use_Instructions(true));
        const auto fast = Digests_In_Pieces(message, seed);
        ASSERT_EQ(fast, portable) << "length " << length;

        // The instructions are still selected here, so this also compares one single call with the
        // portable digest of the pieces.
        SHAHasher whole;
        whole.Hash(message.data(), int32_t(length));
        uint8_t d[20];
        whole.Result(d);
        ASSERT_EQ(Hex(d, 20), portable.back()) << "length " << length;
    }
}

TEST(SHAPipe, DigestsWhatPasses)
{
    const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    SHAPipe alone;
    EXPECT_EQ(alone.Put(text.data(), 10), 10);  // end of its chain

    SHAPipe sha;
    uint8_t out[64] = {};
    BufferPipe buffer(out, sizeof(out));
    // With a next pipe set, Put both digests the bytes and hands them on unchanged. The 64 bytes
    // of out have room for the 56 of the text.
    sha.Put_To(&buffer);
    EXPECT_EQ(sha.Put(text.data(), int32_t(text.size())), int32_t(text.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), text.size()), text);
    uint8_t d[20];
    EXPECT_EQ(sha.Result(d), 20);
    EXPECT_EQ(Hex(d, 20), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

TEST(SHAStraw, DigestsOnlyWhatArrives)
{
    const std::string text = "abc";
    BufferStraw source(text.data(), int32_t(text.size()));
    SHAStraw sha;
    sha.Get_From(&source);
    uint8_t buf[16];
    EXPECT_EQ(sha.Get(nullptr, 4), 0);
    EXPECT_EQ(sha.Get(buf, 0), 0);
    // Only the 3 bytes that arrived may be digested. Hashing the 16 asked for would take in 13
    // bytes of buf that the source never wrote.
    EXPECT_EQ(sha.Get(buf, 16), 3);  // the source runs dry
    EXPECT_EQ(sha.Get(buf, 16), 0);
    uint8_t d[20];
    sha.Result(d);
    EXPECT_EQ(Hex(d, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");

    BufferStraw again(text.data(), int32_t(text.size()));
    SHAStraw bypassed;
    // A bypassed straw still delivers its bytes but keeps them out of the digest, which stays that
    // of the empty message.
    bypassed.IsBypassed = true;
    bypassed.Get_From(&again);
    EXPECT_EQ(bypassed.Get(buf, 16), 3);
    bypassed.Result(d);
    EXPECT_EQ(Hex(d, 20), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

} // namespace
