/*
 * Compares multi-word integer arithmetic with GMP on random operands, then pins edge cases,
 * encodings and status codes with fixed tables. Numbers are vectors of 32-bit words, lowest word
 * first, and the functions take the word count as precision. The differential tests turn operands
 * into Mpz, run both sides, and bring the GMP result back through From_Mpz, which cuts it to the
 * same width. Fixed seeds make a failing case repeat. Modular multiplication depends on a modulus
 * prepared beforehand and cleared afterwards.
 */
#include "io/crypto/mp_math.h"

#include "io/stream/straw.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Number = std::vector<uint32_t>;

// GMP is the oracle: numbers go through it as unsigned word strings.
struct Mpz {
    mpz_t z;
    Mpz() { mpz_init(z); }
    // Delegating to Mpz() initialises z before the import. The -1 means lowest word first, the 4
    // is the word size in bytes, and the zeros choose native byte order and no unused bits.
    explicit Mpz(const Number& n) : Mpz() { mpz_import(z, n.size(), -1, 4, 0, 0, n.data()); }
    ~Mpz() { mpz_clear(z); }
    // An mpz_t points to memory it owns, so a member-wise copy would make two destructors clear
    // the same block.
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
};

// The value reduced to the width of precision words, as our words.
Number From_Mpz(const mpz_t z, int precision)
{
    Mpz m;
    // Rounding toward minus infinity keeps the remainder non-negative: -1 at one word becomes
    // 0xFFFFFFFF, the wrapped value a subtraction leaves.
    mpz_fdiv_r_2exp(m.z, z, 32 * precision);  // two's complement for negatives
    // mpz_export writes just the words the value uses, and none for zero, so the rest must already
    // be 0.
    Number n(precision, 0);
    size_t count = 0;
    mpz_export(n.data(), &count, -1, 4, 0, 0, m.z);
    return n;
}

// Random operands with a random significance and a share of all-ones and zero
// words, so that carries and short numbers are common.
Number Random_Number(std::mt19937_64& rng, int precision, int max_words = -1)
{
    if (max_words < 0) {
        max_words = precision;
    }
    Number n(precision, 0);
    // The range includes 0 and max_words, so zero and full-width numbers both occur.
    const int words = int(rng() % (max_words + 1));
    for (int i = 0; i < words; ++i) {
        switch (rng() % 8) {
        case 0: n[i] = 0xFFFFFFFFu; break;
        case 1: n[i] = 0; break;
        default: n[i] = uint32_t(rng()); break;
        }
    }
    if (words > 0 && n[words - 1] == 0) {
        // A zero in the highest chosen word would shorten the number, so it is replaced by 1 to
        // 0xFFFFFFFE and the significance stays exactly the drawn word count.
        n[words - 1] = 1 + uint32_t(rng() % 0xFFFFFFFEu);
    }
    return n;
}

bool Is_Zero(const Number& n)
{
    for (uint32_t w : n) {
        if (w != 0) return false;
    }
    return true;
}

int Cases_For(int precision, int base)
{
    // Wide numbers cost more, so they get fewer cases: base 400 gives 400 at one word and 6 at 64
    // words, with a floor of 2.
    return std::max(2, base / precision);
}

// A straw of counted pseudo-random bytes.
class CountingStraw : public Straw {
public:
    explicit CountingStraw(uint64_t seed) : Rng(seed) {}
    int32_t Get(void* destination, int32_t length) override
    {
        auto* d = static_cast<uint8_t*>(destination);
        for (int32_t i = 0; i < length; ++i) {
            // One generator step is spent per byte, so the bytes depend on the seed and not on how
            // reads are split.
            d[i] = uint8_t(Rng());
        }
        Delivered += length;
        return length;
    }
    std::mt19937_64 Rng;
    int64_t Delivered = 0;
};

TEST(MPMathDifferential, AddSubtractMultiplyShiftAgainstGmp)
{
    std::mt19937_64 rng(1);
    for (int p = 1; p <= 64; ++p) {
        for (int c = 0; c < Cases_For(p, 400); ++c) {
            const Number a = Random_Number(rng, p);
            const Number b = Random_Number(rng, p);
            Mpz za(a), zb(b), zr;
            Number r(p);

            const bool carry_in = rng() & 1;
            const bool carry = MPMath_Add(r.data(), a.data(), b.data(), carry_in, p);
            mpz_add(zr.z, za.z, zb.z);
            mpz_add_ui(zr.z, zr.z, carry_in);
            ASSERT_EQ(r, From_Mpz(zr.z, p)) << "add p=" << p;
            // A carry means that the true sum needs more than 32 * p bits. At p = 1, 0xFFFFFFFF +
            // 1 is 2^32, which has 33 bits, while the stored word is 0.
            ASSERT_EQ(carry, mpz_sizeinbase(zr.z, 2) > size_t(32 * p)) << "add carry p=" << p;

            const bool borrow = MPMath_Subtract(r.data(), a.data(), b.data(), carry_in, p);
            mpz_sub(zr.z, za.z, zb.z);
            mpz_sub_ui(zr.z, zr.z, carry_in);
            ASSERT_EQ(r, From_Mpz(zr.z, p)) << "sub p=" << p;
            // The borrow is expected exactly when the unbounded difference, less the borrow in, is
            // negative; the words then hold it wrapped around.
            ASSERT_EQ(borrow, mpz_sgn(zr.z) < 0) << "sub borrow p=" << p;

            MPMath_Multiply(r.data(), a.data(), b.data(), p);
            mpz_mul(zr.z, za.z, zb.z);
            ASSERT_EQ(r, From_Mpz(zr.z, p)) << "mul p=" << p;

            Number full(2 * p);
            MPMath_Multiply_Full(full.data(), a.data(), b.data(), p);
            // The same GMP product serves twice: cut to p words for the plain multiply, and here
            // in full, since two p-word factors fit 2 * p words.
            ASSERT_EQ(full, From_Mpz(zr.z, 2 * p)) << "full mul p=" << p;

            // 0 to 32767 keeps the signed 16-bit factor non-negative, so the unsigned GMP call
            // sees the same value.
            const int16_t m = int16_t(rng() % 32768);
            MPMath_Multiply_Unit(r.data(), a.data(), m, p);
            mpz_mul_ui(zr.z, za.z, uint16_t(m));
            ASSERT_EQ(r, From_Mpz(zr.z, p)) << "mul unit p=" << p;

            // Counts run up to 32 * p + 39, past the full width, where the result has to be zero.
            const int shift = int(rng() % (32 * p + 40));
            Number s = a;
            MPMath_Shift_Left(s.data(), shift, p);
            mpz_mul_2exp(zr.z, za.z, shift);
            ASSERT_EQ(s, From_Mpz(zr.z, p)) << "shl " << shift << " p=" << p;
            s = a;
            MPMath_Shift_Right(s.data(), shift, p);
            mpz_fdiv_q_2exp(zr.z, za.z, shift);
            ASSERT_EQ(s, From_Mpz(zr.z, p)) << "shr " << shift << " p=" << p;
        }
        // Whole-word shift counts, which take their own path.
        for (int shift : {32, 64, 96}) {
            // At p = 1 all three counts move the whole number out.
            const Number a = Random_Number(rng, p);
            Mpz za(a), zr;
            Number s = a;
            MPMath_Shift_Left(s.data(), shift, p);
            mpz_mul_2exp(zr.z, za.z, shift);
            ASSERT_EQ(s, From_Mpz(zr.z, p));
            s = a;
            MPMath_Shift_Right(s.data(), shift, p);
            mpz_fdiv_q_2exp(zr.z, za.z, shift);
            ASSERT_EQ(s, From_Mpz(zr.z, p));
        }
    }
}

TEST(MPMathDifferential, DivideAndInverseAgainstGmp)
{
    std::mt19937_64 rng(2);
    for (int p = 1; p <= 64; ++p) {
        for (int c = 0; c < Cases_For(p, 300); ++c) {
            const Number a = Random_Number(rng, p);
            Number d = Random_Number(rng, p);
            if (Is_Zero(d)) {
                // Zero divisors have their own test, so one drawn here becomes 3.
                d[0] = 3;
            }
            Mpz za(a), zd(d), zq, zr;
            Number q(p), r(p);
            ASSERT_EQ(MPMath_Divide(r.data(), q.data(), a.data(), d.data(), p), 0);
            mpz_fdiv_qr(zq.z, zr.z, za.z, zd.z);
            ASSERT_EQ(q, From_Mpz(zq.z, p)) << "div p=" << p;
            ASSERT_EQ(r, From_Mpz(zr.z, p)) << "mod p=" << p;

            const uint16_t unit = uint16_t(1 + rng() % 0xFFFF);
            const uint16_t rem = MPMath_Divide_Unit(q.data(), a.data(), unit, p);
            mpz_fdiv_qr_ui(zq.z, zr.z, za.z, unit);
            ASSERT_EQ(q, From_Mpz(zq.z, p));
            // The quotient goes back into q and the remainder is the return value; it fits 16 bits
            // because the divisor does.
            ASSERT_EQ(rem, mpz_get_ui(zr.z));
        }
        // Inverse with the top bit clear, as its signed working values need.
        for (int c = 0; c < Cases_For(p, 60); ++c) {
            Number m = Random_Number(rng, p);
            m[p - 1] &= 0x7FFFFFFFu;
            Number a = Random_Number(rng, p);
            a[p - 1] &= 0x7FFFFFFFu;
            Mpz zm(m), za(a), zi, zg;
            // A modulus of 0 or 1 has no useful inverse.
            if (mpz_cmp_ui(zm.z, 1) <= 0) continue;
            mpz_mod(za.z, za.z, zm.z);
            mpz_gcd(zg.z, za.z, zm.z);
            // An inverse exists only when the value and the modulus share no factor, so other
            // pairs are skipped.
            if (mpz_cmp_ui(zg.z, 1) != 0) continue;
            const Number reduced = From_Mpz(za.z, p);
            Number r(p);
            MPMath_Inverse(r.data(), reduced.data(), m.data(), p);
            mpz_invert(zi.z, za.z, zm.z);
            ASSERT_EQ(r, From_Mpz(zi.z, p)) << "inverse p=" << p;
        }
    }
}

TEST(MPMathDifferential, PowerModAgainstGmp)
{
    std::mt19937_64 rng(3);
    for (int p = 1; p <= 64; ++p) {
        for (int c = 0; c < Cases_For(p, 64); ++c) {
            Number m = Random_Number(rng, p);
            if (Is_Zero(m)) continue;
            if (c % 2 == 0) m[0] |= 1;  // odd and even moduli take different paths
            Mpz zm(m), zb, ze, zr;
            Mpz zb0(Random_Number(rng, p)), ze0(Random_Number(rng, p));
            // MPMath_Power_Mod refuses a base or an exponent that equals the modulus, so both are
            // first reduced below it.
            mpz_mod(zb.z, zb0.z, zm.z);
            mpz_mod(ze.z, ze0.z, zm.z);
            const Number b = From_Mpz(zb.z, p);
            const Number e = From_Mpz(ze.z, p);
            Number r(p);
            const int status = MPMath_Power_Mod(r.data(), b.data(), e.data(), m.data(), p);
            if (Is_Zero(e)) {
                // Anything to the power 0 gives 1. Zero to the power 0 also gives 1 but reports
                // -1; a modulus of 1 ends up here as well, because it reduces both operands to 0.
                ASSERT_EQ(status, Is_Zero(b) ? -1 : 0);
                ASSERT_TRUE(MPMath_Is_Equal_Word(r.data(), 1, p));
                continue;
            }
            ASSERT_EQ(status, 0);
            mpz_powm(zr.z, zb.z, ze.z, zm.z);
            ASSERT_EQ(r, From_Mpz(zr.z, p)) << "powm p=" << p << " case " << c;

            // Modular multiplication on its own, against the prepared modulus.
            const int k = MPMath_Significance(m.data(), p);
            // The prepared modulus is k words long, without leading zero words, and the multiply
            // and the clear must be given the same k.
            ASSERT_EQ(MPMath_Prepare_Modulus(m.data(), k), 0);
            MPMath_Mod_Multiply(r.data(), b.data(), e.data(), k);
            MPMath_Clear_Modulus(k);
            mpz_mul(zr.z, zb.z, ze.z);
            mpz_mod(zr.z, zr.z, zm.z);
            // The multiply worked on k words, so the higher words of r still belong to the power
            // result and are left out.
            ASSERT_EQ(Number(r.begin(), r.begin() + k), From_Mpz(zr.z, k)) << "modmul p=" << p;
        }
    }
}

TEST(MPMathDifferential, ByteFormsRoundTrip)
{
    std::mt19937_64 rng(4);
    for (int p = 1; p <= 64; ++p) {
        for (int c = 0; c < 8; ++c) {
            Number a = Random_Number(rng, p);
            // Negating the odd cases brings in numbers whose top bit is usually set, which the
            // signed byte forms read as negative.
            if (c % 2) MPMath_Negate(a.data(), p);
            uint8_t bytes[4 * 64 + 1];
            const int n = MPMath_To_Bytes(bytes, a.data(), p);
            // The filler exposes a high word that the decoder fails to write.
            Number back(p, 0x55555555u);
            MPMath_From_Bytes_Signed(back.data(), bytes, n, p);
            ASSERT_EQ(back, a);

            // At 64 words this holds 256 content bytes, the tag and three length octets: 0x82 and
            // two more.
            uint8_t der[4 * 64 + 4];
            const int dn = MPMath_DER_Encode(a.data(), der, p);
            back.assign(p, 0);
            MPMath_DER_Decode(back.data(), der, dn, p);
            ASSERT_EQ(back, a) << "DER p=" << p;

            // Fixed form, wider than the number: sign-filled.
            uint8_t fixed[4 * 64 + 3];
            ASSERT_EQ(MPMath_To_Bytes_Fixed(fixed, 4 * p + 3, a.data(), p), 4 * p + 3);
            const uint8_t fill = (a[p - 1] >> 31) ? 0xFF : 0x00;
            EXPECT_EQ(fixed[0], fill);
            EXPECT_EQ(fixed[2], fill);
            back.assign(p, 0);
            // Past the three fill bytes the remaining 4 * p bytes are the number itself, highest
            // byte first.
            MPMath_From_Bytes(back.data(), fixed + 3, 4 * p, p);
            ASSERT_EQ(back, a);
        }
    }
}

std::vector<uint8_t> Der_Of(int64_t value, int precision = 4)
{
    Number n(precision, 0);
    uint64_t v = uint64_t(value);
    for (int i = 0; i < precision; ++i) {
        // The two low words take the 64-bit value and the higher ones repeat its sign, so -128
        // becomes 0xFFFFFF80 followed by words of all ones.
        n[i] = i < 2 ? uint32_t(v >> (32 * i)) : (value < 0 ? 0xFFFFFFFFu : 0);
    }
    std::vector<uint8_t> out(4 * precision + 4);
    out.resize(MPMath_DER_Encode(n.data(), out.data(), precision));
    return out;
}

TEST(MPMathDer, EncodeTable)
{
    EXPECT_EQ(Der_Of(0), (std::vector<uint8_t>{0x02, 0x01, 0x00}));
    EXPECT_EQ(Der_Of(127), (std::vector<uint8_t>{0x02, 0x01, 0x7F}));
    EXPECT_EQ(Der_Of(128), (std::vector<uint8_t>{0x02, 0x02, 0x00, 0x80}));
    EXPECT_EQ(Der_Of(-1), (std::vector<uint8_t>{0x02, 0x01, 0xFF}));
    EXPECT_EQ(Der_Of(-128), (std::vector<uint8_t>{0x02, 0x01, 0x80}));
    EXPECT_EQ(Der_Of(65537), (std::vector<uint8_t>{0x02, 0x03, 0x01, 0x00, 0x01}));

    // Lengths below 128 take one octet. Longer ones take 0x80 plus the octet count, then the
    // length from the high byte down: 300 is 0x012C, so 82 01 2C.
    struct { uint32_t length; std::vector<uint8_t> octets; } lengths[] = {
        {0, {0x00}}, {127, {0x7F}}, {128, {0x81, 0x80}}, {200, {0x81, 0xC8}},
        {300, {0x82, 0x01, 0x2C}}, {0x10000, {0x83, 0x01, 0x00, 0x00}},
        {0xFFFFFFFFu, {0x84, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& l : lengths) {
        uint8_t out[5];
        const int n = MPMath_DER_Length(l.length, out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), l.octets) << l.length;
    }
}

TEST(MPMathDer, EncodeUsesTheWholeWidth)
{
    // A number whose top byte is used: all 4 × precision bytes, and a fill
    // byte in front when its top bit would read as a sign.
    Number n(2, 0);
    n[1] = 0x80000000u;
    n[0] = 1;
    uint8_t out[12];
    ASSERT_EQ(MPMath_To_Bytes(out, n.data(), 2), 8);  // negative: no fill needed
    EXPECT_EQ(out[0], 0x80);
    n[1] = 0x7F000000u;
    ASSERT_EQ(MPMath_To_Bytes(out, n.data(), 2), 8);
    EXPECT_EQ(out[0], 0x7F);
    // A negative number whose first byte below the fill has its top bit
    // clear keeps one fill byte.
    n[1] = 0xFF7FFFFFu;
    ASSERT_EQ(MPMath_To_Bytes(out, n.data(), 2), 8);
    // Without this byte the number would start with 0x7F and read back as positive.
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0x7F);
    n[1] = 0xFFFFFFFFu;
    n[0] = 0xFFFFFF80u;
    // This is -128; one byte is enough because 0x80 already carries the sign.
    ASSERT_EQ(MPMath_To_Bytes(out, n.data(), 2), 1);
    EXPECT_EQ(out[0], 0x80);
    n = {0x12345678u, 0x00000080u};
    // The value is 0x8012345678, five bytes with the top bit set, so a zero byte goes in front to
    // keep it positive.
    ASSERT_EQ(MPMath_To_Bytes(out, n.data(), 2), 6);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{0x00, 0x80, 0x12, 0x34, 0x56, 0x78}));
}

TEST(MPMathDer, DecodeTable)
{
    // A refused encoding must leave the result as it was, so this pattern is both the starting
    // value and the expectation for bad input.
    const Number untouched = {0xAAAAAAAAu, 0xAAAAAAAAu};
    struct Case {
        const char* name;
        std::vector<uint8_t> der;
        int available;  // -1: the whole vector
        Number expected;
    } cases[] = {
        {"short form", {0x02, 0x02, 0x01, 0x00}, -1, {0x100, 0}},
        {"sign extended", {0x02, 0x02, 0x80, 0x01}, -1, {0xFFFF8001u, 0xFFFFFFFFu}},
        {"one long octet", {0x02, 0x81, 0x01, 0x7F}, -1, {0x7F, 0}},
        {"two long octets", {0x02, 0x82, 0x00, 0x01, 0x05}, -1, {5, 0}},
        {"full width", {0x02, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}, -1, {0x05060708u, 0x01020304u}},
        {"wrong tag", {0x03, 0x01, 0x05}, -1, untouched},
        {"three length octets", {0x02, 0x83, 0x00, 0x00, 0x01, 0x05}, -1, untouched},
        {"indefinite length", {0x02, 0x80, 0x05, 0x00, 0x00}, -1, untouched},
        {"wider than precision", {0x02, 0x09, 0, 1, 2, 3, 4, 5, 6, 7, 8}, -1, untouched},
        {"empty content", {0x02, 0x00}, -1, untouched},
        {"content past the end", {0x02, 0x04, 0x01, 0x02}, -1, untouched},
        {"long length past the end", {0x02, 0x82, 0x00}, -1, untouched},
        {"content past available", {0x02, 0x02, 0x01, 0x02}, 3, untouched},
        {"nothing available", {0x02, 0x01, 0x01}, 0, untouched},
    };
    for (const Case& c : cases) {
        Number r = untouched;
        // A case may claim fewer bytes than its vector holds; with 3 of 4 available, a 2-byte
        // content runs one byte over and is refused.
        const int available = c.available < 0 ? int(c.der.size()) : c.available;
        MPMath_DER_Decode(r.data(), c.der.data(), available, 2);
        EXPECT_EQ(r, c.expected) << c.name;
    }
}

TEST(MPMathText, ParseTable)
{
    // A closing H, B or O selects base 16, 2 or 8. Commas are skipped and parsing stops at a
    // character that is no digit of the base: 12x34 gives 12, and 19B gives 1 because 9 is not
    // binary.
    struct { const char* text; int64_t value; } cases[] = {
        {"-1,000", -1000}, {"FFH", 255}, {"ffh", 255}, {"101B", 5}, {"17O", 15}, {"", 0},
        {"12345678901", 12345678901LL}, {"12x34", 12}, {"1,2,3", 123}, {"-0", 0}, {"19B", 1},
    };
    for (const auto& c : cases) {
        // The filler proves that empty text still stores a zero across the full width.
        Number r(2, 0xCCCCCCCCu);
        MPMath_From_Text(c.text, r.data(), 2);
        const uint64_t v = uint64_t(c.value);
        EXPECT_EQ(r, (Number{uint32_t(v), uint32_t(v >> 32)})) << c.text;
    }
}

TEST(MPMathBasics, SmallOperations)
{
    Number n = {0x01020300u, 0};
    // Counts the non-zero bytes from the low end up to the first zero byte: 0 here, then 3 for
    // 0x00030201, and 8 when no byte is zero.
    EXPECT_EQ(MPMath_Low_Byte_Run(n.data(), 2), 0);
    n = {0x00030201u, 0};
    EXPECT_EQ(MPMath_Low_Byte_Run(n.data(), 2), 3);
    n = {0xFFFFFFFFu, 0xFFFFFFFFu};
    EXPECT_EQ(MPMath_Low_Byte_Run(n.data(), 2), 8);
    // True reports the wrap from all ones to zero; the decrement reports the wrap back in the same
    // way.
    EXPECT_TRUE(MPMath_Increment(n.data(), 2));
    EXPECT_EQ(n, (Number{0, 0}));
    EXPECT_TRUE(MPMath_Decrement(n.data(), 2));
    EXPECT_EQ(n, (Number{0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(MPMath_Bit_Count(n.data(), 2), 64);
    n = {0, 0x10};
    // Bit 4 of the second word is the highest one set: 32 + 5 = 37.
    EXPECT_EQ(MPMath_Bit_Count(n.data(), 2), 37);
    EXPECT_EQ(MPMath_Significance(n.data(), 2), 2);
    EXPECT_FALSE(MPMath_Is_Equal_Word(n.data(), 0, 2));
    n = {0x80000000u, 0x80000000u};
    // The carry in enters bit 0 of the low word, the top bit of the low word enters the next, and
    // the last top bit is returned.
    EXPECT_TRUE(MPMath_Rotate_Left(n.data(), true, 2));
    EXPECT_EQ(n, (Number{1, 1}));

    uint16_t x = 5, y = 9;
    EXPECT_LT(MPMath_Compare_Unit(&x, &y), 0);
    EXPECT_GT(MPMath_Compare_Unit(&y, &x), 0);
    EXPECT_EQ(MPMath_Compare_Unit(&x, &x), 0);

    // acc += a × m over 16-bit units, the last carry into unit n.
    uint16_t acc[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0};
    const uint16_t a[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    MPMath_Multiply_Accumulate(acc, a, 0xFFFF, 3);
    // (2^48 − 1) × 65535 + (2^48 − 1) = (2^48 − 1) × 2^16
    EXPECT_EQ(acc[0], 0);
    EXPECT_EQ(acc[1], 0xFFFF);
    EXPECT_EQ(acc[2], 0xFFFF);
    EXPECT_EQ(acc[3], 0xFFFF);

    // Signed forms through the magnitudes.
    Number minus7 = {7, 0}, two = {2, 0}, q(2), r(2);
    MPMath_Negate(minus7.data(), 2);
    // The quotient rounds down and the remainder stays non-negative: -7 = 2 * -4 + 1, not 2 * -3 -
    // 1.
    MPMath_Divide_Signed(r.data(), q.data(), minus7.data(), two.data(), 2);
    EXPECT_EQ(q, (Number{0xFFFFFFFCu, 0xFFFFFFFFu}));  // −4
    EXPECT_EQ(r, (Number{1, 0}));
    MPMath_Multiply_Signed(q.data(), minus7.data(), two.data(), 2);
    EXPECT_EQ(q, (Number{0xFFFFFFF2u, 0xFFFFFFFFu}));  // −14
    MPMath_Multiply_Unit_Signed(q.data(), two.data(), -3, 2);
    EXPECT_EQ(q, (Number{0xFFFFFFFAu, 0xFFFFFFFFu}));  // −6
}

TEST(MPMathBasics, DivisionByZeroLeavesOutputs)
{
    Number a = {100, 0}, zero = {0, 0};
    Number q = {1, 2}, r = {3, 4};
    EXPECT_EQ(MPMath_Divide(r.data(), q.data(), a.data(), zero.data(), 2), -1);
    EXPECT_EQ(q, (Number{1, 2}));
    EXPECT_EQ(r, (Number{3, 4}));
    // The return value is 0 for a zero divisor, as it is for an exact division, so it does not
    // tell the two apart.
    EXPECT_EQ(MPMath_Divide_Unit(q.data(), a.data(), 0, 2), 0);
    EXPECT_EQ(q, (Number{1, 2}));
    EXPECT_EQ(MPMath_Reciprocal(r.data(), zero.data(), 2), -1);
}

TEST(MPMathBasics, Reciprocal)
{
    std::mt19937_64 rng(5);
    for (int c = 0; c < 200; ++c) {
        // Two of the three words at most: for an n-bit divisor the result can have n + 1 bits, and
        // 65 bits need the third word.
        Number d = Random_Number(rng, 3, 2);
        if (Is_Zero(d)) continue;
        Number r(3);
        ASSERT_EQ(MPMath_Reciprocal(r.data(), d.data(), 3), 0);
        const int n = MPMath_Bit_Count(d.data(), 3);
        Mpz zd(d), zq;
        mpz_set_ui(zq.z, 1);
        // Outside powers of two the expected value is twice floor(2^(2n-1) / d). For d = 5, n is 3
        // and 32 / 5 gives 6, so 12.
        mpz_mul_2exp(zq.z, zq.z, 2 * n - 1);
        if (mpz_popcount(zd.z) == 1) {
            // A power of two: every bit from n down to 1.
            mpz_set_ui(zq.z, 1);
            // For d = 4, n is 3 and the value is 2^4 - 2 = 14, where the general formula would
            // give 16.
            mpz_mul_2exp(zq.z, zq.z, n + 1);
            mpz_sub_ui(zq.z, zq.z, 2);
        } else {
            mpz_fdiv_q(zq.z, zq.z, zd.z);
            mpz_mul_2exp(zq.z, zq.z, 1);
        }
        ASSERT_EQ(r, From_Mpz(zq.z, 3)) << c;
    }
}

TEST(MPMathPowerMod, StatusCodes)
{
    const int p = 4;
    Number m = {0x1234567u, 0x89ABCDEFu, 0, 0}, base = {12345, 0, 0, 0}, one = {1, 0, 0, 0}, zero(p, 0);
    Number r(p, 7);
    EXPECT_EQ(MPMath_Power_Mod(r.data(), base.data(), one.data(), m.data(), p), 0);
    EXPECT_EQ(r, base);
    // The base equals the modulus here, which gives -3. Zero to the power 0 gives -1, a zero
    // modulus -2, and an exponent equal to the modulus -4.
    EXPECT_EQ(MPMath_Power_Mod(r.data(), m.data(), one.data(), m.data(), p), -3);
    // The result holds 1 after this refusal, not the value of the earlier call.
    EXPECT_EQ(r, one);
    EXPECT_EQ(MPMath_Power_Mod(r.data(), zero.data(), zero.data(), m.data(), p), -1);
    EXPECT_EQ(r, one);
    EXPECT_EQ(MPMath_Power_Mod(r.data(), base.data(), one.data(), zero.data(), p), -2);
    EXPECT_EQ(MPMath_Power_Mod(r.data(), base.data(), m.data(), m.data(), p), -4);
    EXPECT_EQ(r, one);

    // The result may be an operand.
    Number x = base, e = {3, 0, 0, 0};
    // Base and result share storage, so the base must be taken in before the result is written
    // over it.
    EXPECT_EQ(MPMath_Power_Mod(x.data(), x.data(), e.data(), m.data(), p), 0);
    Mpz zb(base), zm(m), zr;
    mpz_powm_ui(zr.z, zb.z, 3, zm.z);
    EXPECT_EQ(x, From_Mpz(zr.z, p));
}

TEST(MPMathPrimes, TableAndTests)
{
    ASSERT_EQ(MPMath_Prime_Count(), 3511);
    const uint16_t* table = MPMath_Prime_Table();
    EXPECT_EQ(table[0], 2);
    EXPECT_EQ(table[1], 3);
    EXPECT_EQ(table[3510], 32719);

    struct { uint64_t n; bool prime; } cases[] = {
        {2, false}, {3, true}, {32719, true}, {32721, false}, {1, false}, {9, false},
        {32749, true}, {1000003, true}, {1000001, false}, {4294967291ULL, true}, {(1ULL << 61) - 1, true},
        {3215031751ULL, false},  // strong pseudoprime to 2, 3, 5, 7: caught by a small divisor
    };
    for (const auto& c : cases) {
        // The third word stays 0, so the test also has to cope with leading zero words.
        Number n = {uint32_t(c.n), uint32_t(c.n >> 32), 0};
        EXPECT_EQ(MPMath_Is_Prime(n.data(), 3), c.prime) << c.n;
    }
    // 2^127 − 1 and 2^127 + 1.
    Number mersenne(4, 0xFFFFFFFFu);
    mersenne[3] = 0x7FFFFFFFu;
    EXPECT_TRUE(MPMath_Is_Prime(mersenne.data(), 4));
    // Unsigned, these words are 2^127 + 1, which 3 divides, as it does 2^n + 1 for odd n.
    Number plus = {1, 0, 0, 0x80000000u};
    EXPECT_FALSE(MPMath_Is_Prime(plus.data(), 4));

    Number small = {97, 0};
    EXPECT_TRUE(MPMath_Is_Small_Prime(small.data(), 2));
    EXPECT_FALSE(MPMath_Small_Divisors_Test(small.data(), 2));

    CountingStraw straw(9);
    EXPECT_TRUE(MPMath_Miller_Rabin_Test(straw, mersenne.data(), 8, 4));
    // 561 = 3 * 11 * 17 is a Carmichael number: it passes the Fermat test for bases that share no
    // factor with it, so the squaring steps have to find it out.
    Number carmichael = {561, 0};
    EXPECT_FALSE(MPMath_Miller_Rabin_Test(straw, carmichael.data(), 8, 2));
    // Both factors are primes above 32719, the last entry of the table, so trial division by the
    // table could not expose this product.
    Number composite = {uint32_t(1000003ULL * 999983ULL), uint32_t((1000003ULL * 999983ULL) >> 32)};
    EXPECT_FALSE(MPMath_Miller_Rabin_Test(straw, composite.data(), 8, 2));
}

TEST(MPMathRandom, FullWidthDrawStaysInsideTheNumber)
{
    // Two words of number followed by a guard word.
    for (int bits : {64, 63, 56, 9, 8, 0}) {
        Number storage = {0, 0, 0xC0FFEEu};
        CountingStraw straw(bits);
        MPMath_Random(storage.data(), straw, bits, 2);
        EXPECT_EQ(storage[2], 0xC0FFEEu) << bits;
        // A draw takes bits / 8 + 1 bytes but no more than the 8 that two words hold: 64 bits
        // would ask for 9 and is cut to 8, 9 bits take 2, and 0 bits still take 1.
        EXPECT_EQ(straw.Delivered, std::min(bits / 8 + 1, 8)) << bits;
        // Surplus bits of the drawn bytes have to be cleared, so 9 bits out of two bytes stay
        // below 512.
        EXPECT_LE(MPMath_Bit_Count(storage.data(), 2), bits);
    }
}

TEST(MPMathRandom, RangeStaysInside)
{
    CountingStraw straw(11);
    Number lo = {1000, 0}, hi = {1010, 0}, r(2);
    bool seen_lo = false, seen_hi = false;
    for (int i = 0; i < 500; ++i) {
        MPMath_Random_Range(r.data(), straw, lo.data(), hi.data(), 2);
        ASSERT_GE(r[0], 1000u);
        ASSERT_LE(r[0], 1010u);
        ASSERT_EQ(r[1], 0u);
        // Both limits belong to the range, which makes eleven possible values. In 500 draws each
        // limit should turn up, and the fixed seed keeps the outcome the same from run to run.
        seen_lo |= r[0] == 1000;
        seen_hi |= r[0] == 1010;
    }
    EXPECT_TRUE(seen_lo && seen_hi);
}

} // namespace
