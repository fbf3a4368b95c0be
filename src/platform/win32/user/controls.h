#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The standard control classes of the dialog manager: Button, Static, Edit,
// ListBox, ComboBox, ScrollBar, msctls_trackbar32, msctls_progress32,
// msctls_hotkey32, SysListView32 (column widths), SysTreeView32 (items,
// their expand state and lines) and SysTabControl32 (items and their
// size). They keep state and answer messages; they draw nothing (the game
// paints every control itself). Narrow texts are Latin-1 bytes, kept as
// given.

// Registers every standard class; a class already registered is left as it
// is, so calling again (after a reset of the window layer, say) is harmless.
void Register_Standard_Controls();

// An Edit (or a combo box's edit) that holds a password: its text is what the
// program reads back through WM_GETTEXT, and nothing else of the window
// layer ever shows it. A window of another class answers through
// Edit_Password_Stand_In, else false.
bool Edit_Is_Password(HWND window);
// Whether a window that stands in for an Edit (the game's own text entry)
// holds a password; null: no window stands in for one.
inline bool (*Edit_Password_Stand_In)(HWND window) = nullptr;

// Messages the controls send to their parent or answer.
constexpr uint32_t WM_DRAWITEM = 0x002B;
constexpr uint32_t WM_DELETEITEM = 0x002D;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_VSCROLL = 0x0115;

// WM_DRAWITEM and WM_DELETEITEM: the kind of control, the action asked and
// the state of the item.
constexpr uint32_t ODT_LISTBOX = 2;
constexpr uint32_t ODT_COMBOBOX = 3;
constexpr uint32_t ODT_BUTTON = 4;
constexpr uint32_t ODT_STATIC = 5;
constexpr uint32_t ODA_DRAWENTIRE = 0x0001;
constexpr uint32_t ODA_SELECT = 0x0002;
constexpr uint32_t ODA_FOCUS = 0x0004;
constexpr uint32_t ODS_SELECTED = 0x0001;
constexpr uint32_t ODS_GRAYED = 0x0002;
constexpr uint32_t ODS_DISABLED = 0x0004;
constexpr uint32_t ODS_CHECKED = 0x0008;
constexpr uint32_t ODS_FOCUS = 0x0010;

// WM_DRAWITEM's lParam; wParam is the control's ID.
struct DRAWITEMSTRUCT {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    uint32_t itemID = 0;
    uint32_t itemAction = 0;
    uint32_t itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    uintptr_t itemData = 0;
};

// WM_DELETEITEM's lParam; wParam is the control's ID. Sent for every item
// with non-zero item data that leaves a list or combo box.
struct DELETEITEMSTRUCT {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    uint32_t itemID = 0;
    HWND hwndItem = nullptr;
    uintptr_t itemData = 0;
};

// Button.
constexpr uint32_t BS_PUSHBUTTON = 0x0000;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
constexpr uint32_t BS_CHECKBOX = 0x0002;
constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;
constexpr uint32_t BS_RADIOBUTTON = 0x0004;
constexpr uint32_t BS_3STATE = 0x0005;
constexpr uint32_t BS_AUTO3STATE = 0x0006;
constexpr uint32_t BS_GROUPBOX = 0x0007;
constexpr uint32_t BS_USERBUTTON = 0x0008;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x0009;
constexpr uint32_t BS_PUSHBOX = 0x000A;
constexpr uint32_t BS_OWNERDRAW = 0x000B;
constexpr uint32_t BS_TYPEMASK = 0x000F;
constexpr uint32_t BS_LEFTTEXT = 0x0020;
constexpr uint32_t BS_TEXT = 0x0000;
constexpr uint32_t BS_ICON = 0x0040;
constexpr uint32_t BS_BITMAP = 0x0080;
constexpr uint32_t BS_LEFT = 0x0100;
constexpr uint32_t BS_RIGHT = 0x0200;
constexpr uint32_t BS_CENTER = 0x0300;
constexpr uint32_t BS_TOP = 0x0400;
constexpr uint32_t BS_BOTTOM = 0x0800;
constexpr uint32_t BS_VCENTER = 0x0C00;
constexpr uint32_t BS_PUSHLIKE = 0x1000;
constexpr uint32_t BS_MULTILINE = 0x2000;
constexpr uint32_t BS_NOTIFY = 0x4000;
constexpr uint32_t BS_FLAT = 0x8000;

constexpr uint32_t BM_GETCHECK = 0x00F0;
constexpr uint32_t BM_SETCHECK = 0x00F1;
constexpr uint32_t BM_GETSTATE = 0x00F2;
constexpr uint32_t BM_SETSTATE = 0x00F3;
constexpr uint32_t BM_SETSTYLE = 0x00F4;
constexpr uint32_t BM_CLICK = 0x00F5;

constexpr uint32_t BST_UNCHECKED = 0x0000;
constexpr uint32_t BST_CHECKED = 0x0001;
constexpr uint32_t BST_INDETERMINATE = 0x0002;
constexpr uint32_t BST_PUSHED = 0x0004;
constexpr uint32_t BST_FOCUS = 0x0008;

constexpr uint32_t BN_CLICKED = 0;
constexpr uint32_t BN_DOUBLECLICKED = 5;
constexpr uint32_t BN_SETFOCUS = 6;
constexpr uint32_t BN_KILLFOCUS = 7;

// Static.
constexpr uint32_t SS_LEFT = 0x0000;
constexpr uint32_t SS_CENTER = 0x0001;
constexpr uint32_t SS_RIGHT = 0x0002;
constexpr uint32_t SS_ICON = 0x0003;
constexpr uint32_t SS_BLACKRECT = 0x0004;
constexpr uint32_t SS_GRAYRECT = 0x0005;
constexpr uint32_t SS_WHITERECT = 0x0006;
constexpr uint32_t SS_BLACKFRAME = 0x0007;
constexpr uint32_t SS_GRAYFRAME = 0x0008;
constexpr uint32_t SS_WHITEFRAME = 0x0009;
constexpr uint32_t SS_SIMPLE = 0x000B;
constexpr uint32_t SS_LEFTNOWORDWRAP = 0x000C;
constexpr uint32_t SS_OWNERDRAW = 0x000D;
constexpr uint32_t SS_BITMAP = 0x000E;
constexpr uint32_t SS_ETCHEDHORZ = 0x0010;
constexpr uint32_t SS_ETCHEDVERT = 0x0011;
constexpr uint32_t SS_ETCHEDFRAME = 0x0012;
constexpr uint32_t SS_TYPEMASK = 0x001F;
constexpr uint32_t SS_NOPREFIX = 0x0080;
constexpr uint32_t SS_NOTIFY = 0x0100;
constexpr uint32_t SS_CENTERIMAGE = 0x0200;
constexpr uint32_t SS_SUNKEN = 0x1000;

constexpr uint32_t STN_CLICKED = 0;
constexpr uint32_t STN_DBLCLK = 1;

// Edit.
constexpr uint32_t ES_LEFT = 0x0000;
constexpr uint32_t ES_CENTER = 0x0001;
constexpr uint32_t ES_RIGHT = 0x0002;
constexpr uint32_t ES_MULTILINE = 0x0004;
constexpr uint32_t ES_UPPERCASE = 0x0008;
constexpr uint32_t ES_LOWERCASE = 0x0010;
constexpr uint32_t ES_PASSWORD = 0x0020;
constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t ES_NOHIDESEL = 0x0100;
constexpr uint32_t ES_OEMCONVERT = 0x0400;
constexpr uint32_t ES_READONLY = 0x0800;
constexpr uint32_t ES_WANTRETURN = 0x1000;
constexpr uint32_t ES_NUMBER = 0x2000;

constexpr uint32_t EM_GETSEL = 0x00B0;
constexpr uint32_t EM_SETSEL = 0x00B1;
constexpr uint32_t EM_GETMODIFY = 0x00B8;
constexpr uint32_t EM_SETMODIFY = 0x00B9;
constexpr uint32_t EM_REPLACESEL = 0x00C2;
constexpr uint32_t EM_LIMITTEXT = 0x00C5;
constexpr uint32_t EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr uint32_t EM_SETPASSWORDCHAR = 0x00CC;
constexpr uint32_t EM_SETREADONLY = 0x00CF;
constexpr uint32_t EM_GETPASSWORDCHAR = 0x00D2;
constexpr uint32_t EM_GETLIMITTEXT = 0x00D5;

constexpr uint32_t EN_SETFOCUS = 0x0100;
constexpr uint32_t EN_KILLFOCUS = 0x0200;
constexpr uint32_t EN_CHANGE = 0x0300;
constexpr uint32_t EN_UPDATE = 0x0400;
constexpr uint32_t EN_ERRSPACE = 0x0500;
constexpr uint32_t EN_MAXTEXT = 0x0501;

// ListBox.
constexpr uint32_t LBS_NOTIFY = 0x0001;
constexpr uint32_t LBS_SORT = 0x0002;
constexpr uint32_t LBS_NOREDRAW = 0x0004;
constexpr uint32_t LBS_MULTIPLESEL = 0x0008;
constexpr uint32_t LBS_OWNERDRAWFIXED = 0x0010;
constexpr uint32_t LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr uint32_t LBS_HASSTRINGS = 0x0040;
constexpr uint32_t LBS_USETABSTOPS = 0x0080;
constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr uint32_t LBS_MULTICOLUMN = 0x0200;
constexpr uint32_t LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr uint32_t LBS_EXTENDEDSEL = 0x0800;
constexpr uint32_t LBS_DISABLENOSCROLL = 0x1000;
constexpr uint32_t LBS_NODATA = 0x2000;
constexpr uint32_t LBS_NOSEL = 0x4000;
constexpr uint32_t LBS_COMBOBOX = 0x8000;

constexpr uint32_t LB_ADDSTRING = 0x0180;
constexpr uint32_t LB_INSERTSTRING = 0x0181;
constexpr uint32_t LB_DELETESTRING = 0x0182;
constexpr uint32_t LB_RESETCONTENT = 0x0184;
constexpr uint32_t LB_SETSEL = 0x0185;
constexpr uint32_t LB_SETCURSEL = 0x0186;
constexpr uint32_t LB_GETSEL = 0x0187;
constexpr uint32_t LB_GETCURSEL = 0x0188;
constexpr uint32_t LB_GETTEXT = 0x0189;
constexpr uint32_t LB_GETTEXTLEN = 0x018A;
constexpr uint32_t LB_GETCOUNT = 0x018B;
constexpr uint32_t LB_SELECTSTRING = 0x018C;
constexpr uint32_t LB_GETTOPINDEX = 0x018E;
constexpr uint32_t LB_FINDSTRING = 0x018F;
constexpr uint32_t LB_GETSELCOUNT = 0x0190;
constexpr uint32_t LB_GETSELITEMS = 0x0191;
constexpr uint32_t LB_SETTOPINDEX = 0x0197;
constexpr uint32_t LB_GETITEMRECT = 0x0198;
constexpr uint32_t LB_GETITEMDATA = 0x0199;
constexpr uint32_t LB_SETITEMDATA = 0x019A;
constexpr uint32_t LB_SELITEMRANGE = 0x019B;
constexpr uint32_t LB_SETCARETINDEX = 0x019E;
constexpr uint32_t LB_GETCARETINDEX = 0x019F;
constexpr uint32_t LB_SETITEMHEIGHT = 0x01A0;
constexpr uint32_t LB_GETITEMHEIGHT = 0x01A1;
constexpr uint32_t LB_FINDSTRINGEXACT = 0x01A2;
constexpr uint32_t LB_ITEMFROMPOINT = 0x01A9;

constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

constexpr uint32_t LBN_SELCHANGE = 1;
constexpr uint32_t LBN_DBLCLK = 2;
constexpr uint32_t LBN_SETFOCUS = 4;
constexpr uint32_t LBN_KILLFOCUS = 5;

// ComboBox.
constexpr uint32_t CBS_SIMPLE = 0x0001;
constexpr uint32_t CBS_DROPDOWN = 0x0002;
constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
constexpr uint32_t CBS_OWNERDRAWFIXED = 0x0010;
constexpr uint32_t CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr uint32_t CBS_AUTOHSCROLL = 0x0040;
constexpr uint32_t CBS_OEMCONVERT = 0x0080;
constexpr uint32_t CBS_SORT = 0x0100;
constexpr uint32_t CBS_HASSTRINGS = 0x0200;
constexpr uint32_t CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr uint32_t CBS_DISABLENOSCROLL = 0x0800;
constexpr uint32_t CBS_UPPERCASE = 0x2000;
constexpr uint32_t CBS_LOWERCASE = 0x4000;

constexpr uint32_t CB_GETEDITSEL = 0x0140;
constexpr uint32_t CB_LIMITTEXT = 0x0141;
constexpr uint32_t CB_SETEDITSEL = 0x0142;
constexpr uint32_t CB_ADDSTRING = 0x0143;
constexpr uint32_t CB_DELETESTRING = 0x0144;
constexpr uint32_t CB_GETCOUNT = 0x0146;
constexpr uint32_t CB_GETCURSEL = 0x0147;
constexpr uint32_t CB_GETLBTEXT = 0x0148;
constexpr uint32_t CB_GETLBTEXTLEN = 0x0149;
constexpr uint32_t CB_INSERTSTRING = 0x014A;
constexpr uint32_t CB_RESETCONTENT = 0x014B;
constexpr uint32_t CB_FINDSTRING = 0x014C;
constexpr uint32_t CB_SELECTSTRING = 0x014D;
constexpr uint32_t CB_SETCURSEL = 0x014E;
constexpr uint32_t CB_SHOWDROPDOWN = 0x014F;
constexpr uint32_t CB_GETITEMDATA = 0x0150;
constexpr uint32_t CB_SETITEMDATA = 0x0151;
constexpr uint32_t CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr uint32_t CB_SETITEMHEIGHT = 0x0153;
constexpr uint32_t CB_GETITEMHEIGHT = 0x0154;
constexpr uint32_t CB_GETDROPPEDSTATE = 0x0157;
constexpr uint32_t CB_FINDSTRINGEXACT = 0x0158;
constexpr uint32_t CB_GETTOPINDEX = 0x015B;
constexpr uint32_t CB_SETTOPINDEX = 0x015C;

constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

constexpr uint32_t CBN_SELCHANGE = 1;
constexpr uint32_t CBN_DBLCLK = 2;
constexpr uint32_t CBN_SETFOCUS = 3;
constexpr uint32_t CBN_KILLFOCUS = 4;
constexpr uint32_t CBN_EDITCHANGE = 5;
constexpr uint32_t CBN_EDITUPDATE = 6;
constexpr uint32_t CBN_DROPDOWN = 7;
constexpr uint32_t CBN_CLOSEUP = 8;

// The control ID of a combo box's edit.
constexpr int32_t Combo_Edit_Id = 1001;

// ScrollBar.
constexpr uint32_t SBS_HORZ = 0x0000;
constexpr uint32_t SBS_VERT = 0x0001;

constexpr uint32_t SBM_SETPOS = 0x00E0;
constexpr uint32_t SBM_GETPOS = 0x00E1;
constexpr uint32_t SBM_SETRANGE = 0x00E2;
constexpr uint32_t SBM_GETRANGE = 0x00E3;
constexpr uint32_t SBM_SETRANGEREDRAW = 0x00E6;
constexpr uint32_t SBM_SETSCROLLINFO = 0x00E9;
constexpr uint32_t SBM_GETSCROLLINFO = 0x00EA;

constexpr uint32_t SIF_RANGE = 0x0001;
constexpr uint32_t SIF_PAGE = 0x0002;
constexpr uint32_t SIF_POS = 0x0004;
constexpr uint32_t SIF_DISABLENOSCROLL = 0x0008;
constexpr uint32_t SIF_TRACKPOS = 0x0010;
constexpr uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    uint32_t cbSize = sizeof(SCROLLINFO);
    uint32_t fMask = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    uint32_t nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};

// WM_HSCROLL's and WM_VSCROLL's low word (the high word carries the
// position for SB_THUMBPOSITION and SB_THUMBTRACK; lParam the control).
constexpr uint32_t SB_LINEUP = 0;
constexpr uint32_t SB_LINELEFT = 0;
constexpr uint32_t SB_LINEDOWN = 1;
constexpr uint32_t SB_LINERIGHT = 1;
constexpr uint32_t SB_PAGEUP = 2;
constexpr uint32_t SB_PAGELEFT = 2;
constexpr uint32_t SB_PAGEDOWN = 3;
constexpr uint32_t SB_PAGERIGHT = 3;
constexpr uint32_t SB_THUMBPOSITION = 4;
constexpr uint32_t SB_THUMBTRACK = 5;
constexpr uint32_t SB_TOP = 6;
constexpr uint32_t SB_LEFT = 6;
constexpr uint32_t SB_BOTTOM = 7;
constexpr uint32_t SB_RIGHT = 7;
constexpr uint32_t SB_ENDSCROLL = 8;

// msctls_trackbar32.
constexpr uint32_t TBS_HORZ = 0x0000;
constexpr uint32_t TBS_VERT = 0x0002;

constexpr uint32_t TBM_GETPOS = 0x0400;
constexpr uint32_t TBM_GETRANGEMIN = 0x0401;
constexpr uint32_t TBM_GETRANGEMAX = 0x0402;
constexpr uint32_t TBM_SETPOS = 0x0405;
constexpr uint32_t TBM_SETRANGE = 0x0406;
constexpr uint32_t TBM_SETRANGEMIN = 0x0407;
constexpr uint32_t TBM_SETRANGEMAX = 0x0408;
constexpr uint32_t TBM_SETPAGESIZE = 0x0415;
constexpr uint32_t TBM_GETPAGESIZE = 0x0416;
constexpr uint32_t TBM_SETLINESIZE = 0x0417;
constexpr uint32_t TBM_GETLINESIZE = 0x0418;

constexpr uint32_t TB_LINEUP = 0;
constexpr uint32_t TB_LINEDOWN = 1;
constexpr uint32_t TB_PAGEUP = 2;
constexpr uint32_t TB_PAGEDOWN = 3;
constexpr uint32_t TB_THUMBPOSITION = 4;
constexpr uint32_t TB_THUMBTRACK = 5;
constexpr uint32_t TB_TOP = 6;
constexpr uint32_t TB_BOTTOM = 7;
constexpr uint32_t TB_ENDTRACK = 8;

// msctls_progress32.
constexpr uint32_t PBM_SETRANGE = 0x0401;
constexpr uint32_t PBM_SETPOS = 0x0402;
constexpr uint32_t PBM_DELTAPOS = 0x0403;
constexpr uint32_t PBM_SETSTEP = 0x0404;
constexpr uint32_t PBM_STEPIT = 0x0405;
constexpr uint32_t PBM_SETRANGE32 = 0x0406;
constexpr uint32_t PBM_GETRANGE = 0x0407;
constexpr uint32_t PBM_GETPOS = 0x0408;

struct PBRANGE {
    int32_t iLow = 0;
    int32_t iHigh = 0;
};

// msctls_hotkey32: a hot key is the virtual key in the low byte and the
// HOTKEYF_* modifiers in the high byte.
constexpr uint32_t HKM_SETHOTKEY = 0x0401;
constexpr uint32_t HKM_GETHOTKEY = 0x0402;
constexpr uint32_t HKM_SETRULES = 0x0403;

constexpr uint32_t HOTKEYF_SHIFT = 0x01;
constexpr uint32_t HOTKEYF_CONTROL = 0x02;
constexpr uint32_t HOTKEYF_ALT = 0x04;
constexpr uint32_t HOTKEYF_EXT = 0x08;

// HKM_SETRULES' wParam: the combinations refused (lParam's low word holds the
// modifiers used instead).
constexpr uint32_t HKCOMB_NONE = 0x0001;
constexpr uint32_t HKCOMB_S = 0x0002;
constexpr uint32_t HKCOMB_C = 0x0004;
constexpr uint32_t HKCOMB_A = 0x0008;
constexpr uint32_t HKCOMB_SC = 0x0010;
constexpr uint32_t HKCOMB_SA = 0x0020;
constexpr uint32_t HKCOMB_CA = 0x0040;
constexpr uint32_t HKCOMB_SCA = 0x0080;

// SysListView32: columns and their widths only.
constexpr uint32_t LVM_FIRST = 0x1000;
constexpr uint32_t LVM_INSERTCOLUMNA = LVM_FIRST + 27;
constexpr uint32_t LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr uint32_t LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr uint32_t LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;

constexpr uint32_t LVCF_FMT = 0x0001;
constexpr uint32_t LVCF_WIDTH = 0x0002;
constexpr uint32_t LVCF_TEXT = 0x0004;
constexpr uint32_t LVCF_SUBITEM = 0x0008;

struct LVCOLUMNA {
    uint32_t mask = 0;
    int32_t fmt = 0;
    int32_t cx = 0;
    char* pszText = nullptr;
    int32_t cchTextMax = 0;
    int32_t iSubItem = 0;
    int32_t iImage = 0;
    int32_t iOrder = 0;
};

// Image lists keep the size and number of their images only: nothing is
// drawn, so a drag of an image keeps its state (the window entered, the
// point, whether it shows) and shows nothing.
// False for a list that is not live.
bool ImageList_Destroy(HIMAGELIST list);
// Copies the image into the drag's own list; false while a drag is on.
bool ImageList_BeginDrag(HIMAGELIST list, int32_t index, int32_t hotspot_x, int32_t hotspot_y);
// The point is relative to the window's top-left corner (not its client
// area's), as for ImageList_DragMove.
bool ImageList_DragEnter(HWND lock, int32_t x, int32_t y);
bool ImageList_DragMove(int32_t x, int32_t y);
bool ImageList_DragLeave(HWND lock);
void ImageList_EndDrag();
// The drag's own list (null with no drag on), its point and hot spot.
HIMAGELIST ImageList_GetDragImage(POINT* point, POINT* hotspot);

// SysTreeView32: items with their expand state and pictures, laid out one
// fixed-height line per visible item from the first visible one (scrolled
// by WM_VSCROLL's SB_LINEUP and SB_LINEDOWN), and the label edit.
struct TREEITEM__;
using HTREEITEM = TREEITEM__*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(intptr_t(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(intptr_t(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(intptr_t(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(intptr_t(-0x0FFFD));

constexpr uint32_t TV_FIRST = 0x1100;
constexpr uint32_t TVM_INSERTITEMA = TV_FIRST + 0;
constexpr uint32_t TVM_DELETEITEM = TV_FIRST + 1;
constexpr uint32_t TVM_EXPAND = TV_FIRST + 2;
// lParam: a RECT whose first bytes hold the item; wParam non-zero: its
// label only.
constexpr uint32_t TVM_GETITEMRECT = TV_FIRST + 4;
constexpr uint32_t TVM_GETCOUNT = TV_FIRST + 5;
constexpr uint32_t TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr uint32_t TVM_SELECTITEM = TV_FIRST + 11;
constexpr uint32_t TVM_GETITEMA = TV_FIRST + 12;
constexpr uint32_t TVM_SETITEMA = TV_FIRST + 13;
constexpr uint32_t TVM_EDITLABELA = TV_FIRST + 14;
constexpr uint32_t TVM_GETEDITCONTROL = TV_FIRST + 15;
constexpr uint32_t TVM_HITTEST = TV_FIRST + 17;
// lParam: the item. A list of one image, the size of its label, that the
// caller destroys.
constexpr uint32_t TVM_CREATEDRAGIMAGE = TV_FIRST + 18;
constexpr uint32_t TVM_ENDEDITLABELNOW = TV_FIRST + 22;
constexpr uint32_t TVM_GETITEMSTATE = TV_FIRST + 39;

constexpr uint32_t TVE_COLLAPSE = 0x0001;
constexpr uint32_t TVE_EXPAND = 0x0002;
constexpr uint32_t TVE_TOGGLE = 0x0003;

constexpr uint32_t TVGN_ROOT = 0x0000;
constexpr uint32_t TVGN_NEXT = 0x0001;
constexpr uint32_t TVGN_PREVIOUS = 0x0002;
constexpr uint32_t TVGN_PARENT = 0x0003;
constexpr uint32_t TVGN_CHILD = 0x0004;
constexpr uint32_t TVGN_FIRSTVISIBLE = 0x0005;
constexpr uint32_t TVGN_DROPHILITE = 0x0008;
constexpr uint32_t TVGN_CARET = 0x0009;

constexpr uint32_t TVIF_TEXT = 0x0001;
constexpr uint32_t TVIF_IMAGE = 0x0002;
constexpr uint32_t TVIF_PARAM = 0x0004;
constexpr uint32_t TVIF_STATE = 0x0008;
constexpr uint32_t TVIF_HANDLE = 0x0010;
constexpr uint32_t TVIF_SELECTEDIMAGE = 0x0020;
constexpr uint32_t TVIF_CHILDREN = 0x0040;

constexpr uint32_t TVIS_SELECTED = 0x0002;
constexpr uint32_t TVIS_DROPHILITED = 0x0008;
constexpr uint32_t TVIS_BOLD = 0x0010;
constexpr uint32_t TVIS_EXPANDED = 0x0020;
constexpr uint32_t TVIS_EXPANDEDONCE = 0x0040;

struct TVITEMA {
    uint32_t mask = 0;
    HTREEITEM hItem = nullptr;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    char* pszText = nullptr;
    int32_t cchTextMax = 0;
    int32_t iImage = 0;
    int32_t iSelectedImage = 0;
    int32_t cChildren = 0;
    LPARAM lParam = 0;
};

// TVM_HITTEST's flags.
constexpr uint32_t TVHT_NOWHERE = 0x0001;
constexpr uint32_t TVHT_ONITEMICON = 0x0002;
constexpr uint32_t TVHT_ONITEMLABEL = 0x0004;
constexpr uint32_t TVHT_ONITEM = 0x0046;
constexpr uint32_t TVHT_ABOVE = 0x0100;
constexpr uint32_t TVHT_BELOW = 0x0200;
constexpr uint32_t TVHT_TORIGHT = 0x0400;
constexpr uint32_t TVHT_TOLEFT = 0x0800;

struct TVHITTESTINFO {
    POINT pt;
    uint32_t flags = 0;
    HTREEITEM hItem = nullptr;
};

struct TVINSERTSTRUCTA {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEMA item;
};

// SysTabControl32: items with 8-bit texts along the top, all of one size
// (TCM_SETITEMSIZE), and the selected one. A click on an item selects it
// and tells the parent with WM_NOTIFY (TCN_SELCHANGE).
constexpr uint32_t TCM_FIRST = 0x1300;
constexpr uint32_t TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr uint32_t TCM_GETITEMA = TCM_FIRST + 5;
constexpr uint32_t TCM_SETITEMA = TCM_FIRST + 6;
constexpr uint32_t TCM_INSERTITEMA = TCM_FIRST + 7;
constexpr uint32_t TCM_DELETEITEM = TCM_FIRST + 8;
constexpr uint32_t TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr uint32_t TCM_GETITEMRECT = TCM_FIRST + 10;
constexpr uint32_t TCM_GETCURSEL = TCM_FIRST + 11;
constexpr uint32_t TCM_SETCURSEL = TCM_FIRST + 12;
// lParam: width in the low word, height in the high word; answers the
// size before.
constexpr uint32_t TCM_SETITEMSIZE = TCM_FIRST + 41;

constexpr uint32_t TCIF_TEXT = 0x0001;
constexpr uint32_t TCIF_PARAM = 0x0008;

struct TCITEMA {
    uint32_t mask = 0;
    uint32_t dwState = 0;
    uint32_t dwStateMask = 0;
    char* pszText = nullptr;
    int32_t cchTextMax = 0;
    int32_t iImage = -1;
    LPARAM lParam = 0;
};

struct NMHDR {
    HWND hwndFrom = nullptr;
    uintptr_t idFrom = 0;
    uint32_t code = 0;
};
constexpr uint32_t TCN_SELCHANGE = uint32_t(-551);
