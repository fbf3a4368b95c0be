// Reading voxel animation data: a rules text of 300 voxel animation types,
// each naming the next as its spawn, a warhead, an expiry animation and a
// particle system, every other one borrowing a vehicle's turret model, made
// into types by the list section and read section by section, against the
// bare INI load of the same text; "time_ratio" is the reading's time over
// the load's. The registries are emptied outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "type_read_loop.h"
#include "rules/voxel_anim_type.h"

namespace {

constexpr int ANIMS = 300;
constexpr int WARHEADS = 10;

std::string Make_Text()
{
    std::string text = "[VehicleTypes]\n0=TANK\n[TANK]\nVoxel=yes\nTurret=yes\n[VoxelAnims]\n";
    for (int i = 0; i < ANIMS; ++i) {
        text += std::to_string(i) + "=" + Type_Name("Debris", i) + "\n";
    }
    for (int i = 0; i < ANIMS; ++i) {
        text += "[" + Type_Name("Debris", i) + "]\nDuration=40\nElasticity=0.6\nMinAngularVelocity=5\n"
                "MaxAngularVelocity=25\nMinZVel=2\nMaxZVel=6\nMaxXYVel=12\nSpawns=" + Type_Name("Debris", (i + 1) % ANIMS) +
                "\nSpawnCount=2\nIsMeteor=yes\nDamage=20\nDamageRadius=64\nWarhead=" + Type_Name("Warhead", i % WARHEADS) +
                "\nExpireAnim=Boom\nAttachedSystem=Smoke\n" +
                (i % 2 == 0 ? "ShareTurretData=yes\nShareSource=TANK\n" : "");
    }
    return text;
}


void BM_Read_Voxel_Anim_Types_vs_INI_Load(benchmark::State& state)
{
    Time_Type_Reading(state, Make_Text(), [](RulesClass& rules, GameINIClass& ini) {
        rules.Process(ini);
        return VoxelAnimTypeHeap.Count() == ANIMS;
    });
}

BENCHMARK(BM_Read_Voxel_Anim_Types_vs_INI_Load)->Unit(benchmark::kMillisecond);

}  // namespace
