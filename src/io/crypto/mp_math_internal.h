#pragma once
#include <cstdint>

#include "io/crypto/mp_math.h"

// Helpers shared by the parts of the multi-precision code: arithmetic
// (mp_math.cpp), byte and DER forms (mp_math_der.cpp), primes and random
// numbers (mp_math_primes.cpp).
namespace mp_math_internal {

constexpr int MAXP = MPMATH_MAX_PRECISION;

inline bool Bad_Precision(int precision)
{
    return precision < 1 || precision > MAXP;
}

// The count of words up to the highest one that is not zero.
inline int Significant_Words(const uint32_t* n, int count)
{
    while (count > 0 && n[count - 1] == 0) {
        --count;
    }
    return count;
}

inline bool Bit_Of(const uint32_t* n, int bit)
{
    return ((n[bit / 32] >> (bit % 32)) & 1) != 0;
}

// The sign bit of the number read as two's complement.
inline bool Is_Negative(const uint32_t* n, int precision)
{
    return (n[precision - 1] & 0x80000000u) != 0;
}

}  // namespace mp_math_internal
