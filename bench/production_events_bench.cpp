// 1,000 production orders of the player on the battle world, a PRODUCE and
// an ABANDON of a tank by turns (each pair makes the vehicle factory and its
// tank, then refunds and deletes them), against as many executions of an
// event that nothing answers. Reports "time_ratio" (ours over the
// reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "game/event.h"
#include "objects/units/building.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t ORDERS = 1000;

void BM_Production_Orders_Against_Empty_Events(benchmark::State& state)
{
    TestWorld world("battle");
    HouseClass* const azure = world.House("Azure");
    UnitTypeClass* const tank = world.Type<UnitTypeClass>("TANK");
    if (!world.Loaded() || azure == nullptr || tank == nullptr) {
        state.SkipWithError("the battle world has no Azure house or no TANK");
        return;
    }
    const auto kind = uint32_t(tank->Get_RTTI());
    const auto index = uint32_t(tank->Get_Heap_ID());
    std::vector<EventClass> orders;
    std::vector<EventClass> empties;
    for (int32_t i = 0; i < ORDERS; ++i) {
        const EventType type = i % 2 == 0 ? EventType::PRODUCE : EventType::ABANDON;
        orders.emplace_back(azure->ID, type, kind, index, 0u);
        empties.emplace_back(azure->ID, EventType::MESSAGE);
    }
    Time_Ratio(
        state,
        [&] {
            for (const EventClass& order : orders) {
                order.Execute();
            }
        },
        [&] {
            for (const EventClass& empty : empties) {
                benchmark::DoNotOptimize(&empty);
                empty.Execute();
            }
        });
    if (azure->Fetch_Factory(tank->Get_RTTI(), false, 0) != nullptr) {
        state.SkipWithError("an ABANDON left the factory");
    }
}
BENCHMARK(BM_Production_Orders_Against_Empty_Events);

}  // namespace
