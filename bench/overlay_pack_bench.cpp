// "OverlayPack" and "OverlayDataPack" of a 255 x 255 map (the whole
// 512 x 512 grid each) with a field of overlays on one cell in fifty, read
// into the cells (each overlay placed through its object), against
// LCW_Uncompress of the same block streams. "time_ratio" is ours over the
// plain expansion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "io/stream/lcw.h"
#include "io/stream/lcw_block_header.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "objects/core/game_flags.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 255;
constexpr int32_t TYPES = 10;

// The map with its overlays written into the packs; the cells cleared.
void Make_Packs(GameINIClass& ini)
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    TheMap.Free_Cells();
    TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
    // Any picture: the reader places only types that have one.
    static std::vector<uint8_t> bytes;
    static ShapeFile* picture = nullptr;
    if (picture == nullptr) {
        ShapeFrameImage frame;
        frame.Width = 2;
        frame.Height = 2;
        frame.Pixels.assign(4, 1);
        Build_Shape_Image(2, 2, {frame}, bytes);
        picture = new ShapeFile(bytes.data(), int32_t(bytes.size()));
    }
    while (OverlayTypeRegistry.Count() < TYPES) {
        (new OverlayTypeClass(nullptr))->Image = picture;
    }
    std::mt19937 random(3);
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        cell->OverlayTypeIndex = random() % 50 == 0 ? int32_t(random() % TYPES) : -1;
        cell->OverlayData = uint8_t(random() % 12);
    }
    OverlayClass::Write_INI(ini);
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        cell->OverlayTypeIndex = -1;
    }
}

// The section's blocks, expanded one after the other.
size_t Expand(const std::vector<uint8_t>& coded, std::vector<uint8_t>& out)
{
    size_t at = 0;
    size_t written = 0;
    while (at + LCWBlockHeader::SIZE <= coded.size()) {
        const LCWBlockHeader h = LCWBlockHeader::From_Bytes(coded.data() + at);
        at += LCWBlockHeader::SIZE;
        const int32_t n = LCW_Uncompress(coded.data() + at, out.data() + written, h.UncompressedCount,
                                         h.CompressedCount);
        at += h.CompressedCount;
        written += size_t(n > 0 ? n : 0);
    }
    return written;
}

std::vector<uint8_t> Coded(const GameINIClass& ini, const char* section)
{
    std::vector<uint8_t> block(size_t(OVERLAY_PACK_CODED_LIMIT) + 1);
    block.resize(size_t(ini.Get_UUBlock(section, block.data(), int32_t(block.size()))));
    return block;
}

void BM_OverlayPack_Read(benchmark::State& state)
{
    GameINIClass ini;
    Make_Packs(ini);
    const std::vector<uint8_t> types = Coded(ini, OVERLAY_PACK);
    const std::vector<uint8_t> data = Coded(ini, OVERLAY_DATA_PACK);
    std::vector<uint8_t> out(OVERLAY_PACK_SIZE);
    NewINIFormat = 4;
    const ScenarioInitScope setup;
    Time_Ratio(
        state,
        [&] {
            if (!OverlayClass::Read_INI(ini)) {
                state.SkipWithError("the packs did not read back");
            }
        },
        [&] {
            benchmark::DoNotOptimize(Expand(types, out));
            benchmark::DoNotOptimize(Expand(data, out));
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * OVERLAY_PACK_SIZE);
}

BENCHMARK(BM_OverlayPack_Read)->Unit(benchmark::kMillisecond);

}  // namespace
