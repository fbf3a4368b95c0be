// Reading particle data: a rules text of 300 particle systems and 300
// particle types, each particle naming the next and a warhead, made into
// types by the list sections and read section by section, against the bare
// INI load of the same text; "time_ratio" is the reading's time over the
// load's. The registries are emptied outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "type_read_loop.h"

namespace {

constexpr int SYSTEMS = 300;
constexpr int PARTICLES = 300;
constexpr int WARHEADS = 10;

std::string Make_Text()
{
    std::string text = "[ParticleSystems]\n";
    for (int i = 0; i < SYSTEMS; ++i) {
        text += std::to_string(i) + "=" + Type_Name("System", i) + "\n";
    }
    text += "[Particles]\n";
    for (int i = 0; i < PARTICLES; ++i) {
        text += std::to_string(i) + "=" + Type_Name("Particle", i) + "\n";
    }
    for (int i = 0; i < SYSTEMS; ++i) {
        text += "[" + Type_Name("System", i) + "]\nHoldsWhat=" + Type_Name("Particle", i % PARTICLES) +
                "\nSpawns=yes\nSpawnFrames=2\nSlowdown=0.5\nParticleCap=40\nSpawnRadius=64\nBehavesLike=Spark\n"
                "Lifetime=90\nSpawnDirection=0,0,1\nSpiralRadius=12\nLaserColor=255,0,0\n";
    }
    for (int i = 0; i < PARTICLES; ++i) {
        text += "[" + Type_Name("Particle", i) + "]\nColorList=(255,255,0),(255,128,0),(128,0,0)\nMaxDC=6\nMaxEC=12\n"
                "Damage=4\nWarhead=" + Type_Name("Warhead", i % WARHEADS) + "\nNumLoopFrames=4\nVelocity=2.5\n"
                "EndStateAI=8\nTranslucent50State=6\nNextParticle=" + Type_Name("Particle", (i + 1) % PARTICLES) +
                "\nBehavesLike=Smoke\nNextParticleOffset=0,0,16\nStartColor1=255,255,255\n";
    }
    return text;
}


bool Read_Types(RulesClass& rules, GameINIClass& ini)
{
    rules.Process(ini);
    return ParticleSystemTypeRegistry.Count() == SYSTEMS && ParticleTypeRegistry.Count() == PARTICLES;
}

void BM_Read_Particle_Types_vs_INI_Load(benchmark::State& state)
{
    Time_Type_Reading(state, Make_Text(), Read_Types);
}

BENCHMARK(BM_Read_Particle_Types_vs_INI_Load)->Unit(benchmark::kMillisecond);

}  // namespace
