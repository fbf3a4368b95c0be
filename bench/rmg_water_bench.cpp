// The water steps of the map generator against plain references in the same
// run ("time_ratio" is ours over the reference): the region flood of a very
// large map against a breadth-first fill of the same cells; a continent's
// land grower against std::priority_queue making as many pushes; the water
// and shore pass over a continent map against as many bare whole-map walks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <queue>
#include <vector>

#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "mapgen/map_region.h"
#include "mapgen/rmg_generate.h"
#include "mapgen/rmg_sea.h"
#include "mapgen/rmg_settings.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

MapSeedClass Seed_Of(int32_t map_type, int32_t size)
{
    MapSeedClass s;
    s.NumPlayers = 4;
    s.Width = size;
    s.Height = size;
    s.MapType = map_type;
    s.Seed = 5;
    return s;
}

// A generation as far as the water step, the grid kept: every later step
// and the cleanup are left out.
class WaterMap {
public:
    WaterMap(int32_t map_type, int32_t size) : Scope(), World(Start(Scope, map_type, size)) {}
    ~WaterMap() { RMG_Grid_Free(); }
    // The map made and a grid bound to it again (the generation's end freed
    // its own); the benchmark skipped otherwise.
    bool Ready(benchmark::State& state) const
    {
        if (!World.Loaded() || !RMG_Grid_Alloc_For_Map()) {
            state.SkipWithError("no map");
            return false;
        }
        return true;
    }

private:
    static TestWorld Start(RMGStepScope& scope, int32_t map_type, int32_t size)
    {
        scope.Clear_From(5);
        return TestWorld::From_Seed(Seed_Of(map_type, size), "demo4", 2);
    }
    RMGStepScope Scope;
    TestWorld World;
};

void BM_Region_Flood_vs_Breadth_First(benchmark::State& state)
{
    WaterMap map(1, 3);
    if (!map.Ready(state)) {
        return;
    }
    const int32_t m = TheMap.MapRect.Width / 2 + TheMap.MapRect.Height / 2;
    CellClass* const start = RMG_Map_Cell(Cell(m + 1, m));
    const int32_t width = RMG_Grid_Width;
    Time_Ratio(
        state,
        [&] {
            RMG_Reset_Regions();
            benchmark::DoNotOptimize(RMG_Region_Flood(start));
        },
        NoBetween(),
        [&] {
            // The same cells: one level, one kind, eight neighbours.
            std::vector<bool> seen(size_t(width) * size_t(width), false);
            std::deque<Cell> open{start->MapCoords};
            seen[size_t(start->MapCoords.Y) * width + start->MapCoords.X] = true;
            const bool water = start->Is_Water_Or_Shore_Tile() || start->Is_Green_Tile();
            int32_t count = 0;
            while (!open.empty()) {
                const Cell c = open.front();
                open.pop_front();
                ++count;
                for (const Cell& d : AdjacentCellOffsets) {
                    const Cell n(c.X + d.X, c.Y + d.Y);
                    const CellClass* const cell = RMG_In_Map(n) ? RMG_Map_Cell(n) : nullptr;
                    if (cell == nullptr || seen[size_t(n.Y) * width + n.X] || cell->Level != start->Level ||
                        (cell->Is_Water_Or_Shore_Tile() || cell->Is_Green_Tile()) != water) {
                        continue;
                    }
                    seen[size_t(n.Y) * width + n.X] = true;
                    open.push_back(n);
                }
            }
            benchmark::DoNotOptimize(count);
        });
    RMG_Reset_Regions();
}
BENCHMARK(BM_Region_Flood_vs_Breadth_First)->Unit(benchmark::kMillisecond);

// One continent grown into a flooded map of its size.
void Flood_Map()
{
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        cell->IsoTileTypeIndex = WaterSet;
        cell->IsoTileSubIndex = 0;
        cell->Level = 4;
        RMGCell& record = *RMGCell_At(cell->MapCoords);
        record.Region = 0;
        record.Zone = 0;
    }
}

void BM_Grow_Land_vs_Priority_Queue(benchmark::State& state)
{
    WaterMap map(1, 1);
    if (!map.Ready(state)) {
        return;
    }
    const int32_t m = TheMap.MapRect.Width / 2 + TheMap.MapRect.Height / 2;
    const Cell centre(m + 1, m);
    const TRect<int32_t>& l = TheMap.LocalRect;
    const TRect<int32_t> area(l.X + 1, l.Y + 1, l.Width - 2, l.Height - 2);
    Flood_Map();
    int32_t made = 0;
    Time_Ratio(
        state,
        [&] {
            RMG_Random_Reseed(5);
            RMG_Settings.WaterBodies = 1;
            made = RMG_Grow_Land(RMG_Settings, 4000, area, centre, true, centre, 0.75, true);
        },
        [] { Flood_Map(); },
        [&] {
            std::priority_queue<float, std::vector<float>, std::greater<float>> queue;
            uint32_t key = 5;
            for (int32_t i = 0; i < made; ++i) {
                key = key * 1664525u + 1013904223u;
                queue.push(float(key >> 8));
            }
            while (!queue.empty()) {
                queue.pop();
            }
        });
}
BENCHMARK(BM_Grow_Land_vs_Priority_Queue)->Unit(benchmark::kMillisecond);

void BM_Generator_Pass_vs_Map_Walks(benchmark::State& state)
{
    WaterMap map(1, 1);
    if (!map.Ready(state)) {
        return;
    }
    Time_Ratio(
        state, [] { benchmark::DoNotOptimize(TheMap.Generator_Pass(0, false)); }, NoBetween(),
        [] {
            // The pass walks the map four times: widening, strays, two
            // shore stages.
            int32_t water = 0;
            for (int32_t walk = 0; walk < 4; ++walk) {
                TheMap.Reset_Cell_Iterator();
                while (const CellClass* const cell = TheMap.Next_Cell()) {
                    water += cell->Is_Water_Set_Tile() ? 1 : 0;
                }
            }
            benchmark::DoNotOptimize(water);
        });
}
BENCHMARK(BM_Generator_Pass_vs_Map_Walks)->Unit(benchmark::kMillisecond);

}  // namespace
