/*
 * Stores one width per column and answers the messages that insert, delete, measure and resize
 * columns. The column's index is its place in Widths, so an insertion or deletion renumbers those
 * after it. Other messages go to DefWindowProcA once Text_And_Font has declined them.
 */
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

// "SysListView32": its columns and their widths, nothing more.
namespace controls {
namespace {

struct ListViewState : ControlState {
    std::vector<int32_t> Widths;
};

bool Valid(const ListViewState& state, WPARAM column)
{
    return int32_t(column) >= 0 && size_t(int32_t(column)) < state.Widths.size();
}

LRESULT List_View_Message(ListViewState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        return result;
    }
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LVM_INSERTCOLUMNA: {
        const auto* column = reinterpret_cast<const LVCOLUMNA*>(lparam);
        if (column == nullptr || int32_t(wparam) < 0) {
            return -1;
        }
        // An index past the end appends: with 2 columns, asking for 9 inserts at 2 and answers 2.
        const size_t index = std::min(size_t(int32_t(wparam)), state.Widths.size());
        // The width counts only when LVCF_WIDTH is set; otherwise, or when it is negative, the
        // column starts at 0.
        state.Widths.insert(state.Widths.begin() + ptrdiff_t(index),
                            (column->mask & LVCF_WIDTH) != 0 ? std::max(column->cx, 0) : 0);
        InvalidateRect(window, nullptr, true);
        return LRESULT(index);
    }
    case LVM_DELETECOLUMN:
        if (!Valid(state, wparam)) {
            return 0;
        }
        state.Widths.erase(state.Widths.begin() + ptrdiff_t(wparam));
        InvalidateRect(window, nullptr, true);
        return 1;
    case LVM_GETCOLUMNWIDTH:
        // An unknown column answers 0, the same as a column of no width.
        return Valid(state, wparam) ? state.Widths[wparam] : 0;
    case LVM_SETCOLUMNWIDTH: {
        // The automatic widths (negative) measure texts, which nothing here
        // can do.
        const int32_t width = int16_t(LOWORD(uintptr_t(lparam)));
        if (!Valid(state, wparam) || width < 0) {
            return 0;
        }
        state.Widths[wparam] = width;
        InvalidateRect(window, nullptr, true);
        return 1;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void Register_List_View_Class()
{
    Register_Control_Class("SysListView32", Control_Procedure<ListViewState, List_View_Message>, CS_DBLCLKS);
}

}  // namespace controls
