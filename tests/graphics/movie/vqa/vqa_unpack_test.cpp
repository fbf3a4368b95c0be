/*
 * Checks the routines that turn codebook entries and pointer data into pictures, byte for byte.
 * Most tests pair hand-written pointer data with a list of the blocks it should give: Unpack runs
 * the real routine, Render draws the list pixel by pixel, and the two pictures must match. Both
 * start from the same background, so pixels that should stay untouched are compared as well. Two
 * further tests send an encoded picture through the plain and run-length routines, and check which
 * routines a header and draw flags select.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/movie/vqa/movie_helpers.h"
#include "graphics/movie/vqa/vqa_unpack.h"

namespace {

// What a block should hold: 'e' entry, 't' entry without its transparent
// pixels, 'f' one color, '.' untouched.
struct Want {
    char Kind;
    // Entry number for 'e' and 't', color for 'f', unused for '.'.
    uint32_t Value;
};

// Which pixel value counts as transparent: 0, anything with bit 15 set, or exactly 0x8000.
enum class Clear { COLOUR0, BIT15, EXACT_8000 };

// BlockHeight is the height of a codebook entry, even where the picture is drawn at half size.
// PerRow and Rows count blocks, not pixels.
struct Layout {
    uint32_t BlockHeight;
    uint32_t Pixel;  // bytes
    uint32_t PerRow;
    uint32_t Rows;
    // 0 means full size. It can serve as the marker because row 0 already supplies the first row
    // of a half-size block.
    uint32_t HalfRowB = 0;  // half size: the entry row of the 2x2 block's second row
};

// Neither the codebooks nor the fills below use this value, so an untouched pixel cannot pass for
// a drawn one.
constexpr uint8_t BACKGROUND = 0xEE;

uint32_t Width(const Layout& l)
{
    // Entries are 4 pixels wide; half size keeps 2 of them.
    return l.PerRow * (l.HalfRowB != 0 ? 2 : 4);
}

Bytes Background(const Layout& l)
{
    const uint32_t rows = l.Rows * (l.HalfRowB != 0 ? 2 : l.BlockHeight);
    return Bytes(size_t{Width(l)} * rows * l.Pixel, BACKGROUND);
}

// Entry e's pixel i (row by row) is value(e, i).
template <typename F>
Bytes Make_Codebook(uint32_t entries, uint32_t pixels, uint32_t pixel_bytes, F value)
{
    Bytes book;
    for (uint32_t e = 0; e < entries; ++e) {
        for (uint32_t i = 0; i < pixels; ++i) {
            const uint32_t v = value(e, i);
            if (pixel_bytes == 2) {
                Append_LE16(book, static_cast<uint16_t>(v));
            } else {
                book.push_back(static_cast<uint8_t>(v));
            }
        }
    }
    return book;
}

// Entry 1 has transparent pixels in every mode's sense; 0x8001 is
// transparent only where bit 15 decides.
Bytes Codebook_8(uint32_t block_height)
{
    // Three entries, so 3 is the first number beyond the codebook. For 4x2 blocks entry 0 is 1 to
    // 8, entry 1 alternates 0 and 9, and entry 2 is 30 to 37.
    return Make_Codebook(3, 4 * block_height, 1, [](uint32_t e, uint32_t i) {
        return e == 0 ? 1 + i : e == 1 ? (i % 2 == 0 ? 0u : 9u) : 30 + i;
    });
}

Bytes Codebook_16(uint32_t block_height)
{
    return Make_Codebook(3, 4 * block_height, 2, [](uint32_t e, uint32_t i) {
        // Entry 1 starts 0x8000, 0x8001, 0x0202. The bit 15 rule leaves out the first two, the
        // exact rule just the first.
        return e == 0 ? 0x0100 + i : e == 1 ? (i % 3 == 0 ? 0x8000u : i % 3 == 1 ? 0x8001u : 0x0200 + i) : 0x0300 + i;
    });
}

// Draws the wanted blocks from left to right and top to bottom. Blocks after the end of the list
// keep the background, so a short list also claims that the routine stopped there.
Bytes Render(const Layout& l, const Bytes& codebook, const std::vector<Want>& want, bool opaque, Clear clear)
{
    Bytes picture = Background(l);
    const bool half = l.HalfRowB != 0;
    const uint32_t bw = half ? 2 : 4;
    const uint32_t bh = half ? 2 : l.BlockHeight;
    const uint32_t entry_bytes = 4 * l.BlockHeight * l.Pixel;
    for (size_t b = 0; b < want.size(); ++b) {
        const uint32_t bx = static_cast<uint32_t>(b % l.PerRow) * bw;
        const uint32_t by = static_cast<uint32_t>(b / l.PerRow) * bh;
        for (uint32_t y = 0; y < bh; ++y) {
            for (uint32_t x = 0; x < bw; ++x) {
                // Half size takes columns 0 and 2 of the entry, and rows 0 and HalfRowB.
                const uint32_t sx = half ? x * 2 : x;
                const uint32_t sy = half ? (y == 0 ? 0 : l.HalfRowB) : y;
                uint32_t v = want[b].Value;
                bool write = want[b].Kind != '.';
                if (want[b].Kind == 'e' || want[b].Kind == 't') {
                    // There is no range check, so a wanted entry must exist; those beyond the
                    // codebook are listed as '.'. Example with 4x2 blocks of 8 bits: entry 2, x 3,
                    // y 1 is byte 2 * 8 + (1 * 4 + 3) = 23, value 37.
                    const uint8_t* p = codebook.data() + want[b].Value * entry_bytes + (sy * 4 + sx) * l.Pixel;
                    v = l.Pixel == 2 ? Read_LE16(p) : p[0];
                    const bool clear_pixel = clear == Clear::COLOUR0 ? v == 0
                                             : clear == Clear::BIT15 ? (v & 0x8000) != 0
                                                                     : v == 0x8000;
                    // Transparency matters for 't' alone. An 'e' block writes its transparent
                    // pixels too, whatever the opaque setting.
                    write = !(want[b].Kind == 't' && !opaque && clear_pixel);
                } else if (want[b].Kind == 'f' && l.Pixel == 1) {
                    // In 8 bits a fill with color 0 is itself transparent unless drawn opaque.
                    // 16-bit fills are written whatever their value.
                    write = opaque || v != 0;
                }
                if (write) {
                    uint8_t* d = picture.data() + (size_t{by + y} * Width(l) + bx + x) * l.Pixel;
                    if (l.Pixel == 2) {
                        Write_LE16(d, static_cast<uint16_t>(v));
                    } else {
                        d[0] = static_cast<uint8_t>(v);
                    }
                }
            }
        }
    }
    return picture;
}

// Runs one routine over a fresh background. The two block counts go in as they are, the last
// argument is the picture's width in pixels.
Bytes Unpack(VQAUnpacker unpack, const Layout& l, const Bytes& codebook, const Bytes& pointers)
{
    Bytes picture = Background(l);
    // Exactly sized copies, so that a read past either shows under ASan.
    const Bytes book(codebook);
    const Bytes data(pointers);
    unpack(book.data(), static_cast<int32_t>(book.size()), data.empty() ? nullptr : data.data(),
           static_cast<int32_t>(data.size()), picture.data(), l.PerRow, l.Rows, Width(l));
    return picture;
}

struct Case {
    const char* Name;
    Bytes Pointers;
    std::vector<Want> Blocks;
};

}  // namespace

TEST(VQAUnpack, PlainEightBitFillsWhereTheHighByteIsFF)
{
    // Four blocks, so complete data is 4 low bytes followed by 4 high bytes.
    const Layout l{2, 1, 2, 2};
    const Bytes book = Codebook_8(2);
    // Low plane, then high plane.
    const std::vector<Case> cases = {
        {"all fills", {5, 0, 7, 9, 0xFF, 0xFF, 0xFF, 0xFF}, {{'f', 5}, {'f', 0}, {'f', 7}, {'f', 9}}},
        {"entries and fills", {2, 1, 4, 0, 0, 0, 0xFF, 0}, {{'e', 2}, {'e', 1}, {'f', 4}, {'e', 0}}},
        {"entry H*256+L beyond the codebook", {2, 0, 1, 0, 1, 0, 0, 0}, {{'.', 0}, {'e', 0}, {'e', 1}, {'e', 0}}},
        {"high plane cut short", {2, 1, 0, 0, 0, 0}, {{'e', 2}, {'e', 1}}},
        {"no high plane", {2, 1, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Unpack(UnVQ_4x2, l, book, c.Pointers), Render(l, book, c.Blocks, true, Clear::COLOUR0));
    }
    const Layout l4{4, 1, 2, 1};
    const Bytes book4 = Codebook_8(4);
    // The fill with color 0 is expected to be written, since plain 8-bit data has no transparency.
    EXPECT_EQ(Unpack(UnVQ_4x4, l4, book4, {2, 0, 0, 0xFF}), Render(l4, book4, {{'e', 2}, {'f', 0}}, true, Clear::COLOUR0));
}

TEST(VQAUnpack, RunLengthEightBitWords)
{
    // Eight blocks in two rows of four, so the run of six crosses a row and 0xAFFF, 4095 blocks,
    // has to end at the eighth.
    const Layout l{2, 1, 4, 2};
    const Bytes book = Codebook_8(2);
    // Words are stored low byte first. 0xA003 repeats what the next word says for 3 blocks, and a
    // count of 0 still uses up that word. 0xB305 holds both count 3 and color 5. 0x8005 is a fill
    // only as the second word of an A000 run; on its own it ends the picture. Entries beyond the
    // codebook leave their blocks untouched but still move on: 0x0003, 0x7FFF, 0xE003 and a run of
    // two pass five blocks before entry 2 is drawn.
    const std::vector<Case> cases = {
        {"single entries", Words({0x0002, 0x0000, 0x0001}), {{'e', 2}, {'e', 0}, {'e', 1}}},
        {"A000 entry run", Words({0xA003, 0x0002, 0x0000}), {{'e', 2}, {'e', 2}, {'e', 2}, {'e', 0}}},
        {"A000 fill run", Words({0xA002, 0x8005}), {{'f', 5}, {'f', 5}}},
        {"A000 fill run of color 0", Words({0xA002, 0x8000, 0x0002}), {{'f', 0}, {'f', 0}, {'e', 2}}},
        {"A000 transparent entry run", Words({0xA002, 0xC001}), {{'t', 1}, {'t', 1}}},
        {"A000 zero-length run", Words({0xA000, 0x0002, 0x0001}), {{'e', 1}}},
        {"B000 fills k blocks", Words({0xB305, 0x0002}), {{'f', 5}, {'f', 5}, {'f', 5}, {'e', 2}}},
        {"B000 with k 0 covers nothing", Words({0xB005, 0x0002}), {{'e', 2}}},
        {"C000 two colors a word, high byte first", Words({0xC004, 0x0506, 0x0708}),
         {{'f', 5}, {'f', 6}, {'f', 7}, {'f', 8}}},
        {"E000 transparent entry", Words({0xE001, 0x0000}), {{'t', 1}, {'e', 0}}},
        {"F000 fill of color 0", Words({0xF000, 0xF003}), {{'f', 0}, {'f', 3}}},
        {"run goes on into the next row", Words({0xA006, 0x0000, 0x0002}),
         {{'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'e', 2}}},
        {"run beyond the last block", Words({0xAFFF, 0x8004}), std::vector<Want>(8, {'f', 4})},
        {"undefined word stops", Words({0x0002, 0x8000, 0x0002}), {{'e', 2}}},
        {"undefined D000 stops", Words({0x0002, 0xD123, 0x0002}), {{'e', 2}}},
        {"odd C000 count stops", Words({0x0002, 0xC003, 0x0506, 0x0708}), {{'e', 2}}},
        {"A000 without its second word", Words({0x0002, 0xA002}), {{'e', 2}}},
        {"C000 cut short", Words({0xC006, 0x0506}), {{'f', 5}, {'f', 6}}},
        {"odd trailing byte", {0x02, 0x00, 0x01}, {{'e', 2}}},
        {"entries beyond the codebook", Words({0x0003, 0x7FFF, 0xE003, 0xA002, 0x0003, 0x0002}),
         {{'.', 0}, {'.', 0}, {'.', 0}, {'.', 0}, {'.', 0}, {'e', 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same words and the same list serve both routines. For 't' with entry 1 the first
        // draws just the 9s and the opaque one the zeros too; a fill with color 0 leaves the
        // background in the first and writes zeros in the second.
        EXPECT_EQ(Unpack(UnVQ_4x2_RLE, l, book, c.Pointers), Render(l, book, c.Blocks, false, Clear::COLOUR0));
        EXPECT_EQ(Unpack(UnVQ_4x2_RLE_Opaque, l, book, c.Pointers), Render(l, book, c.Blocks, true, Clear::COLOUR0));
    }
    const Layout l4{4, 1, 2, 2};
    const Bytes book4 = Codebook_8(4);
    // One transparent entry, one fill with color 0 and a run of two cover the four blocks,
    // touching the cases where the two routines differ.
    const Bytes words = Words({0xE001, 0xF000, 0xA002, 0x0002});
    const std::vector<Want> want = {{'t', 1}, {'f', 0}, {'e', 2}, {'e', 2}};
    EXPECT_EQ(Unpack(UnVQ_4x4_RLE, l4, book4, words), Render(l4, book4, want, false, Clear::COLOUR0));
    EXPECT_EQ(Unpack(UnVQ_4x4_RLE_Opaque, l4, book4, words), Render(l4, book4, want, true, Clear::COLOUR0));
}

TEST(VQAUnpack, HalfSizeTakesItsOwnPixelsForPlainAndRunLength)
{
    const Bytes book = Codebook_8(4);
    // Plain: entry pixels (0,0), (2,0), (0,2), (2,2).
    const Layout plain{4, 1, 2, 2, 2};
    // Entry 2 counts up from 30, so its four pixels are 30, 32, 38 and 40. Taking row 1 instead of
    // row 2 would give 34 and 36 in the second row.
    EXPECT_EQ(Unpack(UnVQ_4x4_Half, plain, book, {2, 6, 1, 0, 0, 0xFF, 0, 0}),
              Render(plain, book, {{'e', 2}, {'f', 6}, {'e', 1}, {'e', 0}}, true, Clear::COLOUR0));
    // Run-length: pixels (0,0), (2,0), (0,1), (2,1); color 0 transparent.
    const Layout rle{4, 1, 2, 2, 1};
    // The pixels taken from entry 1 are all color 0 at this size, so both its block and the fill
    // with color 0 leave the background as it was.
    EXPECT_EQ(Unpack(UnVQ_4x4_RLE_Half, rle, book, Words({0x0002, 0xF000, 0xE001, 0xF007})),
              Render(rle, book, {{'e', 2}, {'f', 0}, {'t', 1}, {'f', 7}}, false, Clear::COLOUR0));
}

TEST(VQAUnpack, SixteenBitMode1)
{
    const Layout l{4, 2, 2, 2};
    const Bytes book = Codebook_16(4);
    // Plain: a set top bit of the high byte makes a 15-bit fill.
    EXPECT_EQ(Unpack(UnVQ_4x4_16, l, book, {0x34, 2, 0xFF, 1, 0x92, 0, 0xFF, 0}),
              Render(l, book, {{'f', 0x1234}, {'e', 2}, {'f', 0x7FFF}, {'e', 1}}, true, Clear::BIT15));
    // The top 4 bits select the command and the low 12 give the count. Commands 0, 2 and 3 read
    // one further word for the whole run, while 5, 6 and 7 read one for each block. The commands
    // that do nothing take a single word and no block, so reading goes on at the next word. In the
    // last case 0x0002 asks for a fill of two blocks, but its color is missing and nothing is
    // drawn.
    const std::vector<Case> cases = {
        {"0 fills n blocks", Words({0x0003, 0x7ABC, 0x2001, 0x0002}),
         {{'f', 0x7ABC}, {'f', 0x7ABC}, {'f', 0x7ABC}, {'e', 2}}},
        {"1 skips n blocks", Words({0x1002, 0x2002, 0x0002}), {{'.', 0}, {'.', 0}, {'e', 2}, {'e', 2}}},
        {"2 draws an entry n times", Words({0x2003, 0x0000}), {{'e', 0}, {'e', 0}, {'e', 0}}},
        {"3 leaves pixels with bit 15 out", Words({0x3002, 0x0001}), {{'t', 1}, {'t', 1}}},
        {"5 fills with a color each", Words({0x5002, 0x0101, 0x8202}), {{'f', 0x0101}, {'f', 0x8202}}},
        {"6 draws an entry each", Words({0x6003, 2, 0, 1}), {{'e', 2}, {'e', 0}, {'e', 1}}},
        {"7 draws entries without bit-15 pixels", Words({0x7002, 1, 2}), {{'t', 1}, {'t', 2}}},
        {"4 and 8 to 15 do nothing", Words({0x4005, 0x8005, 0xF005, 0x6001, 2}), {{'e', 2}}},
        {"entries beyond the codebook", Words({0x2002, 3, 0x6002, 9, 0}), {{'.', 0}, {'.', 0}, {'.', 0}, {'e', 0}}},
        {"missing second word", Words({0x6001, 0x0000, 0x0002}), {{'e', 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Unpack(UnVQ_4x4_16_RLE, l, book, c.Pointers), Render(l, book, c.Blocks, false, Clear::BIT15));
    }
}

TEST(VQAUnpack, SixteenBitMode4)
{
    const Bytes book = Codebook_16(2);
    const Layout l{2, 2, 4, 1};
    // The top 3 bits select the command and the low 13 the entry, so 0x2001 is command 1 with
    // entry 1. 0x6000 and 0xFFFF are commands 3 and 7: they leave the block position alone, which
    // is why entry 2 lands in the first block.
    const std::vector<Case> plain = {
        {"0 draws, 1 draws without 0x8000 pixels, 2 skips", Words({0x0002, 0x2001, 0x4000, 0x0000}),
         {{'e', 2}, {'t', 1}, {'.', 0}, {'e', 0}}},
        {"3 to 7 apply the next word to the same block", Words({0x6000, 0xFFFF, 0x0002}), {{'e', 2}}},
        {"entry beyond the codebook", Words({0x0003, 0x1FFF, 0x0001}), {{'.', 0}, {'.', 0}, {'e', 1}}},
    };
    for (const Case& c : plain) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Unpack(UnVQ_4x2_Mode4, l, book, c.Pointers), Render(l, book, c.Blocks, false, Clear::EXACT_8000));
    }
    const Layout wide{2, 2, 4, 2};
    // Some commands are followed by single bytes, so a later word may start at an odd offset. In
    // the case beyond the codebook, 0xA009 and its count byte 2 pass two blocks, 0x2003 then
    // starts at byte 3 and passes two more, and 0x6002 draws entry 2. Command 1 keeps its entry in
    // the low byte and draws 2 * (n + 1) times for n in bits 8-12. Command 2 takes its first entry
    // from the low byte and the others from the bytes that follow.
    const std::vector<Case> rle = {
        {"0 skips the low byte's count", Words({0x0002, 0x6002}), {{'.', 0}, {'.', 0}, {'e', 2}}},
        {"1 with bits 8-12 clear draws twice", Words({0x2002, 0x6000}), {{'e', 2}, {'e', 2}, {'e', 0}}},
        {"1 with bits 8-12 at 1 draws four times", Words({0x2101}), {{'e', 1}, {'e', 1}, {'e', 1}, {'e', 1}}},
        {"2 with bits 8-12 clear draws three blocks", {0x02, 0x40, 0x00, 0x01, 0x00, 0x60},
         {{'e', 2}, {'e', 0}, {'e', 1}, {'e', 0}}},
        {"3 draws entry v, 4 without 0x8000 pixels", Words({0x6001, 0x8001}), {{'e', 1}, {'t', 1}}},
        {"5 draws k times", {0x02, 0xA0, 0x03}, {{'e', 2}, {'e', 2}, {'e', 2}}},
        {"6 draws k times without 0x8000 pixels", {0x01, 0xC0, 0x02}, {{'t', 1}, {'t', 1}}},
        {"7 does nothing", Words({0xE123, 0x6002}), {{'e', 2}}},
        {"entries beyond the codebook", {0x09, 0xA0, 0x02, 0x03, 0x20, 0x02, 0x60}, {{'.', 0}, {'.', 0}, {'.', 0}, {'.', 0}, {'e', 2}}},
        {"5 without its count byte", {0x02, 0x60, 0x02, 0xA0}, {{'e', 2}}},
        {"2 cut short", {0x02, 0x40, 0x01}, {{'e', 2}, {'e', 1}}},
        {"run beyond the last block", {0x02, 0xA0, 0xFF}, std::vector<Want>(8, {'e', 2})},
    };
    for (const Case& c : rle) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Unpack(UnVQ_4x2_Mode4_RLE, wide, book, c.Pointers),
                  Render(wide, book, c.Blocks, false, Clear::EXACT_8000));
    }
}

TEST(VQAUnpack, EncodedPicturesComeBackUnchanged)
{
    struct Mode {
        uint8_t ColorMode;
        uint32_t BlockHeight;
        VQAUnpacker Plain;
        VQAUnpacker RunLength;
    };
    // 8-bit run-length data goes through the opaque routines, because the others leave out fills
    // with color 0 and the picture would not come back complete.
    const Mode modes[] = {
        {VQA_COLOUR_8BIT, 2, UnVQ_4x2, UnVQ_4x2_RLE_Opaque},
        {VQA_COLOUR_8BIT, 4, UnVQ_4x4, UnVQ_4x4_RLE_Opaque},
        {VQA_COLOUR_16BIT, 4, UnVQ_4x4_16, UnVQ_4x4_16_RLE},
        {VQA_COLOUR_MODE4, 2, UnVQ_4x2_Mode4, UnVQ_4x2_Mode4_RLE},
        {VQA_COLOUR_MODE4, 4, UnVQ_4x4_Mode4, UnVQ_4x4_Mode4_RLE},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(testing::Message() << "mode " << int(m.ColorMode) << " 4x" << m.BlockHeight);
        const uint32_t pixel = m.ColorMode == VQA_COLOUR_8BIT ? 1 : 2;
        const uint32_t width = 64;
        // Must be a multiple of both block heights, 2 and 4, as the number of block rows is height
        // / BlockHeight.
        const uint32_t height = 32;
        const Bytes picture = VQA_Test_Picture(width, height, pixel, 1);
        Bytes codebook;
        // Fills the codebook as well as returning the codes. Both forms of pointer data below are
        // made from these same codes and share that codebook.
        const auto codes = VQA_Encode_Picture(picture.data(), width, height, m.BlockHeight, pixel,
                                              m.ColorMode != VQA_COLOUR_MODE4, codebook);
        for (bool rle : {false, true}) {
            const Bytes pointers = rle ? VQA_Run_Length_Pointers(codes, m.ColorMode, width / 4)
                                       : VQA_Plain_Pointers(codes, m.ColorMode);
            // Stops the test before an empty vector's data pointer reaches the routine.
            ASSERT_FALSE(pointers.empty());
            Bytes out(picture.size(), 0);
            (rle ? m.RunLength : m.Plain)(codebook.data(), static_cast<int32_t>(codebook.size()), pointers.data(),
                                          static_cast<int32_t>(pointers.size()), out.data(), width / 4,
                                          height / m.BlockHeight, width);
            // The comparison is exact, so the encoder has to be lossless for this test picture.
            EXPECT_EQ(out, picture) << (rle ? "run-length" : "plain");
        }
    }
}

TEST(VQAUnpack, RoutinesAreChosenByBlockSizeModeAndDrawFlags)
{
    struct Choice {
        uint8_t BlockHeight;
        uint8_t Mode;
        uint16_t Flags;
        uint32_t Draw;
        VQAUnpacker Plain;
        VQAUnpacker RunLength;
    };
    // Mode 0 gets a run-length routine only if the header has VQAHD_RUN_LENGTH; modes 1 and 4 get
    // one without it. Half size changes the choice for 4x4 blocks in mode 0 alone. With
    // VQADRAW_OPAQUE set as well, the run-length choice is the full-size opaque routine while the
    // plain one stays at half size. Combinations with no routine give UnVQ_Nothing instead of a
    // null pointer.
    const Choice table[] = {
        {2, 0, 0, 0, UnVQ_4x2, UnVQ_Nothing},
        {2, 0, VQAHD_RUN_LENGTH, 0, UnVQ_4x2, UnVQ_4x2_RLE},
        {2, 0, VQAHD_RUN_LENGTH, VQADRAW_OPAQUE | VQADRAW_HALF, UnVQ_4x2, UnVQ_4x2_RLE_Opaque},
        {2, 4, 0, 0, UnVQ_4x2_Mode4, UnVQ_4x2_Mode4_RLE},
        {2, 1, VQAHD_RUN_LENGTH, 0, UnVQ_Nothing, UnVQ_Nothing},
        {4, 0, VQAHD_RUN_LENGTH, 0, UnVQ_4x4, UnVQ_4x4_RLE},
        {4, 0, VQAHD_RUN_LENGTH, VQADRAW_HALF, UnVQ_4x4_Half, UnVQ_4x4_RLE_Half},
        {4, 0, VQAHD_RUN_LENGTH, VQADRAW_HALF | VQADRAW_OPAQUE, UnVQ_4x4_Half, UnVQ_4x4_RLE_Opaque},
        {4, 0, 0, VQADRAW_HALF, UnVQ_4x4_Half, UnVQ_Nothing},
        {4, 1, 0, VQADRAW_HALF, UnVQ_4x4_16, UnVQ_4x4_16_RLE},
        {4, 4, 0, 0, UnVQ_4x4_Mode4, UnVQ_4x4_Mode4_RLE},
        {3, 0, VQAHD_RUN_LENGTH, 0, UnVQ_Nothing, UnVQ_Nothing},
    };
    for (const Choice& c : table) {
        VQAHeader header = Movie_Header(c.Mode, c.BlockHeight, 16, 16);
        header.Flags = c.Flags;
        // No row expects null, so an output that the call leaves unset fails the comparison.
        VQAUnpacker plain = nullptr;
        VQAUnpacker run_length = nullptr;
        VQA_Choose_Unpackers(header, c.Draw, plain, run_length);
        // The casts make the uint8_t fields print as numbers; streamed directly they would come
        // out as characters.
        EXPECT_EQ(plain, c.Plain) << int(c.BlockHeight) << " " << int(c.Mode) << " " << c.Draw;
        EXPECT_EQ(run_length, c.RunLength) << int(c.BlockHeight) << " " << int(c.Mode) << " " << c.Draw;
    }
}
