/*
 * Turns a dialog and its children into owner-drawn windows by installing one common window
 * procedure and filing what it needs under each HWND. One table holds the procedure chosen for the
 * window's class, another the procedure it had before, and a third the record with its kind, text,
 * dialog ID, converter, pictures and flags. OwnerDraw_Subclass_Dialog drives the work for a whole
 * dialog. The small accessors then read and write the records, so an ID must be stored before the
 * functions that derive converters or flags from it run. A modal loop for dialogs that report a
 * result completes the set.
 */
#include "ui/ownrdraw/subclass.h"

#include <cstring>

#include "game/input_recorder.h"
#include "io/text/string_table.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/dialog_stack.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/window_proc.h"
#include "ui/screens/ui_art.h"

// OwnerDraw_Choose_Class and OwnerDraw_Subclass_Dialog read this table afresh on each call, so a
// row must be filled before the first window that needs it is subclassed.
OwnerDrawRowTable OwnerDrawRows;
OwnerDraw::WindowMap<uint32_t> OwnerDraw_NewEdit_Styles;

namespace {

constexpr const char* DROP_DOWNS =
    "Drop-downs, tabs, edits, combo and list boxes, strip frames, full-screen layout, common dialog procedure";

// The longest window text subclassing reads as a string-table key.
constexpr int32_t KEY_ROOM = 2048;

bool Is_One_Of(int32_t id, std::initializer_list<int32_t> ids)
{
    for (int32_t each : ids) {
        if (each == id) {
            return true;
        }
    }
    return false;
}

bool Subclass_Window_Callback(HWND window, LPARAM value)
{
    return OwnerDraw_Subclass_Window(window, value);
}

// Adapts a void function to enumeration: EnumChildWindows stops at the first callback that returns
// false, which would leave the later children subclassed.
bool Unsubclass_Window_Callback(HWND window, LPARAM)
{
    OwnerDraw_Unsubclass_Window(window);
    return true;
}

}  // namespace

std::vector<RowOwner> Owner_Draw_Missing_Rows()
{
    std::vector<RowOwner> missing;
#define OWNER_DRAW_ROW(name, owner) LIST_MISSING_ROW(missing, OwnerDrawRows, name, owner)
    OWNER_DRAW_ROW(Fade, DROP_DOWNS)
    OWNER_DRAW_ROW(Mark_Fade_Child, DROP_DOWNS)
#undef OWNER_DRAW_ROW
    return missing;
}

OwnerDrawClassChoice OwnerDraw_Choose_Class(const char* name, uint32_t style)
{
    struct Entry {
        const char* Name;
        int32_t Kind;
        // A pointer to the row, not the procedure itself, so the constant table still picks up
        // whatever the row holds at the time of the call.
        WNDPROC OwnerDrawRowTable::*Procedure;
    };
    static constexpr Entry TABLE[] = {
        {"ScrollBar", ODK_SCROLL_BAR, &OwnerDrawRowTable::Scroll_Bar_Proc},
        {"ListBox", ODK_LIST_BOX, &OwnerDrawRowTable::List_Box_Proc},
        {"ComboBox", ODK_COMBO_BOX, &OwnerDrawRowTable::Combo_Box_Proc},
        {"msctls_trackbar32", ODK_TRACKBAR, &OwnerDrawRowTable::Trackbar_Proc},
        {"msctls_progress32", ODK_PROGRESS_BAR, &OwnerDrawRowTable::Progress_Bar_Proc},
        {"NewEdit", ODK_EDIT, &OwnerDrawRowTable::NewEdit_Proc},
        {"Edit", ODK_EDIT, &OwnerDrawRowTable::Edit_Proc},
        {"Static", ODK_STATIC, &OwnerDrawRowTable::Static_Proc},
        {"SysTabControl32", ODK_TAB, &OwnerDrawRowTable::Tab_Proc},
        {"msctls_hotkey32", ODK_HOT_KEY, &OwnerDrawRowTable::Hot_Key_Proc},
    };
    // The comparison is exact and case-sensitive. A name that matches neither an entry nor
    // "Button" gets ODK_OTHER.
    for (const Entry& entry : TABLE) {
        if (std::strcmp(name, entry.Name) == 0) {
            return {entry.Kind, OwnerDrawRows.*entry.Procedure};
        }
    }
    if (std::strcmp(name, "Button") != 0) {
        return {ODK_OTHER, OwnerDraw_Other_Proc};
    }
    // The group box's bits also pass the check-box test, so it goes first.
    WNDPROC procedure = nullptr;
    // Each test asks whether all bits of a mask are set, so order decides. Style 0xB also passes
    // the tests for 3 and 9, and must be caught before them. A button whose low bits are 0 or 1
    // passes none and keeps a null procedure.
    if ((style & 7) == 7) {
        procedure = OwnerDrawRows.Group_Box_Proc;
    } else if ((style & 0xB) == 0xB) {
        procedure = OwnerDrawRows.Owner_Drawn_Button_Proc;
    } else if ((style & 3) == 3) {
        procedure = OwnerDrawRows.Check_Box_Proc;
    } else if ((style & 9) == 9) {
        procedure = OwnerDrawRows.Radio_Button_Proc;
    }
    return {ODK_BUTTON, procedure};
}

OwnerDraw::WindowData* OwnerDraw_Find_Record(HWND window)
{
    OwnerDraw::WindowData* record = nullptr;
    OwnerDraw_Windows.Find(window, record);
    return record;
}

// The second Find fetches the address of the stored entry, as Insert took a temporary. Don't keep
// the reference across calls that may add records, because entries can move.
OwnerDraw::WindowData& OwnerDraw_Make_Record(HWND window)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        OwnerDraw_Windows.Insert(window, OwnerDraw::WindowData());
        OwnerDraw_Windows.Find(window, record);
    }
    return *record;
}

// Makes the record if there is none, so the first pass in OwnerDraw_Subclass_Dialog also gives the
// existing children their records.
bool OwnerDraw_Set_Suspended(HWND window, LPARAM flag)
{
    OwnerDraw_Make_Record(window).Suspended = int32_t(flag);
    return true;
}

bool OwnerDraw_Subclass_Dialog(HWND dialog, LPARAM value)
{
    if (OwnerDrawRows.Register_Classes != nullptr) {
        OwnerDrawRows.Register_Classes();
    }
    // Stays set after this function returns; OwnerDraw_Forget_Window clears it when this same
    // window goes.
    OwnerDraw_Laid_Out_Dialog = dialog;
    // The windows are marked suspended for the whole changeover and released only once the last is
    // subclassed. EnumChildWindows leaves out the dialog itself, hence the separate call after
    // each pass.
    EnumChildWindows(dialog, OwnerDraw_Set_Suspended, 1);
    OwnerDraw_Set_Suspended(dialog, 1);
    // Runs before the subclassing pass, so that the pass enumerates the replacement controls and
    // finds their entries in OwnerDraw_NewEdit_Styles.
    if (OwnerDrawRows.Replace_Edit != nullptr) {
        EnumChildWindows(dialog, OwnerDrawRows.Replace_Edit, 1);
    }
    EnumChildWindows(dialog, Subclass_Window_Callback, value);
    OwnerDraw_Subclass_Window(dialog, value);
    EnumChildWindows(dialog, OwnerDraw_Set_Suspended, 0);
    OwnerDraw_Set_Suspended(dialog, 0);
    return true;
}

bool OwnerDraw_Subclass_Window(HWND window, LPARAM)
{
    OwnerDraw_Set_Dialog_Colours();
    OwnerDraw_Load_Images();
    char name[129] = {};
    GetClassNameA(window, name, int32_t(sizeof(name)));
    const uint32_t style = uint32_t(GetWindowLongA(window, GWL_STYLE));
    uint32_t* edit_style = nullptr;
    // An entry here overrides the real class name; otherwise the replacement would be taken for an
    // ordinary list box.
    const bool new_edit = OwnerDraw_NewEdit_Styles.Find(window, edit_style);
    const OwnerDrawClassChoice choice = OwnerDraw_Choose_Class(new_edit ? "NewEdit" : name, style);

    // The swap returns the procedure installed until now, which is the one to fall back on.
    const auto old =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(OwnerDraw_Window_Proc)));
    WNDPROC* present = nullptr;
    // The first entries win in both tables. On a second subclassing `old` is already
    // OwnerDraw_Window_Proc, and storing it as the old procedure would make the common procedure
    // call itself without end.
    if (!OwnerDraw_Class_Procs.Find(window, present)) {
        OwnerDraw_Class_Procs.Insert(window, choice.Procedure);
    }
    if (!OwnerDraw_Old_Procs.Find(window, present)) {
        OwnerDraw_Old_Procs.Insert(window, old);
    }
    // A recording keeps the messages of the windows in its table.
    InputRecorder_Add_Window(window);

    OwnerDraw::WindowData& record = OwnerDraw_Make_Record(window);
    record.Kind = choice.Kind;
    if (new_edit) {
        record.EditStyle = *edit_style;
    }
    char key[KEY_ROOM + 1] = {};
    // Asks the old procedure directly, so its table entry must already be in place. The size
    // passed for WM_GETTEXT includes the terminator: 2049 bytes for at most 2048 characters.
    OwnerDraw_Call_Old_Proc(window, WM_GETTEXT, KEY_ROOM + 1, LPARAM(key));
    key[KEY_ROOM] = 0;
    // The record may have moved: the old procedure may have made records.
    OwnerDraw::WindowData& same = OwnerDraw_Make_Record(window);
    // The window's own text serves as the key, and the fetched string becomes the text kept in the
    // record. A window without text gets null.
    if (key[0] != 0) {
        same.Set_Text(StringTable_Fetch(key, __FILE__, __LINE__));
    } else {
        same.Set_Text(nullptr);
    }
    same.TextIsNarrow = 0;
    // Sent last, when kind, style and text are all in the record. SendMessageA returns only after
    // the window has handled it; a tab control, for instance, sets its tab size at this point.
    SendMessageA(window, ODM_SUBCLASSED, 0, 0);
    return true;
}

// The record is reset but stays in its table, unlike in OwnerDraw_Forget_Window, which removes it.
void OwnerDraw_Unsubclass_Window(HWND window)
{
    OwnerDraw_Old_Procs.Remove(window);
    if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
        record->Reset();
    }
    OwnerDraw_Class_Procs.Remove(window);
    OwnerDraw_NewEdit_Styles.Remove(window);
    InputRecorder_Remove_Window(window);
}

void OwnerDraw_Unsubclass_Dialog(HWND dialog)
{
    EnumChildWindows(dialog, Unsubclass_Window_Callback, 0);
    OwnerDraw_Unsubclass_Window(dialog);
}

void OwnerDraw_Forget_Window(HWND window)
{
    OwnerDraw_Windows.Remove(window);
    OwnerDraw_Class_Procs.Remove(window);
    OwnerDraw_Old_Procs.Remove(window);
    OwnerDraw_NewEdit_Styles.Remove(window);
    InputRecorder_Remove_Window(window);
    // The comparison matters because children and other dialogs pass through here too, and must
    // not clear the dialog being laid out.
    if (OwnerDraw_Laid_Out_Dialog == window) {
        OwnerDraw_Laid_Out_Dialog = nullptr;
    }
}

int32_t OwnerDraw_Window_Field(HWND window)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    return record != nullptr ? record->DialogId : 0;
}

// Does nothing without a record, so subclassing, or another call that makes the record, has to
// come first.
void OwnerDraw_Set_Dialog_Id(HWND window, int32_t id)
{
    if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
        record->DialogId = id;
    }
}

ConvertClass* OwnerDraw_Window_Convert(HWND window)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    return record != nullptr ? record->Convert : nullptr;
}

ShapeFile* OwnerDraw_Picture(HWND window)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    return record != nullptr ? record->DialogPicture : nullptr;
}

ShapeFile* OwnerDraw_Picture_Large(HWND window)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    return record != nullptr ? record->DialogPictureLarge : nullptr;
}

// Depends on OwnerDraw_Set_Dialog_Id having run. An ID not listed, including 0, gets the shell
// converter, and only that branch gives the two picture fields different shapes.
void OwnerDraw_Select_Convert(HWND window)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return;
    }
    const int32_t id = record->DialogId;
    if (id == 148) {
        record->Convert = Campaign_Menu_Convert();
        record->DialogPicture = record->DialogPictureLarge = UIShapes[UI_CAMPAIGN_BACKGROUND].Shape;
    } else if (Is_One_Of(id, {259, 3014, 3015})) {
        record->Convert = Score_Convert();
        record->DialogPicture = record->DialogPictureLarge = UIShapes[UI_SCORE_BACKGROUND].Shape;
    } else if (id == 264) {
        record->Convert = MP_Score_Convert();
        record->DialogPicture = record->DialogPictureLarge = UIShapes[UI_MP_SCORE].Shape;
    } else {
        record->Convert = Shell_Convert();
        record->DialogPicture = UIShapes[UI_MNSCRNS].Shape;
        record->DialogPictureLarge = UIShapes[UI_MNSCRNL].Shape;
    }
}

namespace {

// A flag of the window's record: read as false and set nowhere without one.
template <bool OwnerDraw::WindowDataFields::*Flag>
bool Get_Flag(HWND window)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    return record != nullptr && record->*Flag;
}

// The field is a template argument, so each wrapper below binds one record field at compile time
// and shares the same null check.
template <bool OwnerDraw::WindowDataFields::*Flag>
void Put_Flag(HWND window, bool value)
{
    if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window); record != nullptr) {
        record->*Flag = value;
    }
}

using Fields = OwnerDraw::WindowDataFields;

}  // namespace

void OwnerDraw_Set_Fade_Mark(HWND window, bool mark) { Put_Flag<&Fields::FadeMark>(window, mark); }
bool OwnerDraw_Fade_Mark(HWND window) { return Get_Flag<&Fields::FadeMark>(window); }
void OwnerDraw_Enable_Fade(HWND window) { Put_Flag<&Fields::FadeEnabled>(window, true); }
void OwnerDraw_Disable_Fade(HWND window) { Put_Flag<&Fields::FadeEnabled>(window, false); }
void OwnerDraw_Set_Option_Flag(HWND window) { Put_Flag<&Fields::OptionFlag>(window, true); }
void OwnerDraw_Clear_Option_Flag(HWND window) { Put_Flag<&Fields::OptionFlag>(window, false); }

bool OwnerDraw_Chat_Flag(HWND window) { return Get_Flag<&Fields::ChatFlag>(window); }
// Writes false for an unlisted ID, so it overrides an earlier OwnerDraw_Set_Chat_Flag. The list is
// the lobby list plus 261, 107 and 275: ID 188 raises both flags, 261 only this one.
void OwnerDraw_Chat_Flag_From_Id(HWND window)
{
    Put_Flag<&Fields::ChatFlag>(window,
                                Is_One_Of(OwnerDraw_Window_Field(window), {188, 189, 258, 194, 201, 261, 107, 275}));
}
void OwnerDraw_Set_Chat_Flag(HWND window) { Put_Flag<&Fields::ChatFlag>(window, true); }
void OwnerDraw_Clear_Chat_Flag(HWND window) { Put_Flag<&Fields::ChatFlag>(window, false); }

bool OwnerDraw_Lobby_Flag(HWND window) { return Get_Flag<&Fields::LobbyFlag>(window); }
// Like the chat version, this both sets and clears, according to the stored ID.
void OwnerDraw_Lobby_Flag_From_Id(HWND window)
{
    Put_Flag<&Fields::LobbyFlag>(window, Is_One_Of(OwnerDraw_Window_Field(window), {188, 189, 258, 194, 201}));
}
void OwnerDraw_Set_Lobby_Flag(HWND window) { Put_Flag<&Fields::LobbyFlag>(window, true); }
void OwnerDraw_Clear_Lobby_Flag(HWND window) { Put_Flag<&Fields::LobbyFlag>(window, false); }

bool OwnerDraw_Score_Flag(HWND window) { return Get_Flag<&Fields::ScoreFlag>(window); }
void OwnerDraw_Score_Flag_From_Id(HWND window)
{
    Put_Flag<&Fields::ScoreFlag>(window, Is_One_Of(OwnerDraw_Window_Field(window), {259, 3015}));
}

bool OwnerDraw_MPScore_Flag(HWND window) { return Get_Flag<&Fields::MPScoreFlag>(window); }
void OwnerDraw_MPScore_Flag_From_Id(HWND window)
{
    Put_Flag<&Fields::MPScoreFlag>(window, Is_One_Of(OwnerDraw_Window_Field(window), {264, 3014}));
}

int32_t OwnerDraw_Run_Dialog(uint32_t id, DLGPROC procedure, bool bring_to_front)
{
    // Messages handled during creation arrive before the user value holds the result's address, so
    // the procedure can't report a result from them.
    HWND dialog = Dialog_Create(id, procedure, 0);
    if (dialog == nullptr) {
        return 0;
    }
    // The dialog's procedure writes its result through its user value.
    int32_t result = 0;
    SetWindowLongPtrA(dialog, GWLP_USERDATA, LONG_PTR(&result));
    Dialog_Show(dialog);
    if (bring_to_front) {
        // The two flags keep position and size, so the zeros are ignored and only the stacking
        // order changes.
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // A dialog destroyed by its own procedure ends the wait too.
    while (result == 0 && IsWindow(dialog)) {
        // A true return ends the wait with the result possibly still 0, so callers can't tell this
        // from a failed creation or a dialog that vanished without an answer.
        if (Dialog_Run_Frame()) {
            break;
        }
    }
    if (IsWindow(dialog)) {
        // The user value points at a local variable; clearing it first means messages during
        // destruction no longer find that address.
        SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
        Dialog_Destroy(dialog);
    }
    return result;
}

void OwnerDraw_Startup() {}
void OwnerDraw_Shutdown() {}
