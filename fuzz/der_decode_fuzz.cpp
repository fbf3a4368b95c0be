// Any bytes as a DER INTEGER: the first byte picks the precision (1 to 64
// words), the rest is the DER text, whose available length is exact. A
// decoded number must encode and decode back to itself, and a key whose
// modulus came from the bytes must encipher without harm.
#include <cstdint>
#include <cstring>

#include "io/crypto/mp_math.h"
#include "io/crypto/pkey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const int precision = 1 + data[0] % MPMATH_MAX_PRECISION;
    const uint8_t* der = data + 1;
    const int available = static_cast<int>(size - 1);

    uint32_t a[MPMATH_MAX_PRECISION];
    uint32_t b[MPMATH_MAX_PRECISION];
    std::memset(a, 0x00, sizeof(a));
    std::memset(b, 0xA5, sizeof(b));
    MPMath_DER_Decode(a, der, available, precision);
    MPMath_DER_Decode(b, der, available, precision);
    if (std::memcmp(a, b, sizeof(uint32_t) * size_t(precision)) == 0) {
        // Decoded: the canonical form reads back as the same number.
        uint8_t again[4 * MPMATH_MAX_PRECISION + 4];
        const int length = MPMath_DER_Encode(a, again, precision);
        uint32_t c[MPMATH_MAX_PRECISION];
        std::memset(c, 0x5A, sizeof(c));
        MPMath_DER_Decode(c, again, length, precision);
        if (std::memcmp(a, c, sizeof(uint32_t) * size_t(precision)) != 0) {
            __builtin_trap();
        }
    }

    PKey key;
    key.Modulus_From_DER(der, available);
    MPMath_Init(key.Exponent, PKey::FAST_EXPONENT, PKey::PRECISION);
    uint8_t block[256] = {1, 2, 3};
    uint8_t out[256];
    const int32_t plain = key.Plain_Block_Size();
    if (plain >= 1) {
        if (key.Encrypt(block, plain, out) != plain + 1 || key.Decrypt(out, plain + 1, block) != plain) {
            __builtin_trap();
        }
    }
    return 0;
}
