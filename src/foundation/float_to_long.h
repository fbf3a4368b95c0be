#pragma once
#include <cstdint>

// The one float-to-integer conversion of the game: truncation toward zero.
// A value whose truncation does not fit in int32 (and NaN) gives the x86
// "integer indefinite" value 0x80000000 instead of undefined behaviour, so
// every machine gets the same answer.
inline constexpr int32_t FloatToLongIndefinite = INT32_MIN;

constexpr int32_t Float_To_Long(double value)
{
    // Written so that NaN fails the range test.
    if (value > -2147483649.0 && value < 2147483648.0) {
        return static_cast<int32_t>(value);
    }
    return FloatToLongIndefinite;
}

constexpr int32_t Float_To_Long(float value)
{
    return Float_To_Long(static_cast<double>(value));
}
