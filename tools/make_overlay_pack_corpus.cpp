// Writes seed inputs for the overlay pack fuzz target:
//   make_overlay_pack_corpus <corpus folder>
// fills <corpus folder>/overlay_pack_fuzz/ with scenario INI texts: both
// packs of a few overlays, a pack of nothing, a stream cut short, a block
// that does not decode and Base64 garbage.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "io/text/ini.h"
#include "map/objects/overlay.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::VectorPipe;

// The INI text of the sections, with `extra` text after them.
Bytes Text_Of(const INIClass& ini, const std::string& extra = "")
{
    VectorPipe text;
    ini.Save(text);
    Bytes all = text.Data;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

// The coded block of a section, as stored.
Bytes Block_Of(const INIClass& ini, const char* section)
{
    Bytes block(size_t(OVERLAY_PACK_CODED_LIMIT) + 1);
    block.resize(size_t(std::max(ini.Get_UUBlock(section, block.data(), int32_t(block.size())), 0)));
    return block;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_overlay_pack_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_overlay_pack_corpus");

    // Cells of the fuzz target's 30 x 30 map: a wall line, a crate, a
    // resource field, a deck and plain overlays.
    Bytes types(OVERLAY_PACK_SIZE, OVERLAY_PACK_NONE);
    Bytes data(OVERLAY_PACK_SIZE, 0);
    const auto put = [&](int x, int y, uint8_t type, uint8_t value) {
        types[size_t(y * OVERLAY_PACK_SIDE + x)] = type;
        data[size_t(y * OVERLAY_PACK_SIDE + x)] = value;
    };
    for (int x = 10; x < 14; ++x) {
        put(x, 20, 0, 0);
    }
    put(15, 15, 3, 0xFF);
    put(16, 16, 4, 5);
    put(17, 16, 4, 11);
    put(20, 12, 0x18, 7);
    put(12, 18, 7, 0);
    put(25, 25, 29, 3);
    put(26, 25, 200, 0);

    INIClass both;
    INIClass none;
    INIClass types_only;
    const Bytes nothing(OVERLAY_PACK_SIZE, OVERLAY_PACK_NONE);
    if (!Store_Overlay_Pack(both, OVERLAY_PACK, types.data()) ||
        !Store_Overlay_Pack(both, OVERLAY_DATA_PACK, data.data()) ||
        !Store_Overlay_Pack(none, OVERLAY_PACK, nothing.data()) ||
        !Store_Overlay_Pack(types_only, OVERLAY_PACK, types.data())) {
        maker.Fail("cannot pack the samples");
    }

    // The first blocks alone, and a last block cut inside.
    const Bytes block = Block_Of(both, OVERLAY_PACK);
    INIClass cut;
    cut.Put_UUBlock(OVERLAY_PACK, block.data(), int32_t(block.size() / 2));
    INIClass bad;
    Bytes broken = block;
    if (broken.size() > 4) {
        broken[4] = 0x00;
    }
    bad.Put_UUBlock(OVERLAY_PACK, broken.data(), int32_t(broken.size()));

    maker.Save_Seeds(folder, "overlay_pack_fuzz",
                     {Text_Of(both), Text_Of(none), Text_Of(types_only), Text_Of(cut), Text_Of(bad),
                      Text_Of(none, "[OverlayDataPack]\n1=!!*?==AB\n2=CDEFG\n")});
    return maker.Status();
}
