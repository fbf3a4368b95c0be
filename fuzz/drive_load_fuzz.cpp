// Drive and ship locomotors read from any bytes as an object's locomotor
// slot reads them: a run of Load_Locomotor calls over one stream. A record
// that loads holds slopes the slope matrices have and a track number and
// index the track tables hold, and saves and loads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/class_factories.h"
#include "fuzz_check.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/ship_locomotion.h"
#include "locomotion/tracks.h"
#include "locomotor_record.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"

namespace {

// A loaded drive or ship: what indexes the tables is in range, and the
// answers that read them hold without an object.
void Check_Drive(ILocomotion* locomotor)
{
    CLSID id;
    ComPtr<IPersist> persist;
    Check(SUCCEEDED(locomotor->QueryInterface(IID_IPersist, persist.Put_Void())));
    Check(SUCCEEDED(persist->GetClassID(&id)));
    if (id != DriveLocomotionClass::ClassID && id != ShipLocomotionClass::ClassID) {
        return;
    }
    auto& drive = static_cast<DriveLocomotionClass&>(*locomotor);
    Check(drive.CurrentSlope >= 0 && drive.CurrentSlope <= DriveLocomotionClass::SLOPE_MAX);
    Check(drive.PreviousSlope >= 0 && drive.PreviousSlope <= DriveLocomotionClass::SLOPE_MAX);
    Check(drive.TrackNumber == -1 || (Track_Exists(drive.TrackNumber) && drive.TrackIndex >= 0 &&
                                      drive.TrackIndex <= Track_End_Index(drive.TrackNumber)));
    drive.Will_Jump_Track();
    drive.Is_Moving_Into_Cell_Of(drive.HeadTo);
    int32_t key = 7;
    drive.Get_Body_Matrix(&key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        Register_Class_Factories();
        return true;
    }();
    (void)registered;
    const std::vector<ComPtr<ILocomotion>> loaded = Load_Locomotor_Run(data, size, [](ILocomotion*) {});
    SwizzleManager.Reset();
    for (const ComPtr<ILocomotion>& held : loaded) {
        Check_Drive(held.Get());
        const std::vector<uint8_t> once = Saved_Locomotor(held.Get());
        Check(Saved_Locomotor(Reloaded_Locomotor(once).Get()) == once);
    }
    return 0;
}
