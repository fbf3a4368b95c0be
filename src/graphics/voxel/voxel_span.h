#pragma once
#include <cstdint>

// Entry i of a span-start or span-end table, read as little-endian bytes:
// the tables sit at any offset in a model's body.
inline int32_t Span_Entry(const int32_t* table, int index)
{
    const auto* p = reinterpret_cast<const uint8_t*>(table) + int64_t(index) * 4;
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
