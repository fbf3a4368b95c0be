// Any bytes as a packed cell section: the first byte picks the version (1
// to 5), the rest is the section's data, read into a 60 x 50 map over a
// catalogue of 32 tiles. Every cell then holds clear ground or a tile of
// the catalogue, the null cell is back at its defaults and the cells are
// where they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/globals.h"
#include "fuzz_check.h"
#include "grid_scan.h"
#include "io/stream/buffer_straw.h"
#include "map/cell.h"
#include "map/iso_map_pack.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"

namespace {

constexpr int32_t TILES = 32;

void Set_Up()
{
    TheMap.Alloc_Cells();
    // The map keeps its cells, and the catalogue its tile types, until
    // shut-down frees them; do it here so the leak check at exit sees none.
    std::atexit([] {
        TheMap.Free_Cells();
        while (IsoTileTypes.Count() > 0) {
            delete IsoTileTypes[IsoTileTypes.Count() - 1];
        }
    });
    TheMap.Resize_Map(TRect<int32_t>(0, 0, 60, 50), true, 0, false);
    for (int32_t i = 0; i < TILES; ++i) {
        new IsometricTileTypeClass(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = (Set_Up(), true);
    (void)ready;
    if (size < 1) {
        return 0;
    }
    BufferStraw straw(data + 1, static_cast<int32_t>(size - 1));
    Read_IsoMapPack_Version(TheMap, data[0] % ISO_PACK_VERSIONS + 1, straw);
    For_Each_Grid_Cell(TheMap, [](int32_t slot, const CellClass* cell) {
        Check(cell->MapCoords == Cell(slot & 511, slot >> 9));
        Check(cell->IsoTileTypeIndex == CellClass::CLEAR_TILE ||
              (cell->IsoTileTypeIndex >= 0 && cell->IsoTileTypeIndex < TILES));
    });
    Check(MapClass::NullCell.IsoTileTypeIndex == CellClass::CLEAR_TILE && MapClass::NullCell.Level == 0);
    return 0;
}
