// The idle message pump, as every frame and every polling loop runs it, over
// the SDL window system (dummy driver) with the main window up, against a
// bare SDL_PollEvent loop that finds nothing either. "time_ratio" is the
// pump's time over the bare loop's.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "app/main_window.h"
#include "app/message_pump.h"
#include "graphics/surface/ddraw_setup.h"
#include "platform/win32/win32.h"

namespace {

void BM_Idle_Message_Pump_vs_SDL_PollEvent(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Reset_Window_Layer();
    if (!Start_Sdl_Window_System()) {
        state.SkipWithError("SDL video unavailable");
        return;
    }
    WindowedMode = true;
    Create_Main_Window(nullptr, SW_SHOWNORMAL, 640, 480);
    // What the window's creation left waiting.
    Message_Pump();
    using clock = std::chrono::steady_clock;
    clock::duration ours{};
    clock::duration reference{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        Message_Pump();
        const auto t1 = clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            benchmark::DoNotOptimize(event.type);
        }
        const auto t2 = clock::now();
        ours += t1 - t0;
        reference += t2 - t1;
    }
    if (reference.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(reference.count());
    }
    DestroyWindow(MainWindow);
    Release_Main_Window_Display();
    Stop_Sdl_Window_System();
    Reset_Window_Layer();
    WindowedMode = false;
}
BENCHMARK(BM_Idle_Message_Pump_vs_SDL_PollEvent);

}  // namespace
