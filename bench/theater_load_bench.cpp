// The demo theater set up (its INI read, every tile file looked for with its
// variants, then every file found loaded by Report_Loaded) against reading
// the same tile files' bytes, both from the demo data set packed into an
// archive on disk. "ratio" is the set-up's time over the reading's. The
// catalogue of the round before is emptied outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../tests/io/temp_folder.h"
#include "app/globals.h"
#include "content_gen.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_type.h"

namespace {

using Clock = std::chrono::steady_clock;

void Demo_Theater_Setup(benchmark::State& state)
{
    content::FileList files;
    std::string error;
    if (!content::Generate_Profile("demo", files, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<MixMember> members;
    for (const content::GeneratedFile& file : files) {
        members.push_back({file.Name, file.Bytes});
    }
    TempFolder folder;
    const std::string path = folder / "DEMO.MIX";
    if (!Write_Mix_File(path.c_str(), members, {})) {
        state.SkipWithError("no archive");
        return;
    }
    auto archive = std::make_unique<MixFileClass>(path.c_str(), nullptr);

    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
    std::vector<std::string> names;
    for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
        for (const IsometricTileTypeClass* type = IsoTileTypes[i]; type != nullptr; type = type->NextVariant) {
            if (type->FileName[0] != '\0') {
                names.push_back(type->FileName);
            }
        }
    }
    if (names.empty()) {
        state.SkipWithError("the demo theater has no tile files");
        return;
    }

    Clock::duration ours{};
    Clock::duration reference{};
    for (auto _ : state) {
        state.PauseTiming();
        IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
        IsometricTileTypeClass::Report_Loaded(true, false);
        const auto t1 = Clock::now();
        for (const std::string& name : names) {
            bool allocated = false;
            void* data = Load_File_Data(name.c_str(), allocated);
            benchmark::DoNotOptimize(data);
            if (allocated) {
                delete[] static_cast<uint8_t*>(data);
            }
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        reference += t2 - t1;
    }
    if (reference.count() > 0) {
        state.counters["ratio"] = double(ours.count()) / double(reference.count());
    }
    state.counters["tile_files"] = double(names.size());
    IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
}

BENCHMARK(Demo_Theater_Setup)->Unit(benchmark::kMillisecond);

}  // namespace
