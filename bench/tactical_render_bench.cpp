// The map view's render against the copies it stands for: an unchanged
// 1280 x 1024 frame against memcpy of the frame, a 10-pixel scroll against
// memmove of it, and a forced redraw of the battle world against bare
// Draw_Tile calls over the same cells. "time_ratio" is ours over the
// reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/display.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "graphics/surface/dsurface.h"
#include "map/cell.h"
#include "map/map.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Measures three kinds of map view frame, each in its own battle world: one where nothing changed,
// one shifted sideways, and one drawn afresh. Each benchmark renders once before timing, so the
// first build-up of the view stays out of the figures. The view is reached through globals such as
// TacticalMap, GameMap and DrawingSurface, which the timed code changes and steers by.
constexpr int32_t WIDTH = 1280;
constexpr int32_t HEIGHT = 1024;

void BM_StillFrame(benchmark::State& state)
{
    TestWorld world("battle");
    world.Render(WIDTH, HEIGHT);
    std::vector<uint16_t> from(size_t(WIDTH) * HEIGHT, 0x1234);
    std::vector<uint16_t> to(from.size());
    Time_Ratio(
        state, [&] { world.Render(WIDTH, HEIGHT); },
        [&] {
            std::memcpy(to.data(), from.data(), from.size() * 2);
            benchmark::DoNotOptimize(to.data());
        });
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond);

void BM_ScrollTenPixels(benchmark::State& state)
{
    TestWorld world("battle");
    world.Render(WIDTH, HEIGHT);
    std::vector<uint16_t> frame(size_t(WIDTH) * HEIGHT, 0x1234);
    int32_t step = 10;
    Time_Ratio(
        state,
        [&] {
            const Point2D centre = TacticalMap->Get_Tactical_Centre();
            TacticalMap->Set_Tactical_Centre(Point2D(centre.X + step, centre.Y));
            // The sign flips after each call, so the view swings between two places, say 600 and
            // 610, instead of drifting across the map.
            step = -step;
            world.Render(WIDTH, HEIGHT);
        },
        [&] {
            // Source and target overlap, which memmove allows and memcpy does not. Reading starts
            // 10 pixels in, so 10 fewer are moved to stay inside the buffer.
            std::memmove(frame.data(), frame.data() + 10, (frame.size() - 10) * 2);
            benchmark::DoNotOptimize(frame.data());
        });
}
BENCHMARK(BM_ScrollTenPixels)->Unit(benchmark::kMillisecond);

void BM_ForcedRedraw(benchmark::State& state)
{
    TestWorld world("battle");
    world.Render(WIDTH, HEIGHT);
    const TRect<int32_t> view = TacticalRect;
    Time_Ratio(
        state,
        [&] {
            // Without this flag the render would be the unchanged frame that BM_StillFrame times.
            GameMap.Flag_To_Redraw(2);
            world.Render(WIDTH, HEIGHT);
        },
        [&] {
            Surface* const kept = DrawingSurface;
            DrawingSurface = TileSurface;
            const TRect<int32_t> bounds = TheMap.CellBounds;
            for (int32_t y = bounds.Y; y < bounds.Bottom(); ++y) {
                for (int32_t x = bounds.X; x < bounds.Right(); ++x) {
                    const Cell cell(x, y);
                    // The bounds are a rectangle that may hold cells outside the map, so each is
                    // tested before TheMap is indexed.
                    if (!TheMap.In_Map(cell)) continue;
                    Point2D p;
                    TacticalMap->Coord_To_Client(Coordinate(x * 256, y * 256, 0), p);
                    // Cells a little outside the view are still drawn: p.X = -60 is kept and -61
                    // skipped. The point is taken at height 0.
                    if (p.X < -60 || p.X > view.Width + 60 || p.Y < -300 || p.Y > view.Height + 30) continue;
                    TheMap[cell]->Draw_Tile(Point2D(p.X - 30, p.Y), view);
                }
            }
            // Put back at the end of each call, so the next render finds the surface it had
            // before.
            DrawingSurface = kept;
        });
}
BENCHMARK(BM_ForcedRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
