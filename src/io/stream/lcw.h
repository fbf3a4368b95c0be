#pragma once
#include <cstdint>

// LCW: a byte stream of commands that copy literal bytes, repeat bytes
// already produced (by relative distance or absolute position) or fill a run
// with one value, ending with 0x80. Multi-byte numbers are little-endian.

// Largest input that LCW_Compress accepts: positions and counts are 16-bit.
constexpr int32_t LCW_MAX_INPUT = 65535;

// Room the encoder may need for n input bytes. Its worst case is not the
// incompressible input: a one-byte literal (2 bytes) followed by a 3-byte
// copy from beyond the relative range (3 bytes) costs 5 bytes for every 4,
// so output stays within n + n/4 + 2.
constexpr int32_t LCW_Worst_Case(int32_t n)
{
    return n + n / 4 + 2;
}

// Encodes length bytes (0 to LCW_MAX_INPUT) into destination, which holds at
// least LCW_Worst_Case(length) bytes; returns the stream's length, or 0 for
// a length out of range or a null pointer.
int32_t LCW_Compress(const void* source, void* destination, int32_t length);

// Decodes one stream of at most source_length bytes into destination, which
// holds capacity bytes. Returns the bytes written, or -1 when the stream
// runs past its source or capacity, copies from before the output start or
// from bytes not yet written, or has no end command.
int32_t LCW_Uncompress(const void* source, void* destination, int32_t capacity, int32_t source_length);

// LCW_Uncompress for a relative stream: its medium (0xC0-0xFD) and long
// (0xFF) copies count their 16-bit value back from the current output
// position instead of forward from the output start.
int32_t LCW_Uncompress_Relative(const void* source, void* destination, int32_t capacity, int32_t source_length);

// Unpacks a data block of block_length bytes: an 8-byte header (int8 method,
// a byte not used, uint32 unpacked size, int16 length n of an extra field),
// n bytes that are skipped, then the data: method 4 an LCW stream, any method
// but 3 the bytes stored. Returns the unpacked size, or 0 when the block is
// short, its sizes exceed the block or capacity, its LCW data are bad, or it
// uses method 3, whose data cannot be unpacked here.
int32_t Unpack_Data_Block(const void* block, int32_t block_length, void* destination, int32_t capacity);
