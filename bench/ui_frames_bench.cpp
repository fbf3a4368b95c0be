// The menu-system screens' costs: recording a changed rectangle into a full
// record of 20 (against a plain vector append), copying the recorded
// rectangles to the screen (against memcpy of their union's rows), and the
// shell frame drawn at 1024 × 768 from the generated art pack (against
// memcpy of the screen). "time_ratio" is ours over the reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "content_gen.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "platform/ddraw/memory_video.h"
#include "time_ratio.h"
#include "ui/mapsel/ms_engine.h"
#include "ui/screens/shell_frames.h"
#include "ui/screens/ui_art.h"

namespace {

// Twenty rectangles 30 apart fill the record, then a 21st arrives that touches none of them. With
// step at 3 it spans x 102 to 106, between the neighbours ending at 100 and starting at 120, and
// starts at y 20, below them all. Advancing step moves it to another gap in each iteration.
void BM_Add_Dirty_Rect_full_vs_vector_append(benchmark::State& state)
{
    MSEngine engine;
    std::vector<TRect<int>> plain;
    // Room for 64 is more than the 21 appended, and clear keeps the capacity, so no append in the
    // timed part allocates.
    plain.reserve(64);
    int step = 0;
    Time_Ratio(
        state,
        [&] {
            // Emptied by hand, so that every iteration goes through the same filling and the same
            // overfull call.
            engine.DirtyCount = 0;
            for (int i = 0; i < 20; ++i) engine.Add_Dirty_Rect({i * 30, 0, 10, 10});
            engine.Add_Dirty_Rect({(step++ % 20) * 30 + 12, 20, 4, 4});
            benchmark::DoNotOptimize(engine.DirtyRects[0]);
        },
        NoBetween{},
        [&] {
            plain.clear();
            for (int i = 0; i < 21; ++i) plain.push_back({i * 30, 0, 10, 10});
            benchmark::DoNotOptimize(plain.data());
            // Together with the escaped data pointer, this makes the compiler carry out the
            // appends' writes.
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Add_Dirty_Rect_full_vs_vector_append);

// A headless 1024 × 768 display with its pages.
struct Screen {
    explicit Screen(benchmark::State& state)
    {
        // The backend has to be in place before the mode is set. It is held by pointer to a
        // member, so the destructor detaches it before Display goes away.
        Set_Video_Backend(&Display);
        WindowedMode = true;
        GameInFocus = true;
        if (!Set_Video_Mode(nullptr, 1024, 768, 16)) {
            // Ready stays false on this path, and the benchmarks return on it before they touch a
            // surface.
            state.SkipWithError("no 1024x768 mode");
            return;
        }
        PrimarySurface = DSurface::Create_Primary(nullptr);
        AlternateSurface = new DSurface(1024, 768, true);
        ScreenRect = {0, 0, 1024, 768};
        Ready = PrimarySurface != nullptr;
    }
    ~Screen()
    {
        // Both surfaces go while the mode and the backend still stand, the reverse of the set-up.
        delete AlternateSurface;
        AlternateSurface = nullptr;
        delete PrimarySurface;
        PrimarySurface = nullptr;
        Restore_Screen_Mode();
        Set_Video_Backend(nullptr);
    }
    MemoryVideoBackend Display;
    bool Ready = false;
};

void BM_Flush_vs_memcpy_of_the_union(benchmark::State& state)
{
    Screen screen(state);
    if (!screen.Ready) return;
    BSurface page(1024, 768, 2);
    MSEngine engine;
    std::vector<uint8_t> copy(size_t(1024) * 768 * 2);
    const auto* pixels = static_cast<const uint8_t*>(page.Buffer.Data);
    Time_Ratio(
        state,
        [&] {
            // Recorded anew in every iteration, so the recording is timed along with the flush.
            // The squares lie apart on a diagonal: together 32,768 pixels, about a tenth of their
            // union.
            for (int i = 0; i < 8; ++i) engine.Add_Dirty_Rect({100 + i * 100, 100 + i * 50, 64, 64});
            engine.Flush(page);
        },
        NoBetween{},
        [&] {
            // The union of the eight: 764 × 414 pixels from (100, 100).
            for (int y = 100; y < 514; ++y) {
                // A row is 1024 pixels of 2 bytes, hence 2048, and the left edge at x 100 is 200
                // bytes in.
                std::memcpy(copy.data() + size_t(y) * 2048 + 200, pixels + size_t(y) * 2048 + 200, 764 * 2);
            }
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Flush_vs_memcpy_of_the_union)->Unit(benchmark::kMicrosecond);

void BM_Draw_Shell_1024x768_vs_memcpy(benchmark::State& state)
{
    Screen screen(state);
    if (!screen.Ready) return;
    content::FileList loose, neutral, first, second;
    if (!content::Generate_UI_Art(loose, neutral, first, second)) {
        state.SkipWithError("no art pack");
        return;
    }
    std::vector<MixMember> inner;
    for (const content::GeneratedFile& file : neutral) inner.push_back({file.Name, file.Bytes});
    std::vector<uint8_t> image;
    Build_Mix_Image(inner, {}, image);
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char folder[] = "/tmp/xe_ui_bench_XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/OUTER.MIX";
    // The neutral files sit in an archive that is itself a member of the one written to disk.
    if (!Write_Mix_File(path.c_str(), {{"NEUTRAL.MIX", image}}, {})) {
        state.SkipWithError("no archive");
        return;
    }
    {
        MixFileClass outer(path.c_str(), nullptr);
        outer.Cache();
        // Loaded once ahead of the timing, so the ratio covers the drawing alone.
        Load_Shell_Art();
        BSurface page(1024, 768, 2);
        std::vector<uint8_t> copy(size_t(1024) * 768 * 2);
        const TRect<int> window(0, 0, 1024, 768);
        Time_Ratio(
            state, [&] { Draw_Shell(page, window, false); }, NoBetween{},
            [&] {
                std::memcpy(copy.data(), page.Buffer.Data, copy.size());
                benchmark::ClobberMemory();
            });
        Free_UI_Art();
    }
    // The inner block has ended outer's life by now, and rmdir takes only an empty folder, so the
    // file goes first.
    std::remove(path.c_str());
    ::rmdir(folder);
}
BENCHMARK(BM_Draw_Shell_1024x768_vs_memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
