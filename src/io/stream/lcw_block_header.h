#pragma once
#include <cstdint>

#include "foundation/byte_order.h"

// The 4-byte header ahead of every block of the LCW and LZO block streams:
// bytes of coded data that follow, then the bytes they expand to, both
// uint16 little-endian. A stream is blocks back to back, with no end block.
// A reader takes no block whose coded count passes its codec's margin, whose
// expanded count passes its block size, or whose data do not expand to
// exactly the stated count: the stream ends there.
struct LCWBlockHeader {
    static constexpr int32_t SIZE = 4;
    // CompressedCount while no header has been read.
    static constexpr uint16_t NONE = 0xFFFF;

    uint16_t CompressedCount = NONE;
    uint16_t UncompressedCount = 0;

    static LCWBlockHeader From_Bytes(const uint8_t* bytes)
    {
        LCWBlockHeader header;
        header.CompressedCount = Read_LE16(bytes);
        header.UncompressedCount = Read_LE16(bytes + 2);
        return header;
    }

    void To_Bytes(uint8_t* bytes) const
    {
        Write_LE16(bytes, CompressedCount);
        Write_LE16(bytes + 2, UncompressedCount);
    }
};
