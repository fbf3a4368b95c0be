/*
 * Turns a newly created dialog into a game screen and answers the messages such dialogs have in
 * common. OwnerDraw_Dialog_Proc hands WM_INITDIALOG to Initialise, which subclasses the windows,
 * scales them and runs Prepare; a dialog made without an init record gets a first pass with ID 0,
 * and Dialog_Layout repeats the preparation once the ID is known. Scaling compares the cached size
 * of a reference dialog with fixed target sizes. Install_Strip_Layout_Rows puts these functions
 * into shared tables, through which the dialog stack reaches them.
 */
#include "ui/dialogs/dialog_proc.h"

#include <algorithm>

#include "app/globals.h"
#include "app/message_pump.h"
#include "graphics/surface/ddraw_setup.h"
#include "net/session/session.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/gdi.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/dialog_stack.h"
#include "ui/dialogs/window_data.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/layout.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_rows.h"
#include "ui/ownrdraw/strip.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

// Scaling maps the measured client size of this dialog to 300 × 163, so a system on which it
// measures exactly that leaves all windows at their own size.
constexpr uint32_t REFERENCE_DIALOG = 198;
constexpr int32_t REFERENCE_WIDTH = 300;
constexpr int32_t REFERENCE_HEIGHT = 163;
constexpr int32_t HELP_LINE_ID = 1685;
constexpr int32_t PICTURE_AREA_ID = 1818;
constexpr OwnerDrawSize DESIGN_SIZE{640, 480};

// The reference dialog's client size; 0 × 0 until measured.
int32_t ReferenceWidth = 0;
int32_t ReferenceHeight = 0;

// Steps 9 to 14 of the preparation, the frame by `lay_out`.
void Prepare(HWND dialog, int32_t id, void (*lay_out)(HWND dialog))
{
    if (!Session.Is_Dialog_Layout_Scaled()) {
        OwnerDraw_Select_Convert(dialog);
    }
    // These calls get only the window, not the ID, so every path into Prepare calls
    // OwnerDraw_Set_Dialog_Id first.
    OwnerDraw_Chat_Flag_From_Id(dialog);
    OwnerDraw_Lobby_Flag_From_Id(dialog);
    OwnerDraw_Score_Flag_From_Id(dialog);
    OwnerDraw_MPScore_Flag_From_Id(dialog);
    OwnerDraw_Set_Insets(dialog);
    // ID 0 stands for "not known yet": the frame is left out here and chosen when Dialog_Layout
    // comes back with the real ID.
    if (id != 0) {
        lay_out(dialog);
    }
    OwnerDraw_Classify_Frames(dialog);
    OwnerDraw_Start_Animations(dialog);
    // Centring comes last because the frame step may have changed the dialog's size.
    Window_Center_On_Owner(dialog);
}

void Frame_By_Procedure(HWND dialog)
{
    if (OwnerDraw_Set_Strip_Frame(dialog)) {
        OwnerDraw_Layout_Dialog(dialog, DESIGN_SIZE);
    } else {
        OwnerDraw_Set_Small_Frame(dialog);
    }
}

bool Layout_Child_At_Design(HWND child, LPARAM)
{
    // A local copy, since the design size travels as a pointer inside the LPARAM; it has to live
    // only as long as this call.
    OwnerDrawSize design = DESIGN_SIZE;
    return OwnerDraw_Layout_Child(child, LPARAM(&design));
}

void Frame_By_Layout(HWND dialog)
{
    if (OwnerDraw_Set_Strip_Frame(dialog)) {
        // The dialog takes the whole screen before its children are enumerated; passing false
        // leaves the repaint for later.
        MoveWindow(dialog, 0, 0, ScreenRect.Width, ScreenRect.Height, false);
        OwnerDraw_Laid_Out_Dialog = dialog;
        EnumChildWindows(dialog, Layout_Child_At_Design, 0);
    } else {
        OwnerDraw_Set_Small_Frame(dialog);
    }
}

void Initialise(HWND dialog, LPARAM lparam)
{
    const auto* init = reinterpret_cast<const DialogInitRecord*>(lparam);
    if (init == nullptr) {
        // Dialog_Create_Ex, this dialog's creator, has counted and scaled it
        // and lays it out with its ID afterwards.
        OwnerDraw_Subclass_Dialog(dialog, 0);
        OwnerDraw_Set_Dialog_Id(dialog, 0);
        Prepare(dialog, 0, Frame_By_Procedure);
        return;
    }
    ++Dialogs_Open;
    const int32_t id = int32_t(init->ID & 0xFFFF);
    OwnerDraw_Subclass_Dialog(dialog, 0);
    // Scaling precedes Prepare, so that the frame and layout steps work on the scaled geometry.
    Dialog_Scale_Children(dialog);
    OwnerDraw_Set_Dialog_Id(dialog, id);
    Prepare(dialog, id, Frame_By_Procedure);
}

void Paint(HWND dialog)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog);
    // Validating without drawing still empties the update region; otherwise Windows would go on
    // sending WM_PAINT for as long as painting is suspended.
    if (record != nullptr && record->Suspended != 0) {
        ValidateRect(dialog, nullptr);
        return;
    }
    OwnerDraw_Draw_Background(dialog);
    OwnerDraw_Fade_Control(dialog);
    ValidateRect(dialog, nullptr);
}

// The help text of what lies under the cursor to the help line.
void Update_Help_Line(HWND dialog, LPARAM lparam)
{
    HWND line = GetDlgItem(dialog, HELP_LINE_ID);
    if (line == nullptr) {
        return;
    }
    // The signed 16-bit casts keep positions left of or above the primary monitor negative: a low
    // word of 0xFFF6 becomes -10, not 65526.
    const POINT screen{int16_t(LOWORD(lparam)), int16_t(HIWORD(lparam))};
    RECT frame{};
    GetWindowRect(dialog, &frame);
    const POINT inside{screen.x - frame.left, screen.y - frame.top};
    HWND child = ChildWindowFromPointEx(dialog, inside, CWP_SKIPINVISIBLE);
    WideString text;
    // ChildWindowFromPointEx answers the dialog itself when the point hits no child; the text then
    // stays empty.
    if (child != nullptr && child != dialog) {
        // The screen position is packed again for the control. The masks keep a negative x out of
        // the upper half: x = -10, y = 5 gives 0x0005FFF6.
        const LPARAM point = LPARAM((uint32_t(screen.x) & 0xFFFF) | ((uint32_t(screen.y) & 0xFFFF) << 16));
        const int32_t part = int32_t(SendMessageA(child, ODM_PART_AT, 0, point));
        text = Control_Help_Text(dialog, child, part);
        if (text.Is_Empty() && OwnerDrawRows.Control_Tooltip != nullptr) {
            text = OwnerDrawRows.Control_Tooltip(dialog, child);
        }
    }
    // Sent even when empty, which clears the line once the cursor leaves a control. SendMessageA
    // returns only after the line has handled the text, so the local string lives long enough.
    SendMessageA(line, ODM_SET_TEXT_W, 0, LPARAM(text.Peek()));
}

}  // namespace

intptr_t OwnerDraw_Dialog_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(dialog, lparam);
        SetFocus(dialog);
        // Zero tells Windows that the focus has been set here, so it does not move it to the first
        // control.
        return 0;
    case WM_DESTROY:
        Remove_Modeless_Dialog(dialog);
        --Dialogs_Open;
        SetFocus(MainWindow);
        return 0;
    case WM_PAINT: {
        const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog);
        // Read before Paint, so the answer fits the state in which painting began. 1 stops the
        // calling procedure from drawing on a suspended dialog; 0 lets it add its own drawing.
        const bool suspended = record != nullptr && record->Suspended != 0;
        Paint(dialog);
        return suspended ? 1 : 0;
    }
    case WM_ERASEBKGND:
        // Claims the erase as done, because Paint draws the whole background itself and a separate
        // erase would flicker.
        return 1;
    case WM_DRAWITEM:
        OwnerDraw_Redraw(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return 1;
    case WM_NCHITTEST:
        Update_Help_Line(dialog, lparam);
        return 0;
    case ODM_SUBCLASSED:
        SendMessageA(dialog, ODM_SET_TOP_WINDOW, WPARAM(dialog), 1);
        return 0;
    case ODM_SLID_IN:
        OwnerDraw_Enum_Children(dialog);
        return 0;
    default:
        break;
    }
    // The seven WM_CTLCOLOR messages have consecutive numbers. A dialog procedure returns their
    // brush directly, and a stock brush must not be deleted.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        return intptr_t(GetStockObject(BLACK_BRUSH));
    }
    (void)wparam;
    return 0;
}

void Dialog_Layout(HWND dialog, int32_t id)
{
    // Subclassing again keeps each window's first old procedure.
    OwnerDraw_Subclass_Dialog(dialog, 0);
    OwnerDraw_Set_Dialog_Id(dialog, id);
    Prepare(dialog, id, Frame_By_Layout);
}

void Dialog_Forget_Reference()
{
    ReferenceWidth = ReferenceHeight = 0;
}

// The result is 1 even when the dialog cannot be created; a caller recognises that case by the
// size of 0 × 0.
int32_t Dialog_Measure(uint32_t id, DLGPROC procedure, DialogSize& out)
{
    out = {};
    HWND dialog = CreateDialogParamA(nullptr, id, nullptr, procedure, 0);
    if (dialog == nullptr) {
        return 1;
    }
    RECT client{};
    GetClientRect(dialog, &client);
    DestroyWindow(dialog);
    out = {client.right - client.left, client.bottom - client.top};
    return 1;
}

bool Dialog_Scale_Window(HWND window, LPARAM child)
{
    RECT r{};
    GetWindowRect(window, &r);
    // For a combo box, MoveWindow's height includes the dropped list, whereas GetWindowRect gives
    // the closed control only.
    if (Window_Class_Is(window, "ComboBox")) {
        // The dropped list's height is scaled too.
        SendMessageA(window, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&r));
    }
    // MoveWindow places a child relative to its parent, so the screen rectangle is first made
    // relative to the owner's corner. The dialog itself (child = 0) keeps screen coordinates.
    if (child != 0) {
        HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWLP_HWNDPARENT));
        RECT place{};
        if (owner != nullptr && GetWindowRect(owner, &place)) {
            r.left -= place.left;
            r.right -= place.left;
            r.top -= place.top;
            r.bottom -= place.top;
        }
    }
    // After a failed measurement both sizes are still 0, so the next window tries again.
    // Dialog_Null_Proc leaves the reference dialog as its template makes it, with no subclassing
    // or scaling.
    if (ReferenceWidth == 0 && ReferenceHeight == 0) {
        DialogSize size;
        Dialog_Measure(REFERENCE_DIALOG, Dialog_Null_Proc, size);
        ReferenceWidth = size.Width;
        ReferenceHeight = size.Height;
    }
    // A reference that cannot be measured scales by identity.
    const int32_t w = ReferenceWidth > 0 ? ReferenceWidth : REFERENCE_WIDTH;
    const int32_t h = ReferenceHeight > 0 ? ReferenceHeight : REFERENCE_HEIGHT;
    // Multiplying before dividing keeps the precision of whole numbers. With a reference width of
    // 450, left 100 and right 250 give x = 30000 / 450 = 66 and width = 45000 / 450 = 100.
    const int32_t x = r.left * REFERENCE_WIDTH / w;
    const int32_t y = r.top * REFERENCE_HEIGHT / h;
    const int32_t width = (r.right - r.left) * REFERENCE_WIDTH / w;
    const int32_t height = (r.bottom - r.top) * REFERENCE_HEIGHT / h;
    MoveWindow(window, x, y, width, height, true);
    return true;
}

namespace {

bool Scale_Child(HWND window, LPARAM)
{
    return Dialog_Scale_Window(window, 1);
}

}  // namespace

void Dialog_Scale_Children(HWND dialog)
{
    // EnumChildWindows also reaches children of children; each is scaled relative to its own
    // parent, not to the dialog.
    EnumChildWindows(dialog, Scale_Child, 0);
    Dialog_Scale_Window(dialog, 0);
}

void Window_Center_On_Owner(HWND window)
{
    HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWLP_HWNDPARENT));
    if (owner != nullptr) {
        Window_Center_In(window, owner);
    }
}

void Window_Center_In(HWND window, HWND other)
{
    int32_t other_width = ScreenRect.Width;
    int32_t other_height = ScreenRect.Height;
    if (other != MainWindow) {
        RECT client{};
        GetClientRect(other, &client);
        other_width = client.right - client.left;
        other_height = client.bottom - client.top;
    }
    RECT own{};
    GetClientRect(window, &own);
    // Adding 1 rounds an odd remainder up: 800 around 301 gives (499 + 1) / 2 = 250. A window
    // larger than the other would get a negative offset, which becomes 0.
    const int32_t x = std::max(0, (other_width - (own.right - own.left) + 1) / 2);
    const int32_t y = std::max(0, (other_height - (own.bottom - own.top) + 1) / 2);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Install_Strip_Layout_Rows()
{
    // The dialog stack tests its rows for null, so a dialog closed or created before this runs
    // simply goes without the slide or the scaling.
    OwnerDrawRows.Fade = [](HWND dialog) { OwnerDraw_Fade(dialog, true); };
    OwnerDrawRows.Mark_Fade_Child = OwnerDraw_Mark_Fade_Child;
    DialogRows.Fade_In_Async = [](HWND dialog, uint32_t timeout_ms) { OwnerDraw_Fade_In_Async(dialog, timeout_ms); };
    DialogRows.Scale_Children = Dialog_Scale_Children;
    DialogRows.Dialog_Proc = OwnerDraw_Dialog_Proc;
}
