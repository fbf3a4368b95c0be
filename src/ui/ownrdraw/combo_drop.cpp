/*
 * Runs the window that shows an open combo box's list: hit tests, highlight, scrolling, painting
 * and closing. The items stay in the combo box named by ComboDrop_Master and are asked for by
 * message, while the window's owner-draw record holds the scroll position, the hot item and the
 * scroll bar. A message normally passes Refresh_Bar first, then its own case, and on the default
 * path Manage_Bar, which makes or removes the bar. Painting goes to AlternateSurface and is then
 * copied to the screen. A click stores the choice in the combo box, asks it to close the list and
 * posts the notice to the dialog.
 */
#include "ui/ownrdraw/combo_drop.h"

#include <algorithm>

#include "app/surfaces.h"
#include "game/input_recorder.h"
#include "game/main_loop.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win32.h"
#include "rules/rules.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/combo_box.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/list_box.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_rows.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/tab.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

constexpr uintptr_t CAPTURE_TIMER = 0;
// Milliseconds between two renewals of the mouse capture.
constexpr uint32_t CAPTURE_PERIOD = 20;
// The dialog control that shows an item's help text; a dialog without it gets none.
constexpr int32_t HELP_LINE_ID = 1685;
constexpr int32_t ITEM_TEXT_LIMIT = 127;
// Items from this index on get no swatch, which bounds the index into ItemColours.
constexpr int32_t SWATCHES = 50;

// One reading of the sizes, taken anew where needed because items and window can change between
// messages. Width leaves the scroll bar out, since the window is narrowed to make room for it.
struct Geometry {
    int32_t ItemHeight;
    int32_t Count;
    int32_t Width;
    int32_t Height;
    // n − H / h: the largest top index.
    int32_t LastTop;
};

// Sends messages to the combo box and so can run other code; Manage_Bar and Set_Top look their
// record up again afterwards for that reason.
Geometry Measure(HWND window)
{
    HWND master = ComboDrop_Master;
    Geometry g{};
    // At least 1, because the height is a divisor below and in the hit tests; a missing combo box
    // or an error reply of -1 also ends up as 1.
    g.ItemHeight = master != nullptr ? std::max(1, int32_t(SendMessageA(master, CB_GETITEMHEIGHT, 0, 0))) : 1;
    g.Count = master != nullptr ? std::max(0, int32_t(SendMessageA(master, CB_GETCOUNT, 0, 0))) : 0;
    RECT client{};
    GetClientRect(window, &client);
    g.Width = client.right - client.left;
    g.Height = client.bottom - client.top;
    // Ten items of height 16 in a window 100 high: 100 / 16 is 6 whole rows, so the last top is 4.
    // With three items it is -3, so users of the value must treat anything below 0 as 0.
    g.LastTop = g.Count - g.Height / g.ItemHeight;
    return g;
}

// The product is taken in 64 bits so that a long list cannot overflow it. Items that fill the
// height exactly need no bar.
bool Needs_Bar(const Geometry& g) { return int64_t(g.Count) * g.ItemHeight > g.Height; }

// The bar's positions are top indexes themselves, from 0 to LastTop, so WM_VSCROLL can use the
// position it reads back without converting it.
void Set_Bar_Range(HWND bar, const Geometry& g, int32_t top)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, g.LastTop);
    info.nPos = top;
    SendMessageA(bar, SBM_SETSCROLLINFO, 0, LPARAM(&info));
}

// The drop-down's rectangle in its dialog's client coordinates.
RECT Rect_In_Dialog(HWND window, HWND dialog)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(dialog, &corner);
    return RECT{corner.x, corner.y, corner.x + (rect.right - rect.left), corner.y + (rect.bottom - rect.top)};
}

// Sets the outer size, while the callers pass client sizes; the two agree as long as the window
// has no border of its own.
void Resize(HWND window, int32_t width, int32_t height)
{
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

// Before a message: an existing bar follows the items and the top.
void Refresh_Bar(HWND window)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr || record->Partner == nullptr || !IsWindow(record->Partner)) {
        return;
    }
    HWND bar = record->Partner;
    // Read before Measure, whose messages could change the records.
    const int32_t top = record->TopItem;
    Set_Bar_Range(bar, Measure(window), top);
    // The bar is a sibling of the drop-down in the dialog, not its child, so its place in front
    // has to be asked for.
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Puts the bar over the right edge of the drop-down and then narrows the drop-down by the same
// width, so that the two together cover the old rectangle. Without a bar window nothing changes,
// and the next Manage_Bar tries again.
void Create_Bar(HWND window, HWND dialog, const Geometry& g)
{
    const RECT place = Rect_In_Dialog(window, dialog);
    HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT,
                               place.right - OWNER_DRAW_ARROW_WIDTH, place.top, OWNER_DRAW_ARROW_WIDTH, g.Height,
                               dialog, nullptr, nullptr, nullptr);
    if (bar == nullptr) {
        return;
    }
    OwnerDraw_Subclass_Window(bar, 0);
    if (OwnerDraw::WindowData* own = OwnerDraw_Find_Record(bar); own != nullptr) {
        own->Owner = window;
    }
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    // Set before Resize: resizing sends messages to the drop-down, whose default path reaches
    // Manage_Bar, and an empty Partner there would make a second bar.
    record->Partner = bar;
    record->ScrollWidth = OWNER_DRAW_ARROW_WIDTH;
    // g was measured before the narrowing, but the range depends on count and height alone, which
    // stay the same.
    Set_Bar_Range(bar, g, record->TopItem);
    Resize(window, g.Width - OWNER_DRAW_ARROW_WIDTH, g.Height);
    ShowWindow(bar, SW_SHOW);
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    InvalidateRect(bar, nullptr, false);
    UpdateWindow(bar);
    SendMessageA(bar, ODM_SET_TOP_WINDOW, 0, 1);
    SendMessageA(bar, ODM_RETURN_CAPTURE, 0, 1);
    const RECT under = Rect_In_Dialog(window, dialog);
    // Takes the area under the drop-down out of the dialog's update region, so that the dialog is
    // not asked to repaint it.
    ValidateRect(dialog, &under);
}

// With widen the drop-down gets the bar's width back; Close passes false because the window is
// about to go.
void Destroy_Bar(HWND window, bool widen)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr || record->Partner == nullptr) {
        return;
    }
    HWND bar = record->Partner;
    const int32_t width = record->ScrollWidth;
    // Cleared before the bar is destroyed, so that code running meanwhile does not find a dying
    // window in the record. The width was saved above for the widening.
    record->Partner = nullptr;
    record->ScrollWidth = 0;
    if (IsWindow(bar)) {
        // Its WM_NCDESTROY takes it out of the owner-draw tables.
        DestroyWindow(bar);
    }
    OwnerDraw_Forget_Window(bar);
    if (widen) {
        RECT client{};
        GetClientRect(window, &client);
        // A client rectangle starts at 0, 0, so its right and bottom are its width and height.
        Resize(window, client.right + width, client.bottom);
        if (HWND dialog = GetParent(window); dialog != nullptr) {
            const RECT under = Rect_In_Dialog(window, dialog);
            ValidateRect(dialog, &under);
        }
    }
}

// After a message: a bar while the items do not fit, none while they do.
void Manage_Bar(HWND window)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    HWND dialog = GetParent(window);
    if (record == nullptr || dialog == nullptr || !IsWindow(window)) {
        return;
    }
    const Geometry g = Measure(window);
    record = OwnerDraw_Find_Record(window);
    // A bar that is no longer needed still stays while Suspended is not zero; a later message
    // removes it.
    if (Needs_Bar(g) && record->Partner == nullptr) {
        Create_Bar(window, dialog, g);
    } else if (!Needs_Bar(g) && record->Partner != nullptr && record->Suspended == 0) {
        Destroy_Bar(window, true);
    }
}

// The common end of most messages. Teardown and WM_VSCROLL pass manage as false, so that no bar is
// made or destroyed in the middle of them.
LRESULT Default(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam, bool manage = true)
{
    if (manage) {
        Manage_Bar(window);
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// The item under a client point, or -1 outside the window or with an empty list. The right and
// bottom edges already count as outside.
int32_t Item_At(HWND window, LPARAM lparam)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    const Geometry g = Measure(window);
    const int32_t x = GET_X_LPARAM(lparam);
    const int32_t y = GET_Y_LPARAM(lparam);
    if (x < 0 || x >= g.Width || y < 0 || y >= g.Height || g.Count <= 0) {
        return -1;
    }
    const int32_t top = record != nullptr ? record->TopItem : 0;
    // The clamp gives the space below the last whole row to the last item: with height 100, rows
    // of 16, top 4 and ten items, y = 99 gives 6 + 4 = 10, which becomes 9.
    return std::clamp(y / g.ItemHeight + top, 0, g.Count - 1);
}

// Brings the wanted index into 0 to LastTop and repaints when it changed; with LastTop 4 a wish
// for 7 gives 4. The bar is not moved here: Refresh_Bar copies TopItem to it before a later
// message.
void Set_Top(HWND window, WPARAM wparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    const Geometry g = Measure(window);
    if (record == nullptr) {
        return;
    }
    record = OwnerDraw_Find_Record(window);
    int32_t top = std::max(0, int32_t(wparam));
    top = g.LastTop <= 0 ? 0 : std::min(top, g.LastTop);
    if (top != record->TopItem) {
        record->TopItem = top;
        InvalidateRect(window, nullptr, false);
    }
}

// Makes the item under the mouse the hot one and shows its help text. Off the items the old
// highlight and text stay, and moving within one item causes no repaint.
void Follow_Mouse(HWND window, LPARAM lparam)
{
    const int32_t item = Item_At(window, lparam);
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (item < 0 || record == nullptr) {
        return;
    }
    if (item != record->HotItem) {
        InvalidateRect(window, nullptr, false);
    }
    record->HotItem = item;
    HWND dialog = GetParent(window);
    HWND line = dialog != nullptr ? GetDlgItem(dialog, HELP_LINE_ID) : nullptr;
    if (line == nullptr) {
        return;
    }
    const WideString text = Control_Help_Text(dialog, ComboDrop_Master, item);
    // An item without help leaves the earlier text standing.
    if (!text.Is_Empty()) {
        SendMessageA(line, ODM_SET_TEXT_W, 0, LPARAM(text.Peek()));
    }
}

// The combo box closes the list, and with it this window.
void Close(HWND window)
{
    Destroy_Bar(window, false);
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    if (HWND master = ComboDrop_Master; master != nullptr) {
        SendMessageA(master, CB_SHOWDROPDOWN, 0, 0);
    }
}

// The window holds the capture, so clicks on the bar and outside the list arrive here too. A click
// on the bar is passed on, one on an item selects and closes, and one elsewhere just closes.
LRESULT Click(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    const Geometry g = Measure(window);
    const int32_t x = GET_X_LPARAM(lparam);
    const int32_t y = GET_Y_LPARAM(lparam);
    const int32_t bar_width = record != nullptr ? record->ScrollWidth : 0;
    // The bar's strip starts beyond the narrowed client area. With Width 182 and ScrollWidth 18, x
    // from 183 to 199 belongs to the bar and 182 still to the list.
    if (record != nullptr && record->Partner != nullptr && x > g.Width && x < g.Width + bar_width && y > 0 &&
        y < g.Height) {
        // The bar's own coordinates.
        POINT point{x, y};
        ClientToScreen(window, &point);
        ScreenToClient(record->Partner, &point);
        SendMessageA(record->Partner, message, wparam, MAKELPARAM(uint32_t(point.x), uint32_t(point.y)));
        return Default(window, message, wparam, lparam);
    }
    if (Rules != nullptr) {
        OwnerDraw_Play_Sound(Rules->GUIComboCloseSound);
    }
    HWND master = ComboDrop_Master;
    // Fetched before Close, after which the window may no longer exist to be asked for its parent.
    HWND dialog = GetParent(window);
    // The far edges count as inside here, unlike in Item_At; the clamp below keeps the index valid
    // for them.
    if (x >= 0 && x <= g.Width && y >= 0 && y <= g.Height && g.Count > 0 && master != nullptr) {
        const int32_t top = record != nullptr ? record->TopItem : 0;
        const int32_t item = std::clamp(y / g.ItemHeight + top, 0, g.Count - 1);
        SendMessageA(master, CB_SETCURSEL, WPARAM(item), 0);
        Close(window);
        if (dialog != nullptr) {
            // Win32 sends no CBN_SELCHANGE for CB_SETCURSEL, so the dialog is told here. The
            // notice is posted, not sent, so the dialog handles it after this click is done and
            // the list closed.
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(uint32_t(GetDlgCtrlID(master)), CBN_SELCHANGE),
                         LPARAM(master));
        }
        return 0;
    }
    Close(window);
    return 0;
}

// Makes the darkened picture behind the items on the first paint; later paints reuse it.
void Build_Background(HWND window, OwnerDraw::WindowData& record, const Geometry& g)
{
    if (record.Background != nullptr || g.Width <= 0 || g.Height <= 0) {
        return;
    }
    auto* shade = new BSurface(g.Width, g.Height, 2);
    // Black remains where the dialog has no picture to copy.
    shade->Fill(0);
    HWND dialog = GetParent(window);
    const OwnerDraw::WindowData* own = dialog != nullptr ? OwnerDraw_Find_Record(dialog) : nullptr;
    if (own != nullptr && own->Background != nullptr) {
        const RECT place = Rect_In_Dialog(window, dialog);
        shade->Copy_From_Rect({0, 0, g.Width, g.Height}, *own->Background, {place.left, place.top, g.Width, g.Height},
                              false, true);
    }
    OwnerDraw_Blend_Rect({0, 0, g.Width, g.Height}, *shade, 0, record.ShadeAlpha);
    record.Set_Background(shade);
}

// Draws the whole rows that fit: at height 100 and row height 16 the sixth row ends at 96 and is
// drawn, while a seventh would end at 112 and is left out. The font is the dialog's.
void Draw_Items(HWND window, const TRect<int>& rect, const Geometry& g)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    HWND master = ComboDrop_Master;
    const OwnerDraw::WindowData* combo = master != nullptr ? OwnerDraw_Find_Record(master) : nullptr;
    HWND dialog = GetParent(window);
    const OwnerDraw::WindowData* own = dialog != nullptr ? OwnerDraw_Find_Record(dialog) : nullptr;
    BitFont* font = own != nullptr ? own->Font : nullptr;
    const int32_t top = record != nullptr ? record->TopItem : 0;
    const int32_t hot = record != nullptr ? record->HotItem : -1;
    Surface& surface = *AlternateSurface;
    for (int32_t row = 0, item = top; (row + 1) * g.ItemHeight <= g.Height && item < g.Count; ++row, ++item) {
        const TRect<int> line{rect.X, rect.Y + row * g.ItemHeight, g.Width, g.ItemHeight};
        WideString text;
        // The node is found by handle in the combo's own items.
        if (const OwnerDraw::ItemText* node = master != nullptr ? OwnerDraw_Item_Node(master, item) : nullptr;
            node != nullptr) {
            text = node->Text;
            text.Truncate(ITEM_TEXT_LIMIT);
        }
        combo = master != nullptr ? OwnerDraw_Find_Record(master) : nullptr;
        if (item == hot) {
            surface.Fill_Rect(line, OwnerDraw_Colour_To_Pixel(OwnerDraw_Colours.Hot_Item));
        }
        // The index test comes first because it guards the array access. A colour with its top bit
        // set is negative as int32_t and means no swatch.
        if (item < SWATCHES && combo != nullptr && combo->HasSwatches && int32_t(combo->ItemColours[item]) >= 0) {
            // Two pixels in on each side, so that the hot item's fill still shows as a border
            // round the swatch.
            surface.Fill_Rect({line.X + 2, line.Y + 2, line.Width - 4, line.Height - 4},
                              OwnerDraw_Colour_To_Pixel(combo->ItemColours[item]));
        }
        // The arrow width is kept free of text whether or not there is a bar.
        const WideString shown = OwnerDraw_Elide_Text(text.Peek(), g.Width - OWNER_DRAW_ARROW_WIDTH, font);
        const RECT box{line.X + 3, line.Y, line.X + line.Width, line.Y + line.Height};
        OwnerDraw_Draw_Text(surface, shown.Peek() != nullptr ? shown.Peek() : u"", box, font, OwnerDraw_Colours.Text,
                            OWNER_DRAW_PRINT_VCENTER);
    }
}

// Composes the list on AlternateSurface in the order background, frames, items, then copies the
// result to the screen in one step.
void Paint(HWND window)
{
    TRect<int> rect;
    if (AlternateSurface == nullptr || !OwnerDraw_Control_Rect(window, rect)) {
        // There is no BeginPaint here, so the area must be validated by hand on both ways out;
        // otherwise Windows would keep sending WM_PAINT.
        ValidateRect(window, nullptr);
        return;
    }
    const Geometry g = Measure(window);
    if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
        Build_Background(window, *record, g);
        OwnerDraw_Put_Background(*record, {rect.X, rect.Y, g.Width, g.Height});
    }
    Surface& surface = *AlternateSurface;
    OwnerDraw_Draw_Frame(surface, {rect.X, rect.Y, g.Width, g.Height}, 1, -1);
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (Needs_Bar(g) && record != nullptr && record->Partner != nullptr) {
        // With a bar, a wider frame from the same corner reaches over the strip to the right of
        // the list.
        OwnerDraw_Draw_Frame(surface, {rect.X, rect.Y, g.Width + 2 * OwnerDraw_Colours.Item_Spacing + 18, g.Height}, 1,
                             -1);
    }
    Draw_Items(window, rect, g);
    if (PrimarySurface != nullptr) {
        POINT origin{0, 0};
        ClientToScreen(MainWindow, &origin);
        // The rectangle is in main-window client coordinates and the primary surface in screen
        // coordinates: with the client area at 100, 50 on the screen, a list at 20, 30 goes to
        // 120, 80.
        const TRect<int> source{rect.X, rect.Y, g.Width, g.Height};
        PrimarySurface->Copy_From_Rect({source.X + origin.x, source.Y + origin.y, source.Width, source.Height},
                                       *AlternateSurface, source, false, true);
    }
    ValidateRect(window, nullptr);
}

}  // namespace

LRESULT ComboDrop_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    ComboDrop_Window = window;
    ComboDrop_Dialog = GetParent(window);
    // WM_VSCROLL must skip the refresh, which would set the bar back to the old TopItem before its
    // new position is read. The two destroy messages skip it because the window is being taken
    // down.
    if (message != CB_GETCOUNT && message != CB_GETITEMHEIGHT && message != WM_VSCROLL && message != WM_NCDESTROY &&
        message != WM_DESTROY) {
        Refresh_Bar(window);
    }
    switch (message) {
    case WM_CREATE: {
        SetCapture(window);
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        // The creator must pass the combo box's handle as the creation parameter; the list's
        // contents and the closing both depend on it.
        ComboDrop_Master = create != nullptr ? static_cast<HWND>(create->lpCreateParams) : nullptr;
        SetTimer(window, CAPTURE_TIMER, CAPTURE_PERIOD, nullptr);
        return 0;
    }
    case WM_DESTROY:
        InputRecorder_Remove_Window(window);
        return Default(window, message, wparam, lparam, false);
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        // Nothing is erased, since Paint lays the background down itself; this avoids flicker.
        return 0;
    case WM_NCDESTROY:
        ComboDrop_Window = nullptr;
        ComboDrop_Dialog = nullptr;
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        KillTimer(window, CAPTURE_TIMER);
        return Default(window, message, wparam, lparam, false);
    case WM_TIMER:
        // The capture is given up briefly and taken back if this window still has it. When another
        // window holds it, it is left alone.
        if (GetCapture() == window) {
            ReleaseCapture();
            Frame_Sleep(0);
            SetCapture(window);
        }
        return Default(window, message, wparam, lparam);
    case WM_VSCROLL: {
        const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
        if (record != nullptr && record->Partner != nullptr) {
            // Read before CB_SETTOPINDEX is sent: that message passes Refresh_Bar first, which
            // puts the bar back to the old top.
            const int32_t position = int32_t(SendMessageA(record->Partner, SBM_GETPOS, 0, 0));
            if (position != OwnerDraw_Find_Record(window)->TopItem) {
                SendMessageA(window, CB_SETTOPINDEX, WPARAM(position), 0);
            }
        }
        return Default(window, message, wparam, lparam, false);
    }
    case CB_GETTOPINDEX: {
        const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
        return record != nullptr ? record->TopItem : 0;
    }
    case CB_SETTOPINDEX: {
        const Geometry g = Measure(window);
        if (g.Count <= 0) {
            return Default(window, message, wparam, lparam);
        }
        Set_Top(window, wparam);
        return 0;
    }
    case WM_MOUSEMOVE:
        Follow_Mouse(window, lparam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return Click(window, message, wparam, lparam);
    case ODM_PART_AT:
        return Item_At(window, lparam);
    case ODM_DROP_MASTER:
        return LRESULT(ComboDrop_Master);
    case ODM_DROP_TAKE_SELECTION:
        if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
            const int32_t selection = ComboDrop_Master != nullptr
                                          ? int32_t(SendMessageA(ComboDrop_Master, CB_GETCURSEL, 0, 0))
                                          : -1;
            // Looked up again after the message to the combo box. Without a selection the value is
            // -1, which matches no row, so nothing is highlighted.
            OwnerDraw_Find_Record(window)->HotItem = selection;
        }
        return 0;
    default:
        return Default(window, message, wparam, lparam);
    }
}

// The stored handle is checked with IsWindow as well, so that one left from a destroyed window is
// not handed out.
HWND OwnerDraw_Open_Drop_Down(HWND dialog)
{
    return dialog != nullptr && ComboDrop_Dialog == dialog && ComboDrop_Window != nullptr &&
                   IsWindow(ComboDrop_Window)
               ? ComboDrop_Window
               : nullptr;
}

void Install_Combo_List_Tab_Rows()
{
    OwnerDrawRows.Combo_Box_Proc = OwnerDraw_Combo_Box_Proc;
    OwnerDrawRows.List_Box_Proc = OwnerDraw_List_Box_Proc;
    OwnerDrawRows.Tab_Proc = OwnerDraw_Tab_Proc;
    OwnerDrawRows.ComboDrop_Window_Proc = ComboDrop_Window_Proc;
    OwnerDrawRows.Open_Drop_Down = OwnerDraw_Open_Drop_Down;
}
