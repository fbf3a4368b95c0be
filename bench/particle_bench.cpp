// One logic frame of the battle map's gas cloud holding 5,000 particles and
// of 50 smoke systems holding 40 puffs each (their cap), against moving as
// many plain structs by their velocity. Reports "time_ratio" (ours over the
// reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "foundation/countdown.h"
#include "map/cell.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_system.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t GAS = 5000;
constexpr int32_t SMOKES = 50;
constexpr int32_t PUFFS = 40;

struct Plain {
    float X, Y, Z, VX, VY, VZ;
    int32_t Life;
};

// Fills the world once for the whole run. If the world does not load, the constructor returns
// early with both vectors empty, so the user must test World.Loaded() and GasCloudSystem before
// measuring.
struct Field {
    Field()
        : World("battle")
    {
        if (!World.Loaded()) {
            return;
        }
        // Long lives: the cloud and the smoke stay full while measured.
        ParticleTypeClass* const gas = ParticleTypeClass::Find_Or_Make("GasPuff");
        gas->MaxEC = 30000;
        ParticleTypeClass* const puff = ParticleTypeClass::Find_Or_Make("SmokePuff");
        puff->MaxEC = 30000;
        puff->DeleteOnStateLimit = false;
        ParticleSystemTypeClass* const smoke = ParticleSystemTypeClass::Find_Or_Make("SmokeSys");
        smoke->SpawnCutoff = 1e9f;
        smoke->Slowdown = 0.0f;
        Make_Gas_Cloud();
        for (int32_t i = 0; i < GAS && GasCloudSystem != nullptr; ++i) {
            // Walks a block of 40 x 40 cells and starts over after 1,600 particles: i = 1600 is
            // back at cell (2, 2). The 5,000 particles thus lie three or four to a cell.
            const Coordinate at = World.Cell(2 + i % 40, 2 + (i / 40) % 40).Center_Coord();
            GasCloudSystem->Spawn_Particle(at, at);
        }
        for (int32_t s = 0; s < SMOKES; ++s) {
            // Thirty systems to a row, rows ten cells apart: s = 49 gives cell (23, 14).
            const Coordinate at = World.Cell(4 + s % 30, 4 + s / 30 * 10).Center_Coord();
            auto* const system = new ParticleSystemClass(smoke, at, nullptr, nullptr, Coordinate());
            Smokes.push_back(system);
            for (int32_t p = 0; p < PUFFS; ++p) {
                system->Spawn_Particle(Coordinate(at.X + p, at.Y, at.Z + 20), at);
            }
        }
        // 5,000 + 50 * 40 = 7,000 structs, one for each particle asked for. Life starts high
        // enough that counting down does not overflow in a run.
        Plains.assign(size_t(GAS + SMOKES * PUFFS), Plain{1, 2, 3, 0.5f, 0.25f, -1.0f, 1 << 30});
    }
    ~Field()
    {
        // Relies on each destructor taking its system off the list; otherwise the loop would not
        // end. Smokes only borrows its pointers, and World, being a member, outlives this body.
        while (ParticleSystemList.Count() > 0) {
            delete ParticleSystemList[ParticleSystemList.Count() - 1];
        }
    }

    TestWorld World;
    std::vector<ParticleSystemClass*> Smokes;
    std::vector<Plain> Plains;
};

void BM_Particles_Against_Plain_Structs(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded() || GasCloudSystem == nullptr) {
        state.SkipWithError("no battle world or no gas cloud");
        return;
    }
    Time_Ratio(
        state,
        [&] {
            // Each timed pass is a new logic frame, so the counter moves on before the systems
            // run.
            ++GameFrame;
            GasCloudSystem->AI();
            for (ParticleSystemClass* const smoke : field.Smokes) {
                smoke->AI();
            }
        },
        NoBetween{},
        [&] {
            for (Plain& p : field.Plains) {
                p.X += p.VX;
                p.Y += p.VY;
                p.Z += p.VZ;
                --p.Life;
            }
            // Makes the results count as used, so the compiler cannot drop the loop.
            benchmark::DoNotOptimize(field.Plains.data());
        });
}
BENCHMARK(BM_Particles_Against_Plain_Structs);

}  // namespace
