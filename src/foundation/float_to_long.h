#pragma once
#include <cstdint>

// The one float-to-integer conversion of the game: truncation toward zero to
// a signed 64-bit value.  Callers keep the low 32 bits for 32-bit targets, so
// values from 2^31 to 2^32 - 1 reach unsigned targets intact.  A value outside
// the 64-bit range, and NaN, give the x86 "integer indefinite" value (only the
// sign bit set) instead of undefined behaviour, so every machine agrees.
inline constexpr int64_t FloatToLongIndefinite = INT64_MIN;

constexpr int64_t Float_To_Long(double value)
{
    // Written so that NaN fails the range test; -2^63 itself is in range.
    if (value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
        return static_cast<int64_t>(value);
    }
    return FloatToLongIndefinite;
}

constexpr int64_t Float_To_Long(float value)
{
    return Float_To_Long(static_cast<double>(value));
}
