// A vehicle's move verdict over every cell of the battle map against the
// map's own clear-to-move test of the same cells for its speed type. Reports
// "time_ratio" (the verdict over the cell test).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "map/cell.h"
#include "map/map.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SIDE = 48;

void BM_Can_Enter_Cell_Against_Clear_To_Move(benchmark::State& state)
{
    TestWorld world("battle");
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    UnitTypeClass* const tank = world.Type<UnitTypeClass>("TANK");
    std::unique_ptr<UnitClass> unit = world.Make_Unit(tank, world.House("Azure"), 2, 2);
    int32_t free_cells = 0;
    Time_Ratio(
        state,
        [&] {
            for (int32_t row = 0; row < SIDE; ++row) {
                for (int32_t col = 0; col < SIDE; ++col) {
                    free_cells += unit->Can_Enter_Cell(&world.Cell(col, row), col & 7, -1, 0, 1) == 0;
                }
            }
        },
        [&] {
            for (int32_t row = 0; row < SIDE; ++row) {
                for (int32_t col = 0; col < SIDE; ++col) {
                    free_cells += world.Cell(col, row).Is_Clear_To_Move(tank->SpeedType, false, false, -1,
                                                                        int32_t(tank->MovementZone), -1, false);
                }
            }
        });
    benchmark::DoNotOptimize(free_cells);
}
BENCHMARK(BM_Can_Enter_Cell_Against_Clear_To_Move);

}  // namespace
