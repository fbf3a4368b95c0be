/*
 * Paints a tab control from pictures onto the shared AlternateSurface, while the control's earlier
 * procedure still keeps the tabs, their labels, their rectangles and the selection.
 * OwnerDraw_Tab_Proc sizes the tabs once on ODM_SUBCLASSED and handles WM_PAINT entirely itself.
 * Painting queries the old procedure for the layout, draws the page and its frame, then the tabs
 * with the selected one last. Item rectangles are relative to the control and are shifted by its
 * position before drawing.
 */
#include "ui/ownrdraw/tab.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/surfaces.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_text.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/win32.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

constexpr int32_t LABEL_ROOM = 64;
// How far a tab reaches left over its neighbour.
constexpr int32_t OVERLAP = 6;
// The label's box starts this far below the tab's top while its bottom stays put, so the centred
// text sits 3 pixels lower.
constexpr int32_t LABEL_DROP = 6;

// A missing picture counts as size 0, so positions can be worked out without a check. The cast is
// needed because the surface's getters aren't const.
int32_t Width_Of(const BSurface* picture) { return picture != nullptr ? const_cast<BSurface*>(picture)->Get_Width() : 0; }
int32_t Height_Of(const BSurface* picture)
{
    return picture != nullptr ? const_cast<BSurface*>(picture)->Get_Height() : 0;
}

void Draw_Keyed(Surface& surface, const BSurface* picture, int32_t x, int32_t y)
{
    if (picture == nullptr) {
        return;
    }
    OwnerDraw_Copy_Keyed(surface, *picture, {0, 0, surface.Get_Width(), surface.Get_Height()}, x, y);
}

// The four edges are tiled first and the corners copied over their ends, so the order matters.
// `right` and `bottom` lie one past the page: with X 10 and Width 200, an edge 8 wide starts at
// 202.
void Draw_Page_Frame(Surface& surface, const TRect<int>& page)
{
    const int32_t right = page.X + page.Width;
    const int32_t bottom = page.Y + page.Height;
    if (BSurface* left = OwnerDraw_Get_Picture("tab_fml.pcx"); left != nullptr) {
        OwnerDraw_Tile_Picture(surface, left, {page.X, page.Y, Width_Of(left), page.Height});
    }
    if (BSurface* edge = OwnerDraw_Get_Picture("tab_fmr.pcx"); edge != nullptr) {
        OwnerDraw_Tile_Picture(surface, edge, {right - Width_Of(edge), page.Y, Width_Of(edge), page.Height});
    }
    if (BSurface* top = OwnerDraw_Get_Picture("tab_ftm.pcx"); top != nullptr) {
        OwnerDraw_Tile_Picture(surface, top, {page.X, page.Y, page.Width, Height_Of(top)});
    }
    if (BSurface* foot = OwnerDraw_Get_Picture("tab_fbm.pcx"); foot != nullptr) {
        OwnerDraw_Tile_Picture(surface, foot, {page.X, bottom - Height_Of(foot), page.Width, Height_Of(foot)});
    }
    const BSurface* corner = OwnerDraw_Get_Picture("tab_ftl.pcx");
    OwnerDraw_Copy_Picture(surface, corner, page.X, page.Y);
    corner = OwnerDraw_Get_Picture("tab_ftr.pcx");
    OwnerDraw_Copy_Picture(surface, corner, right - Width_Of(corner), page.Y);
    corner = OwnerDraw_Get_Picture("tab_fbl.pcx");
    OwnerDraw_Copy_Picture(surface, corner, page.X, bottom - Height_Of(corner));
    corner = OwnerDraw_Get_Picture("tab_fbr.pcx");
    OwnerDraw_Copy_Picture(surface, corner, right - Width_Of(corner), bottom - Height_Of(corner));
}

// The format must hold exactly one %c, as in "tab_tm%c.pcx", which becomes "tab_tmu.pcx" for the
// selected tab and "tab_tmd.pcx" for the others.
BSurface* Piece(const char* format, char letter)
{
    char name[32];
    std::snprintf(name, sizeof(name), format, letter);
    return OwnerDraw_Get_Picture(name);
}

void Draw_Tab(HWND window, Surface& surface, const TRect<int>& control, int32_t index, bool selected,
              const RECT& item)
{
    char label[LABEL_ROOM + 1] = {};
    // Shown if the old procedure writes no label.
    std::strcpy(label, "Title");
    TCITEMA request;
    request.mask = TCIF_TEXT;
    request.pszText = label;
    request.cchTextMax = LABEL_ROOM;
    OwnerDraw_Call_Old_Proc(window, TCM_GETITEMA, WPARAM(index), LPARAM(&request));
    label[LABEL_ROOM] = 0;
    const char letter = selected ? 'u' : 'd';
    // A tab at left 100 reaches back 6 and starts at 94, its right edge unmoved. One at left 2
    // reaches only 2, so it never starts outside the control. A negative left gives a negative
    // reach, which again puts the start at the control's edge.
    const int32_t reach = std::min(int32_t(item.left), OVERLAP);
    const TRect<int> tab{control.X + item.left - reach, control.Y + item.top, item.right - item.left + reach,
                         item.bottom - item.top};
    // One picture's width stands for both ends in both states, so the end pictures must share it
    // for the middle to meet them. A tab no wider than two ends gets no middle.
    const int32_t end_width = Width_Of(OwnerDraw_Get_Picture("tab_tlu.pcx"));
    if (BSurface* middle = Piece("tab_tm%c.pcx", letter); middle != nullptr && tab.Width > 2 * end_width) {
        OwnerDraw_Tile_Picture(surface, middle,
                               {tab.X + end_width, tab.Y, tab.Width - 2 * end_width, Height_Of(middle)});
    }
    Draw_Keyed(surface, Piece("tab_tl%c.pcx", letter), tab.X, tab.Y);
    const BSurface* right = Piece("tab_tr%c.pcx", letter);
    Draw_Keyed(surface, right, tab.X + tab.Width - Width_Of(right), tab.Y);
    const WideString text(label);
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    const RECT box{tab.X, tab.Y + LABEL_DROP, tab.X + tab.Width, tab.Y + tab.Height};
    OwnerDraw_Draw_Text_Box(surface, text.Peek() != nullptr ? text.Peek() : u"", box,
                            record != nullptr ? record->Font : nullptr,
                            selected ? OwnerDraw_Colours.Text : OwnerDraw_Colours.Inactive_Tab_Text,
                            PRINT_CENTER | OWNER_DRAW_PRINT_VCENTER, 12, 0, 0, 0);
    // Back in the control's own coordinates, which ValidateRect expects, and including the part
    // that reaches over the neighbour.
    const RECT drawn{item.left - reach, item.top, item.right, item.bottom};
    ValidateRect(window, &drawn);
}

void Paint(HWND window)
{
    TRect<int> control;
    if (AlternateSurface == nullptr || !OwnerDraw_Control_Rect(window, control)) {
        // Nothing can be drawn, but the window must still be validated, or Windows would go on
        // sending WM_PAINT.
        ValidateRect(window, nullptr);
        return;
    }
    Surface& surface = *AlternateSurface;
    const int32_t count = int32_t(OwnerDraw_Call_Old_Proc(window, TCM_GETITEMCOUNT, 0, 0));
    RECT first{};
    // The first tab's height stands for the whole row; with no tabs it is 0.
    const int32_t tab_height =
        OwnerDraw_Call_Old_Proc(window, TCM_GETITEMRECT, 0, LPARAM(&first)) != 0 ? first.bottom - first.top : 0;
    // With the control at Y 50, 200 high, and tabs 24 high, the page starts at 77 and is 173 high.
    // If nothing is left below the tabs, the page is skipped but the tabs are still drawn.
    const int32_t page_top = control.Y + tab_height + 3;
    const TRect<int> page{control.X, page_top, control.Width, control.Y + control.Height - page_top};
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (page.Height > 0) {
        OwnerDraw_Draw_Shaded_Background(page, window, record != nullptr ? record->ShadeAlpha : 0);
        ValidateRect(window, nullptr);
        Draw_Page_Frame(surface, page);
    }
    // From the one after the selected tab round to the selected one, so it
    // lies over its neighbours.
    const int32_t selected = int32_t(OwnerDraw_Call_Old_Proc(window, TCM_GETCURSEL, 0, 0));
    for (int32_t step = 1; step <= count; ++step) {
        // With four tabs and tab 1 selected the order is 2, 3, 0, 1. With no selection (-1) it is
        // 0 to 3, and none is drawn as selected. With no tabs the loop never starts, so there is
        // no division by zero.
        const int32_t index = ((selected + step) % count + count) % count;
        RECT item{};
        if (OwnerDraw_Call_Old_Proc(window, TCM_GETITEMRECT, WPARAM(index), LPARAM(&item)) == 0) {
            continue;
        }
        Draw_Tab(window, surface, control, index, index == selected, item);
    }
    ValidateRect(window, nullptr);
}

}  // namespace

LRESULT OwnerDraw_Tab_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Non-zero reports the background as erased, which keeps Windows from filling it before
        // the painting.
        return 1;
    case WM_NCPAINT:
        return 0;
    case ODM_SUBCLASSED:
        // The tabs are as high as their pictures; without them the size stays.
        if (const BSurface* end = OwnerDraw_Get_Picture("tab_tlu.pcx"); end != nullptr && Height_Of(end) > 1) {
            OwnerDraw_Call_Old_Proc(window, TCM_SETITEMSIZE, 0,
                                    MAKELPARAM(uint32_t(OWNER_DRAW_TAB_WIDTH), uint32_t(Height_Of(end) - 1)));
        }
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    // Not passed on, so the standard control never draws its own tabs over these. Messages without
    // a case, such as mouse clicks, do reach it and change the selection there.
    case WM_PAINT:
        Paint(window);
        return 0;
    default:
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
}
