#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/byte_order.h"

// A saved record laid out by hand, field by field, little-endian.
class Layout {
public:
    void I32(int32_t v) { Append_LE32(Out, static_cast<uint32_t>(v)); }
    void I16(int32_t v) { Append_LE16(Out, static_cast<uint16_t>(v)); }
    void B(int32_t v) { Out.push_back(static_cast<uint8_t>(v)); }
    void F32(float v) { I32(std::bit_cast<int32_t>(v)); }
    void F64(double v)
    {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        I32(static_cast<int32_t>(bits));
        I32(static_cast<int32_t>(bits >> 32));
    }
    // A countdown: its start, the spare word, its duration.
    void Countdown(int32_t started, int32_t duration)
    {
        I32(started);
        I32(0);
        I32(duration);
    }
    void Append(const std::vector<uint8_t>& bytes) { Out.insert(Out.end(), bytes.begin(), bytes.end()); }
    // Offset of the next byte.
    std::size_t At() const { return Out.size(); }
    std::vector<uint8_t> Out;
};
