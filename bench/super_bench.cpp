// One frame of super weapon charging: SuperClass::AI of eight houses' seven
// supers each, every one charging (the last type drains its charge), against
// as many empty virtual calls. Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "ai/super.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "rules/super_weapon_type.h"
#include "bench_world.h"
#include "empty_calls.h"
#include "time_ratio.h"

namespace {

constexpr int32_t HOUSES = 8;
constexpr int32_t KINDS = SUPER_KIND_COUNT;

struct Field {
    Field()
    {
        GameFrame = 0;
        for (int32_t k = 0; k < KINDS; ++k) {
            auto* type = new SuperWeaponTypeClass(nullptr);
            type->Type = SuperWeaponKind(k);
            // Never ready while the benchmark runs: every call does the
            // clock's work.
            type->RechargeTime = 1 << 30;
            type->UseChargeDrain = k == KINDS - 1;
            type->ManualControl = false;
            type->ShowTimer = true;
            Types.push_back(type);
        }
        for (int32_t h = 0; h < HOUSES; ++h) {
            auto* house = new HouseClass(World.Country);
            for (int32_t s = 0; s < house->Supers.Count(); ++s) {
                house->Supers[s]->Enable(false, false, false);
            }
        }
    }
    ~Field()
    {
        while (Houses.Count() > 0) {
            delete Houses[Houses.Count() - 1];
        }
        for (SuperWeaponTypeClass* type : Types) {
            delete type;
        }
        GameFrame = 0;
    }

    BenchWorld World;
    std::vector<SuperWeaponTypeClass*> Types;
    EmptyCalls Empties{HOUSES * KINDS};
};

void BM_Super_AI_Against_Empty_Calls(benchmark::State& state)
{
    Field field;
    if (Houses.Count() != HOUSES || Houses[0]->Supers.Count() != KINDS) {
        state.SkipWithError("the houses hold no super of every type");
        return;
    }
    Time_Ratio(
        state,
        [&] {
            // The clock moves on a stage now and then, and never runs out.
            GameFrame = (GameFrame + (1 << 20)) & ((1 << 30) - 1);
            for (int32_t h = 0; h < Houses.Count(); ++h) {
                HouseClass* const house = Houses[h];
                for (int32_t s = 0; s < house->Supers.Count(); ++s) {
                    benchmark::DoNotOptimize(house->Supers[s]->AI(false));
                }
            }
        },
        [&] { field.Empties.Call(); });
}
BENCHMARK(BM_Super_AI_Against_Empty_Calls);

}  // namespace
