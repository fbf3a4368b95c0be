/*
 * Turns seed bits into a stream of random bytes. The pool has no storage of its own: it is a byte
 * view of the generators' Seed and Index words, so seeding writes straight into the state that Get
 * draws from. The wider seeding methods all end in Seed_Bit, which counts the bits and starts
 * Scramble_Seed when the pool is full. Seed_From_System runs that whole path from a cleared state.
 */
#include "io/crypto/random_straw.h"

#include "io/crypto/sha.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

RandomStraw::RandomStraw() : SeedBits(0), Current(0)
{
    Reset();
}

RandomStraw::~RandomStraw()
{
    Reset();
}

void RandomStraw::Reset()
{
    // Volatile stores: the pool is key material and must really be wiped.
    volatile int32_t* counts[] = {&SeedBits, &Current};
    for (volatile int32_t* c : counts) {
        *c = 0;
    }
    for (HashRandomClass& generator : Random) {
        volatile uint32_t* seed = &generator.Seed;
        volatile int32_t* index = &generator.Index;
        *seed = 0;
        *index = 0;
    }
}

uint8_t RandomStraw::Pool_Byte(int32_t index) const
{
    // Index 13 is generator 1, k = 5, so byte 1 of its Index word, shifted down by 8.
    const HashRandomClass& g = Random[(index / 8) % GENERATORS];
    const int32_t k = index % 8;
    const uint32_t word = k < 4 ? g.Seed : static_cast<uint32_t>(g.Index);
    return static_cast<uint8_t>(word >> (8 * (k % 4)));
}

void RandomStraw::Set_Pool_Byte(int32_t index, uint8_t value)
{
    HashRandomClass& g = Random[(index / 8) % GENERATORS];
    const int32_t k = index % 8;
    const int shift = 8 * (k % 4);
    const uint32_t mask = ~(uint32_t(0xFF) << shift);
    if (k < 4) {
        g.Seed = (g.Seed & mask) | (uint32_t(value) << shift);
    } else {
        // The work is done unsigned, so that setting the top byte never shifts into a sign bit.
        g.Index = static_cast<int32_t>((static_cast<uint32_t>(g.Index) & mask) | (uint32_t(value) << shift));
    }
}

void RandomStraw::Save_Pool(uint8_t* pool) const
{
    for (int32_t i = 0; i < POOL_BYTES; ++i) {
        pool[i] = Pool_Byte(i);
    }
}

void RandomStraw::Load_Pool(const uint8_t* pool)
{
    for (int32_t i = 0; i < POOL_BYTES; ++i) {
        Set_Pool_Byte(i, pool[i]);
    }
}

int32_t RandomStraw::Seed_Bits_Needed() const
{
    return SeedBits < POOL_BITS ? POOL_BITS - SeedBits : 0;
}

void RandomStraw::Seed_Bit(int32_t value)
{
    if ((value & 1) != 0) {
        // Bits past the 2,048th wrap to byte 0 again.
        const int32_t byte = static_cast<int32_t>((static_cast<uint32_t>(SeedBits) / 8) % POOL_BYTES);
        // XOR keeps what earlier seeding left in the pool. A zero bit changes nothing here but
        // still counts below.
        Set_Pool_Byte(byte, static_cast<uint8_t>(Pool_Byte(byte) ^ (1u << (SeedBits % 8))));
    }
    // Counting stops short of overflow; only the 2,048th bit matters.
    if (SeedBits < INT32_MAX) {
        ++SeedBits;
    }
    // Equality makes this happen once per Reset; later bits are mixed in without another automatic
    // scramble.
    if (SeedBits == POOL_BITS) {
        Scramble_Seed();
    }
}

void RandomStraw::Seed_Byte(uint8_t value)
{
    for (int i = 0; i < 8; ++i) {
        // Lowest bit first, and Seed_Bit looks at bit 0 alone, so the higher bits need no mask.
        // Into a cleared, byte-aligned pool the value lands unchanged.
        Seed_Bit(value >> i);
    }
}

void RandomStraw::Seed_Short(uint16_t value)
{
    for (int i = 0; i < 16; ++i) {
        Seed_Bit(value >> i);
    }
}

void RandomStraw::Seed_Long(uint32_t value)
{
    for (int i = 0; i < 32; ++i) {
        Seed_Bit(static_cast<int32_t>(value >> i));
    }
}

// Each step digests everything appended so far, so every digest depends on
// the pool as changed by the steps before it.
void RandomStraw::Scramble_Seed()
{
    uint8_t pool[POOL_BYTES];
    Save_Pool(pool);
    SHAHasher sha;
    uint8_t digest[SHAHasher::DIGEST_SIZE];
    for (int32_t i = 0; i < POOL_BYTES; ++i) {
        // The hasher is never restarted: Result leaves its running state alone, so step i digests
        // i + 1 versions of the pool.
        sha.Hash(pool, POOL_BYTES);
        sha.Result(digest);
        // Each digest overlaps the next by all but one byte, so byte i finally keeps the first
        // byte of digest i. From i = 237 on fewer than 20 bytes remain and the copy is cut to fit.
        const int32_t n = POOL_BYTES - i < SHAHasher::DIGEST_SIZE ? POOL_BYTES - i : SHAHasher::DIGEST_SIZE;
        std::memcpy(pool + i, digest, static_cast<size_t>(n));
    }
    Load_Pool(pool);
    volatile uint8_t* wipe = pool;
    for (int32_t i = 0; i < POOL_BYTES; ++i) {
        wipe[i] = 0;
    }
}

bool RandomStraw::Seed_From_System()
{
    uint8_t bytes[POOL_BYTES];
    size_t got = 0;
    while (got < sizeof(bytes)) {
        // The call may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on until all 256 are there.
        const ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        got += static_cast<size_t>(n);
    }
    // The count must restart at 0: then the last bit of the 256th byte is the 2,048th and triggers
    // the scramble.
    Reset();
    for (uint8_t b : bytes) {
        Seed_Byte(b);
    }
    volatile uint8_t* wipe = bytes;
    for (size_t i = 0; i < sizeof(bytes); ++i) {
        wipe[i] = 0;
    }
    return true;
}

int32_t RandomStraw::Get(void* destination, int32_t length)
{
    if (destination == nullptr || length < 1) {
        return Straw::Get(destination, length);
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (int32_t i = 0; i < length; ++i) {
        // One byte is kept from each draw. Current survives between calls, so asking for 3 bytes
        // and then 5 visits the generators in the same order as asking for 8.
        out[i] = static_cast<uint8_t>(Random[Current]());
        Current = (Current + 1) % GENERATORS;
    }
    return length;
}
