// A still 1280×1024 frame of the map view's objects: Draw_Objects over 500
// vehicles standing on the battle world, drawn into a 16-bit page, against
// a memcpy of that page. "time_ratio" is the objects' time over memcpy's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/class_factories.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "platform/ddraw/memory_video.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Stands up to 500 tanks on clear, empty cells of the battle world, aims the map view at its
// middle, and times drawing them into an off-screen page against a memcpy of the page's size. The
// work runs through globals: the video backend, TacticalMap, GameMap's view and DrawingSurface
// must all be set before the timing starts. The world lives in an inner block, so it and the view
// are gone before the surfaces are released and the screen mode is restored.
constexpr int32_t WIDTH = 1280;
constexpr int32_t HEIGHT = 1024;
constexpr int32_t OBJECTS = 500;

void BM_Draw_Objects_1280x1024_500_vs_memcpy(benchmark::State& state)
{
    MemoryVideoBackend display;
    Set_Video_Backend(&display);
    WindowedMode = true;
    // When the mode can't be set, no surface exists yet, so unhooking the backend is all the
    // undoing needed.
    if (!Set_Video_Mode(nullptr, WIDTH, HEIGHT, 16)) {
        state.SkipWithError("no 1280x1024 mode");
        Set_Video_Backend(nullptr);
        return;
    }
    std::unique_ptr<DSurface> primary(DSurface::Create_Primary(nullptr));
    auto page = std::make_unique<DSurface>(WIDTH, HEIGHT, true);
    {
        TestWorld world("battle");
        UnitTypeClass* const tank = world.Type<UnitTypeClass>("TANK");
        // The memcpy size further down counts two bytes per pixel, so a page of any other depth is
        // refused.
        if (!world.Loaded() || tank == nullptr || primary == nullptr || page->Get_Bytes_Per_Pixel() != 2) {
            state.SkipWithError("no world or surfaces");
        } else {
            Register_Class_Factories();
            world.Clear_Vehicles();
            world.Clear_Infantry();
            std::vector<std::unique_ptr<UnitClass>> units;
            HouseClass* const house = world.House("Azure");
            const int32_t columns = world.Picture().Geometry.Columns;
            const int32_t cells = columns * world.Picture().Geometry.Rows;
            // Walks the cells row by row: with 100 columns, i = 205 is column 5 of row 2. It stops
            // at 500 units or when the cells run out, so fewer may stand there.
            for (int32_t i = 0; i < cells && int32_t(units.size()) < OBJECTS; ++i) {
                const int32_t col = i % columns;
                const int32_t row = i / columns;
                if (world.Cell(col, row).FirstObject != nullptr || world.Cell(col, row).LandType != LAND_CLEAR) {
                    continue;
                }
                auto unit = std::make_unique<UnitClass>(tank, house);
                // Only a placed unit moves into the list; one that can't be placed is destroyed at
                // the end of this pass.
                if (world.Place(*unit, col, row)) {
                    units.push_back(std::move(unit));
                }
            }
            Tactical view;
            TacticalMap = &view;
            GameMap.Set_View_Dimensions(0, 0, WIDTH, HEIGHT);
            view.Set_Tactical_Position(world.Cell(columns / 2, world.Picture().Geometry.Rows / 2).Center_Coord());
            view.AI();
            Surface* const kept = DrawingSurface;
            DrawingSurface = page.get();
            // 1280 * 1024 * 2 = 2,621,440 bytes.
            const size_t size = size_t(WIDTH) * HEIGHT * 2;
            std::vector<uint8_t> still(size, 0x5A);
            std::vector<uint8_t> copy(size);
            Time_Ratio(
                state,
                [&] {
                    view.Draw_Objects(true);
                    benchmark::ClobberMemory();
                },
                [&] {
                    std::memcpy(copy.data(), still.data(), size);
                    benchmark::DoNotOptimize(copy.data());
                    benchmark::ClobberMemory();
                });
            // Reports the number of units really placed, which can be below OBJECTS.
            state.counters["objects"] = double(units.size());
            // Both globals are put back while the page and the view still exist, as the view dies
            // with this block.
            DrawingSurface = kept;
            TacticalMap = nullptr;
            // Units leave the map before they are destroyed, and both happen while the world is
            // still alive.
            for (auto& unit : units) {
                unit->Remove_From_Map();
            }
            units.clear();
            Revoke_Class_Factories();
        }
    }
    page.reset();
    primary.reset();
    Restore_Screen_Mode();
    // The backend is a local of this function, so the global pointer to it must be cleared before
    // returning.
    Set_Video_Backend(nullptr);
}
BENCHMARK(BM_Draw_Objects_1280x1024_500_vs_memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
