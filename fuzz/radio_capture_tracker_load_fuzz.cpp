// Saved records of a radio, a capture manager or the techno tracker from any
// bytes; the first byte picks which (its value modulo 3, in that order).
// Refused, a record asks nothing of the fix-up manager and leaves no
// contact slot or tracker entry behind; loaded, it saves again to a record of
// the length it read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../bench/record_techno.h"
#include "fuzz_check.h"
#include "foundation/crc.h"
#include "objects/core/capture_manager.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_tracker.h"
#include "platform/com/memory_stream.h"

namespace {

bool Tracker_Empty()
{
    for (const auto& region : TechnoTracker.Regions) {
        if (region.Count() != 0) {
            return false;
        }
    }
    return true;
}

void Check_Resaved(IPersistStream& object, uint64_t consumed)
{
    MemoryStream* again = MemoryStream::Create();
    SwizzleManager.Start_Save();
    Check(object.Save(again, false) == S_OK);
    Check(again->Bytes().size() == consumed);
    again->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data + 1, data + size));
    switch (data[0] % 3) {
    case 0: {
        auto* radio = new RecordTechno;
        const HRESULT result = radio->Load(stream);
        if (FAILED(result)) {
            Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
            Check(radio->RadioContacts.Length() == 0);
        } else {
            Check(radio->RadioContacts.Length() <= RadioClass::MAXIMUM_CONTACTS);
            CRCAccumulator crc;
            radio->Compute_CRC(crc);
            Check_Resaved(*radio, stream->Position());
        }
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        delete radio;
        break;
    }
    case 1: {
        auto* manager = new CaptureManagerClass;
        const HRESULT result = manager->Load(stream);
        if (FAILED(result)) {
            Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
            Check(manager->Controlled == nullptr && manager->FormerOwner == nullptr && manager->Owner == nullptr);
        } else {
            Check_Resaved(*manager, stream->Position());
        }
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        delete manager;
        break;
    }
    default: {
        const HRESULT result = TechnoTracker.Load(stream);
        if (FAILED(result)) {
            Check(SwizzleManager.Requests.Count() == 0 && Tracker_Empty());
        } else {
            MemoryStream* again = MemoryStream::Create();
            Check(TechnoTracker.Save(again) == S_OK);
            Check(again->Bytes().size() == stream->Position());
            again->Release();
        }
        SwizzleManager.Requests.Clear();
        TechnoTracker.Clear();
        break;
    }
    }
    stream->Release();
    return 0;
}
