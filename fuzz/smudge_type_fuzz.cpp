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
    return type_fuzz::Record_Or_Text<SmudgeTypeClass>(data, size, [](const SmudgeTypeClass&) {}, [] {});
}
