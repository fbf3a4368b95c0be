// Rules text of any bytes read as the countries and sides are: the list
// sections, [Sides], then every country's own section, twice. Countries are
// no more than the [Countries] entries, sides stay in range, and the second
// reading of the same text changes no checksum and no side's list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/side.h"
#include "rules/type_registry.h"

namespace {

// Every country and side as its checksum, then each side's list.
std::vector<int32_t> State()
{
    std::vector<int32_t> state;
    for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
        CRCAccumulator crc;
        HouseTypeRegistry[i]->Compute_CRC(crc);
        state.push_back(crc.Value());
    }
    for (int32_t i = 0; i < SideHeap.Count(); ++i) {
        const SideClass& side = *SideHeap[i];
        CRCAccumulator crc;
        side.Compute_CRC(crc);
        state.push_back(crc.Value());
        state.insert(state.end(), side.HouseTypes.Items, side.HouseTypes.Items + side.HouseTypes.Count());
    }
    return state;
}

void Read_Countries(GameINIClass& ini)
{
    for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
        HouseTypeRegistry[i]->Read_INI(ini);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load_Straw(straw, false, false);

    RulesClass rules;
    Rules = &rules;
    rules.Process(ini);
    Check(HouseTypeRegistry.Count() <= ini.Entry_Count("Countries"));
    Read_Countries(ini);
    const std::vector<int32_t> first = State();
    Read_Countries(ini);
    Check(State() == first);

    for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
        const HouseTypeClass& country = *HouseTypeRegistry[i];
        Check(country.Side >= -1 && country.Side < SideHeap.Count());
        Check(std::strlen(country.Suffix) <= HouseTypeClass::SUFFIX_LENGTH);
        Check(country.CountryIndex == i);
    }

    Empty_Rules_Registries();
    Empty_Registry(SideHeap);
    Rules = nullptr;
    return 0;
}
