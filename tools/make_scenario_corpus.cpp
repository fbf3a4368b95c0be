// Writes seed inputs for the scenario fuzz targets:
//   make_scenario_corpus <corpus folder>
// fills <corpus folder>/<target>/ for scenario_load_fuzz (saved scenarios),
// end_game_load_fuzz (end-game records), scenario_path_load_fuzz (saved
// waypoint paths) and scenario_waypoint_name_fuzz (letter names).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "scenario/end_game.h"
#include "scenario/scenario.h"
#include "scenario/waypoint_path.h"

namespace {

using CorpusWriter::Bytes;

// What an object's save writes into a fresh memory stream.
template <class Save>
Bytes Saved(Save save)
{
    // The bytes are copied into a local before Release, because the stream's own buffer cannot be
    // relied on once its reference is given up.
    MemoryStream* stream = MemoryStream::Create();
    save(stream);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scenario_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_scenario_corpus");
    // Runs once, ahead of the first Save; all the records below are saved after this single start.
    SwizzleManager.Start_Save();

    ScenarioClass scenario;
    // Seed 0 has to be taken here, while the scenario still holds its constructed values: the
    // lines below change the same object, and seed 1 is that object saved again.
    maker.Save_Seed(folder, "scenario_load_fuzz", 0, Saved([&](IStream* s) { scenario.Save(s); }));
    // strcpy checks no length, so a name put here must fit its field together with the closing
    // NUL.
    std::strcpy(scenario.ScenarioName, "SEED.MAP");
    std::strcpy(scenario.MissionTimerLabel, "TXT_TIMER");
    std::strcpy(scenario.GlobalVariables[0].Name, "Won");
    scenario.Set_Global_Variable(0, true);
    scenario.Set_Waypoint(5, Cell(20, 30));
    scenario.Start_Countdown(0);
    scenario.AllowableUnitMaximums.Add(3);
    scenario.AllowableUnitsBuilt.Add(1);
    maker.Save_Seed(folder, "scenario_load_fuzz", 1, Saved([&](IStream* s) { scenario.Save(s); }));

    EndGameRecord record;
    // The same pattern as the scenario: the untouched record first, then the same object with its
    // fields set.
    maker.Save_Seed(folder, "end_game_load_fuzz", 0, Saved([&](IStream* s) { record.Save(s); }));
    record.GlobalValues[3] = true;
    record.Money = 25000;
    record.TimeLeft = 900;
    record.Difficulty = 2;
    record.Stage = 4;
    maker.Save_Seed(folder, "end_game_load_fuzz", 1, Saved([&](IStream* s) { record.Save(s); }));

    WaypointPathClass path(0);
    maker.Save_Seed(folder, "scenario_path_load_fuzz", 0, Saved([&](IStream* s) { path.Save(s, 0); }));
    // Each step moves 256 along x while y stays at 512, so the points run from (768, 512) to
    // (1536, 512).
    for (const int32_t x : {3, 4, 5, 6}) {
        path.Add_Waypoint(Coordinate(x * 256, 2 * 256, 0));
    }
    // The closing point is (1024, 512), equal to the second point added, so the loop returns into
    // the path and not to its start at 768.
    path.Close_Loop(Coordinate(4 * 256, 2 * 256, 0));
    maker.Save_Seed(folder, "scenario_path_load_fuzz", 1, Saved([&](IStream* s) { path.Save(s, 0); }));

    int index = 0;
    // strlen leaves out the closing NUL, so a seed holds just the letters and the last one is an
    // empty seed. The others mix upper case, lower case and a leading digit.
    for (const char* name : {"A", "ab", "ZZ", "CW", "1A", ""}) {
        maker.Save_Seed(folder, "scenario_waypoint_name_fuzz", index++, Bytes(name, name + std::strlen(name)));
    }
    return maker.Status();
}
