// Height smoothing steps of any bytes on a small map: the first bytes size
// the map and place overlays, then every three bytes are a step (cell and
// direction). A failed step changes no height; a step that succeeds leaves
// every corner it moved within a level of its eight neighbours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "map/cell.h"
#include "map/map.h"
#include "mapgen/map_smooth.h"

namespace {

struct Cleanup {
    ~Cleanup()
    {
        MapSmooth_Finish();
        TheMap.Free_Cells();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Cleanup cleanup;
    if (size < 2) {
        return 0;
    }
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    const int32_t side = 4 + data[0] % 20;
    const int8_t level = int8_t(data[1] % 13);
    if (!TheMap.Resize_Map(TRect<int32_t>(0, 0, side, side), true, level, false)) {
        return 0;
    }
    std::vector<CellClass*> cells;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        cells.push_back(cell);
    }
    size_t at = 2;
    // Overlays on the cells the next byte picks, until a zero byte.
    while (at < size && data[at] != 0) {
        cells[data[at] % cells.size()]->OverlayTypeIndex = 1;
        ++at;
    }
    ++at;
    MapSmooth_Begin();
    if (SmoothGrid == nullptr) {
        return 0;
    }
    const int32_t w = SmoothGridWidth;
    std::vector<int32_t> before(size_t(w) * size_t(SmoothGridHeight));
    for (; at + 3 <= size; at += 3) {
        const CellClass& cell = *cells[(size_t(data[at]) << 8 | data[at + 1]) % cells.size()];
        const int32_t direction = (data[at + 2] & 1) != 0 ? 1 : -1;
        for (size_t k = 0; k < before.size(); ++k) {
            before[k] = SmoothGrid[k].Height;
        }
        const int32_t mask = (data[at + 2] & 2) != 0 ? MapSmooth_Pick_Corners(cell, direction) : data[at + 2] >> 4;
        const bool good = MapSmooth_Step(direction, cell.MapCoords, mask);
        for (int32_t y = 0; y < SmoothGridHeight; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const int32_t h = SmoothGrid[y * w + x].Height;
                if (h == before[size_t(y * w + x)]) {
                    continue;
                }
                if (!good) {
                    std::abort();
                }
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t nx = x + dx;
                        const int32_t ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < w && ny < SmoothGridHeight &&
                            std::abs(SmoothGrid[ny * w + nx].Height - h) > 15) {
                            std::abort();
                        }
                    }
                }
            }
        }
    }
    MapSmooth_Finish();
    return 0;
}
