#pragma once
#include <cstdint>

struct VQAHeader;

// Draws one frame's blocks into a picture buffer: codebook (codebook_size
// bytes), pointer data (pointer_size bytes), destination (the top-left pixel
// of the block grid), blocks per row, block rows, and the picture width in
// pixels. 16-bit pixels are little-endian like the codebook's. Blocks go left
// to right, top to bottom. The sizes bound every read: data that end before
// every block is covered, or that name an entry beyond the codebook, leave the
// blocks concerned as they were. The caller sees that the grid fits the
// picture.
using VQAUnpacker = void (*)(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers,
                             int32_t pointer_size, uint8_t* destination, uint32_t blocks_per_row,
                             uint32_t block_rows, uint32_t width);

// Draw flags that change the choice of routine.
enum : uint32_t {
    VQADRAW_HALF = 64,     // 4x4 8-bit movies at half size
    VQADRAW_OPAQUE = 128,  // color 0 of run-length 8-bit frames is drawn
};

// Plain pointers, 8-bit: a low-byte plane then a high-byte plane.
void UnVQ_4x2(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
void UnVQ_4x4(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
// Pixels (0,0), (2,0), (0,2) and (2,2) of each block make a 2x2 block.
void UnVQ_4x4_Half(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);

// Run-length pointers, 8-bit; color 0 is transparent unless opaque.
void UnVQ_4x2_RLE(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
void UnVQ_4x2_RLE_Opaque(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
void UnVQ_4x4_RLE(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
void UnVQ_4x4_RLE_Opaque(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
// Pixels (0,0), (2,0), (0,1) and (2,1) of each block make a 2x2 block.
void UnVQ_4x4_RLE_Half(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);

// Color mode 1: a set top bit of the high byte marks a 15-bit solid color.
void UnVQ_4x4_16(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
void UnVQ_4x4_16_RLE(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);

// Color mode 4: 13-bit entries with a 3-bit command.
void UnVQ_4x2_Mode4(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
void UnVQ_4x2_Mode4_RLE(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
void UnVQ_4x4_Mode4(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);
void UnVQ_4x4_Mode4_RLE(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);

// Draws nothing.
void UnVQ_Nothing(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t);

// The pair of routines for a movie: plain for every frame but those whose
// pointers are run-length, which take run_length. A combination that has no
// routine gets UnVQ_Nothing.
void VQA_Choose_Unpackers(const VQAHeader& header, uint32_t draw_flags, VQAUnpacker& plain, VQAUnpacker& run_length);
