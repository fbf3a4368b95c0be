// A particle's or a particle system's saved record from any bytes; the
// first byte chooses (bit 0: a system). Loaded, it asked for its type (and
// a system for each particle it listed, typed) and stands once in its list;
// resolved with nothing but itself announced every pointer is null (a
// system's owner and target may be the system), and a particle's
// frame counts its life down and moves nothing. Refused, it queued nothing. Either way it leaves
// its list when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_system.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool system = (data[0] & 1) != 0;
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data + 1, data + size));
    if (system) {
        auto* loaded = new ParticleSystemClass();
        Check(ParticleSystemList.Count() == 1);
        const HRESULT result = loaded->Load(stream);
        if (SUCCEEDED(result)) {
            Check(SwizzleManager.Requests.Count() >= 1 + loaded->ParticleVector.Count());
            SwizzleManager.Resolve();
            // Only the system announced itself: a mutated key may name it
            // as its own owner or target.
            const auto self_or_null = [loaded](const AbstractClass* field) {
                return field == nullptr || field == static_cast<const AbstractClass*>(loaded);
            };
            Check(loaded->Type == nullptr && self_or_null(loaded->Owner) && self_or_null(loaded->Target));
            loaded->Owner = nullptr;
            loaded->Target = nullptr;
            for (int32_t i = 0; i < loaded->ParticleVector.Count(); ++i) {
                Check(loaded->ParticleVector[i] == nullptr);
            }
            // The unresolved particles are nobody's to delete.
            loaded->ParticleVector.Clear();
            Check(loaded->Is_Inactive() == loaded->IsDone);
        } else {
            Check(SwizzleManager.Requests.Count() == 0);
            Check(loaded->ParticleVector.Count() == 0);
        }
        delete loaded;
        Check(ParticleSystemList.Count() == 0);
    } else {
        auto* loaded = new ParticleClass();
        Check(ParticleList.Count() == 1);
        const HRESULT result = loaded->Load(stream);
        if (SUCCEEDED(result)) {
            Check(SwizzleManager.Requests.Count() >= 1);
            SwizzleManager.Resolve();
            Check(loaded->Type == nullptr && loaded->System == nullptr);
            loaded->Behaviour_AI();
            loaded->Coord_AI();
            Check(loaded->Get_Shape_Frame() == 0);
        } else {
            Check(SwizzleManager.Requests.Count() == 0);
        }
        delete loaded;
        Check(ParticleList.Count() == 0);
    }
    stream->Release();
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
