// The zone and subzone builds of a 255 x 255 map:
// - Build_Zones on mixed terrain (patches of ground, water, rock and walls
//   at two levels) and on a checkerboard of ground and water, against a
//   union-find labelling of the same grid by class over eight neighbours
//   (the two must find the same number of regions);
// - the full Build_Subzones against the same union-find;
// - Update_Subzones of one changed cell against a full Build_Subzones.
// "time_ratio" is our time over the reference's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "map/map.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 255;

void Make_Map()
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    TheMap.Free_Cells();
    TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
    TheMap.Init_Zone_Grids();
}

void Set(const Cell& cell, PassabilityType type, int32_t level)
{
    const int32_t index = TheMap.Zone_Grid_Index(cell);
    TheMap.PassabilityGrid[index].Passability = type;
    TheMap.PassabilityGrid[index].Level = uint8_t(level);
    TheMap.SubzoneGrid[index].Level = uint8_t(level);
}

// Patches of 4 x 4 cells of one class, at level 0 or 1.
void Paint_Mixed()
{
    std::mt19937 random(7250);
    const PassabilityType classes[] = {PASSABILITY_OPEN, PASSABILITY_OPEN, PASSABILITY_OPEN, PASSABILITY_WATER,
                                       PASSABILITY_ROCK, PASSABILITY_CRUSHABLE};
    for (int32_t y = 0; y < 2 * SIDE; y += 4) {
        for (int32_t x = 0; x < 2 * SIDE; x += 4) {
            const PassabilityType type = classes[random() % std::size(classes)];
            const int32_t level = int32_t(random() % 2);
            for (int32_t dy = 0; dy < 4; ++dy) {
                for (int32_t dx = 0; dx < 4; ++dx) {
                    const Cell cell(x + dx, y + dy);
                    if (TheMap.In_Local_Area(cell, true)) {
                        Set(cell, type, level);
                    }
                }
            }
        }
    }
}

void Paint_Checkerboard()
{
    for (int32_t y = 0; y < 2 * SIDE; ++y) {
        for (int32_t x = 0; x < 2 * SIDE; ++x) {
            const Cell cell(x, y);
            if (TheMap.In_Local_Area(cell, true)) {
                Set(cell, (x + y) % 2 == 0 ? PASSABILITY_OPEN : PASSABILITY_WATER, 0);
            }
        }
    }
}

// Components of one class over eight neighbours (levels 0 and 1 always
// join); their number.
int32_t Union_Find_Regions(std::vector<int32_t>& parent)
{
    const PassabilityEntry* grid = TheMap.PassabilityGrid;
    const int32_t side = TheMap.MapRect.Width + TheMap.MapRect.Height + 1;
    const int32_t size = TheMap.PassabilityGridSize;
    parent.resize(size_t(size));
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int32_t i) {
        while (parent[size_t(i)] != i) {
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        }
        return i;
    };
    for (int32_t i = side; i < size - side; ++i) {
        if (grid[i].Passability == PASSABILITY_OUTSIDE) {
            continue;
        }
        for (const int32_t offset : {1, side - 1, side, side + 1}) {
            if (grid[i + offset].Passability == grid[i].Passability) {
                parent[size_t(find(i))] = find(i + offset);
            }
        }
    }
    int32_t count = 0;
    for (int32_t i = 0; i < size; ++i) {
        count += grid[i].Passability != PASSABILITY_OUTSIDE && find(i) == i ? 1 : 0;
    }
    return count;
}

template <class Paint>
void Zones_vs_union_find(benchmark::State& state, Paint paint)
{
    Make_Map();
    paint();
    std::vector<int32_t> parent;
    Time_Ratio(state, [] { benchmark::DoNotOptimize(TheMap.Build_Zones()); },
               [&] { benchmark::DoNotOptimize(Union_Find_Regions(parent)); });
    if (TheMap.RegionCount - 1 != Union_Find_Regions(parent)) {
        state.SkipWithError("the zones and the union-find disagree");
    }
}

void BM_Build_Zones_mixed_vs_union_find(benchmark::State& state)
{
    Zones_vs_union_find(state, Paint_Mixed);
}
BENCHMARK(BM_Build_Zones_mixed_vs_union_find)->Unit(benchmark::kMillisecond);

void BM_Build_Zones_checkerboard_vs_union_find(benchmark::State& state)
{
    Zones_vs_union_find(state, Paint_Checkerboard);
}
BENCHMARK(BM_Build_Zones_checkerboard_vs_union_find)->Unit(benchmark::kMillisecond);

void BM_Build_Subzones_vs_union_find(benchmark::State& state)
{
    Make_Map();
    Paint_Mixed();
    TheMap.Build_Zones();
    std::vector<int32_t> parent;
    Time_Ratio(state, [] { TheMap.Build_Subzones(); },
               [&] { benchmark::DoNotOptimize(Union_Find_Regions(parent)); });
}
BENCHMARK(BM_Build_Subzones_vs_union_find)->Unit(benchmark::kMillisecond);

void BM_Update_Subzones_vs_full_build(benchmark::State& state)
{
    Make_Map();
    Paint_Mixed();
    TheMap.Build_Zones();
    TheMap.Build_Subzones();
    const Cell cell(SIDE, SIDE);
    Time_Ratio(state, [&] { TheMap.Update_Subzones(cell); }, [] { TheMap.Build_Subzones(); });
}
BENCHMARK(BM_Update_Subzones_vs_full_build)->Unit(benchmark::kMicrosecond);

}  // namespace
