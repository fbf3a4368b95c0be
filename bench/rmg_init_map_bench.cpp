// The map generator's first step at a game start (RMG_Init_Map: the empty
// map's scenario text read, the grid bound) against reading the demo4
// scenario (Read_Scenario_INI, INI form) in the same run. "time_ratio" is
// ours over the reference.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "map/generator/rmg_grid.h"
#include "mapgen/rmg_generate.h"
#include "mapgen/rmg_settings.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

void BM_RMG_Init_Map_vs_Read_Scenario_INI(benchmark::State& state)
{
    TestWorld world("demo4");
    GameINIClass scenario;
    GameFileClass file("DEMO4.MAP");
    if (!world.Loaded() || !file.Is_Available() || scenario.Load(file, false, false) <= 0) {
        state.SkipWithError("no demo4 world");
        return;
    }
    RMG_Settings_Init();
    RMG_Settings.NumPlayers = 4;
    RMG_Settings.MapType = 3;
    RMG_Settings.Seed = 1;
    Time_Ratio(
        state,
        [&] {
            RMG_Init_Map(RMG_Settings, false);
            benchmark::DoNotOptimize(RMG_Grid);
            RMG_Grid_Free();
        },
        [&] { benchmark::DoNotOptimize(Read_Scenario_INI(scenario, false)); });
    RMG_Settings_Init();
}
BENCHMARK(BM_RMG_Init_Map_vs_Read_Scenario_INI)->Unit(benchmark::kMillisecond);

}  // namespace
