// The bridge entry points over random cell fields of a small map: tiles,
// sub-tiles, levels, second flags, overlays, state bytes and deck owners,
// with the bridge keys and broken links from the input. Every walk must end
// and nothing may be written outside the grid (the shared null cell stays
// as it was).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/byte_order.h"
#include "fuzz_check.h"
#include "map/bridges/bridge_vocab.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"

namespace {

constexpr int32_t SIDE = 8;
// Bytes per cell: tile, sub-tile, level, flags2 (3), overlay (2), overlay
// data, owner (a cell number, or none past the count).
constexpr std::size_t CELL_BYTES = 10;
// Bytes per operation: kind and a cell number.
constexpr std::size_t OP_BYTES = 2;
constexpr int32_t MAX_OPS = 24;

int32_t* const Keys[] = {&BridgeSet,       &WoodBridgeSet,   &BridgeTopLeft1,     &BridgeTopLeft2,
                         &BridgeBottomRight1, &BridgeBottomRight2, &BridgeTopRight1, &BridgeTopRight2,
                         &BridgeBottomLeft1, &BridgeBottomLeft2, &BridgeMiddle1,     &BridgeMiddle2};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < std::size(Keys) + 1) {
        return 0;
    }
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
        std::atexit([] {
            TheMap.ZoneConnections.Clear();
            TheMap.Free_Zones();
            TheMap.Free_Cells();
        });
        TheMap.One_Time();
        TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
        TheMap.Init_Zone_Grids();
    }
    for (int32_t* key : Keys) {
        *key = int8_t(*data++) % 24;
        --size;
    }
    std::vector<CellClass*> cells;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        cells.push_back(cell);
    }
    for (CellClass* cell : cells) {
        if (size < CELL_BYTES) {
            break;
        }
        cell->IsoTileTypeIndex = data[0] == 0xFF ? CellClass::CLEAR_TILE : data[0] % 40;
        cell->IsoTileSubIndex = data[1];
        cell->Level = int8_t(data[2] % 16);
        cell->Flags2 = uint32_t(data[3]) | uint32_t(data[4]) << 8 | uint32_t(data[5] & 1) << 16;
        cell->OverlayTypeIndex = int16_t(Read_LE16(data + 6)) % 300;
        cell->OverlayData = data[8];
        cell->BridgeOwnerCell = data[9] < cells.size() ? cells[data[9]] : nullptr;
        data += CELL_BYTES;
        size -= CELL_BYTES;
    }
    // Links between cells the input names, some of them broken.
    TheMap.ZoneConnections.Clear();
    if (size == 0) {
        return 0;
    }
    const int32_t links = *data++ % 4;
    --size;
    for (int32_t i = 0; i < links && size >= 3; ++i) {
        TheMap.ZoneConnections.Add({cells[data[0] % cells.size()]->MapCoords, cells[data[1] % cells.size()]->MapCoords,
                                    (data[2] & 1) != 0, (data[2] & 2) != 0 ? ZoneConnectionClass::TUBE : 0});
        data += 3;
        size -= 3;
    }

    const uint32_t null_flags = MapClass::NullCell.Flags2;
    const uint8_t null_data = MapClass::NullCell.OverlayData;
    const CellClass* const null_owner = MapClass::NullCell.BridgeOwnerCell;
    for (int32_t op = 0; op < MAX_OPS && size >= OP_BYTES; ++op) {
        const Cell at = cells[data[1] % cells.size()]->MapCoords;
        const bridge::Family& family = (data[0] & 0x80) != 0 ? bridge::WOOD : bridge::CONCRETE;
        switch (data[0] % 9) {
        case 0:
            TheMap.Damage_Bridge_At(at);
            break;
        case 1:
            TheMap.Destroy_Bridge_At(family, at);
            break;
        case 2:
            TheMap.Repair_Bridge_At(family, at);
            break;
        case 3:
            TheMap.Bridge_Needs_Repair(at);
            break;
        case 4:
            TheMap.Mark_Bridge_Gap_Cells();
            break;
        case 5:
            TheMap.Repair_All_Bridges();
            break;
        case 6:
            TheMap.Repair_Bridge_Near(family, at);
            break;
        case 7:
            TheMap.Set_Tile_Damaged(at, (data[0] & 0x40) != 0);
            break;
        default:
            TheMap.Spring_Bridge_Tags(at, cells[(data[1] * 7) % cells.size()]->MapCoords);
            break;
        }
        data += OP_BYTES;
        size -= OP_BYTES;
    }
    Check(MapClass::NullCell.Flags2 == null_flags);
    Check(MapClass::NullCell.OverlayData == null_data);
    Check(MapClass::NullCell.BridgeOwnerCell == null_owner);
    TheMap.CollapsedDeckCells.Clear();
    return 0;
}
