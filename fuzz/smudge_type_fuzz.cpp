// Smudge types over any bytes. The first byte chooses the input (bit 0: a
// saved record, else INI text).
//
// INI text is read into the type "FUZZ" twice: the second reading must make
// no type and leave the saved record as the first left it. A record is
// loaded into a fresh type: it loads or fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rules/smudge_type.h"
#include "rules/type_registry.h"
#include "type_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool record = (data[0] & 1) != 0;
    ++data;
    --size;
    if (record) {
        type_fuzz::Load_Record<SmudgeTypeClass>(data, size, [](const SmudgeTypeClass&) {});
    } else {
        type_fuzz::Read_Twice<SmudgeTypeClass>(std::string_view(reinterpret_cast<const char*>(data), size), "FUZZ");
    }
    Empty_Type_Registries();
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
