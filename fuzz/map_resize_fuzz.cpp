// Resize_Map and Set_Map_Dimensions on rectangles from any bytes, 8 bytes a
// step: width and height of 0..511 (9 bits of two little-endian words), the
// corner's X and Y (signed bytes), the fresh flag and the level. A refused
// size leaves the map as it was; an accepted one holds cells on its diamond
// only, each at its own place, and the walk meets each of them; the local
// rectangle is never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/byte_order.h"
#include "fuzz_check.h"
#include "map/cell.h"
#include "map/map.h"

namespace {

constexpr std::size_t STEP = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    TheMap.MapRect = TRect<int32_t>();

    for (std::size_t at = 0; at + STEP <= size; at += STEP) {
        const uint8_t* step = data + at;
        const TRect<int32_t> rect(int8_t(step[4]), int8_t(step[5]), Read_LE16(step) & 0x1FF,
                                  Read_LE16(step + 2) & 0x1FF);
        const TRect<int32_t> before = TheMap.MapRect;
        const bool accepted = TheMap.Resize_Map(rect, (step[6] & 1) != 0, int8_t(step[7]), false);
        Check(accepted == (rect.Width >= 1 && rect.Height >= 1 && rect.Width + rect.Height <= 511));
        if (!accepted) {
            Check(TheMap.MapRect == before);
        }
        int32_t cells = 0;
        for (int32_t slot = 0; slot < MapClass::GRID_SLOTS; ++slot) {
            if (const CellClass* cell = TheMap.Cells.Items[slot]) {
                Check(TheMap.In_Map(cell->MapCoords));
                Check(cell->MapCoords == Cell(slot & 511, slot >> 9));
                ++cells;
            }
        }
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
    TheMap.Free_Cells();
    return 0;
}
