// Random small maps through the map's generator passes: every cell of a
// drawn world takes a tile of the clear, water, shore or cliff sets, a level
// 0 to 12 and a region value from the input, then the water and shore pass,
// the cliff pass or a bounded form runs. Each pass ends, writes no record
// that stands for no cell of the diamond, and never writes the null cell.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "map/cell.h"
#include "map/generator/rmg_grid.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SIDE = 8;

TestWorld& World()
{
    static TestWorld world = TestWorld::From_Text([] {
        std::string text = "world fuzz\npicture\n";
        for (int32_t r = 0; r < SIDE; ++r) {
            text += std::string(SIDE, '.') + "\n";
        }
        return text;
    }());
    return world;
}

// The null cell's fields a pass could write.
struct NullFields {
    int32_t Tile;
    uint8_t Sub;
    int8_t Level;
    bool operator==(const NullFields&) const = default;
};

NullFields Null_Fields()
{
    return {MapClass::NullCell.IsoTileTypeIndex, MapClass::NullCell.IsoTileSubIndex, MapClass::NullCell.Level};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    TestWorld& world = World();
    Check(world.Loaded());
    if (size < 2) {
        return 0;
    }
    std::size_t at = 2;
    const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    const bool with_grid = (data[0] & 0x80) != 0;
    if (with_grid) {
        Check(RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height));
    }
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        const uint8_t kind = next();
        const uint8_t n = next();
        switch (kind % 4) {
        case 0: cell->IsoTileTypeIndex = CellClass::CLEAR_TILE; break;
        case 1: cell->IsoTileTypeIndex = WaterSet + n % 14; break;
        case 2: cell->IsoTileTypeIndex = ShorePieces + n % 42; break;
        default: cell->IsoTileTypeIndex = CliffSet + n % 40; break;
        }
        cell->IsoTileSubIndex = 0;
        cell->Level = int8_t((kind / 4) % 13);
        cell->SlopeType = 0;
        RMGCell_Set_Value(cell->MapCoords, int32_t(next() % 8) - 1);
    }
    // The records that stand for no cell of the diamond, as they were.
    std::vector<RMGCell> outside;
    const int64_t records = int64_t(RMG_Grid_Width) * RMG_Grid_Width;
    for (int64_t i = 0; i < records; ++i) {
        const Cell c(int16_t(i % RMG_Grid_Width), int16_t(i / RMG_Grid_Width));
        if (!TheMap.In_Map(c)) {
            outside.push_back(RMG_Grid[i]);
        }
    }
    const NullFields null_before = Null_Fields();
    const int32_t region = int32_t(data[1] % 8) - 1;
    const Cell start = world.At(data[1] % SIDE, (data[1] / SIDE) % SIDE);
    switch (data[0] % 5) {
    case 0: TheMap.Generator_Pass(region, (data[1] & 0x80) != 0); break;
    case 1: TheMap.Cliff_Pass(0, region); break;
    case 2: TheMap.Generator_Pass_Near(start); break;
    case 3: TheMap.Cliff_Pass_Near(start); break;
    default: TheMap.Cliff_Pass_Near(Cell(1, 1)); break;
    }
    Check(Null_Fields() == null_before);
    Check(with_grid == (RMG_Grid != nullptr));
    std::size_t k = 0;
    for (int64_t i = 0; i < records && RMG_Grid != nullptr; ++i) {
        const Cell c(int16_t(i % RMG_Grid_Width), int16_t(i / RMG_Grid_Width));
        if (!TheMap.In_Map(c)) {
            Check(RMG_Grid[i].Region == outside[k].Region);
            ++k;
        }
    }
    RMG_Grid_Free();
    return 0;
}
