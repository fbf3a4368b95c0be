// Random cell fields on a small map, then the attribute pass, the smoothing,
// the mover test, the step direction and the tube tests on every cell. The
// theater's set starts come from the input too (no tile list: every tile
// index names none). Nothing may read outside a table; the land, slope and
// passability stay in their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/byte_order.h"
#include "fuzz_check.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"

namespace {

constexpr int32_t SIDE = 8;
// Bytes per cell: tile (2), sub-tile, level, slope, flags2 (2), tube,
// occupation (2), overlay, land.
constexpr std::size_t CELL_BYTES = 12;

int32_t* const SetStarts[] = {&RoughTile, &ClearToRoughLat, &GreenTile, &ClearToGreenLat, &ShorePieces,
                              &RampBase,  &RampSmooth,      &Tunnels,   &PaveTile,        &PavedRoads};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < std::size(SetStarts)) {
        return 0;
    }
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
        // The map keeps its cells until shut-down frees them; do it here so
        // the leak check at exit sees none.
        std::atexit([] { TheMap.Free_Cells(); });
        TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
        TheMap.Init_Zone_Grids();
    }
    for (int32_t* start : SetStarts) {
        *start = int8_t(*data++);
        --size;
    }

    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        if (size < CELL_BYTES) {
            break;
        }
        cell->IsoTileTypeIndex = int16_t(Read_LE16(data));
        cell->IsoTileSubIndex = data[2];
        cell->Level = int8_t(data[3]);
        cell->SlopeType = data[4];
        cell->Flags2 = Read_LE16(data + 5);
        cell->TubeIndex = int8_t(data[7]);
        cell->OccupyFlags = data[8];
        cell->AltOccupyFlags = data[9];
        cell->OverlayTypeIndex = int8_t(data[10]);
        cell->LandType = ::LandType(int8_t(data[11]));
        data += CELL_BYTES;
        size -= CELL_BYTES;
    }

    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        cell->Smooth_Tile();
        cell->Recalc_Attributes(int8_t(cell->SlopeType) % 3 - 1);
        Check(cell->LandType >= 0 && cell->LandType < LAND_COUNT);
        Check(cell->SlopeType <= CellClass::LAST_SLOPE);
        Check(cell->PassabilityClass >= 0 && cell->PassabilityClass <= 7);
        for (int32_t speed = -2; speed <= 9; ++speed) {
            cell->Is_Clear_To_Move(::SpeedType(speed), false, false, -1, speed, cell->Level, true);
        }
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const int32_t direction = cell->Direction_From_Coord(
                Coordinate((cell->MapCoords.X + dx) * 256 + 128, (cell->MapCoords.Y - dx / 2) * 256, 0));
            Check(direction >= -1 && direction <= 7);
        }
        cell->Tube_Neighbour_Test();
        cell->Tube_Block_Test();
        cell->Get_Tube();
        cell->Can_Burrow();
    }
    return 0;
}
