// Particle and particle system types over any bytes. The first byte chooses
// the class (bit 0: particle system) and the input (bit 1: a saved record,
// else INI text).
//
// INI text is read into the type "FUZZ" twice: the second reading must make
// no type and leave the saved record as the first left it; the behaviours
// and type indexes stay in range. A record is loaded into a fresh type and
// resolved with nothing announced: it loads or fails, and holds no warhead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/type_registry.h"
#include "type_fuzz.h"

namespace {

using type_fuzz::Load_Record;
using type_fuzz::Read_Twice;

bool Index_In_Range(int32_t index)
{
    return index >= -1 && index < ParticleTypeRegistry.Count();
}

void Check_Particle(const ParticleTypeClass& type)
{
    if (type.Warhead != nullptr || type.ColorList.Count() > ParticleTypeClass::MAX_SAVED_COLORS) {
        std::abort();
    }
}

void Check_Read()
{
    for (int32_t i = 0; i < ParticleTypeRegistry.Count(); ++i) {
        const ParticleTypeClass& type = *ParticleTypeRegistry[i];
        if (!Index_In_Range(type.NextParticle) || type.BehavesLike < -1 ||
            type.BehavesLike >= PARTICLE_BEHAVIOUR_COUNT) {
            std::abort();
        }
    }
    for (int32_t i = 0; i < ParticleSystemTypeRegistry.Count(); ++i) {
        const ParticleSystemTypeClass& type = *ParticleSystemTypeRegistry[i];
        if (!Index_In_Range(type.HoldsWhat) || type.BehavesLike < -1 ||
            type.BehavesLike >= PARTICLE_SYSTEM_BEHAVIOUR_COUNT) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool system = (data[0] & 1) != 0;
    const bool record = (data[0] & 2) != 0;
    ++data;
    --size;
    if (record) {
        if (system) {
            Load_Record<ParticleSystemTypeClass>(data, size, [](const ParticleSystemTypeClass&) {});
        } else {
            Load_Record<ParticleTypeClass>(data, size, Check_Particle);
        }
    } else {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        system ? Read_Twice<ParticleSystemTypeClass>(text, "FUZZ") : Read_Twice<ParticleTypeClass>(text, "FUZZ");
        Check_Read();
    }
    type_fuzz::Forget_Types();
    return 0;
}
