#include "io/crypto/pkey.h"

#include "io/crypto/random_straw.h"
#include "io/test_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 31);
    return v;
}

TEST(PKey, SystemSizedKeyPair)
{
    const TestKeyPair& keys = Test_Key_Pair();
    EXPECT_EQ(keys.Fast.BitPrecision, 318);
    EXPECT_EQ(keys.Fast.Plain_Block_Size(), 39);
    EXPECT_EQ(keys.Fast.Crypt_Block_Size(), 40);
    EXPECT_TRUE(MPMath_Is_Equal_Word(keys.Fast.Exponent, 65537, PKey::PRECISION));

    // The public modulus is a 42-byte DER INTEGER: 56 characters of Base64.
    uint8_t der[PKey::DER_MAX];
    EXPECT_EQ(keys.Fast.Modulus_To_DER(der), 42);
    EXPECT_EQ(der[0], 0x02);
    EXPECT_EQ(der[1], 40);
}

TEST(PKey, EncryptThenDecryptRoundTrips)
{
    const TestKeyPair& keys = Test_Key_Pair();
    const auto plain = Pattern(39 * 3 + 5, 1);  // three blocks and a partial one
    std::vector<uint8_t> cipher(200), back(200);
    // Private encrypts, public decrypts (the archive way), and the reverse.
    for (const auto& [enc, dec] : {std::pair{&keys.Slow, &keys.Fast}, std::pair{&keys.Fast, &keys.Slow}}) {
        ASSERT_EQ(enc->Encrypt(plain.data(), int32_t(plain.size()), cipher.data()), 120);
        ASSERT_EQ(dec->Decrypt(cipher.data(), 120, back.data()), 117);
        EXPECT_EQ(std::memcmp(back.data(), plain.data(), 117), 0);
    }
}

TEST(PKey, DecryptCountsWholeBlocksOnly)
{
    const PKey& key = Test_Key_Pair().Fast;
    std::vector<uint8_t> in(80, 0x01), out(200, 0xEE);
    EXPECT_EQ(key.Decrypt(in.data(), 80, out.data()), 78);
    EXPECT_EQ(key.Decrypt(in.data(), 79, out.data()), 39);
    EXPECT_EQ(key.Decrypt(in.data(), 39, out.data()), 0);
    EXPECT_EQ(key.Encrypt(in.data(), 38, out.data()), 0);
    EXPECT_EQ(key.Encrypt(nullptr, 78, out.data()), 0);
}

TEST(PKey, BlockAtOrAboveTheModulusGivesOne)
{
    const PKey& key = Test_Key_Pair().Fast;
    std::vector<uint8_t> block(40, 0xFF);  // 2^320 − 1, above any 319-bit modulus
    std::vector<uint8_t> out(39, 0xEE);
    ASSERT_EQ(key.Decrypt(block.data(), 40, out.data()), 39);
    std::vector<uint8_t> one(39, 0);
    one[0] = 1;
    EXPECT_EQ(out, one);
}

TEST(PKey, DerRoundTripsAndRestoresBitPrecision)
{
    const PKey& key = Test_Key_Pair().Slow;
    uint8_t der[PKey::DER_MAX];
    const int32_t n = key.Modulus_To_DER(der);
    const int32_t e = key.Exponent_To_DER(der + n);
    EXPECT_EQ(key.Modulus_To_DER(nullptr), 0);
    PKey copy;
    copy.Modulus_From_DER(der, n);
    copy.Exponent_From_DER(der + n, e);
    EXPECT_EQ(copy.BitPrecision, 318);
    EXPECT_EQ(std::memcmp(copy.Modulus, key.Modulus, sizeof(copy.Modulus)), 0);
    EXPECT_EQ(std::memcmp(copy.Exponent, key.Exponent, sizeof(copy.Exponent)), 0);

    // Truncated DER leaves the modulus as it was; an empty key ciphers nothing.
    PKey empty;
    empty.Modulus_From_DER(der, n - 1);
    EXPECT_EQ(empty.BitPrecision, -1);
    uint8_t out[64];
    EXPECT_EQ(empty.Encrypt(der, 40, out), 0);
    EXPECT_EQ(empty.Decrypt(der, 40, out), 0);
}

TEST(PKey, GenerateNeverMakesALossyModulus)
{
    // bits 17 gives moduli of 33 or 34 bits; 33 = 8 × 4 + 1 would let a
    // cipher block lose its top bit, so only 34-bit moduli may come out.
    for (uint32_t round = 0; round < 12; ++round) {
        RandomStraw straw;
        for (uint32_t i = 0; i < 64; ++i) {
            straw.Seed_Long((round + 1) * 0x9E3779B9u + i * 0x85EBCA6Bu);
        }
        PKey fast, slow;
        ASSERT_TRUE(PKey::Generate(straw, 17, fast, slow));
        EXPECT_EQ(fast.BitPrecision, 33) << round;
        ASSERT_EQ(fast.Plain_Block_Size(), 4);
        // The largest plain block survives the round trip.
        const uint8_t top[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        uint8_t cipher[5], back[4];
        ASSERT_EQ(slow.Encrypt(top, 4, cipher), 5);
        ASSERT_EQ(fast.Decrypt(cipher, 5, back), 4);
        EXPECT_EQ(std::memcmp(back, top, 4), 0) << round;
    }
}

TEST(PKey, GenerateRefusesWhatItCannotMake)
{
    RandomStraw straw;
    PKey fast, slow;
    EXPECT_FALSE(PKey::Generate(straw, 11, fast, slow));
    EXPECT_FALSE(PKey::Generate(straw, 1024, fast, slow));
    EXPECT_EQ(fast.BitPrecision, 0);

    // An unseeded straw serves every byte 32 times, so both factors come out
    // equal: Generate gives up instead of looping.
    class ZeroStraw : public Straw {
    public:
        int32_t Get(void* d, int32_t n) override
        {
            std::memset(d, 0, size_t(n));
            return n;
        }
    } zeros;
    EXPECT_FALSE(PKey::Generate(zeros, 20, fast, slow));
}

} // namespace
