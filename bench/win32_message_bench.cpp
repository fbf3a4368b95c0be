// The window layer's message queue against the plainest code doing the same
// job. "time_ratio" is the layer's time over the reference's.
//  - An idle peek on SDL (dummy driver: it drains SDL's events, then finds
//    nothing) against a bare SDL_PollEvent loop.
//  - 1,000 messages posted and then taken, against a std::deque of the same
//    records.
//  - 1,000 SendMessageA through a window subclassed twice (each layer passes
//    the message on with CallWindowProcA), against calling the same three
//    procedures directly.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <deque>

#include "platform/win32/win32.h"
#include "time_ratio.h"

namespace {

LRESULT Bench_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND Bench_Window()
{
    WNDCLASSA window_class;
    window_class.lpfnWndProc = Bench_Proc;
    window_class.lpszClassName = "Bench";
    RegisterClassA(&window_class);
    return CreateWindowExA(0, "Bench", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr, nullptr,
                           nullptr);
}

// Ratio of the totals, with count items an iteration.
template <typename Ours, typename Reference>
void Compare(benchmark::State& state, int count, Ours ours, Reference reference)
{
    Time_Ratio(state, ours, reference);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_Idle_Peek_vs_SDL_PollEvent(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Reset_Window_Layer();
    if (!Start_Sdl_Window_System()) {
        state.SkipWithError("SDL video unavailable");
        return;
    }
    Bench_Window();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
    constexpr int Peeks = 1000;
    Compare(
        state, Peeks,
        [&msg] {
            for (int i = 0; i < Peeks; ++i) {
                benchmark::DoNotOptimize(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
            }
        },
        [] {
            SDL_Event event;
            for (int i = 0; i < Peeks; ++i) {
                benchmark::DoNotOptimize(SDL_PollEvent(&event));
            }
        });
    Reset_Window_Layer();
}
BENCHMARK(BM_Idle_Peek_vs_SDL_PollEvent)->Unit(benchmark::kMicrosecond);

void BM_Posted_Messages_vs_Deque(benchmark::State& state)
{
    Reset_Window_Layer();
    HWND window = Bench_Window();
    constexpr int Messages = 1000;
    std::deque<MSG> plain;
    MSG msg;
    Compare(
        state, Messages,
        [&] {
            for (int i = 0; i < Messages; ++i) {
                PostMessageA(window, WM_USER, WPARAM(i), 0);
            }
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                benchmark::DoNotOptimize(msg.wParam);
            }
        },
        [&] {
            for (int i = 0; i < Messages; ++i) {
                plain.push_back(MSG{window, WM_USER, WPARAM(i), 0, 0, POINT{}});
            }
            while (!plain.empty()) {
                msg = plain.front();
                plain.pop_front();
                benchmark::DoNotOptimize(msg.wParam);
            }
        });
    Reset_Window_Layer();
}
BENCHMARK(BM_Posted_Messages_vs_Deque)->Unit(benchmark::kMicrosecond);

// The chain's procedures: each layer adds to wParam and passes it down.
WNDPROC Below_Inner = nullptr;
WNDPROC Below_Outer = nullptr;

LRESULT Chain_Base(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return message == WM_USER ? LRESULT(wparam) : DefWindowProcA(window, message, wparam, lparam);
}

LRESULT Chain_Inner(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return CallWindowProcA(Below_Inner, window, message, wparam + 1, lparam);
}

LRESULT Chain_Outer(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return CallWindowProcA(Below_Outer, window, message, wparam + 1, lparam);
}

void BM_Send_Through_Subclasses_vs_Direct_Calls(benchmark::State& state)
{
    Reset_Window_Layer();
    WNDCLASSA window_class;
    window_class.lpfnWndProc = Chain_Base;
    window_class.lpszClassName = "Chain";
    RegisterClassA(&window_class);
    HWND window =
        CreateWindowExA(0, "Chain", "chain", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    Below_Inner = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(&Chain_Inner)));
    Below_Outer = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(&Chain_Outer)));
    constexpr int Sends = 1000;
    // Read through a volatile so the direct calls stay calls.
    WNDPROC volatile direct = &Chain_Outer;
    Compare(
        state, Sends,
        [window] {
            for (int i = 0; i < Sends; ++i) {
                benchmark::DoNotOptimize(SendMessageA(window, WM_USER, WPARAM(i), 0));
            }
        },
        [window, &direct] {
            for (int i = 0; i < Sends; ++i) {
                benchmark::DoNotOptimize(direct(window, WM_USER, WPARAM(i), 0));
            }
        });
    Reset_Window_Layer();
}
BENCHMARK(BM_Send_Through_Subclasses_vs_Direct_Calls)->Unit(benchmark::kMicrosecond);

}  // namespace
