/*
 * Builds dialogs from parsed templates, converting dialog units to pixels, and then serves as the
 * window procedure and keyboard handler behind them. Create_Dialog attaches a DialogRecord to the
 * window, and later calls find their shared state there: the saved focus, the default id, the
 * font, the result and the disabled owner. DefDlgProcA offers a message to the dialog procedure
 * first and lets Dialog_Default act when the procedure declines it. A modal call runs its own
 * message loop until EndDialog marks the record as ended or the window disappears, while a
 * modeless caller pumps messages itself through IsDialogMessageA.
 */
#include "platform/win32/user/dialog.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/byte_order.h"
#include "platform/win32/input.h"
#include "platform/win32/user/code_page.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/window_layer.h"

using namespace win32_layer;

namespace {

struct DialogManager {
    // The dialog class and the standard controls are registered.
    bool Registered = false;
    // Null until Set_Dialog_Template_Loader is called; until then CreateDialogParamA can only
    // return null.
    DialogTemplateLoader Loader = nullptr;
};

DialogManager& Manager()
{
    // Constructed on the first call, so it does not depend on the initialisation order of other
    // globals.
    static DialogManager manager;
    return manager;
}

// Null covers two cases: the handle is no longer a window, or the window never had a dialog record
// attached. Callers rely on this instead of testing both separately.
DialogRecord* Dialog_Of(HWND dialog)
{
    WindowRecord* record = Find_Window(dialog);
    return record == nullptr ? nullptr : record->Dialog.get();
}

// value * numerator / denominator, rounded half away from zero.
int32_t Scale(int32_t value, int32_t numerator, int32_t denominator)
{
    // The product is formed in 64 bits so that a large coordinate cannot overflow before the
    // division.
    const int64_t product = int64_t(value) * numerator;
    // Integer division truncates towards zero, so half the denominator is added with the sign of
    // the product. Scale(7, 6, 4) gives (42 + 2) / 4 = 11 and Scale(-7, 6, 4) gives (-42 - 2) / 4
    // = -11.
    const int64_t half = denominator / 2;
    return int32_t(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Pixels covered by 4 horizontal and 8 vertical dialog units. They are fixed, so a template's own
// font does not change the layout: 50 units across become 300 / 4 = 75 pixels, and 14 units down
// become (182 + 4) / 8 = 23.
constexpr int32_t Base_Unit_X = 6;
constexpr int32_t Base_Unit_Y = 13;

int32_t Units_To_X(int32_t units)
{
    return Scale(units, Base_Unit_X, 4);
}

int32_t Units_To_Y(int32_t units)
{
    return Scale(units, Base_Unit_Y, 8);
}

// Answers a dialog procedure gives as the message's result, not through
// DWLP_MSGRESULT.
bool Answers_Directly(uint32_t message)
{
    // For these messages DefDlgProcA returns the procedure's value even when it is zero, so
    // Dialog_Default does not see them if a procedure is set. The colour messages are tested as
    // one contiguous range.
    return message == WM_INITDIALOG || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
           message == WM_CHARTOITEM || message == WM_QUERYDRAGICON ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// An ordinal outside the six standard classes gives null, which makes Create_Control report
// failure.
const char* Ordinal_Class(uint16_t ordinal)
{
    switch (ordinal) {
    case DLG_CLASS_ORDINAL_BUTTON:
        return "Button";
    case DLG_CLASS_ORDINAL_EDIT:
        return "Edit";
    case DLG_CLASS_ORDINAL_STATIC:
        return "Static";
    case DLG_CLASS_ORDINAL_LISTBOX:
        return "ListBox";
    case DLG_CLASS_ORDINAL_SCROLLBAR:
        return "ScrollBar";
    case DLG_CLASS_ORDINAL_COMBOBOX:
        return "ComboBox";
    default:
        return nullptr;
    }
}

// Tests the control's own style bits and ignores its ancestors. Create_Dialog depends on that,
// because it looks for the first tab stop while the dialog itself is still hidden.
bool Usable(HWND control)
{
    const WindowRecord* record = Find_Window(control);
    return record != nullptr && (record->Style & WS_VISIBLE) != 0 && (record->Style & WS_DISABLED) == 0;
}

uint32_t Style_Of(HWND window)
{
    const WindowRecord* record = Find_Window(window);
    return record == nullptr ? 0 : record->Style;
}

// The dialog's child that is or holds the window.
HWND Direct_Child(HWND dialog, HWND window)
{
    // Climbs until the parent is the dialog, so focus in a window nested inside a control counts
    // as that control. The climb also stops at a window that is not a child, and the final test
    // then turns an unrelated window, or the dialog itself, into null.
    while (window != nullptr && Is_Child_Window(window) && GetParent(window) != dialog) {
        window = GetParent(window);
    }
    return window != nullptr && Is_Child_Window(window) && GetParent(window) == dialog ? window : nullptr;
}

void Set_Dialog_Focus(HWND dialog, HWND control)
{
    // The record is written before SetFocus, which sends messages and so can run arbitrary window
    // procedures; the record pointer is not used after that.
    if (DialogRecord* d = Dialog_Of(dialog)) {
        d->SavedFocus = control;
    }
    SetFocus(control);
}

void Save_Focus(HWND dialog)
{
    const HWND focus = GetFocus();
    DialogRecord* d = Dialog_Of(dialog);
    // Focus outside the dialog is ignored, so the last control remembered inside it is kept.
    if (d != nullptr && focus != nullptr && IsChild(dialog, focus)) {
        d->SavedFocus = focus;
    }
}

void Restore_Focus(HWND dialog)
{
    const DialogRecord* d = Dialog_Of(dialog);
    // The remembered control may have been destroyed or never set, so it counts only while it is
    // still a descendant. Otherwise the first tab stop takes its place.
    HWND target = d != nullptr && IsChild(dialog, d->SavedFocus) ? d->SavedFocus : nullptr;
    if (target == nullptr) {
        target = GetNextDlgTabItem(dialog, nullptr, false);
    }
    if (target != nullptr) {
        Set_Dialog_Focus(dialog, target);
    }
}

LRESULT Default_Push_Id(HWND dialog)
{
    const DialogRecord* d = Dialog_Of(dialog);
    // An id set through DM_SETDEFID wins over whatever the buttons report about themselves.
    if (d != nullptr && d->HasDefaultId) {
        return MAKELRESULT(d->DefaultId, DC_HASDEFID);
    }
    // Iterates over a copy, because SendMessageA runs the child's procedure, which may create or
    // destroy siblings and invalidate the live list. For the same reason each handle is checked
    // again before use.
    for (HWND child : std::vector<HWND>(*Children_Of(dialog))) {
        if (IsWindow(child) && (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
            return MAKELRESULT(uint32_t(GetDlgCtrlID(child)), DC_HASDEFID);
        }
    }
    // Without DC_HASDEFID in the high word, Press_Default keeps IDOK.
    return 0;
}

// The manager's share of a dialog's messages.
LRESULT Dialog_Default(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_SHOWWINDOW:
        // A zero wparam means the dialog is being hidden, the last chance to note which control
        // had the focus.
        if (wparam == 0) {
            Save_Focus(dialog);
        }
        return DefWindowProcA(dialog, message, wparam, lparam);
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            Save_Focus(dialog);
        } else {
            Restore_Focus(dialog);
        }
        return 0;
    case WM_SETFOCUS:
        Restore_Focus(dialog);
        return 0;
    case DM_SETDEFID:
        if (DialogRecord* d = Dialog_Of(dialog)) {
            // A separate flag is kept so that 0 can be a default id too.
            d->HasDefaultId = true;
            d->DefaultId = uint32_t(wparam);
        }
        return 1;
    case DM_GETDEFID:
        return Default_Push_Id(dialog);
    case WM_NEXTDLGCTL: {
        // The low word of lparam selects the meaning of wparam: nonzero makes it the handle to
        // focus, zero makes it a direction, where nonzero means backwards. The Tab handling in
        // IsDialogMessageA uses the second form.
        const HWND target = LOWORD(uintptr_t(lparam)) != 0
                                ? reinterpret_cast<HWND>(wparam)
                                : GetNextDlgTabItem(dialog, GetFocus(), wparam != 0);
        if (target != nullptr && IsChild(dialog, target)) {
            Set_Dialog_Focus(dialog, target);
        }
        return 0;
    }
    // Closing does not destroy the dialog; it posts the same command a Cancel click would send and
    // leaves the decision to the procedure. A disabled Cancel control blocks closing, while a
    // dialog without one still gets the command, with a null handle.
    case WM_CLOSE: {
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel == nullptr || IsWindowEnabled(cancel)) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        }
        return 0;
    }
    case WM_GETFONT: {
        const DialogRecord* d = Dialog_Of(dialog);
        return d == nullptr ? 0 : LRESULT(d->Font);
    }
    default:
        return DefWindowProcA(dialog, message, wparam, lparam);
    }
}

// Enter: the focused push button, else the default id, else IDOK.
void Press_Default(HWND dialog, HWND focus)
{
    HWND control = nullptr;
    uint32_t id = IDOK;
    // Either code bit identifies a push button, so Enter presses the button that has the focus
    // even when another one is the default.
    if (focus != nullptr && IsChild(dialog, focus) && IsWindowEnabled(focus) &&
        (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        control = focus;
        id = uint32_t(GetDlgCtrlID(focus));
    } else {
        // Sent as a message instead of calling Default_Push_Id, so the dialog procedure can supply
        // its own answer.
        const LRESULT default_id = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(uintptr_t(default_id)) == DC_HASDEFID) {
            id = LOWORD(uintptr_t(default_id));
        }
        control = GetDlgItem(dialog, int32_t(id));
        // A disabled default button swallows Enter. If no control has the id, the command is still
        // sent with a null handle.
        if (control != nullptr && !IsWindowEnabled(control)) {
            return;
        }
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(control));
}

// The template's class of the dialog, when the class can hold the dialog's
// window longs.
const char* Dialog_Class(const DialogTemplate& t, std::string& name)
{
    // Only a named class or the default one is accepted; a class given by ordinal makes creation
    // fail.
    if (t.Class.Ordinal != 0) {
        return nullptr;
    }
    name = t.Class.Text.empty() ? std::string(DIALOG_CLASS_NAME) : Narrow_Latin1(t.Class.Text);
    const WindowClassRecord* window_class = Find_Window_Class(name.c_str());
    // DefDlgProcA keeps the procedure and the message result in the window's extra bytes, so a
    // class with less than DLGWINDOWEXTRA is refused. The returned pointer refers into name and is
    // valid only as long as that string is unchanged.
    return window_class != nullptr && window_class->Class.cbWndExtra >= DLGWINDOWEXTRA ? name.c_str() : nullptr;
}

POINT Dialog_Origin(const DialogTemplate& t, HWND parent, int32_t width, int32_t height)
{
    POINT origin{Units_To_X(t.X), Units_To_Y(t.Y)};
    // A child's position is already relative to its parent's client area and needs no conversion.
    if ((t.Style & WS_CHILD) != 0) {
        return origin;
    }
    if ((t.Style & DS_CENTER) != 0) {
        RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (parent != nullptr) {
            GetWindowRect(parent, &around);
        }
        // Half of the spare room goes before the dialog. With a parent spanning 100 to 500 and a
        // width of 200, the left edge is 100 + (400 - 200) / 2 = 200. A dialog larger than its
        // surroundings gets a negative offset.
        return POINT{around.left + (around.right - around.left - width) / 2,
                     around.top + (around.bottom - around.top - height) / 2};
    }
    // Template coordinates count from the parent's client area unless DS_ABSALIGN makes them
    // screen coordinates, and a window that is not a child is placed in screen coordinates.
    if ((t.Style & DS_ABSALIGN) == 0 && parent != nullptr) {
        ClientToScreen(parent, &origin);
    }
    return origin;
}

HFONT Dialog_Font(const DialogTemplate& t)
{
    if (!t.HasFont) {
        return nullptr;
    }
    LOGFONTA font;
    // A negative height asks for character height instead of cell height. 8 points at 96 dots per
    // inch give (768 + 36) / 72 = 11, hence -11.
    font.lfHeight = -Scale(t.PointSize, 96, 72);
    font.lfWeight = t.Weight != 0 ? t.Weight : FW_NORMAL;
    font.lfItalic = t.Italic;
    font.lfCharSet = t.Charset;
    const std::string face = Narrow_Latin1(t.Typeface);
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

// False when the control could not be made.
bool Create_Control(HWND dialog, const DialogItem& item, HINSTANCE instance, HFONT font)
{
    std::string class_name;
    if (item.Class.Ordinal != 0) {
        const char* name = Ordinal_Class(item.Class.Ordinal);
        if (name == nullptr) {
            return false;
        }
        class_name = name;
    } else {
        class_name = Narrow_Latin1(item.Class.Text);
    }
    // The creation parameter is the data's count followed by the data.
    std::vector<uint8_t> creation;
    if (!item.CreationData.empty()) {
        creation.resize(2);
        // The count excludes its own two bytes: 3 bytes of data become 03 00 followed by the data,
        // 5 bytes in all. The buffer lives only until this function returns, so a control that
        // needs the data later must copy it during creation.
        Write_LE16(creation.data(), uint16_t(item.CreationData.size()));
        creation.insert(creation.end(), item.CreationData.begin(), item.CreationData.end());
    }
    const std::string title = Narrow_Latin1(item.Title.Text);
    // WS_CHILD is forced whatever the template says, and WS_EX_NOPARENTNOTIFY keeps the dialog
    // from being sent WM_PARENTNOTIFY for its controls.
    const HWND control = CreateWindowExA(
        item.ExStyle | WS_EX_NOPARENTNOTIFY, class_name.c_str(), title.c_str(), item.Style | WS_CHILD,
        Units_To_X(item.X), Units_To_Y(item.Y), Units_To_X(item.Width), Units_To_Y(item.Height), dialog,
        reinterpret_cast<HMENU>(uintptr_t(item.Id)), instance, creation.empty() ? nullptr : creation.data());
    if (control != nullptr && font != nullptr) {
        SendMessageA(control, WM_SETFONT, WPARAM(font), 0);
    }
    return control != nullptr;
}

HWND Create_Dialog(HINSTANCE instance, const void* dialog_template, size_t size, HWND parent, DLGPROC procedure,
                   LPARAM init_param)
{
    DialogTemplate t;
    if (!Parse_Dialog_Template(dialog_template, size, t) || (parent != nullptr && !IsWindow(parent))) {
        return nullptr;
    }
    // Must come before the class lookup, since the default dialog class and the standard controls
    // are registered here on first use.
    Ensure_Standard_Classes();
    std::string class_name;
    if (Dialog_Class(t, class_name) == nullptr) {
        return nullptr;
    }
    const int32_t width = Units_To_X(t.Width);
    const int32_t height = Units_To_Y(t.Height);
    const POINT origin = Dialog_Origin(t, parent, width, height);
    const std::string title = Narrow_Latin1(t.Title);
    // WS_VISIBLE is withheld so that the dialog is not seen half built; the template's wish is
    // honoured at the end, after WM_INITDIALOG.
    const HWND dialog = CreateWindowExA(t.ExStyle, class_name.c_str(), title.c_str(), t.Style & ~WS_VISIBLE, origin.x,
                                        origin.y, width, height, parent, nullptr, instance,
                                        reinterpret_cast<void*>(init_param));
    WindowRecord* record = Find_Window(dialog);
    if (record == nullptr) {
        return nullptr;
    }
    // The record must exist before any helper that goes through Dialog_Of. The procedure is stored
    // only once the window exists, so it does not receive the messages sent during
    // CreateWindowExA.
    record->Dialog = std::make_unique<DialogRecord>();
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    const HFONT font = Dialog_Font(t);
    record->Dialog->Font = font;
    if (font != nullptr) {
        SendMessageA(dialog, WM_SETFONT, WPARAM(font), 0);
    }
    for (const DialogItem& item : t.Items) {
        // Creating a control runs window procedures that may destroy the dialog, so it is checked
        // before each item and again after the last.
        if (!IsWindow(dialog)) {
            return nullptr;
        }
        // One failed control discards the whole dialog unless the template has DS_NOFAILCREATE, in
        // which case the remaining items are still created.
        if (!Create_Control(dialog, item, instance, font) && (t.Style & DS_NOFAILCREATE) == 0) {
            DestroyWindow(dialog);
            return nullptr;
        }
    }
    if (!IsWindow(dialog)) {
        return nullptr;
    }
    const HWND first = GetNextDlgTabItem(dialog, nullptr, false);
    const LRESULT answer = SendMessageA(dialog, WM_INITDIALOG, WPARAM(first), init_param);
    if (!IsWindow(dialog)) {
        return nullptr;
    }
    // A nonzero answer to WM_INITDIALOG lets the manager set the focus; zero means the procedure
    // has dealt with it.
    if (answer != 0 && first != nullptr && IsChild(dialog, first)) {
        Set_Dialog_Focus(dialog, first);
    }
    // The procedure may already have called EndDialog during WM_INITDIALOG, and such a dialog must
    // not appear.
    if ((t.Style & WS_VISIBLE) != 0 && IsWindow(dialog) && !Dialog_Of(dialog)->Ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    return IsWindow(dialog) ? dialog : nullptr;
}

void Enable_Owner_Again(DialogRecord& d)
{
    // Taking the handle out first makes a second call harmless, which matters because both
    // EndDialog and the end of the modal loop come here.
    const HWND owner = std::exchange(d.DisabledOwner, nullptr);
    if (owner != nullptr && IsWindow(owner)) {
        EnableWindow(owner, true);
    }
}

}  // namespace

namespace win32_layer {

void Ensure_Standard_Classes()
{
    DialogManager& m = Manager();
    if (m.Registered) {
        return;
    }
    // Set before the registration work, so a nested call returns at once.
    m.Registered = true;
    WNDCLASSA dialog_class;
    dialog_class.style = CS_DBLCLKS | CS_SAVEBITS;
    dialog_class.lpfnWndProc = DefDlgProcA;
    dialog_class.cbWndExtra = DLGWINDOWEXTRA;
    dialog_class.lpszClassName = DIALOG_CLASS_NAME;
    RegisterClassA(&dialog_class);
    Register_Standard_Controls();
}

void Reset_Dialog_Manager()
{
    // The template loader is the program's, not the layer's: it stays.
    Manager().Registered = false;
}

}  // namespace win32_layer

// Converts in place, each edge on its own: {4, 8, 50, 14} becomes {6, 13, 75, 23}.
bool MapDialogRect(HWND dialog, RECT* rect)
{
    if (Dialog_Of(dialog) == nullptr || rect == nullptr) {
        return false;
    }
    *rect = RECT{Units_To_X(rect->left), Units_To_Y(rect->top), Units_To_X(rect->right), Units_To_Y(rect->bottom)};
    return true;
}

int32_t GetDialogBaseUnits()
{
    // Horizontal unit in the low word, vertical in the high word: 13 * 65536 + 6 = 851974.
    return int32_t(MAKELPARAM(Base_Unit_X, Base_Unit_Y));
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* dialog_template, size_t size, HWND parent,
                                DLGPROC procedure, LPARAM init_param)
{
    return Create_Dialog(instance, dialog_template, size, parent, procedure, init_param);
}

HWND CreateDialogParamA(HINSTANCE instance, uint32_t id, HWND parent, DLGPROC procedure, LPARAM init_param)
{
    const DialogTemplateLoader loader = Manager().Loader;
    size_t size = 0;
    const uint8_t* data = loader == nullptr ? nullptr : loader(id, RT_DIALOG, &size);
    return data == nullptr ? nullptr : Create_Dialog(instance, data, size, parent, procedure, init_param);
}

void Set_Dialog_Template_Loader(DialogTemplateLoader loader)
{
    Manager().Loader = loader;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const void* dialog_template, size_t size, HWND owner,
                                DLGPROC procedure, LPARAM init_param)
{
    const HWND dialog = Create_Dialog(instance, dialog_template, size, owner, procedure, init_param);
    if (dialog == nullptr) {
        // Creation failure is reported as -1, a value a procedure can also pass to EndDialog.
        return -1;
    }
    const HWND owner_top = Top_Level(owner);
    // The owner may be a control, so its top-level window is the one disabled. It is recorded only
    // if it was enabled before, so that EndDialog does not enable a window someone else had
    // disabled.
    if (owner_top != nullptr && owner_top != dialog && IsWindowEnabled(owner_top)) {
        EnableWindow(owner_top, false);
        Dialog_Of(dialog)->DisabledOwner = owner_top;
    }
    // A modal dialog is shown even if its template lacks WS_VISIBLE, since the user could not
    // otherwise end it.
    if (!Dialog_Of(dialog)->Ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    MSG msg;
    while (IsWindow(dialog) && !Dialog_Of(dialog)->Ended) {
        const int32_t got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT was meant for the whole thread, so it is posted again for the outer message
            // loop to find.
            PostQuitMessage(int32_t(msg.wParam));
            break;
        }
        if (got < 0) {
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    DialogRecord* d = Dialog_Of(dialog);
    if (d == nullptr) {
        // Destroyed without EndDialog.
        if (owner_top != nullptr && IsWindow(owner_top) && !IsWindowEnabled(owner_top)) {
            EnableWindow(owner_top, true);
        }
        return 0;
    }
    // Read before DestroyWindow, because the record is not to be used once the window is gone.
    const INT_PTR result = d->Result;
    // Does nothing if EndDialog already enabled the owner. It is needed when the loop stopped on
    // WM_QUIT, or when EndDialog ran during WM_INITDIALOG, before the owner was disabled.
    Enable_Owner_Again(*d);
    DestroyWindow(dialog);
    return result;
}

// Only marks and hides the dialog. The modal loop notices the mark and destroys the window; a
// modeless dialog stays in existence, hidden, until something destroys it.
bool EndDialog(HWND dialog, INT_PTR result)
{
    DialogRecord* d = Dialog_Of(dialog);
    if (d == nullptr) {
        return false;
    }
    d->Ended = true;
    d->Result = result;
    // The owner comes back before the dialog hides, so that it can take the
    // activation.
    Enable_Owner_Again(*d);
    ShowWindow(dialog, SW_HIDE);
    return true;
}

LRESULT DefDlgProcA(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (procedure != nullptr) {
        // Cleared so that a result left from an earlier message is not returned. A message sent to
        // the same dialog from within the procedure clears it again, so a procedure should set its
        // result after any such call.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR answer = procedure(dialog, message, wparam, lparam);
        // If the procedure destroyed the dialog, its window longs can no longer be read, so the
        // answer is returned as it is.
        if (Answers_Directly(message) || !IsWindow(dialog)) {
            return answer;
        }
        if (answer != 0) {
            return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        }
    }
    return Dialog_Default(dialog, message, wparam, lparam);
}

// True means the message has been fully handled, including translation and dispatch, so the caller
// must not dispatch it again. False means it does not belong to this dialog.
bool IsDialogMessageA(HWND dialog, MSG* msg)
{
    if (msg == nullptr || dialog == nullptr || !IsWindow(dialog) ||
        (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) {
        return false;
    }
    if (msg->message == WM_KEYDOWN) {
        // The target control states which keys it wants for itself. A key it claims leaves the
        // switch and is dispatched to it like any other message.
        const LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, LPARAM(msg));
        const HWND focus = GetFocus();
        switch (int32_t(msg->wParam)) {
        case VK_TAB:
            if ((code & (DLGC_WANTTAB | DLGC_WANTMESSAGE)) == 0) {
                // GetKeyState is negative while Shift is held, which turns Tab into a backward
                // move.
                SendMessageA(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
                return true;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) == 0) {
                const bool back = msg->wParam == WPARAM(VK_LEFT) || msg->wParam == WPARAM(VK_UP);
                const HWND next = GetNextDlgGroupItem(dialog, focus, back);
                // GetNextDlgGroupItem returns its starting control when the group offers no other,
                // and then the focus is left alone.
                if (next != nullptr && next != focus) {
                    Set_Dialog_Focus(dialog, next);
                }
                return true;
            }
            break;
        case VK_RETURN:
            if ((code & DLGC_WANTALLKEYS) == 0) {
                Press_Default(dialog, focus);
                return true;
            }
            break;
        case VK_ESCAPE:
            if ((code & DLGC_WANTMESSAGE) == 0) {
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
                return true;
            }
            break;
        default:
            break;
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return true;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous)
{
    const std::vector<HWND>* children = Children_Of(dialog);
    if (children == nullptr || children->empty()) {
        return nullptr;
    }
    const auto stop = [](HWND w) { return (Style_Of(w) & WS_TABSTOP) != 0 && Usable(w); };
    const HWND start = Direct_Child(dialog, control);
    const auto n = int64_t(children->size());
    // Without a starting control the index is placed so that the first step lands on an end: with
    // 5 children, forward starts at 4 and steps to 0, backward starts at 0 and steps to 4.
    int64_t at = start == nullptr ? (previous ? 0 : n - 1)
                                  : std::find(children->begin(), children->end(), start) - children->begin();
    for (int64_t step = 0; step < n; ++step) {
        // Adding n - 1 steps back by one without a negative operand for the remainder. After n
        // steps the search is back at the start, so a lone tab stop finds itself.
        at = (at + (previous ? n - 1 : 1)) % n;
        if (stop((*children)[size_t(at)])) {
            return (*children)[size_t(at)];
        }
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous)
{
    const std::vector<HWND>* children = Children_Of(dialog);
    if (children == nullptr || children->empty()) {
        return nullptr;
    }
    HWND start = Direct_Child(dialog, control);
    if (start == nullptr) {
        start = previous ? children->front() : children->back();
    }
    const auto at = int64_t(std::find(children->begin(), children->end(), start) - children->begin());
    int64_t first = at;
    // A group runs from a child with WS_GROUP up to the one before the next such child. With
    // WS_GROUP on children 0, 2 and 5 and the start at 3, first is 2 and end is 5.
    while (first > 0 && (Style_Of((*children)[size_t(first)]) & WS_GROUP) == 0) {
        --first;
    }
    int64_t end = at + 1;
    while (end < int64_t(children->size()) && (Style_Of((*children)[size_t(end)]) & WS_GROUP) == 0) {
        ++end;
    }
    const int64_t n = end - first;
    for (int64_t step = 1; step < n; ++step) {
        // Wraps within the group: from child 3 in the group 2 to 4, forward gives 2 + (1 + 1) % 3
        // = 4 and backward gives 2 + (1 + 2) % 3 = 2.
        const int64_t index = first + ((at - first) + (previous ? n - step : step)) % n;
        if (Usable((*children)[size_t(index)])) {
            return (*children)[size_t(index)];
        }
    }
    return start;
}

HWND GetDlgItem(HWND dialog, int32_t id)
{
    const std::vector<HWND>* children = Children_Of(dialog);
    if (dialog == nullptr || children == nullptr) {
        return nullptr;
    }
    // Searches direct children only, and the first one in list order wins when ids repeat.
    for (HWND child : *children) {
        if (int32_t(Find_Window(child)->Id) == id) {
            return child;
        }
    }
    return nullptr;
}

int32_t GetDlgCtrlID(HWND control)
{
    const WindowRecord* record = Find_Window(control);
    // A window that is not a child answers 0, whatever its record holds as Id.
    return record != nullptr && Is_Child_Window(control) ? int32_t(record->Id) : 0;
}

LRESULT SendDlgItemMessageA(HWND dialog, int32_t id, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, which callers cannot tell from a control that answered 0.
    return control == nullptr ? 0 : SendMessageA(control, message, wparam, lparam);
}

bool SetDlgItemTextA(HWND dialog, int32_t id, const char* text)
{
    return SetWindowTextA(GetDlgItem(dialog, id), text);
}

uint32_t GetDlgItemTextA(HWND dialog, int32_t id, char* text, int32_t size)
{
    // Emptied first, so the caller has a terminated string even if no text gets copied.
    if (text != nullptr && size > 0) {
        text[0] = 0;
    }
    return uint32_t(GetWindowTextA(GetDlgItem(dialog, id), text, size));
}
