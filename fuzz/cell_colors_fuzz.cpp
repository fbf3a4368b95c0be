// Random cell fields (any tile index, sub-tile, level, flags, overlay index
// and data, position) and theater into the radar and preview colours, over
// three tiles (a clear tile with a variant, a 2 x 2 tile with a hole, a
// damageable tile) and 80 overlay types, one a resource with a cell
// animation. The first two bytes set the theater and the clear tile's
// variant count. Nothing may read outside a table; both radar pixels agree,
// and a bare tile is never brighter than half.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "cell_tiles_fixture.h"
#include "fuzz_check.h"
#include "graphics/color/rgb.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"
#include "rules/anim_type.h"
#include "rules/overlay_type.h"
#include "rules/type_registry.h"
#include "scenario/scenario.h"

namespace {

// Bytes per cell: tile (2), sub-tile, level, flags2 (2), overlay (2),
// overlay data, X.
constexpr std::size_t CELL_BYTES = 10;
constexpr int32_t OVERLAYS = 80;

std::vector<uint8_t> Shape_File(int32_t frames)
{
    std::vector<ShapeFrameImage> images(static_cast<size_t>(frames));
    for (ShapeFrameImage& frame : images) {
        frame.Width = 1;
        frame.Height = 1;
        frame.Pixels = {1};
        frame.RadarColor[0] = 200;
    }
    std::vector<uint8_t> out;
    Check(Build_Shape_Image(1, 1, images, out));
    return out;
}

struct World : CellFuzzTiles {
    const std::vector<uint8_t> FrameFile = Shape_File(4);
    ShapeFile Frames{FrameFile.data(), int32_t(FrameFile.size())};
    ScenarioClass Scenario;

    World()
    {
        for (int32_t n = 0; n < OVERLAYS; ++n) {
            OverlayTypeClass::Find_Or_Make(("O" + std::to_string(n)).c_str())->Image = &Frames;
        }
        AnimTypeClass* const anim = AnimTypeClass::Find_Or_Make("CELLANIM");
        anim->Image = &Frames;
        OverlayTypeRegistry[31]->Xelorite = true;
        OverlayTypeRegistry[31]->CellAnim = anim;
        OverlayTypeRegistry[32]->Xelorite = true;
        Scen = &Scenario;
    }
};

World* The_World()
{
    static World* world = nullptr;
    if (world == nullptr) {
        world = new World;
        std::atexit([] {
            Scen = nullptr;
            for (int32_t n = 0; n < OverlayTypeRegistry.Count(); ++n) {
                OverlayTypeRegistry[n]->Image = nullptr;
            }
            for (int32_t n = 0; n < AnimTypeRegistry.Count(); ++n) {
                AnimTypeRegistry[n]->Image = nullptr;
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
    if (size < 2) {
        return 0;
    }
    World& world = *The_World();
    world.Scenario.Theater = int8_t(data[0]) % 5 - 1;
    world.Tiles[0]->VariantCount = int8_t(data[1]);
    data += 2;
    size -= 2;

    CellClass cell;
    for (; size >= CELL_BYTES; data += CELL_BYTES, size -= CELL_BYTES) {
        cell.IsoTileTypeIndex = int16_t(Read_LE16(data));
        cell.IsoTileSubIndex = data[2];
        cell.Level = int8_t(data[3]);
        cell.Flags2 = Read_LE16(data + 4);
        cell.OverlayTypeIndex = int16_t(Read_LE16(data + 6));
        cell.OverlayData = data[8];
        cell.MapCoords = Cell(data[9] & 0x3F, data[9] >> 6);

        RGBClass left;
        RGBClass right;
        cell.Radar_Colors(left, right);
        Check(left.Red == right.Red && left.Green == right.Green && left.Blue == right.Blue);
        if (cell.OverlayTypeIndex == -1 && (cell.Flags2 & CELL2_BRIDGE_DECK) == 0) {
            Check(left.Red <= 127 && left.Green <= 127 && left.Blue <= 127);
        }
        cell.Preview_Color();
    }
    return 0;
}
