// Presenting a 1280×1024 16-bit primary page through SDL (dummy driver: the
// texture upload and copy, no real screen) against a memcpy of the same page.
// "time_ratio" is the present's time over memcpy's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/sdl_video.h"
#include "time_ratio.h"

namespace {

void BM_Present_1280x1024_vs_memcpy(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlVideoBackend display;
    if (!display.Open()) {
        state.SkipWithError("SDL video unavailable");
        return;
    }
    Set_Video_Backend(&display);
    IDirectDraw* object = nullptr;
    IDirectDrawSurface* primary = nullptr;
    DDSURFACEDESC desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (DirectDrawCreate(nullptr, &object, nullptr) != DD_OK ||
        object->SetCooperativeLevel(nullptr, DDSCL_NORMAL) != DD_OK ||
        object->SetDisplayMode(1280, 1024, 16) != DD_OK ||
        object->CreateSurface(&desc, &primary, nullptr) != DD_OK) {
        state.SkipWithError("no primary surface");
        return;
    }
    const size_t size = 1280 * 1024 * 2;
    std::vector<uint8_t> page(size, 0x5A);
    std::vector<uint8_t> copy(size);
    Time_Ratio(
        state, [&] { DirectDraw_Present(true); },
        [&] {
            std::memcpy(copy.data(), page.data(), size);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    primary->Release();
    object->Release();
    Set_Video_Backend(nullptr);
}
BENCHMARK(BM_Present_1280x1024_vs_memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
