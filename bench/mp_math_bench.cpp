// MPMath_Power_Mod against GMP's mpz_powm on the same operands in the same
// run: the 319-bit system-sized key with e = 65537, and a full 2,048-bit
// exponent over a 2,048-bit modulus. "time_ratio" is our time over GMP's
// (goal: at most 3).
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "io/crypto/mp_math.h"

namespace {

// Builds repeatable operands as arrays of P 32-bit words, lowest word first, and raises them to a
// power with both libraries in turn. Make produces the numbers, To_Mpz hands the same words to
// GMP, and Power_Mod times the two calls back to back. The last results are compared after the
// loop, and a mismatch marks the run as an error.
constexpr int P = MPMATH_MAX_PRECISION;

// Zero initialisation matters: Make fills just the low words, while the full P words are passed
// on.
struct Operands {
    uint32_t Base[P] = {};
    uint32_t Exponent[P] = {};
    uint32_t Modulus[P] = {};
};

// Advances a 64-bit linear congruential generator, wrapping modulo 2^64, and returns its upper
// half, because the low bits of such a generator have short periods.
uint32_t Next(uint64_t& x)
{
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return uint32_t(x >> 32);
}

// An odd modulus of the given bits, a base below it and the exponent.
Operands Make(int modulus_bits, bool fast_exponent)
{
    Operands o;
    uint64_t x = uint64_t(modulus_bits) * 0x9E3779B97F4A7C15ULL;
    const int words = (modulus_bits + 31) / 32;
    for (int i = 0; i < words; ++i) {
        o.Modulus[i] = Next(x);
        o.Base[i] = Next(x);
        o.Exponent[i] = Next(x);
    }
    // Position of the highest bit within the top word. For 319 bits there are 10 words, top is 30
    // and mask is 0x7FFFFFFF; for 2,048 bits top is 31, and mask keeps the whole word.
    const int top = (modulus_bits - 1) % 32;
    const uint32_t mask = top == 31 ? 0xFFFFFFFFu : (uint32_t(2) << top) - 1;
    o.Modulus[words - 1] = (o.Modulus[words - 1] & mask) | (uint32_t(1) << top);
    o.Modulus[0] |= 1;
    // Clears the bit that is forced on in the modulus, which keeps the base below the modulus
    // whatever the random words are.
    o.Base[words - 1] &= mask >> 1;
    o.Exponent[words - 1] &= mask >> 1;
    if (fast_exponent) {
        MPMath_Init(o.Exponent, 65537, P);
    }
    return o;
}

void To_Mpz(mpz_t z, const uint32_t* n)
{
    // Order -1 means least significant word first; 4 is the word size in bytes, then native byte
    // order and no unused bits.
    mpz_import(z, P, -1, 4, 0, 0, n);
}

void Power_Mod(benchmark::State& state, int modulus_bits, bool fast_exponent)
{
    const Operands o = Make(modulus_bits, fast_exponent);
    mpz_t b, e, m, r;
    mpz_inits(b, e, m, r, nullptr);
    To_Mpz(b, o.Base);
    To_Mpz(e, o.Exponent);
    To_Mpz(m, o.Modulus);
    uint32_t ours_result[P];
    using clock = std::chrono::steady_clock;
    clock::duration ours{}, theirs{};
    for (auto _ : state) {
        auto t0 = clock::now();
        MPMath_Power_Mod(ours_result, o.Base, o.Exponent, o.Modulus, P);
        benchmark::DoNotOptimize(ours_result);
        auto t1 = clock::now();
        mpz_powm(r, b, e, m);
        benchmark::DoNotOptimize(r);
        auto t2 = clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    mpz_t check;
    mpz_init(check);
    To_Mpz(check, ours_result);
    if (mpz_cmp(check, r) != 0) {
        state.SkipWithError("result differs from GMP");
    }
    mpz_clears(b, e, m, r, check, nullptr);
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

void BM_Power_Mod_319_Fast_vs_GMP(benchmark::State& state)
{
    Power_Mod(state, 319, true);
}

void BM_Power_Mod_2048_vs_GMP(benchmark::State& state)
{
    Power_Mod(state, 2048, false);
}

BENCHMARK(BM_Power_Mod_319_Fast_vs_GMP);
BENCHMARK(BM_Power_Mod_2048_vs_GMP)->Unit(benchmark::kMillisecond);

} // namespace
