// Any bytes as scenario INI text whose [Tubes] section is read onto a
// 30 x 30 map of tunnel ground. Every tube read can be held: its cells on
// the map, its steps directions ended by -1, each entrance naming the last
// tube that enters there, the null cell naming none. Written out and read
// again, the same tubes come back in the same order, and deleting them
// leaves no entrance naming one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "app/globals.h"
#include "fuzz_check.h"
#include "grid_scan.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/map.h"

namespace {

void Set_Up()
{
    TheMap.Alloc_Cells();
    std::atexit([] { TheMap.Free_Cells(); });
    TheMap.Resize_Map(TRect<int32_t>(0, 0, 30, 30), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 30, 30));
    For_Each_Grid_Cell(TheMap, [](int32_t, CellClass* cell) { cell->LandType = LAND_TUNNEL; });
}

// Each tube as its numbers, in list order, after checking that it can be
// held.
std::vector<std::vector<int32_t>> Take_Tubes()
{
    std::vector<std::vector<int32_t>> tubes;
    for (int32_t i = 0; i < Tubes.Count(); ++i) {
        const TubeClass& tube = *Tubes[i];
        Check(TheMap.In_Map(tube.EnterCell) && TheMap.In_Map(tube.ExitCell));
        Check(tube.EnterFace >= 0 && tube.EnterFace < 8);
        Check(tube.DirCount >= 0 && tube.DirCount <= TubeClass::MAX_DIRECTIONS);
        for (int32_t s = 0; s < TubeClass::MAX_STEPS; ++s) {
            Check(s < tube.DirCount ? tube.Directions[s] >= 0 && tube.Directions[s] < 8 : tube.Directions[s] == -1);
        }
        const int32_t named = TheMap[tube.EnterCell]->TubeIndex;
        Check(named >= i && named < Tubes.Count() && Tubes[named]->EnterCell == tube.EnterCell);
        std::vector<int32_t> numbers = {tube.EnterCell.X, tube.EnterCell.Y, tube.EnterFace, tube.ExitCell.X,
                                        tube.ExitCell.Y, tube.DirCount};
        numbers.insert(numbers.end(), std::begin(tube.Directions), std::end(tube.Directions));
        tubes.push_back(numbers);
    }
    Check(MapClass::NullCell.TubeIndex == -1);
    return tubes;
}

void Delete_Tubes()
{
    std::vector<Cell> entrances;
    while (Tubes.Count() > 0) {
        entrances.push_back(Tubes[Tubes.Count() - 1]->EnterCell);
        delete Tubes[Tubes.Count() - 1];
    }
    for (const Cell& cell : entrances) {
        Check(TheMap[cell]->TubeIndex == -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = (Set_Up(), true);
    (void)ready;
    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load_Straw(straw, false, false);
    TubeClass::Read_INI(ini);
    const std::vector<std::vector<int32_t>> read = Take_Tubes();

    GameINIClass written;
    TubeClass::Write_INI(written);
    Check(Take_Tubes() == read);
    Delete_Tubes();
    TubeClass::Read_INI(written);
    Check(Take_Tubes() == read);
    Delete_Tubes();
    return 0;
}
