// 1,000 riflemen on a 64 x 64 plain, each on its own walk locomotor with a
// spot ten cells east, 20 frames of Process_Movement against 20 frames of a
// plain loop that moves the same objects back west by the direction table
// at the same speed. Reports "time_ratio" (walk over plain loop).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/map_constants.h"
#include "locomotion/walk_locomotion.h"
#include "map/cell.h"
#include "objects/core/foot.h"
#include "plain_world.h"
#include "rules/infantry_type.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SIDE = 64;
constexpr int32_t WALKERS = 1000;
constexpr int32_t FRAMES = 20;
constexpr int32_t SPOT_DISTANCE = 10 * 256;
constexpr int32_t WEST = 6;

struct Field {
    Field()
        : World(TestWorld::From_Text(Plain_World(SIDE)))
    {
        if (!World.Loaded()) {
            return;
        }
        InfantryTypeClass* const rifle = World.Type<InfantryTypeClass>("RIFLE");
        HouseClass* const house = World.House("Azure");
        for (int32_t i = 0; i < WALKERS; ++i) {
            Feet.push_back(std::make_unique<TestFoot>(rifle, house, RTTI_INFANTRY));
            TestFoot& foot = *Feet.back();
            foot.Locomotor = ComPtr<ILocomotion>(static_cast<ILocomotion*>(new WalkLocomotionClass));
            foot.Locomotor->Attach_To_Object(static_cast<IPersistStream*>(&foot));
            foot.Init();
            // Away from the west and east edges the walks reach.
            World.Place(foot, 16 + i % (SIDE - 32), i / (SIDE - 32));
        }
    }
    ~Field()
    {
        for (auto& foot : Feet) {
            foot->Remove_From_Map();
        }
    }

    // Every walker heads for a spot far east.
    void Head_East()
    {
        for (auto& foot : Feet) {
            auto& walk = static_cast<WalkLocomotionClass&>(*foot->Locomotor.Get());
            const Coordinate spot = foot->Coord + Coordinate(SPOT_DISTANCE, 0, 0);
            walk.Move_To(spot);
            walk.ImmediateDestination = spot;
        }
    }

    TestWorld World;
    std::vector<std::unique_ptr<TestFoot>> Feet;
};

void BM_Walk_Against_Table_Steps(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    field.Feet.front()->Set_Speed(1.0);
    const int32_t speed = field.Feet.front()->Get_Speed();
    const Coordinate west = AdjacentLeptonOffsets[WEST];
    const Coordinate step(west.X * speed / 256, west.Y * speed / 256, 0);
    Time_Ratio(
        state,
        [&] {
            field.Head_East();
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& foot : field.Feet) {
                    foot->Locomotor->Process_Movement();
                }
            }
        },
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& foot : field.Feet) {
                    foot->Set_Coord(foot->Coord + step);
                }
            }
        });
}
BENCHMARK(BM_Walk_Against_Table_Steps);

}  // namespace
