// A static 1280×1024 frame: the screen's Render (nothing changed, so only the
// cursor, the chain's draw and the blit run) copying the composite page to
// the primary and presenting it headless, against a memcpy of the same page.
// "time_ratio" is the frame's time over memcpy's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "display/mouse.h"
#include "foundation/clock.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/memory_video.h"
#include "time_ratio.h"

namespace {

// Every read of the clock is a frame later, so that every blit presents.
uint32_t Frame_Clock()
{
    static uint32_t now = 0;
    return now += 17;
}

void BM_Static_Frame_1280x1024_vs_memcpy(benchmark::State& state)
{
    MemoryVideoBackend display;
    Set_Video_Backend(&display);
    Set_Clock_Source(Frame_Clock);
    WindowedMode = true;
    if (!Set_Video_Mode(nullptr, 1280, 1024, 16)) {
        state.SkipWithError("no 1280x1024 mode");
        return;
    }
    std::unique_ptr<DSurface> primary(DSurface::Create_Primary(nullptr));
    auto composite = std::make_unique<DSurface>(1280, 1024, true);
    if (primary == nullptr || composite->Get_Bytes_Per_Pixel() != 2) {
        state.SkipWithError("no surfaces");
        return;
    }
    composite->Fill(0x5A5A);
    PrimarySurface = primary.get();
    CompositeSurface = composite.get();
    MouseClass screen;

    const size_t size = 1280 * 1024 * 2;
    std::vector<uint8_t> page(size, 0x5A);
    std::vector<uint8_t> copy(size);
    Time_Ratio(
        state, [&] { screen.Render(); },
        [&] {
            std::memcpy(copy.data(), page.data(), size);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["presents"] = double(display.Presents);
    PrimarySurface = nullptr;
    CompositeSurface = nullptr;
    composite.reset();
    primary.reset();
    Restore_Screen_Mode();
    Set_Clock_Source(nullptr);
    Set_Video_Backend(nullptr);
}
BENCHMARK(BM_Static_Frame_1280x1024_vs_memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
