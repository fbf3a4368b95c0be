// Long type lists: rules whose [InfantryTypes] names N types, read through
// the rules' Process and torn down with the rules registries, at three sizes
// up to the registry limit. "ns_per_entry" is that time per listed type
// ("teardown_ns_per_entry" the tear-down's share), "time_ratio" that time
// (its own parse included) over the bare INI parse of the same text, and BigO the complexity fit over the
// three sizes. With reading and tear-down linear, the time per entry grows
// only as the types (some 4 KiB each) outgrow the caches; when every deleted
// type told every other, it grew with N itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/rules.h"
#include "rules/type_registry.h"

namespace {

std::string Make_Text(int64_t count)
{
    std::string text = "[InfantryTypes]\n";
    char line[48];
    for (int64_t i = 0; i < count; ++i) {
        std::snprintf(line, sizeof(line), "%lld=Trooper%05lld\n", static_cast<long long>(i),
                      static_cast<long long>(i));
        text += line;
    }
    return text;
}

void Load(GameINIClass& ini, const std::string& text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

void BM_Read_And_Tear_Down(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const std::string text = Make_Text(count);
    RulesClass rules;
    ::Rules = &rules;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration parse{};
    Clock::duration teardown{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            GameINIClass ini;
            Load(ini, text);
        }
        const auto t1 = Clock::now();
        GameINIClass ini;
        Load(ini, text);
        rules.Process(ini);
        const bool made = InfantryTypeRegistry.Count() == count;
        const auto read = Clock::now();
        Empty_Rules_Registries();
        const auto t2 = Clock::now();
        teardown += t2 - read;
        if (!made || InfantryTypeRegistry.Count() != 0 || TypeTrackers.Count() != 0) {
            state.SkipWithError("the rules made or left a different number of types");
            break;
        }
        parse += t1 - t0;
        ours += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    ::Rules = nullptr;
    state.SetComplexityN(count);
    if (parse.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(parse.count());
    }
    const auto per_entry = [count](Clock::duration time) {
        return benchmark::Counter(
            double(std::chrono::duration_cast<std::chrono::nanoseconds>(time).count()) / double(count),
            benchmark::Counter::kAvgIterations);
    };
    state.counters["ns_per_entry"] = per_entry(ours);
    state.counters["teardown_ns_per_entry"] = per_entry(teardown);
}

BENCHMARK(BM_Read_And_Tear_Down)
    ->Arg(MAX_REGISTRY_TYPES / 16)
    ->Arg(MAX_REGISTRY_TYPES / 4)
    ->Arg(MAX_REGISTRY_TYPES)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
