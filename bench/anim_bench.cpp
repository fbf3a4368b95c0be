// One logic frame of 2,000 looping explosions on the battle map, each
// animation's AI (its stage timer, the stage step, the end of a pass),
// against a loop of as many empty virtual calls. Reports "time_ratio" (ours
// over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "foundation/countdown.h"
#include "map/cell.h"
#include "objects/effects/anim.h"
#include "rules/anim_type.h"
#include "empty_calls.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t ANIMS = 2000;

struct Field {
    Field()
        : World("battle")
    {
        if (!World.Loaded()) {
            return;
        }
        AnimTypeClass* const type = World.Type<AnimTypeClass>("EXPSMALL");
        // A stage every frame, looping for ever.
        type->Rate = 1;
        type->LoopCount = 255;
        for (int32_t i = 0; i < ANIMS; ++i) {
            const Coordinate at = World.Cell(2 + i % 40, 2 + (i / 40) % 40).Center_Coord();
            new AnimClass(type, at, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
        }
    }
    ~Field()
    {
        while (AnimList.Count() > 0) {
            delete AnimList[0];
        }
    }

    TestWorld World;
    EmptyCalls Empties{ANIMS};
};

void BM_Anim_AI_Against_Empty_Calls(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    Time_Ratio(
        state,
        [&] {
            ++GameFrame;
            for (int32_t i = 0; i < AnimList.Count(); ++i) {
                AnimList[i]->AI();
            }
        },
        [&] { field.Empties.Call(); });
}
BENCHMARK(BM_Anim_AI_Against_Empty_Calls);

}  // namespace
