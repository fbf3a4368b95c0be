/*
 * Places the children of a full-screen dialog. OwnerDraw_Layout_Dialog stretches the dialog over
 * the screen, records it in OwnerDraw_Laid_Out_Dialog and enumerates its children;
 * OwnerDraw_Layout_Child gives each direct child the first placement that fits and then its nudge.
 * Placements work from the child's current rectangle, so they depend on the dialog having been
 * stretched first. Controls on the strip also read StripInset, which OwnerDraw_Set_Insets must
 * have filled beforehand for a special inset to count. The session's scaled layout switches
 * several placements to sidebar art and turns the centring offsets off.
 */
#include "ui/ownrdraw/layout.h"

#include <algorithm>
#include <cstdlib>

#include "app/globals.h"
#include "net/session/session.h"
#include "platform/win32/win32.h"
#include "scenario/scenario.h"
#include "platform/win32/user/controls.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/strip.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/screens/shell_frames.h"
#include "ui/screens/ui_art.h"

using namespace OwnerDrawLayout;

namespace {

constexpr int32_t DESIGN_WIDTH = 800;
constexpr int32_t DESIGN_HEIGHT = 600;
// The scaled layout's sidebar buttons: from the right edge, the first row's
// centre line and the row height of the template.
constexpr int32_t SCALED_BUTTON_RIGHT = 147;
constexpr int32_t SCALED_FIRST_ROW = 198;
constexpr int32_t SCALED_ROW = 44;
// From the right edge of the centred area to the button's left edge; on a strip 168 wide this
// leaves 12 pixels to the button's left.
constexpr int32_t STRIP_BUTTON_RIGHT = 156;

bool Scaled()
{
    return Session.Is_Dialog_Layout_Scaled();
}

RECT Screen_Rect_Of(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

int32_t Width_Of(const RECT& rect)
{
    return rect.right - rect.left;
}

int32_t Height_Of(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// The centring offsets of a rectangle of the given size.
int32_t Offset_X(int32_t width)
{
    // A 1024-pixel width gives 112 and a 640-pixel width gives 0, never a negative offset.
    return Scaled() ? 0 : std::max(0, (width - DESIGN_WIDTH) / 2);
}

int32_t Offset_Y(int32_t height)
{
    return Scaled() ? 0 : std::max(0, (height - DESIGN_HEIGHT) / 2);
}

int32_t Design_Offset_Y(OwnerDrawSize design)
{
    // The part of the vertical offset that the template's positions already contain; callers
    // subtract it from Offset_Y so it is not added twice. Unlike Offset_Y it ignores the scaled
    // layout.
    return std::max(0, (design.Height - DESIGN_HEIGHT) / 2);
}

TRect<int> Shell_Rect(TRect<int> ShellLayout::*member)
{
    return ShellFrame != nullptr ? ShellFrame->*member : TRect<int>{};
}

TRect<int> Sidebar_Rect(TRect<int> SidebarLayout::*member)
{
    return SidebarFrame != nullptr ? SidebarFrame->*member : TRect<int>{};
}

// A snapshot taken before the move. R minus P serves as the child's position in the dialog, which
// agrees with MoveWindow's client coordinates as long as the dialog has no border or caption.
struct Placement {
    HWND Dialog;
    RECT P;  // the dialog, screen coordinates
    RECT R;  // the child, screen coordinates
};

Placement Place_Of(HWND child)
{
    HWND dialog = GetParent(child);
    return {dialog, Screen_Rect_Of(dialog), Screen_Rect_Of(child)};
}

void Move(HWND child, int32_t x, int32_t y, int32_t width, int32_t height)
{
    MoveWindow(child, x, y, width, height, false);
}

// x of a control kept on the strip, by its inset.
int32_t Strip_Control_X(HWND child, const Placement& p)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(child);
    const int32_t width = Width_Of(p.R);
    // An inset of 0 means centred on the strip. A control 100 wide gets (168 - 100) / 2 = 34, and
    // on a dialog 1024 wide its x is 1024 - 34 - 100 - 112 = 778.
    const int32_t inset = record != nullptr && record->StripInset != 0 ? record->StripInset : (STRIP_WIDTH - width) / 2;
    return Width_Of(p.P) - inset - width - Offset_X(Width_Of(p.P));
}

// The strip grid: origin and step of the button backgrounds.
int32_t Grid_Origin()
{
    return Shell_Rect(&ShellLayout::ButtonBackground).Y;
}

int32_t Grid_Step()
{
    return Shell_Rect(&ShellLayout::ButtonBackground).Height;
}

bool Is_One_Of(std::span<const int32_t> set, int32_t id)
{
    return std::find(set.begin(), set.end(), id) != set.end();
}

}  // namespace

namespace OwnerDrawLayout {

// Corrections add up, so a control matched by several rows gets their sum. For dialog 259, control
// 1684 in the normal layout yields {0, 7, 0, 1}, and control 1695 yields a Y of -60 from a screen
// width of 800 up.
TRect<int> Nudge_Of(int32_t dialog, int32_t control, int32_t screen_width, bool scaled)
{
    TRect<int> nudge;
    for (const NudgeRow& row : NUDGES) {
        if (control < row.First || control > row.Last || !Is_One_Of(row.Dialogs, dialog)) {
            continue;
        }
        if ((row.When == NUDGE_NORMAL_LAYOUT && scaled) || (row.When == NUDGE_WIDE_SCREEN && screen_width < 800)) {
            continue;
        }
        nudge.X += row.DX;
        nudge.Y += row.DY;
        nudge.Width += row.DW;
        nudge.Height += row.DH;
    }
    return nudge;
}

}  // namespace OwnerDrawLayout

// An empty result sends the control on to the later rules of OwnerDraw_Layout_Child. The
// rectangles do not include the centring offset, which OwnerDraw_Place_Offset adds.
std::optional<TRect<int>> OwnerDraw_Special_Rect(int32_t dialog_id, int32_t control_id, int32_t screen_width)
{
    if (dialog_id == 148) {
        switch (control_id) {
        case 1770:
            if (screen_width >= 800) {
                return TRect<int>{30, 26, 570, 135};
            }
            return std::nullopt;
        case 1771:
            return TRect<int>{82, 187, 468, 108};
        case 1772:
            return TRect<int>{98, 298, 444, 149};
        case 1295:
            return TRect<int>{177, 509, 272, 21};
        case 1822:
            return TRect<int>{177, 476, 141, 20};
        case 1648:
            return TRect<int>{309, 476, 141, 20};
        default:
            return std::nullopt;
        }
    }
    if ((dialog_id == 259 || dialog_id == 3015) && control_id == 1835) {
        const bool read = Scen != nullptr && Scen->ScenarioFileRead;
        // 80 is half the difference between 800 and 640, so the box keeps its place in the middle
        // of the wider design.
        const int32_t shift = screen_width >= 800 ? 80 : 0;
        return read ? TRect<int>{24 + shift, 142, 424, 220} : TRect<int>{23 + shift, 130, 424, 230};
    }
    if ((dialog_id == 188 || dialog_id == 189 || dialog_id == 194 || dialog_id == 201) && control_id == 1839) {
        // Only these exact widths have a rectangle. From 640 to 800 it moves by (80, 60), half the
        // growth of the design; 1024 shares the 800 values because the offset is added later.
        if (screen_width == 640) {
            return TRect<int>{19, 78, 430, 143};
        }
        if (screen_width == 800 || screen_width == 1024) {
            return TRect<int>{99, 138, 430, 143};
        }
    }
    return std::nullopt;
}

void OwnerDraw_Place_Offset(HWND child, const TRect<int>& rect)
{
    const Placement p = Place_Of(child);
    Move(child, rect.X + Offset_X(Width_Of(p.P)), rect.Y + Offset_Y(Height_Of(p.P)), rect.Width, rect.Height);
}

void OwnerDraw_Place_Strip_Button(HWND child, OwnerDrawSize design)
{
    const Placement p = Place_Of(child);
    const int32_t width = Width_Of(p.P);
    if (Scaled()) {
        const UIShapeSlot& button = UIShapes[UI_SIDEBTTN];
        // The template's centre line picks the row: a button with top 221 and height 42 has its
        // centre at 242, and (242 - 198) / 44 is row 1. The row is then laid out again with the
        // height of the art.
        const int32_t row = (p.R.top - p.P.top + Height_Of(p.R) / 2 - SCALED_FIRST_ROW) / SCALED_ROW;
        Move(child, width - SCALED_BUTTON_RIGHT, Sidebar_Rect(&SidebarLayout::Side2).Y + row * button.Height(),
             button.Width(), button.Height());
        return;
    }
    const UIShapeSlot& button = UIShapes[UI_SDBTNANM];
    const int32_t origin = Grid_Origin();
    const int32_t step = Grid_Step();
    int32_t row = 0;
    if (step > 0) {
        // The child's distance below the grid origin, after moving it from the design's vertical
        // offset to the screen's. On a dialog 768 high with a design of 600 that adds 84.
        const int32_t d = (p.R.top - p.P.top) - origin + (Offset_Y(Height_Of(p.P)) - Design_Offset_Y(design));
        row = d / step;
        // Half a step or more goes to the next row down.
        if (std::abs(d - row * step) >= std::abs(step - d + row * step)) {
            ++row;
        }
    }
    Move(child, width - Offset_X(width) - STRIP_BUTTON_RIGHT, origin + row * step, button.Width(), button.Height());
}

void OwnerDraw_Place_Strip_Control(HWND child, OwnerDrawSize design)
{
    const Placement p = Place_Of(child);
    // The same vertical shift as for strip buttons, but without snapping to the grid; the control
    // keeps its own size.
    const int32_t y = (p.R.top - p.P.top) + (Offset_Y(Height_Of(p.P)) - Design_Offset_Y(design));
    Move(child, Strip_Control_X(child, p), y, Width_Of(p.R), Height_Of(p.R));
}

void OwnerDraw_Place_Back_Button(HWND child)
{
    const Placement p = Place_Of(child);
    const int32_t width = Width_Of(p.P);
    if (Scaled()) {
        const UIShapeSlot& button = UIShapes[UI_SIDEBTTN];
        Move(child, width - SCALED_BUTTON_RIGHT, Sidebar_Rect(&SidebarLayout::Side3).Y - button.Height(),
             button.Width(), button.Height());
        return;
    }
    const UIShapeSlot& button = UIShapes[UI_SDBTNANM];
    const int32_t origin = Grid_Origin();
    const int32_t step = Grid_Step();
    // The last grid row above the sidebar bottom; no rows without a step.
    const int32_t y =
        step > 0 ? origin + ((Shell_Rect(&ShellLayout::SidebarBottom).Y - origin) / step - 1) * step : origin;
    Move(child, width - Offset_X(width) - STRIP_BUTTON_RIGHT, y, button.Width(), button.Height());
}

void OwnerDraw_Place_Back_Control(HWND child)
{
    Placement p = Place_Of(child);
    RECT client{};
    GetClientRect(p.Dialog, &client);
    // Strip_Control_X measures from P, so P is given the client size here and the x is taken from
    // the client width.
    p.P = {p.P.left, p.P.top, p.P.left + Width_Of(client), p.P.top + Height_Of(client)};
    const int32_t bottom =
        Scaled() ? Sidebar_Rect(&SidebarLayout::Addon).Y : Shell_Rect(&ShellLayout::SidebarBottom).Y;
    // The control's lower edge touches the top of the art below it, whereas OwnerDraw_Place_Logo
    // lines up with that art's bottom.
    Move(child, Strip_Control_X(child, p), bottom - Height_Of(p.R), Width_Of(p.R), Height_Of(p.R));
}

void OwnerDraw_Place_Logo(HWND child)
{
    const Placement p = Place_Of(child);
    const TRect<int> under = Scaled() ? Sidebar_Rect(&SidebarLayout::Addon) : Shell_Rect(&ShellLayout::SidebarBottom);
    Move(child, Strip_Control_X(child, p), under.Y + under.Height - Height_Of(p.R), Width_Of(p.R), Height_Of(p.R));
}

void OwnerDraw_Place_Help_Line(HWND child)
{
    const Placement p = Place_Of(child);
    RECT client{};
    GetClientRect(p.Dialog, &client);
    const int32_t ox = Offset_X(Width_Of(client));
    const int32_t oy = Offset_Y(Height_Of(client));
    Move(child, ox + 10, Height_Of(client) - Height_Of(p.R) - oy - 1, Width_Of(p.R), Height_Of(p.R));
}

void OwnerDraw_Place_Centred(HWND child, OwnerDrawSize design)
{
    const Placement p = Place_Of(child);
    // Centres on the caller's design size, not on 800 by 600, and in the scaled layout too. A 640
    // by 480 design on a 1024 by 768 screen shifts the child by (192, 144); a design larger than
    // the screen gives a negative shift.
    Move(child, (ScreenRect.Width - design.Width) / 2 + (p.R.left - p.P.left),
         (ScreenRect.Height - design.Height) / 2 + (p.R.top - p.P.top), Width_Of(p.R), Height_Of(p.R));
}

void OwnerDraw_Nudge_Child(HWND child)
{
    HWND dialog = GetParent(child);
    const TRect<int> nudge =
        Nudge_Of(OwnerDraw_Window_Field(dialog), GetDlgCtrlID(child), ScreenRect.Width, Scaled());
    if (nudge.X == 0 && nudge.Y == 0 && nudge.Width == 0 && nudge.Height == 0) {
        return;
    }
    // Read again after the placement, so the nudge is relative to the new position. Calling this
    // twice without placing the child again would apply the nudge twice.
    const RECT p = Screen_Rect_Of(dialog);
    const RECT r = Screen_Rect_Of(child);
    Move(child, r.left - p.left + nudge.X, r.top - p.top + nudge.Y, Width_Of(r) + nudge.Width,
         Height_Of(r) + nudge.Height);
}

bool OwnerDraw_Layout_Child(HWND child, LPARAM value)
{
    HWND dialog = GetParent(child);
    // EnumChildWindows also reaches deeper descendants, such as the edit inside a combo box; those
    // must keep their position within their own parent.
    if (dialog == nullptr || dialog != OwnerDraw_Laid_Out_Dialog) {
        return true;
    }
    const OwnerDrawSize design = *reinterpret_cast<const OwnerDrawSize*>(value);
    const int32_t dialog_id = OwnerDraw_Window_Field(dialog);
    const int32_t id = GetDlgCtrlID(child);
    // The order matters: a fixed rectangle wins over the strip and back-button tests, and centring
    // takes whatever is left.
    if (const auto rect = OwnerDraw_Special_Rect(dialog_id, id, ScreenRect.Width); rect.has_value()) {
        OwnerDraw_Place_Offset(child, *rect);
    } else if (OwnerDraw_Is_Strip_Owner_Button(dialog, child)) {
        OwnerDraw_Place_Strip_Button(child, design);
    } else if (OwnerDraw_Is_Strip_Button(dialog, child)) {
        OwnerDraw_Place_Strip_Control(child, design);
    } else if (OwnerDraw_Is_Back_Owner_Button(dialog, child)) {
        OwnerDraw_Place_Back_Button(child);
    } else if (OwnerDraw_Is_Back_Button(dialog, child)) {
        OwnerDraw_Place_Back_Control(child);
    } else if (id == 1685 && Dialog_Has_Help_Line(dialog_id)) {
        OwnerDraw_Place_Help_Line(child);
    } else if (OwnerDraw_Is_Main_Menu_Logo(dialog, child)) {
        OwnerDraw_Place_Logo(child);
    } else {
        OwnerDraw_Place_Centred(child, design);
    }
    OwnerDraw_Nudge_Child(child);
    return true;
}

void OwnerDraw_Layout_Dialog(HWND dialog, OwnerDrawSize design)
{
    // The size has to change first, since the placements read the dialog's width and height. The
    // global must also be set before the enumeration, or the callback would skip the children.
    MoveWindow(dialog, 0, 0, ScreenRect.Width, ScreenRect.Height, false);
    OwnerDraw_Laid_Out_Dialog = dialog;
    // The address of the parameter is good for the callback because EnumChildWindows returns only
    // after the last child.
    EnumChildWindows(dialog, OwnerDraw_Layout_Child, LPARAM(&design));
}

bool OwnerDraw_Set_Inset(HWND child, LPARAM)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(child);
    if (record == nullptr) {
        return true;
    }
    HWND dialog = GetParent(child);
    const int32_t d = OwnerDraw_Window_Field(dialog);
    const int32_t c = GetDlgCtrlID(child);
    // Both fields are reset before the rules are applied, so a repeated call leaves no old value
    // behind.
    record->StripInset = 0;
    if (c == 1820 && OwnerDraw_Is_Animated_Dialog_Id(d)) {
        record->StripInset = 37;
    } else if ((c == 1772 || c == 1448) && (d == 188 || d == 189 || d == 194 || d == 201 || d == 258)) {
        record->StripInset = 14;
    }
    record->ShadeAlpha = 0;
    if (!OwnerDraw_Is_Small_Frame_Dialog(d)) {
        return true;
    }
    // Repeated for each child that has a record, with the same result each time.
    if (OwnerDraw::WindowData* owner = OwnerDraw_Find_Record(dialog); owner != nullptr) {
        owner->FrameKind = 2;
    }
    // Shades the fields that can be typed into: a plain edit, a list box standing in for one, and
    // a combo box whose low style bits are not 3, the drop-down list without an edit part.
    const bool shaded = Window_Class_Is(child, "Edit") ||
                        (Window_Class_Is(child, "ListBox") && record->Kind == ODK_EDIT) ||
                        (Window_Class_Is(child, "ComboBox") &&
                         (uint32_t(GetWindowLongA(child, GWL_STYLE)) & 3) != CBS_DROPDOWNLIST);
    if (shaded) {
        record->ShadeAlpha = 192;
    }
    return true;
}

void OwnerDraw_Set_Insets(HWND dialog)
{
    EnumChildWindows(dialog, OwnerDraw_Set_Inset, 0);
}
