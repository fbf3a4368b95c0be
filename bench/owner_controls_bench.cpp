// The owner-drawn controls against references in the same run: a dialog of
// 30 push buttons and 10 statics painted from cold (no saved backgrounds)
// against memcpy of the controls' rectangles; a trackbar dragged over 100
// steps against the same number of bare WM_HSCROLL sends. "time_ratio" is
// our time over the reference's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/memory_video.h"
#include "platform/ddraw/video_backend.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "platform/win32/win32.h"
#include "platform/win32/window_system.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/owner_draw_rows.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"
#include "owner_draw_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both arguments are totals over the whole run in ticks of the same clock, so the units cancel and
// no conversion is needed. If the reference measured zero ticks, the counter is left out instead
// of dividing by zero.
void Report(benchmark::State& state, Clock::duration ours, Clock::duration theirs)
{
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

// The headless screen with the owner-drawn controls' procedures.
class ControlsScreen : public Screen {
public:
    // The base is built first, so the hooks go in once the main window and the surfaces exist;
    // Screen's destructor releases owner drawing again.
    ControlsScreen() { Install_Owner_Draw_Hooks(); }
};

// Answers WM_PAINT without drawing anything of its own, so the dialog adds no pixel work to that
// of the controls. BeginPaint and EndPaint are still needed: they validate the update region,
// which would otherwise stay due for painting.
INT_PTR Bench_Dialog(HWND dialog, uint32_t message, WPARAM, LPARAM)
{
    if (message != WM_PAINT) {
        return 0;
    }
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    EndPaint(dialog, &paint);
    return 1;
}

HWND Make_Dialog(const std::vector<DialogItem>& items)
{
    DialogTemplate layout;
    layout.Style = WS_CHILD | WS_VISIBLE;
    layout.Width = 100;
    layout.Height = 100;
    layout.Items = items;
    static std::vector<uint8_t> image;
    image = Write_Dialog_Template(layout);
    HWND dialog = CreateDialogIndirectParamA(nullptr, image.data(), image.size(), MainWindow, Bench_Dialog, 0);
    // The template's size only gets the dialog created; this sets it in pixels. It ends at (620,
    // 460), inside the 640 x 480 screen.
    MoveWindow(dialog, 20, 20, 600, 440, false);
    return dialog;
}

DialogItem Item(const char16_t* class_name, uint32_t style, uint32_t id)
{
    DialogItem item;
    item.Class.Text = class_name;
    item.Style = WS_CHILD | WS_VISIBLE | style;
    item.Id = id;
    item.Title.Text = u"Caption";
    item.Width = 10;
    item.Height = 10;
    return item;
}

void BM_Cold_Controls_vs_memcpy(benchmark::State& state)
{
    ControlsScreen screen;
    std::vector<DialogItem> items;
    for (uint32_t id = 1; id <= 40; ++id) {
        items.push_back(id <= 30 ? Item(u"Button", BS_OWNERDRAW, id) : Item(u"Static", SS_CENTER, id));
    }
    HWND dialog = Make_Dialog(items);
    for (int32_t id = 1; id <= 40; ++id) {
        // Five columns 118 apart and rows 42 apart keep the 110 x 30 controls from overlapping: id
        // 7 lands at (128, 52), id 40 at (482, 304).
        MoveWindow(GetDlgItem(dialog, id), 10 + (id - 1) % 5 * 118, 10 + (id - 1) / 5 * 42, 110, 30, false);
    }
    OwnerDraw_Subclass_Dialog(dialog, 0);
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);

    const size_t bytes = size_t(40) * 110 * 30 * 2;
    std::vector<uint8_t> source(bytes, 0x5A);
    std::vector<uint8_t> reference(bytes);
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        for (int32_t id = 1; id <= 40; ++id) {
            // Freed before the clock is read, so each iteration paints from cold and the freeing
            // itself stays out of the ratio.
            OwnerDraw_Free_Background(GetDlgItem(dialog, id));
        }
        const auto t0 = Clock::now();
        for (int32_t id = 1; id <= 40; ++id) {
            HWND control = GetDlgItem(dialog, id);
            // UpdateWindow paints at once, but only if something is invalid; without this call the
            // timed loop would have nothing to paint.
            InvalidateRect(control, nullptr, false);
            UpdateWindow(control);
        }
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(reference.data(), source.data(), bytes);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    Report(state, ours, theirs);
    DestroyWindow(dialog);
}
BENCHMARK(BM_Cold_Controls_vs_memcpy);

void BM_Trackbar_Drag_vs_WM_HSCROLL(benchmark::State& state)
{
    ControlsScreen screen;
    HWND dialog = Make_Dialog({Item(u"msctls_trackbar32", 0, 1)});
    HWND bar = GetDlgItem(dialog, 1);
    MoveWindow(bar, 10, 10, 313, 24, false);
    OwnerDraw_Subclass_Dialog(dialog, 0);
    SendMessageA(bar, TBM_SETRANGE, 0, MAKELPARAM(0u, 100u));
    SendMessageA(bar, TBM_SETPOS, 0, 0);
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7u, 20u));
        // The pointer goes from 9 to 256 in steps of 2 or 3 pixels, because x * 5 / 2 is integer
        // division: x = 1 gives 11, x = 2 gives 14.
        for (uint32_t x = 0; x < 100; ++x) {
            SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9u + x * 5 / 2, 20u));
        }
        SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(7u, 20u));
        // Puts the position back to 0 so that the next iteration drags over the same range; it
        // counts as part of our time.
        SendMessageA(bar, TBM_SETPOS, 0, 0);
        const auto t1 = Clock::now();
        for (uint32_t x = 0; x < 100; ++x) {
            // The low word carries the scroll code and the high word the position, with the bar's
            // handle in LPARAM, as a trackbar reports to its parent.
            SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, x), LPARAM(bar));
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    Report(state, ours, theirs);
    DestroyWindow(dialog);
}
BENCHMARK(BM_Trackbar_Drag_vs_WM_HSCROLL);

}  // namespace
