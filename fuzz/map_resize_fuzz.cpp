// Resize_Map and Set_Map_Dimensions on rectangles from any bytes, 8 bytes a
// step: width and height of 0..511 (9 bits of two little-endian words), the
// corner's X and Y (signed bytes), the fresh flag and the level. A refused
// size leaves the map as it was; an accepted one holds cells on its diamond
// only, each at its own place, and the walk meets each of them; the local
// rectangle is never negative.
//
// Inputs are kept small: the first 4 steps count, and a step whose map would
// cover more than 64 x 64 is passed over. A larger map takes no other path,
// only time; long thin maps still reach the W + H limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/byte_order.h"
#include "fuzz_check.h"
#include "grid_scan.h"
#include "map/cell.h"
#include "map/map.h"

namespace {

constexpr std::size_t STEP = 8;
constexpr std::size_t MAX_STEPS = 4;
constexpr int32_t MAX_AREA = 64 * 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // One grid for the whole run, freed before the leak check at exit.
    static const bool ready = (TheMap.Alloc_Cells(), std::atexit([] { TheMap.Free_Cells(); }), true);
    (void)ready;
    TheMap.MapRect = TRect<int32_t>();

    for (std::size_t at = 0; at + STEP <= size && at < MAX_STEPS * STEP; at += STEP) {
        const uint8_t* step = data + at;
        const TRect<int32_t> rect(int8_t(step[4]), int8_t(step[5]), Read_LE16(step) & 0x1FF,
                                  Read_LE16(step + 2) & 0x1FF);
        if (rect.Width * rect.Height > MAX_AREA) {
            continue;
        }
        const TRect<int32_t> before = TheMap.MapRect;
        const bool accepted = TheMap.Resize_Map(rect, (step[6] & 1) != 0, int8_t(step[7]), false);
        Check(accepted == (rect.Width >= 1 && rect.Height >= 1 && rect.Width + rect.Height <= 511));
        if (!accepted) {
            Check(TheMap.MapRect == before);
        }
        int32_t cells = 0;
        For_Each_Grid_Cell(TheMap, [&cells](int32_t slot, const CellClass* cell) {
            Check(TheMap.In_Map(cell->MapCoords));
            Check(cell->MapCoords == Cell(slot & 511, slot >> 9));
            ++cells;
        });
        if (TheMap.MapRect.Width >= 2) {
            int32_t walked = 0;
            TheMap.Reset_Cell_Iterator();
            while (TheMap.Next_Cell() != nullptr) {
                ++walked;
            }
            Check(walked == cells);
        }
        TheMap.Set_Map_Dimensions(TRect<int32_t>(int8_t(step[4]), int8_t(step[5]), step[0], step[2]));
        Check(TheMap.LocalRect.Width >= 0 && TheMap.LocalRect.Height >= 0);
    }
    // The next input starts from an empty grid.
    For_Each_Grid_Cell(TheMap, [](int32_t slot, CellClass* cell) {
        delete cell;
        TheMap.Cells.Items[slot] = nullptr;
    });
    return 0;
}
