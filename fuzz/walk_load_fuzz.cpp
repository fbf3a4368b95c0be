// Walk locomotors read from any bytes as an object's locomotor slot reads
// them: a run of Load_Locomotor calls over one stream (class id, then the
// record; the walk's class is made through its factory). A refused record
// leaves the slot empty; a loaded walk holds only 0 or 1 in its flags, its
// carried locomotor never carries, and it saves and loads back to the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/class_factories.h"
#include "fuzz_check.h"
#include "locomotion/locomotion.h"
#include "locomotion/walk_locomotion.h"
#include "locomotor_record.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        Register_Class_Factories();
        return true;
    }();
    (void)registered;
    const std::vector<ComPtr<ILocomotion>> loaded = Load_Locomotor_Run(data, size, [](ILocomotion* held) {
        ComPtr<IPiggyback> carrier;
        if (SUCCEEDED(held->QueryInterface(IID_IPiggyback, carrier.Put_Void()))) {
            CLSID id;
            Check(SUCCEEDED(carrier->Get_Piggyback_Class_ID(&id)) && Is_Locomotor_Class_ID(id));
        }
        if (auto* walk = dynamic_cast<WalkLocomotionClass*>(held)) {
            if (walk->CarriedLocomotor) {
                ComPtr<IPiggyback> carried;
                if (SUCCEEDED(walk->CarriedLocomotor->QueryInterface(IID_IPiggyback, carried.Put_Void()))) {
                    Check(!carried->Is_Piggybacking());
                }
            }
        }
    });
    Check_Round_Trips(loaded);
    return 0;
}
