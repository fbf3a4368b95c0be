#include "io/crypto/pkey.h"

#include "io/stream/straw.h"

#include <cstring>
#include <vector>

namespace {

constexpr int P = PKey::PRECISION;
constexpr uint32_t LARGEST_TABLE_PRIME = 32719;

// Candidates h, h + 2, h + 4, ... are sieved a window at a time: a candidate
// is crossed out when a table prime divides h or 2h + 1 (and is not that
// number itself). The survivors are tried in order, so the prime found is the
// first candidate from h on that passes, as with a candidate-by-candidate
// search; crossing out multiples per prime is just far cheaper than stepping
// 3,511 remainders for every candidate.
constexpr int WINDOW = 4096;

uint32_t Remainder(const uint32_t* number, uint32_t divisor)
{
    uint64_t r = 0;
    for (int w = MPMath_Significance(number, P) - 1; w >= 0; --w) {
        r = ((r << 32) | number[w]) % divisor;
    }
    return static_cast<uint32_t>(r);
}

// The number when it could still be a table prime, else 0.
uint32_t Small_Value(const uint32_t* number)
{
    return MPMath_Significance(number, P) <= 1 && number[0] <= LARGEST_TABLE_PRIME ? number[0] : 0;
}

// Crosses out k = k0, k0 + p, ... below WINDOW, sparing the one candidate
// whose value (small + step × k) is p itself.
void Cross_Out(std::vector<bool>& crossed, uint32_t k0, uint32_t p, uint32_t small, uint32_t step)
{
    for (uint32_t k = k0; k < WINDOW; k += p) {
        if (small == 0 || small + step * k != p) {
            crossed[k] = true;
        }
    }
}

// A prime s = 2h + 1 of bits bits with h prime.
void Find_Factor(Straw& random, int32_t bits, uint32_t* s)
{
    uint32_t low[P];
    uint32_t high[P];
    uint32_t h[P];
    uint32_t base[P];
    uint32_t sbase[P];
    MPMath_Init(low, 1, P);
    MPMath_Shift_Left(low, bits - 2, P);
    MPMath_Init(high, 1, P);
    MPMath_Shift_Left(high, bits - 1, P);
    MPMath_Decrement(high, P);
    const uint16_t* table = MPMath_Prime_Table();
    const int count = MPMath_Prime_Count();
    std::vector<bool> crossed(WINDOW);

    for (;;) {
        MPMath_Random_Range(base, random, low, high, P);
        base[0] |= 1;
        while (MPMath_Compare(base, high, P) <= 0) {
            MPMath_Copy(sbase, base, P);
            MPMath_Shift_Left(sbase, 1, P);
            MPMath_Increment(sbase, P);
            const uint32_t hsmall = Small_Value(base);
            const uint32_t ssmall = Small_Value(sbase);
            crossed.assign(WINDOW, false);
            // Candidate k is h = base + 2k and s = sbase + 4k; both are odd,
            // so the prime 2 never divides them.
            for (int i = 1; i < count; ++i) {
                const uint32_t p = table[i];
                const uint32_t half = (p + 1) / 2;  // 2⁻¹ mod p
                const uint32_t quarter = half * half % p;
                const uint32_t rh = Remainder(base, p);
                const uint32_t rs = Remainder(sbase, p);
                Cross_Out(crossed, (p - rh) % p * half % p, p, hsmall, 2);
                Cross_Out(crossed, (p - rs) % p * quarter % p, p, ssmall, 4);
            }
            for (int k = 0; k < WINDOW; ++k) {
                MPMath_Copy(h, base, P);
                MPMath_Add_Word(h, h, 2 * static_cast<uint32_t>(k), false, P);
                if (MPMath_Compare(h, high, P) > 0) {
                    break;
                }
                if (crossed[k]) {
                    continue;
                }
                MPMath_Copy(s, h, P);
                MPMath_Shift_Left(s, 1, P);
                MPMath_Increment(s, P);
                if (MPMath_Is_Prime(h, P) && MPMath_Is_Prime(s, P)) {
                    return;
                }
            }
            MPMath_Add_Word(base, base, 2 * WINDOW, false, P);
        }
    }
}

int32_t Crypt(const PKey& key, const void* source, int32_t length, void* dest, int32_t in_block, int32_t out_block)
{
    if (source == nullptr || dest == nullptr || key.Plain_Block_Size() < 1 || length < in_block) {
        return 0;
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint8_t* out = static_cast<uint8_t*>(dest);
    int32_t total = 0;
    uint32_t x[P];
    uint32_t y[P];
    while (length >= in_block) {
        MPMath_Init(x, 0, P);
        for (int32_t i = 0; i < in_block; ++i) {
            x[i / 4] |= uint32_t(in[i]) << (8 * (i % 4));
        }
        // A block not below the modulus leaves 1 as its result.
        MPMath_Power_Mod(y, x, key.Exponent, key.Modulus, P);
        for (int32_t i = 0; i < out_block; ++i) {
            out[i] = static_cast<uint8_t>(y[i / 4] >> (8 * (i % 4)));
        }
        in += in_block;
        out += out_block;
        length -= in_block;
        total += out_block;
    }
    return total;
}

} // namespace

PKey::PKey() : Modulus{}, Exponent{}, BitPrecision(0) {}

int32_t PKey::Modulus_To_DER(void* out) const
{
    return out == nullptr ? 0 : MPMath_DER_Encode(Modulus, out, PRECISION);
}

int32_t PKey::Exponent_To_DER(void* out) const
{
    return out == nullptr ? 0 : MPMath_DER_Encode(Exponent, out, PRECISION);
}

void PKey::Modulus_From_DER(const void* der, int32_t length)
{
    MPMath_DER_Decode(Modulus, der, length, PRECISION);
    BitPrecision = MPMath_Bit_Count(Modulus, PRECISION) - 1;
}

void PKey::Exponent_From_DER(const void* der, int32_t length)
{
    MPMath_DER_Decode(Exponent, der, length, PRECISION);
}

int32_t PKey::Encrypt(const void* source, int32_t length, void* dest) const
{
    return Crypt(*this, source, length, dest, Plain_Block_Size(), Crypt_Block_Size());
}

int32_t PKey::Decrypt(const void* source, int32_t length, void* dest) const
{
    return Crypt(*this, source, length, dest, Crypt_Block_Size(), Plain_Block_Size());
}

bool PKey::Generate(Straw& random, int32_t bits, PKey& fast, PKey& slow)
{
    if (bits < 12 || bits > 1023) {
        return false;
    }
    // A straw that keeps repeating itself would make the same key forever;
    // after this many failed pairs it is not random enough to go on with.
    constexpr int ATTEMPTS = 64;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        uint32_t p[P];
        uint32_t q[P];
        uint32_t n[P];
        uint32_t phi[P];
        uint32_t e[P];
        uint32_t d[P];
        Find_Factor(random, bits, p);
        Find_Factor(random, bits, q);
        if (MPMath_Compare(p, q, P) == 0) {
            continue;
        }
        MPMath_Multiply(n, p, q, P);
        // A modulus of 8k + 1 bits could give a result one bit wider than a
        // cipher block: such a key would lose data, so it is never made.
        if (MPMath_Bit_Count(n, P) % 8 == 1) {
            continue;
        }
        MPMath_Decrement(p, P);
        MPMath_Decrement(q, P);
        MPMath_Multiply(phi, p, q, P);
        MPMath_Init(e, FAST_EXPONENT, P);
        MPMath_Inverse(d, e, phi, P);

        PKey f;
        PKey s;
        MPMath_Copy(f.Modulus, n, P);
        MPMath_Copy(f.Exponent, e, P);
        MPMath_Copy(s.Modulus, n, P);
        MPMath_Copy(s.Exponent, d, P);
        f.BitPrecision = s.BitPrecision = MPMath_Bit_Count(n, P) - 1;

        // Check the pair on one block.
        const int32_t plain = f.Plain_Block_Size();
        uint8_t block[256] = {};
        uint8_t cipher[256] = {};
        uint8_t back[256] = {};
        random.Get(block, plain);
        if (f.Encrypt(block, plain, cipher) != plain + 1 || s.Decrypt(cipher, plain + 1, back) != plain ||
            std::memcmp(block, back, static_cast<size_t>(plain)) != 0) {
            continue;
        }
        fast = f;
        slow = s;
        std::memset(d, 0, sizeof(d));
        std::memset(phi, 0, sizeof(phi));
        return true;
    }
    return false;
}
