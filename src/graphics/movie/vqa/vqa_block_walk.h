#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The block grid of a movie frame and the pointer walkers that every block
// painter shares. A painter B gives ENTRY (codebook bytes per entry), STEP
// (bytes from one block to the next in a picture row), ROWS (picture rows per
// block row), PIXEL (bytes per pixel) and Draw / Draw_Clear / Fill.
namespace VQABlocks {

inline uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// 16-bit pixels. Transparent pixels: bit 15 set in mode 1, exactly 0x8000 in
// mode 4. With RowStep 2 only every other row of the block is written (the
// interlaced picture).
template <int BH, int Mode, int RowStep = 1>
struct Blocks16 {
    static constexpr int ENTRY = 8 * BH;
    static constexpr int STEP = 8;
    static constexpr int ROWS = BH;
    static constexpr int PIXEL = 2;

    static void Draw(uint8_t* d, size_t pitch, const uint8_t* e)
    {
        for (int r = 0; r < BH; r += RowStep) {
            std::memcpy(d + r * pitch, e + r * 8, 8);
        }
    }
    static void Draw_Clear(uint8_t* d, size_t pitch, const uint8_t* e)
    {
        for (int r = 0; r < BH; r += RowStep) {
            uint8_t* row = d + r * pitch;
            const uint8_t* in = e + r * 8;
            for (int x = 0; x < 8; x += 2) {
                const uint16_t p = Get16(in + x);
                const bool clear = Mode == 1 ? (p & 0x8000) != 0 : p == 0x8000;
                if (!clear) {
                    row[x] = in[x];
                    row[x + 1] = in[x + 1];
                }
            }
        }
    }
    static void Fill(uint8_t* d, size_t pitch, uint32_t color)
    {
        uint8_t row[8];
        for (int x = 0; x < 8; x += 2) {
            row[x] = static_cast<uint8_t>(color);
            row[x + 1] = static_cast<uint8_t>(color >> 8);
        }
        for (int r = 0; r < BH; r += RowStep) {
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
    void Fill(uint32_t color)
    {
        Run(1, [&](uint8_t* d) { B::Fill(d, Pitch, color); });
    }

    const size_t Pitch;

private:
    uint8_t* Row;
    uint8_t* Block;
    uint32_t Column = 0;
    const uint32_t PerRow;
    uint64_t Left;
};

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

}  // namespace VQABlocks
