// Super weapon types over any bytes. The first byte chooses the input (bit 0:
// a saved record, else INI text).
//
// INI text is read into the type "FUZZ" twice: the second reading makes no
// type and leaves the saved record as the first left it. A record is loaded
// into a fresh type: it loads or fails, and its kind and action stay in their
// tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rules/super_weapon_type.h"
#include "rules/type_registry.h"
#include "type_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return type_fuzz::Record_Or_Text<SuperWeaponTypeClass>(
        data, size,
        [](const SuperWeaponTypeClass& type) {
            if (type.Type < SUPER_NONE || type.Type >= SUPER_KIND_COUNT || type.PreDependent < SUPER_NONE ||
                type.PreDependent >= SUPER_KIND_COUNT || int32_t(type.Action) < 0 ||
                type.Action >= ActionType::Count || type.SidebarImage[AbstractTypeClass::INI_NAME_LENGTH] != '\0') {
                std::abort();
            }
        },
        [] {});
}
