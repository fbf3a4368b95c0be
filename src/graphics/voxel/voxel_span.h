#pragma once
#include <cstdint>

#include "foundation/byte_order.h"

// Entry i of a span-start or span-end table, read as little-endian bytes:
// the tables sit at any offset in a model's body.
inline int32_t Span_Entry(const int32_t* table, int index)
{
    return int32_t(Read_LE32(reinterpret_cast<const uint8_t*>(table) + int64_t(index) * 4));
}
