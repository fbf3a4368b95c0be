#include "graphics/movie/vqa/vqa_unpack.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "graphics/movie/vqa/vqa_header.h"

namespace {

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Block painters. ENTRY: codebook bytes per entry; STEP: bytes from one block
// to the next in a picture row; ROWS: picture rows per block row; PIXEL:
// bytes per pixel. Draw_Clear leaves the entry's transparent pixels out; Fill
// writes one colour over the block.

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
        if constexpr (Opaque) {
            Draw(d, pitch, e);
        } else {
            for (int r = 0; r < BH; ++r, d += pitch, e += 4) {
                for (int x = 0; x < 4; ++x) {
                    if (e[x] != 0) {
                        d[x] = e[x];
                    }
                }
            }
        }
    }
    static void Fill(uint8_t* d, size_t pitch, uint32_t colour)
    {
        colour &= 0xFF;
        if (!Opaque && colour == 0) {
            return;
        }
        const uint32_t v = colour * 0x01010101u;
        for (int r = 0; r < BH; ++r) {
            std::memcpy(d + r * pitch, &v, 4);
        }
    }
};

// Half size: pixels 0 and 2 of entry rows 0 and RowB make a 2x2 block.
template <int RowB, bool Opaque>
struct Blocks8Half {
    static constexpr int ENTRY = 16;
    static constexpr int STEP = 2;
    static constexpr int ROWS = 2;
    static constexpr int PIXEL = 1;

    static void Draw(uint8_t* d, size_t pitch, const uint8_t* e)
    {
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
    static void Fill(uint8_t* d, size_t pitch, uint32_t colour)
    {
        colour &= 0xFF;
        if (!Opaque && colour == 0) {
            return;
        }
        d[0] = d[1] = d[pitch] = d[pitch + 1] = static_cast<uint8_t>(colour);
    }
};

// 16-bit pixels. Transparent pixels: bit 15 set in mode 1, exactly 0x8000 in
// mode 4.
template <int BH, int Mode>
struct Blocks16 {
    static constexpr int ENTRY = 8 * BH;
    static constexpr int STEP = 8;
    static constexpr int ROWS = BH;
    static constexpr int PIXEL = 2;

    static void Draw(uint8_t* d, size_t pitch, const uint8_t* e)
    {
        for (int r = 0; r < BH; ++r) {
            std::memcpy(d + r * pitch, e + r * 8, 8);
        }
    }
    static void Draw_Clear(uint8_t* d, size_t pitch, const uint8_t* e)
    {
        for (int r = 0; r < BH; ++r, d += pitch, e += 8) {
            for (int x = 0; x < 8; x += 2) {
                const uint16_t p = Get16(e + x);
                const bool clear = Mode == 1 ? (p & 0x8000) != 0 : p == 0x8000;
                if (!clear) {
                    d[x] = e[x];
                    d[x + 1] = e[x + 1];
                }
            }
        }
    }
    static void Fill(uint8_t* d, size_t pitch, uint32_t colour)
    {
        uint8_t row[8];
        for (int x = 0; x < 8; x += 2) {
            row[x] = static_cast<uint8_t>(colour);
            row[x + 1] = static_cast<uint8_t>(colour >> 8);
        }
        for (int r = 0; r < BH; ++r) {
            std::memcpy(d + r * pitch, row, 8);
        }
    }
};

// Entries of a codebook; an entry beyond it is null.
template <typename B>
struct Book {
    Book(const uint8_t* data, int32_t size)
        : Data(data), Entries(data != nullptr && size > 0 ? static_cast<uint32_t>(size) / B::ENTRY : 0)
    {
    }
    const uint8_t* Entry(uint32_t index) const
    {
        return index < Entries ? Data + size_t{index} * B::ENTRY : nullptr;
    }
    const uint8_t* Data;
    uint32_t Entries;
};

// Walks the block grid block by block; a run may go on into the next block
// row, and nothing moves once every block is covered.
template <typename B>
class Grid {
public:
    Grid(uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
        : Pitch(size_t{width} * B::PIXEL),
          Row(destination),
          Block(destination),
          PerRow(per_row),
          Left(destination != nullptr ? uint64_t{per_row} * rows : 0)
    {
    }
    bool Done() const { return Left == 0; }
    uint8_t* At() const { return Block; }
    void Next()
    {
        if (--Left == 0) {
            return;
        }
        if (++Column == PerRow) {
            Column = 0;
            Row += Pitch * B::ROWS;
            Block = Row;
        } else {
            Block += B::STEP;
        }
    }
    // Up to count blocks, each handed to draw (which may do nothing).
    template <typename F>
    void Run(uint32_t count, F draw)
    {
        for (; count > 0 && Left > 0; --count) {
            draw(Block);
            Next();
        }
    }
    void Skip(uint32_t count)
    {
        Run(count, [](uint8_t*) {});
    }
    void Draw(const uint8_t* entry)
    {
        Run(1, [&](uint8_t* d) {
            if (entry != nullptr) {
                B::Draw(d, Pitch, entry);
            }
        });
    }
    void Draw_Clear(const uint8_t* entry)
    {
        Run(1, [&](uint8_t* d) {
            if (entry != nullptr) {
                B::Draw_Clear(d, Pitch, entry);
            }
        });
    }
    void Fill(uint32_t colour)
    {
        Run(1, [&](uint8_t* d) { B::Fill(d, Pitch, colour); });
    }

    const size_t Pitch;

private:
    uint8_t* Row;
    uint8_t* Block;
    uint32_t Column = 0;
    const uint32_t PerRow;
    uint64_t Left;
};

// Plain pointers of modes 0 and 1: low bytes of n blocks, then their high bytes.
template <typename B, bool Mode16>
void Plain_Planes(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                  uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    const uint64_t n = uint64_t{per_row} * rows;
    if (pointers == nullptr || destination == nullptr || n == 0 || pointer_size <= 0 ||
        static_cast<uint64_t>(pointer_size) <= n) {
        return;
    }
    // Block i needs bytes i and n + i.
    const uint64_t have = std::min<uint64_t>(n, static_cast<uint64_t>(pointer_size) - n);
    const Book<B> book(codebook, codebook_size);
    const size_t pitch = size_t{width} * B::PIXEL;
    const uint8_t* const low = pointers;
    const uint8_t* const high = pointers + n;
    uint64_t i = 0;
    for (uint32_t r = 0; r < rows && i < have; ++r) {
        uint8_t* d = destination + size_t{r} * pitch * B::ROWS;
        for (uint32_t c = 0; c < per_row && i < have; ++c, ++i, d += B::STEP) {
            const uint32_t l = low[i];
            const uint32_t h = high[i];
            if constexpr (Mode16) {
                if ((h & 0x80) != 0) {
                    B::Fill(d, pitch, (h & 0x7F) << 8 | l);
                    continue;
                }
            } else {
                if (h == 0xFF) {
                    B::Fill(d, pitch, l);
                    continue;
                }
            }
            if (const uint8_t* e = book.Entry(h << 8 | l)) {
                B::Draw(d, pitch, e);
            }
        }
    }
}

// Run-length pointers of mode 0: 16-bit words told apart by their top nibble.
// Undefined words and an odd count of paired colours stop the frame.
template <typename B>
void Run_Length_8(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                  uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    if (pointers == nullptr || pointer_size < 2) {
        return;
    }
    Grid<B> grid(destination, per_row, rows, width);
    const Book<B> book(codebook, codebook_size);
    const uint8_t* p = pointers;
    const uint8_t* const end = pointers + (pointer_size & ~1);
    const size_t pitch = grid.Pitch;
    while (!grid.Done() && p < end) {
        const uint32_t w = Get16(p);
        p += 2;
        switch (w >> 12) {
        case 0x0: case 0x1: case 0x2: case 0x3: case 0x4: case 0x5: case 0x6: case 0x7:
            grid.Draw(book.Entry(w));
            break;
        case 0xA: {
            if (p == end) {
                return;
            }
            const uint32_t x = Get16(p);
            p += 2;
            const uint32_t n = w & 0x0FFF;
            if ((x & 0x8000) == 0) {
                const uint8_t* e = book.Entry(x);
                grid.Run(n, [&](uint8_t* d) {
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
            break;
        }
        case 0xB:
            grid.Run((w >> 8) & 0x0F, [&](uint8_t* d) { B::Fill(d, pitch, w); });
            break;
        case 0xC: {
            const uint32_t n = w & 0x0FFF;
            if ((n & 1) != 0) {
                return;
            }
            for (uint32_t pair = 0; pair < n / 2 && p < end; ++pair, p += 2) {
                grid.Fill(p[1]);
                grid.Fill(p[0]);
            }
            break;
        }
        case 0xE:
            grid.Draw_Clear(book.Entry(w & 0x0FFF));
            break;
        case 0xF:
            grid.Fill(w);
            break;
        default:
            return;
        }
    }
}

// Run-length pointers of mode 1: command in bits 12-15, count in bits 0-11.
template <typename B>
void Run_Length_16(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                   uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    if (pointers == nullptr || pointer_size < 2) {
        return;
    }
    Grid<B> grid(destination, per_row, rows, width);
    const Book<B> book(codebook, codebook_size);
    const uint8_t* p = pointers;
    const uint8_t* const end = pointers + (pointer_size & ~1);
    const size_t pitch = grid.Pitch;
    while (!grid.Done() && p < end) {
        const uint32_t w = Get16(p);
        p += 2;
        const uint32_t n = w & 0x0FFF;
        switch (w >> 12) {
        case 0:
        case 2:
        case 3: {
            if (p == end) {
                return;
            }
            const uint32_t v = Get16(p);
            p += 2;
            if ((w >> 12) == 0) {
                grid.Run(n, [&](uint8_t* d) { B::Fill(d, pitch, v); });
            } else if (const uint8_t* e = book.Entry(v); e == nullptr) {
                grid.Skip(n);
            } else if ((w >> 12) == 2) {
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
                grid.Fill(Get16(p));
            }
            break;
        case 6:
            for (uint32_t i = 0; i < n && p < end; ++i, p += 2) {
                grid.Draw(book.Entry(Get16(p)));
            }
            break;
        case 7:
            for (uint32_t i = 0; i < n && p < end; ++i, p += 2) {
                grid.Draw_Clear(book.Entry(Get16(p)));
            }
            break;
        default:
            break;
        }
    }
}

// Plain pointers of mode 4: one word per block, command in bits 13-15.
template <typename B>
void Plain_Mode4(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                 uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    if (pointers == nullptr || pointer_size < 2) {
        return;
    }
    Grid<B> grid(destination, per_row, rows, width);
    const Book<B> book(codebook, codebook_size);
    const uint8_t* p = pointers;
    const uint8_t* const end = pointers + (pointer_size & ~1);
    for (; !grid.Done() && p < end; p += 2) {
        const uint32_t w = Get16(p);
        switch (w >> 13) {
        case 0:
            grid.Draw(book.Entry(w & 0x1FFF));
            break;
        case 1:
            grid.Draw_Clear(book.Entry(w & 0x1FFF));
            break;
        case 2:
            grid.Skip(1);
            break;
        default:
            break;  // the next word applies to the same block
        }
    }
}

// Run-length pointers of mode 4: commands of 2, 3 or 2 + k bytes.
template <typename B>
void Run_Length_Mode4(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                      uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    if (pointers == nullptr || pointer_size < 2) {
        return;
    }
    Grid<B> grid(destination, per_row, rows, width);
    const Book<B> book(codebook, codebook_size);
    const uint8_t* p = pointers;
    const uint8_t* const end = pointers + pointer_size;
    const size_t pitch = grid.Pitch;
    while (!grid.Done() && end - p >= 2) {
        const uint32_t w = Get16(p);
        const uint32_t v = w & 0x1FFF;
        const uint32_t pairs = ((w >> 8) & 0x1F) * 2 + 2;
        switch (w >> 13) {
        case 0:
            p += 2;
            grid.Skip(w & 0xFF);
            break;
        case 1: {
            p += 2;
            const uint8_t* e = book.Entry(w & 0xFF);
            grid.Run(pairs, [&](uint8_t* d) {
                if (e != nullptr) {
                    B::Draw(d, pitch, e);
                }
            });
            break;
        }
        case 2: {
            p += 2;
            grid.Draw(book.Entry(w & 0xFF));
            const uint32_t k = std::min<uint32_t>(pairs, static_cast<uint32_t>(end - p));
            for (uint32_t i = 0; i < k; ++i) {
                grid.Draw(book.Entry(p[i]));
            }
            p += k;
            break;
        }
        case 3:
            p += 2;
            grid.Draw(book.Entry(v));
            break;
        case 4:
            p += 2;
            grid.Draw_Clear(book.Entry(v));
            break;
        case 5:
        case 6: {
            if (end - p < 3) {
                return;
            }
            const uint32_t k = p[2];
            p += 3;
            const uint8_t* e = book.Entry(v);
            if (e == nullptr) {
                grid.Skip(k);
            } else if ((w >> 13) == 5) {
                grid.Run(k, [&](uint8_t* d) { B::Draw(d, pitch, e); });
            } else {
                grid.Run(k, [&](uint8_t* d) { B::Draw_Clear(d, pitch, e); });
            }
            break;
        }
        default:
            p += 2;
            break;
        }
    }
}

}  // namespace

#define VQA_UNPACK_ARGS                                                                                      \
    const uint8_t *codebook, int32_t codebook_size, const uint8_t *pointers, int32_t pointer_size,           \
        uint8_t *destination, uint32_t per_row, uint32_t rows, uint32_t width
#define VQA_UNPACK_PASS codebook, codebook_size, pointers, pointer_size, destination, per_row, rows, width

void UnVQ_4x2(VQA_UNPACK_ARGS)
{
    Plain_Planes<Blocks8<2, true>, false>(VQA_UNPACK_PASS);
}

void UnVQ_4x4(VQA_UNPACK_ARGS)
{
    Plain_Planes<Blocks8<4, true>, false>(VQA_UNPACK_PASS);
}

void UnVQ_4x4_Half(VQA_UNPACK_ARGS)
{
    Plain_Planes<Blocks8Half<2, true>, false>(VQA_UNPACK_PASS);
}

void UnVQ_4x2_RLE(VQA_UNPACK_ARGS)
{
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
    Plain_Planes<Blocks16<4, 1>, true>(VQA_UNPACK_PASS);
}

void UnVQ_4x4_16_RLE(VQA_UNPACK_ARGS)
{
    Run_Length_16<Blocks16<4, 1>>(VQA_UNPACK_PASS);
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

void VQA_Choose_Unpackers(const VQAHeader& header, uint32_t draw_flags, VQAUnpacker& plain, VQAUnpacker& run_length)
{
    plain = UnVQ_Nothing;
    run_length = UnVQ_Nothing;
    if (header.BlockWidth != 4) {
        return;
    }
    const bool rle = (header.Flags & VQAHD_RUN_LENGTH) != 0;
    const bool opaque = (draw_flags & VQADRAW_OPAQUE) != 0;
    const bool half = (draw_flags & VQADRAW_HALF) != 0;
    if (header.BlockHeight == 2) {
        if (header.ColourMode == VQA_COLOUR_8BIT) {
            plain = UnVQ_4x2;
            if (rle) {
                run_length = opaque ? UnVQ_4x2_RLE_Opaque : UnVQ_4x2_RLE;
            }
        } else if (header.ColourMode == VQA_COLOUR_MODE4) {
            plain = UnVQ_4x2_Mode4;
            run_length = UnVQ_4x2_Mode4_RLE;
        }
    } else if (header.BlockHeight == 4) {
        if (header.ColourMode == VQA_COLOUR_8BIT) {
            plain = half ? UnVQ_4x4_Half : UnVQ_4x4;
            if (rle) {
                run_length = opaque ? UnVQ_4x4_RLE_Opaque : half ? UnVQ_4x4_RLE_Half : UnVQ_4x4_RLE;
            }
        } else if (header.ColourMode == VQA_COLOUR_16BIT) {
            plain = UnVQ_4x4_16;
            run_length = UnVQ_4x4_16_RLE;
        } else if (header.ColourMode == VQA_COLOUR_MODE4) {
            plain = UnVQ_4x4_Mode4;
            run_length = UnVQ_4x4_Mode4_RLE;
        }
    }
}
