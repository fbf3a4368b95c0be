// Writes seed inputs for the cell colours fuzz target:
//   make_cell_colors_corpus <corpus folder>
// fills <corpus folder>/cell_colors_fuzz/ with the theater, the clear
// tile's variant count and cells of 10 bytes each: tile (LE16), sub-tile,
// level, Flags2 (LE16), overlay (LE16), overlay data, X.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"

namespace {

using CorpusWriter::Bytes;

void Append_Cell(Bytes& out, int tile, int subtile, int level, int flags2, int overlay, int overlay_data, int x)
{
    Append_LE16(out, uint16_t(tile));
    out.push_back(uint8_t(subtile));
    out.push_back(uint8_t(level));
    Append_LE16(out, uint16_t(flags2));
    Append_LE16(out, uint16_t(overlay));
    out.push_back(uint8_t(overlay_data));
    out.push_back(uint8_t(x));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cell_colors_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];

    // Tiles: the clear tile, every sub-tile of the 2 x 2 tile, the damaged
    // tile with and without its bit, out-of-range indices.
    Bytes tiles{0, 2};
    Append_Cell(tiles, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 1);
    for (int subtile = 0; subtile < 5; ++subtile) {
        Append_Cell(tiles, 1, subtile, subtile * 3, 0, 0xFFFF, 0, subtile);
    }
    Append_Cell(tiles, 2, 0, 0, 0x2000, 0xFFFF, 0, 0);
    Append_Cell(tiles, 0xFFFB, 0, 0, 0, 0xFFFF, 0, 0);
    Append_Cell(tiles, 7, 0, 14, 0, 0xFFFF, 0, 0);

    // Overlays: a bridge deck, plain and fixed-frame overlays, the
    // resources, an index past the types.
    Bytes overlays{1, 0};
    Append_Cell(overlays, 1, 0, 0, 0x100, 30, 2, 0);
    Append_Cell(overlays, 1, 0, 0, 0, 30, 9, 0);
    Append_Cell(overlays, 1, 0, 0, 0, 74, 3, 0);
    Append_Cell(overlays, 1, 0, 0, 0, 31, 1, 0);
    Append_Cell(overlays, 1, 0, 0, 0, 31, 7, 0);
    Append_Cell(overlays, 1, 0, 0, 0, 32, 0, 0);
    Append_Cell(overlays, 1, 0, 0, 0, 500, 0, 0);

    CorpusWriter::Maker maker("make_cell_colors_corpus");
    maker.Save_Seeds(folder, "cell_colors_fuzz", std::vector<Bytes>{tiles, overlays});
    return maker.Status();
}
