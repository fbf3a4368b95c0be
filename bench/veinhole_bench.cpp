// One frame of ten veinholes, each at rest in its own vein field, through
// Update_All; the reference makes ten empty calls through a function
// pointer. Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "map/cell.h"
#include "map/map.h"
#include "map/objects/veinhole_monster.h"
#include "objects/core/game_flags.h"
#include "scenario/scenario.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Field sets up a flat world with its veinholes and veins once, and the benchmark then times frame
// after frame on that same field. The veinholes are reached through static calls and a global
// list, not through Field, so its constructor and destructor bracket their lifetime. When the
// world does not load, nothing is placed and the benchmark reports the error.
constexpr int32_t VEINHOLES = 10;

std::string Plain_Picture()
{
    std::string text = "world vholes\npicture\n";
    for (int32_t row = 0; row < 20; ++row) {
        text += std::string(60, '.') + "\n";
    }
    return text;
}

struct Field {
    Field()
        : World(TestWorld::From_Text(Plain_Picture()))
    {
        if (!World.Loaded()) {
            return;
        }
        const Cell corner = World.At(5, 5);
        ScenarioInitScope scope;
        for (int32_t i = 0; i < VEINHOLES; ++i) {
            // Holes stand at X offsets 0, 5, up to 45, with a vein cell one step east, leaving
            // three plain columns before the next hole.
            const Cell at(corner.X + 5 * i, corner.Y);
            new VeinholeMonsterClass(at);
            CellClass& vein = *TheMap[Cell(at.X + 1, at.Y)];
            vein.OverlayTypeIndex = VeinholeMonsterClass::VEIN_OVERLAY;
            vein.OverlayData = 10;
        }
        VeinholeMonsterClass::Init_Veins(true);
    }
    ~Field()
    {
        // This body runs before the World member is destroyed, so the veinholes go first.
        VeinholeMonsterClass::Clear_All();
        VeinholeMonsterClass::Free_Vein_Marks();
    }

    TestWorld World;
};

void Empty() {}

void BM_Update_All_Against_Empty_Calls(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    // The volatile pointer is read again for each call, so the compiler can't inline Empty and
    // drop the loop.
    void (*volatile call)() = Empty;
    Time_Ratio(
        state,
        [&] {
            ++GameFrame;
            VeinholeMonsterClass::Update_All();
        },
        [&] {
            for (int32_t i = 0; i < VEINHOLES; ++i) {
                call();
            }
        });
    state.counters["veinholes"] = double(VeinholeMonsters.Count());
}
BENCHMARK(BM_Update_All_Against_Empty_Calls);

}  // namespace
