/*
 * Runs a combo box by routing each message through three handlers. Text and edit messages go to
 * the field handler first, then window, focus, mouse and keyboard messages are handled, and what
 * is left goes to the item list. Every change of selection passes through Select, which keeps the
 * field in step with the list; only moves made by the user also notify the parent. Two flags in
 * the state mark changes the control makes itself, so that the messages these cause are not taken
 * for the user's or the owner's. Parent notifications may run code that destroys the window, so
 * they come last or are followed by a check.
 */
#include <algorithm>

#include "platform/win32/input.h"
#include "platform/win32/user/control_common.h"
#include "platform/win32/user/control_list.h"
#include "platform/win32/user/controls.h"

// "ComboBox": a list with a selection, a selection field (an Edit child
// unless it is a drop-down list) and the dropped state. The window keeps the
// field's height; the height it was given is the height of the field and
// the dropped list together (CB_GETDROPPEDCONTROLRECT).
namespace controls {
namespace {

// The field's frame around its item, and the arrow button at the right end.
constexpr int32_t Field_Border = 3;
constexpr int32_t Arrow_Width = 17;

// State of one combo box. Current is -1 or a valid index into List, so code that adds or removes
// items has to adjust it.
struct ComboState : ControlState {
    ListItems List;
    int32_t Current = -1;
    // The list's first shown item, as set by CB_SETTOPINDEX; it is pulled back when removals leave
    // it past the end.
    int32_t Top = 0;
    int32_t ListItemHeight = 1;
    int32_t FieldItemHeight = 1;
    // The height of field and list when dropped down.
    int32_t DroppedHeight = 0;
    bool Dropped = false;
    // Null for a drop-down list, and many cases below use that to tell the two forms apart.
    HWND Edit = nullptr;
    // Set while the combo box sets its edit's text or its own height, whose
    // messages are its own doing.
    bool SettingEdit = false;
    bool Resizing = false;
};

// CBS_DROPDOWNLIST (3) has both the CBS_SIMPLE (1) and CBS_DROPDOWN (2) bits, so it also serves as
// the mask for the kind.
uint32_t Kind_Of(HWND window)
{
    return Style_Of(window) & CBS_DROPDOWNLIST;
}

// An owner-drawn list without CBS_HASSTRINGS holds only the caller's values, not texts.
bool Has_Strings(uint32_t style)
{
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0 || (style & CBS_HASSTRINGS) != 0;
}

// The item plus the frame above and below: an item height of 18 gives 18 + 2 * 3 = 24.
int32_t Field_Height(const ComboState& state)
{
    return state.FieldItemHeight + 2 * Field_Border;
}

// Gives the window the field's height; a simple combo box keeps its list
// shown and its height.
void Fit_Field(ComboState& state, HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    if (Kind_Of(window) != CBS_SIMPLE && rect.bottom - rect.top != Field_Height(state)) {
        POINT corner{rect.left, rect.top};
        // MoveWindow takes parent client coordinates for a child but screen coordinates for a
        // top-level window, and GetWindowRect gives screen ones.
        if (GetParent(window) != nullptr && (Style_Of(window) & WS_CHILD) != 0) {
            ScreenToClient(GetParent(window), &corner);
        }
        // MoveWindow sends WM_SIZE back to this window. Without the flag that case would call
        // Fit_Field again and could take the field's height for a new dropped height.
        state.Resizing = true;
        MoveWindow(window, corner.x, corner.y, rect.right - rect.left, Field_Height(state), false);
        state.Resizing = false;
    }
    if (state.Edit != nullptr) {
        GetClientRect(window, &rect);
        // The edit gets what the arrow and frame leave: a client width of 120 gives 120 - 17 - 6 =
        // 97. A very narrow window gives 0, not a negative width.
        MoveWindow(state.Edit, Field_Border, Field_Border,
                   std::max(0, int32_t(rect.right) - Arrow_Width - 2 * Field_Border), state.FieldItemHeight, false);
    }
}

// The selection field shows the item (none: empty).
void Show_Selection(ComboState& state, HWND window)
{
    const std::string text = state.List.Valid(state.Current) ? state.List[state.Current].Text : "";
    if (state.Edit != nullptr) {
        // Setting the text makes the edit send EN_UPDATE and EN_CHANGE; the flag keeps them from
        // reaching the parent as edits by the user.
        state.SettingEdit = true;
        SendMessageA(state.Edit, WM_SETTEXT, 0, LPARAM(text.c_str()));
        // From 0 to -1 selects the whole text, so typing replaces it.
        SendMessageA(state.Edit, EM_SETSEL, 0, -1);
        state.SettingEdit = false;
    } else {
        // Without an edit the selected item's text is also the window's own text, so both copies
        // are updated.
        state.Text = text;
        Set_Title(window, text, false);
    }
    InvalidateRect(window, nullptr, false);
}

// An index outside the list clears the selection and returns CB_ERR, so CB_SETCURSEL with -1
// clears it and still answers CB_ERR. The parent is not notified.
LRESULT Select(ComboState& state, HWND window, int32_t index)
{
    state.Current = state.List.Valid(index) ? index : -1;
    Show_Selection(state, window);
    return state.Current == -1 ? CB_ERR : state.Current;
}

// Opens or closes the list, telling the parent (CBN_DROPDOWN before it
// opens, CBN_CLOSEUP once it closed).
void Drop(ComboState& state, HWND window, bool show)
{
    if (Kind_Of(window) == CBS_SIMPLE || show == state.Dropped) {
        return;
    }
    if (show) {
        Notify_Parent(window, CBN_DROPDOWN);
        // The parent may destroy the combo box while handling CBN_DROPDOWN, so the state is
        // written only if the window still exists.
        if (IsWindow(window)) {
            state.Dropped = true;
        }
    } else {
        // Closed before the notification, so a parent that asks from its handler sees the list
        // closed, and nothing touches the state afterwards.
        state.Dropped = false;
        Notify_Parent(window, CBN_CLOSEUP);
    }
}

// The selection moved by the user: CBN_SELCHANGE (last).
void User_Select(ComboState& state, HWND window, int32_t index)
{
    // Choosing the current item again, as an arrow key does at either end of the list, sends
    // nothing.
    if (state.List.Valid(index) && index != state.Current) {
        Select(state, window, index);
        Notify_Parent(window, CBN_SELCHANGE);
    }
}

// Every item leaves. WM_DELETEITEM goes to the combo box itself, which
// passes it to its parent, so that a procedure put in front of the combo
// box sees it too.
void Reset(ComboState& state, HWND window)
{
    // The items are moved out first, so handlers of WM_DELETEITEM already find an empty list with
    // no selection, and the loop runs over a local copy they cannot change.
    std::vector<ListItem> removed = state.List.Take_All();
    state.Current = -1;
    state.Top = 0;
    for (size_t i = 0; i < removed.size(); ++i) {
        Send_Delete_Item(window, ODT_COMBOBOX, window, int32_t(i), removed[i].Data);
    }
}

// Messages about the window text and the edit, which a combo box with an
// edit hands to it.
bool Field_Message(ComboState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam,
                   LRESULT& result)
{
    switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (state.Edit != nullptr) {
            result = SendMessageA(state.Edit, message, wparam, lparam);
            return true;
        }
        if (message == WM_SETTEXT) {
            // A drop-down list has no free text: setting it selects the item that matches exactly,
            // or returns CB_ERR and leaves the selection alone.
            const int32_t found = state.List.Find(-1, lparam, true);
            result = found < 0 ? CB_ERR : 1;
            if (found >= 0) {
                Select(state, window, found);
            }
            return true;
        }
        return Text_And_Font(state, window, message, wparam, lparam, result);
    case CB_LIMITTEXT:
        if (state.Edit != nullptr) {
            SendMessageA(state.Edit, EM_LIMITTEXT, wparam, 0);
        }
        result = 1;
        return true;
    case CB_GETEDITSEL:
        result = state.Edit == nullptr ? CB_ERR : SendMessageA(state.Edit, EM_GETSEL, wparam, lparam);
        return true;
    case CB_SETEDITSEL:
        result = state.Edit == nullptr ? CB_ERR : 1;
        if (state.Edit != nullptr) {
            // The low word is the start and the high word the end. Going through int16_t turns
            // 0xFFFF into -1, so an lparam of 0xFFFF0000 becomes 0 and -1, the whole text.
            SendMessageA(state.Edit, EM_SETSEL, WPARAM(int16_t(LOWORD(uintptr_t(lparam)))),
                         LPARAM(int16_t(HIWORD(uintptr_t(lparam)))));
        }
        return true;
    case WM_COMMAND:
        // Turns the edit's notifications into the combo box's own. Commands from other windows are
        // consumed without effect.
        if (state.Edit != nullptr && HWND(lparam) == state.Edit) {
            switch (HIWORD(wparam)) {
            case EN_CHANGE:
                if (!state.SettingEdit) {
                    Notify_Parent(window, CBN_EDITCHANGE);
                }
                break;
            case EN_UPDATE:
                if (!state.SettingEdit) {
                    Notify_Parent(window, CBN_EDITUPDATE);
                }
                break;
            case EN_SETFOCUS:
                // The focus really sits in the edit, so its focus changes are reported as the
                // combo box's.
                Notify_Parent(window, CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                Notify_Parent(window, CBN_KILLFOCUS);
                break;
            default:
                break;
            }
        }
        result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT List_Message(ComboState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const int32_t index = int32_t(wparam);
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const int32_t added = message == CB_ADDSTRING
                                  ? state.List.Add(lparam, (Style_Of(window) & CBS_SORT) != 0)
                                  : state.List.Insert(index, lparam);
        // Keeps the same item selected when one is put at or before it: with item 2 selected, an
        // insert at 1 or at 2 makes it 3. A negative result is an error and moves nothing.
        if (added >= 0 && state.Current >= added) {
            ++state.Current;
        }
        return added;
    }
    case CB_DELETESTRING: {
        ListItem removed;
        if (!state.List.Remove(index, removed)) {
            return CB_ERR;
        }
        // Removing the selected item also clears the field, which would otherwise go on showing
        // its text.
        if (state.Current == index) {
            Select(state, window, -1);
        }
        state.Current = Index_After_Removal(state.Current, index);
        // Top stays on an existing item: with 5 items and Top 4, one removal gives min(4, 3) = 3.
        // An empty list gives 0.
        state.Top = std::min(state.Top, std::max(0, state.List.Count() - 1));
        // Counted before WM_DELETEITEM goes out, since its handler may change the list or destroy
        // the window.
        const LRESULT count = state.List.Count();
        Send_Delete_Item(window, ODT_COMBOBOX, window, index, removed.Data);
        return count;
    }
    case CB_RESETCONTENT:
        // Clears the field, which Reset does not do; Reset then empties the list and reports the
        // items.
        Select(state, window, -1);
        Reset(state, window);
        return CB_OKAY;
    case CB_GETCOUNT:
        return state.List.Count();
    case CB_GETLBTEXT:
        return state.List.Copy_Text(index, reinterpret_cast<char*>(lparam));
    case CB_GETLBTEXTLEN:
        return state.List.Text_Length(index);
    case CB_GETITEMDATA:
        return state.List.Data(index);
    case CB_SETITEMDATA:
        return state.List.Set_Data(index, lparam);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        // The index is passed on as the start of the search; only the exact form asks for a full
        // match.
        return state.List.Find(index, lparam, message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        const int32_t found = state.List.Find(index, lparam, false);
        return found < 0 ? CB_ERR : Select(state, window, found);
    }
    case CB_SETCURSEL:
        return Select(state, window, index);
    case CB_GETCURSEL:
        return state.Current;
    case CB_GETTOPINDEX:
        return state.Top;
    case CB_SETTOPINDEX:
        if (!state.List.Valid(index)) {
            return CB_ERR;
        }
        state.Top = index;
        return CB_OKAY;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

LRESULT Combo_Message(ComboState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    // The field handler comes first so that text messages reach the edit when there is one. Of the
    // messages Text_And_Font could answer, only the font ones are offered to it here.
    if (Field_Message(state, window, message, wparam, lparam, result) ||
        ((message == WM_SETFONT || message == WM_GETFONT) &&
         Text_And_Font(state, window, message, wparam, lparam, result))) {
        return result;
    }
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        const uint32_t style = Style_Of(window);
        // Settled before any item can be added, as it decides whether an item's lparam is a text
        // or a plain value.
        state.List.Set_Has_Strings(Has_Strings(style));
        state.ListItemHeight = Font_Height(window);
        state.FieldItemHeight = state.ListItemHeight + 2;
        // Kept before Fit_Field shrinks the window: this is the height of field and list together.
        state.DroppedHeight = create->cy;
        if (Kind_Of(window) != CBS_DROPDOWNLIST) {
            const uint32_t edit_style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | (style & WS_DISABLED) |
                                        ((style & CBS_UPPERCASE) != 0 ? ES_UPPERCASE : 0) |
                                        ((style & CBS_LOWERCASE) != 0 ? ES_LOWERCASE : 0);
            // The window's name becomes the edit's first text. It is created with no size, and
            // Fit_Field below places it once state.Edit is set.
            state.Edit = CreateWindowExA(0, "Edit", create->lpszName, edit_style, 0, 0, 0, 0, window,
                                         reinterpret_cast<HMENU>(intptr_t(Combo_Edit_Id)), create->hInstance,
                                         nullptr);
            if (state.Edit == nullptr) {
                // Returning -1 from WM_CREATE makes the creation of the combo box itself fail.
                return -1;
            }
        } else {
            // A drop-down list's text is its selection's.
            state.Text.clear();
            Set_Title(window, state.Text, false);
        }
        Fit_Field(state, window);
        return 0;
    }
    case WM_SIZE:
        // A new height for the window is the new dropped height: the window
        // itself keeps the field's.
        if (!state.Resizing) {
            // With a field height of 24, an owner that resizes the window to 200 sets the dropped
            // height to 200, and Fit_Field then brings the window back to 24.
            if (Kind_Of(window) != CBS_SIMPLE && HIWORD(uintptr_t(lparam)) != Field_Height(state)) {
                state.DroppedHeight = HIWORD(uintptr_t(lparam));
            }
            Fit_Field(state, window);
        }
        return 0;
    case WM_DESTROY:
        // Reports each remaining item, so the owner can free what its data refers to.
        Reset(state, window);
        return 0;
    case WM_DELETEITEM:
        // The parent's answer is returned to whoever sent the message.
        return SendMessageA(GetParent(window), WM_DELETEITEM, wparam, lparam);
    case WM_GETDLGCODE:
        // While dropped it asks for all keys, so that Enter and Escape close the list instead of
        // pressing the dialog's buttons.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (state.Dropped ? DLGC_WANTALLKEYS : 0);
    case CB_SHOWDROPDOWN:
        Drop(state, window, wparam != 0);
        return 1;
    case CB_GETDROPPEDSTATE:
        return state.Dropped ? 1 : 0;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* rect = reinterpret_cast<RECT*>(lparam);
        if (rect == nullptr) {
            return 0;
        }
        GetWindowRect(window, rect);
        // Never shorter than the window: top 50 with a dropped height of 200 gives bottom 250, but
        // a dropped height of 10 on a window 24 high gives 74.
        rect->bottom = rect->top + std::max(state.DroppedHeight, int32_t(rect->bottom - rect->top));
        return 1;
    }
    case CB_GETITEMHEIGHT:
        // An index of -1 means the selection field; all list items share one height, whatever
        // index is given.
        return int32_t(wparam) == -1 ? state.FieldItemHeight : state.ListItemHeight;
    case CB_SETITEMHEIGHT: {
        const int32_t height = int32_t(lparam);
        // Accepts 1 to 255; anything else leaves both heights unchanged.
        if (height <= 0 || height > 255) {
            return CB_ERR;
        }
        if (int32_t(wparam) == -1) {
            state.FieldItemHeight = height;
            Fit_Field(state, window);
        } else {
            state.ListItemHeight = height;
        }
        return CB_OKAY;
    }
    case WM_SETFOCUS:
        // Passes the focus on to the edit, whose EN_SETFOCUS then produces CBN_SETFOCUS. Notifying
        // here as well would report it twice.
        if (state.Edit != nullptr) {
            SetFocus(state.Edit);
        } else {
            InvalidateRect(window, nullptr, false);
            Notify_Parent(window, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        // With an edit, this message also comes when the focus merely moves from the combo box
        // into it, so it is no reason to close the list or notify the parent.
        if (state.Edit == nullptr) {
            InvalidateRect(window, nullptr, false);
            Drop(state, window, false);
            Notify_Parent(window, CBN_KILLFOCUS);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT client;
        GetClientRect(window, &client);
        // Without an edit a click anywhere toggles the list. With one, only the arrow does: at a
        // client width of 120 that is x from 103 on.
        if (Take_Focus(window) && (state.Edit == nullptr || GET_X_LPARAM(lparam) >= client.right - Arrow_Width)) {
            Drop(state, window, !state.Dropped);
        }
        return 0;
    }
    case WM_KEYDOWN:
        switch (int32_t(wparam)) {
        case VK_F4:
            Drop(state, window, !state.Dropped);
            break;
        case VK_UP:
        case VK_DOWN:
            if (GetKeyState(VK_MENU) < 0) {
                Drop(state, window, !state.Dropped);
            } else if (state.List.Count() > 0) {
                const int32_t step = wparam == WPARAM(VK_UP) ? -1 : 1;
                // With nothing selected, either arrow picks item 0. Otherwise the step is clamped:
                // in a list of 5, Down from item 4 gives 5, clamped to 4, so nothing changes.
                User_Select(state, window,
                            std::clamp(state.Current < 0 ? 0 : state.Current + step, 0, state.List.Count() - 1));
            }
            break;
        case VK_RETURN:
        case VK_ESCAPE:
            // Does nothing when the list is already closed.
            Drop(state, window, false);
            break;
        default:
            break;
        }
        return 0;
    case WM_ENABLE:
        if (state.Edit != nullptr) {
            // The edit is a window of its own and would still take input if only the combo box
            // were disabled.
            EnableWindow(state.Edit, wparam != 0);
        }
        InvalidateRect(window, nullptr, true);
        return 0;
    default:
        return List_Message(state, window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Combo_Box_Class()
{
    // CS_DBLCLKS makes a quick second press arrive as WM_LBUTTONDBLCLK, which is handled like a
    // first one, so each press toggles the list.
    Register_Control_Class("ComboBox", Control_Procedure<ComboState, Combo_Message>, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace controls
