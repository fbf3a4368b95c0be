// Depth-tested effect lines against the plain software line over the same
// segments on a 16-bit page. "time_ratio" is the effect line's time over the
// plain line's; items are lines.
#include <benchmark/benchmark.h>

#include <chrono>

#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "platform/ddraw/memory_video.h"
#include "platform/win32/message_box.h"

namespace {

// Answers each message box at once with the default for its style, so a box raised during the run
// does not wait for a user.
int32_t Quiet_Box(HWND, const char*, const char*, uint32_t style)
{
    return Message_Box_Default_Answer(style);
}

// The order matters: the benchmark's argument, 0 to 3, is cast straight to this type, so a new
// kind also needs the DenseRange at the bottom widened.
enum class Kind { Solid, Brighten, AntiAliased, Additive };

void BM_Effect_Lines_vs_plain(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    Set_Message_Box_Handler(Quiet_Box);
    MemoryVideoBackend display;
    Set_Video_Backend(&display);
    WindowedMode = true;
    if (!Set_Video_Mode(nullptr, 640, 480, 16)) {
        state.SkipWithError("no video mode");
        return;
    }
    DSurface* primary = DSurface::Create_Primary(nullptr);
    auto* page = new DSurface(640, 400, true);
    // Both buffers cover the same 640 x 400 rectangle as the page, not the 480 rows of the video
    // mode.
    ZBuffer = new ZBufferClass(0, 0, 640, 400);
    ABuffer = new ABufferClass(0, 0, 640, 400);
    const TRect<int> whole(0, 0, 640, 400);
    const RGBClass color(200, 120, 40);

    using clock = std::chrono::steady_clock;
    clock::duration ours{}, reference{};
    int lines = 0;
    for (auto _ : state) {
        // A fan of segments of every slope, short and long.
        for (int i = 0; i < 64; ++i) {
            // Both ends stay inside the page, so clipping never shortens a line. i = 0 runs from
            // (10, 10) down to (600, 390); i = 63 runs from (199, 151) up to (285, 47).
            const Point2D a(10 + i * 3, 10 + (i * 7) % 300);
            const Point2D b(600 - i * 5, 390 - (i * 11) % 350);
            // The clock is read around every single line, so its own cost is in both sums and
            // draws the ratio a little towards 1.
            auto t0 = clock::now();
            switch (kind) {
            case Kind::Solid:
                page->Draw_Line_Special_A(whole, a, b, 0x7BEF, 0, 40, true);
                break;
            case Kind::Brighten:
                page->Draw_Line_Special_B(whole, a, b, 128, 0, 40, false);
                break;
            case Kind::AntiAliased:
                page->Draw_Line_Special_C(whole, a, b, color, 0, 40, false, true, true, true, 0.8f);
                break;
            case Kind::Additive:
                page->Draw_Line_Special_D(whole, a, b, color, 0.8f, 0, 40);
                break;
            }
            auto t1 = clock::now();
            page->Draw_Line_Clipped(whole, a, b, 0x7BEF);
            auto t2 = clock::now();
            ours += t1 - t0;
            reference += t2 - t1;
            ++lines;
        }
        // Reset outside the timed spans, so depths left by one fan do not affect the next.
        ZBuffer->Clear(ZBufferClass::NEUTRAL);
    }
    state.SetItemsProcessed(lines);
    if (reference.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(reference.count());
    }
    delete ZBuffer;
    delete ABuffer;
    ZBuffer = nullptr;
    ABuffer = nullptr;
    delete page;
    delete primary;
    Restore_Screen_Mode();
    // The backend is a local of this function, so the global pointer to it must be dropped before
    // returning, and after the surfaces and the mode that use it are gone.
    Set_Video_Backend(nullptr);
    Set_Message_Box_Handler(nullptr);
}
BENCHMARK(BM_Effect_Lines_vs_plain)->DenseRange(0, 3)->ArgName("kind");

}  // namespace
