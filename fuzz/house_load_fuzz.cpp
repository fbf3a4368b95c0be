// A house's saved record from any bytes, loaded into a house as the class
// factory makes it. Refused, it asks nothing of the fix-up manager; loaded,
// it holds no controller, keeps its one connection point and tallies within
// their counters, and checksums and saves again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/house.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        Rules = new RulesClass;
        Scen = new ScenarioClass;
        return true;
    }();
    (void)ready;

    auto* house = new HouseClass(nullptr);
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = house->Load(stream);
    stream->Release();
    if (FAILED(result)) {
        Check(SwizzleManager.Requests.Count() == 0);
        Check(SwizzleManager.Registrations.Count() == 0);
    } else {
        Check(house->AIPlugin == nullptr);
        Check(house->ConnectionPoints.Count() == 1);
        Check(house->KindStatistics.Size() <= TypeCountTable::MAX_TYPES);
        Check(house->IniName[HouseClass::INI_NAME_LENGTH] == '\0');
        CRCAccumulator crc;
        house->Compute_CRC(crc);
        house->Adjust_Threat(house->Enemy, house->Credits);
        MemoryStream* again = MemoryStream::Create();
        SwizzleManager.Start_Save();
        Check(house->Save(again, true) == S_OK);
        again->Release();
    }

    // The fields queued for fix-up belong to the house about to go.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    delete house;
    return 0;
}
