// The combo box's drop-down and the list box against memcpy of the same
// rectangle in the same run: the drop-down's first paint (its background
// darkened from the dialog's picture) in Mpixel/s, and a list box of 200
// rows in three columns (the item's text, a text, a meter) painted whole.
// "time_ratio" is our time over the reference's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_writer.h"
#include "io/file/ram_file.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/combo_drop.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"
#include "owner_draw_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// The screen with the owner-drawn controls, the drop-down's class and a
// font of 7-pixel characters.
class ListScreen : public Screen {
public:
    // Hooks, window class and font must be in place before Make_Dialog creates and paints a
    // control, so each benchmark declares its ListScreen first.
    ListScreen()
    {
        Install_Owner_Draw_Hooks();
        WNDCLASSA drop;
        drop.lpfnWndProc = ComboDrop_Window_Proc;
        drop.lpszClassName = COMBO_DROP_CLASS;
        RegisterClassA(&drop);
        FontDescription description;
        description.Rows = 10;
        description.LineHeight = 12;
        // Covers codes 0x20 to 0x7A, 91 glyphs, which include every character of the texts shown
        // below.
        for (WideChar code = u' '; code <= u'z'; ++code) {
            FontGlyph glyph;
            glyph.Code = code;
            glyph.Width = 7;
            // One byte for each of the ten rows. The mask clears the lowest bit and leaves seven,
            // as many as the glyph is wide: 'A', 0x41, gives 0x40.
            glyph.Bitmap.assign(10, uint8_t(code & 0xFE));
            description.Glyphs.push_back(glyph);
        }
        Bytes = Build_Range_Font(description);
        RAMFileClass file(Bytes.data(), int32_t(Bytes.size()));
        Font.Load(file);
        // The former font and printer are kept for the destructor to put back, since the globals
        // would otherwise point at members that are gone.
        Saved = GameFont;
        SavedText = GameText;
        GameFont = &Font;
        GameText = &Printer;
    }
    ~ListScreen()
    {
        GameFont = Saved;
        GameText = SavedText;
    }

    // Declared before Font, so the font's image is destroyed after the font.
    std::vector<uint8_t> Bytes;
    BitFont Font;
    BitText Printer;
    BitFont* Saved = nullptr;
    BitText* SavedText = nullptr;
};

// Returning 0 tells the dialog manager that the message was not handled, so its default processing
// applies.
INT_PTR Bench_Dialog(HWND, uint32_t, WPARAM, LPARAM) { return 0; }

// Makes a child dialog of MainWindow with a single control, ID 1, which callers fetch with
// GetDlgItem. `place` holds edges in pixels, not a size: {20, 20, 420, 460} is 400 wide and 440
// high.
HWND Make_Dialog(const char16_t* class_name, uint32_t style, const RECT& place)
{
    DialogTemplate layout;
    layout.Style = WS_CHILD | WS_VISIBLE;
    layout.Width = 100;
    layout.Height = 100;
    DialogItem item;
    item.Class.Text = class_name;
    item.Style = WS_CHILD | WS_VISIBLE | style;
    item.Id = 1;
    item.Width = 10;
    item.Height = 10;
    layout.Items.push_back(item);
    // Static, so the template's bytes outlast this call; the next call replaces them.
    static std::vector<uint8_t> image;
    image = Write_Dialog_Template(layout);
    HWND dialog = CreateDialogIndirectParamA(nullptr, image.data(), image.size(), MainWindow, Bench_Dialog, 0);
    // The template's sizes are in dialog units, which depend on the font, so both windows are set
    // to exact pixel sizes here.
    MoveWindow(dialog, 0, 0, 640, 480, false);
    MoveWindow(GetDlgItem(dialog, 1), place.left, place.top, place.right - place.left, place.bottom - place.top,
               false);
    OwnerDraw_Subclass_Dialog(dialog, 0);
    // Paints the dialog once now, so that this work does not fall into the measured loop.
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    return dialog;
}

// Times `paint` against memcpy of `pixels` 16-bit pixels.
template <class Paint>
void Measure(benchmark::State& state, int64_t pixels, Paint paint)
{
    const size_t bytes = size_t(pixels) * 2;
    // Both buffers are filled here, so their pages are already touched when the first memcpy is
    // timed.
    std::vector<uint8_t> source(bytes, 0x5A);
    std::vector<uint8_t> reference(bytes);
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        paint();
        // Makes the compiler treat the painted pixels as read, so the writes can't be removed or
        // moved past the clock.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(reference.data(), source.data(), bytes);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    const double seconds = std::chrono::duration<double>(ours).count();
    const double reference_seconds = std::chrono::duration<double>(theirs).count();
    if (seconds > 0 && reference_seconds > 0) {
        // Millions of pixels over all iterations: 400 x 440 pixels painted 100 times make 17.6.
        const double total = double(pixels) * double(state.iterations()) / 1e6;
        state.counters["Mpixel_per_s"] = total / seconds;
        state.counters["memcpy_Mpixel_per_s"] = total / reference_seconds;
        state.counters["time_ratio"] = seconds / reference_seconds;
    }
}

void BM_Drop_Down_First_Paint_vs_memcpy(benchmark::State& state)
{
    ListScreen screen;
    HWND dialog = Make_Dialog(u"ComboBox", CBS_DROPDOWNLIST, {20, 20, 420, 460});
    // As large as the dialog and two bytes a pixel. It is handed to the dialog's record and not
    // deleted in this function.
    auto* picture = new BSurface(640, 480, 2);
    picture->Fill(0x7BEF);
    OwnerDraw_Find_Record(dialog)->Set_Background(picture);
    HWND combo = GetDlgItem(dialog, 1);
    for (int i = 0; i < 60; ++i) {
        SendMessageA(combo, ODM_COMBO_ADD_W, 0, LPARAM(u"A drop-down item"));
    }
    SendMessageA(combo, CB_SHOWDROPDOWN, 1, 0);
    HWND drop = OwnerDraw_Find_Record(combo)->DropDown;
    // Without an open list there is no window to paint, so the run is reported as an error and not
    // timed.
    if (drop == nullptr) {
        state.SkipWithError("the list did not open");
        return;
    }
    SendMessageA(drop, WM_NULL, 0, 0);
    OwnerDraw_Find_Record(drop)->ShadeAlpha = 96;
    RECT client{};
    GetClientRect(drop, &client);
    Measure(state, int64_t(client.right) * client.bottom, [&] {
        // Dropping the darkened background before each paint makes every iteration a first paint;
        // otherwise later ones could reuse it and the darkening would not be measured.
        OwnerDraw_Free_Background(drop);
        InvalidateRect(drop, nullptr, false);
        UpdateWindow(drop);
    });
    // Closes the list before the combo box that opened it is destroyed with the dialog.
    SendMessageA(combo, CB_SHOWDROPDOWN, 0, 0);
    DestroyWindow(dialog);
}
BENCHMARK(BM_Drop_Down_First_Paint_vs_memcpy);

void BM_List_200_Rows_3_Columns_vs_memcpy(benchmark::State& state)
{
    ListScreen screen;
    // Tall enough for every row: 200 rows of 14 pixels do not fit a screen,
    // so the list is painted a page at a time down to its end.
    HWND dialog = Make_Dialog(u"ListBox", LBS_NOTIFY, {20, 20, 420, 460});
    HWND list = GetDlgItem(dialog, 1);
    for (int i = 0; i < 200; ++i) {
        SendMessageA(list, ODM_LIST_ADD_W, 0, LPARAM(u"Player name"));
    }
    // Each column is known by its left edge in pixels, and the entries below name their column by
    // the same 150 or 300.
    for (int x : {0, 150, 300}) {
        SendMessageA(list, ODM_LIST_ADD_COLUMN, 0, x);
    }
    OwnerDraw::ListEntry text;
    text.EntryKind = 1;
    text.EntryText = u"Some longer text that is cut short";
    OwnerDraw::ListEntry meter;
    meter.EntryKind = 3;
    for (uint32_t row = 0; row < 200; ++row) {
        // Spreads the meters over different values below 1200: row 171 gives 1197, and row 172
        // wraps to 4.
        meter.EntryValue = int32_t(row * 7 % 1200);
        // The low word picks the column and the high word the row. The same two entries serve all
        // rows; only the meter's value changes.
        SendMessageA(list, ODM_LIST_SET_ENTRY, MAKEWPARAM(150, row), LPARAM(&text));
        SendMessageA(list, ODM_LIST_SET_ENTRY, MAKEWPARAM(300, row), LPARAM(&meter));
    }
    const int32_t height = int32_t(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    GetClientRect(list, &client);
    // Whole rows that fit in one page. The inner max guards the division against a zero height,
    // the outer one keeps the page count below from dividing by zero.
    const int32_t rows = std::max(1, int32_t(client.bottom - 2) / std::max(1, height));
    // Rounded up so that the last rows are painted too: a client 440 high with rows of 14 holds
    // 31, and 200 rows take 7 pages.
    const int32_t pages = (200 + rows - 1) / rows;
    // The client area is counted once per page, so memcpy moves as many pixels as the list paints.
    Measure(state, int64_t(client.right) * client.bottom * pages, [&] {
        for (int32_t page = 0; page < pages; ++page) {
            SendMessageA(list, LB_SETTOPINDEX, WPARAM(page * rows), 0);
            InvalidateRect(list, nullptr, false);
            UpdateWindow(list);
        }
    });
    DestroyWindow(dialog);
}
BENCHMARK(BM_List_200_Rows_3_Columns_vs_memcpy);

}  // namespace
