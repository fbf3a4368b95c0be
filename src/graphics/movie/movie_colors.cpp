#include "graphics/movie/movie_colors.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/movie/vqa/vqa_block_walk.h"

namespace {

std::unique_ptr<uint16_t[]> Table;

using VQABlocks::Book;
using VQABlocks::Get16;
using VQABlocks::Grid;

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// 4x4 blocks of 16-bit pixels; the interlaced form writes only rows 0 and 2.
template <bool Interlaced, int Mode>
using Blocks = VQABlocks::Blocks16<4, Mode, Interlaced ? 2 : 1>;

template <bool Interlaced>
void Plain_Mode1(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                 uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    using B = Blocks<Interlaced, 1>;
    const uint64_t n = uint64_t{per_row} * rows;
    if (Table == nullptr || pointers == nullptr || destination == nullptr || n == 0 || pointer_size <= 0 ||
        static_cast<uint64_t>(pointer_size) <= n) {
        return;
    }
    // Block i needs bytes i and n + i.
    const uint64_t have = std::min<uint64_t>(n, static_cast<uint64_t>(pointer_size) - n);
    const Book<B> book(codebook, codebook_size);
    Grid<B> grid(destination, per_row, rows, width);
    const size_t pitch = grid.Pitch;
    for (uint64_t i = 0; i < have; ++i) {
        const uint32_t l = pointers[i];
        const uint32_t h = pointers[n + i];
        grid.Run(1, [&](uint8_t* d) {
            if ((h & 0x80) != 0) {
                B::Fill(d, pitch, Convert_Color((h & 0x7F) << 8 | l));
            } else if (const uint8_t* e = book.Entry(h << 8 | l)) {
                B::Draw(d, pitch, e);
            }
        });
    }
}

template <bool Interlaced>
void Run_Length_Mode1(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers,
                      int32_t pointer_size, uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    using B = Blocks<Interlaced, 1>;
    if (Table == nullptr || pointers == nullptr || pointer_size < 2) {
        return;
    }
    Grid<B> grid(destination, per_row, rows, width);
    const Book<B> book(codebook, codebook_size);
    const size_t pitch = grid.Pitch;
    const uint8_t* p = pointers;
    const uint8_t* const end = pointers + (pointer_size & ~1);
    while (!grid.Done() && p < end) {
        const uint32_t w = Get16(p);
        p += 2;
        const uint32_t command = w >> 12;
        const uint32_t n = w & 0x0FFF;
        switch (command) {
        case 0:
        case 2:
        case 3: {
            if (p == end) {
                return;
            }
            const uint32_t v = Get16(p);
            p += 2;
            if (command == 0) {
                const uint16_t pixel = Convert_Color(v);
                grid.Run(n, [&](uint8_t* d) { B::Fill(d, pitch, pixel); });
            } else if (const uint8_t* e = book.Entry(v); e == nullptr) {
                grid.Skip(n);
            } else if (command == 2) {
                grid.Run(n, [&](uint8_t* d) { B::Draw(d, pitch, e); });
            } else {
                grid.Run(n, [&](uint8_t* d) { B::Draw_Clear(d, pitch, e); });
            }
            break;
        }
        case 1:
            grid.Skip(n);
            break;
        case 5:
            for (uint32_t i = 0; i < n && p < end; ++i, p += 2) {
                const uint16_t pixel = Convert_Color(Get16(p));
                grid.Run(1, [&](uint8_t* d) { B::Fill(d, pitch, pixel); });
            }
            break;
        case 6:
        case 7:
            for (uint32_t i = 0; i < n && p < end; ++i, p += 2) {
                const uint8_t* e = book.Entry(Get16(p));
                grid.Run(1, [&](uint8_t* d) {
                    if (e == nullptr) {
                        return;
                    }
                    if (command == 6) {
                        B::Draw(d, pitch, e);
                    } else {
                        B::Draw_Clear(d, pitch, e);
                    }
                });
            }
            break;
        default:
            // These words never move the destination: the frame ends here.
            return;
        }
    }
}


}  // namespace

bool Build_Colour_Table(int32_t pixel_format_code)
{
    Free_Colour_Table();
    if (pixel_format_code < 0 || pixel_format_code > 3) {
        return false;
    }
    std::unique_ptr<uint16_t[]> table(new (std::nothrow) uint16_t[COLOUR_TABLE_SIZE]);
    if (table == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < COLOUR_TABLE_SIZE; ++i) {
        const uint32_t r = i >> 10 & 0x1F;
        const uint32_t g = i >> 5 & 0x1F;
        const uint32_t b = i & 0x1F;
        uint32_t v = 0;
        switch (pixel_format_code) {
        case 0:
            v = r << 10 | g << 5 | b;
            break;
        case 1:
            v = r << 11 | g << 6 | b << 1;
            break;
        case 2:
            v = r << 11 | g << 6 | b;
            break;
        default:
            v = r << 11 | g << 5 | b;
            break;
        }
        table[i] = static_cast<uint16_t>(v);
    }
    Table = std::move(table);
    return true;
}

void Free_Colour_Table()
{
    Table.reset();
}

const uint16_t* Color_Table()
{
    return Table.get();
}

uint16_t Convert_Color(uint32_t value)
{
    if (Table == nullptr) {
        return static_cast<uint16_t>(value);
    }
    return static_cast<uint16_t>(Table[value & 0x7FFF] | (value & 0x8000));
}

void Convert_Codebook(void* values, int32_t count)
{
    if (Table == nullptr || values == nullptr || count <= 0) {
        return;
    }
    uint8_t* p = static_cast<uint8_t*>(values);
    for (int32_t i = 0; i < count; ++i, p += 2) {
        Put16(p, Convert_Color(Get16(p)));
    }
}

#define MOVIE_UNPACK_ARGS                                                                                    \
    const uint8_t *codebook, int32_t codebook_size, const uint8_t *pointers, int32_t pointer_size,           \
        uint8_t *destination, uint32_t blocks_per_row, uint32_t block_rows, uint32_t width
#define MOVIE_UNPACK_PASS \
    codebook, codebook_size, pointers, pointer_size, destination, blocks_per_row, block_rows, width

void UnVQ_4x4_Table(MOVIE_UNPACK_ARGS)
{
    Plain_Mode1<false>(MOVIE_UNPACK_PASS);
}

void UnVQ_4x4_Interlaced(MOVIE_UNPACK_ARGS)
{
    Plain_Mode1<true>(MOVIE_UNPACK_PASS);
}

void UnVQ_RLE_4x4_Table(MOVIE_UNPACK_ARGS)
{
    Run_Length_Mode1<false>(MOVIE_UNPACK_PASS);
}

void UnVQ_RLE_4x4_Interlaced(MOVIE_UNPACK_ARGS)
{
    Run_Length_Mode1<true>(MOVIE_UNPACK_PASS);
}

void UnVQ_Mode4_4x4_Interlaced(MOVIE_UNPACK_ARGS)
{
    VQABlocks::Plain_Mode4<Blocks<true, 4>>(MOVIE_UNPACK_PASS);
}

void UnVQ_Mode4_RLE_4x4_Interlaced(MOVIE_UNPACK_ARGS)
{
    VQABlocks::Run_Length_Mode4<Blocks<true, 4>>(MOVIE_UNPACK_PASS);
}
