// Looking up owner-drawn windows' records: OwnerDraw::WindowMap against a
// std::unordered_map keyed by 32-bit handle values, 10^6 look-ups over 1,000
// real windows in a shuffled order. "time_ratio" is the map's time over
// unordered_map's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/win32/win32.h"
#include "time_ratio.h"
#include "ui/dialogs/window_map.h"

namespace {

// The benchmark creates real windows, files an equal record for each in both maps, and then runs
// one precomputed list of look-ups through each map in turn. The window layer is reset before and
// after, so windows don't carry over between runs. Both sides add up the Kind of the records they
// find, which keeps the look-ups from being optimised away.
constexpr int32_t WINDOWS = 1000;
constexpr int32_t LOOKUPS = 1000000;

LRESULT Plain_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

void BM_WindowMap_Find_vs_unordered_map(benchmark::State& state)
{
    Reset_Window_Layer();
    WNDCLASSA window_class;
    window_class.lpfnWndProc = Plain_Proc;
    window_class.lpszClassName = "BenchWindow";
    RegisterClassA(&window_class);
    std::vector<HWND> windows;
    OwnerDraw::WindowMap<OwnerDraw::WindowData> map;
    std::unordered_map<uint32_t, OwnerDraw::WindowData> reference;
    for (int32_t i = 0; i < WINDOWS; ++i) {
        HWND window = CreateWindowExA(0, "BenchWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                      nullptr);
        windows.push_back(window);
        OwnerDraw::WindowData record;
        record.Kind = i;
        map.Insert(window, record);
        // Window i has key i + 1 here in place of its real handle, so keys run from 1 to 1000; the
        // look-up below must add the same 1.
        reference.emplace(uint32_t(i + 1), record);
    }
    std::vector<int32_t> order(LOOKUPS);
    uint32_t x = 0x2468ACE1u;
    // Drawn ahead of the timing so that generating indexes costs neither side anything. These are
    // random draws with repeats, about 1,000 for each window, and the fixed start value gives the
    // same order every run.
    for (int32_t& index : order) {
        x = x * 1664525u + 1013904223u;
        // Dropping the low 8 bits skips the generator's weakest ones and leaves a 24-bit value, so
        // the remainder is 0 to 999 and fits the signed type.
        index = int32_t((x >> 8) % WINDOWS);
    }
    Time_Ratio(
        state,
        [&] {
            int64_t sum = 0;
            for (int32_t index : order) {
                OwnerDraw::WindowData* record = nullptr;
                // The handle comes from the windows list, so this side also pays for one array
                // read that the reference's computed key doesn't need.
                if (map.Find(windows[index], record)) {
                    sum += record->Kind;
                }
            }
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            int64_t sum = 0;
            for (int32_t index : order) {
                const auto found = reference.find(uint32_t(index + 1));
                if (found != reference.end()) {
                    sum += found->second.Kind;
                }
            }
            benchmark::DoNotOptimize(sum);
        });
    state.SetItemsProcessed(int64_t(state.iterations()) * LOOKUPS);
    map.Clear();
    Reset_Window_Layer();
}

BENCHMARK(BM_WindowMap_Find_vs_unordered_map)->Unit(benchmark::kMillisecond);

}  // namespace
