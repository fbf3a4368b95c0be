/*
 * Builds movie data in memory for the tests: pointer words, headers with common values, and a
 * loader bound to a RAM file.
 */
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/movie/vqa/vqa_encoder.h"
#include "graphics/movie/vqa/vqa_loader.h"
#include "graphics/movie/vqa/vqa_test_picture_writer.h"
#include "graphics/movie/vqa/vqa_writer.h"
#include "io/file/ram_file.h"

using Bytes = std::vector<uint8_t>;

// Pointer words, little-endian.
inline Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes out;
    for (uint32_t w : words) {
        // Values are cut to their low 16 bits: 0x12345 is stored as 45 23.
        Append_LE16(out, static_cast<uint16_t>(w));
    }
    return out;
}

// A loader reading a movie held in memory.
template <typename Loader = VQALoader>
struct MemoryMovie {
    // File is made from Data's pointer and size, so Data is declared first, and Movie keeps the
    // address of File. A copy would still point into the object it was copied from, so use it
    // where it was built.
    explicit MemoryMovie(Bytes bytes, int32_t frame_buffers = 6, int32_t slots = 3)
        : Data(std::move(bytes)), File(Data.data(), static_cast<int32_t>(Data.size()))
    {
        File.Open(FILE_READ);
        Movie.File = &File;
        Movie.FrameBufferCount = frame_buffers;
        Movie.CodebookSlotCount = slots;
    }
    Bytes Data;
    RAMFileClass File;
    Loader Movie;
};

// A movie header with the usual fields.
inline VQAHeader Movie_Header(uint8_t mode, uint8_t block_height, uint16_t width, uint16_t height,
                              uint16_t version = 3)
{
    VQAHeader header;
    header.Version = version;
    header.Width = width;
    header.Height = height;
    header.BlockWidth = 4;
    header.BlockHeight = block_height;
    header.FrameRate = 15;
    header.ColorMode = mode;
    return header;
}
