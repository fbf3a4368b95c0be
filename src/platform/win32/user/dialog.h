#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/message.h"
#include "platform/win32/message_box.h"
#include "platform/win32/user/gdi.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win_types.h"
#include "platform/win32/window.h"

// The dialog manager: dialogs built from the program's binary dialog
// templates, their procedures, keyboard navigation and the modal loop.
// Dialog units are fixed at 6 x 13 base units (the reference font), so a
// horizontal unit is 1.5 pixels and a vertical one 13/8.

using INT_PTR = intptr_t;
// A dialog procedure answers TRUE (non-zero) for a message it handled, with
// the message's result in DWLP_MSGRESULT; FALSE leaves the message to the
// dialog manager. WM_INITDIALOG, the WM_CTLCOLOR* messages, WM_COMPAREITEM,
// WM_VKEYTOITEM, WM_CHARTOITEM and WM_QUERYDRAGICON answer directly.
using DLGPROC = INT_PTR (*)(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// Dialog styles.
constexpr uint32_t DS_ABSALIGN = 0x0001;
constexpr uint32_t DS_SYSMODAL = 0x0002;
constexpr uint32_t DS_3DLOOK = 0x0004;
constexpr uint32_t DS_FIXEDSYS = 0x0008;
constexpr uint32_t DS_NOFAILCREATE = 0x0010;
constexpr uint32_t DS_LOCALEDIT = 0x0020;
constexpr uint32_t DS_SETFONT = 0x0040;
constexpr uint32_t DS_MODALFRAME = 0x0080;
constexpr uint32_t DS_NOIDLEMSG = 0x0100;
constexpr uint32_t DS_SETFOREGROUND = 0x0200;
constexpr uint32_t DS_CONTROL = 0x0400;
constexpr uint32_t DS_CENTER = 0x0800;
constexpr uint32_t DS_CENTERMOUSE = 0x1000;
constexpr uint32_t DS_CONTEXTHELP = 0x2000;
constexpr uint32_t DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// The dialog's own window longs, at pointer-sized offsets of the dialog
// class's extra bytes (GetWindowLongPtrA / SetWindowLongPtrA). The DWL_
// names are the same slots: a result or a user pointer is never cut to 32
// bits.
constexpr int32_t DWLP_MSGRESULT = 0;
constexpr int32_t DWLP_DLGPROC = int32_t(sizeof(LRESULT));
constexpr int32_t DWLP_USER = DWLP_DLGPROC + int32_t(sizeof(DLGPROC));
constexpr int32_t DWL_MSGRESULT = DWLP_MSGRESULT;
constexpr int32_t DWL_DLGPROC = DWLP_DLGPROC;
constexpr int32_t DWL_USER = DWLP_USER;
// Extra bytes a dialog's window class must have (a class named by a
// template with fewer is refused).
constexpr int32_t DLGWINDOWEXTRA = 48;
// The class of dialogs whose template names none.
inline constexpr const char* DIALOG_CLASS_NAME = "#32770";

// Dialog messages. DM_GETDEFID answers MAKELRESULT(id, DC_HASDEFID), or 0
// when there is no default push button.
constexpr uint32_t DM_GETDEFID = WM_USER + 0;
constexpr uint32_t DM_SETDEFID = WM_USER + 1;
constexpr uint32_t DM_REPOSITION = WM_USER + 2;
constexpr uint32_t DC_HASDEFID = 0x534B;

// WM_GETDLGCODE's answers: what a control handles itself of the keys that
// IsDialogMessageA would otherwise take (wParam: the key, lParam: the MSG).
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Binary dialog templates, little-endian, read from the template's first
// byte (which is taken to lie on a 4-byte boundary for the alignment rules).
//
// Plain form: the header DLGTEMPLATE (18 bytes), then the menu, the class
// and the title, each a name (see below); with DS_SETFONT a 16-bit point
// size and a zero-ended UTF-16 face name. Each item starts at the next
// 4-byte boundary: DLGITEMTEMPLATE (18 bytes), class and title names, a
// 16-bit byte count of creation data and those bytes, which follow the
// count.
//
// Extended form: the header DLGTEMPLATEEX (26 bytes: version 1, signature
// 0xFFFF, help id, extended style, style, item count, x, y, cx, cy), the
// menu, class and title names; with DS_SETFONT a 16-bit point size, 16-bit
// weight, an italic byte, a character-set byte and the face name. Each item
// at the next 4-byte boundary: DLGITEMTEMPLATEEX (24 bytes, a 32-bit id),
// class and title names, a 16-bit byte count of creation data and the
// bytes.
//
// A name is a 16-bit 0 (none), 0xFFFF followed by a 16-bit ordinal, or a
// zero-ended UTF-16 string. Ordinal classes of controls are the
// DLG_CLASS_ORDINAL_* below.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    uint32_t style;
    uint32_t dwExtendedStyle;
    uint16_t cdit;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
};
struct DLGITEMTEMPLATE {
    uint32_t style;
    uint32_t dwExtendedStyle;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    uint16_t id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18);
constexpr size_t DLGTEMPLATEEX_HEADER_SIZE = 26;
constexpr size_t DLGITEMTEMPLATEEX_SIZE = 24;
constexpr uint16_t DLGTEMPLATEEX_VERSION = 1;
constexpr uint16_t DLGTEMPLATEEX_SIGNATURE = 0xFFFF;
constexpr uint16_t DLG_NAME_ORDINAL = 0xFFFF;
constexpr uint16_t DLG_CLASS_ORDINAL_BUTTON = 0x0080;
constexpr uint16_t DLG_CLASS_ORDINAL_EDIT = 0x0081;
constexpr uint16_t DLG_CLASS_ORDINAL_STATIC = 0x0082;
constexpr uint16_t DLG_CLASS_ORDINAL_LISTBOX = 0x0083;
constexpr uint16_t DLG_CLASS_ORDINAL_SCROLLBAR = 0x0084;
constexpr uint16_t DLG_CLASS_ORDINAL_COMBOBOX = 0x0085;

// A name of a template: an ordinal, or a text (empty with ordinal 0: none).
struct DialogName {
    uint16_t Ordinal = 0;
    std::u16string Text;

    bool operator==(const DialogName&) const = default;
};

struct DialogItem {
    uint32_t HelpId = 0;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    // 16 bits in the plain form.
    uint32_t Id = 0;
    DialogName Class;
    DialogName Title;
    // The creation data's bytes (without their count).
    std::vector<uint8_t> CreationData;

    bool operator==(const DialogItem&) const = default;
};

struct DialogTemplate {
    bool Extended = false;
    uint32_t HelpId = 0;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    DialogName Menu;
    DialogName Class;
    std::u16string Title;
    // With DS_SETFONT.
    bool HasFont = false;
    uint16_t PointSize = 0;
    uint16_t Weight = 0;
    uint8_t Italic = 0;
    uint8_t Charset = 0;
    std::u16string Typeface;
    std::vector<DialogItem> Items;

    bool operator==(const DialogTemplate&) const = default;
};

// Reads a template of either form from exactly `size` bytes. False (and
// `out` left as it was) when any count, name or block runs past the end.
bool Parse_Dialog_Template(const void* data, size_t size, DialogTemplate& out);

// Dialog units to pixels in place: x by 6/4, y by 13/8, rounded half away
// from zero (200 x 100 units are 300 x 163 pixels). False for a window that
// is not a dialog.
bool MapDialogRect(HWND dialog, RECT* rect);
// MAKELONG(6, 13).
int32_t GetDialogBaseUnits();

// Builds a modeless dialog from a template of `size` bytes: the dialog
// (created hidden), WM_SETFONT to it (DS_SETFONT), then each control
// (WS_CHILD added, its creation data's count and bytes as its creation
// parameter, or null) and WM_SETFONT to it; then WM_INITDIALOG with the
// first tab stop in wParam and `init_param` in lParam: when the procedure
// answers TRUE the focus goes to that control. A template with WS_VISIBLE is
// shown last. A child dialog lies in the parent's client area; a popup's
// position is from the owner's client origin (DS_ABSALIGN: the screen;
// DS_CENTER: centred on the owner or the screen). Null when the template
// does not parse (nothing is created), a class is missing, or a control
// fails without DS_NOFAILCREATE.
HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* dialog_template, size_t size, HWND parent,
                                DLGPROC procedure, LPARAM init_param);
// The same, with the template of resource `id` (type 5) from the loader
// below; null when it gives none.
HWND CreateDialogParamA(HINSTANCE instance, uint32_t id, HWND parent, DLGPROC procedure, LPARAM init_param);
// The resource type of dialog templates.
constexpr uint32_t RT_DIALOG = 5;
// Where CreateDialogParamA finds templates: the program's compiled resources
// (the layer cannot reach them itself, so the program installs the loader
// at start-up: Set_Dialog_Template_Loader(Load_Resource_Data)). Null: no
// template is found.
using DialogTemplateLoader = const uint8_t* (*)(uint32_t id, uint32_t type, size_t* size);
void Set_Dialog_Template_Loader(DialogTemplateLoader loader);
// Runs the dialog modally: the owner's top-level window is disabled, the
// dialog shown (unless already ended), and messages pumped through
// IsDialogMessageA until EndDialog; then the owner is enabled again and the
// dialog destroyed. Returns EndDialog's result, -1 when the dialog could not
// be created. A WM_QUIT ends the loop and is posted again.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const void* dialog_template, size_t size, HWND owner,
                                DLGPROC procedure, LPARAM init_param);
// Ends a dialog: a modal loop returns the result; the dialog is hidden.
bool EndDialog(HWND dialog, INT_PTR result);

// The window procedure of dialogs: the dialog procedure first, then the
// manager's defaults (DM_GETDEFID, DM_SETDEFID, WM_NEXTDLGCTL, focus kept
// across activation, WM_CLOSE as IDCANCEL, WM_GETFONT), then DefWindowProcA.
LRESULT DefDlgProcA(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// Keyboard navigation for a message of the dialog or its descendants (false
// for any other message: the caller handles it). Each key down first asks
// the focus WM_GETDLGCODE. Tab and Shift+Tab move the focus along the tab
// stops, the arrows within the group; Enter sends WM_COMMAND for the focused
// push button, else the default id (DM_GETDEFID), else IDOK; Escape sends
// WM_COMMAND IDCANCEL. Every other message of the dialog is translated and
// dispatched here. True when the message was taken.
bool IsDialogMessageA(HWND dialog, MSG* msg);

// The next (or previous) visible, enabled WS_TABSTOP control after the
// control, wrapping round; the first (or last) when the control is null.
HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);
// The next (or previous) visible, enabled control of the control's group (a
// WS_GROUP control and the controls after it up to the next WS_GROUP one),
// wrapping round within the group; the control itself when there is none.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous);

// A child of the dialog by its id, and a control's id.
HWND GetDlgItem(HWND dialog, int32_t id);
int32_t GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessageA(HWND dialog, int32_t id, uint32_t message, WPARAM wparam, LPARAM lparam);
bool SetDlgItemTextA(HWND dialog, int32_t id, const char* text);
uint32_t GetDlgItemTextA(HWND dialog, int32_t id, char* text, int32_t size);
