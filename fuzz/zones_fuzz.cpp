// The zone and subzone builds on a grid from any bytes, then edits:
//   byte 0, 1   map width and height, 8 + (b & 31) each
//   then one byte per local cell in walk order (the bytes repeat when they
//               run out): class in bits 0..2, level in bits 3..4
//   then 4-byte steps (at most 64): op, x, y, value (x and y taken from
//   the local area's corner):
//     op % 6 = 0 the cell's class and level from value, zones built, the
//                cell's blocks updated
//              1 the cell and its right neighbour recalculated (attributes,
//                then subzones)
//              2 / 3 bridge links down / up at the cell
//              4 a link added from the cell to the one `value` cells to
//                its right, a bridge or a tube by value's top bit
//              5 the zones and all subzones built again
// After each step no region or subzone number lies past its count, and
// every passable cell of the local area has a subzone in each layer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_check.h"
#include "map/cell.h"
#include "map/map.h"

namespace {

constexpr std::size_t MAX_STEPS = 64;

void Check_Numbers()
{
    const MapClass& map = TheMap;
    for (int32_t i = 0; i < map.PassabilityGridSize; ++i) {
        Check(map.PassabilityGrid[i].Region < map.RegionCount);
        for (int32_t layer = 0; layer < MapClass::SUBZONE_LAYERS; ++layer) {
            const int32_t number = map.SubzoneGrid[i].Subzone[layer];
            Check(number >= 0 && number < map.SubzoneCount[layer]);
        }
    }
    for (int32_t layer = 0; layer < MapClass::SUBZONE_LAYERS; ++layer) {
        Check(map.SubzoneLayers[layer].Count() == map.SubzoneCount[layer]);
    }
    TheMap.Reset_Local_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Local_Cell()) {
        const int32_t index = TheMap.Zone_Grid_Index(cell->MapCoords);
        if (cell != &MapClass::NullCell && TheMap.PassabilityGrid[index].Passability != PASSABILITY_OUTSIDE) {
            for (int32_t layer = 0; layer < MapClass::SUBZONE_LAYERS; ++layer) {
                Check(TheMap.SubzoneGrid[index].Subzone[layer] > 0);
            }
        }
    }
}

void Set(const Cell& cell, uint8_t value)
{
    const int32_t index = TheMap.Zone_Grid_Index(cell);
    TheMap.PassabilityGrid[index].Passability = PassabilityType(value & 7);
    TheMap.PassabilityGrid[index].Level = uint8_t((value >> 3) & 3);
    TheMap.SubzoneGrid[index].Level = uint8_t((value >> 3) & 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = (TheMap.Alloc_Cells(), std::atexit([] {
                                   TheMap.Free_Cells();
                                   TheMap.Free_Zones();
                               }),
                               true);
    (void)ready;
    if (size < 3) {
        return 0;
    }
    const int32_t width = 8 + (data[0] & 31);
    const int32_t height = 8 + (data[1] & 31);
    // A fresh map reuses the cells it keeps; no cell state carries over.
    TheMap.ZoneConnections.Clear();
    if (!TheMap.Resize_Map(TRect<int32_t>(0, 0, width, height), true, 0, false)) {
        return 0;
    }
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, width, height));
    TheMap.Init_Zone_Grids();

    const uint8_t* picture = data + 2;
    std::size_t left = size - 2;
    std::size_t at = 0;
    TheMap.Reset_Local_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Local_Cell()) {
        if (cell != &MapClass::NullCell) {
            Set(cell->MapCoords, picture[at++ % left]);
        }
    }
    TheMap.Build_Zones();
    TheMap.Build_Subzones();
    Check_Numbers();

    const Cell corner = TheMap.Local_Cell_To_Cell(Cell(0, 0));
    const uint8_t* steps = picture + (at < left ? at : left);
    const std::size_t step_bytes = size - std::size_t(steps - data);
    for (std::size_t s = 0; s + 4 <= step_bytes && s < 4 * MAX_STEPS; s += 4) {
        const uint8_t* step = steps + s;
        const Cell cell(corner.X + (step[1] & 63), corner.Y + (step[2] & 63) - 16);
        switch (step[0] % 6) {
        case 0:
            if (TheMap.In_Local_Area(cell, true)) {
                Set(cell, step[3]);
                TheMap.Build_Zones();
                TheMap.Update_Subzones(cell);
            }
            break;
        case 1: {
            DynamicVectorClass<Cell> cells;
            cells.Add(cell);
            cells.Add(Cell(cell.X + 1, cell.Y));
            TheMap.Recalc_Cells(cells);
            TheMap.Build_Zones();
            break;
        }
        case 2: TheMap.Bridge_Links_Down(cell); break;
        case 3: TheMap.Bridge_Links_Up(cell); break;
        case 4:
            TheMap.ZoneConnections.Add({cell, Cell(cell.X + (step[3] & 15), cell.Y), true,
                                        (step[3] & 0x80) != 0 ? ZoneConnectionClass::TUBE
                                                              : ZoneConnectionClass::BRIDGE});
            break;
        default:
            TheMap.Build_Zones();
            TheMap.Build_Subzones();
            break;
        }
        Check_Numbers();
    }
    return 0;
}
