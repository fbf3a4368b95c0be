// The scenario's saved record from any bytes. A load either fails and leaves
// the scenario as it was, or gives a scenario whose texts are terminated,
// whose freeze count is not negative and whose lists hold no more unit
// types than there are; it checksums and saves again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/clock.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "scenario/scenario.h"

namespace {

std::vector<uint8_t> Saved(ScenarioClass& scenario)
{
    MemoryStream* stream = MemoryStream::Create();
    Check(scenario.Save(stream) == S_OK);
    std::vector<uint8_t> bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Time stands still, so that the playing time saved before and after a
    // failed load agrees.
    Set_Clock_Source([] { return 0u; });
    static ScenarioClass* scenario = new ScenarioClass;
    SwizzleManager.Start_Save();
    const std::vector<uint8_t> before = Saved(*scenario);

    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = scenario->Load(stream);
    stream->Release();
    Check(result == S_OK || FAILED(result));
    if (FAILED(result)) {
        Check(Saved(*scenario) == before);
    } else {
        Check(scenario->FreezeCount >= 0);
        Check(scenario->AllowableUnits.Count() == 0);
        Check(std::memchr(scenario->ScenarioName, 0, sizeof(scenario->ScenarioName)) != nullptr);
        Check(scenario->Description[ScenarioClass::DESCRIPTION_LENGTH - 1] == 0);
        Check(scenario->BriefingText[ScenarioClass::BRIEFING_LENGTH - 1] == 0);
        Check(scenario->MissionTimerText != nullptr);
        Check(scenario->MissionTimerLabel[0] != '\0' || scenario->MissionTimerText[0] == 0);
        CRCAccumulator crc;
        scenario->Compute_CRC(crc);
        Saved(*scenario);
    }

    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
