// An object's saved record from any bytes, loaded into an object as the class
// factory makes it. Refused, it asks nothing of the fix-up manager and keeps
// the state it was made with; loaded, it checksums and saves again to a
// record of the same length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../bench/record_object.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* object = new RecordObject(NoInitClass());
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = object->Load(stream);
    const uint64_t consumed = stream->Position();
    stream->Release();
    if (FAILED(result)) {
        Check(SwizzleManager.Requests.Count() == 0);
        Check(SwizzleManager.Registrations.Count() == 0);
        Check(object->Strength == 255 && object->InLimbo && object->IsActive && !object->IsDown);
        Check(object->Next == nullptr && object->AttachedTag == nullptr && object->AttachedBomb == nullptr);
        Check(object->Coord == Coordinate(0, 0, 0) && object->Layer == -1);
    } else {
        Check(object->Trail == nullptr);
        CRCAccumulator crc;
        object->Compute_CRC(crc);
        MemoryStream* again = MemoryStream::Create();
        SwizzleManager.Start_Save();
        Check(object->Save(again, true) == S_OK);
        Check(again->Bytes().size() == consumed);
        again->Release();
    }

    // The fields queued for fix-up belong to the object about to go.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    delete object;
    return 0;
}
