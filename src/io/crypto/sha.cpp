#include "io/crypto/sha.h"

#include <cstring>

#include "foundation/byte_order.h"

namespace {

constexpr uint32_t Rotl(uint32_t v, int n)
{
    return (v << n) | (v >> (32 - n));
}

constexpr uint32_t K0 = 0x5A827999u;
constexpr uint32_t K1 = 0x6ED9EBA1u;
constexpr uint32_t K2 = 0x8F1BBCDCu;
constexpr uint32_t K3 = 0xCA62C1D6u;

} // namespace

SHAHasher::SHAHasher()
    : HasResult(false),
      CachedDigest{},
      State{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u},
      BlockBytes(0),
      PendingCount(0),
      Pending{}
{
}

// The schedule is kept as a rolling window of 16 words; the rounds are
// unrolled in groups of five so that the working variables never move.
void SHAHasher::Compress(uint32_t state[5], const uint8_t* block)
{
    uint32_t w[16];
    for (int i = 0; i < 16; ++i) {
        w[i] = Read_BE32(block + 4 * i);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

#define XE_SHA_W(t) (w[(t) & 15] = Rotl(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))
#define XE_SHA_F1(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define XE_SHA_F2(x, y, z) ((x) ^ (y) ^ (z))
#define XE_SHA_F3(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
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

void SHAHasher::Top_Up(const uint8_t*& data, int32_t& length)
{
    int32_t n = BLOCK_SIZE - PendingCount;
    if (n > length) {
        n = length;
    }
    std::memcpy(Pending + PendingCount, data, static_cast<size_t>(n));
    PendingCount += n;
    data += n;
    length -= n;
    if (PendingCount == BLOCK_SIZE) {
        Compress(State, Pending);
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
    if (PendingCount != 0 || length < BLOCK_SIZE) {
        Top_Up(p, length);
    }
    // Whole blocks straight from the caller's buffer.
    while (length >= BLOCK_SIZE) {
        Compress(State, p);
        BlockBytes += BLOCK_SIZE;
        p += BLOCK_SIZE;
        length -= BLOCK_SIZE;
    }
    if (length > 0) {
        Top_Up(p, length);
    }
}

int32_t SHAHasher::Result(void* digest)
{
    if (!HasResult) {
        uint32_t state[5];
        std::memcpy(state, State, sizeof(state));
        uint8_t block[BLOCK_SIZE];
        const int32_t n = PendingCount;
        std::memcpy(block, Pending, static_cast<size_t>(n));
        const uint32_t bits = (BlockBytes + static_cast<uint32_t>(n)) * 8u;

        block[n] = 0x80;
        if (n >= 56) {
            std::memset(block + n + 1, 0, static_cast<size_t>(BLOCK_SIZE - n - 1));
            Compress(state, block);
            std::memset(block, 0, BLOCK_SIZE);
        } else {
            std::memset(block + n + 1, 0, static_cast<size_t>(BLOCK_SIZE - n - 1));
        }
        Write_BE32(block + 60, bits);
        Compress(state, block);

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
