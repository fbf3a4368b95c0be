// 100 harvesters of one house on the battle world, 1,000 frames of their
// harvest mission handler against 1,000 frames of an empty virtual call per
// harvester: the cost of a harvester's mission step over the bare dispatch.
// Reports "time_ratio" (mission over empty call).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/class_factories.h"
#include "foundation/countdown.h"
#include "map/cell.h"
#include "objects/core/mission_type.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "empty_calls.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Places harvesters on the first cells their type can move to, scanning row by row, and times
// their mission handler once there are enough of them. Fleet owns the world and the units; when
// its setup fails, Harvesters stays short and the benchmark skips instead of timing. Both timed
// passes advance the shared GameFrame by the same 1,000 frames.
constexpr int32_t HARVESTERS = 100;
constexpr int32_t FRAMES = 1000;

struct Fleet {
    Fleet()
    {
        if (!World.Loaded()) {
            return;
        }
        Register_Class_Factories();
        UnitTypeClass* const harv = World.Type<UnitTypeClass>("HARV");
        HouseClass* const house = World.House("Azure");
        if (harv == nullptr || house == nullptr) {
            return;
        }
        const int32_t columns = World.Picture().Geometry.Columns;
        const int32_t cells = columns * World.Picture().Geometry.Rows;
        // The west half, where Azure's refinery and field lie.
        for (int32_t i = 0; i < cells && int32_t(Harvesters.size()) < HARVESTERS; ++i) {
            // The index runs along the rows: with 10 columns, i = 23 is column 3 of row 2, and
            // columns 5 to 9 are passed over.
            if (i % columns >= columns / 2 || !World.Cell(i % columns, i / columns).Is_Clear_To_Move(
                                                  harv->SpeedType, false, false, -1, harv->MovementZone, -1, true)) {
                continue;
            }
            // A cell that yields no unit is passed over, so the count grows only with units really
            // made.
            if (auto unit = World.Make_Unit(harv, house, i % columns, i / columns); unit != nullptr) {
                unit->Set_Mission(MISSION_HARVEST);
                Harvesters.push_back(std::move(unit));
            }
        }
    }
    ~Fleet()
    {
        // The units must go while the factories are registered and World still stands; left to
        // member destruction, they would outlive the registration.
        Harvesters.clear();
        Revoke_Class_Factories();
        // GameFrame is global, so the frames counted here would otherwise carry over into the next
        // benchmark.
        GameFrame = 0;
    }

    TestWorld World{"battle"};
    std::vector<std::unique_ptr<UnitClass>> Harvesters;
};

void BM_Harvest_Mission_Against_Empty_Call(benchmark::State& state)
{
    Fleet fleet;
    // The size test also catches a missing type or house, since the constructor then returns with
    // no harvesters.
    if (!fleet.World.Loaded() || int32_t(fleet.Harvesters.size()) < HARVESTERS) {
        state.SkipWithError("the battle world holds too few free cells");
        return;
    }
    const EmptyCalls empty(HARVESTERS);
    Time_Ratio(
        state,
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& unit : fleet.Harvesters) {
                    benchmark::DoNotOptimize(unit->Mission_Harvest());
                }
                ++GameFrame;
            }
        },
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                empty.Call();
                benchmark::ClobberMemory();
                ++GameFrame;
            }
        });
}
BENCHMARK(BM_Harvest_Mission_Against_Empty_Call);

}  // namespace
