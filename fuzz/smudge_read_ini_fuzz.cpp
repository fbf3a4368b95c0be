// Any bytes as scenario INI text whose [Smudge] section is read onto a
// 30 x 30 map of Morphable ground with a one-cell crater CR1 and a 2 x 2
// scorch SC2. No smudge object stays, the null cell keeps no mark, every
// mark names a type, and the section written out and read into cleared
// cells gives back the same marks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/globals.h"
#include "fuzz_check.h"
#include "grid_scan.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/smudge.h"
#include "map/theater/isometric_tile_type.h"
#include "objects/core/detach.h"
#include "rules/smudge_type.h"
#include "rules/type_registry.h"

namespace {

void Set_Up()
{
    TheMap.Alloc_Cells();
    std::atexit([] {
        TheMap.Free_Cells();
        Empty_Type_Registries();
        while (IsoTileTypes.Count() > 0) {
            delete IsoTileTypes[IsoTileTypes.Count() - 1];
        }
    });
    TheMap.Resize_Map(TRect<int32_t>(0, 0, 30, 30), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 30, 30));
    (new IsometricTileTypeClass(0))->Morphable = true;
    SmudgeTypeClass::Find_Or_Make("CR1")->Crater = true;
    SmudgeTypeClass* const scorch = SmudgeTypeClass::Find_Or_Make("SC2");
    scorch->Burn = true;
    scorch->Width = 2;
    scorch->Height = 2;
}

// Every cell's mark as (type index, piece), in slot order; the marks are
// cleared.
std::vector<int32_t> Take_Marks()
{
    std::vector<int32_t> marks;
    For_Each_Grid_Cell(TheMap, [&marks](int32_t, CellClass* cell) {
        if (cell->SmudgeTypeIndex != -1) {
            Check(cell->SmudgeTypeIndex >= 0 && cell->SmudgeTypeIndex < SmudgeTypeHeap.Count());
        }
        marks.push_back(cell->SmudgeTypeIndex * 256 + cell->SmudgeData);
        cell->SmudgeTypeIndex = -1;
        cell->SmudgeData = 0;
    });
    return marks;
}

bool Any_Mark()
{
    bool any = false;
    For_Each_Grid_Cell(TheMap, [&any](int32_t, CellClass* cell) { any = any || cell->SmudgeTypeIndex != -1; });
    return any;
}

void Read(GameINIClass& ini)
{
    SmudgeClass::Read_INI(ini);
    Check(Smudges.Count() == 0);
    Check(MapClass::NullCell.SmudgeTypeIndex == -1 && MapClass::NullCell.SmudgeData == 0);
    Delete_Dead_Objects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = (Set_Up(), true);
    (void)ready;
    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load_Straw(straw, false, false);
    Read(ini);

    // The section of what was read, into cleared cells; the section's walk
    // over the whole grid only when there is something to write.
    if (!Any_Mark()) {
        return 0;
    }
    GameINIClass written;
    SmudgeClass::Write_INI(written);
    const std::vector<int32_t> marks = Take_Marks();
    Read(written);
    Check(Take_Marks() == marks);
    return 0;
}
