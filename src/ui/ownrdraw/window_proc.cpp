/*
 * Filters and routes the messages of the owner-drawn windows before their class procedures see
 * them. Input outside the top window of the stack and a message already being handled for the same
 * window are dropped; some messages are answered from the window's record, and the rest go to the
 * class procedure or the standard one. Paints nest: a dialog paints its children, each paint
 * widens one shared dirty rectangle on AlternateSurface, and the outermost paint copies it to the
 * screen. The nesting depth, the active-message set and the window stack are global, so their
 * steps must stay paired.
 */
#include "ui/ownrdraw/window_proc.h"

#include <algorithm>

#include "app/ime.h"
#include "app/main_window.h"
#include "game/audio/voc.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/user/gdi.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win32.h"
#include "rules/rules.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/subclass.h"

// Used as a stack: the last entry is the top window. A window stands in it once at most, since
// Set_Top_Window removes it before adding it.
OwnerDraw::GrowArray<HWND> OwnerDraw_Top_Windows;
OwnerDrawMessageSet OwnerDraw_Active_Messages;
// Empty is written inside out, with a huge left and top and a zero right and bottom, so the first
// rectangle added replaces it entirely through the minimum and maximum.
RECT OwnerDraw_Dirty_Rect{0xFFFFFF, 0xFFFFFF, 0, 0};

namespace {

// The dialog control that shows the help of the control under the mouse.
constexpr int32_t HELP_LINE_ID = 1685;
// The text colour of edits drawn by their dialog.
constexpr COLORREF EDIT_TEXT_COLOUR = 0x00FFFF;

// The application was active at the previous WM_PAINT.
bool Was_Active = true;
// The raise of ODM_SET_TOP_WINDOW is ours: the pinning lets it through.
bool Raising = false;
// Nesting count of OwnerDraw_Release_Mouse.
int32_t Mouse_Releases = 0;

// Reversed rectangles count as empty too, which covers the inside-out start value.
bool Rect_Is_Empty(const RECT& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

void Empty_Dirty_Rect() { OwnerDraw_Dirty_Rect = RECT{0xFFFFFF, 0xFFFFFF, 0, 0}; }

// Keeps the smallest rectangle around all those added: 10,10,20,20 and 50,50,60,60 give
// 10,10,60,60.
void Add_Dirty(const RECT& rect)
{
    // An empty rectangle must not take part; one at 0,0 would pull the left and top to the corner
    // of the surface.
    if (Rect_Is_Empty(rect)) {
        return;
    }
    RECT& dirty = OwnerDraw_Dirty_Rect;
    dirty.left = std::min(dirty.left, rect.left);
    dirty.top = std::min(dirty.top, rect.top);
    dirty.right = std::max(dirty.right, rect.right);
    dirty.bottom = std::max(dirty.bottom, rect.bottom);
}

// Rectangles that only share an edge do not meet.
bool Rects_Meet(const RECT& a, const RECT& b)
{
    RECT both;
    return IntersectRect(&both, &a, &b);
}

bool Has_Dialog_Proc(HWND window) { return GetWindowLongPtrA(window, DWLP_DLGPROC) != 0; }

// The nearest of the window and its ancestors with a dialog procedure.
HWND Owning_Dialog(HWND window)
{
    for (HWND each = window; each != nullptr; each = GetParent(each)) {
        if (Has_Dialog_Proc(each)) {
            return each;
        }
    }
    return nullptr;
}

// Decides what a window outside the top one loses. Timers count as input, so such a window's timed
// work stands still as well.
bool Is_Input(uint32_t message)
{
    switch (message) {
    // These keys lie inside the keyboard range tested last, so they have to be excluded before it.
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSCOMMAND:
        return false;
    case 0x49B:
    case WM_TIMER:
    case 0x4AD:
        return true;
    default:
        // The Win32 ranges for client mouse, non-client mouse and keyboard messages. The mouse
        // wheel, 0x20A, lies just past the first one and is not held back.
        return (message >= 0x200 && message <= 0x209) || (message >= 0xA0 && message <= 0xA9) ||
               (message >= 0x100 && message <= 0x108);
    }
}

// Input may reach the window: the stack is empty, the window is a
// top-level one or has no control ID, or the top window is the window or
// one of its ancestors.
bool Is_Inside_Top(HWND window)
{
    if (OwnerDraw_Top_Windows.Get_Count() == 0 || GetParent(window) == nullptr || GetDlgCtrlID(window) <= 0) {
        return true;
    }
    HWND top = OwnerDraw_Top_Windows[OwnerDraw_Top_Windows.Get_Count() - 1];
    for (HWND each = window; each != nullptr; each = GetParent(each)) {
        if (each == top) {
            return true;
        }
    }
    return false;
}

bool In_Top_Windows(HWND window)
{
    for (int32_t i = 0; i < OwnerDraw_Top_Windows.Get_Count(); ++i) {
        if (OwnerDraw_Top_Windows[i] == window) {
            return true;
        }
    }
    return false;
}

// Goes from the end down, so a removal does not shift entries still to be visited.
void Remove_Top_Window(HWND window)
{
    for (int32_t i = OwnerDraw_Top_Windows.Get_Count() - 1; i >= 0; --i) {
        if (OwnerDraw_Top_Windows[i] == window) {
            OwnerDraw_Top_Windows.Remove(i);
        }
    }
}

// Pushing a window already in the stack moves it to the top. Without push it is only taken out,
// and no other window is raised.
void Set_Top_Window(HWND window, bool push)
{
    Remove_Top_Window(window);
    if (push) {
        OwnerDraw_Top_Windows.Add(window);
        // SetWindowPos sends WM_WINDOWPOSCHANGING before it returns, and the flag keeps
        // Pin_Position from undoing this raise.
        Raising = true;
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Raising = false;
    }
}

// Keeps the stack's windows in their places: the top one above the rest.
void Pin_Position(HWND window, WINDOWPOS* position)
{
    // The stack must not be empty here; the caller checks that and that the window is in it.
    const bool topmost = OwnerDraw_Top_Windows[OwnerDraw_Top_Windows.Get_Count() - 1] == window;
    if (topmost && position->hwndInsertAfter != HWND_TOP && (position->flags & SWP_NOZORDER) == 0) {
        position->hwndInsertAfter = HWND_TOP;
    } else {
        // Only the change of order is dropped; a move or a new size still goes through.
        position->flags |= SWP_NOZORDER | SWP_NOOWNERZORDER;
    }
    InvalidateRect(window, nullptr, false);
}

// Removes the pair when the handling ends, whatever the path.
class GuardEntry {
public:
    // Create it only after the set has been asked about the same pair, or every message would seem
    // to be nested in itself.
    GuardEntry(uint32_t message, HWND window) : Message(message), Window(window)
    {
        OwnerDraw_Active_Messages.Insert(message, window);
    }
    ~GuardEntry() { OwnerDraw_Active_Messages.Remove(Message, Window); }
    // A copy would remove the pair in its own destructor while the original is still handling the
    // message.
    GuardEntry(const GuardEntry&) = delete;
    GuardEntry& operator=(const GuardEntry&) = delete;

private:
    uint32_t Message;
    HWND Window;
};

// These may arrive again for a window that is still handling one of the same kind; other nested
// repeats are dropped.
bool Guard_Lets_Through(uint32_t message)
{
    return message == WM_COMMAND || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP ||
           message == WM_SYSCOMMAND || message == WM_SYSCHAR;
}

// A wide or 8-bit text request answered from the record: at most
// capacity − 1 units and a terminator; the units copied.
LRESULT Copy_Text(const OwnerDraw::WindowData& record, LPARAM lparam, bool wide)
{
    auto* request = reinterpret_cast<OwnerDraw::TextRequest*>(lparam);
    if (request == nullptr || request->Buffer == nullptr || request->Capacity <= 0) {
        return 0;
    }
    const WideChar* text = record.Text.Peek() != nullptr ? record.Text.Peek() : u"";
    int32_t length = 0;
    // One unit is held back for the terminator: a text of 10 units and a capacity of 8 copy 7 and
    // return 7.
    while (text[length] != 0 && length < request->Capacity - 1) {
        ++length;
    }
    if (wide) {
        auto* buffer = static_cast<WideChar*>(request->Buffer);
        std::copy(text, text + length, buffer);
        buffer[length] = 0;
    } else {
        auto* buffer = static_cast<char*>(request->Buffer);
        for (int32_t i = 0; i < length; ++i) {
            // Each unit gives one char, so the count returned is the same for both kinds of
            // request.
            buffer[i] = Wide_To_Narrow_Char(text[i]);
        }
        buffer[length] = 0;
    }
    return length;
}

// A new text; true when it differs from the old one.
bool Replace_Text(OwnerDraw::WindowData& record, const WideChar* text)
{
    // The comparison has to come before Set_Text replaces the old text. Null and an empty text
    // count as equal, so clearing an empty control is no change.
    const WideChar* old = record.Text.Peek();
    const bool had = old != nullptr && old[0] != 0;
    const bool has = text != nullptr && text[0] != 0;
    const bool changed = had != has || (had && !(record.Text == text));
    record.Set_Text(text);
    record.TextIsNarrow = 0;
    return changed;
}

// A running timed text starts again with its new text.
void Restart_Timed_Text(HWND window)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr || record->AnimationMode != 1 || !record->AnimationRunning) {
        return;
    }
    // The timer is stopped and the flag cleared before the message goes out, so its handler does
    // not meet a run still in progress.
    KillTimer(window, 0);
    record->AnimationRunning = false;
    SendMessageA(window, ODM_RESTART_TEXT, 0, 0);
}

// The dialog's help line shows the help of the part of the control under
// the mouse, or the control's tip.
void Update_Help_Line(HWND window, LPARAM position)
{
    HWND dialog = GetParent(window);
    HWND line = dialog != nullptr ? GetDlgItem(dialog, HELP_LINE_ID) : nullptr;
    // Dialogs without a help line stop here, before the control is asked about its parts.
    if (line == nullptr) {
        return;
    }
    const int32_t part = int32_t(SendMessageA(window, ODM_PART_AT, 0, position));
    WideString text = Control_Help_Text(dialog, window, part);
    // The text of the part takes precedence; the control's tip is the fallback.
    if (text.Is_Empty() && OwnerDrawRows.Control_Tooltip != nullptr) {
        text = OwnerDrawRows.Control_Tooltip(dialog, window);
    }
    // Sent even when empty, which clears the help of the control the mouse was on before.
    SendMessageA(line, ODM_SET_TEXT_W, 0, LPARAM(text.Peek()));
}

LRESULT Call_Class_Proc(WNDPROC procedure, bool subclassed, HWND window, uint32_t message, WPARAM wparam,
                        LPARAM lparam)
{
    // A class procedure takes the place of the standard one and passes on by itself what it does
    // not handle. A subclassed window without one falls back to the standard procedure, and a
    // window with neither gets 0.
    if (procedure != nullptr) {
        return CallWindowProcA(procedure, window, message, wparam, lparam);
    }
    return subclassed ? OwnerDraw_Call_Old_Proc(window, message, wparam, lparam) : 0;
}

bool Send_First_Paint_Done(HWND child, LPARAM)
{
    SendMessageA(child, ODM_FIRST_PAINT_DONE, 0, 0);
    return true;
}

// The dialog's children repainted in enumeration order; a drop-down window
// last (the last one found), then an open drop-down over the dialog.
void Repaint_Children(HWND dialog)
{
    // The children are listed first and painted afterwards, because a paint may destroy windows;
    // hence the IsWindow test before each.
    OwnerDraw::GrowArray<HWND> children;
    EnumChildWindows(dialog, OwnerDraw_Collect_Child, LPARAM(&children));
    HWND drop = nullptr;
    for (int32_t i = 0; i < children.Get_Count(); ++i) {
        HWND child = children[i];
        WNDPROC* old = nullptr;
        if (OwnerDrawRows.ComboDrop_Window_Proc != nullptr && OwnerDraw_Old_Procs.Find(child, old) &&
            *old == OwnerDrawRows.ComboDrop_Window_Proc) {
            drop = child;
            continue;
        }
        if (IsWindow(child)) {
            OwnerDraw_Repaint_Child(child, 0);
        }
    }
    // Painted after its siblings so that they do not draw over it.
    if (drop != nullptr && IsWindow(drop)) {
        OwnerDraw_Repaint_Child(drop, 0);
    }
    if (OwnerDrawRows.Open_Drop_Down != nullptr) {
        // An open drop-down that was just painted as a child is not painted twice.
        if (HWND open = OwnerDrawRows.Open_Drop_Down(dialog); open != nullptr && open != drop) {
            RECT a;
            RECT b;
            if (Window_Rect_In_Parent(open, &a) && Window_Rect_In_Parent(dialog, &b) && Rects_Meet(a, b)) {
                OwnerDraw_Repaint_Child(open, 0);
            }
        }
    }
}

// The first dialog with a procedure above `window` that meets `rect` is
// painted again, so an overlapping dialog stays on top.
void Repaint_Dialog_Above(HWND window, const RECT& rect)
{
    // Walks up the Z order and stops at the first hit. That dialog's own paint makes the same
    // search from its place, so higher overlapping dialogs follow in turn.
    for (HWND above = GetWindow(window, GW_HWNDPREV); above != nullptr; above = GetWindow(above, GW_HWNDPREV)) {
        RECT other;
        if (Has_Dialog_Proc(above) && IsWindowVisible(above) && Window_Rect_In_Parent(above, &other) &&
            Rects_Meet(rect, other)) {
            OwnerDraw_Repaint_Child(above, 0);
            return;
        }
    }
}

// The dialog's opening slide, its strip children hidden meanwhile.
void Run_Opening_Slide(HWND dialog)
{
    if (OwnerDrawRows.Fade == nullptr) {
        return;
    }
    if (Rules != nullptr) {
        VocClass::Play(Rules->GUIMoveInSound);
    }
    // The dialog takes no input during the slide; afterwards it returns to its earlier state,
    // which may have been disabled.
    const bool enabled = IsWindowEnabled(dialog);
    EnableWindow(dialog, false);
    if (OwnerDrawRows.Mark_Fade_Child != nullptr) {
        EnumChildWindows(dialog, OwnerDrawRows.Mark_Fade_Child, 1);
    }
    OwnerDrawRows.Fade(dialog);
    if (OwnerDrawRows.Mark_Fade_Child != nullptr) {
        EnumChildWindows(dialog, OwnerDrawRows.Mark_Fade_Child, 0);
    }
    EnableWindow(dialog, enabled);
    InvalidateRect(dialog, nullptr, false);
    // The slide may have painted: the record is looked up again.
    if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog); record != nullptr) {
        // Stage 0 is unpainted, 1 means the dialog itself is drawn, 2 that its first paint is
        // complete, and 3 that the opening slide has run.
        record->PaintStage = 3;
    }
}

// The dirty rectangle from AlternateSurface to the same place of the
// screen, one copy.
void Copy_Dirty_To_Screen(bool grow)
{
    // A copy, so that growing it leaves the shared rectangle alone.
    RECT dirty = OwnerDraw_Dirty_Rect;
    if (grow) {
        dirty.left -= 1;
        dirty.top -= 1;
        dirty.right += 1;
        dirty.bottom += 1;
    }
    if (PrimarySurface == nullptr || AlternateSurface == nullptr || Rect_Is_Empty(dirty)) {
        return;
    }
    // The dirty rectangle counts from the main window's client corner, the primary surface from
    // the screen's. With the client area at 100,50 a source at 10,10 lands at 110,60.
    POINT origin{0, 0};
    ClientToScreen(MainWindow, &origin);
    const TRect<int> source{dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top};
    const TRect<int> destination{source.X + origin.x, source.Y + origin.y, source.Width, source.Height};
    PrimarySurface->Copy_From_Rect(destination, *AlternateSurface, source, false, true);
    ++OwnerDraw_Screen_Copies;
}

// The caller has raised OwnerDraw_Paint_Depth. Every way out must lower it exactly once, or no
// later paint would count as outermost and the screen would stop changing.
LRESULT Paint(HWND window, WNDPROC procedure, bool subclassed, WPARAM wparam, LPARAM lparam)
{
    const OwnerDraw::WindowData* own = OwnerDraw_Find_Record(window);
    if (own != nullptr && own->Suspended != 0) {
        // A suspended window is marked as painted, and its class procedure gets
        // ODM_PAINT_SUSPENDED instead of WM_PAINT.
        ValidateRect(window, nullptr);
        const LRESULT result = Call_Class_Proc(procedure, subclassed, window, ODM_PAINT_SUSPENDED, wparam, lparam);
        --OwnerDraw_Paint_Depth;
        return result;
    }
    RECT rect{};
    Window_Rect_In_Parent(window, &rect);
    bool tip_erased = false;
    // Only the outermost paint deals with the tip, since the nested ones reach the screen with its
    // copy.
    if (OwnerDraw_Paint_Depth == 1 && OwnerDrawRows.Tooltip_Erase != nullptr) {
        RECT wider = rect;
        wider.right += 1;
        wider.bottom += 1;
        tip_erased = OwnerDrawRows.Tooltip_Erase(wider);
    }
    Add_Dirty(rect);

    HWND dialog = Owning_Dialog(window);
    LRESULT result = 0;
    if (window == dialog) {
        // The first paint of a dialog draws the dialog and then all its children over it; later
        // paints draw the dialog alone.
        if (OwnerDraw_Make_Record(dialog).PaintStage < 1) {
            result = Call_Class_Proc(procedure, subclassed, window, WM_PAINT, wparam, lparam);
            // The paint may have destroyed the dialog, and its record.
            if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog); record != nullptr) {
                // Must be set before the children are painted: below stage 1 they are turned away
                // in the branch for controls.
                record->PaintStage = 1;
                Repaint_Children(dialog);
            }
        } else {
            result = Call_Class_Proc(procedure, subclassed, window, WM_PAINT, wparam, lparam);
        }
    } else {
        const OwnerDraw::WindowData* owner = dialog != nullptr ? OwnerDraw_Find_Record(dialog) : nullptr;
        if (owner == nullptr || owner->PaintStage >= 1) {
            result = Call_Class_Proc(procedure, subclassed, window, WM_PAINT, wparam, lparam);
        } else {
            // No control appears before its dialog.
            ValidateRect(window, nullptr);
            result = 1;
        }
    }

    // The class procedure may have destroyed the window. Nested controls skip the search, as the
    // paint around them makes it.
    if (IsWindow(window) && (window == dialog || OwnerDraw_Paint_Depth == 1)) {
        // A control's paint can reach over a dialog above its own dialog.
        Repaint_Dialog_Above(window == dialog || dialog == nullptr ? window : dialog, rect);
    }

    // A dialog painted inside another paint never reaches the stage 1 branch below, so its first
    // paint is completed here, without a slide.
    if (window == dialog && OwnerDraw_Paint_Depth > 1) {
        if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog); record != nullptr) {
            record->PaintStage = 2;
        }
    }
    --OwnerDraw_Paint_Depth;
    // Looked up again, because the painting above may have removed or moved the record.
    OwnerDraw::WindowData* owner = dialog != nullptr ? OwnerDraw_Find_Record(dialog) : nullptr;
    const bool held = owner != nullptr && owner->Suspended != 0;
    // While the dialog is suspended the dirty rectangle is left as it is, so a later outermost
    // paint still copies these areas.
    if (OwnerDraw_Paint_Depth == 0 && !held && !Rect_Is_Empty(OwnerDraw_Dirty_Rect)) {
        if (owner != nullptr && owner->PaintStage == 1) {
            owner->PaintStage = 2;
            // The slide is for the dialog's own paint only, not for a control that happens to be
            // painted while the stage is 1.
            if (window == dialog && !Session.Is_Dialog_Layout_Scaled() && owner->FadeEnabled &&
                owner->FrameKind == 1 && IsWindowVisible(dialog)) {
                Run_Opening_Slide(dialog);
            }
            // Follows the slide, so the finished picture is on the screen before the children hear
            // that the first paint is done.
            Copy_Dirty_To_Screen(false);
            EnumChildWindows(window, Send_First_Paint_Done, 0);
        } else {
            // A combo box is copied with one pixel more on each side.
            Copy_Dirty_To_Screen(Window_Class_Is(window, "ComboBox"));
        }
        Empty_Dirty_Rect();
    }
    // Comes last, because the copy to the screen would overwrite the tip.
    if (tip_erased && OwnerDrawRows.Tooltip_Draw != nullptr) {
        OwnerDrawRows.Tooltip_Draw();
    }
    return result;
}

// The controls' texts are wide, so the 8-bit text messages stop here and never reach the control.
// The answer -1 is the error value of combo and list boxes; the other three report 0.
bool Is_Narrow_Text_Message(uint32_t message, LRESULT& answer)
{
    switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case LB_GETTEXT:
        answer = 0;
        return true;
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_GETLBTEXT:
    case CB_FINDSTRING:
    case CB_SELECTSTRING:
    case CB_FINDSTRINGEXACT:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_FINDSTRING:
    case LB_SELECTSTRING:
    case LB_FINDSTRINGEXACT:
        answer = -1;
        return true;
    default:
        return false;
    }
}

// The messages answered here; false to go on to the class procedure
// (`answer` then unused).
bool Answer_Here(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam, LRESULT& answer)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    // Stores the new value and answers with the old one, so a sender can restore it later.
    auto swap = [&](int32_t& field, int32_t value) {
        const int32_t previous = field;
        field = value;
        answer = previous;
        return true;
    };
    switch (message) {
    case WM_ERASEBKGND:
        answer = 1;
        return true;
    case ODM_SET_TOP_WINDOW:
        // A wparam of 0 means the receiving window; lparam tells push from removal. This case
        // needs no record and therefore stands before the record test.
        Set_Top_Window(wparam != 0 ? reinterpret_cast<HWND>(wparam) : window, lparam != 0);
        answer = 0;
        return true;
    default:
        break;
    }
    if (record == nullptr) {
        return false;
    }
    switch (message) {
    case ODM_SET_TRACKING:
        return swap(record->Tracking, int32_t(lparam));
    case ODM_SET_NARROW_ONLY:
        return swap(record->NarrowOnly, int32_t(wparam));
    case ODM_SET_SUSPENDED: {
        const int32_t previous = record->Suspended;
        record->Suspended = int32_t(lparam);
        // Both windows of a pair are suspended and resumed together; the answer is the receiver's
        // earlier value only.
        if (record->Partner != nullptr) {
            if (OwnerDraw::WindowData* partner = OwnerDraw_Find_Record(record->Partner); partner != nullptr) {
                partner->Suspended = int32_t(lparam);
            }
        }
        answer = previous;
        return true;
    }
    case ODM_SET_PICTURE:
    case ODM_SET_PRESSED_PICTURE: {
        BSurface*& field = message == ODM_SET_PICTURE ? record->Picture : record->PressedPicture;
        // The old picture goes back to the sender and is not freed here.
        answer = LRESULT(field);
        field = reinterpret_cast<BSurface*>(lparam);
        return true;
    }
    case ODM_HAS_PARTNER:
        answer = record->Partner != nullptr ? 1 : 0;
        return true;
    case ODM_TEXT_IS_WIDE:
        answer = record->TextIsNarrow == 0 ? 1 : 0;
        return true;
    case ODM_SAVE_DC: {
        HDC dc = reinterpret_cast<HDC>(wparam);
        // The selected font can only be learnt by selecting another one, so a stock font goes in
        // and the old one straight back. The record holds one saved state: a second save before
        // the restore replaces the first.
        record->SavedFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SelectObject(dc, record->SavedFont);
        record->SavedBkMode = GetBkMode(dc);
        record->SavedBkColour = GetBkColor(dc);
        record->SavedTextColour = GetTextColor(dc);
        answer = 1;
        return true;
    }
    case ODM_RESTORE_DC: {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SelectObject(dc, record->SavedFont);
        SetBkMode(dc, record->SavedBkMode);
        SetBkColor(dc, record->SavedBkColour);
        SetTextColor(dc, record->SavedTextColour);
        answer = 1;
        return true;
    }
    default:
        return false;
    }
}

// The messages that change the record and then go on.
void Note_Before_Passing_On(HWND window, uint32_t message, LPARAM lparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return;
    }
    switch (message) {
    case ODM_SET_TEXT_W:
        // Sending the same text again does not restart a timed text that is running.
        if (Replace_Text(*record, reinterpret_cast<const WideChar*>(lparam))) {
            Restart_Timed_Text(window);
        }
        break;
    case ODM_SET_TEXT_A:
        record->Set_Narrow_Text(reinterpret_cast<const char*>(lparam));
        // Marks the text as set from 8-bit characters; ODM_TEXT_IS_WIDE reads this, and the next
        // wide text clears it.
        record->TextIsNarrow = 1;
        break;
    case ODM_SET_EXCLUDED_CHARS:
        // A copy: the sender's text need not outlive the window.
        record->Set_Excluded_Chars(reinterpret_cast<const WideChar*>(lparam));
        break;
    default:
        break;
    }
}

// The push buttons and list boxes never keep the focus; a window's first
// focus drops a half-typed composition.
void Follow_Focus(HWND window, uint32_t message, WPARAM wparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (message == WM_SETFOCUS) {
        const bool push_button = Window_Class_Is(window, "Button") &&
                                 (uint32_t(GetWindowLongA(window, GWL_STYLE)) & 0xF) == BS_OWNERDRAW;
        // A NewEdit is a list box that takes typing: it keeps the focus.
        uint32_t* edit_style = nullptr;
        const bool list_box = Window_Class_Is(window, "ListBox") && !OwnerDraw_NewEdit_Styles.Find(window, edit_style);
        // With WM_SETFOCUS, wparam is the window that lost the focus. It gets the focus back if it
        // still exists; otherwise the button or list box keeps it.
        if ((push_button || list_box) && wparam != 0 && IsWindow(reinterpret_cast<HWND>(wparam))) {
            SetFocus(reinterpret_cast<HWND>(wparam));
        }
        // HasFocus lets the reset run once for each gain of focus, not for repeated WM_SETFOCUS
        // messages.
        if (record != nullptr && record->HasFocus == 0) {
            IME_Reset();
            record->HasFocus = 1;
        }
    } else if (message == WM_KILLFOCUS && record != nullptr) {
        record->HasFocus = 0;
    }
}

}  // namespace

bool OwnerDrawMessageSet::Contains(uint32_t message, HWND window) const
{
    std::vector<uint32_t>* messages = nullptr;
    return Windows.Find(window, messages) &&
           std::find(messages->begin(), messages->end(), message) != messages->end();
}

void OwnerDrawMessageSet::Insert(uint32_t message, HWND window)
{
    std::vector<uint32_t>* messages = nullptr;
    if (!Windows.Find(window, messages)) {
        Windows.Insert(window, {});
        // Looked up again, since the pointer must lead to the list now stored in the map.
        Windows.Find(window, messages);
    }
    // A pair is held once, and Count rises only when one is really added, so it stays equal to the
    // number of pairs.
    if (std::find(messages->begin(), messages->end(), message) == messages->end()) {
        messages->push_back(message);
        ++Count;
    }
}

void OwnerDrawMessageSet::Remove(uint32_t message, HWND window)
{
    std::vector<uint32_t>* messages = nullptr;
    if (!Windows.Find(window, messages)) {
        return;
    }
    const auto found = std::find(messages->begin(), messages->end(), message);
    if (found == messages->end()) {
        return;
    }
    messages->erase(found);
    --Count;
    // Windows without active messages leave the map, so it does not collect windows that are long
    // gone.
    if (messages->empty()) {
        Windows.Remove(window);
    }
}

void OwnerDrawMessageSet::Clear()
{
    Windows.Clear();
    Count = 0;
}

LRESULT OwnerDraw_Call_Old_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC* old = nullptr;
    // A window that is not subclassed, or has been forgotten, gets 0 and no default handling.
    if (OwnerDraw_Old_Procs.Find(window, old) && *old != nullptr) {
        return CallWindowProcA(*old, window, message, wparam, lparam);
    }
    return 0;
}

LRESULT OwnerDraw_Other_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // Edits get yellow text, as a COLORREF holds red in its lowest byte. The transparent mode and
    // hollow brush let the dialog's picture show through; stock brushes need no freeing.
    if (message == WM_CTLCOLOREDIT) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, EDIT_TEXT_COLOUR);
        SetBkMode(dc, TRANSPARENT);
        return LRESULT(GetStockObject(HOLLOW_BRUSH));
    }
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}

LRESULT OwnerDraw_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // Reported as handled, so the default code does not change the cursor.
    if (message == WM_SETCURSOR) {
        return 1;
    }
    if (IME_Message_Handler(window, message, wparam, lparam)) {
        return IME_Last_Result();
    }
    WNDPROC* found = nullptr;
    const bool subclassed = OwnerDraw_Class_Procs.Find(window, found);
    const WNDPROC procedure = subclassed ? *found : nullptr;

    // Releasing Tab while Alt is held is also told to the main window, which would otherwise miss
    // it when a control has the focus. The message then continues here as usual.
    if (message == WM_SYSKEYUP && wparam == VK_TAB && MainWindow != nullptr && MainWindow != window) {
        SendMessageA(MainWindow, message, wparam, lparam);
    }
    if (Is_Input(message) && !Is_Inside_Top(window)) {
        return 0;
    }
    // Stops recursion: a handler that causes the same message for its own window gets 0 instead of
    // being entered again.
    if (OwnerDraw_Active_Messages.Contains(message, window) && !Guard_Lets_Through(message)) {
        return 0;
    }
    GuardEntry guard(message, window);

    if (message == WM_PAINT) {
        const bool active = GameInFocus;
        // With the application inactive nothing is drawn, but the region is validated so that
        // WM_PAINT does not keep coming.
        if (!active) {
            ValidateRect(window, nullptr);
            Was_Active = false;
            return 0;
        }
        // The first paint after the return invalidates the whole main window, because the paints
        // skipped meanwhile left the screen out of date.
        if (!Was_Active && MainWindow != nullptr) {
            InvalidateRect(MainWindow, nullptr, false);
        }
        Was_Active = true;
        ++OwnerDraw_Paint_Depth;
        return Paint(window, procedure, subclassed, wparam, lparam);
    }

    LRESULT answer = 0;
    if (Answer_Here(window, message, wparam, lparam, answer)) {
        return answer;
    }
    if (OwnerDraw_Top_Windows.Get_Count() != 0) {
        // Position changes of the stack's windows end here; the class procedure does not see them.
        // Raising marks the one raise that is exempt.
        if (message == WM_WINDOWPOSCHANGING && !Raising && In_Top_Windows(window) && lparam != 0) {
            Pin_Position(window, reinterpret_cast<WINDOWPOS*>(lparam));
            return 0;
        }
        if (message == WM_DESTROY) {
            Remove_Top_Window(window);
        }
    }
    // The tip goes when its owner is destroyed, shown, hidden or loses the focus, so it cannot
    // outlive its window.
    if ((message == WM_NCDESTROY || message == WM_SHOWWINDOW || message == WM_KILLFOCUS) &&
        OwnerDrawRows.Tooltip_Owner != nullptr && OwnerDrawRows.Tooltip_Owner() == window &&
        OwnerDrawRows.Tooltip_Forget != nullptr) {
        OwnerDrawRows.Tooltip_Forget();
    }
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        Follow_Focus(window, message, wparam);
    }
    // A hidden window counts as unpainted, so showing a dialog again paints its children with it
    // and may play the slide again.
    if (message == WM_SHOWWINDOW && wparam == 0) {
        if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
            record->PaintStage = 0;
        }
    }
    if (Is_Narrow_Text_Message(message, answer)) {
        return answer;
    }
    Note_Before_Passing_On(window, message, lparam);
    if (message == WM_MOUSEMOVE) {
        Update_Help_Line(window, lparam);
    }
    // The copy is made before the class procedure runs. If there is one it still gets the message,
    // and its result is the one returned.
    if (message == ODM_GET_TEXT_W || message == ODM_GET_TEXT_A) {
        const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
        const LRESULT copied = record != nullptr ? Copy_Text(*record, lparam, message == ODM_GET_TEXT_W) : 0;
        // The standard controls do not know the message: the copy answers.
        if (procedure == nullptr) {
            return copied;
        }
    }

    LRESULT result = Call_Class_Proc(procedure, subclassed, window, message, wparam, lparam);
    // The cleanup waits until the class procedure is done with the record. The background goes
    // first, because it is found through the record that OwnerDraw_Forget_Window drops.
    if (message == WM_NCDESTROY) {
        OwnerDraw_Free_Background(window);
        OwnerDraw_Forget_Window(window);
        Remove_Top_Window(window);
    }
    if (message == WM_INITDIALOG) {
        // A result of 0 tells the Win32 dialog code not to set the default focus.
        result = 0;
    }
    return result;
}

// Draws nothing itself: it notes the button's state and forces a WM_PAINT, in which the class
// procedure draws.
void OwnerDraw_Redraw(const DRAWITEMSTRUCT* item)
{
    if (item == nullptr || PrimarySurface == nullptr || AlternateSurface == nullptr) {
        return;
    }
    if (item->CtlType == ODT_BUTTON) {
        if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(item->hwndItem); record != nullptr) {
            // Only these three bits are kept, so a test of DrawState for another item state would
            // never succeed.
            record->DrawState = int32_t(item->itemState & (ODS_SELECTED | ODS_DISABLED | ODS_FOCUS));
        }
    }
    InvalidateRect(item->hwndItem, &item->rcItem, false);
    UpdateWindow(item->hwndItem);
}

void OwnerDraw_Free_Background(HWND window)
{
    if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
        record->Free_Background();
    }
}

// Also fits EnumChildWindows, where true means go on. A rect of 0 repaints the whole child;
// UpdateWindow paints at once, so a call made during a paint runs nested in it.
bool OwnerDraw_Repaint_Child(HWND child, LPARAM rect)
{
    InvalidateRect(child, reinterpret_cast<const RECT*>(rect), false);
    UpdateWindow(child);
    return true;
}

bool OwnerDraw_Collect_Child(HWND child, LPARAM list)
{
    reinterpret_cast<OwnerDraw::GrowArray<HWND>*>(list)->Add(child);
    return true;
}

void OwnerDraw_Release_Mouse()
{
    if (Mouse != nullptr && Mouse->Is_Captured()) {
        Mouse->Release_Mouse();
    }
    // Counted even if the mouse was already free, so that each release can be paired with one
    // recapture.
    ++Mouse_Releases;
}

int32_t OwnerDraw_Recapture_Mouse()
{
    // After two releases the first call returns 1 and leaves the mouse free; the second returns 0
    // and captures it. Surplus calls stay at 0.
    Mouse_Releases = std::max(Mouse_Releases - 1, 0);
    if (Mouse_Releases == 0 && Mouse != nullptr && !Mouse->Is_Captured()) {
        Mouse->Capture_Mouse();
    }
    return Mouse_Releases;
}

// Returns the shared state to its start values without sending anything to the windows. A
// left-over paint depth would stop later paints from being copied to the screen, and a left-over
// stack entry would go on blocking input.
void OwnerDraw_Reset_Window_Proc()
{
    while (OwnerDraw_Top_Windows.Get_Count() > 0) {
        OwnerDraw_Top_Windows.Remove(OwnerDraw_Top_Windows.Get_Count() - 1);
    }
    OwnerDraw_Active_Messages.Clear();
    OwnerDraw_Paint_Depth = 0;
    Empty_Dirty_Rect();
    Was_Active = true;
    Raising = false;
    Mouse_Releases = 0;
}
