/*
 * Computes SHA-1 digests of data appended in pieces. Hash gathers partial blocks in Pending and
 * passes whole ones to Compress, which calls through Block_Function to either the portable rounds
 * or the processor's SHA instructions. Both take the same arguments and must give the same state,
 * so the choice can change between calls. Result pads a copy of the state and caches the digest,
 * which leaves the hasher ready for more data. Block_Function is shared by all hashers, while the
 * rest of the state belongs to one object.
 */
#include "io/crypto/sha.h"

#include <atomic>
#include <cstring>

#include "foundation/byte_order.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define XE_SHA_X86 1
#endif

namespace {

// n must be 1 to 31, since a shift by 32 is undefined; the rounds use 1, 5 and 30.
constexpr uint32_t Rotl(uint32_t v, int n)
{
    return (v << n) | (v >> (32 - n));
}

constexpr uint32_t K0 = 0x5A827999u;
constexpr uint32_t K1 = 0x6ED9EBA1u;
constexpr uint32_t K2 = 0x8F1BBCDCu;
constexpr uint32_t K3 = 0xCA62C1D6u;

// The schedule is kept as a rolling window of 16 words; the rounds are
// unrolled in groups of five so that the working variables never move.
void Compress_Portable(uint32_t state[5], const uint8_t* block)
{
    uint32_t w[16];
    for (int i = 0; i < 16; ++i) {
        w[i] = Read_BE32(block + 4 * i);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

// Offsets 13, 8 and 2 are t − 3, t − 8 and t − 14 modulo 16. Word 16 mixes w[13], w[8], w[2] and
// w[0] and replaces w[0], which no later word needs. Each word must therefore be made once, in
// order.
#define XE_SHA_W(t) (w[(t) & 15] = Rotl(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))
// Bit by bit, x chooses y where it is 1 and z where it is 0.
#define XE_SHA_F1(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define XE_SHA_F2(x, y, z) ((x) ^ (y) ^ (z))
// The majority of the three bits.
#define XE_SHA_F3(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
// Instead of shifting five variables along, a round puts its new value in z and rotates w_ in
// place. The next round names the variables one position on, so z takes the part of v.
#define XE_SHA_R(v, w_, x, y, z, f, k, m) \
    z += Rotl(v, 5) + f(w_, x, y) + (k) + (m); \
    w_ = Rotl(w_, 30);

#define XE_SHA_5(t, f, k, m) \
    XE_SHA_R(a, b, c, d, e, f, k, m(t)) \
    XE_SHA_R(e, a, b, c, d, f, k, m((t) + 1)) \
    XE_SHA_R(d, e, a, b, c, f, k, m((t) + 2)) \
    XE_SHA_R(c, d, e, a, b, f, k, m((t) + 3)) \
    XE_SHA_R(b, c, d, e, a, f, k, m((t) + 4))
#define XE_SHA_IN(t) w[t]

    // Rounds 0 to 15 read the message words as they are. The fourth group is written out because
    // it is mixed: round 15 still reads w[15], while 16 to 19 already extend the schedule under
    // the same function and constant.
    XE_SHA_5(0, XE_SHA_F1, K0, XE_SHA_IN)
    XE_SHA_5(5, XE_SHA_F1, K0, XE_SHA_IN)
    XE_SHA_5(10, XE_SHA_F1, K0, XE_SHA_IN)
    XE_SHA_R(a, b, c, d, e, XE_SHA_F1, K0, w[15])
    XE_SHA_R(e, a, b, c, d, XE_SHA_F1, K0, XE_SHA_W(16))
    XE_SHA_R(d, e, a, b, c, XE_SHA_F1, K0, XE_SHA_W(17))
    XE_SHA_R(c, d, e, a, b, XE_SHA_F1, K0, XE_SHA_W(18))
    XE_SHA_R(b, c, d, e, a, XE_SHA_F1, K0, XE_SHA_W(19))
    XE_SHA_5(20, XE_SHA_F2, K1, XE_SHA_W)
    XE_SHA_5(25, XE_SHA_F2, K1, XE_SHA_W)
    XE_SHA_5(30, XE_SHA_F2, K1, XE_SHA_W)
    XE_SHA_5(35, XE_SHA_F2, K1, XE_SHA_W)
    XE_SHA_5(40, XE_SHA_F3, K2, XE_SHA_W)
    XE_SHA_5(45, XE_SHA_F3, K2, XE_SHA_W)
    XE_SHA_5(50, XE_SHA_F3, K2, XE_SHA_W)
    XE_SHA_5(55, XE_SHA_F3, K2, XE_SHA_W)
    XE_SHA_5(60, XE_SHA_F2, K3, XE_SHA_W)
    XE_SHA_5(65, XE_SHA_F2, K3, XE_SHA_W)
    XE_SHA_5(70, XE_SHA_F2, K3, XE_SHA_W)
    XE_SHA_5(75, XE_SHA_F2, K3, XE_SHA_W)

#undef XE_SHA_IN
#undef XE_SHA_5
#undef XE_SHA_R
#undef XE_SHA_F3
#undef XE_SHA_F2
#undef XE_SHA_F1
#undef XE_SHA_W

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void Compress_Portable_Blocks(uint32_t state[5], const uint8_t* blocks, size_t count)
{
    for (; count > 0; --count, blocks += SHAHasher::BLOCK_SIZE) {
        Compress_Portable(state, blocks);
    }
}

#ifdef XE_SHA_X86

// Leaf 7 EBX bit 29 is SHA; the byte swap and lane extract need SSSE3 and
// SSE4.1 (leaf 1 ECX bits 9 and 19).
bool Processor_Has_SHA()
{
    unsigned a, b, c, d;
    // The call returns 0 when the processor lacks the leaf, and the registers are then not filled
    // in.
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & (1u << 9)) == 0 || (c & (1u << 19)) == 0) {
        return false;
    }
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) {
        return false;
    }
    return (b & (1u << 29)) != 0;
}

// The round instruction keeps A..D in one register, A in the top lane, and
// takes E added to the first of four schedule words in the top lane of the
// other. Four rounds on turn the old A into E (rotated by 30), which is what
// sha1nexte adds to the next four words. sha1msg1, a xor and sha1msg2 make
// the next four schedule words from the sixteen before them.
__attribute__((target("sha,sse4.1")))
void Compress_Instructions(uint32_t state[5], const uint8_t* blocks, size_t count)
{
    // Reverses all 16 bytes, which both reads each word as big-endian and puts the first word in
    // the top lane.
    const __m128i swap = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    // 0x1B reverses the four lanes, moving state[0] to the top; the same shuffle undoes it at the
    // end.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

    for (; count > 0; --count, blocks += SHAHasher::BLOCK_SIZE) {
        // Kept to be added back after the 80 rounds. For E, the closing sha1nexte does the
        // rotation and this addition in one step.
        const __m128i abcd_in = abcd;
        const __m128i e_in = e;
        __m128i m0, m1, m2, m3, x, before;

#define XE_SHA_LOAD(m, i) m = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks) + (i)), swap);
#define XE_SHA_4(m, f) \
    x = _mm_sha1nexte_epu32(before, m); \
    before = abcd; \
    abcd = _mm_sha1rnds4_epu32(abcd, x, f);
#define XE_SHA_NEXT(m, w4, w8, w12) m = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(m, w4), w8), w12);
#define XE_SHA_16(f0, f1, f2, f3) \
    XE_SHA_NEXT(m0, m1, m2, m3) XE_SHA_4(m0, f0) \
    XE_SHA_NEXT(m1, m2, m3, m0) XE_SHA_4(m1, f1) \
    XE_SHA_NEXT(m2, m3, m0, m1) XE_SHA_4(m2, f2) \
    XE_SHA_NEXT(m3, m0, m1, m2) XE_SHA_4(m3, f3)

        XE_SHA_LOAD(m0, 0)
        before = abcd;
        // The first four rounds take E by plain addition: it comes in as a finished state word,
        // not as an old A still to be rotated.
        abcd = _mm_sha1rnds4_epu32(abcd, _mm_add_epi32(e, m0), 0);
        // The last argument selects function and constant, and must change every 20 rounds. Each
        // of 0 to 3 is therefore used for five groups of four: 0 for the four loaded groups and
        // the first of XE_SHA_16.
        XE_SHA_LOAD(m1, 1)
        XE_SHA_4(m1, 0)
        XE_SHA_LOAD(m2, 2)
        XE_SHA_4(m2, 0)
        XE_SHA_LOAD(m3, 3)
        XE_SHA_4(m3, 0)
        XE_SHA_16(0, 1, 1, 1)
        XE_SHA_16(1, 1, 2, 2)
        XE_SHA_16(2, 2, 2, 3)
        XE_SHA_16(3, 3, 3, 3)

#undef XE_SHA_16
#undef XE_SHA_NEXT
#undef XE_SHA_4
#undef XE_SHA_LOAD

        e = _mm_sha1nexte_epu32(before, e_in);
        abcd = _mm_add_epi32(abcd, abcd_in);
    }

    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e, 3));
}

#else

bool Processor_Has_SHA()
{
    return false;
}

// Gives the selection code a function to name on other processors; Best_Function does not pick it
// there.
void Compress_Instructions(uint32_t state[5], const uint8_t* blocks, size_t count)
{
    Compress_Portable_Blocks(state, blocks, count);
}

#endif

using BlockFunction = void (*)(uint32_t state[5], const uint8_t* blocks, size_t count);

// Declared ahead because it is the initial value of Block_Function, which its own body reads.
void Compress_First(uint32_t state[5], const uint8_t* blocks, size_t count);

// Starts at a function that makes the choice on first use, so that hashing
// from a static initialiser anywhere finds it set.
std::atomic<BlockFunction> Block_Function{Compress_First};

BlockFunction Best_Function()
{
    return SHAHasher::Has_Instructions() ? Compress_Instructions : Compress_Portable_Blocks;
}

void Compress_First(uint32_t state[5], const uint8_t* blocks, size_t count)
{
    BlockFunction expected = Compress_First;
    // The exchange succeeds only while no choice has been made, so one stored meanwhile by
    // Use_Instructions stays; the reload picks up whichever won. Relaxed order is enough, as the
    // pointer publishes no other data.
    Block_Function.compare_exchange_strong(expected, Best_Function(), std::memory_order_relaxed);
    Block_Function.load(std::memory_order_relaxed)(state, blocks, count);
}

} // namespace

bool SHAHasher::Has_Instructions()
{
    // A local static is set up once, even with several threads, and also works during static
    // initialisation.
    static const bool has = Processor_Has_SHA();
    return has;
}

bool SHAHasher::Use_Instructions(bool use)
{
    if (use && !Has_Instructions()) {
        return false;
    }
    Block_Function.store(use ? Compress_Instructions : Compress_Portable_Blocks, std::memory_order_relaxed);
    return true;
}

bool SHAHasher::Uses_Instructions()
{
    BlockFunction f = Block_Function.load(std::memory_order_relaxed);
    // Nothing has been hashed or chosen yet: report what the first use would choose, without
    // storing it.
    if (f == Compress_First) {
        f = Best_Function();
    }
    return f == Compress_Instructions;
}

void SHAHasher::Compress(uint32_t state[5], const uint8_t* blocks, size_t count)
{
    Block_Function.load(std::memory_order_relaxed)(state, blocks, count);
}

SHAHasher::SHAHasher()
    : HasResult(false),
      CachedDigest{},
      State{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u},
      BlockBytes(0),
      PendingCount(0),
      Pending{}
{
}

void SHAHasher::Top_Up(const uint8_t*& data, int32_t& length)
{
    // Takes what fits and moves the caller's pointer and length past it. A full buffer is
    // compressed at once, so PendingCount is below 64 on return.
    int32_t n = BLOCK_SIZE - PendingCount;
    if (n > length) {
        n = length;
    }
    std::memcpy(Pending + PendingCount, data, static_cast<size_t>(n));
    PendingCount += n;
    data += n;
    length -= n;
    if (PendingCount == BLOCK_SIZE) {
        Compress(State, Pending, 1);
        BlockBytes += BLOCK_SIZE;
        PendingCount = 0;
    }
}

void SHAHasher::Hash(const void* data, int32_t length)
{
    HasResult = false;
    if (data == nullptr || length < 1) {
        return;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Pending bytes must go first to keep the order. With 20 pending and 200 new bytes, 44
    // complete a block, 128 are compressed directly and 28 are left pending.
    if (PendingCount != 0 || length < BLOCK_SIZE) {
        Top_Up(p, length);
    }
    // Whole blocks straight from the caller's buffer.
    const int32_t whole = length / BLOCK_SIZE;
    if (whole > 0) {
        Compress(State, p, static_cast<size_t>(whole));
        BlockBytes += static_cast<uint32_t>(whole) * BLOCK_SIZE;
        p += whole * BLOCK_SIZE;
        length -= whole * BLOCK_SIZE;
    }
    if (length > 0) {
        Top_Up(p, length);
    }
}

int32_t SHAHasher::Result(void* digest)
{
    if (!HasResult) {
        uint32_t state[5];
        // Padding a copy keeps State valid for further Hash calls; Scramble_Seed relies on this.
        std::memcpy(state, State, sizeof(state));
        // The padding takes a second block when the length field does not
        // fit behind the 0x80 mark.
        uint8_t block[2 * BLOCK_SIZE];
        const int32_t n = PendingCount;
        // The mark and the 8-byte length need 9 bytes: n = 55 exactly fills 64, n = 56 needs 65.
        const int32_t size = n >= 56 ? 2 * BLOCK_SIZE : BLOCK_SIZE;
        std::memcpy(block, Pending, static_cast<size_t>(n));
        block[n] = 0x80;
        std::memset(block + n + 1, 0, static_cast<size_t>(size - n - 1));
        // The length counts message bits without padding: one block and 3 pending bytes give 67 ×
        // 8 = 536.
        Write_BE32(block + size - 4, (BlockBytes + static_cast<uint32_t>(n)) * 8u);
        Compress(state, block, static_cast<size_t>(size / BLOCK_SIZE));

        for (int i = 0; i < 5; ++i) {
            Write_BE32(CachedDigest + 4 * i, state[i]);
        }
        HasResult = true;
    }
    if (digest != nullptr) {
        std::memcpy(digest, CachedDigest, DIGEST_SIZE);
    }
    return DIGEST_SIZE;
}
