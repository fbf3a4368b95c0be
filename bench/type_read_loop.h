#pragma once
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

// The name of the i-th generated type of a kind: "Weapon007".
inline std::string Type_Name(const char* prefix, int i)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%s%03d", prefix, i);
    return name;
}

// The loop of the type-reading benchmarks: each run loads text into an INI
// (the reference) and then reads the types from it with read(rules, ini),
// which answers whether it made the types expected. "time_ratio" is the
// reading's time over the load's. The load is part of every run, so the two
// are timed apart inside it; the registries are emptied between the runs
// outside the timing, since every deletion tells every holder, which is the
// rules reset's cost, not the reading's.
template <class Read>
void Time_Type_Reading(benchmark::State& state, const std::string& text, Read read)
{
    RulesClass rules;
    Rules = &rules;
    using Clock = std::chrono::steady_clock;
    Clock::duration reading{};
    Clock::duration loading{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        GameINIClass ini;
        BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
        ini.Load_Straw(straw, false, false);
        const auto t1 = Clock::now();
        const bool complete = read(rules, ini);
        const auto t2 = Clock::now();
        loading += t1 - t0;
        reading += t2 - t1;
        state.PauseTiming();
        Empty_Type_Registries();
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("the reading made a different number of types");
            break;
        }
    }
    if (loading.count() > 0) {
        state.counters["time_ratio"] = double(reading.count()) / double(loading.count());
    }
    Rules = nullptr;
}
