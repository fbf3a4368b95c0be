// A foot object's saved record from any bytes (the foot part of a test
// foot object: the techno record, the foot's fields, its two queues and
// its locomotor). Loaded, it has no pending
// destination and no move sound, its queues hold at most the limit, its
// path only directions, and it saves again to a record that loads back
// whole and saves to the same bytes; refused, it queued nothing for fix-up and holds no locomotor, and
// no locomotor it made lives on. Either way it leaves FootHeap when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "world/test_locomotor.h"
#include "world/test_techno.h"

namespace {

std::vector<uint8_t> Saved(TestFoot& foot)
{
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    Check(foot.FootClass::Save(stream, false) == S_OK);
    std::vector<uint8_t> bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Register_Test_Locomotor();
    const int32_t live = TestLocomotor::Live;
    auto* foot = new TestFoot(NoInitClass());
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = foot->FootClass::Load(stream);
    if (SUCCEEDED(result)) {
        SwizzleManager.Resolve();
        Check(foot->PendingDestination == nullptr && !foot->IsMoveSoundPlaying && foot->MoveSoundDelay == 0);
        Check(foot->DestinationQueue.Count() <= FootClass::QUEUE_LIMIT &&
              foot->PlannedQueue.Count() <= FootClass::QUEUE_LIMIT);
        for (const int32_t step : foot->Path) {
            Check(step >= -1 && step <= 8);
        }
        CRCAccumulator crc;
        foot->Compute_CRC(crc);
        // The only object announced is the record's own, which a key of
        // the cargo may have named: the hold is let go.
        foot->Cargo = CargoClass{};
        // Saved again, it loads back whole and saves to the same bytes.
        const std::vector<uint8_t> saved = Saved(*foot);
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        auto* reloaded = new TestFoot(NoInitClass());
        MemoryStream* again = MemoryStream::Create(saved);
        Check(reloaded->FootClass::Load(again) == S_OK && again->Position() == saved.size());
        SwizzleManager.Resolve();
        reloaded->Cargo = CargoClass{};
        Check(Saved(*reloaded) == saved);
        again->Release();
        delete reloaded;
    } else {
        Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
        Check(!foot->Locomotor);
        Check(TestLocomotor::Live == live);
    }
    stream->Release();
    delete foot;
    Check(FootHeap.Count() == 0 && TestLocomotor::Live == live);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
