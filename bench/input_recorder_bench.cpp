// Recording a session: messages posted to a registered window are taken
// through the recorder (each becomes a 40-byte record in the ring, which
// the worker thread writes to the file), and the recording is flushed.
// The reference takes the same messages with PeekMessageA alone and
// fwrites the same bytes to a file. "time_ratio" is the recorder's time over
// the reference's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/input_recorder.h"
#include "platform/win32/win32.h"

namespace {

HWND Make_Window()
{
    Reset_Window_Layer();
    WNDCLASSA window_class;
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.lpszClassName = "RecorderBench";
    RegisterClassA(&window_class);
    return CreateWindowExA(0, "RecorderBench", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
}

// One pass of a message loop over count posted messages; how many it took.
int32_t Pass(HWND window, int32_t count, bool recorded)
{
    for (int32_t i = 0; i < count; ++i) {
        PostMessageA(window, WM_USER, WPARAM(i), LPARAM(i));
    }
    InputRecorder_Count_Pass();
    MSG msg;
    int32_t taken = 0;
    while (recorded ? InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE)
                    : PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ++taken;
    }
    return taken;
}

void BM_Record_vs_fwrite(benchmark::State& state)
{
    const int32_t per_pass = int32_t(state.range(0));
    constexpr int32_t PASSES = 50;
    const std::string ours_path = "/tmp/input_recorder_bench_" + std::to_string(::getpid()) + ".ipb";
    const std::string reference_path = ours_path + ".ref";
    const HWND window = Make_Window();
    const std::vector<uint8_t> bytes(size_t(per_pass) * INPUT_RECORD_MESSAGE_SIZE, 0x5A);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, reference{};

    for (auto _ : state) {
        if (!InputRecorder_Init(4, 0x19000)) {
            state.SkipWithError("the recorder did not start");
            break;
        }
        InputRecorder_Add_Window(window);
        InputRecorder_Start_Recording(ours_path.c_str());
        const auto t0 = Clock::now();
        for (int32_t p = 0; p < PASSES; ++p) {
            benchmark::DoNotOptimize(Pass(window, per_pass, true));
        }
        InputRecorder_Flush();
        const auto t1 = Clock::now();
        InputRecorder_Shutdown();

        std::FILE* file = std::fopen(reference_path.c_str(), "wb");
        const auto t2 = Clock::now();
        for (int32_t p = 0; p < PASSES; ++p) {
            benchmark::DoNotOptimize(Pass(window, per_pass, false));
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        }
        std::fflush(file);
        const auto t3 = Clock::now();
        std::fclose(file);
        ours += t1 - t0;
        reference += t3 - t2;
    }
    std::remove(ours_path.c_str());
    std::remove(reference_path.c_str());
    Reset_Window_Layer();
    state.SetBytesProcessed(int64_t(state.iterations()) * PASSES * int64_t(bytes.size()));
    if (reference.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(reference.count());
    }
}

BENCHMARK(BM_Record_vs_fwrite)->Arg(20)->Arg(500)->UseRealTime();

}  // namespace
