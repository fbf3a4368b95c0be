// The per-frame update of 500 standing buildings of one house on the battle
// world, 100 frames of BuildingClass::AI against 100 frames of an empty
// virtual call on the same buildings: the cost of a building's frame over
// the bare dispatch. Reports "time_ratio" (logic over empty call).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/class_factories.h"
#include "foundation/countdown.h"
#include "objects/core/game_flags.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t BUILDINGS = 500;
constexpr int32_t FRAMES = 100;

// One house only: nothing to shoot at, so every building stays.
struct Base {
    Base()
    {
        if (!World.Loaded()) {
            return;
        }
        Register_Class_Factories();
        BuildingTypeClass* const types[] = {World.Type<BuildingTypeClass>("TURRET"),
                                            World.Type<BuildingTypeClass>("GATE")};
        if (types[0] == nullptr || types[1] == nullptr) {
            return;
        }
        HouseClass* const house = World.House("Azure");
        const int32_t columns = World.Picture().Geometry.Columns;
        const int32_t cells = columns * World.Picture().Geometry.Rows;
        // Placed as a scenario places them: finished, guarding.
        ScenarioInitScope setting_up;
        for (int32_t i = 0; i < cells && int32_t(Site.size()) < BUILDINGS; ++i) {
            auto building = std::make_unique<BuildingClass>(types[i % 2], house);
            if (World.Place(*building, i % columns, i / columns)) {
                Site.push_back(std::move(building));
            }
        }
    }
    ~Base()
    {
        Site.clear();
        Revoke_Class_Factories();
        GameFrame = 0;
    }

    TestWorld World{"battle"};
    std::vector<std::unique_ptr<BuildingClass>> Site;
};

void BM_Building_AI_Against_Empty_Call(benchmark::State& state)
{
    Base base;
    if (!base.World.Loaded() || int32_t(base.Site.size()) < BUILDINGS) {
        state.SkipWithError("the battle world holds too few buildings");
        return;
    }
    std::vector<TechnoClass*> technos;
    for (auto& building : base.Site) technos.push_back(building.get());
    Time_Ratio(
        state,
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (TechnoClass* techno : technos) {
                    techno->AI();
                }
                ++GameFrame;
            }
        },
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (TechnoClass* techno : technos) {
                    techno->Draw_Destination_Marks();
                }
                benchmark::ClobberMemory();
                ++GameFrame;
            }
        });
}
BENCHMARK(BM_Building_AI_Against_Empty_Call);

}  // namespace
