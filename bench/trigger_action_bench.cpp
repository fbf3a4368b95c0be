// The dispatch of trigger actions: 10,000 actions of numbers that do
// nothing (the empty numbers and those whose work is still to come) run
// through the dispatcher, against a switch over the same numbers into empty
// calls. Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/coordinate.h"
#include "scenario/t_action.h"
#include "time_ratio.h"

namespace {

constexpr int32_t ACTIONS = 10000;

[[gnu::noinline]] bool Empty_Call(int32_t value)
{
    benchmark::DoNotOptimize(value);
    return true;
}

bool Reference_Switch(int32_t number, int32_t value)
{
    switch (number) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
        return Empty_Call(value);
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20:
        return Empty_Call(value + 1);
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39:
        return Empty_Call(value + 2);
    case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 88: case 89: case 90:
        return Empty_Call(value + 3);
    default:
        return Empty_Call(value + 4);
    }
}

void BM_Action_Dispatch_Against_A_Switch(benchmark::State& state)
{
    std::vector<int32_t> numbers;
    for (int32_t n = 1; n < ACTION_COUNT; ++n) {
        if (!TActionClass::Is_Built(n) || n == ACTION_NONE_15 || n == ACTION_NONE_39 || n == ACTION_NONE_92 ||
            n == ACTION_NONE_93) {
            numbers.push_back(n);
        }
    }
    std::vector<std::unique_ptr<TActionClass>> actions;
    for (int32_t i = 0; i < ACTIONS; ++i) {
        actions.push_back(std::make_unique<TActionClass>());
        actions.back()->Action = numbers[static_cast<size_t>(i) % numbers.size()];
        actions.back()->Value = i;
    }
    const Cell cell;
    Time_Ratio(
        state,
        [&] {
            for (const auto& action : actions) {
                benchmark::DoNotOptimize((*action)(nullptr, nullptr, nullptr, cell));
            }
        },
        [&] {
            for (const auto& action : actions) {
                benchmark::DoNotOptimize(Reference_Switch(action->Action, action->Value));
            }
        });
}
BENCHMARK(BM_Action_Dispatch_Against_A_Switch);

}  // namespace
