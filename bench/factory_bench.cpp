// One logic frame of 100 factories, each paying a stage of a tank every
// frame (no money runs short, none finishes), against a loop of as many empty
// virtual calls. Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "rules/unit_type.h"
#include "empty_calls.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t FACTORIES = 100;

struct Field {
    Field()
        : World("battle")
    {
        if (!World.Loaded()) {
            return;
        }
        House = World.House("Azure");
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        if (House == nullptr || tank == nullptr) {
            return;
        }
        tank->BuildLimit = 0x7FFFFFFF;
        for (int32_t i = 0; i < FACTORIES; ++i) {
            auto* factory = new FactoryClass;
            factory->Set(*tank, *House, false);
            factory->Start(false);
            // A stage every frame.
            factory->Rate = 1;
        }
    }
    ~Field()
    {
        while (Factories.Count() > 0) {
            delete Factories[0];
        }
    }

    // Keeps every factory paying and short of its last stage.
    void Rewind()
    {
        House->Credits = 1000000;
        for (int32_t i = 0; i < Factories.Count(); ++i) {
            FactoryClass* const factory = Factories[i];
            if (factory->BuildStage >= FactoryClass::STAGES - 2) {
                factory->BuildStage = 0;
                factory->Balance = 1000;
            }
        }
    }

    TestWorld World;
    HouseClass* House = nullptr;
    EmptyCalls Empties{FACTORIES};
};

void BM_Factory_AI_Against_Empty_Calls(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded() || field.House == nullptr || Factories.Count() != FACTORIES) {
        state.SkipWithError("the battle world has no Azure house, no TANK or no factories");
        return;
    }
    Time_Ratio(
        state,
        [&] {
            field.Rewind();
            ++GameFrame;
            for (int32_t i = 0; i < Factories.Count(); ++i) {
                Factories[i]->AI();
            }
        },
        [&] { field.Empties.Call(); });
}
BENCHMARK(BM_Factory_AI_Against_Empty_Calls);

}  // namespace
