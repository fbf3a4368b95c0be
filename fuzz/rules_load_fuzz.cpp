// The rules object's saved record from any bytes: a load either fails and
// leaves the object's record as it was, or succeeds and saves back to the
// bytes it took, but for truth values made 0 or 1 and type keys, which no
// type answers here, made 0.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"

namespace {

std::vector<uint8_t> Saved(const RulesClass& rules)
{
    MemoryStream* out = MemoryStream::Create();
    Check(rules.Save(out) == S_OK);
    std::vector<uint8_t> bytes = out->Bytes();
    out->Release();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    RulesClass rules;
    const std::vector<uint8_t> before = Saved(rules);
    MemoryStream* in = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = rules.Load(in);
    uint64_t taken = 0;
    in->Seek(0, STREAM_SEEK_CUR, &taken);
    in->Release();
    if (FAILED(result)) {
        Check(SwizzleManager.Requests.Count() == 0);
        Check(Saved(rules) == before);
        return 0;
    }
    // Keys stand in for the types: they are written back as they came.
    SwizzleManager.Requests.Clear();
    const std::vector<uint8_t> after = Saved(rules);
    Check(after.size() == taken);
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Truth values come back as 1, type keys as 0 (no type announced).
        Check(after[i] == data[i] || (after[i] <= 1 && data[i] != 0));
    }
    return 0;
}
