#pragma once
#include <cstdint>

// The 4-byte header ahead of every block of the LCW and LZO block streams:
// bytes of coded data that follow, then the bytes they expand to, both
// little-endian. A stream is blocks back to back, with no end block.
struct LCWBlockHeader {
    static constexpr int32_t SIZE = 4;
    // CompressedCount while no header has been read.
    static constexpr uint16_t NONE = 0xFFFF;

    uint16_t CompressedCount = NONE;
    uint16_t UncompressedCount = 0;

    static LCWBlockHeader From_Bytes(const uint8_t* bytes)
    {
        LCWBlockHeader header;
        header.CompressedCount = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        header.UncompressedCount = static_cast<uint16_t>(bytes[2] | bytes[3] << 8);
        return header;
    }

    void To_Bytes(uint8_t* bytes) const
    {
        bytes[0] = static_cast<uint8_t>(CompressedCount);
        bytes[1] = static_cast<uint8_t>(CompressedCount >> 8);
        bytes[2] = static_cast<uint8_t>(UncompressedCount);
        bytes[3] = static_cast<uint8_t>(UncompressedCount >> 8);
    }
};
