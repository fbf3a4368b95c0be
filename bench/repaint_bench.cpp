// A forced screen restore of a 1024×768 16-bit hidden page on the headless
// display (background copied onto the page, page shown twice) against two
// memcpys of the page. "time_ratio" is the restore's time over the copies'.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/repaint.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/memory_video.h"
#include "time_ratio.h"

namespace {

void BM_Restore_Screen_1024x768_vs_two_memcpy(benchmark::State& state)
{
    MemoryVideoBackend display;
    Set_Video_Backend(&display);
    WindowedMode = true;
    GameInFocus = true;
    if (!Set_Video_Mode(nullptr, 1024, 768, 16)) {
        state.SkipWithError("no 1024x768 mode");
        return;
    }
    PrimarySurface = DSurface::Create_Primary(nullptr);
    HiddenSurface = new DSurface(1024, 768, true);
    if (PrimarySurface == nullptr || HiddenSurface->DDSurface == nullptr) {
        state.SkipWithError("no surfaces");
        return;
    }
    const size_t size = size_t(HiddenSurface->Get_Pitch()) * 768;
    std::vector<uint8_t> page(size, 0x5A);
    std::vector<uint8_t> copy(size);
    Time_Ratio(
        state, [] { Restore_Screen(true); },
        [&] {
            std::memcpy(copy.data(), page.data(), size);
            benchmark::ClobberMemory();
            std::memcpy(page.data(), copy.data(), size);
            benchmark::DoNotOptimize(page.data());
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    delete HiddenSurface;
    HiddenSurface = nullptr;
    delete PrimarySurface;
    PrimarySurface = nullptr;
    Restore_Screen_Mode();
    Set_Video_Backend(nullptr);
}
BENCHMARK(BM_Restore_Screen_1024x768_vs_two_memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
