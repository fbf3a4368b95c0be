// Building the multiplayer map list from a description file of 500 maps,
// each map file read for its digest, against listing the same folder and
// reading every map file whole with fread. "time_ratio" is the map list's
// time over the plain reads'.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/file/cd_file.h"
#include "io/stream/pipe.h"
#include "io/text/game_ini.h"
#include "net/session/map_list.h"
#include "net/session/session.h"

namespace {

namespace fs = std::filesystem;

constexpr int MAPS = 500;

class StringPipe : public Pipe {
public:
    int32_t Put(const void* source, int32_t length) override
    {
        Text.append(static_cast<const char*>(source), static_cast<size_t>(length));
        return length;
    }
    std::string Text;
};

void Write(const fs::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << text;
}

// The maps in the folder, which is also the current one, as the program
// keeps its own files.
void Make_Maps(const fs::path& folder)
{
    GameINIClass list;
    for (int i = 0; i < MAPS; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "MAP%03d", i);
        // The keys count from 1 while the names count from 0, so key 1 holds MAP000. The name is
        // also the section that holds the map's details below.
        list.Put_String("MultiMaps", std::to_string(i + 1).c_str(), name);
        list.Put_String(name, "Description", "MAP:Bench");
        // The values cycle through 2 to 8: map 6 gets 8 and map 7 starts again at 2.
        list.Put_Int(name, "MaxPlayers", 2 + i % 7);
        list.Put_String(name, "GameMode", "standard, siege");
        GameINIClass map;
        map.Put_String("Basic", "Name", name);
        // The sixty equal rows are filler that gives each map file some bulk to read.
        for (int row = 0; row < 60; ++row) {
            map.Put_String("IsoMapPack5", std::to_string(row + 1).c_str(),
                           "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5");
        }
        StringPipe text;
        map.Save(text, true);
        Write(folder / (std::string(name) + ".MAP"), text.Text);
    }
    StringPipe text;
    list.Save(text);
    Write(folder / "BENCH.PKT", text.Text);
}

int64_t Read_Plainly(const fs::path& folder)
{
    int64_t total = 0;
    std::vector<char> buffer(1 << 16);
    // The listing also meets BENCH.PKT, so the reference reads 501 files, the description file
    // among them.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        FILE* file = std::fopen(entry.path().c_str(), "rb");
        if (file == nullptr) continue;
        // A read of zero bytes ends the loop, whether from the end of the file or from an error.
        for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) total += static_cast<int64_t>(n);
        std::fclose(file);
    }
    return total;
}

void BM_Map_List_vs_Listing_And_Reading(benchmark::State& state)
{
    std::string pattern = (fs::temp_directory_path() / "xe_maps_XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
    // afterwards pattern holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    // The current folder belongs to the whole process, so it is remembered here and restored at
    // the end for whatever runs next.
    const fs::path previous = fs::current_path();
    Make_Maps(folder);
    fs::current_path(folder);
    CDFileClass::Clear_Search_Paths();
    Set_Map_List_Folders({folder.string()});

    using clock = std::chrono::steady_clock;
    clock::duration ours{};
    clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        // Every iteration has to rebuild the list and not add to it. The count check after the
        // loop would catch entries that piled up as well as maps that went missing.
        Session.Read_Scenario_Descriptions();
        benchmark::DoNotOptimize(Session.Scenarios.Count());
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(Read_Plainly(folder));
        const auto t2 = clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    if (Session.Scenarios.Count() != MAPS) state.SkipWithError("the list lost maps");
    if (theirs.count() > 0) state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    state.counters["maps"] = Session.Scenarios.Count();

    Clear_Pointer_List(Session.Scenarios);
    Set_Map_List_Folders({});
    // The process leaves the folder before deleting it, so that it is not left with a current
    // folder that no longer exists.
    fs::current_path(previous);
    CDFileClass::Clear_Search_Paths();
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, so a failed clean-up
    // cannot end the benchmark run.
    fs::remove_all(folder, ignored);
}

BENCHMARK(BM_Map_List_vs_Listing_And_Reading)->Unit(benchmark::kMillisecond);

}  // namespace
