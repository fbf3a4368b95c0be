// Reading the demo4 scenario whole (Read_Scenario_INI, INI form) against a
// bare INI parse of the same text; clearing the battle world with 5,000 more
// objects (Clear_Scenario) against deleting as many from the back of a
// std::vector. "time_ratio" is ours over the reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench_object.h"
#include "foundation/sorted_index.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "io/text/ini.h"
#include "objects/core/target.h"
#include "scenario/scenario_file.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Two benchmarks set scenario work beside a simpler reference. Each builds a world, parses its map
// through Load_Map and skips with an error if either step fails. The reading one leaves timing to
// Time_Ratio; the clearing one keeps its own clocks, since its world must be rebuilt before each
// pass.
constexpr int32_t OBJECTS = 5000;

bool Load_Map(GameINIClass& ini, const char* name)
{
    GameFileClass file(name);
    return file.Is_Available() && ini.Load(file, false, false) > 0;
}

void BM_Read_Scenario_INI_vs_parse(benchmark::State& state)
{
    TestWorld world("demo4");
    GameINIClass scenario;
    if (!world.Loaded() || !Load_Map(scenario, "DEMO4.MAP")) {
        state.SkipWithError("no demo4 world");
        return;
    }
    // Our side starts from the INI already parsed above; the reference opens and parses the file
    // anew on each call.
    Time_Ratio(
        state, [&] { benchmark::DoNotOptimize(Read_Scenario_INI(scenario, false)); },
        [&] {
            GameFileClass file("DEMO4.MAP");
            INIClass ini;
            benchmark::DoNotOptimize(ini.Load(file));
        });
}
BENCHMARK(BM_Read_Scenario_INI_vs_parse)->Unit(benchmark::kMillisecond);

void BM_Clear_Scenario_vs_vector(benchmark::State& state)
{
    TestWorld world("battle");
    GameINIClass scenario;
    if (!world.Loaded() || !Load_Map(scenario, "BATTLE.MAP")) {
        state.SkipWithError("no battle world");
        return;
    }
    const auto fill = [] {
        for (int32_t i = 0; i < OBJECTS; ++i) {
            // The pointer is dropped at once, so nothing in this function can delete these objects
            // later; they are left for Clear_Scenario.
            new ListedObject(true);
        }
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        // The pass before ended with a cleared world, so the map is read again here, outside the
        // benchmark's own time.
        state.PauseTiming();
        Read_Scenario_INI(scenario, false);
        fill();
        std::vector<ListedObject*> plain;
        plain.reserve(OBJECTS);
        for (int32_t i = 0; i < OBJECTS; ++i) {
            plain.push_back(new ListedObject(false));
        }
        state.ResumeTiming();
        const auto t0 = Clock::now();
        Clear_Scenario();
        const auto t1 = Clock::now();
        // Popping from the back shifts no elements, so the reference cost is the deletes
        // themselves.
        while (!plain.empty()) {
            delete plain.back();
            plain.pop_back();
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    // The totals of all passes are divided: 6 ms against 2 ms gives 3. A zero reference total
    // leaves the counter out.
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}
BENCHMARK(BM_Clear_Scenario_vs_vector)->Unit(benchmark::kMillisecond);

}  // namespace
