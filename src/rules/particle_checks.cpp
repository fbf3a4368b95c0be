/*
 * Finds the values of a freshly read particle or particle system type that lie outside what its
 * behaviour can use, and puts two of them right. The two Problems functions only build text, and
 * most checks depend on BehavesLike. The mend changes MaxEC and FinalDamageState and nothing else.
 * It must run after the report, or the report would see the mended values.
 */
#include "rules/particle_checks.h"

#include <algorithm>
#include <cstdint>

#include "rules/particle_system_type.h"
#include "rules/particle_type.h"

namespace {

constexpr int32_t LONGEST_LIFE = 32767;

// The key is free text, so a caller can check a derived value and name it by its formula.
void Below_One(std::vector<std::string>& out, const char* key, int32_t value)
{
    if (value < 1) {
        out.push_back(std::string(key) + " " + std::to_string(value) + ": taken as 1");
    }
}

}  // namespace

std::vector<std::string> Particle_Type_Problems(const ParticleTypeClass& type)
{
    std::vector<std::string> out;
    if (type.BehavesLike != PARTICLE_BEHAVIOUR_RAILGUN) {
        Below_One(out, "MaxEC", type.MaxEC);
    }
    if (type.MaxEC > LONGEST_LIFE) {
        out.push_back("MaxEC " + std::to_string(type.MaxEC) + ": taken as 32767");
    }
    if (type.Normalized && type.FinalDamageState < 0) {
        out.push_back("FinalDamageState " + std::to_string(type.FinalDamageState) + ": taken as 0");
    }
    if (type.StateAIAdvance < 1) {
        out.push_back("StateAIAdvance " + std::to_string(type.StateAIAdvance) + ": a pacing of 0 taken as 1");
    }
    if (type.BehavesLike == PARTICLE_BEHAVIOUR_SPARK) {
        Below_One(out, "XVelocity", type.XVelocity);
        Below_One(out, "YVelocity", type.YVelocity);
        Below_One(out, "ZVelocityRange", type.ZVelocityRange);
    }
    if (type.NextParticle >= 0 && type.BehavesLike == PARTICLE_BEHAVIOUR_SMOKE) {
        // The shifted value is what counts: a Radius of 7 gives 0 and is reported, 8 gives 1 and
        // is not.
        Below_One(out, "Radius / 8", type.Radius >> 3);
    }
    if (type.WindEffect > 10) {
        out.push_back("WindEffect " + std::to_string(type.WindEffect) + ": taken as 10");
    }
    if (type.ColorList.Count() < 2 &&
        (type.BehavesLike == PARTICLE_BEHAVIOUR_SPARK || type.BehavesLike == PARTICLE_BEHAVIOUR_RAILGUN)) {
        out.push_back("ColorList of " + std::to_string(type.ColorList.Count()) + ": the own colour is drawn");
    }
    return out;
}

std::vector<std::string> Particle_System_Type_Problems(const ParticleSystemTypeClass& type)
{
    std::vector<std::string> out;
    switch (type.BehavesLike) {
    case PARTICLE_SYSTEM_BEHAVIOUR_SMOKE:
        Below_One(out, "SpawnFrames", type.SpawnFrames);
        // A radius of 0 gives 1 and passes; -1 gives 0 and is reported.
        Below_One(out, "SpawnRadius + 1", type.SpawnRadius + 1);
        break;
    case PARTICLE_SYSTEM_BEHAVIOUR_FIRE:
        Below_One(out, "SpawnFrames", type.SpawnFrames);
        break;
    case PARTICLE_SYSTEM_BEHAVIOUR_SPARK:
        if (type.ParticleCap < 2) {
            out.push_back("ParticleCap " + std::to_string(type.ParticleCap) + ": no bursts");
        }
        break;
    default:
        break;
    }
    return out;
}

void Particle_Type_Mend(ParticleTypeClass& type)
{
    // A railgun's MaxEC of 0 stays 0, while for other behaviours it becomes 1. The upper limit
    // below has no exception: 40000 becomes 32767 for a railgun too.
    if (type.BehavesLike != PARTICLE_BEHAVIOUR_RAILGUN) {
        type.MaxEC = std::max(type.MaxEC, 1);
    }
    type.MaxEC = std::min(type.MaxEC, LONGEST_LIFE);
    if (type.Normalized && type.FinalDamageState < 0) {
        type.FinalDamageState = 0;
    }
}
