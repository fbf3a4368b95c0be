// A thousand bullets flying 100 frames on the battle map, each frame through
// BulletClass::AI (trailer and frame checks, gravity, the position tests,
// the move), against a plain loop that adds the same velocities to integer
// positions. Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "map/cell.h"
#include "objects/effects/bullet.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/weapon_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t BULLETS = 1000;
constexpr int32_t FRAMES = 100;

void BM_Bullet_Flight_Against_Integer_Loop(benchmark::State& state)
{
    TestWorld world("battle");
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    Register_Class_Factories();
    BulletTypeClass* const type = world.Type<BulletTypeClass>("ProjStraight");
    WeaponTypeClass* const cannon = world.Type<WeaponTypeClass>("Cannon");
    if (type == nullptr || cannon == nullptr) {
        state.SkipWithError("no projectile or weapon");
        Revoke_Class_Factories();
        return;
    }
    // Level flight high above the ground, so every bullet flies all frames.
    Rules->Gravity = 0;
    std::vector<Coordinate> starts;
    for (int32_t i = 0; i < BULLETS; ++i) {
        Coordinate start = world.Cell(2 + i % 40, 2 + i / 40 % 40).Center_Coord();
        start.Z += 1000;
        starts.push_back(start);
    }
    std::vector<int32_t> x(BULLETS), y(BULLETS), z(BULLETS);
    Time_Ratio(
        state,
        [&] {
            for (const Coordinate& start : starts) {
                BulletClass* const bullet = type->Create_Bullet(nullptr, nullptr, 10, cannon->Warhead, 8, false);
                if (bullet != nullptr) {
                    bullet->Launch_At_Coord(start, {8.0, 2.0, 0.0});
                }
            }
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (int32_t i = 0; i < Bullets.Count(); ++i) {
                    Bullets[i]->AI();
                }
                ++GameFrame;
            }
            while (Bullets.Count() > 0) {
                delete Bullets[Bullets.Count() - 1];
            }
        },
        [&] {
            for (int32_t i = 0; i < BULLETS; ++i) {
                x[i] = starts[i].X;
                y[i] = starts[i].Y;
                z[i] = starts[i].Z;
            }
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (int32_t i = 0; i < BULLETS; ++i) {
                    x[i] += 8;
                    y[i] += 2;
                    z[i] += 0;
                }
                benchmark::ClobberMemory();
            }
            benchmark::DoNotOptimize(x.data());
        });
    Revoke_Class_Factories();
}
BENCHMARK(BM_Bullet_Flight_Against_Integer_Loop);

}  // namespace
