// Twenty white spotlights drawn over an 800 × 600 view of a 16-bit page,
// against a plain loop that scales every pixel of the same twenty
// 255 × 127 rectangles by a fixed 5/4 in RGB565. "time_ratio" is the lights'
// time over the plain loop's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "display/drawing_surface.h"
#include "display/spotlight.h"
#include "display/tactical.h"
#include "game/game_loop.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/memory_video.h"
#include "platform/win32/message_box.h"
#include "time_ratio.h"

namespace {

// Sets up a video mode on an in-memory backend, points the drawing globals at a page and view of
// its own, and times SpotLightClass::Draw_All against Scale_Rect over matching rectangles of the
// same page. Quiet_Box answers message boxes with their default, so that none waits for a click.
// The art is built before the lights are made, and the lights are deleted before it is freed.
int32_t Quiet_Box(HWND, const char*, const char*, uint32_t style)
{
    return Message_Box_Default_Answer(style);
}

constexpr int32_t LIGHTS = 20;
constexpr int32_t LIGHT_WIDTH = 255;
constexpr int32_t LIGHT_HEIGHT = 127;

// Locks the page at the rectangle's corner and scales in place. It doesn't clip, so the caller has
// to keep the rectangle inside the page.
void Scale_Rect(DSurface& page, int32_t left, int32_t top)
{
    auto* pixels = static_cast<uint8_t*>(page.Lock(left, top));
    if (pixels == nullptr) {
        return;
    }
    for (int32_t y = 0; y < LIGHT_HEIGHT; ++y) {
        auto* line = reinterpret_cast<uint16_t*>(pixels + intptr_t(y) * page.Get_Pitch());
        for (int32_t x = 0; x < LIGHT_WIDTH; ++x) {
            const uint32_t p = line[x];
            // Times 5, shifted right by 2, is 5/4 rounded down: 20 becomes 25, while 26 would
            // become 32 and is held at 31 to stay within its five bits.
            const uint32_t r = std::min<uint32_t>(31, ((p >> 11) * 5) >> 2);
            const uint32_t g = std::min<uint32_t>(63, (((p >> 5) & 63) * 5) >> 2);
            const uint32_t b = std::min<uint32_t>(31, ((p & 31) * 5) >> 2);
            line[x] = uint16_t((r << 11) | (g << 5) | b);
        }
    }
    page.Unlock();
}

void BM_White_Spotlights_vs_plain_scale(benchmark::State& state)
{
    Set_Message_Box_Handler(Quiet_Box);
    MemoryVideoBackend display;
    Set_Video_Backend(&display);
    WindowedMode = true;
    if (!Set_Video_Mode(nullptr, 800, 600, 16)) {
        state.SkipWithError("no video mode");
        return;
    }
    DSurface* primary = DSurface::Create_Primary(nullptr);
    auto page = std::make_unique<DSurface>(800, 600, true);
    page->Fill(DSurface::Pack_RGB(90, 100, 110));
    const TRect<int32_t> kept_rect = TacticalRect;
    TacticalRect = TRect<int32_t>(0, 0, 800, 600);
    auto view = std::make_unique<Tactical>();
    view->Set_View_Rect(TacticalRect);
    TacticalMap = view.get();
    DrawingSurface = page.get();
    LastFramesPerSecond = 60;
    SpotLightClass::Build_Art();

    // Lights at their brightest frame, spread over the view; each point's
    // client position is where the plain loop scales.
    std::vector<Point2D> corners;
    for (int32_t i = 0; i < LIGHTS; ++i) {
        const Point2D wanted(100 + (i % 5) * 150, 60 + (i / 5) * 140);
        // The coordinate whose projection is that pixel (TopLeft is 0, 0).
        const int32_t sum = wanted.Y * 256 / 15;
        const int32_t difference = wanted.X * 256 / 30;
        // Solves x + y = sum and x - y = difference. The first light, wanted at 100, 60, has 1024
        // and 853, which gives 938, 85. The divisions drop fractions, so the pixel is projected
        // back below instead of taken from wanted.
        const Coordinate coord((sum + difference) / 2, (sum - difference) / 2, 0);
        auto* light = new SpotLightClass(coord, 64);
        light->Age = 16;
        const Point2D client = Tactical::Coord_To_Pixel(coord) - view->TopLeft;
        // Near an edge the rectangle is shifted, not cut, so the plain loop does the full 255 ×
        // 127 pixels: a client X of 700 gives 572, held at 545.
        corners.emplace_back(std::clamp(client.X - 128, 0, 800 - LIGHT_WIDTH),
                             std::clamp(client.Y - 64, 0, 600 - LIGHT_HEIGHT));
    }
    Time_Ratio(
        state, [] { SpotLightClass::Draw_All(); },
        [&] {
            for (const Point2D& corner : corners) {
                Scale_Rect(*page, corner.X, corner.Y);
            }
        });
    state.SetItemsProcessed(state.iterations() * LIGHTS);

    SpotLightClass::Delete_All();
    SpotLightClass::Free_Art();
    // The globals let go of the page and the view before those are destroyed, so they don't point
    // at freed memory.
    DrawingSurface = nullptr;
    TacticalMap = nullptr;
    view.reset();
    TacticalRect = kept_rect;
    page.reset();
    delete primary;
    Restore_Screen_Mode();
    Set_Video_Backend(nullptr);
    Set_Message_Box_Handler(nullptr);
}
BENCHMARK(BM_White_Spotlights_vs_plain_scale);

}  // namespace
