/*
 * Answers the messages of a list box and keeps its items, selection and scroll position in step.
 * List_Box_Message takes item, scrolling, mouse and keyboard messages and hands the remainder to
 * Selection_Message, which falls back on DefWindowProcA. Moves made by the user with the mouse go
 * through User_Select, which may tell the parent; changes asked for by selection messages are
 * silent. A removal, a new item height or a new window size sends the old Top through Set_Top
 * again, because each can shrink the range it may lie in.
 */
#include <algorithm>

#include "platform/win32/input.h"
#include "platform/win32/user/control_common.h"
#include "platform/win32/user/control_list.h"
#include "platform/win32/user/controls.h"

// "ListBox": items with texts and data, one selection or many, the first
// visible item and the item height.
namespace controls {
namespace {

// A multiple-selection list keeps its selection in the Selected flag of each item, a
// single-selection list in Current alone. Code that reads or changes the selection therefore has
// to ask Multiple first.
struct ListBoxState : ControlState {
    ListItems List;
    // The selection of a single-selection list (-1: none); the caret item of
    // a multiple-selection one.
    int32_t Current = -1;
    // Set_Top keeps this between 0 and the item count less the visible rows; Reset puts it back to
    // 0.
    int32_t Top = 0;
    // A divisor in Visible_Rows and in the mouse arithmetic, so it must stay above zero.
    int32_t ItemHeight = 1;
};

bool Has_Strings(uint32_t style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 || (style & LBS_HASSTRINGS) != 0;
}

bool Multiple(HWND window)
{
    return (Style_Of(window) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool Notifies(HWND window)
{
    return (Style_Of(window) & LBS_NOTIFY) != 0;
}

// Counts whole rows: a client area 50 high with items of 16 gives 3. Without the floor of 1,
// Show_Item would scroll one past the wanted item in a window lower than a single row.
int32_t Visible_Rows(const ListBoxState& state, HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return std::max(1, (client.bottom - client.top) / state.ItemHeight);
}

// The first visible item, kept so that the last page is full.
void Set_Top(ListBoxState& state, HWND window, int32_t top)
{
    // With 10 items and 4 rows the highest top is 6. The inner max gives 0 when everything fits,
    // which also keeps the bounds of the clamp in order.
    top = std::clamp(top, 0, std::max(0, state.List.Count() - Visible_Rows(state, window)));
    // An unchanged top repaints nothing, so callers that changed something else must invalidate
    // the window themselves.
    if (top != state.Top) {
        state.Top = top;
        InvalidateRect(window, nullptr, true);
    }
}

// Scrolls no further than needed. With 4 rows and top 2, items 2 to 5 show: item 1 makes the top
// 1, item 7 makes it 7 - 4 + 1 = 4. A negative index means no selection and leaves the list where
// it is.
void Show_Item(ListBoxState& state, HWND window, int32_t index)
{
    if (index < 0) {
        return;
    }
    const int32_t rows = Visible_Rows(state, window);
    if (index < state.Top) {
        Set_Top(state, window, index);
    } else if (index >= state.Top + rows) {
        Set_Top(state, window, index - rows + 1);
    }
}

// The selection moved by the user: LBN_SELCHANGE when asked for (last: the
// parent may destroy the list).
void User_Select(ListBoxState& state, HWND window, int32_t index)
{
    // A click below the last item arrives with an index past the end and is dropped here, without
    // a notification.
    if (!state.List.Valid(index) || (Style_Of(window) & LBS_NOSEL) != 0) {
        return;
    }
    bool changed = index != state.Current;
    // Tested before the general case, so this style wins when both multiple styles are set: the
    // item is toggled and the others keep their flags.
    if ((Style_Of(window) & LBS_MULTIPLESEL) != 0) {
        state.List[index].Selected = !state.List[index].Selected;
        changed = true;
    } else if (Multiple(window)) {
        // An extended list ends with this item alone selected, whatever Shift or Ctrl say. The old
        // flag is compared before it is overwritten, because the caret may already be on the item
        // while the flags still change.
        for (int32_t i = 0; i < state.List.Count(); ++i) {
            changed = changed || state.List[i].Selected != (i == index);
            state.List[i].Selected = i == index;
        }
    }
    state.Current = index;
    Show_Item(state, window, index);
    InvalidateRect(window, nullptr, false);
    if (changed && Notifies(window)) {
        Notify_Parent(window, LBN_SELCHANGE);
    }
}

// Every item leaves; the owner hears WM_DELETEITEM for those with data.
void Reset(ListBoxState& state, HWND window)
{
    // The items move to a local vector and the state is reset before anything is sent. The parent
    // can send messages back to the list while it handles WM_DELETEITEM, and the loop must not
    // depend on what they change.
    std::vector<ListItem> removed = state.List.Take_All();
    state.Current = -1;
    state.Top = 0;
    InvalidateRect(window, nullptr, true);
    for (size_t i = 0; i < removed.size(); ++i) {
        Send_Delete_Item(GetParent(window), ODT_LISTBOX, window, int32_t(i), removed[i].Data);
    }
}

// None of these cases notifies the parent. The index taken from wparam has other meanings in some
// of them: LB_SETSEL and LB_SELITEMRANGE read wparam as on or off, and LB_GETSELITEMS as the size
// of the caller's array.
LRESULT Selection_Message(ListBoxState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const int32_t index = int32_t(wparam);
    const bool multiple = Multiple(window);
    switch (message) {
    case LB_SETCURSEL:
        if (multiple || (index != -1 && !state.List.Valid(index))) {
            return LB_ERR;
        }
        state.Current = index;
        Show_Item(state, window, index);
        InvalidateRect(window, nullptr, false);
        // Clearing the selection with -1 succeeds and still answers LB_ERR, as Win32 programs
        // expect.
        return index == -1 ? LB_ERR : index;
    case LB_GETCURSEL:
        // No selection is -1, the value of LB_ERR, so it needs no case of its own.
        return state.Current;
    case LB_SETSEL: {
        const int32_t item = int32_t(lparam);
        if (!multiple || item < -1 || item >= state.List.Count()) {
            return LB_ERR;
        }
        // The item comes in lparam here and the new state in wparam. An item of -1 sets every flag
        // and leaves the caret alone.
        for (int32_t i = 0; i < state.List.Count(); ++i) {
            if (item == -1 || i == item) {
                state.List[i].Selected = wparam != 0;
            }
        }
        if (item != -1) {
            state.Current = item;
        }
        InvalidateRect(window, nullptr, false);
        return 0;
    }
    case LB_GETSEL:
        if (!state.List.Valid(index)) {
            return LB_ERR;
        }
        return (multiple ? state.List[index].Selected : index == state.Current) ? 1 : 0;
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS: {
        if (!multiple) {
            return LB_ERR;
        }
        auto* out = reinterpret_cast<int32_t*>(lparam);
        int32_t count = 0;
        for (int32_t i = 0; i < state.List.Count(); ++i) {
            if (!state.List[i].Selected) {
                continue;
            }
            if (message == LB_GETSELITEMS) {
                // The break leaves the loop, so the answer is the number of entries written: three
                // selected items and room for two give 2.
                if (out == nullptr || count >= index) {
                    break;
                }
                out[count] = i;
            }
            ++count;
        }
        return count;
    }
    case LB_SELITEMRANGE: {
        if (!multiple) {
            return LB_ERR;
        }
        // The two ends are 16-bit words and may come in either order.
        int32_t first = LOWORD(uintptr_t(lparam));
        int32_t last = HIWORD(uintptr_t(lparam));
        if (first > last) {
            std::swap(first, last);
        }
        // The end is cut to the last item, so an empty list runs the loop zero times.
        for (int32_t i = first; i <= std::min(last, state.List.Count() - 1); ++i) {
            state.List[i].Selected = wparam != 0;
        }
        InvalidateRect(window, nullptr, false);
        return 0;
    }
    case LB_SELECTSTRING: {
        if (multiple) {
            return LB_ERR;
        }
        // A miss returns the negative answer of Find and keeps the old selection.
        const int32_t found = state.List.Find(index, lparam, false);
        if (found >= 0) {
            state.Current = found;
            Show_Item(state, window, found);
            InvalidateRect(window, nullptr, false);
        }
        return found;
    }
    case LB_SETCARETINDEX:
        if (!state.List.Valid(index)) {
            return LB_ERR;
        }
        // In a single-selection list Current is the selection, so moving it here would select the
        // item; such a list is merely scrolled.
        if (multiple) {
            state.Current = index;
        }
        Show_Item(state, window, index);
        return 0;
    case LB_GETCARETINDEX:
        // With no current item the caret reads as 0, even in an empty list.
        return std::max(state.Current, 0);
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

LRESULT List_Box_Message(ListBoxState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    // Text_And_Font sees every message first; when it returns true, result already holds the
    // answer.
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        return result;
    }
    const int32_t index = int32_t(wparam);
    switch (message) {
    case WM_CREATE:
        state.List.Set_Has_Strings(Has_Strings(Style_Of(window)));
        state.ItemHeight = Font_Height(window);
        return 0;
    // The window still exists during WM_DESTROY, so the parent can be told of the leaving items
    // with a valid handle.
    case WM_DESTROY:
        Reset(state, window);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // LBS_SORT matters for LB_ADDSTRING alone; LB_INSERTSTRING uses the given position even in
        // a sorted list.
        const int32_t added = message == LB_ADDSTRING
                                  ? state.List.Add(lparam, (Style_Of(window) & LBS_SORT) != 0)
                                  : state.List.Insert(index, lparam);
        // An item that enters at or above the selection pushes it down: with item 3 selected, an
        // insertion at 3 makes it 4. A negative result is an error and moves nothing.
        if (added >= 0 && state.Current >= added && !Multiple(window)) {
            ++state.Current;
        }
        InvalidateRect(window, nullptr, true);
        return added;
    }
    case LB_DELETESTRING: {
        ListItem removed;
        if (!state.List.Remove(index, removed)) {
            return LB_ERR;
        }
        state.Current = Index_After_Removal(state.Current, index);
        // One item fewer can leave the last page short: 10 items, 4 rows and top 6 become 9 items,
        // and the top goes back to 5.
        Set_Top(state, window, state.Top);
        InvalidateRect(window, nullptr, true);
        // Counted before the parent is told, because its handler may change or destroy the list.
        const LRESULT count = state.List.Count();
        Send_Delete_Item(GetParent(window), ODT_LISTBOX, window, index, removed.Data);
        return count;
    }
    case LB_RESETCONTENT:
        Reset(state, window);
        return 0;
    case LB_GETCOUNT:
        return state.List.Count();
    case LB_GETTEXT:
        return state.List.Copy_Text(index, reinterpret_cast<char*>(lparam));
    case LB_GETTEXTLEN:
        return state.List.Text_Length(index);
    case LB_GETITEMDATA:
        return state.List.Data(index);
    case LB_SETITEMDATA:
        return state.List.Set_Data(index, lparam);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return state.List.Find(index, lparam, message == LB_FINDSTRINGEXACT);
    case LB_GETTOPINDEX:
        return state.Top;
    case LB_SETTOPINDEX:
        if (!state.List.Valid(index)) {
            return LB_ERR;
        }
        // Near the end the list stops short of the asked index, since the last page stays full.
        Set_Top(state, window, index);
        return 0;
    case LB_GETITEMHEIGHT:
        return state.ItemHeight;
    case LB_SETITEMHEIGHT: {
        const int32_t height = LOWORD(uintptr_t(lparam));
        // Zero would become a divisor in Visible_Rows.
        if (height == 0 || height > 255) {
            return LB_ERR;
        }
        state.ItemHeight = height;
        Set_Top(state, window, state.Top);
        InvalidateRect(window, nullptr, true);
        return 0;
    }
    case LB_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lparam);
        if (!state.List.Valid(index) || rect == nullptr) {
            return LB_ERR;
        }
        // Supplies left and right; top and bottom are then replaced. An item scrolled off above
        // gets negative values: index 1 with top 3 and height 16 gives -32 to -16.
        GetClientRect(window, rect);
        rect->top = (index - state.Top) * state.ItemHeight;
        rect->bottom = rect->top + state.ItemHeight;
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        const POINT point = Mouse_Point(lparam);
        // Must come before the clamp below, whose upper bound would be -1 in an empty list. The
        // high word 1 says that the point is outside.
        if (state.List.Count() == 0) {
            return MAKELRESULT(0, 1);
        }
        // Division rounds toward zero, so -5 / 16 would name row 0; a point above the list is
        // given row -1 instead.
        const int32_t row = point.y < 0 ? -1 : point.y / state.ItemHeight;
        const int32_t item = std::clamp(state.Top + row, 0, state.List.Count() - 1);
        // A row that the clamp had to move also counts as outside: with 3 items and top 0, row 5
        // answers item 2 with the flag set.
        const bool outside = !In_Client(window, point) || state.Top + row != item;
        return MAKELRESULT(uint32_t(item), outside ? 1 : 0);
    }
    case WM_SIZE:
        Set_Top(state, window, state.Top);
        return 0;
    case WM_LBUTTONDOWN: {
        const POINT point = Mouse_Point(lparam);
        if (Take_Focus(window) && In_Client(window, point)) {
            User_Select(state, window, state.Top + point.y / state.ItemHeight);
        }
        return 0;
    }
    // The second press of a double click comes here and not to WM_LBUTTONDOWN, so it does not
    // toggle an LBS_MULTIPLESEL item back.
    case WM_LBUTTONDBLCLK:
        if (Notifies(window)) {
            Notify_Parent(window, LBN_DBLCLK);
        }
        return 0;
    case WM_KEYDOWN: {
        const int32_t rows = Visible_Rows(state, window);
        const int32_t last = state.List.Count() - 1;
        const int32_t from = std::max(state.Current, 0);
        int32_t to = -1;
        switch (int32_t(wparam)) {
        case VK_UP:
            to = state.Current < 0 ? 0 : from - 1;
            break;
        case VK_DOWN:
            to = state.Current < 0 ? 0 : from + 1;
            break;
        case VK_PRIOR:
            // A page is one row less than the window shows, so one item stays in view: with 4
            // rows, item 0 goes to item 3.
            to = from - (rows - 1);
            break;
        case VK_NEXT:
            to = from + (rows - 1);
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = last;
            break;
        default:
            return 0;
        }
        // The target may lie outside the list until it is clamped. An empty list has last at -1
        // and ignores the key.
        if (last >= 0) {
            to = std::clamp(to, 0, last);
            // Keys move just the caret here, because User_Select would toggle each item passed on
            // the way.
            if ((Style_Of(window) & LBS_MULTIPLESEL) != 0) {
                state.Current = to;
                Show_Item(state, window, to);
                InvalidateRect(window, nullptr, false);
            } else if (to != state.Current) {
                // Reached on a real move alone, so holding a key at either end does not notify
                // again and again.
                User_Select(state, window, to);
            }
        }
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, false);
        if (Notifies(window)) {
            Notify_Parent(window, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, true);
        return 0;
    default:
        return Selection_Message(state, window, message, wparam, lparam);
    }
}

}  // namespace

void Register_List_Box_Class()
{
    // CS_DBLCLKS makes Windows send WM_LBUTTONDBLCLK, on which LBN_DBLCLK depends.
    Register_Control_Class("ListBox", Control_Procedure<ListBoxState, List_Box_Message>, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace controls
