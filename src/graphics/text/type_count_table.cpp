/*
 * Keeps a fixed array of counters of which the first Used are active, and can turn them into
 * network byte order for sending. Counting and totals work on host-order values, so they belong
 * before the conversion.
 */
#include "graphics/text/type_count_table.h"

#include <arpa/inet.h>

#include <algorithm>

TypeCountTable::TypeCountTable()
{
    Reset(MAX_TYPES);
}

void TypeCountTable::Increment(int32_t type)
{
    if (type >= 0 && type < Used) {
        // Unsigned arithmetic wraps at the limits, where a signed step would be undefined.
        Count[type] = static_cast<int32_t>(static_cast<uint32_t>(Count[type]) + 1u);
    }
}

void TypeCountTable::Decrement(int32_t type)
{
    if (type >= 0 && type < Used) {
        Count[type] = static_cast<int32_t>(static_cast<uint32_t>(Count[type]) - 1u);
    }
}

void TypeCountTable::Set(int32_t type, int32_t count)
{
    if (type >= 0 && type < Used) {
        Count[type] = count;
    }
}

void TypeCountTable::Reset(int32_t size)
{
    std::fill(Count, Count + MAX_TYPES, 0);
    // The clamp keeps every loop up to Used inside the array.
    Used = std::clamp(size, 0, MAX_TYPES);
    NetworkOrder = 0;
}

int32_t TypeCountTable::Total() const
{
    uint32_t total = 0;  // wraps instead of overflowing
    for (int32_t i = 0; i < Used; ++i) {
        total += static_cast<uint32_t>(Count[i]);
    }
    return static_cast<int32_t>(total);
}

void TypeCountTable::Clear()
{
    std::fill(Count, Count + Used, 0);
}

void TypeCountTable::To_Network_Order()
{
    // On a little-endian machine a second swap would restore host order.
    if (NetworkOrder == 0) {
        for (int32_t i = 0; i < Used; ++i) {
            Count[i] = static_cast<int32_t>(htonl(static_cast<uint32_t>(Count[i])));
        }
    }
    NetworkOrder = 1;
}
