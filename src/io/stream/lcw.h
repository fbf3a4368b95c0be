#pragma once
#include <cstdint>

// LCW: a byte stream of commands that copy literal bytes, repeat bytes
// already produced or fill a run with one value, ending with 0x80.
//
// Layout (16-bit operands little-endian), by the first byte of a command:
//   0x00-0x7F  0cccdddd dddddddd: copy c + 3 bytes (3 to 10) from d bytes
//              back (1 to 4,095), a 12-bit distance, high bits first.
//   0x80       end of the stream.
//   0x81-0xBF  10nnnnnn: n literal bytes (1 to 63) follow.
//   0xC0-0xFD  11nnnnnn, uint16 p: copy n + 3 bytes (3 to 64) from
//              position p of the output.
//   0xFE       uint16 n, byte v: n bytes of value v.
//   0xFF       uint16 n, uint16 p: copy n bytes from position p.
// Copies run byte by byte from the low end, so a source that overlaps the
// bytes being written repeats a pattern. In a relative stream p counts back
// from the current output position instead, like d.
//
// The decoder refuses (-1) a stream whose operands or literals run past its
// source, whose output runs past the capacity, that copies from before the
// output start or from bytes not yet written (a distance of 0, a position at
// or past the output so far; a copy of 0 bytes reads nothing and passes),
// or that ends without 0x80.
//
// Example (hex): 83 41 42 43 | 30 03 | FE 04 00 2E | C1 00 00 | 80 decodes to
// "ABC" (literal), "ABCABC" (6 bytes from 3 back, overlapping), "...."
// (fill) and "ABCA" (4 bytes from position 0): "ABCABCABC....ABCA".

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
// holds capacity bytes. Returns the bytes written, or -1 for a stream
// refused as above, a null or empty source, a negative capacity, or a null
// destination with a capacity.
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
