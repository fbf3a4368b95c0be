// Any bytes as the saved record of a super weapon. Loaded, its type, house
// and animation resolve to null (no object is announced), and its state is
// within range; refused, it asked nothing of the fix-up manager and holds
// nothing. Either way the sidebar's questions and a frame of charging are
// answered, and it leaves every list when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/super.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const int32_t supers = SuperHeap.Count();
    const int32_t listed = EnabledSupers.Count();
    auto* const super = new SuperClass();
    MemoryStream* const stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = super->Load(stream);
    stream->Release();
    if (SUCCEEDED(result)) {
        SwizzleManager.Resolve();
        Check(super->LastStage >= -1 && super->LastStage <= 54);
        Check(super->DrainState >= -1 && super->DrainState <= SuperClass::DRAIN_ACTIVE);
        Check(super->FlashTime == 0);
    } else {
        Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
    }
    Check(super->Type == nullptr && super->House == nullptr && super->Anim == nullptr);
    CRCAccumulator crc;
    super->Compute_CRC(crc);
    const int32_t stage = super->Anim_Stage();
    Check(stage >= 0 && stage <= 54);
    super->Status_Text();
    super->Can_Fire();
    super->Shows_Progress();
    super->AI(false);
    super->Suspend(!super->IsSuspended);
    super->Reset_Charge();
    delete super;
    Check(SuperHeap.Count() == supers && EnabledSupers.Count() == listed);
    Check(AnimTrackers.ID(super) < 0 && HouseTrackers.ID(super) < 0 && TypeTrackers.ID(super) < 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
