// Random cell fields (any tile index, sub-tile, level, slope, flags,
// overlay index and data, position) through the cell passes, the screen
// rectangles, the tile variant and the radar and preview colours, with the
// drawing recorded instead of drawn. Three tiles (a clear tile with a
// variant, a 2 x 2 tile with a hole and an extra image, a damageable tile)
// and 250 overlay types, walls, resources, crates, rubble and flat ones
// among them. The first byte sets the clear tile's variant count. Every
// recorded sub-tile lies inside its template and every variant inside its
// chain; the tile variant is 0 to 7.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/byte_order.h"
#include "cell_tiles_fixture.h"
#include "fuzz_check.h"
#include "graphics/color/rgb.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"
#include "rules/overlay_type.h"
#include "rules/type_registry.h"

namespace {

// Bytes per cell: tile (2), sub-tile, level, flags2 (2), overlay (2),
// overlay data, X, Y, slope.
constexpr std::size_t CELL_BYTES = 12;
constexpr int32_t OVERLAYS = 250;
constexpr int32_t FIRST_RESOURCE_IMAGE = 100;

std::vector<uint8_t> Shape_File(int32_t frames)
{
    std::vector<ShapeFrameImage> images(static_cast<size_t>(frames));
    for (ShapeFrameImage& frame : images) {
        frame.Width = 8;
        frame.Height = 4;
        frame.Pixels.assign(32, 1);
    }
    std::vector<uint8_t> out;
    Check(Build_Shape_Image(12, 6, images, out));
    return out;
}

struct World : CellFuzzTiles {
    const std::vector<uint8_t> FrameFile = Shape_File(6);
    ShapeFile Frames{FrameFile.data(), int32_t(FrameFile.size())};
    Tactical View;

    World()
    {
        for (int32_t n = 0; n < OVERLAYS; ++n) {
            OverlayTypeClass* const type = OverlayTypeClass::Find_Or_Make(("O" + std::to_string(n)).c_str());
            type->Image = &Frames;
            type->DrawFlat = n % 7 == 0;
            type->IsARock = n % 11 == 0;
        }
        OverlayTypeRegistry[0]->Wall = true;
        OverlayTypeRegistry[27]->Xelorite = true;
        OverlayTypeRegistry[42]->IsRubble = true;
        OverlayTypeRegistry[241]->Crate = true;
        OverlayTypeRegistry[50]->Image = nullptr;
        CellDrawRows.Resource_First_Image = [](int32_t overlay) {
            return overlay == 27 ? FIRST_RESOURCE_IMAGE : -1;
        };
        TacticalMap = &View;
        CellDraws.Shape = Record_Shape;
        CellDraws.SubTile = Record_SubTile;
        CellDraws.Raised_Part = Record_Raised_Part;
    }

    static void Record_Shape(Surface*, ConvertClass*, const ShapeFile* shape, int32_t, const Point2D* at,
                             const TRect<int>* window, ShapeFlags, const uint8_t*, int32_t, int32_t, int32_t,
                             const ShapeFile*, int32_t, int32_t, int32_t)
    {
        Check(shape != nullptr && at != nullptr && window != nullptr);
    }

    static void Record_SubTile(IsometricTileTypeClass& type, LightConvertClass*, int32_t subtile, Surface*, int32_t,
                               int32_t, const TRect<int>&, int32_t, int32_t, bool, int32_t variant, bool, bool, bool,
                               uint16_t)
    {
        Check(subtile >= 0 && subtile < type.File.Count());
        Check(variant >= 0 && variant < 8);
        Check(type.Select_Variant(variant) != nullptr);
    }

    static void Record_Raised_Part(IsometricTileTypeClass& type, int32_t subtile, Surface*, int32_t, int32_t,
                                   const TRect<int>&, int32_t)
    {
        Check(subtile >= 0 && subtile < type.File.Count() && type.SubTile_Record(subtile) != nullptr);
    }
};

World* The_World()
{
    static World* world = nullptr;
    if (world == nullptr) {
        world = new World;
        std::atexit([] {
            CellDraws = CellDrawCalls{};
            CellDrawRows = CellDrawStepRows{};
            TacticalMap = nullptr;
            for (int32_t n = 0; n < OverlayTypeRegistry.Count(); ++n) {
                OverlayTypeRegistry[n]->Image = nullptr;
            }
            Empty_Type_Registries();
            delete world;
        });
    }
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    World& world = *The_World();
    world.Tiles[0]->VariantCount = int8_t(data[0]);
    data += 1;
    size -= 1;

    const TRect<int32_t> window(0, 0, 1280, 900);
    CellClass cell;
    for (; size >= CELL_BYTES; data += CELL_BYTES, size -= CELL_BYTES) {
        cell.IsoTileTypeIndex = int16_t(Read_LE16(data));
        cell.IsoTileSubIndex = data[2];
        cell.Level = int8_t(data[3]);
        cell.Flags2 = Read_LE16(data + 4);
        cell.OverlayTypeIndex = int16_t(Read_LE16(data + 6));
        cell.OverlayData = data[8];
        cell.MapCoords = Cell(data[9], data[10]);
        cell.SlopeType = data[11];
        const Point2D at((cell.MapCoords.X - cell.MapCoords.Y) * 30, (cell.MapCoords.X + cell.MapCoords.Y) * 15);

        cell.Draw_Tile(at, window);
        cell.Draw_Tile_Extra(at, window);
        cell.Draw_Overlay(at, window);
        cell.Draw_Overlay_Shadow(at, window);
        const TRect<int32_t> rects[3] = {cell.Tile_Rect(), cell.Overlay_Rect(), cell.Overlay_Shadow_Rect()};
        for (const TRect<int32_t>& rect : rects) {
            Check(rect.Width >= 0 && rect.Height >= 0);
        }
        const int32_t variant = cell.Tile_Variant(int16_t(Read_LE16(data)), int8_t(data[0]));
        Check(variant >= 0 && variant < 8);
        RGBClass left;
        RGBClass right;
        cell.Radar_Colors(left, right);
        cell.Preview_Color();
    }
    return 0;
}
