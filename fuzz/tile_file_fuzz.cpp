// A tile file of any bytes taken by a tile type: the file is refused whole
// or read, and every sub-tile query, the copy and the drawer in each of its
// modes stay inside the file, the buffer, the surface and the rings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/graphics/convert_helpers.h"
#include "fuzz_check.h"
#include "graphics/blit/light_convert.h"
#include "graphics/surface/bsurface.h"
#include "map/theater/isometric_tile_type.h"

namespace {

constexpr int W = 160;
constexpr int H = 100;

// The surface, the rings and a lit converter, made once.
struct Screen {
    Screen()
    {
        Use_565();
        Palette = Random_Palette(3);
        Converter = new LightConvertClass(Palette, Palette, Surface, 1000, 1000, 1000, false, nullptr, 27);
    }
    BSurface Surface{W, H, 2};
    TestRings Rings{W, H};
    PaletteClass Palette;
    LightConvertClass* Converter = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Screen* screen = new Screen;
    if (size > (1u << 20)) {
        return 0;
    }
    const std::vector<uint8_t> bytes(data, data + size);
    // A variant stays out of the tile list.
    IsometricTileTypeClass tile(0, -9, 0, "fuzz01", true);
    tile.Take_Image(bytes.data(), int32_t(bytes.size()), false);
    const int32_t count = tile.Width * tile.Height;
    Check(count <= TileFileView::MAX_SUBTILES);
    Check(tile.Image != nullptr || count == 0);
    Check(tile.RadarColors.Count() == count);

    int32_t listed = 0;
    for (const Cell* cell = tile.Occupy_List(); cell->X != 0x7FFF; ++cell) {
        Check(cell->X < tile.Width && cell->Y < tile.Height);
        ++listed;
    }
    Check(listed <= count);

    std::vector<uint8_t> buffer(120 * 240);
    const TRect<int> window(0, 0, W, H);
    for (int32_t n = -1; n <= count + 1; ++n) {
        tile.Has_SubTile(n, true);
        tile.SubTile_Land_Type(n);
        tile.SubTile_Ramp(n);
        tile.SubTile_Is_Damageable(n);
        tile.SubTile_Rise(n);
        int32_t width = 0;
        int32_t height = 0;
        tile.SubTile_Extent(n, width, height);
        for (int32_t shade = -1; shade <= IsometricTileTypeClass::RADAR_SHADES; ++shade) {
            tile.Radar_Shade(n, shade, shade % 2 == 0);
        }
        tile.Copy_SubTile(n, buffer.data(), 120, 240);
        tile.Copy_SubTile(n, buffer.data(), 60, 30);
        for (const Point2D at : {Point2D(50, 40), Point2D(-40, -20), Point2D(W - 20, H - 10)}) {
            for (int mode = 0; mode < 5; ++mode) {
                tile.Draw_SubTile(screen->Converter, n, &screen->Surface, at.X, at.Y, window, n % 5,
                                  1000 - 300 * mode, mode == 1, 0, mode == 2, mode == 3, mode == 4, 0x7BEF);
            }
        }
        tile.Draw_Shadow(n, &screen->Surface, 0, 0, 0, 0, window);
    }
    return 0;
}
