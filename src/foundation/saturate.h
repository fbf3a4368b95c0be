#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/float_to_long.h"

// Wide results brought back into 32 bits: clamped to the range instead of
// wrapping.
constexpr int32_t Saturate_32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

constexpr int32_t Saturate_32(uint64_t value)
{
    return static_cast<int32_t>(std::min<uint64_t>(value, std::numeric_limits<int32_t>::max()));
}

// A real truncated toward zero through Float_To_Long, then clamped; NaN gives
// 0.
constexpr int32_t Truncate_Saturated(double value)
{
    if (!(value < 2147483648.0)) {
        return value != value ? 0 : std::numeric_limits<int32_t>::max();
    }
    if (!(value > -2147483649.0)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(Float_To_Long(value));
}
