// Vehicle, infantry, aircraft and building types over any bytes. The first
// byte chooses the class by its two low bits (0 vehicle, 1 infantry, 2
// aircraft, 3 building) and the input (bit 2: a saved record, else INI
// text).
//
// INI text is read, as the rules and as the art, into the type "FUZZ" twice
// (and into "FV", the type that reads turret pairs): the second reading must
// make no type and leave the saved record as the first left it. A record is
// loaded into a fresh type: it loads or fails, and after a resolve with
// nothing announced no type field points anywhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "type_fuzz.h"

namespace {

using type_fuzz::Load_Record;
using type_fuzz::Read_Twice;

// Nothing was announced, so no type field may point anywhere.
template <class T>
void Check(const T& type)
{
    if constexpr (std::is_same_v<T, InfantryTypeClass>) {
        for (int32_t i = 0; i < type.DeathAnims.Count(); ++i) {
            if (type.DeathAnims[i] != nullptr) {
                std::abort();
            }
        }
    } else if constexpr (std::is_same_v<T, AircraftTypeClass>) {
        if (type.Trailer != nullptr) {
            std::abort();
        }
    } else if constexpr (std::is_same_v<T, BuildingTypeClass>) {
        if (type.FreeUnit != nullptr || type.ToOverlay != nullptr) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The techno reader takes some defaults from the rules.
    RulesClass rules;
    Rules = &rules;
    const int kind = data[0] & 3;
    const bool record = (data[0] & 4) != 0;
    ++data;
    --size;
    if (record) {
        if (kind == 0) {
            Load_Record<UnitTypeClass>(data, size, Check<UnitTypeClass>);
        } else if (kind == 1) {
            Load_Record<InfantryTypeClass>(data, size, Check<InfantryTypeClass>);
        } else if (kind == 2) {
            Load_Record<AircraftTypeClass>(data, size, Check<AircraftTypeClass>);
        } else {
            Load_Record<BuildingTypeClass>(data, size, Check<BuildingTypeClass>);
        }
    } else {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        if (kind == 0) {
            Read_Twice<UnitTypeClass>(text, "FUZZ");
            Read_Twice<UnitTypeClass>(text, "FV");
        } else if (kind == 1) {
            Read_Twice<InfantryTypeClass>(text, "FUZZ");
        } else if (kind == 2) {
            Read_Twice<AircraftTypeClass>(text, "FUZZ");
        } else {
            Read_Twice<BuildingTypeClass>(text, "FUZZ");
        }
    }
    Empty_Type_Registries();
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    Rules = nullptr;
    return 0;
}
