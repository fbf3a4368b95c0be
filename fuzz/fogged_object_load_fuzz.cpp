// A fogged image's saved record from any bytes. Loaded, it holds at most a
// building's and its animations' draw records and stands once in the draw
// list; refused, it queued nothing. Either way it leaves both lists when it
// goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "map/objects/fogged_object.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* image = new FoggedObjectClass();
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = image->Load(stream);
    stream->Release();
    if (SUCCEEDED(result)) {
        Check(image->DrawRecords.Count() <= FoggedObjectClass::MAX_DRAW_RECORDS);
        Check(FoggedDrawList.Count() == 1 && FoggedDrawList[0].Object == image);
        // Nothing announced: every key stays unresolved and every field null.
        SwizzleManager.Resolve();
        Check(image->Owner == nullptr);
        Check(image->First_Type() == nullptr);
        FoggedDrawList.Sort();
        FoggedObjectClass::Mark_All_Cells();
    } else {
        Check(SwizzleManager.Requests.Count() == 0);
        Check(FoggedDrawList.Count() == 0);
    }
    delete image;
    Check(FoggedDrawList.Count() == 0 && FoggedObjects.Count() == 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
