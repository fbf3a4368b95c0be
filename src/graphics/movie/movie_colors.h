#pragma once
#include <cstdint>

// 16-bit movies keep their colors as 15-bit values (5 bits each of red,
// green and blue, red highest). One process-wide table turns them into
// screen pixels of the published pixel format: codebooks are converted in
// place when the player hands them over, and the unpack routines below look
// solid colors up as they draw. Main thread only.

enum : int32_t { COLOUR_TABLE_SIZE = 32768 };

// Frees any old table and builds one for a pixel format code (0 5-5-5,
// 1 blue 6 bits, 2 5-6-5, 3 5-5-5 in the top 15 bits). False, with no table,
// for another code or when memory runs out.
bool Build_Colour_Table(int32_t pixel_format_code);
void Free_Colour_Table();
// The current table, COLOUR_TABLE_SIZE pixels, or null.
const uint16_t* Color_Table();

// A 15-bit color with the transparency marker (bit 15) as a screen pixel;
// the marker is kept so that transparent codebook pixels stay transparent.
// Unchanged without a table.
uint16_t Convert_Color(uint32_t value);
// Converts count little-endian 16-bit values in place; nothing without a
// table or for a count of 0 or less.
void Convert_Codebook(void* values, int32_t count);

// Unpack routines for the player (the VQAUnpacker signature of
// graphics/movie/vqa/vqa_unpack.h), drawing 4x4 blocks of 16-bit pixels.
// Solid colors go through the table; without a table they draw nothing.
// Codebook entries are 32 bytes, already converted. Every read stays within
// the codebook and pointer sizes, runs stop at the last block of the frame,
// and a command that would not move on ends the frame. The interlaced
// routines write only pixel rows 0 and 2 of each block (from entry rows 0
// and 2); rows 1 and 3 keep what they held.
//
// Color mode 1, plain pointers (a low-byte plane, then a high-byte plane;
// a high byte with bit 7 marks a solid color).
void UnVQ_4x4_Table(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                    uint8_t* destination, uint32_t blocks_per_row, uint32_t block_rows, uint32_t width);
void UnVQ_4x4_Interlaced(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers,
                         int32_t pointer_size, uint8_t* destination, uint32_t blocks_per_row, uint32_t block_rows,
                         uint32_t width);
// Color mode 1, run-length pointers: words of a command (bits 12-15) and a
// count (bits 0-11).
void UnVQ_RLE_4x4_Table(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers,
                        int32_t pointer_size, uint8_t* destination, uint32_t blocks_per_row, uint32_t block_rows,
                        uint32_t width);
void UnVQ_RLE_4x4_Interlaced(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers,
                             int32_t pointer_size, uint8_t* destination, uint32_t blocks_per_row,
                             uint32_t block_rows, uint32_t width);
// Color mode 4, plain and run-length pointers; pixels equal to 0x8000 are
// the transparent ones.
void UnVQ_Mode4_4x4_Interlaced(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers,
                               int32_t pointer_size, uint8_t* destination, uint32_t blocks_per_row,
                               uint32_t block_rows, uint32_t width);
void UnVQ_Mode4_RLE_4x4_Interlaced(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers,
                                   int32_t pointer_size, uint8_t* destination, uint32_t blocks_per_row,
                                   uint32_t block_rows, uint32_t width);
