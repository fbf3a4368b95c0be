#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/movie/vqa/vqa_encoder.h"
#include "graphics/movie/vqa/vqa_loader.h"
#include "graphics/movie/vqa/vqa_writer.h"
#include "io/file/ram_file.h"

using Bytes = std::vector<uint8_t>;

// A loader reading a movie held in memory.
template <typename Loader = VQALoader>
struct MemoryMovie {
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

// Picture f of a series: solid squares, stripes and noise, so that blocks
// are fills, repeated entries and single entries. Little-endian 16-bit
// pixels when pixel_bytes is 2.
inline Bytes Test_Picture(uint32_t width, uint32_t height, uint32_t pixel_bytes, uint32_t f)
{
    Bytes picture;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t area = (x / 8 + y / 8 + f) % 3;
            uint32_t v = area == 0 ? 10 + f : area == 1 ? (x / 2 + f) % 4 + 40 : (x * 7 + y * 13 + f * 5) % 251;
            if (pixel_bytes == 2) {
                v = v * 97 % 0x7FFF;
                picture.push_back(static_cast<uint8_t>(v));
                picture.push_back(static_cast<uint8_t>(v >> 8));
            } else {
                picture.push_back(static_cast<uint8_t>(v));
            }
        }
    }
    return picture;
}
