// Generating a profile against writing the same bytes with fwrite.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "content_gen.h"
#include "time_ratio.h"

namespace {

void BM_Generate_Profile(benchmark::State& state, const char* profile)
{
    // Generated once outside the timing. This shows that the profile works and supplies the bytes
    // for the fwrite side.
    content::FileList files;
    if (!content::Generate_Profile(profile, files)) {
        state.SkipWithError("the profile does not generate");
        return;
    }
    // The profile's name is part of the folder, so the profiles don't write over each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("content_bench_" + std::string(profile));
    std::filesystem::create_directories(folder);
    Time_Ratio(
        state,
        [&] {
            // A new list each time, so every iteration generates from nothing; freeing it is timed
            // as well.
            content::FileList made;
            content::Generate_Profile(profile, made);
            benchmark::DoNotOptimize(made.data());
        },
        [&] {
            for (const content::GeneratedFile& file : files) {
                // Opening and closing each file counts in the reference's time, and "wb" empties
                // what the last iteration wrote.
                std::FILE* out = std::fopen((folder / file.Name).c_str(), "wb");
                if (out == nullptr) continue;
                std::fwrite(file.Bytes.data(), 1, file.Bytes.size(), out);
                std::fclose(out);
            }
        });
    std::filesystem::remove_all(folder);
}

}  // namespace

// The second argument only names the benchmark; the string is what reaches `profile`.
BENCHMARK_CAPTURE(BM_Generate_Profile, tiny, "tiny")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate_Profile, battle, "battle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate_Profile, demo, "demo")->Unit(benchmark::kMillisecond);
