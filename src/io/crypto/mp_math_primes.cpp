// Primes and random numbers of multi-precision width.
#include "io/crypto/mp_math.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/byte_order.h"
#include "io/crypto/mp_math_internal.h"
#include "io/stream/straw.h"

using namespace mp_math_internal;

namespace {

// The two constants belong together: 32719 is the 3,511th prime. If they disagreed, the table
// would end early or keep unset entries, and the binary search needs it full and ascending.
constexpr int PRIME_COUNT = 3511;
constexpr uint32_t LARGEST_TABLE_PRIME = 32719;

struct PrimeTable {
    uint16_t Primes[PRIME_COUNT];
    // Sieve of Eratosthenes. Crossing out starts at n × n because smaller multiples have a smaller
    // prime factor and are already marked; for 7 it starts at 49. The square of 32719 still fits
    // in 32 bits.
    PrimeTable()
    {
        std::vector<bool> composite(LARGEST_TABLE_PRIME + 1, false);
        int count = 0;
        for (uint32_t n = 2; n <= LARGEST_TABLE_PRIME && count < PRIME_COUNT; ++n) {
            if (composite[n]) {
                continue;
            }
            Primes[count++] = uint16_t(n);
            for (uint32_t k = n * n; k <= LARGEST_TABLE_PRIME; k += n) {
                composite[k] = true;
            }
        }
    }
};

const PrimeTable& Primes()
{
    // Built on the first call, once even if threads race for it, and only read afterwards.
    static const PrimeTable table;
    return table;
}

// number mod divisor over the significant words.
uint32_t Remainder_Word(const uint32_t* n, int words, uint32_t divisor)
{
    // Long division from the top word down. The remainder stays below the 32-bit divisor, so
    // shifting it up and adding the next word fits in 64 bits. Words {5, 1} by 7 leave 1, then
    // (2^32 + 5) mod 7 = 2.
    uint64_t rem = 0;
    for (int i = words - 1; i >= 0; --i) {
        rem = ((rem << 32) | n[i]) % divisor;
    }
    return uint32_t(rem);
}

} // namespace

const uint16_t* MPMath_Prime_Table()
{
    return Primes().Primes;
}

int MPMath_Prime_Count()
{
    return PRIME_COUNT;
}

bool MPMath_Is_Small_Prime(const uint32_t* number, int precision)
{
    // The upper limit also makes the 16-bit cast below lossless; 65539 would otherwise be cut to 3
    // and found in the table.
    if (precision < 1 || Significant_Words(number, precision) > 1 || number[0] > LARGEST_TABLE_PRIME) {
        return false;
    }
    const uint16_t* table = Primes().Primes;
    return std::binary_search(table, table + PRIME_COUNT, uint16_t(number[0]));
}

bool MPMath_Small_Divisors_Test(const uint32_t* number, int precision)
{
    const int words = Significant_Words(number, std::max(precision, 0));
    const uint16_t* table = Primes().Primes;
    for (int i = 0; i < PRIME_COUNT; ++i) {
        // A prime from the table divides itself and fails here too, so callers must sort out small
        // numbers first. Zero fails at the first divisor.
        if (Remainder_Word(number, words, table[i]) == 0) {
            return false;
        }
    }
    return true;
}

// Checks base^(n−1) mod n = 1 for the first primes as bases. The bases must be below number, since
// MPMath_Power_Mod refuses others. A pass means probably prime: 341 = 11 × 31 passes for base 2
// and fails for base 3. Zero rounds accept the number.
bool MPMath_Fermat_Test(const uint32_t* number, int rounds, int precision)
{
    if (Bad_Precision(precision)) {
        return false;
    }
    rounds = std::clamp(rounds, 0, PRIME_COUNT);
    uint32_t n_minus_1[MAXP];
    uint32_t base[MAXP];
    uint32_t result[MAXP];
    MPMath_Copy(n_minus_1, number, precision);
    MPMath_Decrement(n_minus_1, precision);
    const uint16_t* table = Primes().Primes;
    for (int i = 0; i < rounds; ++i) {
        MPMath_Init(base, table[i], precision);
        MPMath_Power_Mod(result, base, n_minus_1, number, precision);
        if (!MPMath_Is_Equal_Word(result, 1, precision)) {
            return false;
        }
    }
    return true;
}

bool MPMath_Miller_Rabin_Test(Straw& straw, const uint32_t* number, int rounds, int precision)
{
    if (Bad_Precision(precision)) {
        return false;
    }
    uint32_t n_minus_1[MAXP];
    uint32_t n_minus_3[MAXP];
    uint32_t m[MAXP];
    uint32_t a[MAXP];
    uint32_t z[MAXP];
    uint32_t t[MAXP];
    MPMath_Copy(n_minus_1, number, precision);
    MPMath_Decrement(n_minus_1, precision);
    MPMath_Copy(n_minus_3, n_minus_1, precision);
    MPMath_Subtract_Unit(n_minus_3, n_minus_3, 2, false, precision);
    // For number 1 there is no set bit to find, and the loop below would run off the array.
    if (Significant_Words(n_minus_1, precision) == 0) {
        return false;
    }
    int k = 0;
    // Splits number − 1 into 2^k × m with m odd; 13 gives 12 = 2^2 × 3.
    while (!Bit_Of(n_minus_1, k)) {
        ++k;
    }
    MPMath_Copy(m, n_minus_1, precision);
    MPMath_Shift_Right(m, k, precision);
    const int bits = MPMath_Bit_Count(n_minus_3, precision);

    for (int round = 0; round < rounds; ++round) {
        // Draws above n − 3 are thrown away, not reduced, which would favour some values. Adding 2
        // then gives a base from 2 to n − 1, below the modulus as MPMath_Power_Mod requires.
        do {
            MPMath_Random(a, straw, bits, precision);
        } while (MPMath_Compare(a, n_minus_3, precision) > 0);
        MPMath_Add_Word(a, a, 2, false, precision);
        MPMath_Power_Mod(z, a, m, number, precision);
        if (MPMath_Is_Equal_Word(z, 1, precision) || MPMath_Compare(z, n_minus_1, precision) == 0) {
            continue;
        }
        bool passed = false;
        uint32_t two[MAXP];
        MPMath_Init(two, 2, precision);
        // Squares up to k − 1 times, looking for n − 1. With n = 13 and a = 2, z starts at 2^3 = 8
        // and one squaring gives 64 mod 13 = 12, a pass.
        for (int j = 1; j < k; ++j) {
            MPMath_Copy(t, z, precision);
            MPMath_Power_Mod(z, t, two, number, precision);
            if (MPMath_Compare(z, n_minus_1, precision) == 0) {
                passed = true;
                break;
            }
            // A 1 reached from a value other than 1 or n − 1 is a square root of 1 that no prime
            // modulus allows. For 561 and a = 2, z runs 263, 166, 67, 1.
            if (MPMath_Is_Equal_Word(z, 1, precision)) {
                return false;
            }
        }
        if (!passed) {
            return false;
        }
    }
    return true;
}

bool MPMath_Is_Prime(const uint32_t* number, int precision)
{
    if (precision < 1 || (number[0] & 1) == 0) {
        return false;
    }
    // Table range is answered exactly, and must be answered before the divisor test, which rejects
    // the table's own primes. Above it, cheap trial division spares most composites the two
    // exponentiations.
    if (Significant_Words(number, precision) <= 1 && number[0] <= LARGEST_TABLE_PRIME) {
        return MPMath_Is_Small_Prime(number, precision);
    }
    return MPMath_Small_Divisors_Test(number, precision) && MPMath_Fermat_Test(number, 2, precision);
}

void MPMath_Random(uint32_t* r, Straw& straw, int bits, int precision)
{
    if (Bad_Precision(precision)) {
        return;
    }
    bits = std::clamp(bits, 0, 32 * precision);
    MPMath_Init(r, 0, precision);
    // At most the number's own size: a full-width draw must not run past it.
    const int count = std::min(bits / 8 + 1, 4 * precision);
    uint8_t bytes[4 * MAXP];
    std::memset(bytes, 0, sizeof(bytes));
    straw.Get(bytes, count);
    // Whole little-endian words: the bytes past count are zero.
    for (int i = 0; i < (count + 3) / 4; ++i) {
        r[i] = Read_LE32(bytes + 4 * i);
    }
    // Clear every bit from number bits upward.
    if (bits < 32 * precision) {
        // For 40 bits this keeps the low 8 bits of word 1 and the loop clears the rest. At full
        // width bits / 32 would index past the array, hence the condition.
        r[bits / 32] &= (uint32_t(1) << (bits % 32)) - 1;
        for (int i = bits / 32 + 1; i < precision; ++i) {
            r[i] = 0;
        }
    }
    std::memset(bytes, 0, sizeof(bytes));
}

void MPMath_Random_Range(uint32_t* r, Straw& straw, const uint32_t* min, const uint32_t* max, int precision)
{
    if (Bad_Precision(precision)) {
        return;
    }
    uint32_t range[MAXP];
    uint32_t low[MAXP];
    // Copied because r may be the same array as min, and the draw overwrites r before the minimum
    // is added back.
    MPMath_Copy(low, min, precision);
    MPMath_Subtract(range, max, low, false, precision);
    const int bits = MPMath_Bit_Count(range, precision);
    // From 10 to 15 the range is 5, so 3 bits are drawn, 6 and 7 are drawn again, and adding 10
    // gives 10 to 15. max must not be below min, or the difference wraps.
    do {
        MPMath_Random(r, straw, bits, precision);
    } while (MPMath_Compare(r, range, precision) > 0);
    MPMath_Add(r, r, low, false, precision);
}
