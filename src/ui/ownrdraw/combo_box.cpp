/*
 * Runs the dialogs' combo boxes on top of the standard control and supplies the item and text
 * helpers that list boxes share. The standard control keeps the order of the items, while the wide
 * text and the caller's data sit in nodes of the window's record, reached through the handle
 * stored as item data. Helpers therefore ask the old procedure directly, because the combo's own
 * procedure answers the same messages differently. Such calls can move the record, so it is looked
 * up again after them. Opening creates a separate child of the dialog, which closing must destroy
 * along with its scroll bar and record.
 */
#include "ui/ownrdraw/combo_box.h"

#include <algorithm>
#include <string>

#include "app/surfaces.h"
#include "game/input_recorder.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win32.h"
#include "rules/rules.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/combo_drop.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

// The longest 8-bit text widened, and the longest selection text drawn.
constexpr int32_t WIDEN_LIMIT = 5120;
constexpr int32_t SELECTION_TEXT_LIMIT = 255;
// Bounds the index into a record's ItemColours, both when a colour is stored and when it is
// painted.
constexpr int32_t SWATCHES = 50;
// Travel from a combo's edit (Enter, Tab) to its dialog.
constexpr uint32_t EDIT_ENTER = 0x4DA;
constexpr uint32_t EDIT_TAB = 0x4DB;

// The result is still null while there is no game font, so callers check it before use.
BitFont* Font_Or_Game(BitFont* font) { return font != nullptr ? font : GameFont; }

bool Is_Combo(HWND box) { return Window_Class_Is(box, "ComboBox"); }

bool Is_Drop_Down_List(HWND window)
{
    // CBS_DROPDOWNLIST is 3, made of the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2). The
    // comparison with the whole mask keeps a CBS_DROPDOWN combo, which shares a bit, from passing.
    return (uint32_t(GetWindowLongA(window, GWL_STYLE)) & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST;
}

bool Is_Disabled(HWND window) { return (uint32_t(GetWindowLongA(window, GWL_STYLE)) & WS_DISABLED) != 0; }

WideChar Lower(WideChar c) { return c >= u'A' && c <= u'Z' ? WideChar(c + 32) : c; }

// Walks along `text`, and the test for the item's end stops it before it reads past a shorter
// item. "re" matches the item "Red" as a prefix, but not exactly, as 'd' is left over. An empty
// text is a prefix of every item and exactly equals only an empty one.
bool Matches(const WideChar* item, const WideChar* text, bool exact)
{
    int32_t i = 0;
    for (; text[i] != 0; ++i) {
        if (item[i] == 0 || Lower(item[i]) != Lower(text[i])) {
            return false;
        }
    }
    return !exact || item[i] == 0;
}

// Stops at Room even if no zero has been met, so the count stays within the node's own characters.
int32_t Node_Length(const OwnerDraw::ItemText& node)
{
    int32_t length = 0;
    while (uint32_t(length) < node.Room && node.Text[length] != 0) {
        ++length;
    }
    return length;
}

// The child-enumeration state of a text message handed to a combo's edit.
struct FieldMessage {
    HWND Combo;
    uint32_t Message;
    WPARAM WParam;
    LPARAM LParam;
    // Holds the answer of the last child that took the message, and stays 0 if none did.
    LRESULT Answer;
};

// Returns true on every path, so the enumeration runs through all children. EnumChildWindows also
// visits deeper descendants, hence the test of the parent; a child of class "listbox" is passed
// over because the message is meant for the edit. The name is lowered first, as window class names
// have no fixed case.
bool Hand_To_Child(HWND child, LPARAM value)
{
    auto& field = *reinterpret_cast<FieldMessage*>(value);
    char name[64] = {};
    GetClassNameA(child, name, int32_t(sizeof(name)));
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(c)); });
    if (GetParent(child) != field.Combo || lower == "listbox") {
        return true;
    }
    // The focus has to be moved for real; merely sending WM_SETFOCUS would not make the child
    // receive the keyboard.
    if (field.Message == WM_SETFOCUS) {
        SetFocus(child);
        // An edit control does not know CB_LIMITTEXT, so the limit goes to it under its own
        // message.
        field.Answer = 0;
    } else if (field.Message == CB_LIMITTEXT) {
        field.Answer = SendMessageA(child, EM_LIMITTEXT, field.WParam, field.LParam);
    } else {
        field.Answer = SendMessageA(child, field.Message, field.WParam, field.LParam);
    }
    return true;
}

// These concern the text field and not the list. In a combo with an edit they are handed to that
// child; a drop-down list leaves them to the old procedure.
bool Is_Field_Message(uint32_t message)
{
    switch (message) {
    case WM_SETFOCUS:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case CB_LIMITTEXT:
    case ODM_SET_TEXT_W:
    case ODM_GET_TEXT_W:
    case ODM_SET_TEXT_A:
    case ODM_GET_TEXT_A:
        return true;
    default:
        return false;
    }
}

void Paint(HWND window, OwnerDraw::WindowData& record)
{
    TRect<int> rect;
    if (AlternateSurface == nullptr || !OwnerDraw_Control_Rect(window, rect)) {
        // Even with nothing drawn the window is validated, or WM_PAINT would come again at once.
        ValidateRect(window, nullptr);
        return;
    }
    Surface& surface = *AlternateSurface;
    const bool disabled = Is_Disabled(window);
    const bool dropped = record.DropDown != nullptr;
    const int32_t alpha = record.ShadeAlpha;
    OwnerDraw_Draw_Shaded_Background(rect, window, alpha);
    OwnerDraw_Blend_Rect(rect, surface, 0, alpha);
    OwnerDraw_Draw_Frame(surface, rect, 1, disabled ? OwnerDraw_Colours.Disabled_Text : OWNER_DRAW_FRAME_COLOUR);
    const TRect<int> arrow{rect.X + rect.Width - OWNER_DRAW_ARROW_WIDTH, rect.Y, OWNER_DRAW_ARROW_WIDTH, rect.Height};
    OwnerDraw_Draw_Arrow_Button(surface, arrow, dropped, dropped);
    // A disabled combo gets the shade a second time, now over the arrow button and frame too. The
    // text is drawn after it and is dimmed by colour alone.
    if (disabled) {
        OwnerDraw_Blend_Rect(rect, surface, 0, alpha);
    }
    // A combo of another style shows its text in the edit child, so only the drop-down list draws
    // its selection here.
    if (Is_Drop_Down_List(window)) {
        // The old procedure's selection is drawn, not the record's CurrentSelection. With none it
        // answers -1, for which there is no node, and the text stays empty.
        const int32_t index = int32_t(OwnerDraw_Call_Old_Proc(window, CB_GETCURSEL, 0, 0));
        const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(window, index);
        // The record may have moved while the old procedure answered.
        OwnerDraw::WindowData& same = *OwnerDraw_Find_Record(window);
        WideString text;
        if (node != nullptr) {
            text = node->Text;
            text.Truncate(SELECTION_TEXT_LIMIT);
        }
        const int32_t width = rect.Width - OWNER_DRAW_ARROW_WIDTH;
        // A colour is a non-negative 0x00BBGGRR value; the -1 that Subclassed stores marks an item
        // without a swatch. For a combo 120 wide, 100 remain beside the arrow and the swatch fills
        // 96 of them.
        if (same.HasSwatches && index >= 0 && index < SWATCHES && int32_t(same.ItemColours[index]) >= 0) {
            surface.Fill_Rect({rect.X + 2, rect.Y + 2, width - 4, rect.Height - 4},
                              OwnerDraw_Colour_To_Pixel(same.ItemColours[index]));
        }
        const WideString shown = OwnerDraw_Elide_Text(text.Peek(), width, same.Font);
        const RECT box{rect.X + 2, rect.Y, rect.X + width, rect.Y + rect.Height};
        OwnerDraw_Draw_Text_Box(surface, shown.Peek() != nullptr ? shown.Peek() : u"", box, same.Font,
                                disabled ? OwnerDraw_Colours.Disabled_Text : OwnerDraw_Colours.Text,
                                OWNER_DRAW_PRINT_VCENTER, 12, 0, 0, 0);
    }
    ValidateRect(window, nullptr);
}

// Works out a height in whole rows, creates the drop-down as a hidden child of the dialog, and
// shows it once it has its record, its selection, the top place and the mouse capture. It does
// nothing if a list is already open. CurrentSelection is not touched here.
void Open_List(HWND window)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    HWND dialog = GetParent(window);
    if (record == nullptr || record->DropDown != nullptr || dialog == nullptr) {
        return;
    }
    // At least 1, because the height is divided by it and an error answer would be -1. The count
    // is raised in the same way, so an empty combo still opens one row high.
    const int32_t h = std::max(1, int32_t(OwnerDraw_Call_Old_Proc(window, CB_GETITEMHEIGHT, 0, 0)));
    const int32_t n = std::max(1, int32_t(OwnerDraw_Call_Old_Proc(window, CB_GETCOUNT, 0, 0)));
    RECT dropped{};
    RECT dialog_rect{};
    GetWindowRect(dialog, &dialog_rect);
    if (OwnerDraw_Call_Old_Proc(window, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped)) == 0) {
        GetWindowRect(window, &dropped);
    }
    // Both rectangles are in screen coordinates here; the list may not reach below the dialog,
    // being its child.
    dropped.bottom = std::min(dropped.bottom, dialog_rect.bottom);
    const int32_t available = std::max(0, int32_t(dropped.bottom - dropped.top));
    const int32_t rows = (available - 1) / h;

    record = OwnerDraw_Find_Record(window);
    int32_t height = available;
    // MaxRows, when positive, decides alone. Otherwise the list shrinks to its items if they leave
    // room over, and else takes all that is available. With rows of 20, 5 items and MaxRows 3 this
    // gives 61; without MaxRows and with 150 available, 7 rows would fit, so it gives 101.
    if (record->MaxRows > 0) {
        height = std::min(n, record->MaxRows) * h + 1;
    } else if (rows > n) {
        height = n * h + 1;
    }
    // The list starts one pixel below the combo's client area.
    RECT client{};
    GetClientRect(window, &client);
    POINT corner{0, client.bottom + 1};
    ClientToScreen(window, &corner);
    ScreenToClient(dialog, &corner);
    RECT dialog_client{};
    GetClientRect(dialog, &dialog_client);
    // The second cut uses the dialog's client area, measured from where the list really starts.
    height = std::min(height, int32_t(dialog_client.bottom) - corner.y);
    // Drops the part of a row, the extra pixel from above included: 61 becomes 60 and 150 becomes
    // 140. If the combo sits so low that the height is negative, the result is zero or below and
    // no list opens.
    height -= height % h;
    if (height <= 0) {
        return;
    }
    POINT left{0, 0};
    ClientToScreen(window, &left);
    ScreenToClient(dialog, &left);
    // The combo goes along as the creation parameter, since the new window's parent is the dialog.
    // WS_VISIBLE is left out so that the list does not appear before it is set up.
    HWND drop = CreateWindowExA(0, COMBO_DROP_CLASS, "", WS_CHILD, left.x, corner.y, client.right - client.left,
                                height, dialog, nullptr, nullptr, window);
    if (drop == nullptr) {
        return;
    }
    OwnerDraw_Make_Record(drop);
    InputRecorder_Add_Window(drop);
    SendMessageA(drop, ODM_DROP_TAKE_SELECTION, 0, 0);
    SendMessageA(dialog, ODM_SET_TOP_WINDOW, WPARAM(drop), 1);
    SetCapture(drop);
    ShowWindow(drop, SW_SHOW);
    // Looked up afresh, because making the drop-down's record and the messages sent since may have
    // moved the combo's.
    if (OwnerDraw::WindowData* same = OwnerDraw_Find_Record(window); same != nullptr) {
        same->DropDown = drop;
    }
    InvalidateRect(window, nullptr, false);
}

void Close_List(HWND window)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr || record->DropDown == nullptr) {
        return;
    }
    HWND drop = record->DropDown;
    // Cleared before anything is released or destroyed: a nested call arriving from those steps
    // finds no open list and returns at the check above.
    record->DropDown = nullptr;
    // The capture may have passed to another window by now, and that one must keep it.
    if (GetCapture() == drop) {
        ReleaseCapture();
    }
    if (HWND dialog = GetParent(window); dialog != nullptr) {
        SendMessageA(dialog, ODM_SET_TOP_WINDOW, WPARAM(drop), 0);
    }
    // The drop-down's scroll bar is a child of the dialog: it goes too.
    if (OwnerDraw::WindowData* own = OwnerDraw_Find_Record(drop); own != nullptr && own->Partner != nullptr) {
        HWND bar = own->Partner;
        own->Partner = nullptr;
        if (IsWindow(bar)) {
            DestroyWindow(bar);
        }
    }
    DestroyWindow(drop);
    // The record goes with the window: a later window may get the handle.
    OwnerDraw_Windows.Remove(drop);
    InputRecorder_Remove_Window(drop);
    InvalidateRect(window, nullptr, false);
}

// Stores the selection in the record, then sends the item's text to the window itself, so that it
// takes the same route as any text message: to the edit child, or to the old procedure in a
// drop-down list. Without an item the text is sent as null.
LRESULT Set_Selection(HWND window, WPARAM wparam, LPARAM lparam)
{
    const int32_t index = int32_t(wparam);
    const int32_t count = OwnerDraw_Item_Count(window);
    // An index without an item selects none, as the standard control does.
    const int32_t chosen = index >= 0 && index < count ? index : -1;
    if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
        record->CurrentSelection = chosen;
    }
    const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(window, chosen);
    if (node == nullptr) {
        SendMessageA(window, ODM_SET_TEXT_W, 0, 0);
    } else if (node->IsWide != 0) {
        // A copy of the node's text, as the node belongs to the record and the message runs other
        // code while the text is in use.
        const WideString text(node->Text);
        SendMessageA(window, ODM_SET_TEXT_W, 0, LPARAM(text.Peek()));
    } else {
        const WideString text(node->Text);
        SendMessageA(window, ODM_SET_TEXT_A, 0, LPARAM(Wide_To_Narrow_Temp(text.Peek())));
    }
    InvalidateRect(window, nullptr, false);
    // Here the two style bits must equal 2, a combo with an edit. It returns without telling the
    // standard control, whose own selection may then differ; CB_GETCURSEL is answered from the
    // record for that reason.
    if ((uint32_t(GetWindowLongA(window, GWL_STYLE)) & CBS_DROPDOWNLIST) == CBS_DROPDOWN) {
        return 0;
    }
    return OwnerDraw_Call_Old_Proc(window, CB_SETCURSEL, wparam, lparam);
}

// The caller's value lives in the node's UserData, because the standard control's item data is
// taken by the node's handle. Passing a set message on would overwrite the handle and cut the item
// off from its text. A successful set answers with the handle.
LRESULT Item_Data(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::ItemText* node = OwnerDraw_Item_Node(window, int32_t(wparam));
    if (node == nullptr) {
        return CB_ERR;
    }
    if (message == CB_GETITEMDATA || message == LB_GETITEMDATA) {
        return node->UserData;
    }
    node->UserData = lparam;
    return LRESULT(node->Handle);
}

// A removal moves the selection with its item; the removed one leaves none.
void Follow_Removal(HWND window, int32_t index)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr || index < 0 || index >= OwnerDraw_Item_Count(window)) {
        return;
    }
    record = OwnerDraw_Find_Record(window);
    if (record->CurrentSelection == index) {
        record->CurrentSelection = -1;
    } else if (record->CurrentSelection > index) {
        --record->CurrentSelection;
    }
}

// The kind comes from subtraction, so the message numbers must run prefix, exact, select without a
// gap in both sets, with the wide set above the narrow one.
LRESULT Find_Message(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const bool wide = message >= ODM_COMBO_FIND_PREFIX_W;
    const uint32_t kind = wide ? message - ODM_COMBO_FIND_PREFIX_W : message - ODM_COMBO_FIND_PREFIX_A;
    return OwnerDraw_Find_Message(window, kind, wide, wparam, lparam, CB_SETCURSEL);
}

LRESULT Add_Message(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const bool wide = message == ODM_COMBO_INSERT_W || message == ODM_COMBO_ADD_W;
    const bool insert = message == ODM_COMBO_INSERT_A || message == ODM_COMBO_INSERT_W;
    const WideString text = OwnerDraw_Message_Text(lparam, wide);
    const int32_t index = insert ? int32_t(wparam) : -1;
    const LRESULT added = OwnerDraw_Add_Item(window, index, text.Peek(), wide);
    // An item before the selection moves it with its item.
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    // The test uses the index where the item landed, so it also holds for an add that the control
    // sorts into place. With 3 selected, an item landing at 1 makes it 4, and one landing at 5
    // leaves it. No selection is -1, which is below any landed index and stays as it is.
    if (added >= 0 && record != nullptr && record->CurrentSelection >= int32_t(added)) {
        ++record->CurrentSelection;
    }
    return added;
}

void Subclassed(HWND window)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return;
    }
    const int32_t font = OwnerDraw_Font_Height(record->Font);
    const bool set = record->ItemHeightsSet;
    // Index -1 sets the height of the selection field, index 0 that of the list's rows: a font 16
    // high gives 18 and 22. The heights are sent again only when they were not set before or the
    // rows no longer fit the font.
    if (!set || int32_t(OwnerDraw_Call_Old_Proc(window, CB_GETITEMHEIGHT, 0, 0)) != font + 6) {
        OwnerDraw_Call_Old_Proc(window, CB_SETITEMHEIGHT, WPARAM(-1), font + 2);
        OwnerDraw_Call_Old_Proc(window, CB_SETITEMHEIGHT, 0, font + 6);
    }
    record = OwnerDraw_Find_Record(window);
    record->ItemHeightsSet = true;
    record->CurrentSelection = -1;
    // -1 means no colour, so no swatch is painted until ODM_SET_TEXT_COLOUR supplies one.
    std::fill(std::begin(record->ItemColours), std::end(record->ItemColours), COLORREF(-1));
}

}  // namespace

WideString OwnerDraw_Message_Text(LPARAM text, bool wide)
{
    return wide ? WideString(reinterpret_cast<const WideChar*>(text))
                : OwnerDraw_Widen_Text(reinterpret_cast<const char*>(text));
}

LRESULT OwnerDraw_Find_Message(HWND box, uint32_t kind, bool wide, WPARAM first, LPARAM text, uint32_t select)
{
    const WideString wanted = OwnerDraw_Message_Text(text, wide);
    // Peek can give null, which the comparison could not walk, so an empty text stands in. By
    // prefix that finds the first item that has a node.
    const int32_t found =
        OwnerDraw_Find_Item(box, int32_t(first), wanted.Peek() != nullptr ? wanted.Peek() : u"", kind == 1);
    if (kind == 2 && found >= 0) {
        // Sent to the box and not to the old procedure, so that its own handling of the selection
        // runs; for a combo that updates the record and the field.
        SendMessageA(box, select, WPARAM(found), 0);
    }
    return found;
}

int32_t OwnerDraw_Item_Count(HWND box)
{
    return int32_t(OwnerDraw_Call_Old_Proc(box, Is_Combo(box) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

// The node belongs to the record, so the pointer must not be kept beyond the item's removal.
// Callers that run other code in between keep the handle or a copy of the text.
OwnerDraw::ItemText* OwnerDraw_Item_Node(HWND box, int32_t index)
{
    if (index < 0) {
        return nullptr;
    }
    const LRESULT data = OwnerDraw_Call_Old_Proc(box, Is_Combo(box) ? CB_GETITEMDATA : LB_GETITEMDATA, WPARAM(index), 0);
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(box);
    // Handles are positive 32-bit numbers. This turns away both the control's error answer, -1,
    // and an item whose data was not set yet, 0.
    if (record == nullptr || data <= 0 || data > LRESULT(UINT32_MAX)) {
        return nullptr;
    }
    return record->Find_Item(uint32_t(data));
}

// Starts with `first` itself and ends at the last item. CB_FINDSTRING differs: it begins after the
// given index and wraps round to the top. An item without a node is skipped.
int32_t OwnerDraw_Find_Item(HWND box, int32_t first, const WideChar* text, bool exact)
{
    const int32_t count = OwnerDraw_Item_Count(box);
    for (int32_t i = std::max(first, 0); i < count; ++i) {
        const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(box, i);
        if (node != nullptr && Matches(node->Text, text, exact)) {
            return i;
        }
    }
    return -1;
}

// The string goes in first, since only the control can tell the final index; then the node is
// made, and last the handle ties the two together. Whatever was done before a failing step is
// undone in the same call.
LRESULT OwnerDraw_Add_Item(HWND box, int32_t index, const WideChar* text, bool wide)
{
    const bool combo = Is_Combo(box);
    if (text == nullptr) {
        text = u"";
    }
    std::string narrow;
    // One narrow character for each wide one, so narrow.size() is also the length of the wide text
    // and serves below for the node's room and the copy.
    for (const WideChar* c = text; *c != 0; ++c) {
        narrow.push_back(Wide_To_Narrow_Char(*c));
    }
    const LRESULT added =
        index < 0 ? OwnerDraw_Call_Old_Proc(box, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, LPARAM(narrow.c_str()))
                  : OwnerDraw_Call_Old_Proc(box, combo ? CB_INSERTSTRING : LB_INSERTSTRING, WPARAM(index),
                                            LPARAM(narrow.c_str()));
    if (added < 0) {
        return added;
    }
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(box);
    if (record == nullptr) {
        // An item without a node would have no text for the helpers to find, so the string is
        // taken out again.
        OwnerDraw_Call_Old_Proc(box, combo ? CB_DELETESTRING : LB_DELETESTRING, WPARAM(added), 0);
        return CB_ERRSPACE;
    }
    OwnerDraw::ItemText* node = record->Add_Item(uint32_t(narrow.size()));
    // Copies the characters without a terminating zero. Matches and Paint read on to one, so the
    // node from Add_Item has to end in it.
    std::copy(text, text + narrow.size(), node->Text);
    node->IsWide = wide ? 1 : 0;
    // Kept by value, because the next call into the old procedure may move the record and with it
    // the node.
    const uint32_t handle = node->Handle;
    if (OwnerDraw_Call_Old_Proc(box, combo ? CB_SETITEMDATA : LB_SETITEMDATA, WPARAM(added), LPARAM(handle)) < 0) {
        OwnerDraw_Call_Old_Proc(box, combo ? CB_DELETESTRING : LB_DELETESTRING, WPARAM(added), 0);
        if (OwnerDraw::WindowData* same = OwnerDraw_Find_Record(box); same != nullptr) {
            // The item did not get the handle, so deleting the string cannot lead to the node; it
            // is removed by hand.
            same->Remove_Item(same->Find_Item(handle));
        }
        return CB_ERR;
    }
    return added;
}

LRESULT OwnerDraw_Copy_Item_Text(HWND box, int32_t index, LPARAM lparam, bool wide)
{
    auto* request = reinterpret_cast<OwnerDraw::TextRequest*>(lparam);
    if (request == nullptr || request->Buffer == nullptr || request->Capacity <= 0) {
        return 0;
    }
    // Capacity counts characters and not bytes: 8 clears 16 bytes of a wide buffer and 8 of a
    // narrow one. The buffer is cleared before the item is looked up, so a missing item leaves an
    // empty text.
    if (wide) {
        std::fill_n(static_cast<WideChar*>(request->Buffer), request->Capacity, WideChar(0));
    } else {
        std::fill_n(static_cast<char*>(request->Buffer), request->Capacity, char(0));
    }
    const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(box, index);
    if (node == nullptr) {
        return 0;
    }
    // One place stays for the zero written by the clearing: a text of 10 in a capacity of 8 gives
    // 7 characters and the answer 7. The full length comes from OwnerDraw_Item_Text_Length.
    const int32_t length = std::min(Node_Length(*node), request->Capacity - 1);
    for (int32_t i = 0; i < length; ++i) {
        if (wide) {
            static_cast<WideChar*>(request->Buffer)[i] = node->Text[i];
        } else {
            static_cast<char*>(request->Buffer)[i] = Wide_To_Narrow_Char(node->Text[i]);
        }
    }
    return length;
}

LRESULT OwnerDraw_Item_Text_Length(HWND box, int32_t index)
{
    const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(box, index);
    return node != nullptr ? Node_Length(*node) : 0;
}

WideString OwnerDraw_Widen_Text(const char* text)
{
    if (text == nullptr) {
        return WideString();
    }
    std::u16string wide;
    for (int32_t i = 0; text[i] != 0 && i < WIDEN_LIMIT; ++i) {
        wide.push_back(Narrow_To_Wide_Char(text[i]));
    }
    return WideString(wide.c_str());
}

// Also 0 when there is no font or the measuring fails, which OwnerDraw_Elide_Text takes as a text
// that fits.
int32_t OwnerDraw_Text_Width(const WideChar* text, BitFont* font)
{
    font = Font_Or_Game(font);
    int width = 0;
    if (font == nullptr || text == nullptr || !font->Text_Extent(text, &width, nullptr)) {
        return 0;
    }
    return width;
}

int32_t OwnerDraw_Font_Height(BitFont* font)
{
    font = Font_Or_Game(font);
    return font != nullptr ? font->LineHeight : 0;
}

WideString OwnerDraw_Elide_Text(const WideChar* text, int32_t width, BitFont* font)
{
    WideString whole(text);
    if (OwnerDraw_Text_Width(whole.Peek(), font) <= width) {
        return whole;
    }
    // Shortens by one character at a time and measures with the dots attached, so the first that
    // fits is the longest. A text of 10 is tried with 9 kept, then 8, down to 1.
    for (int32_t keep = whole.Length() - 1; keep > 0; --keep) {
        WideString shorter(whole);
        shorter.Truncate(keep);
        shorter += u"...";
        if (OwnerDraw_Text_Width(shorter.Peek(), font) <= width) {
            return shorter;
        }
    }
    return WideString(u"...");
}

// Text-field messages are sorted out first and do not reach the switch. Many cases do their part
// on the record and then let the old procedure act too; those that return at once replace the
// standard behaviour.
LRESULT OwnerDraw_Combo_Box_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    if (Is_Field_Message(message)) {
        if (Is_Drop_Down_List(window)) {
            return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
        }
        FieldMessage field{window, message, wparam, lparam, 0};
        EnumChildWindows(window, Hand_To_Child, LPARAM(&field));
        return field.Answer;
    }
    switch (message) {
    case WM_DESTROY:
        // The open list is a child of the dialog and would outlive the combo, so it is closed
        // while the combo's record can still be found.
        Close_List(window);
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case WM_PAINT:
        Paint(window, *record);
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_DELETEITEM: {
        const auto* item = reinterpret_cast<const DELETEITEMSTRUCT*>(lparam);
        // The item data is the node's handle, so this is where a node goes when the control drops
        // its item. Zero or a value beyond 32 bits is no handle.
        if (item != nullptr && item->itemData != 0 && item->itemData <= UINT32_MAX) {
            record->Remove_Item(record->Find_Item(uint32_t(item->itemData)));
        }
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    case CB_DELETESTRING:
        Follow_Removal(window, int32_t(wparam));
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case CB_RESETCONTENT:
        record->CurrentSelection = -1;
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case WM_COMMAND:
        // The edit reports to its parent, the combo. The dialog knows just the combo, so it is
        // told with CBN_EDITCHANGE under the combo's id and handle.
        if (HIWORD(wparam) == EN_CHANGE && !Is_Drop_Down_List(window)) {
            if (HWND dialog = GetParent(window); dialog != nullptr) {
                return SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(uint32_t(GetDlgCtrlID(window)), CBN_EDITCHANGE),
                                    LPARAM(window));
            }
            return 0;
        }
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case CB_GETCURSEL:
        return record->CurrentSelection;
    case CB_SETCURSEL:
        return Set_Selection(window, wparam, lparam);
    case CB_SHOWDROPDOWN:
        if (wparam != 0) {
            Open_List(window);
        } else {
            Close_List(window);
        }
        return 1;
    case CB_GETITEMDATA:
    case CB_SETITEMDATA:
    case LB_GETITEMDATA:
    case LB_SETITEMDATA:
        return Item_Data(window, message, wparam, lparam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (Rules != nullptr) {
            OwnerDraw_Play_Sound(Rules->GUIComboOpenSound);
        }
        RECT client{};
        GetClientRect(window, &client);
        // Only the arrow opens or closes the list: in a client area 120 wide, x must be above 100.
        // The sound above plays wherever the press lands.
        if (GET_X_LPARAM(lparam) > client.right - OWNER_DRAW_ARROW_WIDTH) {
            const bool open = OwnerDraw_Find_Record(window) != nullptr && OwnerDraw_Find_Record(window)->DropDown;
            // Posted, so the list opens and takes the capture after this mouse message has been
            // dealt with.
            PostMessageA(window, CB_SHOWDROPDOWN, open ? 0 : 1, 0);
        }
        return 0;
    }
    case ODM_SUBCLASSED:
        Subclassed(window);
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case ODM_SET_TEXT_COLOUR:
        // Only items 0-49 have a swatch.
        if (wparam < WPARAM(SWATCHES)) {
            // WPARAM is unsigned, so an index of -1 turns into a huge number and fails the test. A
            // colour of -1 takes the swatch away.
            record->ItemColours[wparam] = COLORREF(lparam);
        }
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case ODM_COMBO_FIND_PREFIX_A:
    case ODM_COMBO_FIND_EXACT_A:
    case ODM_COMBO_SELECT_A:
    case ODM_COMBO_FIND_PREFIX_W:
    case ODM_COMBO_FIND_EXACT_W:
    case ODM_COMBO_SELECT_W:
        return Find_Message(window, message, wparam, lparam);
    case ODM_COMBO_INSERT_A:
    case ODM_COMBO_ADD_A:
    case ODM_COMBO_INSERT_W:
    case ODM_COMBO_ADD_W:
        return Add_Message(window, message, wparam, lparam);
    case ODM_COMBO_GET_TEXT_A:
    case ODM_COMBO_GET_TEXT_W:
        return OwnerDraw_Copy_Item_Text(window, int32_t(wparam), lparam, message == ODM_COMBO_GET_TEXT_W);
    case CB_GETLBTEXTLEN:
        return OwnerDraw_Item_Text_Length(window, int32_t(wparam));
    case ODM_COMBO_ITEM_IS_WIDE: {
        const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(window, int32_t(wparam));
        return node != nullptr ? LRESULT(node->IsWide) : 0;
    }
    case EDIT_ENTER:
    case EDIT_TAB:
        if (HWND dialog = GetParent(window); dialog != nullptr) {
            SendMessageA(dialog, message, wparam, lparam);
        }
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case ODM_COMBO_SET_SWATCHES:
        // Exactly 1 switches the swatches on; any other value switches them off.
        record->HasSwatches = lparam == 1;
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case ODM_COMBO_SET_MAX_ROWS:
        // Read when the list is next opened; 0 or less means no limit on the rows.
        record->MaxRows = int32_t(lparam);
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    case ODM_PART_AT: {
        HWND drop = record->DropDown;
        if (drop == nullptr || !IsWindow(drop)) {
            return -1;
        }
        // The point arrives in the combo's client coordinates and goes by way of the screen into
        // the drop-down's, which answers. A point above the list turns negative and keeps its sign
        // in the 16-bit halves of lParam. With no list open the answer is -1.
        POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        ClientToScreen(window, &point);
        ScreenToClient(drop, &point);
        return SendMessageA(drop, ODM_PART_AT, 0, MAKELPARAM(uint32_t(point.x), uint32_t(point.y)));
    }
    default:
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
}
