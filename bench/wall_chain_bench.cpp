// A block of 1,000 concrete wall pieces (40 x 25, three damage levels)
// beaten down piece by piece through Reduce_Overlay: each piece's second
// hit sets off the chain reaction into its undamaged neighbours, each fall
// joins the neighbours again and reopens the zones. The reference walks
// the same cells and steps their data bytes the same number of times.
// Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "rules/overlay_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t WIDE = 40;
constexpr int32_t DEEP = 25;
constexpr int32_t CONCRETE = 2;

std::string Plain_Picture()
{
    std::string text = "world walls\npicture\n";
    for (int32_t row = 0; row < 40; ++row) {
        text += std::string(56, '.') + "\n";
    }
    return text;
}

struct Block {
    Block()
        : World(TestWorld::From_Text(Plain_Picture()))
    {
        if (!World.Loaded()) {
            return;
        }
        // Hits at full strength always step.
        OverlayTypeRegistry[CONCRETE]->Strength = 200;
        const Cell corner = World.At(20, 10);
        for (int32_t y = 0; y < DEEP; ++y) {
            for (int32_t x = 0; x < WIDE; ++x) {
                Cells.push_back(TheMap[Cell(corner.X + x, corner.Y + y)]);
            }
        }
    }

    void Lay()
    {
        for (CellClass* cell : Cells) {
            cell->OverlayTypeIndex = CONCRETE;
            cell->OverlayData = 0x0F;
            cell->OverlayOwnerIndex = -1;
            cell->Recalc_Attributes(-1);
        }
    }

    TestWorld World;
    std::vector<CellClass*> Cells;
};

void BM_Wall_Chain_Against_Loop(benchmark::State& state)
{
    Block block;
    if (!block.World.Loaded()) {
        state.SkipWithError(block.World.Error().c_str());
        return;
    }
    int64_t fallen = 0;
    Time_Ratio(
        state,
        [&] {
            block.Lay();
            for (CellClass* cell : block.Cells) {
                while (cell->OverlayTypeIndex != -1) {
                    fallen += cell->Reduce_Overlay(200) ? 1 : 0;
                }
            }
            benchmark::DoNotOptimize(fallen);
        },
        [&] {
            block.Lay();
            for (CellClass* cell : block.Cells) {
                for (int32_t level = 0; level < 3; ++level) {
                    cell->OverlayData = uint8_t(cell->OverlayData + 0x10);
                }
                cell->OverlayTypeIndex = -1;
                cell->OverlayData = 0;
                ++fallen;
            }
            benchmark::DoNotOptimize(fallen);
        });
    state.counters["pieces"] = double(block.Cells.size());
}
BENCHMARK(BM_Wall_Chain_Against_Loop);

}  // namespace
