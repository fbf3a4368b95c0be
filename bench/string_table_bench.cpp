// Fetching every text of a 10,000-label string table by its label, against a
// std::unordered_map from the label to its text. "time_ratio" is the table's
// time over the map's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/file/raw_file.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"

namespace {

// Writes the labels to a file in a temporary folder, loads it into the string table, and fetches
// them from the table and from a map in the same shuffled order. Each iteration times the two
// loops back to back with a shared middle clock reading, and the summed times give the ratio. The
// table is global, so it is shut down before the load and again at the end.
constexpr int Labels = 10000;

void BM_StringTable_Fetch_vs_Unordered_Map(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "xe_str_bench_XXXXXX").string();
    // mkdtemp replaces the Xs in pattern itself, so folder is taken from it after the call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;

    std::vector<StringFileLabel> labels;
    std::vector<std::string> names;
    std::unordered_map<std::string, std::u16string> map;
    for (int i = 0; i < Labels; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "%s:Label%05d", i % 2 ? "GUI" : "TXT", i);
        std::u16string text = u"Text number ";
        for (const char c : std::to_string(i)) {
            text.push_back(static_cast<char16_t>(c));
        }
        labels.push_back({name, {{text, ""}}});
        names.push_back(name);
        map[name] = text;
    }
    const std::vector<uint8_t> image = Write_CSF_Image(labels);
    const std::string csf = (folder / "bench.csf").string();
    RawFileClass file(csf.c_str());
    file.Write(image.data(), static_cast<int32_t>(image.size()));
    StringTable_Shutdown();
    // The name asked for ends in .str while the file written is bench.csf, so this load relies on
    // the table turning to the .csf.
    if (StringTable_Load((folder / "bench.str").c_str()) != 1) {
        state.SkipWithError("table not loaded");
        return;
    }
    std::mt19937 random(1);
    std::shuffle(names.begin(), names.end(), random);

    using clock = std::chrono::steady_clock;
    clock::duration ours{};
    clock::duration theirs{};
    int64_t sum = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (const std::string& name : names) {
            // The text before the number is 12 characters long, so index 12 is its first digit,
            // '4' for label 4271. Adding it to sum makes use of the fetched text.
            sum += StringTable_Fetch(name.c_str(), __FILE__, __LINE__)[12];
        }
        const auto t1 = clock::now();
        for (const std::string& name : names) {
            sum += map.find(name)->second[12];
        }
        const auto t2 = clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * Labels);
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
    StringTable_Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

BENCHMARK(BM_StringTable_Fetch_vs_Unordered_Map)->Unit(benchmark::kMillisecond);

}  // namespace
