// Terrain types over any bytes. The first byte chooses the input (bit 0: a
// saved record, else INI text).
//
// INI text is read into the type "FUZZ" twice: the second reading must make
// no type and leave the saved record as the first left it. A record is
// loaded into a fresh type: it loads or fails. Either way the occupy list
// must end inside its foundation row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rules/terrain_type.h"
#include "rules/type_registry.h"
#include "type_fuzz.h"

namespace {

void Check_Occupy_List(const TerrainTypeClass& type)
{
    const Cell* const list = type.Occupy_List();
    for (int32_t i = 0; i < TERRAIN_FOUNDATION_ROW; ++i) {
        if (list[i] == Cell(CELL_LIST_END, CELL_LIST_END)) {
            return;
        }
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return type_fuzz::Record_Or_Text<TerrainTypeClass>(data, size, Check_Occupy_List, [] {
        Check_Occupy_List(*TerrainTypeHeap[TerrainTypeClass::From_Name("FUZZ")]);
    });
}
