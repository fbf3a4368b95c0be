// Writes seed inputs for the colour-blend cache's fuzz target:
//   make_blend_corpus <corpus folder>
// fills <corpus folder>/blend_table_fuzz/ with cache files: a table built
// from a ramp palette, whole, one byte short, with bytes after it, and a
// few bytes and nothing.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/blend_table.h"
#include "corpus_writer.h"
#include "graphics/color/palette.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_blend_corpus <corpus folder>\n");
        return 2;
    }
    PaletteClass palette;
    for (int i = 0; i < 256; ++i) {
        palette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i * 4));
    }
    BlendPalette = palette.Entries;
    Build_Blend_Table();
    const CorpusWriter::Bytes table(BlendTable, BlendTable + BLEND_TABLE_SIZE);
    CorpusWriter::Bytes longer = table;
    longer.insert(longer.end(), 10, 0x5A);
    const std::vector<CorpusWriter::Bytes> seeds = {
        table,
        CorpusWriter::Bytes(table.begin(), table.end() - 1),
        longer,
        CorpusWriter::Bytes(table.begin(), table.begin() + 7),
        {},
    };
    CorpusWriter::Maker maker("make_blend_corpus");
    maker.Save_Seeds(argv[1], "blend_table_fuzz", seeds);
    return maker.Status();
}
