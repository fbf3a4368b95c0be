#pragma once
#include <cstdint>
#include <vector>

// Unaligned byte-order reads and writes. Every file and stream layout the
// engine reads or writes is little-endian, except the chunk sizes of movie
// files and the lengths of DER fields, which are big-endian. The bytes are
// assembled with shifts, so any address is fine and the result does not
// depend on the host's order.

constexpr uint16_t Read_LE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint32_t Read_LE32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

constexpr uint64_t Read_LE64(const uint8_t* p)
{
    return uint64_t(Read_LE32(p)) | (uint64_t(Read_LE32(p + 4)) << 32);
}

constexpr uint16_t Read_BE16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

constexpr uint32_t Read_BE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

constexpr void Write_LE16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

constexpr void Write_LE32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

constexpr void Write_LE64(uint8_t* p, uint64_t value)
{
    Write_LE32(p, static_cast<uint32_t>(value));
    Write_LE32(p + 4, static_cast<uint32_t>(value >> 32));
}

constexpr void Write_BE16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

constexpr void Write_BE32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

// Appending forms for writers that build a file in a byte vector.
inline void Append_LE16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Append_LE32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

inline void Append_BE32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (24 - 8 * i)));
    }
}
