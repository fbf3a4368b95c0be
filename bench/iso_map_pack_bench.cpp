// "IsoMapPack5" of a 255 x 255 map of varied ground: the map written into
// its section and read back into the cells, against liblzo2 called on the
// same record bytes block by block (compressing them; expanding the coded
// blocks). "time_ratio" is ours over the library's.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "app/globals.h"
#include "time_ratio.h"
#include "io/stream/buffer_pipe.h"
#include "io/stream/buffer_straw.h"
#include "io/stream/lcw_block_header.h"
#include "io/stream/lzo.h"
#include "map/cell.h"
#include "map/iso_map_pack.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "foundation/byte_order.h"

namespace {

constexpr int32_t SIDE = 255;
constexpr int32_t TILES = 300;

// The map with tiles in runs, as a real map's sets lie, and every third
// cell raised; the records' raw bytes.
std::vector<uint8_t> Make_Map()
{
    // Both benchmarks build a map, so the second finds the cell grid already allocated and skips
    // this.
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    TheMap.Free_Cells();
    TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
    // The loop relies on the constructor adding the new type to IsoTileTypes: that raises the
    // count and keeps the pointer. A second call finds 300 types and makes none.
    while (IsoTileTypes.Count() < TILES) {
        new IsometricTileTypeClass(IsoTileTypes.Count());
    }
    // The fixed seed gives both benchmarks, and each run, the same map.
    std::mt19937 random(5);
    int32_t tile = 0;
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        // A new tile is drawn for one cell in eight on average, so runs are about eight cells
        // long; cells before the first draw have tile 0.
        if (random() % 8 == 0) {
            tile = int32_t(random() % TILES);
        }
        cell->IsoTileTypeIndex = tile;
        cell->IsoTileSubIndex = uint8_t(random() % 4);
        // The level is drawn from 0 to 5 for about a third of the cells and is 0 for the rest.
        cell->Level = int8_t(random() % 3 == 0 ? random() % 6 : 0);
    }
    std::vector<uint8_t> raw;
    for (const IsoMapPackRecord& r : IsoMapPack_Records(TheMap)) {
        uint8_t bytes[ISO_PACK5_RECORD];
        // Fields lie at offsets 0, 2, 4, 8, 9 and 10 in little-endian order, 11 bytes in all. This
        // must match the section's own record layout, or the library would be timed on other data.
        Write_LE16(bytes, uint16_t(r.Position.X));
        Write_LE16(bytes + 2, uint16_t(r.Position.Y));
        Write_LE32(bytes + 4, uint32_t(r.Tile));
        bytes[8] = r.SubTile;
        bytes[9] = uint8_t(r.Level);
        bytes[10] = r.Extra;
        raw.insert(raw.end(), bytes, bytes + ISO_PACK5_RECORD);
    }
    // The count-and-value form of insert: it appends that many zero bytes after the last record.
    raw.insert(raw.end(), ISO_PACK_END_MARK, 0);
    return raw;
}

// The library on the same blocks, headers included.
size_t Raw_Compress(const std::vector<uint8_t>& raw, std::vector<uint8_t>& out, std::vector<uint8_t>& work)
{
    size_t used = 0;
    for (size_t at = 0; at < raw.size(); at += ISO_PACK_BLOCK) {
        const size_t n = std::min<size_t>(ISO_PACK_BLOCK, raw.size() - at);
        lzo_uint coded = 0;
        // The coded bytes go 4 past the block's start, leaving a gap for the header, which can be
        // written only once the coded size is known. With 100 coded bytes the next block starts at
        // 104.
        lzo1x_1_compress(raw.data() + at, n, out.data() + used + 4, &coded, work.data());
        LCWBlockHeader{uint16_t(coded), uint16_t(n)}.To_Bytes(out.data() + used);
        used += 4 + coded;
    }
    return used;
}

// Walks the blocks by their headers, each step being 4 plus the coded size, and stops when fewer
// than 4 bytes are left.
size_t Raw_Expand(const std::vector<uint8_t>& section, std::vector<uint8_t>& out)
{
    size_t at = 0;
    size_t written = 0;
    while (at + 4 <= section.size()) {
        const LCWBlockHeader h = LCWBlockHeader::From_Bytes(section.data() + at);
        // Goes in as the room for this block and comes back as the bytes produced, which place the
        // next block's output.
        lzo_uint n = h.UncompressedCount;
        lzo1x_decompress_safe(section.data() + at + 4, h.CompressedCount, out.data() + written, &n, nullptr);
        at += 4u + h.CompressedCount;
        written += n;
    }
    return written;
}

void BM_IsoMapPack5_Write(benchmark::State& state)
{
    const std::vector<uint8_t> raw = Make_Map();
    // The record count is worked back from the byte count, and the worst case for it sizes both
    // output buffers.
    const int32_t room = IsoMapPack5_Worst_Case(int32_t(raw.size() / ISO_PACK5_RECORD));
    std::vector<uint8_t> ours(size_t(room), 0);
    std::vector<uint8_t> theirs(size_t(room), 0);
    // Allocated once, outside the timed calls.
    std::vector<uint8_t> work(static_cast<size_t>(LZO_Work_Memory_Size()));
    Time_Ratio(
        state,
        [&] {
            // A new pipe each pass starts again at the front of the buffer.
            BufferPipe pipe(ours.data(), room);
            if (TheMap.Write_IsoMapPack5(pipe) < 0) {
                state.SkipWithError("the section did not fit its worst case");
            }
        },
        [&] { benchmark::DoNotOptimize(Raw_Compress(raw, theirs, work)); });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(raw.size()));
}

void BM_IsoMapPack5_Read(benchmark::State& state)
{
    const std::vector<uint8_t> raw = Make_Map();
    std::vector<uint8_t> section;
    // Taken from the map Make_Map has just filled, so the section holds the same records as raw.
    const std::vector<IsoMapPackRecord> records = IsoMapPack_Records(TheMap);
    // Both sides expand this one section, so they decode identical blocks.
    Encode_IsoMapPack5(records.data(), int32_t(records.size()), section);
    std::vector<uint8_t> out(raw.size());
    Time_Ratio(
        state,
        [&] {
            BufferStraw straw(section.data(), int32_t(section.size()));
            if (!TheMap.Read_IsoMapPack5(straw)) {
                state.SkipWithError("the section did not read back");
            }
        },
        [&] { benchmark::DoNotOptimize(Raw_Expand(section, out)); });
    // Counts uncompressed bytes, as the write benchmark does, so the two rates can be compared.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(raw.size()));
}

BENCHMARK(BM_IsoMapPack5_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsoMapPack5_Read)->Unit(benchmark::kMillisecond);

}  // namespace
