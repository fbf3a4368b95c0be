#pragma once
#include <cstdint>

// Zero-run packing: every run of zero bytes becomes 0x00 and a count (1 to
// 255, longer runs as several items), every other byte is copied. 0x00 0x00
// reads as a run of no bytes. The form with length puts a 16-bit
// little-endian total (itself included) in front of the packed bytes.

// Packs length bytes into dest, or only counts them when dest is null;
// returns the packed size (0 for a length below 1).
int32_t Zero_Run_Encode(const void* source, void* dest, int32_t length);
// The same after a two-byte length field, which receives the total; returns
// the total (packed size + 2). Totals above 65,535 do not fit the field:
// they return 0 and write nothing.
int32_t Zero_Run_Encode_With_Length(const void* source, void* dest, int32_t length);

// Unpacks length packed bytes into at most capacity bytes of dest and returns
// the number written. Unpacking stops at the capacity and at an item cut off
// by the end of the input.
int32_t Zero_Run_Decode(const void* source, void* dest, int32_t length, int32_t capacity);
// Unpacks a block with length, given the block's own size: a stored length
// of 2 or less, or one past the block, unpacks nothing.
int32_t Zero_Run_Decode_With_Length(const void* block, int32_t block_size, void* dest, int32_t capacity);
