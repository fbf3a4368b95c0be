#pragma once
#include <cstddef>
#include <cstdint>

// SHA-1 message digest (FIPS 180-1) over a stream of bytes.
//
// Result() samples the digest of everything hashed so far without ending the
// message: more Hash() calls continue it. The length field of the final block
// counts the message in bits modulo 2^32 (bytes 56..59 stay zero), which is
// the standard field for messages shorter than 2^29 bytes; stored digests of
// longer messages depend on that rule.
class SHAHasher {
public:
    static constexpr int32_t DIGEST_SIZE = 20;
    static constexpr int32_t BLOCK_SIZE = 64;

    SHAHasher();

    // Appends length bytes; null data or a length below 1 appends nothing.
    void Hash(const void* data, int32_t length);

    // Writes the 20-byte digest (H0..H4, each most significant byte first)
    // of the bytes hashed so far and returns 20.
    int32_t Result(void* digest);

    // Blocks are compressed with the processor's SHA instructions where it
    // has them, else with portable code; both give the same digests.
    // Use_Instructions(false) forces the portable code (to compare the two);
    // asking for the instructions where the processor lacks them changes
    // nothing and returns false. The choice holds for every hasher.
    static bool Has_Instructions();
    static bool Use_Instructions(bool use);
    static bool Uses_Instructions();

    // Fields in this order: the validity of the cached digest, the digest of
    // the last Result, the chaining values, the count of bytes folded into
    // them (a multiple of 64; unsigned so that it wraps instead of
    // overflowing, only its low 29 bits reach the length field) and the bytes
    // of the next, incomplete block.
    bool HasResult;
    uint8_t CachedDigest[DIGEST_SIZE];
    uint32_t State[5];
    uint32_t BlockBytes;
    int32_t PendingCount;
    uint8_t Pending[BLOCK_SIZE];

private:
    void Top_Up(const uint8_t*& data, int32_t& length);
    static void Compress(uint32_t state[5], const uint8_t* blocks, size_t count);
};
