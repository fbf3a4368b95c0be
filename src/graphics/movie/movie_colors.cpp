/*
 * Turns 15-bit movie colors into screen pixels through one table that the whole file shares. The
 * table has to be built before a codebook is converted or a color mode 1 frame is unpacked:
 * without it conversion leaves the values alone and those unpack routines return at once. The
 * unpack routines only choose the block form and the color lookup; the VQABlocks templates do the
 * walking over pointers and blocks.
 */
#include "graphics/movie/movie_colors.h"

#include <memory>
#include <new>

#include "foundation/byte_order.h"
#include "graphics/movie/vqa/vqa_block_walk.h"

namespace {

std::unique_ptr<uint16_t[]> Table;

// 4x4 blocks of 16-bit pixels; the interlaced form writes only rows 0 and 2.
template <bool Interlaced, int Mode>
using Blocks = VQABlocks::Blocks16<4, Mode, Interlaced ? 2 : 1>;

// Solid colors through the table.
struct Table_Color {
    uint32_t operator()(uint32_t color) const { return Convert_Color(color); }
};

}  // namespace

bool Build_Colour_Table(int32_t pixel_format_code)
{
    // The old table goes first, so a refused code or a failed allocation leaves no table rather
    // than one for another format.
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
        // White, 0x7FFF, splits into r, g and b of 31; with code 2 that gives 0xF800 | 0x07C0 |
        // 0x1F = 0xFFDF, the lowest green bit staying 0.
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
    // The mask keeps the index within the 32768 entries whatever the upper bits hold. Entry 0 is 0
    // for every format code, so 0x8000 comes out as 0x8000 again.
    return static_cast<uint16_t>(Table[value & 0x7FFF] | (value & 0x8000));
}

// Run this once per codebook: a second pass would take finished pixels for 15-bit colors and
// convert them again.
void Convert_Codebook(void* values, int32_t count)
{
    if (Table == nullptr || values == nullptr || count <= 0) {
        return;
    }
    uint8_t* p = static_cast<uint8_t*>(values);
    for (int32_t i = 0; i < count; ++i, p += 2) {
        Write_LE16(p, Convert_Color(Read_LE16(p)));
    }
}

#define MOVIE_UNPACK_ARGS                                                                                    \
    const uint8_t *codebook, int32_t codebook_size, const uint8_t *pointers, int32_t pointer_size,           \
        uint8_t *destination, uint32_t blocks_per_row, uint32_t block_rows, uint32_t width
#define MOVIE_UNPACK_PASS \
    codebook, codebook_size, pointers, pointer_size, destination, blocks_per_row, block_rows, width

void UnVQ_4x4_Table(MOVIE_UNPACK_ARGS)
{
    if (Table != nullptr) {
        VQABlocks::Plain_Planes<Blocks<false, 1>, true>(MOVIE_UNPACK_PASS, Table_Color());
    }
}

void UnVQ_4x4_Interlaced(MOVIE_UNPACK_ARGS)
{
    if (Table != nullptr) {
        VQABlocks::Plain_Planes<Blocks<true, 1>, true>(MOVIE_UNPACK_PASS, Table_Color());
    }
}

// Words of commands 4 and 8-15 never move the destination: the frame ends
// there.
void UnVQ_RLE_4x4_Table(MOVIE_UNPACK_ARGS)
{
    if (Table != nullptr) {
        VQABlocks::Run_Length_16<Blocks<false, 1>, true>(MOVIE_UNPACK_PASS, Table_Color());
    }
}

void UnVQ_RLE_4x4_Interlaced(MOVIE_UNPACK_ARGS)
{
    if (Table != nullptr) {
        VQABlocks::Run_Length_16<Blocks<true, 1>, true>(MOVIE_UNPACK_PASS, Table_Color());
    }
}

// Mode 4 passes no color lookup and so needs no table test; its pixels come from the codebook as
// it stands.
void UnVQ_Mode4_4x4_Interlaced(MOVIE_UNPACK_ARGS)
{
    VQABlocks::Plain_Mode4<Blocks<true, 4>>(MOVIE_UNPACK_PASS);
}

void UnVQ_Mode4_RLE_4x4_Interlaced(MOVIE_UNPACK_ARGS)
{
    VQABlocks::Run_Length_Mode4<Blocks<true, 4>>(MOVIE_UNPACK_PASS);
}
