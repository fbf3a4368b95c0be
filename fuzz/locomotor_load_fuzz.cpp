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
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"
#include "world/test_locomotor.h"

namespace {

// The locomotor's record as its object saves it, from a fresh save.
std::vector<uint8_t> Saved(ILocomotion* locomotor)
{
    SwizzleManager.Start_Save();
    ComPtr<IPersistStream> persist;
    Check(SUCCEEDED(locomotor->QueryInterface(IID_IPersistStream, persist.Put_Void())));
    MemoryStream* stream = MemoryStream::Create();
    Check(SUCCEEDED(OleSaveToStream(persist.Get(), stream)));
    std::vector<uint8_t> bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

// Loads one record from the bytes, which must take them all.
ComPtr<ILocomotion> Reloaded(const std::vector<uint8_t>& bytes)
{
    MemoryStream* stream = MemoryStream::Create(bytes);
    ComPtr<ILocomotion> loaded;
    Check(Load_Locomotor(stream, loaded) == S_OK && stream->Position() == bytes.size());
    stream->Release();
    SwizzleManager.Reset();
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Register_Test_Locomotor();
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    std::vector<ComPtr<ILocomotion>> loaded;
    for (;;) {
        const int32_t live = TestLocomotor::Live;
        ComPtr<ILocomotion> held;
        if (FAILED(Load_Locomotor(stream, held))) {
            Check(!held && TestLocomotor::Live == live);
            break;
        }
        Check(held && Is_Locomotor_Class_ID(TestLocomotor::ClassID));
        TestLocomotor& carrier = TestLocomotor::Of(held.Get());
        if (carrier.CarriedLocomotor) {
            ComPtr<IPiggyback> carried;
            Check(SUCCEEDED(carrier.CarriedLocomotor->QueryInterface(IID_IPiggyback, carried.Put_Void())));
            Check(!carried->Is_Piggybacking());
        }
        loaded.push_back(held);
    }
    stream->Release();
    // Owner and LinkedTo point at nothing that was announced: null.
    SwizzleManager.Reset();
    for (const ComPtr<ILocomotion>& held : loaded) {
        const std::vector<uint8_t> once = Saved(held.Get());
        Check(Saved(Reloaded(once).Get()) == once);
    }
    loaded.clear();
    Check(TestLocomotor::Live == 0);
    return 0;
}
