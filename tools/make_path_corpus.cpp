// Writes seed inputs for the path finder's fuzz target:
//   make_path_corpus <corpus folder>
// fills <corpus folder>/path_fuzz/ with small maps (open ground, a water
// strip with rock, steps of level, bridge decks and tube entrances, one of
// them naming no tube) each followed by searches in the three reservation
// modes, with small expansion limits, from a bridge and after edits.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

Bytes Seed(uint8_t width, uint8_t height, uint8_t tubes, const Bytes& picture, const Bytes& searches)
{
    Bytes seed = {width, height, tubes, uint8_t(picture.size() - 1)};
    seed.insert(seed.end(), picture.begin(), picture.end());
    seed.insert(seed.end(), searches.begin(), searches.end());
    return seed;
}

std::vector<Bytes> Path_Seeds()
{
    // Start and goal (local cell numbers, low byte first), mode, limit,
    // bridge bits, edit.
    const Bytes searches = {
        2, 0, 90, 0, 0, 0, 0, 0,      // across
        1, 0, 60, 0, 1, 0, 0, 0,      // reservation mode 1
        30, 0, 30, 0, 2, 0, 0, 0,     // start = goal
        0, 0, 120, 0, 0, 3, 0, 0,     // 12 expansions
        40, 0, 77, 0, 2, 0, 1, 0x13,  // from a bridge, after making rock
        66, 0, 5, 1, 0, 0, 2, 0x21,   // to a bridge, after opening a cell
    };
    const Bytes open = {0};
    // Water (4), rock (6), open.
    const Bytes strip = {0, 0, 0, 4, 4, 0, 0, 6};
    // Levels 0 to 3.
    const Bytes steps = {0, 0x08, 0x10, 0x18, 0x08, 0};
    // Decks along X and Y, a marked cell, tubes 0 and 1 and one naming none.
    const Bytes decks = {0, 0x20, 0x60, 0, 0x80, 0xA0, 0xC0, 0, 0x40, 0};
    return {Seed(8, 8, 0x21, open, searches), Seed(12, 6, 0x43, strip, searches),
            Seed(10, 10, 0x12, steps, searches), Seed(16, 16, 0x35, decks, searches)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_path_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_path_corpus");
    maker.Save_Seeds(argv[1], "path_fuzz", Path_Seeds());
    return maker.Status();
}
