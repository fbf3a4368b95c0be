#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/byte_order.h"

// The block grid of a movie frame and the pointer walkers that every block
// painter shares. A painter B gives ENTRY (codebook bytes per entry), STEP
// (bytes from one block to the next in a picture row), ROWS (picture rows per
// block row), PIXEL (bytes per pixel) and Draw / Draw_Clear / Fill.
namespace VQABlocks {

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
                const uint16_t p = Read_LE16(in + x);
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
            Write_LE16(row + x, static_cast<uint16_t>(color));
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

// Solid colors as the pointer data give them.
struct Stored_Color {
    uint32_t operator()(uint32_t color) const { return color; }
};

// A frame's pointer data; At moves on as commands take their bytes.
struct Pointers {
    const uint8_t* At;
    const uint8_t* const End;

    bool Has_Byte() const { return At < End; }
    bool Has_Word() const { return At < End - 1; }
    size_t Left() const { return static_cast<size_t>(End - At); }
    // The next little-endian word.
    uint32_t Word()
    {
        const uint32_t w = Read_LE16(At);
        At += 2;
        return w;
    }
};

// The walk of every pointer format made of commands: pointer data shorter
// than a word draw nothing; then, while blocks are left and a whole word
// remains, the walk reads a command's first word w and command(grid, book,
// pointers, w) takes the rest of the command and draws it, returning false
// to end the frame.
template <typename B, typename Command>
void Walk(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
          uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width, Command command)
{
    if (pointers == nullptr || pointer_size < 2) {
        return;
    }
    Grid<B> grid(destination, per_row, rows, width);
    const Book<B> book(codebook, codebook_size);
    Pointers p{pointers, pointers + pointer_size};
    while (!grid.Done() && p.Has_Word()) {
        const uint32_t w = p.Word();
        if (!command(grid, book, p, w)) {
            return;
        }
    }
}

// Plain pointers of modes 0 and 1: the low bytes of all blocks, then their
// high bytes. A high byte of 0xFF (mode 0) or with bit 7 set (mode 1) makes
// the block one solid color, which color turns into the pixel value.
template <typename B, bool Mode16, typename Color>
void Plain_Planes(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                  uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width, Color color)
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
                    B::Fill(d, pitch, color((h & 0x7F) << 8 | l));
                    continue;
                }
            } else {
                if (h == 0xFF) {
                    B::Fill(d, pitch, color(l));
                    continue;
                }
            }
            if (const uint8_t* e = book.Entry(h << 8 | l)) {
                B::Draw(d, pitch, e);
            }
        }
    }
}

// Run-length pointers of mode 1: command in bits 12-15, count in bits 0-11.
// Solid colors go through color. The undefined commands are passed over, or
// with EndOnUndefined end the frame.
template <typename B, bool EndOnUndefined, typename Color>
void Run_Length_16(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                   uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width, Color color)
{
    Walk<B>(codebook, codebook_size, pointers, pointer_size, destination, per_row, rows, width,
            [&](Grid<B>& grid, const Book<B>& book, Pointers& p, uint32_t w) {
                const size_t pitch = grid.Pitch;
                const uint32_t n = w & 0x0FFF;
                switch (w >> 12) {
                case 0:
                case 2:
                case 3: {
                    if (!p.Has_Word()) {
                        return false;
                    }
                    const uint32_t v = p.Word();
                    if ((w >> 12) == 0) {
                        const uint32_t pixel = color(v);
                        grid.Run(n, [&](uint8_t* d) { B::Fill(d, pitch, pixel); });
                    } else if (const uint8_t* e = book.Entry(v); e == nullptr) {
                        grid.Skip(n);
                    } else if ((w >> 12) == 2) {
                        grid.Run(n, [&](uint8_t* d) { B::Draw(d, pitch, e); });
                    } else {
                        grid.Run(n, [&](uint8_t* d) { B::Draw_Clear(d, pitch, e); });
                    }
                    return true;
                }
                case 1:
                    grid.Skip(n);
                    return true;
                case 5:
                    for (uint32_t i = 0; i < n && p.Has_Word(); ++i) {
                        grid.Fill(color(p.Word()));
                    }
                    return true;
                case 6:
                    for (uint32_t i = 0; i < n && p.Has_Word(); ++i) {
                        grid.Draw(book.Entry(p.Word()));
                    }
                    return true;
                case 7:
                    for (uint32_t i = 0; i < n && p.Has_Word(); ++i) {
                        grid.Draw_Clear(book.Entry(p.Word()));
                    }
                    return true;
                default:
                    return !EndOnUndefined;
                }
            });
}

// Plain pointers of mode 4: one word per block, command in bits 13-15.
template <typename B>
void Plain_Mode4(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                 uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    Walk<B>(codebook, codebook_size, pointers, pointer_size, destination, per_row, rows, width,
            [](Grid<B>& grid, const Book<B>& book, Pointers&, uint32_t w) {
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
                return true;
            });
}

// Run-length pointers of mode 4: commands of 2, 3 or 2 + k bytes.
template <typename B>
void Run_Length_Mode4(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                      uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    Walk<B>(codebook, codebook_size, pointers, pointer_size, destination, per_row, rows, width,
            [](Grid<B>& grid, const Book<B>& book, Pointers& p, uint32_t w) {
                const size_t pitch = grid.Pitch;
                const uint32_t v = w & 0x1FFF;
                const uint32_t pairs = ((w >> 8) & 0x1F) * 2 + 2;
                switch (w >> 13) {
                case 0:
                    grid.Skip(w & 0xFF);
                    break;
                case 1: {
                    const uint8_t* e = book.Entry(w & 0xFF);
                    grid.Run(pairs, [&](uint8_t* d) {
                        if (e != nullptr) {
                            B::Draw(d, pitch, e);
                        }
                    });
                    break;
                }
                case 2: {
                    grid.Draw(book.Entry(w & 0xFF));
                    const uint32_t k = static_cast<uint32_t>(std::min<size_t>(pairs, p.Left()));
                    for (uint32_t i = 0; i < k; ++i) {
                        grid.Draw(book.Entry(p.At[i]));
                    }
                    p.At += k;
                    break;
                }
                case 3:
                    grid.Draw(book.Entry(v));
                    break;
                case 4:
                    grid.Draw_Clear(book.Entry(v));
                    break;
                case 5:
                case 6: {
                    if (!p.Has_Byte()) {
                        return false;
                    }
                    const uint32_t k = *p.At++;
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
                    break;
                }
                return true;
            });
}

}  // namespace VQABlocks
