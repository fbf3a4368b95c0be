// Writes sample pictures and fonts:
//   make_font_corpus <corpus folder>
// fills <corpus folder>/pcx_fuzz/ with PCX pictures (one plane, padded lines,
// three planes, a file too short for a palette), <corpus folder>/bmp_fuzz/
// with 8-bit and 4-bit BMPs, <corpus folder>/bit_font_fuzz/ with fonts of
// both forms, and <corpus folder>/seven_bit_fuzz/ with packed texts (which
// the target also reads as the units of a wide text).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "graphics/picture/bmp_writer.h"
#include "graphics/text/font_writer.h"
#include "graphics/color/palette.h"
#include "graphics/picture/pcx_encode.h"
#include "graphics/text/seven_bit.h"

namespace {

using CorpusWriter::Bytes;
namespace fs = std::filesystem;

PaletteClass Ramp()
{
    PaletteClass palette;
    for (int i = 0; i < 256; ++i) {
        palette[i] = RGBClass(uint8_t(i), uint8_t(i * 3), uint8_t(255 - i));
    }
    return palette;
}

Bytes Pixels(int count, int planes)
{
    Bytes pixels;
    for (int i = 0; i < count * planes; ++i) {
        pixels.push_back(i % 5 < 2 ? uint8_t(0xC3) : uint8_t(i * 37));
    }
    return pixels;
}

PCXPicture Picture(int width, int height, int planes, int per_line)
{
    PCXPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Planes = planes;
    picture.BytesPerLine = per_line;
    picture.Pixels = Pixels(width * height, planes);
    picture.Palette = Ramp();
    return picture;
}

FontDescription Font(int per_row, int rows)
{
    FontDescription font;
    font.BytesPerRow = per_row;
    font.Rows = rows;
    font.LineHeight = rows + 1;
    const char16_t codes[] = {u' ', u'?', u'A', u'B', u'C', u'a', u'e', u'h', u'r', u'T', u'\x4E00', u'\xFFFF'};
    for (const char16_t code : codes) {
        FontGlyph glyph;
        glyph.Code = code;
        glyph.Width = uint8_t(code % 11 + 2);
        for (int i = 0; i < per_row * rows; ++i) {
            glyph.Bitmap.push_back(uint8_t(code * 31 + i * 97));
        }
        font.Glyphs.push_back(glyph);
    }
    return font;
}

// A wide text packed into seven bits, with its terminating byte.
Bytes Packed(const char16_t* text)
{
    const std::string packed = Wide_To_7Bit_Text(WideString(text)).Peek();
    Bytes bytes(packed.begin(), packed.end());
    bytes.push_back(0);
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_font_corpus <corpus folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    CorpusWriter::Maker maker("make_font_corpus");

    const fs::path pcx = root / "pcx_fuzz";
    maker.Save(pcx / "indexed.pcx", Encode_PCX(Picture(13, 7, 1, 0)));
    maker.Save(pcx / "padded.pcx", Encode_PCX(Picture(13, 7, 1, 16)));
    maker.Save(pcx / "rgb.pcx", Encode_PCX(Picture(9, 5, 3, 10)));
    Bytes tiny = Encode_PCX(Picture(3, 2, 1, 0));
    tiny.resize(tiny.size() - 769);
    maker.Save(pcx / "no_palette.pcx", tiny);

    const fs::path bmp = root / "bmp_fuzz";
    maker.Save(bmp / "odd.bmp", Build_BMP_Image(5, 3, Pixels(15, 1), Ramp()));
    maker.Save(bmp / "even.bmp", Build_BMP_Image(8, 4, Pixels(32, 1), Ramp()));
    maker.Save(bmp / "four_bit.bmp", Build_BMP_Image(6, 2, Pixels(12, 1), Ramp(), 4));

    const fs::path font = root / "bit_font_fuzz";
    maker.Save(font / "range.fnt", Build_Range_Font(Font(1, 8)));
    maker.Save(font / "wide_range.fnt", Build_Range_Font(Font(2, 16)));
    maker.Save(font / "table.fnt", Build_Table_Font(Font(1, 10)));

    std::vector<Bytes> packed;
    for (const char16_t* text : {u"", u"A", u"Tank \u00E9\u4E00", u"player name 12345", u"\uFFFF\u0080\u007F"}) {
        packed.push_back(Packed(text));
    }
    maker.Save_Seeds(root, "seven_bit_fuzz", packed);
    return maker.Status();
}
