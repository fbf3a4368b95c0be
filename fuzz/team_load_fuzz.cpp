// Any bytes as the saved record of a team. Loaded, every typed pointer it
// holds resolves to null and the three that take any object (the gathering
// point and both targets) to null or the team itself, the one object
// announced; refused, it asked nothing of the fix-up manager and holds
// nothing. Either way it leaves Teams when it goes, outside a game.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/team.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

bool Holds_Nothing(const TeamClass& team)
{
    const auto self_or_null = [&team](const AbstractClass* field) { return field == nullptr || field == &team; };
    return team.Type == nullptr && team.Script == nullptr && team.House == nullptr && team.ScoutHouse == nullptr &&
           self_or_null(team.GatherPoint) && team.FrontMember == nullptr && self_or_null(team.LineTarget) &&
           self_or_null(team.EngageTarget) && team.FirstMember == nullptr && team.Tag == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const int32_t teams = Teams.Count();
    auto* const team = new TeamClass();
    MemoryStream* const stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = team->Load(stream);
    stream->Release();
    if (SUCCEEDED(result)) {
        SwizzleManager.Resolve();
    } else {
        Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
    }
    Check(SUCCEEDED(result) ? Holds_Nothing(*team) : Holds_Nothing(*team) && team->GatherPoint == nullptr &&
                                                         team->LineTarget == nullptr && team->EngageTarget == nullptr);
    CRCAccumulator crc;
    team->Compute_CRC(crc);
    team->Has_Member(nullptr);
    delete team;
    Check(Teams.Count() == teams);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
