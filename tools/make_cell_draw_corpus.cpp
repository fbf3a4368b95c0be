// Writes seed inputs for the cell drawing fuzz target:
//   make_cell_draw_corpus <corpus folder>
// fills <corpus folder>/cell_draw_fuzz/ with the clear tile's variant count
// and cells of 12 bytes each: tile (LE16), sub-tile, level, Flags2 (LE16),
// overlay (LE16), overlay data, X, Y, slope.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"

namespace {

using CorpusWriter::Bytes;

void Append_Cell(Bytes& out, int tile, int subtile, int level, int flags2, int overlay, int overlay_data, int x,
                 int y, int slope)
{
    Append_LE16(out, uint16_t(tile));
    out.push_back(uint8_t(subtile));
    out.push_back(uint8_t(level));
    Append_LE16(out, uint16_t(flags2));
    Append_LE16(out, uint16_t(overlay));
    out.push_back(uint8_t(overlay_data));
    out.push_back(uint8_t(x));
    out.push_back(uint8_t(y));
    out.push_back(uint8_t(slope));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cell_draw_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];

    // Tiles: the clear tile, every sub-tile of the 2 x 2 tile (the last with
    // its extra image) and one past it, the damaged tile with its bit,
    // indices no tile has.
    Bytes tiles{2};
    Append_Cell(tiles, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 1, 0, 0);
    for (int subtile = 0; subtile < 5; ++subtile) {
        Append_Cell(tiles, 1, subtile, subtile * 3, 0, 0xFFFF, 0, 5, 7, 0);
    }
    Append_Cell(tiles, 2, 0, 0, 0x2000, 0xFFFF, 0, 3, 2, 0);
    Append_Cell(tiles, 0xFFFB, 0, 0, 0, 0xFFFF, 0, 0, 0, 0);
    Append_Cell(tiles, 7, 9, 14, 0, 0xFFFF, 0, 0, 0, 0);

    // Overlays: a wall, a resource flat and on each ramp, a bridge deck in
    // and out of its run, the veins on a ramp, a crate, rubble, a flat one,
    // the veinhole's, one without a picture, an index past the types.
    Bytes overlays{0};
    Append_Cell(overlays, 0xFFFF, 0, 1, 0, 0, 5, 4, 4, 0);
    for (int slope = 0; slope < 6; ++slope) {
        Append_Cell(overlays, 0xFFFF, 0, 0, 0, 27, 3, 5, 7, slope);
    }
    Append_Cell(overlays, 0xFFFF, 0, 2, 0x80, 24, 9, 1, 0, 0);
    Append_Cell(overlays, 0xFFFF, 0, 2, 0x80, 24, 3, 1, 0, 0);
    Append_Cell(overlays, 0xFFFF, 0, 0, 0, 126, 1, 2, 2, 3);
    Append_Cell(overlays, 0xFFFF, 0, 0, 0, 241, 7, 2, 2, 0);
    Append_Cell(overlays, 0xFFFF, 0, 0, 0, 42, 0, 2, 2, 0);
    Append_Cell(overlays, 0xFFFF, 0, 0, 0, 7, 2, 2, 2, 0);
    Append_Cell(overlays, 0xFFFF, 0, 0, 0, 167, 0, 2, 2, 0);
    Append_Cell(overlays, 0xFFFF, 0, 0, 0, 50, 0, 2, 2, 0);
    Append_Cell(overlays, 0xFFFF, 0, 0, 0, 500, 0, 2, 2, 0);
    Append_Cell(overlays, 0xFFFF, 0, 0, 0, 239, 255, 2, 2, 0);

    CorpusWriter::Maker maker("make_cell_draw_corpus");
    maker.Save_Seeds(folder, "cell_draw_fuzz", std::vector<Bytes>{tiles, overlays});
    return maker.Status();
}
