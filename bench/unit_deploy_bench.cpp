// The deploy-spot search of a construction vehicle whose yard fits only at
// the last of its 36 offsets, against a plain scan of the same offsets with
// the foundation test. Reports "time_ratio" (the search over the scan).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/class_factories.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t COL = 4, ROW = 4;
// The offsets in the search's order.
constexpr Cell OFFSETS[] = {
    {0, -1}, {0, -2}, {1, -2}, {-1, -2}, {0, -3}, {1, -3}, {-1, -3}, {2, -3}, {-2, -3},
    {0, -4}, {1, -4}, {-1, -4}, {2, -4}, {-2, -4}, {0, 1},  {0, 2},  {1, 2},  {-1, 2},
    {0, 3},  {1, 3},  {-1, 3},  {2, 3},  {-2, 3},  {0, 4},  {1, 4},  {-1, 4}, {2, 4},
    {-2, 4}, {-1, 0}, {-2, 0},  {-3, 0}, {-4, 0},  {1, 0},  {2, 0},  {3, 0},  {4, 0},
};

void BM_Find_Deploy_Spot_Against_Offset_Scan(benchmark::State& state)
{
    TestWorld world("tiny");
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    world.Clear_Vehicles();
    Register_Class_Factories();
    HouseClass* const house = world.House("Azure");
    world.Set_Player(house);
    UnitTypeClass* const mcv_type = world.Type<UnitTypeClass>("MCV");
    BuildingTypeClass* const yard = mcv_type->DeploysInto;
    std::unique_ptr<UnitClass> mcv = world.Make_Unit(mcv_type, house, COL, ROW);
    // Every 3 x 3 square holds an even cell, but the one the last offset
    // leaves.
    for (int32_t y = -6; y <= 6; y += 2) {
        for (int32_t x = -6; x <= 6; x += 2) {
            const bool last = x >= 3 && x <= 5 && y >= -1 && y <= 1;
            if (!last) {
                world.Cell(COL + x, ROW + y).OverlayTypeIndex = 1;
            }
        }
    }
    const Cell here = mcv->Get_Cell();
    mcv->Find_Deploy_Spot();
    if (mcv->Destination != &world.Cell(COL + 4, ROW)) {
        state.SkipWithError("the yard does not fit at the last offset only");
        mcv->Remove_From_Map();
        return;
    }
    mcv->Assign_Destination(nullptr, true);
    int32_t found = 0;
    Time_Ratio(
        state,
        [&] {
            found += mcv->Find_Deploy_Spot();
            found += mcv->Destination != nullptr;
            mcv->Assign_Destination(nullptr, true);
        },
        [&] {
            mcv->Mark(MARK_UP);
            for (const Cell& offset : OFFSETS) {
                const Cell stand(here.X + offset.X, here.Y + offset.Y);
                if (yard->Is_Foundation_Clear(Adjacent_Cell(stand, 7), house) == 0) {
                    ++found;
                    break;
                }
            }
            mcv->Mark(MARK_DOWN);
        });
    benchmark::DoNotOptimize(found);
    mcv->Remove_From_Map();
    Revoke_Class_Factories();
}
BENCHMARK(BM_Find_Deploy_Spot_Against_Offset_Scan);

}  // namespace
