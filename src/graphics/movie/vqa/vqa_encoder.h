#pragma once
#include <cstdint>
#include <vector>

#include "graphics/movie/vqa/vqa_writer.h"

// A simple encoder for test and demo movies: exact block matching, one
// codebook per group of frames.

// How one block is drawn.
struct VQABlockCode {
    enum Kind : uint8_t {
        ENTRY,        // a codebook entry
        FILL,         // one color
        CLEAR_ENTRY,  // an entry drawn without its transparent pixels
        SKIP,         // left as it is
    };
    Kind Type;
    uint32_t Value;  // entry number or color
    bool operator==(const VQABlockCode&) const = default;
};

// Cuts a picture of width x height pixels (pixel_bytes 1, or 2 for
// little-endian 16-bit pixels) into 4 x block_height blocks, row by row. A
// block of one color becomes a fill when fills is set; any other block is
// the entry of an equal image in the codebook, which grows by new images.
std::vector<VQABlockCode> VQA_Encode_Picture(const uint8_t* pixels, uint32_t width, uint32_t height,
                                             uint32_t block_height, uint32_t pixel_bytes, bool fills,
                                             std::vector<uint8_t>& codebook);

// Pointer data for a color mode; empty when a block cannot be expressed in
// it (a skip or transparent entry in plain mode 0 or 1, a fill in mode 4,
// a number out of range).
std::vector<uint8_t> VQA_Plain_Pointers(const std::vector<VQABlockCode>& blocks, uint8_t color_mode);
// Run-length pointers; runs stay within a block row.
std::vector<uint8_t> VQA_Run_Length_Pointers(const std::vector<VQABlockCode>& blocks, uint8_t color_mode,
                                             uint32_t blocks_per_row);

struct VQAMovieOptions {
    bool RunLength = false;  // run-length pointers where they are smaller
    bool Compress = false;   // LCW chunks where they are smaller
    bool Relative = false;   // LCW in its relative form
    // 0: one codebook, whole, in frame 0. Otherwise the codebook of frames
    // gP to gP+P-1, whole in frame 0 for g = 0, else sent in P pieces over
    // the frames of group g-1.
    uint8_t GroupSize = 0;
    std::vector<uint8_t> Palette;  // frame 0 carries it when not empty
};

// Encodes pictures (Header.Width x Header.Height pixels, 1 byte each in
// color mode 0, else 2) into writer.Frames, and fills in the header's
// frame count, run-length flag, codebook parts, largest codebook and largest
// frame. The header's version, block size, color mode, size and rate are
// the caller's. false when a picture cannot be encoded.
bool VQA_Encode_Movie(VQAWriter& writer, const std::vector<std::vector<uint8_t>>& pictures,
                      const VQAMovieOptions& options);
