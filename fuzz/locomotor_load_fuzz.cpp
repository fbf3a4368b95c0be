// Locomotors read from any bytes as an object's locomotor slot reads them:
// a run of Load_Locomotor calls over one stream. Only a locomotor class is
// made; a refused record makes nothing that lives on and leaves the slot
// empty; a carried locomotor never carries; and what loaded saves and loads
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "locomotion/locomotion.h"
#include "locomotor_record.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"
#include "world/test_locomotor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Register_Test_Locomotor();
    int32_t live = TestLocomotor::Live;
    std::vector<ComPtr<ILocomotion>> loaded = Load_Locomotor_Run(
        data, size,
        [&live](ILocomotion* held) {
            Check(Is_Locomotor_Class_ID(TestLocomotor::ClassID));
            TestLocomotor& carrier = TestLocomotor::Of(held);
            if (carrier.CarriedLocomotor) {
                ComPtr<IPiggyback> carried;
                Check(SUCCEEDED(carrier.CarriedLocomotor->QueryInterface(IID_IPiggyback, carried.Put_Void())));
                Check(!carried->Is_Piggybacking());
            }
            live = TestLocomotor::Live;
        },
        [&live] { Check(TestLocomotor::Live == live); });
    Check_Round_Trips(loaded);
    loaded.clear();
    Check(TestLocomotor::Live == 0);
    return 0;
}
