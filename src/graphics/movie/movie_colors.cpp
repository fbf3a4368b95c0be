#include "graphics/movie/movie_colors.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace {

std::unique_ptr<uint16_t[]> Table;

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

constexpr int ENTRY = 32;  // 4 rows of 4 pixels
constexpr int STEP = 8;    // bytes from one block to the next

// Writes 4x4 blocks of 16-bit pixels; the interlaced form only rows 0 and 2.
template <bool Interlaced>
struct Blocks {
    static constexpr int ROW_STEP = Interlaced ? 2 : 1;

    static void Draw(uint8_t* d, size_t pitch, const uint8_t* e)
    {
        for (int r = 0; r < 4; r += ROW_STEP) {
            std::memcpy(d + r * pitch, e + r * 8, 8);
        }
    }
    // Pixels whose value passes `clear` are left as they are.
    template <typename Clear>
    static void Draw_Clear(uint8_t* d, size_t pitch, const uint8_t* e, Clear clear)
    {
        for (int r = 0; r < 4; r += ROW_STEP) {
            uint8_t* row = d + r * pitch;
            const uint8_t* in = e + r * 8;
            for (int x = 0; x < 8; x += 2) {
                if (!clear(Get16(in + x))) {
                    row[x] = in[x];
                    row[x + 1] = in[x + 1];
                }
            }
        }
    }
    // The pixel doubled into a 32-bit word, two words per row.
    static void Fill(uint8_t* d, size_t pitch, uint16_t pixel)
    {
        const uint32_t pair = uint32_t(pixel) | uint32_t(pixel) << 16;
        uint8_t row[8];
        for (int x = 0; x < 8; x += 4) {
            Put16(row + x, pair);
            Put16(row + x + 2, pair >> 16);
        }
        for (int r = 0; r < 4; r += ROW_STEP) {
            std::memcpy(d + r * pitch, row, 8);
        }
    }
};

bool Mode1_Clear(uint16_t p)
{
    return (p & 0x8000) != 0;
}

bool Mode4_Clear(uint16_t p)
{
    return p == 0x8000;
}

// Entries of a codebook; an entry beyond it is null.
struct Book {
    Book(const uint8_t* data, int32_t size)
        : Data(data), Entries(data != nullptr && size > 0 ? static_cast<uint32_t>(size) / ENTRY : 0)
    {
    }
    const uint8_t* Entry(uint32_t index) const { return index < Entries ? Data + size_t{index} * ENTRY : nullptr; }
    const uint8_t* Data;
    uint32_t Entries;
};

// Walks the block grid; runs go on into the next block row and stop at the
// last block of the frame.
class Grid {
public:
    Grid(uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
        : Pitch(size_t{width} * 2),
          Row(destination),
          Block(destination),
          PerRow(per_row),
          Left(destination != nullptr ? uint64_t{per_row} * rows : 0)
    {
    }
    bool Done() const { return Left == 0; }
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

    const size_t Pitch;

private:
    void Next()
    {
        if (--Left == 0) {
            return;
        }
        if (++Column == PerRow) {
            Column = 0;
            Row += Pitch * 4;
            Block = Row;
        } else {
            Block += STEP;
        }
    }

    uint8_t* Row;
    uint8_t* Block;
    uint32_t Column = 0;
    const uint32_t PerRow;
    uint64_t Left;
};

template <bool Interlaced>
void Plain_Mode1(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers, int32_t pointer_size,
                 uint8_t* destination, uint32_t per_row, uint32_t rows, uint32_t width)
{
    using B = Blocks<Interlaced>;
    const uint64_t n = uint64_t{per_row} * rows;
    if (Table == nullptr || pointers == nullptr || destination == nullptr || n == 0 || pointer_size <= 0 ||
        static_cast<uint64_t>(pointer_size) <= n) {
        return;
    }
    // Block i needs bytes i and n + i.
    const uint64_t have = std::min<uint64_t>(n, static_cast<uint64_t>(pointer_size) - n);
    const Book book(codebook, codebook_size);
    Grid grid(destination, per_row, rows, width);
    const size_t pitch = grid.Pitch;
    for (uint64_t i = 0; i < have; ++i) {
        const uint32_t l = pointers[i];
        const uint32_t h = pointers[n + i];
        grid.Run(1, [&](uint8_t* d) {
            if ((h & 0x80) != 0) {
                B::Fill(d, pitch, Convert_Colour((h & 0x7F) << 8 | l));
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
    using B = Blocks<Interlaced>;
    if (Table == nullptr || pointers == nullptr || pointer_size < 2) {
        return;
    }
    Grid grid(destination, per_row, rows, width);
    const Book book(codebook, codebook_size);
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
                const uint16_t pixel = Convert_Colour(v);
                grid.Run(n, [&](uint8_t* d) { B::Fill(d, pitch, pixel); });
            } else if (const uint8_t* e = book.Entry(v); e == nullptr) {
                grid.Skip(n);
            } else if (command == 2) {
                grid.Run(n, [&](uint8_t* d) { B::Draw(d, pitch, e); });
            } else {
                grid.Run(n, [&](uint8_t* d) { B::Draw_Clear(d, pitch, e, Mode1_Clear); });
            }
            break;
        }
        case 1:
            grid.Skip(n);
            break;
        case 5:
            for (uint32_t i = 0; i < n && p < end; ++i, p += 2) {
                const uint16_t pixel = Convert_Colour(Get16(p));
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
                        B::Draw_Clear(d, pitch, e, Mode1_Clear);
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

// One word per block, command in bits 13-15.
void Plain_Mode4_Interlaced(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers,
                            int32_t pointer_size, uint8_t* destination, uint32_t per_row, uint32_t rows,
                            uint32_t width)
{
    using B = Blocks<true>;
    if (pointers == nullptr || pointer_size < 2) {
        return;
    }
    Grid grid(destination, per_row, rows, width);
    const Book book(codebook, codebook_size);
    const size_t pitch = grid.Pitch;
    const uint8_t* p = pointers;
    const uint8_t* const end = pointers + (pointer_size & ~1);
    for (; !grid.Done() && p < end; p += 2) {
        const uint32_t w = Get16(p);
        const uint8_t* e = book.Entry(w & 0x1FFF);
        switch (w >> 13) {
        case 0:
            grid.Run(1, [&](uint8_t* d) {
                if (e != nullptr) {
                    B::Draw(d, pitch, e);
                }
            });
            break;
        case 1:
            grid.Run(1, [&](uint8_t* d) {
                if (e != nullptr) {
                    B::Draw_Clear(d, pitch, e, Mode4_Clear);
                }
            });
            break;
        case 2:
            grid.Skip(1);
            break;
        default:
            break;  // the next word applies to the same block
        }
    }
}

// Commands of 2, 3 or 2 + k bytes, command in bits 13-15.
void Run_Length_Mode4_Interlaced(const uint8_t* codebook, int32_t codebook_size, const uint8_t* pointers,
                                 int32_t pointer_size, uint8_t* destination, uint32_t per_row, uint32_t rows,
                                 uint32_t width)
{
    using B = Blocks<true>;
    if (pointers == nullptr || pointer_size < 2) {
        return;
    }
    Grid grid(destination, per_row, rows, width);
    const Book book(codebook, codebook_size);
    const size_t pitch = grid.Pitch;
    const auto draw = [&](const uint8_t* e) {
        grid.Run(1, [&](uint8_t* d) {
            if (e != nullptr) {
                B::Draw(d, pitch, e);
            }
        });
    };
    const uint8_t* p = pointers;
    const uint8_t* const end = pointers + pointer_size;
    while (!grid.Done() && end - p >= 2) {
        const uint32_t w = Get16(p);
        const uint32_t v = w & 0x1FFF;
        const uint32_t k = ((w >> 8) & 0x1F) * 2 + 2;
        switch (w >> 13) {
        case 0:
            p += 2;
            grid.Skip(w & 0xFF);
            break;
        case 1: {
            p += 2;
            const uint8_t* e = book.Entry(w & 0xFF);
            for (uint32_t i = 0; i < k; ++i) {
                draw(e);
            }
            break;
        }
        case 2: {
            p += 2;
            draw(book.Entry(w & 0xFF));
            const uint32_t have = std::min<uint32_t>(k, static_cast<uint32_t>(end - p));
            for (uint32_t i = 0; i < have; ++i) {
                draw(book.Entry(p[i]));
            }
            p += have;
            break;
        }
        case 3:
            p += 2;
            draw(book.Entry(v));
            break;
        case 4: {
            p += 2;
            const uint8_t* e = book.Entry(v);
            grid.Run(1, [&](uint8_t* d) {
                if (e != nullptr) {
                    B::Draw_Clear(d, pitch, e, Mode4_Clear);
                }
            });
            break;
        }
        case 5:
        case 6: {
            if (end - p < 3) {
                return;
            }
            const uint32_t count = p[2];
            const bool clear = (w >> 13) == 6;
            const uint8_t* e = book.Entry(v);
            p += 3;
            grid.Run(count, [&](uint8_t* d) {
                if (e == nullptr) {
                    return;
                }
                if (clear) {
                    B::Draw_Clear(d, pitch, e, Mode4_Clear);
                } else {
                    B::Draw(d, pitch, e);
                }
            });
            break;
        }
        default:
            p += 2;
            break;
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

const uint16_t* Colour_Table()
{
    return Table.get();
}

uint16_t Convert_Colour(uint32_t value)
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
        Put16(p, Convert_Colour(Get16(p)));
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
    Plain_Mode4_Interlaced(MOVIE_UNPACK_PASS);
}

void UnVQ_Mode4_RLE_4x4_Interlaced(MOVIE_UNPACK_ARGS)
{
    Run_Length_Mode4_Interlaced(MOVIE_UNPACK_PASS);
}
