/*
 * Keeps a row of equally wide tabs, lets the program insert, change, delete and select them, and
 * selects the one the user clicks. Take_Item and Copy_Item carry fields between TCITEMA and the
 * stored items, and Item_Rect places a tab for both TCM_GETITEMRECT and the click test. A click on
 * another tab sends TCN_SELCHANGE to the parent; a selection made by message does not.
 */
#include <algorithm>
#include <vector>

#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

// "SysTabControl32": items with texts and data in a row along the top, the
// selected one, and one size for every item.
namespace controls {
namespace {

// The row's distance from the control's top-left corner.
constexpr int32_t Row_Inset = 2;

struct TabItem {
    std::string Text;
    LPARAM Data = 0;
};

struct TabState : ControlState {
    std::vector<TabItem> Items;
    // Is -1 exactly when there are no tabs: the first insertion selects tab 0, and deletions keep
    // the index within the list.
    int32_t Current = -1;
    int32_t ItemWidth = 64;
    int32_t ItemHeight = 20;
};

bool Valid(const TabState& state, int32_t index) { return index >= 0 && size_t(index) < state.Items.size(); }

RECT Item_Rect(const TabState& state, int32_t index)
{
    // With the first sizes, tab 2 runs from 2 + 2 * 64 = 130 to 194. The right and bottom edges
    // lie outside the tab, so neighbours never both match a click.
    const int32_t left = Row_Inset + index * state.ItemWidth;
    return RECT{left, Row_Inset, left + state.ItemWidth, Row_Inset + state.ItemHeight};
}

void Copy_Item(const TabItem& item, TCITEMA& out)
{
    // Text is copied only into a buffer that has an address and a size; fields whose mask bit is
    // clear stay as the caller left them.
    if ((out.mask & TCIF_TEXT) != 0 && out.pszText != nullptr && out.cchTextMax > 0) {
        Copy_Text(item.Text, WPARAM(out.cchTextMax), out.pszText);
    }
    if ((out.mask & TCIF_PARAM) != 0) {
        out.lParam = item.Data;
    }
}

// Fields without their mask bit keep their value: the old one in TCM_SETITEMA, the defaults of
// TabItem in an insertion. A null text with TCIF_TEXT set becomes an empty one.
void Take_Item(TabItem& item, const TCITEMA& in)
{
    if ((in.mask & TCIF_TEXT) != 0) {
        item.Text = in.pszText != nullptr ? in.pszText : "";
    }
    if ((in.mask & TCIF_PARAM) != 0) {
        item.Data = in.lParam;
    }
}

LRESULT Tab_Message(TabState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        return result;
    }
    const int32_t index = int32_t(wparam);
    switch (message) {
    case TCM_GETITEMCOUNT:
        return LRESULT(state.Items.size());
    case TCM_INSERTITEMA: {
        const auto* in = reinterpret_cast<const TCITEMA*>(lparam);
        if (in == nullptr || index < 0) {
            return -1;
        }
        // An index past the end appends: with 3 tabs, 10 inserts at 3 and answers 3.
        const int32_t at = std::min(index, int32_t(state.Items.size()));
        TabItem item;
        Take_Item(item, *in);
        state.Items.insert(state.Items.begin() + at, item);
        // The first tab becomes the selected one. Later, a tab put at or before the selection
        // moves the index along, so the same tab stays selected: with 1 selected, an insertion at
        // 1 makes it 2.
        if (state.Current < 0) {
            state.Current = 0;
        } else if (state.Current >= at) {
            ++state.Current;
        }
        InvalidateRect(window, nullptr, false);
        return at;
    }
    case TCM_GETITEMA:
    case TCM_SETITEMA: {
        auto* item = reinterpret_cast<TCITEMA*>(lparam);
        if (item == nullptr || !Valid(state, index)) {
            return 0;
        }
        if (message == TCM_GETITEMA) {
            Copy_Item(state.Items[size_t(index)], *item);
        } else {
            Take_Item(state.Items[size_t(index)], *item);
            InvalidateRect(window, nullptr, false);
        }
        return 1;
    }
    case TCM_DELETEITEM:
        if (!Valid(state, index)) {
            return 0;
        }
        state.Items.erase(state.Items.begin() + index);
        // The size is already the new one. Of 3 tabs with 1 selected, deleting 0 gives 0 and
        // deleting 1 keeps 1, now the next tab. With 2 selected, deleting 2 gives 1, and deleting
        // the only tab gives -1.
        if (state.Current >= int32_t(state.Items.size()) || state.Current > index) {
            --state.Current;
        }
        InvalidateRect(window, nullptr, false);
        return 1;
    case TCM_DELETEALLITEMS:
        state.Items.clear();
        state.Current = -1;
        InvalidateRect(window, nullptr, false);
        return 1;
    case TCM_GETITEMRECT:
        if (!Valid(state, index) || lparam == 0) {
            return 0;
        }
        *reinterpret_cast<RECT*>(lparam) = Item_Rect(state, index);
        return 1;
    case TCM_GETCURSEL:
        return state.Current;
    case TCM_SETCURSEL: {
        const int32_t before = state.Current;
        // An invalid index, -1 included, is refused and keeps the selection.
        if (!Valid(state, index)) {
            return -1;
        }
        state.Current = index;
        InvalidateRect(window, nullptr, false);
        return before;
    }
    case TCM_SETITEMSIZE: {
        const LRESULT before = MAKELRESULT(uint32_t(state.ItemWidth), uint32_t(state.ItemHeight));
        // A size of zero is raised to 1, so each tab keeps a place to be clicked.
        state.ItemWidth = std::max(1, int32_t(LOWORD(uintptr_t(lparam))));
        state.ItemHeight = std::max(1, int32_t(HIWORD(uintptr_t(lparam))));
        InvalidateRect(window, nullptr, false);
        return before;
    }
    case WM_LBUTTONDOWN: {
        const POINT point = Mouse_Point(lparam);
        for (int32_t i = 0; i < int32_t(state.Items.size()); ++i) {
            const RECT rect = Item_Rect(state, i);
            if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) {
                if (i != state.Current) {
                    // Set before the parent is told, so that TCM_GETCURSEL in its handler answers
                    // the new tab.
                    state.Current = i;
                    InvalidateRect(window, nullptr, false);
                    NMHDR header;
                    header.hwndFrom = window;
                    header.idFrom = uintptr_t(Control_Id(window));
                    header.code = TCN_SELCHANGE;
                    if (HWND parent = GetParent(window); parent != nullptr) {
                        // SendMessageA returns after the parent has handled the message, so a
                        // header on the stack lives long enough.
                        SendMessageA(parent, WM_NOTIFY, WPARAM(header.idFrom), LPARAM(&header));
                    }
                }
                // Leaves the loop at once, because the parent may have changed or destroyed the
                // tabs and another round would read them.
                break;
            }
        }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Tab_Class()
{
    // Without CS_DBLCLKS the second of two quick presses is a plain WM_LBUTTONDOWN, so fast clicks
    // on different tabs all select.
    Register_Control_Class("SysTabControl32", Control_Procedure<TabState, Tab_Message>, CS_PARENTDC);
}

}  // namespace controls
