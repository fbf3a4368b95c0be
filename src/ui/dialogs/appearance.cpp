/*
 * Decides by dialog ID and control ID how certain dialog controls behave, and acts on controls
 * through messages or their owner-draw records. The timed-text queries share one chain of rules in
 * which the first match wins, and a default covers the controls that no rule names. The dialog ID
 * for those rules comes from the owner-draw record, while the control ID comes from Windows. The
 * remaining helpers read or change a single control, and those that need its record check for a
 * missing one first.
 */
#include "ui/dialogs/appearance.h"

#include <cstring>
#include <initializer_list>

#include "net/session/session.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win32.h"
#include "rules/rules.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/subclass.h"

namespace {

bool In(int32_t value, std::initializer_list<int32_t> values)
{
    for (int32_t each : values) {
        if (each == value) {
            return true;
        }
    }
    return false;
}

bool Between(int32_t value, int32_t first, int32_t last)
{
    return value >= first && value <= last;
}

struct TimedText {
    int32_t Interval;
    int32_t Step;
    int32_t Extra;
    int32_t Sound;
};
constexpr TimedText DEFAULT_TEXT{15, 1, 8, -1};
constexpr TimedText TITLE{30, 1, 8, -1};
constexpr TimedText HELP_LINE{15, 3, 16, -1};

// The dialogs whose screen title 1684 types itself out.
bool Title_Types(int32_t dialog)
{
    return In(dialog, {107, 115, 148, 163, 181, 183, 184, 187, 188, 189, 194, 201, 213, 214, 215, 216,
                       226, 230, 231, 243, 244, 245, 255, 256, 257, 258, 259, 261, 264, 265, 268, 270,
                       271, 275, 276, 278, 279, 284, 285, 293, 297, 692, 693, 700, 3002, 3003, 3014, 3015});
}

// Tries the rules from top to bottom and returns at the first match, so a new rule must stand
// above any broader one that also covers its control. `out` is written only on a match, which
// Timed_Text_Or_Default relies on.
bool Timed_Text_Of(HWND dialog, HWND control, TimedText& out)
{
    const int32_t d = OwnerDraw_Window_Field(dialog);
    if (d == 0) {
        return false;
    }
    const int32_t c = GetDlgCtrlID(control);
    // Stores the values and answers true, so that each rule can be a single return statement.
    auto take = [&](TimedText value) {
        out = value;
        return true;
    };
    if (c == 1684 && Title_Types(d)) {
        return take(TITLE);
    }
    if ((c == 1772 || c == 1448) && In(d, {188, 189, 194, 201, 258})) {
        return take(TITLE);
    }
    // On a scaled layout the help line falls through; no later rule names 1685, so it ends without
    // timed text.
    if (c == 1685 && Dialog_Has_Help_Line(d) && !Session.Is_Dialog_Layout_Scaled()) {
        return take(HELP_LINE);
    }
    if (d == 259 && In(c, {1695, 1775, 1776, 1777, 1778, 1779, 1782})) {
        return take(TITLE);
    }
    if ((d == 259 || d == 3015) && c == 1780) {
        // The sound is the only value here that depends on the loaded rules; while there are none,
        // the text has the same timing with sound -1.
        return take({15, 3, 16, Rules != nullptr ? Rules->MessageCharTyped : -1});
    }
    if (d == 264 || d == 3014) {
        // Both dialogs share the two ranges and differ only in the single IDs. In dialog 3014,
        // control 1050 is no head but lies in 1049 to 1056, so it reads 60, 1, 64, -1.
        const bool heads = Between(c, 1693, 1697) || Between(c, 1041, 1048) ||
                           (d == 264 ? In(c, {1002, 1746}) : In(c, {1002, 1480, 1819, 1842, 1843}));
        if (heads) {
            return take({30, 1, 32, -1});
        }
        if (Between(c, 1049, 1056) || Between(c, 1699, 1722) || (d == 3014 && Between(c, 1802, 1809))) {
            return take({60, 1, 64, -1});
        }
    }
    if (d == 3015) {
        if (In(c, {1002, 1842, 1843, 1845})) {
            return take(TITLE);
        }
        if (In(c, {1846, 1847})) {
            return take({15, 1, 8, -1});
        }
        if (Between(c, 1852, 1856)) {
            return take({30, 1, 16, -1});
        }
        // The same control ID can differ between dialogs: 1041 reads 60, 1, 32 here but 30, 1, 32
        // in dialog 264.
        if (In(c, {1041, 1042, 1049, 1050}) || Between(c, 1699, 1704) || Between(c, 1848, 1851)) {
            return take({60, 1, 32, -1});
        }
    }
    return false;
}

TimedText Timed_Text_Or_Default(HWND dialog, HWND control)
{
    // Starting from the default is enough, because a lookup without a match leaves the value
    // untouched.
    TimedText value = DEFAULT_TEXT;
    Timed_Text_Of(dialog, control, value);
    return value;
}

}  // namespace

bool Dialog_Has_Help_Line(int32_t id)
{
    // Overlaps the list in Title_Types without being equal to it: 182 stands here and not there. A
    // new dialog has to be considered for each list separately.
    return In(id, {107, 115, 148, 163, 181, 182, 183, 184, 187, 188, 189, 194, 195, 201, 213, 214, 215, 216, 226,
                   230, 231, 234, 243, 244, 245, 254, 255, 256, 257, 258, 259, 261, 264, 265, 268, 270, 271, 274,
                   275, 276, 277, 278, 279, 283, 284, 285, 287, 290, 292, 293, 297, 692, 693, 700, 3002, 3003,
                   3014, 3015});
}

bool Dialog_Is_Online_Screen(int32_t id)
{
    return In(id, {194, 201, 230, 231, 243, 244, 265, 270, 271, 275, 276, 278, 279, 284, 285, 293, 700});
}

bool Dialog_Is_Small_Frame(int32_t id)
{
    // Membership also decides whether Small_Dialog_Text_Code changes the dialog record's frame
    // kind.
    return In(id, {195, 196, 206, 207, 208, 211, 217, 225, 240, 252, 269, 277, 283, 286, 287, 288, 289, 294});
}

bool Control_Has_Timed_Text(HWND dialog, HWND control)
{
    TimedText value;
    // Only the match counts here; the values filled in are dropped.
    return Timed_Text_Of(dialog, control, value);
}

// Each of these four getters runs the whole lookup again, so an answer follows the layout scale
// and the rules at the time of the call.
int32_t Timed_Text_Interval(HWND dialog, HWND control) { return Timed_Text_Or_Default(dialog, control).Interval; }
int32_t Timed_Text_Step(HWND dialog, HWND control) { return Timed_Text_Or_Default(dialog, control).Step; }
int32_t Timed_Text_Extra(HWND dialog, HWND control) { return Timed_Text_Or_Default(dialog, control).Extra; }
int32_t Timed_Text_Sound(HWND dialog, HWND control) { return Timed_Text_Or_Default(dialog, control).Sound; }

bool Control_Is_Picture_Static(HWND dialog, HWND control)
{
    const int32_t d = OwnerDraw_Window_Field(dialog);
    const int32_t c = GetDlgCtrlID(control);
    // Dialog 258 takes only the upper eight of the sixteen IDs that the other four dialogs use.
    return (In(d, {188, 189, 194, 201}) && Between(c, 1746, 1761)) || (d == 258 && Between(c, 1754, 1761));
}

bool Dialog_Focus_Next(HWND control, bool backwards)
{
    HWND next = GetNextDlgTabItem(GetParent(control), control, backwards);
    // Getting the same control back means that the focus has nowhere else to go, so no move is
    // reported.
    if (next == control) {
        return false;
    }
    SetFocus(next);
    return true;
}

void Invalidate_Control(HWND control, BSurface* picture)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(control);
    if (record == nullptr) {
        return;
    }
    record->AnimationMode = 2;
    record->Picture = picture;
    // Nothing is drawn here: this only queues the repaint. The record holds on to the picture, so
    // the surface must outlive its use there.
    InvalidateRect(control, nullptr, true);
}

void Check_Set_Variant_1(HWND box, bool flag)
{
    SendMessageA(box, ODM_CHECK_SET_VARIANT_1, 0, LPARAM(flag ? 1 : 0));
}

void Check_Set_Variant_2(HWND box, bool flag)
{
    SendMessageA(box, ODM_CHECK_SET_VARIANT_2, 0, LPARAM(flag ? 1 : 0));
}

bool Check_Variant_2(HWND box)
{
    return SendMessageA(box, ODM_CHECK_VARIANT_2, 0, 0) != 0;
}

void Control_Set_Variant(HWND window, int32_t value)
{
    if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
        record->Variant = value;
    }
}

int32_t Control_Variant(HWND window)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    // A stored variant of -1 cannot be told from a missing record.
    return record != nullptr ? record->Variant : -1;
}

bool Window_Takes_Text(HWND window)
{
    if (Window_Class_Is(window, "Edit") || Window_Class_Is(window, "NewEdit")) {
        return true;
    }
    if (Window_Class_Is(window, "ListBox")) {
        const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
        // A list box counts too, though only when its record is of kind ODK_EDIT.
        return record != nullptr && record->Kind == ODK_EDIT;
    }
    if (Window_Class_Is(window, "ComboBox")) {
        // The low two bits hold the combo type as a number: 1 simple, 2 drop-down, 3 drop-down
        // list. They must be compared as a whole, since 3 shares a bit with each of the other two.
        return (uint32_t(GetWindowLongA(window, GWL_STYLE)) & 3) != CBS_DROPDOWNLIST;
    }
    return false;
}

int32_t Small_Dialog_Text_Code(HWND dialog, HWND control)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog);
    if (record == nullptr || !Dialog_Is_Small_Frame(record->DialogId)) {
        return 0;
    }
    // Asking has this side effect whichever control is passed, even one that takes no text and
    // gets 0.
    record->FrameKind = 2;
    return Window_Takes_Text(control) ? 0xC0 : 0;
}

int32_t Control_Part_At(HWND control, int32_t x, int32_t y)
{
    // The masks keep a negative x from spilling into y: x = -1 and y = 2 pack to 0x0002FFFF.
    const LPARAM point = LPARAM((uint32_t(x) & 0xFFFF) | ((uint32_t(y) & 0xFFFF) << 16));
    return int32_t(SendMessageA(control, ODM_PART_AT, 0, point));
}

WideString Control_Help_Text(HWND dialog, HWND control, int32_t part)
{
    HelpTextRequest request;
    request.Control = control;
    request.Part = part;
    // SendMessageA returns only after the dialog's procedure has handled the message, so a request
    // on the stack is enough and its text can be read straight afterwards.
    SendMessageA(dialog, ODM_FILL_HELP, 0, LPARAM(&request));
    return request.Text;
}

WideString Control_Help_Text_At(HWND dialog, HWND control, int32_t x, int32_t y)
{
    return Control_Help_Text(dialog, control, Control_Part_At(control, x, y));
}
