// The map's lighting: a full relight of a 200 x 200 map with 0, 50 and 200
// light sources, and queued cells computed with 50 lights, each against a
// plain walk over the same cells. "cells_per_ms" is the queued cells
// computed per millisecond.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "app/globals.h"
#include "graphics/surface/dsurface.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/light_source.h"
#include "map/theater/theater_rows.h"
#include "scenario/scenario.h"
#include "time_ratio.h"
#include "ui/options.h"

namespace {

// Side of the square map in cells. The light positions in LitMap are drawn from twice this range.
constexpr int32_t SIDE = 200;

// A lit map with `lights` lights spread over it on a fixed pattern.
struct LitMap {
    explicit LitMap(int32_t lights)
    {
        // Allocates only when the grid holds fewer than GRID_SLOTS, so a grid that is already big
        // enough is used as it is.
        if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
            TheMap.Alloc_Cells();
        }
        TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
        Scenario.Ambient = 80;
        Scenario.Red = Scenario.Green = Scenario.Blue = 100;
        Scenario.Ground = 0;
        Scenario.Level = 10;
        // Scen points into this object, and TheMap and TileSurface are globals too, so only one
        // LitMap may exist at a time.
        Scen = &Scenario;
        Options.DetailLevel = 2;
        TileSurface = new DSurface(8, 8, true);
        IsometricTileTypeClass::Recalc_Lighting();
        // The fixed seed puts the lights in the same places on every run, which keeps results
        // comparable.
        uint32_t seed = 7;
        for (int32_t i = 0; i < lights; ++i) {
            seed = seed * 1103515245 + 12345;
            // The low eight bits are dropped because they repeat quickly in such a generator. The
            // first step from 7 wraps to 3429651764; shifted that is 13397077, modulo 400 it is
            // 277, so x is 70912.
            const int32_t x = int32_t((seed >> 8) % (SIDE * 2)) * 256;
            seed = seed * 1103515245 + 12345;
            const int32_t y = int32_t((seed >> 8) % (SIDE * 2)) * 256;
            auto* light = new LightSourceClass(Coordinate(x, y, 0), 256 * 4, 400, 200 * (i % 3), 100, 0);
            light->IsActive = true;
        }
    }
    ~LitMap()
    {
        // The lights go while the cells still exist. Scen is cleared here because the Scenario
        // member is destroyed right after this body.
        LightSourceClass::Delete_All();
        TheMap.Free_Cells();
        Drop_Tile_Light_Converts();
        delete TileSurface;
        TileSurface = nullptr;
        Scen = nullptr;
    }
    ScenarioClass Scenario;
};

int64_t Plain_Walk()
{
    int64_t sum = 0;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        // The sum gives the caller a result to keep, so the compiler can't drop the reads.
        sum += cell->Intensity;
    }
    return sum;
}

void BM_RelightMapVsPlainWalk(benchmark::State& state)
{
    LitMap map(int32_t(state.range(0)));
    Time_Ratio(
        state,
        [] {
            // The iterator's position lives in TheMap, so each walk must reset it first; a null
            // cell ends the walk.
            TheMap.Reset_Cell_Iterator();
            while (CellClass* cell = TheMap.Next_Cell()) {
                cell->Set_Light(nullptr, 0x10000, 0, 1000, 1000, 1000);
            }
        },
        [] { benchmark::DoNotOptimize(Plain_Walk()); });
}
BENCHMARK(BM_RelightMapVsPlainWalk)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_PendingCellsWithFiftyLights(benchmark::State& state)
{
    LitMap map(50);
    int64_t cells = 0;
    std::chrono::steady_clock::duration spent{};
    Time_Ratio(
        state,
        [&] {
            // Every light queued again in turn; its cells computed and set.
            const auto t0 = std::chrono::steady_clock::now();
            for (int32_t i = 0; i < LightSources.Count(); ++i) {
                LightSources[i]->Apply(true);
                // Counted between queueing and processing, while the light's cells are still in
                // the list.
                cells += PendingCells.Count();
                LightSourceClass::Process_Pending_Cells(0, true);
            }
            // Adds up the queued work alone; the plain walk is left out of cells_per_ms.
            spent += std::chrono::steady_clock::now() - t0;
        },
        [] { benchmark::DoNotOptimize(Plain_Walk()); });
    const double ms = std::chrono::duration<double, std::milli>(spent).count();
    if (ms > 0) {
        state.counters["cells_per_ms"] = double(cells) / ms;
    }
}
BENCHMARK(BM_PendingCellsWithFiftyLights)->Unit(benchmark::kMillisecond);

}  // namespace
