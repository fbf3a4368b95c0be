/*
 * Draws a frame block by block from codebook entries chosen by a pointer stream, with one function
 * for each supported mix of block size, pixel format and pointer coding. Painter structs know how
 * to copy, overlay or fill one block and are passed as template arguments to walkers that go
 * through the pointers. Run_Length_8 interprets the 8-bit run-length words here; the other walkers
 * come from VQABlocks. VQA_Choose_Unpackers picks a plain and a run-length function from the movie
 * header and the draw flags, and all of them share one signature so that they can be swapped.
 */
#include "graphics/movie/vqa/vqa_unpack.h"

#include <cstddef>
#include <cstring>

#include "graphics/movie/vqa/vqa_block_walk.h"
#include "graphics/movie/vqa/vqa_header.h"

namespace {

using VQABlocks::Blocks16;
using VQABlocks::Book;
using VQABlocks::Grid;
using VQABlocks::Plain_Mode4;
using VQABlocks::Plain_Planes;
using VQABlocks::Pointers;
using VQABlocks::Run_Length_16;
using VQABlocks::Run_Length_Mode4;
using VQABlocks::Stored_Color;
using VQABlocks::Walk;

// Block painters. ENTRY: codebook bytes per entry; STEP: bytes from one block
// to the next in a picture row; ROWS: picture rows per block row; PIXEL:
// bytes per pixel. Draw_Clear leaves the entry's transparent pixels out; Fill
// writes one color over the block.

template <int BH, bool Opaque>
struct Blocks8 {
    static constexpr int ENTRY = 4 * BH;
    static constexpr int STEP = 4;
    static constexpr int ROWS = BH;
    static constexpr int PIXEL = 1;

    static void Draw(uint8_t* d, size_t pitch, const uint8_t* e)
    {
        for (int r = 0; r < BH; ++r) {
            std::memcpy(d + r * pitch, e + r * 4, 4);
        }
    }
    static void Draw_Clear(uint8_t* d, size_t pitch, const uint8_t* e)
    {
        // The opaque version has no transparent color, so pixels of value 0 are copied too.
        if constexpr (Opaque) {
            Draw(d, pitch, e);
        } else {
            for (int r = 0; r < BH; ++r, d += pitch, e += 4) {
                for (int x = 0; x < 4; ++x) {
                    // A pixel of 0 is skipped and the picture keeps what it had there.
                    if (e[x] != 0) {
                        d[x] = e[x];
                    }
                }
            }
        }
    }
    static void Fill(uint8_t* d, size_t pitch, uint32_t color)
    {
        // Run_Length_8 passes whole pointer words, and only the low byte is the color: 0xB32A
        // fills with 0x2A.
        color &= 0xFF;
        if (!Opaque && color == 0) {
            return;
        }
        // Repeats the color in four bytes, 0x2A giving 0x2A2A2A2A, so one copy writes a row and
        // byte order does not matter.
        const uint32_t v = color * 0x01010101u;
        for (int r = 0; r < BH; ++r) {
            std::memcpy(d + r * pitch, &v, 4);
        }
    }
};

// Half size: pixels 0 and 2 of entry rows 0 and RowB make a 2x2 block.
template <int RowB, bool Opaque>
struct Blocks8Half {
    // Entries keep their full 4x4 size in the codebook although only four of their pixels are
    // used; a smaller value here would misplace every later entry.
    static constexpr int ENTRY = 16;
    static constexpr int STEP = 2;
    static constexpr int ROWS = 2;
    static constexpr int PIXEL = 1;

    static void Draw(uint8_t* d, size_t pitch, const uint8_t* e)
    {
        // With RowB 2 the pixels taken are bytes 0, 2, 8 and 10 of the entry; with RowB 1 they are
        // 0, 2, 4 and 6.
        d[0] = e[0];
        d[1] = e[2];
        d[pitch] = e[RowB * 4];
        d[pitch + 1] = e[RowB * 4 + 2];
    }
    static void Draw_Clear(uint8_t* d, size_t pitch, const uint8_t* e)
    {
        const uint8_t v[4] = {e[0], e[2], e[RowB * 4], e[RowB * 4 + 2]};
        uint8_t* const at[4] = {d, d + 1, d + pitch, d + pitch + 1};
        for (int i = 0; i < 4; ++i) {
            if (Opaque || v[i] != 0) {
                *at[i] = v[i];
            }
        }
    }
    static void Fill(uint8_t* d, size_t pitch, uint32_t color)
    {
        color &= 0xFF;
        // As in Draw_Clear, color 0 is transparent unless the painter is opaque, so the block is
        // left alone.
        if (!Opaque && color == 0) {
            return;
        }
        d[0] = d[1] = d[pitch] = d[pitch + 1] = static_cast<uint8_t>(color);
    }
};

// Run-length pointers of mode 0: 16-bit words told apart by their top nibble.
// Undefined words and an odd count of paired colors stop the frame.
template <typename B>
void Run_Length_8(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                  uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    Walk<B>(codebook, codebook_size, pointers, pointer_size, destination, per_row, rows, width,
            [](Grid<B>& grid, const Book<B>& book, Pointers& p, uint32_t w) {
                const size_t pitch = grid.Pitch;
                switch (w >> 12) {
                // The top bit is clear, so the whole word serves as the entry number, up to
                // 0x7FFF.
                case 0x0: case 0x1: case 0x2: case 0x3: case 0x4: case 0x5: case 0x6: case 0x7:
                    grid.Draw(book.Entry(w));
                    return true;
                // A run of up to 4095 blocks whose content is given by a second word. After
                // 0xA005, 0x0012 draws entry 0x12 five times, 0x8033 fills five blocks with color
                // 0x33, and 0xC012 draws entry 0x12 five times with its zeros transparent.
                case 0xA: {
                    // A run cut off before its second word stops the frame.
                    if (!p.Has_Word()) {
                        return false;
                    }
                    const uint32_t x = p.Word();
                    const uint32_t n = w & 0x0FFF;
                    if ((x & 0x8000) == 0) {
                        const uint8_t* e = book.Entry(x);
                        grid.Run(n, [&](uint8_t* d) {
                            // The test is inside the painter so that a missing entry still goes
                            // through grid.Run with its full count.
                            if (e != nullptr) {
                                B::Draw(d, pitch, e);
                            }
                        });
                    } else if ((x & 0x4000) == 0) {
                        grid.Run(n, [&](uint8_t* d) { B::Fill(d, pitch, x); });
                    } else {
                        const uint8_t* e = book.Entry(x & 0x0FFF);
                        grid.Run(n, [&](uint8_t* d) {
                            if (e != nullptr) {
                                B::Draw_Clear(d, pitch, e);
                            }
                        });
                    }
                    return true;
                }
                // A short run of one color in a single word: 0xB32A fills three blocks with 0x2A,
                // and the count can reach 15.
                case 0xB:
                    grid.Run((w >> 8) & 0x0F, [&](uint8_t* d) { B::Fill(d, pitch, w); });
                    return true;
                case 0xC: {
                    const uint32_t n = w & 0x0FFF;
                    if ((n & 1) != 0) {
                        return false;
                    }
                    // The colors lie in byte pairs with the second byte drawn first: the bytes
                    // 0x11 0x22 fill a block with 0x22 and then one with 0x11. If the pointers run
                    // out early, the loop just ends and the word still counts as handled.
                    for (uint32_t pair = 0; pair < n / 2 && p.Has_Word(); ++pair, p.At += 2) {
                        grid.Fill(p.At[1]);
                        grid.Fill(p.At[0]);
                    }
                    return true;
                }
                // Draws one entry with transparent zeros; 12 bits are left for its number, so
                // 0xE012 means entry 0x12.
                case 0xE:
                    grid.Draw_Clear(book.Entry(w & 0x0FFF));
                    return true;
                case 0xF:
                    grid.Fill(w);
                    return true;
                // Words starting with 0x8, 0x9 or 0xD end up here.
                default:
                    return false;
                }
            });
}

}  // namespace

// One parameter list for all the functions below keeps them assignable to the same VQAUnpacker;
// the pass macros must name the arguments in the same order.
#define VQA_UNPACK_ARGS                                                                                      \
    const uint8_t *codebook, int32_t codebook_size, const uint8_t *pointers, int32_t pointer_size,           \
        uint8_t *destination, uint32_t per_row, uint32_t rows, uint32_t width
#define VQA_UNPACK_PASS codebook, codebook_size, pointers, pointer_size, destination, per_row, rows, width
#define VQA_UNPACK_PASS_COLOR VQA_UNPACK_PASS, Stored_Color()

void UnVQ_4x2(VQA_UNPACK_ARGS)
{
    // The painter is the opaque one, so color 0 is written like any other.
    Plain_Planes<Blocks8<2, true>, false>(VQA_UNPACK_PASS_COLOR);
}

void UnVQ_4x4(VQA_UNPACK_ARGS)
{
    Plain_Planes<Blocks8<4, true>, false>(VQA_UNPACK_PASS_COLOR);
}

void UnVQ_4x4_Half(VQA_UNPACK_ARGS)
{
    // Takes entry rows 0 and 2, whereas the run-length half-size function takes rows 0 and 1.
    Plain_Planes<Blocks8Half<2, true>, false>(VQA_UNPACK_PASS_COLOR);
}

void UnVQ_4x2_RLE(VQA_UNPACK_ARGS)
{
    // The painter is not opaque, so zeros keep the picture below in overlaid entries and fills;
    // entries drawn with Draw still replace the whole block.
    Run_Length_8<Blocks8<2, false>>(VQA_UNPACK_PASS);
}

void UnVQ_4x2_RLE_Opaque(VQA_UNPACK_ARGS)
{
    Run_Length_8<Blocks8<2, true>>(VQA_UNPACK_PASS);
}

void UnVQ_4x4_RLE(VQA_UNPACK_ARGS)
{
    Run_Length_8<Blocks8<4, false>>(VQA_UNPACK_PASS);
}

void UnVQ_4x4_RLE_Opaque(VQA_UNPACK_ARGS)
{
    Run_Length_8<Blocks8<4, true>>(VQA_UNPACK_PASS);
}

void UnVQ_4x4_RLE_Half(VQA_UNPACK_ARGS)
{
    Run_Length_8<Blocks8Half<1, false>>(VQA_UNPACK_PASS);
}

void UnVQ_4x4_16(VQA_UNPACK_ARGS)
{
    Plain_Planes<Blocks16<4, 1>, true>(VQA_UNPACK_PASS_COLOR);
}

void UnVQ_4x4_16_RLE(VQA_UNPACK_ARGS)
{
    Run_Length_16<Blocks16<4, 1>, false>(VQA_UNPACK_PASS_COLOR);
}

void UnVQ_4x2_Mode4(VQA_UNPACK_ARGS)
{
    Plain_Mode4<Blocks16<2, 4>>(VQA_UNPACK_PASS);
}

void UnVQ_4x2_Mode4_RLE(VQA_UNPACK_ARGS)
{
    Run_Length_Mode4<Blocks16<2, 4>>(VQA_UNPACK_PASS);
}

void UnVQ_4x4_Mode4(VQA_UNPACK_ARGS)
{
    Plain_Mode4<Blocks16<4, 4>>(VQA_UNPACK_PASS);
}

void UnVQ_4x4_Mode4_RLE(VQA_UNPACK_ARGS)
{
    Run_Length_Mode4<Blocks16<4, 4>>(VQA_UNPACK_PASS);
}

void UnVQ_Nothing(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, uint32_t, uint32_t, uint32_t) {}

#undef VQA_UNPACK_ARGS
#undef VQA_UNPACK_PASS
#undef VQA_UNPACK_PASS_COLOR

void VQA_Choose_Unpackers(const VQAHeader& header, uint32_t draw_flags, VQAUnpacker& plain, VQAUnpacker& run_length)
{
    // Both outputs start as a function that does nothing, so a header with an unsupported format
    // still leaves pointers that can be called.
    plain = UnVQ_Nothing;
    run_length = UnVQ_Nothing;
    if (header.BlockWidth != 4) {
        return;
    }
    const bool rle = (header.Flags & VQAHD_RUN_LENGTH) != 0;
    const bool opaque = (draw_flags & VQADRAW_OPAQUE) != 0;
    const bool half = (draw_flags & VQADRAW_HALF) != 0;
    if (header.BlockHeight == 2) {
        if (header.ColorMode == VQA_COLOUR_8BIT) {
            plain = UnVQ_4x2;
            // Without the header's run-length flag the 8-bit choice stays UnVQ_Nothing; the 16-bit
            // and mode 4 branches set a run-length function whatever the flag says.
            if (rle) {
                run_length = opaque ? UnVQ_4x2_RLE_Opaque : UnVQ_4x2_RLE;
            }
        } else if (header.ColorMode == VQA_COLOUR_MODE4) {
            plain = UnVQ_4x2_Mode4;
            run_length = UnVQ_4x2_Mode4_RLE;
        }
    } else if (header.BlockHeight == 4) {
        if (header.ColorMode == VQA_COLOUR_8BIT) {
            // Half size is offered for 8-bit 4x4 blocks only; the other formats ignore the flag.
            plain = half ? UnVQ_4x4_Half : UnVQ_4x4;
            if (rle) {
                run_length = opaque ? UnVQ_4x4_RLE_Opaque : half ? UnVQ_4x4_RLE_Half : UnVQ_4x4_RLE;
            }
        } else if (header.ColorMode == VQA_COLOUR_16BIT) {
            plain = UnVQ_4x4_16;
            run_length = UnVQ_4x4_16_RLE;
        } else if (header.ColorMode == VQA_COLOUR_MODE4) {
            plain = UnVQ_4x4_Mode4;
            run_length = UnVQ_4x4_Mode4_RLE;
        }
    }
}
