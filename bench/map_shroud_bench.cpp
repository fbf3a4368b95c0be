// Shroud and sight on a 255 x 255 map with patches of revealed ground:
// - Recalc_Shroud_All against a plain whole-map walk that reads every cell;
// - 200 viewers each revealing a radius-10 disc (and refreshing its edges)
//   per frame, against a naive disc loop with std::sqrt that only sets the
//   bits; "cells_per_second" counts the disc cells our passes walk.
// "time_ratio" is our time over the reference's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "ai/house.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 255;
constexpr int32_t VIEWERS = 200;
constexpr int32_t RADIUS = 10;

// The map, rules and a player house for one benchmark.
struct World {
    World()
    {
        Rules = &RulesObject;
        Scen = Scenario.get();
        PlayerPtr = new HouseClass(Country);
        if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
            TheMap.Alloc_Cells();
        }
        TheMap.Free_Cells();
        TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
        // Revealed patches of 8 x 8 cells, a third of them pending re-shroud.
        std::mt19937 random(7211);
        TheMap.Reset_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Cell()) {
            if (((cell->MapCoords.X / 8) + (cell->MapCoords.Y / 8)) % 2 == 0) {
                cell->Flags |= CELL_MAPPED | CELL_SEEN;
                cell->Flags2 |= random() % 3 == 0 ? CELL2_GAP_SHROUDED : 0;
            }
            Cells.push_back(cell);
        }
        for (int32_t i = 0; i < VIEWERS; ++i) {
            Viewers.push_back(Cells[random() % Cells.size()]->Center_Coord());
        }
    }
    ~World()
    {
        TheMap.Free_Cells();
        delete PlayerPtr;
        PlayerPtr = nullptr;
        delete Country;
        Scen = nullptr;
        Rules = nullptr;
    }

    RulesClass RulesObject;
    std::unique_ptr<ScenarioClass> Scenario = std::make_unique<ScenarioClass>();
    HouseTypeClass* Country = new HouseTypeClass("Bench");
    std::vector<CellClass*> Cells;
    std::vector<Coordinate> Viewers;
};

void BM_Recalc_Shroud_All_vs_walk(benchmark::State& state)
{
    World world;
    uint32_t sum = 0;
    Time_Ratio(
        state, [&] { TheMap.Recalc_Shroud_All(); },
        [&] {
            TheMap.Reset_Cell_Iterator();
            while (CellClass* cell = TheMap.Next_Cell()) {
                sum += cell->Flags + uint32_t(cell->ShroudFrame);
            }
        });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Recalc_Shroud_All_vs_walk)->Unit(benchmark::kMillisecond);

void BM_Sight_Discs_vs_sqrt_loop(benchmark::State& state)
{
    World world;
    int64_t cells = 0;
    std::chrono::steady_clock::duration ours{};
    Time_Ratio(
        state,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            for (const Coordinate& viewer : world.Viewers) {
                TheMap.Sight_From(viewer, RADIUS, PlayerPtr, false, false, false, false, false);
            }
            ours += std::chrono::steady_clock::now() - start;
            cells += int64_t(VIEWERS) * 309;
        },
        [&] {
            for (const Coordinate& viewer : world.Viewers) {
                const Cell centre(viewer.X / 256, viewer.Y / 256);
                for (int32_t dy = -RADIUS; dy <= RADIUS; ++dy) {
                    for (int32_t dx = -RADIUS; dx <= RADIUS; ++dx) {
                        if (std::sqrt(double(dx * dx + dy * dy)) > RADIUS) {
                            continue;
                        }
                        const Cell at(centre.X + dx, centre.Y + dy);
                        if (TheMap.In_Map(at)) {
                            TheMap[at]->Flags |= CELL_MAPPED | CELL_SEEN;
                        }
                    }
                }
            }
        });
    const double seconds = std::chrono::duration<double>(ours).count();
    if (seconds > 0) {
        state.counters["cells_per_second"] = double(cells) / seconds;
    }
}
BENCHMARK(BM_Sight_Discs_vs_sqrt_loop)->Unit(benchmark::kMillisecond);

}  // namespace
