/*
 * Runs two kinds of owner-drawn edit as window procedures. The first leaves text and selection
 * with the standard control underneath and reads them back as wide text. The second keeps text,
 * caret and scroll position in its window record and edits them itself. Both answer text queries
 * and paint along the same helpers, drawing into AlternateSurface instead of a device context. In
 * each procedure a first switch handles or swallows messages, a second marks the control for
 * repainting, and what remains goes to the old procedure. A window without a record goes straight
 * to the old procedure.
 */
#include "ui/ownrdraw/edit.h"

#include <algorithm>
#include <cstring>

#include "app/ime.h"
#include "app/surfaces.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/control_text.h"
#include "ui/dialogs/window_data.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/edit_painter.h"
#include "ui/ownrdraw/newedit.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_rows.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

// Red and green full, so yellow. A fixed constant: changes to OwnerDraw_Colours do not reach it.
constexpr COLORREF EDIT_TEXT_COLOUR = 0x00FFFF;
// What an Edit's text is read with: bytes of the standard control, units
// answered to a text query, units painted.
constexpr int32_t EDIT_READ_ROOM = 1024;
constexpr int32_t EDIT_QUERY_ROOM = 2048;
// 5120 bytes hold 2560 two-byte units.
constexpr int32_t EDIT_PAINT_ROOM = 5120 / 2;
// A NewEdit's text starts this far right of its left edge.
constexpr int32_t NEW_EDIT_INSET = 2;

// An Edit's standard control answers, subclassed or not.
LRESULT Ask_Edit(HWND edit, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // A subclassed edit is asked through its old procedure, because SendMessageA would enter
    // OwnerDraw_Edit_Proc again, focus handling included, while that procedure may already be
    // running.
    WNDPROC* old = nullptr;
    if (OwnerDraw_Old_Procs.Find(edit, old)) {
        return OwnerDraw_Call_Old_Proc(edit, message, wparam, lparam);
    }
    return SendMessageA(edit, message, wparam, lparam);
}

// Paint_Edit draws no frame for an edit inside a combo box, so the combo box is marked for
// repainting too. No erase is asked for, since the paint lays its own backdrop.
void Invalidate_With_Combo(HWND window)
{
    InvalidateRect(window, nullptr, false);
    HWND parent = GetParent(window);
    if (parent != nullptr && Window_Class_Is(parent, "ComboBox")) {
        InvalidateRect(parent, nullptr, false);
    }
}

// One pixel in on every side, so the frame drawn round it fits the place
// the control had.
void Move_In(HWND window)
{
    // GetWindowRect answers in screen coordinates and MoveWindow takes the parent's, hence the
    // conversion. A 100 × 20 control at (10, 10) becomes 98 × 18 at (11, 11). Each call shrinks
    // the window again, so it belongs to the subclassing alone.
    RECT rect{};
    if (!GetWindowRect(window, &rect)) {
        return;
    }
    POINT corner{rect.left, rect.top};
    ScreenToClient(GetParent(window), &corner);
    MoveWindow(window, corner.x + 1, corner.y + 1, rect.right - rect.left - 2, rect.bottom - rect.top - 2, false);
}

// Sent, not posted: the parent's handler has run by the time this returns and may have changed the
// control. Callers therefore finish their changes to the record first and use only the window
// handle afterwards.
void Notify(HWND window, uint32_t code)
{
    SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(uint32_t(GetDlgCtrlID(window)), code), LPARAM(window));
}

// A password set through the record leaves no copy there.
void Forget_Record_Text(OwnerDraw::WindowData& record)
{
    // The wipe comes before Clear because it needs the pointer and length that Clear gives up.
    // Length counts units, so it is scaled to bytes.
    if (record.Text.Text != nullptr) {
        Wipe_Text(record.Text.Text, sizeof(WideChar) * size_t(record.Text.Length()));
    }
    record.Text.Clear();
}

// A text query answered from `text` into the caller's buffer alone.
LRESULT Answer_Query(uint32_t message, LPARAM lparam, const WideChar* text, int32_t length)
{
    // The length query reports the full length and does not look at lparam; the other two cut the
    // text to the caller's capacity.
    if (message == WM_GETTEXTLENGTH) {
        return length;
    }
    auto* request = reinterpret_cast<OwnerDraw::TextRequest*>(lparam);
    if (request == nullptr || request->Buffer == nullptr || request->Capacity <= 0) {
        return 0;
    }
    // One place is kept for the terminator: 15 units into a capacity of 10 copy 9, end with a zero
    // at index 9 and return 9.
    const int32_t count = std::min(length, request->Capacity - 1);
    if (message == ODM_GET_TEXT_W) {
        auto* buffer = static_cast<WideChar*>(request->Buffer);
        std::copy(text, text + count, buffer);
        buffer[count] = 0;
    } else {
        auto* buffer = static_cast<char*>(request->Buffer);
        for (int32_t i = 0; i < count; ++i) {
            buffer[i] = Wide_To_Narrow_Char(text[i]);
        }
        buffer[count] = 0;
    }
    return count;
}

// WM_GETTEXT is not among these; both procedures pass it on to the old procedure.
bool Is_Text_Query(uint32_t message)
{
    return message == WM_GETTEXTLENGTH || message == ODM_GET_TEXT_W || message == ODM_GET_TEXT_A;
}

// The shaded backdrop under the update (the whole control for an erase), a
// frame unless the edit lies in a combo box, and the text line.
void Paint_Edit(HWND window, OwnerDraw::WindowData& record, uint32_t message, const WideChar* text, int32_t caret,
                int32_t inset, bool password)
{
    // Without a surface or a control rectangle nothing is drawn, but the window is still validated
    // below.
    TRect<int> rect;
    if (AlternateSurface != nullptr && OwnerDraw_Control_Rect(window, rect)) {
        TRect<int> area = rect;
        RECT update{};
        // The update rectangle is in the control's own client coordinates and is shifted by the
        // control's place: for a control at (200, 150), an update starting at (5, 2) gives an area
        // starting at (205, 152). It must be read before ValidateRect empties it.
        if (message == WM_PAINT && GetUpdateRect(window, &update, false)) {
            area = {rect.X + update.left, rect.Y + update.top, update.right - update.left, update.bottom - update.top};
        }
        OwnerDraw_Draw_Shaded_Background(area, window, record.ShadeAlpha);
        if (!Window_Class_Is(GetParent(window), "ComboBox")) {
            OwnerDraw_Draw_Frame(*AlternateSurface, rect, 1, -1);
        }
        // The width shrinks by the inset as well, so the right edge of the line stays where it
        // was.
        TRect<int> line{rect.X + inset, rect.Y, rect.Width - inset, rect.Height};
        Edit_Draw_Text(*AlternateSurface, line, text, caret, record.Font, EDIT_TEXT_COLOUR, record.ScrollPos,
                       record.HasFocus != 0, password, false, 0);
    }
    // No BeginPaint is called, so this is what ends the update. Without it Windows would keep
    // sending WM_PAINT.
    ValidateRect(window, nullptr);
}

// Until the dialog's first paint an Edit does not keep the focus: the main
// window holds it meanwhile.
void Hold_Focus_Back(HWND window, OwnerDraw::WindowData& record)
{
    // The wish is recorded before SetFocus, which sends WM_KILLFOCUS back into the window
    // procedure before it returns. ODM_FIRST_PAINT_DONE later honours it.
    if (GetFocus() == window && !record.FirstPaintDone && MainWindow != nullptr && MainWindow != window) {
        record.FocusWanted = true;
        SetFocus(MainWindow);
    }
}

LRESULT Edit_Set_Text(HWND window, OwnerDraw::WindowData& record)
{
    // The new text is taken from the record, not from the message parameters. At most 2048 units
    // are converted, and the zeroed extra byte keeps the result terminated.
    char narrow[EDIT_QUERY_ROOM + 1] = {};
    const WideChar* text = record.Text.Peek();
    int32_t length = 0;
    while (text != nullptr && text[length] != 0 && length < EDIT_QUERY_ROOM) {
        narrow[length] = Wide_To_Narrow_Char(text[length]);
        ++length;
    }
    const LRESULT result = OwnerDraw_Call_Old_Proc(window, WM_SETTEXT, 0, LPARAM(narrow));
    Wipe_Text(narrow, sizeof(narrow));
    if ((uint32_t(GetWindowLongA(window, GWL_STYLE)) & ES_PASSWORD) != 0) {
        Forget_Record_Text(record);
    }
    return result;
}

void Edit_New_Line(HWND window)
{
    // The three extra bytes are for CR, LF and the terminator: WM_GETTEXT is given 2049, so it
    // yields at most 2048 characters. The line break goes to the end of the text, wherever the
    // caret is.
    char text[EDIT_QUERY_ROOM + 3] = {};
    OwnerDraw_Call_Old_Proc(window, WM_GETTEXT, EDIT_QUERY_ROOM + 1, LPARAM(text));
    std::strcat(text, "\r\n");
    OwnerDraw_Call_Old_Proc(window, WM_SETTEXT, 0, LPARAM(text));
    Wipe_Text(text, sizeof(text));
    Notify(window, EDIT_NEW_LINE);
}

}  // namespace

// Reads the standard control's bytes and widens them, dropping each CR and LF and putting a single
// CR LF at the end if there were any. "ab", CR LF, "cd" with the selection ending at 4 gives
// "abcd" plus CR LF, a caret of 2 and a return value of 6. At most 1023 characters are read,
// whatever the buffer's size.
int32_t Edit_Get_Wide_Text(HWND edit, WideChar* buffer, int32_t size, int32_t* caret)
{
    if (caret != nullptr) {
        *caret = 0;
    }
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    char narrow[EDIT_READ_ROOM] = {};
    Ask_Edit(edit, WM_GETTEXT, EDIT_READ_ROOM, LPARAM(narrow));
    narrow[EDIT_READ_ROOM - 1] = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    Ask_Edit(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    const int32_t length = int32_t(std::strlen(narrow));
    const bool lines = std::strpbrk(narrow, "\r\n") != nullptr;
    // Room for the terminator, and for the CR LF when there were lines.
    const int32_t room = std::max(size - (lines ? 3 : 1), 0);
    int32_t count = 0;
    int32_t caret_units = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (narrow[i] == '\r' || narrow[i] == '\n') {
            continue;
        }
        if (count < room) {
            buffer[count++] = Narrow_To_Wide_Char(narrow[i]);
            // The selection's end counts the dropped line breaks too, so the caret is taken as the
            // number of kept units that lie before it.
            if (uint32_t(i) < end) {
                caret_units = count;
            }
        }
    }
    // Three places are needed, two for the pair and one for the terminator. In a smaller buffer
    // the pair is left out.
    if (lines && size - count >= 3) {
        buffer[count++] = u'\r';
        buffer[count++] = u'\n';
    }
    buffer[count] = 0;
    Wipe_Text(narrow, sizeof(narrow));
    if (caret != nullptr) {
        *caret = caret_units;
    }
    return count;
}

LRESULT OwnerDraw_Edit_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    Hold_Focus_Back(window, *record);
    if (Is_Text_Query(message)) {
        // The text may be a password, so this stack copy is wiped once the answer is made.
        WideChar text[EDIT_QUERY_ROOM];
        const int32_t length = Edit_Get_Wide_Text(window, text, EDIT_QUERY_ROOM, nullptr);
        const LRESULT answer = Answer_Query(message, lparam, text, length);
        Wipe_Text(text, sizeof(text));
        return answer;
    }
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Tab is acted on when it arrives as WM_CHAR; its key messages are swallowed so that the
        // old procedure does not see them.
        if (wparam == VK_TAB) {
            return 0;
        }
        break;
    case ODM_SUBCLASSED: {
        Move_In(window);
        OwnerDraw::WindowData& same = OwnerDraw_Make_Record(window);
        if (GetFocus() == window && MainWindow != nullptr) {
            same.FocusWanted = true;
            SetFocus(MainWindow);
        }
        const uint32_t style = uint32_t(GetWindowLongA(window, GWL_STYLE));
        // Without the tab stop the dialog's Tab order skips the control until the first paint.
        // HadTabStop remembers to restore it, so controls that never had one do not gain it.
        if ((style & WS_TABSTOP) != 0) {
            SetWindowLongA(window, GWL_STYLE, int32_t(style & ~WS_TABSTOP));
            same.HadTabStop = true;
        }
        return 0;
    }
    case ODM_FIRST_PAINT_DONE:
        // Must be set before SetFocus below: that call brings WM_SETFOCUS back into this
        // procedure, where Hold_Focus_Back would otherwise give the focus away again.
        record->FirstPaintDone = true;
        if (record->FocusWanted) {
            record->FocusWanted = false;
            SetFocus(window);
        }
        // Looked up again because SetFocus runs other handlers, after which the earlier pointer
        // may no longer hold.
        if (OwnerDraw::WindowData* same = OwnerDraw_Find_Record(window); same != nullptr && same->HadTabStop) {
            same->HadTabStop = false;
            SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | int32_t(WS_TABSTOP));
        }
        return 0;
    case WM_SETFOCUS:
        // A start of −1 removes the selection.
        OwnerDraw_Call_Old_Proc(window, EM_SETSEL, WPARAM(-1), LPARAM(-1));
        if (!record->FirstPaintDone) {
            PostMessageA(window, ODM_TOP_AGAIN, 0, 0);
        }
        break;
    case ODM_SET_TEXT_A:
    case ODM_SET_TEXT_W:
        return Edit_Set_Text(window, *record);
    case WM_CHAR:
        if (wparam == VK_RETURN && (uint32_t(GetWindowLongA(window, GWL_STYLE)) & ES_MULTILINE) != 0) {
            Edit_New_Line(window);
            return 0;
        }
        if (wparam == VK_TAB) {
            // GetNextDlgTabItem can come back to this same window when no other control takes a
            // tab stop; the focus then stays.
            HWND next = GetNextDlgTabItem(GetParent(window), window, false);
            if (next != nullptr && next != window) {
                SetFocus(next);
            }
            return 0;
        }
        break;
    case WM_PAINT:
    case WM_ERASEBKGND: {
        WideChar text[EDIT_PAINT_ROOM];
        int32_t caret = 0;
        Edit_Get_Wide_Text(window, text, EDIT_PAINT_ROOM, &caret);
        const bool password = (uint32_t(GetWindowLongA(window, GWL_STYLE)) & ES_PASSWORD) != 0;
        Paint_Edit(window, *record, message, text, caret, 0, password);
        Wipe_Text(text, sizeof(text));
        return 0;
    }
    // Kept from the old procedure, so the standard edit's context menu does not open.
    case WM_CONTEXTMENU:
    case WM_MOUSEMOVE:
        return 1;
    default:
        break;
    }
    // Invalidating only marks the control; the paint comes later and so shows the state after the
    // old procedure has handled the message.
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
    case WM_SETFOCUS:
        Invalidate_With_Combo(window);
        break;
    default:
        break;
    }
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}

namespace {

// The character typed into the NewEdit at its caret, unless a filter
// refuses it; the dialog hears of an insertion.
LRESULT NewEdit_Type(HWND window, OwnerDraw::WindowData& record, WideChar unit)
{
    OwnerDraw::EditBuffer& text = record.EditText;
    // A unit is refused if it is a control character, is in ExcludedChars, would pass TextLimit (0
    // or less means no limit), or is 0x100 or above while NarrowOnly is set. A refusal sends no
    // notification.
    const bool excluded =
        record.ExcludedChars != nullptr && record.ExcludedChars->Find_Char(unit) >= 0;
    if (unit <= 0x1F || excluded || (record.TextLimit > 0 && text.Length() >= record.TextLimit) ||
        (record.NarrowOnly != 0 && unit >= 0x100)) {
        return 0;
    }
    record.CaretPos = std::clamp(record.CaretPos, 0, text.Length());
    text.Insert(record.CaretPos, unit);
    ++record.CaretPos;
    Invalidate_With_Combo(window);
    Notify(window, EN_CHANGE);
    Notify(window, EN_UPDATE);
    return 0;
}

// The editing keys; true when the key was handled here (`answer` set).
bool NewEdit_Key(HWND window, OwnerDraw::WindowData& record, WPARAM key, LRESULT& answer)
{
    OwnerDraw::EditBuffer& text = record.EditText;
    const int32_t length = text.Length();
    int32_t& caret = record.CaretPos;
    caret = std::clamp(caret, 0, length);
    answer = 0;
    switch (key) {
    case VK_HOME:
        caret = 0;
        return true;
    case VK_END:
        caret = length;
        return true;
    case VK_LEFT:
        caret = std::max(caret - 1, 0);
        return true;
    case VK_RIGHT:
        caret = std::min(caret + 1, length);
        return true;
    case VK_BACK:
    case VK_DELETE: {
        // With "abc" and the caret at 2, Backspace erases index 1 and leaves "ac" with the caret
        // at 1; Delete erases index 2 and leaves "ab" with the caret still at 2. With nothing to
        // erase the key goes on to the old procedure and the dialog is not notified.
        const int32_t at = key == VK_BACK ? caret - 1 : caret;
        if (at < 0 || at >= length) {
            return false;
        }
        text.Erase(at);
        caret = at;
        Notify(window, EN_CHANGE);
        Notify(window, EN_UPDATE);
        return true;
    }
    default:
        return false;
    }
}

void NewEdit_Enter(HWND window, OwnerDraw::WindowData& record)
{
    // Read before the message is sent, since the record may be gone when it returns.
    const bool multi_line = (record.EditStyle & ES_MULTILINE) != 0;
    SendMessageA(GetParent(window), ODM_EDIT_ENTER, 0, LPARAM(window));
    if (!multi_line) {
        return;
    }
    // The dialog may have let the window go meanwhile.
    if (OwnerDraw::WindowData* same = OwnerDraw_Find_Record(window); same != nullptr) {
        OwnerDraw::EditBuffer& text = same->EditText;
        // CR and LF go in together or not at all: with a limit of 10 and 9 units present neither
        // is added, yet the dialog is still notified. CaretPos is not moved.
        if (same->TextLimit <= 0 || text.Length() + 2 <= same->TextLimit) {
            text.Insert(text.Length(), u'\r');
            text.Insert(text.Length(), u'\n');
        }
        Notify(window, EDIT_NEW_LINE);
    }
}

}  // namespace

LRESULT OwnerDraw_NewEdit_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    OwnerDraw::EditBuffer& text = record->EditText;
    if (Is_Text_Query(message)) {
        return Answer_Query(message, lparam, text.Peek(), text.Length());
    }
    switch (message) {
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave all keys to this control, so that Tab, Enter and the
        // arrows arrive here as WM_KEYDOWN.
        return DLGC_WANTALLKEYS;
    case WM_KEYUP:
        if (wparam == VK_TAB) {
            return 0;
        }
        break;
    case ODM_SUBCLASSED:
        Move_In(window);
        ShowWindow(window, SW_SHOW);
        return 0;
    case EM_LIMITTEXT:
        // A limit set later also cuts text already present, and the caret is pulled back so it
        // does not point past the end.
        record->TextLimit = int32_t(wparam);
        if (record->TextLimit > 0) {
            text.Truncate(record->TextLimit);
            record->CaretPos = std::min(record->CaretPos, text.Length());
        }
        break;
    case ODM_SET_TEXT_A:
    case ODM_SET_TEXT_W:
        // Copied from the record before a password is wiped there; −1 stands for no limit.
        text.Assign(record->Text.Peek(), record->TextLimit > 0 ? record->TextLimit : -1);
        record->CaretPos = text.Length();
        record->ScrollPos = 0;
        if ((record->EditStyle & ES_PASSWORD) != 0) {
            Forget_Record_Text(*record);
        }
        InvalidateRect(window, nullptr, false);
        break;
    case WM_SETFOCUS:
        // Phase 0 shows the caret at once on gaining the focus. Each tick then flips the phase,
        // and the second switch invalidates the control so that the change is painted.
        record->CaretPhase = 0;
        SetTimer(window, EDIT_CARET_TIMER, EDIT_CARET_PERIOD, nullptr);
        break;
    case WM_KILLFOCUS:
        KillTimer(window, EDIT_CARET_TIMER);
        break;
    case WM_TIMER:
        if (wparam == EDIT_CARET_TIMER) {
            record->CaretPhase ^= 1;
        }
        break;
    case WM_CHAR:
        // Codes up to 0x1F, such as those of Backspace, Tab and Enter, are not inserted; these
        // keys are handled at WM_KEYDOWN.
        if (wparam > 0x1F) {
            return NewEdit_Type(window, *record, WideChar(wparam));
        }
        break;
    case WM_IME_CHAR:
        // Returned here because default handling would turn the message into WM_CHAR and the
        // character would be entered twice.
        return NewEdit_Type(window, *record, Char_Code_To_Wide(wparam));
    case ODM_EDIT_CHAR:
        return NewEdit_Type(window, *record, WideChar(wparam));
    case WM_CONTEXTMENU:
    case WM_MOUSEMOVE:
        return 1;
    case WM_PAINT:
    case WM_ERASEBKGND:
        // This variable lies outside the record, so it is set from this control's phase before
        // every paint.
        Edit_Caret_Hidden = record->CaretPhase;
        Paint_Edit(window, *record, message, text.Peek(), record->CaretPos, NEW_EDIT_INSET,
                   (record->EditStyle & ES_PASSWORD) != 0);
        return 0;
    case WM_DESTROY:
        // The text may be a password; it is wiped while the record is still at hand, and the
        // message then goes on.
        text.Wipe();
        break;
    default:
        break;
    }
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
    case WM_SETFOCUS:
    case WM_TIMER:
    case WM_CHAR:
        Invalidate_With_Combo(window);
        break;
    default:
        break;
    }
    // The control is already invalidated, so NewEdit_Key need not do it after moving the caret or
    // erasing.
    if (message == WM_KEYDOWN) {
        if (wparam == VK_TAB) {
            // The parent decides where the focus goes; wparam is 1 for backwards, when the high
            // bit of the Shift key's state says it is held.
            SendMessageA(GetParent(window), ODM_EDIT_TAB, (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? 1 : 0,
                         LPARAM(window));
            return 0;
        }
        if (wparam == VK_RETURN) {
            // The record may be gone after this call, so the procedure returns without touching it
            // again.
            NewEdit_Enter(window, *record);
            return 0;
        }
        LRESULT answer = 0;
        if (NewEdit_Key(window, *record, wparam, answer)) {
            return answer;
        }
    }
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}

// Only stores function pointers in shared variables, so a repeated call changes nothing.
void Install_Edit_Rows()
{
    OwnerDrawRows.Edit_Proc = OwnerDraw_Edit_Proc;
    OwnerDrawRows.NewEdit_Proc = OwnerDraw_NewEdit_Proc;
    OwnerDrawRows.Register_Classes = OwnerDraw_Register_Classes;
    OwnerDrawRows.Replace_Edit = OwnerDraw_Replace_Edit;
    Edit_Password_Stand_In = NewEdit_Is_Password;
}
