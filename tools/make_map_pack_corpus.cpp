// Writes seed inputs for the packed map section fuzz targets:
//   make_map_pack_corpus <corpus folder>
// fills <corpus folder>/<target>/ for iso_map_pack_fuzz (a version byte and
// a section of that version) and display_read_ini_fuzz (scenario INI texts
// with a [Map] section and packed cells).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "io/stream/lcw_pipe.h"
#include "io/stream/lzo_pipe.h"
#include "io/text/ini.h"
#include "map/iso_map_pack.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Block_Stream;
using CorpusWriter::VectorPipe;

// Turns four sample cells into fuzz seeds for two targets. The records go through one layout per
// section version: version 1 as planes, versions 2 to 4 as ten-byte records, and version 5 through
// its own encoder. Each section is saved behind a selector byte. The same cells also go into one
// of three INI texts for the second target, and the loop index numbers the seeds of each target.
const IsoMapPackRecord Records[] = {
    {Cell(20, 15), 3, 1, 2, 0}, {Cell(25, 30), 0xFFFF, 0, 4, 7}, {Cell(1, 1), 5, 0, 0, 0}, {Cell(40, 22), 31, 2, 1, 9},
};

// Versions 2 to 4: ten bytes a record, then the end marks.
Bytes Raw_Records(int end_marks)
{
    // A record takes 2 + 2 + 4 + 1 + 1 bytes, so the four fill 40. Each end mark is four zero
    // bytes: 101 marks bring the total to 444.
    Bytes raw;
    for (const IsoMapPackRecord& r : Records) {
        Append_LE16(raw, static_cast<uint16_t>(r.Position.X));
        Append_LE16(raw, static_cast<uint16_t>(r.Position.Y));
        Append_LE32(raw, static_cast<uint32_t>(r.Tile));
        raw.push_back(r.SubTile);
        raw.push_back(static_cast<uint8_t>(r.Level));
    }
    raw.insert(raw.end(), static_cast<size_t>(4 * end_marks), 0);
    return raw;
}

// Version 1's three planes with the records' cells set.
Bytes Planes()
{
    // The tile plane takes two bytes a cell, so the one-byte planes start at 2n and 3n. Cell (20,
    // 15) has index 15 * ISO_PACK1_SIDE + 20. X and Y must stay below the side, or the write lands
    // in another row or plane.
    constexpr int n = ISO_PACK1_SIDE * ISO_PACK1_SIDE;
    Bytes raw(4 * n, 0);
    for (const IsoMapPackRecord& r : Records) {
        const int i = r.Position.Y * ISO_PACK1_SIDE + r.Position.X;
        Write_LE16(raw.data() + 2 * i, static_cast<uint16_t>(r.Tile));
        raw[static_cast<size_t>(2 * n + i)] = r.SubTile;
        raw[static_cast<size_t>(3 * n + i)] = static_cast<uint8_t>(r.Level);
    }
    return raw;
}

// The first byte holds the version less one: version 1 gives 0, version 5 gives 4.
Bytes With_Version(uint8_t version, const Bytes& section)
{
    Bytes seed(section.size() + 1);
    seed[0] = static_cast<uint8_t>(version - 1);
    std::copy(section.begin(), section.end(), seed.begin() + 1);
    return seed;
}

Bytes Ini_Text(const std::string& map_keys, bool packed)
{
    INIClass ini;
    if (packed) {
        Store_IsoMapPack5(ini, Records, static_cast<int32_t>(std::size(Records)));
    }
    VectorPipe text;
    ini.Save(text);
    // The [Map] keys are written by hand ahead of the saved sections, so map_keys must end its own
    // last line.
    std::string all = "[Map]\n" + map_keys;
    all.append(text.Data.begin(), text.Data.end());
    return Bytes(all.begin(), all.end());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_map_pack_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_map_pack_corpus");

    Bytes v5;
    // Must run before the list below, which copies v5.
    if (!Encode_IsoMapPack5(Records, static_cast<int32_t>(std::size(Records)), v5)) {
        maker.Fail("cannot pack the version 5 sample");
    }
    const std::vector<Bytes> sections = {
        With_Version(1, Block_Stream<LCWPipe>(Planes(), ISO_PACK_BLOCK)),      With_Version(2, Block_Stream<LCWPipe>(Raw_Records(101), ISO_PACK_BLOCK)),
        With_Version(3, Raw_Records(1)),                With_Version(4, Block_Stream<LZOPipe>(Raw_Records(1), ISO_PACK_BLOCK)),
        With_Version(5, v5),
    };
    for (size_t i = 0; i < sections.size(); ++i) {
        maker.Save_Seed(folder, "iso_map_pack_fuzz", static_cast<int>(i), sections[i]);
    }

    const std::vector<Bytes> texts = {
        Ini_Text("", false),
        Ini_Text("Size=0,0,60,50\nLocalSize=2,4,50,40\nTheater=SNOW\nLevel=1\nFill=Water\n", true),
        Ini_Text("Size=1,1,440,8\nTheater=Nowhere\n", false),
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        maker.Save_Seed(folder, "display_read_ini_fuzz", static_cast<int>(i), texts[i]);
    }
    return maker.Status();
}
