// Any bytes as the saved record of a base plan. Loaded, it holds no more
// nodes and cells than a load accepts and its owner resolves to null
// (nothing else was announced); refused, the plan is as it was and nothing
// was asked of the fix-up manager.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/base.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    BaseClass base;
    base.PercentBuilt = 55;
    base.Nodes.Add(BaseNodeClass());
    MemoryStream* const stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    HRESULT result = E_FAIL;
    {
        LoadStream in(stream);
        result = base.Load(in);
    }
    stream->Release();
    if (SUCCEEDED(result)) {
        SwizzleManager.Resolve();
        Check(base.House == nullptr);
        Check(base.Nodes.Count() <= BaseClass::MAX_NODES);
        Check(base.CandidateCells.Count() <= BaseClass::MAX_CELLS);
        Check(base.DefenceCells.Count() <= BaseClass::MAX_CELLS);
    } else {
        Check(SwizzleManager.Requests.Count() == 0);
        Check(base.PercentBuilt == 55 && base.Nodes.Count() == 1);
    }
    CRCAccumulator crc;
    base.Compute_CRC(crc);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
