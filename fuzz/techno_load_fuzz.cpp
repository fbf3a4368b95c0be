// A techno's saved record from any bytes (a test techno that adds nothing to
// the record). Loaded, every reference waits for the fix-up manager and stays
// null when nothing but the techno itself is announced, the scan lists are
// empty, the techno stands at most once in AnimTrackers and saves again to a
// record of the length it read; refused, it queued nothing and joined
// nothing. Either way it leaves Technos and AnimTrackers when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../bench/record_techno.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

int32_t Listed(const TechnoClass* techno)
{
    int32_t count = 0;
    for (int32_t i = 0; i < AnimTrackers.Count(); ++i) {
        count += AnimTrackers[i] == techno ? 1 : 0;
    }
    return count;
}

// A mutated key may name the record's own object: the techno itself.
template <class T>
bool Null_Or_Self(const T* field, const TechnoClass& t)
{
    return field == nullptr || dynamic_cast<const void*>(field) == dynamic_cast<const void*>(&t);
}

bool No_Other_References(const TechnoClass& t)
{
    for (const ObjectClass* effect : t.EffectPointers) {
        if (!Null_Or_Self(effect, t)) {
            return false;
        }
    }
    return t.Owner == nullptr && Null_Or_Self(t.Target, t) && Null_Or_Self(t.SuspendedTarget, t) &&
           t.Cargo.First == nullptr && t.CaptureManager == nullptr && t.SpawnManager == nullptr &&
           t.TemporalImUsing == nullptr && t.AttachedEffect == nullptr && t.TeamToRejoin == nullptr &&
           t.DisguiseType == nullptr && t.WaveEffect == nullptr && Null_Or_Self(t.SpawnOwner, t) &&
           Null_Or_Self(t.MindControlledBy, t) && Null_Or_Self(t.TransporterLink, t) &&
           Null_Or_Self(t.EnterTarget, t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* techno = new RecordTechno;
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = techno->Load(stream);
    if (SUCCEEDED(result)) {
        SwizzleManager.Resolve();
        Check(No_Other_References(*techno));
        Check(Listed(techno) <= 1);
        Check(techno->CandidateTargets.Count() == 0 && techno->CandidateValues.Count() == 0 &&
              techno->FiredAtTargets.Count() == 0);
        Check(techno->Cargo.Count >= 0);
        CRCAccumulator crc;
        techno->Compute_CRC(crc);
        MemoryStream* again = MemoryStream::Create();
        SwizzleManager.Start_Save();
        Check(techno->Save(again, false) == S_OK);
        Check(again->Bytes().size() == stream->Position());
        again->Release();
    } else {
        Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
        Check(Listed(techno) == 0);
    }
    stream->Release();
    delete techno;
    Check(Technos.Count() == 0 && AnimTrackers.Count() == 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
