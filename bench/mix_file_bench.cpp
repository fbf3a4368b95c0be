// Finding member files by name across 10 open archives of 5,000 members each,
// against a std::unordered_map from the upper-cased name to the member's
// place. "time_ratio" is the archives' time over the map's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"

namespace {

// Writes the archives to a temporary folder, opens them, and looks up every name in one shuffled
// order, first through MixFileClass::Offset and then in the map. Both sides walk the same name
// list, and the map is filled in the loop that builds the archives, so both know the same members.
// Setup and clean-up stay outside the timed loop.
constexpr int Archives = 10;
constexpr int Members = 5000;

struct Place {
    int32_t Archive;
    int32_t Offset;
    int32_t Size;
};

void BM_Mix_Offset_vs_Unordered_Map(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "xe_mix_bench_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real folder path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;

    std::vector<std::string> names;
    std::unordered_map<std::string, Place> map;
    std::vector<std::unique_ptr<MixFileClass>> open;
    for (int a = 0; a < Archives; ++a) {
        std::vector<MixMember> members;
        for (int m = 0; m < Members; ++m) {
            char name[32];
            // For a = 3 and m = 42 the name is UNIT03_0042.SHP. It is upper case already, so the
            // map needs no conversion before a lookup.
            std::snprintf(name, sizeof(name), "UNIT%02d_%04d.SHP", a, m);
            names.push_back(name);
            // Each member is a single byte, the low eight bits of m (300 is stored as 44). A hit
            // therefore adds 1 to found on either side.
            members.push_back({name, {static_cast<uint8_t>(m)}});
            map[name] = {a, m, 1};
        }
        const std::string path = (folder / ("BENCH" + std::to_string(a) + ".MIX")).string();
        Write_Mix_File(path.c_str(), members, {});
        // The lookup below names no archive, so the objects are held in this vector to stay open
        // until the timing is over.
        open.push_back(std::make_unique<MixFileClass>(path.c_str(), nullptr));
    }
    std::mt19937 random(1);
    std::shuffle(names.begin(), names.end(), random);

    using clock = std::chrono::steady_clock;
    clock::duration ours{};
    clock::duration theirs{};
    int64_t found = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (const std::string& name : names) {
            int32_t size = 0;
            found += MixFileClass::Offset(name.c_str(), nullptr, nullptr, nullptr, &size) ? size : 0;
        }
        const auto t1 = clock::now();
        for (const std::string& name : names) {
            const auto hit = map.find(name);
            found += hit != map.end() ? hit->second.Size : 0;
        }
        const auto t2 = clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
    // The archives are closed before their files are deleted.
    open.clear();
    std::error_code ignored;
    // The error_code overload reports a failed removal in ignored instead of throwing.
    std::filesystem::remove_all(folder, ignored);
}

BENCHMARK(BM_Mix_Offset_vs_Unordered_Map)->Unit(benchmark::kMillisecond);

}  // namespace
