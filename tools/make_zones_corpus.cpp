// Writes seed inputs for the zone and subzone fuzz target:
//   make_zones_corpus <corpus folder>
// fills <corpus folder>/zones_fuzz/ with small maps (open ground with a
// water strip, a cliff step, a checkerboard of classes) each followed by a
// few edits, link switches and rebuilds.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

Bytes Seed(uint8_t width, uint8_t height, const Bytes& picture, const Bytes& steps)
{
    Bytes seed = {width, height};
    seed.insert(seed.end(), picture.begin(), picture.end());
    seed.insert(seed.end(), steps.begin(), steps.end());
    return seed;
}

std::vector<Bytes> Zone_Seeds()
{
    // Open ground (class 0), water (4), a level-3 plateau (0x18), rock (6).
    const Bytes strip = {0, 0, 0, 4, 4, 0, 0, 0};
    const Bytes cliff = {0, 0, 0x18, 0x18, 0, 0x08, 0x18, 0};
    const Bytes board = {0, 4, 6, 1, 2, 3, 5, 7};
    const Bytes edits = {0, 3, 20, 4, 0, 4, 22, 0, 1, 5, 20, 0, 4, 2, 24, 6, 2, 4, 24, 0, 3, 4, 24, 0, 5, 0, 0, 0};
    return {Seed(4, 4, strip, edits), Seed(12, 6, cliff, edits), Seed(8, 8, board, edits),
            Seed(20, 2, board, {0, 10, 30, 0x18, 4, 10, 30, 0x85, 2, 10, 30, 0})};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_zones_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_zones_corpus");
    maker.Save_Seeds(argv[1], "zones_fuzz", Zone_Seeds());
    return maker.Status();
}
