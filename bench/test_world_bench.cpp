// Loading a generated world through the game's readers, against a bare INI
// parse of the same files (rules, art, theater and scenario INIs).
// "time_ratio" is the world load's time over the parse's.
#include <benchmark/benchmark.h>

#include "io/file/game_file.h"
#include "io/text/ini.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

void World_Load(benchmark::State& state, const char* name, const char* map)
{
    {
        // The first load generates and packs the profile's files.
        TestWorld warm(name);
        if (!warm.Loaded()) {
            state.SkipWithError(warm.Error().c_str());
            return;
        }
    }
    Time_Ratio(
        state,
        [&] {
            TestWorld world(name);
            benchmark::DoNotOptimize(world.Loaded());
        },
        [&] {
            for (const char* file_name : {"RULES.INI", "ART.INI", "TEMPERAT.INI", map}) {
                GameFileClass file(file_name);
                INIClass ini;
                benchmark::DoNotOptimize(ini.Load(file));
            }
        });
}

void BM_TinyWorldLoad(benchmark::State& state)
{
    World_Load(state, "tiny", "TINY.MAP");
}
BENCHMARK(BM_TinyWorldLoad)->Unit(benchmark::kMillisecond);

void BM_BattleWorldLoad(benchmark::State& state)
{
    World_Load(state, "battle", "BATTLE.MAP");
}
BENCHMARK(BM_BattleWorldLoad)->Unit(benchmark::kMillisecond);

}  // namespace
