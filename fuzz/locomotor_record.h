#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "fuzz_check.h"
#include "locomotion/locomotion.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"

// The locomotor targets' round trip: a locomotor's record as its object
// saves it (class id, then record) from a fresh save, and one record loaded
// back from such bytes, which it must take whole.
inline std::vector<uint8_t> Saved_Locomotor(ILocomotion* locomotor)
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

inline ComPtr<ILocomotion> Reloaded_Locomotor(const std::vector<uint8_t>& bytes)
{
    MemoryStream* stream = MemoryStream::Create(bytes);
    ComPtr<ILocomotion> loaded;
    Check(Load_Locomotor(stream, loaded) == S_OK && stream->Position() == bytes.size());
    stream->Release();
    SwizzleManager.Reset();
    return loaded;
}

// A run of Load_Locomotor calls over one stream of `data`, as an object's
// locomotor slot reads: each loaded locomotor passes `check`; the first
// refusal leaves its slot empty and ends the run.
inline std::vector<ComPtr<ILocomotion>> Load_Locomotor_Run(const uint8_t* data, size_t size,
                                                          const std::function<void(ILocomotion*)>& check,
                                                          const std::function<void()>& on_refusal = {})
{
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    std::vector<ComPtr<ILocomotion>> loaded;
    for (;;) {
        ComPtr<ILocomotion> held;
        if (FAILED(Load_Locomotor(stream, held))) {
            Check(!held);
            if (on_refusal) {
                on_refusal();
            }
            break;
        }
        Check(static_cast<bool>(held));
        check(held.Get());
        loaded.push_back(held);
    }
    stream->Release();
    return loaded;
}

// After a run of loads: the fix-ups end (Owner and LinkedTo point at
// nothing that was announced: null), then every locomotor loaded saves,
// loads back and saves again to the same bytes.
inline void Check_Round_Trips(const std::vector<ComPtr<ILocomotion>>& loaded)
{
    SwizzleManager.Reset();
    for (const ComPtr<ILocomotion>& held : loaded) {
        const std::vector<uint8_t> once = Saved_Locomotor(held.Get());
        Check(Saved_Locomotor(Reloaded_Locomotor(once).Get()) == once);
    }
}
