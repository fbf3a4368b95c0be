// The gadget list and the message list against references in the same run:
// an input pass plus a forced draw of 100 gadgets against a bare walk of
// the same list; a 200-character message into a 640-pixel list, and the
// draw of six translucent lines, against memcpy of the lines' rectangles.
// "time_ratio" is our time over the reference's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/drawing_surface.h"
#include "game/keyboard.h"
#include "graphics/color/palette.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "ui/gadgets/edit.h"
#include "ui/gadgets/gauge.h"
#include "ui/gadgets/text_button.h"
#include "ui/message_list.h"
#include "bench_font.h"
#include "../tests/graphics/convert_helpers.h"

namespace {

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, Clock::duration ours, Clock::duration theirs)
{
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

// A 640 × 480 16-bit page as the drawing surface, the interface scheme over
// it and the font.
class Screen {
public:
    Screen()
    {
        Use_565();
        Load_Bench_Font(Font);
        // In place of the printer's own font, which it frees at the end.
        delete GameFont;
        GameFont = &Font;
        GameText = &Printer;
        DrawingSurface = &Page;
        ColorScheme::TargetSurface = &Page;
        PaletteClass palette;
        Grey = std::make_unique<ColorScheme>("Grey", HSVClass(0, 0, 230), palette, palette, 1, true);
        ColorScheme::TargetSurface = nullptr;
        Keyboard = &Keys;
    }
    ~Screen()
    {
        Keyboard = nullptr;
        DrawingSurface = nullptr;
        GameFont = nullptr;
        GameText = nullptr;
    }

    BitFont Font;
    BitText Printer;
    BSurface Page{640, 480, 2};
    std::unique_ptr<ColorScheme> Grey;
    KeyboardClass Keys;
};

void BM_Gadget_Frame_vs_Walk(benchmark::State& state)
{
    Screen screen;
    std::vector<std::unique_ptr<GadgetClass>> gadgets;
    WideChar fields[25][12] = {};
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t x = i % 10 * 64;
        const int32_t y = i / 10 * 48;
        GadgetClass* gadget = nullptr;
        switch (i % 4) {
        case 0:
            gadget = new TextButtonClass(uint32_t(i + 1), u"Button", 2, x, y, 60, 20);
            break;
        case 1:
            gadget = new GaugeClass(uint32_t(i + 1), x, y, 60, 12);
            break;
        case 2:
            gadget = new EditClass(uint32_t(i + 1), fields[i / 4], 12, 0, x, y, 60);
            break;
        default:
            gadget = new ControlClass(uint32_t(i + 1), x, y, 60, 20, GadgetClass::LEFTPRESS);
            break;
        }
        if (!gadgets.empty()) {
            gadget->Add_Tail(*gadgets.front());
        }
        gadgets.emplace_back(gadget);
    }
    GadgetClass& list = *gadgets.front();
    Clock::duration ours{}, theirs{};
    int32_t walked = 0;
    for (auto _ : state) {
        // A click on the last gadget: the pass asks every one.
        screen.Keys.Put(KeyboardClass::MOUSE_LEFT);
        screen.Keys.Put(9 * 64 + 5);
        screen.Keys.Put(9 * 48 + 5);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(list.Input());
        list.Draw_All(true);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (GadgetClass* g = &list; g != nullptr; g = g->Get_Next()) {
            walked += g->Width;
        }
        benchmark::DoNotOptimize(walked);
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
        screen.Keys.Put(KeyboardClass::RELEASE_BIT | KeyboardClass::MOUSE_LEFT);
        screen.Keys.Put(9 * 64 + 5);
        screen.Keys.Put(9 * 48 + 5);
        list.Input();
    }
    Report(state, ours, theirs);
}
BENCHMARK(BM_Gadget_Frame_vs_Walk);

// The six lines' rectangles of a 640-pixel list, 19 rows each.
constexpr size_t LINE_BYTES = size_t(6) * 640 * 19 * 2;

// Times `ours` against memcpy of the lines' rectangles, on a list set up
// before and after.
template <class Work>
void Against_Line_Copy(benchmark::State& state, Work ours)
{
    std::vector<uint8_t> source(LINE_BYTES, 0x5A);
    std::vector<uint8_t> reference(LINE_BYTES);
    Clock::duration mine{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(reference.data(), source.data(), LINE_BYTES);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        mine += t1 - t0;
        theirs += t2 - t1;
    }
    Report(state, mine, theirs);
    MessageList.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
}

void BM_Add_Message_vs_memcpy(benchmark::State& state)
{
    Screen screen;
    MessageList.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
    std::u16string text;
    for (int i = 0; i < 200; ++i) {
        text.push_back(i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26));
    }
    Against_Line_Copy(state, [&] {
        benchmark::DoNotOptimize(MessageList.Add_Message("Azure", 1, text.c_str(), 0, 0x8000, -1, true));
    });
}
BENCHMARK(BM_Add_Message_vs_memcpy);

void BM_Message_Draw_vs_memcpy(benchmark::State& state)
{
    Screen screen;
    MessageList.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
    for (int i = 0; i < 6; ++i) {
        MessageList.Add_Message(nullptr, i, u"A translucent line of the message list", 0, 0x8000, -1, true);
    }
    Against_Line_Copy(state, [] { MessageList.Draw(); });
}
BENCHMARK(BM_Message_Draw_vs_memcpy);

}  // namespace
