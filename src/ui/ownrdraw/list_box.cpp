/*
 * Runs a list box through a window procedure placed in front of the standard one, which is still
 * asked for item count and item height. Selection flags, item colours and column cells sit in the
 * window's record, in lists parallel to the items; these may be shorter than the item count, and
 * an absent entry stands for the default. With the exceptions named in the procedure, a message is
 * handled between two scroll bar steps: the bar first gets its range and position, and afterwards
 * it is created or destroyed to suit the items. Painting reads the record and draws to
 * AlternateSurface.
 */
#include "ui/ownrdraw/list_box.h"

#include <algorithm>

#include "app/surfaces.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/gdi.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win32.h"
#include "rules/rules.h"
#include "ui/ownrdraw/combo_box.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

constexpr int32_t FRAME = 1;
constexpr int32_t ITEM_TEXT_LIMIT = 512;
// The furthest item index an item colour is kept for.
constexpr int32_t MAX_ITEMS = 32767;

using OwnerDraw::ListColumn;
using OwnerDraw::ListEntry;
using OwnerDraw::WindowData;

bool Has_Style(HWND window, uint32_t bits) { return (uint32_t(GetWindowLongA(window, GWL_STYLE)) & bits) != 0; }

// A snapshot of the list's measurements, taken afresh by Measure for each use. ItemHeight is at
// least 1, so callers divide by it without a check.
struct Geometry {
    int32_t ItemHeight;
    int32_t Count;
    // The client area inside the frame.
    int32_t Width;
    int32_t Height;
    // Whole rows only: with Height 100 and ItemHeight 16 this is 6, and the last 4 pixels stay
    // empty.
    int32_t Rows;
};

// Asks the old procedure directly instead of sending the window a message, so measuring does not
// pass through this file's own handler and its scroll bar steps. An error result of -1 becomes
// height 1 or count 0.
Geometry Measure(HWND window)
{
    Geometry g{};
    g.ItemHeight = std::max(1, int32_t(OwnerDraw_Call_Old_Proc(window, LB_GETITEMHEIGHT, 0, 0)));
    g.Count = std::max(0, int32_t(OwnerDraw_Call_Old_Proc(window, LB_GETCOUNT, 0, 0)));
    RECT client{};
    GetClientRect(window, &client);
    g.Width = std::max(0, int32_t(client.right - client.left) - 2 * FRAME);
    g.Height = std::max(0, int32_t(client.bottom - client.top) - 2 * FRAME);
    g.Rows = g.Height / g.ItemHeight;
    return g;
}

// The largest top item that still fills the view: 20 items in 6 rows give 14. It is 0 when
// everything fits.
int32_t Last_Top(const Geometry& g) { return std::max(0, g.Count - g.Rows); }

// The product is 64-bit because a large count times the item height could overflow 32 bits. The
// result agrees with Rows: at 16 pixels in a height of 100, 6 items (96) fit and 7 (112) do not.
bool Items_Fit(const Geometry& g) { return int64_t(g.Count) * g.ItemHeight <= g.Height; }

// Tells the parent through WM_COMMAND, with the control's ID in the low word and the code in the
// high word. A sent message is finished before this returns, so the parent's handler may have
// changed the list by then; a posted one runs later, from the message queue.
void Notify(HWND window, uint32_t code, bool post)
{
    HWND parent = GetParent(window);
    if (parent == nullptr) {
        return;
    }
    const WPARAM wparam = MAKEWPARAM(uint32_t(GetDlgCtrlID(window)), code);
    if (post) {
        PostMessageA(parent, WM_COMMAND, wparam, LPARAM(window));
    } else {
        SendMessageA(parent, WM_COMMAND, wparam, LPARAM(window));
    }
}

// The bar's range is the rows that do not fit; nothing while all fit.
void Refresh_Bar(HWND window)
{
    WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr || record->Partner == nullptr || !IsWindow(record->Partner)) {
        return;
    }
    HWND bar = record->Partner;
    // Read before Measure, which calls the old procedure; the record pointer is not used after
    // that call.
    const int32_t top = record->TopItem;
    const Geometry g = Measure(window);
    const int32_t range = g.Count - g.Rows;
    if (range <= 0) {
        return;
    }
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMax = range;
    info.nPos = top;
    SendMessageA(bar, SBM_SETSCROLLINFO, 1, LPARAM(&info));
}

RECT Rect_In_Dialog(HWND window, HWND dialog)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(dialog, &corner);
    return RECT{corner.x, corner.y, corner.x + (rect.right - rect.left), corner.y + (rect.bottom - rect.top)};
}

// Creates the bar when the items stop fitting and destroys it when they fit again. The list gives
// up the bar's width and later takes it back, so list and bar together keep the same outer width.
void Manage_Bar(HWND window)
{
    WindowData* record = OwnerDraw_Find_Record(window);
    HWND dialog = GetParent(window);
    if (record == nullptr || dialog == nullptr || !IsWindow(window)) {
        return;
    }
    const Geometry g = Measure(window);
    // The record is looked up again after calls that can run other window code, instead of
    // trusting the earlier pointer. The same habit runs through the whole file.
    record = OwnerDraw_Find_Record(window);
    if (!Items_Fit(g) && record->Partner == nullptr) {
        const RECT place = Rect_In_Dialog(window, dialog);
        const int32_t width = 2 * FRAME + 18;
        HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT,
                                   place.right - width, place.top + FRAME, width, g.Height, dialog, nullptr, nullptr,
                                   nullptr);
        if (bar == nullptr) {
            return;
        }
        OwnerDraw_Subclass_Window(bar, 0);
        if (WindowData* own = OwnerDraw_Find_Record(bar); own != nullptr) {
            own->Owner = window;
        }
        // Partner and ScrollWidth must be set before the list is resized below. The resize brings
        // WM_SIZE, whose handler places the bar by these fields, and a set Partner stops a nested
        // Manage_Bar from creating a second bar.
        record = OwnerDraw_Find_Record(window);
        record->Partner = bar;
        record->ScrollWidth = width;
        Refresh_Bar(window);
        // A list 200 wide shrinks to 180 here, and the WM_SIZE handler then puts the 20-wide bar
        // at the list's new right edge.
        SetWindowPos(window, nullptr, 0, 0, place.right - place.left - width, place.bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(bar, SW_SHOW);
        SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        InvalidateRect(bar, nullptr, false);
        UpdateWindow(bar);
    } else if (Items_Fit(g) && record->Partner != nullptr && record->Suspended == 0) {
        HWND bar = record->Partner;
        const int32_t width = record->ScrollWidth;
        // Cleared before the bar is destroyed and the list widened, so that messages arriving
        // meanwhile find no bar to move or refresh. The handle and the width are kept in locals
        // for the steps below.
        record->Partner = nullptr;
        record->ScrollWidth = 0;
        if (IsWindow(bar)) {
            DestroyWindow(bar);
        }
        OwnerDraw_Forget_Window(bar);
        const RECT place = Rect_In_Dialog(window, dialog);
        SetWindowPos(window, nullptr, 0, 0, place.right - place.left + width, place.bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER);
    }
}

// Inserts only inside the existing entries. An index at or past the end is ignored, because a
// short list already means defaults for the items beyond it.
template <class T>
void Insert_At(std::vector<T>& array, int32_t index, const T& value)
{
    if (index >= 0 && size_t(index) < array.size()) {
        array.insert(array.begin() + index, value);
    }
}

// An index past the end has no entry to drop, so it is ignored as well.
template <class T>
void Erase_At(std::vector<T>& array, int32_t index)
{
    if (index >= 0 && size_t(index) < array.size()) {
        array.erase(array.begin() + index);
    }
}

// Sets one item's flag, or with index -1 the flags held for the whole list. It does not repaint;
// Click, Set_Cur_Sel and the right-button handler invalidate the window themselves.
LRESULT Set_Sel(HWND window, WindowData& record, WPARAM wparam, LPARAM lparam)
{
    int32_t index = int32_t(lparam);
    const int32_t flag = wparam != 0 ? 1 : 0;
    if (index < -1) {
        return LB_ERR;
    }
    if (index == -1) {
        std::fill(record.SelectionList.begin(), record.SelectionList.end(), flag);
        return 0;
    }
    const int32_t count = Measure(window).Count;
    if (count <= 0) {
        return LB_ERR;
    }
    // An index past the end means the last item: 12 in a list of 10 becomes 9.
    index = std::min(index, count - 1);
    WindowData& same = *OwnerDraw_Find_Record(window);
    if (size_t(index) >= same.SelectionList.size()) {
        same.SelectionList.resize(size_t(index) + 1, 0);
    }
    same.SelectionList[size_t(index)] = flag;
    return 0;
}

// Moves the single selection by way of LB_SETSEL, so the flags and CurrentSelection change
// together. An index outside -1 to count - 1 leaves the selection alone, yet the parent is still
// notified and the list redrawn. Unlike a standard list box, it notifies the parent for a
// selection made by program too.
LRESULT Set_Cur_Sel(HWND window, WPARAM wparam)
{
    const int32_t index = int32_t(wparam);
    const int32_t count = Measure(window).Count;
    if (index >= -1 && index < count) {
        const int32_t old = OwnerDraw_Find_Record(window)->CurrentSelection;
        // When nothing was current, old is -1, and this message then clears the flags of the whole
        // list.
        SendMessageA(window, LB_SETSEL, 0, old);
        if (WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
            record->CurrentSelection = index;
        }
        if (index != -1) {
            SendMessageA(window, LB_SETSEL, 1, index);
        }
    }
    Notify(window, LBN_SELCHANGE, false);
    InvalidateRect(window, nullptr, false);
    return 0;
}

// The top item is held to 0 through Last_Top, so scrolling stops with the last row filled: with 20
// items and 6 rows, a request for 18 gives 14.
LRESULT Set_Top(HWND window, WPARAM wparam)
{
    const Geometry g = Measure(window);
    WindowData* record = OwnerDraw_Find_Record(window);
    const int32_t top = std::clamp(int32_t(wparam), 0, Last_Top(g));
    if (record != nullptr && top != record->TopItem) {
        record->TopItem = top;
        // The paint this brings also updates the bar, since the procedure calls Refresh_Bar before
        // it handles WM_PAINT.
        InvalidateRect(window, nullptr, false);
    }
    return 0;
}

// Gives an item's rectangle counted from inside the frame; Paint adds the inset. With top item 5
// and height 16, item 7 spans 32 to 48. It fails for items above the view, below it or past the
// count.
bool Item_Rect(HWND window, int32_t index, RECT& rect)
{
    const Geometry g = Measure(window);
    const WindowData* record = OwnerDraw_Find_Record(window);
    const int32_t top = record != nullptr ? record->TopItem : 0;
    // A distance equal to Rows is let through, which is the row cut off by the bottom edge. Paint
    // leaves that row out by its own test.
    if (index < top || index >= g.Count || index - top > g.Rows) {
        return false;
    }
    rect = RECT{0, (index - top) * g.ItemHeight, g.Width, (index - top + 1) * g.ItemHeight};
    return true;
}

// Closes the gap an item leaves in each parallel list, so that later items keep their own colour,
// flag and cells.
void Remove_Entry(WindowData& record, int32_t index)
{
    Erase_At(record.ItemColourList, index);
    Erase_At(record.SelectionList, index);
    for (ListColumn& column : record.Columns) {
        Erase_At(column.Cells, index);
    }
    // With item 5 current, deleting item 2 makes it 4, and deleting item 5 leaves none current.
    if (record.CurrentSelection == index) {
        record.CurrentSelection = -1;
    } else if (record.CurrentSelection > index) {
        --record.CurrentSelection;
    }
}

// The columns go too, not just their cells, so after LB_RESETCONTENT a caller has to add its
// columns again before setting entries.
void Clear_Entries(WindowData& record)
{
    record.ItemColourList.clear();
    record.SelectionList.clear();
    record.Columns.clear();
}

// A column is identified by its x position. The pointer leads into the Columns vector and is void
// once a column is added or removed.
ListColumn* Find_Column(WindowData& record, int32_t x)
{
    for (ListColumn& column : record.Columns) {
        if (column.ColumnX == x) {
            return &column;
        }
    }
    return nullptr;
}

// Stores a cell, with the column's x in the low word of wparam and the row in the high word. The
// item and the column must exist already, or the result is -1. It asks for no repaint.
LRESULT Set_Entry(HWND window, WPARAM wparam, LPARAM lparam)
{
    const int32_t x = int16_t(LOWORD(wparam));
    const int32_t row = HIWORD(wparam);
    const auto* entry = reinterpret_cast<const ListEntry*>(lparam);
    const int32_t count = Measure(window).Count;
    WindowData& same = *OwnerDraw_Find_Record(window);
    ListColumn* column = Find_Column(same, x);
    if (column == nullptr || entry == nullptr || row >= count) {
        return -1;
    }
    // The first column is the one at the front of the vector, the earliest still present, not
    // necessarily the leftmost.
    const bool first = column == &same.Columns.front();
    while (column->Cells.size() <= size_t(row)) {
        ListEntry empty;
        // Rows skipped over need a filler. In the first column this is kind 4, which draws the
        // item's own text; elsewhere kind 0, which draws nothing. Setting row 3 of an empty first
        // column thus leaves rows 0 to 2 showing their item texts.
        empty.EntryKind = first ? 4 : 0;
        column->Cells.push_back(empty);
    }
    column->Cells[size_t(row)] = *entry;
    return 0;
}

// Copies the help text of the cell at a point into the caller's buffer. The result is -1 for a
// list without columns, 1 for a cell whose help is empty, and 0 otherwise, whether text was copied
// or no cell was found.
LRESULT Entry_Help(HWND window, WPARAM wparam, LPARAM lparam)
{
    const int32_t x = int16_t(LOWORD(wparam));
    const int32_t y = int16_t(HIWORD(wparam));
    const Geometry g = Measure(window);
    WindowData* record = OwnerDraw_Find_Record(window);
    auto* request = reinterpret_cast<OwnerDraw::TextRequest*>(lparam);
    if (record == nullptr || record->Columns.empty()) {
        return -1;
    }
    if (request == nullptr || request->Buffer == nullptr || request->Capacity <= 0 || y < 0) {
        return 0;
    }
    auto* buffer = static_cast<WideChar*>(request->Buffer);
    buffer[0] = 0;
    const int32_t row = y / g.ItemHeight + record->TopItem;
    const ListColumn* best = nullptr;
    for (const ListColumn& column : record->Columns) {
        // Takes the nearest column starting at or left of the point, whatever its width: with
        // columns at 0, 40 and 120, x = 100 picks 40.
        if (column.ColumnX <= x && (best == nullptr || column.ColumnX > best->ColumnX)) {
            best = &column;
        }
    }
    if (best == nullptr || row < 0 || size_t(row) >= best->Cells.size()) {
        return 0;
    }
    const WideString& help = best->Cells[size_t(row)].EntryHelp;
    // One place is held back for the terminator, so a longer help text is cut to Capacity - 1
    // characters.
    const int32_t length = std::min(help.Length(), request->Capacity - 1);
    for (int32_t i = 0; i < length; ++i) {
        buffer[i] = help.Char_At(i);
    }
    buffer[length] = 0;
    return help.Is_Empty() ? 1 : 0;
}

// Turns the message into a search kind by its distance from the first code of its group. This
// needs the wide codes to lie above the narrow ones and both groups to keep the same order.
LRESULT Find_Message(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const bool wide = message >= ODM_LIST_FIND_PREFIX_W;
    const uint32_t kind = wide ? message - ODM_LIST_FIND_PREFIX_W : message - ODM_LIST_FIND_PREFIX_A;
    return OwnerDraw_Find_Message(window, kind, wide, wparam, lparam, LB_SETCURSEL);
}

// Adds or inserts an item, then moves the parallel lists to match. A plain add passes -1 as the
// position and leaves the lists alone, since entries that are absent already mean defaults.
LRESULT Add_Message(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const bool wide = message == ODM_LIST_INSERT_W || message == ODM_LIST_ADD_W;
    const bool insert = message == ODM_LIST_INSERT_A || message == ODM_LIST_INSERT_W;
    const WideString text = OwnerDraw_Message_Text(lparam, wide);
    const LRESULT added = OwnerDraw_Add_Item(window, insert ? int32_t(wparam) : -1, text.Peek(), wide);
    WindowData* record = OwnerDraw_Find_Record(window);
    if (added < 0 || record == nullptr) {
        return added;
    }
    const int32_t index = int32_t(added);
    if (insert) {
        Insert_At(record->ItemColourList, index, COLORREF(-1));
        Insert_At(record->SelectionList, index, 0);
        for (ListColumn& column : record->Columns) {
            Insert_At(column.Cells, index, ListEntry());
        }
    }
    // Keeps the same item current when one goes in at or above it: with item 3 current, an insert
    // at 1 makes it 4. The value -1 is below any index and stays.
    if (record->CurrentSelection >= index) {
        ++record->CurrentSelection;
    }
    return added;
}

// The row is worked out before SetFocus, whose messages could scroll or change the list: y = 40 at
// height 16 with top item 5 is row 7. The parent is notified last, after the selection has
// changed.
void Click(HWND window, LPARAM lparam)
{
    const Geometry g = Measure(window);
    const WindowData* record = OwnerDraw_Find_Record(window);
    const int32_t row = GET_Y_LPARAM(lparam) / g.ItemHeight + (record != nullptr ? record->TopItem : 0);
    SetFocus(window);
    // Manage_Bar keeps the bar while Suspended is set. The value returned here is put back below,
    // so a list suspended earlier stays so.
    const LRESULT suspended = SendMessageA(window, ODM_SET_SUSPENDED, 0, 1);
    if (Has_Style(window, LBS_MULTIPLESEL)) {
        // A click below the last item changes nothing.
        if (row >= 0 && row < g.Count) {
            const bool selected = SendMessageA(window, LB_GETSEL, WPARAM(row), 0) > 0;
            SendMessageA(window, LB_SETSEL, selected ? 0 : 1, row);
        }
        OwnerDraw_Play_Sound(Rules != nullptr ? Rules->GenericClick : -1);
    } else if (!Has_Style(window, LBS_NOSEL)) {
        // The row may lie past the last item; Set_Cur_Sel then leaves the selection as it was.
        SendMessageA(window, LB_SETCURSEL, WPARAM(row), 0);
        OwnerDraw_Play_Sound(Rules != nullptr ? Rules->GenericClick : -1);
    }
    SendMessageA(window, ODM_SET_SUSPENDED, 0, suspended);
    InvalidateRect(window, nullptr, false);
    Notify(window, LBN_SELCHANGE, false);
}

// Disabled text ignores the item's own colour. The parameter is 64-bit because "no colour" arrives
// in two forms, as -1 and as COLORREF(-1), which widens to 4294967295.
COLORREF Text_Colour(int64_t colour, bool disabled)
{
    if (disabled) {
        return OwnerDraw_Colours.Disabled_Text;
    }
    return colour == -1 || colour == int64_t(COLORREF(-1)) ? OwnerDraw_Colours.Text : COLORREF(colour);
}

// A meter's colour by its value (ms) and its fill of 65536.
struct Meter {
    COLORREF Colour;
    int32_t Fraction;
};

// A negative value gives a full blue bar, not an empty one. Otherwise 250 gives 250 * 65536 / 1000
// = 16384 in green, 300 is already yellow, 500 is red and half full, and 1500 is red and full.
Meter Meter_For(int32_t value)
{
    if (value < 0) {
        return {RGB(0, 0, 192), 65536};
    }
    // A value past full is drawn full, inside its cell.
    const int32_t fraction = int32_t(int64_t(std::min(value, LIST_METER_FULL)) * 65536 / LIST_METER_FULL);
    if (value < 300) {
        return {RGB(0, 192, 0), fraction};
    }
    if (value < 500) {
        return {RGB(192, 192, 0), fraction};
    }
    return {RGB(192, 0, 0), fraction};
}

// Draws one cell by its kind: 1 is the cell's own text, 4 the item's text, 2 a picture and 3 a
// meter; other kinds draw nothing. Nothing may pass list_right, the inner right edge of the list.
void Draw_Cell(Surface& surface, const ListEntry& cell, const ListColumn& column, const TRect<int>& row,
               const WideString& item_text, BitFont* font, bool disabled, int32_t list_right)
{
    const int32_t x = row.X + column.ColumnX;
    switch (cell.EntryKind) {
    case 1:
    case 4: {
        // Width 0 means as far as the list's right edge. A wider column is cut there: 80 wide at x
        // = 150 in a list ending at 200 leaves 50.
        int32_t width = column.ColumnWidth == 0 ? list_right - x : column.ColumnWidth;
        width = std::min(width, list_right - x);
        if (width <= 0) {
            return;
        }
        const WideString text =
            OwnerDraw_Elide_Text(cell.EntryKind == 1 ? cell.EntryText.Peek() : item_text.Peek(), width, font);
        OwnerDraw_Print_Aligned(Text_Colour(cell.EntryColour, disabled), font, {x, row.Y, width, row.Height},
                                text.Peek() != nullptr ? text.Peek() : u"", 0, 0, &surface);
        return;
    }
    case 2:
        if (const auto* picture = dynamic_cast<const BSurface*>(cell.EntryPicture); picture != nullptr) {
            // Centres the picture in the row: 12 high in a row of 20 starts 4 pixels down. A
            // taller picture starts above the row, and the row's rectangle is passed along as its
            // bounds.
            const int32_t y = row.Y + (row.Height - const_cast<BSurface*>(picture)->Get_Height()) / 2;
            OwnerDraw_Copy_Keyed(surface, *picture, {row.X, row.Y, list_right - row.X, row.Height}, x, y);
        }
        return;
    case 3: {
        const Meter meter = Meter_For(cell.EntryValue);
        const int32_t width = std::min(LIST_METER_WIDTH, list_right - x);
        if (width > 0) {
            OwnerDraw_Fill_Progress({x, row.Y, width, std::min(LIST_METER_HEIGHT, row.Height)}, surface,
                                    meter.Fraction, OwnerDraw_Colour_To_Pixel(meter.Colour));
        }
        return;
    }
    default:
        return;
    }
}

// Redraws the whole control, whatever the update region. The order matters: background, frame,
// then for each row the highlight before its text or cells, as each covers what lies below it.
void Paint(HWND window)
{
    RECT update{};
    TRect<int> rect;
    if (!GetUpdateRect(window, &update, false) || AlternateSurface == nullptr ||
        !OwnerDraw_Control_Rect(window, rect)) {
        // Without BeginPaint nothing else clears the update region, and Windows would keep sending
        // WM_PAINT. The normal path validates at its end for the same reason.
        ValidateRect(window, nullptr);
        return;
    }
    Surface& surface = *AlternateSurface;
    const TRect<int> inset{rect.X + FRAME, rect.Y + FRAME, rect.Width - 2 * FRAME, rect.Height - 2 * FRAME};
    OwnerDraw_Draw_Shaded_Background(inset, window, OwnerDraw_Find_Record(window)->ShadeAlpha);
    OwnerDraw_Draw_Frame(surface, inset, FRAME, OWNER_DRAW_FRAME_COLOUR);
    const Geometry g = Measure(window);
    const bool disabled = Has_Style(window, WS_DISABLED);
    const WindowData* record = OwnerDraw_Find_Record(window);
    for (int32_t index = record->TopItem; index < g.Count; ++index) {
        RECT item{};
        // Stops at the first row that does not fit whole, so no text runs over the lower frame.
        if (!Item_Rect(window, index, item) || item.bottom > g.Height) {
            break;
        }
        WideString text;
        if (const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(window, index); node != nullptr) {
            text = node->Text;
            text.Truncate(ITEM_TEXT_LIMIT);
        }
        record = OwnerDraw_Find_Record(window);
        const TRect<int> row{inset.X + item.left, inset.Y + item.top, item.right - item.left,
                             item.bottom - item.top};
        const bool selected = size_t(index) < record->SelectionList.size() && record->SelectionList[size_t(index)] != 0;
        if (selected) {
            surface.Fill_Rect(row, OwnerDraw_Colour_To_Pixel(OwnerDraw_Colours.Highlight));
        }
        // A list without columns draws the item's text in its ItemColourList colour. With columns,
        // that list is not used: each cell brings its own colour, and the item's text shows only
        // through cells of kind 4.
        if (record->Columns.empty()) {
            const int64_t colour =
                size_t(index) < record->ItemColourList.size() ? int64_t(record->ItemColourList[size_t(index)]) : -1;
            OwnerDraw_Print_Aligned(Text_Colour(colour, disabled), record->Font,
                                    {row.X + 2, row.Y, row.Width - 2, row.Height},
                                    text.Peek() != nullptr ? text.Peek() : u"", 0, 0, &surface);
            continue;
        }
        for (const ListColumn& column : record->Columns) {
            if (size_t(index) < column.Cells.size()) {
                Draw_Cell(surface, column.Cells[size_t(index)], column, row, text, record->Font, disabled,
                          inset.X + inset.Width);
            }
        }
    }
    ValidateRect(window, nullptr);
    // The bar is a window of its own beside the list and would not be redrawn by painting the
    // list.
    if (record->Partner != nullptr && IsWindow(record->Partner)) {
        InvalidateRect(record->Partner, nullptr, false);
    }
}

// Answers the messages whose state lives in the record and passes the rest to the old procedure.
// The record reference holds only until a call that can run other window code; cases that go on
// after such a call look it up again.
LRESULT Handle(HWND window, WindowData& record, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SIZE: {
        if (record.Partner != nullptr && IsWindow(record.Partner)) {
            if (HWND dialog = GetParent(window); dialog != nullptr) {
                // The list already has its new size here, so its right edge is where the bar
                // begins. The bar is shortened by the frame at top and bottom.
                const RECT place = Rect_In_Dialog(window, dialog);
                MoveWindow(record.Partner, place.right, place.top + FRAME, record.ScrollWidth,
                           place.bottom - place.top - 2 * FRAME, false);
            }
        }
        RECT client{};
        GetClientRect(window, &client);
        WindowData& same = *OwnerDraw_Find_Record(window);
        // The kept background is one pixel larger than the client area each way: a client of 200
        // by 100 keeps one of 201 by 101. Any other size is dropped.
        if (same.Background != nullptr && (const_cast<BSurface*>(same.Background)->Get_Width() != client.right + 1 ||
                                           same.Background->Get_Height() != client.bottom + 1)) {
            same.Free_Background();
        }
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    case WM_PAINT:
        Paint(window);
        return 0;
    // Paint lays down the background itself, so nothing is erased beforehand.
    case WM_ERASEBKGND:
        return 0;
    case WM_DELETEITEM: {
        const auto* item = reinterpret_cast<const DELETEITEMSTRUCT*>(lparam);
        // The item data carries the node's handle, which is 32-bit; zero or a larger value names
        // no node.
        if (item != nullptr && item->itemData != 0 && item->itemData <= UINT32_MAX) {
            record.Remove_Item(record.Find_Item(uint32_t(item->itemData)));
        }
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    case WM_SETFONT: {
        HDC dc = GetDC(window);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        ReleaseDC(window, dc);
        OwnerDraw_Call_Old_Proc(window, LB_SETITEMHEIGHT, 0, metrics.tmHeight + 2);
        OwnerDraw_Find_Record(window)->SavedFont = reinterpret_cast<HGDIOBJ>(wparam);
        return 0;
    }
    case WM_NCDESTROY:
    case LB_RESETCONTENT:
        // The standard list tells its parent of the items it drops, not
        // itself: the nodes go here.
        while (record.ItemTexts != nullptr) {
            record.Remove_Item(record.ItemTexts);
        }
        Clear_Entries(record);
        record.CurrentSelection = -1;
        record.TopItem = 0;
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case WM_VSCROLL:
        if (record.Partner != nullptr) {
            const int32_t position = int32_t(SendMessageA(record.Partner, SBM_GETPOS, 0, 0));
            // The bar holds the position and the list follows it. LB_SETTOPINDEX does the clamping
            // and the redraw.
            if (position != OwnerDraw_Find_Record(window)->TopItem) {
                SendMessageA(window, LB_SETTOPINDEX, WPARAM(position), 0);
            }
        }
        return 0;
    case LB_DELETESTRING: {
        const int32_t index = int32_t(wparam);
        if (index < 0 || index >= Measure(window).Count) {
            return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
        }
        const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(window, index);
        // Saved before the old procedure deletes the item, as its index then belongs to the next
        // item. The node is found again by handle afterwards.
        const uint32_t handle = node != nullptr ? node->Handle : 0;
        Remove_Entry(*OwnerDraw_Find_Record(window), index);
        const LRESULT result = OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
        if (WindowData* same = OwnerDraw_Find_Record(window); same != nullptr && handle != 0) {
            same->Remove_Item(same->Find_Item(handle));
        }
        return result;
    }
    case LB_SETSEL:
        return Set_Sel(window, record, wparam, lparam);
    case LB_SETCURSEL:
        return Set_Cur_Sel(window, wparam);
    case LB_GETSEL:
        // The index is unsigned, so -1 becomes a huge number and reads as not selected, like an
        // item without a flag.
        return wparam < record.SelectionList.size() ? record.SelectionList[wparam] : 0;
    case LB_GETCURSEL:
        return record.CurrentSelection;
    case LB_GETTOPINDEX:
        return record.TopItem;
    case LB_SETTOPINDEX:
        return Set_Top(window, wparam);
    case LB_GETSELCOUNT:
        return std::count_if(record.SelectionList.begin(), record.SelectionList.end(),
                             [](int32_t flag) { return flag != 0; });
    case LB_GETSELITEMS: {
        auto* items = reinterpret_cast<int32_t*>(lparam);
        int32_t listed = 0;
        for (size_t i = 0; i < record.SelectionList.size() && items != nullptr && listed < int32_t(wparam); ++i) {
            if (record.SelectionList[i] != 0) {
                items[listed++] = int32_t(i);
            }
        }
        return listed;
    }
    case LB_GETITEMRECT: {
        RECT rect{};
        if (!Item_Rect(window, int32_t(wparam), rect)) {
            return LB_ERR;
        }
        if (auto* out = reinterpret_cast<RECT*>(lparam); out != nullptr) {
            *out = rect;
        }
        return 0;
    }
    case LB_SELITEMRANGE: {
        const int32_t first = int16_t(LOWORD(uintptr_t(lparam)));
        // The end is cut to the last item: 2 to 65535 in a list of 10 covers 2 to 9. In an empty
        // list it becomes -1, and the test below leaves.
        const int32_t last = std::min(int32_t(HIWORD(uintptr_t(lparam))), Measure(window).Count - 1);
        if (first < 0 || last < first) {
            return 0;
        }
        WindowData& same = *OwnerDraw_Find_Record(window);
        if (same.SelectionList.size() <= size_t(last)) {
            same.SelectionList.resize(size_t(last) + 1, 0);
        }
        std::fill(same.SelectionList.begin() + first, same.SelectionList.begin() + last + 1, wparam != 0 ? 1 : 0);
        return 0;
    }
    case WM_LBUTTONDOWN:
        Click(window, lparam);
        return 0;
    case WM_LBUTTONDBLCLK:
        Notify(window, LBN_DBLCLK, true);
        return 0;
    case WM_RBUTTONDOWN:
        if (!Has_Style(window, LBS_MULTIPLESEL)) {
            return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
        }
        // Clears every flag first, because LB_SETCURSEL unflags just the current item when there
        // is one.
        SendMessageA(window, LB_SETSEL, 0, -1);
        SendMessageA(window, LB_SETCURSEL, WPARAM(-1), 0);
        Notify(window, LBN_SELCHANGE, false);
        InvalidateRect(window, nullptr, false);
        return 0;
    case ODM_SUBCLASSED:
        record.CurrentSelection = -1;
        OwnerDraw_Call_Old_Proc(window, LB_SETITEMHEIGHT, 0, OwnerDraw_Font_Height(record.Font) + 2);
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case ODM_SET_TEXT_COLOUR:
        // The bound keeps a stray index from growing the list without limit; -1, being unsigned
        // here, fails it too. Items skipped over get COLORREF(-1), the default colour.
        if (wparam <= WPARAM(MAX_ITEMS)) {
            if (record.ItemColourList.size() <= wparam) {
                record.ItemColourList.resize(wparam + 1, COLORREF(-1));
            }
            record.ItemColourList[wparam] = COLORREF(lparam);
            InvalidateRect(window, nullptr, false);
        }
        return 0;
    case ODM_LIST_ADD_COLUMN:
        // A second column at the same x is not added, and the first keeps its width and cells.
        if (Find_Column(record, int32_t(lparam)) == nullptr) {
            record.Columns.push_back(ListColumn{int32_t(lparam), int32_t(wparam), {}});
        }
        return lparam;
    case ODM_LIST_REMOVE_COLUMN:
        for (size_t i = 0; i < record.Columns.size(); ++i) {
            if (record.Columns[i].ColumnX == int32_t(lparam)) {
                record.Columns.erase(record.Columns.begin() + std::ptrdiff_t(i));
                return lparam;
            }
        }
        return -1;
    case ODM_LIST_SET_ENTRY:
        return Set_Entry(window, wparam, lparam);
    case ODM_LIST_ENTRY_HELP:
        return Entry_Help(window, wparam, lparam);
    case ODM_LIST_FIND_PREFIX_A:
    case ODM_LIST_FIND_EXACT_A:
    case ODM_LIST_SELECT_A:
    case ODM_LIST_FIND_PREFIX_W:
    case ODM_LIST_FIND_EXACT_W:
    case ODM_LIST_SELECT_W:
        return Find_Message(window, message, wparam, lparam);
    case ODM_LIST_INSERT_A:
    case ODM_LIST_ADD_A:
    case ODM_LIST_INSERT_W:
    case ODM_LIST_ADD_W:
        return Add_Message(window, message, wparam, lparam);
    case ODM_LIST_GET_TEXT_W:
    case ODM_LIST_GET_TEXT_A:
    case ODM_GET_TEXT_W:
    case ODM_GET_TEXT_A:
        return OwnerDraw_Copy_Item_Text(window, int32_t(wparam), lparam,
                                        message == ODM_LIST_GET_TEXT_W || message == ODM_GET_TEXT_W);
    case LB_GETTEXTLEN:
        return OwnerDraw_Item_Text_Length(window, int32_t(wparam));
    case ODM_LIST_ITEM_IS_WIDE: {
        const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(window, int32_t(wparam));
        return node != nullptr ? LRESULT(node->IsWide) : 0;
    }
    case LB_GETITEMDATA:
    case LB_SETITEMDATA: {
        // The caller's value is kept in the node, because the standard control's own item data
        // holds the node handle. Letting LB_SETITEMDATA through would overwrite that link.
        OwnerDraw::ItemText* node = OwnerDraw_Item_Node(window, int32_t(wparam));
        if (node == nullptr) {
            return LB_ERR;
        }
        if (message == LB_GETITEMDATA) {
            return node->UserData;
        }
        node->UserData = lparam;
        return LRESULT(node->Handle);
    }
    case ODM_PART_AT: {
        const Geometry g = Measure(window);
        const int32_t x = GET_X_LPARAM(lparam);
        const int32_t y = GET_Y_LPARAM(lparam);
        if (x < 0 || x >= g.Width || y < 0 || y >= g.Height) {
            return -1;
        }
        // The row within the view plus the top item: y = 40 at height 16 with top item 5 gives
        // item 7. Empty space below the last item gives -1.
        const int32_t index = y / g.ItemHeight + OwnerDraw_Find_Record(window)->TopItem;
        return index < g.Count ? index : -1;
    }
    case ODM_LIST_SCROLL_BAR:
        return LRESULT(record.Partner);
    default:
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
}

}  // namespace

LRESULT OwnerDraw_List_Box_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    // WM_VSCROLL must skip the refresh: it would send the old top item to the bar before the
    // handler reads the new position, and the scroll would be lost. The two queries change nothing
    // the bar shows.
    const bool counts = message == LB_GETCOUNT || message == LB_GETITEMHEIGHT || message == WM_VSCROLL;
    if (!counts) {
        Refresh_Bar(window);
    }
    const LRESULT result = Handle(window, *OwnerDraw_Find_Record(window), message, wparam, lparam);
    // No bar is made or removed during painting, as that resizes the list, nor for a window that
    // is going away. IsWindow covers a handler that destroyed it.
    if (!counts && message != WM_NCDESTROY && message != WM_DESTROY && message != WM_PAINT && IsWindow(window)) {
        Manage_Bar(window);
    }
    return result;
}
