#pragma once
#include <cstdint>

// Expands an LCW stream of a movie chunk. A stream whose first byte is 0 is
// relative: the 0 is skipped, and the medium (0xC0-0xFD) and long (0xFF)
// copies count their 16-bit position back from the current output position
// instead of forward from the output start. Returns the bytes written, or -1
// when the stream runs past its source_length bytes or the capacity, copies
// from outside the output written so far, or has no end command.
int32_t VQA_LCW_Uncompress(const void* source, void* destination, int32_t capacity, int32_t source_length);
