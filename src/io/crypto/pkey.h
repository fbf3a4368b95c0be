#pragma once
#include <cstdint>

#include "io/crypto/mp_math.h"

class Straw;

// One key of the public-key cipher: a modulus and an exponent (65537 in a
// public "fast" key, the private exponent in a "slow" key), applied to blocks
// by modular exponentiation.
//
// Blocks: plain blocks of P = (BitPrecision − 1) / 8 bytes become cipher
// blocks of P + 1 bytes, whatever exponent the key holds. Block bytes are
// little-endian numbers (byte 0 least significant). A key with P below 1
// (a modulus under 10 bits, such as the zero modulus of an empty key)
// enciphers nothing.
class PKey {
public:
    static constexpr int32_t PRECISION = MPMATH_MAX_PRECISION;
    // Room for a DER INTEGER of a full-width number.
    static constexpr int32_t DER_MAX = 4 * PRECISION + 4;
    static constexpr uint32_t FAST_EXPONENT = 65537;

    PKey();

    // DER INTEGER of the number into out (DER_MAX bytes); returns its length,
    // 0 for a null buffer.
    int32_t Modulus_To_DER(void* out) const;
    int32_t Exponent_To_DER(void* out) const;

    // Reads a DER INTEGER of at most length bytes; malformed input leaves the
    // number as it was. The modulus also sets BitPrecision.
    void Modulus_From_DER(const void* der, int32_t length);
    void Exponent_From_DER(const void* der, int32_t length);

    int32_t Plain_Block_Size() const { return (BitPrecision - 1) / 8; }
    int32_t Crypt_Block_Size() const { return Plain_Block_Size() + 1; }

    // Whole blocks from source to dest (which must not overlap); a last
    // partial block is ignored. Return the bytes written (0 when the key
    // can encipher nothing or there is not one whole block).
    int32_t Encrypt(const void* source, int32_t length, void* dest) const;
    int32_t Decrypt(const void* source, int32_t length, void* dest) const;

    // Makes a key pair whose modulus is the product of two primes of bits
    // bits each (each 2h + 1 with h prime), from 12 to 1023 bits; the modulus
    // has 2 × bits − 1 or 2 × bits bits. The straw must be seeded from the
    // system (RandomStraw::Seed_From_System) for keys that protect anything.
    // False, keys untouched, for a bit count out of range or a straw so
    // repetitive that no distinct pair comes out of 64 tries.
    static bool Generate(Straw& random, int32_t bits, PKey& fast, PKey& slow);

    uint32_t Modulus[PRECISION];
    uint32_t Exponent[PRECISION];
    int32_t BitPrecision;
};
