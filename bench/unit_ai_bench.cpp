// The per-frame update of 500 guarding vehicles of one house on the battle
// world, 100 frames of UnitClass::AI against 100 frames of FootClass::AI of
// the same vehicles: the vehicle's own share of the update. Reports
// "time_ratio" (vehicle over foot).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/class_factories.h"
#include "foundation/countdown.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t VEHICLES = 500;
constexpr int32_t FRAMES = 100;

// One house only: nobody fights, so every vehicle stays for every frame.
struct Field {
    Field()
    {
        if (!World.Loaded()) {
            return;
        }
        Register_Class_Factories();
        UnitTypeClass* const types[] = {World.Type<UnitTypeClass>("TANK"), World.Type<UnitTypeClass>("APC")};
        HouseClass* const house = World.House("Azure");
        const int32_t columns = World.Picture().Geometry.Columns;
        const int32_t cells = columns * World.Picture().Geometry.Rows;
        for (int32_t i = 0; i < cells && int32_t(Fleet.size()) < VEHICLES; ++i) {
            auto unit = std::make_unique<UnitClass>(types[i % 2], house);
            if (World.Place(*unit, i % columns, i / columns)) {
                unit->Mission = MISSION_GUARD;
                Fleet.push_back(std::move(unit));
            }
        }
    }
    ~Field()
    {
        for (auto& unit : Fleet) {
            unit->Remove_From_Map();
        }
        Fleet.clear();
        Revoke_Class_Factories();
        GameFrame = 0;
    }

    TestWorld World{"battle"};
    std::vector<std::unique_ptr<UnitClass>> Fleet;
};

void BM_Unit_AI_Against_Foot_AI(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded() || int32_t(field.Fleet.size()) < VEHICLES) {
        state.SkipWithError("the battle world holds too few vehicles");
        return;
    }
    Time_Ratio(
        state,
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& unit : field.Fleet) {
                    unit->AI();
                }
                ++GameFrame;
            }
        },
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& unit : field.Fleet) {
                    unit->FootClass::AI();
                }
                ++GameFrame;
            }
        });
}
BENCHMARK(BM_Unit_AI_Against_Foot_AI);

}  // namespace
