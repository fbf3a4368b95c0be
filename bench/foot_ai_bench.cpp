// The per-frame update of 2,000 foot objects (test foot objects of two
// houses standing on a 64 x 64 plain, each with its locomotor), 100 frames
// of FootClass::AI against 100 frames of TechnoClass::AI of the same
// objects: the foot's own share of the update. Reports "time_ratio" (foot
// over techno).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "foot_field.h"
#include "foundation/countdown.h"
#include "map/cell.h"
#include "objects/core/foot.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 64;
constexpr int32_t FEET = 2000;
constexpr int32_t FRAMES = 100;

// The field with every object in its cell's ground chain, guarding.
struct Field : FootField {
    Field()
        : FootField(SIDE, FEET)
    {
        for (auto& foot : Feet) {
            foot->Get_Cell_Ptr()->Add_Object(foot.get(), false);
            foot->Mission = MISSION_GUARD;
        }
    }
    ~Field()
    {
        for (auto& foot : Feet) {
            foot->Get_Cell_Ptr()->Remove_Object(foot.get(), false);
        }
        GameFrame = 0;
    }
};

void BM_Foot_AI_Against_Techno_AI(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    Time_Ratio(
        state,
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& foot : field.Feet) {
                    foot->FootClass::AI();
                }
                ++GameFrame;
            }
        },
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& foot : field.Feet) {
                    foot->TechnoClass::AI();
                }
                ++GameFrame;
            }
        });
}
BENCHMARK(BM_Foot_AI_Against_Techno_AI);

}  // namespace
