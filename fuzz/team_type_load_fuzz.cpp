// Any bytes as the saved record of a team type. Loaded, its movement zone is
// one the zone tables hold and every pointer it holds resolves to null
// (nothing else was announced); refused, it asked nothing of the fix-up
// manager and holds nothing. Either way it leaves its registry when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/movement_zone_type.h"

namespace {

bool Holds_Nothing(const TeamTypeClass& type)
{
    return type.Owner == nullptr && type.Tag == nullptr && type.Script == nullptr && type.TaskForce == nullptr &&
           type.MovementZone >= 0 && type.MovementZone < MZONE_COUNT;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const int32_t types = TeamTypes.Count();
    auto* const type = new TeamTypeClass();
    MemoryStream* const stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = type->Load(stream);
    stream->Release();
    if (SUCCEEDED(result)) {
        SwizzleManager.Resolve();
    } else {
        Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
    }
    Check(Holds_Nothing(*type));
    CRCAccumulator crc;
    type->Compute_CRC(crc);
    type->Group_Value();
    delete type;
    Check(TeamTypes.Count() == types);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
