#include "foundation/crc.h"

#include <array>
#include <atomic>
#include <cstring>

#include "foundation/byte_order.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define XE_CRC_X86 1
#endif

namespace {

// Table k holds the CRC of a byte followed by k zero bytes, so eight bytes can
// be folded with eight independent lookups.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables Make_Tables()
{
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i) t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
    return t;
}

constexpr Tables Table = Make_Tables();

uint32_t Fold(uint32_t crc, const uint8_t* bytes, int32_t count)
{
    for (; count >= 8; count -= 8, bytes += 8) {
        uint32_t lo = crc ^ Read_LE32(bytes);
        uint32_t hi = Read_LE32(bytes + 4);
        crc = Table[7][lo & 0xFF] ^ Table[6][(lo >> 8) & 0xFF] ^ Table[5][(lo >> 16) & 0xFF] ^
              Table[4][lo >> 24] ^ Table[3][hi & 0xFF] ^ Table[2][(hi >> 8) & 0xFF] ^
              Table[1][(hi >> 16) & 0xFF] ^ Table[0][hi >> 24];
    }
    for (int32_t i = 0; i < count; ++i) crc = Table[0][(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// ---- Folding with carry-less multiply ---------------------------------------
// The register is the remainder by P of the bytes so far, read as one
// polynomial over GF(2). A 16-byte lane that stands n bits before the end of
// the stretch weighs lane·x^n, so it is carried forward by multiplying each
// of its halves by a power of x (reduced mod P) and adding the products to
// the lane n bits on: four lanes walk 64 bytes at a time, then fold into one,
// which walks the remaining 16-byte blocks; the last 128 bits are cut to 64,
// then to 32 by a Barrett reduction. In the reflected order the first half of
// a lane is the higher one, hence powers of n + 32 and n − 32.

#ifdef XE_CRC_X86

// CPUID leaf 1, ECX bit 1.
bool Processor_Has_Carryless_Multiply()
{
    unsigned a, b, c, d;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & (1u << 1)) != 0;
}

constexpr uint64_t Polynomial = 0x104C11DB7u;  // 0xEDB88320 in normal order, with its x^32

// The 33 low bits in reverse order: the reflected form the register uses.
constexpr uint64_t Reflect33(uint64_t v)
{
    uint64_t r = 0;
    for (int i = 0; i < 33; ++i) {
        if ((v >> i) & 1) {
            r |= uint64_t(1) << (32 - i);
        }
    }
    return r;
}

// x^n mod P, reflected.
constexpr uint64_t Power(int n)
{
    uint64_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if ((r >> 32) & 1) {
            r ^= Polynomial;
        }
    }
    return Reflect33(r);
}

// x^64 div P, reflected: the Barrett constant. The window holds the dividend's
// terms x^d down to x^(d−32).
constexpr uint64_t Quotient()
{
    uint64_t window = uint64_t(1) << 32;
    uint64_t quotient = 0;
    for (int d = 64; d >= 32; --d) {
        if ((window >> 32) & 1) {
            quotient |= uint64_t(1) << (d - 32);
            window ^= Polynomial;
        }
        window <<= 1;
    }
    return Reflect33(quotient);
}

// The multipliers, worked out by the compiler: carrying a lane 512 bits on
// (to the next 64 bytes), 128 bits on (to the next lane), and its first 32
// bits 64 bits on; then the Barrett pair.
constexpr uint64_t Ahead512[2] = {Power(512 + 32), Power(512 - 32)};
constexpr uint64_t Ahead128[2] = {Power(128 + 32), Power(128 - 32)};
constexpr uint64_t Ahead64 = Power(64);
constexpr uint64_t Barrett[2] = {Reflect33(Polynomial), Quotient()};

// Both halves of `lane` multiplied by the powers in `by` (low half by the
// low one), added to `next`.
__attribute__((target("pclmul"))) inline __m128i Carry(__m128i lane, __m128i by, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, by, 0x00), _mm_clmulepi64_si128(lane, by, 0x11)),
                         next);
}

inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// `count` is at least 64 and a multiple of 16.
__attribute__((target("pclmul"))) uint32_t Fold_Carryless(uint32_t crc, const uint8_t* bytes, int32_t count)
{
    const __m128i by_512 = _mm_set_epi64x(int64_t(Ahead512[1]), int64_t(Ahead512[0]));
    const __m128i by_128 = _mm_set_epi64x(int64_t(Ahead128[1]), int64_t(Ahead128[0]));
    const __m128i by_64 = _mm_set_epi64x(0, int64_t(Ahead64));
    const __m128i barrett = _mm_set_epi64x(int64_t(Barrett[1]), int64_t(Barrett[0]));
    const __m128i low_words = _mm_setr_epi32(-1, 0, -1, 0);
    const uint8_t* const end = bytes + count;

    __m128i a = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(int(crc)));
    __m128i b = Load(bytes + 16);
    __m128i c = Load(bytes + 32);
    __m128i d = Load(bytes + 48);
    for (bytes += 64; end - bytes >= 64; bytes += 64) {
        a = Carry(a, by_512, Load(bytes));
        b = Carry(b, by_512, Load(bytes + 16));
        c = Carry(c, by_512, Load(bytes + 32));
        d = Carry(d, by_512, Load(bytes + 48));
    }
    a = Carry(a, by_128, b);
    a = Carry(a, by_128, c);
    a = Carry(a, by_128, d);
    for (; bytes < end; bytes += 16) {
        a = Carry(a, by_128, Load(bytes));
    }

    // 128 bits to 64: the first half moves on by x^(64+32)...
    a = _mm_xor_si128(_mm_srli_si128(a, 8), _mm_clmulepi64_si128(a, by_128, 0x10));
    // ...then its first 32 bits by x^64.
    a = _mm_xor_si128(_mm_srli_si128(a, 4), _mm_clmulepi64_si128(_mm_and_si128(a, low_words), by_64, 0x00));
    // Barrett: q = (a mod x^32)·μ mod x^32, then a + q·P leaves the remainder
    // in the second word.
    __m128i q = _mm_clmulepi64_si128(_mm_and_si128(a, low_words), barrett, 0x10);
    q = _mm_clmulepi64_si128(_mm_and_si128(q, low_words), barrett, 0x00);
    a = _mm_xor_si128(a, q);
    return uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(a, 4)));
}

uint32_t Fold_Instructions(uint32_t crc, const uint8_t* bytes, int32_t count)
{
    if (count >= 64) {
        const int32_t blocks = count & ~15;
        crc = Fold_Carryless(crc, bytes, blocks);
        bytes += blocks;
        count -= blocks;
    }
    return Fold(crc, bytes, count);
}

#else

bool Processor_Has_Carryless_Multiply()
{
    return false;
}

uint32_t Fold_Instructions(uint32_t crc, const uint8_t* bytes, int32_t count)
{
    return Fold(crc, bytes, count);
}

#endif

using FoldFunction = uint32_t (*)(uint32_t crc, const uint8_t* bytes, int32_t count);

uint32_t Fold_First(uint32_t crc, const uint8_t* bytes, int32_t count);

// Starts at a function that makes the choice on first use, so that a CRC
// taken from a static initialiser anywhere finds it set.
std::atomic<FoldFunction> Bulk_Fold{Fold_First};

FoldFunction Best_Fold()
{
    return CRCAccumulator::Has_Instructions() ? Fold_Instructions : Fold;
}

uint32_t Fold_First(uint32_t crc, const uint8_t* bytes, int32_t count)
{
    FoldFunction expected = Fold_First;
    Bulk_Fold.compare_exchange_strong(expected, Best_Fold(), std::memory_order_relaxed);
    return Bulk_Fold.load(std::memory_order_relaxed)(crc, bytes, count);
}

}  // namespace

bool CRCAccumulator::Has_Instructions()
{
    static const bool has = Processor_Has_Carryless_Multiply();
    return has;
}

bool CRCAccumulator::Use_Instructions(bool use)
{
    if (use && !Has_Instructions()) {
        return false;
    }
    Bulk_Fold.store(use ? Fold_Instructions : Fold, std::memory_order_relaxed);
    return true;
}

bool CRCAccumulator::Uses_Instructions()
{
    FoldFunction f = Bulk_Fold.load(std::memory_order_relaxed);
    if (f == Fold_First) {
        f = Best_Fold();
    }
    return f == Fold_Instructions;
}

void CRCAccumulator::Add_Char(uint8_t c)
{
    Staged[StagedCount++] = c;
    if (StagedCount == 4) {
        CRC = Fold(CRC, Staged, 4);
        StagedCount = 0;
    }
}

void CRCAccumulator::Add_Short(uint16_t v)
{
    uint8_t bytes[2];
    Write_LE16(bytes, v);
    for (uint8_t b : bytes) Add_Char(b);
}

void CRCAccumulator::Add_Long(int32_t v)
{
    uint8_t bytes[4];
    Write_LE32(bytes, uint32_t(v));
    for (uint8_t b : bytes) Add_Char(b);
}

void CRCAccumulator::Add_Float(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    Add_Long(int32_t(u));
}

void CRCAccumulator::Add_Eight_Bytes(const void* eight_bytes)
{
    Add_Buffer(eight_bytes, 8);
}

void CRCAccumulator::Add_String(const char* text)
{
    if (text == nullptr) return;
    Add_Buffer(text, int32_t(std::strlen(text)));
}

int32_t CRCAccumulator::Add_Buffer(const void* data, int32_t length)
{
    if (data == nullptr || length <= 0) return Value();
    auto p = static_cast<const uint8_t*>(data);
    while (length > 0 && StagedCount != 0) {
        Add_Char(*p++);
        --length;
    }
    int32_t whole = length & ~3;
    CRC = Bulk_Fold.load(std::memory_order_relaxed)(CRC, p, whole);
    for (int32_t i = whole; i < length; ++i) Add_Char(p[i]);
    return Value();
}

int32_t CRCAccumulator::Value() const
{
    uint32_t crc = CRC;
    if (StagedCount != 0) {
        uint8_t group[4] = {};
        std::memcpy(group, Staged, size_t(StagedCount));
        crc = Fold(crc, group, 4);
    }
    return int32_t(~crc);
}

