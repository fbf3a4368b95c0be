// The owner-drawn dialogs' pixel work, each against its reference in the
// same run: blending a rectangle and copying a control's shaded backdrop
// against memcpy of the same bytes; the edit line of 2,048 characters,
// caret at the end, against one Text_Extent of its visible part; a warm
// repaint of a 50-control dialog (one control hovered) against memcpy of
// the dialog's rectangle. "time_ratio" is our time over the reference's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_writer.h"
#include "io/file/ram_file.h"
#include "platform/ddraw/memory_video.h"
#include "platform/ddraw/video_backend.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "platform/win32/win32.h"
#include "platform/win32/window_system.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/edit_painter.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/owner_draw_rows.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"
#include "owner_draw_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// A missing "time_ratio" means that the reference took no measurable time, so there was nothing to
// divide by.
void Report(benchmark::State& state, Clock::duration ours, Clock::duration theirs)
{
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

// Times `work` against memcpy of `bytes` bytes, turn about.
template <class Work>
void Run_Against_Memcpy(benchmark::State& state, size_t bytes, Work work)
{
    // Both buffers are written here, before the clock is first read, so the reference copy does
    // not pay for the first touch of its memory.
    std::vector<uint8_t> source(bytes, 0x5A);
    std::vector<uint8_t> reference(bytes);
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        // The middle reading, t1, ends the work and starts the copy. Timing both in each iteration
        // spreads changes in machine speed over the two sums.
        const auto t0 = Clock::now();
        work();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(reference.data(), source.data(), bytes);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    Report(state, ours, theirs);
}

void BM_Blend_Rect_vs_memcpy(benchmark::State& state)
{
    // Filled once only, so each later iteration blends over the result of the one before. The
    // rectangle sits in the middle of the surface and covers 60,000 pixels, or 120,000 bytes for
    // the copy.
    BSurface surface(640, 480, 2);
    surface.Fill(0x7BEF);
    const TRect<int> rect{170, 140, 300, 200};
    Run_Against_Memcpy(state, size_t(rect.Width) * size_t(rect.Height) * 2,
                       [&] { OwnerDraw_Blend_Rect(rect, surface, 0, 128); });
    state.SetItemsProcessed(int64_t(state.iterations()) * rect.Width * rect.Height);
}
BENCHMARK(BM_Blend_Rect_vs_memcpy);

// Printable ASCII, 8 × 16, every glyph half set.
void Load_Font(BitFont& font)
{
    FontDescription description;
    description.BytesPerRow = 1;
    description.Rows = 16;
    description.LineHeight = 16;
    for (WideChar c = 32; c < 127; ++c) {
        FontGlyph glyph;
        glyph.Code = c;
        glyph.Width = 7;
        // One byte a row for 16 rows. Even codes get 0xAA and odd ones 0x55, so neighbouring
        // characters differ while each row has four bits set.
        glyph.Bitmap.assign(16, uint8_t(0xAA >> (c & 1)));
        description.Glyphs.push_back(glyph);
    }
    std::vector<uint8_t> bytes = Build_Range_Font(description);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    font.Load(file);
}

// Runs with GameFont cleared and GameText set to a local printer. GameText is cleared while the
// printer still lives, and GameFont gets its old value back only after the inner scope has
// destroyed the local font and printer, so neither global is left pointing at a dead local. The
// text must hold at least 36 characters, or taking its tail would throw.
void BM_Edit_Draw_Text_vs_Text_Extent(benchmark::State& state)
{
    BitFont* saved = GameFont;
    GameFont = nullptr;
    {
        BitText printer;
        GameText = &printer;
        BitFont font;
        Load_Font(font);
        std::u16string text;
        for (int i = 0; i < EDIT_TEXT_ROOM; ++i) {
            // 13 and 94 share no factor, so the codes pass through all 94 values from 33 to 126
            // before repeating: 33, 46, 59 and so on. Each of them has a glyph in the font.
            text.push_back(char16_t(33 + (i * 13) % 94));
        }
        BSurface surface(640, 40, 2);
        const TRect<int> line{10, 10, 300, 20};
        // What stays in view at the end: the characters that fit.
        const std::u16string visible = text.substr(text.size() - 36);
        Clock::duration ours{}, theirs{};
        for (auto _ : state) {
            // The rectangle and the first character start afresh in each pass, so no draw begins
            // from a scroll position left by the last one.
            TRect<int> rect = line;
            int32_t first = 0;
            const auto t0 = Clock::now();
            Edit_Draw_Text(surface, rect, text.c_str(), int32_t(text.size()), &font, 0xFFFFFF, first, true, false,
                           true, 0);
            benchmark::ClobberMemory();
            const auto t1 = Clock::now();
            int width = 0;
            font.Text_Extent(visible.c_str(), &width, nullptr);
            benchmark::DoNotOptimize(width);
            const auto t2 = Clock::now();
            ours += t1 - t0;
            theirs += t2 - t1;
        }
        Report(state, ours, theirs);
        GameText = nullptr;
    }
    GameFont = saved;
}
BENCHMARK(BM_Edit_Draw_Text_vs_Text_Extent);


// A control darkens its part of the dialog and bevels it; the hovered one
// gets a frame too.
LRESULT Bench_Control(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // Only painting is replaced; the other messages go on to the procedure the control had before.
    if (message != WM_PAINT) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    RECT rect;
    Window_Rect_In_Parent(window, &rect);
    const TRect<int> box{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    // The backdrop goes down first because it fills the box; the bevel and the frame are drawn
    // over it.
    OwnerDraw_Draw_Shaded_Background(box, window, 96);
    OwnerDraw_Draw_Bevel(*AlternateSurface, box, true, 1, {});
    // A fixed id plays the hovered control, so the extra frame costs the same in each repaint.
    if (GetDlgCtrlID(window) == 7) {
        OwnerDraw_Draw_Frame(*AlternateSurface, box, 1, -1);
    }
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
}

// Draws the background and then marks the dialog as painted. Returning 1 says the message was
// handled; 0 leaves the others to the default handling.
INT_PTR Bench_Dialog(HWND dialog, uint32_t message, WPARAM, LPARAM)
{
    if (message != WM_PAINT) {
        return 0;
    }
    OwnerDraw_Draw_Background(dialog);
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    EndPaint(dialog, &paint);
    return 1;
}

void BM_Warm_Repaint_vs_memcpy(benchmark::State& state)
{
    Screen screen;
    // Set before the dialog is subclassed below, so that its buttons are painted by Bench_Control.
    // Screen's destructor puts the whole table back to its defaults.
    OwnerDrawRows.Owner_Drawn_Button_Proc = Bench_Control;
    DialogTemplate layout;
    layout.Style = WS_CHILD | WS_VISIBLE;
    layout.Width = 100;
    layout.Height = 100;
    for (uint32_t id = 1; id <= 50; ++id) {
        DialogItem item;
        item.Class.Text = u"Button";
        item.Style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
        item.Id = id;
        item.Width = 10;
        item.Height = 10;
        layout.Items.push_back(item);
    }
    const std::vector<uint8_t> image = Write_Dialog_Template(layout);
    HWND dialog = CreateDialogIndirectParamA(nullptr, image.data(), image.size(), MainWindow, Bench_Dialog, 0);
    MoveWindow(dialog, 20, 20, 600, 440, false);
    for (int32_t id = 1; id <= 50; ++id) {
        // Ids count from 1, hence the subtraction: id 7 gives column 1, row 1 and lands at (128,
        // 52); id 50 gives column 4, row 9 and ends at (592, 422), inside the dialog.
        const int32_t column = (id - 1) % 5;
        const int32_t row = (id - 1) / 5;
        MoveWindow(GetDlgItem(dialog, id), 10 + column * 118, 10 + row * 42, 110, 34, false);
    }
    OwnerDraw_Subclass_Dialog(dialog, 0);
    // The first paint makes the saved pictures; the timed ones are warm.
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);

    // Read after the first paint, so that its copies are not counted among those of the timed
    // repaints.
    const int32_t copies = OwnerDraw_Screen_Copies;
    // The dialog is updated before its controls, since a background drawn later would cover them.
    // The reference copies 600 x 440 pixels at two bytes each, 528,000 bytes.
    Run_Against_Memcpy(state, size_t(600) * 440 * 2, [&] {
        InvalidateRect(dialog, nullptr, false);
        UpdateWindow(dialog);
        for (int32_t id = 1; id <= 50; ++id) {
            UpdateWindow(GetDlgItem(dialog, id));
        }
    });
    // Copies to the screen a repaint: the dialog's and each control's.
    state.counters["screen_copies"] =
        benchmark::Counter(double(OwnerDraw_Screen_Copies - copies), benchmark::Counter::kAvgIterations);
    DestroyWindow(dialog);
}
BENCHMARK(BM_Warm_Repaint_vs_memcpy);

void BM_Shaded_Backdrop_vs_memcpy(benchmark::State& state)
{
    Screen screen;
    HWND dialog = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 20, 20, 600, 440, MainWindow, nullptr,
                                  nullptr, nullptr);
    HWND edit = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 40, 40, 300, 200, dialog, nullptr, nullptr,
                                nullptr);
    // These windows do not go through OwnerDraw_Subclass_Dialog, so their records are made by hand
    // before anything is drawn for them.
    OwnerDraw_Make_Record(dialog);
    OwnerDraw_Make_Record(edit);
    OwnerDraw_Draw_Background(dialog);
    // The control's place on the screen: the dialog's (20, 20) plus the control's own (40, 40).
    const TRect<int> rect{60, 60, 300, 200};
    // One call outside the timing, so that first-time work stays out of the measurement.
    OwnerDraw_Draw_Shaded_Background(rect, edit, 96);
    Run_Against_Memcpy(state, size_t(rect.Width) * size_t(rect.Height) * 2,
                       [&] { OwnerDraw_Draw_Shaded_Background(rect, edit, 96); });
    // Destroys the child control along with the dialog, so it needs no call of its own.
    DestroyWindow(dialog);
}
BENCHMARK(BM_Shaded_Backdrop_vs_memcpy);

}  // namespace
