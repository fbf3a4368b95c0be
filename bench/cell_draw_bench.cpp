// The cell passes (tile, raised part, overlay, overlay shadow) over 40 x 40
// cells, every third with an overlay, with drawing calls that do nothing,
// against a plain loop that hands the same calls the same cells' fields.
// "time_ratio" is our time over the plain loop's; "ns_per_cell" ours per
// cell.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/shape/shape_writer.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"
#include "rules/overlay_type.h"
#include "time_ratio.h"

namespace {

// Runs the real cell drawing methods with the CellDraws hooks pointed at stubs that only count, so
// the time measured is that of choosing and preparing the draws. The reference calls the same
// stubs directly with arguments worked out in the loop. The hooks and ClearTile are globals, set
// before timing and put back at the end, and the cells, overlays and converter are locals linked
// by raw pointers.
constexpr int32_t SIDE = 40;
constexpr int32_t CELLS = SIDE * SIDE;
// Gives the stubs a visible effect; both sides add to it, and it is read once after the timing.
int64_t Calls = 0;

// An overlay type that only draws: its COM faces answer trivially.
struct BenchOverlay : OverlayTypeClass {
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AbstractClass::QueryInterface(iid, object);
    }
    // The counts are constant because a unique_ptr owns each overlay, so Release must not delete
    // it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

void No_Shape(Surface*, ConvertClass*, const ShapeFile*, int32_t, const Point2D*, const TRect<int>*, ShapeFlags,
              const uint8_t*, int32_t, int32_t, int32_t, const ShapeFile*, int32_t, int32_t, int32_t)
{
    ++Calls;
}

void No_SubTile(IsometricTileTypeClass&, LightConvertClass*, int32_t, Surface*, int32_t, int32_t, const TRect<int>&,
                int32_t, int32_t, bool, int32_t, bool, bool, bool, uint16_t)
{
    ++Calls;
}

void No_Raised_Part(IsometricTileTypeClass&, int32_t, Surface*, int32_t, int32_t, const TRect<int>&, int32_t)
{
    ++Calls;
}

std::vector<uint8_t> One_Tile()
{
    TileImage tile;
    TileSubTileImage sub;
    Default_SubTile_Box(0, 0, 1, sub.X, sub.Y);
    sub.Pixels.assign(900, 1);
    tile.SubTiles = {sub};
    std::vector<uint8_t> out;
    Build_Tile_Image(tile, out);
    return out;
}

std::vector<uint8_t> Overlay_Shape()
{
    // Eight frames make two halves: OverlayData picks from frames 0 to 3, and the reference draws
    // its shadow from frame 8 / 2 = 4.
    std::vector<ShapeFrameImage> frames(8);
    for (ShapeFrameImage& frame : frames) {
        frame.Width = 24;
        frame.Height = 12;
        frame.Pixels.assign(24 * 12, 1);
    }
    std::vector<uint8_t> out;
    Build_Shape_Image(24, 12, frames, out);
    return out;
}

void BM_Cell_Passes_vs_plain_loop(benchmark::State& state)
{
    // Both images stay in locals for the whole benchmark, so the raw pointers passed on below
    // remain valid.
    const std::vector<uint8_t> tile_file = One_Tile();
    const std::vector<uint8_t> shape_file = Overlay_Shape();
    ShapeFile shape(shape_file.data(), int32_t(shape_file.size()));
    const int32_t saved_clear = ClearTile;
    ClearTile = 0;
    auto tile = std::make_unique<IsometricTileTypeClass>(0, -9, 0, "clear01", false);
    tile->Take_Image(tile_file.data(), int32_t(tile_file.size()), false);
    tile->VariantCount = 4;
    std::vector<std::unique_ptr<OverlayTypeClass>> overlays;
    // Four overlays cover the type indices 0 to 3 given to cells below; they share one shape, and
    // the even ones draw flat.
    for (int32_t i = 0; i < 4; ++i) {
        overlays.push_back(std::make_unique<BenchOverlay>());
        overlays.back()->Image = &shape;
        overlays.back()->DrawFlat = i % 2 == 0;
    }
    // From here until CellDraws is reset, cell drawing through these hooks ends in the counting
    // stubs.
    CellDraws.Shape = No_Shape;
    CellDraws.SubTile = No_SubTile;
    CellDraws.Raised_Part = No_Raised_Part;

    // Cells off the map, lit already, through a converter that is never
    // drawn with.
    BSurface screen(8, 8, 2);
    PaletteClass palette;
    LightConvertClass converter(palette, palette, screen, 1000, 1000, 1000, false, nullptr, 1);
    LightConvertClass* const lit = &converter;
    std::vector<CellClass> cells(CELLS);
    for (int32_t i = 0; i < CELLS; ++i) {
        CellClass& cell = cells[size_t(i)];
        // Lays the cells out in rows of 40, so cell 85 gets the coordinates (5, 2).
        cell.MapCoords = Cell(int16_t(i % SIDE), int16_t(i / SIDE));
        cell.LightConvert = lit;
        cell.IsoTileTypeIndex = i % 5 == 0 ? CellClass::CLEAR_TILE : 0;
        cell.Level = int8_t(i % 3);
        // Cells 0, 3, 6 and so on up to 1599 get an overlay, 534 in all. Level is i % 3 as well,
        // so overlays stand only on level 0.
        if (i % 3 == 0) {
            // The same remainder picks type and frame: cell 6 gets type 2 and frame 2.
            cell.OverlayTypeIndex = i % 4;
            cell.OverlayData = uint8_t(i % 4);
        }
    }
    const TRect<int32_t> window(0, 0, 1280, 900);
    const auto point = [](const CellClass& cell) {
        // A step along X moves 30 right and 15 down, a step along Y 30 left and 15 down. Cell (5,
        // 2) lands at (690, 105); the far corner (39, 39) lands at (600, 1170), below the 900-high
        // window.
        return Point2D((cell.MapCoords.X - cell.MapCoords.Y) * 30 + 600, (cell.MapCoords.X + cell.MapCoords.Y) * 15);
    };

    // Adds up our side's time separately, since a ratio alone cannot give nanoseconds per cell.
    std::chrono::steady_clock::duration ours{};
    Time_Ratio(
        state,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            for (CellClass& cell : cells) {
                cell.Draw_Tile(point(cell), window);
                cell.Draw_Tile_Extra(point(cell), window);
                // An index of -1 marks a cell without an overlay, and the reference makes the same
                // test.
                if (cell.OverlayTypeIndex != -1) {
                    cell.Draw_Overlay(point(cell), window);
                    cell.Draw_Overlay_Shadow(point(cell), window);
                }
            }
            ours += std::chrono::steady_clock::now() - start;
        },
        [&] {
            for (CellClass& cell : cells) {
                const Point2D at = point(cell);
                // Each level raises the tile by 15 pixels, so a cell on level 2 is drawn 30
                // higher.
                No_SubTile(*tile, cell.LightConvert, cell.IsoTileSubIndex, DrawingSurface, at.X,
                           at.Y - 15 * cell.Level, window, cell.Level, cell.DrawIntensity, true, 0, false, false,
                           false, 0);
                if (cell.OverlayTypeIndex != -1) {
                    const ShapeFile* image = overlays[size_t(cell.OverlayTypeIndex)]->Image;
                    const Point2D overlay_at(at.X + 30 - window.X, at.Y - 15 * cell.Level - window.Y);
                    No_Shape(DrawingSurface, cell.LightConvert, image, cell.OverlayData, &overlay_at, &window,
                             ShapeFlags(0x4E00), nullptr, -2, 2, cell.DrawIntensity, nullptr, 0, 0, 0);
                    // The shadow uses one fixed frame, whatever the cell's OverlayData, and a
                    // fixed intensity of 1000.
                    No_Shape(DrawingSurface, cell.LightConvert, image, image->Get_Frame_Count() / 2, &overlay_at,
                             &window, ShapeFlags(0x4601), nullptr, -2, 0, 1000, nullptr, 0, 0, 0);
                }
            }
        });
    benchmark::DoNotOptimize(Calls);
    state.SetItemsProcessed(int64_t(state.iterations()) * CELLS);
    // Guards the division below against a run without iterations.
    if (state.iterations() > 0) {
        state.counters["ns_per_cell"] =
            double(std::chrono::duration_cast<std::chrono::nanoseconds>(ours).count()) /
            (double(state.iterations()) * CELLS);
    }

    // Replaces the stubs with the hooks of a default-built CellDrawCalls, so later drawing in this
    // process no longer reaches them.
    CellDraws = CellDrawCalls{};
    // The overlays only borrow the shared shape, so they let go of it before they are destroyed.
    for (auto& overlay : overlays) {
        overlay->Image = nullptr;
    }
    // The converter is likewise a borrowed local, detached before the cells are destroyed.
    for (CellClass& cell : cells) {
        cell.LightConvert = nullptr;
    }
    ClearTile = saved_clear;
}

BENCHMARK(BM_Cell_Passes_vs_plain_loop);

}  // namespace
